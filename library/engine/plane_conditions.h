#pragma once
// The leveling-concrete conditions of a block as the card pass hands them to
// the calculation pass: the record written after card code 65 to the work
// stream, 364 bytes, and kept in the PlaneArea by AVRCRD. Line and cross
// "positions" are ordinals in the block's print-line and print-cross lists
// (0: not given). Entries beyond the range, condition and camber counts are 0.
#include <cstddef>
#include <cstdint>

namespace qx {

#pragma pack(push, 1)
struct PlaneConditions {
  int32_t axisLine[2] = {};      // origin point, direction point
  int32_t axisCross[2] = {};
  int32_t rangeCount = 0;        // 1 to 5
  int32_t rangeLine[5][2] = {};  // per range: left line, right line
  int32_t rangeCross[5][2] = {}; // per range: start-side cross, end-side cross
  double pavement[5] = {};       // carried; no step uses it
  double minimum[5] = {};        // required minimum thickness per range
  int32_t conditionCount = 0;
  int32_t conditionKind[3] = {};
  int32_t line1[3] = {};
  int32_t cross1[3] = {};
  int32_t line2[3] = {};
  int32_t cross2[3] = {};
  double thickness[3] = {};
  double gradient[3] = {};       // ratio: the card's percent / 100
  int32_t outputItem[6] = {};    // road height, provisional adjusting thickness, provisional
                                 // girder surface, camber correction, adjusting thickness,
                                 // girder surface height
  int32_t camberSwitch = 0;      // 0 the provisional surface includes the camber, 1 it does not
  int32_t camberFormula = 0;     // 0 none, 1 second-order parabola, 2 circular curve
  int32_t camberCount = 0;
  int32_t camberCross[3] = {};   // 0 for the single-value form
  double camberValue[3] = {};    // camber correction thickness
};
#pragma pack(pop)
static_assert(sizeof(PlaneConditions) == 364 && offsetof(PlaneConditions, rangeCount) == 16 &&
              offsetof(PlaneConditions, pavement) == 100 && offsetof(PlaneConditions, conditionCount) == 180 &&
              offsetof(PlaneConditions, thickness) == 244 && offsetof(PlaneConditions, outputItem) == 292 &&
              offsetof(PlaneConditions, camberCross) == 328 && offsetof(PlaneConditions, camberValue) == 340);

}  // namespace qx
