#include "output/selection_points.h"

#include "steps/step_support.h"
#include "store/data_areas.h"

namespace qx {

ResultRecord selectionRecord(const PrintSelection& ps, int32_t base, int32_t i, int32_t j) {
  ResultRecord r;
  readResultRecord(base + (i - 1) * ps.crossCount + j, r);
  return r;
}

double selectionDirection(const PrintSelection& ps, int32_t line) {
  if (ps.crossCount < 1) return 1.0;
  const steps::LinePoint first = steps::crossingOf(line, ps.cross(1));
  const steps::LinePoint last = steps::crossingOf(line, ps.cross(ps.crossCount));
  return first.length < last.length ? 1.0 : -1.0;
}

constexpr int32_t kSixDecimals = 6;

SixDecimals::SixDecimals()
    : mode_(areas().engine.switches.contOption(10)), list_(areas().writers.listSwitches[10]) {
  areas().engine.switches.contOption(10) = kSixDecimals;
  areas().writers.listSwitches[10] = kSixDecimals;
}

SixDecimals::~SixDecimals() {
  areas().engine.switches.contOption(10) = mode_;
  areas().writers.listSwitches[10] = list_;
}

}  // namespace qx
