#pragma once
// A judgement range of the leveling concrete over the points there are.
// Where a line of the range misses one of its crosses, the range cannot be
// the band between its two lines or the grid of its cells: it runs instead,
// band by band between neighbouring crosses, over the points its lines do
// have, each band cut into triangles.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/leveling_kernels.h"

namespace qx::leveling {

// A point of the range by its print line and print cross positions.
struct RangeCorner {
  int32_t line = 0;
  int32_t cross = 0;
};
// A triangle of the range, its corners in the turn of the range's band (the
// first line along, the second line back), so that their signed areas add up
// to the band's.
using RangeTriangle = std::array<RangeCorner, 3>;

// The triangles of the range between print lines `first` and `second` (the
// lines between them by position lie inside it) over print crosses `lower`
// to `upper`; `there` tells whether a point exists. Between each two crosses
// that hold points of the range, the band runs from the points of the lower
// cross, first line to second, to those of the upper one; a cross without a
// point of the range is passed over.
std::vector<RangeTriangle> rangeTriangles(int32_t first, int32_t second, int32_t lower, int32_t upper,
                                          const std::function<bool(int32_t line, int32_t cross)>& there);

// Moments of the triangle X, Y in a frame, as POLARE gives them, and of the
// solid between 0 and the plane through its corners' Z, as POLMOM gives them
// for a band.
BandMoments triangleMoments(const double x[3], const double y[3], const double z[3], const PolygonFrame& frame);

}  // namespace qx::leveling
