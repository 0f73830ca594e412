#pragma once
// A count argument of an export: the number of entries the caller's arrays
// hold, or a count that the data set keeps in a field of a card. It is
// checked against the limit of the table it fills, or the columns that hold
// it, before any entry is read or any room is made for them; a count refused
// says why in the library's message box, naming the count and its bound.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/record_store.h"

namespace qxexports {

// The most and the least that an integer field of 5 columns (I5) holds.
inline constexpr int32_t kMostInFiveColumns = 99999;
inline constexpr int32_t kLeastInFiveColumns = -9999;

// The message of a count above its bound: "<field>は<most>までです。".
inline void refuseCountAbove(std::string_view field, int64_t most) {
  qx::warningBox(std::string(field) + "は" + std::to_string(most) + "までです。");
}

// True for a count of 0 to limit; false after a message otherwise: the size
// message for a negative count, the bound of `field` for one above the limit.
inline bool countArgument(int32_t count, int32_t limit, std::string_view field) {
  if (count >= 0 && count <= limit) return true;
  if (count < 0)
    qx::warningBox("データ数が正しくありません。");
  else
    refuseCountAbove(field, limit);
  return false;
}

// True for a count of least to most; false after the message
// "<field>の範囲は<least>から<most>までです。" otherwise.
inline bool countWithin(int64_t count, int64_t least, int64_t most, std::string_view field) {
  if (count >= least && count <= most) return true;
  qx::warningBox(std::string(field) + "の範囲は" + std::to_string(least) + "から" + std::to_string(most) + "までです。");
  return false;
}

}  // namespace qxexports
