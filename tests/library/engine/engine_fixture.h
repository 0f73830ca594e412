#pragma once
// Runs the engine directly: small limits, the work units in the private
// temporary folder, a deck of cards as the store generation, and the listing
// read back as UTF-8 lines with trailing blanks cut.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_run.h"
#include "store/calc_pass.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "store/data_areas.h"
#include "base/fixcol.h"
#include "base/unit_files.h"
#include "support/message_recorder.h"
#include "support/listing.h"

namespace qxtest {

inline constexpr int32_t kStoreUnit = 41;

inline qx::LimitCells smallLimits() {
  qx::LimitCells m;
  m.maxln = 10, m.maxen = 12, m.maxcr = 10, m.maxvg = 3, m.maxv1 = 5, m.maxgr = 6, m.maxcg = 3;
  m.maxc1 = 4, m.maxcl = 3, m.maxst = 10, m.maxst0 = 2, m.maxst1 = 2, m.maxbg = 3, m.maxh2 = 3;
  m.maxnp = 5, m.maxorl = 2;
  m.labelCount = 12 * m.maxbg;
  m.compositeWidening = 10 * m.maxen;
  m.attributeCount = m.maxcr + m.maxln;
  return m;
}

// A deck written as UTF-8 lines; cards are converted to CP932 and written with CR LF.
inline std::string deckBytes(const std::vector<std::string>& cards) {
  std::string bytes;
  for (const std::string& card : cards) bytes += qx::cp932(card) + "\r\n";
  return bytes;
}

// A card field right-aligned in its columns (blank for an empty text).
inline std::string field(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// The cards of the test line MAIN: straight 100, clothoid A 150 into R 300,
// arc R 300 over 50, clothoid back, straight 100.
inline std::vector<std::string> mainLineCards() {
  return {"LINI MAIN 0.             0.             0.",
          "LINI1                                                                  100.",
          "LINI1                                                   300.      150.      75.",
          "LINI1                                        300.                          50.",
          "LINI1                                        300.                150.      75.",
          "LINI1                                                                  100."};
}

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    qx::LibraryAreas& a = qx::areas();
    a.limits = smallLimits();
    qx::AreaAllocator alloc(a.limits);
    ASSERT_TRUE(a.kernel.allocate(alloc));
    ASSERT_TRUE(a.engine.allocate(alloc));
    a.writers.listSwitches.fill(0);
    a.writers.listSwitches[3] = a.writers.listSwitches[6] = a.writers.listSwitches[8] = 1;
    a.writers.rowsPerPage = 50;
    a.frame.programMode = 1;
    for (int32_t unit : {11, 13, 21}) openWork(unit, 80);
    openWork(12, 0);
    openWork(46, 144);
    ASSERT_EQ(qx::IWF_OPEN(24, "", qx::kUnitGeneratedName | qx::kUnitRandomAccess, 88), 0);
  }
  void TearDown() override {
    for (int32_t unit = 1; unit <= 99; ++unit)
      if (!qx::unitPath(unit).empty()) qx::IW_CLOSE(unit, 1);
    qx::areas().engine.release();
    qx::areas().kernel.release();
  }

  // The engine as a run leaves it after its reset, writing to listing unit 46.
  static void resetEngine() {
    qx::SETCON();
    qx::CLRALL();
    qx::areas().engine.listing.unit = 46;
  }

  static void openWork(int32_t unit, int32_t recordLength) {
    ASSERT_EQ(qx::IWF_OPEN(unit, "", qx::kUnitGeneratedName, recordLength), 0) << unit;
  }

  // Binds the deck as the store generation of the next run.
  void useDeck(const std::string& bytes) {
    if (!qx::unitPath(kStoreUnit).empty()) qx::IW_CLOSE(kStoreUnit, 1);
    openWork(kStoreUnit, 80);
    std::ofstream(qx::unitPath(kStoreUnit), std::ios::binary) << bytes;
  }
  void useDeckFile(const std::string& name) {
    std::ifstream in(std::string(QX_TEST_DATA) + "/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    useDeck(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  struct RunResult {
    int32_t proc1 = 0;
    int32_t proc2 = 0;
    bool proc2Ran = false;
  };

  // One run as the record store makes it: rewind, constants, reset, card pass,
  // calculation pass when the card pass succeeded. `afterReset` may put lines
  // and crosses into the tables that the card handlers of other cards would build.
  RunResult run(const std::function<void()>& afterReset = {}) {
    qx::EngineTables& t = qx::areas().engine;
    t.inputUnit = kStoreUnit;
    t.listing.unit = 46;
    for (int32_t unit : {kStoreUnit, 46, 11, 12, 13, 21}) qx::IW_REWIND(unit);
    RunResult r;
    qx::SETCON();
    qx::CLRALL();
    if (afterReset) afterReset();
    qx::PROC1(r.proc1);
    if (r.proc1 == 0 && t.switches.yobi == 0) {
      qx::PROC2(r.proc2);
      r.proc2Ran = true;
    }
    return r;
  }

  // Names line `line` or cross `cross` of `block` in the tables, as the line
  // and cross cards would.
  static void nameLine(int32_t line, const char* name) {
    const qx::NameWords w = qx::nameWords(name);
    qx::areas().kernel.lines.lineName(1, line) = w.first;
    qx::areas().kernel.lines.lineName(2, line) = w.second;
  }
  static void nameCross(int32_t cross, int32_t block, const char* name) {
    const qx::NameWords w = qx::nameWords(name);
    qx::areas().engine.blockTable.crossName(1, cross, block) = w.first;
    qx::areas().engine.blockTable.crossName(2, cross, block) = w.second;
  }

  // The listing as UTF-8 lines.
  static std::vector<std::string> listing() { return listingLines(); }
  // The raw bytes of the listing file.
  static std::string listingBytes() {
    qx::IW_REWIND(46);
    std::ifstream in(qx::unitPath(46), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  MessageRecorder boxes_;
};

}  // namespace qxtest
