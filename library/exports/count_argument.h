#pragma once
// A count argument of an export: the number of entries the caller's arrays
// hold. It is checked against the limit of the table it fills before any
// entry is read or any room is made for them.
#include <cstdint>

#include "store/record_store.h"

namespace qxexports {

// True for a count of 0 to limit; false after the size message otherwise.
inline bool countArgument(int32_t count, int32_t limit) {
  if (count >= 0 && count <= limit) return true;
  qx::warningBox("データ数が正しくありません。");
  return false;
}

}  // namespace qxexports
