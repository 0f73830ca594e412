// SYOBI: the spare calculation that a YOBI card asks for in place of the
// calculation pass. It works on the first element of every base line: the
// further element cards of the line carry no geometry but the values asked
// about, a length along the element (YOBI 2) or a point to project onto it
// (any other word but 3).
#include <cmath>
#include <string>

#include "engine/spare_calculation.h"

#include "engine/engine_run.h"
#include "geometry/result_listing.h"
#include "geometry/clothoid.h"
#include "geometry/element_loader.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_tables.h"
#include "geometry/line_builders.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "geometry/plane.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kPointsAtLengths = 2;
constexpr int32_t kNothing = 3;
constexpr int32_t kForward = 2;  // local to plan in CIRTRN and ELMTRN
// Line kinds of the lines widened over an independent line and over a dependent one.
constexpr int32_t kDependentLine = 2;
constexpr int32_t kLineOnDependentLine = 3;

// The spare calculation lists without page headers and leaves the line counter alone.
void list(const std::string& record) { listRecord(record, 0); }

std::string banner(const char* first, const char* second) {
  return std::string(10, ' ') + std::string(10, '+') + first + second;
}

std::string lineHeading(int32_t line) {
  const LineTable& lines = kernelTables().lines;
  return "0 " + nameText({lines.lineName(1, line), lines.lineName(2, line)});
}

// Completes the line of its first element alone; false when the element
// cannot be built (the chain builder has listed why): the line then keeps
// no element, so that the plan, the DXF and the queries after the run walk
// no element that was not completed.
bool buildFirstElement(int32_t line) {
  int32_t status = 0;
  ELMCHN(line, status);
  if (status != 0) {
    kernelTables().lines.elementCount(line) = 0;
    return false;
  }
  LINSET(line);
  return true;
}

// The point at length u along the element just loaded (geometric mode), L
// the element's length.
void pointOnElement(double u, double L, double& X, double& Y) {
  const CurrentElement& e = kernelTables().current;
  double direction = 0.0;
  switch (e.family) {
    case 2: {
      const double R = e.radiusAbs, theta = u / R;
      CIRTRN(e.radius, e.frameX, e.frameY, e.frameAngle, R * std::sin(theta), R * (1.0 - std::cos(theta)), 0.0,
             kForward, X, Y, direction);
      return;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
      // s: the length from the clothoid's origin, where its curvature is 0.
      const double A = e.parameter, R = e.radiusAbs;
      const double s = e.family == 3 ? u : e.family == 4 ? L - u : e.family == 5 ? u + A * A / R - L : A * A / R - u;
      double x = 0.0, y = 0.0;
      CLTXY(s, A, x, y);
      ELMTRN(e.code, e.frameX, e.frameY, e.frameAngle, x, y, s * s / (2.0 * A * A), kForward, X, Y, direction);
      return;
    }
    default:
      X = e.frameX + u * std::cos(e.frameAngle);
      Y = e.frameY + u * std::sin(e.frameAngle);
  }
}

void pointsAtLengths() {
  KernelTables& k = kernelTables();
  list("1");
  list(" ");
  list(banner("  YOBI-KEISAN (YOSO-JYO NI LENGTH O", "ATAETA TEN-ZAHYO)"));
  list("0" + std::string(18, ' ') + "LENGTH" + std::string(33, ' ') + "X" + std::string(19, ' ') + "Y");
  list(" ");
  for (int32_t line = 1; line <= k.lines.lineCount; ++line) {
    list(lineHeading(line));
    const int32_t n = k.lines.elementCount(line);
    k.lines.elementCount(line) = 1;
    const bool geometric = spareCalculationBuildsLine(k.elements.startX(1, line), k.elements.endX(1, line));
    const double A = k.elements.parameter(1, line);
    // A clothoid table has no geometry: its line keeps no element, so that
    // nothing after the run (the plan, the DXF) walks the card values of its
    // element as if they had been completed.
    if (!geometric) k.lines.elementCount(line) = 0;
    // A clothoid of parameter 0 has no points.
    if (!geometric && A == 0.0) continue;
    if (geometric && !buildFirstElement(line)) continue;
    if (geometric) ELMGET(line, 1);
    for (int32_t e = 2; e <= n; ++e) {
      const double u = k.elements.endX(e, line);
      double X = 0.0, Y = 0.0;
      if (geometric) {
        pointOnElement(u, k.elements.length(1, line), X, Y);
      } else {
        CLTXY(u, A, X, Y);
      }
      list((fixcol::Writer("(' ',14X,F15.7,15X,5X,F15.7,5X,F15.7)") << u << X << Y).str());
    }
  }
}

void lengthsOfPoints() {
  KernelTables& k = kernelTables();
  list("1");
  list(" ");
  list(banner("  YOBI-KEISAN (YOSO-JYO NI TEN O ", "ATAETA SHITEN KARA NO LENGTH"));
  list("0" + std::string(5, ' ') + "  NO." + std::string(18, ' ') + "XX" + std::string(13, ' ') + "YY" +
       std::string(12, ' ') + "ACL" + std::string(13, ' ') + "AX" + std::string(13, ' ') + "AY" +
       std::string(12, ' ') + "ATU");
  for (int32_t line = 1; line <= k.lines.lineCount; ++line) {
    list(lineHeading(line));
    const int32_t n = k.lines.elementCount(line);
    k.lines.elementCount(line) = 1;
    if (!buildFirstElement(line)) continue;
    for (int32_t e = 2; e <= n; ++e) {
      const double x = k.elements.endX(e, line), y = k.elements.endY(e, line);
      int32_t element = 0, flag = 0;
      double length = 0.0, footX = 0.0, footY = 0.0, direction = 0.0;
      PERLN2(line, element, x, y, length, footX, footY, direction, flag);
      list((fixcol::Writer("(' ',5X,I5,5X,6F15.8)") << (e - 1) << x << y << length << footX << footY << direction)
               .str());
    }
  }
}

// The kind that computes and lists nothing still leaves every line of its
// first element, as the others do: the plan and the DXF of the run draw
// those, not the card values of the further cards.
void firstElementsOnly() {
  KernelTables& k = kernelTables();
  for (int32_t line = 1; line <= k.lines.lineCount; ++line) {
    k.lines.elementCount(line) = 1;
    buildFirstElement(line);
  }
}

}  // namespace

bool spareCalculationBuildsLine(double startX, double endX) {
  // Both X zero, whether written "0" or "0." (as the forms and the store
  // write a zero): in the points-at-lengths kind the line is a clothoid table.
  return engineTables().switches.yobi != kPointsAtLengths || !geo::isZeroCoordinate(startX) ||
         !geo::isZeroCoordinate(endX);
}

void SYOBI() {
  AXMIRR();
  const int32_t yobi = engineTables().switches.yobi;
  if (yobi == kNothing) {
    firstElementsOnly();
  } else if (yobi == kPointsAtLengths) {
    pointsAtLengths();
  } else {
    lengthsOfPoints();
  }
  // A dependent line was built over base lines whose cards the line cards
  // of a spare calculation did not chain (they carry values), and it is no
  // element card of its own: after the run it keeps no element, so that
  // the plan and the DXF do not walk what it was built of.
  KernelTables& k = kernelTables();
  for (int32_t line = 1; line <= k.lines.lineCount; ++line) {
    const int32_t kind = k.lines.lineKind(line);
    if (kind == kDependentLine || kind == kLineOnDependentLine) k.lines.elementCount(line) = 0;
  }
}

}  // namespace qx
