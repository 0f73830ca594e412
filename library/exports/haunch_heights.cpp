// Haunch heights of the current block: the haunch thickness and girder-top
// height of the lines and crosses with haunch results, for the GUI's grid.
#include <cstring>

#include "exports/export.h"
#include "output/haunch_query.h"
#include "base/area_allocator.h"

namespace {

constexpr int kNameBytes = 5;

}  // namespace

QX_EXPORT int32_t CALCHANC(char* lineNames, char* crossNames, float* haunch, float* top, int32_t* lineCount,
                           int32_t* crossCount) try {
  QX_NEEDS_START(-1);
  if (!lineNames || !crossNames || !haunch || !top || !lineCount || !crossCount) return -1;
  qx::HaunchHeights h;
  const int32_t result = qx::CALCHANC(h);
  if (result != 0) return result;
  // The value arrays hold maxln rows per cross column.
  const std::size_t rows = std::size_t(qx::sizeLimits().maxln);
  *lineCount = int32_t(h.lines.size());
  *crossCount = int32_t(h.crosses.size());
  for (std::size_t k = 0; k < h.lines.size(); ++k) std::memcpy(lineNames + kNameBytes * k, h.lines[k].data(), kNameBytes);
  for (std::size_t m = 0; m < h.crosses.size(); ++m) std::memcpy(crossNames + kNameBytes * m, h.crosses[m].data(), kNameBytes);
  for (std::size_t k = 0; k < h.lines.size(); ++k)
    for (std::size_t m = 0; m < h.crosses.size(); ++m) {
      haunch[m * rows + k] = float(h.haunch[k][m]);
      top[m * rows + k] = float(h.girderTop[k][m]);
    }
  return 0;
} QX_GUARD
