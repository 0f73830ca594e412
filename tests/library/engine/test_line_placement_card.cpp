// The LINIC card: a line placed by a rigid motion onto a base point.
#include <cmath>

#include "engine_fixture.h"
#include "geometry/kernel_tables.h"

namespace {

using qxtest::deckBytes;
using qxtest::EngineTest;
using qxtest::field;

// LINIC card: base line, switch, number, value 1, value 2, angle, element, distance.
std::string linic(const std::string& base, int method, int number, const std::string& v1, const std::string& v2,
                  const std::string& angle, int element, const std::string& distance) {
  return "LINIC" + (base + "     ").substr(0, 5) + field(std::to_string(method), 5) + field(std::to_string(number), 5) +
         field(v1, 15) + field(v2, 15) + field(angle, 10) + "     " + field(std::to_string(element), 5) +
         field(distance, 10);
}

// MAIN: straight 100, clothoid A 150 into R 300, arc 50, clothoid back,
// straight 100; its station line with interval 100 from its start; then the
// straight P from (0, 0) to (100, 0), placed by the card.
std::vector<std::string> placementDeck(const std::string& placement, const char* option = "") {
  std::vector<std::string> cards = {std::string("CONT QUIMBLEX") + option, "TITL     1T"};
  for (const std::string& card : qxtest::mainLineCards()) cards.push_back(card);
  for (const std::string& card : {std::string("STAL MAIN    0    0        0.  100"),
                                  std::string("LINI P    0.             0.             0."),
                                  std::string("LINI1     100.           0."), placement, std::string("END")})
    cards.push_back(card);
  return cards;
}

class LinePlacement : public EngineTest {
 protected:
  static int32_t placed() { return qx::areas().kernel.lines.lineCount; }
  static void expectStraight(double x0, double y0, double x1, double y1) {
    const qx::ElementTable& e = qx::areas().kernel.elements;
    const int32_t L = placed();
    ASSERT_EQ(qx::areas().kernel.lines.elementCount(L), 1);
    EXPECT_NEAR(e.startX(1, L), x0, 1e-6);
    EXPECT_NEAR(e.startY(1, L), y0, 1e-6);
    EXPECT_NEAR(e.endX(1, L), x1, 1e-6);
    EXPECT_NEAR(e.endY(1, L), y1, 1e-6);
    EXPECT_NEAR(e.length(1, L), 100.0, 1e-9);
  }
  bool listed(const std::string& text) {
    for (const std::string& line : listing())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LinePlacement, ByCoordinates) {
  useDeck(deckBytes(placementDeck(linic("", 1, 0, "1000.", "500.", "45.", 1, "0."))));
  ASSERT_EQ(run().proc1, 0);
  expectStraight(1000.0, 500.0, 1070.710678119, 570.710678119);
  EXPECT_NEAR(qx::areas().kernel.elements.startAngle(1, placed()), M_PI / 4, 1e-12);
  EXPECT_TRUE(listed("          ラインの座標変換"));
  EXPECT_TRUE(listed("            変換基準点 X=      1000.0000   Y=       500.0000   方向角=        45.0000"));
  EXPECT_TRUE(listed("            被変換点    要素番号=  1   距離=         0.0000"));
}

TEST_F(LinePlacement, ByAPointOfALineAndByAStation) {
  // Both put the start of P at length 50 on MAIN, turned by 90 degrees.
  useDeck(deckBytes(placementDeck(linic("MAIN", 2, 1, "50.", "", "90.", 1, "0."))));
  ASSERT_EQ(run().proc1, 0);
  expectStraight(50.0, 0.0, 50.0, 100.0);
  EXPECT_TRUE(listed("            変換基準点  基準ライン=MAIN    要素番号=  1   距離=        50.0000   角度= 90.000000"));
  useDeck(deckBytes(placementDeck(linic("MAIN", 3, 0, "50.", "", "90.", 1, "0."))));
  ASSERT_EQ(run().proc1, 0);
  expectStraight(50.0, 0.0, 50.0, 100.0);
  EXPECT_TRUE(listed("            変換基準点  基準ライン=MAIN    測点番号=    0   単距離=        50.0000   角度= 90.000000"));
  // Element 0 of the placed line is its start as well.
  useDeck(deckBytes(placementDeck(linic("", 1, 0, "10.", "20.", "0.", 0, "0."))));
  ASSERT_EQ(run().proc1, 0);
  expectStraight(10.0, 20.0, 110.0, 20.0);
}

struct ErrorCase {
  const char* name;
  std::string card;
  const char* message;
};

TEST_F(LinePlacement, ErrorsLeaveTheLineWhereItWas) {
  const ErrorCase cases[] = {
      {"Switch", linic("", 4, 0, "1.", "1.", "0.", 1, "0."), "正しいスイッチを入力して下さい。"},
      {"BaseLine", linic("NONE", 2, 1, "1.", "", "0.", 1, "0."), "基準ライン名を入力して下さい。"},
      {"BaseElement", linic("MAIN", 2, 6, "1.", "", "0.", 1, "0."), "指定要素番号に該当する要素がありません。"},
      {"PlacedElement", linic("", 1, 0, "1.", "1.", "0.", 2, "0."), "指定要素番号に該当する要素がありません。"},
      {"StationLine", linic("P", 3, 0, "1.", "", "0.", 1, "0."), "測点を持ったライン名を指定して下さい。"},
      // Values beyond reach (1e15 and more), as a line card's point: before,
      // the line was placed there and failed every plan plot.
      {"BasePointBeyondReach", linic("", 1, 0, "1.E99", "500.", "45.", 1, "0."), "正しいパラメータを入力して下さい。"},
      {"BasePointBeyondReachInY", linic("", 1, 0, "1000.", "-1.E15", "45.", 1, "0."),
       "正しいパラメータを入力して下さい。"},
      {"DistanceOnTheBaseLineBeyondReach", linic("MAIN", 2, 1, "1.E20", "", "90.", 1, "0."),
       "正しいパラメータを入力して下さい。"},
      {"DistanceOnThePlacedLineBeyondReach", linic("", 1, 0, "10.", "20.", "0.", 1, "1.E99"),
       "正しいパラメータを入力して下さい。"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    useDeck(deckBytes(placementDeck(c.card)));
    EXPECT_NE(run().proc1, 0);
    EXPECT_TRUE(listed(c.message));
    expectStraight(0.0, 0.0, 100.0, 0.0);
  }
}

TEST_F(LinePlacement, SwitchZeroIsEchoedAlsoWithoutEcho) {
  std::vector<std::string> cards = placementDeck(linic("", 0, 0, "1.", "1.", "0.", 1, "0."), "    1");
  useDeck(deckBytes(cards));
  EXPECT_NE(run().proc1, 0);
  EXPECT_TRUE(listed("            変換基準点  スイッチ=    0   基準ライン=        番号=    0   数値1=         1.0000"));
  EXPECT_TRUE(listed("正しいスイッチを入力して下さい。"));
}

TEST_F(LinePlacement, EarlierInputErrorLeavesTheLineUnmoved) {
  std::vector<std::string> cards = placementDeck(linic("", 1, 0, "1000.", "500.", "45.", 1, "0."));
  cards[8] = "STAL MAIN    0    0        0.    0";  // interval 0: an input error before the card
  useDeck(deckBytes(cards));
  EXPECT_NE(run().proc1, 0);
  expectStraight(0.0, 0.0, 100.0, 0.0);
}

}  // namespace
