// Names of the last calculation: LNCHK, GETALLLINE, GETALLCROSS.
#include <string>

#include "engine/engine_fixture.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/name_queries.h"

namespace {

class NameQueries : public qxtest::EngineTest {
 protected:
  void SetUp() override {
    qxtest::EngineTest::SetUp();
    resetEngine();
    // The tables made here stand in for a start: the exports refuse without one.
    qx::areas().frame.started = true;
    // Base lines A1, A2; block 1 adds B1; block 0 has cross C0, block 2 cross C2.
    qx::LineTable& lines = qx::areas().kernel.lines;
    lines.lineCount = 2;
    setLineName(1, "A1");
    setLineName(2, "A2");
    qx::BlockTable& b = qx::areas().engine.blockTable;
    b.addLineCount(1) = 1;
    setWords(b.addLineName, 3, 1, "B1");  // the slot of its line index, lineCount + 1
    b.crossCount(0) = 1;
    setWords(b.crossName, 1, 0, "C0");
    b.crossCount(2) = 2;
    setWords(b.crossName, 1, 2, "C0");
    setWords(b.crossName, 2, 2, "C2");
  }
  void TearDown() override {
    qx::areas().frame.started = false;
    qxtest::EngineTest::TearDown();
  }
  static void setLineName(int32_t line, const char* name) {
    const qx::NameWords w = qx::nameWords(name);
    qx::areas().kernel.lines.lineName(1, line) = w.first;
    qx::areas().kernel.lines.lineName(2, line) = w.second;
  }
  template <class Words>
  static void setWords(Words& table, int32_t index, int32_t block, const char* name) {
    const qx::NameWords w = qx::nameWords(name);
    table(1, index, block) = w.first;
    table(2, index, block) = w.second;
  }
  static int32_t check(const char* name, int32_t kind) { return LNCHK(qx::nameText(qx::nameWords(name)).c_str(), &kind); }
};

TEST_F(NameQueries, LnchkKnowsTheLinesAndCrossesOfBlockZero) {
  struct Case {
    const char* name;
    int32_t kind, result;
  } cases[] = {
      {"A1", 1, 0},  {"A2", 1, 0},  {"B1", 1, -1},  // an additional line of block 1 only
      {"C0", 2, 0},  {"C2", 2, -1},                 // a cross of block 2 only
      {"A1", 2, -1}, {"C0", 1, -1}, {"A1", 3, -1},  // another kind
  };
  for (int32_t block : {0, 1, 2}) {
    qx::areas().engine.blockTable.currentBlock = block;
    for (const Case& c : cases) EXPECT_EQ(check(c.name, c.kind), c.result) << c.name << " " << c.kind;
    EXPECT_EQ(qx::areas().engine.blockTable.currentBlock, block);  // restored
  }
}

TEST_F(NameQueries, AllLinesOfTheCurrentBlock) {
  char names[1600];
  int32_t count = -1;
  EXPECT_EQ(GETALLLINE(names, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(names, 10), "A1   A2   ");
  qx::areas().engine.blockTable.currentBlock = 1;
  EXPECT_EQ(GETALLLINE(names, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(names, 15), "A1   A2   B1   ");
  // More base and block lines than the line limit: the limit.
  qx::areas().kernel.lines.lineCount = qx::areas().limits.maxln;
  EXPECT_EQ(GETALLLINE(names, &count), 0);
  EXPECT_EQ(count, qx::areas().limits.maxln);
}

TEST_F(NameQueries, AllCrossesOfBlockZero) {
  char names[15000];
  int32_t count = -1;
  qx::areas().engine.blockTable.currentBlock = 2;
  EXPECT_EQ(GETALLCROSS(names, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::string(names, 5), "C0   ");
}

}  // namespace
