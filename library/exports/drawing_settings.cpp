// Drawing settings: the DxfInfo entries with their display stops, the stop
// switches, the plan view's display switches and the DXF figure and table.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "exports/count_argument.h"
#include "exports/export.h"
#include "exports/real_arguments.h"
#include "output/display_stops.h"
#include "output/drawing_settings.h"
#include "store/drawing_table_items.h"
#include "store/blocks.h"
#include "base/area_allocator.h"
#include "base/name_argument.h"

namespace {

// Moves drawing settings between callers' arrays and the library's records. The put exports that
// take reals test them against the width of the field that will hold them before the library is
// called, so a real out of reach changes nothing. The entry list has two forms, with and without
// calculation modes, and both run through putEntries and getEntries, where a null mode array marks
// the form without them. The figure and table getters read the current settings directly, while
// the others ask a library function. Names cross as fixed-width bytes without a terminating zero.
constexpr int kName = 5;
// Bytes in one name prefix of the plan view; a line prefix and a cross prefix lie back to back in
// one buffer of 20.
constexpr int kPrefix = 10;

// Parallel arrays owned by the caller. Entry k is element k of each number array and the 5 bytes
// from 5k of each name array, so entry 3 has its name at bytes 15 to 19. Reading and writing share
// this type, which is why its pointers are not const; putEntries only reads through them.
struct EntryArrays {
  char* names;
  int32_t* kinds;
  char* startStops;
  char* endStops;
  int32_t* calcModes;  // null: not handed over
  int32_t* colours;
  int32_t* lineStyles;
  double* labelX;
  double* labelY;
  int32_t* tableGroups;
  int32_t* tableOrders;
};

// Both callers let a null calcModes through, because to them it means the form without modes. The
// exports that require the array test it themselves before they get here.
bool complete(const EntryArrays& a, bool withCalcModes) {
  return a.names != nullptr && a.kinds != nullptr && a.startStops != nullptr && a.endStops != nullptr &&
         (!withCalcModes || a.calcModes != nullptr) && a.colours != nullptr && a.lineStyles != nullptr &&
         a.labelX != nullptr && a.labelY != nullptr && a.tableGroups != nullptr && a.tableOrders != nullptr;
}

// Reads the caller's arrays into a list of entries and passes it to the library as a whole. A null
// calcModes is allowed and gives every entry mode 0.
int32_t putEntries(const int32_t* count, const EntryArrays& a) {
  if (count == nullptr || !complete(a, a.calcModes != nullptr)) return -1;
  // Bounds how far the arrays are read. If the capacity were 500, a count of 620 would give 500
  // and a count of -3 would give 0, which hands over an empty list.
  const int32_t n = std::max(0, std::min(*count, qx::dxfInfoCapacity()));
  // A label that is not placed carries its marker; every other position lies
  // within reach as its "%ATRI" field holds it.
  static constexpr double kNotPlaced[] = {qx::kLabelNotPlaced};
  constexpr int kLabelField = qxexports::kLongRealField;
  // All n labels are tested on both axes before an entry is built, so a single position out of
  // reach refuses the whole list. The marker is let through as it stands, since it is not a
  // position.
  if (!qxexports::realsInReach(
          qxexports::MarkedReals{std::span(a.labelX, std::size_t(n)), kNotPlaced, kLabelField},
          qxexports::MarkedReals{std::span(a.labelY, std::size_t(n)), kNotPlaced, kLabelField}))
    return -1;
  std::vector<qx::DrawingEntry> entries(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    qx::DrawingEntry& e = entries[std::size_t(k)];
    // The name goes through nameArgument from its fixed 5-byte place, the same way as the two
    // stops below.
    e.name = qx::Text5(qx::nameArgument(a.names + kName * k));
    e.kind = a.kinds[k];
    e.startStop = qx::Text5(qx::nameArgument(a.startStops + kName * k));
    e.endStop = qx::Text5(qx::nameArgument(a.endStops + kName * k));
    e.calcMode = a.calcModes != nullptr ? a.calcModes[k] : 0;
    e.colour = a.colours[k];
    e.lineStyle = a.lineStyles[k];
    e.labelX = a.labelX[k];
    e.labelY = a.labelY[k];
    e.tableGroup = a.tableGroups[k];
    e.tableOrder = a.tableOrders[k];
  }
  const int32_t result = qx::PUTDXFINFO250(entries);
  // A count above the capacity still hands over the entries that fit, and -1 then tells the caller
  // that the rest were left out. In the example of 620 against 500, the first 500 go to the
  // library and the result is -1 even if the library reported success.
  return *count > n ? -1 : result;
}

// The count is output only: its incoming value is never read, so it can't limit what is written.
// The caller's arrays must have room for all stored entries. A null calcModes skips just that
// column.
int32_t getEntries(int32_t* count, const EntryArrays& a) {
  if (count == nullptr || !complete(a, false)) return -1;
  const std::vector<qx::DrawingEntry> entries = qx::GETDXFINFO250();
  *count = int32_t(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const qx::DrawingEntry& e = entries[k];
    std::memcpy(a.names + kName * k, e.name.bytes.data(), kName);
    a.kinds[k] = e.kind;
    std::memcpy(a.startStops + kName * k, e.startStop.bytes.data(), kName);
    std::memcpy(a.endStops + kName * k, e.endStop.bytes.data(), kName);
    if (a.calcModes != nullptr) a.calcModes[k] = e.calcMode;
    a.colours[k] = e.colour;
    a.lineStyles[k] = e.lineStyle;
    a.labelX[k] = e.labelX;
    a.labelY[k] = e.labelY;
    a.tableGroups[k] = e.tableGroup;
    a.tableOrders[k] = e.tableOrder;
  }
  return 0;
}

// Writes exactly 5 bytes and no terminating zero, so names can be placed side by side in one
// buffer, as the table heads are.
void copyName(char* to, const qx::Text5& name) { std::memcpy(to, name.bytes.data(), kName); }

}  // namespace

QX_EXPORT int32_t CALCLINECATEGORY(int32_t* mode) try {
  QX_NEEDS_START(-1);
  return mode == nullptr ? -1 : qx::CALCLINECATEGORY(*mode);
} QX_GUARD

QX_EXPORT int32_t PUTLINEDRAWMODE(int32_t* lineMode, int32_t* crossMode) try {
  QX_NEEDS_START(-1);
  if (lineMode == nullptr || crossMode == nullptr) return -1;
  return qx::PUTLINEDRAWMODE(*lineMode, *crossMode);
} QX_GUARD

QX_EXPORT int32_t GETLINEDRAWMODE(int32_t* lineMode, int32_t* crossMode) try {
  QX_NEEDS_START(-1);
  if (lineMode == nullptr || crossMode == nullptr) return -1;
  return qx::GETLINEDRAWMODE(*lineMode, *crossMode);
} QX_GUARD

QX_EXPORT int32_t PUTIMAGEVIEWFLAGS(int32_t* flags, const char* prefixes, double* sizes) try {
  QX_NEEDS_START(-1);
  if (flags == nullptr || prefixes == nullptr || sizes == nullptr) return -1;
  // Exactly three sizes are read, in the order joint mark, interval mark, leader length; the
  // getter writes them back in the same order.
  if (!qxexports::realsInReach(qxexports::FieldReals{qxexports::kShortRealField, std::span(sizes, 3)})) return -1;
  qx::ImageViewFlags f;
  f.flags = *flags;
  // The explicit lengths matter because the two prefixes share a buffer with nothing between them:
  // bytes 0 to 9 are for lines and 10 to 19 for crosses. A view made from the pointer alone would
  // run on until it met a zero byte.
  f.linePrefix = qx::FixedText<kPrefix>(std::string_view(prefixes, kPrefix));
  f.crossPrefix = qx::FixedText<kPrefix>(std::string_view(prefixes + kPrefix, kPrefix));
  f.jointMarkSize = sizes[0];
  f.intervalMarkSize = sizes[1];
  f.leaderLength = sizes[2];
  return qx::PUTIMAGEVIEWFLAGS(f);
} QX_GUARD

QX_EXPORT int32_t GETIMAGEVIEWFLAGS(int32_t* flags, char* prefixes, double* sizes) try {
  QX_NEEDS_START(-1);
  if (flags == nullptr || prefixes == nullptr || sizes == nullptr) return -1;
  qx::ImageViewFlags f;
  qx::GETIMAGEVIEWFLAGS(f);
  *flags = f.flags;
  // Both prefixes are written at full width, so the caller needs 20 bytes, plus its own terminator
  // if it treats them as text.
  std::memcpy(prefixes, f.linePrefix.bytes.data(), kPrefix);
  std::memcpy(prefixes + kPrefix, f.crossPrefix.bytes.data(), kPrefix);
  sizes[0] = f.jointMarkSize;
  sizes[1] = f.intervalMarkSize;
  sizes[2] = f.leaderLength;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTDXFINFO250(int32_t* count, const char* names, const int32_t* kinds, const char* startStops,
                                const char* endStops, const int32_t* calcModes, const int32_t* colours,
                                const int32_t* lineStyles, const double* labelX, const double* labelY,
                                const int32_t* tableGroups, const int32_t* tableOrders) try {
  QX_NEEDS_START(-1);
  // Has to be tested here: putEntries would take the null for the form without modes and store
  // mode 0 in every entry instead of refusing the call.
  if (calcModes == nullptr) return -1;
  // The casts only fit the const arrays to the shared struct.
  return putEntries(count, {const_cast<char*>(names), const_cast<int32_t*>(kinds), const_cast<char*>(startStops),
                            const_cast<char*>(endStops), const_cast<int32_t*>(calcModes),
                            const_cast<int32_t*>(colours), const_cast<int32_t*>(lineStyles),
                            const_cast<double*>(labelX), const_cast<double*>(labelY),
                            const_cast<int32_t*>(tableGroups), const_cast<int32_t*>(tableOrders)});
} QX_GUARD

QX_EXPORT int32_t GETDXFINFO250(int32_t* count, char* names, int32_t* kinds, char* startStops, char* endStops,
                                int32_t* calcModes, int32_t* colours, int32_t* lineStyles, double* labelX,
                                double* labelY, int32_t* tableGroups, int32_t* tableOrders) try {
  QX_NEEDS_START(-1);
  // Tested here for the same reason as in the put: getEntries would leave the modes out and still
  // return 0.
  if (calcModes == nullptr) return -1;
  return getEntries(count, {names, kinds, startStops, endStops, calcModes, colours, lineStyles, labelX, labelY,
                            tableGroups, tableOrders});
} QX_GUARD

QX_EXPORT int32_t PUTDXFINFO(int32_t* count, const char* names, const int32_t* kinds, const char* startStops,
                             const char* endStops, const int32_t* colours, const int32_t* lineStyles,
                             const double* labelX, const double* labelY, const int32_t* tableGroups,
                             const int32_t* tableOrders) try {
  QX_NEEDS_START(-1);
  // The null in the fifth place selects the form without modes. The list replaces nothing
  // selectively here: modes are passed as 0, not looked up from entries stored earlier.
  return putEntries(count, {const_cast<char*>(names), const_cast<int32_t*>(kinds), const_cast<char*>(startStops),
                            const_cast<char*>(endStops), nullptr, const_cast<int32_t*>(colours),
                            const_cast<int32_t*>(lineStyles), const_cast<double*>(labelX),
                            const_cast<double*>(labelY), const_cast<int32_t*>(tableGroups),
                            const_cast<int32_t*>(tableOrders)});
} QX_GUARD

QX_EXPORT int32_t GETDXFINFO(int32_t* count, char* names, int32_t* kinds, char* startStops, char* endStops,
                             int32_t* colours, int32_t* lineStyles, double* labelX, double* labelY,
                             int32_t* tableGroups, int32_t* tableOrders) try {
  QX_NEEDS_START(-1);
  // The entries are the same ones GETDXFINFO250 reports; just the mode of each is not handed back.
  return getEntries(count, {names, kinds, startStops, endStops, nullptr, colours, lineStyles, labelX, labelY,
                            tableGroups, tableOrders});
} QX_GUARD

QX_EXPORT int32_t PUTDXFINFO330(int32_t* count, const char* names, const int32_t* tableGroups,
                                const int32_t* tableOrders) try {
  QX_NEEDS_START(-1);
  if (count == nullptr || names == nullptr || tableGroups == nullptr || tableOrders == nullptr) return -1;
  // Stricter than putEntries: a negative count or one above the capacity is refused with a
  // message, and no entries are handed over, not even those that would fit.
  if (!qxexports::countArgument(*count, qx::dxfInfoCapacity(), "ライン・クロス数")) return -1;
  // The three lists are matched by index, so each pass of the loop must add exactly one element to
  // each of them.
  std::vector<qx::Text5> given;
  std::vector<int32_t> groups, orders;
  for (int32_t k = 0; k < *count; ++k) {
    given.emplace_back(qx::nameArgument(names + kName * k));
    groups.push_back(tableGroups[k]);
    orders.push_back(tableOrders[k]);
  }
  return qx::PUTDXFINFO330(given, groups, orders);
} QX_GUARD

QX_EXPORT int32_t PUTDXFFIGINFO(const char* originLine, const char* originCross, const char* directionLine,
                                const char* directionCross, double* scale, int32_t* heightSwitch,
                                int32_t* planSwitch) try {
  QX_NEEDS_START(-1);
  if (originLine == nullptr || originCross == nullptr || directionLine == nullptr || directionCross == nullptr ||
      scale == nullptr || heightSwitch == nullptr || planSwitch == nullptr)
    return -1;
  // The scale is the only real in the figure settings, and it is tested against the long field
  // before the record is filled.
  if (!qxexports::realsInReach(qxexports::FieldReals{qxexports::kLongRealField, *scale})) return -1;
  qx::DxfFigureInfo f;
  f.originLine = qx::Text5(qx::nameArgument(originLine));
  f.originCross = qx::Text5(qx::nameArgument(originCross));
  f.directionLine = qx::Text5(qx::nameArgument(directionLine));
  f.directionCross = qx::Text5(qx::nameArgument(directionCross));
  f.scale = *scale;
  f.heightSwitch = *heightSwitch;
  f.planSwitch = *planSwitch;
  return qx::PUTDXFFIGINFO(f);
} QX_GUARD

QX_EXPORT int32_t GETDXFFIGINFO(char* originLine, char* originCross, char* directionLine, char* directionCross,
                                double* scale, int32_t* heightSwitch, int32_t* planSwitch) try {
  QX_NEEDS_START(-1);
  if (originLine == nullptr || originCross == nullptr || directionLine == nullptr || directionCross == nullptr ||
      scale == nullptr || heightSwitch == nullptr || planSwitch == nullptr)
    return -1;
  // A reference to the current settings, not a request to the library, so the values are those in
  // force at the time of the call. It must stay read-only here, or the stored figure would change.
  const qx::DxfFigureInfo& f = qx::drawingSettings().figure;
  copyName(originLine, f.originLine);
  copyName(originCross, f.originCross);
  copyName(directionLine, f.directionLine);
  copyName(directionCross, f.directionCross);
  *scale = f.scale;
  *heightSwitch = f.heightSwitch;
  *planSwitch = f.planSwitch;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTDXFTBLINFO(int32_t* groupCount, const int32_t* itemCounts, const int32_t* items,
                                const char* heads, const double* cellSizes, const double* textSizes,
                                int32_t* tableForm, int32_t* afterTransform, int32_t* decimals,
                                int32_t* tableSwitch) try {
  QX_NEEDS_START(-1);
  if (groupCount == nullptr || itemCounts == nullptr || items == nullptr || heads == nullptr ||
      cellSizes == nullptr || textSizes == nullptr || tableForm == nullptr || afterTransform == nullptr ||
      decimals == nullptr || tableSwitch == nullptr)
    return -1;
  // Both size arrays are tested in full, kTableSizes entries each, before the record is built.
  if (!qxexports::realsInReach(qxexports::FieldReals{qxexports::kShortRealField, std::span(cellSizes, qx::kTableSizes)},
                               qxexports::FieldReals{qxexports::kShortRealField, std::span(textSizes, qx::kTableSizes)}))
    return -1;
  qx::DxfTableInfo t;
  t.groupCount = *groupCount;
  // Every group row is read, whatever groupCount says, so the caller's arrays must be full size
  // even when fewer groups are in use.
  for (int g = 0; g < qx::kTableGroups; ++g) {
    t.itemCount[std::size_t(g)] = itemCounts[g];
    // The caller's items form one flat array, group after group: item i of group g is at g *
    // kTableItems + i. If a group had 8 items, item 3 of group 2 would be at 19. GETDXFTBLINFO
    // uses the same layout, and the two must change together.
    for (int i = 0; i < qx::kTableItems; ++i) t.items[std::size_t(g)][std::size_t(i)] = items[g * qx::kTableItems + i];
  }
  // Heads belong to the item slot and not to a group, so there is one run of kTableItems names, 5
  // bytes each.
  for (int i = 0; i < qx::kTableItems; ++i) t.heads[std::size_t(i)] = qx::Text5(qx::nameArgument(heads + kName * i));
  for (int k = 0; k < qx::kTableSizes; ++k) {
    t.cellSize[std::size_t(k)] = cellSizes[k];
    t.textSize[std::size_t(k)] = textSizes[k];
  }
  t.tableForm = *tableForm;
  t.afterTransform = *afterTransform;
  t.decimals = *decimals;
  t.tableSwitch = *tableSwitch;
  return qx::PUTDXFTBLINFO(t);
} QX_GUARD

QX_EXPORT int32_t GETDXFTBLINFO(int32_t* groupCount, int32_t* itemCounts, int32_t* items, char* heads,
                                double* cellSizes, double* textSizes, int32_t* tableForm, int32_t* afterTransform,
                                int32_t* decimals, int32_t* tableSwitch) try {
  QX_NEEDS_START(-1);
  if (groupCount == nullptr || itemCounts == nullptr || items == nullptr || heads == nullptr ||
      cellSizes == nullptr || textSizes == nullptr || tableForm == nullptr || afterTransform == nullptr ||
      decimals == nullptr || tableSwitch == nullptr)
    return -1;
  const qx::DxfTableInfo& t = qx::drawingSettings().table;
  *groupCount = t.groupCount;
  // All groups and items are written, not only the first groupCount groups, so the caller needs
  // the same full-size arrays as for PUTDXFTBLINFO.
  for (int g = 0; g < qx::kTableGroups; ++g) {
    itemCounts[g] = t.itemCount[std::size_t(g)];
    for (int i = 0; i < qx::kTableItems; ++i) items[g * qx::kTableItems + i] = t.items[std::size_t(g)][std::size_t(i)];
  }
  for (int i = 0; i < qx::kTableItems; ++i) copyName(heads + kName * i, t.heads[std::size_t(i)]);
  for (int k = 0; k < qx::kTableSizes; ++k) {
    cellSizes[k] = t.cellSize[std::size_t(k)];
    textSizes[k] = t.textSize[std::size_t(k)];
  }
  *tableForm = t.tableForm;
  *afterTransform = t.afterTransform;
  *decimals = t.decimals;
  *tableSwitch = t.tableSwitch;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTINITDATA(const double* reals, const int32_t* flags) try {
  QX_NEEDS_START(-1);
  if (reals == nullptr || flags == nullptr) return -1;
  // The caller's reals are one run of twice kTableSizes entries, and all of them must be in reach
  // for the call to go on.
  if (!qxexports::realsInReach(qxexports::FieldReals{qxexports::kShortRealField, std::span(reals, 2 * qx::kTableSizes)}))
    return -1;
  std::array<double, 2 * qx::kTableSizes> r{};
  std::copy_n(reals, r.size(), r.begin());
  // Exactly two flags are read, and they are passed on in the order given.
  return qx::PUTINITDATA(r, {flags[0], flags[1]});
} QX_GUARD

QX_EXPORT int32_t PUTDXFLAYOUT(double* viewCentreX, double* viewCentreY, double* modelCentreX, double* modelCentreY,
                               double* angle, const double* tableX, const double* tableY, double* paperWidth,
                               double* paperHeight) try {
  QX_NEEDS_START(-1);
  if (viewCentreX == nullptr || viewCentreY == nullptr || modelCentreX == nullptr || modelCentreY == nullptr ||
      angle == nullptr || tableX == nullptr || tableY == nullptr || paperWidth == nullptr || paperHeight == nullptr)
    return -1;
  qx::DxfLayout layout;
  layout.viewCentreX = *viewCentreX;
  layout.viewCentreY = *viewCentreY;
  layout.modelCentreX = *modelCentreX;
  layout.modelCentreY = *modelCentreY;
  layout.angle = *angle;
  layout.paperWidth = *paperWidth;
  layout.paperHeight = *paperHeight;
  // One position for each of the maxbg blocks and one more for the basic block: a limit of 20
  // makes 21 slots.
  const std::size_t slots = std::size_t(qx::sizeLimits().maxbg) + 1;
  // The table positions of the blocks there are, the basic block first, are stored.
  const std::size_t blocks = std::min(slots, qx::GETALLBRIG().size());
  const std::array<double, 7> reals = {layout.viewCentreX, layout.viewCentreY, layout.modelCentreX, layout.modelCentreY,
                                       layout.angle,       layout.paperWidth,  layout.paperHeight};
  constexpr int kLayoutField = qxexports::kLongRealField;
  // Only the positions of existing blocks are tested, together with the seven single reals. With 3
  // blocks and 21 slots, the first 3 entries of each array count, and whatever the caller left in
  // the other 18 can't refuse the call.
  if (!qxexports::realsInReach(qxexports::FieldReals{kLayoutField, reals},
                               qxexports::FieldReals{kLayoutField, std::span(tableX, blocks)},
                               qxexports::FieldReals{kLayoutField, std::span(tableY, blocks)}))
    return -1;
  // The full slot count is copied, beyond the tested part, so both arrays must hold maxbg + 1
  // entries however few blocks there are.
  return qx::PUTDXFLAYOUT(layout, std::vector<double>(tableX, tableX + slots),
                          std::vector<double>(tableY, tableY + slots));
} QX_GUARD

QX_EXPORT int32_t GETDXFLAYOUT(double* viewCentreX, double* viewCentreY, double* modelCentreX, double* modelCentreY,
                               double* angle, double* tableX, double* tableY, double* paperWidth,
                               double* paperHeight) try {
  QX_NEEDS_START(-1);
  if (viewCentreX == nullptr || viewCentreY == nullptr || modelCentreX == nullptr || modelCentreY == nullptr ||
      angle == nullptr || tableX == nullptr || tableY == nullptr || paperWidth == nullptr || paperHeight == nullptr)
    return -1;
  std::vector<double> x, y;
  // The layout comes back as the result, while the table positions are filled into the two lists.
  const qx::DxfLayout layout = qx::GETDXFLAYOUT(x, y);
  *viewCentreX = layout.viewCentreX;
  *viewCentreY = layout.viewCentreY;
  *modelCentreX = layout.modelCentreX;
  *modelCentreY = layout.modelCentreY;
  *angle = layout.angle;
  *paperWidth = layout.paperWidth;
  *paperHeight = layout.paperHeight;
  // As many positions are written as the library returned, and that number is not reported to the
  // caller, whose arrays must have room for all of them.
  std::copy(x.begin(), x.end(), tableX);
  std::copy(y.begin(), y.end(), tableY);
  return 0;
} QX_GUARD
