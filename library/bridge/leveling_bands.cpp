#include "bridge/leveling_bands.h"

#include <cmath>
#include <cstdlib>

namespace qx::leveling {

std::vector<RangeTriangle> rangeTriangles(int32_t first, int32_t second, int32_t lower, int32_t upper,
                                          const std::function<bool(int32_t line, int32_t cross)>& there) {
  const int32_t step = second >= first ? 1 : -1;
  // The points of a cross from the first line to the second.
  auto pointsAt = [&](int32_t cross) {
    std::vector<RangeCorner> points;
    for (int32_t line = first;; line += step) {
      if (there(line, cross)) points.push_back({line, cross});
      if (line == second) break;
    }
    return points;
  };
  // How far a line lies from the first: the lines of two crosses are merged
  // in this order.
  auto order = [&](const RangeCorner& c) { return std::abs(c.line - first); };

  std::vector<RangeTriangle> triangles;
  std::vector<RangeCorner> below;
  for (int32_t cross = lower; cross <= upper; ++cross) {
    std::vector<RangeCorner> above = pointsAt(cross);
    if (above.empty()) continue;
    if (!below.empty()) {
      // The band runs below[0], above[0] ... above[last], below[last] ...
      // below[1]. Walk both sides from the first line, each triangle taking
      // the next point of the side whose next line comes first; a line on
      // both sides makes a quadrilateral of two triangles.
      std::size_t a = 0, b = 0;
      while (a + 1 < below.size() || b + 1 < above.size()) {
        if (b + 1 < above.size() && (a + 1 == below.size() || order(above[b + 1]) <= order(below[a + 1]))) {
          triangles.push_back({below[a], above[b], above[b + 1]});
          ++b;
        } else {
          triangles.push_back({below[a], above[b], below[a + 1]});
          ++a;
        }
      }
    }
    below = std::move(above);
  }
  return triangles;
}

BandMoments triangleMoments(const double x[3], const double y[3], const double z[3], const PolygonFrame& frame) {
  PolygonMoments m;
  POLARE(frame, 3, x, y, m);
  BandMoments b;
  b.area = m.area;
  b.sv = m.sv;
  b.su = m.su;
  b.ivv = m.ivv;
  b.iuu = m.iuu;
  b.iuv = m.iuv;
  // Over a triangle, for f and Z linear, the integral of f Z is
  // A/12 (f1 Z1 + f2 Z2 + f3 Z3 + (f1 + f2 + f3)(Z1 + Z2 + Z3)).
  const double c = std::cos(frame.angle), s = std::sin(frame.angle);
  double u[3], v[3], sumU = 0.0, sumV = 0.0, sumZ = 0.0, uz = 0.0, vz = 0.0;
  for (int n = 0; n < 3; ++n) {
    const double dx = x[n] - frame.x0, dy = y[n] - frame.y0;
    u[n] = dx * c + dy * s;
    v[n] = -dx * s + dy * c;
    sumU += u[n];
    sumV += v[n];
    sumZ += z[n];
    uz += u[n] * z[n];
    vz += v[n] * z[n];
  }
  b.volume = m.area * sumZ / 3.0;
  b.suz = m.area / 12.0 * (uz + sumU * sumZ);
  b.svz = m.area / 12.0 * (vz + sumV * sumZ);
  return b;
}

}  // namespace qx::leveling
