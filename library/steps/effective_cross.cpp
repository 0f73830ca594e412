// LPIDX: which cross a line is intersected with at a print cross. A fold
// cross of a box girder is stored by the skeleton step as 2n - 1 straight
// pieces (n normal lines), piece q of print cross k under the cross number
// crossCount + (k - 1)(2n - 1) + q; each piece is bounded by two print lines.
#include "steps/effective_cross.h"

#include "steps/step_support.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"

namespace qx {
namespace {

// A point within this of the piece's two ends together lies on the piece.
constexpr double kOnPiece = 1e-5;
// A point this close to an end of an even piece is left to the odd piece beside it.
constexpr double kAtPieceEnd = 1e-6;

}  // namespace

void LPIDX(const int32_t& p, const int32_t& k, int32_t& cross, int32_t& piece) {
  const EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  const BoxGirder& box = t.boxGirder;
  const int32_t maxln = sizeLimits().maxln;
  cross = ps.cross(k);
  piece = 0;
  // Print line o, or no line for an ordinal outside the list.
  auto printLine = [&](int32_t o) { return o >= 1 && o <= maxln ? ps.line(o) : 0; };
  const int32_t line = p <= maxln ? printLine(p) : p - maxln;
  const int32_t n = box.normalLineCount;
  if (n == 0 || box.foldCross(k) == 0) return;

  const int32_t pieces = 2 * n - 1;
  const int32_t first = t.blockTable.crossCount(t.blockTable.currentBlock) + (k - 1) * pieces;
  double firstDistance = 0.0, lastDistance = 0.0;
  for (int32_t q = 1; q <= pieces; ++q) {
    piece = q;
    const int32_t cq = first + q;
    if (q == 1) cross = cq;
    const steps::LinePoint a = steps::crossingOf(printLine(box.outline(1, q)), cq);
    const steps::LinePoint b = steps::crossingOf(printLine(box.outline(3, q)), cq);
    const steps::LinePoint at = steps::crossingOf(line, cq);
    const double toA = steps::distance(a.x, a.y, at.x, at.y), toB = steps::distance(at.x, at.y, b.x, b.y);
    if (toA + toB <= steps::distance(a.x, a.y, b.x, b.y) + kOnPiece) {
      const bool odd = q % 2 == 1;
      if (odd || (toA >= kAtPieceEnd && toB >= kAtPieceEnd)) {
        cross = cq;
        return;
      }
    }
    if (q == 1) firstDistance = toA;
    lastDistance = toB;
  }
  // Outside every piece: the end piece on the nearer side.
  if (firstDistance <= lastDistance) {
    cross = first + 1;
    piece = 1;
  } else {
    cross = first + pieces;
    piece = pieces;
  }
}

}  // namespace qx
