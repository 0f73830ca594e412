#pragma once
// The pitch list ("ピッチ計算"), the offset list ("離れ計算") and the vertical
// check ("縦断チェック") of one station line, made from a pitch-table row:
// the points of the chosen kinds within the row's station range, listed with
// coordinates and tangent angle, their offsets to up to two other lines, or
// the line's height.
#include <cstdint>
#include <string>
#include <vector>

#include "output/pitch_table.h"

namespace qx {

// Point kinds of the point list.
enum PitchPointKind : int32_t {
  kPlainPoint = 0,            // start, end or pitch point
  kTransitionStart = 1,       // BTC
  kTransitionEnd = 2,         // BC (BCC)
  kExitTransitionStart = 4,   // EC (ECC)
  kExitTransitionEnd = 8,     // ETC
  kCircleStart = 16,          // BC
  kCircleEnd = 32,            // EC
  kInnerTransitionStart = 64, // BIT
  kInnerTransitionEnd = 128,  // EIT
  kBeforeBreak = 256,
  kAfterBreak = 512,
  kLineStart = 4096,          // BP
  kLineEnd = 8192,            // EP
  kStraightJoint = 16384,     // IP
  kVerticalCurveStart = 65536,
  kVerticalCurveEnd = 131072,
  kVerticalCurveMiddle = 262144,
};

// Most points a list takes, and most pitch steps.
inline constexpr int32_t kMostPitchPoints = 3000;
inline constexpr int32_t kMostPitchSteps = 10000;

struct PitchPoint {
  double length = 0.0;
  int32_t kind = kPlainPoint;
};

// The 8-byte label of a point kind in the label set of CONT option 11.
std::string PITLBL(int32_t kind);

// The sorted and merged points of line `line` (station line `stationLine`)
// between two station values. False when more than kMostPitchPoints were
// produced (the list is then not usable).
bool PITPNT(int32_t line, int32_t stationLine, int32_t kinds, double startValue, double endValue, double pitch,
            std::vector<PitchPoint>& points);

// Checks the row and writes its list to the current listing unit; status 0,
// or -1 after the message of what is wrong (nothing written then).
void PITRUN(const PitchRow& row, int32_t& status);

}  // namespace qx
