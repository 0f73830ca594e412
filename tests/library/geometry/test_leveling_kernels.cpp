#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel_constants.h"
#include "geometry/leveling_kernels.h"

namespace {

using qx::geo::kPi;

struct Point2 {
  double x, y;
};

struct PolygonCase {
  const char* name;
  qx::PolygonFrame frame;
  std::vector<Point2> points;
  double area, uBar, vBar, iuu, ivv, iuv;
};

// Expectations: the unit square by hand; the pentagon by the triangle-fan
// formulas (2A = sum of u_i v_j - u_j v_i and its moment companions) after
// moving it into the frame by hand.
TEST(LevelingKernels, PolygonMoments) {
  const std::vector<Point2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Point2> squareClockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const std::vector<Point2> pentagon = {{10, 5}, {14, 4}, {15, 8}, {12, 11}, {9, 8}};
  const PolygonCase cases[] = {
      {"unit square", {}, square, 1.0, 0.5, 0.5, 1.0 / 3.0, 1.0 / 3.0, 0.25},
      {"unit square clockwise", {}, squareClockwise, -1.0, 0.5, 0.5, -1.0 / 3.0, -1.0 / 3.0, -0.25},
      {"pentagon in a turned frame", {10.0, 5.0, 30.0 * kPi / 180.0}, pentagon, 26.5, 2.939537, 0.902749,
       278.817787, 87.515547, 73.410733},
      {"square moved into its own frame", {3.0, 4.0, kPi / 2.0}, {{3, 4}, {3, 5}, {2, 5}, {2, 4}}, 1.0, 0.5, 0.5,
       1.0 / 3.0, 1.0 / 3.0, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> X, Y;
    for (const auto& p : c.points) {
      X.push_back(p.x);
      Y.push_back(p.y);
    }
    qx::PolygonMoments m;
    qx::POLARE(c.frame, static_cast<int32_t>(X.size()), X.data(), Y.data(), m);
    EXPECT_NEAR(m.area, c.area, 1e-12);
    EXPECT_NEAR(m.uBar, c.uBar, 1e-6);
    EXPECT_NEAR(m.vBar, c.vBar, 1e-6);
    EXPECT_NEAR(m.iuu, c.iuu, 1e-6);
    EXPECT_NEAR(m.ivv, c.ivv, 1e-6);
    EXPECT_NEAR(m.iuv, c.iuv, 1e-6);
    EXPECT_NEAR(m.su, c.uBar * c.area, 1e-4);  // the centroids above carry six decimals
    EXPECT_NEAR(m.sv, c.vBar * c.area, 1e-4);
    EXPECT_DOUBLE_EQ(m.polar, m.iuu + m.ivv);
  }
}

TEST(LevelingKernels, PolygonWithoutAreaHasNoCentroid) {
  const double X[] = {0, 1, 2}, Y[] = {0, 1, 2};  // three points on a line
  qx::PolygonMoments m;
  qx::POLARE({}, 3, X, Y, m);
  EXPECT_EQ(m.area, 0.0);
  EXPECT_EQ(m.uBar, qx::kNoCentroid);
  EXPECT_EQ(m.vBar, qx::kNoCentroid);
}

// The band is the rectangle u 0..4, v 0..2 (sides of three points each),
// placed in the plan with the frame's origin and angle so that the frame maps
// it back. With Z = 1 + u/2 the top of every strip is planar, so the
// tetrahedra give the exact integrals: V = 8 + Su/2 = 16,
// SuZ = Su + Iuu/2 = 16 + 64/3, SvZ = Sv + Iuv/2 = 8 + 8.
TEST(LevelingKernels, BandMomentsInTheFrame) {
  const qx::PolygonFrame frame{100.0, 50.0, 0.4};
  const Point2 local[] = {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {2, 2}, {0, 2}};
  struct Case {
    const char* name;
    double z0, dzdu;
    double volume, suz, svz;
  } const cases[] = {
      {"flat top at height 1: the volume is the area", 1.0, 0.0, 8.0, 16.0, 8.0},
      {"sloping top", 1.0, 0.5, 16.0, 16.0 + 64.0 / 3.0, 16.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double X[6], Y[6], Z[6];
    for (int k = 0; k < 6; ++k) {
      const double cs = std::cos(frame.angle), sn = std::sin(frame.angle);
      X[k] = frame.x0 + local[k].x * cs - local[k].y * sn;
      Y[k] = frame.y0 + local[k].x * sn + local[k].y * cs;
      Z[k] = c.z0 + c.dzdu * local[k].x;
    }
    qx::BandMoments m;
    qx::POLMOM(6, X, Y, Z, frame, m);
    EXPECT_NEAR(m.area, 8.0, 1e-9);
    EXPECT_NEAR(m.su, 16.0, 1e-9);
    EXPECT_NEAR(m.sv, 8.0, 1e-9);
    EXPECT_NEAR(m.iuu, 128.0 / 3.0, 1e-9);
    EXPECT_NEAR(m.volume, c.volume, 1e-9);
    EXPECT_NEAR(m.suz, c.suz, 1e-9);
    EXPECT_NEAR(m.svz, c.svz, 1e-9);
  }
}

struct CellCase {
  const char* name;
  int32_t type;
  std::vector<double> u, v, z;
  double volume, uBar, vBar, zBar;
};

// Volumes and centroids of the solids by their textbook formulas (convex
// hulls of the corners); under the plane z = 1 + u over [0,2] x [0,1]:
// V = 2 + 2, u-bar = (2 + 8/3) / 4, z-bar = (2 + 4 + 8/3) / 2 / 4.
TEST(LevelingKernels, CellVolumes) {
  const CellCase cases[] = {
      {"tetrahedron", 4, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, 1.0 / 6.0, 0.25, 0.25, 0.25},
      {"pyramid on (0,0)-(2,2), apex (1,1,3)", 5, {0, 2, 2, 0, 1}, {0, 0, 2, 2, 1}, {0, 0, 0, 0, 3}, 4.0, 1.0,
       1.0, 0.75},
      {"wedge on (0,0), (2,0), (0,3), height 5", 6, {0, 2, 0, 0, 2, 0}, {0, 0, 3, 0, 0, 3}, {0, 0, 0, 5, 5, 5},
       15.0, 2.0 / 3.0, 1.0, 2.5},
      {"unit cube, lower face counter-clockwise", 8, {0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 1, 1, 0, 0, 1, 1},
       {0, 0, 0, 0, 1, 1, 1, 1}, 1.0, 0.5, 0.5, 0.5},
      {"unit cube, lower face clockwise", 8, {0, 0, 1, 1, 0, 0, 1, 1}, {0, 1, 1, 0, 0, 1, 1, 0},
       {0, 0, 0, 0, 1, 1, 1, 1}, -1.0, 0.5, 0.5, 0.5},
      {"hexahedron under a sloping plane", 8, {0, 2, 2, 0, 0, 2, 2, 0}, {0, 0, 1, 1, 0, 0, 1, 1},
       {0, 0, 0, 0, 1, 3, 3, 1}, 4.0, 7.0 / 6.0, 0.5, 13.0 / 12.0},
      {"flat hexahedron: no volume, no centroid", 8, {0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 1, 1, 0, 0, 1, 1},
       {0, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0, 0.0},
      {"a point", 1, {3}, {4}, {5}, 0.0, 3.0, 4.0, 5.0},
      {"a type without tetrahedra", 3, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qx::VolumeCentroid cell{9.0, 9.0, 9.0, 9.0};
    qx::CELVOL(c.type, c.u.data(), c.v.data(), c.z.data(), cell);
    EXPECT_NEAR(cell.volume, c.volume, 1e-12);
    EXPECT_NEAR(cell.u, c.uBar, 1e-12);
    EXPECT_NEAR(cell.v, c.vBar, 1e-12);
    EXPECT_NEAR(cell.z, c.zBar, 1e-12);
  }
}

TEST(LevelingKernels, Winding) {
  const double X[] = {0, 4, 4, 0}, Y[] = {0, 0, 4, 4};
  const double Xcw[] = {0, 0, 4, 4}, Ycw[] = {0, 4, 4, 0};
  struct Case {
    const char* name;
    const double* x;
    const double* y;
    double qx, qy;
    int32_t flag;
    double angle;  // the value left in place when the angle is not written
  } const cases[] = {
      {"well inside, counter-clockwise", X, Y, 1.0, 2.5, qx::kInsidePolygon, 2.0 * kPi},
      {"well inside, clockwise", Xcw, Ycw, 3.0, 1.0, qx::kInsidePolygon, -2.0 * kPi},
      {"outside", X, Y, 7.0, 2.0, 0, 0.0},
      {"on a vertex: outside, angle untouched", X, Y, 4.0, 4.0, 0, 123.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double angle = 123.0;
    EXPECT_EQ(qx::WINDNG(c.x, c.y, 4, c.qx, c.qy, angle), c.flag);
    EXPECT_NEAR(angle, c.angle, 1e-12);
  }
}

struct SolveCase {
  const char* name;
  int32_t n, lda, nrhs;
  std::vector<double> matrix;  // by columns, leading dimension lda
  std::vector<double> rhs;     // by columns, leading dimension lda
  int32_t status;
  std::vector<double> solution;
};

// Solutions checked by substitution into the rows.
TEST(LevelingKernels, LinearSystems) {
  const SolveCase cases[] = {
      {"rows (0,2,1), (1,1,1), (4,-1,2): the zero corner needs a pivot swap", 3, 3, 1,
       {0, 1, 4, 2, 1, -1, 1, 1, 2}, {5, 6, 11}, 0, {4, 3, -1}},
      {"leading dimension beyond n, two right-hand sides", 2, 3, 2,
       {1, 3, 99, 2, 4, 99}, {5, 11, 99, 0, 2, 99}, 0, {1, 2, 99, 2, -1, 99}},
      {"one unknown: b / M", 1, 1, 1, {4}, {6}, 0, {1.5}},
      {"two equal rows", 3, 3, 1, {1, 1, 2, 2, 2, 0, 3, 3, 1}, {1, 1, 1}, -1, {}},
      {"a pivot at the tolerance", 1, 1, 1, {1e-10}, {1}, -1, {}},
      {"no unknowns", 0, 1, 1, {1}, {1}, -1, {}},
      {"leading dimension below n", 2, 1, 1, {1, 0, 0, 1}, {1, 1}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> matrix = c.matrix, b = c.rhs, work(c.n > 0 ? c.n : 1);
    std::vector<int32_t> permutation(c.n > 0 ? c.n : 1);
    EXPECT_EQ(qx::LSSOLV(matrix.data(), c.n, c.lda, b.data(), c.nrhs, work.data(), permutation.data()), c.status);
    for (size_t k = 0; k < c.solution.size(); ++k) EXPECT_NEAR(b[k], c.solution[k], 1e-12) << "entry " << k;
  }
}

}  // namespace
