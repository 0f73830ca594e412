#pragma once
// What the kernel reads of the engine state: the axis flag of the TITL card,
// the names of the current block, the run switches and the correction lines.
// Every such read of the kernel goes through these functions.
#include <array>
#include <cstdint>

#include "geometry/name_words.h"

namespace qx::engine_link {

// Coordinate-system flag of the TITL card: 1 mathematical axes, otherwise survey axes.
int32_t axisFlag();
// Index of the current block (0 before the first block card).
int32_t currentBlock();
// Crosses of a block and the name of cross i of it (1 <= i <= maxcr).
int32_t blockCrossCount(int32_t block);
NameWords blockCrossName(int32_t cross, int32_t block);
// Additional lines of a block and the name of the additional line with line
// index lineIndex (above the base-line count).
int32_t blockAddLineCount(int32_t block);
NameWords blockAddLineName(int32_t lineIndex, int32_t block);

// Quiet level of the run (CONT option 7): 0 lists everything.
int32_t quietLevel();
// Trace switch i of the DBG card (1 <= i <= 50).
int32_t debugSwitch(int32_t i);
// Step-method switch (CONT option 9 as read): widened lengths are always walked.
bool stepMethod();
// Plan-plot switch: set while the plan plot file is written.
bool planPlot();
// Nearest-foot switch: while set, a foot on an extension competes with one on
// the line by distance alone and no extension warning is listed.
bool nearestFoot();

// A correction line: base line up to length T1, connector 1 to T2, the sub
// line to T3, connector 2 to T4, the base line again after that. The sub line
// is used from its length S2 to E2, the base line resumes at its length S4.
struct CorrectionLine {
  int32_t baseLine = 0, subLine = 0;
  double T1 = 0, T2 = 0, T3 = 0, T4 = 0;
  double S2 = 0, E2 = 0, S4 = 0;
  std::array<double, 4> cornerX{}, cornerY{};  // connector k runs from corner k to corner k + 1
};
// The correction line stored for line index `line`; false for an ordinary line.
bool correctionLine(int32_t line, CorrectionLine& out);

}  // namespace qx::engine_link
