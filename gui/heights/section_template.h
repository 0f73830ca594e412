#pragma once
// The sections a new cross-section template lays out, left to right: per
// bridge fence, coping, sidewalk, curb, lane, median (two sections), lane,
// curb, sidewalk, coping, fence on the right side, and a separator between
// two bridges.
#include <cstdint>
#include <vector>

#include "heights/heights_state.h"

namespace qxgui {

struct TemplateSection {
  int32_t kind = 0;       // 1 left curb/railing, 2 right, 3 carriageway, 4 separator
  int16_t secClass = 0;   // 0 carriageway, 1 curb or railing, 2 separator
  int16_t marker = 0;     // shape marker of the picture's profile
  double cantSign = 0;    // direction of the default slope
};

// -1, 0 or 1 by the sign of v.
inline double Sign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

std::vector<TemplateSection> TemplateSections(const NewCrossTemplateRecord& t);

// The vertical coordinates of the picture for a template's sections, from
// the base height h (half the picture's height), as the editor draws an
// untouched template: PicY of positions 1 .. n at index 1 .. n.
std::vector<double> TemplatePicY(const std::vector<TemplateSection>& sections, double h, double step);

}  // namespace qxgui
