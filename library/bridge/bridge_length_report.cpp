// The traces of a successful bridge-length determination: the listing
// "橋長決定計算" (DRCLST) and the bridge marks of the plan plot (DRCMRK).
#include <cmath>
#include <string>
#include <string_view>

#include "bridge/bridge_length.h"
#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/name_words.h"
#include "geometry/station.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// ---- marks ------------------------------------------------------------------

bool appendMark(int d1, int d2, double x, double y, double direction) {
  BridgeMarkTable& marks = engineTables().bridgeMarks;
  // Each mark takes three reals (x, y, direction), so the capacity follows from the size of the
  // array: 300 reals would hold 100 marks.
  const int32_t room = int32_t(marks.value.size() / 3);
  // A full table is left as it was, and the refusal reaches the caller of DRCMRK as status -1.
  if (marks.count >= room) return false;
  // ('BLS',2I1.0): a second digit 0 is written as a blank.
  std::string name = "BLS" + std::to_string(d1) + (d2 == 0 ? std::string(" ") : std::to_string(d2));
  // The callers pass 1 to 4 for d1 and 0 to 2 for d2, so the name has five characters: 1 and 0
  // give "BLS1 ", 3 and 2 give "BLS32".
  const NameWords w = nameWords(name);
  // The columns count from 1, so the raised count is also the column of the new mark.
  const int32_t k = ++marks.count;
  marks.text(1, k) = w.first;
  marks.text(2, k) = w.second;
  marks.value(1, k) = x;
  marks.value(2, k) = y;
  marks.value(3, k) = direction;
  return true;
}

// ---- listing ----------------------------------------------------------------

std::string j(std::string_view text) { return cp932(text); }
std::string indent() { return std::string(10, ' '); }
std::string f(double value, int width) { return fixcol::formatFixed(value, width, 4); }

// The callers begin each record with a Fortran carriage control character: "1" for a new page, "0"
// for a blank line before the record, a blank for the next line.
void put(const std::string& record) { listRecord(record, 0); }

std::string name(int32_t line) { return steps::lineName(line); }

// Needs roadStationEntry, which DRCROS sets in orderLines from the first station definition on CL.
std::string clStation(double length) {
  std::string text;
  STATXT(bridgeState().roadStationEntry, length, text);
  return text;
}

// The station on CL of a point: the foot of its perpendicular on the
// bridge's pass, nearest along CL to `near` (where CL comes back past the
// bridge, the nearest foot may lie on the other pass).
std::string clStationOf(double x, double y, double near) {
  return clStation(footOnBridgePass(x, y, near).length);
}

// Lengths along CL at the A1 and A2 parapet fronts, and between them.
double atA1() { return bridgeState().detClLength[kDetA1]; }
double atA2() { return bridgeState().detClLength[kDetA2]; }
// The midpoint serves as the `near` length for a contact point, which may lie anywhere between the
// fronts: with A1 at 40 and A2 at 60 it is 50.
double between() { return (atA1() + atA2()) / 2.0; }

// The text is degreesWidth + 8 characters wide as long as the numbers fit: a hyphen, two for the
// minutes, a hyphen and four for the seconds with one decimal.
std::string dms(const SplitAngle& a, int degreesWidth) {
  return fixcol::formatInt(a.degrees, degreesWidth) + "-" + fixcol::formatInt(a.minutes, 2) + "-" +
         fixcol::formatFixed(a.seconds, 4, 1);
}

SplitAngle split(double angle) {
  SplitAngle a;
  RADDMS(angle, a.degrees, a.minutes, a.seconds);
  return a;
}

// Without its trailing blanks the label can stand inside a sentence; label8 keeps them for the
// column heading in summary.
std::string trimmedLabel() {
  const auto& label = engineTables().switches.stationLabel[0];
  return std::string(fixcol::trimRight(std::string_view(label.data(), label.size())));
}

std::string label8() {
  const auto& label = engineTables().switches.stationLabel[0];
  return std::string(label.data(), label.size());
}

// `head` brings the opening bracket of the coordinates, and the text after y closes it. `near`
// only selects the pass of CL for the station and does not change the listed point.
void pointLine(const char* head, double x, double y, double near) {
  put(" " + indent() + j(head) + f(x, 12) + " ," + f(y, 12) + j(" )      道路測点 =") + clStationOf(x, y, near));
}

// The four forms of a limit position, for the abutment limits and the girder limits.
void tangentForm(int32_t limit, int32_t along, double x, double y, double near) {
  put("0" + indent() + j("制限位置 ") + name(limit) + j(" の位置は ") + name(along) + j(" の接点で決定"));
  pointLine("      接点座標 = (", x, y, near);
}
// Each point has its own `near`, because the two ends of a girder limit lie at different
// abutments; an abutment limit passes the same length twice.
void joinForm(int32_t limit, int32_t along, int32_t first, int32_t second, double x1, double y1, double x2,
              double y2, double near1, double near2) {
  put("0" + indent() + j("制限位置 ") + name(limit) + j(" の位置は ") + name(along) + j(" と ") + name(first) +
      j(" および ") + name(along) + j(" と ") + name(second) + j(" を結ぶ線で決定"));
  pointLine("      交点座標 = (", x1, y1, near1);
  pointLine("                 (", x2, y2, near2);
  put(" ");
}
// `deciding` is the line that crosses `along` at the limit point: a road edge or footing edge for
// an abutment limit, a parapet front for a girder limit.
void crossingForm(int32_t limit, int32_t along, int32_t deciding, double x, double y, double near) {
  put("0" + indent() + j("制限位置 ") + name(limit) + j(" の位置は ") + name(along) + j(" と ") + name(deciding) +
      j(" の交点で決定"));
  pointLine("      交点座標 = (", x, y, near);
}

void abutmentOrientation() {
  const BridgeLengthState& s = bridgeState();
  const CrosRecord1& in = s.in;
  const std::string head = " " + indent() + j("橋台の向きは、");
  switch (in.abutDirMode) {
    case 1:
      put(head + j("道路中心線と河川中心線の交点で、河川中心線の接線方向に設定"));
      break;
    case 2: {
      const int32_t river = in.riverLineSide >= 1 && in.riverLineSide <= 3 ? riverLine(in.riverLineSide - 1) : 0;
      put(head + name(river) + j(" と ") + name(roadLine(kL1)) + j(" および ") + name(river) + j(" と ") +
          name(roadLine(kL2)) + j(" を結ぶ向きに設定"));
      break;
    }
    case 3:
      put(head + j("道路") + trimmedLabel() + j("と道路中心線との交角で設定"));
      break;
    case 4:
    case 5: {
      // Mode 4 measures the angles from the girder line, mode 5 from the road's centre line.
      const int32_t reference = in.abutDirMode == 4 ? in.girderLine : roadLine(kCL);
      put(head + name(reference) + j(" と ") + name(in.parapetFrontA1) + j(" および ") + name(reference) +
          j(" と ") + name(in.parapetFrontA2) + j(" の交角で設定"));
      break;
    }
    default: break;
  }
  // Modes 1 to 3 list the first reference where it meets CL, as measured by measureEntries. Modes
  // 4 and 5 have a reference near each front, so no single station is listed for them.
  if (in.abutDirMode >= 1 && in.abutDirMode <= 3)
    put(" " + indent() + j("      道路測点 = ") + clStation(s.detClLength[kDetRef1]) + std::string(10, ' ') +
        j("交角 =") + dms(s.detClAngle[kDetRef1], 9));
}

void abutmentLimits() {
  const BridgeLengthState& s = bridgeState();
  for (int side : {kSideA1, kSideA2}) {
    // Negative means no limit, 0 a contact point on the river line, 1 the crossing with L1, 2 that
    // with L2, and 3 both. With footings the left and right footing edges take the place of L1 and
    // L2.
    const int32_t kind = s.limitKind[side];
    const int32_t limit = side == kSideA1 ? s.in.limitLineA1 : s.in.limitLineA2;
    const int riverIndex = side == kSideA1 ? kR1 : kR2;
    const int32_t river = riverLine(riverIndex);
    const bool footing = (side == kSideA1 ? s.in2.decideModeA1 : s.in2.decideModeA2) == 1;
    if (kind < 0) continue;
    const double near = side == kSideA1 ? atA1() : atA2();
    if (kind == 0) {
      tangentForm(limit, river, s.limitX[side], s.limitY[side], near);
    } else if (kind == 3 && !footing) {
      // Both road edges decide, so the limit runs through two grid points. They belong to the same
      // river line, hence the same `near` for both.
      joinForm(limit, river, roadLine(kL1), roadLine(kL2), s.gridX[kL1][riverIndex], s.gridY[kL1][riverIndex],
               s.gridX[kL2][riverIndex], s.gridY[kL2][riverIndex], near, near);
    } else if (footing) {
      const bool right = kind == 2;
      const int32_t edge = side == kSideA1 ? (right ? s.in2.footingRightA1 : s.in2.footingLeftA1)
                                           : (right ? s.in2.footingRightA2 : s.in2.footingLeftA2);
      crossingForm(limit, river, edge, s.limitX[side], s.limitY[side], near);
    } else {
      const int road = kind == 1 ? kL1 : kL2;
      crossingForm(limit, river, roadLine(road), s.gridX[road][riverIndex], s.gridY[road][riverIndex], near);
    }
  }
}

void girderOrientation() {
  const BridgeLengthState& s = bridgeState();
  const CrosRecord1& in = s.in;
  const std::string head = "0" + indent() + j("桁の向きは、");
  const std::string sub = " " + indent() + std::string(6, ' ');
  switch (in.girderDirMode) {
    case 1:
      put(head + j("道路中心線と河川中心線の交点で、道路中心線の接線交角で設定"));
      put(sub + j("交角 =") + dms(split(in.girderAngle), 5));
      break;
    case 2: {
      const int32_t road = in.girderDirAux >= 1 && in.girderDirAux <= 3 ? roadLine(in.girderDirAux - 1) : 0;
      put(head + name(road) + j(" と ") + name(in.parapetFrontA1) + j(" および ") + name(road) + j(" と ") +
          name(in.parapetFrontA2) + j(" を結ぶ線からの橋台上離れで設定"));
      put(sub + name(in.parapetFrontA1) + j(" ライン上 ") + name(road) + j(" からの離れ =") + f(in.girderOffsetA1, 15));
      put(sub + name(in.parapetFrontA2) + j(" ライン上 ") + name(road) + j(" からの離れ =") + f(in.girderOffsetA2, 15));
      break;
    }
    case 3: {
      // The input station is turned into a length along the river's centre line and then into
      // text, so it is written in the same form as the other stations. LENSTA takes its arguments
      // by reference, so it works on copies.
      double length = 0.0, number = in.girderStationNo, remainder = in.girderStationRem;
      LENSTA(s.riverStationEntry, length, number, remainder, kStationToLength);
      std::string station;
      STATXT(s.riverStationEntry, length, station);
      put(head + j("河川") + trimmedLabel() + j("と河川中心線との交角で設定"));
      put(sub + j("道路測点 = ") + station + std::string(10, ' ') + j("  交角 =") + dms(split(in.girderAngle), 5));
      break;
    }
    case 4:
    case 5: {
      // Mode 4 takes the angle and the offset at the A1 front, mode 5 at the A2 front.
      const int32_t front = in.girderDirMode == 4 ? in.parapetFrontA1 : in.parapetFrontA2;
      const double offset = in.girderDirMode == 4 ? in.girderOffsetA1 : in.girderOffsetA2;
      put(head + name(front) + j(" との交角で設定"));
      put(sub + name(front) + j(" ライン上 ") + name(roadLine(kCL)) + j(" からの離れ =") + f(offset, 15) +
          std::string(10, ' ') + j("交角 =") + dms(split(in.girderAngle), 5));
      break;
    }
    default: break;
  }
}

void girderLimits() {
  const BridgeLengthState& s = bridgeState();
  for (int edge : {0, 1}) {
    const int32_t limit = edge == 0 ? s.in.girderLeftLine : s.in.girderRightLine;
    // A limit line number of 0 means that the line was not asked for; DRCLIN passes over it as
    // well.
    if (limit == 0) continue;
    const int r = edge == 0 ? kL1 : kL2;
    const int32_t road = roadLine(r);
    // DRCGS2 sets 0 for a contact point, bit 1 for the corner at A1 and bit 2 for the corner at
    // A2. Corners within 1e-6 of each other share the limit: without a contact point, distances
    // 2.0 and 2.0000004 set bit 1, then add bit 2, giving 3.
    const int32_t kind = s.edgeKind[edge];
    const Crossing& c1 = s.corner[r][kSideA1];
    const Crossing& c2 = s.corner[r][kSideA2];
    if (kind == 0) tangentForm(limit, road, s.edgeX[edge], s.edgeY[edge], between());
    else if (kind == 1) crossingForm(limit, road, s.in.parapetFrontA1, c1.x, c1.y, atA1());
    else if (kind == 2) crossingForm(limit, road, s.in.parapetFrontA2, c2.x, c2.y, atA2());
    else if (kind == 3)
      joinForm(limit, road, s.in.parapetFrontA1, s.in.parapetFrontA2, c1.x, c1.y, c2.x, c2.y, atA1(), atA2());
  }
}

void summary() {
  const BridgeLengthState& s = bridgeState();
  const std::string sub = " " + indent() + std::string(6, ' ');
  put("0" + indent() + j("橋長決定条件") + std::string(8, ' ') + std::string(12, ' ') + name(s.in.parapetFrontA1) +
      std::string(12, ' ') + name(s.in.parapetFrontA2));
  put(sub + label8() + std::string(6, ' ') + "  " + clStation(s.detClLength[kDetA1]) + "  " +
      clStation(s.detClLength[kDetA2]));
  // The angles use a degrees width of 9, which makes them 9 + 8 = 17 characters wide and keeps
  // them in line with the coordinates below. A change to one width needs the same change to the
  // other.
  const auto lineRows = [&](int32_t line, double angle1, double angle2, double x1, double y1, double x2, double y2) {
    put(sub + name(line) + j("との交角 ") + dms(split(angle1), 9) + dms(split(angle2), 9));
    put(sub + name(line) + j("上Ｘ座標 ") + f(x1, 17) + f(x2, 17));
    put(sub + name(line) + j("上Ｙ座標 ") + f(y1, 17) + f(y2, 17));
  };
  lineRows(roadLine(kCL), s.angleCL[kSideA1], s.angleCL[kSideA2], s.detLine[kDetA1].x, s.detLine[kDetA1].y,
           s.detLine[kDetA2].x, s.detLine[kDetA2].y);
  // Without a girder line there are no crossings to list. Its points stand in the middle row of
  // `corner`; DRCGS2 fills only the rows of L1 and L2.
  if (s.in.girderLine != 0)
    lineRows(s.in.girderLine, s.angleG[kSideA1], s.angleG[kSideA2], s.corner[1][kSideA1].x, s.corner[1][kSideA1].y,
             s.corner[1][kSideA2].x, s.corner[1][kSideA2].y);
  put(sub + j("支承座幅") + std::string(6, ' ') + f(s.in.seatWidthA1, 17) + f(s.in.seatWidthA2, 17));
  // The margins carry a sign along the road, so A1 is negated to make room read as positive on
  // both sides: -0.5 at A1 and 0.5 at A2 are both listed as 0.5.
  put(sub + j("余裕距離") + std::string(6, ' ') + f(-s.margin[kSideA1], 17) + f(s.margin[kSideA2], 17));
  if (s.in.girderLine != 0) put("0" + indent() + j("桁方向長") + f(s.girderLength, 15));
  put("0" + indent() + j("決定橋長") + f(s.bridgeLength, 15));
}

}  // namespace

// Adds a mark for each point that decides a limit, using the kinds that the listing also reads.
// The first digit of a name is 1 or 2 for the abutments and 3 or 4 for the girder edges; the
// second is blank for a contact point, otherwise the deciding bit. DRCROS does not test the
// status, so a full table does not fail the step.
void DRCMRK(int32_t& status) {
  const BridgeLengthState& s = bridgeState();
  bool room = true;
  for (int side : {kSideA1, kSideA2}) {
    const int d1 = side + 1;
    const int river = side == kSideA1 ? kR1 : kR2;
    const int32_t kind = s.limitKind[side];
    if (kind == 0) {
      // Once a mark has been refused, `room` stays false and the short circuit skips all later
      // ones; marks already added remain.
      room = room && appendMark(d1, 0, s.limitX[side], s.limitY[side], s.detLine[side == kSideA1 ? kDetRef1 : kDetRef2].direction);
      continue;
    }
    for (int bit : {1, 2}) {
      // The sign is tested first because -1 has all its bits set and would otherwise pass both bit
      // tests. Kind 3 passes both and gives two marks, such as BLS11 and BLS12.
      if (kind < 0 || (kind & bit) == 0) continue;
      const int road = bit == 1 ? kL1 : kL2;
      room = room && appendMark(d1, bit, s.gridX[road][river], s.gridY[road][river], s.gridRiverDirection[road][river]);
    }
  }
  for (int edge : {0, 1}) {
    const int d1 = edge + 3;
    const int r = edge == 0 ? kL1 : kL2;
    const int32_t kind = s.edgeKind[edge];
    if (kind == 0) {
      room = room && appendMark(d1, 0, s.edgeX[edge], s.edgeY[edge],
                                s.girderLine[edge == 0 ? kGirderG1 : kGirderG2].direction);
      continue;
    }
    for (int bit : {1, 2}) {
      if (kind < 0 || (kind & bit) == 0) continue;
      // DRCGS2 forms the bit as side + 1, so bit - 1 is the side again.
      const Crossing& c = s.corner[r][bit - 1];
      room = room && appendMark(d1, bit, c.x, c.y, c.direction);
    }
  }
  status = room ? 0 : -1;
}

// Reads the finished work area and computes no limits of its own, so it must come after
// measureEntries and DRCGS2 have filled in the stations, angles, corners and edge kinds.
void DRCLST() {
  const std::string dashes(28, '-');
  put("1" + dashes);
  put(" " + j("        橋長決定計算"));
  put(" " + dashes);
  put(" ");
  abutmentOrientation();
  abutmentLimits();
  girderOrientation();
  girderLimits();
  summary();
}

}  // namespace qx
