// IP-method lines through the card pass: the LIIP cards, the solver and the
// element generation.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine_fixture.h"
#include "geometry/kernel_tables.h"

namespace {

using qxtest::deckBytes;
using qxtest::EngineTest;
using qxtest::field;

std::string liip1(const std::string& name, const std::string& x, const std::string& y, const std::string& direction = "",
                  const std::string& angle = "", const std::string& length = "") {
  return "LIIP1" + (name + "     ").substr(0, 5) + field(x, 15) + field(y, 15) + field(direction, 10) +
         field(angle, 10) + field(length, 10);
}

std::string liip2(const std::string& R, const std::string& a1 = "", const std::string& a2 = "",
                  const std::string& kind = "     ") {
  return "LIIP2     " + field(R, 15) + field(a1, 15) + field(a2, 15) + std::string(15, ' ') + kind;
}

std::string liip3(const std::string& R2, const std::string& a3 = "", const std::string& angle1 = "",
                  const std::string& angle2 = "") {
  return "LIIP3     " + field(R2, 15) + field(a3, 15) + field(angle1, 10) + field(angle2, 10);
}

std::vector<std::string> deck(const char* axes, const std::vector<std::string>& group) {
  std::vector<std::string> cards = {"CONT QUIMBLEX", std::string("TITL     ") + axes + "T", "LIIP IPL"};
  cards.insert(cards.end(), group.begin(), group.end());
  cards.push_back("END");
  return cards;
}

// The worked example: IPs (0, 0), (200, 0), (373.205080757, 100) turning by
// 30 degrees, with R 300 and clothoids A 150 at the middle IP. The tangent
// length 118.074453483 and the points come from the Fresnel integrals.
const std::vector<std::string> kExample = {liip1("IP1", "0.", "0."), liip1("IP2", "200.", "0."),
                                           liip2("300.", "150.", "150."), liip1("IP3", "373.205080757", "100.")};

struct Point {
  double x, y;
};
const Point kExamplePoints[] = {{0, 0},
                                {81.925546517, 0},
                                {156.808443758, 3.121514010},
                                {235.844227930, 24.299088552},
                                {302.255476254, 59.037226742},
                                {373.205080757, 100}};

class IpCards : public EngineTest {
 protected:
  static const qx::ElementTable& elements() { return qx::areas().kernel.elements; }
  static int32_t count(int32_t line = 1) { return qx::areas().kernel.lines.elementCount(line); }

  // Checks the generated line against the worked example, its Y mirrored by ySign.
  static void expectExample(double ySign) {
    ASSERT_EQ(count(), 5);
    EXPECT_EQ(qx::areas().kernel.lines.lineKind(1), 1);
    const qx::ElementTable& e = elements();
    EXPECT_NEAR(e.startX(1, 1), 0.0, 1e-6);
    for (int j = 1; j <= 5; ++j) {
      EXPECT_NEAR(e.endX(j, 1), kExamplePoints[j].x, 1e-6) << j;
      EXPECT_NEAR(e.endY(j, 1), ySign * kExamplePoints[j].y, 1e-6) << j;
    }
    const double lengths[] = {81.925546517, 75.0, 82.079632679, 75.0, 81.925546517};
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(e.length(j, 1), lengths[j - 1], 1e-6) << j;
    EXPECT_EQ(e.parameter(2, 1), 150.0);
    EXPECT_EQ(e.parameter(4, 1), 150.0);
  }

  // Records of the IP element stream: each record A (line, first row, parts)
  // followed by its record B.
  struct GroupRecord {
    int32_t line, row, m;
    std::vector<double> x, y, vertexX, vertexY, direction, I, R, distance, A;
    std::vector<int32_t> codes;
    std::vector<std::string> names;
    int32_t firstElement, lastElement;
  };
  static std::vector<GroupRecord> ipStream() {
    qx::IW_REWIND(13);  // writes the records still held back and ends the file there
    std::ifstream in(qx::unitPath(13), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<GroupRecord> records;
    std::size_t at = 0;
    auto take = [&](auto& value) {
      std::memcpy(&value, bytes.data() + at, sizeof value);
      at += sizeof value;
    };
    auto reals = [&](std::vector<double>& v, int32_t n) {
      v.resize(std::size_t(n));
      for (double& d : v) take(d);
    };
    while (at + 12 <= bytes.size()) {
      GroupRecord r{};
      take(r.line), take(r.row), take(r.m);
      const int32_t m = r.m;
      reals(r.x, m), reals(r.y, m), reals(r.vertexX, m), reals(r.vertexY, m), reals(r.direction, m);
      reals(r.I, m), reals(r.R, m), reals(r.distance, m);
      r.codes.resize(std::size_t(m + 1));
      for (int32_t& c : r.codes) take(c);
      reals(r.A, m + 1);
      for (int32_t k = 0; k < m; ++k) {
        r.names.emplace_back(bytes.substr(at, 8));
        at += 8;
      }
      take(r.firstElement), take(r.lastElement);
      records.push_back(r);
    }
    EXPECT_EQ(at, bytes.size());
    return records;
  }

  bool listed(const std::string& text) {
    for (const std::string& line : listing())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

TEST_F(IpCards, CoordinatesOfThreeIpsGiveClothoidCircleClothoid) {
  useDeck(deckBytes(deck("1", kExample)));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  EXPECT_TRUE(boxes_.shown().empty());
  expectExample(1.0);
  const qx::ElementTable& e = elements();
  EXPECT_EQ(e.radiusEnd(2, 1), 300.0);
  EXPECT_EQ(e.radiusStart(3, 1), 300.0);
  EXPECT_EQ(e.radiusStart(4, 1), 300.0);
  EXPECT_EQ(e.radiusEnd(4, 1), 0.0);
}

TEST_F(IpCards, DirectionsAnglesAndDistancesGiveTheSameLine) {
  // Row 1 at (0, 0) leaving at 0 degrees for 200, row 2 turning by 30
  // degrees and leaving for 200, row 3 blank.
  useDeck(deckBytes(deck("1", {liip1("IP1", "0.", "0.", "0.", "", "200."), liip1("IP2", "", "", "", "30.", "200."),
                               liip2("300.", "150.", "150."), liip1("IP3", "", "")})));
  EXPECT_EQ(run().proc1, 0);
  expectExample(1.0);
}

TEST_F(IpCards, SurveyAxesTurnTheIntersectionAngleAndTheRadii) {
  // Coordinates are coordinates in either axes: the same points. The run
  // leaves the tables in the calculation's convention: a turn towards +Y
  // has a positive radius.
  useDeck(deckBytes(deck("0", kExample)));
  EXPECT_EQ(run().proc1, 0);
  expectExample(1.0);
  EXPECT_EQ(elements().radiusStart(3, 1), 300.0);
  // A given intersection angle of 30 degrees turns the other way.
  useDeck(deckBytes(deck("0", {liip1("IP1", "0.", "0.", "0.", "", "200."), liip1("IP2", "", "", "", "30.", "200."),
                               liip2("300.", "150.", "150."), liip1("IP3", "", "")})));
  EXPECT_EQ(run().proc1, 0);
  expectExample(-1.0);
  EXPECT_EQ(elements().radiusStart(3, 1), -300.0);
}

TEST_F(IpCards, EchoShowsTheTextsAndLabels) {
  useDeck(deckBytes(deck("1", {liip1("IP1", "0.", "0."), liip1("IP2", "200.", "0."),
                               liip2("300.", "40.", "40.", "CUB  "), liip1("IP3", "373.205080757", "100.")})));
  EXPECT_EQ(run().proc1, 0);
  EXPECT_TRUE(listed("0         ライン IPL"));
  EXPECT_TRUE(listed("            2 IP2      X=           200.     Y=             0.   方向角=               "
                     "     交角=             距離="));
  EXPECT_TRUE(listed("                       R=           300.    L1=            40.       L2=            40.     "
                     "３次曲線(曲線長入力)"));
  // An unknown kind: the label " A" and no kind label; a part row shows the
  // parameter label of its IP's LIIP2 card.
  useDeck(deckBytes(deck("1", {liip1("IP1", "0.", "0."), liip1("IP2", "200.", "0."),
                               liip2("300.", "40.", "40.", "CLOTH"), liip3("250.", "30.", "10.", "20."),
                               liip1("IP3", "373.205080757", "100.")})));
  EXPECT_NE(run().proc1, 0);
  EXPECT_TRUE(listed("                       R=           300.    A1=            40.       A2=            40."));
  useDeck(deckBytes(deck("1", {liip1("IP1", "0.", "0."), liip1("IP2", "200.", "0."),
                               liip2("300.", "40.", "40.", "SINTL"), liip3("250.", "30.", "10.", "20."),
                               liip1("IP3", "373.205080757", "100.")})));
  run();
  EXPECT_TRUE(listed("                       R=           300.   TL1=            40.      TL2=            40.     "
                     "正弦逓減曲線(接線長入力)"));
  EXPECT_TRUE(listed("                      R2=           250.   TL3=            30.   交角１=       10.        "
                     "交角２=       20."));
}

TEST_F(IpCards, CubicByCurveLengthBecomesItsTangentLength) {
  useDeck(deckBytes(deck("1", {liip1("IP1", "0.", "0."), liip1("IP2", "200.", "0."),
                               liip2("300.", "40.", "40.", "CUB  "), liip1("IP3", "373.205080757", "100.")})));
  EXPECT_EQ(run().proc1, 0);
  const auto records = ipStream();
  ASSERT_EQ(records.size(), 3u);
  const GroupRecord& ip2 = records[1];
  EXPECT_EQ(ip2.line, 1);
  EXPECT_EQ(ip2.row, 2);
  ASSERT_EQ(ip2.m, 1);
  EXPECT_EQ(ip2.codes, (std::vector<int32_t>{230, 230}));
  // The root of the integral of sqrt(1 + (x^2 / (600 X))^2) over 0..X = 40.
  EXPECT_NEAR(ip2.A[0], 39.982256802, 1e-5);
  EXPECT_NEAR(ip2.A[1], 39.982256802, 1e-5);
  EXPECT_EQ(ip2.names[0], "IP2     ");
  EXPECT_NEAR(ip2.I[0], 30.0 * M_PI / 180.0, 1e-9);
  EXPECT_EQ(ip2.R[0], 300.0);
  EXPECT_NEAR(ip2.vertexX[0], 200.0, 1e-6);  // the part vertex of a simple curve is the IP
  EXPECT_NEAR(ip2.vertexY[0], 0.0, 1e-6);
  EXPECT_EQ(ip2.firstElement, 2);
  EXPECT_EQ(ip2.lastElement, 4);
  // The first and last row carry no curve.
  EXPECT_EQ(records[0].codes, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(records[0].firstElement, 1);
  EXPECT_EQ(records[0].lastElement, 0);
  EXPECT_EQ(records[2].firstElement, 6);
  EXPECT_EQ(records[2].lastElement, 5);
  EXPECT_EQ(elements().code(2, 1) / 100, 2);
}

struct CardCase {
  const char* name;
  std::vector<std::string> group;
  bool succeeds;
  std::vector<std::string> boxes;  // texts of the boxes shown, in order
  const char* listedText;          // a listing line expected, or nullptr
};

// Solver and generation outcomes; each deck opens with LIIP IPL.
const CardCase kCardCases[] = {
    {"PolygonWithoutCurves",
     {liip1("A", "0.", "0."), liip1("B", "100.", "0."), liip1("C", "100.", "100.")},
     true, {}, nullptr},
    {"CollinearIpWithoutCurve",
     {liip1("A", "0.", "0."), liip1("B", "100.", "0."), liip1("C", "200.", "0.")},
     true, {}, nullptr},
    {"SurplusDirection",
     {liip1("A", "0.", "0.", "10."), liip1("B", "100.", "0."), liip1("C", "100.", "100.")},
     false, {"方向角を決定する条件が多すぎます。"}, nullptr},
    // The failing row is finished: each of its given quantities that the
    // others also fix shows its surplus.
    {"SurplusesOfOneRow",
     {liip1("A", "0.", "0.", "10.", "", "50."), liip1("B", "100.", "0."), liip1("C", "100.", "100.")},
     false, {"座標を決定する条件が多すぎます。", "方向角を決定する条件が多すぎます。", "距離を決定する条件が多すぎます。"},
     nullptr},
    {"ShortageReportsFirstUnknown",
     {liip1("A", "0.", "0."), liip1("B", "", ""), liip1("C", "100.", "100.")},
     false, {"方向角を決定する条件が足りません。"}, nullptr},
    {"StalledAfterProgress",
     {liip1("A", "0.", "0."), liip1("B", "100.", "0."), liip1("C", "", "", "", "", "")},
     false, {"方向角を決定する条件が足りません。"}, nullptr},
    {"ParallelLegs",
     {liip1("A", "0.", "0.", "0."), liip1("B", "", "", "0."), liip1("C", "200.", "10.")},
     false, {"方向角が同じで交点が求まりません。"}, nullptr},
    {"CircleDoesNotFit",
     {liip1("A", "0.", "0."), liip1("B", "200.", "0."), liip2("300.", "150.", "150."),
      liip1("C", "396.961550602", "34.729635533")},
     false, {"円要素を挿入できません。不足長 :  -22.640122"}, nullptr},
    {"SplitAngleGetsTheFreeSection",
     {liip1("A", "0.", "0.", "0.", "", "300."), liip1("B", "", "", "", "60.", "300."), liip2("200.", "80.", "80."),
      liip3("200.", "80.", "20.", ""), liip1("C", "", "")},
     true, {}, nullptr},
    {"SplitAngleSectionsDoNotAddUp",
     {liip1("A", "0.", "0.", "0.", "", "300."), liip1("B", "", "", "", "60.", "300."), liip2("200.", "80.", "80."),
      liip3("200.", "80.", "20.", "40.0001"), liip1("C", "", "")},
     false, {"複合曲線の交角の和がIPの交角と合いません。"}, nullptr},
    {"SplitAngleRemainderTurnsBack",
     {liip1("A", "0.", "0.", "0.", "", "300."), liip1("B", "", "", "", "60.", "300."), liip2("200.", "80.", "80."),
      liip3("200.", "80.", "70.", ""), liip1("C", "", "")},
     false, {"複合曲線の交角の和がIPの交角と合いません。"}, nullptr},
    {"SplitAngleLeftOpen",
     {liip1("A", "0.", "0.", "0.", "", "300."), liip1("B", "", "", "", "60.", "300."), liip2("200.", "80.", "80."),
      liip3("200.", "80.", "", ""), liip1("C", "", "")},
     false, {"複合曲線の交角を決定する条件が足りません。"}, nullptr},
    {"FifthRowOfOneIp",
     {liip1("A", "0.", "0."), liip1("B", "400.", "0."), liip2("300.", "50.", "50."), liip3("250.", "50.", "20.", "20."),
      liip3("200.", "50.", "20."), liip3("150.", "50.", "20."), liip3("100.", "50.", "20."),
      liip1("C", "700.", "500.")},
     false, {"1IPに対する複合曲線の数が超過しています。制限値 :   4"},
     "1IPに対する複合曲線の数が超過しています。制限値 :   4"},
    {"TooManyElementsForTheTable",
     {liip1("A", "0.", "0."), liip1("B", "400.", "0."), liip2("300.", "100.", "100."), liip1("C", "800.", "200."),
      liip2("300.", "100.", "100."), liip1("D", "1200.", "0."), liip2("300.", "100.", "100."),
      liip1("E", "1600.", "200.")},
     false, {"要素数を少なくしてください。生成要素数:  13   上限:  12"}, nullptr},
    {"BothCompoundFormsInOneCurve",
     {liip1("A", "0.", "0."), liip1("B", "200.", "0."), liip2("300.", "100.", "100."),
      liip3("250.", "100.", "10.", ""), liip1("C", "400.", "100."), liip3("200.", "100."),
      liip1("D", "500.", "300.")},
     false, {"1IPに対する複合曲線の数が超過しています。制限値 :   4"}, nullptr},
    {"ZeroLegJoinsCoincidentIps",
     {liip1("A", "0.", "0."), liip1("B", "100.", "0.", "", "0.", "0."), liip1("C", "", ""),
      liip1("D", "100.", "100.")},
     true, {}, nullptr},
    {"UnknownKind",
     {liip1("A", "0.", "0."), liip1("B", "200.", "0."), liip2("300.", "150.", "150.", "CLOTH"),
      liip1("C", "373.205080757", "100.")},
     false, {"正しい認識符号を入力して下さい。"}, "正しい認識符号を入力して下さい。"},
    // IPs and legs are held to the reach of a line card's points (1e15): an
    // IP at 1e200 gave a line the plot wrote as asterisks, one at 1e99 failed
    // the plot, and a number beyond any double was read as 0.
    {"IpBeyondReach",
     {liip1("A", "0.", "0."), liip1("B", "1E200", "0."), liip1("C", "100.", "100.")},
     false, {"正しいパラメータを入力して下さい。"}, "正しいパラメータを入力して下さい。"},
    {"IpFarBelow",
     {liip1("A", "0.", "0."), liip1("B", "100.", "-1E99"), liip1("C", "100.", "100.")},
     false, {"正しいパラメータを入力して下さい。"}, "正しいパラメータを入力して下さい。"},
    {"IpBeyondAnyDouble",
     {liip1("A", "0.", "0."), liip1("B", "1.E+3000", "0."), liip1("C", "100.", "100.")},
     false, {"正しいパラメータを入力して下さい。"}, "正しいパラメータを入力して下さい。"},
    {"LegBeyondReach",
     {liip1("A", "0.", "0.", "0.", "", "1E16"), liip1("B", "", "", "90."), liip1("C", "0.", "100.")},
     false, {"正しいパラメータを入力して下さい。"}, "正しいパラメータを入力して下さい。"},
    {"RadiusBeyondAnyDouble",
     {liip1("A", "0.", "0."), liip1("B", "200.", "0."), liip2("1.E+3000", "150.", "150."),
      liip1("C", "373.205080757", "100.")},
     false, {"正しいパラメータを入力して下さい。"}, "正しいパラメータを入力して下さい。"},
    {"IpsWithinReach",
     {liip1("A", "0.", "0."), liip1("B", "9E14", "0."), liip1("C", "9E14", "-9E14")},
     true, {}, nullptr},
};

TEST_F(IpCards, SolverAndGenerationOutcomes) {
  for (const CardCase& c : kCardCases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    useDeck(deckBytes(deck("1", c.group)));
    const RunResult r = run();
    EXPECT_EQ(r.proc1 == 0, c.succeeds);
    EXPECT_EQ(boxTexts(), c.boxes);
    if (c.listedText) EXPECT_TRUE(listed(c.listedText));
  }
}

TEST_F(IpCards, SplitAngleBuildsTheSections) {
  // 60 degrees at B split into 20 degrees and the rest (40): circles of 200
  // and 200 with clothoids A 80 into, between (flat: none) and out of them.
  useDeck(deckBytes(deck("1", {liip1("A", "0.", "0.", "0.", "", "300."), liip1("B", "", "", "", "60.", "300."),
                               liip2("200.", "80.", "80."), liip3("150.", "80.", "20.", ""), liip1("C", "", "")})));
  ASSERT_EQ(run().proc1, 0);
  const qx::ElementTable& e = elements();
  // The line ends at C = B + 300 in direction 60 degrees.
  const int32_t n = count();
  const double cx = 300.0 + 300.0 * std::cos(M_PI / 3), cy = 300.0 * std::sin(M_PI / 3);
  EXPECT_NEAR(e.endX(n, 1), cx, 1e-6);
  EXPECT_NEAR(e.endY(n, 1), cy, 1e-6);
  // straight, clothoid into 200, circle 200, clothoid 200 -> 150, circle 150, clothoid out, straight
  ASSERT_EQ(n, 7);
  EXPECT_EQ(e.radiusStart(3, 1), 200.0);
  EXPECT_EQ(e.radiusStart(5, 1), 150.0);
  // The turn over the first circle and its clothoids: the 20-degree section
  // less the second clothoid's share. Clothoid 200 -> 150 with A 80 turns
  // by A^2 (1/150^2 - 1/200^2) / 2.
  const double into = 80.0 * 80.0 / (2 * 200.0 * 200.0);
  const double between = 80.0 * 80.0 * (1 / (150.0 * 150.0) - 1 / (200.0 * 200.0)) / 2;
  const double out = 80.0 * 80.0 / (2 * 150.0 * 150.0);
  EXPECT_NEAR(e.length(3, 1), 200.0 * (20.0 * M_PI / 180 - into), 1e-6);
  EXPECT_NEAR(e.length(5, 1), 150.0 * (40.0 * M_PI / 180 - between - out), 1e-6);
  const auto records = ipStream();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].m, 2);
  EXPECT_NEAR(records[1].I[0], 20.0 * M_PI / 180, 1e-6);
  EXPECT_NEAR(records[1].I[1], 40.0 * M_PI / 180, 1e-6);
  EXPECT_EQ(records[1].names[1], "        ");
}

TEST_F(IpCards, CompoundCurveThroughTwoIps) {
  // C continues the curve of B: clothoid into R 300, circle 300, clothoid
  // 300 -> 200, circle 200, clothoid out, fitted between legs A-B and C-D.
  useDeck(deckBytes(deck("1", {liip1("A", "0.", "0."), liip1("B", "200.", "0."), liip2("300.", "100.", "100."),
                               liip1("C", "400.", "100."), liip3("200.", "100."), liip1("D", "500.", "300.")})));
  ASSERT_EQ(run().proc1, 0);
  const qx::ElementTable& e = elements();
  ASSERT_EQ(count(), 7);
  EXPECT_NEAR(e.startY(2, 1), 0.0, 1e-9);  // the curve starts on leg A-B
  EXPECT_EQ(e.radiusStart(3, 1), 300.0);
  EXPECT_EQ(e.radiusStart(5, 1), 200.0);
  EXPECT_NEAR(e.endX(7, 1), 500.0, 1e-6);
  EXPECT_NEAR(e.endY(7, 1), 300.0, 1e-6);
  // The curve ends on leg C-D: its last point lies on the line through D in direction C-D.
  const double dx = e.startX(7, 1) - 500.0, dy = e.startY(7, 1) - 300.0;
  EXPECT_NEAR(dx * 200.0 - dy * 100.0, 0.0, 1e-6);
  const auto records = ipStream();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].m, 2);
  EXPECT_EQ(records[1].names[1], "C       ");
  EXPECT_NEAR(records[1].I[1], std::atan2(200.0, 100.0) - std::atan2(100.0, 200.0), 1e-9);
}

TEST_F(IpCards, GroupWithoutItsLiipCardIsRefused) {
  useDeck(deckBytes({"CONT QUIMBLEX", "TITL     1T", liip1("A", "0.", "0."), liip1("B", "1.", "0."), "END"}));
  EXPECT_NE(run().proc1, 0);
  EXPECT_TRUE(listed("LINI1(LIIP1) は LINI(LIIP) の次に続けて入力して下さい。"));
}

TEST_F(IpCards, NameOfAnEarlierLine) {
  std::vector<std::string> cards = deck("1", kExample);
  cards.insert(cards.end() - 1, "LIIP IPL");
  cards.insert(cards.end() - 1, kExample.begin(), kExample.end());
  useDeck(deckBytes(cards));
  EXPECT_NE(run().proc1, 0);
  EXPECT_TRUE(listed("ライン名が重複しています。"));
}

}  // namespace
