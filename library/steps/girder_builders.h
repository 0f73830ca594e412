#pragma once
// The setting types of SGSET, shared between the step's files.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/definition_records.h"

namespace qx::steps {

// The step error of a girder line (listing line, error count, first box).
void girderError(int32_t line, std::string_view message);
// Message of a crossing, foot or point that cannot be found.
inline constexpr std::string_view kSettingFailed = "設定に失敗しました";

// Reads the rows that the card handler wrote after the item.
std::vector<GsetRowRecord> readRows(const GsetWorkRecord& item);

// Type 11: lines joined at crosses. Types 12 to 15: lines through points
// fixed on crosses, and the outline of a line between crosses.
void buildJoinedLine(const GsetWorkRecord& item, const std::vector<GsetRowRecord>& rows);
void buildRowLine(const GsetWorkRecord& item, const std::vector<GsetRowRecord>& rows);

}  // namespace qx::steps
