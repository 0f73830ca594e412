// Data file: reading and writing the whole data set.
#include <string>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "store/data_file.h"

using qxexports::pathArgument;

// Every export turns its path into a string through pathArgument before the library reads or
// writes the data set, and a refused path gives -1. The exports without a status argument call the
// same library functions with a status of 0, so both forms share one way in.
QX_EXPORT int32_t READFILEEX(const char* path, int32_t* keepStatus) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (keepStatus == nullptr || !pathArgument(path, file)) return -1;
  return qx::READFILEEX(file, *keepStatus);
} QX_GUARD

QX_EXPORT int32_t READFILE(const char* path) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (!pathArgument(path, file)) return -1;
  return qx::READFILEEX(file, 0);
} QX_GUARD

QX_EXPORT int32_t WRITEFILEEX(const char* path, int32_t* keepStatus) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (keepStatus == nullptr || !pathArgument(path, file)) return -1;
  return qx::WRITEFILEEX(file, *keepStatus);
} QX_GUARD

QX_EXPORT int32_t WRITEFILE(const char* path) try {
  QX_NEEDS_START(-1);
  std::string file;
  if (!pathArgument(path, file)) return -1;
  return qx::WRITEFILEEX(file, 0);
} QX_GUARD
