/*
 * The constructor files each edge under every band of v that its widened range touches; inside()
 * then walks the edges of one band, summing signed crossings unless a near edge hands the decision
 * to WINDNG.
 */
#include "geometry/winding_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "geometry/leveling_kernels.h"

namespace qx {

WindingBands::WindingBands(std::vector<double> u, std::vector<double> v) : u_(std::move(u)), v_(std::move(v)) {
  const std::size_t n = u_.size();
  if (n == 0) return;
  low_ = *std::min_element(v_.begin(), v_.end()) - kNearBoundary;
  const double high = *std::max_element(v_.begin(), v_.end()) + kNearBoundary;
  // band() reads low_, width_ and the size of bands_, so all three must be set before the first
  // edge is filed.
  bands_.resize(n);
  width_ = (high - low_) / double(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = i + 1 == n ? 0 : i + 1;
    const std::size_t first = band(std::min(v_[i], v_[j]) - kNearBoundary);
    const std::size_t last = band(std::max(v_[i], v_[j]) + kNearBoundary);
    for (std::size_t b = first; b <= last; ++b) bands_[b].push_back(i);
  }
}

bool WindingBands::inside(double u, double v) const {
  const std::size_t n = u_.size();
  if (n == 0) return false;
  if (v < low_ || v > low_ + width_ * double(n)) return false;  // beyond every edge: no winding
  int winding = 0;
  for (std::size_t i : bands_[band(v)]) {
    const std::size_t j = i + 1 == n ? 0 : i + 1;
    const double ax = u_[i] - u, ay = v_[i] - v, bx = u_[j] - u, by = v_[j] - v;
    const double ex = bx - ax, ey = by - ay;
    const double length2 = ex * ex + ey * ey;
    // A zero-length edge (repeated point) takes t = 0, which avoids 0/0 and measures the distance
    // to that point.
    const double t = length2 > 0.0 ? std::clamp(-(ax * ex + ay * ey) / length2, 0.0, 1.0) : 0.0;
    const double dx = ax + t * ex, dy = ay + t * ey;
    if (dx * dx + dy * dy <= kNearBoundary * kNearBoundary) {
      double angle = 0.0;
      return WINDNG(u_.data(), v_.data(), int32_t(n), u, v, angle) == kInsidePolygon;
    }
    const double cross = ax * by - ay * bx;  // > 0: the point lies left of the edge
    // The half-open test counts a vertex level with the point once: of edges running v -1 to 0 and
    // 0 to 2, only the second can count.
    if (ay <= 0.0) {
      if (by > 0.0 && cross > 0.0) ++winding;
    } else if (by <= 0.0 && cross < 0.0) {
      --winding;
    }
  }
  return winding != 0;
}

std::size_t WindingBands::band(double v) const {
  if (!(width_ > 0.0)) return 0;
  const double b = std::floor((v - low_) / width_);
  // At the upper limit floor gives n, one past the end: with 4 bands, 4 becomes 3.
  return std::size_t(std::clamp(b, 0.0, double(bands_.size() - 1)));
}

}  // namespace qx
