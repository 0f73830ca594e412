/*
 * Decides for each print line whether it may run straight between two neighbouring print crosses,
 * and collects the chords of those that may. ECLBD has spanOf measure a line that carries a
 * tolerance, then compares the sagitta with it. Box webs depend on the order of the print lines:
 * the first web settles the decision and the middle web reuses it. Measuring goes through the
 * shared current cut, so a cut set before the call may be gone afterwards.
 */
#include "steps/span_chords.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "steps/effective_cross.h"
#include "steps/step_support.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int kChordTraceSwitch = 18;

bool chordsTraced() { return engineTables().switches.debug(kChordTraceSwitch) == 1; }

// The chord of print line m over the span ending at print cross p and its
// sagitta; false when the line misses a cross of the span or the square
// through the chord's midpoint.
struct Span {
  int32_t firstCross = 0, lastCross = 0;
  SpanChord chord;
  double sagitta = 0.0;
};

bool spanOf(int32_t m, int32_t p, Span& span) {
  const int32_t line = engineTables().printSelection.line(m);
  int32_t piece = 0;
  LPIDX(m, p - 1, span.firstCross, piece);
  LPIDX(m, p, span.lastCross, piece);
  const steps::LinePoint a = steps::crossingOf(line, span.firstCross);
  const steps::LinePoint b = steps::crossingOf(line, span.lastCross);
  if (!a.found || !b.found) return false;
  const double direction = AZIMTH(a.x, a.y, b.x, b.y);
  const double midX = 0.5 * (a.x + b.x), midY = 0.5 * (a.y + b.y);
  // The square through the midpoint becomes the current cut, so that crossingOf can find where the
  // line really passes. For a chord from (0, 0) to (10, 0) and a line passing (5, 0.03), the
  // sagitta is 0.03.
  steps::setCut(midX, midY, direction + engineTables().constants.halfPi);
  const steps::LinePoint middle = steps::crossingOf(line, kCutLineCross);
  if (!middle.found) return false;
  span.chord = {true, a.x, a.y, steps::distance(a.x, a.y, b.x, b.y), direction};
  span.sagitta = steps::distance(midX, midY, middle.x, middle.y);
  return true;
}

void traceLine(const char* format, int32_t m, double value) {
  if (chordsTraced()) listRecord((fixcol::Writer(format) << m << value).str(), 1);
}

}  // namespace

int32_t ECLBD(int32_t p, const std::vector<int32_t>& webNumber, std::vector<SpanChord>& chords) {
  const EngineTables& t = engineTables();
  const Skeleton& k = t.skeleton;
  const int32_t nL = t.printSelection.lineCount;
  chords.assign(std::size_t(nL) + 1, SpanChord{});
  int32_t count = 0;
  bool groupStraight = false;  // the decision of the current box's webs
  for (int32_t m = 1; m <= nL; ++m) {
    const int32_t web = webNumber[std::size_t(m)];
    // Cleared before the skip below, so that a first web without a tolerance cannot hand the
    // previous box's decision to its middle web.
    if (web == 1) groupStraight = false;
    if (k.BENLS(m) == 0.0 || k.lineWork(m) == 0) continue;
    Span span;
    const bool found = spanOf(m, p, span);
    if (chordsTraced()) {
      fixcol::Writer w("(' ','ECLBD IL,IC,IBOC,ISHO,IX1,IC1,IC2 =',7I7)");
      w << m << p << web << int32_t(groupStraight) << count << span.firstCross << span.lastCross;
      listRecord(w.str(), 1);
    }
    if (!found) continue;
    traceLine("(' ','LIN NO. = ',I5,5X,'SHL = ',F10.5)", m, span.sagitta);
    switch (web) {
      case 0:
        if (span.sagitta <= k.BENLS(m)) {
          chords[std::size_t(m)] = span.chord;
          ++count;
        }
        break;
      case 1: {
        // The partner: the next first or third web.
        int32_t s = m + 1;
        while (s <= nL && webNumber[std::size_t(s)] != 1 && webNumber[std::size_t(s)] != 3) ++s;
        Span partner;
        if (s > nL || !spanOf(s, p, partner)) break;
        traceLine("(' ','BLINE NO. = ',I5,5X,'EHR = ',F10.5)", s, partner.sagitta);
        // The tolerance of line m serves both webs; the partner's own is not read. With sagittas
        // 0.01 and 0.03, a tolerance of 0.02 leaves both without a chord, while 0.03 sets both and
        // adds 2.
        if (std::max(span.sagitta, partner.sagitta) <= k.BENLS(m)) {
          chords[std::size_t(m)] = span.chord;
          chords[std::size_t(s)] = partner.chord;
          count += 2;
          groupStraight = true;
        }
        break;
      }
      case 2:
        // The middle web's own sagitta is not compared: a nonzero tolerance and a found span are
        // enough.
        if (groupStraight) {
          chords[std::size_t(m)] = span.chord;
          ++count;
        }
        break;
      default:
        groupStraight = false;  // the third web closes the box
        break;
    }
  }
  return count;
}

}  // namespace qx
