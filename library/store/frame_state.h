#pragma once
// Start, end and status of the library.
#include <cstdint>

namespace qx {

// The GUI's message handler: NUL-terminated CP932 title and text, icon as
// MessageIcon. The exported QxMessageHandler has the same signature.
using MessageHandler = void (*)(const char* title, const char* text, int icon);

struct FrameState {
  MessageHandler messageHandler = nullptr;  // survives start and end of the library
  int32_t statusWord = 0;
  int32_t callerVersion = 4200000;  // field 1 of the limit record given at start
  int32_t callerKind = 0;
  int32_t programMode = 1;
  bool started = false;
  // Test hook: the (n+1)-th creation of a data area fails as if memory had
  // run out; -1 never. Survives start and end of the library.
  int32_t areaFailAfter = -1;
};

}  // namespace qx
