#include <gtest/gtest.h>

#include "store/data_areas.h"
#include "support/limits.h"

namespace {

// True when no table of the sample set exists (one per subsystem struct this frame fills).
bool noSampleTableExists() {
  const qx::LibraryAreas& a = qx::areas();
  return !a.heights.verticalLineName.exists() && !a.heights.curbGradient.exists() &&
         !a.bridge.haunchTable.line.exists() && !a.bridge.haunchTable.rowValues.exists() &&
         !a.writers.dxfInfo.name.exists() && !a.writers.pitchTable.pitch.exists();
}

TEST(DataAreas, StandardLimitsSizeEveryTable) {
  int32_t status = -9;
  qx::areaalloc(qxtest::standardLimits(), status);
  ASSERT_EQ(status, 0);
  const qx::LibraryAreas& a = qx::areas();
  EXPECT_EQ(a.limits.attributeCount, 400);  // maxcr + maxln
  EXPECT_EQ(a.limits.labelCount, 360);      // 12 x maxbg
  EXPECT_EQ(a.limits.compositeWidening, 1000);
  EXPECT_EQ(a.writers.dxfInfo.name.size(), 400u);
  EXPECT_EQ(a.writers.pitchTable.offsetLine.size(), 2u * 10);
  EXPECT_EQ(a.heights.profileStation.size(), 30u * 10);              // (maxv1, maxvg)
  EXPECT_EQ(a.heights.varyingSlope.size(), 10u * 8 * 10);            // (maxc1, maxcg, maxgr)
  EXPECT_EQ(a.heights.gradeCorrectionPairInt.size(), 4u * 5 * 10);   // (4, 5, maxvg)
  EXPECT_EQ(a.bridge.haunchTable.cross.lowerBound(0), 0);            // (0:maxh2, maxln)
  EXPECT_EQ(a.bridge.haunchTable.cross.size(), 7u * 100);
  EXPECT_EQ(a.bridge.haunchTable.rowValues.size(), 300u * 100);      // (maxcr, maxln)
  qx::areafree();
  EXPECT_TRUE(noSampleTableExists());
  qx::areafree();  // twice: nothing left to release
  EXPECT_TRUE(noSampleTableExists());
}

TEST(DataAreas, CellsFollowTheRecordVersionAndRaiseMaxcr) {
  qx::LimitRecord r = qxtest::standardLimits();
  r.field(4) = 50;  // fewer crosses than lines
  qx::LimitCells cells;
  ASSERT_TRUE(qx::limitCells(r, cells));
  EXPECT_EQ(cells.maxcr, 100);
  EXPECT_EQ(cells.attributeCount, 200);

  r.field(1) = 3000000;  // before maxbg and maxst0 were passed
  r.field(17) = 40;
  r.field(18) = 7;
  ASSERT_TRUE(qx::limitCells(r, cells));
  EXPECT_EQ(cells.maxbg, 10);
  EXPECT_EQ(cells.maxst0, 1);

  r = qxtest::standardLimits();
  r.field(17) = 0;  // no blocks besides the basic block
  ASSERT_TRUE(qx::limitCells(r, cells));
  EXPECT_EQ(cells.labelCount, 0);
}

TEST(DataAreas, LimitsThatCannotWorkAreRefusedBeforeAnythingIsMade) {
  struct Case {
    int field;
    int32_t value;
  } cases[] = {
      {2, 0}, {2, -5}, {3, 0}, {4, 3001}, {2, 321}, {3, 2000000000}, {13, 0}, {15, 16},
      {17, -1}, {17, 51}, {18, 0}, {11, 0}, {14, 0},
  };
  for (const Case& c : cases) {
    qx::LimitRecord r = qxtest::standardLimits();
    r.field(c.field) = c.value;
    int32_t status = 0;
    qx::areaalloc(r, status);
    EXPECT_EQ(status, qx::kLimitsRefused) << "field " << c.field << " = " << c.value;
    EXPECT_TRUE(noSampleTableExists());
  }
}

TEST(DataAreas, AFailedCreationStopsTheLaterOnesAndAreafreeReleasesTheEarlierOnes) {
  // Fail at every position in turn until the allocation gets through.
  int32_t status = 1;
  int failAfter = 0;
  for (; status != 0 && failAfter < 10000; ++failAfter) {
    qx::areas().frame.areaFailAfter = failAfter;
    qx::areaalloc(qxtest::standardLimits(), status);
    if (status != 0) {
      EXPECT_EQ(status, 1) << failAfter;
      qx::areafree();
      ASSERT_TRUE(noSampleTableExists()) << failAfter;
    }
  }
  EXPECT_GT(failAfter, 60);  // every table is a creation of its own
  qx::areafree();
  qx::areas().frame.areaFailAfter = -1;
}

}  // namespace
