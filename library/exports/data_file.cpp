// Data file: reading and writing the whole data set.
#include "exports/export.h"
#include "store/data_file.h"

QX_EXPORT int32_t READFILEEX(const char* path, int32_t* keepStatus) {
  if (path == nullptr || keepStatus == nullptr) return -1;
  return qx::READFILEEX(qx::pathArgument(path), *keepStatus);
}

QX_EXPORT int32_t READFILE(const char* path) {
  if (path == nullptr) return -1;
  return qx::READFILEEX(qx::pathArgument(path), 0);
}

QX_EXPORT int32_t WRITEFILEEX(const char* path, int32_t* keepStatus) {
  if (path == nullptr || keepStatus == nullptr) return -1;
  return qx::WRITEFILEEX(qx::pathArgument(path), *keepStatus);
}

QX_EXPORT int32_t WRITEFILE(const char* path) {
  if (path == nullptr) return -1;
  return qx::WRITEFILEEX(qx::pathArgument(path), 0);
}
