// The banded inside test against WINDNG itself: the same decision for
// points inside, outside, on vertices and on edges of simple and of
// self-crossing polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/leveling_kernels.h"
#include "geometry/winding_bands.h"

namespace {

struct Polygon {
  const char* what;
  std::vector<double> u, v;
};

TEST(WindingBands, DecidesAsWindng) {
  std::vector<Polygon> polygons = {
      {"square", {0, 1, 1, 0}, {0, 0, 1, 1}},
      {"clockwise band", {0, 0, 40, 80, 80, 40}, {3.5, -3.5, -3.5, -3.5, 3.5, 3.5}},
      {"star crossing itself", {0, 4, -3, 3, -4}, {5, -4, 2, 2, -4}},
      {"flat", {0, 10, 20}, {0, 0, 0}},
  };
  // A skewed ring of 2 (9 + 12) points, as a range boundary of a curved road.
  Polygon ring{"ring", {}, {}};
  for (int k = 0; k < 42; ++k) {
    const double a = 2 * M_PI * k / 42;
    ring.u.push_back(50 * std::cos(a) + 3 * std::sin(3 * a));
    ring.v.push_back(20 * std::sin(a));
  }
  polygons.push_back(ring);

  std::mt19937 random(26);
  for (const Polygon& p : polygons) {
    SCOPED_TRACE(p.what);
    const qx::WindingBands bands(p.u, p.v);
    const int32_t n = int32_t(p.u.size());
    auto same = [&](double u, double v) {
      double angle = 0.0;
      const bool windng = qx::WINDNG(p.u.data(), p.v.data(), n, u, v, angle) == qx::kInsidePolygon;
      EXPECT_EQ(bands.inside(u, v), windng) << u << " " << v;
    };
    const double lowU = *std::min_element(p.u.begin(), p.u.end()) - 5, highU = *std::max_element(p.u.begin(), p.u.end()) + 5;
    const double lowV = *std::min_element(p.v.begin(), p.v.end()) - 5, highV = *std::max_element(p.v.begin(), p.v.end()) + 5;
    std::uniform_real_distribution<double> du(lowU, highU), dv(lowV, highV);
    for (int k = 0; k < 2000; ++k) same(du(random), dv(random));
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = (i + 1) % n;
      same(p.u[std::size_t(i)], p.v[std::size_t(i)]);
      same((p.u[std::size_t(i)] + p.u[std::size_t(j)]) / 2, (p.v[std::size_t(i)] + p.v[std::size_t(j)]) / 2);
    }
  }
  EXPECT_FALSE(qx::WindingBands({}, {}).inside(0, 0));
}

}  // namespace
