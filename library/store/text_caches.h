#pragma once
// What the text paths keep between calls so that a recalculation does not
// redo the same work for every card and listing line: the parsed formats of
// the fixed-column toolkit, the CP932 forms of the message and header texts,
// and one iconv descriptor per direction. Pure memos: dropping them changes
// no result, only the time.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/fixcol.h"

namespace qx {

// Hash of a byte text that also takes a string_view, so that a lookup needs
// no std::string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct TextCaches {
  // Each memo takes at most this many texts; beyond it texts are worked out
  // on every call (the texts of the program are far fewer).
  static constexpr std::size_t kMaxEntries = 4096;

  std::unordered_map<std::string, std::vector<fixcol::Field>, TextHash, std::equal_to<>> formats;
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> cp932Texts;
  // iconv descriptors (iconv_t), opened on first use; nullptr while closed.
  void* toCp932 = nullptr;
  void* toUtf8 = nullptr;

  // Closes the descriptors and forgets every memo.
  void release();
};

}  // namespace qx
