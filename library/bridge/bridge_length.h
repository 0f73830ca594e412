#pragma once
// The bridge-length determination: where the abutments A1 and A2 stand so
// that their seat (or footing) fronts keep clear of the river on each side,
// rounded as the input asks, and the lines it creates. Everything works on
// the BridgeLengthState of the engine area (engine/bridge_length_state.h);
// statuses are 0 on success, non-zero on failure.
#include <cstdint>

#include "engine/bridge_length_state.h"
#include "steps/step_support.h"

namespace qx {

// ---- the step (card code 61) ----------------------------------------------
// Reads the payload, orders the lines, places the abutments, creates the
// lines, appends the marks and writes the listing; resultValid = 1 on success.
void DRCROS(int32_t& status);
// The girder limit lines G1 and G2.
void DRCGS2(int32_t& status);
// Enters the 17 lines into the line tables.
void DRCLIN(int32_t& status);

// ---- limits and rounding ----------------------------------------------------
// Places the abutments by the rounding mode.
void DRCPRC(int32_t& status);
// Tightest positions (lengths along CL of the A1 and A2 parapet fronts).
void DRCNOR(double& L1, double& L2, int32_t& status);
// Positions for the bridge length T with equal clearances.
void DRCMA1(double T, double& L1, double& L2, int32_t& status);
// The A1 station rounded: status 0, 1 (no acceptable candidate) or -1.
void DRCSTR(double T, double& L1, double& L2, int32_t& status);
// Positions for the girder-direction length T.
void DRCMA3(double T, double& L1, double& L2, int32_t& status);
// Builds every line of the determination for assumed lengths and the margins.
void DRCLIM(double L1, double L2, int32_t& status);
// The girder direction line G and the girder length.
void DRCGS1(int32_t& status);
// One footing edge line from the parapet front (x, y, t) on the edge line.
// The corners are taken on the bridge's pass of the edge line, nearest
// along it to `near`.
void DRCFTG(double x, double y, double t, int32_t edgeLine, double d1, double d2, int32_t mode, double sideSign,
            double angle, double distance, double near, BridgeRay& edge, int32_t& status);

// ---- report and marks -------------------------------------------------------
// Appends the bridge marks of the block; -1 when the table is full.
void DRCMRK(int32_t& status);
// Writes the determination's listing.
void DRCLST();

// ---- shared routines ----------------------------------------------------------
// The straight (x, y, t) moved sideways by d along its left normal (-sin t, cos t).
void LINOFS(double x, double y, double t, double d, double& xOut, double& yOut, double& tOut);
BridgeRay LINOFS(const BridgeRay& ray, double d);
// The angle of direction t1 against t2 folded into [0, pi]; mirrored (pi
// minus it) in survey axes when `mirrorSurvey`.
double foldedAngle(double t1, double t2, bool mirrorSurvey);
// +1 in mathematical axes, -1 in survey axes.
double axisSign();
// Where a line meets the straight of a ray (the ray is the engine's cut).
Crossing crossLineWithRay(int32_t line, const BridgeRay& ray);
// Where a line meets the straight of a ray on the bridge's pass of the line:
// the crossing nearest along the line to `near`, a length of the line at the
// bridge. Where the road comes back past its bridge a few metres beside it,
// the crossing nearest the ray's own point may lie on the other pass.
Crossing crossOnBridgePass(int32_t line, const BridgeRay& ray, double near);
// The foot of the perpendicular from (x, y) on CL on the bridge's pass: the
// foot nearest along CL to `near`.
steps::LinePoint footOnBridgePass(double x, double y, double near);
// The straight of `ray` given by its point nearest (x, y).
BridgeRay rayThrough(const BridgeRay& ray, double x, double y);
// The line indexes of road line i and river line j, as the determination ordered them.
int32_t roadLine(int i);
int32_t riverLine(int j);
// The length along road line i of its crossing with the river line of a
// side (R1 for A1, R2 for A2): a length on the bridge's pass.
double nearRiver(int i, int side);
BridgeLengthState& bridgeState();

// The result export's values, from the last successful determination.
struct BridgeLengthResult {
  double bridgeLength = 0.0, girderLength = 0.0, stationInterval = 0.0;
  int32_t stationNo[2] = {0, 0};
  double stationRem[2] = {0.0, 0.0};
  SplitAngle angleCL[2], angleG[2];
  double seatWidth[2] = {0.0, 0.0};
  double clearance[2] = {0.0, 0.0};
  double wallToRiver[6] = {};
  double placingWidth[5] = {};
  double overhang[5] = {};
  double pointX[12] = {}, pointY[12] = {};
};
// false when no determination succeeded in the last calculation.
bool bridgeLengthResult(BridgeLengthResult& result);

}  // namespace qx
