#pragma once
// Reading back a text file that the library wrote: its records without CR LF.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qxtest {

// The CR LF records of the file; a last record without CR LF is left out.
inline std::vector<std::string> crlfRecords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// The lines of a text, each ended by LF or CR LF (the last one may have no
// end), without their ends.
inline std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

}  // namespace qxtest
