// Export files for other programs: the line file of the girder grid and
// the six KALDOR files and the BRAMOS file.
#include <array>
#include <cstring>
#include <string>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "output/bramos_file.h"
#include "output/kaldor_files.h"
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

QX_EXPORT int32_t WRITEFILEKALDOR(const char* paths, const char* /*spare*/) {
  if (paths == nullptr) return -1;
  // Six fields of 255 bytes, each ended by NUL or padded with blanks.
  std::array<std::string, 6> files;
  for (std::size_t n = 0; n < files.size(); ++n) {
    const char* field = paths + n * qxexports::kLongestPath;
    files[n].assign(field, strnlen(field, qxexports::kLongestPath));
    files[n].erase(files[n].find_last_not_of(' ') + 1);
    if (files[n].empty()) return -1;
  }
  return qx::WRITEFILEKALDOR(files);
}

QX_EXPORT int32_t WRITEFILEBRAMOSBRIDGE(const char* path, int32_t* switches) {
  std::string file;
  if (switches == nullptr || !exportPath(path, file)) return -1;
  return qx::WRITEFILEBRAMOSBRIDGE(file, *switches);
}
