// SCMPS: the composite line, a chain of straights from single-straight
// component lines, consecutive components cut or extended to their crossing.
#include "steps/composite_line.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/definition_records.h"
#include "geometry/result_listing.h"
#include "geometry/line_builders.h"
#include "geometry/plane.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Width of a failure message in the box and the listing.
constexpr int kMessageLength = 64;
// Two parallel components whose constant terms differ by no more than this
// lie on one straight.
constexpr double kSameStraight = 1e-10;

void failComposite(int32_t& status, const std::string& message) {
  const std::string text = fixcol::padText(message, kMessageLength);
  IW_MSGBOX(text, kMessageLength);
  listRecord(" ***** " + text + " *****", 1);
  status = -1;
}

// Element e of line n: a straight starting at (x, y), its end still open.
void startStraight(int32_t e, int32_t n, double x, double y) {
  ElementTable& et = kernelTables().elements;
  et.code(e, n) = 10;
  et.startX(e, n) = x;
  et.startY(e, n) = y;
  et.radiusStart(e, n) = 0.0;
  et.radiusEnd(e, n) = 0.0;
  et.parameter(e, n) = 0.0;
}

void endStraight(int32_t e, int32_t n, double x, double y) {
  ElementTable& et = kernelTables().elements;
  et.endX(e, n) = x;
  et.endY(e, n) = y;
}

}  // namespace

void SCMPS(int32_t& status) {
  const int32_t maxen = sizeLimits().maxen;
  CmpsWorkRecord r;
  StreamReader in;
  if (!getCmpsWorkRecord(in, r, maxen) || status != 0) return;
  const int32_t n = r.line;
  if (!steps::validLine(n)) return;
  const ElementTable& et = kernelTables().elements;
  const int32_t m = std::min(r.count, maxen);
  int32_t e = 0;
  for (int32_t i = 1; i <= m; ++i) {
    const int32_t c = r.components[i - 1];
    const std::string name = steps::lineName(c);
    if (!steps::validLine(c) || kernelTables().lines.elementCount(c) != 1) {
      return failComposite(status, cp932("ライン:") + name + cp932(" 合成できるのは単要素のラインだけです"));
    }
    if (et.code(1, c) != 10) return failComposite(status, cp932("ライン:") + name + cp932(" 合成できるのは直線だけです"));
    if (i == 1) {
      e = 1;
      startStraight(e, n, et.startX(1, c), et.startY(1, c));
    } else {
      const int32_t p = r.components[i - 2];
      double a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0, x = 0, y = 0;
      LIN2PT(et.startX(1, p), et.startY(1, p), et.endX(1, p), et.endY(1, p), a1, b1, c1);
      LIN2PT(et.startX(1, c), et.startY(1, c), et.endX(1, c), et.endY(1, c), a2, b2, c2);
      if (SOLV2(a1, b1, c1, a2, b2, c2, x, y) == 0) {
        endStraight(e, n, x, y);
        if (++e > maxen) {
          return failComposite(status, cp932("要素数が制限値を越えました 制限値 :") + fixcol::formatInt(maxen, 4));
        }
        startStraight(e, n, x, y);
      } else if (std::abs(c1 - c2) > kSameStraight) {
        return failComposite(status, cp932("ライン ") + steps::lineName(p) + cp932("とライン ") + name +
                                cp932("には交点がありません"));
      }
    }
    if (i == m) endStraight(e, n, et.endX(1, c), et.endY(1, c));
  }
  kernelTables().lines.elementCount(n) = e;
  kernelTables().lines.lineKind(n) = 1;
  LINSET(n);
}

}  // namespace qx
