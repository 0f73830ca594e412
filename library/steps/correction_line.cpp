// LCORR: the correction lines. Each break station lies on the station line
// that serves the base line; the break point is where that station's normal
// meets the base line (points 1 and 4) or the sub line (points 2 and 3).
#include "steps/correction_line.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/crossing.h"
#include "geometry/line_points.h"
#include "geometry/station.h"
#include "steps/step_support.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kCorrCode = 7;
constexpr int kTraceSwitch = 4;
constexpr int32_t kNoStationLine = 79;     // no station line serves the base line
constexpr int32_t kBreakPointMissed = 16;  // a break station's normal misses its line

// The trace when the switch is 1; the lines of the break points for any
// digit but 0.
bool correctionTraced() { return engineTables().switches.debug(kTraceSwitch) == 1; }
bool tracingBreakPoints() { return engineTables().switches.debug(kTraceSwitch) != 0; }
void traceCorrection(const std::string& record) { listRecord(record, 1); }

// Fails the run with a queued error.
void fail(int32_t code, int32_t& status) {
  ERRQUE(code);
  ERRLST();
  status = -1;
}

}  // namespace

void LCORR(int32_t& status) {
  EngineTables& t = engineTables();
  CorrectionLines& c = t.correctionLines;
  const int32_t maxst = sizeLimits().maxst;
  status = 0;
  if (correctionTraced()) traceCorrection(" " + std::string(20, '+') + "CHECK  LCORR  (CORRECTION LINE WORK DATA)" + std::string(20, '+'));
  const int32_t slots = std::min(c.count, int32_t(kCorrectionSlots));
  for (int32_t s = 1; s <= slots; ++s) {
    if (s > 1 && (!readStreamCode() || t.switches.cardCode != kCorrCode)) {
      status = -1;
      return;
    }
    std::array<int32_t, 4> numbers{};
    std::array<double, 4> plus{};
    StreamReader record;
    record.get(numbers.data(), numbers.size()).get(plus.data(), plus.size());
    if (!record.ok()) {
      status = -1;
      return;
    }
    const int32_t base = c.baseLine(s), sub = c.subLine(s);
    // The station line that serves the start point of the base line.
    const ElementTable& e = kernelTables().elements;
    int32_t entry = 0;
    STAPNT(base, e.startX(1, base), e.startY(1, base), entry);
    if (entry > maxst) entry -= maxst;
    if (entry < 1 || entry > t.stationLineTable.count) return fail(kNoStationLine, status);
    const int32_t stationLine = t.stationLineTable.line(entry);

    std::array<double, 4> lengths{}, x{}, y{};
    for (int k = 0; k < 4; ++k) {
      double stationLength = 0.0, number = numbers[std::size_t(k)], remainder = plus[std::size_t(k)];
      LENSTA(entry, stationLength, number, remainder, kStationToLength);
      if (tracingBreakPoints()) {
        fixcol::Writer line("(' ',2I5,3F15.7)");
        line << entry << stationLine << double(numbers[std::size_t(k)]) << plus[std::size_t(k)] << stationLength;
        traceCorrection(line.str());
      }
      int32_t element = 0, flag = 0;
      double px = 0.0, py = 0.0, tangent = 0.0;
      LENXY2(stationLine, element, stationLength, px, py, tangent, flag);
      if (flag != 0) return fail(kBreakPointMissed, status);
      t.cutLine = CutLine{px, py, tangent + std::numbers::pi / 2.0};
      const int32_t target = k == 0 || k == 3 ? base : sub;
      element = 0;
      double direction = 0.0;
      PNTELM(target, element, kCutLineCross, lengths[std::size_t(k)], x[std::size_t(k)], y[std::size_t(k)],
             direction, flag);
      // A crossing that was not found leaves the results as they were: no break point from it.
      if (element == kNoCrossingElement) return fail(kBreakPointMissed, status);
      c.RCOX(s, k + 1) = x[std::size_t(k)];
      c.RCOY(s, k + 1) = y[std::size_t(k)];
    }
    c.RLA1(s) = lengths[0];
    c.RLB1(s) = lengths[1];
    c.RLB2(s) = lengths[2];
    c.RLA2(s) = lengths[3];
    c.RLTL(s, 1) = c.RLA1(s) + std::hypot(x[1] - x[0], y[1] - y[0]);
    c.RLTL(s, 2) = c.RLTL(s, 1) + c.RLB2(s) - c.RLB1(s);
    c.RLTL(s, 3) = c.RLTL(s, 2) + std::hypot(x[3] - x[2], y[3] - y[2]);

    if (correctionTraced()) {
      int32_t corrected = 0;
      for (int32_t l = 1; l <= kernelTables().lines.lineCount && corrected == 0; ++l)
        if (c.slotOfLine(l) == s) corrected = l;
      const auto name = [](int32_t line) { return line == 0 ? std::string(5, ' ') : steps::lineName(line); };
      fixcol::Writer head("(' ',' NO. ',I3,'SETTEI LINE=',A5,'  SOKUSEN=',A5,'  KIJYUN LINE=',A5,'  FUKU LINE=',A5)");
      head << s << name(corrected) << name(stationLine) << name(base) << name(sub);
      traceCorrection(head.str());
      fixcol::Writer lengthsLine("(' RLA1=',F15.4,'  RLA2=',F15.4,'  RLB1=',F15.4,'  RLB2=',F15.4)");
      lengthsLine << c.RLA1(s) << c.RLA2(s) << c.RLB1(s) << c.RLB2(s);
      traceCorrection(lengthsLine.str());
      fixcol::Writer totals("(' RLTL=',3F15.4,'  RCOX=',4F15.4)");
      totals << c.RLTL(s, 1) << c.RLTL(s, 2) << c.RLTL(s, 3);
      for (int k = 1; k <= 4; ++k) totals << c.RCOX(s, k);
      traceCorrection(totals.str());
      fixcol::Writer ys("(' RCOY=',4F15.4)");
      for (int k = 1; k <= 4; ++k) ys << c.RCOY(s, k);
      traceCorrection(ys.str());
    }
  }
  if (correctionTraced()) {
    std::string end = " ";
    for (int k = 0; k < 45; ++k) end += "LC";
    traceCorrection(end + "  LCORR SUB OUTPT");
  }
  if (!readStreamCode()) status = -1;
}

}  // namespace qx
