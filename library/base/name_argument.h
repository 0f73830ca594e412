#pragma once
// The 5-byte name that an export receives, as the library keeps it.
#include <algorithm>
#include <string>

namespace qx {

// NUL bytes (a buffer the caller cleared with zeros) stand for blanks, so that
// no NUL reaches a card of the data file.
inline std::string nameArgument(const char* bytes) {
  std::string name(bytes, 5);
  std::replace(name.begin(), name.end(), '\0', ' ');
  return name;
}

}  // namespace qx
