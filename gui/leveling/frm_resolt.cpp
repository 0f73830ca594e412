/*
 * Shows one block's leveling results in a grid, either as heights relative to the lowest point or
 * as up to six items per line with their extremes. The constructor builds the controls and then,
 * if asked, loads: it sizes the buffers, reads the stored conditions, has the library calculate
 * into results_, and fills the grid. The grid holds a text function that looks values up in
 * results_ and shownItems_, so both must stay consistent with the grid's size. Item selection
 * lives in the LevelingState shared with the opener, and a failed load is recorded there as well
 * as in loadFailed_.
 */
#include "leveling/frm_resolt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/result_grid.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const QString kCorner = QStringLiteral("ﾗｲﾝ＼ｸﾛｽ");
// Indexed by item number from 1, hence the null entry 0. The order must match PlaneResults::items,
// because ShowPlaneResults uses the same number for the row caption and the value.
const char* const kItemNames[7] = {nullptr, "路面高", "仮調整厚", "仮桁面高", "ｷｬﾝﾊﾞ補正厚", "調整厚", "桁面高"};
constexpr int kAdjustThickness = 5;
// Caps the places listed in a combo box; the count shown beside it goes on past this limit.
constexpr int kMostPlaces = 500;
// Stored values are whole ten-thousandths, so two different ones lie at least 0.0001 apart. This
// tolerance absorbs floating-point noise without merging neighbours.
constexpr double kSame = 1e-6;

// Design sizes (twips).
constexpr int kFrame1Width = 4485, kFrame1Height = 2205;
constexpr int kFrame3Width = 3765, kFrame3Height = 2190;
constexpr int kButtonWidth = 795, kButtonHeight = 375;

QString ItemName(int item) { return QString::fromUtf8(kItemNames[item]); }

}  // namespace

void PlaneResults::size(int32_t lines, int32_t crosses) {
  maxln = std::max(lines, 1);
  const size_t cells = static_cast<size_t>(maxln) * static_cast<size_t>(std::max(crosses, 1));
  // The fill is 0, not kNoPoint, so has() answers true for cells that were not written. Loops must
  // therefore stop at LineCount and CrossCount rather than at the allocated size.
  for (int item = 1; item <= kPlaneItems; ++item) items[static_cast<size_t>(item)].assign(cells, 0);
  LineNames.assign(static_cast<size_t>(maxln), QString());
  CrossNames.assign(static_cast<size_t>(std::max(crosses, 1)), QString());
}

// The block name is padded or cut to exactly 5 characters before it is stored, and the library
// calls below use it in that form.
frmresolt::frmresolt(QWidget* owner, const QString& brigName, std::shared_ptr<LevelingState> state, bool load)
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint), brigName_(brigName.leftJustified(5, QLatin1Char(' '), true)), state_(std::move(state)) {
  // Closing destroys the window, so a caller must not keep using its pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmresolt"));
  setWindowTitle(QStringLiteral("相対路面高表示"));
  BuildLayout();
  // Loading ticks boxes and sets texts, so it has to follow BuildLayout. Without it results_ stays
  // unsized with counts of 0, and a caller fills it through Results().
  if (load) Form_Load();
}

// Rounds to the nearest pixel: at 1/15 pixel per twip, 795 twips give 53 pixels, and 5 twips give
// 0.
int frmresolt::Px(int twips) const { return static_cast<int>(std::lround(twips * pixelsPerTwip_)); }

void frmresolt::BuildLayout() {
  // Must come first, because Px and the place helper below both depend on this scale.
  pixelsPerTwip_ = FormPixelsPerTwip(this);
  const double ppt = pixelsPerTwip_;
  const auto place = [ppt](QWidget* control, int left, int top, int width = 0, int height = 0) {
    PlaceInTwips(control, ppt, {left, top, width, height});
  };
  const auto label = [&place](QWidget* parent, const QString& text, int left, int top, int width = 0) {
    auto* caption = new QLabel(text, parent);
    place(caption, left, top, width, width > 0 ? 285 : 0);
    return caption;
  };
  Grid1 = new ResultGrid(this);
  connect(Grid1, &ResultGrid::clicked, this, [this] { Grid1_Click(); });

  Frame1 = new QGroupBox(QStringLiteral("計算結果"), this);
  Frame1->resize(Px(kFrame1Width), Px(kFrame1Height));
  Label11[1] = label(Frame1, QStringLiteral("桁縦断勾配(%)"), 120, 270);
  Label11[2] = label(Frame1, QString(), 1320, 270, 900);
  Label12[1] = label(Frame1, QStringLiteral("桁横断勾配(%)"), 2340, 270);
  Label12[2] = label(Frame1, QString(), 3540, 270, 900);
  Label1[0] = label(Frame1, QStringLiteral("条件判断範囲内"), 120, 560);
  Label1[1] = label(Frame1, QStringLiteral("全範囲内"), 120, 1400);
  // Rows: caption, value, count, "ヶ所", places.
  const int captions[4] = {1, 2, 7, 6}, units[4] = {5, 4, 0, 3}, tops[4] = {820, 1110, 1640, 1920};
  // Slots 1 and 2 belong to the judgement range, 3 and 4 to the whole range; odd slots hold the
  // minimum and even ones the maximum. ListExtremePlaces relies on this numbering. For k = 2 the
  // slot is 3, the caption goes to Label7[7], the unit to Label7[0], and the row starts at 1640
  // twips.
  for (int k = 0; k < 4; ++k) {
    const size_t slot = static_cast<size_t>(k + 1);
    Label7[static_cast<size_t>(captions[k])] =
        label(Frame1, k % 2 == 0 ? QStringLiteral("最小差:") : QStringLiteral("最大差:"), 240, tops[k] + 30);
    Label8[slot] = label(Frame1, QString(), 960, tops[k], 1000);
    Label9[slot] = label(Frame1, QString(), 1980, tops[k], 600);
    Label9[slot]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7[static_cast<size_t>(units[k])] = label(Frame1, QStringLiteral("ヶ所"), 2620, tops[k] + 30);
    Combo2[slot] = new QComboBox(Frame1);
    place(Combo2[slot], 3060, tops[k], 1340, 285);
  }

  Frame3 = new QGroupBox(QStringLiteral("項目選択"), this);
  Frame3->resize(Px(kFrame3Width), Px(kFrame3Height));
  for (int i = 1; i <= kPlaneItems; ++i) {
    Check1[static_cast<size_t>(i)] = new QCheckBox(ItemName(i), Frame3);
    place(Check1[static_cast<size_t>(i)], 60, 360 + 300 * (i - 1));
  }
  // The longer captions spell out how the item is derived. They apply to the boxes alone; the grid
  // keeps the short names from ItemName.
  Check1[2]->setText(QStringLiteral("仮調整厚(路面高-仮桁面高)"));
  Check1[4]->setText(QStringLiteral("ｷｬﾝﾊﾞ補正厚(仮桁面高-桁面高)"));
  // Runs after the last caption change, since the size is taken from the text.
  for (int i = 1; i <= kPlaneItems; ++i) Check1[static_cast<size_t>(i)]->adjustSize();
  const char* captions3[6] = {nullptr, "閉じる", "印刷", "再表示", "項目呼出", "項目保存"};
  for (int i = 1; i <= 5; ++i) {
    // Buttons 3 to 5 are children of Frame3 and so disappear with it in mode 1. Buttons 1 and 2
    // belong to the window and are shown, hidden and moved on their own.
    QWidget* parent = i >= 3 ? static_cast<QWidget*>(Frame3) : this;
    Command3[static_cast<size_t>(i)] = new QPushButton(QString::fromUtf8(captions3[i]), parent);
    Command3[static_cast<size_t>(i)]->setAutoDefault(false);
    connect(Command3[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
  }
  for (int i = 3; i <= 5; ++i) place(Command3[static_cast<size_t>(i)], 2640, 120 + 360 * (i - 3), 1000, 350);
  // Buttons 1 and 2 get just a size here; resizeEvent gives them their position, which depends on
  // the window's width.
  Command3[1]->resize(Px(kButtonWidth), Px(kButtonHeight));
  Command3[2]->resize(Px(kButtonWidth), Px(kButtonHeight));
  // A plain QWidget does not close on Escape as a QDialog does, so the key is tied to the close
  // button.
  Command3[1]->setShortcut(QKeySequence(Qt::Key_Escape));
}

// ---- Load ----

void frmresolt::Form_Load() {
  LevelingState& s = *state_;
  const GuiLimits& limits = guiState().limits;
  // CALCPLANE receives raw pointers into these arrays, so they are sized to the program's limits
  // before the number of lines and crosses is known.
  results_.size(std::max(limits.maxln, 1), std::max(limits.maxcr, 1));
  SetBusyCursor(11);
  // Any value other than 1 selects the results view.
  mode_ = s.PlaneResultMode == 1 ? 1 : 2;
  const bool results = mode_ == 2;
  Frame1->setVisible(results);
  Frame3->setVisible(results);
  Command3[2]->setVisible(results);
  if (results) {
    // Without camber, items 2 to 4 cannot be ticked and the caption of item 5 changes to describe
    // a thickness that is no longer a sum of two parts.
    const bool camber = s.CamberOn == -1;
    for (int i = 2; i <= 4; ++i) Check1[static_cast<size_t>(i)]->setEnabled(camber);
    Check1[5]->setText(camber ? QStringLiteral("調整厚(仮調整厚+ｷｬﾝﾊﾞ補正厚)") : QStringLiteral("調整厚(均しｺﾝｸﾘｰﾄ厚)"));
    Check1[5]->adjustSize();
    const bool gradients = s.PlaneLastMethod != 9;
    for (QLabel* caption : {Label11[1], Label11[2], Label12[1], Label12[2]}) caption->setVisible(gradients);
  }
  // The results view must fit both frames and a button side by side: 4485 + 3765 + 795 + 110 =
  // 9155 twips, or 610 pixels at 1/15 pixel per twip.
  setMinimumSize(results ? Px(kFrame1Width + kFrame3Width + kButtonWidth + 110) : Px(2 * (kButtonWidth + 100)),
                 Px(2 * kFrame1Height));
  if (MDIForm1* main = MDIForm1::instance()) {
    // Takes 95 % of the width and 97 % of the height of the MDI area, or of the main window if
    // there is no area: 1000 x 800 becomes 950 x 776. Multiplying before dividing matters, as 95 /
    // 100 is 0 in integers.
    const QSize inner = main->mdiArea() ? main->mdiArea()->size() : main->size();
    resize(inner.width() * 95 / 100, inner.height() * 97 / 100);
    CenterForm(this);
  }
  loadFailed_ = 0;
  // These are the defaults for a block without a stored selection. They are set before
  // LoadPlaneConditions, which replaces them when it finds one; flags 2 to 4 keep what the shared
  // state held.
  for (int i : {1, 5, 6}) {
    s.PlaneItemFlags[static_cast<size_t>(i)] = 1;
    Check1[static_cast<size_t>(i)]->setChecked(true);
  }
  LoadPlaneConditions();
  // Each later step depends on the one before. After a failure the grid is left unfilled, and the
  // opener can tell from PlaneResultFailed.
  if (loadFailed_ == 0) CalcPlaneResults();
  if (loadFailed_ == 0) {
    if (mode_ == 1) {
      setWindowTitle(QStringLiteral("相対路面高表示"));
      ShowRelativeHeights();
    } else {
      setWindowTitle(QStringLiteral("均しｺﾝ計算結果表示"));
      ShowPlaneResults();
    }
  }
  SetBusyCursor(0);
}

void frmresolt::LoadPlaneConditions() {
  PlaneConditions read;
  // ReadPlaneConditions packs the names it is given into its buffers before the call, so the
  // structure starts out with blank names of full width.
  ClearConditions(read);
  if (ReadPlaneConditions(brigName_, read) < 0) {
    loadFailed_ = -1;
    state_->PlaneResultFailed = -1;
    return;
  }
  results_.RangeCount = read.rangeCount;
  results_.RangeLines = read.rangeLines;
  results_.RangeCrosses = read.rangeCrosses;
  // With no item chosen in the stored conditions, the method returns early and the defaults from
  // Form_Load stand. The ranges have been taken over by then.
  int sum = 0;
  for (int32_t flag : read.printItems) sum += flag;
  if (sum == 0) return;
  for (int i = 1; i <= kPlaneItems; ++i) {
    // printItems counts from 0 and PlaneItemFlags and Check1 from 1, so item 5 is printItems[4].
    const int32_t flag = read.printItems[static_cast<size_t>(i - 1)];
    state_->PlaneItemFlags[static_cast<size_t>(i)] = static_cast<int16_t>(flag);
    Check1[static_cast<size_t>(i)]->setChecked(flag == 1);
  }
}

void frmresolt::CalcPlaneResults() {
  PlaneResults& r = results_;
  // The cross capacity is not stored, so it is recovered from the cell count: 6 cells with a
  // stride of 3 give 2 crosses.
  const int32_t maxcr = static_cast<int32_t>(r.items[1].size()) / r.maxln;
  // The names come back as consecutive 5-byte slots, with one extra byte at the end of the buffer.
  QByteArray lineNames(5 * r.maxln + 1, ' '), crossNames(5 * maxcr + 1, ' ');
  int32_t lines = 0, crosses = 0;
  // Starting at -1 sends an unbound library down the same failure path as a failed calculation.
  int32_t result = -1;
  if (LibraryBound()) {
    // The block is chosen and calculated for the results alone: the block
    // chosen before is chosen and calculated again after them.
    const QByteArray chosen = ChosenBlock();
    // The guard runs on every way out of this block, exceptions included. It refers to chosen,
    // which must stay declared before it so that it is still alive when the guard fires.
    const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
    qx().USEBRIG(TextArg::block(brigName_).data());
    // The library's order: provisional thickness, camber correction,
    // adjusting thickness, road height, provisional surface, girder surface.
    result = qx().CALCPLANE(r.GirderGradient.data(), &lines, &crosses, lineNames.data(), crossNames.data(),
                            r.items[2].data(), r.items[4].data(), r.items[5].data(), r.items[1].data(),
                            r.items[3].data(), r.items[6].data());
  }
  if (result < 0 || lines < 0 || crosses < 0) {
    loadFailed_ = -1;
    // The state is shared, so this tells its other holders that no results are available;
    // loadFailed_ serves this window.
    state_->PlaneResultFailed = -1;
    return;
  }
  // The reported counts are cut to the allocated capacity, because later loops and the grid index
  // the arrays by them without further checks.
  r.LineCount = std::min(lines, r.maxln);
  r.CrossCount = std::min(crosses, maxcr);
  // Line i, counted from 0, starts at byte 5 x i, so the third name occupies bytes 10 to 14.
  for (int i = 0; i < r.LineCount; ++i) r.LineNames[static_cast<size_t>(i)] = AnsiToFixed(lineNames.mid(5 * i, 5), 5);
  for (int j = 0; j < r.CrossCount; ++j)
    r.CrossNames[static_cast<size_t>(j)] = AnsiToFixed(crossNames.mid(5 * j, 5), 5);
}

// ---- Showing ----

void frmresolt::ShowRelativeHeights() {
  Frame1->hide();
  const PlaneResults& r = results_;
  // If no point has a height this start value remains, but it is then not used: relative is called
  // just for points that pass has().
  int32_t lowest = INT32_MAX;
  for (int j = 1; j <= r.CrossCount; ++j)
    for (int i = 1; i <= r.LineCount; ++i)
      if (r.has(1, i, j)) lowest = std::min(lowest, r.at(1, i, j));
  // Widened to 64 bits because the difference of two 32-bit values can overflow. A height of
  // 123456 over a lowest one of 120000 gives 3456, shown as 0.3456. The lambda copies lowest,
  // since the grid keeps using it after this method has returned.
  const auto relative = [this, lowest](int line, int cross) {
    return static_cast<int64_t>(results_.at(1, line, cross)) - lowest;
  };
  Grid1->setGridFont(font());
  Grid1->setFixedRows(1);
  Grid1->setFixedCols(1);
  Grid1->setHighlight(false);
  // Makes Grid1_Click do nothing, as this view has no judgement rectangle.
  highlight_ = false;
  Grid1->setSize(r.CrossCount + 1, r.LineCount + 1);
  const QString reference = QStringLiteral("基準点");
  // Row 0 and column 0 are headers, so row and col elsewhere are already the line and cross
  // numbers counted from 1. Every point that shares the lowest height shows the reference text
  // instead of 0.0000.
  Grid1->setTextFunction([this, relative, reference](int col, int row) -> QString {
    const PlaneResults& held = results_;
    if (row == 0) return col == 0 ? kCorner : held.CrossNames[static_cast<size_t>(col - 1)];
    if (col == 0) return held.LineNames[static_cast<size_t>(row - 1)];
    if (!held.has(1, row, col)) return {};
    const int64_t value = relative(row, col);
    return value == 0 ? reference : TenThousandthsText(value);
  });
  // Widths: each distinct text measured once.
  std::vector<int64_t> values;
  values.reserve(static_cast<size_t>(r.LineCount) * static_cast<size_t>(r.CrossCount));
  for (int j = 1; j <= r.CrossCount; ++j)
    for (int i = 1; i <= r.LineCount; ++i)
      if (r.has(1, i, j)) values.push_back(relative(i, j));
  // Sorting brings equal values together, which std::unique needs to drop all duplicates.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  int widest = 0;
  for (int64_t value : values) widest = std::max(widest, Grid1->textWidth(TenThousandthsText(value) + QLatin1Char(' ')));
  Grid1->setColWidth(0, static_cast<int>(1.2 * std::max(Grid1->textWidth(QStringLiteral("aaaaaa")),
                                                          Grid1->textWidth(kCorner + QLatin1Char(' ')))));
  for (int c = 1; c <= r.CrossCount; ++c) {
    Grid1->setColWidth(c, static_cast<int>(1.2 * widest));
    Grid1->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
  }
  Grid1->setRowHeight(-1, Grid1->fontMetrics().height() + 4);
  Grid1->setCurrentCell(0, 0);
}

void frmresolt::ShowPlaneResults() {
  Frame1->show();
  const PlaneResults& r = results_;
  const LevelingState& s = *state_;
  // Held off until the end of the method, so the grid is not repainted with a new size and old
  // contents.
  Grid1->setUpdatesEnabled(false);
  Grid1->setGridFont(font());
  Grid1->setFixedCols(2);
  Grid1->setFixedRows(1);
  // Rebuilt from the shared flags on each call. The text function reads this list later, so a
  // caller may restore the flags once this method returns.
  shownItems_.clear();
  for (int k = 1; k <= kPlaneItems; ++k) {
    if (s.PlaneItemFlags[static_cast<size_t>(k)] <= 0) continue;
    // Without camber these items are left out even when their flags are set.
    if (k >= 2 && k <= 4 && s.CamberOn == 0) continue;
    shownItems_.push_back(k);
  }
  // Rows per line. At least 1, because the text function divides by it; with nothing selected each
  // line keeps one row with its name and empty cells.
  const int m = std::max<int>(1, static_cast<int>(shownItems_.size()));
  Grid1->setSize(r.CrossCount + 2, 1 + m * r.LineCount);
  Grid1->setTextFunction([this, m](int col, int row) -> QString {
    const PlaneResults& held = results_;
    if (row == 0) {
      if (col == 0) return kCorner;
      return col >= 2 ? held.CrossNames[static_cast<size_t>(col - 2)] : QString();
    }
    // Undoes the row numbering: with m = 3, row 5 gives line (5 - 1) / 3 = 1 and t = 1, which is
    // the second line and its second shown item.
    const int line = (row - 1) / m, t = (row - 1) % m;
    if (col == 0) return t == 0 ? held.LineNames[static_cast<size_t>(line)] : QString();
    if (shownItems_.empty()) return {};
    const int item = shownItems_[static_cast<size_t>(t)];
    if (col == 1) return ItemName(item);
    // A line that does not meet the cross has no point there, and the
    // girder surface may not reach a point there is: such cells stay empty.
    if (!held.has(item, line + 1, col - 1)) return {};
    return TenThousandthsText(held.at(item, line + 1, col - 1));
  });
  // Widths, 1.2 times the widest text; each distinct value measured once.
  Grid1->setColWidth(0, static_cast<int>(1.2 * std::max(Grid1->textWidth(QStringLiteral("aaaaaa")),
                                                          Grid1->textWidth(kCorner + QLatin1Char(' ')))));
  int names = shownItems_.empty() ? Grid1->textWidth(QStringLiteral(" ")) : 0;
  for (int item : shownItems_) names = std::max(names, Grid1->textWidth(ItemName(item) + QLatin1Char(' ')));
  Grid1->setColWidth(1, static_cast<int>(1.2 * names));
  std::vector<int32_t> values;
  values.reserve(static_cast<size_t>(kPlaneItems) * static_cast<size_t>(r.LineCount) * static_cast<size_t>(r.CrossCount));
  // Measures all six items, not just the shown ones, so the column widths do not shift when the
  // selection changes.
  for (int item = 1; item <= kPlaneItems; ++item)
    for (int j = 1; j <= r.CrossCount; ++j)
      for (int i = 1; i <= r.LineCount; ++i)
        if (r.has(item, i, j)) values.push_back(r.at(item, i, j));
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  int widest = 0;
  for (int32_t value : values) widest = std::max(widest, Grid1->textWidth(TenThousandthsText(value) + QLatin1Char('0')));
  for (int c = 2; c < r.CrossCount + 2; ++c) {
    Grid1->setColWidth(c, static_cast<int>(1.2 * widest));
    Grid1->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
  }
  const int rowHeight = Grid1->fontMetrics().height() + 4;
  Grid1->setRowHeight(-1, rowHeight);
  // Row 0 is the header, so i * m is the last row of line i: 3, 6, 9 for m = 3. Its extra height
  // sets the lines visibly apart.
  for (int i = 1; i <= r.LineCount; ++i) Grid1->setRowHeight(i * m, rowHeight * 3 / 2);
  Grid1->setHighlight(true);
  highlight_ = true;
  Grid1->setCurrentCell(0, 0);
  int line1 = 0, line2 = 0, cross1 = 0, cross2 = 0;
  // When no rectangle can be found, the labels and lists are not refilled, but the grid itself is
  // complete and updates are switched on again below.
  if (JudgementRectangle(m, line1, line2, cross1, cross2)) {
    Label11[2]->setText(FormatResultValue(r.GirderGradient[0]));
    Label12[2]->setText(FormatResultValue(r.GirderGradient[1]));
    double minimum = MinInRange(line1, line2, cross1, cross2, kAdjustThickness);
    double maximum = MaxInRange(line1, line2, cross1, cross2, kAdjustThickness);
    Label8[1]->setText(FormatResultValue(minimum));
    Label8[2]->setText(FormatResultValue(maximum));
    // The slot numbers match the rows from BuildLayout: maximum in 2, minimum in 1, and for the
    // whole range 4 and 3.
    ListExtremePlaces(line1, line2, cross1, cross2, minimum, maximum, kAdjustThickness, 2, 1);
    minimum = MinInRange(1, r.LineCount, 1, r.CrossCount, kAdjustThickness);
    maximum = MaxInRange(1, r.LineCount, 1, r.CrossCount, kAdjustThickness);
    Label8[3]->setText(FormatResultValue(minimum));
    Label8[4]->setText(FormatResultValue(maximum));
    ListExtremePlaces(1, r.LineCount, 1, r.CrossCount, minimum, maximum, kAdjustThickness, 4, 3);
  }
  Grid1->setUpdatesEnabled(true);
}

// Merges the judgement ranges into one enclosing rectangle, returns it as line and cross numbers
// from 1, and keeps it in grid coordinates for Grid1_Click. False means that at least one side
// could not be determined.
bool frmresolt::JudgementRectangle(int m, int& line1, int& line2, int& cross1, int& cross2) {
  const PlaneResults& r = results_;
  // Returns the position from 1, or the given value if the name is unknown. Callers pass 32000 to
  // std::min and -1 to std::max, so an unknown name leaves the side as it was and another range
  // can still supply it.
  const auto position = [](const std::vector<QString>& names, int count, const QString& name, int missing) {
    for (int k = 0; k < count; ++k)
      if (names[static_cast<size_t>(k)] == name) return k + 1;
    return missing;
  };
  line1 = cross1 = 32000;
  line2 = cross2 = -1;
  // RangeCount comes from the library, so it is limited to the size of the range arrays. With a
  // count of 0 the start values remain and the message below appears.
  for (int k = 0; k < std::clamp(r.RangeCount, 0, kPlaneRanges); ++k) {
    const size_t ks = static_cast<size_t>(k);
    line1 = std::min(line1, position(r.LineNames, r.LineCount, r.RangeLines[ks][0], 32000));
    line2 = std::max(line2, position(r.LineNames, r.LineCount, r.RangeLines[ks][1], -1));
    cross1 = std::min(cross1, position(r.CrossNames, r.CrossCount, r.RangeCrosses[ks][0], 32000));
    cross2 = std::max(cross2, position(r.CrossNames, r.CrossCount, r.RangeCrosses[ks][1], -1));
  }
  if (line1 > 31999 || cross1 > 31999 || line2 < 0 || cross2 < 0) {
    ShowMessage(QString(),
                QStringLiteral("プログラムエラー：範囲指定のラインまたはクロスについて、内部番号を求められませんでした。"),
                MsgIcon::Critical);
    return false;
  }
  // A range may be entered from the higher position to the lower. Start 5 and end 2 become 2 to 5,
  // which the loops over the rectangle need.
  if (line2 < line1) std::swap(line1, line2);
  if (cross2 < cross1) std::swap(cross1, cross2);
  JudgeRowFirst = m * (line1 - 1) + 1;
  JudgeRowLast = m * (line2 - 1) + m;
  // Two fixed columns come first, so cross 1 is grid column 2.
  JudgeColFirst = 1 + cross1;
  JudgeColLast = 1 + cross2;
  Grid1->selectBlock(JudgeColFirst, JudgeRowFirst, JudgeColLast, JudgeRowLast);
  return true;
}

double frmresolt::MinInRange(int line1, int line2, int cross1, int cross2, int item) const {
  // If no point in the rectangle has a value, 10000 is returned, which FormatResultValue turns
  // into "--".
  double minimum = 10000;
  for (int j = cross1; j <= cross2; ++j)
    for (int i = line1; i <= line2; ++i)
      if (results_.has(item, i, j)) minimum = std::min(minimum, results_.at(item, i, j) / 10000.0);
  return minimum;
}

double frmresolt::MaxInRange(int line1, int line2, int cross1, int cross2, int item) const {
  // Starts at the low end, the mirror image of MinInRange; points without a value are skipped in
  // the same way.
  double maximum = -10000;
  for (int j = cross1; j <= cross2; ++j)
    for (int i = line1; i <= line2; ++i)
      if (results_.has(item, i, j)) maximum = std::max(maximum, results_.at(item, i, j) / 10000.0);
  return maximum;
}

// Expects minimum and maximum to come from MinInRange and MaxInRange over the same rectangle and
// item, since it finds the places by comparing values again. Where all values are equal, a point
// appears in both lists.
void frmresolt::ListExtremePlaces(int line1, int line2, int cross1, int cross2, double minimum, double maximum,
                                  int item, int maxSlot, int minSlot) {
  QComboBox* minList = Combo2[static_cast<size_t>(minSlot)];
  QComboBox* maxList = Combo2[static_cast<size_t>(maxSlot)];
  minList->clear();
  maxList->clear();
  QStringList minPlaces, maxPlaces;
  int minCount = 0, maxCount = 0;
  const PlaneResults& r = results_;
  for (int j = cross1; j <= cross2; ++j) {
    for (int i = line1; i <= line2; ++i) {
      if (!r.has(item, i, j)) continue;
      const double value = r.at(item, i, j) / 10000.0;
      const QString place = r.LineNames[static_cast<size_t>(i - 1)] + QLatin1Char(':') + r.CrossNames[static_cast<size_t>(j - 1)];
      // The counter goes up for every match before the limit is tested, so 620 matches give a
      // count of 620 and 500 listed places.
      if (std::abs(value - minimum) < kSame && ++minCount <= kMostPlaces) minPlaces << place;
      if (std::abs(value - maximum) < kSame && ++maxCount <= kMostPlaces) maxPlaces << place;
    }
  }
  Label9[static_cast<size_t>(minSlot)]->setText(Format(minCount, QStringLiteral("####0")));
  Label9[static_cast<size_t>(maxSlot)]->setText(Format(maxCount, QStringLiteral("####0")));
  for (QComboBox* list : {minList, maxList}) {
    const QStringList& places = list == minList ? minPlaces : maxPlaces;
    list->addItems(places.isEmpty() ? QStringList{QStringLiteral("該当なし")} : places);
    list->setCurrentIndex(0);
  }
}

QString frmresolt::FormatResultValue(double value) {
  return value >= 10000 ? QStringLiteral("--") : Format(value, QStringLiteral("####0.0000"));
}

// ---- Layout ----

void frmresolt::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the last arrangement while minimized, when the size says nothing about the layout.
  if (isMinimized()) return;
  const int width = event->size().width(), height = event->size().height();
  const int button = Px(kButtonWidth);
  const bool results = mode_ == 2;
  // The results view reserves a strip for the frames: at 1/15 pixel per twip a height of 600
  // leaves 600 - 147 = 453. The relative view uses the full height and gives up a strip on the
  // right for the close button.
  const int gridHeight = results ? height - (Px(kFrame1Height) + Px(5)) : height;
  // Limited to 0, as a window lower than the frames would give a negative height.
  Grid1->setGeometry(0, 0, results ? width : width - (button + Px(100)), std::max(gridHeight, 0));
  const int frameTop = gridHeight;
  Frame1->move(Px(5), frameTop);
  Frame3->move(Px(5) + Frame1->width() + Px(5), frameTop);
  const int buttonLeft = width - (button + Px(50));
  if (results) {
    Command3[1]->move(buttonLeft, frameTop + Px(100));
    Command3[2]->move(buttonLeft, frameTop + Px(100) + Frame1->height() / 4);
  } else {
    Command3[1]->move(buttonLeft, Px(50));
  }
}

// ---- Events ----

void frmresolt::Grid1_Click() {
  // A click can move the selection, so the judgement rectangle is selected again, but just in the
  // results view, where ShowPlaneResults set it.
  if (!highlight_) return;
  Grid1->selectBlock(JudgeColFirst, JudgeRowFirst, JudgeColLast, JudgeRowLast);
}

void frmresolt::Command3_Click(int index) {
  SetBusyCursor(11);
  LevelingState& s = *state_;
  // Entry 0 is unused and stays 0, so the array can be assigned to PlaneItemFlags as it is.
  const auto ticked = [this] {
    std::array<int16_t, 7> flags{};
    for (size_t i = 1; i <= kPlaneItems; ++i) flags[i] = Check1[i]->isChecked() ? 1 : 0;
    return flags;
  };
  // A failing step ends the click: nothing after it runs.
  try {
    switch (index) {
      // Qt deletes a window with WA_DeleteOnClose through deleteLater, so the object still exists
      // for the cursor reset after the switch.
      case 1: close(); break;
      case 2: {
        const std::array<int16_t, 7> flags = ticked();
        std::array<int32_t, kPlaneItems> items{};
        for (size_t i = 0; i < kPlaneItems; ++i) items[i] = flags[i + 1];
        int32_t stored = -1;
        // The block scope makes the guard bring back the earlier block before any message appears
        // or the list is made.
        if (LibraryBound()) {
          const QByteArray chosen = ChosenBlock();
          const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
          qx().USEBRIG(TextArg::block(brigName_).data());
          stored = qx().PUTPLANEPRINTCON(items.data());
        }
        if (stored < 0) {
          ShowMessage(windowTitle(), QStringLiteral("結果表示項目の保存でｴﾗｰが発生しました。"), MsgIcon::Exclamation);
          break;
        }
        MDIForm1::PutChangeStep();
        MDIForm1* main = MDIForm1::instance();
        // MakeVariousList and ResultShow are tested before use, because either may be unset;
        // without the first, the selection is stored and nothing is listed.
        if (!main || !main->MakeVariousList) break;
        int32_t status = 0;
        main->MakeVariousList(status, 8, brigName_);
        if (status >= 0 && main->ResultShow) main->ResultShow();
        break;
      }
      case 3: {
        // Shows the ticked items once: the shared flags are replaced for the redraw and then put
        // back, so the kept selection does not change.
        const std::array<int16_t, 7> kept = s.PlaneItemFlags;
        s.PlaneItemFlags = ticked();
        ShowPlaneResults();
        s.PlaneItemFlags = kept;
        break;
      }
      case 4: {
        const std::array<int16_t, 7> kept = s.PlaneItemFlags;
        for (size_t i = 1; i <= kPlaneItems; ++i) {
          // A saved value other than 0 or 1 leaves the tick as it is. The recalled flags serve
          // this redraw, after which the earlier ones return.
          if (s.PlaneItemFlagsSaved[i] == 1) Check1[i]->setChecked(true);
          if (s.PlaneItemFlagsSaved[i] == 0) Check1[i]->setChecked(false);
          s.PlaneItemFlags[i] = s.PlaneItemFlagsSaved[i];
        }
        ShowPlaneResults();
        s.PlaneItemFlags = kept;
        break;
      }
      case 5:
        // Unlike button 3, this leaves the ticks in the shared flags after the redraw.
        s.PlaneItemFlags = ticked();
        ShowPlaneResults();
        break;
      default: break;
    }
  } catch (...) {
    // Qt does not support exceptions leaving a slot, so they end here. The cursor is reset before
    // the error is reported.
    SetBusyCursor(0);
    ReportError(RunTimeError::current(), this, QStringLiteral("frmresolt/Command3_Click"));
    return;
  }
  SetBusyCursor(0);
}

void frmresolt::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Brings the main window forward once the base class has handled the event.
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
}

}  // namespace qxgui
