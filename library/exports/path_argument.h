#pragma once
// A path argument of an export: NUL-terminated within 256 bytes. A longer
// one is refused, never cut: a cut path would name another file than the one
// the caller asked for.
#include <cstring>
#include <string>

#include "store/record_store.h"

namespace qxexports {

inline constexpr std::size_t kLongestPath = 255;

// True with the path; false after a message when the argument is missing or
// longer than 255 bytes.
inline bool pathArgument(const char* given, std::string& path) {
  if (given == nullptr) return false;
  const std::size_t length = strnlen(given, kLongestPath + 1);
  if (length > kLongestPath) {
    qx::warningBox("ファイル名が長すぎます。255バイトまでにしてください。");
    return false;
  }
  path.assign(given, length);
  return true;
}

}  // namespace qxexports
