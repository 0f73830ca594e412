// Names and definition order: the pairs items define and reference, the
// place of a new item, and the one change routine of every PUT and DEL.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/cp932.h"
#include "store/definition_order.h"
#include "store/name_fields.h"
#include "store_fixture.h"
#include "support/cards.h"

namespace {

using qx::NamePair;
using qxtest::StoreTest;

using qxtest::card;

NamePair pair(int32_t kind, std::string name) {
  name.resize(5, ' ');
  return NamePair{kind, name};
}

std::vector<NamePair> definedNames() {
  std::vector<NamePair> pairs;
  for (int k = 1; k <= qx::areas().store.definedCount; ++k) pairs.push_back(qx::areas().store.definedNames(k));
  return pairs;
}

struct PairCase {
  const char* what;
  std::vector<std::string> cards;  // one item
  std::vector<NamePair> references;
  std::vector<NamePair> definitions;
};

// The expectations are read off the name-field table of the cards: which
// columns hold line and cross names, and whether the item defines them.
TEST_F(StoreTest, ItemsDefineAndReferenceTheirNamePairs) {
  const std::vector<PairCase> cases = {
      {"LINI: control item, LINIC type 2 a line, type 3 a station definition",
       {"LINI A", card({{1, "LINIC"}, {6, "B"}, {15, "2"}}), card({{1, "LINIC"}, {6, "C"}, {15, "3"}})},
       {pair(3, ""), pair(1, "B"), pair(4, "C")},
       {pair(1, "A")}},
      {"CSET kind 23 also needs the station definition of its first line",
       {card({{1, "CSET "}, {6, "X"}, {14, "23"}, {16, "C1"}, {21, "C2"}, {31, "L1"}, {36, "L2"}})},
       {pair(3, ""), pair(2, "C1"), pair(2, "C2"), pair(1, "L1"), pair(4, "L1"), pair(1, "L2")},
       {pair(2, "X")}},
      {"VGRD needs the line and its station definition; CGRD reads 71-75, CGRDL 31-35",
       {"VGRD A", card({{1, "CGRD "}, {6, "B"}, {16, "C"}, {71, "D"}}), card({{1, "CGRDL"}, {6, "B"}, {31, "E"}})},
       {pair(1, "A"), pair(4, "A"), pair(1, "B"), pair(1, "C"), pair(1, "D"), pair(1, "E")},
       {pair(5, "")}},
      {"HANC: both selections, HANC2 line and crosses, its blank continuation at 16, 31, 46, 61",
       {"HANC", card({{1, "HANC2"}, {6, "L"}, {11, "X1"}, {26, "X2"}}),
        card({{16, "X3"}, {31, "X4"}, {46, "X5"}, {61, "X6"}}), card({{1, "HANC3"}, {6, "M"}}),
        card({{6, "NONE"}, {16, "NONE"}})},
       {pair(9, "LPRT"), pair(9, "CPRT"), pair(1, "L"), pair(2, "X1"), pair(2, "X2"), pair(2, "X3"),
        pair(2, "X4"), pair(2, "X5"), pair(2, "X6"), pair(1, "M")},
       {pair(7, "")}},
      {"CMPS lines at 11-80 on its own and its blank-tag cards",
       {card({{1, "CMPS "}, {6, "K"}, {11, "A"}, {76, "B"}}), card({{11, "C"}, {16, "A"}})},
       {pair(1, "A"), pair(1, "B"), pair(1, "C")},
       {pair(1, "K")}},
      {"GSET of several lines at once",
       {card({{1, "GSET "}, {6, "G1"}, {15, "0"}, {16, "A"}, {31, "X"}, {71, "Y"}}),
        card({{1, "GSET "}, {6, "G2"}, {16, "B"}})},
       {pair(3, ""), pair(1, "A"), pair(2, "X"), pair(2, "Y"), pair(1, "B")},
       {pair(1, "G1"), pair(1, "G2")}},
      {"PATN entries marked S define, the others reference",
       {"PATN          0", card({{1, "PATN1"}, {11, "LINESNEW1"}, {31, "CROS X1"}, {51, "LINE A"}})},
       {pair(2, "X1"), pair(1, "A")},
       {pair(1, "NEW1")}},
      {"$CROS defines its lines, refers to lines and station definitions",
       {card({{1, "$CROS"}, {6, "B1"}, {11, "B2"}, {26, "L1"}, {31, "S1"}, {36, "L2"}, {46, "S2"}}),
        card({{1, "$CRO1"}, {6, "B3"}})},
       {pair(1, "L1"), pair(4, "S1"), pair(1, "L2"), pair(4, "S2")},
       {pair(1, "B1"), pair(1, "B2"), pair(1, "B3")}},
      {"a pier card refers to its line",
       {card({{1, "PIER "}, {6, "L"}})},
       {pair(1, "L")},
       {pair(99, "")}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = c.cards;
    cards.push_back("END");
    loadStore(cards);
    qx::StoreItem item;
    qx::dread(item);
    EXPECT_EQ(qx::itemEndCard() - qx::itemFirstCard(), int32_t(c.cards.size()));
    EXPECT_EQ(item.references, c.references);
    EXPECT_EQ(definedNames(), c.definitions);
    qx::drewind();
  }
}

TEST_F(StoreTest, DuniqueDropsBlankLinesAndRepeats) {
  std::vector<NamePair> pairs = {pair(1, "A"), pair(1, ""), pair(2, "A"), pair(1, "A"), pair(3, "")};
  qx::dunique(pairs);
  EXPECT_EQ(pairs, (std::vector<NamePair>{pair(1, "A"), pair(2, "A"), pair(3, "")}));
}

TEST_F(StoreTest, DdefinesTellsNoneSomeAllAndCover) {
  loadStore({card({{1, "GSET "}, {6, "G1"}}), card({{1, "GSET "}, {6, "G2"}}), "END"});
  qx::StoreItem item;
  qx::dread(item);
  EXPECT_EQ(qx::ddefines({pair(1, "X")}), 0);
  EXPECT_EQ(qx::ddefines({pair(1, "G1")}), 3);
  EXPECT_EQ(qx::ddefines({pair(1, "G1"), pair(1, "X")}), 1);
  EXPECT_EQ(qx::ddefines({pair(1, "G2"), pair(1, "G1")}), 7);
  EXPECT_EQ(qx::ddefines({pair(1, "G2"), pair(1, "G1"), pair(1, "X")}), 5);
  qx::drewind();
}

// A store with a control item, two lines, a girder line on them and a box
// fold list that names the girder line.
const std::vector<std::string> kOrderStore = {
    "CONT",
    "TITL     1",
    "LINI A",
    "LINI B",
    card({{1, "GSET "}, {6, "G"}, {15, "3"}, {16, "A"}}),
    "BOXL G",
    "END",
};

TEST_F(StoreTest, DwhereFindsAfterAndBefore) {
  loadStore(kOrderStore);
  // Items: 1 CONT (with TITL), 2 LINI A, 3 LINI B, 4 GSET G, 5 BOXL G. A new
  // item on A and B defining G: after B (position 4), before BOXL (5).
  const qx::ItemPlace place = qx::dwhere({pair(1, "G")}, {pair(1, "A"), pair(1, "B")});
  EXPECT_EQ(place.after, 4);
  EXPECT_EQ(place.before, 5);
  EXPECT_EQ(place.beforeCategory, 12);
  const qx::ItemPlace first = qx::dwhere({pair(3, "")}, {});
  EXPECT_EQ(first.after, 1);
  EXPECT_EQ(first.before, 2);  // the first line refers to the control item
}

// A change that writes a new girder line item "H" on line B.
qx::StoreChange girderLineOnB(std::string name, std::string base) {
  qx::StoreChange change;
  change.routine = "putgset";
  change.defines = {pair(1, name)};
  change.references = {pair(3, ""), pair(1, base)};
  change.writeItem = [name, base] { qx::dwritecard(card({{1, "GSET "}, {6, name}, {15, "3"}, {16, base}})); };
  return change;
}

TEST_F(StoreTest, ChangePlacesTheNewItemAfterItsDefinitionsAndCommits) {
  loadStore(kOrderStore);
  qx::areas().frame.statusWord = 0;
  ASSERT_EQ(qx::dchange(girderLineOnB("H", "B")), 0);
  EXPECT_EQ(qx::areas().frame.statusWord, 1);
  // The new item stands right after LINI B; END is not copied.
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "TITL     1", "LINI A", "LINI B",
                                                    "GSET H        3B", "GSET G        3A", "BOXL G"}));
  // Replacing G on B moves it behind B, in front of the box list.
  ASSERT_EQ(qx::dchange(girderLineOnB("G", "B")), 0);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "TITL     1", "LINI A", "LINI B",
                                                    "GSET G        3B", "GSET H        3B", "BOXL G"}));
}

// Lines set several at once (a GSET item of kind 0) keep their item together:
// a new item whose place is in front of them goes behind them, unless one of
// them refers to it.
TEST_F(StoreTest, NewItemGoesBehindLinesSetSeveralAtOnce) {
  const std::string several = card({{1, "GSET "}, {6, "G1"}, {15, "0"}, {16, "A"}});
  loadStore({"CONT", "LINI A", several, "GSET G2       0A", "END"});
  ASSERT_EQ(qx::dchange(girderLineOnB("H", "A")), 0);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "LINI A", "GSET G1       0A", "GSET G2       0A",
                                                    "GSET H        3A"}));
  loadStore({"CONT", "LINI A", several, "GSET G2       0H", "END"});
  EXPECT_EQ(qx::dchange(girderLineOnB("H", "A")), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "定義の順番に矛盾があります。");
  EXPECT_EQ(storeCards().size(), 5u);
}

// The delete of a line, with or without the output-range rewrite.
qx::StoreChange lineDelete(std::string name, bool rewriteOutputRanges) {
  qx::StoreChange change;
  change.routine = "putlini";
  change.deletes = true;
  change.rewriteOutputRanges = rewriteOutputRanges;
  change.defines = {pair(1, name)};
  return change;
}

struct RefusedCase {
  const char* what;
  qx::StoreChange change;
  std::string message;
};

TEST_F(StoreTest, RefusedChangesLeaveTheStoreAndStatusAsTheyWere) {
  qx::StoreChange undefinedBase = girderLineOnB("H", "NOPE");
  qx::StoreChange cycle = girderLineOnB("A", "G");  // A would refer to G, which is built on A
  qx::StoreChange deleteReferenced;
  deleteReferenced.routine = "putgset";
  deleteReferenced.deletes = true;
  deleteReferenced.defines = {pair(1, "G")};
  const std::vector<RefusedCase> cases = {
      {"a reference that nothing defines", undefinedBase, "定義の順番に矛盾があります。"},
      {"a definition that would stand behind its user", cycle, "定義の順番に矛盾があります。"},
      {"a delete of a name that a box fold list names", deleteReferenced,
       " ライン \"G    \"  は    クロス折れ    で参照されているので消せません。"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadStore(kOrderStore);
    qx::areas().frame.statusWord = 0;
    boxes_.clear();
    EXPECT_EQ(qx::dchange(c.change), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].utf8(), c.message);
    EXPECT_EQ(qx::areas().frame.statusWord, 0);
    EXPECT_EQ(storeCards().size(), kOrderStore.size());
  }
}

TEST_F(StoreTest, DeleteDropsTheDefiningItem) {
  loadStore(kOrderStore);
  ASSERT_EQ(qx::dchange(lineDelete("B", false)), 0);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "TITL     1", "LINI A", "GSET G        3A", "BOXL G"}));
}

// A store that does not end within the walk limit is refused, not cut short.
// Deleting the only item leaves an empty generation, not the cards that the
// reused generation file held two changes ago.
TEST_F(StoreTest, DeletingTheOnlyItemLeavesNothingStale) {
  loadStore({"LINI X", "END"});
  ASSERT_EQ(qx::dchange(lineDelete("X", true)), 0);  // the other generation now holds "LINI X"
  loadStore({"LINI Y", "END"});
  ASSERT_EQ(qx::dchange(lineDelete("Y", true)), 0);
  EXPECT_TRUE(storeCards().empty());
}

TEST_F(StoreTest, WalkLimitRefusesTheChange) {
  std::vector<std::string> cards = {"CONT", "LINI A"};
  for (int k = 0; k < qx::kStoreWalkLimit; ++k) cards.push_back("DBG");
  loadStore(cards);
  EXPECT_EQ(qx::dchange(girderLineOnB("H", "A")), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown()[0].utf8(), "警告 001 in dwhere");
  EXPECT_EQ(storeCards().size(), cards.size());
}


// Deleting a line with the output-range rewrite on: the selections of the
// current block lose the line with its title and table values and their
// reference line; a selection of another block is copied as it stands.
TEST_F(StoreTest, DeleteWithRewriteDropsTheLineFromOutputRanges) {
  loadStore({"CONT", "LINI A", "LINI B", "LPRT A    B", "LPRTWA", "@LTB2    3    5", "LPRTNA    TITLE OF A",
             "LPRTNB    TITLE OF B", "CPRT", "BRIG B1", "LPRT A", "END"});
  qx::useBlock("(@Z@)");
  qx::brigscopeon();
  ASSERT_EQ(qx::dchange(lineDelete("A", true)), 0);
  qx::brigscopeoff();
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "LINI B", "LPRT B", "@LTB2    5", "LPRTNB    TITLE OF B",
                                                    "CPRT", "BRIG B1", "LPRT A"}));
  EXPECT_FALSE(qx::areas().store.outputRangeRewrite);
  EXPECT_TRUE(boxes_.shown().empty());
}

// The output-range writer: 15 names a card, and nothing written that reads
// back as its default (a title equal to its name, table values 1 and 0).
TEST_F(StoreTest, OutputRangeWriterKeepsOnlyWhatDiffersFromTheDefaults) {
  std::string names16 = "LPRT ";
  for (int k = 1; k <= 15; ++k) names16 += "L" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "  ";
  loadStore({"LINI X", names16, "LPRT L16", "LPRTNL01  L01", "LPRTNL02  SECOND", "@LTB1    1    0    1", "CPRT",
             "END"});
  ASSERT_EQ(qx::dchange(lineDelete("X", true)), 0);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{names16.substr(0, 78), "LPRT L16", "LPRTNL02  SECOND", "CPRT"}));
}

// What a walk hands out for each item, and how far the window shows cards.
struct WalkedItem {
  int32_t category, kind, constructionKind;
  std::string name;
  int32_t first, end, readUpTo;
  std::vector<NamePair> references, definitions;
  bool operator==(const WalkedItem&) const = default;
};

std::vector<WalkedItem> walkAll() {
  std::vector<WalkedItem> items;
  qx::StoreItem item;
  for (int n = 0; n < 100; ++n) {
    qx::dread(item);
    items.push_back({item.category, item.kind, item.constructionKind, item.name, qx::itemFirstCard(),
                     qx::itemEndCard(), qx::areas().store.window.nextToRead, item.references, definedNames()});
    if (item.kind == qx::kKindEnd) break;
    qx::dskip();
  }
  qx::drewind();
  return items;
}

// A change that writes one card referring to line A and to the control data.
qx::StoreChange oneCardOnA(std::string name, std::string text) {
  qx::StoreChange change;
  change.routine = "putgset";
  change.defines = {pair(1, name)};
  change.references = {pair(3, ""), pair(1, "A")};
  change.writeItem = [text] { qx::dwritecard(text); };
  return change;
}

struct WalkStep {
  const char* what;
  qx::StoreChange change;
  int32_t result;
};

// The items a walk finds in a generation that a change wrote, most of them
// copied from the generation before, are those a walk of the same cards
// read afresh from the file finds: each change of the sequence is made
// once on the generations as they come and once with the generation read
// afresh before it, and after each the walks and cards are compared. The
// sequence puts, replaces (and so moves) and deletes items, is refused
// once, and brings an item up against cards that continue it where it
// stood before the end of the file or before an item that goes.
TEST_F(StoreTest, AChangedGenerationWalksAsTheSameCardsReadAfresh) {
  const std::string several = card({{1, "GSET "}, {6, "S1"}, {15, "0"}, {16, "A"}});
  const std::vector<std::string> start = {"CONT", "TITL     1", "LINI A", "LINI1", "LINI B",
                                          card({{1, "GSET "}, {6, "G1"}, {15, "3"}, {16, "A"}}),
                                          "LINI C", several, "BOXL G1", "END"};
  struct Sequence {
    std::vector<std::string> cards;
    std::vector<WalkStep> steps;
  };
  const std::vector<Sequence> sequences = {
      {start,
       {
           {"a new item after B", girderLineOnB("H", "B"), 0},
           {"G1 moved behind B", girderLineOnB("G1", "B"), 0},
           {"a reference nothing defines", girderLineOnB("K", "NOPE"), -1},
           {"C deleted: G1 now stands before a card that continues it", lineDelete("C", false), 0},
           {"a new item on A", girderLineOnB("K", "A"), 0},
           {"H deleted", lineDelete("H", false), 0},
           {"B deleted while G1 refers to it", lineDelete("B", false), -1},
           {"S2 set with the lines set at once", oneCardOnA("S2", "GSET S2       0A"), 0},
       }},
      // The last item stands at the end of the file (no END card): a card
      // written behind it continues it.
      {{"CONT", "LINI A", several},
       {
           {"S2 set with the lines set at once", oneCardOnA("S2", "GSET S2       0A"), 0},
           {"a new item on A", girderLineOnB("K", "A"), 0},
       }},
  };
  for (const Sequence& sequence : sequences) {
    const std::vector<WalkStep>& steps = sequence.steps;
    std::vector<std::vector<WalkedItem>> walks[2];
    std::vector<std::vector<std::string>> written[2];
    for (int afresh = 0; afresh < 2; ++afresh) {
      loadStore(sequence.cards);
      walkAll();
      for (const WalkStep& step : steps) {
        if (afresh == 1) loadStore(storeCards());
        EXPECT_EQ(qx::dchange(step.change), step.result) << step.what;
        walks[afresh].push_back(walkAll());
        written[afresh].push_back(storeCards());
      }
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
      SCOPED_TRACE(steps[k].what);
      EXPECT_EQ(written[0][k], written[1][k]);
      EXPECT_TRUE(walks[0][k] == walks[1][k]);
    }
  }
}

}  // namespace
