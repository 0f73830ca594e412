/*
 * Lets the user edit the intersection points of one line in a grid with one IP to a column, and
 * stores them with PUTLIIP. The first setLineName runs Load, which reads a stored table with
 * GETLIIP into columns_ and shows it. From then on the grid is the master: a changed cell makes
 * ReadGridColumn rebuild the held texts of its column, and ApplyKindRules locks the cells that the
 * chosen curve kind does not use. A locked cell is read as empty, so the locks also decide what is
 * stored. Ok reads the grid again, checks it, and stores it unless it equals loadedTable_. Grid
 * columns, grid rows and columns_ count from 1, the library's arrays from 0.
 */
#include "planinput/frm_ip_suri.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planview/crip.h"
#include "planview/plan_view_state.h"

namespace qxgui {

namespace {

const QString kCaption = QStringLiteral("ＩＰ摺り付け計算");
// The order is part of the stored format: the position of an item is the last digit of the kind
// code for positions 0 to 5, and the last item (position 6) is stored as 6 or 7 according to its
// compound start.
const QStringList kCurveItems{QStringLiteral("直線"),
                              QStringLiteral("円"),
                              QStringLiteral("対称緩和曲線"),
                              QStringLiteral("非対称緩和曲線"),
                              QStringLiteral("複合緩和曲線(IA入力)"),
                              QStringLiteral("複合緩和曲線(XY入力)"),
                              QStringLiteral("継続複合緩和曲線")};
// The first column is the start point of the line, so its list offers nothing but the straight.
const QStringList kStartItems{QStringLiteral("直線")};
// The position of an item indexes kTransitionParts, and ShowTable maps the code back to the same
// position, so the list, that array and ShowTable must change together.
const QStringList kTransitionItems{QStringLiteral("ｸﾛｿｲﾄﾞ"), QStringLiteral("3次(曲線長入力)"),
                                   QStringLiteral("3次(接線長入力)"), QStringLiteral("正弦逓減(曲線長入力)"),
                                   QStringLiteral("正弦逓減(接線長入力)")};
// Top to bottom these are grid rows 1 to 9; the row numbers in the Rows masks below refer to this
// order, for example 6 for the IA and 8 for the radius.
const QStringList kRowHeaders{QStringLiteral("IP名"),  QStringLiteral("摺付種類"), QStringLiteral("緩和曲線種類"),
                              QStringLiteral("X座標"), QStringLiteral("Y座標"),    QStringLiteral("IA"),
                              QStringLiteral("ﾊﾟﾗﾒｰﾀ1"), QStringLiteral("半径1"),   QStringLiteral("ﾊﾟﾗﾒｰﾀ2")};
// Degrees, minutes and seconds; the degrees have a place for a minus sign.
const QString kAngleMask = QStringLiteral("SXXX - XX - XXXXX");
// Must equal the literal text between the digit groups of the mask, because AngleParts splits the
// cell at it.
const QString kAngleSeparator = QStringLiteral(" - ");
// The transition part of the kind code by the row-3 item.
constexpr int kTransitionParts[] = {0, 200, 250, 300, 350};
// Widths of the held texts. The coordinates, radii and parameters are held
// at the 15 columns of their card fields, so that every digit a field holds
// is shown and goes back.
constexpr int kNameWidth = 5, kKindWidth = 3, kCoordinateWidth = 15, kAngleWidth = 11, kValueWidth = 15;
// The IP names buffer of the library: 5 bytes for each of at most 200 IPs.
constexpr int kNameBufferBytes = 1000;
// Builds a set of grid rows with bit r standing for row r, so bit 0 stays unused: Rows({6, 9}) is
// 64 + 512 = 576. SetCellStates tests the bits the same way.
constexpr unsigned Rows(std::initializer_list<int> rows) {
  unsigned mask = 0;
  for (const int r : rows) mask |= 1u << r;
  return mask;
}

QString Fit(const QString& text, int width) { return text.left(width); }

// The text of a value read from a 15-column field: its shortest form where
// that fits the field, else the field's own form, which holds every digit
// the field can ("0.12345678901234" is ".12345678901234").
QString FieldText(double value) {
  const QString shortest = RealText(value);
  return shortest.size() <= kValueWidth ? shortest : Form15Text(value);
}

// Only kCheckValid counts as numeric; for a part reported as empty or invalid, PackedAngle keeps
// zero and onLeaveCell puts "0" in its place.
bool IsNumeric(QString text) { return CheckInputText(text, QStringLiteral("F")) == kCheckValid; }

// The IA cell's degrees, minutes and seconds; fewer than three parts are none.
QStringList AngleParts(const QString& cell) {
  const QStringList parts = cell.split(kAngleSeparator);
  // An empty cell splits into a single part and so gives an empty list, while "012 - 30 - 15.50"
  // gives "012", "30" and "15.50". Callers must test for the empty list before they index it.
  if (parts.size() < 3) return {};
  return {parts.at(0).trimmed(), parts.at(1).trimmed(), parts.at(2).trimmed()};
}

// The packed angle dd.mmss of the IA cell as text. A minus before the degrees
// makes the angle negative; the degrees go to the library by their
// magnitude, so that the sign is applied once.
QString PackedAngle(const QString& cell) {
  const QStringList parts = AngleParts(cell);
  int32_t sign = 1, degrees = 0, minutes = 0;
  double seconds = 0;
  if (!parts.isEmpty()) {
    if (IsNumeric(parts.at(0))) degrees = RoundedNumber(parts.at(0));
    if (IsNumeric(parts.at(1))) minutes = RoundedNumber(parts.at(1));
    if (IsNumeric(parts.at(2))) seconds = Val(parts.at(2));
    // The text is tested as well as the number, since an angle such as "-000 - 30 - 00.00" has
    // degrees that round to 0, which cannot carry the minus.
    if (degrees < 0 || parts.at(0).startsWith(QLatin1Char('-'))) sign = -1;
    degrees = std::abs(degrees);
  }
  return RealText(qx().ANGTOQXANG(&sign, &degrees, &minutes, &seconds));
}

// The IA cell of a packed angle: "ddd - mm - ss.ss", a negative angle with its minus.
QString AngleCell(const QString& packedText) {
  double packed = Val(packedText);
  int32_t sign = 1, degrees = 0, minutes = 0;
  double seconds = 0;
  qx().QXANGTOANG(&packed, &sign, &degrees, &minutes, &seconds);
  // The minus goes before the padded degrees, so that minus 12 degrees 30 minutes 15 seconds reads
  // "-012 - 30 - 15.00", which PackedAngle can take apart again.
  return (sign < 0 ? QStringLiteral("-") : QString()) + Format(degrees, QStringLiteral("000")) + kAngleSeparator +
         Format(minutes, QStringLiteral("00")) + kAngleSeparator +
         Format(static_cast<float>(seconds), QStringLiteral("00.00"));
}

}  // namespace

// Only builds the controls. The table is read later, by the Load that setLineName starts, so the
// owner's line name must be in place by that call and not yet here.
frmIPSuri::frmIPSuri(frmDokuritu* owner) : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint), parent_(owner) {
  setObjectName(QStringLiteral("frmIPSuri"));
  setWindowTitle(kCaption);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  BuildControls();
}

// Unload withdraws the column items itself and clears loaded_, so this acts only when the form is
// destroyed while still loaded.
frmIPSuri::~frmIPSuri() {
  if (loaded_) ShowColumnItems(false);
}

void frmIPSuri::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("ライン名："), this));
  lblLineName = new QLabel(this);
  lblLineName->setObjectName(QStringLiteral("lblLineName"));
  lblLineName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblLineName->setMinimumWidth(lblLineName->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
  nameRow->addWidget(lblLineName);
  nameRow->addStretch();
  layout->addLayout(nameRow);

  // At least one column is needed because the start point is set up as column 1. More than 200
  // would not fit the names buffer, which holds 200 names of 5 bytes.
  maxen_ = std::clamp<int32_t>(guiState().limits.maxen, 1, 200);
  vaspread1 = new SpreadGrid(this);
  vaspread1->setObjectName(QStringLiteral("vaspread1"));
  vaspread1->setMaxRows(kRows);
  vaspread1->setMaxCols(maxen_);
  for (int r = 1; r <= kRows; ++r) vaspread1->setRowHeader(r, kRowHeaders.at(r - 1));
  int headerBytes = 0;
  for (const QString& caption : kRowHeaders) headerBytes = std::max(headerBytes, LenAnsi(caption));
  vaspread1->setRowHeaderWidthChars(headerBytes + 1);
  vaspread1->setCellType(SpreadGrid::kAll, kCurve, CellType::ComboList);
  vaspread1->setCellType(SpreadGrid::kAll, kTransition, CellType::ComboList);
  vaspread1->setComboItems(SpreadGrid::kAll, kTransition, kTransitionItems);
  vaspread1->setComboMaxDrop(SpreadGrid::kAll, kTransition, 5);
  vaspread1->setEditMask(SpreadGrid::kAll, kAngle, kAngleMask);
  vaspread1->setMaxLength(SpreadGrid::kAll, kName, kNameWidth);
  for (int r : {kX, kY}) vaspread1->setMaxLength(SpreadGrid::kAll, r, kCoordinateWidth);
  for (int r : {kParam1, kRadius, kParam2}) vaspread1->setMaxLength(SpreadGrid::kAll, r, kValueWidth);
  // Every column as wide as the longest list entry and its arrow.
  int bytes = 0;
  for (const QString& item : kCurveItems + kTransitionItems) bytes = std::max(bytes, LenAnsi(item));
  vaspread1->setColWidthChars(SpreadGrid::kAll, bytes + 4);
  // The minimum height takes the header, all nine rows, the horizontal scroll bar and the frame,
  // so that the rows fit without vertical scrolling.
  const int rowsHeight = vaspread1->view()->horizontalHeader()->sizeHint().height() + kRows * vaspread1->rowHeight(1);
  vaspread1->setMinimumHeight(rowsHeight + vaspread1->view()->horizontalScrollBar()->sizeHint().height() +
                              2 * vaspread1->view()->frameWidth() + 2);
  layout->addWidget(vaspread1, 1);
  // The whole column is read again whichever cell changed, since a new curve kind alters which of
  // the other cells count.
  connect(vaspread1, &SpreadGrid::changed, this, [this](int col, int row) { ReadGridColumn(col, row); });
  connect(vaspread1, &SpreadGrid::leaveCell, this, &frmIPSuri::onLeaveCell);

  GridCommandForm::Options options;
  options.axis = GridAxis::Columns;
  gridForm_ = new GridCommandForm(this, vaspread1, options);
  // After a column command every column from the first one moved on is read again.
  gridForm_->recheckLines = [this](int first, int) { AfterColumnCommand(first); };
  gridForm_->recheckCleared = [this](int first, int last) {
    for (int m = std::max(1, first); m <= std::min(last, maxen_); ++m) ReadGridColumn(m);
  };
  // These hooks route the column commands through this form. Delete, insert and paste first drop
  // the remembered angles, which belong to fixed column numbers, and copy, delete and insert then
  // hand over to the command form's own line functions.
  gridForm_->copyProcedure = [this] { CopyColumns(); };
  gridForm_->pasteProcedure = [this] { PasteColumns(); };
  gridForm_->deleteProcedure = [this] { DeleteColumns(); };
  gridForm_->insertProcedure = [this] { InsertColumns(); };

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const QStringList captions{QStringLiteral("確定"), QStringLiteral("取消"), QStringLiteral("削除")};
  // The order of this loop is the order on screen (削除, 確定, 取消), while the index i stays the button
  // number that Command1_Click switches on.
  for (int i : {3, 1, 2}) {
    Command1[i] = new QPushButton(captions.at(i - 1), this);
    Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    buttons->addWidget(Command1[i]);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  // The stretch is item 0 of the layout and the delete button item 1, so a gap inserted at 2 sets
  // the delete button apart from the other two.
  buttons->insertSpacing(2, Command1[3]->sizeHint().width() / 2);
  layout->addLayout(buttons);
  resize(std::min(vaspread1->rowHeaderWidth() + 5 * vaspread1->colWidth(1) + 40, 900), sizeHint().height());
}

// ---- Public members ----

void frmIPSuri::setLineName(const QString& name) {
  // Load takes the line it works on from the owner's name box, not from this argument, which goes
  // to the label only. While the form is loaded, a further call changes the label and nothing
  // else.
  if (!loaded_) Load();
  lblLineName->setText(name);
}

// ---- Load and unload ----

void frmIPSuri::Load() {
  // Set before anything is shown, because ReadGridColumn ignores the grid as long as the form is
  // not loaded.
  loaded_ = true;
  // Entry 0 is left unused so that grid column m is columns_[m].
  columns_.assign(static_cast<size_t>(maxen_) + 1, Column{});
  CenterInMdi(this);
  // Load clears this mark and ShowFittedLine sets it to -1 when the result goes back to the line
  // form.
  if (parent_) parent_->IP_Disp = 0;
  SetupGrid();
  ClearHeldValues();
  IpCount = 0;
  DefLineName = FitName5(parent_ ? parent_->txtLineName->text().left(5) : QString());
  TextArg line = TextArg::name(DefLineName);
  int32_t kind = 1;
  // From here on each early return leaves an empty grid ready for input and IpCount at 0.
  if (qx().LNCHK(line.data(), &kind) != 0) return;  // a new IP line
  int32_t list = 0, item = 0, sub = 0;
  if (qx().GETKIND(line.data(), &list, &item, &sub) != 0) {
    ShowMessage(windowTitle(), QStringLiteral("未定義のライン設定タイプです。"), MsgIcon::Information);
    return;
  }
  if (list != 1 || item != 57) return;
  const size_t n = static_cast<size_t>(maxen_);
  // The names buffer has its full size whatever maxen_ is, while the value arrays have one entry
  // for each grid column.
  QByteArray names(kNameBufferBytes, ' ');
  std::vector<double> x(n), y(n), radius(n), param1(n), param2(n), angles(n);
  std::vector<int32_t> codes(n);
  int32_t count = 0;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().GETLIIP(line.data(), names.data(), x.data(), y.data(), codes.data(), radius.data(), param1.data(),
                          param2.data(), angles.data(), &count);
  }
  if (result != 0) return;
  // The count comes from the library and is limited here, because it bounds the loop over columns_
  // and the arrays, which hold maxen_ columns.
  IpCount = std::clamp<int32_t>(count, 0, maxen_);
  for (int i = 1; i <= IpCount; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    Column& c = columns_[static_cast<size_t>(i)];
    // Each name is a fixed slot of 5 bytes, so the slot is cut out before the text is decoded: the
    // third IP (k = 2) is bytes 10 to 14.
    c.name = fromAnsi(names.mid(static_cast<int>(5 * k), 5)).trimmed();
    c.x = FieldText(x[k]);
    c.y = FieldText(y[k]);
    c.kind = Fit(QString::number(codes[k]), kKindWidth);
    c.radius = FieldText(radius[k]);
    c.param1 = FieldText(param1[k]);
    c.param2 = FieldText(param2[k]);
    c.angle = Fit(RealText(angles[k]), kAngleWidth);
  }
  ShowTable();
  ShowColumnItems(true);
  // What an OK of the table as shown would store.
  std::vector<Column> shown(columns_.size());
  // The baseline is read back from the grid and not taken from the library's arrays. A radius
  // stored for a straight is dropped here because its cell is locked, just as Ok drops it, so an
  // untouched table compares equal.
  for (int m = 1; m <= maxen_; ++m) shown[static_cast<size_t>(m)] = ColumnFromGrid(m);
  loadedTable_ = TableOf(shown, LastDataColumn(shown));
}

// Empties the held texts but keeps the vector's size, which the indexing by column relies on. The
// grid is not touched.
void frmIPSuri::ClearHeldValues() {
  for (Column& c : columns_) c = Column{};
}

// Hides the form without destroying it. With loaded_ cleared, the next setLineName reads the line
// afresh, and a second Unload does no more than hide.
void frmIPSuri::Unload() {
  if (loaded_) {
    loaded_ = false;
    ShowColumnItems(false);
    guiState().lastInputControl = nullptr;
    if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  }
  hide();
}

void frmIPSuri::closeEvent(QCloseEvent* event) {
  // The window's close box unloads the form; the instance is kept.
  event->ignore();
  Unload();
}

void frmIPSuri::keyPressEvent(QKeyEvent* event) {
  // Escape presses the cancel button, so it takes the same path through Command1_Click as a mouse
  // click and closes the line form too.
  if (event->key() == Qt::Key_Escape) {
    Command1[2]->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- The grid ----

void frmIPSuri::SetupGrid() {
  vaspread1->setMaxCols(maxen_);
  vaspread1->clearText(1, 1, maxen_, kRows);
  vaspread1->setComboItems(SpreadGrid::kAll, kCurve, kCurveItems);
  vaspread1->setComboMaxDrop(SpreadGrid::kAll, kCurve, 7);
  for (int m = 1; m <= maxen_; ++m) SetCellStates(m, 0);
  // Must follow the assignment to all columns above, which would otherwise give the start point
  // the full list again.
  vaspread1->setComboItems(1, kCurve, kStartItems);
  vaspread1->setComboMaxDrop(1, kCurve, 1);
  SetCellStates(1, Rows({3, 6, 7, 8, 9}));
  // Kept so that AfterColumnCommand can bring the columns back to this width after a paste or
  // another column command.
  StdColWidth = vaspread1->colWidth(1);
  gridForm_->setStandardSize(StdColWidth);
}

// The lock of a cell is the sole record of whether its row applies to the column's kind;
// ColumnFromGrid relies on it to read such a cell as empty.
bool frmIPSuri::IsGrey(int m, int row) const { return vaspread1->locked(m, row); }

// Locks the rows whose bit is set in greyRows and opens the others, but only from first to last;
// rows outside that range keep their state. A call with Rows({6, 7, 8, 9}), 6, 9 thus leaves rows
// 1 to 5 alone.
void frmIPSuri::SetCellStates(int m, unsigned greyRows, int first, int last) {
  if (m < 1 || m > maxen_) return;
  const QColor face = SpreadGrid::buttonFaceColor();
  for (int r = first; r <= last; ++r) {
    const bool grey = (greyRows >> r) & 1u;
    if (grey) {
      // A cell is touched only if its lock or its colour differs from what is wanted, which spares
      // the grid needless updates when the rules run over many columns.
      if (!vaspread1->locked(m, r) || vaspread1->backColor(m, r) != face) vaspread1->setReadOnlyBlock(m, r, m, r);
    } else if (vaspread1->locked(m, r) || vaspread1->backColor(m, r) == face) {
      vaspread1->setLocked(m, r, false);
      vaspread1->setBlockColors(m, r, m, r, Qt::black, Qt::white);
    }
  }
}

void frmIPSuri::UnlockColumn(int m) { SetCellStates(m, 0); }

// Brings a refused column back to no choice at all: everything can be edited and CurveItem gives
// -1, so its neighbours no longer see a compound start or a continuation in it.
void frmIPSuri::ResetColumn(int m) {
  SetCellStates(m, 0);
  vaspread1->setComboIndex(m, kCurve, -1);
  vaspread1->setComboIndex(m, kTransition, -1);
}

int frmIPSuri::CurveItem(int m) const {
  // A column outside the grid answers -1, like one without a choice, so ApplyKindRules can ask for
  // a neighbour without a wrong index.
  if (m < 1 || m > maxen_) return -1;
  return vaspread1->comboIndex(m, kCurve);
}

void frmIPSuri::ReadGridColumn(int m, int) {
  if (m < 1 || m > maxen_ || !loaded_) return;
  // The texts are taken with the locks in force before the rules run, so a change of kind may
  // alter what counts afterwards. Ok therefore reads the columns once more before it checks them.
  columns_[static_cast<size_t>(m)] = ColumnFromGrid(m);
  ApplyKindRules(m);
}

frmIPSuri::Column frmIPSuri::ColumnFromGrid(int m) const {
  Column c;
  auto value = [this, m](int r) { return IsGrey(m, r) ? QString() : vaspread1->text(m, r); };
  c.name = Fit(value(kName), kNameWidth);
  // No choice (-1) is read as 0, the code of the straight.
  int d = std::max(0, CurveItem(m));
  if (d == kContinued) {
    // Walks back to the nearest compound start, passing over other columns. With a start by
    // coordinates in column 3 and continuations in 4 and 5, column 5 looks at 5, 4 and 3 and gets
    // code 7. Column 1 is left out, since it can only be a straight.
    for (int j = m; j >= 2; --j) {
      const int start = CurveItem(j);
      if (start == kCompoundByAngle || start == kCompoundByPoint) {
        d = start == kCompoundByAngle ? 6 : 7;
        break;
      }
    }
  }
  // A kind without transition curves of its own (straight, circle, a
  // continuation) has transition part 0: the library knows a continuation
  // only by its code 6 or 7.
  int t = 0;
  const int transition = IsGrey(m, kTransition) ? -1 : vaspread1->comboIndex(m, kTransition);
  // The hundreds of the code come from the transition and the last digit from the curve: an
  // asymmetric curve (3) with list position 3 gives 300 + 3 = 303. Position 0 adds nothing, so the
  // same curve with the first transition is just 3.
  if (transition >= 1 && transition <= 4 && d != kStraight && d != kCircle && d < kContinued)
    t = kTransitionParts[transition];
  c.kind = Fit(QString::number(t + d), kKindWidth);
  c.x = Fit(value(kX), kCoordinateWidth);
  c.y = Fit(value(kY), kCoordinateWidth);
  // The IA cell shows hundredths of seconds, its field may hold more: an
  // angle whose cell shows what it showed as the table was read keeps the
  // value read.
  const QString angleCell = value(kAngle);
  const size_t at = static_cast<size_t>(m);
  // After a column command shownAngles_ is empty, hence the size test. An empty text is not
  // matched, so a locked IA cell cannot bring back the angle once read.
  c.angle = at < shownAngles_.size() && !angleCell.isEmpty() && angleCell == shownAngles_[at].first
                ? shownAngles_[at].second
                : Fit(PackedAngle(angleCell), kAngleWidth);
  c.param1 = Fit(value(kParam1), kValueWidth);
  c.radius = Fit(value(kRadius), kValueWidth);
  c.param2 = Fit(value(kParam2), kValueWidth);
  return c;
}

void frmIPSuri::ApplyKindRules(int m) {
  if (m < 1 || m > maxen_) return;
  // 99 stands for a column without a curve kind, which keeps it apart from the list positions 0 to
  // 6.
  const int k = vaspread1->text(m, kCurve).trimmed().isEmpty() ? 99 : CurveItem(m);
  if (m == 1) {
    // If the first column lost its straight, its one-item list and choice are put back and rows 6
    // to 9 are locked again.
    if (k != 0) {
      vaspread1->setComboItems(1, kCurve, kStartItems);
      vaspread1->setComboMaxDrop(1, kCurve, 1);
      vaspread1->setComboIndex(1, kCurve, 0);
      SetCellStates(1, Rows({6, 7, 8, 9}), 6, 9);
    }
    return;
  }
  // Columns from the second on need the full list. It is compared first, so that it is set only
  // where it differs.
  if (vaspread1->comboItems(m, kCurve) != kCurveItems) {
    vaspread1->setComboItems(m, kCurve, kCurveItems);
    vaspread1->setComboMaxDrop(m, kCurve, 7);
  }
  if (k > 1) {
    SetCellStates(m, 0, kTransition, kTransition);
    // Kinds 2 to 5 need a transition, so the first one is filled in when none is chosen. A
    // continuation and the empty kind 99 are not below kContinued and get none.
    if (k < kContinued && vaspread1->text(m, kTransition).isEmpty()) vaspread1->setComboIndex(m, kTransition, 0);
  } else {
    SetCellStates(m, Rows({3}), kTransition, kTransition);
  }
  const int previous = CurveItem(m - 1);
  const int next = m < maxen_ ? CurveItem(m + 1) : -1;
  const auto isStart = [](int item) { return item == kCompoundByAngle || item == kCompoundByPoint; };
  // Undoes the choice in this column and not in the neighbour that conflicts with it. The callers
  // return at once, so no cells are locked for the refused kind.
  const auto refuse = [this, m](const char* text) {
    ShowMessage(QString(), QString::fromUtf8(text), MsgIcon::Exclamation);
    ResetColumn(m);
  };
  switch (k) {
    case kStraight:
    case kCircle:
    case kSymmetric:
    case kAsymmetric: {
      if (isStart(previous))
        return refuse("複合緩和曲線の次の区間は、１つ以上の継続複合緩和曲線が必要です");
      // Indexed by the kind, 0 to 3. Besides name and coordinates, the straight leaves nothing
      // open, the circle the radius, the symmetric curve also the transition and ﾊﾟﾗﾒｰﾀ1, and the
      // asymmetric curve ﾊﾟﾗﾒｰﾀ2 as well.
      static const unsigned grey[] = {Rows({3, 6, 7, 8, 9}), Rows({3, 6, 7, 9}), Rows({6, 9}), Rows({6})};
      SetCellStates(m, grey[k]);
      break;
    }
    case kCompoundByAngle:
    case kCompoundByPoint:
      if (isStart(previous)) return refuse("直前に複合緩和曲線の始まりがあります。");
      if (isStart(next)) return refuse("直後に複合緩和曲線の始まりがあります。");
      // A start by angle uses every cell, while a start by coordinates has its IA locked.
      SetCellStates(m, k == kCompoundByAngle ? 0 : Rows({6}));
      break;
    case kContinued: {
      SetCellStates(m, 0);
      int start = -1;
      // A continuation needs at least the start point and a compound start before it, so the
      // search is not even begun before column 3.
      for (int j = m; j >= 2 && m >= 3; --j)
        if (isStart(CurveItem(j))) {
          start = CurveItem(j);
          break;
        }
      if (start < 0) return refuse("少なくとも前に複合緩和曲線がなければなりません");
      // After a start by angle the IA, radius and ﾊﾟﾗﾒｰﾀ2 stay open; after a start by coordinates
      // the name, both coordinates, radius and ﾊﾟﾗﾒｰﾀ2 do.
      SetCellStates(m, start == kCompoundByAngle ? Rows({1, 3, 4, 5, 7}) : Rows({3, 6, 7}));
      break;
    }
    case 99: SetCellStates(m, 0, kTransition, kParam2); break;
    default: break;
  }
  // A change in this column may give later continuations another start, and their locks must
  // follow although they were not edited themselves.
  ContinuedCompoundPass();
}

// Every continuation after a compound start takes the cells of its start's
// kind; other kinds between them keep their own.
void frmIPSuri::ContinuedCompoundPass() {
  int start = -1;
  for (int j = 1; j <= maxen_; ++j) {
    const int item = CurveItem(j);
    if (item == kCompoundByAngle || item == kCompoundByPoint) {
      // The start is replaced by the next one but not cleared by other kinds, which matches the
      // backward searches in ColumnFromGrid and ApplyKindRules.
      start = item;
    } else if (item == kContinued && start >= 0) {
      SetCellStates(j, start == kCompoundByAngle ? Rows({1, 3, 4, 5, 7}) : Rows({3, 6, 7}));
    }
  }
}

void frmIPSuri::ShowTable() {
  shownAngles_.assign(static_cast<size_t>(maxen_) + 1, {});
  // Columns are filled from left to right with the rules applied one by one, so that a
  // continuation finds its compound start already in the grid.
  for (int m = 1; m <= IpCount && m <= maxen_; ++m) {
    const Column& c = columns_[static_cast<size_t>(m)];
    const int code = RoundedNumber(c.kind);
    vaspread1->setText(m, kName, c.name.trimmed());
    // Splits the code that ColumnFromGrid composes: 253 gives digit 3, the asymmetric curve, and
    // family 25, transition position 2. Codes 6 and 7 both show as a continuation.
    const int digit = code % 10;
    vaspread1->setComboIndex(m, kCurve, digit == 7 ? kContinued : digit);
    const int family = code / 10;
    vaspread1->setComboIndex(m, kTransition,
                             family == 20 ? 1 : family == 25 ? 2 : family == 30 ? 3 : family == 35 ? 4 : family == 10 ? -1 : 0);
    vaspread1->setText(m, kX, c.x.trimmed());
    vaspread1->setText(m, kY, c.y.trimmed());
    vaspread1->setText(m, kAngle, AngleCell(c.angle));
    // The text is read back from the grid instead of reusing the AngleCell result, because
    // ColumnFromGrid later compares it with what the grid returns.
    shownAngles_[static_cast<size_t>(m)] = {vaspread1->text(m, kAngle), c.angle};
    vaspread1->setText(m, kParam1, c.param1.trimmed());
    vaspread1->setText(m, kRadius, c.radius.trimmed());
    vaspread1->setText(m, kParam2, c.param2.trimmed());
    ApplyKindRules(m);
  }
  // The start point has no curve: its read-only cells stay empty whatever
  // the stored table holds for them (a transition item, zeros, an angle).
  if (IpCount >= 1) SetCellStates(1, Rows({kTransition, kAngle, kParam1, kRadius, kParam2}), kTransition, kParam2);
}

// ---- Leaving a cell ----

void frmIPSuri::onLeaveCell(int col, int row, int, int, bool* cancel) {
  // A bad entry must not hold the user in the cell while the focus goes to the cancel button.
  if (QApplication::focusWidget() == Command1[2]) return;
  if (row <= kTransition || col < 1 || col > maxen_) return;
  // The grid may ask again for the same move: one message for one attempt.
  if (refusingCell_) {
    *cancel = true;
    return;
  }
  bool refused = false;
  if (row == kAngle) {
    QStringList parts = AngleParts(vaspread1->text(col, row));
    // Parts that are missing or not numeric count as 0, so a half-filled mask can be left. What is
    // still refused is a value out of range, as the 75 in "012 - 75 - 00.00".
    if (parts.isEmpty()) parts = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (QString& part : parts)
      if (!IsNumeric(part)) part = QStringLiteral("0");
    refused = CheckAngleParts(parts.at(0), parts.at(1), parts.at(2)) == -1;
  } else {
    // The whole text, as it is stored: a pasted number wider than the row is checked whole.
    QString text = vaspread1->text(col, row);
    if (CheckInputText(text, QStringLiteral("F")) < 0) {
      InputErrorMsg(windowTitle());
      raise();
      Beep();
      refused = true;
    }
  }
  if (!refused) return;
  *cancel = true;
  refusingCell_ = true;
  // The zero timer clears the mark once control is back in the event loop, so repeated questions
  // within the same move stay silent and the next attempt is checked again.
  QTimer::singleShot(0, this, [this] { refusingCell_ = false; });
  vaspread1->refuseText(col, row);
}

// Returns 0 if the angle is accepted and -1 after a message. The parts are checked from left to
// right up to the first error, and an empty part ends the check as accepted.
int16_t frmIPSuri::CheckAngleParts(QString degrees, QString minutes, QString seconds) {
  const QString title = windowTitle();
  struct Part {
    QString* text;
    const char* type;
    const char* negative;
    const char* tooLarge;
  };
  const Part parts[] = {{&degrees, "I", nullptr, nullptr},
                        {&minutes, "I", "分には正値を入力してください。", "分には60未満の値を期待しています。"},
                        {&seconds, "F", "秒には正値を入力してください。", "秒には60未満の値を期待しています。"}};
  for (const Part& part : parts) {
    const int checked = CheckInputText(*part.text, QString::fromLatin1(part.type));
    if (checked == kCheckEmpty) return 0;
    if (checked == kCheckInvalid) {
      InputErrorMsg(title);
      raise();
      return -1;
    }
    // The degrees carry no message texts and so skip the range test; they may be negative or above
    // 60.
    if (!part.negative) continue;
    const double value = Val(*part.text);
    // Minutes and seconds must lie from 0 up to but not including 60: 59.99 seconds pass, 60 do
    // not.
    if (value < 0 || value >= 60) {
      ShowMessage(title, QString::fromUtf8(value < 0 ? part.negative : part.tooLarge), MsgIcon::Exclamation);
      return -1;
    }
  }
  return 0;
}

// ---- Column commands ----

void frmIPSuri::CopyColumns() { gridForm_->CopyLines(); }

// A column command moves the columns: the angles as read no longer stand
// in the columns they were read into.
void frmIPSuri::DeleteColumns() {
  shownAngles_.clear();
  gridForm_->DeleteLines();
}

void frmIPSuri::InsertColumns() {
  shownAngles_.clear();
  gridForm_->InsertLines();
}

void frmIPSuri::PasteColumns() {
  shownAngles_.clear();
  const QString text = QApplication::clipboard()->text();
  // Nine lines, one a row, each ended by CR LF; lines after the ninth are not counted.
  int lines = 0;
  for (qsizetype at = 0; lines < kRows; ++lines) {
    const qsizetype end = text.indexOf(QStringLiteral("\r\n"), at);
    if (end < 0) break;
    at = end + 2;
  }
  // Clipboard text with fewer than nine complete lines is not a set of columns, so nothing is
  // inserted and the paste command is switched off.
  if (lines < kRows) {
    SetGridItemEnabled(GridAxis::Columns, GridCommand::Paste, false);
    return;
  }
  // The tabs of the first line give the number of columns: "A", "B" and "C" divided by two tabs
  // are three.
  const int n = static_cast<int>(text.left(text.indexOf(QStringLiteral("\r\n"))).count(QLatin1Char('\t'))) + 1;
  const SpreadGrid::Block block = vaspread1->selectedBlock();
  const int a = block.col == SpreadGrid::kAll ? 1 : block.col;
  if (a < 1) return;
  // Asked before anything changes, because columns pushed past the end are lost: with 200 columns,
  // 198 of them filled, pasting 3 needs 201.
  if (maxen_ < vaspread1->dataColCount() + n &&
      ShowMessage(windowTitle(), kAskColumnDelete, MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  // Room is made first and then selected, since the paste goes into the selected block. The
  // selection is cut at the last column when fewer than n remain behind a.
  vaspread1->insertCols(a, n);
  vaspread1->selectBlock(a, 1, std::min(a + n - 1, maxen_), kRows);
  {
    // The pasted columns are read once, after the paste, with the ones behind them.
    const QSignalBlocker quiet(vaspread1);
    vaspread1->pasteBlock();
  }
  vaspread1->deselect();
  AfterColumnCommand(a);
}

void frmIPSuri::AfterColumnCommand(int first) {
  vaspread1->setColWidth(SpreadGrid::kAll, StdColWidth);
  vaspread1->setRedraw(false);
  // Reading goes on to the last column, as columns behind the first one have moved as well and
  // their rules depend on their neighbours.
  for (int m = std::max(1, first); m <= maxen_; ++m) ReadGridColumn(m);
  vaspread1->setRedraw(true);
}

// ---- Buttons ----

void frmIPSuri::Command1_Click(int index) {
  // One undo step with the line form's own store.
  const UndoStepGroup oneStep(parent_ ? static_cast<QObject*>(parent_.data()) : this);
  switch (index) {
    case 1: Ok(); break;
    case 2: Cancel(); break;
    case 3: Delete(); break;
    default: break;
  }
}

void frmIPSuri::RefreshView() {
  FollowStoredChange(PlanView().ViewDrawn ? 1 : 0);
}

void frmIPSuri::Ok() {
  if (CheckLineRoom(DefLineName) < 0) {
    LineLimitMsg();
    return;
  }
  const int last = std::min(vaspread1->dataColCount(), maxen_);
  // Every data column is read again because a kind code can depend on another column. If column 3
  // changes from a start by angle to one by coordinates, the continuation in column 4 must become
  // 7 instead of 6, though nobody edited it.
  for (int m = 1; m <= last; ++m) ReadGridColumn(m, 1);
  if (CheckTable() != 0) return;
  // Taken only after CheckTable, which determines IpLastColumn and may also empty the curve values
  // of trailing columns in columns_.
  IpCount = IpLastColumn;
  Table table = TableOf(columns_, IpCount);
  // The table as it was shown: the stored line stays as it is, with no step.
  if (loadedTable_ && table == *loadedTable_) {
    ShowFittedLine();
    return;
  }
  TextArg line = TextArg::name(DefLineName);
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().PUTLIIP(line.data(), table.names.constData(), table.x.data(), table.y.data(), table.codes.data(),
                          table.radius.data(), table.param1.data(), table.param2.data(), table.angles.data(),
                          &table.count);
  }
  // On a refusal the form stays open with its grid as it is, so that the user can correct the
  // entries.
  if (result < 0) {
    CannotFixMsg();
    return;
  }
  RefreshView();
  ShowFittedLine();
}

// Turns the held texts into the arrays of PUTLIIP, from columns[1] to index 0 and so on. The
// values cover all maxen_ columns, but the names stop at count. Load and Ok both use it, which is
// what makes their tables comparable.
frmIPSuri::Table frmIPSuri::TableOf(const std::vector<Column>& columns, int32_t count) const {
  const size_t n = static_cast<size_t>(maxen_);
  Table t;
  for (auto* values : {&t.x, &t.y, &t.radius, &t.param1, &t.param2, &t.angles}) values->assign(n, 0.0);
  t.codes.assign(n, 0);
  for (size_t k = 0; k < n && k + 1 < columns.size(); ++k) {
    const Column& c = columns[k + 1];
    t.x[k] = Val(c.x);
    t.y[k] = Val(c.y);
    t.codes[k] = RoundedNumber(c.kind);
    t.radius[k] = Val(c.radius);
    t.param1[k] = Val(c.param1);
    t.param2[k] = Val(c.param2);
    t.angles[k] = Val(c.angle);
  }
  t.count = count;
  QStringList names;
  for (int i = 1; i <= count && static_cast<size_t>(i) < columns.size(); ++i)
    names << columns[static_cast<size_t>(i)].name.trimmed();
  // Padded with spaces or cut to exactly 1000 bytes, the size that Load also reserves for the
  // names.
  t.names = toAnsi(JoinNames(names, 0)).leftJustified(kNameBufferBytes, ' ', true);
  return t;
}

// Serves both a stored and an unchanged table: the line form gets the name, is filled and shown,
// and only then is this form unloaded.
void frmIPSuri::ShowFittedLine() {
  guiState().pickedName.noAsk = true;
  if (parent_) {
    parent_->IP_Disp = -1;
    parent_->txtLineName->setText(DefLineName.trimmed());
    parent_->Data_Disp(0);
    parent_->show();
  }
  // The row items stay as they are: the line form now shows a read-only
  // result whose grid takes no row command.
  guiState().lastInputControl = nullptr;
  Unload();
}

void frmIPSuri::Cancel() {
  guiState().lastInputControl = nullptr;
  Unload();
  // Cancelling gives up the line form as well, whereas the window's close box unloads this form
  // alone.
  if (parent_) parent_->close();
}

void frmIPSuri::Delete() {
  TextArg line = TextArg::name(DefLineName);
  int32_t kind = 1;
  // A line that was never stored cannot be deleted, so the user is told before any question is
  // asked.
  if (qx().LNCHK(line.data(), &kind) != 0) {
    NotDefinedMsg(DefLineName, 1);
    return;
  }
  const QString question = QLatin1Char('"') + DefLineName + QStringLiteral("\" を削除します。");
  if (ShowMessage(windowTitle(), question, MsgIcon::Question, MsgButtons::YesNo, 2) != MsgAnswer::Yes) {
    vaspread1->setFocus();
    return;
  }
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().DELLIIP(line.data());
  }
  // If the library does not delete the line, the held values and the baseline stay as they were.
  if (result != 0) return;
  // The grid keeps showing the table: an OK stores it again.
  loadedTable_.reset();
  ClearHeldValues();
  RefreshView();
}

// ---- The OK check ----

bool frmIPSuri::HoldsData(const std::vector<Column>& columns, int i, int maxen) {
  const Column& c = columns[static_cast<size_t>(i)];
  if (HasText(c.x) || HasText(c.y)) return true;
  return i > 1 && i < maxen && (HasText(c.param1) || HasText(c.radius) || HasText(c.param2));
}

// Searches from the right, so gaps further left do not matter here; FindDataColumns reports them.
// 0 means an empty table.
int frmIPSuri::LastDataColumn(const std::vector<Column>& columns) const {
  for (int i = std::min<int>(maxen_, static_cast<int>(columns.size()) - 1); i >= 1; --i)
    if (HoldsData(columns, i, maxen_)) return i;
  return 0;
}

int16_t frmIPSuri::FindDataColumns() {
  auto holdsData = [this](int i) { return HoldsData(columns_, i, maxen_); };
  const int last = LastDataColumn(columns_);
  IpLastColumn = static_cast<int16_t>(last);
  if (last == 0) {
    ShowMessage(windowTitle(), QStringLiteral("ﾃﾞｰﾀを入力して下さい。"), MsgIcon::Exclamation);
    vaspread1->setFocus();
    return -1;
  }
  // Looks for a filled column behind an empty one. With data in 1, 2 and 4, the test at i = 4 asks
  // for the data of IP-NO. 3.
  for (int i = 2; i <= last; ++i) {
    if (holdsData(i) && !holdsData(i - 1)) {
      const QString number = QString::number(i - 1).leftJustified(3, QLatin1Char(' '));
      ShowMessage(parent_ ? parent_->windowTitle() : windowTitle(),
                  QStringLiteral("IP-NO.") + number + QStringLiteral(" のﾃﾞｰﾀを入力して下さい。"),
                  MsgIcon::Exclamation);
      vaspread1->setFocus();
      return -1;
    }
  }
  return 0;
}

int16_t frmIPSuri::CheckKinds(int n) {
  const QString title = windowTitle();
  // A table needs at least a start point, one IP and an end point.
  if (n <= 2) {
    ShowMessage(title, QStringLiteral("IP-NO.03 までのﾃﾞｰﾀは必須です。"), MsgIcon::None);
    return -1;
  }
  struct Tested {
    QString Column::*text;
    const char* label;
  };
  // Ordered so that a kind tests the first entries only: the circle just the radius, the symmetric
  // curve also ﾊﾟﾗﾒｰﾀ1, the asymmetric one ﾊﾟﾗﾒｰﾀ2 too, a start by angle the IA as well, and codes
  // 5 to 7 all six.
  const Tested order[] = {{&Column::radius, "半径1"}, {&Column::param1, "ﾊﾟﾗﾒｰﾀ1"}, {&Column::param2, "ﾊﾟﾗﾒｰﾀ2"},
                          {&Column::angle, "IA"},      {&Column::x, "X座標"},       {&Column::y, "Y座標"}};
  // How many of the texts above each curve kind tests.
  constexpr int kTestedCount[] = {0, 1, 2, 3, 4, 6, 6, 6};
  // The start point and the end point have no curve, so only the columns between them are tested.
  for (int i = 2; i <= n - 1; ++i) {
    const Column& c = columns_[static_cast<size_t>(i)];
    // Drops the transition part, so 253 is tested as 3. ColumnFromGrid composes codes ending in 0
    // to 7, which keeps the index within kTestedCount.
    const int k = std::abs(RoundedNumber(c.kind)) % 10;
    for (int t = 0; t < kTestedCount[k]; ++t) {
      QString text = c.*(order[t].text);
      if (CheckInputText(text, QStringLiteral("F")) < 0) {
        ShowMessage(title, QString::fromUtf8(order[t].label) + QStringLiteral("を入力してください。"), MsgIcon::None);
        return -1;
      }
    }
  }
  // Begins with the end point itself, which must not carry a curve: with n = 5 and 200 columns it
  // looks at 5 to 199. After a yes only the held texts are emptied, so the store gets zeros while
  // the grid keeps its entries.
  for (int i = std::max(3, n); i <= maxen_ - 1; ++i) {
    Column& c = columns_[static_cast<size_t>(i)];
    if (RoundedNumber(c.kind) % 10 == 0) continue;
    if (ShowMessage(title, QStringLiteral("ﾃﾞｰﾀが矛盾しています。処理を続行しますか。"), MsgIcon::Question,
                    MsgButtons::YesNo, 2) != MsgAnswer::Yes)
      return -1;
    c.kind.clear();
    c.radius.clear();
    c.param1.clear();
    c.param2.clear();
  }
  return 0;
}

int16_t frmIPSuri::CheckTable() {
  // Must run first, since it sets the IpLastColumn that CheckKinds works with. Both show their own
  // message before they return -1.
  if (FindDataColumns() != 0) return -1;
  return CheckKinds(IpLastColumn);
}

}  // namespace qxgui
