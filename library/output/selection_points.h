#pragma once
// What the export files read of the block's output selection: the result
// record of a selected line at a selected cross, and which way a line runs.
#include <cstdint>

#include "engine/engine_tables.h"
#include "steps/result_records.h"

namespace qx {

// The ResultRecord of selected line i at selected cross j of the block whose
// records start after `base`.
ResultRecord selectionRecord(const PrintSelection& ps, int32_t base, int32_t i, int32_t j);
// +1 when the line runs from the first selected cross towards the last
// (its length there is smaller), else -1.
double selectionDirection(const PrintSelection& ps, int32_t line);

// Keeps the station display mode and list switch 10 at six decimals while it
// lives, so that the export's calculation lists and stores stations so.
class SixDecimals {
 public:
  SixDecimals();
  ~SixDecimals();
  SixDecimals(const SixDecimals&) = delete;
  SixDecimals& operator=(const SixDecimals&) = delete;

 private:
  int32_t mode_, list_;
};

}  // namespace qx
