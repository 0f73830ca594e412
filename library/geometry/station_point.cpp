// STAPNT: the station line that serves a point of a line, honouring the
// valid ranges of the station lines.
#include <algorithm>
#include <cmath>

#include "geometry/crossing.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_points.h"
#include "geometry/station.h"
#include "base/area_allocator.h"
#include "geometry/run_tables.h"

namespace qx {
namespace {

// A boundary distance that was never noted.
constexpr double kNotNoted = 9999.99;

}  // namespace

void STAPNT(int32_t line, double x, double y, int32_t& choice) {
  const StationLineTable& st = runTables().stationLineTable;
  const int32_t maxst = sizeLimits().maxst;
  choice = 0;
  if (st.count == 0) return;
  if (st.count == 1) {
    choice = st.line(1) == line ? maxst + 1 : 1;
    return;
  }
  if (const int32_t own = stationLineOf(line); own != 0) {
    choice = maxst + own;
    return;
  }

  // The scratch cross is the engine's cut; the caller's cut is kept.
  CutLine& cut = runTables().cutLine;
  const CutLine saved = cut;
  const double halfPi = geo::kHalfPi;
  bool haveNearest = false;
  double nearest = 0.0;
  int32_t nearestLine = 0;
  for (int32_t j = 1; j <= st.count && choice == 0; ++j) {
    int32_t element = 0, footFlag = 0;
    double footLength = 0.0, fx = 0.0, fy = 0.0, ft = 0.0;
    PERLN2(st.line(j), element, x, y, footLength, fx, fy, ft, footFlag);
    if (footFlag < 0) continue;
    cut = {fx, fy, ft + halfPi};
    for (int32_t k = 1; k <= st.rangeCount(j); ++k) {
      const double from = std::min(st.rangeLength(j, k, 1), st.rangeLength(j, k, 2));
      const double to = std::max(st.rangeLength(j, k, 1), st.rangeLength(j, k, 2));
      if (footLength < from || footLength > to) continue;
      const int32_t lineA = st.rangeLine(j, k, 1), lineB = st.rangeLine(j, k, 2);
      if (line == lineA || line == lineB) {
        choice = j;
        break;
      }
      if (lineA == 0 || lineB == 0) break;
      int32_t ea = 0, eb = 0, fa = 0, fb = 0;
      double la = 0.0, ax = 0.0, ay = 0.0, at = 0.0, lb = 0.0, bx = 0.0, by = 0.0, bt = 0.0;
      PNTELM(lineA, ea, kCutLineCross, la, ax, ay, at, fa);
      PNTELM(lineB, eb, kCutLineCross, lb, bx, by, bt, fb);
      // Without both boundary crossings nothing can be measured: this
      // station line does not serve the point.
      if (fa != 0 || fb != 0) break;
      const double toA = std::hypot(x - ax, y - ay), toB = std::hypot(x - bx, y - by);
      const double between = std::hypot(ax - bx, ay - by);
      if (toA <= between && toB <= between) {
        choice = j;
        break;
      }
      for (const double d : {toA, toB}) {
        if (d == kNotNoted) continue;
        if (!haveNearest || d < nearest) {
          haveNearest = true;
          nearest = d;
          nearestLine = j;
        }
      }
      break;
    }
  }
  cut = saved;
  if (choice == 0 && haveNearest) choice = nearestLine;
}

}  // namespace qx
