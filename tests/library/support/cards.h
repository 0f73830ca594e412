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

// The same card as a line of a deck, its trailing blanks cut.
inline std::string trimmedCard(std::initializer_list<std::pair<int, std::string>> fields) {
  const std::string text = card(fields);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace qxtest
