// Plan plot: the plot file of the plan view and the point queries in its frame.
#include <string>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "output/plan_plot.h"

// Writes the plan plot through qx::WRITEFILELIP and hands back the frame it used and the extent it
// drew. The sign, origin and angle go both ways, while twipLength and switches are only read.
QX_EXPORT int32_t WRITEFILELIP(const char* path, int32_t* sign, double* x0, double* y0, double* angle,
                               double* xmin, double* ymin, double* xmax, double* ymax, double* twipLength,
                               int32_t* switches) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (!qxexports::pathArgument(path, file) || sign == nullptr || x0 == nullptr || y0 == nullptr || angle == nullptr ||
      xmin == nullptr || ymin == nullptr || xmax == nullptr || ymax == nullptr || twipLength == nullptr ||
      switches == nullptr)
    return -1;
  qx::PlotRequest request{*sign, *x0, *y0, *angle, *twipLength, *switches};
  qx::PlotExtent extent;
  // Results sit in request and extent until the call succeeds, so a failure leaves the caller's
  // values alone; every nonzero result becomes -1.
  if (qx::WRITEFILELIP(file, request, extent) != 0) return -1;
  *sign = request.sign;
  *x0 = request.x0;
  *y0 = request.y0;
  *angle = request.angle;
  *xmin = extent.xmin;
  *ymin = extent.ymin;
  *xmax = extent.xmax;
  *ymax = extent.ymax;
  return 0;
} QX_GUARD
