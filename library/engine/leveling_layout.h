#pragma once
// Column layouts of the leveling-concrete cards ("AVRC ", "AVRC3", "AVRC0",
// "AVRC1", "AVRC2"), as fixed-column formats of the columns after the
// 5-column tag. The card pass reads them from its text record (columns 6 to
// 80), the store reads a whole card with "5X" in front and writes it with the
// tag as "A5" in front, so the three always agree. Reals are held as 10-column
// texts: a blank field reads as 0 (F10.0), and the card pass can tell a blank
// pavement thickness from a written 0.
#include <string>
#include <string_view>

namespace qx::leveling {

// Bridge axis (origin line, origin cross, direction line, direction cross),
// range 1 (left line, right line, start-side cross, end-side cross),
// pavement thickness, required minimum thickness.
inline constexpr std::string_view kAxisCard = "5X,8A5,2A10";
// A further judgement range: left, right line, start-side, end-side cross,
// pavement thickness, required minimum thickness.
inline constexpr std::string_view kRangeCard = "25X,4A5,2A10";
// The six output switches (the card has room for 14; only six are taken).
inline constexpr std::string_view kItemsCard = "5X,6I5";
// A plane condition: type, line 1, cross 1, line 2, cross 2, thickness,
// gradient in percent.
inline constexpr std::string_view kConditionCard = "5X,I5,5X,4A5,2A10";
// Camber: switch, formula, count, then up to three (cross, thickness) pairs.
inline constexpr std::string_view kCamberCard = "5X,2I5,5X,I5,3(A5,A10)";
// The pairs of a camber card alone, after its head.
inline constexpr std::string_view kCamberHead = "5X,2I5,5X,I5";
inline constexpr std::string_view kCamberPair = "A5,A10";

inline constexpr int kRanges = 5;          // judgement ranges of a block
inline constexpr int kConditions = 3;      // plane conditions kept
inline constexpr int kCamberPoints = 3;    // camber conditions kept
inline constexpr int kOutputItems = 6;

// The format of a text record (columns 6 to 80) and of a whole card.
inline std::string textFormat(std::string_view layout) { return "(" + std::string(layout) + ")"; }
inline std::string readFormat(std::string_view layout) { return "(5X," + std::string(layout) + ")"; }
inline std::string writeFormat(std::string_view layout) { return "(A5," + std::string(layout) + ")"; }

}  // namespace qx::leveling
