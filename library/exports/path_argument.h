#pragma once
// The path arguments of the exports: texts of at most 255 bytes, ended by a
// NUL byte or padded with blanks. Every export that takes a path reads it
// here. No byte beyond the room is read: a caller may pass a buffer of
// exactly that size. A path that does not fit is refused with a message,
// never cut: a cut path would name another file than the one the caller
// asked for.
#include <cstring>
#include <string>
#include <string_view>

#include "store/record_store.h"

namespace qxexports {

inline constexpr std::size_t kLongestPath = 255;

namespace detail {

inline void refuseLongPath() { qx::warningBox("ファイル名が長すぎます。255バイトまでにしてください。"); }

// The text in the first `room` bytes: up to a NUL byte, trailing blanks cut.
inline std::string_view pathText(const char* given, std::size_t room) {
  std::string_view text(given, strnlen(given, room));
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace detail

// A path argument, NUL-ended or blank-padded: true with the path (trailing
// blanks cut; empty when the argument is blank); false after a message when
// the argument is missing or longer than 255 bytes. A text that fills all 255
// bytes with neither a NUL nor a blank at the end may go on beyond them, so
// it counts as longer.
inline bool pathArgument(const char* given, std::string& path) {
  if (given == nullptr) return false;
  const std::size_t length = strnlen(given, kLongestPath);
  if (length == kLongestPath && given[kLongestPath - 1] != ' ') {
    detail::refuseLongPath();
    return false;
  }
  path.assign(detail::pathText(given, length));
  return true;
}

// A path in a field of `room` bytes that the caller's record holds whole
// (the six fields of 255 bytes of the KALDOR paths, a unit file's name of a
// given length): NUL-ended or blank-padded, it may fill the field. False
// after a message when the path in it is longer than 255 bytes.
inline bool pathField(const char* field, std::size_t room, std::string& path) {
  if (field == nullptr) return false;
  const std::string_view text = detail::pathText(field, room);
  if (text.size() > kLongestPath) {
    detail::refuseLongPath();
    return false;
  }
  path.assign(text);
  return true;
}

}  // namespace qxexports
