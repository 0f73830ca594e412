#pragma once
// Vertical lines of the heights working set, one at a time: the single-item
// routines load and store by themselves inside the lock bracket; the
// whole-record routines (…TP) work on the loaded set of the heights editor.
#include <cstdint>
#include <vector>

#include "base/fixed_text.h"

namespace qx {

// The profile of one vertical line: grades in percent and its rows.
struct VerticalProfile {
  double startGrade = 0.0, endGrade = 0.0;
  std::vector<int32_t> stations;
  std::vector<double> distances, heights, curveLengths;
  int32_t rowCount() const { return int32_t(stations.size()); }
  void resize(int32_t rows);
};

// The correction data of every vertical line slot 1 to maxvg (index 0 is slot 1).
struct CorrectionSlots {
  std::vector<int32_t> numbers, rowCounts, present;
  std::vector<Text5> baseLines, dependentLines;
  // Rows per slot: rows[slot][row], up to 10.
  std::vector<std::vector<int32_t>> stations;
  std::vector<std::vector<double>> distances, slopes, curveLengths;
};

int32_t GETVGRDNO(std::vector<Text5>& names, int32_t& count);
int32_t GETVGRD(const Text5& name, VerticalProfile& profile);
// rowCount: the rows taken from `profile` (a count below 0 or beyond maxv1 is refused).
int32_t PUTVGRD(const Text5& name, const VerticalProfile& profile, int32_t rowCount);
int32_t DELVGRD(const Text5& name);
int32_t GETVGRD3(CorrectionSlots& slots);
int32_t PUTVGRD3(const CorrectionSlots& slots);
int32_t DELVGRD3(int32_t number);

// Whole-record routines. The records have room for this many profile rows.
inline constexpr int32_t kRecordProfileRows = 60;
int32_t GETVGRDNOTP(std::vector<Text5>& names);
// number: the vertical line's number.
int32_t GETVGRDTP(const Text5& name, VerticalProfile& profile, int32_t& number);
int32_t PUTVGRDTP(const Text5& name, const VerticalProfile& profile, int32_t rowCount);
int32_t DELVGRDTP(const Text5& name);

}  // namespace qx
