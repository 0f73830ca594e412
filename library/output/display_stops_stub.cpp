// Stand-in until the display-stop table lands: no line or cross is listed.
#include "output/display_stops.h"

namespace qx {
namespace {

// Drawn half-length of a cross that has no entry of its own.
constexpr double kDefaultCrossHalfLength = 10.0;

}  // namespace

int32_t findlcat(const std::string&, int32_t kind, double& start, double& end, int32_t& flag) {
  flag = 0;
  start = kind == 2 ? -kDefaultCrossHalfLength : 0.0;
  end = kind == 2 ? kDefaultCrossHalfLength : 0.0;
  return 0;
}

// With no entries there is nothing to follow a rename.
void renameDisplayStops(int32_t, const std::string&, const std::string&) {}

}  // namespace qx
