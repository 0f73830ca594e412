#pragma once
// The crossing-point list of a block ("交点計算結果"): for every print cross
// the points of its in-range print lines, read back from the block's
// SequentialResults, in global and, under a coordinate transformation, in
// local coordinates.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine_tables.h"

namespace qx {

// Writes the list of the current block to the result listing.
void CRSLST();
// Writes one page header of the list: pass 1 global, 2 local coordinates.
void CRSHDR(int32_t pass);

// A 32-character text held in eight words (column `column` of the array).
std::string labelWords(const WordArray& words, int32_t column);
// The 32-character name of the cross-slope group `group` (blank when unknown).
std::string slopeGroupName(int32_t group);

// Decimals of the crossing lists by station display mode: 6 for modes 1
// and 6, 3 for mode 3, else 4.
int crossingDecimals(int32_t mode);
// The format of a point's row in the crossing lists: with the 16-character
// print name or with the 5-character line name, by decimals.
std::string crossingRowFormat(bool names, int decimals);
// The format of the column heading of the crossing lists (CP932): the
// caption of the label column (UTF-8) with the columns X to the angle after
// it, for 16-character print names or 5-character line names, by the
// station display mode; the station caption (A8) ends it.
std::string crossingHeadingFormat(std::string_view caption, bool names, int32_t mode);

// The passes of a crossing list: global, then local coordinates.
constexpr int32_t kGlobalPass = 1;
constexpr int32_t kLocalPass = 2;

// What every crossing list reads as it starts, and its passes: the global
// coordinates unless switch 3 is 1, the local ones under a coordinate
// transformation unless switch 4 is 1.
class CrossingListPasses {
 protected:
  CrossingListPasses();

  template <class Pass>
  void runPasses(Pass pass) const {
    if (t_.switches.contOption(3) != 1) pass(kGlobalPass);
    if (t_.transformation.state == 1 && t_.switches.contOption(4) != 1) pass(kLocalPass);
  }

  const EngineTables& t_;
  const PrintSelection& ps_;
  // Switch 11: how the points are labelled.
  const int32_t option_;
  const int32_t rows_;
};

// The values of a point's row, in the order of the columns.
struct CrossingRowValues {
  double x, y, height, gradient, lengthStep, lengthTotal, offsetStep, offset;
};
// A point's row in `format` (crossingRowFormat): the label, the values, the
// angle as degrees, minutes and seconds and the station text.
std::string crossingRow(const std::string& format, std::string_view label, const CrossingRowValues& values, double angle,
                        std::string_view station);
// The lines above the points of one cross (one transverse line): two blank
// lines, its title, the second half of its label at column `labelColumn`,
// the column heading in `headingFormat` with the station caption, a blank line.
void listCrossingHeader(const std::string& title, int labelColumn, std::string_view secondHalf,
                        const std::string& headingFormat);

}  // namespace qx
