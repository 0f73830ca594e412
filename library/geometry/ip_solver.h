#pragma once
// The solver of IP-method lines. The rows of such a line (element rows of the
// line while LineTable.lineKind is -1) hold for every intersection point its
// coordinates P (startX, startY), the direction D of the leg that leaves it
// (startAngle), its intersection angle I (ipAngle) and the length S of the
// leg that leaves it (length); a quantity not given is kIpUnknown. The solver
// propagates the known quantities along the polygon until every row is
// complete, and refuses input that fixes a quantity twice or too little.
#include <cstdint>

namespace qx {

// The unknown marker of the IP method.
inline constexpr double kIpUnknown = 1e30;

// The quantities of a row, in the order the solver visits them.
inline constexpr int32_t kIpCoordinates = 1, kIpDirection = 2, kIpAngle = 3, kIpDistance = 4;

// The message (UTF-8) of legs or tangents that run parallel, so that no
// crossing fixes the point between them.
inline constexpr const char* kParallelTangents = "方向角が同じで交点が求まりません。";

// Compound kinds of a row (ElementTable.wideningType while the line is an IP list).
inline constexpr int32_t kIpRow = 0, kIpContinuingRow = 1, kIpPartRow = 2;

// Determines one quantity of one row from the candidates the known quantities
// give: one candidate is stored (determined + 1), none or several count as
// undetermined (D and I of the last row are not counted), several are
// reported as a surplus. Row 0 with quantity 0 is the diagnosis: the first
// quantity still unknown is reported as a shortage. status -1 on a reported
// failure, else left as it was.
void IPSOLV(int32_t row, int32_t line, int32_t quantity, int32_t& status, int32_t& determined,
            int32_t& undetermined);

// Solves the rows of the line; mode 0 first checks that no given quantity
// also follows from the others. status 0, or -1 after the message.
void elmt01(int32_t line, int32_t mode, int32_t& status);

// Turns split-angle groups into chains of coincident rows, solves the line,
// distributes each split angle over its sections and solves again. status 0,
// or -1 after the message (a split angle whose sections leave it open or do
// not add up to the IP's angle among them).
void IPPREP(int32_t line, int32_t& status);

}  // namespace qx
