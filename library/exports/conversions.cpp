// Number and angle texts as the forms show them.
#include "exports/export.h"
#include "geometry/angles.h"
#include "base/card_numbers.h"

// Each export tests its pointers and passes the work to one library function, with no check that
// the library was started. The text exports return 0 after a null pointer as well as after
// writing, so a caller can't tell the two apart by the result.
QX_EXPORT int32_t FORM10D(double* value, char* text) try {
  if (value == nullptr || text == nullptr) return 0;
  qx::FORMND(*value, text, 10);
  return 0;
} QX_GUARD

QX_EXPORT int32_t FORM15D(double* value, char* text) try {
  if (value == nullptr || text == nullptr) return 0;
  qx::FORMND(*value, text, 15);
  return 0;
} QX_GUARD

QX_EXPORT double ANGTOQXANG(int32_t* sign, int32_t* degrees, int32_t* minutes, double* seconds) try {
  if (!sign || !degrees || !minutes || !seconds) return 0.0;
  return qx::ANGTOQXANG(*sign, *degrees, *minutes, *seconds);
} QX_GUARD

QX_EXPORT void QXANGTOANG(double* packed, int32_t* sign, int32_t* degrees, int32_t* minutes, double* seconds) try {
  if (!packed || !sign || !degrees || !minutes || !seconds) return;
  qx::QXANGTOANG(*packed, *sign, *degrees, *minutes, *seconds);
} QX_GUARD_VOID
