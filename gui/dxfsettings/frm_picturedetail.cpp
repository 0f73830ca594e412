/*
 * Edits the plan's horizontal axis, scale and vertex elevation in the shared working copy and
 * passes them to the library on "確定". The constructor fills the scale list, then show_figinfo()
 * loads the boxes and takes the snapshot that Command1_Click later compares with. The scale is
 * checked first and the four axis names after it; a failed check shows a message and leaves the
 * dialog open. Once both pass, the settings are stored, the geometry and plan extent are fetched
 * again, and the sheet is laid out from them.
 */
#include "dxfsettings/frm_picturedetail.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "dxfsettings/dxf_layout.h"
#include "dxfsettings/dialog_parts.h"
#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_dxffile.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

const QString kTitle = QStringLiteral("図の詳細設定");
// The first entry must stay the automatic one: Command1_Click recognises it by index 0 and by its
// text. The others are the N of 1/N.
const char* const kScales[] = {"自動", "50", "100", "150", "200", "250", "300", "500", "1000", "1500", "2000", "2500",
                               "5000"};

// A name as the figure keeps it: its first 5 bytes without trailing blanks
// and control characters.
QString FigureName(const QString& text) {
  // Cut before trimming, so blanks inside a longer text can become trailing ones: "AB   C" is cut
  // to "AB   " and ends as "AB".
  QString name = LeftAnsi(text, kNameBytes);
  while (!name.isEmpty() && (name.back() == QLatin1Char(' ') || name.back().unicode() < 0x20)) name.chop(1);
  return name;
}

// Kind 1 asks for a line, 2 for a cross; LNCHK answers 0 for a name it knows. Without a bound
// library no name exists.
bool NameExists(const QString& name, int32_t kind) {
  TextArg arg(name, kNameBytes);
  return LibraryBound() && qx().LNCHK(arg.data(), &kind) == 0;
}

}  // namespace

frm_picturedetail::frm_picturedetail(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_picturedetail"));
  setWindowTitle(QStringLiteral("平面図詳細設定"));
  auto* layout = new QVBoxLayout(this);
  auto* frame5 = new QGroupBox(QStringLiteral("平面図水平軸設定"), this);
  auto* axis = new QGridLayout(frame5);
  axis->addWidget(new QLabel(QStringLiteral("原点"), frame5), 0, 1);
  axis->addWidget(new QLabel(QStringLiteral("水平軸方向"), frame5), 0, 2);
  axis->addWidget(new QLabel(QStringLiteral("ﾗｲﾝ名"), frame5), 1, 0);
  axis->addWidget(new QLabel(QStringLiteral("ｸﾛｽ名"), frame5), 2, 0);
  for (int i : {1, 2}) {
    Text2[std::size_t(i)] = new QLineEdit(frame5);
    Text3[std::size_t(i)] = new QLineEdit(frame5);
    for (QLineEdit* box : {Text2[std::size_t(i)], Text3[std::size_t(i)]}) {
      FitBoxWidth(box, 7);
      // Gaining the focus is the moment a box takes over a picked name, see eventFilter().
      box->installEventFilter(this);
    }
    axis->addWidget(Text2[std::size_t(i)], 1, i);
    axis->addWidget(Text3[std::size_t(i)], 2, i);
  }
  layout->addWidget(frame5);
  auto* frame4 = new QGroupBox(QStringLiteral("図の縮尺"), this);
  auto* scale = new QHBoxLayout(frame4);
  scale->addWidget(new QLabel(QStringLiteral("1/"), frame4));
  Combo1 = new QComboBox(frame4);
  Combo1->setEditable(true);
  // A typed scale must not become a list entry; the list stays as set_scalelist() filled it.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  scale->addWidget(Combo1);
  scale->addStretch();
  layout->addWidget(frame4);
  auto* frame1 = new QGroupBox(QStringLiteral("ラインの標高"), this);
  auto* heights = new QVBoxLayout(frame1);
  obEnableHight = new QRadioButton(QStringLiteral("ラインの頂点の標高を計算し出力する"), frame1);
  obDisableHight = new QRadioButton(QStringLiteral("頂点の標高に0を出力する"), frame1);
  heights->addWidget(obEnableHight);
  heights->addWidget(obDisableHight);
  layout->addWidget(frame1);
  AddCommandRow(this, layout, {QStringLiteral("確定"), QStringLiteral("取消")}, Command1.data(),
                [this](int i) { Command1_Click(i); });

  CenterForm(this);
  // The list has to be filled before show_figinfo(), which then replaces the entry chosen here by
  // the current scale.
  set_scalelist(0);
  for (QLineEdit* box : {Text2[1], Text2[2], Text3[1], Text3[2]}) box->clear();
  show_figinfo();
  SetBusyCursor(0);
}

// Appends the entries, so a second call would double them. An index outside the list is moved
// inside: a negative one to 1, and 20 to 12, the last of the 13 entries.
void frm_picturedetail::set_scalelist(int index) {
  for (const char* entry : kScales) Combo1->addItem(QString::fromUtf8(entry));
  if (index < 0) index = 1;
  if (index >= Combo1->count()) index = Combo1->count() - 1;
  Combo1->setCurrentIndex(index);
}

void frm_picturedetail::show_figinfo() {
  const DxfSettingsCopy& c = DxfCopy();
  // The current N, never "自動": the text leaves the list's entry unchosen.
  Combo1->setCurrentIndex(-1);
  // Set after the index, because choosing no entry empties the edit text. The sign is dropped:
  // -200 is shown as 200.
  Combo1->setEditText(QString::number(std::abs(c.scale_denominator)));
  Text2[1]->setText(FigureName(c.origin_line));
  Text2[2]->setText(FigureName(c.axis_line));
  Text3[1]->setText(FigureName(c.origin_cross));
  Text3[2]->setText(FigureName(c.axis_cross));
  (c.vertex_height == 1 ? obEnableHight : obDisableHight)->setChecked(true);
  // Must follow the last box filled, or the loaded values themselves would look like an edit.
  shown_ = Shown();
}

// The entry's index counts beside its text: picking "200" from the list while 200 is shown changes
// the index from -1 to 4, so the scale can be confirmed as a fixed one. Names are compared
// trimmed, so added trailing blanks are no change.
QStringList frm_picturedetail::Shown() const {
  return {QString::number(Combo1->currentIndex()), Combo1->currentText(),  FigureName(Text2[1]->text()),
          FigureName(Text2[2]->text()),            FigureName(Text3[1]->text()), FigureName(Text3[2]->text()),
          QString::number(obEnableHight->isChecked() ? 1 : 0)};
}

// The event still goes to the base class, so the box receives the focus normally.
bool frm_picturedetail::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (QLineEdit* box : {Text2[1], Text2[2], Text3[1], Text3[2]})
      if (watched == box) TakePickedName(box);
  return QWidget::eventFilter(watched, event);
}

int16_t frm_picturedetail::check_axisname() {
  const QString names[4] = {FigureName(Text2[1]->text()), FigureName(Text2[2]->text()), FigureName(Text3[1]->text()),
                            FigureName(Text3[2]->text())};
  // Four blanks are a valid answer. As soon as one name is filled, all four are looked up, blank
  // ones included.
  if (names[0].isEmpty() && names[1].isEmpty() && names[2].isEmpty() && names[3].isEmpty()) return 1;
  const int32_t kinds[4] = {1, 1, 2, 2};
  const char* const messages[4] = {"原点ﾗｲﾝ名が存在しません。", "水平軸方向ﾗｲﾝ名が存在しません。",
                                   "原点ｸﾛｽ名が存在しません。", "平面図水平軸ｸﾛｽ名が存在しません。"};
  // Lines before crosses, origin before direction; the first name not found ends the check with
  // its own message.
  for (int i = 0; i < 4; ++i) {
    if (NameExists(names[i], kinds[i])) continue;
    Beep();
    ShowMessage(kTitle, QString::fromUtf8(messages[i]), MsgIcon::Exclamation);
    return -1;
  }
  return 0;
}

void frm_picturedetail::Command1_Click(int index) {
  // Confirmed as shown (the scale shown is the one the layout chose, even
  // where the data set keeps it automatic): nothing to store.
  if (index == 2 || Shown() == shown_) {
    // Cleared because the name boxes go away with the dialog.
    guiState().lastInputControl = nullptr;
    close();
    return;
  }
  DxfSettingsCopy& c = DxfCopy();
  // Both tests are needed: in an editable combo box the index can still be 0 while another text
  // has been typed over the entry.
  if (Combo1->currentIndex() == 0 && Combo1->currentText() == QString::fromUtf8(kScales[0])) {
    c.auto_scale = -1;
  } else {
    c.auto_scale = 0;
    QString text = Combo1->currentText();
    const int check = CheckInputText(text, QStringLiteral("I"));
    // A result that is neither valid nor invalid counts as 0 and is caught by the second message,
    // as is a typed "0". 3000000000 exceeds 2147483647 and gets the first, before CInt() could
    // overflow.
    const double value = check == kCheckValid ? Val(text) : 0;
    // A value beyond 32 bits is no scale either.
    if (check == kCheckInvalid || value > double(std::numeric_limits<int32_t>::max())) {
      Beep();
      ShowMessage(kTitle, QStringLiteral("図の縮尺がおかしい。"), MsgIcon::Exclamation);
      return;
    }
    if (!(value > 0)) {
      Beep();
      ShowMessage(kTitle, QStringLiteral("図の縮尺≧０。"), MsgIcon::Exclamation);
      return;
    }
    c.scale_denominator = CInt(value);
  }
  // 1 (all blank) and 0 (all found) both go on.
  if (check_axisname() == -1) return;
  // Starts after the last possible message, so no message box appears under the busy cursor.
  SetBusyCursor(11);
  c.auto_place = 0;
  c.resize_plan_box = -1;
  c.resize_table_boxes = 0;
  c.origin_line = FigureName(Text2[1]->text());
  c.axis_line = FigureName(Text2[2]->text());
  c.origin_cross = FigureName(Text3[1]->text());
  c.axis_cross = FigureName(Text3[2]->text());
  c.vertex_height = obEnableHight->isChecked() ? 1 : 0;
  // The new axis and scale are stored before the geometry and the extent are fetched, and both are
  // fetched before LayOutOpenSheet() places the plan.
  put_figdata();
  get_geodata();
  get_planextent();
  close();
  guiState().lastInputControl = nullptr;
  LayOutOpenSheet(false, true);
  FRM_DXFFILE::ChangeStored();
  SetBusyCursor(0);
}

// Closing by the window frame comes here too and stores nothing.
void frm_picturedetail::closeEvent(QCloseEvent* event) {
  FocusMainWindow();
  event->accept();
}

}  // namespace qxgui
