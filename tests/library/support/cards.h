#pragma once
// Cards for the tests, written by column.
#include <initializer_list>
#include <string>
#include <utility>

namespace qxtest {

// An 80-column card with texts placed at 1-based columns.
inline std::string card(std::initializer_list<std::pair<int, std::string>> fields) {
  std::string text(80, ' ');
  for (const auto& [column, value] : fields) text.replace(std::size_t(column - 1), value.size(), value);
  return text;
}

}  // namespace qxtest
