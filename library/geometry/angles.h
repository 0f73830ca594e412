#pragma once
// Angles: normalisation, directions between points, degrees-minutes-seconds
// and the packed form dd.mmss in which angles cross the library boundary
// (35.123456 is 35 deg 12 min 34.56 sec).
#include <cstdint>

namespace qx {

// The angle brought into [0, 2 pi). Ends for every input: a non-finite angle gives 0.
double ANGNRM(double angle);
// Direction from point 1 to point 2; two equal points give 3 pi/2.
double AZIMTH(double X1, double Y1, double X2, double Y2);
// Packed angle to radians.
double DMSRAD(double packed);
// Radians to degrees 0-359, minutes and seconds to 0.1 second.
void RADDMS(double angle, int32_t& degrees, int32_t& minutes, double& seconds);
// The same with seconds to n decimals.
void RADDMN(int32_t decimals, double angle, int32_t& degrees, int32_t& minutes, double& seconds);
// Degrees, minutes and seconds (all of one sign) to the packed angle, seconds to 0.1.
double dmspack(double degrees, double minutes, double seconds);
// sign x (degrees, minutes, seconds) to the packed angle with seconds to 0.01.
double ANGTOQXANG(int32_t sign, int32_t degrees, int32_t minutes, double seconds);
// Packed angle to its sign and the degrees, minutes, seconds (0.01) of its magnitude.
void QXANGTOANG(double packed, int32_t& sign, int32_t& degrees, int32_t& minutes, double& seconds);

}  // namespace qx
