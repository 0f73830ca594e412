// Result listing: which lists a calculation writes, rows per page, and the
// copy of the listing to a file.
#include <string>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "engine/listing_control.h"

// Forwards the listing controls to the engine: each export refuses null pointers with -1 and
// otherwise returns the engine's result as it is.
QX_EXPORT int32_t WRITEFILELST(int32_t* n) try {
  QX_NEEDS_START(-1);
  if (n == nullptr) return -1;
  return qx::WRITEFILELST(*n);
} QX_GUARD

QX_EXPORT int32_t CALCCOORDINATE(void) try {
  QX_NEEDS_START(-1);
  return qx::CALCCOORDINATE();
} QX_GUARD

QX_EXPORT int32_t GETWRITEFILELSTROWS(int32_t* rows) try {
  QX_NEEDS_START(-1);
  if (rows == nullptr) return -1;
  return qx::GETWRITEFILELSTROWS(*rows);
} QX_GUARD

QX_EXPORT int32_t PUTWRITEFILELSTROWS(int32_t* rows) try {
  QX_NEEDS_START(-1);
  if (rows == nullptr) return -1;
  return qx::PUTWRITEFILELSTROWS(*rows);
} QX_GUARD

QX_EXPORT int32_t WRITEFILELIST(const char* path, int32_t* rows, int32_t* n) try {
  QX_NEEDS_START(-1);
  std::string file;
  // The path comes last in the test because pathArgument may show a message; a call with a null
  // rows or n ends before that, without one.
  if (rows == nullptr || n == nullptr || !qxexports::pathArgument(path, file)) return -1;
  return qx::WRITEFILELIST(file, *rows, *n);
} QX_GUARD
