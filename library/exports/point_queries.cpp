// Point queries in the local frame of the last plan plot file.
#include <algorithm>
#include <string>
#include <vector>

#include "exports/count_argument.h"
#include "exports/export.h"
#include "output/drawing_settings.h"
#include "output/point_queries.h"
#include "base/name_argument.h"

namespace {

// The window is the view's polygon: the plan view gives its four corners.
constexpr int32_t kMostCorners = 1000;

// Answers point queries by turning name arguments into names, calling the query of the same name
// in qx and copying the resulting LocalPoint into the caller's variables. The single-point exports
// write their outputs only when the query returns 0, and otherwise pass its result on. POINT3LIP
// instead takes a list of names and a window polygon and reports success entry by entry. The
// helper here leaves out the length because POINTLLIP takes that value as input.
void givePoint(const qx::LocalPoint& p, double* x, double* y, double* direction) {
  *x = p.x;
  *y = p.y;
  *direction = p.direction;
}

}  // namespace

QX_EXPORT int32_t POINTLIP(const char* line, const char* cross, double* x, double* y, double* direction,
                           double* length) try {
  QX_NEEDS_START(-1);
  if (line == nullptr || cross == nullptr || x == nullptr || y == nullptr || direction == nullptr ||
      length == nullptr)
    return -1;
  qx::LocalPoint p;
  const int32_t result = qx::POINTLIP(qx::nameArgument(line), qx::nameArgument(cross), p);
  // Leaving here keeps all four outputs as the caller passed them.
  if (result != 0) return result;
  givePoint(p, x, y, direction);
  *length = p.length;
  return 0;
} QX_GUARD

QX_EXPORT int32_t POINTLLIP(const char* line, double* length, double* x, double* y, double* direction) try {
  QX_NEEDS_START(-1);
  if (line == nullptr || length == nullptr || x == nullptr || y == nullptr || direction == nullptr) return -1;
  qx::LocalPoint p;
  const int32_t result = qx::POINTLLIP(qx::nameArgument(line), *length, p);
  // The length is the distance the caller asked for, so p.length is not copied back.
  if (result == 0) givePoint(p, x, y, direction);
  return result;
} QX_GUARD

QX_EXPORT int32_t POINT2LIP(const char* line, double* x1, double* y1, double* x2, double* y2, double* x, double* y,
                            double* direction, double* length) try {
  QX_NEEDS_START(-1);
  if (line == nullptr || x1 == nullptr || y1 == nullptr || x2 == nullptr || y2 == nullptr || x == nullptr ||
      y == nullptr || direction == nullptr || length == nullptr)
    return -1;
  qx::LocalPoint p;
  const int32_t result = qx::POINT2LIP(qx::nameArgument(line), *x1, *y1, *x2, *y2, p);
  if (result != 0) return result;
  givePoint(p, x, y, direction);
  *length = p.length;
  return 0;
} QX_GUARD

QX_EXPORT int32_t POINT3LIP(int32_t* count, const char* names, const int32_t* kinds, int32_t* n, const double* xs,
                            const double* ys, int32_t* selector, double* outX, double* outY, double* outDirections,
                            double* outLengths, int32_t* statuses) try {
  QX_NEEDS_START(-1);
  if (count == nullptr || names == nullptr || kinds == nullptr || n == nullptr || xs == nullptr || ys == nullptr ||
      selector == nullptr || outX == nullptr || outY == nullptr || outDirections == nullptr ||
      outLengths == nullptr || statuses == nullptr)
    return -1;
  // Lines and crosses of the data set, the corners of one window.
  if (!qxexports::countArgument(*count, qx::dxfInfoCapacity(), "ライン・クロス数") ||
      !qxexports::countArgument(*n, kMostCorners, "頂点数"))
    return -1;
  // The count has to be checked before this cast: -1 would turn into the largest size_t.
  std::vector<qx::WindowName> list(static_cast<std::size_t>(*count));
  for (std::size_t k = 0; k < list.size(); ++k) {
    // Names stand in fields of 5 bytes without separators, so the entry with k = 2 is read from
    // byte 10.
    list[k].name = qx::nameArgument(names + 5 * k);
    list[k].kind = kinds[k];
  }
  const std::size_t corners = static_cast<std::size_t>(*n);
  // The list carries the query in and the answers out: the loop below reads each status and point
  // from it. Both coordinate arrays must hold n values, since they are copied whole.
  qx::POINT3LIP(list, std::vector<double>(xs, xs + corners), std::vector<double>(ys, ys + corners), *selector);
  for (std::size_t k = 0; k < list.size(); ++k) {
    statuses[k] = list[k].status;
    // An entry with a nonzero status keeps the caller's old values in its four output slots. With
    // statuses 0 and 1, outX[0] is new and outX[1] is untouched, so the caller must look at
    // statuses[k] before using slot k.
    if (list[k].status != 0) continue;
    outX[k] = list[k].point.x;
    outY[k] = list[k].point.y;
    outDirections[k] = list[k].point.direction;
    outLengths[k] = list[k].point.length;
  }
  // A return of 0 does not mean that every entry has a point; that is told by statuses alone.
  return 0;
} QX_GUARD
