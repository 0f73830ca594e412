/*
 * Fills the sheet dialog from the shared working copy and, on "確定", writes the choice back to it.
 * The constructor builds the widgets, loads the copy and takes a snapshot with Shown();
 * Command1_Click compares against that snapshot, so an untouched dialog just closes. After a
 * change the paper size is worked out first, the margins are limited by that new size, and the
 * output sheet is laid out last. Until then the arrow buttons and the pictures change widgets
 * alone, so leaving the dialog drops the edits.
 */
#include "dxfsettings/frm_generaldetail.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dxfsettings/dxf_layout.h"
#include "dxfsettings/dialog_parts.h"
#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_dxffile.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// Counts the decimal point too: "123.75" is held as "123.".
constexpr int kMarginChars = 4;
// The box counts characters, while the stored title is cut to 55 bytes: 55 double-byte characters
// fit the box, and 27 of them are kept.
constexpr int kTitleBytes = 55;
const char* const kPaperEntries[] = {"A0 840×1188 mm", "A1 594× 840 mm", "A2 420× 594 mm", "A3 297× 420 mm",
                                     "A4 210× 297 mm", "A5 148× 210 mm", "B1 728×1024 mm", "B2 514× 728 mm",
                                     "B3 364× 514 mm", "B4 257× 364 mm", "B5 182× 257 mm"};

// A sheet in the given orientation, as the picture of the option.
QPixmap SheetPicture(bool portrait) {
  QPixmap pixmap(48, 48);
  // A new pixmap has undefined pixels, so the area around the sheet must be cleared before
  // drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(portrait ? QRect(12, 4, 24, 36) : QRect(4, 12, 36, 24));
  return pixmap;
}

// The text a box takes: cut to the box's four characters.
QString BoxText(const QString& text) { return text.left(kMarginChars); }

}  // namespace

frm_generaldetail::frm_generaldetail(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_generaldetail"));
  setWindowTitle(QStringLiteral("用紙ｻｲｽﾞ設定"));
  auto* layout = new QVBoxLayout(this);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel(QStringLiteral("表題："), this));
  Text2 = new QLineEdit(this);
  Text2->setMaxLength(kTitleBytes);
  FitBoxWidth(Text2, 40);
  titleRow->addWidget(Text2);
  layout->addLayout(titleRow);
  auto* frame2 = new QGroupBox(QStringLiteral("用紙指定"), this);
  auto* paper = new QGridLayout(frame2);
  paper->addWidget(new QLabel(QStringLiteral("サイズ"), frame2), 0, 0);
  Combo1 = new QComboBox(frame2);
  paper->addWidget(Combo1, 0, 1, 1, 3);
  paper->addWidget(new QLabel(QStringLiteral("向き"), frame2), 1, 0);
  auto* orientation = new QButtonGroup(frame2);
  Option2[1] = new QRadioButton(QStringLiteral("横"), frame2);
  Option2[2] = new QRadioButton(QStringLiteral("縦"), frame2);
  for (int i : {1, 2}) {
    orientation->addButton(Option2[std::size_t(i)]);
    paper->addWidget(Option2[std::size_t(i)], 1, i);
    // A change of orientation toggles both buttons; acting on the one switched on alone gives one
    // picture change per choice.
    connect(Option2[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option2_Click(i);
    });
    Picture3[std::size_t(i)] = new QLabel(frame2);
    Picture3[std::size_t(i)]->setPixmap(SheetPicture(i == 2));
    // A label has no click signal, so its mouse events come through eventFilter().
    Picture3[std::size_t(i)]->installEventFilter(this);
    // Both pictures lie in the same cell; Option2_Click() keeps one of them visible.
    paper->addWidget(Picture3[std::size_t(i)], 1, 3);
  }
  layout->addWidget(frame2);
  auto* frame3 = new QGroupBox(QStringLiteral("内枠線(用紙外枠からの離れ)"), this);
  auto* margins = new QGridLayout(frame3);
  const char* captions[] = {"上：", "下：", "左：", "右："};
  for (int i = 1; i <= 4; ++i) {
    // Two margins to a row, five cells each (caption, box, two arrows, unit): i = 4 gives row 1,
    // column 5.
    const int row = (i - 1) / 2, col = (i - 1) % 2 * 5;
    margins->addWidget(new QLabel(QString::fromUtf8(captions[i - 1]), frame3), row, col);
    Text1[std::size_t(i)] = new QLineEdit(frame3);
    Text1[std::size_t(i)]->setMaxLength(kMarginChars);
    FitBoxWidth(Text1[std::size_t(i)], 6);
    margins->addWidget(Text1[std::size_t(i)], row, col + 1);
    SpinUp[std::size_t(i)] = new QToolButton(frame3);
    SpinUp[std::size_t(i)]->setArrowType(Qt::UpArrow);
    SpinDown[std::size_t(i)] = new QToolButton(frame3);
    SpinDown[std::size_t(i)]->setArrowType(Qt::DownArrow);
    margins->addWidget(SpinUp[std::size_t(i)], row, col + 2);
    margins->addWidget(SpinDown[std::size_t(i)], row, col + 3);
    margins->addWidget(new QLabel(QStringLiteral("mm"), frame3), row, col + 4);
    connect(SpinUp[std::size_t(i)], &QToolButton::clicked, this, [this, i] { SpinButton1_SpinUp(i); });
    connect(SpinDown[std::size_t(i)], &QToolButton::clicked, this, [this, i] { SpinButton1_SpinDown(i); });
  }
  layout->addWidget(frame3);
  AddCommandRow(this, layout, {QStringLiteral("確定"), QStringLiteral("取消")}, Command1.data(),
                [this](int i) { Command1_Click(i); });

  // Loading.
  const DxfSettingsCopy& c = DxfCopy();
  CenterForm(this);
  for (const char* entry : kPaperEntries) Combo1->addItem(QString::fromUtf8(entry));
  // A1 stays chosen when no entry matches the stored paper name below.
  Combo1->setCurrentIndex(1);
  Text2->setText(c.sheet_title);
  (c.paper_orientation == 1 ? Option2[1] : Option2[2])->setChecked(true);
  // An orientation other than 1 is shown as portrait.
  Option2_Click(c.paper_orientation == 1 ? 1 : 2);
  // The first two characters identify the paper: a stored "A3" finds "A3 297× 420 mm".
  for (int i = 0; i < Combo1->count(); ++i)
    if (Combo1->itemText(i).left(2) == paper_name().left(2)) Combo1->setCurrentIndex(i);
  Text1[1]->setText(BoxText(ShortestText(c.margin_top)));
  Text1[2]->setText(BoxText(ShortestText(c.margin_bottom)));
  Text1[3]->setText(BoxText(ShortestText(c.margin_left)));
  Text1[4]->setText(BoxText(ShortestText(c.margin_right)));
  // Taken after the boxes have cut their texts, so a margin shown shortened does not count as an
  // edit and the exact stored value survives an unchanged "確定".
  shown_ = Shown();
  SetBusyCursor(0);
}

QStringList frm_generaldetail::Shown() const {
  QStringList shown{Text2->text(), Combo1->currentText(), QString::number(Option2[1]->isChecked() ? 1 : 2)};
  for (int i = 1; i <= 4; ++i) shown << Text1[std::size_t(i)]->text();
  return shown;
}

void frm_generaldetail::Option2_Click(int index) {
  Picture3[1]->setVisible(index == 1);
  Picture3[2]->setVisible(index != 1);
}

// Handled on release, and still passed on to the base class so that the label gets its event.
bool frm_generaldetail::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease)
    for (int i : {1, 2})
      if (watched == Picture3[std::size_t(i)]) Picture3_Click(i);
  return QWidget::eventFilter(watched, event);
}

// Checking the other option is enough: its toggled signal runs Option2_Click(), which swaps the
// pictures.
void frm_generaldetail::Picture3_Click(int index) {
  // A click on the visible picture turns the sheet.
  (index == 1 ? Option2[2] : Option2[1])->setChecked(true);
}

// Top and bottom (1, 2) are limited to a third of the height, left and right (3, 4) to a third of
// the width, so two opposite margins leave at least a third of the sheet. On 840×594 that is 198
// for the top and 280 for the left.
float frm_generaldetail::Bound(int index, float paperWidth, float paperHeight) const {
  return (index <= 2 ? paperHeight : paperWidth) / 3;
}

void frm_generaldetail::SpinButton1_SpinUp(int index) {
  const DxfSettingsCopy& c = DxfCopy();
  const double value = Val(Text1[std::size_t(index)]->text()) + 1;
  // The limit comes from the stored paper size, not from the entry chosen in Combo1. With a height
  // of 297 the top stops at 99: 98.5 would become 99.5 and is set to 99. With no size stored the
  // limit is 0.
  const double bound = double(c.paper_width > 0 || c.paper_height > 0 ? Bound(index, c.paper_width, c.paper_height) : 0);
  Text1[std::size_t(index)]->setText(BoxText(value > bound ? QString::number(bound, 'g', 15) : QString::number(value, 'g', 15)));
}

void frm_generaldetail::SpinButton1_SpinDown(int index) {
  // Stops at zero: 0.5 becomes "0", not "-0.5".
  const double value = Val(Text1[std::size_t(index)]->text()) - 1;
  Text1[std::size_t(index)]->setText(BoxText(value < 0 ? QStringLiteral("0") : QString::number(value, 'g', 15)));
}

void frm_generaldetail::Command1_Click(int index) {
  if (index == 2 || Shown() == shown_) {
    close();
    return;
  }
  DxfSettingsCopy& c = DxfCopy();
  c.sheet_title = LeftAnsi(Text2->text(), 55);
  paper_name() = Combo1->currentText().left(2);
  c.paper_orientation = Option2[1]->isChecked() ? 1 : 2;
  // get_papersize() works on 16-bit integers, hence the locals; they start from the current size,
  // without its fraction.
  int16_t height = int16_t(c.paper_height), width = int16_t(c.paper_width);
  get_papersize(c.paper_orientation, paper_name(), height, width);
  c.paper_height = height;
  c.paper_width = width;
  for (int i = 1; i <= 4; ++i) {
    // Checked against the size just stored, since a margin that suited the old paper can be too
    // wide for the new one. For a height of 182 the limit 60.66667 is cut to "60.6", which stays
    // below it.
    const float bound = Bound(i, c.paper_width, c.paper_height);
    const double v = Val(Text1[std::size_t(i)]->text());
    if (v < 0)
      Text1[std::size_t(i)]->setText(QStringLiteral("0"));
    else if (v > bound)
      Text1[std::size_t(i)]->setText(BoxText(QString::number(bound, 'g', 7)));
  }
  SetBusyCursor(11);
  c.margin_top = c.margin_bottom = float(Val(Text1[1]->text()));
  c.margin_left = c.margin_right = float(Val(Text1[3]->text()));
  // The widget is deleted later, from the event loop; the steps below use the shared copy and no
  // box of this dialog.
  close();
  // Set before the layout call: a new sheet asks for placing and for both kinds of boxes again,
  // with the automatic scale off.
  c.auto_place = -1;
  c.auto_scale = 0;
  c.resize_plan_box = -1;
  c.resize_table_boxes = -1;
  LayOutOpenSheet(true, true);
  // The paper's name belongs to the data set.
  FRM_DXFFILE::ChangeStored();
  SetBusyCursor(0);
}

// Runs for the window's own close button as well, which therefore acts like "取消".
void frm_generaldetail::closeEvent(QCloseEvent* event) {
  FocusMainWindow();
  event->accept();
}

}  // namespace qxgui
