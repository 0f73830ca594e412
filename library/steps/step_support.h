#pragma once
// What the girder-line and cross-line steps share: where a line meets a cross,
// the foot of a perpendicular, the point at a length, the side of a point,
// and the writing of whole lines into the line and element tables.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::steps {

// A point of a line with the line's tangent there. `found` is false when the
// kernel reported the point as not found (or the line or cross is missing);
// the other members are then meaningless.
struct LinePoint {
  double x = 0.0, y = 0.0, direction = 0.0;
  double length = 0.0;  // along the line
  int32_t element = 0;
  bool found = false;
};

// The crossing of a line with a cross (`point`; cross -1 is the current cut).
LinePoint crossingOf(int32_t line, int32_t cross);
// The foot of the perpendicular from (x, y) on the line (`PERLIN`): found on
// the line or on an extension of it. A trial query sets the nearest-foot
// switch for the call.
LinePoint footOn(int32_t line, double x, double y, bool trial = false);
// The point of the line at a length along it (`LENXY`, element searched).
LinePoint atLength(int32_t line, double length);

// Point and direction of cross k (`PointTable`; -1 the current cut).
struct CrossPoint {
  double x = 0.0, y = 0.0, angle = 0.0;
};
CrossPoint crossPoint(int32_t cross);
// Makes the current cut the straight through (x, y) in direction `angle`.
void setCut(double x, double y, double angle);

// The y coordinate of Q in axes at P turned by t: positive on the left of t.
double localY(double px, double py, double t, double qx, double qy);
double distance(double x1, double y1, double x2, double y2);
// Sum of the element lengths of a line.
double lineLength(int32_t line);
// True when the line index names a row of the line table.
bool validLine(int32_t line);
bool validCross(int32_t cross);
// The turn of an angle as the axes of the run read it: + with mathematical
// axes, - with survey axes.
double turned(double direction, double angle);
bool mathAxes();

// Writing lines. A straight element e of line l from (x1, y1) to (x2, y2),
// every widening field cleared (LINSET completes it later).
void putStraight(int32_t e, int32_t l, double x1, double y1, double x2, double y2);
// Line l as one straight from A to B, completed by LINSET.
void buildStraightLine(int32_t l, double ax, double ay, double bx, double by);
// Line l as the linearly widened line of base line `base`: width w0 at its
// start and w1 at its end, over the whole base line (built by WIDLIN).
void buildWidenedLine(int32_t l, int32_t base, double w0, double w1);

// The 5 bytes of a line's or a cross's name (current block).
std::string lineName(int32_t line);
std::string crossName(int32_t cross);

// The step error of an item: `message` (UTF-8) is padded to 80 bytes and
// listed after `head` (already in the listing's code page); the run's error
// count rises by one without a code, and the run's first such error is also
// shown in a box.
void stepError(std::string_view head, std::string_view message);

}  // namespace qx::steps
