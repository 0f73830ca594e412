// Items of the record store: end rules, kinds, names, block scope, the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx420.h"
#include "store/record_store.h"
#include "store_fixture.h"

namespace {

using qxtest::StoreTest;

struct ReadItem {
  int32_t category, kind, constructionKind;
  std::string name;
  int32_t cards;
};

// Reads every item up to END, copying each, and lists what dread handed out.
std::vector<ReadItem> readAll() {
  std::vector<ReadItem> items;
  qx::StoreItem item;
  for (int n = 0; n < 100; ++n) {
    qx::dread(item);
    items.push_back({item.category, item.kind, item.constructionKind, item.name,
                     qx::itemEndCard() - qx::itemFirstCard()});
    if (item.kind == qx::kKindEnd) break;
    qx::dwrite();
  }
  qx::drewind();
  return items;
}

TEST_F(StoreTest, EmptyDataSetReadsAsControlLineSelectionCrossSelectionAndEnd) {
  loadStore({"CONT QUIMBLEX                                                     10000", "TITL     1", "LPRT",
             "CPRT", "END"});
  const std::vector<ReadItem> items = readAll();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, 1);
  EXPECT_EQ(items[0].category, 3);
  EXPECT_EQ(items[0].cards, 2);  // CONT with its TITL card
  EXPECT_EQ(items[1].kind, 26);
  EXPECT_EQ(items[1].name, "LPRT ");
  EXPECT_EQ(items[2].kind, 27);
  EXPECT_EQ(items[2].category, 9);
  EXPECT_EQ(items[3].kind, 42);
}

// The end rules of the item table, one store per case.
struct EndRuleCase {
  const char* what;
  std::vector<std::string> cards;
  std::vector<int32_t> cardsPerItem;  // up to and without END
  std::vector<int32_t> constructionKinds;
};

TEST_F(StoreTest, EndRulesSplitCardsIntoItems) {
  const std::vector<EndRuleCase> cases = {
      {"LIND with LIND1 and LIND2 cards: construction kind 0",
       {"LIND A", "LIND1A", "LIND2B", "LIND B", "LIND2A", "LIND2A", "LIND C", "LIND1B", "END"},
       {3, 3, 2},
       {0, 2, 1}},
      {"a GSET card with kind 0 continues, one with kind 3 starts a new item",
       {"GSET G1       0", "GSET G2       0", "GSET1", "GSET G3       3", "GSET G4", "CSET C1       0", "END"},
       {3, 2, 1},
       {0, 3, 0}},
      {"PATN with 5 counted cards after two PATN1 cards",
       {"PATN P        5", "PATN1", "PATN1", "LINI A", "LINI1", "CONT", "TITL", "STAL A", "X1", "X2", "END"},
       {8, 1, 1},
       {0, 0, 0}},
      {"HANC with its blank-tag continuation; an unknown tag is an item of one card",
       {"HANC", "HANC2", "     ", "HANC3", "PIER A", "PIER B", "END"},
       {4, 1, 1},
       {0, 0, 0}},
      {"cards after END are never read", {"DBG  1", "END", "LINI A", "LINI1"}, {1}, {0}},
  };
  for (const EndRuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadStore(c.cards);
    const std::vector<ReadItem> items = readAll();
    ASSERT_EQ(items.size(), c.cardsPerItem.size() + 1);
    for (std::size_t k = 0; k < c.cardsPerItem.size(); ++k) {
      EXPECT_EQ(items[k].cards, c.cardsPerItem[k]) << "item " << k + 1;
      EXPECT_EQ(items[k].constructionKind, c.constructionKinds[k]) << "item " << k + 1;
    }
    EXPECT_EQ(items.back().kind, qx::kKindEnd);
  }
}

TEST_F(StoreTest, BlockScopeNegatesPerBlockItemsOfOtherBlocks) {
  loadStore({"CONT", "LPRT", "BRIG B1", "HANC", "HANC1A    B", "CSET C1       1", "BRIG B2", "HANC", "END"});
  qx::useBlock("B2   ");
  qx::brigscopeon();
  const std::vector<ReadItem> items = readAll();
  qx::brigscopeoff();
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[1].category, -9);  // the basic block's LPRT
  EXPECT_EQ(items[3].category, -7);  // HANC of block B1
  EXPECT_EQ(items[3].kind, -30);
  EXPECT_EQ(items[4].category, 2);   // a cross is not per block
  EXPECT_EQ(items[6].category, 7);   // HANC of block B2
  EXPECT_EQ(items[6].kind, 30);
}

TEST_F(StoreTest, PushbrigAndPopbrigRestoreBlockAndScope) {
  qx::useBlock("B1   ");
  qx::brigscopeoff();
  qx::pushbrig();
  qx::useBlock("B2   ");
  qx::brigscopeon();
  qx::popbrig();
  EXPECT_EQ(qx::areas().store.blockName, "B1   ");
  EXPECT_FALSE(qx::areas().store.blockScope);
  EXPECT_EQ(USEBRIG("(@Z@)"), 0);
  EXPECT_EQ(qx::areas().store.blockName, "(@Z@)");
}

TEST_F(StoreTest, SecondDreadBeforeConsumingReturnsTheSameItem) {
  loadStore({"CONT", "TITL", "LINI A", "LINI1", "END"});
  qx::StoreItem item;
  qx::dread(item);
  qx::dread(item);
  EXPECT_EQ(item.kind, 1);
  qx::dskip();
  qx::dread(item);
  EXPECT_EQ(item.kind, 3);
  EXPECT_EQ(item.name, "A    ");
  EXPECT_EQ(qx::storeCard(qx::itemFirstCard() + 1).substr(0, 5), "LINI1");
  qx::drewind();
}

// An item far longer than the card window of the original store (the
// heights item of a large data set) is read and copied whole.
TEST_F(StoreTest, ItemLongerThanTheOldWindowIsCopiedWhole) {
  std::vector<std::string> cards = {"CONT", "VGRD A"};
  for (int k = 0; k < 2500; ++k) cards.push_back("VGRD1" + std::to_string(k));
  cards.push_back("LINI B");
  qx::IW_REWIND(qx::areas().store.newUnit);
  loadStore(cards);
  qx::StoreItem item;
  qx::dread(item);
  qx::dwrite();
  qx::dread(item);
  EXPECT_EQ(item.kind, 9);
  EXPECT_EQ(qx::itemEndCard() - qx::itemFirstCard(), 2501);
  qx::dwrite();
  qx::dread(item);
  EXPECT_EQ(item.kind, 3);
  qx::dwrite();
  qx::dread(item);
  EXPECT_EQ(item.kind, qx::kKindEnd);  // the end of the file reads as END
  qx::drewind();
  qx::IW_REWIND(qx::areas().store.newUnit);
  std::swap(qx::areas().store.currentUnit, qx::areas().store.newUnit);
  EXPECT_EQ(storeCards(), std::vector<std::string>(cards.begin(), cards.end()));
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace

namespace {

// Copies every item of the current generation into the new one and ends the
// change with dfinish.
int32_t copyAll() {
  qx::IW_REWIND(qx::areas().store.newUnit);
  qx::StoreItem item;
  for (qx::dread(item); item.kind != qx::kKindEnd; qx::dread(item)) qx::dwrite();
  return qx::dfinish();
}

}  // namespace

// The generation a change wrote is walked from memory: a read of any file
// would fail here, and none is made.
TEST_F(StoreTest, TheGenerationAChangeWroteIsWalkedWithoutReadingItsFile) {
  loadStore({"CONT", "TITL", "LINI A", "LINI1", "LPRT A", "END"});
  ASSERT_EQ(copyAll(), 0);
  qx::failUnitTransfers(0, 1);
  const std::vector<ReadItem> items = readAll();
  EXPECT_TRUE(qx::unitFailurePending());
  qx::failUnitTransfers(0, 0);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].name, "A    ");
  EXPECT_EQ(items[1].cards, 2);
  EXPECT_EQ(items[2].kind, qx::kKindLineSelection);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "TITL", "LINI A", "LINI1", "LPRT A"}));
}

// Cards written to the generation's unit by other means are what the next
// walk reads, also after a walk of the old cards.
TEST_F(StoreTest, AWalkReadsCardsWrittenToTheUnitSinceTheLastWalk) {
  loadStore({"CONT", "LINI A", "LINI1", "END"});
  ASSERT_EQ(copyAll(), 0);
  EXPECT_EQ(readAll()[1].name, "A    ");
  loadStore({"CONT", "LINI B", "LINI1", "LINI1", "END"});
  const std::vector<ReadItem> items = readAll();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].name, "B    ");
  EXPECT_EQ(items[1].cards, 3);
}

// A read of the current generation's file that fails spoils the change that
// copies it: the new generation would lack the cards after it.
TEST_F(StoreTest, AFailedReadOfTheCurrentGenerationRefusesTheChange) {
  const std::vector<std::string> cards = {"CONT", "TITL", "LINI A", "LINI1"};
  loadStore(cards);
  qx::failUnitTransfers(0, 1);
  EXPECT_EQ(copyAll(), -1);
  EXPECT_FALSE(qx::unitFailurePending());
  qx::failUnitTransfers(0, 0);
  EXPECT_EQ(storeCards(), cards);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  // The next change reads the file again and goes through.
  EXPECT_EQ(copyAll(), 0);
  EXPECT_EQ(storeCards(), cards);
}

// The page length of the listing outlasts TERMDLL and a new start: a store
// test that sets one of its own leaves the next test of the process the one
// it found, as a test run in a process of its own would see.
TEST(StoreTestFixture, PutsBackThePageLengthThatItsTestSet) {
  class SetsItsOwnPageLength : public qxtest::StoreTest {
   public:
    void TestBody() override {
      int32_t rows = 60;
      ASSERT_EQ(PUTWRITEFILELSTROWS(&rows), 0);
    }
    void run() {
      SetUp();
      TestBody();
      TearDown();
    }
  };
  const auto pageLength = [] {
    int32_t rows = 0;
    EXPECT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    GETWRITEFILELSTROWS(&rows);
    TERMDLL();
    return rows;
  };
  const int32_t before = pageLength();
  ASSERT_NE(before, 60);
  SetsItsOwnPageLength().run();
  EXPECT_EQ(pageLength(), before);
}
