#pragma once
// Whole files as byte strings, for tests that compare file contents.
#include <fstream>
#include <sstream>
#include <string>

namespace qxtest {

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace qxtest
