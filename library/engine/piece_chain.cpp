#include "engine/piece_chain.h"

namespace qx {
namespace {

// Ends closer than this still count as in order.
constexpr double kOrderTolerance = 1e-7;

// The straight piece m from point `from` with grade A_m, and the transition
// at `from` (piece m - 1) joining piece m - 2 to it.
void join(std::vector<Piece>& p, int m, const ChainPoint& from, const ChainPoint& to) {
  p[m].B = from.value - from.length * p[m].A;
  p[m].end = to.length - to.halfTransition;
  p[m - 1].end = from.length + from.halfTransition;
  if (from.halfTransition > 0.0) {
    // The grade changes linearly from A_(m-2) to A_m over the transition of
    // length 2h centred on the point: the curve coefficient is the grade
    // change over 4h; K makes the curve meet piece m - 2 at its end.
    const double a = (p[m].A - p[m - 2].A) / from.halfTransition * 0.25;
    const double e = p[m - 2].end;
    p[m - 1].A = a;
    p[m - 1].B = (p[m].A + p[m - 2].A) * 0.5 - 2.0 * from.length * a;
    p[m - 1].K = p[m - 2].A * e + p[m - 2].B - (a * e + p[m - 1].B) * e;
  }
}

}  // namespace

void chainPieces(const std::vector<ChainPoint>& points, double startGrade, double endGrade,
                 std::vector<Piece>& pieces, std::vector<int>* duplicates) {
  const int n = int(points.size());
  pieces.assign(2 * n + 2, Piece{});
  if (n == 0) return;
  const ChainPoint& first = points[0];
  pieces[1].A = startGrade;
  pieces[1].B = first.value - first.length * startGrade;
  pieces[1].end = first.length - first.halfTransition;
  int m = 1;
  for (int k = 1; k < n; ++k) {
    const ChainPoint& from = points[k - 1];
    const ChainPoint& to = points[k];
    m += 2;
    if (to.length == from.length) {
      pieces[m].A = 0.0;
      if (duplicates) duplicates->push_back(k + 1);
    } else {
      pieces[m].A = (to.value - from.value) / (to.length - from.length);
    }
    join(pieces, m, from, to);
  }
  m += 2;
  pieces[m].A = endGrade;
  join(pieces, m, points[n - 1], points[n - 1]);
}

int32_t firstPieceOutOfOrder(const std::vector<Piece>& pieces) {
  const int m = int(pieces.size()) - 1;
  for (int j = 1; j <= m - 2; ++j)
    if (pieces[j + 1].end + kOrderTolerance < pieces[j].end) return j;
  return 0;
}

}  // namespace qx
