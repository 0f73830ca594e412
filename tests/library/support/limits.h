#pragma once
// Limit records for starting the library in tests.
#include "base/area_allocator.h"

namespace qxtest {

// The GUI's standard limits (caller version 4200000) with the given caller kind.
inline qx::LimitRecord standardLimits(int32_t callerKind = 1) {
  qx::LimitRecord r;
  const int32_t fields[] = {4200000, 100, 100, 300, 10, 30, 10, 8, 10, 15, 10, 4,
                            6,       2000, 3, callerKind, 30, 4, 0, 0, 10, 0};
  for (int i = 0; i < qx::LimitRecord::kFields; ++i) r.fields[std::size_t(i)] = fields[i];
  return r;
}

}  // namespace qxtest
