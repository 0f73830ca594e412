// DXF drawings: the plan with its coordinate tables, the section view and
// the coordinate table as a text file.
#include <string>
#include <vector>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "output/coordinate_tables.h"
#include "output/plan_dxf.h"
#include "output/section_dxf.h"
#include "base/area_allocator.h"

using qxexports::pathArgument;

QX_EXPORT int32_t WRITEFILECSVIEWDXF(const char* output, const char* templateFile, const char* drawingFile,
                                     const char* /*spare*/) try {
  QX_NEEDS_START(-1);
  std::string out, from, drawing;
  // The tests run left to right and stop at the first refused argument, so the internal routine
  // runs only when all three have been converted.
  if (!pathArgument(output, out) || !pathArgument(templateFile, from) || !pathArgument(drawingFile, drawing)) return -1;
  return qx::WRITEFILECSVIEWDXF(out, from, drawing);
} QX_GUARD

QX_EXPORT int32_t WRITEFILEDXF(const char* output, const char* templateFile, const char* /*spare*/) try {
  QX_NEEDS_START(-1);
  std::string out, from;
  if (!pathArgument(output, out) || !pathArgument(templateFile, from)) return -1;
  return qx::WRITEFILEDXF(out, from);
} QX_GUARD

QX_EXPORT int32_t GETDXFGEOINFO(double* widths, double* heights, double* angle) try {
  // Collects the sizes in local vectors first, so that copying can stop at the length of the
  // caller's arrays; the angle goes directly to the caller's variable.
  QX_NEEDS_START(-1);
  if (widths == nullptr || heights == nullptr || angle == nullptr) return -1;
  std::vector<double> w, h;
  const int32_t result = qx::GETDXFGEOINFO(w, h, *angle);
  // Both arrays need room for maxbg + 1 values. With maxbg = 3 and five values, k runs from 0 to 3
  // and the fifth is dropped; with two values, the entries from index 2 on stay untouched.
  const std::size_t room = std::size_t(qx::sizeLimits().maxbg) + 1;
  for (std::size_t k = 0; k < w.size() && k < room; ++k) {
    widths[k] = w[k];
    heights[k] = h[k];
  }
  // Copying does not depend on this code, so the arrays may be filled whatever it says.
  return result;
} QX_GUARD

QX_EXPORT int32_t WRITEFILETABLETXT(const char* path, int32_t* separatorSwitch) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (separatorSwitch == nullptr || !pathArgument(path, file)) return -1;
  return qx::WRITEFILETABLETXT(file, *separatorSwitch);
} QX_GUARD
