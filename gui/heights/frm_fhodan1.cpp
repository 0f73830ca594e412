/*
 * Edits the rows of a varying cross slope and the range they hold for. The constructor builds the
 * controls, takes the line names and the record index from the Wiz fields, and loads the record
 * into text copies. Editing changes only those texts: RangeStationTexts and RangeDistanceTexts for
 * the range, the grid's row texts for the rows. On confirmation the rows and then the range are
 * checked before PUT_DATA writes everything back, while a cancel writes nothing. Closing shows the
 * choice window again.
 */
#include "heights/frm_fhodan1.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "foundation/call_layer.h"
#include "foundation/drawing_surface.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "heights/heights_state.h"
#include "verticalinput/frm_jyudan2.h"
#include "verticalinput/profile_grid.h"

namespace qxgui {
namespace {

// Rows of vertical correction data per vertical line.
constexpr int32_t kCorrectionRows = 10;

// The form's design, in twips.
constexpr TwipsRect kOdanFormSize{0, 0, 9360, 4800};
// Entry 0 is a filler here and in the other three-entry tables indexed from 1; kRangeHeading is
// read from 0.
constexpr std::array<TwipsRect, 3> kLineHeading{{{0, 0, 0, 0}, {120, 150, 0, 0}, {2640, 150, 0, 0}}};
constexpr std::array<TwipsRect, 3> kLineName{{{0, 0, 0, 0}, {1560, 120, 840, 285}, {4080, 120, 840, 285}}};
constexpr TwipsRect kOdanFrame1{120, 540, 4800, 1200};
constexpr std::array<TwipsRect, 3> kRangeHeading{{{840, 270, 0, 0}, {1920, 270, 0, 0}, {3000, 270, 0, 0}}};
// Row 1 is the start of the range, row 2 its end.
constexpr int kRangeRowTop[3] = {0, 540, 860};
constexpr TwipsRect kPicture{5040, 120, 2760, 1620};
constexpr TwipsRect kVScroll2{7800, 120, 255, 1620};
constexpr TwipsRect kCommand3{8220, 120, 1020, 380};
constexpr std::array<TwipsRect, 3> kOdanCommand2{{{0, 0, 0, 0}, {8220, 600, 1020, 380}, {8220, 1080, 1020, 380}}};
constexpr TwipsRect kGrid{120, 1860, 6720, 2820};

QString OdanNumberText(double value) { return QString::number(value, 'g', 15); }


// The limit is held within 1 to 60, the same 60 that caps the loops copying rows to and from the
// record: a maxc1 of 100 gives 60 rows, 0 gives one. The section distance column has no
// counterpart in the record's rows; it comes from the line itself.
ProfileGridLayout SlopeGridLayout() {
  const int32_t maxc1 = std::clamp(guiState().limits.maxc1, 1, 60);
  ProfileGridLayout layout;
  layout.columns = {
      {QStringLiteral("測点番号"), ProfileColumnKind::StationNumber, 7, 5, {}},
      {QStringLiteral("区間距離"), ProfileColumnKind::SectionDistance, 7, 0, {}},
      {QStringLiteral("単距離"), ProfileColumnKind::SingleDistance, 9, 10, {}},
      {QStringLiteral("横断勾配(%)"), ProfileColumnKind::Real, 9, 10, {}},
      {QStringLiteral("ＶＣＬ"), ProfileColumnKind::Real, 9, 10, {}},
      {QStringLiteral("設定ﾀｲﾌﾟ"), ProfileColumnKind::Choice, 9, 0,
       {QStringLiteral("直線"), QStringLiteral("放物線1"), QStringLiteral("放物線2"), QStringLiteral("双曲線")}},
  };
  layout.gridRows = maxc1;
  layout.pointLimit = maxc1;
  layout.noRowsText = QStringLiteral("横断線形ﾃﾞｰﾀが入力されていません。");
  return layout;
}

}  // namespace

frm_fhOdan1::frm_fhOdan1(QWidget* owner, QWidget* choice)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      choice_(choice) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_fhOdan1"));
  setWindowTitle(QStringLiteral("横断勾配"));
  BuildControls();
  InstallFocusSteps();

  // While this is set, VScroll2_Change skips its row check and its message about missing data.
  LoadingFlag = true;
  // Set for the opening only, in which Command3_Click checks the rows of a record that may not
  // have any yet.
  grid->emptyRowsPass = true;
  init_controls();
  CenterForm(this);
  // Both clearing steps must come before get_defineddata, or they would wipe what it loads. They
  // also leave the texts empty for a record without rows.
  clear_controls();
  clear_data();
  get_defineddata();
  Command3_Click();
  // Command3_Click returns before drawing when the rows fail their check; this call draws in
  // either case.
  draw_oudanzu(static_cast<float>(VScroll2->value()), PictureCampus);
  for (int i = 1; i <= 2; ++i) {
    // Each setText that changes a box also runs RangeChanged, which stores the same text back if
    // it passes the check.
    Text5[i]->setText(RangeStationTexts[static_cast<size_t>(i)]);
    Text6[i]->setText(RangeDistanceTexts[static_cast<size_t>(i)]);
  }
  // All grid rows are offered, not just the loaded ones, so that further rows can be entered.
  grid->SetRows(grid->layout().gridRows);
  grid->show_rows();
  LoadingFlag = false;
  grid->emptyRowsPass = false;
}

void frm_fhOdan1::BuildControls() {
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  const auto place = [pixelsPerTwip](QWidget* widget, const TwipsRect& at) { PlaceInTwips(widget, pixelsPerTwip, at); };
  const auto label = [&place](QWidget* parent, const QString& text, const TwipsRect& at) {
    auto* l = new QLabel(text, parent);
    place(l, at);
    return l;
  };
  const auto boxLabel = [&label](QWidget* parent, const QString& name, const TwipsRect& at) {
    QLabel* l = label(parent, QString(), at);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
  };
  Label4[1] = label(this, QStringLiteral("左側ライン名:"), kLineHeading[1]);
  Label4[2] = label(this, QStringLiteral("右側ライン名："), kLineHeading[2]);
  for (int i = 1; i <= 2; ++i) Label2[i] = boxLabel(this, QStringLiteral("Label2_%1").arg(i), kLineName[i]);

  Frame1 = new QGroupBox(QStringLiteral("勾配有効範囲"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  place(Frame1, kOdanFrame1);
  label(Frame1, QStringLiteral("測点番号"), kRangeHeading[0]);
  label(Frame1, QStringLiteral("区間距離"), kRangeHeading[1]);
  label(Frame1, QStringLiteral("単距離"), kRangeHeading[2]);
  for (int i = 1; i <= 2; ++i) {
    const int top = kRangeRowTop[i];
    label(Frame1, i == 1 ? QStringLiteral("起点側") : QStringLiteral("終点側"), {120, top + 40, 0, 0});
    Text5[i] = new QLineEdit(Frame1);
    Text5[i]->setObjectName(QStringLiteral("Text5_%1").arg(i));
    place(Text5[i], {840, top, 780, 285});
    label(Frame1, QStringLiteral("＠"), {1680, top + 40, 0, 0});
    Label1[i] = boxLabel(Frame1, QStringLiteral("Label1_%1").arg(i), {1920, top, 780, 285});
    label(Frame1, QStringLiteral("＋"), {2760, top + 40, 0, 0});
    Text6[i] = new QLineEdit(Frame1);
    Text6[i]->setObjectName(QStringLiteral("Text6_%1").arg(i));
    place(Text6[i], {3000, top, 1200, 285});
    connect(Text5[i], &QLineEdit::textChanged, this, [this, i] { RangeChanged(Text5[i]); });
    connect(Text6[i], &QLineEdit::textChanged, this, [this, i] { RangeChanged(Text6[i]); });
  }

  PictureCampus = new DrawingSurface(this);
  PictureCampus->setObjectName(QStringLiteral("PictureCampus"));
  place(PictureCampus, kPicture);
  PictureCampus->setFontName(QStringLiteral("ＭＳ 明朝"));
  PictureCampus->setFontSize(9);
  PictureCampus->setScreenSizedTexts(true);
  VScroll2 = new QScrollBar(Qt::Vertical, this);
  VScroll2->setObjectName(QStringLiteral("VScroll2"));
  place(VScroll2, kVScroll2);
  VScroll2->setRange(0, 0);
  connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });

  const auto button = [this, &place](const QString& caption, const QString& name, const TwipsRect& at) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    place(b, at);
    return b;
  };
  Command3 = button(QStringLiteral("図表示"), QStringLiteral("Command3"), kCommand3);
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  Command2[1] = button(QStringLiteral("確定"), QStringLiteral("Command2_1"), kOdanCommand2[1]);
  Command2[2] = button(QStringLiteral("取消"), QStringLiteral("Command2_2"), kOdanCommand2[2]);
  for (int i = 1; i <= 2; ++i) connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });

  grid = new ProfileGrid(this, SlopeGridLayout());
  place(grid->vaSpread1, kGrid);
  setFixedSize(static_cast<int>(std::lround(kOdanFormSize.width * pixelsPerTwip)),
               static_cast<int>(std::lround(kOdanFormSize.height * pixelsPerTwip)));
}

// Entering a range box clears the error flag and checks the text afresh, so an error from another
// box does not carry over. Leaving answers false while the flag is negative, after selecting the
// text and beeping. Command2[2] is named as the cancel button, so BuildControls must have run.
void frm_fhOdan1::InstallFocusSteps() {
  checks_ = new FieldChecks(this);
  checks_->setCancelButton(Command2[2]);
  for (int i = 1; i <= 2; ++i) {
    for (QLineEdit* box : {Text5[i], Text6[i]}) {
      checks_->onEnter(box, [this, box] {
        InputErrorFlag = 0;
        // Station boxes are checked in mode 2, distance boxes in mode 1.
        check_box_text(box, box == Text5[1] || box == Text5[2] ? 2 : 1);
        SaveActiveControl();
      });
      checks_->onLeave(box, [this, box] {
        if (InputErrorFlag >= 0) return true;
        refocus_box(box);
        return false;
      });
    }
  }
  for (QPushButton* b : {Command3, Command2[1], Command2[2]}) checks_->onEnter(b, [] { ClearPickedName(); });
}

// The live record in the shared state, with the index clamped to 0 .. MaxFhData(). Loading and
// PUT_DATA both go through here, so WizSectionIndex must not change while the dialog is open.
GuiCgrdSection& frm_fhOdan1::Section() const {
  HeightsEditorState& s = heightsEditor();
  const size_t index = static_cast<size_t>(std::clamp<int32_t>(s.WizSectionIndex, 0, s.MaxFhData()));
  return s.FH_DATA[index];
}

// A row outside the grid reads as empty, so a caller may ask for row 0 or the one after the last
// without a test of its own.
QString frm_fhOdan1::RowText(int col, int row) const {
  if (row < 1 || row > grid->layout().gridRows) return QString();
  return grid->rowText(col, row);
}

// ---- Opening ----

void frm_fhOdan1::init_controls() {
  for (int i = 1; i <= 2; ++i) {
    Text5[i]->setMaxLength(5);
    Text6[i]->setMaxLength(10);
  }
  // The picture's own size, origin at the top left, until the first sketch
  // sets its coordinates.
  PictureCampus->setWindow(0, 0, kPicture.width, kPicture.height);
}

void frm_fhOdan1::clear_controls() {
  PictureCampus->Clear();
  for (int i = 1; i <= 2; ++i) {
    Text5[i]->clear();
    Text6[i]->clear();
    Label2[i]->clear();
  }
  grid->clear_cells();
}

void frm_fhOdan1::clear_data() {
  for (int i = 1; i <= 2; ++i) {
    RangeStationTexts[static_cast<size_t>(i)].clear();
    RangeDistanceTexts[static_cast<size_t>(i)].clear();
  }
  grid->clear_rows();
}

void frm_fhOdan1::get_defineddata() {
  const HeightsEditorState& s = heightsEditor();
  Label2[1]->setText(s.WizLeftLine);
  Label2[2]->setText(s.WizRightLine);
  // If the line's station data cannot be read, the section distance becomes five blanks;
  // check_group later works from this same text.
  if (load_section_distance(s.WizSlopeLine) != 0) grid->SectionDistanceText = QString(5, QLatin1Char(' '));
  for (int i = 1; i <= 2; ++i) Label1[i]->setText(grid->SectionDistanceText);
  const GuiCgrdSection& d = Section();
  // Without rows the range is not read either, and its texts stay empty from clear_data.
  if (d.rowCount < 1) return;
  RangeStationTexts[1] = QString::number(d.startNumber);
  RangeDistanceTexts[1] = OdanNumberText(d.startDistance);
  RangeStationTexts[2] = QString::number(d.endNumber);
  RangeDistanceTexts[2] = OdanNumberText(d.endDistance);
  // The smallest of three limits: the rows stored, the rows the grid has, and the 60 the record is
  // read for. Grid row r is record entry r - 1.
  const int rows = std::min({d.rowCount, grid->layout().gridRows, 60});
  for (int r = 1; r <= rows; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    grid->rowText(kStationColumn, r) = QString::number(d.station[i]);
    grid->rowText(kSingleColumn, r) = OdanNumberText(d.distance[i]);
    grid->rowText(kSlopeColumn, r) = OdanNumberText(d.slope[i]);
    // The stored value is a float, so 7 digits are enough: 0.1 shows as 0.1, where 15 digits would
    // show 0.100000001490116.
    grid->rowText(kVclColumn, r) = QString::number(static_cast<double>(d.value[i]), 'g', 7);
    grid->rowText(kSettingColumn, r) = QString::number(d.code[i]);
  }
}

// Takes the line by value because find_base_line may replace it with another name. The name is
// trimmed and padded to five characters before the lookup. On failure -1 is returned and
// SectionDistanceText is left untouched; the caller sets the blanks.
int16_t frm_fhOdan1::load_section_distance(QString line) {
  line = TrimmedText(line).left(5).leftJustified(5, QLatin1Char(' '));
  find_base_line(line);
  TextArg name = TextArg::name(line);
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  if (qx().GETSTAL(name.data(), &element, &number, &interval, &single) != 0) return -1;
  grid->SectionDistanceText = QString::number(interval);
  return 0;
}

// Replaces a line that depends on another by its base line, whose stations then count: if "A2" is
// listed as dependent on "B1", the name becomes "B1". Without a match it stays. A base line that
// is itself dependent is not followed further.
void frm_fhOdan1::find_base_line(QString& line) {
  // Under the heights editor's lock the correction data cannot be read; the
  // name then stays.
  const int32_t maxvg = std::max(guiState().limits.maxvg, 1);
  Vgrd3Table table;
  table.Dimension(maxvg, kCorrectionRows);
  if (table.Get(maxvg) < 0) return;
  // Taken before the loop, since line itself may change in it; every slot is compared with the
  // original name, and the last match wins.
  const QString wanted = TrimmedText(line);
  for (int32_t slot = 1; slot <= maxvg; ++slot) {
    // Only slots flagged 1 take part.
    if (table.flags[static_cast<size_t>(slot - 1)] != 1) continue;
    if (TrimmedText(table.dependentNames[slot - 1]) == wanted) line = table.baseNames[slot - 1];
  }
}

// ---- Range boxes ----

void frm_fhOdan1::check_box_text(QLineEdit* box, int mode) {
  InputErrorFlag = ProfileGrid::check_box(box, mode == 2 ? QStringLiteral("I") : QStringLiteral("F"));
}

void frm_fhOdan1::refocus_box(QLineEdit* box) {
  box->selectAll();
  Beep();
}

// Copies a box into its text on each change, but only when it passes the check. PUT_DATA reads
// these copies and not the boxes, so a refused entry leaves the last accepted text in force.
void frm_fhOdan1::RangeChanged(QLineEdit* box) {
  const bool station = box == Text5[1] || box == Text5[2];
  check_box_text(box, station ? 2 : 1);
  if (InputErrorFlag != 0) return;
  const size_t i = box == Text5[1] || box == Text6[1] ? 1 : 2;
  (station ? RangeStationTexts : RangeDistanceTexts)[i] = box->text();
}

// ---- Checks and writing back ----

int16_t frm_fhOdan1::check_group() {
  const QString& section = grid->SectionDistanceText;
  // The section distance can be negative, so sizes are compared.
  const double interval = std::fabs(Val(section));
  for (size_t i = 1; i <= 2; ++i) {
    if (std::fabs(Val(RangeDistanceTexts[i])) >= interval) {
      BadDistanceMsg(windowTitle());
      return -1;
    }
  }
  // Total distances are compared, not station numbers, because with a negative section distance
  // the start needs the larger station number.
  const float start = ProfileGrid::total_distance(RangeStationTexts[1], section, RangeDistanceTexts[1]);
  const float end = ProfileGrid::total_distance(RangeStationTexts[2], section, RangeDistanceTexts[2]);
  if (start > end) {
    Beep();
    QString text = QStringLiteral("ラインの進行方向に対して、勾配有効範囲の起点側と終点側が逆になっています。");
    if (Val(section) < 0)
      text += QStringLiteral("区間距離が負の時、ラインの進行方向と測点の進行方向は逆です。") +
              QStringLiteral("起点側に大きな側の測点距離を設定してください。");
    ShowMessage(windowTitle(), text, MsgIcon::Exclamation);
    return -1;
  }
  return 0;
}

// Runs only after check_rows and check_group have passed. It changes the shared record at once,
// without waiting for the choice window to be confirmed, and leaves the direction line in name2
// alone. Entries beyond the new rowCount keep their old contents but no longer count.
void frm_fhOdan1::PUT_DATA() {
  GuiCgrdSection& d = Section();
  d.startNumber = RoundedNumber(RangeStationTexts[1]);
  d.startDistance = Val(RangeDistanceTexts[1]);
  d.endNumber = RoundedNumber(RangeStationTexts[2]);
  d.endDistance = Val(RangeDistanceTexts[2]);
  d.rowCount = grid->RowCount;
  for (int r = 1; r <= grid->RowCount && r <= 60; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    d.station[i] = RoundedNumber(grid->rowText(kStationColumn, r));
    d.distance[i] = Val(grid->rowText(kSingleColumn, r));
    d.slope[i] = Val(grid->rowText(kSlopeColumn, r));
    d.value[i] = static_cast<float>(Val(grid->rowText(kVclColumn, r)));
    // Clamped before narrowing to 16 bits: 40000 becomes 32767 instead of wrapping to -25536.
    d.code[i] = static_cast<int16_t>(std::clamp(RoundedNumber(grid->rowText(kSettingColumn, r)), -32768, 32767));
  }
}

// ---- Buttons and the scroll bar ----

void frm_fhOdan1::Command3_Click() {
  if (grid->check_rows() != 0) return;
  {
    // The position moves with the range; the sketch is drawn once, below.
    const QSignalBlocker quiet(VScroll2);
    // One position per row, so five rows give 1 to 5; without rows the range is 1 to 1, which
    // keeps the position valid.
    VScroll2->setRange(1, std::max<int>(grid->RowCount, 1));
    VScroll2->setSingleStep(1);
    VScroll2->setPageStep(1);
  }
  draw_oudanzu(static_cast<float>(VScroll2->value()), PictureCampus);
}

void frm_fhOdan1::VScroll2_Change() {
  if (!LoadingFlag) {
    // The rows may have been edited since the last sketch, so they are checked again before
    // drawing; a failure leaves the old picture.
    if (grid->check_rows() != 0) return;
    if (grid->RowCount <= 0) {
      ShowMessage(windowTitle(), QStringLiteral("データがありません。"), MsgIcon::Exclamation);
      return;
    }
  }
  draw_oudanzu(static_cast<float>(VScroll2->value()), PictureCampus);
}

void frm_fhOdan1::Command2_Click(int index) {
  if (index == 1) {
    // The first failing check ends the attempt: the dialog stays open and nothing has been
    // written. Cancel skips this block and goes straight to the close.
    if (grid->check_rows() != 0 || check_group() != 0) return;
    PUT_DATA();
  }
  guiState().lastInputControl = nullptr;
  close();
}

void frm_fhOdan1::keyPressEvent(QKeyEvent* event) {
  // Plain Escape cancels; with a modifier held the key goes to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Command2_Click(2);
    return;
  }
  QWidget::keyPressEvent(event);
}

void frm_fhOdan1::closeEvent(QCloseEvent* event) {
  event->accept();
  guiState().lastInputControl = nullptr;
  // Reached on confirm, cancel and the title bar alike, so the hidden choice window comes back
  // whichever way the grid goes.
  if (choice_) choice_->show();
}

}  // namespace qxgui
