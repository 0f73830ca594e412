#include "geometry/leveling_kernels.h"

#include <cmath>
#include <utility>

namespace qx {
namespace {

// Tetrahedra of each cell type, as 1-based corners of the cell. The
// hexahedron's five tetrahedra are the four corner pieces around the central
// tetrahedron (2, 5, 7, 4); the wedge is cut along the side diagonals 1-5, 3-5 and 3-4.
constexpr int32_t kTetrahedronCorners[][4] = {
    {1, 2, 3, 4},                                                   // type 4
    {1, 2, 3, 5}, {1, 3, 4, 5},                                     // type 5
    {1, 2, 3, 5}, {1, 5, 3, 4}, {3, 4, 5, 6},                       // type 6
    {1, 2, 4, 5}, {2, 3, 4, 7}, {5, 7, 6, 2}, {5, 8, 7, 4}, {2, 5, 7, 4},  // type 8
};

struct TetrahedraOfType {
  int32_t first;  // index into kTetrahedronCorners
  int32_t count;
};

TetrahedraOfType tetrahedraOf(int32_t type) {
  switch (type) {
    case kCellTetrahedron: return {0, 1};
    case kCellPyramid: return {1, 2};
    case kCellWedge: return {3, 3};
    case kCellHexahedron: return {6, 5};
    default: return {0, 0};
  }
}

// Faces of a tetrahedron with corners 1 to 4, each oriented so that its
// normal points out of a positively oriented tetrahedron.
constexpr int32_t kTetrahedronFaces[4][3] = {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}};

// The tetrahedra of a cell type summed: the volume and the first moments
// (each tetrahedron's volume times its centroid).
struct VolumeMoments {
  double volume = 0.0, su = 0.0, sv = 0.0, sz = 0.0;
};

VolumeMoments sumTetrahedra(int32_t type, const double* U, const double* V, const double* Z) {
  const TetrahedraOfType tetrahedra = tetrahedraOf(type);
  VolumeMoments sums;
  for (int32_t t = 0; t < tetrahedra.count; ++t) {
    VolumeCentroid piece;
    TETVOL(U, V, Z, kTetrahedronCorners[tetrahedra.first + t], piece);
    sums.volume += piece.volume;
    sums.su += piece.volume * piece.u;
    sums.sv += piece.volume * piece.v;
    sums.sz += piece.volume * piece.z;
  }
  return sums;
}

struct FramePoint {
  double u;
  double v;
};

FramePoint toFrame(const PolygonFrame& frame, double x, double y) {
  const double c = std::cos(frame.angle), s = std::sin(frame.angle);
  const double dx = x - frame.x0, dy = y - frame.y0;
  return {dx * c + dy * s, -dx * s + dy * c};
}

}  // namespace

void POLARE(const PolygonFrame& frame, int32_t n, const double* X, const double* Y, PolygonMoments& moments) {
  // Green's theorem edge by edge: each sum is the exact integral over the
  // polygon of a polynomial of degree at most 2, so no quadrature error.
  double twiceArea = 0.0, sixSv = 0.0, sixSu = 0.0, twelveIvv = 0.0, twelveIuu = 0.0, twentyFourIuv = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const FramePoint p = toFrame(frame, X[i], Y[i]);
    const int32_t j = (i + 1 == n) ? 0 : i + 1;
    const FramePoint q = toFrame(frame, X[j], Y[j]);
    const double ui = p.u, vi = p.v, uj = q.u, vj = q.v;
    const double delta = ui - uj;
    twiceArea += delta * (vi + vj);
    sixSv += delta * (vi * vi + vi * vj + vj * vj);
    sixSu -= (vi - vj) * (ui * ui + ui * uj + uj * uj);
    twelveIvv += delta * (vi + vj) * (vi * vi + vj * vj);
    twelveIuu -= (vi - vj) * (ui + uj) * (ui * ui + uj * uj);
    twentyFourIuv += delta * (vi * vi * (uj + 3.0 * ui) + 2.0 * vi * vj * (ui + uj) + vj * vj * (ui + 3.0 * uj));
  }
  moments.area = twiceArea / 2.0;
  moments.sv = sixSv / 6.0;
  moments.su = sixSu / 6.0;
  moments.ivv = twelveIvv / 12.0;
  moments.iuu = twelveIuu / 12.0;
  moments.iuv = twentyFourIuv / 24.0;
  moments.polar = moments.ivv + moments.iuu;
  if (moments.area == 0.0) {
    moments.uBar = moments.vBar = kNoCentroid;
  } else {
    moments.uBar = moments.su / moments.area;
    moments.vBar = moments.sv / moments.area;
  }
}

void TETVOL(const double* U, const double* V, const double* Z, const int32_t corners[4], VolumeCentroid& piece) {
  // Divergence theorem with the field (0, 0, z): the volume is the sum over
  // the faces of the projected (signed) face area times the face's mean
  // height, exact for planar faces.
  double volume = 0.0;
  for (const auto& face : kTetrahedronFaces) {
    const int32_t p = corners[face[0] - 1] - 1, q = corners[face[1] - 1] - 1, r = corners[face[2] - 1] - 1;
    const double twiceProjectedArea = (U[p] - U[q]) * (V[p] + V[q]) + (U[q] - U[r]) * (V[q] + V[r]) +
                                      (U[r] - U[p]) * (V[r] + V[p]);
    volume += twiceProjectedArea * (Z[p] + Z[q] + Z[r]) / 6.0;
  }
  piece.volume = volume;
  piece.u = piece.v = piece.z = 0.0;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t c = corners[k] - 1;
    piece.u += U[c];
    piece.v += V[c];
    piece.z += Z[c];
  }
  piece.u /= 4.0;
  piece.v /= 4.0;
  piece.z /= 4.0;
}

void CELVOL(int32_t type, const double* U, const double* V, const double* Z, VolumeCentroid& cell) {
  if (type == kCellPoint) {
    cell = {0.0, U[0], V[0], Z[0]};
    return;
  }
  const VolumeMoments sums = sumTetrahedra(type, U, V, Z);
  if (sums.volume == 0.0) {
    cell = {};
    return;
  }
  cell = {sums.volume, sums.su / sums.volume, sums.sv / sums.volume, sums.sz / sums.volume};
}

void POLMOM(int32_t n, const double* X, const double* Y, const double* Z, const PolygonFrame& frame,
            BandMoments& moments) {
  PolygonMoments plane;
  POLARE(frame, n, X, Y, plane);
  moments = {};
  moments.area = plane.area;
  moments.sv = plane.sv;
  moments.su = plane.su;
  moments.ivv = plane.ivv;
  moments.iuu = plane.iuu;
  moments.iuv = plane.iuv;

  // Strip k joins points k, k+1 of the first side with n-k, n+1-k of the
  // second: a hexahedron whose lower face lies at height 0 and whose upper
  // corners carry the points' heights.
  const int32_t half = n / 2;
  for (int32_t k = 1; k < half; ++k) {
    const int32_t quad[4] = {k, k + 1, n - k, n + 1 - k};
    double U[8], V[8], H[8];
    for (int32_t c = 0; c < 4; ++c) {
      const int32_t p = quad[c] - 1;
      const FramePoint f = toFrame(frame, X[p], Y[p]);
      U[c] = U[c + 4] = f.u;
      V[c] = V[c + 4] = f.v;
      H[c] = 0.0;
      H[c + 4] = Z[p];
    }
    const VolumeMoments strip = sumTetrahedra(kCellHexahedron, U, V, H);
    if (strip.volume != 0.0) {
      moments.volume += strip.volume;
      moments.suz += strip.su;
      moments.svz += strip.sv;
    }
  }
}

int32_t WINDNG(const double* X, const double* Y, int32_t n, double Xq, double Yq, double& angle) {
  // A winding sum below this is taken as 0 (the point outside); inside it is
  // a multiple of 2 pi, far from the rounding of n atan2 terms.
  constexpr double kNoWinding = 1e-9;
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1 == n) ? 0 : i + 1;
    const double ax = X[i] - Xq, ay = Y[i] - Yq;
    const double bx = X[j] - Xq, by = Y[j] - Yq;
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    if (cross == 0.0 && dot == 0.0) return 0;  // the point is a vertex: no angle to speak of
    sum += std::atan2(cross, dot);
  }
  angle = sum;
  return std::abs(sum) < kNoWinding ? 0 : kInsidePolygon;
}

int32_t LSSOLV(double* M, int32_t n, int32_t lda, double* b, int32_t nrhs, double* work, int32_t* permutation) {
  if (n < 1 || lda < n || nrhs < 0) return -1;
  auto m = [&](int32_t row, int32_t col) -> double& { return M[static_cast<std::ptrdiff_t>(col) * lda + row]; };
  auto rhs = [&](int32_t row, int32_t k) -> double& { return b[static_cast<std::ptrdiff_t>(k) * lda + row]; };

  for (int32_t i = 0; i < n; ++i) permutation[i] = i + 1;

  for (int32_t i = 0; i < n; ++i) {
    // Complete pivoting: the largest element of the remaining sub-matrix
    // keeps the multipliers at most 1 and shows a (near) singular matrix as a
    // small pivot rather than as a large, meaningless solution.
    int32_t pivotRow = i, pivotCol = i;
    double largest = 0.0;
    for (int32_t col = i; col < n; ++col) {
      for (int32_t row = i; row < n; ++row) {
        if (std::abs(m(row, col)) > largest) {
          largest = std::abs(m(row, col));
          pivotRow = row;
          pivotCol = col;
        }
      }
    }
    if (!(largest > kSingularPivot)) return -1;
    if (pivotRow != i) {
      for (int32_t col = 0; col < n; ++col) std::swap(m(i, col), m(pivotRow, col));
      for (int32_t k = 0; k < nrhs; ++k) std::swap(rhs(i, k), rhs(pivotRow, k));
    }
    if (pivotCol != i) {
      for (int32_t row = 0; row < n; ++row) std::swap(m(row, i), m(row, pivotCol));
      std::swap(permutation[i], permutation[pivotCol]);
    }
    const double scale = 1.0 / m(i, i);
    for (int32_t col = i; col < n; ++col) m(i, col) *= scale;
    for (int32_t k = 0; k < nrhs; ++k) rhs(i, k) *= scale;
    for (int32_t row = i + 1; row < n; ++row) {
      const double factor = m(row, i);
      if (factor == 0.0) continue;
      for (int32_t col = i; col < n; ++col) m(row, col) -= factor * m(i, col);
      for (int32_t k = 0; k < nrhs; ++k) rhs(row, k) -= factor * rhs(i, k);
    }
  }

  // Back substitution on the unit upper triangle, then each unknown back to
  // its place before the column swaps.
  for (int32_t k = 0; k < nrhs; ++k) {
    for (int32_t i = n - 1; i >= 0; --i) {
      double value = rhs(i, k);
      for (int32_t col = i + 1; col < n; ++col) value -= m(i, col) * work[col];
      work[i] = value;
    }
    for (int32_t i = 0; i < n; ++i) rhs(permutation[i] - 1, k) = work[i];
  }
  return 0;
}

}  // namespace qx
