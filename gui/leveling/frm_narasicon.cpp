/*
 * Runs the dialog in which one block's leveling conditions are entered, checked, stored and passed
 * on to the result window. On opening, the stored conditions go into conditions_ and the shared
 * LevelingState, and from there into the boxes of the chosen method's panel. Storing goes the
 * other way: the checks must pass before conditions_ is cleared and rebuilt from the boxes,
 * compared with what the block holds and written if it differs. The numbered text boxes and the
 * state's arrays count from 1, the record's arrays from 0, so indexes shift by one between them.
 */
#include "leveling/frm_narasicon.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_records.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "leveling/frm_resolt.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const QString kFormName = QStringLiteral("frmnarasicon");
constexpr int kBoxHeight = 285;
// The largest magnitude that CheckValueRange accepts, both ends included.
constexpr double kValueLimit = 9999.99999;

// Design positions (twips) the sizes follow from.
constexpr int kFrame3Left = 5040, kFrame3Width = 2235, kFrame3Top2 = 5040, kFrame3Height = 855;
// The position of this line also sets the dialog's height while the camber part is folded away,
// see SetDialogSize.
constexpr int kLine10Y = 4080;
constexpr int kCombo1Left = 1620, kCombo1Top = 2160, kComboHeight = 300;
constexpr int kCombo2Top = 4140;
constexpr int kPanelLeft = 120;
// The window's caption bar and borders: the outer size less these is the
// inner area the controls are placed in.
constexpr int kCaptionTwips = 330, kBorderTwips = 60;

// The arrow from the origin column to the positive-direction column.
class Arrow : public QWidget {
 public:
  // The arrow is decoration, so mouse events pass through it to whatever lies below.
  explicit Arrow(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // With a height of 8 pixels, y and head are both 4: the two short strokes run from the tip
    // back 4 pixels, one up to 0 and one down to 8.
    const int y = height() / 2, right = width() - 1, head = height() / 2;
    p.drawLine(0, y, right, y);
    p.drawLine(right, y, right - head, y - head);
    p.drawLine(right, y, right - head, y + head);
  }
};

// A name as a box shows it: its trailing blanks removed.
QString Shown(const QString& name) { return RTrim(name); }
// A number as a method field shows it.
QString NarasiShownNumber(double value) { return NumberText(value, true); }
// A camber value as its panel writes it: with a sign position.
QString SignedNumber(double value) { return value < 0 ? NumberText(value, false) : QLatin1Char(' ') + NumberText(value, false); }
// Two names equal once their trailing blanks are removed.
bool Same(const QLineEdit* a, const QLineEdit* b) { return RTrim(a->text()) == RTrim(b->text()); }

}  // namespace

// The block name is brought to exactly kNameChars characters, blanks added or the excess cut,
// because the later library calls for this block use it. The state is held by a shared pointer so
// that the result window can work on the same values. BuildLayout must come before Form_Load,
// which fills the controls and relies on their signals being connected.
frmnarasicon::frmnarasicon(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      brigName_(brigName.leftJustified(kNameChars, QLatin1Char(' '), true)),
      state_(std::make_shared<LevelingState>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kFormName);
  setWindowTitle(LevelingDialogCaption());
  BuildLayout();
  Form_Load();
}

frmnarasicon::~frmnarasicon() {
  // The result window is owned by the main window where there is one, so it would stay open after
  // this dialog if it were not closed here.
  if (result_) result_->close();
}

// Decides whether the dialog may open for a block: 0 when the library reports at least one line
// and one cross in its output range, otherwise -1 after a beep and a message. An unbound library
// is refused in the same way, before a library call is made.
int frmnarasicon::check_preload(const QString& brigName) {
  const auto refuse = [] {
    Beep();
    ShowMessage(LevelingDialogCaption(), QStringLiteral("「出力範囲選択」ﾃﾞｰﾀが未定義です。"), MsgIcon::Exclamation);
    return -1;
  };
  if (!LibraryBound()) return refuse();
  const GuiLimits& limits = guiState().limits;
  // The block is chosen for the reading alone.
  const QByteArray chosen = ChosenBlock();
  qx().USEBRIG(TextArg::block(brigName).data());
  // The guard puts the earlier block back on each way out below, including the refusals; without
  // it a failed check would leave the library on another block.
  const auto chosenAgain = qScopeGuard([&chosen] { UseBlockAgain(chosen); });
  // The buffers grow with the limits but keep a lower bound: for the texts, maxln 200 needs 32 x
  // 200 = 6400 bytes and still gets 10240, while maxln 400 gets 12800. They are filled with blanks
  // before the library writes into them.
  QByteArray lineNames(std::max(kLineNameBufferBytes, 5 * limits.maxln), ' ');
  QByteArray lineTexts(std::max(10240, 32 * limits.maxln), ' ');
  std::vector<int32_t> switches(static_cast<size_t>(std::max(limits.maxln, kMostLines)) + 1, 0);
  int32_t lines = 0;
  if (qx().GETLPRT(lineNames.data(), lineTexts.data(), switches.data(), &lines) < 0 || lines < 1) return refuse();
  QByteArray crossNames(std::max(kCrossNameBufferBytes, 5 * limits.maxcr), ' ');
  QByteArray crossTexts(std::max(96000, 32 * limits.maxcr), ' ');
  int32_t crosses = 0;
  if (qx().GETCPRT(crossNames.data(), crossTexts.data(), &crosses) < 0 || crosses < 1) return refuse();
  return 0;
}

// ---- Layout ----

void frmnarasicon::BuildLayout() {
  // Positions in the layout are twips; this one factor converts them here and again in
  // SetDialogSize, so both must use the same value.
  pixelsPerTwip_ = FormPixelsPerTwip(this);
  const double ppt = pixelsPerTwip_;
  const auto place = [ppt](QWidget* control, int left, int top, int width = 0, int height = 0) {
    PlaceInTwips(control, ppt, {left, top, width, height});
  };
  const auto label = [&place](QWidget* parent, const QString& text, int left, int top) {
    auto* caption = new QLabel(text, parent);
    place(caption, left, top);
    return caption;
  };
  const auto box = [&place](QWidget* parent, int left, int top, int width, int maxLength) {
    auto* edit = new QLineEdit(parent);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    place(edit, left, top, width, kBoxHeight);
    return edit;
  };
  steps_ = new FieldChecks(this);

  Command2[4] = new QPushButton(QStringLiteral("相対路面高表示"), this);
  place(Command2[4], 110, 110, 1470, 315);
  // Girder longitudinal direction.
  label(this, QStringLiteral("桁縦断方向設定"), 60, 480);
  label(this, QStringLiteral("桁縦断方向原点"), 2100, 180);
  label(this, QStringLiteral("桁縦断正方向"), 4680, 180);
  label(this, QStringLiteral("ﾗｲﾝ名"), 1500, 480);
  label(this, QStringLiteral("ｸﾛｽ名"), 2640, 480);
  label(this, QStringLiteral("ﾗｲﾝ名"), 3960, 480);
  label(this, QStringLiteral("ｸﾛｽ名"), 5100, 480);
  Text5[1] = box(this, 1980, 420, 570, 0);
  Text6[1] = box(this, 3120, 420, 570, 0);
  Text5[2] = box(this, 4440, 420, 570, 0);
  Text6[2] = box(this, 5580, 420, 570, 0);
  auto* arrow = new Arrow(this);
  place(arrow, 3720, 180, 720, 120);
  const char* commands[] = {"確定", "取消", "削除", "計算開始"};
  for (int i = 0; i < 4; ++i) Command2[static_cast<size_t>(i)] = new QPushButton(QString::fromUtf8(commands[i]), this);
  place(Command2[0], 6420, 120, 945, 360);
  place(Command2[1], 6420, 600, 945, 360);
  place(Command2[2], 6720, 1080, 645, 360);
  place(Command2[3], 6480, 3480, 915, 480);
  Command2[1]->setShortcut(QKeySequence(Qt::Key_Escape));
  // The button's index is the command number that Command2_Click receives, so the order of the
  // captions above fixes their meaning. The fifth button, the result display, was created at the
  // top and is connected here with the others.
  for (int i = 0; i < 5; ++i) {
    Command2[static_cast<size_t>(i)]->setAutoDefault(false);
    connect(Command2[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }

  // Judgement ranges.
  label(this, QStringLiteral("条件判断範囲設定"), 60, 960);
  const auto heading = [this, &place](const QString& text, int left, int top, int width, int height) {
    auto* caption = new QLabel(text, this);
    caption->setFrameStyle(QFrame::Box | QFrame::Plain);
    caption->setAlignment(Qt::AlignCenter);
    place(caption, left, top, width, height);
  };
  heading(QStringLiteral("ライン"), 1960, 840, 1480, 240);
  heading(QStringLiteral("始"), 1960, 1080, 740, 240);
  heading(QStringLiteral("終"), 2700, 1080, 740, 240);
  heading(QStringLiteral("クロス"), 3440, 840, 1460, 240);
  heading(QStringLiteral("始"), 3440, 1080, 730, 240);
  heading(QStringLiteral("終"), 4170, 1080, 730, 240);
  heading(QStringLiteral("最小厚"), 4900, 840, 1240, 480);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  place(vaSpread1, 1960, 1320, 4185, 735);
  vaSpread1->setMaxCols(5);
  vaSpread1->setMaxRows(1);
  vaSpread1->setRowHeaderWidthChars(0);
  vaSpread1->view()->horizontalHeader()->hide();
  // The first four widths are those of the start and end headings above, so the columns stand
  // under their captions. Widths are twips and are rounded to whole pixels.
  const int widths[5] = {740, 740, 730, 730, 1180};
  for (int c = 1; c <= 5; ++c) vaSpread1->setColWidth(c, static_cast<int>(std::lround(widths[c - 1] * ppt)));
  connect(vaSpread1, &SpreadGrid::changed, this, &frmnarasicon::GridCellChanged);
  connect(vaSpread1, &SpreadGrid::gotFocus, this, &frmnarasicon::GridGotFocus);
  // Button 1 puts the grid into its normal mode, another button into row mode, which fits the row
  // menu that GridRightClick opens.
  connect(vaSpread1, &SpreadGrid::buttonDown, this, [this](int button, int, int, int) {
    vaSpread1->setOperationMode(button == 1 ? SpreadGrid::kModeNormal : SpreadGrid::kModeRow);
  });
  connect(vaSpread1, &SpreadGrid::rightClick, this, &frmnarasicon::GridRightClick);
  // A changed number of rows goes into the record's range count at once and counts as an edit.
  connect(vaSpread1, &SpreadGrid::maxRowsChanged, this, [this](int rows) {
    conditions_.rangeCount = rows;
    edited_ = true;
  });

  auto* line7 = new QFrame(this);
  line7->setFrameShape(QFrame::HLine);
  place(line7, 60, 2100 - 15, 6540, 30);

  // Condition-setting method.
  label(this, QStringLiteral("条件設定方法選択"), 120, 2220);
  Combo1 = new QComboBox(this);
  place(Combo1, kCombo1Left, kCombo1Top, 3192, kComboHeight);
  Check1 = new QCheckBox(QStringLiteral("ｷｬﾝﾊﾞ計算する"), this);
  place(Check1, 5820, 2160, 1515, 315);
  // Ten panels lie on the same spot, one per entry of Combo1, and the panel's index is the
  // method's index. They start hidden; ShowMethodPanel shows one at a time. Panel 8 is wider
  // because it has a further gradient box on its right.
  for (int k = 0; k <= 9; ++k) {
    Frame1[static_cast<size_t>(k)] = new QFrame(this);
    Frame1[static_cast<size_t>(k)]->setObjectName(QStringLiteral("Frame1_%1").arg(k));
    place(Frame1[static_cast<size_t>(k)], kPanelLeft, kCombo1Top + kComboHeight, k == 8 ? 6255 : 4695, 1515);
    Frame1[static_cast<size_t>(k)]->hide();
  }
  const auto number = [&box](QWidget* panel, int left, int top) { return box(panel, left, top, 1035, 10); };
  const auto name = [&box](QWidget* panel, int left, int top) { return box(panel, left, top, 555, 5); };
  // Builds one point entry: line name, cross name and thickness. The boxes come back through
  // pointer references, so the caller's members are set here; they must not be used before their
  // row has been built.
  const auto row = [&](QWidget* panel, int top, const QString& n, QLineEdit*& line, QLineEdit*& cross,
                       QLineEdit*& thickness, int lineLeft = 600, int crossLeft = 1860, int numberLeft = 3480) {
    label(panel, QStringLiteral("ﾗｲﾝ") + n, 120, top + 60);
    line = name(panel, lineLeft, top);
    label(panel, QStringLiteral("ｸﾛｽ") + n, 1380, top + 60);
    cross = name(panel, crossLeft, top);
    label(panel, QStringLiteral("差引き厚") + n, 2580, top + 60);
    thickness = number(panel, numberLeft, top);
  };
  // Returns the number box, which the caller keeps; its caption is placed 60 twips lower to sit
  // level with the text.
  const auto gradient = [&](QWidget* panel, int top, const QString& caption) {
    label(panel, caption, 2220, top + 60);
    return number(panel, 3480, top);
  };
  const QString along = QStringLiteral("桁縦断勾配(%)"), across = QStringLiteral("桁横断勾配(%)");
  label(Frame1[0], QStringLiteral("注）平均縦断・横断勾配は自動決定します。"), 720, 1080);
  Text13 = gradient(Frame1[1], 1080, across);
  Text15 = gradient(Frame1[2], 720, along);
  Text11 = gradient(Frame1[3], 720, along);
  Text12 = gradient(Frame1[3], 1080, across);
  for (int i = 1; i <= 3; ++i)
    row(Frame1[4], 240 + 420 * (i - 1) + (i == 3 ? 0 : 0), QString::number(i), Text30[i], Text31[i], Text32[i], 600,
        1860, i == 3 ? 3465 : 3480);
  for (int i = 1; i <= 2; ++i) {
    row(Frame1[5], 240 + 420 * (i - 1), QString::number(i), Text40[i], Text41[i], Text42[i]);
    row(Frame1[6], 240 + 420 * (i - 1), QString::number(i), Text50[i], Text51[i], Text52[i]);
  }
  Text43 = gradient(Frame1[5], 1080, along);
  Text53 = gradient(Frame1[6], 1080, across);
  row(Frame1[7], 240, QStringLiteral("1"), Text60, Text61, Text62, 540);
  Text63 = gradient(Frame1[7], 720, along);
  Text64 = gradient(Frame1[7], 1080, across);
  row(Frame1[8], 180, QStringLiteral("1"), Text70, Text71, Text72, 540, 1800, 3420);
  label(Frame1[8], along, 4980, 300);
  Text74 = number(Frame1[8], 5040, 540);
  auto* arbitrary = new QFrame(Frame1[8]);
  arbitrary->setFrameStyle(QFrame::Box | QFrame::Plain);
  place(arbitrary, 120, 660, 4740, 780);
  label(Frame1[8], QStringLiteral("任意ｸﾛｽ定義:"), 420, 540)->raise();
  label(Frame1[8], QStringLiteral("ﾗｲﾝ(始)"), 240, 840);
  Text75[1] = name(Frame1[8], 900, 780);
  label(Frame1[8], QStringLiteral("ﾗｲﾝ(終)"), 1920, 840);
  Text75[2] = name(Frame1[8], 2580, 780);
  label(Frame1[8], QStringLiteral("ｸﾛｽ(始)"), 240, 1140);
  Text76[1] = name(Frame1[8], 900, 1080);
  label(Frame1[8], QStringLiteral("ｸﾛｽ(終)"), 1920, 1140);
  Text76[2] = name(Frame1[8], 2580, 1080);
  label(Frame1[8], QStringLiteral("任意ｸﾛｽ上勾配(%)"), 3300, 780);
  Text73 = number(Frame1[8], 3480, 1020);
  for (int i = 1; i <= 2; ++i) {
    label(Frame1[9], QStringLiteral("ﾗｲﾝ") + QString::number(i), 120, 300 + 420 * (i - 1));
    Text8[i] = box(Frame1[9], 660, 240 + 420 * (i - 1), 555, 10);
    label(Frame1[9], QStringLiteral("差引き厚") + QString::number(i), 1620, 300 + 420 * (i - 1));
    Text9[i] = number(Frame1[9], 2700, 240 + 420 * (i - 1));
  }
  label(Frame1[9], QStringLiteral("法線ﾗｲﾝ"), 120, 1080);
  Text8[3] = box(Frame1[9], 960, 1020, 555, 10);

  auto* line10 = new QFrame(this);
  line10->setFrameShape(QFrame::HLine);
  place(line10, 60, kLine10Y - 15, 7320, 30);

  // Camber.
  label(this, QStringLiteral("キャンバの条件"), 120, 4200);
  Combo2 = new QComboBox(this);
  place(Combo2, 1560, kCombo2Top, 3192, kComboHeight);
  // The camber panels share one spot as well and are numbered from 1, the number being the count
  // of corrections entered; index 0 of the array is left unused.
  for (int n = 1; n <= 3; ++n) {
    Frame2[static_cast<size_t>(n)] = new QFrame(this);
    place(Frame2[static_cast<size_t>(n)], kPanelLeft, kCombo2Top + kComboHeight, 4455, 1455);
    Frame2[static_cast<size_t>(n)]->hide();
  }
  label(Frame2[1], QStringLiteral("ｷｬﾝﾊﾞ補正厚"), 180, 360);
  Text100 = box(Frame2[1], 1260, 300, 1035, 10);
  for (int i = 1; i <= 2; ++i) {
    const int top = 360 * i;
    label(Frame2[2], QStringLiteral("ｸﾛｽ") + QString::number(i), 360, top + 60);
    Text110[i] = box(Frame2[2], 840, top, 615, 0);
    label(Frame2[2], QStringLiteral("ｷｬﾝﾊﾞ補正厚") + QString::number(i), 1800, top + 60);
    Text111[i] = box(Frame2[2], 3000, top, 1035, 10);
  }
  for (int i = 1; i <= 3; ++i) {
    const int top = 300 + 360 * (i - 1);
    label(Frame2[3], QStringLiteral("ｸﾛｽ") + QString::number(i), 360, top + 60);
    Text120[i] = box(Frame2[3], 840, top, 615, 5);
    label(Frame2[3], QStringLiteral("ｷｬﾝﾊﾞ補正厚") + QString::number(i), 1800, top + 60);
    Text121[i] = box(Frame2[3], 3000, top, 1035, 10);
  }
  auto* frame31 = new QGroupBox(QStringLiteral("仮桁面決定のｷｬﾝﾊﾞ考慮"), this);
  place(frame31, kFrame3Left, 4140, kFrame3Width, kFrame3Height);
  auto* frame32 = new QGroupBox(QStringLiteral("ｷｬﾝﾊﾞ算定式"), this);
  place(frame32, kFrame3Left, kFrame3Top2, kFrame3Width, kFrame3Height);
  // Each pair of radio buttons has its own group box as parent, and Qt makes buttons exclusive
  // within one parent. With a common parent, choosing a formula would clear the choice about the
  // camber surface.
  Option1[1] = new QRadioButton(QStringLiteral("する"), frame31);
  Option1[2] = new QRadioButton(QStringLiteral("しない"), frame31);
  Option2[1] = new QRadioButton(QStringLiteral("2次放物線"), frame32);
  Option2[2] = new QRadioButton(QStringLiteral("円曲線"), frame32);
  for (int i = 1; i <= 2; ++i) {
    place(Option1[static_cast<size_t>(i)], 300, 300 + 240 * (i - 1));
    place(Option2[static_cast<size_t>(i)], 300, 300 + 240 * (i - 1));
  }

  // Beyond the right edge: the hidden pavement and the grid cells' carrier.
  Label4 = label(this, QStringLiteral("舗装厚"), 8000, 2700);
  Text4 = box(this, 8000, 3000, 1035, 10);
  Text1 = box(this, 8000, 3400, 1035, 0);
  Label4->hide();
  Text4->hide();
  Text1->hide();

  // Event families of the boxes.
  for (QLineEdit* edit : {Text4, Text11, Text12, Text13, Text15, Text43, Text53, Text62, Text63, Text64, Text72, Text73,
                          Text74, Text100})
    AddNumberBox(edit);
  for (int i = 1; i <= 3; ++i) {
    AddNumberBox(Text32[i]);
    AddNumberBox(Text121[i]);
    AddNameBox(Text30[i]);
    AddNameBox(Text31[i]);
    AddNameBox(Text120[i]);
  }
  for (int i = 1; i <= 2; ++i) {
    for (QLineEdit* edit : {Text42[i], Text52[i], Text9[i], Text111[i]}) AddNumberBox(edit);
    for (QLineEdit* edit : {Text5[i], Text6[i], Text40[i], Text41[i], Text50[i], Text51[i], Text75[i], Text76[i], Text110[i]})
      AddNameBox(edit);
  }
  for (QLineEdit* edit : {Text60, Text61, Text70, Text71}) AddNameBox(edit);
  // The cancel button is made known to the field checks, which also hold the leave steps set in
  // AddNumberBox.
  steps_->setCancelButton(Command2[1]);
  // This runs after the last box is built, as findChildren returns only what exists. The signal
  // textEdited comes from the user's typing and not from setText, so filling the boxes by code
  // does not mark the dialog as edited.
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, [this] { edited_ = true; });

  // Lists and the check box set by code run their steps as a user's change does.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) ShowMethodPanel(index, 1);
  });
  // Mode 0 fills the chosen panel from the state, so text typed there earlier and not stored is
  // replaced. An index below 0 means that the list has no selection, and nothing is changed.
  connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    ShowCamberPanel(index + 1, 0);
    state_->CamberInputKind = static_cast<int16_t>(index + 1);
  });
  // The check box drives both the dialog's height and the state's flag, which is -1 for on and 0
  // for off. The store step reads the flag and not the box, so the two must change together.
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    SetDialogSize(on ? 1 : 0);
    state_->CamberOn = on ? -1 : 0;
  });
  for (QWidget* control : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Check1)})
    steps_->onEnter(control, [] { SaveActiveControl(); });
  // The signals activated and clicked come from the user, unlike currentIndexChanged and toggled,
  // which also follow changes by code. The edited mark hangs on the former so that loading leaves
  // it alone.
  connect(Combo1, &QComboBox::activated, this, [this] { edited_ = true; });
  connect(Combo2, &QComboBox::activated, this, [this] { edited_ = true; });
  connect(Check1, &QCheckBox::clicked, this, [this] { edited_ = true; });
  for (QRadioButton* option : {Option1[1], Option1[2], Option2[1], Option2[2]})
    connect(option, &QRadioButton::clicked, this, [this] { edited_ = true; });
}

// Gives a box the number check on each change, on entry and on leaving. The flag
// numberFieldInvalid_ is shared by the number boxes and describes the one in use, which is why
// entry resets it and judges the box's present text anew before it can be left.
void frmnarasicon::AddNumberBox(QLineEdit* box) {
  connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) { CheckNumberField(box, text, 1); });
  steps_->onEnter(box, [this, box] {
    numberFieldInvalid_ = 0;
    CheckNumberField(box, box->text(), 1);
    SaveActiveControl();
  });
  steps_->onLeave(box, [this, box] {
    if (numberFieldInvalid_ >= 0) return true;
    // Left with a text that is no number: marked, no box; the focus comes back.
    QMetaObject::invokeMethod(
        box, [box] { QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection); },
        Qt::QueuedConnection);
    Beep();
    return false;
  });
}

// Entering a name box is the moment at which a name picked in another window can be taken over.
void frmnarasicon::AddNameBox(QLineEdit* box) {
  steps_->onEnter(box, [box] { TakePickedName(box); });
}

// Sizes the window for the camber part shown (state not 0) or folded away. The outer height is
// 5040 + 855 + 510 = 6405 or 4080 + 405 = 4485 twips, the width 5040 + 2235 + 510 = 7785. Borders
// and caption come off before the conversion: at 15 twips per pixel, the unfolded inner area is
// 7725 / 15 = 515 by 6015 / 15 = 401 pixels.
void frmnarasicon::SetDialogSize(int state) {
  heightTwips_ = state != 0 ? kFrame3Top2 + kFrame3Height + 510 : kLine10Y + 405;
  widthTwips_ = kFrame3Left + kFrame3Width + 510;
  setFixedSize(static_cast<int>(std::lround((widthTwips_ - kBorderTwips) * pixelsPerTwip_)),
               static_cast<int>(std::lround((heightTwips_ - kBorderTwips - kCaptionTwips) * pixelsPerTwip_)));
}

// ---- Load ----

void frmnarasicon::Form_Load() {
  // Loading starts from empty conditions and defaults, then lets the stored conditions replace
  // them. If the block has none, the reading fails and the dialog stays with method 0 and the
  // camber off.
  ClearConditions(conditions_);
  ClearFields();
  LevelingState& s = *state_;
  s.CamberOn = 0;
  s.CamberSurfaceOption = 0;
  s.CamberFormula = 0;
  s.CamberInputKind = 1;
  Option1[1]->setChecked(true);
  Option2[1]->setChecked(true);
  Combo1->addItems(LevelingMethodCaptions());
  Combo1->setCurrentIndex(0);
  Combo2->addItems({QStringLiteral("ｷｬﾝﾊﾞの値を1つ入力"), QStringLiteral("2ｸﾛｽ指定入力"), QStringLiteral("3ｸﾛｽ指定入力")});
  Combo2->setCurrentIndex(s.CamberInputKind - 1);
  if (GetConditions() == 0) {
    // The method is not stored as such: it is recognised from the number and the codes of the
    // stored conditions. A result below 0 means that they match no entry of the list.
    const int method = FindLevelingMethod(conditions_.conditionCount, conditions_.conditionTypes.data());
    if (method < 0) {
      s.PlaneConditionsValid = 0;
      // A camber read with conditions of no method is not shown, so it is not kept.
      s.CamberOn = 0;
      vaSpread1->setMaxRows(1);
      conditions_.rangeCount = 1;
    } else {
      s.PlaneConditionsValid = -1;
      // The list's own handler only switches the panel (mode 1), so the boxes need the second call
      // with mode 0 to receive the stored values.
      Combo1->setCurrentIndex(method);
      ShowMethodPanel(method, 0);
      if (std::any_of(storedPavement_.begin(), storedPavement_.end(), [](double t) { return t != 0; }))
        ShowMessage(windowTitle(),
                    QStringLiteral("舗装厚が設定されています。この画面には表示されません。\r\n"
                                   "確定しても、舗装厚は設定のまま残ります。"),
                    MsgIcon::Information);
      if (s.CamberOn == -1) {
        // The kind is copied first because the handlers of the controls set below write to the
        // state. The panel is then filled explicitly: setCurrentIndex emits nothing when the entry
        // is already current, as with kind 1 after the defaults above.
        const int16_t kind = s.CamberInputKind;
        Check1->setChecked(true);
        Combo2->setCurrentIndex(kind - 1);
        ShowCamberPanel(kind, 0);
      } else {
        Check1->setChecked(false);
      }
    }
  }
  // A check box that stays off emits no signal, so the size is set here for both cases before the
  // form is centred.
  SetDialogSize(Check1->isChecked() ? 1 : 0);
  CenterForm(this);
  // This has to come last: setting the grid's rows during the load can mark the dialog as edited
  // through the connected signals.
  edited_ = false;
}

// Empties the entry fields and hides panels 1 to 9; panel 0 holds only a note and is left as it
// is. The grid loses its texts but keeps its number of rows.
void frmnarasicon::ClearFields() {
  for (int k = 1; k <= 9; ++k) Frame1[static_cast<size_t>(k)]->hide();
  for (QLineEdit* edit : {Text4, Text11, Text12, Text13, Text15, Text43, Text53, Text60, Text61, Text62, Text63, Text64,
                          Text70, Text71, Text72, Text73, Text74, Text100})
    edit->clear();
  for (int i = 1; i <= 3; ++i)
    for (QLineEdit* edit : {Text30[i], Text31[i], Text32[i], Text120[i], Text121[i], Text8[i]}) edit->clear();
  for (int i = 1; i <= 2; ++i)
    for (QLineEdit* edit : {Text5[i], Text6[i], Text9[i], Text40[i], Text41[i], Text42[i], Text50[i], Text51[i],
                            Text52[i], Text75[i], Text76[i], Text110[i], Text111[i]})
      edit->clear();
  vaSpread1->clearText(1, 1, 5, std::min(5, vaSpread1->maxRows()));
}

int frmnarasicon::GetConditions() {
  LevelingState& s = *state_;
  // The reading goes into a copy, so a failure leaves conditions_ as it was.
  PlaneConditions read = conditions_;
  if (ReadPlaneConditions(brigName_, read) < 0) {
    s.PlaneConditionsValid = 0;
    return -1;
  }
  conditions_ = read;
  // The pavement thicknesses are kept apart because the dialog does not show them and conditions_
  // is cleared before each store; BuildConditionArguments puts them back.
  storedPavement_ = read.rangePavement;
  s.PlaneConditionsValid = -1;
  // Camber names, values and kind are taken over only when the stored mode is not 0; otherwise the
  // defaults of the load remain.
  if (read.camberMode != 0) {
    for (size_t k = 0; k < 3; ++k) {
      s.CamberCrossNames[k + 1] = read.camberCrosses[k];
      s.CamberCorrections[k + 1] = read.camberValues[k];
    }
    s.CamberInputKind = static_cast<int16_t>(read.camberCount);
    s.CamberSurfaceOption = static_cast<int16_t>(read.camberSurface);
  } else {
    s.CamberSurfaceOption = 0;
  }
  // The print items are kept twice: the working flags go into the stored conditions, and the saved
  // ones let the cancel button undo changes to them.
  for (size_t i = 0; i < kPlaneItems; ++i) {
    s.PlaneItemFlags[i + 1] = static_cast<int16_t>(read.printItems[i]);
    s.PlaneItemFlagsSaved[i + 1] = static_cast<int16_t>(read.printItems[i]);
  }
  // One stored mode is split into two values: 0 is camber off, 1 is camber on with formula 0 (the
  // parabola), 2 is camber on with formula 1 (the circle). BuildCamberArguments joins them again
  // by the same rule.
  switch (read.camberMode) {
    case 0: s.CamberFormula = 0, s.CamberOn = 0; break;
    case 1: s.CamberFormula = 0, s.CamberOn = -1; break;
    case 2: s.CamberFormula = 1, s.CamberOn = -1; break;
    default: break;
  }
  return 0;
}

// ---- Panels ----

void frmnarasicon::ShowMethodPanel(int method, int mode) {
  // Shows the panel of a method, 0 to 9, and hides the others. Mode 0 also fills the direction
  // boxes, the grid and the panel from conditions_; mode 1 only switches, so that the user's
  // entries survive a change in the list.
  if (method < 0 || method > 9) return;
  for (QFrame* frame : Frame1) frame->hide();
  Frame1[static_cast<size_t>(method)]->show();
  if (mode < 1) {
    const PlaneConditions& c = conditions_;
    Text4->setText(RealText(c.rangePavement[0]));
    for (int i = 1; i <= 2; ++i) {
      Text5[i]->setText(Shown(c.axisLines[static_cast<size_t>(i - 1)]));
      Text6[i]->setText(Shown(c.axisCrosses[static_cast<size_t>(i - 1)]));
    }
    // At least one grid row is shown even if the stored count is 0, and no more than the record
    // has places for.
    const int ranges = std::clamp(c.rangeCount, 1, kPlaneRanges);
    vaSpread1->setMaxRows(ranges);
    for (int r = 1; r <= ranges; ++r) {
      const size_t i = static_cast<size_t>(r - 1);
      vaSpread1->setText(1, r, c.rangeLines[i][0]);
      vaSpread1->setText(2, r, c.rangeLines[i][1]);
      vaSpread1->setText(3, r, c.rangeCrosses[i][0]);
      vaSpread1->setText(4, r, c.rangeCrosses[i][1]);
      vaSpread1->setText(5, r, NarasiShownNumber(c.rangeMinThickness[i]));
    }
    // The k-th condition of each code, in stored order.
    std::array<int, 9> seen{};
    // Each pass takes one condition and writes it to the box that the method gives to its code; a
    // code the method has no box for is passed over.
    for (int k = 0; k < std::clamp(c.conditionCount, 0, kPlaneConditions); ++k) {
      const int32_t code = c.conditionTypes[static_cast<size_t>(k)];
      const size_t ks = static_cast<size_t>(k);
      const QString name1 = Shown(c.conditionNames[0][ks]), name2 = Shown(c.conditionNames[1][ks]);
      const QString thickness = NarasiShownNumber(c.conditionThickness[ks]), gradient = NarasiShownNumber(c.conditionGradient[ks]);
      // nth is the running number among conditions of the same code: stored codes 1, 1, 3 give 1,
      // 2, 1, so the two points reach boxes 1 and 2 and the gradient counts for itself. A code
      // outside 1 to 8 gets 0, which keeps the index within seen.
      const int nth = (code >= 1 && code <= 8) ? ++seen[static_cast<size_t>(code)] : 0;
      switch (method) {
        case 1:
          if (code == 4) Text13->setText(gradient);
          break;
        case 2:
          if (code == 3) Text15->setText(gradient);
          break;
        case 3:
          if (code == 3) Text11->setText(gradient);
          if (code == 4) Text12->setText(gradient);
          break;
        case 4:
          Text30[k + 1]->setText(name1);
          Text31[k + 1]->setText(name2);
          Text32[k + 1]->setText(thickness);
          break;
        case 5:
        case 6: {
          auto& lines = method == 5 ? Text40 : Text50;
          auto& crosses = method == 5 ? Text41 : Text51;
          auto& thicknesses = method == 5 ? Text42 : Text52;
          // The second test keeps a third point away from the arrays, since the panel has two
          // rows.
          if (code == 1 && nth <= 2) {
            lines[static_cast<size_t>(nth)]->setText(name1);
            crosses[static_cast<size_t>(nth)]->setText(name2);
            thicknesses[static_cast<size_t>(nth)]->setText(thickness);
          }
          if (method == 5 && code == 3) Text43->setText(gradient);
          if (method == 6 && code == 4) Text53->setText(gradient);
          break;
        }
        case 7:
        case 8:
          if (code == 1) {
            (method == 7 ? Text60 : Text70)->setText(name1);
            (method == 7 ? Text61 : Text71)->setText(name2);
            (method == 7 ? Text62 : Text72)->setText(thickness);
          }
          if (method == 7 && code == 3) Text63->setText(gradient);
          if (method == 7 && code == 4) Text64->setText(gradient);
          if (method == 8 && code == 2) {
            Text73->setText(gradient);
            Text75[1]->setText(name1);
            Text76[1]->setText(name2);
            Text75[2]->setText(Shown(c.conditionNames[2][ks]));
            Text76[2]->setText(Shown(c.conditionNames[3][ks]));
          }
          if (method == 8 && code == 3) Text74->setText(gradient);
          break;
        default: break;
      }
    }
    // Method 9 goes by place, not by code: the first two conditions are the lines with their
    // thicknesses, the third is the normal line and has a name only.
    if (method == 9) {
      for (int k = 1; k <= 3; ++k) Text8[k]->setText(Shown(c.conditionNames[0][static_cast<size_t>(k - 1)]));
      for (int k = 1; k <= 2; ++k) Text9[k]->setText(NarasiShownNumber(c.conditionThickness[static_cast<size_t>(k - 1)]));
    }
  }
  // Method 9 takes no camber, so the box is unticked and locked. If it was ticked, its handler
  // also clears the state's flag and folds the camber part away. Each other method unlocks the box
  // again but does not tick it.
  if (method == 9) {
    Check1->setChecked(false);
    Check1->setEnabled(false);
  } else {
    Check1->setEnabled(true);
  }
}

// Shows the panel for one, two or three corrections and sets both pairs of radio buttons from the
// state. With mode 1 or above the boxes keep their text; another kind than 1 to 3 changes nothing
// at all.
void frmnarasicon::ShowCamberPanel(int kind, int mode) {
  if (kind < 1 || kind > 3) return;
  const LevelingState& s = *state_;
  for (int n = 1; n <= 3; ++n) Frame2[static_cast<size_t>(n)]->hide();
  (s.CamberSurfaceOption != 0 ? Option1[2] : Option1[1])->setChecked(true);
  (s.CamberFormula != 0 ? Option2[2] : Option2[1])->setChecked(true);
  Frame2[static_cast<size_t>(kind)]->show();
  if (mode >= 1) return;
  // Names are trimmed for display; the state may hold them with the blanks of the library's fixed
  // width.
  const auto nameOf = [&s](int i) {
    int16_t length = 0;
    return TrimToBytes(s.CamberCrossNames[static_cast<size_t>(i)], length);
  };
  const auto valueOf = [&s](int i) { return SignedNumber(s.CamberCorrections[static_cast<size_t>(i)]); };
  if (kind == 1) {
    Text100->setText(valueOf(1));
  } else if (kind == 2) {
    for (int i = 1; i <= 2; ++i) {
      Text110[i]->setText(nameOf(i));
      Text111[i]->setText(valueOf(i));
    }
  } else {
    for (int i = 1; i <= 3; ++i) {
      Text120[i]->setText(nameOf(i));
      Text121[i]->setText(valueOf(i));
    }
  }
}

// ---- Building the arguments ----

int frmnarasicon::BuildCamberArguments() {
  // Carries the camber entries from the controls through the state into the record. With the
  // camber off, only the mode is written and the rest stays as the preceding ClearConditions left
  // it.
  LevelingState& s = *state_;
  PlaneConditions& c = conditions_;
  if (s.CamberOn != -1) {
    c.camberMode = 0;
    return 0;
  }
  s.CamberSurfaceOption = Option1[1]->isChecked() ? 0 : 1;
  s.CamberFormula = Option2[1]->isChecked() ? 0 : 1;
  // Every number box reads its leading number, an empty one 0.
  switch (s.CamberInputKind) {
    case 1: s.CamberCorrections[1] = Val(Text100->text()); break;
    case 2:
      for (int i = 1; i <= 2; ++i) {
        s.CamberCrossNames[static_cast<size_t>(i)] = Text110[i]->text();
        s.CamberCorrections[static_cast<size_t>(i)] = Val(Text111[i]->text());
      }
      break;
    case 3:
      for (int i = 1; i <= 3; ++i) {
        s.CamberCrossNames[static_cast<size_t>(i)] = Text120[i]->text();
        s.CamberCorrections[static_cast<size_t>(i)] = Val(Text121[i]->text());
      }
      break;
    default: break;
  }
  // The three places are copied whatever the kind. Kind 1 has just set only the first value, so
  // the others carry what the state held before; camberCount tells how many places belong to the
  // kind.
  for (size_t k = 0; k < 3; ++k) {
    c.camberCrosses[k] = s.CamberCrossNames[k + 1];
    c.camberValues[k] = s.CamberCorrections[k + 1];
  }
  c.camberCount = s.CamberInputKind;
  c.camberSurface = s.CamberSurfaceOption;
  c.camberMode = s.CamberFormula == 0 ? 1 : 2;
  return 0;
}

void frmnarasicon::BuildConditionArguments() {
  // Writes only the fields that the chosen method uses. The caller must have cleared conditions_
  // before, or values of a method chosen earlier would remain in the unused places and be stored
  // with the new ones.
  LevelingState& s = *state_;
  PlaneConditions& c = conditions_;
  for (size_t i = 0; i < kPlaneItems; ++i) c.printItems[i] = s.PlaneItemFlags[i + 1];
  for (int i = 1; i <= 2; ++i) {
    c.axisLines[static_cast<size_t>(i - 1)] = Text5[i]->text();
    c.axisCrosses[static_cast<size_t>(i - 1)] = Text6[i]->text();
  }
  c.rangeCount = vaSpread1->maxRows();
  for (int r = 1; r <= std::min(c.rangeCount, kPlaneRanges); ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    c.rangeLines[i] = {vaSpread1->text(1, r), vaSpread1->text(2, r)};
    c.rangeCrosses[i] = {vaSpread1->text(3, r), vaSpread1->text(4, r)};
    const QString minimum = vaSpread1->text(5, r);
    c.rangeMinThickness[i] = minimum.isEmpty() ? 0 : Val(minimum);
  }
  c.rangePavement = storedPavement_;
  const int method = Combo1->currentIndex();
  s.PlaneLastMethod = static_cast<int16_t>(method);
  // The method gives the codes and their order, and the loop below fills one condition for each.
  // FindLevelingMethod goes the opposite way on loading, from the codes back to the method.
  const MethodCodes codes = CodesOfMethod(method);
  c.conditionCount = codes.count;
  c.conditionTypes = codes.codes;
  // The k-th condition of each code takes the fields of its place.
  std::array<int, 9> seen{};
  for (int k = 0; k < codes.count; ++k) {
    const size_t ks = static_cast<size_t>(k);
    const int32_t code = codes.codes[ks];
    const int nth = ++seen[static_cast<size_t>(code)];
    // Captures the condition's place, so the calls below need only name the three boxes of the
    // point.
    auto point = [&c, ks](QLineEdit* line, QLineEdit* cross, QLineEdit* thickness) {
      c.conditionNames[0][ks] = line->text();
      c.conditionNames[1][ks] = cross->text();
      c.conditionThickness[ks] = Val(thickness->text());
    };
    switch (code) {
      case 1:
        switch (method) {
          case 4: point(Text30[k + 1], Text31[k + 1], Text32[k + 1]); break;
          case 5: point(Text40[static_cast<size_t>(nth)], Text41[static_cast<size_t>(nth)], Text42[static_cast<size_t>(nth)]); break;
          case 6: point(Text50[static_cast<size_t>(nth)], Text51[static_cast<size_t>(nth)], Text52[static_cast<size_t>(nth)]); break;
          case 7: point(Text60, Text61, Text62); break;
          case 8: point(Text70, Text71, Text72); break;
          default: break;
        }
        break;
      // The freely defined cross needs four names: start line and start cross in places 0 and 1,
      // end line and end cross in 2 and 3. ShowMethodPanel reads them back in this order.
      case 2:
        c.conditionNames[0][ks] = Text75[1]->text();
        c.conditionNames[1][ks] = Text76[1]->text();
        c.conditionNames[2][ks] = Text75[2]->text();
        c.conditionNames[3][ks] = Text76[2]->text();
        c.conditionGradient[ks] = Val(Text73->text());
        break;
      case 3: {
        // The longitudinal gradient has a separate box on each panel that asks for it; the last
        // choice, Text74, is that of method 8.
        QLineEdit* field = method == 2 ? Text15 : method == 3 ? Text11 : method == 5 ? Text43 : method == 7 ? Text63 : Text74;
        c.conditionGradient[ks] = Val(field->text());
        break;
      }
      case 4: {
        // The same for the transverse gradient, with Text64 of method 7 as the last choice.
        QLineEdit* field = method == 1 ? Text13 : method == 3 ? Text12 : method == 6 ? Text53 : Text64;
        c.conditionGradient[ks] = Val(field->text());
        break;
      }
      case 5:
      // These two codes take nothing from a box, so a gradient of 0 is stored.
      case 6: c.conditionGradient[ks] = 0; break;
      // The place k is 0 or 1 here and leads to boxes 1 and 2; the normal line of code 8 has the
      // fixed box 3.
      case 7:
        c.conditionNames[0][ks] = Text8[k + 1]->text();
        c.conditionThickness[ks] = Val(Text9[k + 1]->text());
        break;
      case 8: c.conditionNames[0][ks] = Text8[3]->text(); break;
      default: break;
    }
  }
}

// ---- Checks ----

frmnarasicon::Checked frmnarasicon::Box(QLineEdit* box) {
  // Joins a text with the action that marks its source. The name checks work on this pair and so
  // serve text boxes and grid cells alike.
  return {box->text(), [this, box] { MarkFieldError(box); }};
}

void frmnarasicon::MarkFieldError(QLineEdit* box) {
  // The whole text is selected so that the user's next key replaces it.
  box->setSelection(0, static_cast<int>(box->text().size()));
  box->setFocus(Qt::OtherFocusReason);
  Beep();
}

// Works in two steps chosen by kind: 1 judges the text and records the outcome in
// numberFieldInvalid_, 2 marks the box if that flag says invalid. An invalid text stays in the box
// while it is typed; the leave step of AddNumberBox or CheckValueRange acts on it.
void frmnarasicon::CheckNumberField(QLineEdit* box, const QString& text, int kind) {
  if (kind == 1) {
    QString copy = text;
    if (CheckInputText(copy, QStringLiteral("f")) == kCheckInvalid) {
      numberFieldInvalid_ = -1;
      return;
    }
    numberFieldInvalid_ = 0;
    // The check works on a copy and may change it. The box is written only if the two differ:
    // setText moves the cursor to the end and, through textChanged, calls this method again.
    if (box->text() != copy) box->setText(copy);
  } else if (kind == 2) {
    if (numberFieldInvalid_ < 0) MarkFieldError(box);
  }
}

// Refuses an empty or unfit name. The field is marked before the message appears, so the user can
// see which one is meant while reading it.
int frmnarasicon::CheckNameEntered(const Checked& field, int code) {
  QString copy = field.text;
  if (CheckInputText(copy, QStringLiteral("a")) <= 0) {
    field.mark();
    ShowLevelingMessage(code);
    return -1;
  }
  return 1;
}

// Kind 1 checks a line name, kind 2 a cross name. Two stages give different messages: 12 or 13 if
// nothing usable was entered, 14 or 15 if the library does not know the name. The library gets the
// kind through a pointer, so it is handed a copy and the choice of message does not depend on it.
int frmnarasicon::CheckNameDefined(const Checked& field, int kind) {
  if (CheckNameEntered(field, kind == 1 ? 12 : 13) < 0) return -1;
  int32_t lookup = kind;
  if (qx().LNCHK(TextArg(RTrim(field.text), kNameChars).data(), &lookup) < 0) {
    field.mark();
    ShowLevelingMessage(kind == 1 ? 14 : 15);
    return -1;
  }
  return 1;
}

// Accepts -9999.99999 to 9999.99999, so 10000 is refused; an empty box counts as 0 and passes. To
// reuse the marking of CheckNumberField, the invalid flag is set for that call and cleared
// afterwards, otherwise the box could not be left once the message is closed.
int frmnarasicon::CheckValueRange(int code, QLineEdit* box) {
  const double value = Val(box->text());
  if (value < -kValueLimit || value > kValueLimit) {
    numberFieldInvalid_ = -1;
    CheckNumberField(box, QString(), 2);
    ShowLevelingMessage(code);
    numberFieldInvalid_ = 0;
    return -1;
  }
  return 0;
}

int frmnarasicon::CheckGirderDirection() {
  for (int i = 1; i <= 2; ++i) {
    if (CheckNameDefined(Box(Text5[i]), 1) < 0) return -1;
    if (CheckNameDefined(Box(Text6[i]), 2) < 0) return -1;
  }
  // Origin and positive direction must be two different points, as one point gives no direction.
  // Equal lines with different crosses are accepted, and so is the reverse.
  if (Same(Text5[1], Text5[2]) && Same(Text6[1], Text6[2])) {
    MarkFieldError(Text6[2]);
    ShowLevelingMessage(19);
    return -1;
  }
  return 1;
}

int frmnarasicon::CheckRangeGrid() {
  // A failing cell becomes the grid's active cell (the carrier box lies
  // beyond the dialog's edge): every failing cell its own box.
  const auto cell = [this](int col, int row) {
    Text1->setText(vaSpread1->text(col, row));
    return Checked{Text1->text(), [this, col, row] {
                     vaSpread1->setFocus(Qt::OtherFocusReason);
                     vaSpread1->setActiveCell(col, row);
                     Beep();
                   }};
  };
  // The name pass goes on after a failure, so several wrong cells give several messages and the
  // last one stays active. The result is remembered and returned only after the second pass.
  int result = 1;
  const int rows = vaSpread1->maxRows();
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 4; ++c)
      if (CheckNameDefined(cell(c, r), c <= 2 ? 1 : 2) < 0) result = -1;
  for (int r = 1; r <= rows; ++r) {
    // A range whose start and end agree in both line and cross is refused. A start and end on one
    // line with two different crosses passes, as does one cross over two lines.
    if (RTrim(vaSpread1->text(1, r)) == RTrim(vaSpread1->text(2, r)) &&
        RTrim(vaSpread1->text(3, r)) == RTrim(vaSpread1->text(4, r))) {
      cell(4, r).mark();
      ShowLevelingMessage(16);
      return -1;
    }
  }
  return result;
}

// Checks the boxes of the panel in view and stops at the first failure, so the user gets one
// message at a time. The result is 1 or -1; StoreConditions tests only for a value below 0.
int frmnarasicon::CheckMethodInput() {
  const auto point = [this](QLineEdit* line, QLineEdit* cross, QLineEdit* thickness) {
    if (CheckValueRange(2, thickness) < 0) return false;
    if (CheckNameDefined(Box(line), 1) < 0) return false;
    return CheckNameDefined(Box(cross), 2) >= 0;
  };
  // True means that both points coincide and the message has been shown, so the callers turn true
  // into -1.
  const auto sameTwice = [this](QLineEdit* line1, QLineEdit* line2, QLineEdit* cross1, QLineEdit* cross2) {
    if (!Same(line1, line2) || !Same(cross1, cross2)) return false;
    MarkFieldError(cross2);
    ShowLevelingMessage(17);
    return true;
  };
  switch (Combo1->currentIndex()) {
    // Method 0 has no boxes to check, as its gradients are determined automatically.
    case 0: return 1;
    case 1: return CheckValueRange(3, Text13) < 0 ? -1 : 1;
    case 2: return CheckValueRange(3, Text15) < 0 ? -1 : 1;
    case 3: return CheckValueRange(3, Text11) < 0 || CheckValueRange(3, Text12) < 0 ? -1 : 1;
    case 4:
      for (int i = 1; i <= 3; ++i)
        if (!point(Text30[i], Text31[i], Text32[i])) return -1;
      if (Same(Text30[1], Text30[2]) && Same(Text30[2], Text30[3]) && Same(Text31[1], Text31[2]) &&
          Same(Text31[2], Text31[3])) {
        MarkFieldError(Text31[3]);
        ShowLevelingMessage(18);
        return -1;
      }
      return 1;
    case 5:
    case 6: {
      // Methods 5 and 6 have the same two points and differ only in the gradient, along the girder
      // for 5 and across it for 6; the references pick the boxes of the panel in view.
      const bool five = Combo1->currentIndex() == 5;
      auto& lines = five ? Text40 : Text50;
      auto& crosses = five ? Text41 : Text51;
      auto& thicknesses = five ? Text42 : Text52;
      for (size_t i = 1; i <= 2; ++i)
        if (!point(lines[i], crosses[i], thicknesses[i])) return -1;
      if (sameTwice(lines[1], lines[2], crosses[1], crosses[2])) return -1;
      return CheckValueRange(3, five ? Text43 : Text53) < 0 ? -1 : 1;
    }
    case 7:
      if (!point(Text60, Text61, Text62)) return -1;
      return CheckValueRange(3, Text63) < 0 || CheckValueRange(3, Text64) < 0 ? -1 : 1;
    case 8:
      if (!point(Text70, Text71, Text72)) return -1;
      if (CheckValueRange(3, Text74) < 0 || CheckValueRange(3, Text73) < 0) return -1;
      for (size_t i = 1; i <= 2; ++i)
        if (CheckNameDefined(Box(Text75[i]), 1) < 0 || CheckNameDefined(Box(Text76[i]), 2) < 0) return -1;
      return sameTwice(Text75[1], Text75[2], Text76[1], Text76[2]) ? -1 : 1;
    case 9:
      // The two lines with their thicknesses and the normal line, checked
      // as every other method's fields are.
      for (size_t i = 1; i <= 2; ++i)
        if (CheckValueRange(2, Text9[i]) < 0 || CheckNameDefined(Box(Text8[i]), 1) < 0) return -1;
      return CheckNameDefined(Box(Text8[3]), 1) < 0 ? -1 : 1;
    // Reached when the list has no valid selection, for example an index of -1.
    default:
      for (int i = 0; i < 5; ++i) Beep();
      ShowLevelingMessage(-999);
      return -1;
  }
}

int frmnarasicon::CheckCamberInput() {
  // The list counts from 0 and the kinds from 1; no selection gives -1 + 1 = 0 and ends in the
  // default branch.
  switch (Combo2->currentIndex() + 1) {
    case 1: return CheckValueRange(24, Text100) < 0 ? -1 : 1;
    case 2:
      for (size_t i = 1; i <= 2; ++i)
        if (CheckNameDefined(Box(Text110[i]), 2) < 0 || CheckValueRange(24, Text111[i]) < 0) return -1;
      if (Same(Text110[1], Text110[2])) {
        MarkFieldError(Text110[2]);
        ShowLevelingMessage(25);
        return -1;
      }
      return 1;
    case 3: {
      for (size_t i = 1; i <= 3; ++i)
        if (CheckNameDefined(Box(Text120[i]), 2) < 0 || CheckValueRange(24, Text121[i]) < 0) return -1;
      // The three pairs are compared one by one, because equal names may stand in boxes 1 and 3
      // with a different one between them. The first equal pair ends the check.
      const std::pair<size_t, size_t> pairs[3] = {{1, 2}, {2, 3}, {1, 3}};
      const size_t marked[3] = {1, 2, 3};
      for (int p = 0; p < 3; ++p) {
        if (Same(Text120[pairs[p].first], Text120[pairs[p].second])) {
          MarkFieldError(Text120[marked[p]]);
          ShowLevelingMessage(25);
          return -1;
        }
      }
      return 1;
    }
    default: ShowLevelingMessage(0); return -1;
  }
}

// The calculation needs road heights, so at least one height group has to exist before conditions
// are stored.
int frmnarasicon::CheckHeightsDefined() {
  std::vector<int32_t> groups(static_cast<size_t>(std::max(guiState().limits.maxgr, 1)) + 2, 0);
  int32_t highest = 0;
  // The library is given the buffer from index 1 on: with maxgr 50 the vector has 52 entries, of
  // which indexes 1 to 50 take the groups. An unbound library is caught first, since the
  // conditions are evaluated from left to right.
  if (!LibraryBound() || qx().GETCGRDNO(groups.data() + 1, &highest) != 0 || highest < 1) {
    ShowLevelingMessage(26);
    return -1;
  }
  return 1;
}

// ---- Range grid ----

void frmnarasicon::GridCellChanged(int col, int row) {
  edited_ = true;
  // The changed cell is made active first, so the message below refers to the cell the user sees
  // marked.
  vaSpread1->setActiveCell(col, row);
  QString name = vaSpread1->text(col, row).left(kNameChars);
  // Column 5 holds the minimum thickness, so the name lookup is for columns 1 to 4. An emptied
  // cell passes here; it is refused only on storing, by CheckRangeGrid.
  if (CheckInputText(name, QStringLiteral("A")) == kCheckEmpty || col > 4) return;
  int32_t kind = col <= 2 ? 1 : 2;
  if (qx().LNCHK(TextArg(name, kNameChars).data(), &kind) >= 0) return;
  ShowMessage(windowTitle(), kind == 1 ? QStringLiteral("未設定のﾗｲﾝ名です。") : QStringLiteral("未設定のｸﾛｽ名です。"),
              MsgIcon::Exclamation);
  // After the message the dialog is brought to the front again, so that the user can correct the
  // cell.
  show();
  raise();
  activateWindow();
}

void frmnarasicon::GridGotFocus() {
  const int col = vaSpread1->activeCol(), row = vaSpread1->activeRow();
  PickedName& picked = guiState().pickedName;
  // A picked name goes into the active cell once: pending is cleared together with the insertion,
  // or the next focus would write the same name again. The thickness column takes no names.
  if (col >= 1 && col <= 4 && row >= 1 && picked.pending) {
    vaSpread1->setText(col, row, picked.name.leftJustified(kNameChars, QLatin1Char(' '), true));
    picked.pending = false;
    edited_ = true;
  }
  SaveActiveControl();
}

void frmnarasicon::GridRightClick(int clickType, int, int row, QPoint globalPos) {
  // Only the release of the right button on a data row opens the menu; other clicks leave the
  // selection alone.
  if (clickType != SpreadGrid::kRightButtonUp || row < 1) return;
  vaSpread1->setOperationMode(SpreadGrid::kModeRow);
  vaSpread1->setFocus(Qt::OtherFocusReason);
  vaSpread1->setActiveCell(1, row);
  // The whole row is selected before the menu opens, so the user sees which range a row command
  // concerns.
  vaSpread1->selectBlock(1, row, 5, row);
  if (MDIForm1* window = MDIForm1::instance()) window->showSetRowPopup(globalPos);
  conditions_.rangeCount = vaSpread1->maxRows();
}

// ---- Commands ----

void frmnarasicon::Command2_Click(int index) {
  // 計算開始 and 確定 of one opening make one undo step.
  const UndoStepGroup oneStep(this);
  switch (index) {
    case 0:
    case 3: StoreConditions(index); break;
    case 1:
      // The working flags go back to the saved ones, because the state is shared with the result
      // window and its print items are not part of this dialog's own fields.
      state_->PlaneItemFlags = state_->PlaneItemFlagsSaved;
      state_->PlaneConditionsValid = 0;
      // The remembered input control belongs to this dialog, which is deleted on closing, so the
      // pointer is cleared first.
      guiState().lastInputControl = nullptr;
      close();
      break;
    case 2: DeleteConditions(); break;
    case 4: OpenResults(1); break;
    default: break;
  }
}

void frmnarasicon::StoreConditions(int index) {
  // The checks run from general to special and each returns at once, before anything is changed: a
  // refused entry leaves conditions_, the state's camber values and the block untouched.
  if (CheckHeightsDefined() < 0) return;
  if (CheckValueRange(1, Text4) < 0) return;
  if (CheckGirderDirection() < 0 || CheckRangeGrid() < 0 || CheckMethodInput() < 0) return;
  if (state_->CamberOn == -1 && CheckCamberInput() < 0) return;
  // Clearing comes after the checks and before the two build steps, which set only what the chosen
  // method and camber kind need.
  ClearConditions(conditions_);
  BuildCamberArguments();
  BuildConditionArguments();
  SetBusyCursor(11);
  // Conditions that the block holds as they are need no store.
  PlaneConditions held;
  // The comparison record is cleared in the same way as conditions_, so that fields neither side
  // fills start from equal values and do not count as a difference. A failed reading counts as
  // different and leads to a write.
  ClearConditions(held);
  const bool asHeld = ReadPlaneConditions(brigName_, held) >= 0 && SamePlaneConditions(held, conditions_);
  if (!asHeld && WritePlaneConditions(brigName_, conditions_) < 0) {
    // On a refused write the dialog stays open with the user's entries, and the edited mark is
    // kept.
    state_->PlaneConditionsValid = 0;
    Beep();
    ShowLevelingMessage(21);
    SetBusyCursor(0);
    return;
  }
  state_->PlaneConditionsValid = -1;
  edited_ = false;
  if (index == 3) {
    // The results open only after the conditions are stored, with mode 2; the display button uses
    // mode 1. The print items are then written by a separate call, from the saved flags and not
    // the working ones.
    OpenResults(2);
    for (size_t i = 0; i < kPlaneItems; ++i) conditions_.printItems[i] = state_->PlaneItemFlagsSaved[i + 1];
    // The library works on one chosen block at a time, so this dialog's block is chosen for the
    // single call and the earlier choice is restored at once, before the result is judged.
    const QByteArray chosen = ChosenBlock();
    qx().USEBRIG(TextArg::block(brigName_).data());
    const int32_t stored = qx().PUTPLANEPRINTCON(conditions_.printItems.data());
    ChooseBlockAgain(chosen);
    if (stored < 0)
      ShowMessage(windowTitle(), QStringLiteral("結果表示項目の保存でｴﾗｰが発生しました。"), MsgIcon::Exclamation);
  }
  SetBusyCursor(0);
  MDIForm1::PutChangeStep();
  // Command 0 closes the dialog after storing, while command 3 leaves it open beside the results.
  // Closing only schedules the deletion, so the members stay usable until this handler has
  // returned.
  if (index == 0) {
    guiState().lastInputControl = nullptr;
    close();
  }
}

void frmnarasicon::DeleteConditions() {
  // Anything but a clear yes leaves the data alone.
  if (ShowMessage(windowTitle(), QStringLiteral("ﾃﾞｰﾀを削除します。"), MsgIcon::Exclamation, MsgButtons::YesNo, 2) !=
      MsgAnswer::Yes)
    return;
  const QByteArray chosen = ChosenBlock();
  qx().USEBRIG(TextArg::block(brigName_).data());
  const int32_t deleted = qx().DELPLANE();
  ChooseBlockAgain(chosen);
  // The fields are emptied only after the library has deleted the data, so on a failure the dialog
  // still shows what the block holds.
  if (deleted < 0) {
    Beep();
    ShowLevelingMessage(23);
    return;
  }
  state_->PlaneConditionsValid = 0;
  ClearConditions(conditions_);
  ClearFields();
  Combo1->setCurrentIndex(0);
  // The panel is shown explicitly, since setCurrentIndex emits nothing when entry 0 is already
  // current. Mode 1 is enough, as ClearFields has emptied the boxes.
  ShowMethodPanel(0, 1);
  edited_ = false;
  MDIForm1::PutChangeStep();
}

void frmnarasicon::OpenResults(int mode) {
  // One result window at most is open per dialog, so an earlier one is closed before the state is
  // reset for the new one.
  CloseResults();
  state_->PlaneResultMode = static_cast<int16_t>(mode);
  // The new window reports a failure through this flag in the shared state. It has to be cleared
  // before the window is created and is read after show, when a window that failed is closed
  // again.
  state_->PlaneResultFailed = 0;
  // The main window is the preferred owner; without one, this dialog's own parent takes its place.
  QWidget* owner = MDIForm1::instance() ? static_cast<QWidget*>(MDIForm1::instance()) : parentWidget();
  result_ = new frmresolt(owner, brigName_, state_);
  result_->show();
  if (state_->PlaneResultFailed == -1) CloseResults();
}

void frmnarasicon::CloseResults() {
  if (!result_) return;
  frmresolt* window = result_;
  // The pointer is cleared before the window closes, so a second call made while it is closing
  // finds nothing to do.
  result_ = nullptr;
  window->close();
}

void frmnarasicon::closeEvent(QCloseEvent* event) {
  // The results close first, as they belong to this dialog's conditions; the block dialog's end is
  // reported after the base class has handled the event.
  CloseResults();
  QWidget::closeEvent(event);
  BlockDialogClosed();
}

// ---- Registration ----

void RegisterLevelingForms(MDIForm1& window) {
  // The block selection and the tree's item open the dialog only for a
  // block with an output range.
  window.registerBlockDialog(kFormName, [](QWidget* owner, const QString& brigName) {
    // The check runs before the dialog is created, so a refused block shows only the message and
    // no window.
    if (frmnarasicon::check_preload(brigName) != 0) return;
    ShowPerBlockDialog(kFormName, owner, brigName,
                       [](QWidget* parent, const QString& block) { return new frmnarasicon(parent, block); });
  });
}

}  // namespace qxgui
