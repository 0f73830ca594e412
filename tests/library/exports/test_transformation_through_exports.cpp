// The coordinate transformation of a block through GETCHAN, PUTCHAN and
// DELCHAN, calculated: the cards stored, the points read back and the local
// coordinates of the result records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "steps/result_records.h"
#include "qx420.h"
#include "store/store_fixture.h"
#include "support/listing.h"
#include "support/cards.h"

namespace {

using qxtest::trimmedCard;

// L1 along y = 250, L2 along x = 110, L3 along y = 300; the print line L1
// meets the print cross C1 at (110, 250); C2 crosses L1 at (200, 250).
const std::vector<std::string> kRoad = {
    "CONT",
    "TITL     1",
    trimmedCard({{1, "LINI "}, {6, "L1"}, {11, "0."}, {26, "250."}, {41, "0."}}),
    trimmedCard({{1, "LINI1"}, {71, "400."}}),
    trimmedCard({{1, "LINI "}, {6, "L2"}, {11, "110."}, {26, "0."}, {41, "1.570796327"}}),
    trimmedCard({{1, "LINI1"}, {71, "400."}}),
    trimmedCard({{1, "LINI "}, {6, "L3"}, {11, "0."}, {26, "300."}, {41, "0."}}),
    trimmedCard({{1, "LINI1"}, {71, "400."}}),
    trimmedCard({{1, "CSET "}, {6, "C1"}, {11, "   21"}, {31, "L1"}}),
    trimmedCard({{1, "CSET1"}, {11, "110."}, {26, "0."}, {41, "110."}, {56, "10."}}),
    trimmedCard({{1, "CSET "}, {6, "C2"}, {11, "   21"}, {31, "L1"}}),
    trimmedCard({{1, "CSET1"}, {11, "200."}, {26, "0."}, {41, "200."}, {56, "10."}}),
    "LPRT L1",
    "CPRT C1",
    "END",
};

// Arguments of one PUTCHAN or GETCHAN call. By coordinates, entries 0 and 1 of x and y are the
// base point and the direction point on the road, and entries 2 and 3 are the local coordinates
// given to those two points.
struct BlockTransformation {
  int32_t switches = 0, method = 1;
  // Ten columns hold two names of five columns each, padded with blanks.
  std::string namesA = "          ", namesB = "          ";
  std::array<double, 4> x{}, y{};
  int32_t put() const { return PUTCHAN(&switches, &method, namesA.data(), namesB.data(), x.data(), y.data()); }
  int32_t get() { return GETCHAN(&switches, &method, namesA.data(), namesB.data(), x.data(), y.data()); }
};

// The direction from (100, 200) to (100, 300) is the road's +y. The local pair (1000, 500) and
// (1000, 600) comes into the result only with switches 2 and 3.
BlockTransformation byCoordinates(int32_t switches) {
  BlockTransformation t;
  t.switches = switches;
  t.x = {100, 100, 1000, 1000};
  t.y = {200, 300, 500, 600};
  return t;
}

// The strings pair up by position: the first names of A and B give the base point, the second
// names the direction point. Each must be a full ten characters, because it replaces the blank
// default.
BlockTransformation byNames(int32_t method, const char* namesA, const char* namesB) {
  BlockTransformation t;
  t.method = method;
  t.namesA = namesA;
  t.namesB = namesB;
  return t;
}

class TransformationThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore(kRoad);
  }
  // The result records of the current block, as a list run writes them.
  static qx::ResultRecord printPoint() {
    // Calculates again on each call, so the record reflects the transformation stored at that
    // moment.
    EXPECT_EQ(CALCCOORDINATE(), 0);
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord(1, r));
    return r;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

TEST_F(TransformationThroughExports, ThePrintPointInLocalCoordinates) {
  struct Case {
    int32_t switches;
    // From the base point, (110, 250) lies 50 along the direction and 10 to its right, hence (50,
    // -10). Switch 1 flips the sign across the direction. Switch 2 starts from (1000, 500) with
    // the direction along local y: 1000 + 10 and 500 + 50, or 1000 - 10 when flipped as well.
    double x, y;
  } cases[] = {{0, 50, -10}, {1, 50, 10}, {2, 1010, 550}, {3, 990, 550}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    ASSERT_EQ(byCoordinates(c.switches).put(), 0);
    const qx::ResultRecord r = printPoint();
    EXPECT_NEAR(r.x, 110, 1e-6);
    EXPECT_NEAR(r.y, 250, 1e-6);
    EXPECT_NEAR(r.localX, c.x, 1e-6);
    EXPECT_NEAR(r.localY, c.y, 1e-6);
  }
  // With the transformation deleted, the local coordinates fall back to the road's own (110, 250).
  ASSERT_EQ(DELCHAN(), 0);
  EXPECT_NEAR(printPoint().localX, 110, 1e-6);
  EXPECT_NEAR(printPoint().localY, 250, 1e-6);
}

TEST_F(TransformationThroughExports, TheStoredCardsAndWhatGetchanReads) {
  BlockTransformation kept;
  // Marker values: with no transformation stored, GETCHAN must return -1 and leave the arguments
  // as they were.
  kept.switches = 7;
  kept.x = {1, 2, 3, 4};
  EXPECT_EQ(kept.get(), -1);
  EXPECT_EQ(kept.switches, 7);
  EXPECT_EQ(kept.x[3], 4);

  ASSERT_EQ(byCoordinates(3).put(), 0);
  std::vector<std::string> cards = storeCards();
  const auto chan1 = std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.starts_with("CHAN1"); });
  ASSERT_NE(chan1, cards.end());
  // Switches 3 is stored split up: the card's field holds only the 1, and the 2 shows as the CHANC
  // card that follows.
  EXPECT_EQ(chan1->substr(0, 10), "CHAN1    1");
  ASSERT_NE(chan1 + 1, cards.end());
  EXPECT_TRUE(chan1[1].starts_with("CHANC     1000."));
  BlockTransformation read;
  read.namesA = "ABCDEFGHIJ";
  read.namesB = std::string("K\0\0\0\0L\0   ", 10);  // NUL bytes as a C caller may leave them
  ASSERT_EQ(read.get(), 0);
  EXPECT_EQ(read.switches, 3);
  EXPECT_EQ(read.method, 1);
  EXPECT_EQ(read.x, (std::array<double, 4>{100, 100, 1000, 1000}));
  EXPECT_EQ(read.y, (std::array<double, 4>{200, 300, 500, 600}));
  EXPECT_EQ(read.namesA, "ABCDEFGHIJ");
  EXPECT_EQ(read.namesB, std::string("K\0\0\0\0L\0   ", 10));  // not used by the method: left as passed

  ASSERT_EQ(byCoordinates(2).put(), 0);
  cards = storeCards();
  // Still one CHAN1 and one CHANC, so the second PUTCHAN replaced the first one's cards instead of
  // adding to them.
  EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](const std::string& c) { return c.starts_with("CHAN"); }), 2);
  EXPECT_EQ(std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.starts_with("CHAN1"); })->substr(5, 5),
            "    0");
  ASSERT_EQ(read.get(), 0);
  EXPECT_EQ(read.switches, 2);

  // Each point where a line meets a cross, found in the last calculation.
  ASSERT_EQ(byNames(0, "L1   L1   ", "C1   C2   ").put(), 0);
  BlockTransformation named;
  ASSERT_EQ(named.get(), 0);
  EXPECT_EQ(named.method, 0);
  EXPECT_EQ(named.namesA, "L1   L1   ");
  EXPECT_EQ(named.namesB, "C1   C2   ");
  // By names, GETCHAN returns the calculated intersections in x and y, although none were passed
  // to PUTCHAN.
  EXPECT_NEAR(named.x[0], 110, 1e-6);
  EXPECT_NEAR(named.y[0], 250, 1e-6);
  EXPECT_NEAR(named.x[1], 200, 1e-6);
  // The print point is itself the base point, L1 with C1, so it becomes the local origin.
  EXPECT_NEAR(printPoint().localX, 0, 1e-6);
  EXPECT_NEAR(printPoint().localY, 0, 1e-6);
}

TEST_F(TransformationThroughExports, RefusalsAndPointsThatCannotBeFound) {
  // A valid transformation is stored first, so the comparison below shows that a refused change
  // leaves it in place.
  ASSERT_EQ(byCoordinates(0).put(), 0);
  const std::vector<std::string> before = storeCards();
  BlockTransformation wrong = byCoordinates(0);
  wrong.method = 5;
  EXPECT_EQ(wrong.put(), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"座標変換方法スイッチが間違っています。"});
  // The boxes accumulate, so they are cleared for the next check to see only its own message.
  boxes_.clear();
  // C9 is not in the road.
  EXPECT_EQ(byNames(0, "L1   L1   ", "C1   C9   ").put(), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"定義の順番に矛盾があります。"});
  EXPECT_EQ(storeCards(), before);

  // Two parallel lines: the run lists why and keeps the alignment's coordinates.
  ASSERT_EQ(byNames(2, "L1   L1   ", "L3   L2   ").put(), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " 原点又は方向が求まらないため座標変換データを無視します。"), 1);
  EXPECT_NEAR(printPoint().localX, 110, 1e-6);
  BlockTransformation read;
  // Unlike the case with nothing stored, the -1 here comes with the stored method and names filled
  // in.
  EXPECT_EQ(read.get(), -1);
  EXPECT_EQ(read.method, 2);
  EXPECT_EQ(read.namesB, "L3   L2   ");
}

TEST_F(TransformationThroughExports, EachBlockKeepsItsOwn) {
  std::vector<std::string> road = kRoad;
  // Goes in before END, so the block is the last thing in the road.
  road.insert(road.end() - 1, "BRIG 00001");
  loadStore(road);
  ASSERT_EQ(USEBRIG("00001"), 0);
  ASSERT_EQ(byCoordinates(0).put(), 0);
  std::vector<std::string> cards = storeCards();
  const auto block = std::find(cards.begin(), cards.end(), "BRIG 00001");
  ASSERT_NE(block, cards.end());
  ASSERT_NE(block + 1, cards.end());
  // The block's transformation stands directly behind its BRIG card.
  EXPECT_TRUE(block[1].starts_with("CHAN1"));

  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  BlockTransformation none;
  EXPECT_EQ(none.get(), -1);
  ASSERT_EQ(byCoordinates(1).put(), 0);
  ASSERT_EQ(DELCHAN(), 0);
  cards = storeCards();
  // The one CHAN1 left is block 00001's: DELCHAN removed only that of the current block.
  EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](const std::string& c) { return c.starts_with("CHAN1"); }), 1);
  ASSERT_EQ(USEBRIG("00001"), 0);
  BlockTransformation read;
  EXPECT_EQ(read.get(), 0);
}

}  // namespace
