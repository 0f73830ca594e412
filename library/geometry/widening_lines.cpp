// Widening lines, first half: from the stored sections to one element
// record per piece. The sections are read whole into the working table
// before any element slot is written, so the slots can be overwritten.
#include "geometry/widening_lines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/widened_element.h"
#include "geometry/widening.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// Positions that meet: gaps, equal pieces, containment in an element.
constexpr double kMeetTolerance = 1e-6;
// Pieces of no length, and piece boundaries compared between the stages.
constexpr double kPieceTolerance = 0.0001;
// The cut test works to the single-precision value of 1e-6
// (9.99999997e-07), so a cut just inside that margin is not made.
constexpr double kCutTolerance = double(1e-6f);
// Widening type 10000 + n names composite record n.
constexpr int32_t kCompositeBase = 10000;

const std::string kMessageHead = " ******* ";

void listMessage(fixcol::Writer& w) { listLine(w.str()); }

double elementLength(int32_t element, int32_t line) { return kernelTables().elements.length(element, line); }

// Length of base line b from its start to the end of element `upTo`.
double lengthUpTo(int32_t line, int32_t upTo) {
  double sum = 0.0;
  for (int32_t i = 1; i <= upTo; ++i) sum += elementLength(i, line);
  return sum;
}

int32_t stored(const WideningStages& st, int32_t s) { return int32_t(st.pieces[s].size()); }

// Step 1: the sections of L into the stages.
void collect(int32_t L, WideningStages& st) {
  const KernelTables& k = kernelTables();
  const ElementTable& et = k.elements;
  const int32_t maxen = sizeLimits().maxen;
  for (int32_t s = 0; s < 3; ++s) st.truncate(s, 0);
  const int32_t sections = k.lines.elementCount(L);
  for (int32_t n = 1; n <= sections; ++n) {
    const int32_t s = et.code(n, L);
    if (s < 0 || s > 2) continue;  // the card handlers store stages 0 to 2 only
    WideningPiece p;
    p.kind = et.wideningType(n, L);
    p.baseLine = et.baseLine(n, L);
    p.w0 = et.widening1(n, L);
    p.w1 = et.widening2(n, L);
    const int32_t range = et.baseRange(n, L);
    const int32_t first = range % maxen + 1, last = range / maxen;
    p.x0 = lengthUpTo(p.baseLine, first - 1) + et.widening3(n, L);
    p.x1 = lengthUpTo(p.baseLine, last) - et.widening4(n, L);
    st.insert(s, st.pieces[s].size(), p);
  }
}

// Step 3: every stretch of a base line before the first section, between two
// sections and after the last is covered by a linear transition between the
// neighbouring widths.
void fillGaps(int32_t s, WideningStages& st) {
  const int32_t n = st.count[s];
  if (n <= 0 || stored(st, s) < n) return;
  const WideningPiece last = st.pieces[s][std::size_t(n - 1)];
  double nextPosition = lengthUpTo(last.baseLine, kernelTables().lines.elementCount(last.baseLine));
  double nextWidth = last.w1;
  int32_t nextLine = last.baseLine;
  for (int32_t j = n; j >= 0; --j) {
    double previousPosition = 0.0, previousWidth = 0.0;
    int32_t previousLine = 0;
    if (j >= 1) {
      const WideningPiece& e = st.pieces[s][std::size_t(j - 1)];
      previousPosition = e.x1;
      previousWidth = e.w1;
      previousLine = e.baseLine;
    } else {
      const WideningPiece& e = st.pieces[s][0];
      previousWidth = e.w0;
      previousLine = e.baseLine;
    }
    if (previousLine == nextLine && nextPosition - previousPosition > kMeetTolerance) {
      WideningPiece filler;
      filler.kind = 1;
      filler.baseLine = previousLine;
      filler.x0 = previousPosition;
      filler.x1 = nextPosition;
      filler.w0 = previousWidth;
      filler.w1 = nextWidth;
      st.insert(s, std::size_t(j), filler);
    }
    if (j >= 1) {
      const WideningPiece& e = st.pieces[s][std::size_t(j - 1)];
      nextPosition = e.x0;
      nextWidth = e.w0;
      nextLine = e.baseLine;
    }
  }
}

// Step 4: the pieces start as whole sections; x1 and w1 become L and dw.
void formLaws(WideningStages& st) {
  for (auto& stage : st.pieces) {
    for (WideningPiece& p : stage) {
      p.pieceStart = p.x0;
      p.pieceEnd = p.x1;
      p.x1 = p.x1 - p.x0;
      p.w1 = p.w1 - p.w0;
    }
  }
}

// Step 5: cut every stage at the joints and both ends of every base line.
void cutAtJoints(WideningStages& st) {
  std::vector<int32_t> lines;
  for (const auto& stage : st.pieces)
    for (const WideningPiece& p : stage) lines.push_back(p.baseLine);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  for (int32_t b : lines) {
    WIDCUT(-1, st, b, 0.0);
    double position = 0.0;
    const int32_t m = kernelTables().lines.elementCount(b);
    for (int32_t i = 1; i <= m; ++i) {
      position += elementLength(i, b);
      WIDCUT(-1, st, b, position);
    }
  }
}

// Step 6: the boundaries of the pieces of each layer cut the other stages.
void cutAcrossStages(WideningStages& st) {
  for (int32_t s = 1; s <= 2; ++s) {
    if (st.count[s] < 1) continue;
    const std::vector<WideningPiece> own = st.pieces[s];
    for (const WideningPiece& p : own) {
      WIDCUT(s, st, p.baseLine, p.pieceStart);
      WIDCUT(s, st, p.baseLine, p.pieceEnd);
    }
  }
}

bool samePiece(const WideningPiece& a, int32_t line, double start, double end) {
  return a.baseLine == line && std::abs(a.pieceStart - start) < kMeetTolerance &&
         std::abs(a.pieceEnd - end) < kMeetTolerance;
}

// Step 7: an interval that one layer holds several times (a step of zero
// length between two pieces) is held as often by the other layer.
void equalMultiplicity(WideningStages& st) {
  std::vector<WideningPiece> intervals;
  for (const WideningPiece& p : st.pieces[1]) {
    if (!intervals.empty() && samePiece(intervals.back(), p.baseLine, p.pieceStart, p.pieceEnd)) continue;
    intervals.push_back(p);
  }
  for (const WideningPiece& in : intervals) {
    std::array<int32_t, 3> equal{};
    for (int32_t s = 1; s <= 2; ++s)
      for (const WideningPiece& p : st.pieces[s])
        if (samePiece(p, in.baseLine, in.pieceStart, in.pieceEnd)) ++equal[s];
    const int32_t most = std::max(equal[1], equal[2]);
    for (int32_t s = 1; s <= 2; ++s) {
      for (int32_t missing = most - equal[s]; missing > 0; --missing) {
        auto& stage = st.pieces[s];
        for (std::size_t at = stage.size(); at-- > 0;) {
          if (samePiece(stage[at], in.baseLine, in.pieceStart, in.pieceEnd)) {
            const WideningPiece copy = stage[at];
            st.insert(s, at + 1, copy);
            break;
          }
        }
      }
    }
  }
}

// Step 8.
void limitStages(WideningStages& st) {
  const int32_t maxen = sizeLimits().maxen;
  for (int32_t s = 0; s < 3; ++s) {
    if (st.count[s] <= maxen) continue;
    fixcol::Writer w("(A,A,3I5)");
    w << kMessageHead << cp932("区間数が上限を超えました。超過分は無視します。段数,区間数,上限") << s << st.count[s]
      << maxen;
    listMessage(w);
    st.truncate(s, maxen);
  }
}

// Whether a piece is the whole of an element of a dependent base line: an
// element of a tenth of a millimetre there (a line's end beyond a change
// point 0.1 mm before its base's end) turns the line by its own corner,
// and the line laid off it turns with it, moved.
bool wholeDependentElement(const WideningPiece& p) {
  const KernelTables& k = kernelTables();
  const int32_t b = p.baseLine;
  if (b < 1 || b > k.lines.lineCount) return false;
  double start = 0.0;
  for (int32_t i = 1; i <= k.lines.elementCount(b); ++i) {
    const double end = start + elementLength(i, b);
    if (std::abs(start - p.pieceStart) <= kMeetTolerance && std::abs(end - p.pieceEnd) <= kMeetTolerance)
      return k.elements.elementFlag(i, b) != 1 && end - start > kMeetTolerance;
    start = end;
  }
  return false;
}

// Step 9: the layers lose their pieces of no length (stage 0 keeps them),
// but for the whole elements of a dependent base line.
void dropEmptyPieces(WideningStages& st) {
  for (int32_t s = 1; s <= 2; ++s) {
    auto& stage = st.pieces[s];
    stage.erase(std::remove_if(stage.begin(), stage.end(),
                               [](const WideningPiece& p) {
                                 return !(std::abs(p.pieceEnd - p.pieceStart) > kPieceTolerance) &&
                                        !wholeDependentElement(p);
                               }),
                stage.end());
    st.count[s] = int32_t(stage.size());
  }
}

// Of the pieces of stage 0 that lie in their base elements, a section of no
// length that changes no width lays nothing: it laid an element of no
// length, a point beside the line. A step (one that changes the width)
// stays: it lays an element across.
void dropPoints(WideningStages& st) {
  auto& stage = st.pieces[0];
  stage.erase(std::remove_if(stage.begin(), stage.end(),
                             [](const WideningPiece& p) {
                               return std::abs(p.pieceEnd - p.pieceStart) <= kMeetTolerance &&
                                      std::abs(p.x1) <= kMeetTolerance && std::abs(p.w1) <= kMeetTolerance;
                             }),
              stage.end());
  st.count[0] = int32_t(stage.size());
}

// Steps 10 and 11: the second layer must match the first piece by piece.
void checkLayers(WideningStages& st) {
  if (st.count[2] > 0 && st.count[2] != st.count[1]) {
    fixcol::Writer w("(A,A,I3,A,2I5)");
    w << kMessageHead << cp932("各段の区間数が異なるので") << 2 << cp932("段目を無視します。区間数：") << st.count[1]
      << st.count[2];
    listMessage(w);
    st.truncate(2, 0);
  }
  const int32_t r = st.count[1] > 0 ? 1 : st.count[2] > 0 ? 2 : 0;
  if (r == 0) return;
  for (int32_t t = r + 1; t <= 2; ++t) {
    if (st.count[t] <= 0) continue;
    bool differs = false;
    for (std::size_t n = 0; n < st.pieces[r].size(); ++n) {
      if (n >= st.pieces[t].size()) {
        differs = true;
        break;
      }
      const WideningPiece &a = st.pieces[r][n], &b = st.pieces[t][n];
      if (a.baseLine != b.baseLine || std::abs(a.pieceStart - b.pieceStart) > kPieceTolerance ||
          std::abs(a.pieceEnd - b.pieceEnd) > kPieceTolerance) {
        differs = true;
        break;
      }
    }
    if (!differs) continue;
    fixcol::Writer w("(A,I3,A,I3,A)");
    w << kMessageHead << t << cp932("段は") << r << cp932("段と区間区切り位置または基準ラインが異なります。無視します。");
    listMessage(w);
    st.truncate(t, 0);
  }
}

// Step 12: positions from the base line's start become positions from the
// start of the base element that holds the piece.
void intoBaseElements(WideningStages& st) {
  const LineTable& lt = kernelTables().lines;
  for (int32_t s = 0; s < 3; ++s) {
    bool lost = false;
    for (int32_t n = 1; n <= stored(st, s); ++n) {
      WideningPiece& p = st.pieces[s][std::size_t(n - 1)];
      const int32_t m = p.baseLine >= 1 ? lt.elementCount(p.baseLine) : 0;
      double a = 0.0;
      bool held = false;
      for (int32_t i = 1; i <= m; ++i) {
        const double b = a + elementLength(i, p.baseLine);
        const auto inside = [a, b](double x) { return a - kMeetTolerance < x && x < b + kMeetTolerance; };
        if (inside(p.pieceStart) && inside(p.pieceEnd)) {
          p.baseElement = i;
          p.x0 -= a;
          p.pieceStart -= a;
          p.pieceEnd -= a;
          held = true;
          break;
        }
        a = b;
      }
      if (!held) {
        fixcol::Writer w("(A,A,2I5)");
        w << kMessageHead << cp932("基準点を基準ライン起点から基準要素起点に変更不能 ") << s << n;
        listMessage(w);
        lost = true;
      }
    }
    if (lost) st.truncate(s, 0);
  }
}

// Step 13: a quartic that shrinks runs backwards; a linear law keeps its end width.
void settleKinds(WideningStages& st) {
  for (auto& stage : st.pieces) {
    for (WideningPiece& p : stage) {
      if (std::abs(p.kind) == 4 && std::abs(p.w0 + p.w1) < std::abs(p.w0)) p.kind = -p.kind;
      if (p.kind == 1) p.w1 = p.w0 + p.w1;
    }
  }
}

bool carriesWidening(const WideningPiece& p) { return p.w0 != 0.0 || p.w1 != 0.0; }

void writeSingleWidening(ElementTable& et, int32_t n, int32_t L, const WideningPiece& p) {
  et.wideningType(n, L) = std::abs(p.kind);
  et.wideningReverse(n, L) = p.kind == -4 ? 1 : 0;
  et.wideningOffset(n, L) = p.x0;
  et.wideningStart(n, L) = p.w0;
  et.wideningChange(n, L) = p.w1;
  et.frameLength(n, L) = p.x1;
}

// The two layers' widths added, at base length x of their element.
double layersAt(const WideningPiece& a, const WideningPiece& b, double x) {
  WideningSections s;
  int32_t k = 1;
  for (const WideningPiece* p : {&a, &b}) {
    s.type[std::size_t(k)] = std::abs(p->kind);
    s.reverse[std::size_t(k)] = p->kind == -4 ? 1 : 0;
    s.length[std::size_t(k)] = p->x1;
    s.start[std::size_t(k)] = p->w0;
    s.change[std::size_t(k)] = p->w1;
    s.offset[std::size_t(k)] = p->x0;
    ++k;
  }
  double w = 0, slope = 0;
  WIDFNC(s, x, 2, w, slope);
  return w;
}

// Step 14: one element per piece of the reference stage.
int32_t writeElements(int32_t L, const WideningStages& st) {
  ElementTable& et = kernelTables().elements;
  const int32_t maxen = sizeLimits().maxen;
  const int32_t records = std::min<int32_t>(10 * maxen, int32_t(et.composite.size()));
  int32_t first = 1, last = 2, reference = 1;
  if (st.count[0] > 0) {
    first = last = reference = 0;
  } else {
    reference = st.count[1] > 0 ? 1 : st.count[2] > 0 ? 2 : 1;
  }
  const int32_t elements = stored(st, reference);
  for (int32_t n = 1; n <= elements; ++n) {
    int32_t contributing = 0, q = reference;
    for (int32_t s = last; s >= first; --s) {
      if (n > stored(st, s) || !carriesWidening(st.pieces[s][std::size_t(n - 1)])) continue;
      ++contributing;
      q = s;
    }
    const WideningPiece& p = st.pieces[q][std::size_t(n - 1)];
    const int32_t baseElement = p.baseElement, baseLine = p.baseLine;
    et.code(n, L) = et.code(baseElement, baseLine);
    et.baseLine(n, L) = baseLine;
    et.baseRange(n, L) = baseElement;
    et.widening1(n, L) = p.w0;
    et.widening2(n, L) = p.kind == 1 ? p.w0 : p.w0 + p.w1;
    et.widening3(n, L) = p.pieceStart;
    et.widening4(n, L) = elementLength(baseElement, baseLine) - p.pieceEnd;
    const bool ownBase = et.elementFlag(baseElement, baseLine) == 1;
    int32_t record = 0;
    if (contributing >= 2) {
      int32_t& count = et.compositeCount;
      ++count;
      if (count == 10 * maxen + 1) {
        fixcol::Writer w("(A,A,I5)");
        w << kMessageHead << cp932("複合拡幅要素数が上限を超えました。上限：") << 10 * maxen;
        listMessage(w);
      }
      if (count <= records) record = count;
    }
    if (!ownBase && contributing >= 2) {
      // Two layers laid off a dependent line: the element is that line
      // moved by their sum, as one layer's element is moved by its width
      // (ELMT3 follows the chain from the base element to the first element
      // of its own kind). Walked along the base element as a composite, it
      // took the dependent element's frame with its root's radii: the
      // parallel of an arc came out a chord of no length, and beside a
      // transition the element lay off the root line, not off its base.
      // The record is still counted, so that the records of the lines after
      // it keep their numbers.
      const WideningPiece &a = st.pieces[1][std::size_t(n - 1)], &b = st.pieces[2][std::size_t(n - 1)];
      et.elementFlag(n, L) = 3;
      writeSingleWidening(et, n, L, p);
      et.widening1(n, L) = layersAt(a, b, p.pieceStart);
      et.widening2(n, L) = layersAt(a, b, p.pieceEnd);
      continue;
    }
    if (record == 0) {
      // A single widening, or a composite one past the last record: the
      // element carries the widening of its own stage.
      et.elementFlag(n, L) = ownBase ? 2 : 3;
      writeSingleWidening(et, n, L, p);
      continue;
    }
    et.elementFlag(n, L) = ownBase ? 1001 : 1003;
    et.wideningType(n, L) = kCompositeBase + record;
    const WideningPiece &a = st.pieces[1][std::size_t(n - 1)], &b = st.pieces[2][std::size_t(n - 1)];
    CompositeWidening& c = et.composite(record);
    c.type2 = std::abs(a.kind);
    c.type3 = std::abs(b.kind);
    c.reverse2 = a.kind == -4 ? 1 : 0;
    c.reverse3 = b.kind == -4 ? 1 : 0;
    c.length2 = a.x1;
    c.length3 = b.x1;
    c.start2 = a.w0;
    c.start3 = b.w0;
    c.change2 = a.w1;
    c.change3 = b.w1;
    c.offset2 = a.x0;
    c.offset3 = b.x0;
  }
  return elements;
}

}  // namespace

void WideningStages::insert(int32_t s, std::size_t at, const WideningPiece& piece) {
  ++count[s];
  auto& stage = pieces[s];
  if (at >= std::size_t(room)) return;  // beyond the room: counted, not kept
  stage.insert(stage.begin() + std::ptrdiff_t(std::min(at, stage.size())), piece);
  if (stage.size() > std::size_t(room)) stage.pop_back();
}

void WideningStages::truncate(int32_t s, int32_t n) {
  if (pieces[s].size() > std::size_t(n)) pieces[s].resize(std::size_t(n));
  count[s] = n;
}

void WIDCUT(int32_t skippedStage, WideningStages& st, int32_t baseLine, double p) {
  for (int32_t s = 0; s < 3; ++s) {
    if (s == skippedStage) continue;
    auto& stage = st.pieces[s];
    for (std::size_t n = stage.size(); n-- > 0;) {
      const WideningPiece& piece = stage[n];
      if (piece.baseLine != baseLine) continue;
      if (!(piece.pieceStart + kCutTolerance < p && p < piece.pieceEnd - kCutTolerance)) continue;
      WideningPiece second = piece;
      second.pieceStart = p;
      stage[n].pieceEnd = p;
      st.insert(s, n + 1, second);
    }
  }
}

void WIDLIN(int32_t L) {
  WideningStages st;
  st.room = sizeLimits().maxen;
  collect(L, st);
  if (st.count[0] > 0 && st.count[1] + st.count[2] > 0) {
    fixcol::Writer w("(A,A,I2,A,I2,A)");
    w << kMessageHead << cp932("0段と1～") << 2 << cp932("段の両方の入力があります。1～") << 2
      << cp932("段を無視します。");
    listMessage(w);
    st.truncate(1, 0);
    st.truncate(2, 0);
  }
  fillGaps(1, st);
  fillGaps(2, st);
  formLaws(st);
  cutAtJoints(st);
  cutAcrossStages(st);
  equalMultiplicity(st);
  limitStages(st);
  dropEmptyPieces(st);
  checkLayers(st);
  intoBaseElements(st);
  dropPoints(st);
  settleKinds(st);
  kernelTables().lines.elementCount(L) = writeElements(L, st);
  buildWidenedElements(L);
}

}  // namespace qx
