// The leveling-concrete card group on the straight road of the leveling
// tests (print lines LL G1 CL G2 RR, print crosses P20 to P28; SL is a line
// outside the print lines): its echo, its input errors and the conditions
// record that the calculation pass replays.
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <fstream>
#include <iterator>

#include "engine_fixture.h"
#include "support/cards.h"

namespace {

using qxtest::card;

// The road's cards up to END, without the file's settings records.
std::vector<std::string> roadCards() {
  // Binary mode keeps the CR LF pairs as they are in the file; the loop below splits on exactly
  // those two bytes.
  std::ifstream in(std::string(QX_TEST_DATA) + "/leveling_road.qxa", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> cards;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find("\r\n", begin);
    // A last line without CR LF runs to the end of the text; begin then lands past the end and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    begin = end + 2;
    // Blank lines are dropped along with the settings records, so each entry of the result is a
    // card.
    if (line.rfind("FRMT", 0) == 0 || line.rfind("%", 0) == 0 || line.empty()) continue;
    cards.push_back(line);
  }
  return cards;
}

// Cards by their fields: names from column 11 (5 each), reals from the given column (10 each).
std::string axisCard(const char* names, const char* pavement = "0.08", const char* minimum = "0.05") {
  // Eight names of 5 columns fill columns 11 to 50: line and cross of the origin, line and cross
  // of the direction point, then the range's left line, right line, start cross and end cross.
  return card({{1, "AVRC "}, {11, names}, {51, pavement}, {61, minimum}});
}
std::string rangeCard(const char* names, const char* pavement = "0.08", const char* minimum = "0.05") {
  // A further range has just the four range names, so they start at column 31, where the axis card
  // has its own.
  return card({{1, "AVRC3"}, {31, names}, {51, pavement}, {61, minimum}});
}
std::string conditionCard(const char* type, const char* names = "", const char* thickness = "",
                          const char* gradient = "") {
  // Up to four names fill columns 21 to 40. Which fields count depends on the type: 1 takes a
  // point and a thickness, 2 two points and a gradient, 3 and 4 a gradient alone.
  return card({{1, "AVRC1"}, {11, type}, {21, names}, {41, thickness}, {51, gradient}});
}
std::string camberCard(const char* head, const char* pairs = "") {
  // The head holds 5-column fields: switch, formula, a blank field and the number of pairs. Each
  // pair from column 31 is a cross name of 5 columns and a value of 10.
  return card({{1, "AVRC2"}, {11, head}, {31, pairs}});
}

// The axis runs along CL from P20 to P28, and the first range spans LL to RR between the same
// crosses.
const std::string kAxis = axisCard("CL   P20  CL   P28  LL   RR   P20  P28");

// Runs the road deck with a card group added, then reads the outcome from the listing and the
// engine's shared tables. The readers show the latest run, so runGroup has to come first.
class LevelingCards : public qxtest::EngineTest {
 protected:
  RunResult runGroup(const std::vector<std::string>& group, bool echo = true) {
    std::vector<std::string> deck = roadCards();
    // The first card is replaced by a CONT card with 1 in column 20, which turns the card echo
    // off; this relies on the road file starting with its CONT card.
    if (!echo) deck.front() = "CONT QUIMBLEX      1";
    // The group follows the road's cards, so the lines and crosses it names come earlier in the
    // deck.
    deck.insert(deck.end(), group.begin(), group.end());
    deck.push_back("END");
    useDeck(qxtest::deckBytes(deck));
    // Unit 46 is closed and opened again before each run, as one test may call runGroup many
    // times.
    qx::IW_CLOSE(46, 1);
    openWork(46, 144);
    return run();
  }
  // The listing lines from the group's heading on.
  static std::vector<std::string> echo() {
    const std::vector<std::string> lines = listing();
    for (std::size_t n = 0; n < lines.size(); ++n)
      if (lines[n] == "0均しコンクリートデータ...") return {lines.begin() + long(n), lines.end()};
    // Without the heading the result is empty, so callers check the size before they index into
    // it.
    return {};
  }
  static std::vector<std::string> errors() {
    std::vector<std::string> found;
    const std::string mark = " *** エラー ***   ";
    // Just lines that begin with the mark count. The mark is cut off and the listing's order kept,
    // so a test can compare whole message lists.
    for (const std::string& l : listing())
      if (l.rfind(mark, 0) == 0) found.push_back(l.substr(mark.size()));
    return found;
  }
  // This is a reference into the live tables, not a copy: a later run changes what it shows.
  static const qx::PlaneConditions& conditions() { return qx::areas().engine.planeArea.conditions; }
};

TEST_F(LevelingCards, EchoOfAWholeGroup) {
  // The AVRC0 card sets six output items in 5-column fields; the echo names the four that are 1.
  const RunResult r = runGroup({kAxis, rangeCard("G1   G2   P22  P26", "0.08", "0.06"), card({{1, "AVRC0"}, {11, "    1    1    0    1    1    0"}}),
                                conditionCard("1", "G1   P20", "0.10"), conditionCard("2", "LL   P20  RR   P28", "", "-0.5"),
                                conditionCard("4", "", "", "1.5"), camberCard("    5    7         2", "P20  0.02      P28  0.03")});
  EXPECT_EQ(r.proc1, 0);
  const std::vector<std::string> expected = {
      "0均しコンクリートデータ...",
      "          桁方向　   原点   ライン CL      クロス P20     方向   ライン CL      クロス P28",
      "          判断範囲   ライン 　左　 LL      　右　 RR      クロス 起点側 P20     終点側 P28",
      "          必要最小厚 0.05",
      "          判断範囲   ライン 　左　 G1      　右　 G2      クロス 起点側 P22     終点側 P26",
      "          必要最小厚 0.06",
      "          出力項目    路面高         仮調整厚       キャンバ補正量 調整厚",
      "          条件 1     点  ライン G1      クロス P20     必要厚 0.10",
      "          条件 2   起点  ライン LL      クロス P20     方向  ライン RR      クロス P28     勾配 -0.5       %",
      "          条件 3   桁横断勾配 1.5        %",
      // A switch of 5 is taken as 0, a formula of 7 as none.
      "          仮桁面にキャンバを考慮する       キャンバ算定式は無",
      "          キャンバ条件1   クロス P20     キャンバ補正厚    0.0200",
      "          キャンバ条件2   クロス P28     キャンバ補正厚    0.0300"};
  const std::vector<std::string> lines = echo();
  ASSERT_GE(lines.size(), expected.size());
  // Only the leading lines are compared, because echo() returns everything up to the end of the
  // listing.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(expected.size())), expected);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors().empty()) << errors().front();

  // The record the calculation pass replayed: positions in the print lists.
  const qx::PlaneConditions& c = conditions();
  EXPECT_EQ(qx::areas().engine.planeArea.conditionFlag, 1);
  // Positions count from 1: CL is third of LL G1 CL G2 RR, and P28 is the fifth print cross.
  EXPECT_EQ(+c.axisLine[0], 3);
  EXPECT_EQ(+c.axisCross[1], 5);
  EXPECT_EQ(+c.rangeCount, 2);
  // Index 1 is the range card's range, as the axis card's own takes index 0. G1 and G2 give 2 and
  // 4, and P22 and P26 likewise.
  EXPECT_EQ(c.rangeLine[1][0], 2);
  EXPECT_EQ(c.rangeLine[1][1], 4);
  EXPECT_EQ(c.rangeCross[1][0], 2);
  EXPECT_EQ(c.rangeCross[1][1], 4);
  EXPECT_EQ(+c.minimum[1], 0.06);
  EXPECT_EQ(+c.conditionCount, 3);
  EXPECT_EQ(+c.conditionKind[1], 2);
  // The second point of condition 2 is RR at P28, fifth in both lists.
  EXPECT_EQ(+c.line2[1], 5);
  EXPECT_EQ(+c.cross2[1], 5);
  // The card gives percent and the record holds a ratio: -0.5 becomes -0.005.
  EXPECT_DOUBLE_EQ(c.gradient[1], -0.005);
  EXPECT_EQ(+c.line1[2], 0);  // type 4 names nothing
  EXPECT_EQ(+c.camberSwitch, 0);
  EXPECT_EQ(+c.camberFormula, 0);
  EXPECT_EQ(+c.camberCount, 2);
  EXPECT_EQ(+c.camberCross[1], 5);
  EXPECT_EQ(+c.camberValue[1], 0.03);
  // Beyond the counts the record holds 0.
  EXPECT_EQ(c.rangeLine[2][0], 0);
  EXPECT_EQ(+c.minimum[2], 0.0);
  EXPECT_EQ(+c.camberCross[2], 0);
  const int32_t items[6] = {1, 1, 0, 1, 1, 0};
  EXPECT_TRUE(std::equal(items, items + 6, c.outputItem));
}

TEST_F(LevelingCards, OneCamberValueAndDefaults) {
  // With no AVRC0 card there is no output item line in the echo: the heading and three axis lines
  // take indices 0 to 3, the conditions 4 and 5, camber 6 and 7.
  const RunResult r = runGroup({kAxis, conditionCard("3", "", "", "0.1"), conditionCard("4", "", "", "0"),
                                camberCard("    1    1         1", "     0.02")});
  EXPECT_EQ(r.proc1, 0);
  const std::vector<std::string> lines = echo();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[4], "          条件 1   桁縦断勾配 0.1        %");
  EXPECT_EQ(lines[6], "          仮桁面にキャンバを考慮しない     キャンバ算定式は２次放物線");
  EXPECT_EQ(lines[7], "          キャンバ補正厚    0.0200");
  const qx::PlaneConditions& c = conditions();
  // A single camber value needs no cross; its blank name is stored as 0.
  EXPECT_EQ(+c.camberCross[0], 0);
  EXPECT_EQ(+c.camberValue[0], 0.02);
  // These are the output items that hold when the group has no AVRC0 card.
  const int32_t defaults[6] = {1, 0, 0, 0, 1, 1};
  EXPECT_TRUE(std::equal(defaults, defaults + 6, c.outputItem));
}

TEST_F(LevelingCards, InputErrors) {
  const std::string e51 = "各ライン名、クロス名を入力して下さい。";
  const std::string e100 = "舗装厚を入力してください。";
  const std::string e102 = "条件は３つ以下にしてください。";
  const std::string e103 = "AVRC1はAVRCに続けて入力してください。";
  const std::string e104 = "勾配の条件は二つ以下にしてください。";
  const std::string e105 = "縦断勾配の条件が重複しています。";
  const std::string e106 = "横断勾配の条件が重複しています。";
  const std::string e107 = "条件種別が間違っています。";
  const std::string e109 = "出力範囲選択したクロスを、均しコンクリート計算で用います。";
  const std::string e110 = "出力範囲選択したラインを、均しコンクリート計算で用います。";
  // The limit of five includes the axis card's own range, so four range cards still fit and a
  // fifth is refused.
  const std::string e120 = "判断範囲の数が超過しています。制限値 :   5";
  const std::string range = rangeCard("LL   RR   P20  P28");
  struct Case {
    const char* what;
    std::vector<std::string> group;
    std::vector<std::string> errors;
  };
  // Each case lists its full set of messages in listing order. Types 3 and 5 clash as longitudinal
  // gradients, 4 and 6 as transverse ones, and type 2 counts towards the limit of two gradients.
  // An unknown cross brings two messages, an unknown line of a point just one.
  const Case cases[] = {
      {"girder gradients along and across", {kAxis, conditionCard("3", "", "", "1"), conditionCard("4", "", "", "1")}, {}},
      {"two longitudinal gradients", {kAxis, conditionCard("3", "", "", "1"), conditionCard("5")}, {e105}},
      {"two transverse gradients", {kAxis, conditionCard("4", "", "", "1"), conditionCard("6")}, {e106}},
      {"three gradients", {kAxis, conditionCard("2", "LL   P20  RR   P28", "", "1"), conditionCard("3"), conditionCard("4")},
       {e104}},
      {"four conditions",
       {kAxis, conditionCard("1", "LL   P20", "0.1"), conditionCard("1", "RR   P20", "0.1"),
        conditionCard("1", "CL   P28", "0.1"), conditionCard("1", "G1   P28", "0.1")},
       {e102}},
      {"unknown type", {kAxis, conditionCard("9")}, {e107}},
      {"a line outside the print lines", {kAxis, conditionCard("1", "SL   P20", "0.1")}, {e110}},
      {"an unknown line of a point", {kAxis, conditionCard("1", "XX   P20", "0.1")}, {e51}},
      {"an unknown origin cross", {axisCard("CL   XX   CL   P28  LL   RR   P20  P28")}, {e51, e109}},
      {"a blank pavement thickness", {axisCard("CL   P20  CL   P28  LL   RR   P20  P28", "")}, {e100}},
      {"five ranges", {kAxis, range, range, range, range}, {}},
      {"six ranges", {kAxis, range, range, range, range, range}, {e120}},
      {"camber of two crosses, one blank", {kAxis, camberCard("    0    1         2", "P20  0.02           0.02")},
       {e51, e109}},
      {"a group that starts with a condition", {conditionCard("3", "", "", "1")}, {e103}},
      {"a group that starts with camber", {camberCard("    0    0         0")}, {e103}},
      {"a range after a condition", {kAxis, conditionCard("3", "", "", "1"), range}, {e103}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The echo is off here, yet the error lines are still listed.
    const RunResult r = runGroup(c.group, false);
    EXPECT_EQ(errors(), c.errors);
    // A single input error is enough to make proc1 -1.
    EXPECT_EQ(r.proc1, c.errors.empty() ? 0 : -1);
  }
  // The sixth range is not stored: the record keeps five.
  runGroup({kAxis, range, range, range, range}, false);
  EXPECT_EQ(+conditions().rangeCount, 5);
}

}  // namespace
