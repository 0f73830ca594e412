#pragma once
// Work-stream payload of a bridge-length group ("$CROS" and "$CRO1" to
// "$CRO6", card code 61): after the code, record 1 and record 2 laid end to
// end, in the field order of the cards. inp61 writes it, DRCROS reads it.
// Every line arrives as its index in the LineTable (0: blank name); angles
// are radians. Integers 4 bytes, reals 8, no padding (checked below).
#include <cstdint>

namespace qx {

#pragma pack(push, 1)

struct CrosRecord1 {
  int32_t limitLineA1 = 0, limitLineA2 = 0;  // B1, B2
  int32_t abutDirMode = 1;
  int32_t riverLineSide = 2;
  int32_t roadLine[3] = {0, 0, 0};   // L1, CL, L2
  int32_t riverLine[3] = {0, 0, 0};  // R1, RCL, R2
  int32_t abutStationNo = 0;
  double abutStationRem = 0.0;
  double abutAngle = 0.0;
  int32_t parapetFrontA1 = 0, seatFrontA1 = 0, seatFrontA2 = 0, parapetFrontA2 = 0;  // A1, K1, K2, A2
  int32_t girderLine = 0;                                                           // G
  double seatWidthA1 = 0.0, seatWidthA2 = 0.0;
  double abutAngleA1 = 0.0, abutAngleA2 = 0.0;
  double bridgeLengthUnit = 0.0;
  double parapetStationUnit = 0.0;
  int32_t girderLeftLine = 0, girderRightLine = 0;  // G1, G2
  int32_t girderDirMode = 2;
  int32_t girderDirAux = 2;
  double girderOffsetA1 = 0.0, girderOffsetA2 = 0.0;
  int32_t girderStationNo = 0;
  double girderStationRem = 0.0;
  double girderAngle = 0.0;
  int32_t roundMode = 0;
  double girderLengthUnit = 0.0;
  int32_t roundStationNoA1 = 0, roundStationNoA2 = 0;
  double roundStationRemA1 = 0.0, roundStationRemA2 = 0.0;
};

struct CrosRecord2 {
  // PB1, F1, F2, PB2, F1L, F1R, F2L, F2R
  int32_t parapetBackA1 = 0, footingFrontLineA1 = 0, footingFrontLineA2 = 0, parapetBackA2 = 0;
  int32_t footingLeftA1 = 0, footingRightA1 = 0, footingLeftA2 = 0, footingRightA2 = 0;
  double parapetThickA1 = 0.0, parapetThickA2 = 0.0;
  double footingFrontA1 = 0.0, footingFrontA2 = 0.0;
  int32_t footingLeftModeA1 = 0, footingRightModeA1 = 0, footingLeftModeA2 = 0, footingRightModeA2 = 0;
  double footingLeftDistA1 = 0.0, footingRightDistA1 = 0.0, footingLeftDistA2 = 0.0, footingRightDistA2 = 0.0;
  double footingLeftAngleA1 = 0.0, footingRightAngleA1 = 0.0, footingLeftAngleA2 = 0.0, footingRightAngleA2 = 0.0;
  int32_t decideModeA1 = 0, decideModeA2 = 0;
};

struct CrosPayload {
  CrosRecord1 record1;
  CrosRecord2 record2;
};

#pragma pack(pop)

static_assert(sizeof(CrosRecord1) == 24 * 4 + 15 * 8, "record 1: 24 integers and 15 reals");
static_assert(sizeof(CrosRecord2) == 14 * 4 + 12 * 8, "record 2: 14 integers and 12 reals");
static_assert(sizeof(CrosPayload) == 368, "the $CROS payload is 368 bytes");

// Card code of the payload, whatever card began its group.
inline constexpr int32_t kCrosCode = 61;

}  // namespace qx
