/*
 * Locates result records by selected line and cross, tells a line's running direction, and holds
 * two shared settings at six decimals for a scope.
 */
#include "output/selection_points.h"

#include "steps/step_support.h"
#include "engine/engine_tables.h"
#include "output/writer_settings.h"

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
  // A single selected cross is compared with itself and gives -1.
  return first.length < last.length ? 1.0 : -1.0;
}

constexpr int32_t kSixDecimals = 6;

SixDecimals::SixDecimals()
    : mode_(engineTables().switches.contOption(10)), list_(writerSettings().listSwitches[10]) {
  engineTables().switches.contOption(10) = kSixDecimals;
  writerSettings().listSwitches[10] = kSixDecimals;
}

SixDecimals::~SixDecimals() {
  engineTables().switches.contOption(10) = mode_;
  writerSettings().listSwitches[10] = list_;
}

}  // namespace qx
