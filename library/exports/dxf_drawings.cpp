// DXF drawings: the plan with its coordinate tables, the section view and
// the coordinate table as a text file.
#include <cstring>
#include <string>

#include "exports/export.h"
#include "output/section_dxf.h"

namespace {

constexpr std::size_t kPathLength = 255;

std::string pathArgument(const char* path) { return std::string(path, strnlen(path, kPathLength)); }

}  // namespace

QX_EXPORT int32_t WRITEFILECSVIEWDXF(const char* output, const char* templateFile, const char* drawingFile,
                                     const char* /*spare*/) {
  if (output == nullptr || templateFile == nullptr || drawingFile == nullptr) return -1;
  return qx::WRITEFILECSVIEWDXF(pathArgument(output), pathArgument(templateFile), pathArgument(drawingFile));
}
