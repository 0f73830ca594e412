#include <cstring>

#include "engine/work_stream.h"
#include "engine_fixture.h"
#include "geometry/name_words.h"
#include "store/calc_pass.h"

namespace {

// The calculation pass over a work stream written here directly: blocks are
// code-18 records, the stream ends with 99.
class CalcPass : public qxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resetEngine();
  }
  // Three BRIG blocks named B1, B2, B3 (their records empty) and the end code.
  void threeBlocks() {
    qx::BlockTable& b = qx::areas().engine.blockTable;
    b.blockCount = 3;
    for (int k = 1; k <= 3; ++k) {
      const qx::NameWords w = qx::nameWords("B" + std::to_string(k));
      b.blockName(1, k) = w.first;
      b.blockName(2, k) = w.second;
    }
    stream({18, 18, 18, qx::kEndCode});
  }
  static void stream(std::initializer_list<int32_t> codes) {
    qx::IW_REWIND(12);
    for (int32_t code : codes) qx::StreamWriter(code).write();
    qx::IW_REWIND(12);
  }
  static void select(const char* name) {
    qx::areas().store.blockName.assign(name, 5);
  }
  static int32_t proc2() {
    int32_t status = 12345;
    qx::PROC2(status);
    return status;
  }
};

TEST_F(CalcPass, TheSelectedBlockEndsThePass) {
  // An output kind that no result stage takes makes a stage that runs fail
  // with -1, so the status tells whether and where a stage ran.
  const struct {
    const char* selected;
    int32_t outputKind;
    int32_t optionOfBlock2;  // option word of block 2 (the others 1: no stage with "(@A@)")
    int32_t status;
    int32_t currentBlock;
  } cases[] = {
      {"(@Z@)", 0, 1, 0, 0},  // the basic block: its stage runs, the pass ends after it
      {"(@Z@)", 5, 1, -1, 0},
      {"B2   ", 5, 1, -1, 2},  // blocks 0 and 1 without a stage, block 2 with it
      {"B2   ", 0, 1, 0, 2},   // block 3 is not calculated
      {"ZZZZZ", 5, 1, 0, 3},   // no block matches: every block, no stage
      {"(@A@)", 5, 1, 0, 3},   // every block's option word has bit value 1
      {"(@A@)", 5, 0, -1, 2},  // block 2 takes part in "(@A@)"
      {"(@A@)", 0, 0, 0, 3},
  };
  for (const auto& k : cases) {
    qx::EngineTables& t = qx::areas().engine;
    threeBlocks();
    select(k.selected);
    t.printSelection.outputKind = k.outputKind;
    for (int b = 0; b <= 3; ++b) t.blockTable.blockOption(b) = b == 2 ? k.optionOfBlock2 : 1;
    EXPECT_EQ(proc2(), k.status) << k.selected << " kind " << k.outputKind;
    EXPECT_EQ(t.blockTable.currentBlock, k.currentBlock) << k.selected << " kind " << k.outputKind;
  }
}

TEST_F(CalcPass, RecordsWithoutAStepAreRefused) {
  const struct {
    std::initializer_list<int32_t> codes;
    const char* what;
  } cases[] = {
      {{14, qx::kEndCode}, "a passed-over card"},
      {{43, qx::kEndCode}, "a stray blank-tagged card"},
      {{200, qx::kEndCode}, "a code outside 1 to 98"},
      {{0, qx::kEndCode}, "code 0"},
  };
  for (const auto& k : cases) {
    stream(k.codes);
    EXPECT_EQ(proc2(), -99) << k.what;
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(CalcPass, AStreamThatFallsShortFailsTheRunInsteadOfEndingTheBlock) {
  stream({});  // no end code at all
  EXPECT_EQ(proc2(), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "作業ファイルの読み書きに失敗しました。");

  // Half a code after a block boundary.
  qx::CLRALL();
  boxes_.clear();
  qx::areas().engine.blockTable.blockCount = 1;
  select("(@A@)");
  qx::IW_REWIND(12);
  qx::StreamWriter(18).write();
  qx::StreamWriter().put(int16_t(99)).write();
  qx::IW_REWIND(12);
  EXPECT_EQ(proc2(), -1);
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(CalcPass, EveryBlockStartsWithoutTheLastBlocksSelection) {
  qx::EngineTables& t = qx::areas().engine;
  stream({qx::kEndCode});
  t.printSelection.lineCount = 3;
  t.printSelection.line(1) = 4;
  t.printSelection.lprt1Group(1) = 2;
  t.printSelection.lineLabel(1, 1) = 0x41414141;
  t.haunch.haunchFlag = 1;
  t.transformation.state = 2;
  t.printSelection.outputKind = 1;
  qx::areas().writers.listSwitches[3] = 1;
  EXPECT_EQ(proc2(), 0);
  EXPECT_EQ(t.printSelection.lineCount, 0);
  EXPECT_EQ(t.printSelection.line(1), 4);  // the list keeps its entries
  EXPECT_EQ(t.printSelection.lprt1Group(1), 0);
  EXPECT_EQ(t.printSelection.lineLabel(1, 1), qx::kBlankWord);
  EXPECT_EQ(t.haunch.haunchFlag, 0);
  EXPECT_EQ(t.transformation.state, 0);
  EXPECT_EQ(t.printSelection.outputKind, 1);  // the output kind carries on
  EXPECT_EQ(t.switches.cardCode, qx::kEndCode);
}

TEST_F(CalcPass, TheBridgeLengthStageRunsAtQuietLevelTwoAndRestoresIt) {
  qx::EngineTables& t = qx::areas().engine;
  stream({qx::kEndCode});
  t.printSelection.outputKind = 1;
  qx::areas().writers.listSwitches[3] = 0;
  t.switches.contOption(7) = 1;
  EXPECT_EQ(proc2(), 0);
  EXPECT_EQ(t.switches.contOption(7), 1);
}

}  // namespace
