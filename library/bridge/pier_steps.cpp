// SPIER, PIER1, PIER3: the piers as crosses. Each pier is numbered in the
// order the cards place it, the same way the card pass counts it, so that a
// PIER3 card and a PRIN1 pair name the pier the user sees in the echo.
#include "bridge/pier_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/engine_tables.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/station.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"

namespace qx {
namespace {

using steps::LinePoint;

constexpr int32_t kSpierCode = 35;
constexpr int32_t kPier1Code = 15;
constexpr int32_t kPier2Code = 16;
constexpr int32_t kPier3Code = 17;
constexpr int32_t kSpierTrace = 9;
constexpr int32_t kPier1Trace = 9;
constexpr int32_t kPier3Trace = 10;
// The distance search of type 7 stops when the chord falls short by no more
// than this, and gives up after this many rounds (a chord that never reaches
// the distance, as on a closed curve shorter than it).
constexpr double kChordTolerance = 1e-8;
constexpr int kChordRounds = 100;

struct PierPoint {
  double x = 0.0, y = 0.0, angle = 0.0;
};

struct SpierRecord {
  int32_t stationEntry = 0;
  int32_t count = 0;
  std::array<int32_t, 4> numbers{};
  std::array<double, 4> remainders{};
};

struct Pier1Record {
  int32_t line = 0;
  std::array<int32_t, 7> counts{};
  std::array<double, 7> spans{};
};

struct Pier2Record {
  int32_t line = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct Pier3Record {
  int32_t type = 0, pier = 0, basePier = 0, line = 0;
  std::array<double, 3> values{};
};

EngineTables& engine() { return engineTables(); }
int32_t& placedCount() { return engine().pierTable.pierCount; }
bool traced(int32_t which) { return engine().switches.debug(which) == 1; }
bool quietZero() { return engine().switches.contOption(7) == 0; }
double halfPi() { return 0.5 * M_PI; }

PierPoint pierPoint(int32_t k) {
  const PierTable& p = engine().pierTable;
  return {p.pierX(k), p.pierY(k), p.pierAngle(k)};
}

// Stores pier k and gives its point to the crosses of the current block tied to it.
void storePier(int32_t k, const PierPoint& at) {
  if (k < 1 || k > kPierLimit) return;
  EngineTables& t = engine();
  t.pierTable.pierX(k) = at.x;
  t.pierTable.pierY(k) = at.y;
  t.pierTable.pierAngle(k) = at.angle;
  const BlockTable& b = t.blockTable;
  const int32_t block = b.currentBlock;
  const int32_t tied = std::min({b.pierCount(block), kPierLimit, sizeLimits().maxcr});
  for (int32_t n = 1; n <= tied; ++n) {
    if (b.pierNumber(n, block) != k) continue;
    t.pointTable.x(n) = at.x;
    t.pointTable.y(n) = at.y;
    t.pointTable.angle(n) = at.angle;
  }
}

// The next pier number, or 0 past the limit (the card pass has failed the
// run by then, with error 33).
int32_t nextPier() {
  if (placedCount() >= kPierLimit) return 0;
  return ++placedCount();
}

// The next record's code; a damaged stream ends the block's records (the
// pass state tells the calculation pass that the run failed).
bool advance() {
  if (readStreamCode()) return true;
  engine().switches.cardCode = kEndCode;
  return false;
}

LinePoint crossingWith(int32_t line, const PierPoint& cross) {
  steps::setCut(cross.x, cross.y, cross.angle);
  return steps::crossingOf(line, kCutLineCross);
}

// ---- SPIER -------------------------------------------------------------------

void spierCard() {
  SpierRecord r;
  if (!StreamReader().get(r.stationEntry).get(r.count).get(r.numbers.data(), 4).get(r.remainders.data(), 4).ok())
    return;
  const StationLineTable& st = engine().stationLineTable;
  const bool known = r.stationEntry >= 1 && r.stationEntry <= st.count && r.stationEntry <= int32_t(st.line.size());
  const int32_t line = known ? st.line(r.stationEntry) : 0;
  for (int32_t s = 0; s < std::min(r.count, 4); ++s) {
    double length = 0.0, number = r.numbers[s], remainder = r.remainders[s];
    LENSTA(r.stationEntry, length, number, remainder, kStationToLength);
    const int32_t k = nextPier();
    const LinePoint p = steps::atLength(line, length);
    const PierPoint at{p.x, p.y, p.direction + halfPi()};
    storePier(k, at);
    if (engine().switches.debug(kSpierTrace) != 0)
      listRecord((fixcol::Writer("(' ',' PIER DATA ',3I5,3F15.4)") << k << line << p.element << at.x << at.y
                                                                     << at.angle)
                     .str(),
                 1);
  }
}

// ---- PIER1 -------------------------------------------------------------------

void pier12Trace(int32_t line, const LinePoint& p, const PierPoint& at) {
  if (!traced(kPier1Trace)) return;
  listRecord((fixcol::Writer("(' ',15('PI'),'  PIER12DATA O',2X,2I5,3F15.4)") << line << p.element << at.x << at.y
                                                                               << at.angle)
                 .str(),
             1);
}

// One PIER1 card; `accumulated` runs on over the cards of one line.
void pier1Card(double& accumulated, int32_t& previousLine, bool restart) {
  Pier1Record r;
  if (!StreamReader().get(r.line).get(r.counts.data(), 7).get(r.spans.data(), 7).ok()) return;
  if (restart || r.line != previousLine) accumulated = 0.0;
  previousLine = r.line;
  // The card pass has made every pair it counts non-empty; the first empty
  // pair ends the card, so both count the same piers.
  for (std::size_t e = 0; e < r.counts.size(); ++e) {
    if (r.counts[e] == 0 && r.spans[e] == 0.0) break;
    for (int32_t n = 0; n < std::max(r.counts[e], 1); ++n) {
      accumulated += r.spans[e];
      const int32_t k = nextPier();
      if (traced(kPier1Trace))
        listRecord((fixcol::Writer("(' ',15('PI'),'  PIER1-DATA I',2X,2I5,F15.4)") << k << r.line << accumulated)
                       .str(),
                   1);
      const LinePoint p = steps::atLength(r.line, accumulated);
      const PierPoint at{p.x, p.y, p.direction + halfPi()};
      storePier(k, at);
      pier12Trace(r.line, p, at);
    }
  }
}

void pier2Card() {
  Pier2Record r;
  if (!StreamReader().get(r.line).get(r.x1).get(r.y1).get(r.x2).get(r.y2).ok()) return;
  const int32_t k = nextPier();
  const bool twoPoints = r.x2 != 0.0 || r.y2 != 0.0;
  if (traced(kPier1Trace)) {
    if (twoPoints)
      listRecord((fixcol::Writer("(' ',15('PI'),'  PIER2-DATA2I',2X,2I5,4F15.4)") << k << r.line << r.x1 << r.y1
                                                                                  << r.x2 << r.y2)
                     .str(),
                 1);
    else
      listRecord((fixcol::Writer("(' ',15('PI'),'  PIER2-DATA1I',2X,2I5,2F15.4)") << k << r.line << r.x1 << r.y1)
                     .str(),
                 1);
  }
  PierPoint at;
  LinePoint p;
  if (twoPoints) {
    at = {r.x1, r.y1, AZIMTH(r.x1, r.y1, r.x2, r.y2)};
    p = crossingWith(r.line, at);
    if (p.found) at.x = p.x, at.y = p.y;
  } else {
    p = steps::footOn(r.line, r.x1, r.y1);
    at = {p.x, p.y, p.direction + halfPi()};
  }
  storePier(k, at);
  pier12Trace(r.line, p, at);
}

// ---- PIER3 -------------------------------------------------------------------

// The error line of a correction that cannot be made; `zeroed` when the pier
// has been set to 0.0.
void pier3Error(const Pier3Record& r, bool zeroed) {
  if (!quietZero()) return;
  const std::string name = steps::lineName(r.line);
  fixcol::Writer line(cp932("('0',10('*'),' ピアの設定データ(PIER3) エラー',3I5,A4,A1,2X,F15.4)"));
  line << r.type << r.pier << r.basePier << std::string_view(name).substr(0, 4) << std::string_view(name).substr(4, 1)
       << r.values[0];
  listRecord(line.str() + (zeroed ? "  (WORK DATA ---> 0.0)" : ""), 2);
}

// The point of the line at length `length`, turned at right angles.
bool normalAt(int32_t line, double length, PierPoint& at) {
  const LinePoint p = steps::atLength(line, length);
  if (!p.found) return false;
  at = {p.x, p.y, p.direction + halfPi()};
  return true;
}

// A crossing of the line with a pier moved by `shift` along the normal of the line.
LinePoint shiftedCrossing(int32_t line, const PierPoint& pier, double shift) {
  LinePoint p = crossingWith(line, pier);
  if (p.found && shift != 0.0) {
    const double normal = p.direction + halfPi();
    p.x += shift * std::cos(normal);
    p.y += shift * std::sin(normal);
  }
  return p;
}

// Type 7: the point whose chord from `from` is |distance|, forward for a
// positive distance. False at the bound or when the point leaves the line.
bool chordPoint(int32_t line, const LinePoint& from, double distance, PierPoint& at) {
  const double wanted = std::fabs(distance);
  const double sign = distance < 0.0 ? -1.0 : 1.0;
  const double end = steps::lineLength(line);
  double length = from.length + distance;
  for (int round = 0; round < kChordRounds; ++round) {
    if (length < 0.0 || length > end) return false;
    const LinePoint p = steps::atLength(line, length);
    if (!p.found) return false;
    const double shortfall = wanted - steps::distance(from.x, from.y, p.x, p.y);
    if (shortfall <= kChordTolerance) {
      at = {p.x, p.y, p.direction + halfPi()};
      return true;
    }
    length += sign * shortfall;
  }
  return false;
}

// The corrected pier, or false when the correction cannot be made.
bool corrected(Pier3Record& r, const PierPoint& pier, const PierPoint& base, PierPoint& at, bool& zero) {
  const bool survey = !steps::mathAxes();
  const bool angleValue = r.type == 3 || r.type == 4 || r.type == 6;
  double v1 = angleValue ? DMSRAD(r.values[0]) : r.values[0];
  double v2 = r.values[1], v3 = r.values[2];
  if (survey && angleValue) v1 = -v1;
  if (survey && r.type == 4) v2 = -v2, v3 = -v3;
  switch (r.type) {
    case 2: {
      const LinePoint p = crossingWith(r.line, pier);
      at = {p.x, p.y, base.angle};
      return p.found;
    }
    case 3: case 6: {
      const LinePoint p = crossingWith(r.line, pier);
      at = {p.x, p.y, r.type == 3 ? p.direction + v1 : v1};
      if (r.type == 3 && traced(kPier3Trace))
        listRecord((fixcol::Writer("(5X,'PIER3 TYPE-3 T1,RD=',2F12.6)") << at.angle << v1).str(), 1);
      return p.found;
    }
    case 4: {
      const LinePoint p1 = shiftedCrossing(r.line, pier, v2);
      const LinePoint p2 = shiftedCrossing(r.line, base, v3);
      if (!p1.found || !p2.found) return false;
      if (p1.length == p2.length) {
        zero = true;
        return false;
      }
      const bool firstLower = p1.length < p2.length;
      const LinePoint& a = firstLower ? p1 : p2;
      const LinePoint& b = firstLower ? p2 : p1;
      at = {p1.x, p1.y, AZIMTH(a.x, a.y, b.x, b.y) + v1};
      return true;
    }
    case 5: {
      const LinePoint p = crossingWith(r.line, base);
      return p.found && normalAt(r.line, p.length + v1, at);
    }
    case 7: {
      const LinePoint p = crossingWith(r.line, base);
      return p.found && chordPoint(r.line, p, v1, at);
    }
    default:
      at = {base.x + v1 * std::sin(base.angle), base.y - v1 * std::cos(base.angle), base.angle};
      return true;
  }
}

void pier3Card() {
  Pier3Record r;
  if (!StreamReader().get(r.type).get(r.pier).get(r.basePier).get(r.line).get(r.values.data(), 3).ok()) return;
  if (traced(kPier3Trace))
    listRecord((fixcol::Writer("(' ',15('PI'),'  PIER3-DATA I',2X,4I5,F15.4)") << r.type << r.pier << r.basePier
                                                                              << r.line << r.values[0])
                   .str(),
               1);
  // A number above the placed piers defines the next one, as the card pass counts it.
  if (r.pier > placedCount()) nextPier();
  const bool pierKnown = r.pier >= 1 && r.pier <= placedCount();
  const bool baseKnown = r.basePier >= 0 && r.basePier <= placedCount();
  if (!pierKnown || !baseKnown) {
    pier3Error(r, false);
    return;
  }
  const PierPoint pier = pierPoint(r.pier);
  const PierPoint base = r.basePier == 0 ? PierPoint{} : pierPoint(r.basePier);
  PierPoint at;
  bool zero = false;
  if (corrected(r, pier, base, at, zero)) {
    storePier(r.pier, at);
  } else {
    pier3Error(r, zero);
    if (zero) storePier(r.pier, PierPoint{});
  }
  if (traced(kPier3Trace)) {
    const PierPoint now = pierPoint(r.pier);
    listRecord((fixcol::Writer("(' ',15('PI'),'  PIER3-DATA O  ',I5,3F15.4)") << r.pier << now.x << now.y
                                                                             << now.angle)
                   .str(),
               1);
  }
}

}  // namespace

void SPIER() {
  int32_t& code = engine().switches.cardCode;
  do {
    spierCard();
  } while (advance() && code == kSpierCode);
}

void PIER1() {
  int32_t& code = engine().switches.cardCode;
  if (traced(kPier1Trace)) listRecord((fixcol::Writer("(' ',45('PI'),'  PIER1 SUB INPUT')")).str(), 1);
  double accumulated = 0.0;
  int32_t previousLine = 0;
  bool restart = true;
  do {
    if (code == kPier2Code) {
      pier2Card();
      restart = true;
    } else {
      pier1Card(accumulated, previousLine, restart);
      restart = false;
    }
  } while (advance() && (code == kPier1Code || code == kPier2Code));
  if (traced(kPier1Trace)) listRecord((fixcol::Writer("(' ',45('PI'),'  PIER1 SUB OUTPT')")).str(), 1);
}

void PIER3() {
  int32_t& code = engine().switches.cardCode;
  if (traced(kPier3Trace)) listRecord((fixcol::Writer("(' ',45('PI'),'  PIER3 SUB INPUT')")).str(), 1);
  do {
    pier3Card();
  } while (advance() && code == kPier3Code);
  if (traced(kPier3Trace)) listRecord((fixcol::Writer("(' ',45('PI'),'  PIER3 SUB OUTPT')")).str(), 1);
}

void tiePierCrosses() {
  for (int32_t k = 1; k <= std::min(placedCount(), kPierLimit); ++k) storePier(k, pierPoint(k));
}

}  // namespace qx
