#pragma once
// Start, end and status of the library.
#include <cstdint>

typedef void (*QxMessageHandler)(const char* title, const char* text, int icon);

namespace qx {

struct FrameState {
  QxMessageHandler messageHandler = nullptr;  // survives start and end of the library
  int32_t statusWord = 0;
  int32_t callerKind = 0;
  int32_t programMode = 1;
  bool started = false;
};

}  // namespace qx
