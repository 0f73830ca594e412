// JYUD1, JYUD2 and PRFHGT: the vertical profiles.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/crossing.h"
#include "geometry/station.h"
#include "steps/height_steps.h"
#include "engine/piece_chain.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// Record codes that nextOwnRecord expects in front of the second and later records of JYUD1 and
// JYUD2.
constexpr int32_t kVgrdCode = 9;
constexpr int32_t kVgrd2Code = 11;
constexpr int kProfileTraceSwitch = 5;
constexpr int kCorrectionTraceSwitch = 6;

// Silences the data warnings only; the data they concern are stored all the same.
bool quiet() { return engineTables().switches.contOption(7) >= 1; }
bool tracing(int index) { return engineTables().switches.debug(index) == 1; }

// Reads the code of a further record of the step's own cards; false (and the
// run fails) when the stream holds another record there.
bool nextOwnRecord(int32_t code, int32_t& status) {
  if (!readStreamCode() || engineTables().switches.cardCode != code) {
    status = -1;
    return false;
  }
  return true;
}

void listWarning(const std::string& record) { listRecord(record, 2); }

}  // namespace

// Turns the change points of each profile into the pieces that PRFHGT evaluates. The code of the
// first record must already be read, so only later profiles fetch their own. On entry
// pieceCount(v) is the number of points on the record, on return the number of pieces, so a second
// run needs the point counts set again.
void JYUD1(int32_t& status) {
  EngineTables& t = engineTables();
  ProfileTable& p = t.profileTable;
  status = 0;
  std::vector<ChainPoint> points;
  std::vector<Piece> pieces;
  std::vector<int> duplicates;
  std::vector<std::pair<int32_t, double>> stations;
  for (int32_t v = 1; v <= p.profileCount; ++v) {
    if (v > 1 && !nextOwnRecord(kVgrdCode, status)) return;
    double startGrade = 0.0, endGrade = 0.0;
    int32_t line = 0;
    StreamReader record;
    record.get(startGrade).get(endGrade).get(line);
    const int32_t n = p.pieceCount(v);
    points.clear();
    stations.clear();
    for (int32_t k = 1; k <= n; ++k) {
      int32_t number = 0;
      double plus = 0.0, height = 0.0, curve = 0.0;
      record.get(number).get(plus).get(height).get(curve);
      // The chain takes half the curve value, so 60 on the record goes in as 30. Points are placed
      // by their length along the profile's station line.
      points.push_back({lengthAtStation(p.stationLine(v), number, plus), height, curve / 2.0});
      stations.emplace_back(number, plus);
    }
    // The reads are chained, so a short record shows only here, before anything of this profile is
    // stored. Profiles already done keep their pieces.
    if (!record.ok()) {
      status = -1;
      return;
    }
    duplicates.clear();
    // Grades are on the record in percent: 2.5 becomes 0.025.
    chainPieces(points, startGrade * 0.01, endGrade * 0.01, pieces, &duplicates);
    if (!quiet()) {
      for (int k : duplicates) {
        // The duplicates count points from 1, the stations vector from 0. It keeps number and plus
        // as read, so that the message shows the user's own values.
        fixcol::Writer line(
            cp932("('0',10('*'),' 縦断データ(VGRD1) エラー  ','変化点の位置が重複しています',I5,F15.6)"));
        line << stations[k - 1].first << stations[k - 1].second;
        listWarning(line.str());
      }
    }
    // Slot 0 of the pieces is not a piece: a vector of 6 gives m = 5. Without points m is 0,
    // whatever the chain returns.
    const int32_t m = n == 0 ? 0 : int32_t(pieces.size()) - 1;
    for (int32_t j = 1; j <= m; ++j) {
      p.gradeA(v, j) = pieces[j].A;
      p.gradeB(v, j) = pieces[j].B;
      p.gradeK(v, j) = pieces[j].K;
      p.pieceEnd(v, j) = pieces[j].end;
      if (tracing(kProfileTraceSwitch)) {
        fixcol::Writer trace("(' ',10('*'),2I5,5F15.4)");
        trace << v << j << pieces[j].A << pieces[j].B << pieces[j].K << pieces[j].end << p.pointReal5(v, j);
        listRecord(trace.str(), 1);
      }
    }
    p.pieceCount(v) = m;
    // Only a warning: the pieces are already stored and stay in force.
    if (m > 0 && firstPieceOutOfOrder(pieces) != 0 && !quiet())
      listWarning(cp932("0********** 縦断データ(VGRD1) エラー  変化点がライン進行方向に並んでいません"));
  }
  if (!readStreamCode()) status = -1;
}

// Stores each correction in four consecutive slots of its profile: the four lengths, and as values
// the rate of the first ramp, the full height dh and the rate of the last ramp. PRFHGT relies on
// this layout.
void JYUD2(int32_t& status) {
  EngineTables& t = engineTables();
  ProfileTable& p = t.profileTable;
  status = 0;
  // Every pass rebuilds the corrections from the stream.
  p.correctionCount.fill(0);
  p.correctionLength.fill(0.0);
  p.correctionValue.fill(0.0);
  for (int32_t i = 1; i <= p.correctionCardCount; ++i) {
    if (i > 1 && !nextOwnRecord(kVgrd2Code, status)) return;
    int32_t v = 0, numbers[4] = {};
    double dh = 0.0, pluses[4] = {};
    if (!StreamReader().get(v).get(dh).get(numbers, 4).get(pluses, 4).ok()) {
      status = -1;
      return;
    }
    // The card pass refuses a profile out of range and a sixth correction.
    if (v < 1 || v > p.profileCount || p.correctionCount(v) >= kCorrectionValues / 4) continue;
    const int32_t q = ++p.correctionCount(v);
    // Correction 1 takes slots 1 to 4, correction 2 has b = 4 and takes slots 5 to 8.
    const int32_t b = 4 * (q - 1);
    double L[5] = {};
    for (int k = 1; k <= 4; ++k) {
      L[k] = lengthAtStation(p.stationLine(v), numbers[k - 1], pluses[k - 1]);
      p.correctionLength(v, b + k) = L[k];
      if (k >= 2 && L[k] <= L[k - 1] && !quiet())
        listWarning(cp932("0********** 縦断データ(VGRD2) エラー  変化点がライン進行方向にありません"));
    }
    // A ramp of no length is a step: its slot is never used.
    p.correctionValue(v, b + 1) = L[2] != L[1] ? dh / (L[2] - L[1]) : 0.0;
    p.correctionValue(v, b + 2) = dh;
    // Negative, because the last ramp takes dh back to nothing between L3 and L4.
    p.correctionValue(v, b + 3) = L[4] != L[3] ? -dh / (L[4] - L[3]) : 0.0;
    if (tracing(kCorrectionTraceSwitch)) {
      for (int k = 1; k <= 4; ++k) {
        fixcol::Writer point("(' ',2I5,F15.4,I5)");
        point << v << numbers[k - 1] << pluses[k - 1] << int32_t(b + k);
        listRecord(point.str(), 1);
        if (k >= 2) {
          fixcol::Writer previous("(' ',2F15.4)");
          previous << p.correctionLength(v, b + k - 1) << p.correctionValue(v, b + k - 1);
          listRecord(previous.str(), 1);
        }
      }
    }
  }
  if (!readStreamCode()) status = -1;
}

// Adds up three parts: the profile piece at length s, the height corrections and the cross-slope
// correction. JYUD1 and JYUD2 must have filled the table. The third part depends on the current
// CutLine, so the caller must set that first. An unknown profile or one without pieces gives 0.
void PRFHGT(int32_t v, double s, double& height) {
  EngineTables& t = engineTables();
  const ProfileTable& p = t.profileTable;
  height = 0.0;
  if (v < 1 || v > p.profileCount || v > sizeLimits().maxvg) return;
  const int32_t m = p.pieceCount(v);
  if (m < 1) return;
  const int32_t j = pieceAt(m, s, [&](int32_t i) { return p.pieceEnd(v, i); });
  double h = pieceValue(j, p.gradeA(v, j), p.gradeB(v, j), p.gradeK(v, j), s);

  // Overlapping corrections add up. With dh 0.20 and lengths 100, 120, 180 and 200 the rates are
  // 0.01 and -0.01: s = 110 adds 0.10, s = 150 adds 0.20 and s = 190 adds 0.20 - 0.10 = 0.10.
  for (int32_t q = 1; q <= p.correctionCount(v); ++q) {
    const int32_t b = 4 * (q - 1);
    const double L1 = p.correctionLength(v, b + 1), L2 = p.correctionLength(v, b + 2);
    const double L3 = p.correctionLength(v, b + 3), L4 = p.correctionLength(v, b + 4);
    const double dh = p.correctionValue(v, b + 2);
    // The ranges are half open, so a length on a joint falls in one of them only; at L4 the
    // correction has ended.
    if (L1 <= s && s < L2)
      h += (s - L1) * p.correctionValue(v, b + 1);
    else if (L2 <= s && s < L3)
      h += dh;
    else if (L3 <= s && s < L4)
      h += dh + (s - L3) * p.correctionValue(v, b + 3);
  }

  const int32_t m3 = p.vgrd3PieceCount(v);
  if (m3 != 0) {
    // The cross-slope correction: the slope at s times the distance between
    // the base and the dependent line across the current cut.
    int32_t element = 0, flag1 = 0, flag2 = 0;
    double length = 0.0, x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, direction = 0.0;
    point(p.vgrd3BaseLine(v), element, kCutLineCross, length, x1, y1, direction, flag1);
    point(p.vgrd3DependentLine(v), element, kCutLineCross, length, x2, y2, direction, flag2);
    // When either line misses the cut there is no distance, and the height goes without this part.
    if (flag1 == 0 && flag2 == 0) {
      const int32_t j3 = pieceAt(m3, s, [&](int32_t i) { return p.vgrd3PieceEnd(v, i); });
      const double slope = pieceValue(j3, p.vgrd3A(v, j3), p.vgrd3B(v, j3), p.vgrd3K(v, j3), s);
      // The distance has no sign, so the slope alone decides between rise and fall: 3.5 m at 0.02
      // adds 0.07.
      h += std::hypot(x2 - x1, y2 - y1) * slope;
    }
  }
  height = h;
}

}  // namespace qx
