// The DXF layout through its exports: the global values, and one table
// position per block kept in the block's line output range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/cards.h"

namespace {

using qxtest::trimmedCard;

struct Layout {
  double viewX = 0, viewY = 0, modelX = 0, modelY = 0, angle = 0, paperW = 0, paperH = 0;
  std::vector<double> tableX, tableY;
  explicit Layout(double fill = 0)
      : tableX(std::size_t(qx::areas().limits.maxbg + 1), fill), tableY(std::size_t(qx::areas().limits.maxbg + 1), fill) {}
  int32_t put() {
    return PUTDXFLAYOUT(&viewX, &viewY, &modelX, &modelY, &angle, tableX.data(), tableY.data(), &paperW, &paperH);
  }
  int32_t get() {
    return GETDXFLAYOUT(&viewX, &viewY, &modelX, &modelY, &angle, tableX.data(), tableY.data(), &paperW, &paperH);
  }
};

class DxfLayoutThroughExports : public qxtest::StoreTest {};

TEST_F(DxfLayoutThroughExports, RoundTripPerBlock) {
  useEngine();
  // The basic block and block 00001 have a line output range, 00002 none.
  loadStore({"CONT", "TITL     1", trimmedCard({{1, "LINI "}, {6, "L1"}, {11, "0."}, {26, "250."}, {41, "0."}}),
             trimmedCard({{1, "LINI1"}, {71, "400."}}), "LPRT L1", "BRIG 00001", "LPRT L1", "BRIG 00002", "END"});

  Layout defaults(-7);
  ASSERT_EQ(defaults.get(), 0);
  EXPECT_EQ(defaults.modelX, 420.0);
  EXPECT_EQ(defaults.modelY, 297.0);
  EXPECT_EQ(defaults.paperW, 840.0);
  EXPECT_EQ(defaults.paperH, 594.0);
  EXPECT_EQ((std::vector<double>(defaults.tableX.begin(), defaults.tableX.begin() + 4)),
            (std::vector<double>{0, 0, 0, -7}));  // three blocks listed, the rest untouched

  ASSERT_EQ(USEBRIG("00001"), 0);
  Layout given;
  given.viewX = 1.5;
  given.viewY = -2.5;
  given.modelX = 100;
  given.modelY = 200;
  given.angle = 0.25;
  given.paperW = 1189;
  given.paperH = 841;
  given.tableX[0] = 10;
  given.tableY[0] = 20;
  given.tableX[1] = 30.5;
  given.tableY[1] = -40;
  given.tableX[2] = 50;
  given.tableY[2] = 60;
  ASSERT_EQ(given.put(), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  EXPECT_EQ(qx::areas().store.blockName, "00001");  // the current block stays

  Layout read(-7);
  ASSERT_EQ(read.get(), 0);
  EXPECT_EQ(read.viewX, 1.5);
  EXPECT_EQ(read.viewY, -2.5);
  EXPECT_EQ(read.modelX, 100);
  EXPECT_EQ(read.modelY, 200);
  EXPECT_EQ(read.angle, 0.25);
  EXPECT_EQ(read.paperW, 1189);
  EXPECT_EQ(read.paperH, 841);
  // Block 00002 has no line output range to keep its position in.
  EXPECT_EQ((std::vector<double>(read.tableX.begin(), read.tableX.begin() + 4)), (std::vector<double>{10, 30.5, 0, -7}));
  EXPECT_EQ((std::vector<double>(read.tableY.begin(), read.tableY.begin() + 4)), (std::vector<double>{20, -40, 0, -7}));
  EXPECT_EQ(qx::areas().store.blockName, "00001");
}

}  // namespace
