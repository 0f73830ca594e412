#pragma once
// The current state of the DXF entity writer: the unit that receives the
// groups, the space, layer, line type and text style of the next entities,
// the text placement and the three output switches. It outlives a file: the
// next writer finds the values the previous one left.
#include <cstdint>

#include "base/fixed_text.h"

namespace qx {

inline constexpr int kDxfNameLength = 128;

struct DxfPen {
  int32_t unit = 0;
  int32_t space = 0;                    // group 67: 0 model space, 1 paper space
  FixedText<kDxfNameLength> layer;      // group 8
  FixedText<kDxfNameLength> textStyle;  // group 7 of TEXT
  FixedText<kDxfNameLength> lineType;   // group 6 of LINE, POLYLINE and CIRCLE
  int32_t hAlign = 0;                   // 0 left, 1 centre, 2 right
  int32_t vAlign = 0;                   // 0 baseline, 1 bottom, 2 middle, 3 top
  double widthFactor = 0.0;
  int32_t polylineSwitch = 0;           // switch 1: POLYLINE entities, else single LINEs
  int32_t wholeTextSwitch = 0;          // switch 2: one TEXT per text, else one per character
  int32_t bulgeSwitch = 0;              // switch 4: bulge groups on vertices
};

}  // namespace qx
