/*
 * Builds fixed-width angle, number and caption texts for list lines. Captions and the label choice
 * are read from the engine's shared switches at each call, so they follow later changes.
 */
#include "output/station_list_text.h"

#include <cmath>

#include "geometry/angles.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

std::string dms(int32_t degrees, int32_t minutes, double seconds, int secondsWidth, int decimals) {
  // Minutes keep a leading zero, seconds do not: 12, 5 and 7.5 with width 6 and 3 decimals give "
  // 12-05- 7.500".
  return fixcol::formatInt(degrees, 5) + "-" + fixcol::formatInt(minutes, 2, 2) + "-" +
         fixcol::formatFixed(seconds, secondsWidth, decimals);
}

int32_t& displayModeWord() { return engineTables().switches.contOption(10); }

}  // namespace

int32_t& listLineCount() { return engineTables().listing.lineCount; }

bool secondLabelSet() {
  const int32_t v = engineTables().switches.contOption(11);
  // Higher digits do not count: 200 and 3000 give true, 10050 gives false.
  return (v % 1000) / 100 != 0 || (v % 10000) / 1000 != 0;
}

std::string angleText3(double angle) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMN(3, angle, degrees, minutes, seconds);
  return dms(degrees, minutes, seconds, 6, 3);
}

std::string angleText1(double angle) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(angle, degrees, minutes, seconds);
  return dms(degrees, minutes, seconds, 4, 1);
}

std::string realText(double value, int width, int decimals) {
  // Infinities are starred as well as NaN.
  if (!std::isfinite(value)) return std::string(std::size_t(width), '*');
  return fixcol::formatFixed(value, width, decimals);
}

std::string stationHeading() {
  const auto& label = engineTables().switches.stationLabel[0];
  return std::string(label.data(), label.size());
}

std::string listTitle() {
  const auto& title = engineTables().switches.title;
  return std::string(title.data(), title.size());
}

// The old mode is saved before the body overwrites it, so nested objects unwind to the outermost
// mode.
StationDisplayMode::StationDisplayMode(int32_t mode) : kept_(displayModeWord()) { displayModeWord() = mode; }

StationDisplayMode::~StationDisplayMode() { displayModeWord() = kept_; }

}  // namespace qx
