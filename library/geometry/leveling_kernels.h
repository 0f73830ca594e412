#pragma once
// Numerical kernels of the leveling concrete: moments of a polygon in a
// rotated frame, volumes of cells cut into tetrahedra, the winding test of a
// point against a polygon and a small dense linear solver. They work on plain
// arrays (element 0 is point 1) and keep no state.
#include <cstdint>

namespace qx {

// Frame of a polygon computation: a point maps to
//   u = (X - X0) cos angle + (Y - Y0) sin angle,
//   v = -(X - X0) sin angle + (Y - Y0) cos angle.
// The default frame leaves the coordinates as they are.
struct PolygonFrame {
  double x0 = 0.0;
  double y0 = 0.0;
  double angle = 0.0;  // radians
};

// Moments of a closed polygon in a frame. area is signed: positive when the
// points run counter-clockwise in (u, v).
struct PolygonMoments {
  double area = 0.0;
  double sv = 0.0;     // integral of v dA
  double su = 0.0;     // integral of u dA
  double ivv = 0.0;    // integral of v^2 dA
  double iuu = 0.0;    // integral of u^2 dA
  double iuv = 0.0;    // integral of u v dA
  double polar = 0.0;  // ivv + iuu
  double uBar = 0.0;   // su / area, kNoCentroid when the area is 0
  double vBar = 0.0;   // sv / area, kNoCentroid when the area is 0
};

// The centroid of a polygon without area.
inline constexpr double kNoCentroid = 1e35;

// The polygon of n points X(1..n), Y(1..n), closed by the edge from point n
// back to point 1.
void POLARE(const PolygonFrame& frame, int32_t n, const double* X, const double* Y, PolygonMoments& moments);

// A solid piece: signed volume and centroid.
struct VolumeCentroid {
  double volume = 0.0;
  double u = 0.0;
  double v = 0.0;
  double z = 0.0;
};

// The tetrahedron of the four 1-based corners into U, V, Z: its signed volume
// (positive for corners 1, 2, 3 counter-clockwise seen from above and corner
// 4 above them) and the mean of its corners.
void TETVOL(const double* U, const double* V, const double* Z, const int32_t corners[4], VolumeCentroid& piece);

// Cell types of CELVOL.
enum CellType : int32_t {
  kCellPoint = 1,
  kCellTetrahedron = 4,
  kCellPyramid = 5,       // corners 1-4 the base in cyclic order, 5 the apex
  kCellWedge = 6,         // corners 1-3 the lower triangle, 4-6 the points above them
  kCellHexahedron = 8,    // corners 1-4 the lower face in cyclic order, 5-8 the points above them
};

// A cell as the sum of its tetrahedra: the volume and the volume-weighted
// centroid (all 0 when the volume is 0). A point cell has volume 0 and the
// point as its centroid; types 2, 3, 7 and any other have no tetrahedra.
void CELVOL(int32_t type, const double* U, const double* V, const double* Z, VolumeCentroid& cell);

// Moments of a band and of the solid under its surface.
struct BandMoments {
  double area = 0.0, sv = 0.0, su = 0.0, ivv = 0.0, iuu = 0.0, iuv = 0.0;  // as POLARE
  double volume = 0.0;  // integral of Z dA
  double svz = 0.0;     // integral of v Z dA
  double suz = 0.0;     // integral of u Z dA
};

// The band of n points (n even): points 1..n/2 along one side, n/2+1..n back
// along the other; Z the surface height at each point. The solid is cut into
// the quadrilateral strips k, k+1, n-k, n+1-k, each a hexahedron cell between
// height 0 and the surface.
void POLMOM(int32_t n, const double* X, const double* Y, const double* Z, const PolygonFrame& frame,
            BandMoments& moments);

// Winding of the polygon X(1..n), Y(1..n) around the point (Xq, Yq): returns
// kInsidePolygon (angle the summed winding angle, about +-2 pi) or 0 outside
// (angle about 0); a point exactly on a vertex counts as outside and leaves
// angle as it was.
inline constexpr int32_t kInsidePolygon = -1;
int32_t WINDNG(const double* X, const double* Y, int32_t n, double Xq, double Yq, double& angle);

// Solves M x = b for the n x n matrix M stored by columns with leading
// dimension lda, by Gaussian elimination with complete pivoting. b holds nrhs
// right-hand sides, stored by columns with the same leading dimension, and is
// overwritten by the solutions; M is overwritten by the elimination. work is
// scratch of n reals, permutation of n integers (the order of the unknowns
// after the column swaps, 1-based). Returns 0, or -1 (b as far as eliminated)
// when n < 1, lda < n, nrhs < 0 or a pivot is at most kSingularPivot in
// absolute value.
inline constexpr double kSingularPivot = 1e-10;
int32_t LSSOLV(double* M, int32_t n, int32_t lda, double* b, int32_t nrhs, double* work, int32_t* permutation);

}  // namespace qx
