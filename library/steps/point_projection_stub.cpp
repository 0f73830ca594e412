// Stand-in until the vertical profiles and cross-slope groups land: no group
// holds any point.
#include "steps/point_projection.h"

namespace qx {

void LNPROJ(int32_t, int32_t, double, double, double, int32_t, double& cosine, double& sine, double& height,
            double& underside, double& gradient, double& leftRise, double& rightRise, int32_t& stationEntry,
            int32_t& group) {
  cosine = 0.0;
  sine = 0.0;
  leftRise = 0.0;
  rightRise = 0.0;
  stationEntry = 0;
  height = kNoHeight;
  underside = kNoHeight;
  gradient = kNoHeight;
  group = 0;
}

}  // namespace qx
