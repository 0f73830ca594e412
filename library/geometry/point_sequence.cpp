#include "geometry/point_sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/crossing.h"
#include "geometry/divisions.h"
#include "geometry/engine_link.h"
#include "geometry/line_points.h"
#include "geometry/sorting.h"
#include "geometry/table_names.h"
#include "geometry/station.h"
#include "base/cp932.h"
#include "geometry/run_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Points closer than this (in length or in the plane) are one point.
constexpr double kSamePoint = 1e-5;
// The stretch's own ends are kept clear of the division points by this much.
constexpr double kEndClearance = 1e-6;
// A whole station whose back-converted distance differs by more lies inside a break.
constexpr double kStationMatch = 1e-7;
// Passes of PNTSEQ: the second one with a coarser pitch when the first overflows.
constexpr int kPasses = 2;
// A pass walks at most this many divisions, or this many times the
// capacity: the second pass's pitch brings any line of a road far below it
// back to the capacity, and a line beyond it (a tiny arc of thousands of
// kilometres) would keep the walk busy for minutes. Such a line is refused.
constexpr int64_t kMostDivisions = 100000;
constexpr int64_t kMostDivisionsPerPoint = 100;

void store(PointArrays p, int32_t count, int32_t capacity, double length, double x, double y, double direction,
           int32_t flags) {
  if (count < 1 || count > capacity) return;
  const int32_t i = count - 1;
  p.length[i] = length;
  p.x[i] = x;
  p.y[i] = y;
  p.direction[i] = direction;
  p.flags[i] = flags;
}

struct Collected {
  PointArrays points;
  int32_t count = 0;
  int32_t used = 0;
};

// True when a collected point not yet used lies at or before length: PNTADD
// compares it with the point added there.
bool collectedAt(const Collected& collected, double length) {
  return collected.used < collected.count && collected.points.length[collected.used] <= length + kSamePoint;
}

// PNTADD: appends point p after the collected points that come before it; true
// when p itself was stored (within the capacity).
bool PNTADD(double length, double x, double y, double direction, int32_t flags, int32_t& count, PointArrays out,
            int32_t capacity, Collected& collected) {
  while (collected.used < collected.count) {
    const int32_t k = collected.used;
    if (collected.points.length[k] > length + kSamePoint) break;
    if (std::hypot(collected.points.x[k] - x, collected.points.y[k] - y) >= kSamePoint) {
      ++count;
      store(out, count, capacity, collected.points.length[k], collected.points.x[k], collected.points.y[k],
            collected.points.direction[k], collected.points.flags[k]);
    } else {
      flags |= collected.points.flags[k];
    }
    ++collected.used;
  }
  ++count;
  store(out, count, capacity, length, x, y, direction, flags);
  return count <= capacity;
}

void append(PointArrays p, int32_t& count, double length, double x, double y, double direction, int32_t flags) {
  p.length[count] = length;
  p.x[count] = x;
  p.y[count] = y;
  p.direction[count] = direction;
  p.flags[count] = flags;
  ++count;
}

void refuseSequence(int32_t line, int32_t capacity) {
  const std::string name = blockLineNameText(line);
  fixcol::Writer text("(A,A4,A1,A,I5,A)");
  text << cp932("ライン") << std::string_view(name).substr(0, 4) << std::string_view(name).substr(4, 1)
       << cp932("の点列が") << capacity << cp932(" 点を大きく超えるため、このラインは扱えません。");
  IW_MSGBOX(text.str(), int32_t(text.str().size()));
}

}  // namespace

PointBuffer::PointBuffer(int32_t capacity)
    : length(std::size_t(std::max(capacity, 0))),
      x(length.size()),
      y(length.size()),
      direction(length.size()),
      flags(length.size()) {}

PointArrays PointBuffer::arrays() { return {length.data(), x.data(), y.data(), direction.data(), flags.data()}; }

void PNTCRS(int32_t line, double lower, double upper, int32_t& count, int32_t capacity, PointArrays points) {
  const int32_t crosses = engine_link::blockCrossCount(0);
  for (int32_t i = 1; i <= crosses; ++i) {
    int32_t element = 0, flag = 0;
    double length = 0.0, x = 0.0, y = 0.0, direction = 0.0;
    point(line, element, i, length, x, y, direction, flag);
    if (flag != 0 || !(lower < length && length < upper)) continue;
    if (count >= capacity) return;
    append(points, count, length, x, y, direction, kCrossCrossing);
  }
}

void PNTSTA(int32_t line, double lower, double upper, int32_t& count, int32_t capacity, PointArrays points) {
  const int32_t station = stationLineOf(line);
  if (station == 0) return;
  const auto& st = runTables().stationLineTable;
  const double unit = std::fabs(st.realParam(station, 3));

  double numberA = 0.0, numberB = 0.0, remainder = 0.0, at = lower;
  LENSTA(station, at, numberA, remainder, kLengthToStation);
  at = upper;
  LENSTA(station, at, numberB, remainder, kLengthToStation);
  // Whole stations are counted only as far as a station number is an
  // integer; a stretch beyond that has no station marks (its breaks do).
  const bool counted = std::fabs(numberA) < kLargestStationNumber && std::fabs(numberB) < kLargestStationNumber;
  const int64_t first = counted ? int64_t(numberA) : 0, last = counted ? int64_t(numberB) + 1 : 0;
  const int64_t step = last >= first ? 1 : -1;
  // The walk takes no more steps than the stretch holds stations, the
  // numbers its breaks skip included, and stops at the step bound of the
  // sequence: a stretch of more stations than that fills the capacity long
  // before, and far out (a station beyond the double's exact integers) the
  // whole stations no longer convert back, so the walk would find none.
  double skipped = 0.0;
  for (int32_t b = 1; b <= st.breakCount(station); ++b) skipped += std::fabs(st.breakData(station, b, 2));
  const double held = (upper - lower + skipped) / unit + 2.0;
  const int64_t steps = held >= 0.0 ? int64_t(std::min(held, double(kMostDivisions + capacity))) : 0;
  int64_t walked = 0;
  for (int64_t k = first; counted; k += step) {
    double length = 0.0, number = double(k), rest = 0.0;
    LENSTA(station, length, number, rest, kStationToLength);
    if (length >= lower && length <= upper) {
      double backNumber = 0.0, backRest = 0.0, probe = length;
      LENSTA(station, probe, backNumber, backRest, kLengthToStation);
      // A whole station inside a break does not exist on the line.
      if (std::fabs(unit * double(k) - (unit * backNumber + backRest)) <= kStationMatch) {
        int32_t element = 0, flag = 0;
        double x = 0.0, y = 0.0, direction = 0.0;
        LENXY2(line, element, length, x, y, direction, flag);
        if (flag == 0) {
          if (count >= capacity) return;
          append(points, count, length, x, y, direction, kStationMark);
        }
      }
    }
    if (k == last || ++walked > steps) break;
  }

  for (int32_t b = 1; b <= st.breakCount(station); ++b) {
    const double length = st.breakData(station, b, 1);
    if (length < lower || length > upper) return;
    int32_t element = 0, flag = 0;
    double x = 0.0, y = 0.0, direction = 0.0;
    LENXY2(line, element, length, x, y, direction, flag);
    if (flag != 0) continue;
    if (count >= capacity) return;
    append(points, count, length, x, y, direction, kStationBreak);
  }
}

void PNTMRG(int32_t& count, PointArrays p) {
  if (count <= 1) return;
  int32_t kept = 0;
  for (int32_t i = 1; i < count; ++i) {
    if (std::fabs(p.length[i] - p.length[kept]) < kSamePoint) {
      p.flags[kept] |= p.flags[i];
      continue;
    }
    ++kept;
    p.length[kept] = p.length[i];
    p.x[kept] = p.x[i];
    p.y[kept] = p.y[i];
    p.direction[kept] = p.direction[i];
    p.flags[kept] = p.flags[i];
  }
  count = kept + 1;
}

void PNTSEQ(int32_t line, int32_t capacity, double pitch, int32_t options, double startLength, double endExtension,
            PointArrays out, int32_t& pointCount, int32_t& runCount, int32_t* runStarts, int32_t* runFlags) {
  const auto& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  pointCount = 0;
  runCount = 0;
  std::vector<double> A(std::size_t(n) + 2, 0.0), B(std::size_t(n) + 2, 0.0);
  for (int32_t i = 1; i <= n; ++i) {
    A[i] = B[i - 1];
    B[i] = A[i] + et.length(i, line);
  }
  const double total = B[std::size_t(n)];
  const double s0 = startLength, s1 = total + endExtension;
  if (n == 0 || s1 <= s0) return;

  // The stretch's own start and end, snapped onto a joint that lies within reach.
  struct End {
    double length, x, y, direction;
    int32_t element;
    int32_t flag;
  };
  auto locate = [&](double at) {
    End end{at, 0.0, 0.0, 0.0, 0, 0};
    int32_t flag = 0;
    LENXY(line, end.element, at, end.x, end.y, end.direction, flag);
    return end;
  };
  End start = locate(s0);
  if (s0 < 0.0) start.element = 0;
  if (s0 > total) start.element = n + 1;
  for (int32_t i = start.element; i <= start.element + 1; ++i) {
    if (i < 1 || i > n) continue;
    if (std::hypot(start.x - et.startX(i, line), start.y - et.startY(i, line)) <= kSamePoint) {
      start = {A[i], et.startX(i, line), et.startY(i, line), et.startAngle(i, line), i, kElementStart};
      break;
    }
  }
  End end = locate(s1);
  if (endExtension > 0.0) end.element = n + 1;
  if (s1 < 0.0) end.element = 0;
  for (int32_t i = end.element; i >= end.element - 1; --i) {
    if (i < 1 || i > n) continue;
    if (std::hypot(end.x - et.endX(i, line), end.y - et.endY(i, line)) <= kSamePoint) {
      end = {B[i], et.endX(i, line), et.endY(i, line), et.endAngle(i, line), i, kElementEnd};
      break;
    }
  }

  PointBuffer collectedBuffer(capacity);
  Collected collected{collectedBuffer.arrays(), 0, 0};
  if (options & kWithCrossings) PNTCRS(line, s0, s1, collected.count, capacity, collected.points);
  if (options & kWithStations) PNTSTA(line, s0, s1, collected.count, capacity, collected.points);
  if (collected.count > 0) {
    std::vector<int32_t> index(std::size_t(collected.count));
    ISORTD(index.data(), collected.points.length, collected.count);
    DPERM(index.data(), collected.points.x, collected.count);
    DPERM(index.data(), collected.points.y, collected.count);
    DPERM(index.data(), collected.points.direction, collected.count);
    IPERM(index.data(), collected.points.flags, collected.count);
    PNTMRG(collected.count, collected.points);
  }

  const double lo = s0 + kEndClearance, hi = s1 - kEndClearance;
  const int32_t mode = (options & kDeviationRule) ? 2 : 1;
  const bool everyJoint = (options & kEveryJoint) != 0;
  double h = std::fabs(pitch);
  int32_t runFlag = 0;

  for (int pass = 1; pass <= kPasses; ++pass) {
    // The divisions of the elements the stretch reaches, counted before any is walked.
    std::vector<int32_t> divisions(std::size_t(n) + 1, 1);
    int64_t walked = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const double Li = et.length(i, line);
      if (A[i] + Li <= lo || A[i] >= hi) continue;
      divisions[std::size_t(i)] =
          std::max<int32_t>(1, DIVCNT(et.startX(i, line), et.startY(i, line), et.startAngle(i, line), et.endX(i, line),
                                      et.endY(i, line), et.endAngle(i, line), Li, mode, h));
      // Of an element the stretch only partly covers, that part.
      const double covered = std::min(A[i] + Li, hi) - std::max(A[i], lo);
      walked += Li > 0.0 && covered < Li ? int64_t(double(divisions[std::size_t(i)]) * covered / Li) + 1
                                         : divisions[std::size_t(i)];
    }
    if (walked > std::max(kMostDivisions, kMostDivisionsPerPoint * capacity)) {
      refuseSequence(line, capacity);
      pointCount = 0;
      runCount = 1;
      runStarts[0] = 1;
      runFlags[0] = 0;
      runStarts[1] = 1;
      return;
    }
    int32_t count = 0;
    runCount = 1;
    runStarts[0] = 1;
    int32_t current = start.element;
    runFlag = start.flag;
    collected.used = 0;
    auto add = [&](double length, double x, double y, double direction, int32_t flags) {
      return PNTADD(length, x, y, direction, flags, count, out, capacity, collected);
    };
    // Closes the current run; the point just stored opens the next one.
    auto closeRun = [&](int32_t nextElement) {
      runFlags[runCount - 1] = runFlag;
      ++runCount;
      runStarts[runCount - 1] = count;
      runFlag = 0;
      current = nextElement;
    };

    add(start.length, start.x, start.y, start.direction, runFlag);
    if (start.element == 0 && end.element > 0) {
      runFlag |= kBeforeLineStart;
      if (everyJoint) add(0.0, et.startX(1, line), et.startY(1, line), et.startAngle(1, line), runFlag);
    }

    bool walking = true;
    for (int32_t i = 1; i <= n && walking; ++i) {
      const double Li = et.length(i, line);
      if (A[i] + Li <= lo) continue;
      const int32_t m = divisions[std::size_t(i)];
      for (int32_t j = 0; j <= m; ++j) {
        const double x = A[i] + double(j) * Li / double(m);
        if (x < lo) continue;
        if (x >= hi) {
          walking = false;
          break;
        }
        if (j == 0) {
          const double sx = et.startX(i, line), sy = et.startY(i, line);
          const bool lastIsApart = count >= 1 && count <= capacity &&
                                   std::hypot(out.x[count - 1] - sx, out.y[count - 1] - sy) > kSamePoint;
          if (!everyJoint && !lastIsApart) continue;
          if (add(A[i], sx, sy, et.startAngle(i, line), kElementStart)) {
            if (i != current) closeRun(i);
            runFlag |= kElementStart;
          }
        } else if (j == m) {
          if (add(B[i], et.endX(i, line), et.endY(i, line), et.endAngle(i, line), kElementEnd)) {
            if (end.element == n + 1 && !everyJoint && i == n) {
              closeRun(n + 1);
              runFlag = kElementEnd | kBeyondLineEnd;
            } else {
              if (i != current) closeRun(i);
              runFlag |= kElementEnd;
            }
          }
        } else {
          int32_t element = i, flag = 0;
          double px = 0.0, py = 0.0, direction = 0.0;
          // Past the capacity a division point only counts: its place is
          // needed only against a crossing or station that falls on it.
          if (count < capacity || collectedAt(collected, x))
            LENXY(line, element, double(j) * Li / double(m), px, py, direction, flag);
          if (add(x, px, py, direction, 0) && i != current) closeRun(i);
        }
      }
    }

    if (everyJoint && end.element == n + 1 && start.element != n + 1) {
      if (add(total, et.endX(n, line), et.endY(n, line), et.endAngle(n, line), kElementEnd) &&
          current != end.element) {
        closeRun(end.element);
        runFlag = kBeyondLineEnd;
      }
    }
    add(end.length, end.x, end.y, end.direction, end.flag);

    pointCount = count;
    if (count <= capacity) break;
    if (pass < kPasses) {
      // Coarser pitch for the second pass, in proportion to the overflow.
      const double proportional = capacity > n ? double(count) * h / double(capacity - n) : 0.0;
      h = std::max(2.0 * h, proportional);
    }
  }

  if (pointCount > capacity) {
    const std::string name = blockLineNameText(line);
    fixcol::Writer text("(A,A4,A1,A,I5,A,I5,A,I5,A)");
    text << cp932("ライン") << std::string_view(name).substr(0, 4) << std::string_view(name).substr(4, 1)
         << cp932("の点列が") << pointCount << std::string_view(" >") << capacity << cp932("となりました。")
         << capacity << cp932(" 点を超えた部分は表示しません。");
    IW_MSGBOX(text.str(), int32_t(text.str().size()));
    pointCount = capacity;
  }
  runFlags[runCount - 1] = end.flag | runFlag;
  runStarts[runCount] = pointCount + 1;
}

}  // namespace qx
