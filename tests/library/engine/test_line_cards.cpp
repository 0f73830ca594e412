// The LINI and LINI1 card handlers through a card pass.
#include <cmath>

#include "engine_fixture.h"
#include "geometry/element_loader.h"
#include "geometry/line_points.h"

namespace {

using qxtest::deckBytes;
using qxtest::EngineTest;

// straight 100, clothoid A 150 into R 300, arc R 300 over 50, clothoid back, straight 100
std::vector<std::string> lineDeck(const char* axes) {
  std::vector<std::string> cards = {"CONT QUIMBLEX", std::string("TITL     ") + axes + "T"};
  for (const std::string& card : qxtest::mainLineCards()) cards.push_back(card);
  cards.push_back("END");
  return cards;
}

TEST_F(EngineTest, IndependentLineIsBuiltByTheCardPass) {
  useDeck(deckBytes(lineDeck("1")));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  const qx::KernelTables& k = qx::areas().kernel;
  ASSERT_EQ(k.lines.lineCount, 1);
  ASSERT_EQ(k.lines.elementCount(1), 5);
  EXPECT_EQ(k.elements.code(2, 1), 31);
  int32_t element = 0, flag = 0;
  double x = 0, y = 0, dir = 0;
  qx::LENXY(1, element, 400.0, x, y, dir, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(dir, 0.25 + 50.0 / 300.0, 1e-9);
  const double yMath = y;
  // In survey axes the same cards give the mirrored line.
  useDeck(deckBytes(lineDeck("0")));
  EXPECT_EQ(run().proc1, 0);
  // Survey axes turn the curve the other way: the run leaves the radii mirrored.
  EXPECT_EQ(k.elements.code(2, 1), 32);
  element = 0;
  qx::LENXY(1, element, 400.0, x, y, dir, flag);
  EXPECT_NEAR(y, -yMath, 1e-9);
}

TEST_F(EngineTest, LineCardErrorsAreQueued) {
  useDeck(deckBytes({"CONT QUIMBLEX", "TITL     1T", "LINI A    0.             0.             0.",
                     "LINI1CLT  10.            0.             0.        100.      0.", "END"}));
  const RunResult r = run();
  EXPECT_NE(r.proc1, 0);
  bool found = false;
  for (const std::string& line : listing()) found = found || line.find("正しいパラメータを入力して下さい。") != std::string::npos;
  EXPECT_TRUE(found);
}

// A start point, an end point or a length beyond 1e15 (x = 1e300 would stand
// in the plot file as asterisks) is refused with the line cards' message.
TEST_F(EngineTest, CoordinatesAndLengthsBeyondReachAreRefused) {
  const auto field = [](const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); };
  const auto start = [&](const std::string& x) { return "LINI A    " + field(x, 15) + field("0.", 15) + "0."; };
  const auto element = [&](const std::string& x, const std::string& length) {
    return "LINI1     " + field(x, 15) + field(x.empty() ? "" : "0.", 15) + std::string(30, ' ') + length;
  };
  struct Case {
    const char* what;
    std::string lini, lini1;
    bool refused;
  } cases[] = {
      {"a start point of 1e300", start("1E300"), element("", "100."), true},
      {"an end point of -2e20", start("0."), element("-2E20", ""), true},
      {"a length of 1e16", start("0."), element("", "1E16"), true},
      {"a start point beyond any double (read as 0 before)", start("1.E+3000"), element("", "100."), true},
      {"an end point beyond any double", start("0."), element("-1.E+999", ""), true},
      {"a start point and a length within reach", start("-9E14"), element("", "9E14"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useDeck(deckBytes({"CONT QUIMBLEX", "TITL     1T", c.lini, c.lini1, "END"}));
    const RunResult r = run();
    EXPECT_EQ(r.proc1 != 0, c.refused);
    bool found = false;
    for (const std::string& line : listing()) found = found || line.find("正しいパラメータを入力して下さい。") != std::string::npos;
    EXPECT_EQ(found, c.refused);
  }
}

}  // namespace
