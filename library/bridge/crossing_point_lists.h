#pragma once
// The crossing-point lists of output kind 1: for each transverse line of the
// block's cross selection, its crossings with the longitudinal lines of the
// line selection. LLPDST stores the lists of "$LPR1" and "$LPR2", LLOUT
// writes one BridgeListRecord per pair to the sequential result unit and
// LLLIST prints them.
#include <cstddef>
#include <cstdint>

namespace qx {

#pragma pack(push, 1)
// One record of LINER.21 in a block of output kind 1: transverse line k
// (outer), longitudinal line i (inner).
struct BridgeListRecord {
  int32_t k = 0;                   // 1  position of the transverse line
  int32_t transverseLine = 0;      // 2
  int32_t side = 0;                // 3  +1 or -1
  double spare1[2] = {};           // 4, 5
  int32_t i = 0;                   // 6  position of the longitudinal line
  int32_t line = 0;                // 7
  double x = 0.0;                  // 8
  double localX = 0.0;             // 9
  double y = 0.0;                  // 10
  double localY = 0.0;             // 11
  double lineHeights[3] = {};      // 12-14 height, underside, gradient
  double transverseHeights[3] = {};  // 15-17
  double lengthStep = 0.0;         // 18 from the previous transverse line
  double lengthTotal = 0.0;        // 19 from the first transverse line
  double offsetStep = 0.0;         // 20 from the previous longitudinal line
  double offset = 0.0;             // 21 from the longitudinal survey line
  double angle = 0.0;              // 22 crossing angle, [0, pi]
  double spare2[3] = {};           // 23-25
  double angleAgain = 0.0;         // 26
  double spare3[6] = {};           // 27-32
  char lineStation[15] = {};       // 33 station on the longitudinal survey line
  double spare4[3] = {};           // 34-36
  char transverseStation[15] = {};  // 37 station on the transverse survey line
  int32_t spare5 = 0;              // 38
  int32_t found = 0;               // 39 -1 the lines cross, 0 not
  int32_t lineGroup = 0;           // 40 cross-section group, 0 none
  int32_t transverseGroup = 0;     // 41
};
#pragma pack(pop)
static_assert(sizeof(BridgeListRecord) == 306 && offsetof(BridgeListRecord, i) == 28 &&
              offsetof(BridgeListRecord, x) == 36 && offsetof(BridgeListRecord, lengthStep) == 116 &&
              offsetof(BridgeListRecord, angleAgain) == 180 && offsetof(BridgeListRecord, lineStation) == 236 &&
              offsetof(BridgeListRecord, transverseStation) == 275 && offsetof(BridgeListRecord, found) == 294 &&
              offsetof(BridgeListRecord, transverseGroup) == 302);

// Step of codes 62 and 63; status 0 or -1.
void LLPDST(int32_t& status);
// Writes the block's records; status 0 or -1.
void LLOUT(int32_t& status);
// Prints the block's lists from the records.
void LLLIST();

// The next record of the sequential result unit; false at its end or on a
// short read.
bool readBridgeListRecord(BridgeListRecord& record);

}  // namespace qx
