// Export files for other programs: the line file of the girder grid.
#include <string>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "output/line_file.h"

namespace {

// A path argument, NUL-ended or blank-padded.
bool exportPath(const char* given, std::string& path) {
  if (!qxexports::pathArgument(given, path)) return false;
  path.erase(path.find_last_not_of(' ') + 1);
  return !path.empty();
}

}  // namespace

QX_EXPORT int32_t WRITEFILELINE(const char* path) {
  std::string file;
  if (!exportPath(path, file)) return -1;
  return qx::WRITEFILELINE(file);
}
