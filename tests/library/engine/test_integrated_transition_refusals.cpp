// Integrated clothoids ("CLT") whose length the walk along them cannot give
// are the card's input error, before the line is completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "geometry/element_eval.h"

namespace {

using qxtest::EngineTest;

TEST(IntegratedTransitionInputError, SeriesRangeAndWalkReach) {
  struct Case {
    double startRadius, endRadius, parameter;
    int32_t expected;
    const char* why;
  } cases[] = {
      {0.0, 100.0, 50.0, 0, "A / R = 0.5"},
      {100.0, 200.0, 150.0, 0, "between two arcs, A / R = 1.5, frame 112.5"},
      {0.0, 32.0, 67.0, 0, "A / R = 2.09, just within the series"},
      {0.0, 30.0, 67.0, 80, "A / R = 2.23: the tangent turns 2.5 rad"},
      {0.0, 0.3, 67.0, 80, "frame 14 963 m, beyond any walk"},
      {0.0, 0.5, 67.0, 80, "frame 8 978 m, far beyond the series"},
      {0.0, 5000.0, 10000.0, 89, "A / R = 2 but a frame of 20 000 m"},
      {-200.0, 0.0, 100.0, 0, "a right turn out of an arc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qx::integratedTransitionInputError(c.startRadius, c.endRadius, c.parameter), c.expected) << c.why;
}

TEST_F(EngineTest, AnIntegratedClothoidBeyondTheWalkIsRefusedWithoutWalkingIt) {
  // Radius 0 to 0.3 with A 67: a frame of 14 963 m, which used to be walked
  // point by point (for minutes) before its length came out as 0.
  useDeck(qxtest::deckBytes({"CONT QUIMBLEX", "TITL     1T", "LINI A    0.             0.             0.",
                             "LINI1CLT  100.           100.           0.        .3        67.", "END"}));
  const RunResult r = run();
  EXPECT_NE(r.proc1, 0);
  bool found = false;
  for (const std::string& line : listing()) found = found || line.find("正しいパラメータを入力して下さい。") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_EQ(qx::areas().kernel.lines.elementCount(1), 0);
}

// One integrated clothoid from a straight into radius R, of parameter A: as
// the element card of a line, as the element that a spare calculation
// completes, and at the middle IP of a line by its IPs ((0, 0), (1000, 0),
// (1000, 1000), the clothoid on either side of the arc). Every form is
// refused by the same rule, before anything is walked.
TEST_F(EngineTest, TheSameIntegratedClothoidInEveryFormOfALine) {
  struct Case {
    const char* radius;
    const char* parameter;
    const char* message;  // nullptr: the line is built
  } cases[] = {
      {"300.", "150.", nullptr},
      // A / R = 10: turning 50 rad (12 s at the IP, A 10 000 never ended).
      {"100.", "1000.", "正しいパラメータを入力して下さい。"},
      // A / R = 2, within the series, but a frame of 20 000 m.
      {"5000.", "10000.", "要素始終点の距離が直径より大きいか、パラメータの入力条件が間違っています。"},
  };
  auto field = [](const char* text, std::size_t width) { return qxtest::field(text, width); };
  for (const Case& c : cases) {
    const std::string element =
        "LINI1CLT  " + std::string(40, ' ') + field(c.radius, 10) + field(c.parameter, 10) + field("1.", 10);
    const std::vector<std::string> forms[] = {
        {"LINI A    0.             0.             0.", element},
        {"YOBI     1", "LINI A    0.             0.             0.", element, "LINI1     50.            50."},
        {"LIIP IPL", "LIIP1IP1  " + field("0.", 15) + field("0.", 15), "LIIP1IP2  " + field("1000.", 15) + field("0.", 15),
         "LIIP2     " + field(c.radius, 15) + field(c.parameter, 15) + field(c.parameter, 15) + std::string(15, ' ') +
             "CLT",
         "LIIP1IP3  " + field("1000.", 15) + field("1000.", 15)},
    };
    for (const std::vector<std::string>& form : forms) {
      SCOPED_TRACE(form[0] + " R " + c.radius + " A " + c.parameter);
      std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1T"};
      deck.insert(deck.end(), form.begin(), form.end());
      deck.push_back("END");
      useDeck(qxtest::deckBytes(deck));
      const RunResult r = run();
      bool found = false;
      for (const std::string& line : listing()) found = found || (c.message && line.find(c.message) != std::string::npos);
      if (c.message == nullptr) {
        EXPECT_EQ(r.proc1, 0);
        EXPECT_GT(qx::areas().kernel.lines.elementCount(1), 0);
      } else {
        EXPECT_NE(r.proc1, 0);
        EXPECT_TRUE(found);
      }
    }
  }
}

}  // namespace

// Element cards of one line on both sides of another card: the second group
// is read on after the rows of the first. An element of the first group that
// the line cannot be built with leaves the line without elements for the
// rest of the run, whatever element cards of it follow, so that no later
// group chains the refused rows and walks them.
TEST_F(EngineTest, ALineWithAnElementItCannotBeBuiltWithKeepsNoElementWhateverCardsOfItFollow) {
  const char* const refused[] = {
      // A / R = 2.23: beyond the series (an A of 67 into R 0.3 walked 92 s).
      "LINI1CLT  100.           0.             0.        30.       67.",
      // A curve length that no tangent length of the sine meets.
      "LINI1SIN                                          300.      7505.     1.",
  };
  const char* const between[] = {
      "TITL     1T",
      "STAL A    ",
      "LPRT A    ",
      "CSET C3       1C50           .       75.",
  };
  for (const char* element : refused) {
    for (const char* card : between) {
      SCOPED_TRACE(std::string(element) + " / " + card);
      useDeck(qxtest::deckBytes({"CONT QUIMBLEX", "TITL     1T", "LINI A    0.             0.             0.", element,
                                 card, "LINI1                                   0.0       0.0       0.0       100.",
                                 "END"}));
      const RunResult r = run();
      EXPECT_NE(r.proc1, 0);
      bool found = false;
      for (const std::string& line : listing())
        found = found || line.find("正しいパラメータを入力して下さい。") != std::string::npos;
      EXPECT_TRUE(found);
      EXPECT_EQ(qx::areas().kernel.lines.elementCount(1), 0);
    }
  }
}
