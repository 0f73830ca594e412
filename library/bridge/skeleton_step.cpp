// The skeleton step. Positions are 1-based ordinals in the block's print
// selection: print line p is PrintSelection.line(p), print cross q
// PrintSelection.cross(q).
//
// The box table (BoxGirder.outline, three print-line ordinals per entry):
// entry 2b - 1 is box b (left web, normal line, right web), entry 2b the gap
// between boxes b and b + 1 (right web of b, -, left web of b + 1). The
// derived crosses of print cross q are the 2n - 1 PointTable entries from
// K + (2n - 1)(q - 1) + 1 on, K the block's own cross count; LPIDX reads them.
#include "bridge/skeleton_step.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "steps/effective_cross.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "base/library_units.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kLineCode = 28;   // SKLTL
constexpr int32_t kCrossCode = 29;  // SKLTC
constexpr int32_t kNormalLineCode = 53;
constexpr int32_t kFoldCrossCode = 54;
constexpr int kTraceSwitch = 14;

// Skeleton kinds that the step looks at.
constexpr int32_t kBoxCentre = 2;
constexpr int32_t kBranchGirder = 6;
constexpr int32_t kLeftWeb = 21;
constexpr int32_t kRightWeb = 22;
constexpr int32_t kPierCross = 1;
constexpr int32_t kGirderEndCross = 2;

// BOXORD: a line without a crossing sorts after every line with one.
constexpr double kNoCrossing = -1e30;

bool isSkeletonCode(int32_t code) {
  return code == kLineCode || code == kCrossCode || code == kNormalLineCode || code == kFoldCrossCode;
}

bool skeletonTraced() { return engineTables().switches.debug(kTraceSwitch) == 1; }

void trace(bool line, int32_t position, int32_t kind, int32_t start, int32_t end) {
  if (!skeletonTraced()) return;
  const PrintSelection& ps = engineTables().printSelection;
  const std::string name = line ? steps::lineName(ps.line(position)) : steps::crossName(ps.cross(position));
  fixcol::Writer w("(' ','HONE  ',A,A5,3I5)");
  w << std::string_view(line ? "LINE  " : "CROSS ") << std::string_view(name) << kind << start << end;
  listRecord(w.str(), 1);
}

// A message of the box recognition: a listing line, no input error.
void boxMessage(const char* text) {
  listRecord("0" + cp932("***  エラー  ***") + "  " + cp932(text), 2);
}

// Reads one SKLTL or SKLTC record into the kind and range tables.
void readSkeletonRecord(int32_t code) {
  int32_t record[4] = {};
  if (!StreamReader().get(record, 4).ok()) return;
  const auto [kind, start, end, position] = record;
  Skeleton& k = engineTables().skeleton;
  const LimitCells& limits = sizeLimits();
  const bool line = code == kLineCode;
  (line ? k.lineCardCount : k.crossCardCount) += 1;
  if (position < 1 || position > (line ? limits.maxln : limits.maxcr)) return;
  (line ? k.lineWork : k.crossWork)(position) = kind;
  IntArray& range = line ? k.lineRange : k.crossRange;
  range(1, position) = start;
  range(2, position) = end;
  trace(line, position, kind, start, end);
}

// The length along print line p at its crossing with print cross q (the
// derived cross that LPIDX gives); nothing when the line misses it.
bool lengthAt(int32_t p, int32_t q, double& length) {
  int32_t cross = 0, piece = 0;
  LPIDX(p, q, cross, piece);
  const steps::LinePoint at = steps::crossingOf(engineTables().printSelection.line(p), cross);
  if (at.found) length = at.length;
  return at.found;
}

// The lengths along each branch girder between the crosses of its range.
struct BranchExtent {
  std::vector<double> start, end;  // by print-line ordinal
  // A branch girder reaches print cross q when it meets it within its extent.
  bool reaches(int32_t p, int32_t q) const {
    double s = 0.0;
    return lengthAt(p, q, s) && s >= start[std::size_t(p)] && s <= end[std::size_t(p)];
  }
};

void completeLineRanges(BranchExtent& extent) {
  const EngineTables& t = engineTables();
  Skeleton& k = engineTables().skeleton;
  const int32_t nL = t.printSelection.lineCount, nC = t.printSelection.crossCount;
  for (int32_t p = 1; p <= nL; ++p) {
    if (k.lineWork(p) == 0) continue;
    if (k.lineRange(1, p) == 0) {
      k.lineRange(1, p) = 1;
      for (int32_t q = 1; q <= nC; ++q)
        if (k.crossWork(q) == kGirderEndCross) {
          k.lineRange(1, p) = q;
          break;
        }
    }
    if (k.lineRange(2, p) == 0) {
      k.lineRange(2, p) = nC;
      for (int32_t q = nC; q >= 1; --q)
        if (k.crossWork(q) == kGirderEndCross) {
          k.lineRange(2, p) = q;
          break;
        }
    }
    if (k.lineWork(p) == kBranchGirder) {
      lengthAt(p, k.lineRange(1, p), extent.start[std::size_t(p)]);
      lengthAt(p, k.lineRange(2, p), extent.end[std::size_t(p)]);
    }
    trace(true, p, k.lineWork(p), k.lineRange(1, p), k.lineRange(2, p));
  }
}

// The first line with a kind from `from` in steps of `step` that reaches
// print cross q: a branch girder that does not reach it gives way to the
// next line with a kind; 0 when there is none.
int32_t rangeLine(const BranchExtent& extent, int32_t q, int32_t from, int32_t step) {
  const Skeleton& k = engineTables().skeleton;
  const int32_t nL = engineTables().printSelection.lineCount;
  auto nextWithKind = [&](int32_t p) {
    for (; p >= 1 && p <= nL; p += step)
      if (k.lineWork(p) != 0) return p;
    return 0;
  };
  const int32_t p = nextWithKind(from);
  if (p == 0 || k.lineWork(p) != kBranchGirder || extent.reaches(p, q)) return p;
  return nextWithKind(p + step);
}

void completeCrossRanges(const BranchExtent& extent) {
  const EngineTables& t = engineTables();
  Skeleton& k = engineTables().skeleton;
  const int32_t nL = t.printSelection.lineCount, nC = t.printSelection.crossCount;
  for (int32_t q = 1; q <= nC; ++q) {
    const int32_t kind = k.crossWork(q);
    if (kind == 0) continue;
    if (k.crossRange(1, q) == 0) {
      const int32_t p = kind == kPierCross ? 1 : rangeLine(extent, q, 1, 1);
      k.crossRange(1, q) = p != 0 ? p : 1;
    }
    if (k.crossRange(2, q) == 0) {
      const int32_t p = kind == kPierCross ? nL : rangeLine(extent, q, nL, -1);
      k.crossRange(2, q) = p != 0 ? p : nL;
    }
    trace(false, q, kind, k.crossRange(1, q), k.crossRange(2, q));
  }
}

// The nearest ordinal in `order` before (step -1) or after (step 1) index i
// whose line has `kind`; 0 when there is none.
int32_t nearestWeb(const std::vector<int32_t>& order, std::size_t i, int step, int32_t kind) {
  const Skeleton& k = engineTables().skeleton;
  for (std::ptrdiff_t j = std::ptrdiff_t(i) + step; j >= 0 && j < std::ptrdiff_t(order.size()); j += step)
    if (k.lineWork(order[std::size_t(j)]) == kind) return order[std::size_t(j)];
  return 0;
}

void setOutline(int32_t entry, int32_t first, int32_t middle, int32_t last) {
  IntArray& outline = engineTables().boxGirder.outline;
  outline(1, entry) = first;
  outline(2, entry) = middle;
  outline(3, entry) = last;
}

void setCross(int32_t cross, double x, double y, double angle) {
  PointTable& pt = engineTables().pointTable;
  pt.x(cross) = x;
  pt.y(cross) = y;
  pt.angle(cross) = angle;
}

Transfer reals(std::vector<double>& values) { return Transfer{8, values.data(), 1, int32_t(values.size())}; }

}  // namespace

void RDICNT() {
  BoxGirder& box = engineTables().boxGirder;
  const int32_t maxorl = sizeLimits().maxorl;
  StreamReader().get(box.normalLineCount).get(box.normalLine, 0, std::size_t(maxorl));
  // The card pass queues an error for more normal lines than the list holds.
  box.normalLineCount = std::clamp(box.normalLineCount, 0, maxorl);
}

void RDILST() {
  BoxGirder& box = engineTables().boxGirder;
  StreamReader().get(box.foldCross, 0, std::size_t(sizeLimits().maxcr));
}

void BOXORD(int32_t lineCount, const std::vector<int32_t>& lines, std::vector<int32_t>& order, double x0,
            double y0, double theta) {
  std::vector<double> along(std::size_t(lineCount) + 1, kNoCrossing);
  order.clear();
  for (int32_t p = 1; p <= lineCount; ++p) {
    order.push_back(p);
    steps::setCut(x0, y0, theta);
    const steps::LinePoint at = steps::crossingOf(lines[std::size_t(p)], kCutLineCross);
    if (at.found) along[std::size_t(p)] = at.x * std::cos(theta) + at.y * std::sin(theta);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return along[std::size_t(a)] > along[std::size_t(b)]; });
}

void BOXREC() {
  EngineTables& t = engineTables();
  BoxGirder& box = t.boxGirder;
  const PrintSelection& ps = t.printSelection;
  const Skeleton& k = t.skeleton;
  const int32_t n = box.normalLineCount;
  if (n == 0) return;

  int32_t fold = 0;
  for (int32_t q = 1; q <= ps.crossCount && fold == 0; ++q)
    if (box.foldCross(q) != 0) fold = q;
  if (fold == 0) {
    box.normalLineCount = 0;
    return;
  }

  // The print lines across the fold cross, left web first.
  std::vector<int32_t> lines(std::size_t(ps.lineCount) + 1, 0);
  for (int32_t p = 1; p <= ps.lineCount; ++p) lines[std::size_t(p)] = ps.line(p);
  const steps::CrossPoint c = steps::crossPoint(ps.cross(fold));
  std::vector<int32_t> order;
  BOXORD(ps.lineCount, lines, order, c.x, c.y, c.angle);
  const auto firstWeb = std::find_if(order.begin(), order.end(), [&](int32_t p) {
    const int32_t kind = k.lineWork(p);
    return kind == kLeftWeb || kind == kBoxCentre || kind == kRightWeb;
  });
  if (firstWeb == order.end() || k.lineWork(*firstWeb) != kLeftWeb) std::reverse(order.begin(), order.end());

  // A line named twice in the list makes one box, not two: the boxes are
  // as many as the distinct normal lines.
  std::vector<bool> used(std::size_t(n) + 1, false);
  int32_t previousRight = 0, boxes = 0;
  for (int32_t b = 1; b <= n; ++b) {
    bool anyLeft = false;
    for (int32_t j = 1; j <= n; ++j) anyLeft = anyLeft || !used[std::size_t(j)];
    if (!anyLeft) break;
    // The first line across the fold cross that is a normal line not yet taken.
    std::size_t at = order.size();
    for (std::size_t i = 0; i < order.size() && at == order.size(); ++i)
      for (int32_t j = 1; j <= n; ++j)
        if (!used[std::size_t(j)] && box.normalLine(j) != 0 && ps.line(order[i]) == box.normalLine(j)) at = i;
    if (at != order.size())
      for (int32_t j = 1; j <= n; ++j)
        if (box.normalLine(j) == ps.line(order[at])) used[std::size_t(j)] = true;
    if (at == order.size()) {
      boxMessage("箱桁法線ラインを出力範囲選択して下さい");
      box.normalLineCount = 0;
      return;
    }
    const int32_t normal = order[at];
    int32_t left = 0, right = 0;
    switch (k.lineWork(normal)) {
      case kBoxCentre:
        left = nearestWeb(order, at, -1, kLeftWeb);
        right = nearestWeb(order, at, 1, kRightWeb);
        break;
      case kLeftWeb:
        left = normal;
        right = nearestWeb(order, at, 1, kRightWeb);
        break;
      case kRightWeb:
        left = nearestWeb(order, at, -1, kLeftWeb);
        right = normal;
        break;
      default:
        break;
    }
    if (left == 0 || right == 0) {
      boxMessage("各箱桁に対し法線ライン一本を選んで下さい");
      box.normalLineCount = 0;
      return;
    }
    if (b >= 2) setOutline(2 * b - 2, previousRight, 0, left);
    setOutline(2 * b - 1, left, normal, right);
    previousRight = right;
    boxes = b;
  }
  box.normalLineCount = boxes;
}

void BOXNRM() {
  EngineTables& t = engineTables();
  const BoxGirder& box = t.boxGirder;
  const PrintSelection& ps = t.printSelection;
  const int32_t n = box.normalLineCount;
  if (n == 0) return;
  const int32_t maxorl = sizeLimits().maxorl;
  const int32_t pieces = 2 * n - 1;
  const int32_t ownCrosses = t.blockTable.crossCount(t.blockTable.currentBlock);
  const int32_t tableSize = int32_t(t.pointTable.x.size());
  for (int32_t q = 1; q <= ps.crossCount; ++q) {
    const int32_t g = ps.cross(q);
    const int32_t m = ownCrosses + pieces * (q - 1) + 1;
    if (m + pieces - 1 > tableSize) return;
    if (box.foldCross(q) != 1) {
      const steps::CrossPoint own = steps::crossPoint(g);
      setCross(m, own.x, own.y, own.angle);
      continue;
    }
    t.pointTable.code(g) = -1;
    // Points 2b - 1 and 2b: the left and right web of box b on its normal cross.
    std::vector<double> xs(2 * std::size_t(maxorl), 0.0), ys(2 * std::size_t(maxorl), 0.0);
    for (int32_t b = 1; b <= n; ++b) {
      const int32_t entry = 2 * b - 1;
      const int32_t normalCross = m + 2 * (b - 1);
      const steps::LinePoint centre = steps::crossingOf(ps.line(box.outline(2, entry)), g);
      setCross(normalCross, centre.x, centre.y, centre.direction + t.constants.halfPi);
      const steps::LinePoint left = steps::crossingOf(ps.line(box.outline(1, entry)), normalCross);
      const steps::LinePoint right = steps::crossingOf(ps.line(box.outline(3, entry)), normalCross);
      const std::size_t i = 2 * std::size_t(b - 1);
      xs[i] = left.x;
      ys[i] = left.y;
      xs[i + 1] = right.x;
      ys[i + 1] = right.y;
      // The gap cross runs from this box's left web to the last box's right web.
      if (b >= 2) setCross(normalCross - 1, left.x, left.y, AZIMTH(left.x, left.y, xs[i - 1], ys[i - 1]));
    }
    int32_t count = 2 * n;
    if (IWD_WRITE(kUnitOutputRanges, g, {Transfer{4, &count, 1, 1}, reals(xs), reals(ys)}) != 0) {
      workFileFailed();
      return;
    }
  }
}

bool readCrossOutline(int32_t cross, CrossOutline& outline) {
  const std::size_t points = 2 * std::size_t(sizeLimits().maxorl);
  outline.x.assign(points, 0.0);
  outline.y.assign(points, 0.0);
  return IWD_READ(kUnitOutputRanges, cross, {Transfer{4, &outline.count, 1, 1}, reals(outline.x), reals(outline.y)}) ==
         0;
}

void SHONE() {
  EngineTables& t = engineTables();
  int32_t& code = t.switches.cardCode;
  while (isSkeletonCode(code)) {
    if (code == kLineCode || code == kCrossCode) {
      readSkeletonRecord(code);
    } else if (code == kNormalLineCode) {
      RDICNT();
    } else {
      RDILST();
    }
    if (t.passState.workFileFailed != 0 || !readStreamCode()) {
      code = kEndCode;
      return;
    }
  }
  BranchExtent extent;
  const std::size_t lines = std::size_t(t.printSelection.lineCount) + 1;
  extent.start.assign(lines, 0.0);
  extent.end.assign(lines, 0.0);
  BOXREC();
  BOXNRM();
  completeLineRanges(extent);
  completeCrossRanges(extent);
}

}  // namespace qx
