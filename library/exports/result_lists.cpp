// Result listing: which lists a calculation writes, rows per page, and the
// copy of the listing to a file.
#include <cstring>
#include <string_view>

#include "exports/export.h"
#include "output/listing_control.h"
#include "store/fixcol.h"

namespace {

// Longest path WRITEFILELIST takes.
constexpr std::size_t kPathLength = 255;

}  // namespace

QX_EXPORT int32_t WRITEFILELST(int32_t* n) {
  if (n == nullptr) return -1;
  return qx::WRITEFILELST(*n);
}

QX_EXPORT int32_t CALCCOORDINATE(void) { return qx::CALCCOORDINATE(); }

QX_EXPORT int32_t GETWRITEFILELSTROWS(int32_t* rows) {
  if (rows == nullptr) return -1;
  return qx::GETWRITEFILELSTROWS(*rows);
}

QX_EXPORT int32_t PUTWRITEFILELSTROWS(int32_t* rows) {
  if (rows == nullptr) return -1;
  return qx::PUTWRITEFILELSTROWS(*rows);
}

QX_EXPORT int32_t WRITEFILELIST(const char* path, int32_t* rows, int32_t* n) {
  if (path == nullptr || rows == nullptr || n == nullptr) return -1;
  const std::string_view name(path, strnlen(path, kPathLength));
  return qx::WRITEFILELIST(qx::fixcol::trimRight(name), *rows, *n);
}
