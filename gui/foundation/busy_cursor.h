#pragma once
// The busy pointer around library calls and dialog openings.
#include <cstdint>

namespace qxgui {

// Mode 11 or 13: the arrow with hourglass over the whole program; any other
// mode, 0 included, the default pointer again.
void SetBusyCursor(int16_t mode);
// 0 or 11: the pointer of every open form becomes that value (0 default, 11
// hourglass); any other value shows "カーソル番号エラー" and changes nothing.
void SetFormsPointer(int16_t pointer);

// Shows the busy pointer for the lifetime of the object, also on error paths.
class BusyCursor {
 public:
  BusyCursor() { SetBusyCursor(11); }
  ~BusyCursor() { SetBusyCursor(0); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace qxgui
