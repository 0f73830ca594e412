#pragma once
// The distance from a point to a line sampled as chords between its points
// (any point type with x and y).
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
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

namespace qxtest {

// The chords of a sampled line by the square cells of `cell` metres that
// their bounding boxes touch: the distance from a point to the line, where
// it is less than a cell, from the chords of the point's cell and its
// neighbours (1e300 where none lies there).
template <typename P>
class ChordIndex {
 public:
  ChordIndex(const std::vector<P>& points, double cell) : points_(points), cell_(cell) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const P& a = points[i];
      const P& b = points[i + 1];
      for (long cx = key(std::min(a.x, b.x)); cx <= key(std::max(a.x, b.x)); ++cx)
        for (long cy = key(std::min(a.y, b.y)); cy <= key(std::max(a.y, b.y)); ++cy) cells_[{cx, cy}].push_back(i);
    }
  }
  double distance(const P& p) const {
    double nearest = points_.size() == 1 ? std::hypot(p.x - points_[0].x, p.y - points_[0].y) : 1e300;
    for (long cx = key(p.x) - 1; cx <= key(p.x) + 1; ++cx) {
      for (long cy = key(p.y) - 1; cy <= key(p.y) + 1; ++cy) {
        const auto found = cells_.find({cx, cy});
        if (found == cells_.end()) continue;
        for (const std::size_t i : found->second)
          nearest = std::min(nearest, distanceToChords(p, std::vector<P>{points_[i], points_[i + 1]}));
      }
    }
    return nearest;
  }

 private:
  long key(double v) const { return long(std::floor(v / cell_)); }
  const std::vector<P>& points_;
  double cell_;
  std::map<std::pair<long, long>, std::vector<std::size_t>> cells_;
};

}  // namespace qxtest
