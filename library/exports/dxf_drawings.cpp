// DXF drawings: the plan with its coordinate tables, the section view and
// the coordinate table as a text file.
#include <cstring>
#include <string>
#include <vector>

#include "exports/export.h"
#include "output/coordinate_tables.h"
#include "output/plan_dxf.h"
#include "output/section_dxf.h"
#include "store/data_areas.h"

namespace {

constexpr std::size_t kPathLength = 255;

std::string pathArgument(const char* path) { return std::string(path, strnlen(path, kPathLength)); }

}  // namespace

QX_EXPORT int32_t WRITEFILECSVIEWDXF(const char* output, const char* templateFile, const char* drawingFile,
                                     const char* /*spare*/) {
  if (output == nullptr || templateFile == nullptr || drawingFile == nullptr) return -1;
  return qx::WRITEFILECSVIEWDXF(pathArgument(output), pathArgument(templateFile), pathArgument(drawingFile));
}

QX_EXPORT int32_t WRITEFILEDXF(const char* output, const char* templateFile, const char* /*spare*/) {
  if (output == nullptr || templateFile == nullptr) return -1;
  return qx::WRITEFILEDXF(pathArgument(output), pathArgument(templateFile));
}

QX_EXPORT int32_t GETDXFGEOINFO(double* widths, double* heights, double* angle) {
  if (widths == nullptr || heights == nullptr || angle == nullptr) return -1;
  std::vector<double> w, h;
  const int32_t result = qx::GETDXFGEOINFO(w, h, *angle);
  const std::size_t room = std::size_t(qx::areas().limits.maxbg) + 1;
  for (std::size_t k = 0; k < w.size() && k < room; ++k) {
    widths[k] = w[k];
    heights[k] = h[k];
  }
  return result;
}

QX_EXPORT int32_t WRITEFILETABLETXT(const char* path, int32_t* separatorSwitch) {
  if (path == nullptr || separatorSwitch == nullptr) return -1;
  return qx::WRITEFILETABLETXT(pathArgument(path), *separatorSwitch);
}
