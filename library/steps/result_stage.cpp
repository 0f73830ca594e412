// SFOUT: every point is where the line meets the print cross (or the piece
// of a folded print cross) that LPIDX gives, with the skeleton rules of the
// block on top: girder lines with a polygonal-bend tolerance run as straight
// chords between the girder-end crosses (and, with their girder-end switch,
// straight on beyond them), local axes in the bridge frame, and the node flag.
#include "steps/result_stage.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/engine_link.h"
#include "geometry/frame.h"
#include "geometry/line_points.h"
#include "geometry/plane.h"
#include "geometry/station.h"
#include "engine/upward_calls.h"
#include "steps/result_records.h"
#include "steps/effective_cross.h"
#include "steps/point_projection.h"
#include "steps/span_chords.h"
#include "steps/step_support.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// Coordinates and length of a point that the line does not reach.
constexpr double kNotReached = kNoResultPoint;
// Margin of the displayed range of a line.
constexpr double kRangeMargin = 1e-6;
// A crossing farther than this before a line's start or beyond its end lies
// on the line's extension.
constexpr double kOffLine = 1e-6;
// A point this close to an element's start or end lies on the joint.
constexpr double kOnJoint = 1e-5;
// Division counts of a span: a straight (or the last cross) and anything else.
constexpr int32_t kStraightDivisions = 1;
constexpr int32_t kCurveDivisions = 20;
constexpr int kTraceSwitch = 17;
// Girder-end crosses of a block without them.
constexpr int32_t kNoFirstEnd = 0;
constexpr int32_t kNoLastEnd = 999;
// Skeleton kinds read here.
constexpr int32_t kBoxCentre = 2, kLeftWeb = 21, kRightWeb = 22;
constexpr int32_t kEndSupportCross = 3;
// A point lies on its skeleton member within this.
constexpr double kOnMember = 0.001;

// The displayed range of a print line along its length.
struct LineRange {
  double start = 0.0, end = 0.0;
  int32_t stopFlag = 0;
  bool contains(double s) const { return stopFlag == 0 || (start <= s && s <= end); }
};

// The running lengths of a print line from cross to cross.
struct LineLengths {
  bool started = false;  // a point of the line was reached at an earlier cross
  double origin = 0.0, cumulative = 0.0;
  double section = 0.0;    // of the last point reached
  double extension = 0.0;  // run along the straight beyond the last girder-end cross
};

// Where print line p (or line p - maxln) meets print cross q, on the piece
// that LPIDX gives.
steps::LinePoint printPoint(int32_t p, int32_t q) {
  int32_t cross = 0, piece = 0;
  LPIDX(p, q, cross, piece);
  const int32_t maxln = sizeLimits().maxln;
  return steps::crossingOf(p > maxln ? p - maxln : engineTables().printSelection.line(p), cross);
}

// An angle difference folded into [0, pi).
double folded(double angle, double pi) {
  double a = ANGNRM(angle);
  if (a >= pi) a -= pi;
  return a;
}

bool onPoint(double x, double y, double px, double py) { return std::hypot(x - px, y - py) <= kOnJoint; }

LineRange displayedRange(int32_t line) {
  LineRange r;
  double start = 0.0, end = 0.0;
  upwardCalls().displayStops(steps::lineName(line), 1, start, end, r.stopFlag);
  if (r.stopFlag == 2) start = end = 0.0;
  end += steps::lineLength(line);
  r.start = start - kRangeMargin;
  r.end = end + kRangeMargin;
  return r;
}

class ResultStage {
 public:
  ResultStage()
      : t_(engineTables()),
        ps_(t_.printSelection),
        pi_(t_.constants.pi),
        nL_(ps_.lineCount),
        nC_(ps_.crossCount),
        base_(t_.blockTable.resultRecordOffset(t_.blockTable.currentBlock)) {}

  void run() {
    if (traced()) banner(true);
    if (nL_ > 0 && nC_ > 0) {
      const Transformation& tr = t_.transformation;
      mirrored_ = tr.state == 1 && tr.mode != 0;
      ranges_.resize(std::size_t(nL_) + 1);
      lengths_.assign(std::size_t(nL_) + 1, LineLengths{});
      extent_.assign(std::size_t(nL_) + 1, -1.0);
      for (int32_t i = 1; i <= nL_; ++i) {
        ranges_[i] = displayedRange(ps_.line(i));
        engine_link::CorrectionLine correction;
        // A correction line is measured along its pieces: no extension is told there.
        if (!engine_link::correctionLine(ps_.line(i), correction)) extent_[std::size_t(i)] = steps::lineLength(ps_.line(i));
      }
      skeletonSetUp();
      for (int32_t k = 1; k <= nC_ && t_.passState.workFileFailed == 0; ++k) crossPoints(k);
    }
    if (traced()) outputTrace();
  }

 private:
  bool traced() const { return t_.switches.debug(kTraceSwitch) != 0; }

  // Web numbers, girder-end crosses and the bridge frame of the block.
  void skeletonSetUp() {
    const Skeleton& sk = t_.skeleton;
    bends_ = sk.bendCardCount != 0;
    web_.assign(std::size_t(nL_) + 1, 0);
    current_.assign(std::size_t(nL_) + 1, SpanChord{});
    next_ = current_;
    if (bends_) {
      int32_t cycle = 0;
      for (int32_t i = 1; i <= nL_; ++i) {
        const int32_t kind = sk.lineWork(i);
        if (kind == kRightWeb || kind == kBoxCentre || kind == kLeftWeb) web_[std::size_t(i)] = cycle++ % 3 + 1;
      }
      for (int32_t k = 1; k <= nC_; ++k) {
        if (sk.crossWork(k) != kEndSupportCross) continue;
        if (firstEnd_ == kNoFirstEnd) firstEnd_ = k;
        lastEnd_ = k;
      }
    }
    // The bridge frame: origin where the line of the first station line meets
    // the first girder-end cross, X axis towards where it meets the last.
    const StationLineTable& st = t_.stationLineTable;
    if (t_.transformation.state == 1 || sk.crossCardCount == 0 || firstEnd_ == kNoFirstEnd ||
        lastEnd_ == kNoLastEnd || st.count == 0)
      return;
    const int32_t centreLine = sizeLimits().maxln + st.line(1);
    const steps::LinePoint origin = printPoint(centreLine, firstEnd_);
    const steps::LinePoint towards = printPoint(centreLine, lastEnd_);
    if (!origin.found || !towards.found) return;
    frame_ = true;
    frameX_ = origin.x;
    frameY_ = origin.y;
    frameAngle_ = AZIMTH(origin.x, origin.y, towards.x, towards.y);
    mirrored_ = !mathAxes();
  }

  // Makes the chord sets of print cross k and gives its region: 1 up to the first
  // girder-end cross, 3 beyond the last, 2 between them (and everywhere in a
  // block without girder-end crosses).
  int enterCross(int32_t k) {
    if (!bends_) return 2;
    if (k <= firstEnd_) {
      // The first span between girder ends, also when it starts at print cross 1.
      if (k == 1 && firstEnd_ + 1 <= nC_) ECLBD(firstEnd_ + 1, web_, current_);
      return 1;
    }
    if (k > lastEnd_) return 3;
    if (k != lastEnd_ && k + 1 <= nC_) ECLBD(k + 1, web_, next_);
    return 2;
  }

  // Section and cumulative length of a point on line i by the chord rules;
  // false when they do not apply to it. In region 2 the chord of the span
  // ending at k stands for the line; in regions 1 and 3 a line with its
  // girder-end switch runs straight on along the nearest chord, and the point
  // is where that straight meets the cross.
  bool chordPoint(int32_t i, int32_t k, int area, int32_t cross, LineLengths& run, double& s, double& x, double& y,
                  double& t) {
    const SpanChord& chord = current_[std::size_t(i)];
    const bool extended = t_.skeleton.IBENE(i) == 1;
    if (!bends_ || !chord.set || (area != 2 && !extended)) return false;
    if (area == 2) {
      run.section = chord.length;
      run.cumulative += run.section;
      run.origin = s - run.cumulative;
      run.started = true;
      const SpanChord& following = next_[std::size_t(i)];
      if ((k != lastEnd_ || !extended) && following.set) t = following.direction;
      return true;
    }
    const CrossLine c = crossOf(cross);
    double along = 0.0;
    if (CROSPA(chord.x, chord.y, chord.direction, c.x, c.y, c.angle, x, y, along) != 0) return false;
    s = along;
    t = chord.direction;
    if (area == 1) {
      ordinaryLengths(run, s);
    } else {
      run.extension += run.section;
      run.section = s - run.extension;
      run.cumulative += run.section;
    }
    return true;
  }

  static void ordinaryLengths(LineLengths& run, double s) {
    // The first point a line reaches is the origin of its lengths.
    if (!run.started) {
      run.started = true;
      run.origin = s;
      run.cumulative = 0.0;
    }
    run.section = s - (run.origin + run.cumulative);
    run.cumulative = s - run.origin;
  }

  // The skeleton node flag of print line i at print cross k: the point lies
  // on the line's member (between its limit crosses) and on the cross's
  // member (between its limit lines on the cross).
  int32_t nodeFlag(int32_t i, int32_t k, int32_t cross, double s, double x, double y) const {
    const Skeleton& sk = t_.skeleton;
    const int32_t lineKind = sk.lineWork(i);
    if (sk.lineCardCount == 0 && sk.crossCardCount == 0) return 0;
    if (!((lineKind >= 1 && lineKind <= 10) || lineKind >= 18) || sk.crossWork(k) == 0) return 0;
    auto validCross = [&](int32_t q) { return q >= 1 && q <= nC_; };
    auto validLine = [&](int32_t p) { return p >= 1 && p <= nL_; };
    if (!validCross(sk.lineRange(1, i)) || !validCross(sk.lineRange(2, i))) return 0;
    const steps::LinePoint a = printPoint(i, sk.lineRange(1, i)), b = printPoint(i, sk.lineRange(2, i));
    if (!a.found || !b.found) return 0;
    if (s < std::min(a.length, b.length) - kOnMember || s > std::max(a.length, b.length) + kOnMember) return 0;
    if (!validLine(sk.crossRange(1, k)) || !validLine(sk.crossRange(2, k))) return 0;
    const steps::LinePoint first = steps::crossingOf(ps_.line(sk.crossRange(1, k)), cross);
    const steps::LinePoint last = steps::crossingOf(ps_.line(sk.crossRange(2, k)), cross);
    if (!first.found || !last.found) return 0;
    double along = 0.0, aside = 0.0;
    ROTTRN(first.x, first.y, AZIMTH(first.x, first.y, last.x, last.y), x, y, along, aside, 1);
    const double span = steps::distance(first.x, first.y, last.x, last.y);
    return along >= -kOnMember && along <= span + kOnMember ? 1 : 0;
  }
  bool mathAxes() const { return t_.switches.axisFlag == 1; }

  void banner(bool input) {
    std::string line = " ";
    for (int n = 0; n < 15; ++n) line += "SFOUT ";
    if (input) {
      line += "  SFOUT SUB INPUT" + fixcol::formatInt(t_.switches.cardCode, 5);
    } else {
      line += "  SFOUT SUB OUTPT";
    }
    listRecord(line, 1);
  }

  // The block's records as RESRED reads them, line by line.
  void outputTrace() {
    banner(false);
    for (int32_t i = 1; i <= nL_; ++i) {
      fixcol::Writer lineRow("(' ',5X,'LINE   ',A5)");
      lineRow << steps::lineName(ps_.line(i));
      listRecord(lineRow.str(), 1);
      for (int32_t k = 1; k <= nC_; ++k) {
        double r[10] = {};
        int32_t node = 0, divisions = 0, error = 0;
        RESRED(base_, nL_, nC_, i, k, r, node, divisions, error);
        fixcol::Writer crossRow("(' ',10X,'CROSS  ',A5,5X,5F15.4)");
        crossRow << steps::crossName(ps_.cross(k));
        for (int v = 0; v < 5; ++v) crossRow << r[v];
        listRecord(crossRow.str(), 1);
        fixcol::Writer restRow("(28X,5F15.4,2I5)");
        for (int v = 5; v < 10; ++v) restRow << r[v];
        restRow << node << divisions;
        listRecord(restRow.str(), 1);
      }
    }
  }

  // The points of every print line on print cross k.
  void crossPoints(int32_t k) {
    bool havePrevious = false;
    double previousX = 0.0, previousY = 0.0;
    double refCos = 1.0, refSin = 0.0;
    double headerDirection = 0.0, localHeaderDirection = 0.0;
    const double ownDirection = crossOf(ps_.cross(k)).angle;
    const int area = enterCross(k);
    for (int32_t i = 1; i <= nL_; ++i) {
      const int32_t line = ps_.line(i);
      SequentialResults sr;
      sr.crossOrdinal = k;
      sr.crossNumber = ps_.cross(k);
      sr.lineOrdinal = i;
      sr.lineNumber = line;
      std::memset(sr.stationText, ' ', sizeof sr.stationText);
      int32_t divisions = kStraightDivisions;

      int32_t cross = 0, piece = 0;
      LPIDX(i, k, cross, piece);
      const double crossDirection = crossOf(cross).angle;
      int32_t element = 0, flag = -1;
      double s = 0.0, x = 0.0, y = 0.0, t = 0.0;
      point(line, element, cross, s, x, y, t, flag);

      // Directions: two at an element joint (the element's start and the
      // previous element's end), else the tangent.
      const ElementTable& et = kernelTables().elements;
      const int32_t elementCount = kernelTables().lines.elementCount(line);
      double directions[2] = {t, t};
      int32_t directionCount = 1;
      if (element >= 2 && element <= elementCount && onPoint(x, y, et.startX(element, line), et.startY(element, line))) {
        directions[0] = et.startAngle(element, line);
        directions[1] = et.endAngle(element - 1, line);
        directionCount = 2;
      } else if (element >= 1 && element < elementCount && onPoint(x, y, et.endX(element, line), et.endY(element, line))) {
        directions[0] = et.startAngle(element + 1, line);
        directions[1] = et.endAngle(element, line);
        directionCount = 2;
      }

      // A correction line that meets no piece of the cross keeps an element
      // number in range: its flag says so.
      bool reached = flag == 0 && element <= sizeLimits().maxen;
      LineLengths& run = lengths_[std::size_t(i)];
      sr.inRange = reached && ranges_[std::size_t(i)].contains(s) ? -1 : 0;
      const double lineLength = s;
      bool onExtension = false;
      if (chordPoint(i, k, area, cross, run, s, x, y, t)) {
        // A chord is straight: one direction, one division.
        reached = true;
        directions[0] = directions[1] = t;
        directionCount = 1;
        sr.sectionLength = run.section;
        sr.cumulativeLength = run.cumulative;
      } else if (!reached) {
        element = 1;
        s = x = y = kNotReached;
        t = 0.0;
        directions[0] = directions[1] = 0.0;
        directionCount = 1;
        // A missed point leaves the line's running lengths as they were.
        sr.sectionLength = sr.cumulativeLength = kNotReached;
      } else {
        const int32_t code = et.code(element, line);
        divisions = code == 10 || code == 11 || k == nC_ ? kStraightDivisions : kCurveDivisions;
        const double extent = extent_[std::size_t(i)];
        onExtension = extent >= 0.0 && (s < -kOffLine || s > extent + kOffLine);
        ordinaryLengths(run, s);
        sr.sectionLength = run.section;
        sr.cumulativeLength = run.cumulative;
      }
      sr.x = x;
      sr.y = y;
      sr.divisions = divisions;

      // Heights and the reference direction of the cross.
      int32_t stationEntry = 0;
      if (reached && t_.profileTable.profileCount > 0 && t_.crossSlopeTable.groupCount > 0) {
        double cosine = 0.0, sine = 0.0, leftRise = 0.0, rightRise = 0.0;
        // The record is packed: its fields take the results through aligned locals.
        double height = 0.0, underside = 0.0, gradient = 0.0;
        int32_t group = 0;
        LNPROJ(line, cross, x, y, t, 0, cosine, sine, height, underside, gradient, leftRise, rightRise, stationEntry,
               group);
        sr.height = height;
        sr.underside = underside;
        sr.gradient = gradient;
        sr.group = group;
        if (i == 1) {
          refCos = cosine;
          refSin = sine;
        }
      } else if (i == 1) {
        const steps::LinePoint first = steps::crossingOf(ps_.line(1), cross);
        const steps::LinePoint last = steps::crossingOf(ps_.line(nL_), cross);
        const double direction = AZIMTH(first.x, first.y, last.x, last.y);
        refCos = std::cos(direction);
        refSin = std::sin(direction);
      }

      // Centre-distance difference from the previous in-range point.
      if (havePrevious && sr.inRange != 0) {
        const double dx = previousX - x, dy = previousY - y;
        sr.centreDifference = std::hypot(dx, dy);
        if (dx * refCos + dy * refSin < 0.0) sr.centreDifference = -sr.centreDifference;
      }
      if (sr.inRange != 0) {
        havePrevious = true;
        previousX = x;
        previousY = y;
      }

      if (reached) station(k, line, cross, piece, s, x, y, stationEntry, refCos, refSin, sr);

      // Crossing angles and the local axes.
      const Transformation& tr = t_.transformation;
      const bool transformed = tr.state == 1;
      const double rotation = transformed ? tr.angle : frame_ ? frameAngle_ : 0.0;
      double localX = x, localY = y;
      if (transformed && reached) ROTTRN(tr.originX, tr.originY, tr.angle, x, y, localX, localY, 1);
      if (frame_ && reached) ROTTRN(frameX_, frameY_, frameAngle_, x, y, localX, localY, 1);
      double lineDirection = 0.0, localLineDirection = 0.0;
      for (int32_t d = 0; d < directionCount; ++d) {
        double crossing = folded(crossDirection - directions[d], pi_);
        if (i == 1 && d == 0) {
          headerDirection = ANGNRM(directions[0] + folded(ownDirection - directions[0], pi_));
          localHeaderDirection =
              ANGNRM(directions[0] - rotation + folded((ownDirection - rotation) - (directions[0] - rotation), pi_));
          if (!mathAxes()) headerDirection = ANGNRM(headerDirection + pi_);
        }
        if (!mathAxes()) crossing = pi_ - crossing;
        double local = folded((crossDirection - rotation) - (directions[d] - rotation), pi_);
        if (!mathAxes()) local = pi_ - local;
        if (d == 0 && directionCount == 2) {
          sr.angles[0] = crossing;
          sr.angles[3] = pi_ - crossing;
          sr.localAngles[0] = local;
          sr.localAngles[3] = pi_ - local;
        } else {
          sr.angles[1] = pi_ - crossing;
          sr.angles[2] = crossing;
          sr.localAngles[1] = pi_ - local;
          sr.localAngles[2] = local;
          if (directionCount == 1) {
            sr.angles[0] = crossing;
            sr.angles[3] = pi_ - crossing;
            sr.localAngles[0] = local;
            sr.localAngles[3] = pi_ - local;
          }
        }
        lineDirection = directions[d];
        localLineDirection = directions[d] - rotation;
      }
      if (i == 1) {
        if (mathAxes() && mirrored_) localHeaderDirection = -localHeaderDirection;
        if (!mathAxes()) localHeaderDirection = mirrored_ ? -(pi_ + localHeaderDirection) : localHeaderDirection + pi_;
      }
      if (mirrored_) localY = -localY;
      sr.crossDirection = headerDirection;
      sr.localCrossDirection = localHeaderDirection;
      sr.localX = reached ? localX : kNotReached;
      sr.localY = reached ? localY : kNotReached;
      if (!writeSequentialResults(sr)) return;

      // The line's record, its haunch fields kept.
      const int32_t number = (i - 1) * nC_ + k + base_;
      ResultRecord r;
      readResultRecord(number, r);
      r.x = sr.x;
      r.localX = sr.localX;
      r.y = sr.y;
      r.localY = sr.localY;
      r.height = sr.height;
      r.tangent = resultTangent(lineDirection);
      r.localTangent = resultTangent(localLineDirection);
      if (mirrored_ && r.localTangent != 0.0) r.localTangent = -r.localTangent;
      r.cumulative = sr.cumulativeLength;
      r.node = reached ? nodeFlag(i, k, cross, lineLength, x, y) : 0;
      r.divisions = divisions;
      if (!writeResultRecord(number, r)) return;
      t_.extensionPoints.set(number, onExtension);
    }
    // The chords of the span starting here stand for the lines at the next
    // cross. All lines of the cross are done first, so that a line whose
    // chord the two spans do not share is never measured by the wrong one.
    if (bends_ && area == 2 && k != lastEnd_) current_ = next_;
  }

  // Station, plus, interval, station text and centre distance of a point.
  // A point on a folded print cross: on which piece, and which cross LPIDX gave for it.
  struct FoldPoint {
    double x, y;
    int32_t cross, piece;
  };

  // The length along the folded print cross k from point a to point b on a
  // later piece: to the end of a's piece, over every piece between (each
  // bounding line on its own piece), from the start of b's piece.
  double alongFold(int32_t k, const FoldPoint& a, const FoldPoint& b) const {
    const IntArray& outline = t_.boxGirder.outline;
    const steps::LinePoint aEnd = steps::crossingOf(ps_.line(outline(3, a.piece)), a.cross);
    const steps::LinePoint bStart = steps::crossingOf(ps_.line(outline(1, b.piece)), b.cross);
    double length = steps::distance(a.x, a.y, aEnd.x, aEnd.y) + steps::distance(bStart.x, bStart.y, b.x, b.y);
    for (int32_t j = a.piece + 1; j < b.piece; ++j) {
      const steps::LinePoint first = printPoint(outline(1, j), k), last = printPoint(outline(3, j), k);
      length += steps::distance(first.x, first.y, last.x, last.y);
    }
    return length;
  }

  // The point lies on the piece `piece` of print cross k, which LPIDX gave
  // as `cross` (piece 0: the print cross itself).
  void station(int32_t k, int32_t line, int32_t cross, int32_t piece, double s, double x, double y, int32_t entry,
               double refCos, double refSin, SequentialResults& sr) {
    const StationLineTable& st = t_.stationLineTable;
    const int32_t maxst = sizeLimits().maxst;
    const int32_t widthReference = ps_.lineWidthRef;
    if (entry == 0 || st.rangeFlag != 0) {
      STAPNT(line, x, y, entry);
    } else if (widthReference == 0 && entry >= 1 && entry <= st.count && st.line(entry) == line) {
      entry += maxst;
    }
    if (entry == 0) return;
    double footLength = s;
    int32_t stationLine = entry;
    if (entry > maxst) {
      stationLine = entry - maxst;
    } else {
      int32_t element = 0, flag = -1;
      double fx = 0.0, fy = 0.0, ft = 0.0;
      PERLIN(st.line(entry), element, x, y, footLength, fx, fy, ft, flag);
      const int32_t centreLine = widthReference != 0 ? widthReference : st.line(entry);
      int32_t centreCross = 0, centrePiece = 0;
      LPIDX(sizeLimits().maxln + centreLine, k, centreCross, centrePiece);
      const steps::LinePoint centre = steps::crossingOf(centreLine, centreCross);
      const FoldPoint here{x, y, cross, piece}, middle{centre.x, centre.y, centreCross, centrePiece};
      if (piece == centrePiece) {
        sr.centreDistance = std::hypot(x - centre.x, y - centre.y);
      } else {
        sr.centreDistance = piece > centrePiece ? alongFold(k, middle, here) : alongFold(k, here, middle);
      }
      if ((x - centre.x) * refCos + (y - centre.y) * refSin <= 0.0 && sr.centreDistance != 0.0)
        sr.centreDistance = -sr.centreDistance;
    }
    double number = 0.0, plus = 0.0;
    double length = footLength;
    if (!LENSTA(stationLine, length, number, plus, kLengthToStation)) return;
    sr.stationNumber = number;
    sr.stationPlus = plus;
    sr.stationInterval = std::abs(st.realParam(stationLine, 3));
    std::string text;
    STATXT(stationLine, footLength, text);
    std::memcpy(sr.stationText, fixcol::padText(text, 15).data(), sizeof sr.stationText);
  }

  EngineTables& t_;
  const PrintSelection& ps_;
  const double pi_;
  const int32_t nL_, nC_, base_;
  bool mirrored_ = false;
  // Skeleton rules: SKLTB data exist; web numbers by print line; the chords
  // of the span ending at the current cross and of the span starting there.
  bool bends_ = false;
  std::vector<int32_t> web_;
  std::vector<SpanChord> current_, next_;
  int32_t firstEnd_ = kNoFirstEnd, lastEnd_ = kNoLastEnd;
  bool frame_ = false;
  double frameX_ = 0.0, frameY_ = 0.0, frameAngle_ = 0.0;
  std::vector<LineRange> ranges_;
  std::vector<double> extent_;  // length of each print line; -1 for a correction line
  std::vector<LineLengths> lengths_;
};

}  // namespace

void SFOUT() { ResultStage().run(); }

}  // namespace qx
