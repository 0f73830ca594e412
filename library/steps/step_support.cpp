/*
 * Wraps the kernel's line and cross routines, so that the steps can query geometry and write lines
 * without handling flags and table indices themselves. Point queries check the index first and
 * return a default result when it is out of range, so found must be read before the coordinates.
 * The current cut, the nearest-foot switch and the error queue are shared engine state, changed in
 * place. The line builders fill the tables first and let the kernel complete the line last.
 */
#include "steps/step_support.h"

#include <cmath>

#include "geometry/result_listing.h"
#include "geometry/crossing.h"
#include "geometry/frame.h"
#include "geometry/line_builders.h"
#include "geometry/line_points.h"
#include "geometry/table_names.h"
#include "geometry/widening_lines.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx::steps {
namespace {

// Width of a step error's message in the listing and in the box.
constexpr int kStepMessageLength = 80;

}  // namespace

bool validLine(int32_t line) { return line >= 1 && line <= sizeLimits().maxln; }

// Crosses index the PointTable, which also holds the pieces of folded crosses.
bool validCross(int32_t cross) {
  return cross == kCutLineCross || (cross >= 1 && std::size_t(cross) <= engineTables().pointTable.x.size());
}

LinePoint crossingOf(int32_t line, int32_t cross) {
  LinePoint p;
  if (!validLine(line) || !validCross(cross)) return p;
  // Starts as not found, so a flag that the kernel leaves untouched is not taken for a hit.
  int32_t flag = -1;
  point(line, p.element, cross, p.length, p.x, p.y, p.direction, flag);
  // The flag alone tells: a correction line gives no element number.
  p.found = flag == 0;
  return p;
}

LinePoint footOn(int32_t line, double x, double y, bool trial) {
  LinePoint p;
  if (!validLine(line)) return p;
  int32_t flag = -1;
  int32_t& nearestFoot = engineTables().switches.nearestFoot;
  // The switch is shared, so it is raised only around this one call; after a trial it is 0,
  // whatever it held before.
  if (trial) nearestFoot = 1;
  PERLIN(line, p.element, x, y, p.length, p.x, p.y, p.direction, flag);
  if (trial) nearestFoot = 0;
  // Positive flags count as found here, whereas crossingOf and atLength accept 0 alone.
  p.found = flag >= 0;
  return p;
}

LinePoint atLength(int32_t line, double length) {
  LinePoint p;
  if (!validLine(line)) return p;
  int32_t flag = -1;
  p.length = length;
  LENXY(line, p.element, length, p.x, p.y, p.direction, flag);
  p.found = flag == 0;
  return p;
}

CrossPoint crossPoint(int32_t cross) {
  // A missing cross reads as the origin with angle 0, which a real cross could also have;
  // validCross tells the two apart.
  if (!validCross(cross)) return {};
  const CrossLine c = crossOf(cross);
  return {c.x, c.y, c.angle};
}

void setCut(double x, double y, double angle) { engineTables().cutLine = {x, y, angle}; }

double localY(double px, double py, double t, double qx, double qy) {
  double lx = 0.0, ly = 0.0;
  ROTTRN(px, py, t, qx, qy, lx, ly, 1);
  return ly;
}

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double lineLength(int32_t line) {
  if (!validLine(line)) return 0.0;
  const ElementTable& et = kernelTables().elements;
  double total = 0.0;
  for (int32_t e = 1; e <= kernelTables().lines.elementCount(line); ++e) total += et.length(e, line);
  return total;
}

bool mathAxes() { return engineTables().switches.axisFlag == 1; }

// Direction 1.0 turned by 0.25 gives 1.25 with mathematical axes and 0.75 otherwise.
double turned(double direction, double angle) { return mathAxes() ? direction + angle : direction - angle; }

void putStraight(int32_t e, int32_t l, double x1, double y1, double x2, double y2) {
  ElementTable& et = kernelTables().elements;
  et.code(e, l) = 10;
  et.startX(e, l) = x1;
  et.startY(e, l) = y1;
  et.endX(e, l) = x2;
  et.endY(e, l) = y2;
  et.radiusStart(e, l) = 0.0;
  et.radiusEnd(e, l) = 0.0;
  et.parameter(e, l) = 0.0;
  et.wideningType(e, l) = 0;
  et.wideningReverse(e, l) = 0;
  et.baseLine(e, l) = 0;
  et.baseRange(e, l) = 0;
  et.elementFlag(e, l) = 1;
  et.parallelOffset(e, l) = 0.0;
  et.frameRadius(e, l) = 0.0;
}

void buildStraightLine(int32_t l, double ax, double ay, double bx, double by) {
  LineTable& lt = kernelTables().lines;
  lt.lineKind(l) = 1;
  lt.elementCount(l) = 1;
  putStraight(1, l, ax, ay, bx, by);
  LINSET(l);
}

void buildWidenedLine(int32_t l, int32_t base, double w0, double w1) {
  LineTable& lt = kernelTables().lines;
  ElementTable& et = kernelTables().elements;
  const int32_t maxen = sizeLimits().maxen;
  lt.lineKind(l) = 2;
  lt.elementCount(l) = 1;
  // One stage-0 section of linear widening over every element of the base line.
  et.code(1, l) = 0;
  et.wideningType(1, l) = 1;
  et.baseLine(1, l) = base;
  // The base line must already have its element count, and l must differ from base, because the
  // count of l was set to 1 above. With maxen 50 and a base of 4 elements the range is 200.
  et.baseRange(1, l) = maxen * lt.elementCount(base);
  et.widening1(1, l) = w0;
  et.widening2(1, l) = w1;
  et.widening3(1, l) = 0.0;
  et.widening4(1, l) = 0.0;
  WIDLIN(l);
}

std::string lineName(int32_t line) { return validLine(line) ? blockLineNameText(line) : std::string(5, ' '); }

std::string crossName(int32_t cross) {
  // The current cut and numbers above maxcr have no name; blanks keep the 5-byte width.
  if (cross < 1 || cross > sizeLimits().maxcr) return std::string(5, ' ');
  return crossNameText(cross, engineTables().blockTable.currentBlock);
}

void stepError(std::string_view head, std::string_view message) {
  const std::string text = fixcol::padText(cp932(message), kStepMessageLength);
  listRecord("0" + std::string(10, '*') + std::string(head) + text, 2);
  InputErrorQueue& q = engineTables().errors;
  q.count += 1;
  // The count is shared, so the box opens only if no error was counted before this one; later
  // errors are just listed.
  if (q.count == 1) IW_MSGBOX(text, kStepMessageLength);
}

}  // namespace qx::steps
