#pragma once
// Chains of pieces over the length along a station line, as the vertical
// profiles, the VGRD3 corrections and the cross-slope members use them: given
// points (length s_k, value v_k, half transition h_k), odd pieces are straight
// (A s + B) between the points, even pieces the parabolic transitions around
// them (A s^2 + B s + K); piece j covers lengths up to its end, the last piece
// also beyond.
#include <cstdint>
#include <vector>

namespace qx {

struct ChainPoint {
  double length = 0.0;
  double value = 0.0;
  double halfTransition = 0.0;
};

struct Piece {
  double A = 0.0, B = 0.0, K = 0.0, end = 0.0;
};

// Builds the 2n + 1 pieces of n >= 1 points into pieces[1 .. 2n+1] (element 0
// unused): the grade before the first point is startGrade, after the last
// endGrade. Two points at one length give a piece of grade 0 between them;
// `duplicate` (may be empty) receives the index k of the second point.
void chainPieces(const std::vector<ChainPoint>& points, double startGrade, double endGrade,
                 std::vector<Piece>& pieces, std::vector<int>* duplicates = nullptr);

// First j in 1 .. m with j's end not below s (m when none) found by `endOf`.
template <class EndOf>
int32_t pieceAt(int32_t m, double s, EndOf&& endOf) {
  for (int32_t j = 1; j <= m; ++j)
    if (s <= endOf(j)) return j;
  return m;
}

// The value of piece j at s.
inline double pieceValue(int32_t j, double A, double B, double K, double s) {
  return j % 2 == 1 ? A * s + B : (A * s + B) * s + K;
}

// The first j in 1 .. m - 2 with end(j+1) + 1e-7 < end(j), 0 when the ends run
// in order.
int32_t firstPieceOutOfOrder(const std::vector<Piece>& pieces);

}  // namespace qx
