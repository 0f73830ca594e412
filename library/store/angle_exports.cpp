// Exported angle conversions between the packed form dd.mmss and sign,
// degrees, minutes and seconds.
#include <cstdint>

#include "geometry/angles.h"
#include "store/export.h"

QX_EXPORT double ANGTOQXANG(int32_t* sign, int32_t* degrees, int32_t* minutes, double* seconds) {
  if (!sign || !degrees || !minutes || !seconds) return 0.0;
  return qx::ANGTOQXANG(*sign, *degrees, *minutes, *seconds);
}

QX_EXPORT void QXANGTOANG(double* packed, int32_t* sign, int32_t* degrees, int32_t* minutes, double* seconds) {
  if (!packed || !sign || !degrees || !minutes || !seconds) return;
  qx::QXANGTOANG(*packed, *sign, *degrees, *minutes, *seconds);
}
