// point and PNTELM: the crossing of a cross with a line.
#include "geometry/crossing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/angles.h"
#include "geometry/engine_link.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_points.h"
#include "geometry/plane.h"
#include "geometry/table_names.h"
#include "geometry/widened_element.h"
#include "geometry/line_crossing.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/run_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// A crossing closer than this to a line end or joint is taken as lying on it.
constexpr double kJointTolerance = 1e-5;
// A cross passing this close to a part's start point is handled at the joint.
constexpr double kNearStart = 0.001;
// Limits of the contact-point search that splits an arc into two parts.
constexpr double kContactFrom = 0.01;
constexpr double kContactTo = 0.99;
// On a correction line a crossing flatter than this (degrees) loses against a steeper one.
constexpr double kFlatCrossingDegrees = 30.0;

enum Side : int { kOnLine = 0, kBeforeStart = 1, kAfterEnd = 2 };

struct Candidate {
  int32_t element = 0;
  double length = 0.0;  // within the element, or along the extension
  double x = 0.0, y = 0.0, direction = 0.0;
  int side = kOnLine;
  double distance = 0.0;
};

// The cross's name in a message: the one-off cross and unnamed crosses have none.
std::string crossMessageName(int32_t cross) {
  if (cross == kCutLineCross || cross < 1 || cross > sizeLimits().maxcr) return "*****";
  return crossNameText(cross, engine_link::currentBlock());
}

std::string e157(double value) { return fixcol::formatExp(value, 15, 7); }

int32_t crossingQuietLevel() { return engine_link::quietLevel(); }

void listMissingCrossing(int32_t line, int32_t cross, std::string_view tail) {
  listLine("0" + cp932("*** エラー ***") + "  " + blockLineNameText(line) + cp932(" ラインと  ") + crossMessageName(cross) +
           cp932(tail));
}

}  // namespace

CrossLine crossOf(int32_t cross) {
  const auto& run = runTables();
  if (cross == kCutLineCross) return {run.cutLine.x, run.cutLine.y, run.cutLine.angle};
  return {run.pointTable.x(cross), run.pointTable.y(cross), run.pointTable.angle(cross)};
}

void PNTELM(int32_t line, int32_t& element, int32_t cross, double& length, double& x, double& y,
            double& direction, int32_t& flag) {
  const auto& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  const CrossLine c = crossOf(cross);
  flag = -1;
  element = kNoCrossingElement;
  bool pending = false;
  bool taken = false;
  Candidate best;

  auto consider = [&](Candidate cand) {
    cand.distance = std::hypot(cand.x - c.x, cand.y - c.y);
    const bool newOnLine = cand.side == kOnLine, bestOnLine = best.side == kOnLine;
    if (!taken || (!newOnLine && !bestOnLine && cand.distance <= best.distance) || (!bestOnLine && newOnLine) ||
        (newOnLine && cand.distance <= best.distance)) {
      best = cand;
      taken = true;
    }
  };
  // The crossing solved within the window; false when none was found.
  auto solve = [&](int32_t e, double u1, double u2, Candidate* found = nullptr) {
    Candidate cand;
    int32_t failed = 0;
    ELMINV(line, e, u1, u2, cross, cand.length, cand.x, cand.y, cand.direction, failed);
    if (failed != 0) return false;
    // A root off the window is none of this part's: a loop's solver may give
    // the same point a lap away. (An element widened past the centre of its
    // curve runs back: its length is negative.)
    const double elementLength = et.length(e, line);
    const double low = std::min(u1 * elementLength, u2 * elementLength);
    const double high = std::max(u1 * elementLength, u2 * elementLength);
    if (cand.length < low - kNearStart || cand.length > high + kNearStart) return false;
    cand.element = e;
    consider(cand);
    if (found != nullptr) *found = cand;
    return true;
  };

  double from = 0.0;
  for (int32_t e = 1; e <= n; ++e) {
    const double elementLength = et.length(e, line);
    const double to = from + elementLength;
    const double sx = et.startX(e, line), sy = et.startY(e, line), sa = et.startAngle(e, line);
    const double ex = et.endX(e, line), ey = et.endY(e, line), ea = et.endAngle(e, line);

    // A plain arc can meet a cross twice: split it at the point whose tangent is
    // parallel to the cross.
    int parts = 1;
    double splitLength = 0.0, splitX = 0.0, splitY = 0.0;
    if (et.code(e, line) / 10 == 2 && et.wideningType(e, line) == 0) {
      double as = 0.0, bs = 0.0, cs = 0.0, ae = 0.0, be = 0.0, ce = 0.0, ac = 0.0, bc = 0.0, cc = 0.0;
      LINPTA(sx, sy, sa, as, bs, cs);
      LINPTA(ex, ey, ea, ae, be, ce);
      LINPTA(c.x, c.y, c.angle, ac, bc, cc);
      if ((ac * bs - as * bc) * (ac * be - ae * bc) < 0.0) {
        double contactLength = 0.0, cxp = 0.0, cyp = 0.0;
        int32_t contactFlag = 0;
        CONTCT(line, 0, from + kContactFrom * (to - from), from + kContactTo * (to - from), c.angle, contactLength,
               cxp, cyp, contactFlag);
        if (contactFlag == 0 && contactLength > from && contactLength < to) {
          parts = 2;
          splitLength = contactLength - from;
          int32_t hint = 0, lenFlag = 0;
          double t = 0.0;
          LENXY(line, hint, contactLength, splitX, splitY, t, lenFlag);
        }
      }
    }

    for (int part = 0; part < parts; ++part) {
      const bool firstPart = part == 0, lastPart = part == parts - 1;
      const double px1 = firstPart ? sx : splitX, py1 = firstPart ? sy : splitY;
      const double px2 = lastPart ? ex : splitX, py2 = lastPart ? ey : splitY;
      const double l1 = firstPart ? 0.0 : splitLength, l2 = lastPart ? elementLength : splitLength;
      const double chord = AZIMTH(px1, py1, px2, py2);
      double qx = 0.0, qy = 0.0, d1 = 0.0, d2 = 0.0;
      if (CROSPA(px1, py1, chord, c.x, c.y, c.angle, qx, qy, d1) != 0) continue;
      if (CROSPA(px2, py2, chord, c.x, c.y, c.angle, qx, qy, d2) != 0) continue;
      const double u1 = elementLength > 0.0 ? l1 / elementLength : 0.0;
      const double u2 = elementLength > 0.0 ? l2 / elementLength : 1.0;

      if (d1 * d2 <= 0.0) {
        pending = false;
        Candidate found;
        const bool solved = solve(e, u1, u2, &found);
        // A cross through the element's start or end that meets it a second
        // time within it (a widened loop): the solver may give the other
        // crossing; the one at the end is taken too, and the nearer wins.
        auto missed = [&](double ax, double ay) {
          return !solved || std::hypot(found.x - ax, found.y - ay) > kJointTolerance;
        };
        if (firstPart && std::fabs(d1) <= kJointTolerance && missed(sx, sy))
          consider({e, 0.0, sx, sy, sa, kOnLine, 0.0});
        if (lastPart && std::fabs(d2) <= kJointTolerance && missed(ex, ey))
          consider({e, elementLength, ex, ey, ea, kOnLine, 0.0});
      } else if (firstPart && e == 1 && d1 < 0.0) {
        // The cross lies before the line: cross it with the start tangent.
        pending = false;
        if (std::fabs(d1) <= kJointTolerance) {
          consider({e, 0.0, sx, sy, sa, kOnLine, 0.0});
        } else {
          double tx = 0.0, ty = 0.0, d = 0.0;
          const int32_t parallel = CROSPA(sx, sy, sa, c.x, c.y, c.angle, tx, ty, d);
          if (parallel == 0 && d < 0.0)
            consider({e, d, tx, ty, sa, kBeforeStart, 0.0});
          else if (parallel == 0)
            pending = true;
        }
      } else if (lastPart && e == n && d2 > 0.0) {
        // The cross lies beyond the line: cross it with the end tangent.
        pending = false;
        if (std::fabs(d2) <= kJointTolerance) {
          consider({e, elementLength, ex, ey, ea, kOnLine, 0.0});
        } else {
          double tx = 0.0, ty = 0.0, d = 0.0;
          const int32_t parallel = CROSPA(ex, ey, ea, c.x, c.y, c.angle, tx, ty, d);
          if (parallel == 0 && d > 0.0)
            consider({e, d, tx, ty, ea, kAfterEnd, 0.0});
          else if (parallel == 0)
            pending = true;
        }
      } else if (std::fabs(d1) >= kNearStart) {
        pending = true;
      } else if (!firstPart) {
        solve(e, u1, u2);
      } else if (pending) {
        // The cross passed the previous element's end and meets this one's start.
        consider({e, 0.0, sx, sy, sa, kOnLine, 0.0});
        pending = false;
      }
    }
    from = to;
  }

  if (!taken) {
    if (crossingQuietLevel() < 2) listMissingCrossing(line, cross, " クロスの交点がありません");
    return;
  }

  element = best.element;
  direction = best.direction;
  if (best.side == kOnLine && best.element < n && et.code(best.element, line) / 10 == 1 &&
      et.code(best.element + 1, line) / 10 == 1 &&
      std::hypot(best.x - et.endX(best.element, line), best.y - et.endY(best.element, line)) <= kJointTolerance) {
    // At the joint of two straights the following straight gives the direction.
    direction = et.startAngle(best.element + 1, line);
  }
  if (best.side != kOnLine && crossingQuietLevel() == 0) {
    listLine(" " + cp932("*** 注意 ***") + "  " + blockLineNameText(line) + cp932("  ラインと  ") + crossMessageName(cross) +
             cp932("  クロス (X = ") + e157(c.x) + " Y = " + e157(c.y) + " T = " + e157(c.angle) + ")" +
             cp932(" の交点がありません"));
    listLine(std::string(20, ' ') + fixcol::formatInt(best.element, 2) + cp932("  要素延長上  L = ") +
             e157(best.length) + "  X = " + e157(best.x) + "  Y = " + e157(best.y) + "  T = " + e157(best.direction));
  }
  double before = 0.0;
  const int32_t last = best.side == kAfterEnd ? n : best.element - 1;
  for (int32_t e = 1; e <= last; ++e) before += et.length(e, line);
  length = best.side == kBeforeStart ? best.length : best.length + before;
  x = best.x;
  y = best.y;
  flag = 0;
}

void point(int32_t line, int32_t& element, int32_t cross, double& length, double& x, double& y, double& direction,
           int32_t& flag) {
  flag = 0;
  engine_link::CorrectionLine corr;
  if (!engine_link::correctionLine(line, corr)) {
    PNTELM(line, element, cross, length, x, y, direction, flag);
    return;
  }

  const double pi = geo::kPi, twoPi = geo::kTwoPi;
  const CrossLine c = crossOf(cross);
  const double crossAngle = ANGNRM(c.angle);
  const double T1 = corr.T1, T2 = corr.T2, T3 = corr.T3, T4 = corr.T4;
  const double S2 = corr.S2, E2 = corr.E2, S4 = corr.S4;

  struct Piece {
    bool found = false;
    bool flat = false;
    double length = 0.0;  // on the correction line
    double x = 0.0, y = 0.0, direction = 0.0;
  } pieces[4];

  auto onLine = [&](Piece& piece, int32_t pieceLine, auto accept, auto map) {
    int32_t e = 0, f = 0;
    double l = 0.0, px = 0.0, py = 0.0, pt = 0.0;
    PNTELM(pieceLine, e, cross, l, px, py, pt, f);
    if (f != 0 || !accept(l)) return;
    piece = {true, false, map(l), px, py, pt};
  };
  auto onConnector = [&](Piece& piece, double ax, double ay, double bx, double by, double span, double startLength) {
    const double a = std::atan2(by - ay, bx - ax);
    double px = 0.0, py = 0.0, d = 0.0;
    if (CROSPA(ax, ay, a, c.x, c.y, c.angle, px, py, d) != 0 || d < 0.0 || d > span) return;
    piece = {true, false, startLength + d, px, py, a};
  };

  onLine(pieces[0], corr.baseLine, [&](double l) { return l <= T1 || l >= S4; },
         [&](double l) { return l <= T1 ? l : l - S4 + T4; });
  onConnector(pieces[1], corr.cornerX[0], corr.cornerY[0], corr.cornerX[1], corr.cornerY[1], T2 - T1, T1);
  onLine(pieces[2], corr.subLine, [&](double l) { return l >= S2 && l <= E2; },
         [&](double l) { return l - S2 + T2; });
  onConnector(pieces[3], corr.cornerX[2], corr.cornerY[2], corr.cornerX[3], corr.cornerY[3], T4 - T3, T3);

  bool anyFound = false, allFlat = true;
  for (Piece& piece : pieces) {
    if (!piece.found) continue;
    anyFound = true;
    const double tangent = ANGNRM(piece.direction);
    double angle = crossAngle - tangent;
    if (angle < 0.0) angle += twoPi;
    if (angle >= pi) angle -= pi;
    if (engine_link::axisFlag() != 1) angle = pi - angle;
    piece.flat = angle <= kFlatCrossingDegrees * geo::kDegree;
    allFlat = allFlat && piece.flat;
  }
  if (!anyFound) {
    if (crossingQuietLevel() == 0)
      listMissingCrossing(line, cross, " クロスの交点がありません ( CORRECTION LINE )");
    else
      listLine("It has to stop in 'point' , because icont(7)=0 .");
    flag = -1;
    return;
  }

  const Piece* chosen = nullptr;
  double nearest = 0.0;
  for (const Piece& piece : pieces) {
    if (!piece.found || (piece.flat && !allFlat)) continue;
    const double d = std::hypot(piece.x - c.x, piece.y - c.y);
    if (chosen == nullptr || d < nearest) {
      chosen = &piece;
      nearest = d;
    }
  }
  length = chosen->length;
  x = chosen->x;
  y = chosen->y;
  direction = chosen->direction;
}

}  // namespace qx
