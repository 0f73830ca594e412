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
#include "qx420.h"

#define QX_EXPORT extern "C" QX420_API
