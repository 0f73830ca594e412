#pragma once
// The names of the functions that the interface header declares (each
// declaration starts with QX420_API), read from the header itself.
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace qxtest {

inline std::set<std::string> declaredExportNames() {
  std::ifstream header(QX_INTERFACE_HEADER);
  const std::regex declaration(R"(^\s*QX420_API\s+[^(]*?\b([A-Za-z_]\w*)\s*\()");
  std::set<std::string> names;
  std::string line;
  std::smatch match;
  while (std::getline(header, line)) {
    if (std::regex_search(line, match, declaration)) names.insert(match[1]);
  }
  return names;
}

}  // namespace qxtest
