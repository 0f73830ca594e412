#include <cstring>

#include "engine/card_pass.h"
#include "engine/engine_tables.h"
#include "engine/work_stream.h"
#include "engine_fixture.h"

namespace {

using qxtest::deckBytes;

class CardPass : public qxtest::EngineTest {
 protected:
  static std::string echo(const std::string& card, int number, bool unknown = false) {
    std::string padded = card + std::string(80 - card.size(), ' ');
    std::string n = std::to_string(number);
    return " " + std::string(13, ' ') + (unknown ? "ERR." : "    ") + "  " + padded + std::string(10 - n.size(), ' ') + n;
  }
  // The five records of the card echo's page header (the last is a blank).
  static std::vector<std::string> inputHeader() {
    return {"1" + std::string(30, '-'), std::string(11, ' ') + "入力データ", " " + std::string(30, '-'),
            "0" + std::string(11, ' ') + "フラグ  ....5...10........20........30........40"
                                         "........50........60........70........80      順番",
            ""};
  }
  static std::vector<std::string> handlerHeader() {
    return {"1" + std::string(28, '-'), std::string(11, ' ') + "入力条件", " " + std::string(28, '-'), ""};
  }
  static std::string errorLine(const std::string& message) { return " *** エラー ***   " + message; }
  // The work stream as 4-byte words.
  static std::vector<int32_t> streamWords() {
    qx::IW_REWIND(12);
    std::ifstream in(qx::unitPath(12), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<int32_t> words(bytes.size() / 4);
    // An empty vector's data() may be null, which memcpy must not get even for no bytes.
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
  }
  // The codes the card pass left in the work stream (records without payload).
  static std::vector<int32_t> streamCodes() {
    std::vector<int32_t> codes;
    qx::IW_REWIND(12);
    do {
      if (!qx::readStreamCode()) break;
      codes.push_back(qx::areas().engine.switches.cardCode);
    } while (codes.back() != qx::kEndCode);
    return codes;
  }
};

TEST_F(CardPass, KeycodFindsTheKeywordAndGatesItByTheProgramMode) {
  const struct {
    const char* tag;
    int32_t mode;
    int32_t code;
  } cases[] = {
      {"CONT    ", 1, 1},  {"LINI1   ", 1, 4},  {"lini    ", 1, 0},  {"LINIX   ", 1, 0},
      {"XXXXXXXX", 1, 14}, {"END     ", 2, 42}, {"        ", 1, 43}, {"        ", 2, 0},
      {"$CROS   ", 1, 0},  {"$CROS   ", 2, 61}, {"GSET    ", 1, 21}, {"GSET    ", 2, 0},
      {"@XTB2   ", 1, 98}, {"XPRTW   ", 1, 96}, {"BRIG    ", 2, 18}, {"CONT    ", 3, 1},
  };
  for (const auto& k : cases) {
    qx::areas().frame.programMode = k.mode;
    int32_t code = -1;
    qx::KEYCOD(k.tag, code);
    EXPECT_EQ(code, k.code) << k.tag << " mode " << k.mode;
  }
}

// The bridge-length program reads the cards of lines, stations, blocks and
// its own; every card of crosses, girder lines, profiles, heights, output
// ranges, tables, haunches and leveling concrete, and every blank-tagged
// card, is unknown to it, so that a road's data set must be cut down to its
// lines before that program opens it.
TEST_F(CardPass, TheBridgeLengthProgramReadsTheLinesOfARoadOnly) {
  qx::areas().frame.programMode = 2;
  for (const char* tag : {"CONT", "TITL", "LINI", "LINI1", "LIIP", "LIIP1", "LIIP2", "LIIP3", "LINIC", "LIND",
                          "LIND1", "LIND2", "STAL", "STAL0", "STAL1", "BRIG", "CHAN1", "CHAN3", "CHANC", "DBG", "END",
                          "$CROS", "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5", "$CRO6", "$LPR1", "$LPR2"}) {
    int32_t code = 0;
    qx::KEYCOD((std::string(tag) + std::string(8 - std::strlen(tag), ' ')), code);
    EXPECT_NE(code, 0) << tag;
  }
  for (const char* tag :
       {"CSET", "CSET1", "GSET", "GSET1", "CMPS", "VGRD", "VGRD1", "VGRD2", "VGRD3", "VGRD4", "CGRD", "CGRD1", "CGRDL",
        "CGRDR", "CGRDN", "LPRT", "LPRT1", "LPRTN", "LPRTW", "CPRT", "CPRTN", "XPRT", "XPRT1", "XPRTN", "XPRTW",
        "@LTB0", "@LTB1", "@LTB2", "@CTB1", "@CTB2", "@CSV", "@XTB1", "@XTB2", "HANC", "HANC1", "HANC2", "HANC3",
        "HANC4", "AVRC", "AVRC0", "AVRC1", "AVRC2", "AVRC3", "CORR", "CHAN2", "YOBI", "PATN", "PATN1", "SKLTB",
        "SKLTL", "SKLTC", "BOXL", "BOXC", "PIER", "PIER1", "PIER2", "PIER3", ""}) {
    int32_t code = -1;
    qx::KEYCOD((std::string(tag) + std::string(8 - std::strlen(tag), ' ')), code);
    EXPECT_EQ(code, 0) << "'" << tag << "'";
  }
  // A road's lines read; one cross among them refuses the whole file at its card.
  const std::vector<std::string> road = {"CONT PELUX", "TITL     1ROAD", "LINI CL   0.             0.",
                                         "LINI1     200.           0.", "STAL CL       0    0        0.  100"};
  std::vector<std::string> cards = road;
  cards.push_back("END");
  useDeck(deckBytes(cards));
  EXPECT_EQ(run().proc1, 0);
  cards = road;
  cards.push_back("CSET C1      21               CL");
  cards.push_back("CSET1     50.            -30.           50.            30.");
  cards.push_back("END");
  useDeck(deckBytes(cards));
  EXPECT_EQ(run().proc1, -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown()[0].utf8(), "認識できないカードがあります。カード番号 :    6");
}

TEST_F(CardPass, ControlDeckRunsWithTheEchoAndTheHandlerPages) {
  useDeckFile("engine_control.qxa");
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  EXPECT_TRUE(r.proc2Ran);
  EXPECT_EQ(r.proc2, 0);

  std::vector<std::string> expected = inputHeader();
  expected.push_back(echo("CONT QUIMBLEX" + std::string(52, ' ') + "10000", 1));
  expected.push_back(echo("TITL     0SAMPLE BRIDGE", 2));
  expected.push_back(echo("LPRT", 3));
  expected.push_back(echo("CPRT", 4));
  expected.push_back(echo("END", 5));
  for (const std::string& line : handlerHeader()) expected.push_back(line);
  expected.push_back(" 出力制御... ### QUIMBLEX ###  計算条件    要素表      座標表      変換座標表  エラー報告  順番自動");
  // The title stands between the quotes with all of its 55 columns.
  expected.push_back("0件名...  測量座標系     \"SAMPLE BRIDGE" + std::string(42, ' ') + "\"");
  expected.push_back("0出力...   ライン -->");
  expected.push_back("0出力...   クロス -->");
  EXPECT_EQ(listing(), expected);
  // LPRT and CPRT records with their empty lists (maxln and maxcr are 10), then the end.
  std::vector<int32_t> words = {26};
  words.resize(11, 0);
  words.push_back(27);
  words.resize(22, 0);
  words.push_back(qx::kEndCode);
  EXPECT_EQ(streamWords(), words);
  EXPECT_TRUE(boxes_.shown().empty());

  const std::string bytes = listingBytes();
  EXPECT_EQ(bytes.substr(0, 33), "1" + std::string(30, '-') + "\r\n");  // CR LF records
}

TEST_F(CardPass, TwoRunsOfOneDeckLeaveIdenticalListingsAndTables) {
  useDeckFile("engine_control.qxa");
  run();
  const std::string first = listingBytes();
  qx::EngineTables& t = qx::areas().engine;
  const int32_t head = t.switches.contHead[0];
  run();
  EXPECT_EQ(listingBytes(), first);
  EXPECT_EQ(t.switches.contHead[0], head);
  EXPECT_EQ(t.switches.contOption(11), 10000);
}

TEST_F(CardPass, AnUnknownTagFailsThePassWithItsCodedError) {
  useDeck(deckBytes({"CONT QUIMBLEX", "TITL     1T", "LPRX  A1", "END"}));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, -1);
  EXPECT_FALSE(r.proc2Ran);
  const std::vector<std::string> lines = listing();
  ASSERT_EQ(lines.size(), 5u + 4u + 1u);
  EXPECT_EQ(lines[7], echo("LPRX  A1", 3, true));
  EXPECT_EQ(lines[9], errorLine("認識できないカードがあります。カード番号 :    3"));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "認識できないカードがあります。カード番号 :    3");
  EXPECT_EQ(qx::areas().engine.errors.flag, 1);
}

TEST_F(CardPass, AnUnknownTagIsListedEvenWithoutTheEcho) {
  // Columns 18-21 of the first CONT card "  1 ": no echo at all.
  useDeck(deckBytes({"CONT QUIMBLEX      1", "TITL     1T", "XYZ", "END"}));
  EXPECT_EQ(run().proc1, -1);
  EXPECT_EQ(listing(), std::vector<std::string>{errorLine("認識できないカードがあります。カード番号 :    3")});
}

TEST_F(CardPass, ACardOfTheOtherProgramModeIsMisplaced) {
  useDeck(deckBytes({"CONT QUIMBLEX", "$CROS", "END"}));
  EXPECT_EQ(run().proc1, -1);
  qx::areas().frame.programMode = 2;
  useDeck(deckBytes({"CONT PELUX", "GSET", "", "END"}));  // the blank card continues GSET: unknown too
  EXPECT_EQ(run().proc1, -1);
  const std::vector<std::string> lines = listing();
  EXPECT_EQ(lines[6], echo("GSET", 2, true));
  EXPECT_EQ(lines[7], echo("", 3, true));
  EXPECT_EQ(lines[9], errorLine("認識できないカードがあります。カード番号 :    2"));
  EXPECT_EQ(lines[10], errorLine("認識できないカードがあります。カード番号 :    3"));
}

TEST_F(CardPass, AnEmptyStoreEndsTheStreamAtOnce) {
  useDeck("");
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  EXPECT_TRUE(listing().empty());
  EXPECT_EQ(streamCodes(), std::vector<int32_t>{qx::kEndCode});
}

TEST_F(CardPass, AStoreWithoutEndReadsAsIfAnEndCardFollowed) {
  useDeck(deckBytes({"CONT QUIMBLEX      1", "TITL     0T"}));
  EXPECT_EQ(run().proc1, 0);
  EXPECT_EQ(std::string(qx::areas().engine.switches.title.data(), 1), "T");
}

TEST_F(CardPass, ABlankTaggedCardIsPassedToTheStreamWhereTheCalculationRefusesIt) {
  // A blank-tagged first card continues nothing (unknown); after END nothing is read.
  useDeck(deckBytes({"     FIRST", "CONT", "END", "JUNK"}));
  EXPECT_EQ(run().proc1, -1);
  EXPECT_EQ(listing()[5], echo("     FIRST", 1, true));
  EXPECT_EQ(listing().size(), 5u + 3u + 1u);
}

TEST_F(CardPass, TheFortyFifthCardStartsANewPage) {
  std::vector<std::string> cards(50, "DBG");
  cards.push_back("END");
  useDeck(deckBytes(cards));
  EXPECT_EQ(run().proc1, 0);
  const std::vector<std::string> lines = listing();
  // 5 header records and 44 echo lines, then the next header.
  EXPECT_EQ(lines[48], echo("DBG", 44));
  EXPECT_EQ(lines[49], "1" + std::string(30, '-'));
  EXPECT_EQ(lines[54], echo("DBG", 45));
  EXPECT_EQ(lines.size(), 2u * 5u + 51u);
}

TEST_F(CardPass, WithListSwitchOneTheEchoIsSilentButCounted) {
  qx::LibraryAreas& a = qx::areas();
  a.writers.listSwitches[1] = 1;
  useDeckFile("engine_control.qxa");
  EXPECT_EQ(run().proc1, 0);
  EXPECT_TRUE(listing().empty());
  // The CONT handler borrowed the switch for option 1 and stored it negated.
  EXPECT_EQ(a.engine.switches.contOption(1), 1);
  EXPECT_EQ(a.writers.listSwitches[1], -1);
}

TEST_F(CardPass, DbgAndYobiCardsAreReadInTheLoop) {
  //                  1234567890123456
  useDeck(deckBytes({"DBG           1  2", "YOBI     2", "END"}));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  EXPECT_FALSE(r.proc2Ran);  // the spare calculation takes the run
  const qx::EngineSwitches& w = qx::areas().engine.switches;
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(w.debug(i), i == 5 ? 1 : i == 8 ? 2 : 0) << i;
  EXPECT_EQ(w.yobi, 2);
}

TEST_F(CardPass, CardsWithoutAHandlerArePassedOver) {
  useDeck(deckBytes({"CONT QUIMBLEX      1", "GSET1    X", "DRTB3", "END"}));
  EXPECT_EQ(run().proc1, 0);
}

}  // namespace
