#pragma once
// The distance from a point to a line sampled as chords between its points
// (any point type with x and y).
#include <algorithm>
#include <cmath>
#include <vector>

namespace qxtest {

template <typename P>
double distanceToChords(const P& p, const std::vector<P>& points) {
  if (points.size() == 1) return std::hypot(p.x - points[0].x, p.y - points[0].y);
  double nearest = 1e300;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const P& a = points[i];
    const P& b = points[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, chord = dx * dx + dy * dy;
    const double t = chord == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / chord, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return nearest;
}

}  // namespace qxtest
