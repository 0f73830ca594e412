#pragma once
// The tables of a calculation run that the card pass fills and the kernel
// reads: the listing unit, the blocks with their crosses and additional
// lines, the station lines, the correction lines, the run switches, the
// fixing points of the crosses and the current cut. They are the first part
// of the engine tables (engine/engine_tables.h), which create and clear them.
// Arrays are FArrays indexed from 1 (the block index from 0); texts are held
// in 4-byte words, a name in two, a title or label in eight.
#include <array>
#include <cstdint>
#include <string_view>

#include "base/area_allocator.h"

namespace qx {

using IntArray = FArray<int32_t>;
using RealArray = FArray<double>;
using WordArray = FArray<int32_t>;  // texts in 4-byte words (name_words.h)

// Units of the result listing.
inline constexpr int32_t kMainListingUnit = 46;
inline constexpr int32_t kFallbackListingUnit = 47;

inline constexpr int kOptionCount = 11;        // CONT options
inline constexpr int kDebugSwitches = 50;      // DBG digits
inline constexpr int kTitleLength = 55;

// The listing unit of a run with its line counter (the page length is the
// writers' rowsPerPage).
struct ResultListing {
  int32_t unit = kMainListingUnit;  // 46, or 47 in the fallback run
  int32_t lineCount = 0;            // lines on the current page
};

// The name of the basic block, entry 0 of the block table.
inline constexpr std::string_view kBasicBlock = "(@Z@)";

struct BlockTable {
  int32_t blockCount = 0;
  int32_t currentBlock = 0;
  WordArray blockName;           // [2, 0..maxbg]
  WordArray blockTitle;          // [8, maxbg]
  IntArray blockOption;          // [0..maxbg] bit value 1: no result stage when all blocks run
  IntArray crossCount;           // [0..maxbg]
  WordArray crossName;           // [2, maxcr, 0..maxbg]
  IntArray pierCount;            // [0..maxbg]
  IntArray pierNumber;           // [30, 0..maxbg]
  IntArray addLineCount;         // [0..maxbg]
  WordArray addLineName;         // [2, maxln, 0..maxbg]; slot = line index (above the base lines)
  IntArray resultRecordOffset;   // [0..maxbg]
};

struct StationLineTable {
  int32_t count = 0;
  IntArray line;          // [maxst]
  IntArray intParam;      // [maxst, 3]
  RealArray realParam;    // [maxst, 3]
  IntArray displayMode;   // [maxst]
  IntArray breakCount;    // [maxst]
  RealArray breakData;    // [maxst, maxst0, 3]
  IntArray rangeCount;    // [maxst]
  IntArray rangeLine;     // [maxst, maxst1, 2]
  RealArray rangeLength;  // [maxst, maxst1, 2]
  int32_t rangeFlag = 0;
};

struct CorrectionLines {
  int32_t count = 0;
  IntArray slotOfLine;           // [maxln] 0 = ordinary line
  IntArray baseLine, subLine;    // [8]
  RealArray RLA1, RLA2, RLB1, RLB2;  // [8]
  RealArray RLTL;                // [8, 3]
  RealArray RCOX, RCOY;          // [8, 4]
};

struct EngineSwitches {
  std::array<int32_t, 2> contHead{};            // program head of the CONT card
  IntArray contOption;                         // [11]
  int32_t contOption9Copy = 0;                 // option 9 as read (step-method switch)
  int32_t axisFlag = 0;                        // 1 mathematical axes, 0 survey axes
  std::array<char, kTitleLength> title{};      // TITL title, not reset
  std::array<std::array<char, 8>, 2> stationLabel{};
  int32_t yobi = 0;                            // non-zero: spare calculation instead of PROC2
  IntArray debug;                              // [50] DBG digits
  int32_t cardCode = 0;                        // code word of the calculation pass
  int32_t quietSave = 0;                       // quiet level kept by QUIETS and the pass
  int32_t nearestFoot = 0;                     // 1 around trial perpendicular-foot queries
  int32_t planPlot = 0;                        // 1 while the plan plot file is written
};

// Fixing points of the cross lines and of the placed piers.
struct PointTable {
  RealArray x, y, angle;  // [2*maxcr*maxorl]
  IntArray code;          // [2*maxcr*maxorl]
};

// The engine's current cut: the straight that `point` crosses for cross -1.
struct CutLine {
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
};

struct RunTables {
  ResultListing listing;  // listing unit of this run (46, or 47 in the fallback run)
  BlockTable blockTable;
  StationLineTable stationLineTable;
  CorrectionLines correctionLines;
  EngineSwitches switches;
  PointTable pointTable;
  CutLine cutLine;
};

namespace detail {
// The run tables of the engine tables, bound where the library frame defines
// its areas (store/data_areas.cpp).
extern RunTables& runArea;
}  // namespace detail

// The run tables: a reference to the engine tables' part, with neither a call
// nor an initialisation guard.
inline RunTables& runTables() { return detail::runArea; }

}  // namespace qx
