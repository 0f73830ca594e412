/*
 * Lists the points of a line between two stations, as a pitch list, an offset list to other lines
 * or a vertical check. PITRUN checks the names and the range, turns the stations into values and
 * has PITPNT gather the points, which are then sorted along the range and merged where they
 * coincide. Points are held as lengths along the line, and LENSTA converts between lengths and
 * stations. The list functions share the engine's page line counter, which decides when a header
 * is due. The offset list also uses the engine's cut line, so PITRUN saves and restores it around
 * the output.
 */
#include "output/pitch_lists.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_tables.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/station.h"
#include "geometry/table_names.h"
#include "output/station_list_text.h"
#include "steps/point_projection.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Points are compared with this tolerance; element boundaries are listed
// this far inside their element, station breaks this far on either side,
// so that each point takes the geometry and the station of its own side.
constexpr double kTolerance = 1e-7;
constexpr double kInsideElement = 1e-8;
constexpr double kBesideBreak = 1e-7;
// Neighbours closer than this are one point.
constexpr double kSamePoint = 2e-7;
// A chord shorter than this has the tangent's direction.
constexpr double kShortChord = 1e-6;
// Larger than a page can hold, so the first header call of a list always starts a page.
constexpr int32_t kPitchNewPage = 99999;
constexpr int32_t kPitchHeaderLines = 7;
// Where a normal misses an offset line.
constexpr double kNoCrossing = 9999999.999999;

void putPitchLine(const std::string& record, int32_t lines) { listRecord(record, lines); }

void box(const std::string& text) { IW_MSGBOX(text, int32_t(text.size())); }

// Decimals of the list columns by the station display mode.
int decimals() {
  const int32_t mode = engineTables().switches.contOption(10);
  return mode == 1 || mode == 6 ? 6 : mode == 3 ? 3 : 4;
}

double stationUnit(int32_t stationLine) {
  return std::fabs(engineTables().stationLineTable.realParam(stationLine, 3));
}

// Splits the value into station number and remainder: with a unit of 20, 47.5 becomes 2 and 7.5.
// Truncation gives both the same sign, so -47.5 becomes -2 and -7.5. With a unit of 0 the whole
// value is the remainder.
double lengthOfValue(int32_t stationLine, double value) {
  const double unit = stationUnit(stationLine);
  double number = unit != 0.0 ? std::trunc(value / unit) : 0.0;
  double remainder = value - number * unit;
  double length = 0.0;
  LENSTA(stationLine, length, number, remainder, kStationToLength);
  return length;
}

// The reverse of lengthOfValue: number times unit plus remainder.
double valueOfLength(int32_t stationLine, double length) {
  double number = 0.0, remainder = 0.0;
  LENSTA(stationLine, length, number, remainder, kLengthToStation);
  return stationUnit(stationLine) * number + remainder;
}

double lineLength(int32_t line) {
  double sum = 0.0;
  for (int32_t e = 1; e <= kernelTables().lines.elementCount(line); ++e) sum += kernelTables().elements.length(e, line);
  return sum;
}

// ---- the point list ------------------------------------------------------------

class PointList {
 public:
  PointList(double low, double high) : low_(low), high_(high) {}
  void add(double length, int32_t kind) {
    // The list stops growing at one point above the limit. That extra point is what overflow()
    // recognises, so memory stays bounded and PITPNT can still refuse the range.
    if (points_.size() > std::size_t(kMostPitchPoints)) return;  // overflow already seen
    if (!std::isfinite(length)) return;  // a station the line does not reach
    points_.push_back({length, kind});
  }
  void addInside(double length, int32_t kind) {
    if (inside(length)) add(length, kind);
  }
  // The ends count as inside, with the tolerance on both sides. A length that is not a number
  // fails both comparisons and is left out.
  bool inside(double length) const { return length >= low_ - kTolerance && length <= high_ + kTolerance; }
  bool overflow() const { return points_.size() > std::size_t(kMostPitchPoints); }
  std::vector<PitchPoint>& points() { return points_; }

 private:
  double low_, high_;
  std::vector<PitchPoint> points_;
};

// Walks the elements with a running length and names each boundary by the shape it belongs to. Two
// elements meeting at 100 may give points at 99.99999999 and 100.00000001, which merge later joins
// or keeps by their kinds.
void elementBoundaries(int32_t line, PointList& list, double low, double high) {
  const ElementTable& t = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  // A boundary that falls on an end of the range is still listed, within the tolerance.
  auto strictlyInside = [&](double at) { return at > low - kTolerance && at < high + kTolerance; };
  double start = 0.0;
  bool previousEndListed = false;
  for (int32_t e = 1; e <= n; ++e) {
    const double end = start + t.length(e, line);
    // Only the tens digit of the code counts: 123 gives 23, then 20.
    const int32_t shape = (t.code(e, line) % 100) / 10 * 10;
    // A radius of 0 stands for a straight. It tells a transition that leaves or reaches a straight
    // from an inner one between two curves.
    const bool fromStraight = t.radiusStart(e, line) == 0.0, toStraight = t.radiusEnd(e, line) == 0.0;
    int32_t startKind = -1, endKind = -1;  // -1: no point
    switch (shape) {
      case 10:
        // Only a straight first element gives the line start, and only a straight last one the
        // line end. A later straight is marked as a joint when the element before it listed no
        // end, as with two straights in a row.
        if (e == 1) startKind = kLineStart;
        else if (!previousEndListed) startKind = kStraightJoint;
        if (e == n) endKind = kLineEnd;
        break;
      case 20:
        startKind = kCircleStart, endKind = kCircleEnd;
        break;
      case 30:
      case 50:
        startKind = fromStraight ? kTransitionStart : kInnerTransitionStart;
        endKind = fromStraight ? kTransitionEnd : kInnerTransitionEnd;
        break;
      case 40:
      case 60:
        startKind = toStraight ? kExitTransitionStart : kInnerTransitionStart;
        endKind = toStraight ? kExitTransitionEnd : kInnerTransitionEnd;
        break;
      default: break;
    }
    // The shift goes into the element, so the start and the end of neighbours take their tangent
    // from different elements.
    if (startKind >= 0 && strictlyInside(start)) list.add(start + kInsideElement, startKind);
    previousEndListed = endKind >= 0 && strictlyInside(end);
    if (previousEndListed) list.add(end - kInsideElement, endKind);
    start = end;
  }
}

void stationBreaks(int32_t stationLine, PointList& list, double low, double high) {
  const StationLineTable& st = engineTables().stationLineTable;
  for (int32_t k = 1; k <= st.breakCount(stationLine); ++k) {
    const double at = st.breakData(stationLine, k, 1);
    // Breaks exactly on an end of the range are left out, unlike element boundaries.
    if (!(at > low && at < high)) continue;
    list.add(at - kBesideBreak, kBeforeBreak);
    list.add(at + kBesideBreak, kAfterBreak);
  }
}

// Pitch points: the station values that are whole multiples of the pitch,
// from the last one at or before the start towards the end.
void pitchPoints(int32_t stationLine, PointList& list, double startValue, double endValue, double pitch) {
  const double sense = endValue >= startValue ? 1.0 : -1.0;
  double rest = std::fmod(startValue, pitch);
  // Rounding can leave a rest of almost 0 or almost a whole pitch for a start that is a multiple.
  // Both count as 0, so the start itself is the first multiple.
  if (std::fabs(rest) <= kTolerance || std::fabs(std::fabs(rest) - pitch) <= kTolerance) rest = 0.0;
  double first = startValue - rest;  // the multiple towards zero
  // With a pitch of 5, a start of 12 gives 10, right for rising values; for falling ones it moves
  // to 15. A start of -12 gives -10, which for rising values moves to -15. The extra multiple
  // before the start is dropped by addInside.
  if (sense > 0.0 && first > startValue + kTolerance) first -= pitch;
  if (sense < 0.0 && first < startValue - kTolerance) first += pitch;
  // Each value is computed from the first one, so rounding errors don't add up. The step limit
  // ends the loop even for a very small pitch.
  for (int32_t step = 0; step < kMostPitchSteps && !list.overflow(); ++step) {
    const double value = first + sense * pitch * step;
    if ((value - endValue) * sense > kTolerance) break;
    list.addInside(lengthOfValue(stationLine, value), kPlainPoint);
  }
}

void verticalCurves(int32_t stationLine, PointList& list) {
  const ProfileTable& p = engineTables().profileTable;
  for (int32_t v = 1; v <= std::min(p.profileCount, sizeLimits().maxvg); ++v) {
    if (p.stationLine(v) != stationLine) continue;
    // The even pieces are the vertical curves, from the end of the piece
    // before them to their own end.
    for (int32_t j = 2; j < p.pieceCount(v); j += 2) {
      const double from = p.pieceEnd(v, j - 1), to = p.pieceEnd(v, j);
      if (to <= from) continue;
      // The ends are moved outward from the curve, by the same small amount that moves element
      // boundaries inward.
      list.addInside(from - kInsideElement, kVerticalCurveStart);
      list.addInside((from + to) / 2.0, kVerticalCurveMiddle);
      list.addInside(to + kInsideElement, kVerticalCurveEnd);
    }
  }
}

// Pairs of coinciding points where the first keeps its place, such as a transition end before a
// circle start.
bool pairDropsNext(int32_t previous, int32_t next) {
  return (previous == kInnerTransitionEnd && next == kCircleStart) ||
         (previous == kCircleEnd && next == kExitTransitionEnd) ||
         (previous == kTransitionEnd && next == kCircleStart) || (previous == kCircleEnd && next == kTransitionStart);
}

// Pairs where the second takes the place, such as a circle end before an inner transition start.
// Pairs in neither table both stay in the list.
bool pairReplacesPrevious(int32_t previous, int32_t next) {
  return (previous == kCircleEnd && next == kInnerTransitionStart) ||
         (previous == kCircleEnd && next == kExitTransitionStart) ||
         (previous == kExitTransitionEnd && next == kCircleStart) ||
         (previous == kTransitionStart && next == kCircleStart);
}

// Neighbours closer than kSamePoint become one point. `reference` is the
// last point that stayed as a point of its own; a neighbour that takes the
// place of the kept point is compared with later ones by the reference.
// The pairs name the two points along the line; over a reversed range
// (direction -1) the next point is the one before the reference on the
// line, so the pair is looked up the other way round and its rule reversed.
std::vector<PitchPoint> merge(const std::vector<PitchPoint>& sorted, double direction) {
  const bool forward = direction > 0.0;
  const auto replacesReference = [forward](int32_t reference, int32_t next) {
    return forward ? pairReplacesPrevious(reference, next) : pairDropsNext(next, reference);
  };
  const auto dropsNext = [forward](int32_t reference, int32_t next) {
    return forward ? pairDropsNext(reference, next) : pairReplacesPrevious(next, reference);
  };
  std::vector<PitchPoint> kept;
  PitchPoint reference;
  for (const PitchPoint& next : sorted) {
    // The distance runs from the reference, not from its replacement. With a plain point at 10
    // replaced by one at 10.00000015, a point at 10.0000003 is 3e-7 from the reference and stays
    // on its own.
    if (kept.empty() || std::fabs(next.length - reference.length) >= kSamePoint) {
      kept.push_back(next);
      reference = next;
    } else if (reference.kind == kPlainPoint || replacesReference(reference.kind, next.kind)) {
      // The reference isn't moved here, so after a plain reference the last of several close
      // neighbours wins.
      kept.back() = next;
    } else if (next.kind == kPlainPoint || dropsNext(reference.kind, next.kind)) {
      // dropped
    } else {
      // Two special points without a rule are both listed, for instance the points before and
      // after a station break.
      kept.push_back(next);
      reference = next;
    }
  }
  return kept;
}

// ---- the three lists -------------------------------------------------------------

struct ListedPoint {
  std::string label, station;
  double length = 0, x = 0, y = 0, angle = 0;
};

// Everything shown for a point is derived from its length alone: station text, coordinates and
// tangent angle.
ListedPoint listedPoint(int32_t line, int32_t stationLine, const PitchPoint& p) {
  ListedPoint q;
  q.label = PITLBL(p.kind);
  q.length = p.length;
  STATXT(stationLine, p.length, q.station);
  int32_t element = 0, flag = 0;
  LENXY(line, element, p.length, q.x, q.y, q.angle, flag);
  return q;
}

std::string real(double value, int width) { return realText(value, width, decimals()); }

// The first five lines of the three page headers.
void pitchPageTop(const char* name, int dashes, int32_t line) {
  // The first column is Fortran carriage control: "1" starts a new page, a blank the next line.
  // Header records pass 0 lines, and the header functions set the counter themselves.
  putPitchLine("1" + std::string(std::size_t(dashes), '-'), 0);
  putPitchLine(blanks(4) + cp932(name), 0);
  putPitchLine(" " + std::string(std::size_t(dashes), '-'), 0);
  putPitchLine(blanks(35) + listTitle(), 0);
  if (line != 0) putPitchLine(blanks(6) + cp932("ライン ") + blockLineNameText(line), 0);
}

// The header of the pitch list and of the vertical check: `columns` are the
// column captions after the station caption.
void stationListHeader(const char* name, const char* columns, int32_t line) {
  // Called before every point, it prints only near the page end: with 60 rows per page the header
  // comes once the count reaches 56. This leaves room for the two records a point may need.
  if (listLineCount() <= writerSettings().rowsPerPage - 5) return;
  pitchPageTop(name, 16, line);
  putPitchLine("", 0);
  putPitchLine(" " + blanks(5) + blanks(15) + stationHeading() + cp932("         Ｘ座標           ") + cp932(columns), 0);
  putPitchLine("", 0);
  listLineCount() = kPitchHeaderLines;
}

void PITHDR(int32_t line) {
  stationListHeader("ピッチ計算", "Ｙ座標         接線角      区間長         弦長       弦方向角", line);
}

void VCKHDR(int32_t line) { stationListHeader("縦断チェック", "Ｙ座標           Ｚ座標         接線角      区間長", line); }

void OFSHDR(int32_t line, const std::vector<int32_t>& offsetLines) {
  if (listLineCount() <= writerSettings().rowsPerPage - 5) return;
  pitchPageTop("離れ計算", 14, 0);
  putPitchLine("", 0);
  std::string names = " " + blanks(1) + blanks(28) + blockLineNameText(line) + blanks(20);
  for (int32_t other : offsetLines) names += blanks(4) + blockLineNameText(other) + blanks(31);
  putPitchLine(names, 0);
  std::string heading = " " + blanks(1) + blanks(13) + stationHeading() + blanks(2) + cp932("     Ｘ座標         Ｙ座標    ");
  for (std::size_t k = 0; k < offsetLines.size(); ++k) heading += cp932("    離れ        Ｘ座標         Ｙ座標   ") + " ";
  putPitchLine(heading, 0);
  putPitchLine("", 0);
  listLineCount() = kPitchHeaderLines;
}

void PITLST(int32_t line, int32_t stationLine, const std::vector<PitchPoint>& points) {
  listLineCount() = kPitchNewPage;
  ListedPoint previous;
  for (std::size_t k = 0; k < points.size(); ++k) {
    PITHDR(line);
    const ListedPoint q = listedPoint(line, stationLine, points[k]);
    // The values between two points are printed before the second one, so the first point has
    // none.
    if (k > 0) {
      const double interval = q.length - previous.length;
      // The chord takes the sign of the interval, so over a reversed range both are negative.
      const double chord = std::copysign(std::hypot(q.x - previous.x, q.y - previous.y), interval);
      // Points that nearly coincide give atan2 no usable direction, so the tangent angle stands
      // in.
      const double direction =
          std::fabs(chord) <= kShortChord ? q.angle : std::atan2(q.y - previous.y, q.x - previous.x);
      // The blanks add up to the widths of a point's own columns, which puts these figures to
      // their right.
      putPitchLine(" " + blanks(5 + 8 + 2 + 15 + 34 + 13) + real(interval, 13) + real(chord, 13) + angleText1(direction), 1);
    }
    putPitchLine(" " + blanks(5) + q.label + blanks(2) + q.station + real(q.x, 17) + real(q.y, 17) + angleText1(q.angle), 1);
    previous = q;
  }
}

void VCKLST(int32_t line, int32_t stationLine, const std::vector<PitchPoint>& points) {
  listLineCount() = kPitchNewPage;
  ListedPoint previous;
  for (std::size_t k = 0; k < points.size(); ++k) {
    VCKHDR(line);
    const ListedPoint q = listedPoint(line, stationLine, points[k]);
    double cosine = 0, sine = 0, height = 0, underside = 0, gradient = 0, leftRise = 0, rightRise = 0;
    int32_t station = 0, group = 0;
    LNPROJ(line, 0, q.x, q.y, q.angle, 0, cosine, sine, height, underside, gradient, leftRise, rightRise, station,
           group);
    // A point without a group or a height is listed with z = 0.
    const double z = group == 0 || height == kNoHeight ? 0.0 : height;
    if (k > 0) putPitchLine(" " + blanks(5 + 8 + 2 + 15 + 51 + 13) + real(q.length - previous.length, 13), 1);
    putPitchLine(" " + blanks(5) + q.label + blanks(2) + q.station + real(q.x, 17) + real(q.y, 17) + real(z, 17) +
            angleText1(q.angle),
        1);
    previous = q;
  }
}

void OFSLST(int32_t line, int32_t stationLine, const std::vector<PitchPoint>& points,
            const std::vector<int32_t>& offsetLines) {
  EngineTables& t = engineTables();
  listLineCount() = kPitchNewPage;
  const double sign = t.switches.axisFlag == 1 ? 1.0 : -1.0;
  for (const PitchPoint& p : points) {
    OFSHDR(line, offsetLines);
    const ListedPoint q = listedPoint(line, stationLine, p);
    double a = 0, b = 0, d = 0;
    LINPTA(q.x, q.y, q.angle, a, b, d);
    // Flipping all three coefficients changes only the sign of the offset a * qx + b * qy + d, not
    // its size.
    a *= sign, b *= sign, d *= sign;
    std::string row = " " + blanks(1) + q.label + q.station + real(q.x, 15) + real(q.y, 15);
    for (int32_t other : offsetLines) {
      // The cut line is the normal at the point, the tangent turned by 90 degrees. It has to be
      // set before point(), which is asked for the crossing with it.
      t.cutLine = {q.x, q.y, q.angle + geo::kPi / 2.0};
      int32_t element = 0, flag = 0;
      double length = 0, qx = 0, qy = 0, direction = 0;
      point(other, element, kCutLineCross, length, qx, qy, direction, flag);
      // A crossing with the extension of the offset line beyond its ends is
      // no point of that line.
      const bool found = flag == 0 && length >= -kTolerance && length <= lineLength(other) + kTolerance;
      if (found)
        row += real(a * qx + b * qy + d, 11) + real(qx, 15) + real(qy, 15);
      else
        row += blanks(11) + real(kNoCrossing, 15) + real(kNoCrossing, 15);
    }
    putPitchLine(row, 1);
  }
}

}  // namespace

// Gives 8 columns for every kind, blank for kinds without a label. Padding follows the conversion
// to cp932, where the four characters of the break label already fill 8 bytes.
std::string PITLBL(int32_t kind) {
  const bool second = secondLabelSet();
  const char* label = "";
  switch (kind) {
    case kTransitionStart: label = "BTC"; break;
    case kTransitionEnd: label = second ? "BCC" : "BC"; break;
    case kExitTransitionStart: label = second ? "ECC" : "EC"; break;
    case kExitTransitionEnd: label = "ETC"; break;
    case kCircleStart: label = "BC"; break;
    case kCircleEnd: label = "EC"; break;
    case kInnerTransitionStart: label = "BIT"; break;
    case kInnerTransitionEnd: label = "EIT"; break;
    case kBeforeBreak:
    case kAfterBreak: label = "ブレーキ"; break;
    case kLineStart: label = "BP"; break;
    case kLineEnd: label = "EP"; break;
    case kStraightJoint: label = "IP"; break;
    case kVerticalCurveStart: label = "VCL-B"; break;
    case kVerticalCurveEnd: label = "VCL-E"; break;
    case kVerticalCurveMiddle: label = "VCL-T"; break;
    default: break;
  }
  return fixcol::padText(cp932(label), 8);
}

// Gathers, sorts and merges the points of the range. On overflow it returns false and leaves
// `points` as it was. The pitch must be positive if pitch points are asked for; PITRUN checks
// that.
bool PITPNT(int32_t line, int32_t stationLine, int32_t kinds, double startValue, double endValue, double pitch,
            std::vector<PitchPoint>& points) {
  const double start = lengthOfValue(stationLine, startValue), end = lengthOfValue(stationLine, endValue);
  const double direction = start <= end ? 1.0 : -1.0;
  const double low = std::min(start, end), high = std::max(start, end);
  PointList list(low, high);
  // Both ends are always gathered, as plain points, so a special point at the same place can
  // replace them in merge.
  list.add(start, kPlainPoint);
  list.add(end, kPlainPoint);
  if (kinds & kElementBoundaryPoints) elementBoundaries(line, list, low, high);
  if (kinds & kStationBreakPoints) stationBreaks(stationLine, list, low, high);
  if (kinds & kPitchPoints) pitchPoints(stationLine, list, startValue, endValue, pitch);
  if (kinds & kVerticalCurvePoints) verticalCurves(stationLine, list);
  if (list.overflow()) return false;
  std::vector<PitchPoint>& all = list.points();
  // Multiplying by the direction reverses the order for a falling range: 5 and 8 compare as -5 and
  // -8, so 8 comes first. The sort is stable, so equal lengths keep the order in which they were
  // added.
  std::stable_sort(all.begin(), all.end(), [direction](const PitchPoint& a, const PitchPoint& b) {
    return a.length * direction < b.length * direction;
  });
  points = merge(all, direction);
  return true;
}

void PITRUN(const PitchRow& row, int32_t& status) {
  // The status stays -1 on every early return and becomes 0 only after the list is done.
  status = -1;
  const int32_t line = LINNO(nameWords(row.line.view()));
  if (line == 0) {
    box(cp932("ラインが定義されていません。") + row.line.str());
    return;
  }
  std::vector<int32_t> offsetLines;
  // The count comes from the row, so it is clamped to the size of the name array before it is used
  // as an index.
  for (int32_t k = 0; k < std::clamp(row.offsetLineCount, 0, kMostOffsetLines); ++k) {
    const Text5& name = row.offsetLines[std::size_t(k)];
    const int32_t other = LINNO(nameWords(name.view()));
    if (other == 0) {
      box(cp932("ラインが定義されていません。") + name.str());
      return;
    }
    offsetLines.push_back(other);
  }
  const int32_t stationLine = stationLineOf(line);
  if (stationLine == 0) {
    box(cp932("ライン ") + row.line.str() + cp932("は測線ではありません"));
    return;
  }
  // A pitch of 0 would make fmod return NaN in pitchPoints. Written as a negation, the test
  // rejects a NaN pitch as well.
  if ((row.pointKinds & kPitchPoints) != 0 && !(row.pitch > 0.0)) {
    box(cp932("ピッチ間隔が不正です"));
    return;
  }
  const double unit = stationUnit(stationLine);
  // A start station at or below kLineStartStation means the beginning of the line. Otherwise
  // station 3 with remainder 4.5 and a unit of 20 gives 64.5. The end works alike, with the full
  // line length from kLineEndStation on.
  const double startValue = row.startStation > kLineStartStation
                                ? unit * row.startStation + row.startRemainder
                                : valueOfLength(stationLine, 0.0);
  const double endValue = row.endStation < kLineEndStation ? unit * row.endStation + row.endRemainder
                                                           : valueOfLength(stationLine, lineLength(line));
  std::vector<PitchPoint> points;
  if (!PITPNT(line, stationLine, row.pointKinds, startValue, endValue, row.pitch, points)) {
    box(cp932("3000点以上のピッチ計算はできません。"));
    return;
  }
  // The lists set the engine's cut line for their crossings; the state of
  // the calculation stays as it was.
  const CutLine kept = engineTables().cutLine;
  const int32_t keptQuiet = engineTables().switches.quietSave;
  QUIETS(1);
  switch (row.listForm) {
    case kPitchList: PITLST(line, stationLine, points); break;
    case kOffsetList: OFSLST(line, stationLine, points, offsetLines); break;
    case kVerticalCheckList: VCKLST(line, stationLine, points); break;
    // Another list form prints nothing and still ends with status 0.
    default: break;
  }
  QUIETS(0);
  // The saved flag is put back after QUIETS(0), so the caller's value is the one that remains.
  engineTables().switches.quietSave = keptQuiet;
  engineTables().cutLine = kept;
  status = 0;
}

}  // namespace qx
