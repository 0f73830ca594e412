// LNPROJ and HNCHGT: the road-surface height at a point of a line or cross,
// from the vertical profiles and the cross-slope groups.
//
// Positions across the road are measured along the cross direction of the
// group (from its outer right towards its outer left line): a larger position
// lies further left. Cross slopes rise to the right: moving from position a to
// position b changes the height of a straight member by slope x (a - b).
#include "steps/point_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/line_points.h"
#include "steps/height_steps.h"
#include "engine/engine_tables.h"

namespace qx {
namespace {

// Side tests against member and curb lines.
constexpr double kSideTolerance = 1e-7;
// Tests against the group's bounded sides.
constexpr double kBoundaryTolerance = 1e-5;
constexpr double kPercent = 0.01;
constexpr double kToPercent = 100.0;
// The hyperbola (sqrt(480 x^2 / W^2 + 49) - 7) / 16 runs from 0 at x = 0 to 1
// at x = W (sqrt(529) = 23).
constexpr double kHyperbolaA = 480.0;
constexpr double kHyperbolaB = 49.0;
constexpr double kHyperbolaC = 7.0;
constexpr double kHyperbolaScale = 0.0625;

// Shapes of SLPAT.
constexpr int32_t kStraight = 1;
constexpr int32_t kParabola1 = 2;
constexpr int32_t kParabola2 = 3;
constexpr int32_t kHyperbola = 4;
constexpr int32_t kBlend = 5;

// Zones of a point in its member.
constexpr int kCarriageway = 0;
constexpr int kLeftCurb = 1;
constexpr int kRightCurb = 2;

const double kUnknownOffset = std::numeric_limits<double>::quiet_NaN();

struct Point2 {
  double x = 0.0, y = 0.0;
};

double distance(Point2 a, Point2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Where the line crosses the cross (the CutLine for -1), with the length along
// the line; false when it does not.
bool crossing(int32_t line, int32_t cross, Point2& at, double* length = nullptr) {
  if (line == 0) return false;
  int32_t element = 0, flag = 0;
  double s = 0.0, x = 0.0, y = 0.0, direction = 0.0;
  point(line, element, cross, s, x, y, direction, flag);
  if (flag != 0) return false;
  at = {x, y};
  if (length) *length = s;
  return true;
}

// The foot of the perpendicular from p onto the line, its length along the
// line and the tangent there; false when none can be dropped.
bool foot(int32_t line, Point2 p, Point2& at, double& length, double& tangent) {
  if (line == 0) return false;
  int32_t element = 0, flag = 0;
  double x = 0.0, y = 0.0;
  PERLIN(line, element, p.x, p.y, length, x, y, tangent, flag);
  if (flag < 0) return false;
  at = {x, y};
  return true;
}

struct Answer {
  double cosine = 0.0, sine = 0.0;
  double height = kNoHeight, underside = kNoHeight, gradient = kNoHeight;
  double leftRise = 0.0, rightRise = 0.0;
  int32_t station = 0, group = 0;
};

// The carriageway surface at a point of a member.
struct Surface {
  double height = 0.0;
  double gradient = 0.0;  // percent
};

// The member that holds the point and where in it the point lies.
struct Placement {
  int32_t member = 0;
  int zone = kCarriageway;
  bool sharedGap = false;  // between two members that share a profile at their boundary
};

class Projection {
 public:
  Projection(int32_t line, int32_t cut, double x, double y, int32_t kind)
      : t_(engineTables()),
        c_(t_.crossSlopeTable),
        line_(line),
        lineNo_(kind == 0 ? line : 0),
        cut_(cut),
        cross_(cut == 0 ? kCutLineCross : cut),
        point_{x, y} {}

  Answer run() {
    const int32_t first = firstGroupTried();
    if (!profileLine(first)) groups(first);
    return a_;
  }

 private:
  double along(Point2 q) const { return q.x * a_.cosine + q.y * a_.sine; }
  void setCut(Point2 at, double angle) { t_.cutLine = {at.x, at.y, angle}; }
  void crossDirection(Point2 right, Point2 left) {
    const double angle = AZIMTH(right.x, right.y, left.x, left.y);
    a_.cosine = std::cos(angle);
    a_.sine = std::sin(angle);
  }
  void fail() {
    a_.height = a_.underside = a_.gradient = kNoHeight;
    a_.group = 0;
  }
  double slab() const { return t_.haunch.slabThickness; }

  // Position in the group list of the group given to the line (or cross) by
  // the print lists; the first group when it has none.
  int32_t firstGroupTried() const {
    const PrintSelection& ps = t_.printSelection;
    int32_t own = 0;
    if (lineNo_ != 0) {
      for (int32_t k = 1; k <= ps.lineCount && own == 0; ++k)
        if (ps.line(k) == line_) own = ps.lprt1Group(k);
    } else {
      for (int32_t k = 1; k <= ps.crossCount && own == 0; ++k)
        if (ps.cross(k) == line_) own = ps.xprt1Group(k);
    }
    for (int32_t i = 1; i <= c_.groupCount; ++i)
      if (own != 0 && c_.groupNumber(i) == own) return i;
    return 1;
  }

  // A station line of a profile takes its height from the profile alone.
  bool profileLine(int32_t first) {
    if (lineNo_ == 0) return false;
    const ProfileTable& p = t_.profileTable;
    const StationLineTable& st = t_.stationLineTable;
    for (int32_t v = 1; v <= p.profileCount; ++v) {
      const int32_t entry = p.stationLine(v);
      if (entry < 1 || entry > st.count || st.line(entry) != line_) continue;
      a_.station = entry;
      Point2 f;
      double s = 0.0, tangent = 0.0;
      if (!foot(line_, point_, f, s, tangent)) {
        fail();
        return true;
      }
      setCut(f, tangent + t_.constants.halfPi);
      PRFHGT(v, s, a_.height);
      a_.underside = a_.height - slab();
      a_.gradient = 0.0;
      a_.group = c_.groupCount >= 1 ? c_.groupNumber(first) : 0;
      if (a_.group != 0 && c_.memberCount(a_.group) >= 1) {
        Point2 left, right;
        if (crossing(c_.outerLeftLine(1, a_.group), kCutLineCross, left) &&
            crossing(c_.outerRightLine(1, a_.group), kCutLineCross, right))
          crossDirection(right, left);
      }
      return true;
    }
    return false;
  }

  void groups(int32_t first) {
    for (int32_t tried = 0; tried < c_.groupCount; ++tried) {
      const int32_t g = c_.groupNumber((first - 1 + tried) % c_.groupCount + 1);
      const int32_t n = c_.memberCount(g);
      a_.group = g;
      if (n < 1) continue;
      bool perpendicular = true;
      if (!measureMembers(g, n, perpendicular)) {
        if (!perpendicular) break;
        continue;
      }
      const Placement place = placeMember(g, n);
      if (!accepts(g, n, place.member)) continue;
      if (!surface(g, place)) break;
      return;
    }
    fail();
  }

  // Crossings of the section with every member's lines, as positions across.
  // False when the group cannot be measured (perpendicular false: no foot on
  // the reference line).
  bool measureMembers(int32_t g, int32_t n, bool& perpendicular) {
    for (int32_t P = 1; P <= n; ++P) {
      if (P == 1 && cut_ == 0) {
        Point2 f;
        double s = 0.0, tangent = 0.0;
        if (!foot(c_.refLine(1, g), point_, f, s, tangent)) {
          perpendicular = false;
          return false;
        }
        setCut(point_, tangent + t_.constants.halfPi);
      }
      Point2 left, outerLeft, right, outerRight, ref;
      const bool hasLeft = crossing(c_.leftLine(P, g), cross_, left);
      const bool hasRight = crossing(c_.rightLine(P, g), cross_, right);
      bool hasOuterLeft = hasLeft, hasOuterRight = hasRight;
      outerLeft = left;
      outerRight = right;
      if (c_.outerLeftLine(P, g) != c_.leftLine(P, g))
        hasOuterLeft = crossing(c_.outerLeftLine(P, g), cross_, outerLeft);
      if (c_.outerRightLine(P, g) != c_.rightLine(P, g))
        hasOuterRight = crossing(c_.outerRightLine(P, g), cross_, outerRight);
      const bool hasRef = crossing(c_.refLine(P, g), cross_, ref);
      if (P == 1) {
        if (!hasOuterLeft || !hasOuterRight) return false;
        crossDirection(outerRight, outerLeft);
      }
      c_.leftOffset(P, g) = hasLeft ? along(left) : kUnknownOffset;
      c_.outerLeftOffset(P, g) = hasOuterLeft ? along(outerLeft) : kUnknownOffset;
      c_.rightOffset(P, g) = hasRight ? along(right) : kUnknownOffset;
      c_.outerRightOffset(P, g) = hasOuterRight ? along(outerRight) : kUnknownOffset;
      c_.refOffset(P, g) = hasRef ? along(ref) : kUnknownOffset;
    }
    return true;
  }

  bool onLine(int32_t line) const { return lineNo_ != 0 && lineNo_ == line; }

  Placement placeMember(int32_t g, int32_t n) const {
    const double p = along(point_);
    Placement place;
    if (p >= c_.leftOffset(1, g) + kSideTolerance) {
      place.member = 1;
      place.zone = onLine(c_.leftLine(1, g)) ? kCarriageway : kLeftCurb;
    } else {
      place.member = n;
      place.zone = kRightCurb;
      for (int32_t P = 1; P <= n; ++P) {
        const double outerLeft = c_.outerLeftOffset(P, g), outerRight = c_.outerRightOffset(P, g);
        if (onLine(c_.outerLeftLine(P, g)) || onLine(c_.outerRightLine(P, g)) || (outerRight <= p && p <= outerLeft)) {
          place.member = P;
          const double left = c_.leftOffset(P, g) + kSideTolerance;
          if (onLine(c_.leftLine(P, g)) || onLine(c_.rightLine(P, g)) ||
              (p <= left && p >= c_.rightOffset(P, g) - kSideTolerance))
            place.zone = kCarriageway;
          else
            place.zone = p <= left ? kRightCurb : kLeftCurb;
          break;
        }
        if (P < n && p < outerRight && p > c_.outerLeftOffset(P + 1, g)) {
          // The gap between two members goes to the nearer one.
          if (p - c_.outerLeftOffset(P + 1, g) < outerRight - p) {
            place.member = P + 1;
            place.zone = kLeftCurb;
          } else {
            place.member = P;
            place.zone = kRightCurb;
          }
          place.sharedGap = c_.rightProfile(P, g) != 0 && c_.rightProfile(P, g) == c_.leftProfile(P + 1, g);
          break;
        }
      }
    }
    const int32_t P = place.member;
    if (c_.refMember(P, g) > P && P < n && onLine(c_.leftLine(P + 1, g))) {
      place.member = P + 1;
      place.zone = kCarriageway;
    }
    return place;
  }

  bool bothEdges(int32_t P, int32_t g) const { return c_.refMember(P, g) == P && c_.refProfile(P, g) == 0; }

  bool profileInRange(int32_t v) const { return v >= 1 && v <= t_.profileTable.profileCount; }

  // A member whose reference chain reaches no profile holds no point.
  bool hasProfile(int32_t P, int32_t g) const {
    if (bothEdges(P, g)) return profileInRange(c_.leftProfile(P, g)) && profileInRange(c_.rightProfile(P, g));
    return profileInRange(c_.refProfile(c_.refMember(P, g), g));
  }

  bool accepts(int32_t g, int32_t n, int32_t P) const {
    if (!hasProfile(P, g)) return false;
    if (c_.groupCount == 1) return true;
    const StationLineTable& st = t_.stationLineTable;
    const int32_t entry = c_.memberStationLine(P, g);
    if (entry < 1 || entry > st.count) return false;
    int32_t element = 0, flag = 0;
    double s = 0.0, x = 0.0, y = 0.0, tangent = 0.0;
    PERLN2(st.line(entry), element, point_.x, point_.y, s, x, y, tangent, flag);
    if (flag < 0 || s < c_.memberLength(1, P, g) || s > c_.memberLength(2, P, g)) return false;
    const double p = along(point_);
    if ((c_.boundaryCode(g) & 1) != 0 && !(p <= c_.outerLeftOffset(1, g) + kBoundaryTolerance)) return false;
    if ((c_.boundaryCode(g) & 2) != 0 && !(p >= c_.outerRightOffset(n, g) - kBoundaryTolerance)) return false;
    return true;
  }

  // The line along whose normal a curb piece of member P is measured: its
  // own direction line, else the reference member's reference line.
  int32_t pieceLine(int32_t e, int32_t P, int32_t g) const {
    return c_.curbDirectionLine(e, g) != 0 ? c_.curbDirectionLine(e, g) : c_.refLine(c_.refMember(P, g), g);
  }
  // The member's own measuring line: its direction line, else the reference line.
  int32_t memberLine(int32_t P, int32_t g) const {
    return c_.directionLine(P, g) != 0 ? c_.directionLine(P, g) : c_.refLine(c_.refMember(P, g), g);
  }
  // Whether a piece of the chain is measured along another line than the member's.
  bool chainMeasuredApart(int32_t P, int32_t g, bool left) const {
    const int32_t first = left ? c_.leftCurbFirst(P, g) : c_.rightCurbFirst(P, g);
    const int32_t last = left ? c_.leftCurbLast(P, g) : c_.rightCurbLast(P, g);
    for (int32_t e = first; e >= 1 && e <= last; ++e)
      if (pieceLine(e, P, g) != memberLine(P, g)) return true;
    return false;
  }

  // The curb chain walked from its outermost piece inwards to the member's
  // line: `at` becomes the edge point, `gain` what the pieces add to its
  // height. `reached` tells whether the point lies beyond any piece's
  // from-line, and then `gradient` is the gradient reported. Every piece is
  // measured along `along` when it is not 0, else along its own line.
  bool walkCurbs(int32_t P, int32_t g, bool left, int32_t along, Point2& at, double& gain, bool& reached,
                 double& gradient) {
    const int32_t first = left ? c_.leftCurbFirst(P, g) : c_.rightCurbFirst(P, g);
    const int32_t last = left ? c_.leftCurbLast(P, g) : c_.rightCurbLast(P, g);
    for (int32_t e = last; e >= first; --e) {
      const int32_t measured = along != 0 ? along : pieceLine(e, P, g);
      Point2 f;
      double s = 0.0, tangent = 0.0;
      if (!foot(measured, at, f, s, tangent)) return false;
      // The normal of the measuring line through the point, pointing across
      // the road to the left.
      const double normal = tangent + t_.constants.halfPi;
      double ux = std::cos(normal), uy = std::sin(normal);
      if (ux * a_.cosine + uy * a_.sine < 0.0) ux = -ux, uy = -uy;
      setCut(at, normal);
      auto beyond = [&](Point2 q) {
        const double d = (at.x - q.x) * ux + (at.y - q.y) * uy;
        return left ? d > kSideTolerance : d < -kSideTolerance;
      };
      Point2 from;
      if (!crossing(c_.curbFromLine(e, g), kCutLineCross, from)) return false;
      if (!reached) {
        if (!beyond(from)) continue;
        reached = true;
        Point2 own;
        if (!onLine(c_.curbLine(e, g)) && crossing(c_.curbLine(e, g), kCutLineCross, own) && beyond(own)) {
          at = own;
          gradient = 0.0;
        } else {
          gradient = c_.curbGradient(e, g);
        }
      }
      gain += c_.curbRise(e, g) + c_.curbGradient(e, g) * kPercent * distance(from, at);
      at = from;
    }
    return true;
  }

  bool surface(int32_t g, const Placement& place) {
    const int32_t P = place.member;
    if (onLine(c_.leftLine(P, g)) && c_.leftCurbFirst(P, g) != 0)
      a_.leftRise = c_.curbRise(c_.leftCurbFirst(P, g), g);
    if (onLine(c_.rightLine(P, g)) && c_.rightCurbFirst(P, g) != 0)
      a_.rightRise = c_.curbRise(c_.rightCurbFirst(P, g), g);
    const bool left = place.zone == kLeftCurb && c_.leftCurbFirst(P, g) != 0;
    const bool right = place.zone == kRightCurb && c_.rightCurbFirst(P, g) != 0;
    if (!heightAndUnderside(g, place, left, right, 0)) return false;
    // A chain with a piece measured along another line than the member's runs
    // again with every piece measured along the member's line: the underside
    // comes from that run, everything else from the first.
    if ((left || right) && chainMeasuredApart(P, g, left)) {
      const Answer first = a_;
      if (!heightAndUnderside(g, place, left, right, memberLine(P, g))) return false;
      const double underside = a_.underside;
      a_ = first;
      a_.underside = underside;
    }
    return true;
  }

  // Height, gradient and underside of the point in member P, its curb pieces
  // measured as `walkCurbs` says for `along`.
  bool heightAndUnderside(int32_t g, const Placement& place, bool left, bool right, int32_t along) {
    const int32_t P = place.member;
    Point2 start = point_;
    double gain = 0.0, curbGradient = 0.0;
    bool reached = false;
    if ((left || right) && !walkCurbs(P, g, left, along, start, gain, reached, curbGradient)) return false;

    Surface road;
    if (!carriageway(g, place, start, road)) return false;
    a_.height = road.height + gain;
    a_.gradient = reached ? curbGradient : road.gradient;
    // The slab follows the carriageway, not the curb pieces.
    Surface below = road;
    if (reached && !bothEdges(P, g) && !carriageway(g, place, point_, below)) return false;
    a_.underside = below.height - slab();
    if (reached) sidewalkUnderside(P, g, place.zone == kLeftCurb, start, road.height);
    return true;
  }

  // Under a raised sidewalk part (HANC1 entry linked to the member's side)
  // the slab follows the sidewalk: from the edge point it rises by the
  // entry's gradient, up to its limiting line.
  void sidewalkUnderside(int32_t P, int32_t g, bool left, Point2 edge, double edgeHeight) {
    const int32_t entry = left ? c_.leftSidewalk(P, g) : c_.rightSidewalk(P, g);
    if (entry < 1 || entry > int32_t(t_.haunch.sidewalk.size())) return;
    const SidewalkSetting& s = t_.haunch.sidewalk[std::size_t(entry - 1)];
    double d = distance(edge, point_);
    if (!(d > s.offset)) return;
    if (s.secondLine != 0 && !onLine(s.secondLine)) {
      setCut(point_, std::atan2(a_.sine, a_.cosine));
      Point2 limit;
      if (crossing(s.secondLine, kCutLineCross, limit)) d = std::min(d, distance(edge, limit));
    }
    a_.underside = d * s.gradient * kPercent + edgeHeight + s.rise - s.thickness;
  }

  bool carriageway(int32_t g, const Placement& place, Point2 start, Surface& out) {
    return bothEdges(place.member, g) ? edgeProfiles(g, place, start, out) : referenceProfile(g, place, start, out);
  }

  // Height of profile v where its station line crosses the current cut.
  bool profileAcross(int32_t v, double& height) {
    const int32_t entry = t_.profileTable.stationLine(v);
    Point2 at;
    double s = 0.0;
    if (!crossing(t_.stationLineTable.line(entry), kCutLineCross, at, &s)) return false;
    PRFHGT(v, s, height);
    return true;
  }

  // Both edges carry profiles: the surface is the straight between them.
  bool edgeProfiles(int32_t g, const Placement& place, Point2 start, Surface& out) {
    const int32_t P = place.member;
    Point2 f, left, right;
    double s = 0.0, tangent = 0.0, leftHeight = 0.0, rightHeight = 0.0;
    if (!foot(c_.refLine(P, g), start, f, s, tangent)) return false;
    setCut(start, tangent + t_.constants.halfPi);
    if (!crossing(c_.leftLine(P, g), kCutLineCross, left) || !crossing(c_.rightLine(P, g), kCutLineCross, right))
      return false;
    if (!profileAcross(c_.leftProfile(P, g), leftHeight) || !profileAcross(c_.rightProfile(P, g), rightHeight))
      return false;
    if (place.sharedGap) {
      out.height = along(point_) < c_.rightOffset(P, g) ? rightHeight : leftHeight;
      out.gradient = 0.0;
      return true;
    }
    const double width = distance(left, right);
    const double grade = width > 0.0 ? (rightHeight - leftHeight) / width : 0.0;
    out.height = leftHeight + grade * (along(left) - along(start));
    out.gradient = onLine(c_.leftLine(P, g)) || onLine(c_.rightLine(P, g)) ? 0.0 : grade * kToPercent;
    return true;
  }

  // The fall of the point's member from its far point to the point, by its
  // shape; D = slope x W is the fall over the member's width W.
  static double shapedFall(int32_t shape, int32_t shape1, int32_t shape2, double weight, double slope, double x,
                           double W) {
    if (shape == kStraight) return slope * x;
    if (W <= 0.0) return 0.0;
    if (x > W) return slope * x;
    const double D = slope * W;
    // Measured from the reference side; a rising member from its far side.
    const double u = D > 0.0 ? W - x : x;
    auto value = [&](int32_t s) {
      double v = 0.0;
      switch (s) {
        case kParabola1:
          v = u * u * D / (W * W);
          break;
        case kParabola2:
          v = u * u * D / (2.0 * W * W) + u * D / (2.0 * W);
          break;
        case kHyperbola:
          v = (std::sqrt(kHyperbolaA * u * u / (W * W) + kHyperbolaB) - kHyperbolaC) * D * kHyperbolaScale;
          break;
        default:
          v = D / W * u;
          break;
      }
      return D > 0.0 ? D - v : v;
    };
    if (shape == kBlend) {
      const double a = value(shape1), b = value(shape2);
      return a + (b - a) * weight;
    }
    return value(shape);
  }

  // One reference profile: its height at the reference line plus the cross
  // fall over the members from the reference member to the point.
  bool referenceProfile(int32_t g, const Placement& place, Point2 start, Surface& out) {
    const ProfileTable& pt = t_.profileTable;
    const int32_t P = place.member;
    const int32_t R = c_.refMember(P, g);
    const int32_t v = c_.refProfile(R, g);
    const double p = along(point_);
    Point2 at = start;
    if (place.sharedGap) {
      // A flat gap: the height of the edge of the member beside the point.
      const int32_t measured = c_.directionLine(P, g) != 0 ? c_.directionLine(P, g) : c_.refLine(R, g);
      Point2 f;
      double s = 0.0, tangent = 0.0;
      if (!foot(measured, at, f, s, tangent)) return false;
      setCut(at, tangent + t_.constants.halfPi);
      const int32_t edge = place.zone == kLeftCurb ? c_.leftLine(P, g) : c_.rightLine(P, g);
      if (!crossing(edge, kCutLineCross, at)) return false;
    }

    double height = 0.0, fall = 0.0, gradient = 0.0;
    const int32_t step = R > P ? 1 : -1;
    for (int32_t Q = P;; Q += step) {
      const int32_t direction = c_.directionLine(Q, g);
      const int32_t cutReference =
          direction != 0 ? direction : pt.vgrd3PieceCount(v) != 0 ? pt.vgrd3BaseLine(v) : c_.refLine(R, g);
      const int32_t stationLine = direction != 0 ? direction : t_.stationLineTable.line(pt.stationLine(v));
      Point2 f, stationFoot;
      double s = 0.0, tangent = 0.0, stationTangent = 0.0;
      if (!foot(cutReference, at, f, s, tangent)) return false;
      stationFoot = f;
      stationTangent = tangent;
      if (stationLine != cutReference && !foot(stationLine, f, stationFoot, s, stationTangent)) return false;
      setCut(f, tangent + t_.constants.halfPi);
      if (a_.station == 0) a_.station = direction != 0 ? stationEntryOfLine(direction) : pt.stationLine(v);

      double slope = 0.0, weight = 0.0;
      int32_t shape = kStraight, shape1 = kStraight, shape2 = kStraight;
      SLPAT(Q, g, s, slope, shape, shape1, shape2, weight);
      if (onLine(c_.refLine(R, g))) slope = 0.0;

      Point2 left, right, far;
      if (!crossing(c_.leftLine(Q, g), kCutLineCross, left) || !crossing(c_.rightLine(Q, g), kCutLineCross, right))
        return false;
      bool reversed = false;
      if (Q == R) {
        // The profile height, with the cut through the station-line foot for
        // the VGRD3 correction.
        const CutLine kept = t_.cutLine;
        setCut(stationFoot, stationTangent + t_.constants.halfPi);
        PRFHGT(v, s, height);
        t_.cutLine = kept;
        if (!crossing(c_.refLine(R, g), kCutLineCross, far)) return false;
        reversed = p >= c_.refOffset(R, g);
      } else {
        far = R > Q ? right : left;
        reversed = R > Q;
      }
      const bool crowned = c_.memberKind(Q, g) == 2 && shape != kStraight;
      const double effective = crowned ? -std::fabs(slope) : reversed ? -slope : slope;

      if (Q == P) {
        double W = distance(left, right);
        if (crowned) {
          Point2 crown;
          if (!crossing(c_.crownLine(Q, g), kCutLineCross, crown)) return false;
          W = distance(crown, along(at) >= along(crown) ? left : right);
        }
        fall += shapedFall(shape, shape1, shape2, weight, effective, distance(far, at), W);
        gradient = W > 0.0 ? effective * kToPercent : 0.0;
      } else {
        // A member passed on the way adds its full fall.
        fall += effective * distance(far, P < Q ? left : right);
      }
      if (Q == R) break;
    }
    out.height = height + fall;
    out.gradient = place.sharedGap ? 0.0 : gradient;
    return true;
  }

  EngineTables& t_;
  CrossSlopeTable& c_;
  const int32_t line_;
  const int32_t lineNo_;  // the line, 0 for a cross
  const int32_t cut_;
  const int32_t cross_;   // the section for `point`
  const Point2 point_;
  Answer a_;
};

}  // namespace

void LNPROJ(int32_t line, int32_t cut, double x, double y, double, int32_t kind, double& cosine, double& sine,
            double& height, double& underside, double& gradient, double& leftRise, double& rightRise,
            int32_t& stationEntry, int32_t& group) {
  EngineTables& t = engineTables();
  const CutLine kept = t.cutLine;
  const Answer a = Projection(line, cut, x, y, kind).run();
  if (cut == -1) t.cutLine = kept;
  cosine = a.cosine;
  sine = a.sine;
  height = a.height;
  underside = a.underside;
  gradient = a.gradient;
  leftRise = a.leftRise;
  rightRise = a.rightRise;
  stationEntry = a.station;
  group = a.group;
}

void HNCHGT(int32_t line, double x, double y, double angle, double& height, double& underside) {
  EngineTables& t = engineTables();
  height = underside = 0.0;
  if (t.crossSlopeTable.groupCount == 0 || t.profileTable.profileCount == 0) return;
  const CutLine kept = t.cutLine;
  t.cutLine = {x, y, angle - t.constants.halfPi};
  double cosine = 0.0, sine = 0.0, gradient = 0.0, leftRise = 0.0, rightRise = 0.0;
  int32_t station = 0, group = 0;
  LNPROJ(line, -1, x, y, angle, 0, cosine, sine, height, underside, gradient, leftRise, rightRise, station, group);
  t.cutLine = kept;
}

}  // namespace qx
