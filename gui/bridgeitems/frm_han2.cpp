/*
 * Edits the haunch heights of one block in a grid and stores them through the calculation library.
 * Loading reads the lines, the crosses and the stored set, and keeps a copy of that set. get_data
 * turns the grid back into the working set, which must succeed before Store writes it; the copy
 * then tells whether anything has to be written at all. Each library call works on the currently
 * chosen block, so loading, storing and deleting choose this dialog's block first and put the
 * earlier one back afterwards. Working arrays count from 1, and grid row 1 and columns 1 and 2
 * hold headings, names and types.
 */
#include "bridgeitems/frm_han2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "bridgeitems/frm_hanc_calc.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/key_codes.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

// Serves both as the object name of the dialog and as the name its opener is registered under.
const QString kHan2FormName = QStringLiteral("frmHan2");
// The order must match RowType, because the combo index of column 2 is compared directly with
// kConstant, kVarying and kNone.
const QStringList kRowTypes = {QStringLiteral("一定"), QStringLiteral("変化"), QStringLiteral("なし")};
// Used for the column width, for the input length and as the limit that HeightText formats to, so
// the three stay in step.
constexpr int kCellChars = 6;
// The first size of the dialog, in twips.
constexpr int kWidthTwips = 7500, kHeightTwips = 5000;
const QColor kHeaderBack(192, 192, 192);
const QColor kOpenBack(255, 255, 255), kOpenText(0, 0, 0);
const QColor kShutBack(220, 220, 220), kShutText(192, 192, 192);
// The caption of the row of a haunch line stored without a line name, which
// holds for all lines (5 bytes, as a line name).
const QString kAllLines = QStringLiteral("全ﾗｲﾝ");
const QString kBlankName(kNameSlotBytes, QLatin1Char(' '));

// Compares only the entries within the counts, so leftovers in higher slots do not matter. The
// heights are compared exactly; that works for untouched cells because get_data puts back the very
// double that was read, not the rounded text.
bool SameSet(const HaunchNames& a, const std::vector<std::vector<double>>& aHeights, const HaunchNames& b,
             const std::vector<std::vector<double>>& bHeights) {
  if (a.lineCount != b.lineCount) return false;
  for (size_t i = 1; i <= static_cast<size_t>(a.lineCount); ++i) {
    if (a.lineNames[i] != b.lineNames[i] || a.crossCounts[i] != b.crossCounts[i]) return false;
    for (size_t p = 1; p <= static_cast<size_t>(a.crossCounts[i]); ++p)
      if (a.crossNames[i][p] != b.crossNames[i][p] || aHeights[i][p] != bHeights[i][p]) return false;
  }
  return true;
}

}  // namespace

// The block name is padded or cut to the full slot width. Form_Load runs last, when the widgets
// exist and the signals are connected; show_data relies on that, since ticking the check boxes is
// what hides the unused rows and columns.
frmHan2::frmHan2(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint), brigName_(brigName.leftJustified(kNameSlotBytes, QLatin1Char(' '), true)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kHan2FormName);
  setWindowTitle(QStringLiteral("ハンチ高の計算"));
  auto* layout = new QVBoxLayout(this);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setGridFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
  layout->addWidget(vaSpread1, 1);
  Frame1 = new QFrame(this);
  auto* frame = new QVBoxLayout(Frame1);
  frame->setContentsMargins(0, 0, 0, 0);
  chkLineHidden = new QCheckBox(QStringLiteral("ハンチ設定のないラインは表示しない"), Frame1);
  chkCrossHidden = new QCheckBox(QStringLiteral("ハンチ設定に用いていないクロスは表示しない"), Frame1);
  frame->addWidget(chkLineHidden);
  frame->addWidget(chkCrossHidden);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const QFont buttonFont(QStringLiteral("ＭＳ ゴシック"), 9);
  Command2 = new QPushButton(QStringLiteral("計算開始"), Frame1);
  const char* captions[] = {"確定", "取消", "削除"};
  // The buttons are numbered from 1 as in Command1_Click, so element 0 of the array stays null.
  for (int i = 1; i <= 3; ++i) Command1[i] = new QPushButton(QString::fromUtf8(captions[i - 1]), Frame1);
  for (QPushButton* button : {Command2, Command1[3], Command1[1], Command1[2]}) {
    button->setFont(buttonFont);
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  frame->addLayout(buttons);
  layout->addWidget(Frame1);
  // The frame keeps its designed size; the grid takes the rest.
  setMinimumSize(Frame1->sizeHint() + QSize(layout->contentsMargins().left() * 2, layout->contentsMargins().top() * 2));
  const double perTwip = FormPixelsPerTwip(this);
  resize(static_cast<int>(std::lround(kWidthTwips * perTwip)), static_cast<int>(std::lround(kHeightTwips * perTwip)));
  CenterInMdi(this);

  for (int i = 1; i <= 3; ++i) connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  connect(Command2, &QPushButton::clicked, this, &frmHan2::Command2_Click);
  connect(chkLineHidden, &QCheckBox::toggled, this, &frmHan2::chkLineHidden_Click);
  connect(chkCrossHidden, &QCheckBox::toggled, this, &frmHan2::chkCrossHidden_Click);
  // Each change marks the dialog as edited, but set_row_state returns at once unless the cell is
  // in column 2, so typing a height does not restyle the row.
  connect(vaSpread1, &SpreadGrid::changed, this, [this](int col, int row) {
    edited_ = true;
    set_row_state(col, row);
  });
  connect(vaSpread1, &SpreadGrid::keyDown, this, &frmHan2::vaSpread1_KeyDown);
  Form_Load();
}

// ---- Loading ----

void frmHan2::ClearSet() {
  // Index 0 is unused throughout. With maxh2 = 10, points is 11 and each line gets 12 elements,
  // which leaves room for the points 1 to 11 that get_data accepts. Names start as blanks and
  // heights as 0, and the second pass of get_data counts on those zeros.
  const int32_t maxln = std::max(guiState().limits.maxln, 0), points = std::max(guiState().limits.maxh2, 0) + 1;
  names_.lineNames.assign(static_cast<size_t>(maxln) + 1, QString(kNameSlotBytes, QLatin1Char(' ')));
  names_.crossNames.assign(static_cast<size_t>(maxln) + 1,
                           std::vector<QString>(static_cast<size_t>(points) + 1, QString(kNameSlotBytes, QLatin1Char(' '))));
  names_.crossCounts.assign(static_cast<size_t>(maxln) + 1, 0);
  names_.lineCount = 0;
  heights_.assign(static_cast<size_t>(maxln) + 1, std::vector<double>(static_cast<size_t>(points) + 1, 0.0));
}

// Works in a fixed order: lines, then crosses, then the stored set, because the rows and columns
// must exist before heights can be matched to them. Without the library the grid stays empty.
void frmHan2::Form_Load() {
  vaSpread1->setMaxRows(0);
  vaSpread1->setMaxCols(0);
  if (!LibraryBound()) return;
  const QByteArray block = FitAnsi(brigName_, kNameSlotBytes) + '\0';
  // The block is chosen for the reading alone: the block chosen before stays
  // the one the calculation runs to and the saves' table place follows.
  const QByteArray chosen = ChosenBlock();
  // The guard runs on every way out from here, including the early returns after a message. It
  // holds a reference to chosen, which therefore has to be declared before it.
  const auto chosenAgain = qScopeGuard([&chosen] { UseBlockAgain(chosen); });
  const int32_t maxln = std::max(guiState().limits.maxln, 1);
  TextArg lineNames(kLineNameBufferBytes), titles(10240);
  std::vector<int32_t> switches(static_cast<size_t>(maxln), 0);
  int32_t n = 0;
  int32_t result = 0;
  {
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    result = qx().GETLPRT(lineNames.data(), titles.data(), switches.data(), &n);
  }
  // A block without a line output range has none to show either.
  n = std::clamp(n, 0, std::min(maxln, kMostLines));
  // Nothing to show: the message, and the dialog closes once shown.
  const auto refuse = [this](const QString& message) {
    ShowMessage(windowTitle(), message, MsgIcon::Exclamation);
    guiState().lastInputControl = nullptr;
    // This still runs inside the constructor, so only a flag is set here and showEvent does the
    // closing.
    closing_ = true;
  };
  if (result < 0 || n < 1) return refuse(QStringLiteral("ﾗｲﾝ出力範囲を先に設定してください。"));
  lineRows_ = n;
  vaSpread1->setRedraw(false);
  // Row 1 holds the headings, so line i sits on row i + 1: three lines give four rows, with the
  // lines on rows 2 to 4.
  vaSpread1->setMaxRows(n + 1);
  vaSpread1->setMaxCols(2);
  auto header = [this](int col, const QString& text) {
    vaSpread1->setCellType(col, 1, CellType::StaticText);
    vaSpread1->setText(col, 1, text);
    vaSpread1->setLocked(col, 1, true);
    vaSpread1->setAlignment(col, 1, Qt::AlignCenter);
    vaSpread1->setBackColor(col, 1, kHeaderBack);
    vaSpread1->setBorder(col, 1, col, 1, kBorderAround);
  };
  header(1, QStringLiteral("ﾗｲﾝ/ｸﾛｽ"));
  header(2, QStringLiteral("タイプ"));
  for (int i = 1; i <= n; ++i) BuildLineRow(i + 1, NameSlot(lineNames.bytes(), i));
  vaSpread1->setFrozenCols(2);
  vaSpread1->setRedraw(true);

  const int32_t maxcr = std::max(guiState().limits.maxcr, 1);
  TextArg crossNames(kCrossNameBufferBytes), crossTitles(96000);
  int32_t m = 0;
  {
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    result = qx().GETCPRT(crossNames.data(), crossTitles.data(), &m);
  }
  m = std::clamp(m, 0, std::min(maxcr, kMostCrosses));
  if (result < 0 || m < 1) return refuse(QStringLiteral("ｸﾛｽ出力範囲を先に設定してください。"));
  crossCols_ = m;
  vaSpread1->setRedraw(false);
  // Cross j sits in column j + 2, after the name and type columns: five crosses give seven
  // columns, with the crosses in columns 3 to 7.
  vaSpread1->setMaxCols(m + 2);
  for (int j = 1; j <= m; ++j) {
    const int col = j + 2;
    vaSpread1->setCellType(col, SpreadGrid::kAll, CellType::Text);
    vaSpread1->setColWidthChars(col, kCellChars);
    vaSpread1->setMaxLength(col, SpreadGrid::kAll, kCellChars);
    vaSpread1->setAlignment(col, SpreadGrid::kAll, Qt::AlignLeft | Qt::AlignVCenter);
    // Comes after the column-wide settings, so that row 1 ends up as locked, centred heading text
    // and not as an input cell.
    header(col, NameSlot(crossNames.bytes(), j));
  }
  vaSpread1->setRedraw(true);

  ClearSet();
  {
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    if (Call_GETHANC2(names_, heights_) < 0) return;
  }
  // The copy has to be taken before get_data can run, because get_data clears and refills names_
  // and heights_.
  storedNames_ = names_;
  storedHeights_ = heights_;
  AddAllLinesRow();
  if (names_.lineCount < 1) {
    // With nothing stored, the rows keep the type "なし" from BuildLineRow and their value cells are
    // shut. The check boxes stay unticked here, as ticking them would hide every line and leave
    // none to fill in.
    for (int row = 2; row <= n + 1; ++row) set_row_state(2, row);
  } else {
    show_data();
  }
}

// Shared by the ordinary lines and the all-lines row. The row starts as "なし"; show_data later sets
// the type from the stored heights.
void frmHan2::BuildLineRow(int row, const QString& caption) {
  vaSpread1->setCellType(1, row, CellType::StaticText);
  vaSpread1->setMaxLength(1, row, kNameSlotBytes);
  vaSpread1->setText(1, row, caption);
  vaSpread1->setAlignment(1, row, Qt::AlignLeft | Qt::AlignVCenter);
  vaSpread1->setBackColor(1, row, kHeaderBack);
  vaSpread1->setBorder(1, row, 1, row, kBorderAround);
  vaSpread1->setCellType(2, row, CellType::ComboList);
  vaSpread1->setComboItems(2, row, kRowTypes);
  vaSpread1->setAlignment(2, row, Qt::AlignCenter);
  vaSpread1->setComboIndex(2, row, kNone);
}

// A haunch line stored with a blank line name holds for every line: it gets
// a row of its own below the lines, so that it is shown and stored again
// where it stood among the lines.
void frmHan2::AddAllLinesRow() {
  // Only the first blank name counts. For the stored order G1, blank, G2 the loop stops at i = 2,
  // and allLinesBefore_ becomes 1, the number of entries ahead of it.
  for (int i = 1; i <= names_.lineCount; ++i) {
    if (!RTrim(names_.lineNames[static_cast<size_t>(i)]).isEmpty()) continue;
    // The last line is on row lineRows_ + 1, so this is the row directly below it.
    allLinesRow_ = lineRows_ + 2;
    allLinesBefore_ = i - 1;
    break;
  }
  if (allLinesRow_ == 0) return;
  vaSpread1->setRedraw(false);
  vaSpread1->setMaxRows(allLinesRow_);
  BuildLineRow(allLinesRow_, kAllLines);
  // This row is added after Form_Load has set up the cross columns, so its value cells are given
  // their type, length and alignment here.
  for (int col = 3; col <= crossCols_ + 2; ++col) {
    vaSpread1->setCellType(col, allLinesRow_, CellType::Text);
    vaSpread1->setMaxLength(col, allLinesRow_, kCellChars);
    vaSpread1->setAlignment(col, allLinesRow_, Qt::AlignLeft | Qt::AlignVCenter);
  }
  vaSpread1->setRedraw(true);
}

// The caption of the all-lines row is display text only. Returning an empty name lets show_data
// match that row with the stored entry whose name is blank.
QString frmHan2::RowLineName(int row) const {
  return row == allLinesRow_ ? QString() : RTrim(vaSpread1->text(1, row));
}

// ---- The grid and the working set ----

QString frmHan2::HeightText(double value) const {
  // Zero shows as an empty cell. Other heights get four decimals, and the text is shortened until
  // it fits six characters: -0.1234 would take seven, so it becomes -.1234. 12.3456 fits neither
  // form and shows as 000000; loaded_ keeps the real value for such a cell.
  if (value == 0) return {};
  QString text = Format(value, QStringLiteral("#0.0000"));
  if (text.size() > kCellChars) text = Format(value, QStringLiteral("#.0000"));
  if (text.size() > kCellChars) text = QStringLiteral("000000");
  return text;
}

// Goes row by row and looks up the stored line of the same name; the first match wins. Each
// non-empty cell it writes is remembered in loaded_ with its exact height, so that get_data can
// tell an untouched cell from a retyped one.
void frmHan2::show_data() {
  loaded_.clear();
  const int lastCol = crossCols_ + 2;
  vaSpread1->setRedraw(false);
  for (int row = 2; row <= vaSpread1->maxRows(); ++row) {
    const QString lineName = RowLineName(row);
    int found = 0;
    for (int i = 1; i <= names_.lineCount && !found; ++i)
      if (RTrim(names_.lineNames[static_cast<size_t>(i)]) == lineName) found = i;
    int type = kNone;
    if (found) {
      const auto& crosses = names_.crossNames[static_cast<size_t>(found)];
      const auto& values = heights_[static_cast<size_t>(found)];
      const int points = names_.crossCounts[static_cast<size_t>(found)];
      // A blank first cross name marks one height for the whole line. It goes into column 3, the
      // one value cell that set_row_state leaves open for a constant row.
      const bool constant = points >= 1 && RTrim(crosses[1]).isEmpty();
      bool written = false;
      auto put = [&](int col, double value) {
        const QString text = HeightText(value);
        vaSpread1->setCellType(col, row, CellType::Text);
        vaSpread1->setAlignment(col, row, Qt::AlignLeft | Qt::AlignVCenter);
        vaSpread1->setText(col, row, text);
        if (!text.isEmpty()) {
          loaded_[{col, row}] = {text, value};
          written = true;
        }
      };
      if (constant) {
        put(3, values[1]);
      } else {
        for (int col = 3; col <= lastCol; ++col) {
          const QString cross = RTrim(vaSpread1->text(col, 1));
          for (int p = 1; p <= points; ++p) {
            if (RTrim(crosses[static_cast<size_t>(p)]) == cross) {
              put(col, values[static_cast<size_t>(p)]);
              break;
            }
          }
        }
      }
      // The type follows from what was really shown: a stored line that put no text into any cell,
      // for instance one with zero heights only, stays "なし".
      if (written) type = constant ? kConstant : kVarying;
    }
    vaSpread1->setComboIndex(2, row, type);
    set_row_state(2, row);
  }
  vaSpread1->setRedraw(true);
  // Ticking a box emits toggled only when its state changes. Both start unticked, so on loading
  // this runs the two hiding handlers, after all rows have their types and texts.
  chkLineHidden->setChecked(true);
  chkCrossHidden->setChecked(true);
}

// Opens the value cells the row type uses and shuts the rest. With five crosses the last column is
// 7: "一定" opens column 3 and shuts 4 to 7, "変化" opens 3 to 7, and "なし" shuts 3 to 7. Texts in shut
// cells are not erased; get_data passes over them because they are locked.
void frmHan2::set_row_state(int col, int row) {
  if (col != 2 || row < 2) return;
  const int last = crossCols_ + 2;
  if (last < 3) return;
  const int type = vaSpread1->comboIndex(2, row);
  if (type < kConstant || type > kNone) return;
  vaSpread1->setRedraw(false);
  const int openTo = type == kConstant ? 3 : type == kVarying ? last : 2;
  if (openTo >= 3) {
    vaSpread1->setBlockColors(3, row, openTo, row, kOpenText, kOpenBack);
    vaSpread1->setBlockLocked(3, row, openTo, row, false);
  }
  if (openTo < last) {
    vaSpread1->setBlockColors(openTo + 1, row, last, row, kShutText, kShutBack);
    vaSpread1->setBlockLocked(openTo + 1, row, last, row, true);
  }
  vaSpread1->setRedraw(true);
}

// Works in two passes: the first collects the filled, open cells of each row, the second drops
// trailing zeros and empty lines. lineCount is set only at the end, so after a return of 0 the
// working set counts as empty even though some slots are already filled.
int frmHan2::get_data() {
  const int32_t maxln = std::max(guiState().limits.maxln, 0), maxh2 = std::max(guiState().limits.maxh2, 0);
  ClearSet();
  int32_t line = 0;
  const int lastCol = crossCols_ + 2;
  for (int row = 2; row <= vaSpread1->maxRows(); ++row) {
    const int type = vaSpread1->comboIndex(2, row);
    int32_t p = 0;
    for (int col = 3; col <= lastCol; ++col) {
      const QString text = vaSpread1->text(col, row);
      if (Trim(text).isEmpty()) {
        // Varying rows may have gaps between their heights, so the search goes on. For the other
        // types an empty cell ends the row.
        if (type == kVarying) continue;
        break;
      }
      // Text left over from an earlier row type sits in locked cells and must not be stored.
      if (vaSpread1->locked(col, row)) continue;
      // A line slot is taken only when the first height of a row turns up, so rows without heights
      // use none.
      if (p == 0) {
        if (line >= maxln) break;
        ++line;
        QString name = row == allLinesRow_ ? QString() : vaSpread1->text(1, row);
        CheckInputText(name, QStringLiteral("A"));
        names_.lineNames[static_cast<size_t>(line)] = name.leftJustified(kNameSlotBytes, QLatin1Char(' '));
      }
      QString cross = vaSpread1->text(col, 1);
      CheckInputText(cross, QStringLiteral("A"));
      // Checked before the write, as it also keeps p inside the arrays: with maxh2 = 10 the
      // eleventh height is accepted and the twelfth is refused. One more than maxh2 fits because
      // the first height is a starting point and not a change.
      if (++p > maxh2 + 1) {
        ShowMessage(QString(),
                    vaSpread1->text(1, row) + QStringLiteral("ラインのハンチ厚変化点数の制限を越えております。\r\n") +
                        QStringLiteral("ハンチ厚変化点数は　") + QString::number(maxh2) + QStringLiteral("　です。"),
                    MsgIcon::Exclamation);
        return 0;
      }
      names_.crossNames[static_cast<size_t>(line)][static_cast<size_t>(p)] =
          cross.leftJustified(kNameSlotBytes, QLatin1Char(' '));
      // The check works on a copy, so that text stays exactly as the grid shows it for the
      // comparison with loaded_ below.
      QString checked = text;
      if (CheckInputText(checked, QStringLiteral("F")) == kCheckInvalid) {
        ShowMessage(windowTitle(),
                    LTrim(vaSpread1->text(1, row)) + QStringLiteral("ライン  ") + vaSpread1->text(col, 1) +
                        QStringLiteral("クロスの実数値を入力してください。"),
                    MsgIcon::Exclamation);
        vaSpread1->setActiveCell(col, row);
        vaSpread1->setFocus();
        return 0;
      }
      // A cell left as loaded stands for the height read, which its six
      // characters may not show.
      const auto kept = loaded_.find({col, row});
      // A stored 12.3456 shown as 000000 is written back as 12.3456 while its text is untouched;
      // once the text differs, the typed number counts.
      heights_[static_cast<size_t>(line)][static_cast<size_t>(p)] =
          kept != loaded_.end() && kept->second.first == text ? kept->second.second : Val(checked);
      if (type != kVarying) break;
    }
    // A single height holds over the whole line.
    if (p == 1) names_.crossNames[static_cast<size_t>(line)][1] = QString(kNameSlotBytes, QLatin1Char(' '));
  }
  // Each line ends at its last non-zero height; lines of zeros only are left out.
  int32_t kept = 0;
  for (int32_t i = 1; i <= line; ++i) {
    int32_t count = 0;
    for (int32_t p = 1; p <= maxh2 + 1; ++p)
      if (heights_[static_cast<size_t>(i)][static_cast<size_t>(p)] != 0) count = p;
    if (count == 0) continue;
    ++kept;
    if (kept != i) {
      names_.lineNames[static_cast<size_t>(kept)] = names_.lineNames[static_cast<size_t>(i)];
      names_.crossNames[static_cast<size_t>(kept)] = names_.crossNames[static_cast<size_t>(i)];
      heights_[static_cast<size_t>(kept)] = heights_[static_cast<size_t>(i)];
    }
    names_.crossCounts[static_cast<size_t>(kept)] = count;
  }
  for (int32_t i = kept + 1; i <= line; ++i) names_.crossCounts[static_cast<size_t>(i)] = 0;
  names_.lineCount = kept;
  // The all-lines entry, read last, goes back to where it stood.
  if (allLinesRow_ != 0 && kept >= 1 && RTrim(names_.lineNames[static_cast<size_t>(kept)]).isEmpty()) {
    // With A, B and the blank entry kept and allLinesBefore_ = 1, to is 2 and from is 3, which
    // gives A, blank, B. The minimum covers the case that fewer lines are left than stood before
    // it: with only the blank entry kept, both are 1 and nothing moves.
    const size_t to = static_cast<size_t>(std::min(allLinesBefore_, kept - 1)) + 1;
    const size_t from = static_cast<size_t>(kept);
    const auto moveUp = [to, from](auto& column) {
      std::rotate(column.begin() + static_cast<std::ptrdiff_t>(to), column.begin() + static_cast<std::ptrdiff_t>(from),
                  column.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    };
    // The four columns are parallel and must be moved alike, or names, counts and heights would no
    // longer belong together. Restoring the order also lets an unedited grid compare equal to the
    // loaded set.
    moveUp(names_.lineNames);
    moveUp(names_.crossNames);
    moveUp(names_.crossCounts);
    moveUp(heights_);
  }
  return 1;
}

// ---- Commands ----

bool frmHan2::Store() {
  // The grid as loaded: the stored cards stay as they are written.
  if (Unchanged()) return true;
  const QByteArray block = FitAnsi(brigName_, kNameSlotBytes) + '\0';
  BusyCursor busy;
  // The block is chosen for the store alone, the block chosen before chosen
  // and calculated again after it.
  const QByteArray chosen = ChosenBlock();
  // Runs when the function returns, after the result of the store has been worked out, and so also
  // when the store fails.
  const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
  qx().USEBRIG(block.constData());
  return Call_PUTHANC2(names_, heights_) >= 0;
}

bool frmHan2::Unchanged() const { return SameSet(names_, heights_, storedNames_, storedHeights_); }

// The dialog deletes itself on closing, so nothing after close() may touch a member; PutChangeStep
// is called on the class for that reason.
void frmHan2::Finish(bool stored) {
  guiState().lastInputControl = nullptr;
  unsetCursor();
  close();
  if (!stored) return;
  MDIForm1::PutChangeStep();
}

void frmHan2::Command1_Click(int index) {
  setCursor(Qt::WaitCursor);
  switch (index) {
    case 1: {
      // After a message from get_data the dialog stays open with the grid as it was typed.
      if (get_data() == 0) break;
      const bool unchanged = Unchanged();
      if (!Store()) {
        vaSpread1->setActiveCell(3, 2);
        vaSpread1->setFocus();
        guiState().lastInputControl = nullptr;
        break;
      }
      // An unchanged set still closes the dialog, but it was not written and so gets no undo
      // snapshot.
      Finish(!unchanged);
      return;
    }
    case 2:
      guiState().lastInputControl = nullptr;
      unsetCursor();
      close();
      return;
    case 3: {
      if (ShowMessage(windowTitle(), QStringLiteral("ハンチ高ﾃﾞｰﾀを削除します。"), MsgIcon::Question, MsgButtons::YesNo,
                      2) != MsgAnswer::Yes)
        break;
      int32_t result = 0;
      {
        BusyCursor busy;
        const QByteArray block = FitAnsi(brigName_, kNameSlotBytes) + '\0';
        const QByteArray chosen = ChosenBlock();
        // The inner scope ends before the result is looked at, so the earlier block is chosen
        // again both after a failure, which leaves the dialog open, and before Finish takes the
        // undo snapshot.
        const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
        qx().USEBRIG(block.constData());
        result = qx().DELHANC2();
      }
      if (result < 0) break;
      Finish();
      return;
    }
    default: break;
  }
  unsetCursor();
}

// The results dialog gets only the block name and has the library calculate from stored data, so
// the grid must be stored first. An invalid or empty grid stops here, with nothing stored. This
// dialog stays open.
void frmHan2::Command2_Click() {
  BusyCursor busy;
  if (get_data() == 0 || names_.lineCount < 1) return;
  if (!Store()) return;
  // The results belong to the main window and not to this dialog, so they stay up when this one
  // closes.
  frmHancCalc::ShowFor(MDIForm1::instance(), brigName_);
}

// Goes over all rows on each toggle, so unticking shows every row again. A type changed later does
// not hide or show its row until the box is toggled.
void frmHan2::chkLineHidden_Click() {
  vaSpread1->setRedraw(false);
  const bool hide = chkLineHidden->isChecked();
  for (int row = 2; row <= vaSpread1->maxRows(); ++row)
    vaSpread1->setRowHidden(row, hide && vaSpread1->comboIndex(2, row) == kNone);
  vaSpread1->setRedraw(true);
}

// A column counts as used as soon as one row below the heading has text in it, including text in a
// shut cell.
void frmHan2::chkCrossHidden_Click() {
  vaSpread1->setRedraw(false);
  const bool hide = chkCrossHidden->isChecked();
  for (int col = 3; col <= vaSpread1->maxCols(); ++col) {
    bool empty = true;
    for (int row = 2; row <= vaSpread1->maxRows() && empty; ++row) empty = vaSpread1->text(col, row).isEmpty();
    vaSpread1->setColHidden(col, hide && empty);
  }
  vaSpread1->setRedraw(true);
}

// Setting the key code to kNone keeps the grid from handling the key itself.
void frmHan2::vaSpread1_KeyDown(int* keyCode, int) {
  const SpreadGrid::Block block = vaSpread1->selectedBlock();
  if (*keyCode == KeyCode::kDelete) {
    const int row2 = block.row2 == SpreadGrid::kAll ? vaSpread1->maxRows() : block.row2;
    const int col2 = block.col2 == SpreadGrid::kAll ? vaSpread1->maxCols() : block.col2;
    if (row2 > 1 && col2 > 2) {
      // The block is cut down to the value cells, so headings, line names and types survive.
      // Selecting the whole of column 4 clears column 4 from row 2 to the last row.
      const int row = std::max(block.row == SpreadGrid::kAll ? 1 : block.row, 2);
      const int col = std::max(block.col == SpreadGrid::kAll ? 1 : block.col, 3);
      vaSpread1->clearText(col, row, col2, row2);
      edited_ = true;
    }
    *keyCode = KeyCode::kNone;
  } else if (*keyCode == KeyCode::kUp && block.row == 2) {
    *keyCode = KeyCode::kNone;
  }
}

// A plain QWidget does not close on Escape as a QDialog does, so the key is passed to the cancel
// button here.
void frmHan2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Command1[2]->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmHan2::showEvent(QShowEvent* event) {
  SetBusyCursor(0);
  QWidget::showEvent(event);
  // Loading found nothing to show: only its message is seen.
  if (closing_) QTimer::singleShot(0, this, &QWidget::close);
}

// The close is accepted in every case. edited_ is not asked here; it is only offered to callers
// through HasUnsavedEdits.
void frmHan2::closeEvent(QCloseEvent* event) {
  BlockDialogClosed();
  event->accept();
}

void RegisterHan2(MDIForm1& window) {
  window.registerBlockDialog(kHan2FormName, PerBlockOpener<frmHan2>(kHan2FormName));
}

}  // namespace qxgui
