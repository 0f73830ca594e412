#pragma once
// Start, end and status of the library.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// The GUI's message handler: NUL-terminated CP932 title and text, icon as
// MessageIcon. The exported QxMessageHandler has the same signature.
using MessageHandler = void (*)(const char* title, const char* text, int icon);

// The boxes of a calculation run again over the same data: the boxes of the
// first run are noted, and the run again shows none of them a second time.
struct RepeatedBoxes {
  bool noting = false;
  bool muting = false;
  std::vector<std::string> noted;  // title, NUL, text
};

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
  // Boxes shown so far (a writer that keeps its work compares it before and
  // after: work that showed a box is done again next time, box and all).
  int64_t messagesShown = 0;
  RepeatedBoxes repeatedBoxes;
  // Reals that FORMND could not write, their fields left blank: a file
  // saved meanwhile is not kept (FileSave).
  int64_t unwrittenReals = 0;
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern FrameState frameArea;
}  // namespace detail

// Start, end and status of the library: a reference to the instance, with neither a call nor an
// initialisation guard.
inline FrameState& frameState() { return detail::frameArea; }

}  // namespace qx
