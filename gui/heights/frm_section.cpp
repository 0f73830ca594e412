/*
 * Edits one cross-section group in three steps: line names and sections, vertical references, then
 * slopes and heights. Section p lies between line p and line p + 1, so there is one line more than
 * sections. The picture shows up to nine lines starting at TopPos, and CurrentPos in the shared
 * heights state is the line or section the buttons act on. Handlers change these or the records,
 * then run Display_Image, Arrange_CurrentArrow and Button_Enable_Control. Dialogs leave a code in
 * ReturnFrom for the next show to act on. The last step stores through put_cgrd_tp, and an
 * accepted close ends in Form_Unload.
 */
#include "heights/frm_section.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/drawing_surface.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/product.h"
#include "foundation/utilities.h"
#include "heights/frm_new_cross.h"
#include "heights/heights_state.h"
#include "heights/module1.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// Set by the constructor. A QPointer turns null when the form is deleted, so instance() never
// returns a dangling pointer.
QPointer<frmSection> gInstance;

// Ten significant digits without trailing zeros: 1.50 shows as "1.5", and 0.1 + 0.2 as "0.3"
// rather than with its binary remainder.
QString NumberText(double value) { return QString::number(value, 'g', 10); }

// The picture's scale: left edge 500, width 10000, height -10000 (y up).
constexpr double kScaleLeft = 500, kScaleWidth = 10000, kScaleHeight = -10000;
// Pixel layout of the form.
constexpr int kPicLeft = 86, kPicTop = 8, kPicWidth = 666, kPicHeight = 252;
constexpr int kBoxWidth = 58, kBoxHeight = 22;
constexpr int kRowTop = 4, kCantRowTop = 178, kHeightRowTop = 216;
constexpr int kArrowStripHeight = 22;

QString StepText(int16_t step) {
  switch (step) {
    case 1: return QStringLiteral("ライン名入力、区間構成");
    case 2: return QStringLiteral("縦断基準");
    case 3: return QStringLiteral("勾配、立ち上り");
    default: return QString();
  }
}

// The kinds are the section type numbers used throughout: 1 left curb, 2 right curb, 3
// carriageway, 4 separator. InsertCommand and KindAt work with the same numbers.
QString KindCaption(int32_t kind) {
  switch (kind) {
    case 1: return QStringLiteral("左地･高");
    case 2: return QStringLiteral("右地･高");
    case 3: return QStringLiteral("車　道");
    case 4: return QStringLiteral("ｾﾊﾟﾚｰﾀｰ");
    default: return QString();
  }
}

// An arrow image in twips of the picture (y down), drawn into pixels.
QPixmap ArrowImage(bool left) {
  QPixmap image(64, 12);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 1));
  // 15 twips make one pixel, so the longest stroke, to x = 900, ends at pixel 60 and stays inside
  // the 64-pixel image.
  const auto at = [](double x, double y) { return QPointF(x / 15.0, y / 15.0); };
  if (left) {
    p.drawLine(at(50, 160), at(900, 100));
    p.drawLine(at(50, 160), at(300, 120));
  } else {
    p.drawLine(at(50, 100), at(900, 160));
    p.drawLine(at(900, 160), at(650, 120));
  }
  return image;
}

}  // namespace

frmSection* frmSection::instance() { return gInstance.data(); }

// The hook is a function-local static returned by reference, so other code can assign the dialog
// opener without this form knowing the dialog. While it is empty, Button_Enable_Control keeps the
// matching button disabled and OpenSettingDialog does nothing.
std::function<void(frmSection*)>& frmSection::openReferenceChoice() {
  static std::function<void(frmSection*)> open;
  return open;
}

std::function<void(frmSection*)>& frmSection::openSlopeChoice() {
  static std::function<void(frmSection*)> open;
  return open;
}

frmSection::frmSection(QWidget* owner, QWidget* parentForm)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ParentForm(parentForm) {
  // Closing deletes the form, so whatever must happen on leaving has to be done within closeEvent.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmSection"));
  gInstance = this;
  leftArrow_ = new QPixmap(ArrowImage(true));
  rightArrow_ = new QPixmap(ArrowImage(false));
  // The controls must exist before Form_Load, which fills, moves and hides them.
  BuildControls();
  Form_Load();
}

frmSection::~frmSection() {
  // The two pixmaps are plain heap objects without a Qt parent, so the form has to free them
  // itself.
  delete leftArrow_;
  delete rightArrow_;
}

// Nine column widths make up the 10000 units of the picture, about 1111 each. Column k has its
// line at k widths; as the left edge is 500, column 1 falls at pixel 41 and column 9 at pixel 633
// of 666.
double frmSection::ColumnWidth() const { return kScaleWidth / 9.0; }

// The scale height is negative because y grows upwards, hence the absolute value; the result is
// 5000.
double frmSection::PicAllHalfHeight() const { return std::fabs(kScaleHeight) / 2.0; }

// Turns a picture x into a pixel inside PicAll, for the child widgets that are placed in pixels
// while the lines are drawn in picture units. For example x = 3333 gives 2833 / 10000 * 666,
// rounded to 189.
int frmSection::PixelX(double x) const {
  return static_cast<int>(std::lround((x - kScaleLeft) / kScaleWidth * PicAll->width()));
}

void frmSection::BuildControls() {
  // Comes first because the bottom buttons are placed from width(): 86 + 666 + 30 = 782, which
  // puts cmdReturn at 782 - 330 - 8 = 444.
  setFixedSize(kPicLeft + kPicWidth + 30, 436);
  const auto label = [](QWidget* parent, const QString& text, const QString& name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
  };
  const auto button = [this](const QString& caption, const QString& name, QRect at, std::function<void()> click) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(at);
    connect(b, &QPushButton::clicked, this, std::move(click));
    return b;
  };

  PicAll = new DrawingSurface(this);
  PicAll->setObjectName(QStringLiteral("PicAll"));
  PicAll->setGeometry(kPicLeft, kPicTop, kPicWidth, kPicHeight);
  // The top edge is 10000 and the height negative, so y runs from 10000 at the top down to 0 at
  // the bottom until VScrollPic_Change shifts the top.
  PicAll->setWindow(kScaleLeft, 10000, kScaleWidth, kScaleHeight);
  PicAll->setBackColor(0xFFFFFF);
  PicAll->installEventFilter(this);
  connect(PicAll, &DrawingSurface::mouseUp, this, [this](int, int, double x, double) { PicAll_MouseUp(x); });

  // The control arrays count from 1, like the columns; element 0 is not filled here. Display_Image
  // shows columns 1 to 9 at most, so the tenth set stays hidden.
  for (int j = 1; j <= 10; ++j) {
    auto* box = new QLineEdit(PicAll);
    box->setObjectName(QStringLiteral("txtLineName_%1").arg(j));
    box->setGeometry(0, kRowTop, kBoxWidth, kBoxHeight);
    box->setAlignment(Qt::AlignHCenter);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, j] { txtLineName_Change(j); });
    txtLineName[static_cast<size_t>(j)] = box;
    lblLineName[static_cast<size_t>(j)] = label(PicAll, QString(), QStringLiteral("lblLineName_%1").arg(j));
    lblFH[static_cast<size_t>(j)] = label(PicAll, QString(), QStringLiteral("lblFH_%1").arg(j));
    lblFH[static_cast<size_t>(j)]->setStyleSheet(QStringLiteral("color: #0000c0"));
    for (QLabel* l : {lblLineName[static_cast<size_t>(j)], lblFH[static_cast<size_t>(j)]}) l->installEventFilter(this);
  }
  for (int j = 1; j <= 9; ++j) {
    const size_t u = static_cast<size_t>(j);
    lblSection[u] = label(PicAll, QString(), QStringLiteral("lblSection_%1").arg(j));
    picCant[u] = label(PicAll, QString(), QStringLiteral("picCant_%1").arg(j));
    picCant[u]->setFixedSize(66, 30);
    picCant[u]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The slope text is a child of the arrow label, so it moves with picCant and lies above the
    // arrow, which is aligned to the bottom.
    lblCant[u] = label(picCant[u], QString(), QStringLiteral("lblCant_%1").arg(j));
    lblCant[u]->move(0, 0);
    lblHeight[u] = label(PicAll, QString(), QStringLiteral("lblHeight_%1").arg(j));
    for (QLabel* l : {lblSection[u], picCant[u], lblCant[u], lblHeight[u]}) l->installEventFilter(this);
  }
  lblTitle_Line = label(this, QStringLiteral("ﾗｲﾝ名"), QStringLiteral("lblTitle_Line"));
  lblTitle_Section = label(this, QStringLiteral("区間識別"), QStringLiteral("lblTitle_Section"));
  lblTitle_FH = label(this, QStringLiteral("縦断基準"), QStringLiteral("lblTitle_FH"));
  lblTitle_Cant = label(this, QStringLiteral("勾配(%)"), QStringLiteral("lblTitle_Cant"));
  lblTitle_Height = label(this, QStringLiteral("立ち上り"), QStringLiteral("lblTitle_Height"));
  lblTitle_Line->move(8, kPicTop + kRowTop + 3);
  lblTitle_FH->move(8, kPicTop + kRowTop + 3);
  lblTitle_Cant->move(8, kPicTop + kCantRowTop);
  // Shares its place with lblTitle_Section, as lblTitle_Line does with lblTitle_FH; Display_Image
  // shows the titles that fit the step and moves lblTitle_Line down in step 2, where both of that
  // pair are needed.
  lblTitle_Height->move(8, kPicTop + kHeightRowTop);
  lblTitle_Section->move(8, kPicTop + kHeightRowTop);

  VScrollPic = new QScrollBar(Qt::Vertical, this);
  VScrollPic->setObjectName(QStringLiteral("VScrollPic"));
  VScrollPic->setGeometry(kPicLeft + kPicWidth + 2, kPicTop, 18, kPicHeight);
  VScrollPic->setRange(-15000, 15000);
  VScrollPic->setSingleStep(500);
  VScrollPic->setPageStep(1000);
  VScrollPic->setValue(0);
  // Connected after the range and value are set, so building the bar does not start a redraw.
  connect(VScrollPic, &QScrollBar::valueChanged, this, [this](int v) { VScrollPic_Change(v); });

  PicCurrentSection = new QWidget(this);
  PicCurrentSection->setObjectName(QStringLiteral("PicCurrentSection"));
  PicCurrentSection->setGeometry(kPicLeft, kPicTop + kPicHeight + 2, kPicWidth, kArrowStripHeight);
  PicCurrentSection->installEventFilter(this);
  imgCurrentSecArrow = new QLabel(QStringLiteral("▲"), PicCurrentSection);
  imgCurrentSecArrow->setObjectName(QStringLiteral("imgCurrentSecArrow"));
  imgCurrentSecArrow->setStyleSheet(QStringLiteral("color: #c00000"));
  imgCurrentSecArrow->setAlignment(Qt::AlignCenter);
  imgCurrentSecArrow->setFixedSize(16, kArrowStripHeight);
  imgCurrentSecArrow->installEventFilter(this);

  HScrollPic = new QScrollBar(Qt::Horizontal, this);
  HScrollPic->setObjectName(QStringLiteral("HScrollPic"));
  HScrollPic->setGeometry(kPicLeft, kPicTop + kPicHeight + kArrowStripHeight + 4, kPicWidth, 17);
  // The value of the bar is TopPos itself, which counts from 1. Raising the minimum moves the
  // value from 0 to 1, so the handler is connected after this.
  HScrollPic->setMinimum(1);
  HScrollPic->setPageStep(8);
  connect(HScrollPic, &QScrollBar::valueChanged, this, [this](int v) { HScrollPic_Change(v); });

  const int arrowsTop = kPicTop + kPicHeight + 2;
  SSComLeft = button(QStringLiteral("◀"), QStringLiteral("SSComLeft"), {8, arrowsTop, 34, 24}, [this] { SSComLeft_Click(); });
  SSComRight = button(QStringLiteral("▶"), QStringLiteral("SSComRight"), {44, arrowsTop, 34, 24}, [this] { SSComRight_Click(); });

  const int row1 = 320, row2 = 356, bottom = 400, w = 140, h = 28;
  cmdLCopInsert = button(QStringLiteral("左地覆.・高欄挿入"), QStringLiteral("cmdLCopInsert"), {8, row1, w, h}, [this] { InsertCommand(1); });
  cmdCarLaneInsert = button(QStringLiteral("車道挿入"), QStringLiteral("cmdCarLaneInsert"), {8 + (w + 6), row1, w, h}, [this] { InsertCommand(3); });
  cmdRCopInsert = button(QStringLiteral("右地覆.・高欄挿入"), QStringLiteral("cmdRCopInsert"), {8 + 2 * (w + 6), row1, w, h}, [this] { InsertCommand(2); });
  cmdSeparatorInsert = button(QStringLiteral("ｾﾊﾟﾚｰﾀｰ挿入"), QStringLiteral("cmdSeparatorInsert"), {8 + 3 * (w + 6), row1, w, h}, [this] { InsertCommand(4); });
  cmdSecDelete = button(QStringLiteral("区間削除"), QStringLiteral("cmdSecDelete"), {8 + 4 * (w + 6), row1, w, h}, [this] { cmdSecDelete_Click(); });
  // The setting buttons of the three steps share this place, and the cmdEdit buttons take the
  // places of the insert buttons; Which_ComButton_Select shows the set that belongs to the step.
  cmdLineSetting = button(QStringLiteral("ライン　　設定..."), QStringLiteral("cmdLineSetting"), {8, row2, w, h}, [this] { cmdLineSetting_Click(); });
  cmdjyudansettei = button(QStringLiteral("縦断基準設定..."), QStringLiteral("cmdjyudansettei"), {8, row2, w, h}, [this] { cmdjyudansettei_Click(); });
  cmdkoubaisettei = button(QStringLiteral("勾配、　 立ち上り..."), QStringLiteral("cmdkoubaisettei"), {8, row2, w, h}, [this] { cmdkoubaisettei_Click(); });
  const QString edits[] = {QStringLiteral("ｺﾋﾟｰ"), QStringLiteral("貼付"), QStringLiteral("反転貼付")};
  for (int i = 0; i < 3; ++i)
    cmdEdit[static_cast<size_t>(i)] = button(edits[i], QStringLiteral("cmdEdit_%1").arg(i), {8, row1, w, h}, [this, i] { cmdEdit_Click(i); });
  Chk_OpenSwitch[0] = new QCheckBox(QStringLiteral("左の境界を閉じる"), this);
  Chk_OpenSwitch[1] = new QCheckBox(QStringLiteral("右の境界を閉じる"), this);
  for (int i = 0; i < 2; ++i) {
    Chk_OpenSwitch[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Chk_OpenSwitch_%1").arg(i));
    Chk_OpenSwitch[static_cast<size_t>(i)]->setGeometry(8 + (2 + i) * (w + 6), row2, w + 10, h);
  }
  cmdReturn = button(QStringLiteral("< 戻る"), QStringLiteral("cmdReturn"), {width() - 3 * 110 - 8, bottom, 104, h}, [this] { cmdReturn_Click(); });
  cmdNext = button(QStringLiteral("次へ >"), QStringLiteral("cmdNext"), {width() - 2 * 110 - 8, bottom, 104, h}, [this] { cmdNext_Click(); });
  cmdCancel = button(QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"), {width() - 110 - 8, bottom, 104, h}, [this] { cmdCancel_Click(); });
}

// Sizes the work arrays, reads the group and draws the first step. The arrays come before get_data
// and Display_Image, which depend on them, and FormReady is raised only once the boxes are filled.
void frmSection::Form_Load() {
  HeightsEditorState& s = heightsEditor();
  if (ParentForm) ParentForm->hide();
  // The highest section position is one below the highest line, and never negative, so the sizes
  // below stay valid even with no lines at all.
  MaxSecPos = std::max(s.MaxFhLine() - 1, 0);
  const size_t records = static_cast<size_t>(s.MaxFhData()) + 1;
  // Two more than MaxSecPos, since index 0 is unused and the line after the last section also has
  // a name. With MaxFhLine() at 20, MaxSecPos is 19 and the valid names are 1 to 20.
  LineNameDisp.assign(static_cast<size_t>(MaxSecPos) + 2, QString());
  SecClass.assign(static_cast<size_t>(MaxSecPos) + 1, 0);
  PicY.assign(static_cast<size_t>(MaxSecPos) + 1, 0.0);
  CantSign.assign(static_cast<size_t>(MaxSecPos) + 1, 0.0);
  // DefCant, DefHeight and CantSet are indexed by the record number from Get_Idx_FH_DATA, not by
  // the section position as the arrays above are.
  DefCant.assign(records, 0.0);
  DefHeight.assign(records, 0.0);
  CantSet.assign(records, false);
  const size_t sets = static_cast<size_t>(std::max(guiState().limits.maxcg, 0)) + 1;
  KumiLeftName.assign(sets, QString());
  KumiRightName.assign(sets, QString());
  KumiJudan.assign(sets, 0);
  CenterForm(this);
  s.WizEditorDone = 0;
  Init_Variables();
  init_form();
  Which_ComButton_Select();
  s.CurrentPos = 1;
  Arrange_CurrentArrow();
  // For a group started from a template the heights are prepared first, so that get_data and the
  // drawing after it work on the finished records.
  if (s.WizTemplateFlag == 1) Set_Struct_NewHeight();
  get_data();
  HScroll_Control();
  Display_Image();
  // Until now txtLineName_Change ignored the texts being filled in and Button_Enable_Control
  // returned at once, so the button states have to be worked out after this line.
  FormReady = 1;
  Button_Enable_Control();
  // OpenSwitch holds one bit for each border: 1 for the left, 2 for the right, so 3 ticks both
  // boxes. cmdNext_Click puts the value together again in the same way.
  Chk_OpenSwitch[0]->setChecked((s.OpenSwitch & 1) != 0);
  Chk_OpenSwitch[1]->setChecked((s.OpenSwitch & 2) != 0);
  Finished = 0;
}

QString frmSection::Caption(const QString& stepText) const {
  return stepText + QStringLiteral("　　[") + heightsEditor().CurrentGroupHeader.name.trimmed() + QStringLiteral("]");
}

// ---- Activation, navigation, unload ----

void frmSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show during construction is ignored; afterwards each show may be the return from a dialog.
  if (FormReady) Form_Activate();
}

// Takes over what a dialog has changed. ReturnFrom tells which one it was: 1 the vertical
// reference, 2 slope and height, 3 the definition form of a line. With 0, as on the first show,
// nothing happens.
void frmSection::Form_Activate() {
  HeightsEditorState& s = heightsEditor();
  if (!isVisible() || ReturnFrom < 1 || ReturnFrom > 3) return;
  setEnabled(true);
  Edited = 1;
  s.WizTemplateFlag = 0;
  bool refresh = true;
  if (ReturnFrom == 1) {
    const int16_t line = Get_Idx_FH_LINE(s.CurrentPos);
    // Without a record for the line, or without a reference set on it, there is nothing new to
    // read, and the picture stays as it was.
    refresh = line > 0 && s.FH_LINE_Kijun[static_cast<size_t>(line)] > 0;
  } else if (ReturnFrom == 2 && s.WizSlopeResult != 0) {
    const int32_t r = Get_Idx_FH_DATA(s.CurrentPos);
    // The slope dialog reports a result in WizSlopeResult. The values of the edited record are
    // kept as its defaults and marked as set, and the result is cleared so that a later return
    // does not take them again.
    CantSet[static_cast<size_t>(r)] = true;
    DefHeight[static_cast<size_t>(r)] = SectionHeight(s.FH_DATA[static_cast<size_t>(r)]);
    DefCant[static_cast<size_t>(r)] = s.FH_DATA[static_cast<size_t>(r)].slope[0];
    s.WizSlopeResult = 0;
  }
  if (refresh) {
    get_data();
    Display_Image();
    Button_Enable_Control();
    Arrange_CurrentArrow();
    // After the line definition the cursor goes back to the name box of the current line, which is
    // visible in step 1 only.
    if (ReturnFrom == 3) ResetFocus_LineName();
  }
  // Cleared last, so that a show for any other reason does not repeat the update.
  ReturnFrom = 0;
}

// Moves on one step or, in step 3, finishes. Nothing changes while Data_Next_Check refuses. On
// finishing, the user confirms, the values of the form go into the working record, and put_cgrd_tp
// stores it before the form closes.
void frmSection::cmdNext_Click() {
  HeightsEditorState& s = heightsEditor();
  BackToTemplate = 0;
  Finished = 0;
  if (Data_Next_Check() != 0) return;
  if (WizardStep == 3)
    Finished = 1;
  else
    ++WizardStep;
  Which_ComButton_Select();
  Display_Image();
  if (WizardStep == 2) Search_FH_Kijun();
  // Step 3 points at sections, not lines, so a pointer on the last line shown moves back by one.
  if (WizardStep == 3 && s.CurrentPos == LastShownPos) s.CurrentPos = static_cast<int16_t>(s.CurrentPos - 1);
  Arrange_CurrentArrow();
  Button_Enable_Control();
  if (Finished != 1) return;
  if (ShowMessage(windowTitle(),
                  QStringLiteral("高さのデータを確定します。現在の設定でよろしければ、ＯＫボタンを押して下さい。"),
                  MsgIcon::Question, MsgButtons::OkCancel, 2) != MsgAnswer::Ok) {
    Finished = 0;
    return;
  }
  s.WizTemplateFlag = 0;
  // The count and the border bits have to be in the working set before put_cgrd_tp runs, as that
  // call writes the group.
  s.CgrdTpWork.lineCount = SectionCount;
  s.OpenSwitch = (Chk_OpenSwitch[0]->isChecked() ? 1 : 0) + (Chk_OpenSwitch[1]->isChecked() ? 2 : 0);
  if (!put_cgrd_tp(s.SelectedGroupPos)) {
    // Not stored: leaving now must withdraw a group that was just added.
    Finished = 0;
    return;
  }
  // Tells closeEvent that the decision has been made, so the cancel question is skipped.
  unloading_ = true;
  close();
}

// In steps 2 and 3 this goes back one step and keeps the data. In step 1 it leaves the form, after
// a question if something was edited.
void frmSection::cmdReturn_Click() {
  HeightsEditorState& s = heightsEditor();
  if (WizardStep == 2 || WizardStep == 3) {
    --WizardStep;
    Which_ComButton_Select();
    Arrange_CurrentArrow();
    Button_Enable_Control();
    Display_Image();
    return;
  }
  if (Edited == 1 &&
      ShowMessage(windowTitle(),
                  QStringLiteral("データが入力されましたが、前の画面に戻ってよろしいですか？\r\n"
                                 "前の画面に戻った場合、今回入力した高さのデータは無効となります。"),
                  MsgIcon::Question, MsgButtons::OkCancel, 2) != MsgAnswer::Ok)
    return;
  // Only a group that came from the template goes back to it: its data is cleared, and
  // BackToTemplate makes Form_Unload show the opener again and stop there, without ending the
  // editor or withdrawing the group.
  if (s.WizTemplateFlag == 1) {
    Clear_Struct();
    BackToTemplate = 1;
  }
  BusyCursor busy;
  unloading_ = true;
  close();
}

void frmSection::cmdCancel_Click() {
  // The close event asks and leaves; the close box takes the same road.
  close();
}

// Unedited data may be left without a question; otherwise only OK allows it. Edited is set by a
// changed name or by a dialog that was opened, so closeEvent first accounts for a name still being
// typed.
bool frmSection::MayCancel() {
  return Edited != 1 ||
         ShowMessage(windowTitle(),
                     QStringLiteral("データが入力されましたが、このまま高さの入力を終了してよろしいですか？\r\n"
                                    "終了する場合、今回入力した高さのデータは無効となります。"),
                     MsgIcon::Question, MsgButtons::OkCancel, 2) == MsgAnswer::Ok;
}

void frmSection::closeEvent(QCloseEvent* event) {
  // "完了" and "< 戻る" have decided how the step is left. Any other close
  // ("ｷｬﾝｾﾙ", the close box, the main window closing its forms) is the
  // cancel: its question, then the unload within this event, so that the
  // opener is shown again and a group just added is withdrawn.
  const bool cancelled = !unloading_;
  if (cancelled) {
    // A name typed and not yet left counts, as when the focus moves on to
    // "ｷｬﾝｾﾙ".
    for (int j = 1; j <= 10; ++j)
      if (focusWidget() == txtLineName[static_cast<size_t>(j)]) txtLineName_LostFocus(j);
    if (!MayCancel()) {
      // Ignoring the event keeps the form open, and unloading_ is still false, so the next attempt
      // asks again.
      event->ignore();
      return;
    }
    BackToTemplate = 0;
    unloading_ = true;
  }
  BusyCursor busy;
  QWidget::closeEvent(event);
  Form_Unload();
  // lastInputControl may point to one of the name boxes, which are deleted together with this
  // form.
  if (cancelled) guiState().lastInputControl = nullptr;
}

// Hands control back to the opener. The way back to the template ends early. In all other cases
// the editor is marked as done, a template form is unloaded while any other opener is shown again,
// and a new group is withdrawn unless Finished says that it was stored.
void frmSection::Form_Unload() {
  HeightsEditorState& s = heightsEditor();
  if (BackToTemplate != 0) {
    if (ParentForm)
      ParentForm->show();
    else if (MDIForm1* main = MDIForm1::instance())
      main->activateWindow();
    BackToTemplate = 0;
    return;
  }
  s.WizEditorDone = -1;
  // A template form has served its purpose once the editor is left, so it is closed too and the
  // main window comes forward instead.
  if (auto* templ = qobject_cast<frmNewCross*>(ParentForm.data())) {
    templ->Unload();
    if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  } else if (ParentForm) {
    ParentForm->show();
  }
  s.WizTemplateFlag = 0;
  if (Finished == 0 && s.NewGroupFlag != 0) Module1::cancel_new_group();
}

// ---- Picture ----

void frmSection::Clear_PicTitle() {
  for (QLabel* l : {lblTitle_Line, lblTitle_Section, lblTitle_FH, lblTitle_Cant, lblTitle_Height}) l->hide();
}

void frmSection::init_form() {
  Clear_PicTitle();
  const bool ready = FormReady;
  // Clearing a box sends textChanged. With FormReady at 0, txtLineName_Change ignores it;
  // otherwise the empty texts would overwrite the names in FH_LINE.
  FormReady = 0;
  for (size_t j = 1; j <= 10; ++j) {
    txtLineName[j]->clear();
    txtLineName[j]->hide();
    for (QLabel* l : {lblLineName[j], lblFH[j]}) {
      l->clear();
      l->hide();
    }
  }
  for (size_t j = 1; j <= 9; ++j) {
    for (QLabel* l : {lblSection[j], picCant[j], lblCant[j], lblHeight[j]}) {
      l->clear();
      l->hide();
    }
  }
  FormReady = ready;
}

// Redraws everything from the records and arrays: column lines, the controls of the step, their
// texts, then the road sketch. It hides all first, so columns beyond the last line stay empty. It
// also sets LastShownPos, which the navigation relies on, so it has to run after every change of
// TopPos.
void frmSection::Display_Image() {
  HeightsEditorState& s = heightsEditor();
  const double W = ColumnWidth();
  PicAll->Clear();
  Clear_PicTitle();
  for (size_t j = 1; j <= 9; ++j) {
    txtLineName[j]->hide();
    lblLineName[j]->hide();
    lblFH[j]->hide();
    // Nine lines enclose eight sections, so the ninth set of section labels is never shown and
    // needs no hiding here.
    if (j <= 8) {
      lblSection[j]->hide();
      picCant[j]->hide();
      lblHeight[j]->hide();
    }
  }
  // Column lines over the whole scroll range.
  PicAll->setPenColor(0x0000FF);
  for (int32_t p = TopPos; p <= SectionCount + 1; ++p) {
    const double x = (p - TopPos + 1) * W;
    // The lines run from 25000 down to -15000. The vertical bar moves the top edge between 25000
    // and -5000, and the bottom edge lies 10000 below that, so the lines fill the picture at every
    // position.
    PicAll->DrawLine(x, std::fabs(kScaleHeight) + VScrollPic->maximum(), x, VScrollPic->minimum());
  }
  const auto centred = [this](QWidget* w, double x, int top) {
    // The width is known only after adjustSize, so the text has to be set before a label is
    // centred.
    w->adjustSize();
    w->move(PixelX(x) - w->width() / 2, top);
  };
  for (int32_t p = TopPos; p <= SectionCount + 1; ++p) {
    const int k = p - TopPos + 1;
    if (k > 9) break;
    const size_t u = static_cast<size_t>(k);
    const double x = k * W;
    txtLineName[u]->move(PixelX(x) - kBoxWidth / 2, kRowTop);
    // The last line, at SectionCount + 1, has no section to its right, and neither has column 9
    // within the picture.
    const bool section = k <= 8 && p <= SectionCount;
    if (WizardStep == 1) {
      lblTitle_Line->move(lblTitle_Line->x(), lblTitle_FH->y());
      lblTitle_Line->show();
      lblTitle_Section->move(lblTitle_Section->x(), lblTitle_Height->y());
      lblTitle_Section->show();
      txtLineName[u]->show();
      if (section) {
        lblSection[u]->move(PixelX(x) + 4, kHeightRowTop);
        lblSection[u]->show();
      }
    } else if (WizardStep == 2) {
      lblTitle_Line->move(lblTitle_Line->x(), kPicTop + kRowTop + 26);
      lblTitle_Line->show();
      lblTitle_FH->show();
      const int16_t line = Get_Idx_FH_LINE(p);
      const QString reference = line > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(line)].vertical) : QString();
      if (!reference.isEmpty()) {
        lblFH[u]->setText(reference);
        centred(lblFH[u], x, kRowTop + 3);
        lblFH[u]->show();
      }
      lblFH[u]->adjustSize();
      lblLineName[u]->setText(LineNameDisp[static_cast<size_t>(p)]);
      // The name goes below the reference, at a distance taken from the height of lblFH, which is
      // why that label is resized even when it stays hidden.
      centred(lblLineName[u], x, kRowTop + 3 + lblFH[u]->height() + 4);
      lblLineName[u]->show();
    } else if (WizardStep == 3) {
      lblTitle_Line->move(lblTitle_Line->x(), lblTitle_FH->y());
      lblTitle_Line->show();
      lblTitle_Cant->show();
      lblTitle_Height->show();
      if (section) {
        // Class 1 shows both slope and height, class 2 shows neither, and the others show the
        // slope alone.
        const int16_t cls = SecClass[static_cast<size_t>(p)];
        lblHeight[u]->move(PixelX(x) + 4, kHeightRowTop);
        lblHeight[u]->setVisible(cls == 1);
        picCant[u]->move(PixelX(x) + 4, kCantRowTop);
        picCant[u]->setVisible(cls != 2);
        lblCant[u]->setVisible(cls != 2);
      }
      lblLineName[u]->setText(LineNameDisp[static_cast<size_t>(p)]);
      centred(lblLineName[u], x, kRowTop + 3);
      lblLineName[u]->show();
    }
  }
  // Texts.
  for (int32_t p = TopPos; p <= SectionCount + 1; ++p) {
    const int k = p - TopPos + 1;
    if (k > 9) break;
    const size_t u = static_cast<size_t>(k);
    // Set only when different, because setText moves the cursor to the end and would disturb
    // typing. The change it causes writes the same name back to the same position.
    if (txtLineName[u]->text() != LineNameDisp[static_cast<size_t>(p)]) txtLineName[u]->setText(LineNameDisp[static_cast<size_t>(p)]);
    lblLineName[u]->setText(LineNameDisp[static_cast<size_t>(p)]);
    if (k > 8 || p > SectionCount) continue;
    const GuiCgrdSection& d = s.FH_DATA[static_cast<size_t>(Get_Idx_FH_DATA(p))];
    lblSection[u]->setText(KindCaption(d.type));
    lblSection[u]->adjustSize();
    lblHeight[u]->setText(NumberText(SectionHeight(d)));
    lblHeight[u]->adjustSize();
    const int16_t cls = SecClass[static_cast<size_t>(p)];
    if (cls == 0 || cls == 1) {
      // The arrow follows the sign of the first slope: positive left, negative right, zero none.
      if (d.slope[0] > 0)
        picCant[u]->setPixmap(*leftArrow_);
      else if (d.slope[0] < 0)
        picCant[u]->setPixmap(*rightArrow_);
      else
        picCant[u]->setPixmap(QPixmap());
      // With more than one row in the section a single number would mislead, so the text says that
      // the slope changes.
      lblCant[u]->setText(d.rowCount > 1 ? QStringLiteral(" 勾配変化") : NumberText(d.slope[0]));
      lblCant[u]->adjustSize();
    }
  }
  // The sketch of the road surface.
  PicAll->setPenColor(0x000000);
  // Each section runs from t * k to t * (k + 1) with t = 1111, so column 3 spans 3333 to 4444. The
  // pen point keeps the end of the last section.
  const double t = std::round(W);
  double penX = 0, penY = 0;
  for (int32_t p = TopPos; p <= SectionCount; ++p) {
    const int k = p - TopPos + 1;
    const size_t u = static_cast<size_t>(p);
    // The right end lies one StepTwips above or below the left end, by the sign of CantSign, so
    // the sketch shows the direction of a slope and not its size.
    const double e = CantSign[u] == 0 ? PicY[u] : CantSign[u] > 0 ? PicY[u] + StepTwips : PicY[u] - StepTwips;
    if (SecClass[u] == 2) {
      // A class 2 section is left as a gap. The pen jumps to the start height of the next section,
      // so no vertical step is drawn there; the check keeps the index inside PicY.
      penX = t * (k + 1);
      if (p < MaxSecPos) penY = PicY[u + 1];
      continue;
    }
    if (k == 1) {
      PicAll->DrawLine(t, PicY[u], 2 * t, e);
    } else {
      // Both ends have the same x, the border between the sections, so this is the vertical step
      // from the end of the last section to the start of this one.
      PicAll->DrawLine(penX, penY, t * k, PicY[u]);
      PicAll->DrawLine(t * k, PicY[u], t * (k + 1), e);
    }
    penX = t * (k + 1);
    penY = e;
  }
  // With 12 sections and TopPos 1 this is 9, with 5 sections it is 5. The line after the last
  // section is not counted.
  LastShownPos = static_cast<int16_t>(std::min<int32_t>(TopPos + 8, SectionCount));
}

// Places the arrow under a line in steps 1 and 2 and under the middle of a section in step 3.
// Example for step 3 with TopPos 1 and CurrentPos 3: x = 3889 gives pixel 226, and the arrow of
// width 16 starts at 218.
void frmSection::Arrange_CurrentArrow() {
  HeightsEditorState& s = heightsEditor();
  const double W = ColumnWidth();
  const int w = imgCurrentSecArrow->width();
  double x = 0;
  if (WizardStep == 1 || WizardStep == 2) {
    x = W * (s.CurrentPos - TopPos + 1);
  } else if (WizardStep == 3) {
    // The last line has no section, so step 3 pulls CurrentPos back. Callers may therefore let it
    // run one too far, but must call this before using it.
    if (s.CurrentPos == SectionCount + 1) s.CurrentPos = SectionCount;
    x = W * (s.CurrentPos - TopPos + 1) + W / 2;
  } else {
    return;
  }
  imgCurrentSecArrow->move(PixelX(x) - w / 2, 0);
}

int16_t frmSection::Get_CurrentSec(double x) const {
  const double q = x / ColumnWidth();
  int32_t n = 0;
  if (WizardStep == 1 || WizardStep == 2)
    n = static_cast<int32_t>(std::lround(q));
  else if (WizardStep == 3)
    n = static_cast<int32_t>(std::floor(q));
  else
    return 1;
  if (n <= 0) return 1;
  if (n + TopPos - 1 > SectionCount + 1) return static_cast<int16_t>(SectionCount + 1);
  return static_cast<int16_t>(n + TopPos - 1);
}

void frmSection::HScroll_Control() {
  // A new maximum can push the value down, and the signal would start HScrollPic_Change and a
  // redraw.
  const QSignalBlocker block(HScrollPic);
  HScrollPic->setMaximum(std::abs(SectionCount - 9) + 2);
  HScrollPic->setVisible(SectionCount > 8);
}

void frmSection::ClearCopyData() { CopyData = BlankSection(); }

void frmSection::HScrollPic_Change(int value) {
  HeightsEditorState& s = heightsEditor();
  TopPos = static_cast<int16_t>(value);
  // Must come before the limits below, since it works out LastShownPos for the new TopPos.
  Display_Image();
  if (s.CurrentPos < TopPos) {
    s.CurrentPos = TopPos;
  } else if (s.CurrentPos >= LastShownPos) {
    s.CurrentPos = LastShownPos;
    if (WizardStep == 3 && s.CurrentPos >= 2) s.CurrentPos = static_cast<int16_t>(s.CurrentPos - 1);
  }
  Arrange_CurrentArrow();
  Button_Enable_Control();
}

void frmSection::VScrollPic_Change(int value) {
  // The top edge is moved by the difference to the previous value, which is why VScrollValue has
  // to be updated at the end. Going from 0 to 500 lowers the top from 10000 to 9500. The labels
  // are placed in pixels and do not move.
  PicAll->setScaleTop(PicAll->ScaleTop() - (value - VScrollValue));
  Display_Image();
  Button_Enable_Control();
  VScrollValue = static_cast<int16_t>(value);
}

void frmSection::PicAll_MouseUp(double x) {
  heightsEditor().CurrentPos = Get_CurrentSec(x);
  Arrange_CurrentArrow();
  Button_Enable_Control();
  if (WizardStep == 1) ResetFocus_LineName();
}

void frmSection::SectionControl_Click(int j, bool resetFocus) {
  // Turns the column of a clicked label into a position: with TopPos 4, column 2 is position 5.
  heightsEditor().CurrentPos = static_cast<int16_t>(TopPos + j - 1);
  Arrange_CurrentArrow();
  Button_Enable_Control();
  if (resetFocus && WizardStep == 1) ResetFocus_LineName();
}

void frmSection::SSComLeft_Click() {
  HeightsEditorState& s = heightsEditor();
  if (s.CurrentPos > TopPos) {
    s.CurrentPos = static_cast<int16_t>(s.CurrentPos - 1);
  } else if (s.CurrentPos < 2) {
    return;
  } else {
    // At the left edge the picture scrolls first. setValue runs HScrollPic_Change, which updates
    // TopPos, and the pointer follows: from TopPos and CurrentPos 4, the bar goes to 3 and
    // CurrentPos to 3.
    HScrollPic->setValue(HScrollPic->value() - 1);
    if (s.CurrentPos == TopPos) {
      const double left = kScaleLeft + imgCurrentSecArrow->x() * kScaleWidth / PicAll->width();
      s.CurrentPos = Get_CurrentSec(left);
    } else {
      s.CurrentPos = static_cast<int16_t>(s.CurrentPos - 1);
    }
  }
  Arrange_CurrentArrow();
  Button_Enable_Control();
}

void frmSection::SSComRight_Click() {
  HeightsEditorState& s = heightsEditor();
  if (SectionCount <= 8) {
    // Everything is visible, so no scrolling is needed. The pointer may go one past LastShownPos,
    // to the line after the last section.
    if (s.CurrentPos > LastShownPos) return;
    s.CurrentPos = static_cast<int16_t>(s.CurrentPos + 1);
  } else if (s.CurrentPos < LastShownPos && WizardStep != 3) {
    s.CurrentPos = static_cast<int16_t>(s.CurrentPos + 1);
  } else {
    if (s.CurrentPos > SectionCount) return;
    // Scrolling comes before the move because HScrollPic_Change limits CurrentPos to the new view.
    // With 12 sections and position 9 at the right edge, TopPos goes from 1 to 2, and the pointer
    // then moves to 10, again in column 9.
    if (HScrollPic->value() < HScrollPic->maximum()) HScrollPic->setValue(HScrollPic->value() + 1);
    s.CurrentPos = static_cast<int16_t>(s.CurrentPos + 1);
  }
  Arrange_CurrentArrow();
  Button_Enable_Control();
}

// Watches the name boxes, the picture, the arrow strip and the labels. Events of the boxes are
// only observed and passed on; a double click on the picture or strip is used up here and opens
// the setting of the step.
bool frmSection::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  for (int j = 1; j <= 10; ++j) {
    if (watched != txtLineName[static_cast<size_t>(j)]) continue;
    if (type == QEvent::FocusIn) txtLineName_GotFocus(j);
    if (type == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Leaving for "ｷｬﾝｾﾙ" or another window runs no check.
      const bool checked = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                           QApplication::focusWidget() != cmdCancel && !unloading_;
      // A refused name ends here: txtLineName_Validate has already called the focus back, so the
      // box does not count as left.
      if (checked && !txtLineName_Validate(j)) return false;
      txtLineName_LostFocus(j);
    }
    return false;
  }
  if (type == QEvent::MouseButtonDblClick &&
      (watched == PicAll || watched == PicCurrentSection || watched == imgCurrentSecArrow)) {
    ButtonClick();
    return true;
  }
  if (type == QEvent::MouseButtonRelease && watched == PicCurrentSection) {
    // The strip has the same left edge and width as the picture, so a pixel in it converts to a
    // picture x and can be handled as a click there.
    const double x = kScaleLeft + static_cast<QMouseEvent*>(event)->position().x() * kScaleWidth / PicCurrentSection->width();
    PicAll_MouseUp(x);
    return false;
  }
  if (type == QEvent::MouseButtonRelease) {
    for (int j = 1; j <= 9; ++j) {
      const size_t u = static_cast<size_t>(j);
      if (watched == lblSection[u]) SectionControl_Click(j, true);
      if (watched == lblLineName[u] || watched == lblFH[u] || watched == lblHeight[u] || watched == lblCant[u] ||
          watched == picCant[u])
        SectionControl_Click(j, false);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Buttons of the step ----

void frmSection::Button_Enable_Control() {
  if (!FormReady) return;
  HeightsEditorState& s = heightsEditor();
  const int32_t here = KindAt(s.CurrentPos);
  if (WizardStep == 1) {
    const std::pair<QPushButton*, int32_t> inserts[] = {
        {cmdLCopInsert, 1}, {cmdCarLaneInsert, 3}, {cmdRCopInsert, 2}, {cmdSeparatorInsert, 4}};
    for (const auto& [b, kind] : inserts) {
      int16_t refused = 0;
      Insert_Check(kind, refused);
      b->setEnabled(refused == 0);
    }
    int16_t refused = 0;
    QString right, left;
    Delete_Check(refused, right, left);
    // The line after the last section has no section that could be deleted.
    cmdSecDelete->setEnabled(s.CurrentPos != SectionCount + 1 && refused == 0);
  } else if (WizardStep == 2) {
    cmdjyudansettei->setEnabled((KindAt(s.CurrentPos - 1) == 3 || here == 3) && bool(openReferenceChoice()));
  } else if (WizardStep == 3) {
    const bool settable = here >= 1 && here <= 3;
    cmdkoubaisettei->setEnabled(settable && bool(openSlopeChoice()));
    for (QPushButton* b : cmdEdit) b->setVisible(settable);
    const int32_t copied = CopyData.type;
    // A copy fits a section of the same kind, and a left curb also fits a right one and the
    // reverse.
    const bool pastable = copied == here || (copied == 1 && here == 2) || (copied == 2 && here == 1);
    cmdEdit[1]->setEnabled(pastable);
    cmdEdit[2]->setEnabled(pastable);
  }
}

void frmSection::Which_ComButton_Select() {
  cmdjyudansettei->move(cmdLineSetting->pos());
  cmdkoubaisettei->move(cmdLineSetting->pos());
  cmdEdit[0]->move(cmdLCopInsert->pos());
  cmdEdit[1]->move(cmdCarLaneInsert->pos());
  cmdEdit[2]->move(cmdRCopInsert->pos());
  if (WizardStep < 1 || WizardStep > 3) return;
  setWindowTitle(Caption(StepText(WizardStep)));
  const bool one = WizardStep == 1, two = WizardStep == 2, three = WizardStep == 3;
  for (QPushButton* b : {cmdLCopInsert, cmdCarLaneInsert, cmdRCopInsert, cmdSeparatorInsert, cmdSecDelete, cmdLineSetting})
    b->setVisible(one);
  cmdjyudansettei->setVisible(two);
  cmdkoubaisettei->setVisible(three);
  for (QPushButton* b : cmdEdit) b->setVisible(three);
  cmdNext->setText(three ? QStringLiteral("完了") : QStringLiteral("次へ >"));
  // A copy does not outlast the step: step 3 is entered with an empty one.
  if (three) ClearCopyData();
}

// ---- Line names ----

void frmSection::txtLineName_Change(int index) {
  if (!FormReady) return;
  HeightsEditorState& s = heightsEditor();
  const int32_t p = TopPos + index - 1;
  const int16_t r = Get_Idx_FH_LINE(p);
  const QString text = txtLineName[static_cast<size_t>(index)]->text();
  if (r > 0) s.FH_LINE[static_cast<size_t>(r)].line = text.left(5).leftJustified(5, QLatin1Char(' '));
  // A column can lie beyond the last possible line when the picture is scrolled, so the position
  // is checked.
  if (p >= 1 && p < static_cast<int32_t>(LineNameDisp.size())) LineNameDisp[static_cast<size_t>(p)] = text;
}

void frmSection::txtLineName_GotFocus(int index) {
  HeightsEditorState& s = heightsEditor();
  QLineEdit* box = txtLineName[static_cast<size_t>(index)];
  PickedName& picked = guiState().pickedName;
  // A name picked elsewhere is put into the box that next gets the focus, and only once.
  if (picked.pending) {
    box->setText(picked.name.left(5).leftJustified(5, QLatin1Char(' ')));
    picked.pending = false;
  }
  guiState().lastInputControl = box;
  s.CurrentPos = static_cast<int16_t>(TopPos + index - 1);
  Arrange_CurrentArrow();
  Button_Enable_Control();
  FocusText = box->text();
}

void frmSection::txtLineName_LostFocus(int index) {
  if (txtLineName[static_cast<size_t>(index)]->text() != FocusText) Edited = 1;
}

// The name without trailing blanks must come back unchanged from the cut to five bytes. Five
// narrow characters pass, while three wide ones, at two bytes each, are refused.
bool frmSection::txtLineName_Validate(int index) {
  QLineEdit* box = txtLineName[static_cast<size_t>(index)];
  QString text = box->text();
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  int16_t length = 0;
  if (text == TrimToBytes(box->text(), length, 5)) return true;
  ShowMessage(QString(), QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。"), MsgIcon::None);
  box->setFocus();
  return false;
}

void frmSection::ResetFocus_LineName() {
  const int j = heightsEditor().CurrentPos - TopPos + 1;
  if (j < 1 || j > 10) return;
  QLineEdit* box = txtLineName[static_cast<size_t>(j)];
  // The boxes are hidden outside step 1, and a hidden box must not be given the focus.
  if (box->isVisible()) box->setFocus();
}

// Opens the definition form for the line at CurrentPos. An empty name or one defined as a cross is
// refused. A known line opens with its own kind; for an unknown one the user chooses whether it is
// independent, which gives kind 1 for yes and 2 for no.
void frmSection::cmdLineSetting_Click() {
  HeightsEditorState& s = heightsEditor();
  const int16_t r = Get_Idx_FH_LINE(s.CurrentPos);
  const QString name = r > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(r)].line) : QString();
  const auto warn = [this](const QString& text) { ShowMessage(windowTitle(), text, MsgIcon::Exclamation); };
  if (name.isEmpty()) return warn(QStringLiteral("ライン名を入力して下さい。"));
  TextArg field = TextArg::name(name);
  int32_t crosses = 2;
  if (LibraryBound() && qx().LNCHK(field.data(), &crosses) == 0)
    return warn(QStringLiteral("選択した名称は、クロスとして設定されています。"));
  s.WizTemplateFlag = 0;
  QByteArray buffer;
  int32_t count = 0;
  if (GetAllNames(true, buffer, count) != 0) {
    ShowMessage(ProgramTitle(), QStringLiteral("予測できないエラーです。(MODULE1:GETALLLINE)"), MsgIcon::Exclamation);
    return;
  }
  // Padded to five and cut to five bytes in the ANSI code page, so that it can be compared byte by
  // byte with the slots of the list.
  const QString name5 = fromAnsi(FitAnsi(name.left(5).leftJustified(5, QLatin1Char(' ')), 5));
  // The name is a line when one of the list's slots holds it.
  bool known = false;
  for (int32_t i = 0; i < count && !known; ++i) known = buffer.mid(i * kNameSlotBytes, kNameSlotBytes) == FitAnsi(name5, 5);
  // ReturnFrom only when a dialog was opened: the step waits for nothing else.
  bool opened = false;
  if (known) {
    int16_t kind = kNoDataKind;
    QString message;
    if (GetDataKind(kind, name5, message) < 0) {
      ShowMessage(windowTitle(), message, MsgIcon::Information);
      return;
    }
    opened = OpenDefinitionForm(kind, name5, this) == 1;
  } else {
    const MsgAnswer answer = ShowMessage(windowTitle(), QStringLiteral("\"%1\" は独立ラインですか？").arg(name5),
                                         MsgIcon::Question, MsgButtons::YesNoCancel, 1);
    if (answer == MsgAnswer::Cancel) return;
    opened = OpenDefinitionForm(answer == MsgAnswer::Yes ? 1 : 2, name5, this) == 1;
  }
  if (opened) {
    Edited = 1;
    ReturnFrom = 3;
  }
}

// ReturnFrom is set before the dialog opens, because the next show of this form reads it. Without
// an opener the form is not hidden, as nothing would show it again.
void frmSection::OpenSettingDialog(const std::function<void(frmSection*)>& open, int16_t kind) {
  if (!open) return;
  SetBusyCursor(11);
  hide();
  ReturnFrom = kind;
  open(this);
  SetBusyCursor(0);
}

void frmSection::cmdjyudansettei_Click() {
  const int16_t at = heightsEditor().CurrentPos;
  // Checked again although the button is disabled in this case, because a double click on the
  // picture gets here through ButtonClick whatever the state of the button.
  if (KindAt(at - 1) == 3 || KindAt(at) == 3)
    OpenSettingDialog(openReferenceChoice(), 1);
  else
    ShowMessage(windowTitle(), QStringLiteral("縦断基準は車道区間にのみ設定することができます。"), MsgIcon::Exclamation);
}

void frmSection::cmdkoubaisettei_Click() {
  const int32_t kind = KindAt(heightsEditor().CurrentPos);
  // Kinds 1 to 3 have slope and height, a separator has neither. As with the references, a double
  // click gets here without passing the button.
  if (kind >= 1 && kind <= 3)
    OpenSettingDialog(openSlopeChoice(), 2);
  else
    ShowMessage(windowTitle(), QStringLiteral("セパレーター区間に対して立ち上り、勾配を設定することはできません。"),
                MsgIcon::Exclamation);
}

void frmSection::ButtonClick() {
  switch (WizardStep) {
    case 1: cmdLineSetting_Click(); break;
    case 2: cmdjyudansettei_Click(); break;
    case 3: cmdkoubaisettei_Click(); break;
    default: break;
  }
}

}  // namespace qxgui
