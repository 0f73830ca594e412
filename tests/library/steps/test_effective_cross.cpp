// The effective cross of a line at a print cross, on hand-filled box-girder
// tables: one fold cross in three pieces bounded by four print lines.
#include "steps/effective_cross.h"
#include "steps_fixture.h"

namespace {

class EffectiveCross : public qxtest::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    qx::EngineTables& t = qx::areas().engine;
    // Print lines 1 to 4 at x = 0, 10, 20, 30; further lines at x = 5, 15, -5, 40.
    const double xs[] = {0, 10, 20, 30, 5, 15, -5, 40};
    for (int32_t l = 1; l <= 8; ++l) straight(l, ("P" + std::to_string(l)).c_str(), xs[l - 1], -50, xs[l - 1], 50);
    for (int32_t p = 1; p <= 4; ++p) t.printSelection.line(p) = p;
    t.printSelection.lineCount = 4;
    cross(1, "FOLD", 0, 0, 0);
    cross(2, "PLAIN", 0, 1, 0);
    t.printSelection.cross(1) = 1;
    t.printSelection.cross(2) = 2;
    t.printSelection.crossCount = 2;
    // Two normal lines: pieces 1 to 3 of print cross 1 are crosses 3, 4, 5.
    t.boxGirder.normalLineCount = 2;
    t.boxGirder.foldCross(1) = 1;
    for (int32_t q = 1; q <= 3; ++q) {
      cross(2 + q, "PIECE", 0, -0.1 * q, 0);
      t.boxGirder.outline(1, q) = q;
      t.boxGirder.outline(3, q) = q + 1;
    }
    t.blockTable.crossCount(0) = 2;
  }
};

TEST_F(EffectiveCross, PieceOfTheFoldCrossThatTheLineMeets) {
  const int32_t maxln = qx::areas().limits.maxln;
  const struct {
    const char* what;
    int32_t p, k;
    int32_t cross, piece;
  } cases[] = {
      {"a print cross that is not a fold cross", 3, 2, 2, 0},
      {"inside the first piece", maxln + 5, 1, 3, 1},
      {"inside the even piece", maxln + 6, 1, 4, 2},
      {"where pieces 1 and 2 meet: the odd one", 2, 1, 3, 1},
      {"where pieces 2 and 3 meet: the odd one", 3, 1, 5, 3},
      {"before the box: the first piece", maxln + 7, 1, 3, 1},
      {"beyond the box: the last piece", maxln + 8, 1, 5, 3},
      {"a print line given by its number", maxln + 1, 1, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t cross = -7, piece = -7;
    qx::LPIDX(c.p, c.k, cross, piece);
    EXPECT_EQ(cross, c.cross);
    EXPECT_EQ(piece, c.piece);
  }
}

TEST_F(EffectiveCross, WithoutNormalLinesThePrintCrossItself) {
  qx::areas().engine.boxGirder.normalLineCount = 0;
  int32_t cross = 0, piece = -1;
  qx::LPIDX(1, 1, cross, piece);
  EXPECT_EQ(cross, 1);
  EXPECT_EQ(piece, 0);
}

}  // namespace
