#pragma once
// The exports of libQX420.so, one file per family in this folder. Each file
// includes this header and defines its functions as
//   QX_EXPORT int32_t NAME(...) { ... }
// with the argument list declared in qx420.h; the compiler then checks the
// definition against the declaration. An export stays thin: it checks its
// pointers, converts the byte arguments to typed values, calls the internal
// routine and converts back. A new family is a new file here and a new block
// of declarations in qx420.h; nothing else registers it. Nothing below this
// folder includes it.
//
// No C++ exception may leave an export: the caller is C. Every definition is
// a function-try-block ending in QX_GUARD (QX_GUARD_VOID for the few without
// a result):
//   QX_EXPORT int32_t NAME(...) try { ... } QX_GUARD
// An exception that reaches the guard (memory ran out, an internal fault)
// becomes the failure value (-1) after a message, and the data set is put
// back as it was before the call.
//
// The library is either started (INITDLL250 returned 0) or ended: before its
// first start, after TERMDLL, and after a start that was refused, it has no
// data areas and no work units. An export that works on the data set, its
// areas or its files therefore begins with
//   QX_NEEDS_START(-1);
// which, while the library is not started, returns at once what the export
// returns for a null pointer (its failure value; an export without a result
// simply returns), touching nothing and writing no file. The exports that
// need no started library have no such line: the start, the end, the version
// text, the status word and the message handler, the unit files (callers may
// keep their own), the number and angle conversions, and the empty
// bridge-length record.
#include "qx420.h"
#include "base/frame_state.h"

#define QX_EXPORT extern "C" QX420_API
#define QX_GUARD catch (...) { return qxexports::failedCall(); }
#define QX_GUARD_VOID catch (...) { qxexports::failedCall(); }
#define QX_NEEDS_START(...) \
  if (!qx::frameState().started) return __VA_ARGS__

namespace qxexports {

// The result of an export whose call failed with an exception.
struct FailedCall {
  operator int32_t() const { return -1; }
  operator double() const { return -1.0; }
};

// Called inside the guard's handler: shows the message of the exception
// being handled and restores the data set. Throws nothing.
FailedCall failedCall() noexcept;

}  // namespace qxexports
