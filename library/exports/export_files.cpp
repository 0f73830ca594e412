// Export files for other programs: the line file of the girder grid and
// the six KALDOR files and the BRAMOS file.
#include <array>
#include <string>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "output/bramos_file.h"
#include "output/kaldor_files.h"
#include "output/line_file.h"

namespace {

// A path argument, NUL-ended or blank-padded; a blank one names no file.
bool exportPath(const char* given, std::string& path) { return qxexports::pathArgument(given, path) && !path.empty(); }

}  // namespace

QX_EXPORT int32_t WRITEFILELINE(const char* path) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (!exportPath(path, file)) return -1;
  return qx::WRITEFILELINE(file);
} QX_GUARD

QX_EXPORT int32_t WRITEFILEKALDOR(const char* paths, const char* /*spare*/) try {
  QX_NEEDS_START(-1);
  if (paths == nullptr) return -1;
  // Six fields of 255 bytes, each ended by NUL or padded with blanks.
  std::array<std::string, 6> files;
  for (std::size_t n = 0; n < files.size(); ++n) {
    if (!qxexports::pathField(paths + n * qxexports::kLongestPath, qxexports::kLongestPath, files[n]) ||
        files[n].empty())
      return -1;
  }
  return qx::WRITEFILEKALDOR(files);
} QX_GUARD

QX_EXPORT int32_t WRITEFILEBRAMOSBRIDGE(const char* path, int32_t* switches) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (switches == nullptr || !exportPath(path, file)) return -1;
  return qx::WRITEFILEBRAMOSBRIDGE(file, *switches);
} QX_GUARD
