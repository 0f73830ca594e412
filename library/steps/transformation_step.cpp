#include "steps/transformation_step.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/line_crossing.h"
#include "steps/effective_cross.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kTransformationTraceSwitch = 16;
constexpr int32_t kByCoordinates = 24, kByLinesAndCrosses = 25, kByLinePairs = 73, kCorrection = 81;
// Base and direction points of a CHANC card closer than this in both axes give no direction.
constexpr double kSamePoint = 1e-7;

struct Point {
  double x = 0.0, y = 0.0;
};

bool traced() { return engineTables().switches.debug(kTransformationTraceSwitch) == 1; }

void traceBanner(const char* text) {
  std::string line = " ";
  for (int k = 0; k < 45; ++k) line += "ZC";
  listRecord(line + "  ZCHAN SUB " + text, 1);
}

void traceResult(const Transformation& z) {
  listRecord((fixcol::Writer("(' ',10('*'),2X,3F15.4)") << z.originX << z.originY << z.angle).str(), 1);
}

// The print-line designation of a line: its last position in the block's
// line list, or maxln + the line index when the block does not list it.
int32_t lineDesignation(int32_t line) {
  const PrintSelection& p = engineTables().printSelection;
  int32_t designation = sizeLimits().maxln + line;
  for (int32_t i = 1; i <= p.lineCount; ++i)
    if (p.line(i) == line) designation = i;
  return designation;
}

// The cross a line meets at a listed cross: a piece of a folded cross of a
// box girder, or the cross itself.
int32_t effectiveCross(int32_t designation, int32_t cross) {
  const PrintSelection& p = engineTables().printSelection;
  int32_t effective = 0;
  for (int32_t k = 1; k <= p.crossCount; ++k) {
    if (p.cross(k) != cross) continue;
    int32_t found = 0, piece = 0;
    LPIDX(designation, k, found, piece);
    if (found != 0) effective = found;
  }
  return effective != 0 ? effective : cross;
}

bool lineMeetsCross(int32_t line, int32_t cross, Point& p) {
  int32_t element = 0, flag = 0;
  double length = 0.0, direction = 0.0;
  point(line, element, effectiveCross(lineDesignation(line), cross), length, p.x, p.y, direction, flag);
  return flag == 0;
}

bool linesCross(int32_t line1, int32_t line2, Point& p) {
  int32_t element1 = 0, element2 = 0, flag = 0;
  double direction1 = 0, direction2 = 0, length1 = 0, length2 = 0;
  LINLIN(line1, line2, kNoGuess, kNoGuess, element1, element2, p.x, p.y, direction1, direction2, length1, length2,
         flag);
  return flag == 0;
}

// The transformation set from the base point and the direction point.
void setAxes(Transformation& z, const Point& base, const Point& direction) {
  z.state = 1;
  z.originX = base.x;
  z.originY = base.y;
  z.angle = AZIMTH(base.x, base.y, direction.x, direction.y);
}

// Moves and turns the transformation so that the base point reads (x1, y1)
// and the direction from it to the direction point reads towards (x2, y2).
void correct(Transformation& z, const std::array<double, 4>& v) {
  const double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
  if (std::fabs(x2 - x1) <= kSamePoint && std::fabs(y2 - y1) <= kSamePoint) return;
  const double theta = std::atan2(y2 - y1, x2 - x1);
  if (z.mode == 1) {
    const double a = z.angle + theta, c = std::cos(a), s = std::sin(a);
    z.originX -= x1 * c + y1 * s;
    z.originY -= x1 * s - y1 * c;
    z.angle = a;
  } else {
    const double a = z.angle - theta, c = std::cos(a), s = std::sin(a);
    z.originX -= x1 * c - y1 * s;
    z.originY -= x1 * s + y1 * c;
    z.angle = a;
  }
}

// The points of a CHAN2 or CHAN3 record were not found: the block keeps its
// own coordinates.
void ignoreCard(Transformation& z) {
  z.state = 0;
  listRecord(cp932(" 原点又は方向が求まらないため座標変換データを無視します。"), 1);
}

}  // namespace

void ZCHAN() {
  EngineTables& t = engineTables();
  Transformation& z = t.transformation;
  if (traced()) traceBanner("INPUT");
  StreamReader in;
  switch (t.switches.cardCode) {
    case kByCoordinates: {
      std::array<double, 4> v{};
      in.get(z.mode).get(v.data(), v.size());
      z.state = 2;
      if (z.mode == 0 && v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0 && v[3] == 0.0) break;
      setAxes(z, Point{v[0], v[1]}, Point{v[2], v[3]});
      if (traced()) traceResult(z);
      break;
    }
    case kByLinesAndCrosses:
    case kByLinePairs: {
      std::array<int32_t, 4> index{};
      in.get(index.data(), index.size()).get(z.mode);
      z.state = 1;
      Point base, direction;
      bool found = false;
      if (t.switches.cardCode == kByLinesAndCrosses) {
        // A line that misses its cross gives no point: the card is ignored
        // like a CHAN3 card whose lines do not cross.
        found = lineMeetsCross(index[0], index[1], base) && lineMeetsCross(index[2], index[3], direction);
      } else {
        QUIETS(1);
        found = linesCross(index[0], index[1], base);
        found = linesCross(index[2], index[3], direction) && found;
        QUIETS(0);
      }
      if (!found) {
        ignoreCard(z);
        return;
      }
      setAxes(z, base, direction);
      if (traced()) traceResult(z);
      break;
    }
    case kCorrection: {
      std::array<double, 4> v{};
      in.get(v.data(), v.size());
      correct(z, v);
      if (traced()) traceResult(z);
      break;
    }
    default:
      return;
  }
  if (traced()) traceBanner("OUTPT");
}

}  // namespace qx
