#pragma once
// The calls into the calculation library that the foundation's procedures
// make. The call layer implements them over the loaded library and installs
// itself with SetLibraryCalls; until then the procedures behave as after a
// failing call. Texts cross as CP932 bytes.
#include <QByteArray>

#include <cstdint>

namespace qxgui {

class LibraryCalls {
 public:
  virtual ~LibraryCalls() = default;
  // GETALLLINE / GETALLCROSS: the names of all stored lines (crosses) as
  // consecutive 5-byte slots from the start of names, which the caller sizes
  // (1600 bytes for lines, 15000 for crosses), and their number. 0 on success.
  virtual int32_t GETALLLINE(QByteArray& names, int32_t& count) = 0;
  virtual int32_t GETALLCROSS(QByteArray& names, int32_t& count) = 0;
  // GETDLLVERSION: the library's version text, blank-padded.
  virtual QByteArray GETDLLVERSION() = 0;
};

// The installed calls, or nullptr while no library is bound.
LibraryCalls* libraryCalls();
// Installs the calls (nullptr removes them); the caller keeps ownership.
void SetLibraryCalls(LibraryCalls* calls);

// Buffer sizes of the name lists: 5 bytes for each of the largest number of
// lines (320) and crosses (3000) the limits allow.
inline constexpr int32_t kLineNameBufferBytes = 1600;
inline constexpr int32_t kCrossNameBufferBytes = 15000;
inline constexpr int32_t kNameSlotBytes = 5;

}  // namespace qxgui
