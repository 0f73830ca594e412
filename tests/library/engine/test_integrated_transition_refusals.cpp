// Integrated clothoids ("CLT") whose length the walk along them cannot give
// are the card's input error, before the line is completed.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
