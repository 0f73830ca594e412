/*
 * Moves the DXF settings between the library and one shared copy that lives as long as the
 * program. The get_ functions call the library and spread its answers over the copy; put_figdata
 * and put_tbldata send edited values back. Box positions, the paper name and the output target are
 * kept in the plan view's own data and reached through functions that return references, so
 * assigning to them changes that data at once. Arrays per block must match the block limit before
 * they are indexed, which the layout and geometry readers see to first. A full load runs through
 * load_dxfsettings.
 */
#include "dxfsettings/dxf_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/section_view_calls.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"

namespace qxgui {
namespace {

constexpr int kTables = 5;
constexpr int kItems = 11;
constexpr int kLeastTableSets = 3;
constexpr int kGeneralKeyBytes = 5;
constexpr int kGeneralValueBytes = 15;
constexpr int32_t kGeneralText = 2;

// The library has said what failed; the box is the program's, not the
// export's.
void FunctionError() { ShowMessage(ProgramTitle(), QStringLiteral("関数ｴﾗｰ"), MsgIcon::Exclamation); }

// The block list is sized by the limits when the dialog opens; a copy that
// was never sized is sized here, so no index runs past it.
void EnsureBlockArrays() {
  // One array's size stands for them all, since init_blockarrays sizes them together. If the limit
  // has changed, the whole set is cleared, stored box positions included.
  if (DxfCopy().table_block_flag.size() != std::size_t(BlockLimit()) + 1) init_blockarrays();
}

std::vector<std::array<double, 2>>& TableBoxes() {
  auto& boxes = PlotLines().TableBoxPositions;
  // Growing or shrinking the list can move its elements, so a reference from table_box_x or
  // table_box_y should not be held across a change of the limit or a call of init_blockarrays.
  if (boxes.size() != std::size_t(BlockLimit()) + 1) boxes.resize(std::size_t(BlockLimit()) + 1, {0, 0});
  return boxes;
}

// 1/S of the library as S, halves to the even neighbour. A real of 0, not
// finite, or so small that S would not fit 32 bits, means the automatic scale.
int32_t ScaleFromReal(double real) {
  if (!std::isfinite(real) || real == 0) return kAutomaticScale;
  const double S = 1.0 / real;
  if (!std::isfinite(S) || std::fabs(S) >= double(std::numeric_limits<int32_t>::max())) return kAutomaticScale;
  // A real of 0.004 gives 250. One of 0.4 gives 2.5, which goes to the even neighbour 2.
  return CInt(S);
}

int32_t ReadGeneralText(const char* key, QString& text) {
  TextArg k(QString::fromLatin1(key), kGeneralKeyBytes);
  TextArg value(kGeneralValueBytes);
  int32_t kind = kGeneralText;
  double number = 0;
  // On failure the caller's text is left as it was, so the earlier setting survives.
  if (qx().GETGENERALINFORMATION(k.data(), &kind, &number, value.data()) < 0) return -1;
  text = value.text(kGeneralValueBytes);
  return 0;
}

}  // namespace

DxfSettingsCopy& DxfCopy() {
  static DxfSettingsCopy copy;
  return copy;
}

// A negative limit counts as 0, so the arrays sized limit + 1 have at least one element.
int32_t BlockLimit() { return std::max(guiState().limits.maxbg, 0); }

// The block number is not checked: it must lie between 0 and BlockLimit(), both included.
double& table_box_x(int32_t block) { return TableBoxes()[std::size_t(block)][0]; }
double& table_box_y(int32_t block) { return TableBoxes()[std::size_t(block)][1]; }
double& plan_box_x() { return PlotLines().PlanBoxPosition[0]; }
double& plan_box_y() { return PlotLines().PlanBoxPosition[1]; }
QString& paper_name() { return PlanView().PaperSize; }
int32_t& output_form() { return PlanView().DxfTarget; }

int32_t BlockIndexOf(const QString& blockName) {
  const DxfSettingsCopy& c = DxfCopy();
  // Byte for byte: "    1" (a block the program made) and "1    " are two blocks.
  const QByteArray wanted = FitAnsi(blockName, kNameBytes);
  // The search includes index block_count itself, and the size test stops it if the count exceeds
  // the arrays. Of equal names the first index is returned.
  for (std::size_t i = 0; i < c.block_no.size() && int32_t(i) <= c.block_count; ++i)
    if (FitAnsi(c.block_no[i], kNameBytes) == wanted) return int32_t(i);
  return -1;
}

void init_blockarrays() {
  DxfSettingsCopy& c = DxfCopy();
  const std::size_t n = std::size_t(BlockLimit()) + 1;
  c.table_box_w.assign(n, 0);
  c.table_box_h.assign(n, 0);
  c.table_block_flag.assign(n, 0);
  c.block_no.assign(n, QString(kNameBytes, QLatin1Char(' ')));
  c.block_title.assign(n, QString());
  // The positions belong to the plot data, not to the copy, yet are reset along with it; call this
  // before positions are loaded, not after.
  PlotLines().TableBoxPositions.assign(n, {0, 0});
}

int32_t get_figdata() {
  DxfSettingsCopy& c = DxfCopy();
  TextArg originLine(kNameBytes), originCross(kNameBytes), axisLine(kNameBytes), axisCross(kNameBytes);
  double real = 0;
  int32_t height = 0, plan = 0;
  const int32_t result = qx().GETDXFFIGINFO(originLine.data(), originCross.data(), axisLine.data(), axisCross.data(),
                                            &real, &height, &plan);
  // A failure is announced but does not end the function: the copy still takes over the arguments
  // as they stand. If the call left real at its initial 0, the scale becomes automatic.
  if (result < 0) FunctionError();
  c.origin_line = originLine.text(kNameBytes);
  c.origin_cross = originCross.text(kNameBytes);
  c.axis_line = axisLine.text(kNameBytes);
  c.axis_cross = axisCross.text(kNameBytes);
  c.scale_denominator = ScaleFromReal(real);
  c.vertex_height = height;
  c.plan_output = int16_t(plan);
  return result < 0 ? -1 : 0;
}

int32_t put_figdata() {
  DxfSettingsCopy& c = DxfCopy();
  TextArg originLine(c.origin_line, kNameBytes), originCross(c.origin_cross, kNameBytes);
  TextArg axisLine(c.axis_line, kNameBytes), axisCross(c.axis_cross, kNameBytes);
  // A denominator of 0 or less cannot be sent as a reciprocal, so the automatic value takes its
  // place; 250 is sent as 0.004. The copy itself is not changed.
  const int32_t S = c.scale_denominator > 0 ? c.scale_denominator : kAutomaticScale;
  double real = 1.0 / S;
  int32_t height = c.vertex_height, plan = c.plan_output;
  return qx().PUTDXFFIGINFO(originLine.data(), originCross.data(), axisLine.data(), axisCross.data(), &real, &height,
                            &plan) < 0
             ? -1
             : 0;
}

int32_t get_tbldata() {
  DxfSettingsCopy& c = DxfCopy();
  int32_t count = 0, form = 0, coords = 0, digits = 0, output = 0;
  std::array<int32_t, kTables> itemCounts{};
  std::array<int32_t, kTables * kItems> items{};
  TextArg heads(kItems * kNameBytes);
  std::array<double, 5> cells{}, texts{};
  const int32_t result = qx().GETDXFTBLINFO(&count, itemCounts.data(), items.data(), heads.data(), cells.data(),
                                            texts.data(), &form, &coords, &digits, &output);
  if (result < 0) FunctionError();
  c.table_count = count;
  // The count is stored as received but clamped for the loop, as are the item counts, so a larger
  // number cannot run past the five tables or eleven items. Items lie in one flat row per table:
  // table 1, item 2 is at 1 * 11 + 2 = 13.
  for (int t = 0; t < std::clamp(count, 0, kTables); ++t) {
    c.table_item_count[std::size_t(t)] = itemCounts[std::size_t(t)];
    for (int k = 0; k < std::clamp(itemCounts[std::size_t(t)], 0, kItems); ++k)
      c.table_items[std::size_t(t)][std::size_t(k)] = items[std::size_t(t * kItems + k)];
  }
  // The heads arrive as one run of fixed-width fields. They are cut while still bytes, because a
  // character may take two bytes and positions in converted text would shift.
  const QByteArray headBytes = heads.bytes();
  for (int k = 0; k < kItems; ++k) c.column_heads[std::size_t(k)] = AnsiToFixed(headBytes.mid(k * kNameBytes, kNameBytes), kNameBytes);
  c.cell_sizes = cells;
  c.text_sizes = texts;
  c.table_form = form;
  c.table_coords = coords;
  c.table_digits = digits;
  c.table_output = int16_t(output);
  return result < 0 ? -1 : 0;
}

int32_t put_tbldata() {
  DxfSettingsCopy& c = DxfCopy();
  int32_t count = c.table_count, form = c.table_form, coords = c.table_coords, digits = c.table_digits,
          output = c.table_output;
  std::array<int32_t, kTables> itemCounts{};
  std::array<int32_t, kTables * kItems> items{};
  // The item count goes out as stored, while the copying is clamped to eleven so that one table's
  // items cannot spill into the next row.
  const auto pass = [&](int t) {
    const int32_t n = std::clamp(c.table_item_count[std::size_t(t)], 0, kItems);
    itemCounts[std::size_t(t)] = c.table_item_count[std::size_t(t)];
    for (int k = 0; k < n; ++k) items[std::size_t(t * kItems + k)] = c.table_items[std::size_t(t)][std::size_t(k)];
  };
  for (int t = 0; t < std::clamp(count, 0, kTables); ++t) pass(t);
  // The data file carries at least the three item sets of a new data set
  // (fewer would read back as three), so the library takes no fewer: the
  // sets after the count go along as the copy holds them, unused, as a
  // read-back would give them.
  for (int t = std::max(count, 0); t < kLeastTableSets; ++t) {
    pass(t);
    const int32_t n = std::clamp(itemCounts[std::size_t(t)], 0, kItems);
    for (int k = 0; k < n; ++k)
      if (items[std::size_t(t * kItems + k)] < 1 || items[std::size_t(t * kItems + k)] > kItems) itemCounts[std::size_t(t)] = 0;
  }
  count = std::max(count, kLeastTableSets);
  QString joined;
  for (QString& head : c.column_heads) {
    // Each head is brought to its exact byte width before joining; a shorter one would shift all
    // the heads after it. The fitted text also replaces the head in the copy.
    head = AnsiToFixed(FitAnsi(head, kNameBytes), kNameBytes);
    joined += head;
  }
  TextArg heads(joined, kItems * kNameBytes);
  return qx().PUTDXFTBLINFO(&count, itemCounts.data(), items.data(), heads.data(), c.cell_sizes.data(),
                            c.text_sizes.data(), &form, &coords, &digits, &output) < 0
             ? -1
             : 0;
}

int32_t get_layoutdata() {
  EnsureBlockArrays();
  DxfSettingsCopy& c = DxfCopy();
  const std::size_t n = std::size_t(BlockLimit()) + 1;
  std::vector<double> tableX(n, 0), tableY(n, 0);
  double viewX = 0, viewY = 0, spare = 0, width = 0, height = 0;
  // The plan centre is written straight into the copy, while the box positions pass through local
  // arrays with one place for each block from 0 to the limit.
  const int32_t result = qx().GETDXFLAYOUT(&viewX, &viewY, &c.plan_center_x, &c.plan_center_y, &spare, tableX.data(),
                                           tableY.data(), &width, &height);
  if (result < 0) FunctionError();
  plan_box_x() = viewX;
  plan_box_y() = viewY;
  for (std::size_t b = 0; b < n; ++b) {
    table_box_x(int32_t(b)) = tableX[b];
    table_box_y(int32_t(b)) = tableY[b];
  }
  // A width or height of 0 or less is taken as not given, and the inner size already in the copy
  // stays.
  if (width > 0) c.inner_width = width;
  if (height > 0) c.inner_height = height;
  return result < 0 ? -1 : 0;
}

int32_t get_geodata() {
  EnsureBlockArrays();
  DxfSettingsCopy& c = DxfCopy();
  std::vector<double> widths, heights;
  double angle = 0;
  const int32_t result = GetDxfGeoInfo(BlockLimit(), widths, heights, angle);
  // Blocks beyond the returned widths keep their earlier sizes.
  for (std::size_t b = 0; b < c.table_box_w.size() && b < widths.size(); ++b) {
    c.table_box_w[b] = widths[b];
    c.table_box_h[b] = heights[b];
  }
  // An angle of 1e30 or more in size, or one that is not a number, fails this comparison, and the
  // saved view angle is used instead.
  c.axis_angle = std::fabs(angle) < 1e30 ? angle : c.saved_view_angle;
  return result < 0 ? -1 : 0;
}

int32_t get_genedata() {
  int32_t result = 0;
  // The two reads are independent as far as error codes go: if the first returns -1 the second
  // still runs. An exception in the first skips the second and is reported without changing the
  // result.
  try {
    QString text;
    if (ReadGeneralText("17", text) < 0)
      result = -1;
    else
      output_form() = CInt(Val(text));
    if (ReadGeneralText("15", text) < 0)
      result = -1;
    else
      paper_name() = text.left(2);
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("DXFFILE/get_genedata"));
  }
  return result;
}

int32_t load_dxfsettings() {
  int32_t failed = 0;
  // Combining with |= does not short-circuit, so a failed step does not keep the later ones from
  // running; one failure is enough for -1 at the end.
  failed |= get_genedata();
  failed |= put_dxfdata();
  int32_t all = 0;
  // Here a positive return counts as failure too, unlike the calls above that test for less than
  // 0.
  if (qx().CALCLINECATEGORY(&all) != 0) failed = -1;
  failed |= get_dxfdata(&DxfCopy().line_count);
  failed |= get_figdata();
  failed |= get_tbldata();
  failed |= get_layoutdata();
  // The result is left out of failed, so missing geometry does not make the whole load fail.
  get_geodata();
  return failed ? -1 : 0;
}

}  // namespace qxgui
