// The leveling-concrete item of the current block and its computed heights.
#include <algorithm>
#include <cstring>
#include <span>

#include "bridge/leveling.h"
#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "store/leveling_items.h"
#include "base/name_argument.h"

namespace {

// Moves the leveling item between 21 loose caller arguments and one LevelingItem, and hands out
// the six tables computed from it. PlaneArguments bundles the pointers so that itemOf, which reads
// them, and give, which writes them, share one layout. Storing and deleting take the same path
// into the store: a condition count of -1 in an otherwise default item stands for deletion. The
// print switches can be changed alone by reading the item, replacing them and storing it again.
constexpr std::size_t kName = 5;

// The pointers of the 21 fields, for reading and writing alike.
template <class Char, class Int, class Real>
struct PlaneArguments {
  // Two names, as in axisCrosses.
  Char* axisLines;
  Char* axisCrosses;
  Int* rangeCount;
  // Ten names, two for each of five ranges: range r has slots 2 * r and 2 * r + 1. The crosses
  // follow the same order.
  Char* rangeLines;
  Char* rangeCrosses;
  // One value per range, five in all, as in minimum.
  Real* pavement;
  Real* minimum;
  Int* conditionCount;
  // One entry per condition, three in all, as in values1 and values2.
  Int* kinds;
  // Four separate buffers, each with one name for each of the three conditions.
  Char* names[4];
  Real* values1;
  Real* values2;
  // Six entries. They are the one output that give writes even when no item exists.
  Int* switches;
  Int* camberSwitch;
  Int* camberFormula;
  Int* camberCount;
  // Three names, matched by index with the three camberValues.
  Char* camberCrosses;
  Real* camberValues;

  // Checks the counts and single switches as well as the arrays, because itemOf dereferences them
  // without a further test.
  bool complete() const {
    for (Char* n : names)
      if (n == nullptr) return false;
    return axisLines && axisCrosses && rangeCount && rangeLines && rangeCrosses && pavement && minimum &&
           conditionCount && kinds && values1 && values2 && switches && camberSwitch && camberFormula &&
           camberCount && camberCrosses && camberValues;
  }
};

// Slot k starts at byte 5 * k, so slot 3 covers bytes 15 to 19.
std::string nameAt(const char* slots, std::size_t k) { return qx::nameArgument(slots + kName * k); }
// Copies five bytes whatever the length of the string, so the name must already be filled out to
// five characters.
void putName(char* slots, std::size_t k, const std::string& name) { std::memcpy(slots + kName * k, name.data(), kName); }

// Reads the arrays at their full extent and not by the counts. Even with one range the caller must
// supply ten range names, five pavement values and three entries in every condition and camber
// array.
qx::LevelingItem itemOf(const PlaneArguments<const char, const int32_t, const double>& a) {
  qx::LevelingItem item;
  for (std::size_t k = 0; k < 2; ++k) {
    item.axisLine[k] = nameAt(a.axisLines, k);
    item.axisCross[k] = nameAt(a.axisCrosses, k);
  }
  item.rangeCount = *a.rangeCount;
  for (std::size_t r = 0; r < 5; ++r) {
    for (std::size_t s = 0; s < 2; ++s) {
      // Range r = 3 with s = 1 reads slot 7, which is bytes 35 to 39.
      item.rangeLine[r][s] = nameAt(a.rangeLines, 2 * r + s);
      item.rangeCross[r][s] = nameAt(a.rangeCrosses, 2 * r + s);
    }
    item.pavement[r] = a.pavement[r];
    item.minimum[r] = a.minimum[r];
  }
  item.conditionCount = *a.conditionCount;
  for (std::size_t c = 0; c < 3; ++c) {
    item.conditionKind[c] = a.kinds[c];
    // The item is indexed by name column first and condition second, matching the caller's four
    // buffers.
    for (std::size_t n = 0; n < 4; ++n) item.conditionName[n][c] = nameAt(a.names[n], c);
    // values1 is the thickness and values2 the gradient; give uses the same pairing on the way
    // out.
    item.thickness[c] = a.values1[c];
    item.gradient[c] = a.values2[c];
    item.camberCross[c] = nameAt(a.camberCrosses, c);
    item.camberValue[c] = a.camberValues[c];
  }
  std::copy(a.switches, a.switches + 6, item.outputSwitch.begin());
  item.camberSwitch = *a.camberSwitch;
  item.camberFormula = *a.camberFormula;
  item.camberCount = *a.camberCount;
  return item;
}

// Writes the fields of the item (without the item: the switches alone).
void give(const qx::LevelingItem& item, bool found, const PlaneArguments<char, int32_t, double>& a) {
  // The switches come before the test for an item because the caller gets them in both cases.
  std::copy(item.outputSwitch.begin(), item.outputSwitch.end(), a.switches);
  if (!found) return;
  for (std::size_t k = 0; k < 2; ++k) {
    putName(a.axisLines, k, item.axisLine[k]);
    putName(a.axisCrosses, k, item.axisCross[k]);
  }
  *a.rangeCount = item.rangeCount;
  // Only the ranges in use are written, in contrast to itemOf, which reads all five. Later entries
  // keep the caller's contents, and the same holds for conditions and camber points.
  for (std::size_t r = 0; r < std::size_t(item.rangeCount); ++r) {
    for (std::size_t s = 0; s < 2; ++s) {
      putName(a.rangeLines, 2 * r + s, item.rangeLine[r][s]);
      putName(a.rangeCrosses, 2 * r + s, item.rangeCross[r][s]);
    }
    a.pavement[r] = item.pavement[r];
    a.minimum[r] = item.minimum[r];
  }
  *a.conditionCount = item.conditionCount;
  for (std::size_t c = 0; c < std::size_t(item.conditionCount); ++c) {
    a.kinds[c] = item.conditionKind[c];
    for (std::size_t n = 0; n < 4; ++n) putName(a.names[n], c, item.conditionName[n][c]);
    a.values1[c] = item.thickness[c];
    a.values2[c] = item.gradient[c];
  }
  *a.camberSwitch = item.camberSwitch;
  *a.camberFormula = item.camberFormula;
  *a.camberCount = item.camberCount;
  // The caller receives the camber count as stored, but the loop stays within the three slots: a
  // count of 5 writes three points, a negative one none.
  for (std::size_t c = 0; c < std::size_t(std::clamp(item.camberCount, 0, 3)); ++c) {
    putName(a.camberCrosses, c, item.camberCross[c]);
    a.camberValues[c] = item.camberValue[c];
  }
}

}  // namespace

QX_EXPORT int32_t GETPLANE(char* axisLines, char* axisCrosses, int32_t* rangeCount, char* rangeLines,
                           char* rangeCrosses, double* pavement, double* minimum, int32_t* conditionCount,
                           int32_t* kinds, char* names1, char* names2, char* names3, char* names4, double* values1,
                           double* values2, int32_t* switches, int32_t* camberSwitch, int32_t* camberFormula,
                           int32_t* camberCount, char* camberCrosses, double* camberValues) try {
  QX_NEEDS_START(-1);
  const PlaneArguments<char, int32_t, double> a{axisLines,     axisCrosses,  rangeCount,   rangeLines,
                                                rangeCrosses,  pavement,     minimum,      conditionCount,
                                                kinds,         {names1, names2, names3, names4},
                                                values1,       values2,      switches,     camberSwitch,
                                                camberFormula, camberCount,  camberCrosses, camberValues};
  if (!a.complete()) return -1;
  qx::LevelingItem item;
  bool found = false;
  // A result of 0 does not mean that an item exists; found says so separately, and give depends on
  // it.
  const int32_t result = qx::getLevelingItem(item, found);
  if (result != 0) return result;
  give(item, found, a);
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTPLANE(const char* axisLines, const char* axisCrosses, const int32_t* rangeCount,
                           const char* rangeLines, const char* rangeCrosses, const double* pavement,
                           const double* minimum, const int32_t* conditionCount, const int32_t* kinds,
                           const char* names1, const char* names2, const char* names3, const char* names4,
                           const double* values1, const double* values2, const int32_t* switches,
                           const int32_t* camberSwitch, const int32_t* camberFormula, const int32_t* camberCount,
                           const char* camberCrosses, const double* camberValues) try {
  QX_NEEDS_START(-1);
  const PlaneArguments<const char, const int32_t, const double> a{
      axisLines, axisCrosses, rangeCount,   rangeLines,    rangeCrosses, pavement,      minimum,
      conditionCount, kinds,  {names1, names2, names3, names4},          values1,       values2,
      switches,  camberSwitch, camberFormula, camberCount, camberCrosses, camberValues};
  // A negative condition count is a request to delete. It is handled before the completeness test,
  // so the other pointers may be null in that case.
  if (conditionCount != nullptr && *conditionCount < 0) {
    qx::LevelingItem item;
    item.conditionCount = -1;
    return qx::putLevelingItem(item);
  }
  if (!a.complete()) return -1;
  const qx::LevelingItem item = itemOf(a);
  // The reals of the ranges, conditions and camber points that are stored.
  const auto first = [](const auto& values, int32_t count) {
    // Limits the count to the size of the array: for the five pavement values a count of 7 gives 5
    // and a count of -1 gives 0. Entries past the count are not checked, although itemOf has
    // copied them.
    return std::span<const double>(values.data(), std::size_t(std::clamp<int32_t>(count, 0, int32_t(values.size()))));
  };
  if (!qxexports::realsInReach(first(item.pavement, item.rangeCount), first(item.minimum, item.rangeCount),
                              first(item.thickness, item.conditionCount), first(item.gradient, item.conditionCount),
                              first(item.camberValue, item.camberCount)))
    return -1;
  return qx::putLevelingItem(item);
} QX_GUARD

QX_EXPORT int32_t DELPLANE(void) try {
  QX_NEEDS_START(-1);
  qx::LevelingItem item;
  // The same mark that PUTPLANE sets for a negative condition count.
  item.conditionCount = -1;
  return qx::putLevelingItem(item);
} QX_GUARD

QX_EXPORT int32_t PUTPLANEPRINTCON(const int32_t* switches) try {
  QX_NEEDS_START(-1);
  if (switches == nullptr) return -1;
  qx::LevelingItem item;
  bool found = false;
  const int32_t result = qx::getLevelingItem(item, found);
  if (result != 0) return result;
  // Switches cannot be stored without an item to hold them, so a missing item is an error here,
  // while GETPLANE accepts it.
  if (!found) return -1;
  // The items as they are stored are no change: the store would rewrite the
  // cards behind their references and the data set would differ for nothing.
  if (std::equal(switches, switches + 6, item.outputSwitch.begin())) return 0;
  // The other fields go back just as they were read, so this changes the switches and nothing else
  // in the item.
  std::copy(switches, switches + 6, item.outputSwitch.begin());
  return qx::putLevelingItem(item);
} QX_GUARD

QX_EXPORT int32_t CALCPLANE(double* gradients, int32_t* lineCount, int32_t* crossCount, char* lineNames,
                            char* crossNames, int32_t* provisionalThickness, int32_t* camberCorrection,
                            int32_t* thickness, int32_t* roadHeight, int32_t* provisionalSurface,
                            int32_t* girderSurface) try {
  QX_NEEDS_START(-1);
  // The order of this list must match the order of the tables in result.values, since the copy
  // below pairs them by index.
  int32_t* tables[6] = {provisionalThickness, camberCorrection, thickness, roadHeight, provisionalSurface,
                        girderSurface};
  if (gradients == nullptr || lineCount == nullptr || crossCount == nullptr || lineNames == nullptr ||
      crossNames == nullptr || std::find(std::begin(tables), std::end(tables), nullptr) != std::end(tables))
    return -1;
  qx::PlaneTables result;
  const int32_t status = qx::calcPlane(result);
  if (status != 0) return status;
  gradients[0] = result.longitudinal;
  gradients[1] = result.transverse;
  const std::size_t nL = result.lines.size(), nC = result.crosses.size();
  *lineCount = int32_t(nL);
  *crossCount = int32_t(nC);
  for (std::size_t i = 0; i < nL; ++i) putName(lineNames, i, result.lines[i]);
  for (std::size_t j = 0; j < nC; ++j) putName(crossNames, j, result.crosses[j]);
  // maxln rows per cross column.
  const std::size_t rows = std::size_t(qx::sizeLimits().maxln);
  // The source is packed with nL rows per cross, the caller's table is spaced by maxln. With nL =
  // 3 and maxln = 20, line i = 2 of cross j = 1 is read at 5 and written at 22. Cells between nL
  // and maxln keep their old contents.
  for (std::size_t n = 0; n < 6; ++n)
    for (std::size_t j = 0; j < nC; ++j)
      for (std::size_t i = 0; i < nL; ++i) tables[n][j * rows + i] = result.values[n][j * nL + i];
  return 0;
} QX_GUARD
