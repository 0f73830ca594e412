/*
 * Builds small CONT and TITL decks, runs them through the engine and checks both what the handlers
 * print and what they leave in the engine's switches. cont() lays out a control card and
 * handlerLines() runs the deck, requires the card pass to succeed and cuts the echo page off the
 * listing. The expected lines therefore start at the handlers' own output. State is read from the
 * shared areas after the run, so a check on switches sees the last deck that ran in that test.
 */
#include "engine_fixture.h"
#include "base/fixcol.h"

namespace {

using qxtest::deckBytes;

// The CONT and TITL handlers through whole runs of small decks.
class ControlCards : public qxtest::EngineTest {
 protected:
  // A CONT card: program head in 6-13, options 1-11 in 16-70, block option in 71-75.
  static std::string cont(const std::vector<int32_t>& options, int32_t blockOption = 0) {
    qx::fixcol::Writer card("('CONT ',A8,2X,11I5.0,I5.0)");
    card << std::string_view("QUIMBLEX");
    // Options left out of the list are written as 0, so cont({1}) sets option 1 and zeroes the
    // other ten.
    for (int n = 0; n < 11; ++n) card << (n < int(options.size()) ? options[std::size_t(n)] : 0);
    card << blockOption;
    return card.str();
  }
  // The handler lines of a run (what follows the card echo's page).
  std::vector<std::string> handlerLines(const std::vector<std::string>& cards) {
    useDeck(deckBytes(cards));
    EXPECT_EQ(run().proc1, 0);
    std::vector<std::string> lines = listing();
    // The count assumes an echo that fits one page: {cont, "END"} gives 5 + 2 + 4 = 11 lines to
    // drop. A listing no longer than that yields an empty vector.
    const std::size_t skip = 5 + cards.size() + 4;  // echo page, then the handlers' page header
    return lines.size() > skip ? std::vector<std::string>(lines.begin() + long(skip), lines.end())
                               : std::vector<std::string>{};
  }
  static std::string labels(const std::string& list) { return " 出力制御... ### QUIMBLEX ###" + list; }
};

TEST_F(ControlCards, OptionsAreNormalisedAndListedByTheirLabels) {
  const struct {
    std::vector<int32_t> options;
    std::vector<int32_t> stored;  // options 1-11 as the engine sees them
    std::string listed;
  } cases[] = {
      // The store's initial card: only the program head and 10000.
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10000},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10000},
       "  計算条件    要素表      座標表      変換座標表  エラー報告  順番自動"},
      {{0, 3, 1, 1, 7, 8, 1, 9, 0, 1},
       {0, 0, 1, 1, 7, 8, 1, 9, 0, 6, 0},
       "  計算条件    要素表      下６桁出力"},
      {{0, 2, 0, 0, 0, 0, 0, 0, 5, 3},
       {0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0},
       "  計算条件    要素表フル  座標表      変換座標表  エラー報告  下３桁出力"},
      {{0, 1, 1, 1, 0, 0, 1, 0, 1, 2, 11100},
       {0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 11100},
       "  計算条件    刻み計算    鉄道表示    BCC表示     順番自動"},
  };
  // Values that an option does not accept are replaced before storing: option 2 given as 3 becomes
  // 0, and option 10 turns 1 into 6 and 2 into 0 but keeps 3.
  for (const auto& k : cases) {
    const std::vector<std::string> lines = handlerLines({cont(k.options), "END"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], labels(k.listed));
    const qx::EngineSwitches& w = qx::areas().engine.switches;
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(w.contOption(n), k.stored[std::size_t(n - 1)]) << "option " << n;
    // The copy keeps option 9 as punched. The third case gives 5, which is stored as 0 in the
    // option itself and as 5 here.
    EXPECT_EQ(w.contOption9Copy, k.options.size() >= 9 ? k.options[8] : 0);
  }
}

// 100 has hundreds digit 1 and selects the 粁程 labels; 11 has hundreds digit 0 and brings 測点距離
// back. Labels are compared as eight CP932 bytes, so two kanji need four blanks behind them.
TEST_F(ControlCards, TheHundredsDigitOfOptionElevenSelectsTheChainageLabels) {
  handlerLines({cont({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}), "END"});
  const qx::EngineSwitches& w = qx::areas().engine.switches;
  EXPECT_EQ(std::string(w.stationLabel[0].data(), 8), qx::cp932("粁程    "));
  EXPECT_EQ(std::string(w.stationLabel[1].data(), 8), qx::cp932("　粁程　"));
  handlerLines({cont({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11}), "END"});
  EXPECT_EQ(std::string(w.stationLabel[1].data(), 8), qx::cp932("測点距離"));
}

TEST_F(ControlCards, TenLabelsTakeASecondLineInTheContinuationFormat) {
  // These options yield twelve labels: nine fill the first line and three go to the next, indented
  // by 28 blanks.
  const std::vector<std::string> lines = handlerLines({cont({0, 2, 0, 0, 0, 0, 0, 0, 1, 6, 11111}), "END"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], labels("  計算条件    要素表フル  座標表      変換座標表  エラー報告  刻み計算    "
                             "下６桁出力  高さ情報    長い名称"));
  EXPECT_EQ(lines[1], " " + std::string(28, ' ') + "  鉄道表示    BCC表示     順番自動");
}

TEST_F(ControlCards, TheOptionWordOfBlockZeroAndTheProgramHeadAreKept) {
  handlerLines({cont({}, 3), "END"});
  const qx::EngineTables& t = qx::areas().engine;
  EXPECT_EQ(t.blockTable.blockOption(0), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.switches.contHead.data()), 8), "QUIMBLEX");
}

TEST_F(ControlCards, OptionOneWritesNothingAtAll) {
  useDeck(deckBytes({cont({1}), "TITL     1T", "END"}));
  EXPECT_EQ(run().proc1, 0);
  EXPECT_TRUE(listing().empty());
  // The title card's axis digit still arrives, which shows that the handlers run although nothing
  // is listed.
  EXPECT_EQ(qx::areas().engine.switches.axisFlag, 1);
}

TEST_F(ControlCards, TheTitleCardSetsTheAxesAndTheTitle) {
  const struct {
    const char* card;
    int32_t axisFlag;
    const char* axes;
  } cases[] = {
      {"TITL     1橋梁", 1, "数学"},
      {"TITL     2橋梁", 0, "測量"},  // anything but 1 is survey axes
      {"TITL      橋梁", 0, "測量"},
  };
  for (const auto& k : cases) {
    const std::vector<std::string> lines = handlerLines({"CONT QUIMBLEX", k.card, "END"});
    ASSERT_EQ(lines.size(), 2u);
    // The title is padded by bytes to 55 columns: 橋梁 takes 4 in CP932, leaving 51 blanks.
    EXPECT_EQ(lines[1], std::string("0件名...  ") + k.axes + "座標系     \"橋梁" + std::string(51, ' ') + "\"");
    EXPECT_EQ(qx::areas().engine.switches.axisFlag, k.axisFlag);
    EXPECT_EQ(qx::utf8FromCp932(std::string(qx::areas().engine.switches.title.data(), 4)), "橋梁");
  }
}

TEST_F(ControlCards, ASecondControlCardWinsAndEchoesAgain) {
  const std::vector<std::string> lines =
      handlerLines({cont({0, 1, 1, 1, 0, 0, 1}), cont({0, 0, 1, 1, 0, 0, 1}), "END"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], labels("  計算条件    要素表"));
  // Option 2 is 1 on the first card and 0 on the second, so 0 here means the later card replaced
  // it.
  EXPECT_EQ(qx::areas().engine.switches.contOption(2), 0);
}

}  // namespace
