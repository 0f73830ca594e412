#include "engine_fixture.h"
#include "geometry/name_words.h"

namespace {

using qxtest::deckBytes;

// The output range cards through whole runs; the lines and crosses they name
// are put into the tables after the reset, as the line and cross cards would.
class OutputRangeCards : public qxtest::EngineTest {
 protected:
  static void defineLinesAndCrosses() {
    qx::LibraryAreas& a = qx::areas();
    const char* lines[] = {"L1", "L2", "L3"};
    for (int i = 1; i <= 3; ++i) nameLine(i, lines[i - 1]);
    a.kernel.lines.lineCount = 3;
    qx::BlockTable& b = a.engine.blockTable;
    nameCross(1, 0, "C1");
    nameCross(2, 0, "C2");
    b.crossCount(0) = 2;
  }
  RunResult runDeck(const std::vector<std::string>& cards) {
    useDeck(deckBytes(cards));
    return run(defineLinesAndCrosses);
  }
  static std::string errorLine(const std::string& message) { return " *** エラー ***   " + message; }
  // The handler lines after the echo page and the CONT line (5 header
  // records, one echo line per card, 4 header records, the CONT labels).
  static std::vector<std::string> handlerLines(std::size_t cards) {
    const std::vector<std::string> lines = listing();
    return std::vector<std::string>(lines.begin() + long(5 + cards + 4 + 1), lines.end());
  }
  static std::string label(const qx::WordArray& labels, int row) {
    std::string text;
    for (int w = 1; w <= 8; ++w) text += qx::nameText({labels(w, row), qx::kBlankWord}).substr(0, 4);
    return text;
  }
};

TEST_F(OutputRangeCards, SelectionsBecomeTheBlocksListsLabelsAndResultRecords) {
  // Every echo, but no result stage: the records stay as the selection step wrote them.
  qx::areas().writers.listSwitches.fill(0);
  qx::areas().writers.listSwitches[3] = qx::areas().writers.listSwitches[6] = qx::areas().writers.listSwitches[8] = 1;
  //                     6    11   16
  const RunResult r = runDeck({"CONT QUIMBLEX", "LPRT L1   L2", "LPRT L3", "CPRT C1   C2", "LPRTNL2   Girder two",
                               "LPRT1    1    0    2", "LPRTWL1", "END"});
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  const qx::EngineTables& t = qx::areas().engine;
  const qx::PrintSelection& ps = t.printSelection;
  EXPECT_EQ(ps.lineCount, 3);
  EXPECT_EQ(ps.crossCount, 2);
  EXPECT_EQ(ps.line(1) * 100 + ps.line(2) * 10 + ps.line(3), 123);
  EXPECT_EQ(ps.cross(1) * 10 + ps.cross(2), 12);
  // Each field is the group of its own line: L2's zero stays L2's.
  EXPECT_EQ(ps.lprt1Group(1) * 100 + ps.lprt1Group(2) * 10 + ps.lprt1Group(3), 102);
  EXPECT_EQ(ps.lineWidthRef, 1);
  EXPECT_EQ(ps.outputKind, 0);
  EXPECT_EQ(label(ps.lineLabel, 1), "L1" + std::string(30, ' '));
  EXPECT_EQ(label(ps.lineLabel, 2), "Girder two" + std::string(22, ' '));
  EXPECT_EQ(label(ps.crossLabel, 2), "C2" + std::string(30, ' '));
  // 3 lines x 2 crosses: result records 1 to 6 of 88 bytes, written with zeros.
  std::ifstream results(qx::unitPath(24), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(results), {});
  EXPECT_EQ(bytes, std::string(6 * 88, '\0'));

  const std::vector<std::string> expected = {
      "0出力...   ライン -->  L1     L2",
      "                       L3",
      "0出力...   クロス -->  C1     C2",
      "0    ライン名割当 -->  L2     Girder two",
      "0    横断グループ -->      1      0      2      0      0      0      0      0      0      0      0      0"
      "      0      0      0",
      "0    幅員基準     -->  L1",
  };
  EXPECT_EQ(handlerLines(8), expected);
}

TEST_F(OutputRangeCards, NamesThatAreNotThereAreCodedErrorsUnderTheirCard) {
  const RunResult r = runDeck({"CONT QUIMBLEX", "LPRT L1   LX", "CPRT CX", "LPRTNL3", "END"});
  EXPECT_EQ(r.proc1, -1);
  const std::vector<std::string> expected = {
      "0出力...   ライン -->  L1     LX",
      errorLine("定義していないラインがあります。"),
      "0出力...   クロス -->  CX",
      errorLine("各クロス名を入力して下さい。"),
      "0    ライン名割当 -->  L3",  // a line, but not selected
      errorLine("各ライン名、クロス名を入力して下さい。"),
  };
  EXPECT_EQ(handlerLines(5), expected);
  // A name that is no line still takes its place in the list.
  EXPECT_EQ(qx::areas().engine.printSelection.line(2), 0);
  EXPECT_EQ(qx::areas().engine.printSelection.lineCount, 2);
}

TEST_F(OutputRangeCards, MoreEntriesThanTheLimitAreCountedButNotStored) {
  // maxln is 10: the 11th entry of the block's line list is an error.
  EXPECT_EQ(runDeck({"CONT QUIMBLEX      1", "LPRT L1   L2   L3   L1   L2   L3   L1   L2   L3   L1   L2", "END"}).proc1,
            -1);
  EXPECT_EQ(listing(), std::vector<std::string>{errorLine("ライン数が制限値を超えました。制限値 :  10")});
  EXPECT_EQ(qx::areas().engine.printSelection.lineCount, 11);
}

TEST_F(OutputRangeCards, XprtSwitchesTheBlockToTheBridgeLengthListsAndCprtBack) {
  qx::areas().writers.listSwitches[3] = 1;
  const RunResult r = runDeck({"CONT QUIMBLEX      1", "CPRT C1   C2", "XPRT L3", "XPRTNL3   Third", "END"});
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  const qx::PrintSelection& ps = qx::areas().engine.printSelection;
  // The second list holds the two crosses and then the line.
  EXPECT_EQ(ps.crossCount, 3);
  EXPECT_EQ(ps.cross(3), 3);
  EXPECT_EQ(ps.outputKind, 1);
  EXPECT_EQ(label(ps.crossLabel, 3), "Third" + std::string(27, ' '));
}

}  // namespace
