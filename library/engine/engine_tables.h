#pragma once
// Engine tables, constants and switches of the card pass and the calculation
// pass. Arrays sized by the limits are FArrays created once when the library
// starts (every index from 1, the block index from 0; the first index varies
// fastest, which is also the order of a section written to the work stream).
// Texts are held in 4-byte words: a name in two, a title or label in eight.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge_length_state.h"
#include "engine/input_card_order.h"
#include "geometry/run_tables.h"
#include "engine/plane_conditions.h"
#include "base/area_allocator.h"

namespace qx {

// Unit numbers of the engine's work files.
inline constexpr int32_t kCardWorkUnit = 11;     // LINER.11, two text records per card
inline constexpr int32_t kWorkStreamUnit = 12;   // LINER.12, card codes and payloads
inline constexpr int32_t kIpElementUnit = 13;    // LINER.13
inline constexpr int32_t kSequentialUnit = 21;   // LINER.21
inline constexpr int32_t kResultRecordUnit = 24; // LINER.24

// Fixed sizes of the catalogue.
inline constexpr int kPierLimit = 30;          // piers per run, PRIN1 entries per block
inline constexpr int kCorrectionSlots = 8;     // correction lines
inline constexpr int kCorrectionValues = 20;   // VGRD2 slots per profile
inline constexpr int kErrorSlots = 49;         // queued codes per listing
inline constexpr int kLabelWords = 8;          // 32-character titles and labels

// Six constants stored by SETCON at the start of every run.
struct EngineConstants {
  double halfPi = 0.0;
  double pi = 0.0;
  double threeHalfPi = 0.0;
  double twoPi = 0.0;
  double degree = 0.0;   // radians per degree
  double noValue = 0.0;  // a blank coordinate of a LINI or LINI1 card
};

// Words that tie a card to the cards that must follow it; the reset values
// mean that no card is open.
struct CardSequence {
  int32_t openLineElements = 0;
  // The line (by index) whose element cards held an element it cannot be
  // built with: it keeps no element for the rest of the run, whatever
  // element cards of it follow (0: none).
  int32_t unbuildableLine = 0;
  int32_t openDependentElements = 0;
  int32_t openProfilePoints = 0;
  int32_t openSlopePoints = 0;
  int32_t stationRangeSequence = 0;  // 1 after STAL, 2 inside a STAL1 group, 0 after it
  // Cross-slope cards: the group of the last CGRD card, the curb state (0 after
  // CGRD, 2 after its CGRD1 cards, 1 after CGRDL/CGRDR cards) and the 5-byte
  // names of the last CGRD card's left and right lines.
  int32_t slopeGroup = 0;
  int32_t curbState = 0;
  std::array<char, 5> memberLeftName{};
  std::array<char, 5> memberRightName{};
};

// The widening cards (LIND1, LIND2) of the run's widening lines as they were
// read, each with the index of its line. The elements built from them keep
// the law of a section only within one piece (a quartic or sine law over a
// longer section, a composite of two stages, the reverse of a quartic):
// the data file written from a bridge-length result gives such a line its
// cards again.
struct WideningCardTexts {
  std::vector<int32_t> line;
  std::vector<std::string> text;
  void clear() {
    line.clear();
    text.clear();
  }
};

// The station cards (STAL, STAL0, STAL1) of the run's station lines as they
// were read, each with the index of its station line: the STAL card, the
// breaks of its last STAL0 group and its stored valid ranges in order. The
// data file written from a bridge-length result gives the road centre line
// its whole station definition again from them.
struct StationCardTexts {
  std::vector<int32_t> entry;
  std::vector<std::string> text;
  void clear() {
    entry.clear();
    text.clear();
  }
};

struct ProfileTable {
  int32_t profileCount = 0;
  IntArray stationLine;   // [maxvg]
  IntArray pieceCount;    // [maxvg]
  RealArray gradeA, gradeB, gradeK, pieceEnd, pointReal5;  // [maxvg, 2*maxv1+1]
  int32_t correctionCardCount = 0;
  IntArray correctionCount;                   // [maxvg]
  RealArray correctionValue, correctionLength;  // [maxvg, 20]
  int32_t vgrd3Count = 0;
  IntArray vgrd3PieceCount;                   // [maxvg]
  IntArray vgrd3BaseLine, vgrd3DependentLine; // [maxvg] not reset
  // [maxvg, 2*max(maxv1, maxc1)+1] not reset: a VGRD3 card takes up to maxc1 points
  RealArray vgrd3PieceEnd, vgrd3A, vgrd3B, vgrd3K;
};

// Member arrays are [member, group]; piece arrays [member, piece, group].
struct CrossSlopeTable {
  int32_t groupCount = 0;
  IntArray groupNumber;   // [maxgr]
  IntArray memberCount;   // [maxgr]
  IntArray leftLine, rightLine, crownLine, directionLine;  // [maxcg, maxgr]
  IntArray leftProfile, rightProfile, crownProfile;       // [maxcg, maxgr]
  IntArray memberStation;      // [2, maxcg, maxgr] not reset
  RealArray memberPlus;        // [2, maxcg, maxgr] not reset
  RealArray memberLength;      // [2, maxcg, maxgr] not reset
  IntArray memberStationLine;  // [maxcg, maxgr] not reset
  IntArray pieceCount;         // [maxcg, maxgr]
  IntArray memberKind;         // [maxcg, maxgr]
  RealArray slopeA, slopeB, slopeK, slopeEnd, pointLength;  // [maxcg, 2*maxc1+1, maxgr]
  IntArray pointShape;         // [maxcg, 2*maxc1+1, maxgr]
  IntArray pointCount;         // [maxcg, maxgr]
  // [maxcg, maxgr], not reset: results of the cross-slope steps
  IntArray refProfile, refLine, refMember, leftCurbFirst, leftCurbLast, rightCurbFirst,
      rightCurbLast, outerLeftLine, outerRightLine;
  // [maxcg, maxgr], not reset: scratch of the point projection
  RealArray leftOffset, outerLeftOffset, rightOffset, outerRightOffset, refOffset;
  IntArray leftSidewalk, rightSidewalk;  // [maxcg, maxgr] per block
  IntArray curbCount;                    // [maxgr]
  IntArray curbFromLine, curbLine, curbDirectionLine;  // [maxcl, maxgr]
  RealArray curbRise, curbGradient;                    // [maxcl, maxgr]
  IntArray boundaryCode;  // [maxgr]
  WordArray groupName;    // [8, maxgr]
};

struct SectionViewValues {
  int32_t value1 = 0;
  int32_t value2 = 0;
  double value3 = 0.0;
  int32_t value4 = 0;
  int32_t value5 = 0;
  int32_t flags = 0;
};

struct PrintSelection {
  int32_t lineCount = 0;
  IntArray line;          // [maxln]
  int32_t crossCount = 0;
  IntArray cross;         // [maxcr]
  int32_t lprt1Count = 0;
  IntArray lprt1Group;    // [maxln]
  int32_t xprt1Count = 0;
  IntArray xprt1Group;    // [maxln]
  // The last entry of the line list (the second list) that the LPRT (XPRT)
  // cards read last: the group cards after them reach no further. -1 while
  // the block has none: group cards before its names reach the whole list.
  int32_t lprt1Last = -1;
  int32_t xprt1Last = -1;
  WordArray lineLabel;    // [8, maxln]
  WordArray crossLabel;   // [8, maxcr]
  IntArray lineTable1, lineTable2;    // [maxln] per block
  IntArray crossTable1, crossTable2;  // [maxcr] per block
  int32_t girderListWord = 0;
  int32_t lineWidthRef = 0;   // per block
  int32_t crossWidthRef = 0;  // per block
  SectionViewValues sectionView;  // not reset
  int32_t outputKind = 0;     // 0 result stage, 1 bridge-length lists
};

struct Transformation {
  double originX = 0.0;
  double originY = 0.0;
  double angle = 0.0;
  int32_t mode = 0;
  int32_t state = 0;  // 0 none; per block
};

struct PierTable {
  int32_t definedCount = 0;
  int32_t pier3Count = 0;
  int32_t pierCount = 0;
  IntArray pierId;     // [30]
  IntArray pierValue;  // [30]
  RealArray pierX, pierY, pierAngle;  // [30] the placed piers by number
};

struct BoxGirder {
  int32_t normalLineCount = 0;  // per block
  IntArray normalLine;          // [maxorl]
  IntArray foldCross;           // [maxcr]
  IntArray outline;             // [3, 2*maxorl-1] not reset
};

struct Skeleton {
  int32_t lineCardCount = 0;
  int32_t crossCardCount = 0;
  int32_t bendCardCount = 0;        // per block
  IntArray lineWork, crossWork;     // [maxln], [maxcr] per block
  IntArray lineRange, crossRange;   // [2, maxln], [2, maxcr] per block
  RealArray BENLS;                  // [maxln] per block
  IntArray IBENE;                   // [maxln] per block
};

// One HANC1 setting: a raised sidewalk part from its first line, with the
// slab under it; the second line (0 = none) limits the part.
struct SidewalkSetting {
  int32_t firstLine = 0;
  int32_t secondLine = 0;
  double rise = 0.0;
  double gradient = 0.0;   // percent
  double offset = 0.0;     // from the first line
  double thickness = 0.0;  // pavement and slab of the sidewalk
};

struct Haunch {
  int32_t hanc1Count = 0;
  int32_t haunchFlag = 0;        // per block: the block had a HANC record
  double slabThickness = 0.0;    // per block: pavement and slab
  std::array<SidewalkSetting, 2> sidewalk{};  // per block: HANC1 entries 1 and 2
  int32_t hanc2Line = 0;         // HANC2 record read last: line (0 = all) and
  int32_t hanc2Intervals = 0;    // its intervals n (the block's own, see SHANC)
  int32_t hanc3Line = 0;
  double cardThickness = 0.0;    // run: the last HANC card of the card pass
  int32_t figurePrinted = 0;     // run: the girder-top list's section figure
  RealArray real1;               // [maxh2+1] not reset
  IntArray int1;                 // [maxh2+1] not reset
  RealArray real2;               // [maxh2] not reset
  RealArray crossReal;           // [maxcr] not reset
  IntArray lineFlag, crossFlag;  // [maxln], [maxcr] per block
};

// The leveling concrete of the block being calculated.
struct PlaneArea {
  int32_t conditionFlag = 0;     // 1 after AVRCRD; per block
  PlaneConditions conditions;    // the last AVRC group of the block
  int32_t sign = 1;              // +1 mathematical axes, -1 survey axes
  double x0 = 0.0, y0 = 0.0;     // bridge-axis origin
  double angle = 0.0;            // bridge-axis direction
  double a = 0.0, b = 0.0, d = 0.0;  // provisional girder surface G = -(a X + b Y + d)
  // [10] s1, alpha1, alpha2, L, xc, yc, r, a2, a1, a0 (camber.h); reset with
  // yc = -1e30 and r = +1e30
  RealArray camber;
  int32_t specialMethod = 0;     // 1 for the conditions 7, 7, 8
};

struct InputErrorQueue {
  int32_t count = 0;  // errors queued since the queue was emptied, counted past the slots
  std::array<int32_t, kErrorSlots + 1> code{};   // slots 1..49
  std::array<int32_t, kErrorSlots + 1> value{};  // a number a message lists with its code
  std::array<int32_t, kErrorSlots + 1> secondValue{};  // a second number, for the messages that list two
  std::array<std::string, kErrorSlots + 1> subject{};  // a name a message lists with its code
  int32_t flag = 0;   // an error was listed (or a card not recognised) in this run
};

// State of the card pass.
// The records of the card work file (LINER.11) as the file holds them, each
// without its line end: the card pass writes them in one pass and reads them
// back from here instead of from the file. A text record that a card of the
// generation in memory holds as it stands is not copied: it is read where the
// card lies (the generation is not written while the pass runs). Also the
// card echo of the first loop, written in pieces. They are dropped when the
// pass ends.
struct CardWorkRecords {
  std::string bytes;             // the records that are not read from the cards
  std::string_view cards;        // the cards of the generation in memory, or empty
  std::vector<uint32_t> starts;  // where each record starts: in `cards` with kInCards, else in `bytes`
  std::vector<uint8_t> lengths;  // of each record (a record is at most a card long)
  std::vector<int32_t> codes;    // the code a code record was written for; kNotACode for a text
  std::size_t next = 0;          // the record that the next read takes
  std::size_t recordLength = 0;  // of the card work file
  std::string echo;              // the echo line being put together
  std::string echoBytes;         // the echo lines not written yet, as the listing's file takes them
  int32_t echoRecordLength = 0;  // of the listing's file
  // Set while every card in memory is free of line ends and NULs: the echo
  // lines and the records are then put together as their files take them,
  // without a check of each.
  bool plainCards = false;
  std::size_t lastBytes = 0, lastRecords = 0;  // what the last pass held, taken at once by the next
  static constexpr int32_t kNotACode = -1;
  static constexpr std::size_t kTextRecordRoom = 75;  // columns 6-80 of a card
  static constexpr uint32_t kInCards = 0x80000000u;

  std::string_view record(std::size_t k) const {
    const uint32_t start = starts[k];
    if ((start & kInCards) != 0) return cards.substr(start & ~kInCards, lengths[k]);
    return std::string_view(bytes).substr(start, lengths[k]);
  }
};

struct PassState {
  int32_t codeWord = 0;        // card pass: code of the card under work; 99 = no card left
  int32_t workFileFailed = 0;  // a transfer of a work file failed in this run
  int32_t lastRecordCode = 0;  // card pass: code of the last record that starts with one in the work stream
  // Card pass: the count of numeric fields that held no number or a value
  // beyond reach (TextCaches::unreadableNumbers) when its errors were last
  // listed; -1 outside the pass.
  int64_t unreadableListed = -1;
  // Card pass: the count of integer fields among them that held a real
  // within reach (TextCaches::integerFieldReals) at the same time; -1 outside.
  int64_t integerRealsListed = -1;
};

// The result points that lie on the straight extension of their line, before
// its start or beyond its end, by result record number: the result stage marks
// every record it writes. The record holds the point on the extension, which
// the coordinate lists show; the leveling concrete takes no such point.
struct ExtensionPoints {
  std::vector<uint8_t> marked;
  void set(int32_t record, bool onExtension) {
    if (record < 0) return;
    if (std::size_t(record) >= marked.size()) {
      if (!onExtension) return;
      marked.resize(std::size_t(record) + 1, 0);
    }
    marked[std::size_t(record)] = onExtension ? 1 : 0;
  }
  bool at(int32_t record) const {
    return record >= 0 && std::size_t(record) < marked.size() && marked[std::size_t(record)] != 0;
  }
};

// The run tables that the kernel reads (listing, blockTable, stationLineTable,
// correctionLines, switches, pointTable, cutLine) first, then the engine's own.
struct EngineTables : RunTables {
  int32_t inputUnit = 0;  // store generation that the card pass reads in this run
  InputCardOrder inputOrder;  // how its cards stand among those of the data file read
  EngineConstants constants;
  CardSequence cardSequence;
  ProfileTable profileTable;
  CrossSlopeTable crossSlopeTable;
  PrintSelection printSelection;
  Transformation transformation;
  PierTable pierTable;
  BoxGirder boxGirder;
  Skeleton skeleton;
  Haunch haunch;
  PlaneArea planeArea;
  ExtensionPoints extensionPoints;
  BridgeMarkTable bridgeMarks;
  InputErrorQueue errors;
  PassState passState;
  CardWorkRecords cardWork;
  BridgeLengthState bridgeLength;
  WideningCardTexts wideningCards;
  StationCardTexts stationCards;

  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
  // Clears the state that belongs to one block of the calculation pass (the
  // selection counts and per-block lists, skeleton, haunch, box-girder,
  // plane and transformation words, the bridge marks).
  void clearBlockScope();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern EngineTables engineArea;
}  // namespace detail

// The engine tables, constants, switches and work stream: a reference to the instance, with neither a call nor an
// initialisation guard.
inline EngineTables& engineTables() { return detail::engineArea; }

}  // namespace qx
