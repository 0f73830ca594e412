// The record: the tolerance in metres, the girder-end switch and 12 line
// indexes (0 after the last). A record without lines gives the values to
// every listed line with a skeleton kind other than a branch girder.
#include "steps/polygonal_bends.h"

#include <array>
#include <cstdint>
#include <string>

#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int kLineIndexes = 12;
constexpr int kTraceSwitch = 15;
constexpr int32_t kBranchGirder = 6;

bool traced() { return engineTables().switches.debug(kTraceSwitch) == 1; }

// Lines without a kind and branch girders are never bent.
bool bendable(int32_t kind) { return kind != 0 && kind != kBranchGirder; }

// The starred lines go to the listing whatever the echo switch and leave
// the page's line count alone.
void starred(const char* text) { listRecord(" " + std::string(10, '*') + cp932(text), 0); }

}  // namespace

void GBSET() {
  EngineTables& t = engineTables();
  Skeleton& k = t.skeleton;
  const PrintSelection& ps = t.printSelection;
  double tolerance = 0.0;
  int32_t endSwitch = 0;
  std::array<int32_t, kLineIndexes> lines{};
  if (!StreamReader().get(tolerance).get(endSwitch).get(lines.data(), lines.size()).ok()) return;
  k.bendCardCount += 1;

  if (traced()) {
    const std::string dots(20, '.');
    listRecord(" " + dots + "  GBSET INPUT  " + dots, 1);
    fixcol::Writer w("(' ',F10.4,I5,12I5)");
    w << tolerance << endSwitch;
    for (int32_t line : lines) w << line;
    listRecord(w.str(), 1);
  }

  auto set = [&](int32_t p) {
    k.BENLS(p) = tolerance;
    k.IBENE(p) = endSwitch;
  };
  if (lines[0] == 0) {
    for (int32_t p = 1; p <= ps.lineCount; ++p)
      if (bendable(k.lineWork(p))) set(p);
  } else {
    for (int32_t line : lines) {
      if (line == 0) break;
      int32_t p = 0;
      for (int32_t i = 1; i <= ps.lineCount && p == 0; ++i)
        if (ps.line(i) == line) p = i;
      if (p == 0) {
        starred("  多角折れデータ ライン指定エラー");
      } else if (!bendable(k.lineWork(p))) {
        starred(" 多角折れデータ エラー  認識されていないラインがあります (未処理)");
      } else {
        set(p);
      }
    }
  }

  if (traced()) {
    for (int32_t p = 1; p <= ps.lineCount; ++p) {
      if (k.BENLS(p) == 0.0) continue;
      fixcol::Writer w("(' ','LINE NO. = ',I5,5X,'BENLS = ',F7.4,5X,'IBENE = ',I1)");
      w << p << k.BENLS(p) << k.IBENE(p);
      listRecord(w.str(), 1);
    }
  }
}

}  // namespace qx
