/*
 * Edits the vertical profile of one line: its two end grades and its points, with a sketch beside
 * the grid. A ProfileStore supplies and takes the record, and its choosesLines answer selects the
 * form with two line lists or the smaller one for a single handed-over line. load_vgrd turns the
 * record into texts held by the form and the grid, show_vgrd displays them, and Command2_Click
 * converts them back and writes. ReadGradeUnit must run before a profile is loaded, since
 * GradeFactor scales the grades in both directions.
 */
#include "verticalinput/frm_jyudan.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <cmath>
#include <functional>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"
#include "foundation/field_checks.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "heights/height_module.h"
#include "verticalinput/profile_grid.h"
#include "verticalinput/profile_sketch.h"
#include "verticalinput/profile_store.h"

namespace qxgui {
namespace {

// Grid columns of the points.
constexpr int kStationColumn = 1, kSingleColumn = 3, kHeightColumn = 4, kVclColumn = 5;
// The railway display ("計算結果で鉄道用の表示をする") is the hundreds digit
// of the control data's switch 11: grades in permille.
constexpr int kRailwaySwitch = 11;
// The record holds percent: a grade of 2.5 is shown as 25 in permille and divided by 10 again on
// writing.
constexpr int16_t kPermille = 10;
constexpr int kGradeBoxChars = 10;
// Line names are held at this fixed length, filled with blanks; comparisons therefore go through
// Trimmed.
constexpr int kLineNameChars = 5;

// The form's design, in twips.
using Place = TwipsRect;
// Command2, gradeLabel and gradeBox leave element 0 unused, so the index of a place equals the
// number of its control. CmdHyouji counts from 0.
struct FormDesign {
  Place formSize, sketch, vScroll, hScroll;
  std::array<Place, 4> command2;
  std::array<Place, 3> cmdHyouji;
  Place nameHeading, name, list1Heading, list1, list2Heading, list2, grid;
  std::array<Place, 3> gradeLabel, gradeBox;
  double rowHeaderChars;
};

// The form on the data set, wide enough for the buttons at the right with a margin.
constexpr FormDesign kDataSetDesign{
    {0, 0, 7785, 4875},
    {0, 0, 6165, 2415},
    {6155, 0, 255, 2415},
    {0, 2395, 6165, 255},
    {{{0, 0, 0, 0}, {6480, 120, 1140, 405}, {6480, 600, 1140, 405}, {6480, 1080, 1140, 405}}},
    {{{6480, 1680, 1140, 405}, {6480, 2160, 585, 405}, {7080, 2160, 585, 405}}},
    {135, 2775, 0, 0},
    {1356, 2796, 0, 0},
    {255, 3150, 0, 0},
    {120, 3375, 885, 744},
    {1020, 3150, 0, 0},
    {960, 3375, 885, 744},
    {1920, 2760, 5565, 1665},
    {{{0, 0, 0, 0}, {735, 4575, 0, 0}, {4080, 4560, 0, 0}}},
    {{{0, 0, 0, 0}, {2700, 4515, 1155, 285}, {6060, 4515, 1155, 285}}},
    2.5};

// The form on one handed-over line: no lists; the name at the top, the
// grid under the grade boxes. "削除" lies below the form.
constexpr FormDesign kHandedLineDesign{
    {0, 0, 6780, 4950},
    {120, 360, 5055, 2175},
    {5160, 360, 255, 2175},
    {120, 2520, 5040, 240},
    {{{0, 0, 0, 0}, {5640, 360, 900, 405}, {5640, 960, 900, 405}, {5400, 4920, 900, 405}}},
    {{{5640, 1560, 945, 405}, {5520, 2160, 585, 405}, {6120, 2160, 585, 405}}},
    {120, 80, 0, 0},
    {1320, 60, 780, 240},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {240, 3165, 5580, 1665},
    {{{0, 0, 0, 0}, {120, 2880, 0, 0}, {3240, 2880, 0, 0}}},
    {{{0, 0, 0, 0}, {1920, 2825, 1155, 285}, {5040, 2825, 1155, 285}}},
    2.62};

// Fifteen digits drop the binary rounding noise: a product stored as 0.30000000000000004 appears
// as 0.3.
QString GeneralText(double value) { return QString::number(value, 'g', 15); }

// "AB" becomes "AB" and three blanks; a longer name is cut to five characters.
QString FixedName(const QString& text) {
  int16_t length = 0;
  return TrimToBytes(text, length).left(kLineNameChars).leftJustified(kLineNameChars, QLatin1Char(' '));
}

QString Trimmed(const QString& text) {
  int16_t length = 0;
  return TrimToBytes(text, length);
}


ProfileGridLayout PointGridLayout(double rowHeaderChars) {
  // At least one point, so the grid can still be built when the limit is not set.
  const int32_t maxv1 = std::max(guiState().limits.maxv1, 1);
  ProfileGridLayout layout;
  // The order must match the column constants at the top, counted from 1. The section distance is
  // column 2, which has no constant because this form does not store it.
  layout.columns = {
      {QStringLiteral("測点番号"), ProfileColumnKind::StationNumber, 7, 5, {}},
      {QStringLiteral("区間距離"), ProfileColumnKind::SectionDistance, 7, 0, {}},
      {QStringLiteral("単距離"), ProfileColumnKind::SingleDistance, 9, 10, {}},
      {QStringLiteral("高さ"), ProfileColumnKind::Real, 9, 10, {}},
      {QStringLiteral("ＶＣＬ"), ProfileColumnKind::Real, 9, 10, {}},
  };
  layout.rowHeaderChars = rowHeaderChars;
  // One row more than the point limit: 100 points give 101 rows.
  layout.gridRows = maxv1 + 1;
  layout.pointLimit = maxv1;
  layout.tooManyText = QStringLiteral("VGRD1レコードが多すぎます。");
  layout.noRowsText = QStringLiteral("縦断線形ﾃﾞｰﾀが入力されていません。");
  return layout;
}

// The same question also decides which controls are hidden and whether deleting is allowed, so
// layout and behaviour stay in step.
const FormDesign& DesignOf(const ProfileStore& store) {
  return store.choosesLines() ? kDataSetDesign : kHandedLineDesign;
}

}  // namespace

// The store must be in place first, as name, caption and design come from it. The controls must
// exist before the focus steps are attached to them, and both before the data is loaded.
frmJyudan::frmJyudan(QWidget* owner, std::unique_ptr<ProfileStore> store)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      store_(std::move(store)) {
  // Qt deletes the form after closing through a deferred delete, so code following close() in the
  // same handler can still use the members.
  setAttribute(Qt::WA_DeleteOnClose);
  // showSingle recognises an open form by this name.
  setObjectName(store_->formName());
  setWindowTitle(store_->caption());
  BuildControls();
  InstallFocusSteps();
  Load();
}

// Defined here, where ProfileStore is a complete type, as the unique_ptr needs it to delete the
// store.
frmJyudan::~frmJyudan() = default;

// Reuses the open form of the same owner. A form that is closing remains a child until Qt deletes
// it, so unloading_ keeps it from being picked up again. Without an owner no search is made and a
// new form is created.
frmJyudan* frmJyudan::showSingle(QWidget* owner) {
  frmJyudan* form = nullptr;
  if (owner) {
    for (frmJyudan* child : owner->findChildren<frmJyudan*>(QString(), Qt::FindDirectChildrenOnly))
      if (child->objectName() == QStringLiteral("frmJyudan") && !child->unloading_) form = child;
  }
  if (!form) form = new frmJyudan(owner, std::make_unique<DataSetProfiles>());
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmJyudan::BuildControls() {
  const FormDesign& d = DesignOf(*store_);
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  // Rounds to the nearest pixel; at 96 dpi a pixel is 15 twips, so 600 twips are 40 pixels.
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  const auto place = [pixelsPerTwip](QWidget* widget, const Place& at) { PlaceInTwips(widget, pixelsPerTwip, at); };
  const QFont buttonFont = mappedFont(QStringLiteral("ＭＳ ゴシック"), 9);
  const auto button = [this, &place, &buttonFont](const char* caption, const QString& name, const Place& at,
                                                  std::function<void()> click) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->setFont(buttonFont);
    b->setAutoDefault(false);
    place(b, at);
    connect(b, &QPushButton::clicked, this, std::move(click));
    return b;
  };

  VSDraw1 = new DrawingSurface(this);
  VSDraw1->setObjectName(QStringLiteral("VSDraw1"));
  place(VSDraw1, d.sketch);
  // The sketch's units are twips of the surface as designed.
  VSDraw1->setWindow(0, 0, d.sketch.width, d.sketch.height);
  VSDraw1->setFontSize(8);
  VScrollImage = new QScrollBar(Qt::Vertical, this);
  VScrollImage->setObjectName(QStringLiteral("VScrollImage"));
  place(VScrollImage, d.vScroll);
  HScrollImage = new QScrollBar(Qt::Horizontal, this);
  HScrollImage->setObjectName(QStringLiteral("HScrollImage"));
  place(HScrollImage, d.hScroll);
  // Takes the surface and both scroll bars, so these have to be created first.
  sketch = new ProfileSketch(this, VSDraw1, HScrollImage, VScrollImage);

  // The empty first text lets caption, place and button share the index that Command2_Click
  // switches on.
  const char* const commands[] = {"", "確定", "取消", "削除"};
  for (int i = 1; i <= 3; ++i)
    Command2[i] = button(commands[i], QStringLiteral("Command2_%1").arg(i), d.command2[i], [this, i] { Command2_Click(i); });
  const char* const views[] = {"図表示", "拡大", "縮小"};
  for (int i = 0; i <= 2; ++i)
    CmdHyouji[i] = button(views[i], QStringLiteral("CmdHyouji_%1").arg(i), d.cmdHyouji[i], [this, i] { CmdHyouji_Click(i); });

  Label4[0] = new QLabel(QStringLiteral("縦断設定ﾗｲﾝ"), this);
  place(Label4[0], d.nameHeading);
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setFont(mappedFont(QStringLiteral("ＭＳ 明朝"), 9));
  // Keeps room for the name while the label is still empty.
  Label5->setMinimumWidth(px(600));
  place(Label5, d.name);
  Label2[1] = new QLabel(QStringLiteral("候補ﾗｲﾝ"), this);
  place(Label2[1], d.list1Heading);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  place(List1, d.list1);
  Label2[2] = new QLabel(QStringLiteral("縦断ﾗｲﾝ"), this);
  place(Label2[2], d.list2Heading);
  List2 = new QListWidget(this);
  List2->setObjectName(QStringLiteral("List2"));
  place(List2, d.list2);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
  connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });

  grid = new ProfileGrid(this, PointGridLayout(d.rowHeaderChars));
  place(grid->vaSpread1, d.grid);

  for (int i = 1; i <= 2; ++i) {
    Label4[i] = new QLabel(this);
    Label4[i]->setObjectName(QStringLiteral("Label4_%1").arg(i));
    Text6[i] = new QLineEdit(this);
    Text6[i]->setObjectName(QStringLiteral("Text6_%1").arg(i));
    place(Text6[i], d.gradeBox[i]);
    // This also fires when the program sets the text; show_vgrd counts on it to run the check on
    // loaded grades.
    connect(Text6[i], &QLineEdit::textChanged, this, [this, i] { GradeChanged(i); });
  }
  // The label's own place once it has its text (ReadGradeUnit).
  if (!store_->choosesLines()) {
    // One line handed over: no lists and no delete.
    for (QWidget* widget : {static_cast<QWidget*>(Label2[1]), static_cast<QWidget*>(Label2[2]),
                            static_cast<QWidget*>(List1), static_cast<QWidget*>(List2)})
      widget->hide();
    // Hiding alone is not relied on: Command2_Click refuses index 3 for such a store as well.
    Command2[3]->setEnabled(false);
    Command2[3]->hide();
  }
  setFixedSize(px(d.formSize.width), px(d.formSize.height));
  setTabOrder(Command2[1], Command2[2]);
}

void frmJyudan::InstallFocusSteps() {
  checks_ = new FieldChecks(this);
  checks_->setCancelButton(Command2[2]);
  for (int i = 1; i <= 2; ++i) {
    QLineEdit* box = Text6[i];
    checks_->onEnter(box, [this, box] {
      // The flag is cleared and the present content checked on entry, so an error left by another
      // field does not hold this box.
      InputErrorFlag = 0;
      check_box_text(box, 1);
      SaveActiveControl();
    });
    // Mode 3 reports the result of the last check instead of checking again; the step gives false
    // while that result is negative.
    checks_->onLeave(box, [this, box] {
      check_box_text(box, 3);
      return InputErrorFlag >= 0;
    });
  }
  checks_->onEnter(List2, [] { ClearPickedName(); });
  for (QPushButton* button : CmdHyouji) checks_->onEnter(button, [] { ClearPickedName(); });
}

void frmJyudan::Load() {
  const bool choosing = store_->choosesLines();
  // A handed-over line keeps the opener's busy pointer until it is shown.
  if (choosing) SetBusyCursor(0);
  ClearGridRequests(GridAxis::Rows, {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete, GridCommand::Insert});
  // The order matters from here: the grade unit must be known before display_vgrd_tp loads a
  // profile, otherwise its grades would be scaled by a stale factor.
  init_controls();
  clear_grid_data();
  ReadGradeUnit();
  clear_display();
  if (choosing) {
    fill_line_lists();
  } else {
    display_vgrd_tp();
    SetBusyCursor(0);
  }
  grid->SetRows(grid->layout().gridRows);
  CenterForm(this);
}

void frmJyudan::display_vgrd_tp() {
  clear_display();
  clear_grid_data();
  QString name;
  bool exists = false;
  store_->handedLine(name, exists);
  // Follows the clearing, because clear_display empties the label and clear_grid_data the name
  // field.
  ChooseLine(name);
  // Without a station setting nothing is shown, not even a stored profile.
  get_section_distance();
  if (grid->SectionDistanceText.isEmpty() || !exists) return;
  if (load_vgrd() == 0) show_vgrd();
}

void frmJyudan::init_controls() {
  for (int i = 1; i <= 2; ++i) Text6[i]->setMaxLength(kGradeBoxChars);
  sketch->init_scrollbars();
}

void frmJyudan::ReadGradeUnit() {
  std::array<int32_t, 13> switches{};
  int32_t coordinates = 0;
  TextArg title(55), program(64);
  // Control data that cannot be read count as percent.
  const bool read = qx().GETCONT(switches.data(), &coordinates, title.data(), program.data()) >= 0;
  // The division drops the lower two digits and the remainder the higher ones: 123 gives 1 and
  // selects permille, 1200 gives 2 and does not.
  const bool railway = read && (switches[kRailwaySwitch - 1] / 100) % 10 == 1;
  GradeFactor = railway ? kPermille : 1;
  const QString unit = railway ? QStringLiteral("(‰)") : QStringLiteral("(％)");
  Label4[1]->setText(QStringLiteral("起点での縦断勾配") + unit);
  Label4[2]->setText(QStringLiteral("終点での縦断勾配") + unit);
  // Placed after the texts are set, so the position is applied to labels with their final content.
  for (int i = 1; i <= 2; ++i) PlaceInTwips(Label4[i], FormPixelsPerTwip(this), DesignOf(*store_).gradeLabel[i]);
}

// ---- Clearing and the line lists ----

void frmJyudan::clear_grid_data() {
  // The chosen name goes too. Callers that continue with a line must set it again afterwards, as
  // load_vgrd and the list handlers do.
  LineNameField.clear();
  StartGradeText.clear();
  EndGradeText.clear();
  grid->clear_rows();
}

void frmJyudan::clear_display() {
  Label5->clear();
  for (int i = 1; i <= 2; ++i) Text6[i]->clear();
  grid->clear_cells();
  // Nothing of the line shown before stays in the sketch either.
  sketch->draw_profile(0);
}

// Splits the lines in two: with stations on A, B, C and a profile for B, List1 offers A and C
// while List2 shows B. Both sources are read before either list is cleared, so a failure leaves
// the lists as they were.
void frmJyudan::fill_line_lists() {
  QStringList stationed;
  int16_t stationedCount = 0;
  if (HEIGHT::list_stationed_lines(stationed, stationedCount) != 0) return;
  QStringList vertical;
  if (store_->names(vertical, windowTitle()) != 0) return;
  List1->clear();
  for (const QString& name : stationed) {
    const QString trimmed = Trimmed(name);
    bool hasProfile = false;
    // Trimmed on both sides, since the two sources may pad the names differently.
    for (const QString& line : vertical) hasProfile = hasProfile || Trimmed(line) == trimmed;
    if (!hasProfile) List1->addItem(name);
  }
  List2->clear();
  List2->addItems(vertical);
}

void frmJyudan::ChooseLine(const QString& name) {
  // The field and the label carry the same padded name; check_line_name later reads it back from
  // the label.
  LineNameField = FixedName(name);
  Label5->setText(LineNameField);
  Label5->adjustSize();
}

void frmJyudan::List1_DblClick() {
  QListWidgetItem* item = List1->currentItem();
  if (!item) return;
  // Copied before the form is cleared, so the name does not depend on the item any longer.
  const QString name = item->text();
  clear_display();
  clear_grid_data();
  ChooseLine(name);
  // A candidate has no profile yet, so the section distance is the one thing to fetch; the points
  // are to be typed in.
  get_section_distance();
}

void frmJyudan::List2_DblClick() {
  QListWidgetItem* item = List2->currentItem();
  if (!item) return;
  const QString name = item->text();
  clear_display();
  clear_grid_data();
  ChooseLine(name);
  // load_vgrd brings the section distance itself. When it fails, the name stays chosen above an
  // empty grid.
  if (load_vgrd() == 0) show_vgrd();
}

void frmJyudan::get_section_distance() {
  TextArg line = TextArg::name(LineNameField);
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  // Of the values returned, the interval alone is used; when the call fails the text is left
  // untouched.
  if (qx().GETSTAL(line.data(), &element, &number, &interval, &single) == 0)
    grid->SectionDistanceText = QString::number(interval);
}

// Fills the texts of form and grid but not the controls; show_vgrd does that. Both reads come
// before the clearing, so a failure returns -1 with the present input unchanged.
int16_t frmJyudan::load_vgrd() {
  const QString name = Trimmed(LineNameField);
  ProfileRecord record;
  if (store_->read(name, record) != 0) return -1;
  TextArg line = TextArg::name(name);
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  if (qx().GETSTAL(line.data(), &element, &number, &interval, &single) != 0) return -1;
  clear_grid_data();
  // Set again from the local copy, because clear_grid_data has just emptied it.
  LineNameField = FixedName(name);
  // A stored grade of 2.5 becomes "25" with factor 10 and stays "2.5" with factor 1.
  StartGradeText = GeneralText(GradeFactor * record.startGrade);
  EndGradeText = GeneralText(GradeFactor * record.endGrade);
  // A record longer than the grid is cut to the rows there are, so no row text outside the grid is
  // written.
  const int32_t rows = std::min(record.size(), grid->layout().gridRows);
  for (int r = 1; r <= rows; ++r) {
    // Grid rows count from 1, the record's vectors from 0.
    const size_t i = static_cast<size_t>(r - 1);
    grid->rowText(kStationColumn, r) = QString::number(record.stations[i]);
    grid->rowText(kSingleColumn, r) = GeneralText(record.distances[i]);
    grid->rowText(kHeightColumn, r) = GeneralText(record.heights[i]);
    grid->rowText(kVclColumn, r) = GeneralText(record.curveLengths[i]);
  }
  grid->SectionDistanceText = QString::number(interval);
  grid->RowCount = static_cast<int16_t>(rows);
  return 0;
}

void frmJyudan::show_vgrd() {
  // The boxes' change checks and keeps the grades again.
  const QString start = StartGradeText.trimmed(), end = EndGradeText.trimmed();
  Text6[1]->setText(start);
  Text6[2]->setText(end);
  sketch->draw_profile(0, {grid, StartGradeText, EndGradeText, GradeFactor});
  grid->show_rows();
}

// ---- Grade boxes ----

void frmJyudan::GradeChanged(int index) {
  check_box_text(Text6[index], 1);
  // A text that fails the check is not kept, so the grade last accepted remains the one that is
  // drawn and written.
  if (InputErrorFlag != 0) return;
  (index == 1 ? StartGradeText : EndGradeText) = Text6[index]->text();
}

void frmJyudan::check_box_text(QLineEdit* box, int mode) {
  // Mode 3 only reacts to the flag set earlier. Mode 1 checks the text as "F", another mode as
  // "I", and stores the outcome in the flag.
  if (mode == 3) {
    if (InputErrorFlag < 0) refocus_box(box);
    return;
  }
  InputErrorFlag = ProfileGrid::check_box(box, mode == 1 ? QStringLiteral("F") : QStringLiteral("I"));
}

void frmJyudan::refocus_box(QLineEdit* box) {
  // With the text selected, the next key typed replaces the refused input.
  box->selectAll();
  Beep();
}

// ---- Buttons ----

int16_t frmJyudan::check_line_name() {
  // The label is the source here, so the name written or deleted is the one the user sees.
  LineNameField = FixedName(Label5->text());
  if (Trimmed(LineNameField).isEmpty()) {
    Beep();
    ShowMessage(windowTitle(), QStringLiteral("縦断ﾗｲﾝが入力されていません。"), MsgIcon::Exclamation);
    return -1;
  }
  return 0;
}

// Index 1 writes the profile, 2 leaves without writing, 3 deletes it after a question. Every way
// out has to reset the busy pointer set at the start.
void frmJyudan::Command2_Click(int index) {
  SetBusyCursor(11);
  // Also drops the remembered input control, which would otherwise point at a box of a form about
  // to be deleted.
  const auto done = [this] {
    SetBusyCursor(0);
    guiState().lastInputControl = nullptr;
  };
  // Handled before the checks, so faulty input does not keep the user from leaving.
  if (index == 2) {
    done();
    close();
    return;
  }
  if (index == 3 && !store_->choosesLines()) {
    SetBusyCursor(0);
    return;
  }
  // Deleting passes the same checks as writing, so the rows shown must be valid for it too. The
  // name is tested first and its message comes first.
  if (check_line_name() < 0 || grid->check_rows() < 0) {
    SetBusyCursor(0);
    return;
  }
  if (index == 1) {
    ProfileRecord record;
    // Reverses the scaling of load_vgrd: "25" in permille is written as 2.5 percent.
    record.startGrade = Val(StartGradeText) / GradeFactor;
    record.endGrade = Val(EndGradeText) / GradeFactor;
    // Sized before the loop, which assigns by index.
    record.resize(grid->RowCount);
    for (int r = 1; r <= grid->RowCount; ++r) {
      const size_t i = static_cast<size_t>(r - 1);
      // Station numbers are whole numbers and are rounded; the other columns keep their decimals.
      record.stations[i] = RoundedNumber(grid->rowText(kStationColumn, r));
      record.distances[i] = Val(grid->rowText(kSingleColumn, r));
      record.heights[i] = Val(grid->rowText(kHeightColumn, r));
      record.curveLengths[i] = Val(grid->rowText(kVclColumn, r));
    }
    // The store has said why it refused; the form keeps its input where
    // the store asks for it, else it closes all the same.
    if (store_->write(LineNameField, record) != 0) {
      SetBusyCursor(0);
      // The form stays open with its input, and done is not called, so the remembered input
      // control is kept as well.
      if (store_->keepsFormOnRefusal()) return;
      done();
      close();
      return;
    }
    done();
    close();
    // Told after closing, so closeEvent has already reported formClosed to the store; the store
    // still exists because the deletion is deferred.
    store_->committed();
    return;
  }
  // The normal pointer is restored while the question waits and the busy one set again for the
  // deletion.
  SetBusyCursor(0);
  if (ShowMessage(windowTitle(), QStringLiteral("\"") + LineNameField + QStringLiteral("\"を削除します。"),
                  MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  SetBusyCursor(11);
  // After a refusal the form keeps showing the line, since nothing has been cleared yet.
  if (store_->remove(LineNameField) != 0) {
    SetBusyCursor(0);
    return;
  }
  clear_grid_data();
  clear_display();
  init_controls();
  // The lists are read anew, so a deleted line that still has stations returns from List2 to the
  // candidates in List1.
  fill_line_lists();
  done();
  store_->committed();
}

void frmJyudan::CmdHyouji_Click(int index) {
  // Rows that fail the check stop zooming as well as drawing.
  if (grid->check_rows() < 0) return;
  switch (index) {
    // Draws from the present texts, so input not yet written is included.
    case 0: sketch->draw_profile(0, {grid, StartGradeText, EndGradeText, GradeFactor}); break;
    case 1: sketch->zoom(1.2); break;
    // The two factors are not exact inverses: 1.2 x 0.85 is 1.02, so one step in and one out
    // leaves a slight enlargement.
    default: sketch->zoom(0.85); break;
  }
}

void frmJyudan::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget does not close on Escape as a QDialog does, so the key is led to the cancel
  // button's path; with a modifier it goes on to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Command2_Click(2);
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmJyudan::closeEvent(QCloseEvent* event) {
  // Set first, so that showSingle no longer offers this form while its deletion is pending.
  unloading_ = true;
  guiState().lastInputControl = nullptr;
  // Closing is accepted without a question, and input not written is lost.
  event->accept();
  store_->formClosed();
}

}  // namespace qxgui
