#pragma once
// The point results of a block: one ResultRecord per print line and print
// cross of every block in the direct-access file LINER.24, and the block's
// run of SequentialResults in LINER.21 (the last computed block only). Both
// are raw little-endian bytes without record headers.
#include <cstddef>
#include <cstdint>

namespace qx {

// LINER.24, 88 bytes: record (i - 1) x nC + k + base of print line i and
// print cross k. R6 and R7 belong to the haunch step; every reader and writer
// of the other fields reads the record first and writes it back whole.
struct ResultRecord {
  double x = 0.0;           // R1, global axes
  double localX = 0.0;      // R2
  double y = 0.0;           // R3
  double localY = 0.0;      // R4
  double height = 0.0;      // R5 road height
  double haunch = 0.0;      // R6 haunch thickness
  double girderTop = 0.0;   // R7 girder top height
  double tangent = 0.0;     // R8 tangent of the line's direction, 9e10 along the Y axis
  double localTangent = 0.0;  // R9 the same in the local axes (negated when mirrored)
  double cumulative = 0.0;  // R10 length from the first print cross
  int32_t node = 0;         // I1 skeleton node flag
  int32_t divisions = 0;    // I2 span division count to the next cross
};
static_assert(sizeof(ResultRecord) == 88 && offsetof(ResultRecord, height) == 32 &&
              offsetof(ResultRecord, cumulative) == 72 && offsetof(ResultRecord, node) == 80 &&
              offsetof(ResultRecord, divisions) == 84);

// The coordinates and the length from the first print cross of a point where
// the print line does not meet the print cross: the record holds no point.
inline constexpr double kNoResultPoint = 999999.0;
inline bool resultPointReached(const ResultRecord& r) {
  return !(r.x == kNoResultPoint && r.y == kNoResultPoint && r.cumulative == kNoResultPoint);
}

#pragma pack(push, 1)
// LINER.21, 235 bytes, the 26 fields in their order; cross-major per block.
struct SequentialResults {
  int32_t crossOrdinal = 0;        // 1  k
  int32_t crossNumber = 0;         // 2  cross of print cross k
  double crossDirection = 0.0;     // 3  header direction, global axes
  double localCrossDirection = 0.0;  // 4
  int32_t lineOrdinal = 0;         // 5  i
  int32_t lineNumber = 0;          // 6  line of print line i
  double x = 0.0;                  // 7
  double localX = 0.0;             // 8
  double y = 0.0;                  // 9
  double localY = 0.0;             // 10
  double height = 0.0;             // 11 road height
  double underside = 0.0;          // 12 slab underside height
  double gradient = 0.0;           // 13 cross gradient, percent
  double sectionLength = 0.0;      // 14 from the previous print cross
  double cumulativeLength = 0.0;   // 15 from the first print cross
  double centreDifference = 0.0;   // 16 from the previous in-range point of the cross
  double centreDistance = 0.0;     // 17 from the station line's crossing
  double angles[4] = {};           // 18 crossing angles, global axes
  double localAngles[4] = {};      // 19 the same, local axes
  double stationNumber = 0.0;      // 20
  double stationPlus = 0.0;        // 21
  double stationInterval = 0.0;    // 22
  char stationText[15] = {};       // 23 blank without a station line
  int32_t divisions = 0;           // 24 (= I2)
  int32_t inRange = 0;             // 25 -1 in the displayed range, 0 outside
  int32_t group = 0;               // 26 cross-slope group, 0 none
};
#pragma pack(pop)
static_assert(sizeof(SequentialResults) == 235 && offsetof(SequentialResults, lineOrdinal) == 24 &&
              offsetof(SequentialResults, x) == 32 && offsetof(SequentialResults, angles) == 120 &&
              offsetof(SequentialResults, stationNumber) == 184 && offsetof(SequentialResults, stationText) == 208 &&
              offsetof(SequentialResults, divisions) == 223 && offsetof(SequentialResults, group) == 231);

// The tangent stored for no tangent (a direction along the Y axis).
inline constexpr double kNoTangent = 9e10;
// RESRED refuses a block base above this.
inline constexpr int32_t kHighestTraceBase = 54000;

// Record n of LINER.24; false (record unchanged) when it cannot be read.
bool readResultRecord(int32_t n, ResultRecord& record);
// Writes record n; a short write fails the run.
bool writeResultRecord(int32_t n, const ResultRecord& record);
// The next SequentialResults record; a short write fails the run.
bool writeSequentialResults(const SequentialResults& record);
// The next SequentialResults record; false at the end or on a short read.
bool readSequentialResults(SequentialResults& record);

// Tangent of a direction as R8 and R9 store it.
double resultTangent(double direction);

// The trace reader: record (i - 1) x nC + base + k into ten reals and I1, I2.
// error 1 (nothing read) for a base above 54000, a count or ordinal below 1,
// or an ordinal beyond its count; else 0.
void RESRED(int32_t base, int32_t nL, int32_t nC, int32_t i, int32_t k, double reals[10], int32_t& node,
            int32_t& divisions, int32_t& error);

}  // namespace qx
