#pragma once
// The leveling concrete of a bridge block: the girder surface under the road
// slab, taken as one plane per block (the provisional girder surface G),
// lowered by the girder camber w. Thickness always means road height less
// girder top: the provisional adjusting thickness is h - G, the adjusting
// thickness h - G - w.
//
// AVRCRD replays the block's conditions in the calculation pass; PLNSET fixes
// the plane after the block's steps and PLNTBL lists it. The height queries
// (RDSURF, CMBVAL, PLNPNT, PLNQRY) read the state of the last calculation and
// serve the list, the exports and the writers of other subsystems. The plane
// and the result records are those of a calculation whose result stage ran
// with the leveling-concrete list on (CALCCOORDINATE, WRITEFILELST 0 or 8):
// an ordinary recalculation of a change writes neither.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// Step of card code 65: marks the block as having leveling-concrete data and
// reads the block's PlaneConditions from the work stream.
void AVRCRD();

// Bridge axis, camber and plane of the block: status 0, or -1 after a message
// (the calculation pass then fails).
void PLNSET(int32_t& status);

// The leveling-concrete list of the block on the result listing.
void PLNTBL();

// Camber curve of the block from its camber conditions: 0, or -1 after a
// message of its own.
int32_t CMBSET();
// Camber value w at a point (global axes); flag 0, or -1 when the formula is
// unknown or the point lies beyond the camber circle (value 0 then).
double CMBVAL(double x, double y, int32_t& flag);

// The provisional girder surface G at a point. False when the point cannot be
// placed (the special method of conditions 7, 7, 8: no foot on the section
// line, a section that misses line 1 or line 2, no road height there); G is
// then 0.
bool RDSURF(int32_t line, double x, double y, double& g);

// A value that is not available (the haunch of a line without one, the
// leveling concrete of a block without it).
inline constexpr double kNoPlaneValue = 1e30;

// The 13 values at print line i and print cross k of the current block:
// X, Y, road height, local X and Y (global ones without an active
// transformation), road height, haunch thickness and girder top (1e30
// without a haunch on the line), adjusting thickness h - G - w, girder
// surface height G + w, provisional girder surface G, provisional adjusting
// thickness h - G and camber correction -w (these five 1e30 without
// leveling-concrete data, where G cannot be placed, or where the line does
// not meet the cross within its length).
using PlanePointValues = std::array<double, 13>;
// 0, or -1 (nothing written) when i or k lies outside the print lists.
int32_t PLNPNT(int32_t i, int32_t k, PlanePointValues& values);
// The same for a line and a cross by their 5-byte names; -1 when either name
// is unknown or not in the block's print lists.
int32_t PLNQRY(std::string_view line, std::string_view cross, PlanePointValues& values);

// Gradients of the provisional girder surface in percent: along the bridge
// axis and across it (positive to the left under mathematical axes).
void planeGradients(double& longitudinal, double& transverse);

}  // namespace qx

namespace qx {

// The leveling concrete of the current block for the GUI: the whole
// calculation is run first.
struct PlaneTables {
  double longitudinal = 0.0, transverse = 0.0;  // percent
  std::vector<std::string> lines, crosses;      // 5-byte names in selection order
  // Per table, entry (j - 1) x lines + i - 1 of line i and cross j, in
  // ten-thousandths: provisional adjusting thickness, camber correction,
  // adjusting thickness, road height, provisional girder surface, girder surface.
  // kNoPlanePoint in all six where the line does not meet the cross within
  // its length; in all but the road height where the girder surface of the
  // two-line method does not reach the point.
  std::array<std::vector<int32_t>, 6> values;
};
// The entry of a line and a cross that do not meet: below every value that
// planeTableValue gives.
inline constexpr int32_t kNoPlanePoint = std::numeric_limits<int32_t>::min();
// A value in ten-thousandths rounded half away from zero; false when it does
// not fit 32 bits (the value of a point that has none, 1e30, among them).
bool planeTableValue(double value, int32_t& tenThousandths);

// 0; -1 for a block that is not in the calculation (no message), a failed
// calculation, a block without conditions or a value beyond 32 bits (with a
// message).
int32_t calcPlane(PlaneTables& tables);

}  // namespace qx
