#pragma once
// Start, end and status of the library.
#include <cstdint>
#include <string_view>

typedef void (*QxMessageHandler)(const char* title, const char* text, int icon);

namespace qx {

// The library's version text, read as (I1,1X,I2,1X,I4): major, minor, build.
inline constexpr std::string_view kLibraryVersion = "4.20.0002";

struct FrameState {
  QxMessageHandler messageHandler = nullptr;  // survives start and end of the library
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
