#pragma once
// The work area of the bridge-length determination: the input of the block's
// "$CROS" payload and everything the determination computes from it, read
// afterwards by the result export, the result stage and the data-file
// writer. It belongs to the block being calculated; CLRALL clears it (and so
// resultValid) at the start of every calculation.
//
// Index conventions (0-based): road lines 0 L1, 1 CL, 2 L2; river lines
// 0 R1, 1 RCL, 2 R2; sides 0 A1, 1 A2.
#include <cstdint>

#include "engine/bridge_length_records.h"
#include "base/farray.h"

namespace qx {

// Road, river and side indexes.
inline constexpr int kL1 = 0, kCL = 1, kL2 = 2;
inline constexpr int kR1 = 0, kRCL = 1, kR2 = 2;
inline constexpr int kSideA1 = 0, kSideA2 = 1;

// DetLine entries: parapet fronts, seat fronts, limit lines, orientation references.
enum DetEntry : int { kDetA1, kDetK1, kDetB1, kDetB2, kDetK2, kDetA2, kDetRef1, kDetRef2, kDetCount };
// FootingLine entries.
enum FootingEntry : int { kFootPB1, kFootF1, kFootF2, kFootPB2, kFootF1L, kFootF1R, kFootF2L, kFootF2R, kFootCount };
// GirderLine entries.
enum GirderEntry : int { kGirderG1, kGirderG, kGirderG2, kGirderCount };

// A straight through a point in a direction.
struct BridgeRay {
  double x = 0.0, y = 0.0, direction = 0.0;
};

// Degrees, minutes and seconds of an angle split by RADDMS.
struct SplitAngle {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
};

// Where a line of the determination meets another line.
struct Crossing {
  double x = 0.0, y = 0.0;
  double length = 0.0;     // along the first line
  double direction = 0.0;  // tangent of the first line there
  bool found = false;
};

struct BridgeLengthState {
  CrosRecord1 in;   // the input words; line indexes reordered by the determination
  CrosRecord2 in2;

  // crossGrid(i, j): road line i with river line j.
  double gridX[3][3] = {}, gridY[3][3] = {};
  double gridRoadLength[3][3] = {}, gridRiverLength[3][3] = {};
  double gridRoadDirection[3][3] = {}, gridRiverDirection[3][3] = {};
  int32_t roadStationEntry = 0, riverStationEntry = 0;
  double roadDirSign = 1.0;

  BridgeRay detLine[kDetCount];
  double detClLength[kDetCount] = {};  // length along CL of its crossing with CL
  SplitAngle detClAngle[kDetCount];    // its folded crossing angle with CL
  double clTangentA1 = 0.0, clTangentA2 = 0.0;  // CL tangent at the points of entries A1 and A2
  bool frontsOriented = false;         // DetLine A1 and A2 carry directions of this calculation

  BridgeRay footingLine[kFootCount];

  int32_t limitKind[2] = {-1, -1};
  double limitX[2] = {}, limitY[2] = {};
  double margin[2] = {};
  double angleCL[2] = {}, angleG[2] = {};

  Crossing seatCrossing[3][2];  // road line i with K1 / K2

  BridgeRay girderLine[kGirderCount];
  Crossing corner[3][2];        // L1, G, L2 with the A1 / A2 parapet front
  int32_t edgeKind[2] = {-1, -1};  // L1, L2
  double edgeX[2] = {}, edgeY[2] = {};
  double edgeDistMin[2] = {}, edgeDistMax[2] = {};

  double bridgeLength = 0.0;
  double girderLength = 0.0;
  int32_t resultValid = 0;

  // Trace counter of DRCLIM; survives every clear-down.
  int32_t limitCalls = 0;
};

// Bridge marks of the plan plot; cleared at every block start. Per mark the
// 5-byte name in two words (A4, A1) and X, Y, direction.
struct BridgeMarkTable {
  int32_t count = 0;
  FArray<int32_t> text;   // [2, 12*maxbg]
  FArray<double> value;   // [3, 12*maxbg]
};

}  // namespace qx
