// Girder-line, cross-line and composition definitions and the renaming of
// lines and crosses through their exports: the cards they store, what they
// read back and what they refuse. The recalculation stands in as succeeding
// (or failing) here; the calculated results are tested with the steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/name_words.h"
#include "export_records.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/cards.h"

namespace {

namespace fs = std::filesystem;
using qxtest::CsetArgs;
using qxtest::GsetArgs;
using qxtest::name5;

using qxtest::trimmedCard;

std::vector<std::string> shownMessages(const qxtest::MessageRecorder& boxes) {
  std::vector<std::string> texts;
  for (const auto& b : boxes.shown()) texts.push_back(b.utf8());
  return texts;
}

// Lines L1-L3 (L1 with stations), crosses C1 and C2 on L1.
const std::vector<std::string> kBase = {
    "CONT",
    "TITL     1",
    "LINI L1",
    "LINI L2",
    "LINI L3",
    "STAL L1",
    trimmedCard({{1, "CSET "}, {6, "C1"}, {15, "1"}, {31, "L1"}}),
    trimmedCard({{1, "CSET "}, {6, "C2"}, {15, "1"}, {31, "L1"}, {41, "10."}}),
    "END",
};

class DefinitionsThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    loadStore(kBase);
  }
  // The cards of the store that the base does not hold, in store order.
  static std::vector<std::string> addedCards() {
    std::vector<std::string> cards = storeCards();
    for (const std::string& base : kBase) {
      const auto at = std::find(cards.begin(), cards.end(), base);
      if (at != cards.end()) cards.erase(at);
    }
    return cards;
  }
  static GsetArgs gset(const char* name, int32_t kind, int32_t count = 0) {
    GsetArgs g;
    GsetArgs::slot(g.names, 1, name);
    g.kind = kind;
    g.count = count;
    g.l1 = "L1   ";
    GsetArgs::slot(g.l2, 1, "L2");
    g.l3 = "L3   ";
    GsetArgs::slot(g.c1, 1, "C1");
    g.c2 = "C2   ";
    g.values[0] = 1.5;
    g.values[1] = -2.25;
    return g;
  }
};

TEST_F(DefinitionsThroughExports, CsetOfTwoPointsStoresItsCoordinatesOnTheCset1Card) {
  CsetArgs c;
  c.names.replace(0, 5, "X    ");
  c.kind = 21;
  c.l1 = "L1   ";
  c.values = {50.0, -10.0, 50.0, 10.0};
  PUTSTATUS(std::array<int32_t, 1>{0}.data());
  ASSERT_EQ(c.put(), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  // The header's value fields hold zeros; the four numbers go to CSET1.
  EXPECT_EQ(addedCards(), (std::vector<std::string>{
                              "CSET X       21               L1        0.0       0.0           0",
                              "CSET1     50.            -10.           50.            10.",
                          }));
  CsetArgs back;
  ASSERT_EQ(back.get("X"), 0);
  EXPECT_EQ(back.kind, 21);
  EXPECT_EQ(back.values, c.values);
}

TEST_F(DefinitionsThroughExports, EveryGsetKindComesBackAsItWasPut) {
  for (int32_t kind = 1; kind <= 15; ++kind) {
    loadStore(kBase);
    GsetArgs g = gset("G", kind);
    switch (kind) {
      case 8:
      case 10:  // three division lines
        g.count = 4;
        GsetArgs::slot(g.names, 2, "G2");
        GsetArgs::slot(g.names, 3, "G3");
        break;
      case 9:  // a packed angle of one sign
        g.values = std::vector<double>(QX_GSET_VALUES, 0.0);
        g.values[0] = -10, g.values[1] = -30, g.values[2] = 0;
        break;
      case 11:
        g.count = 4;  // two rows
        [[fallthrough]];
      case 12:
      case 14:
        if (kind != 11) g.count = kind == 14 ? 3 : 2;
        GsetArgs::slot(g.l2, 2, "L3");
        GsetArgs::slot(g.l2, 3, "L1");
        if (kind == 14) GsetArgs::slot(g.l2, 4, "L2");
        [[fallthrough]];
      case 13:
      case 15:
        if (kind == 13 || kind == 15) g.count = 2;
        GsetArgs::slot(g.c1, 2, "C2");
        GsetArgs::slot(g.c1, 3, "C1");
        if (kind == 14) GsetArgs::slot(g.c1, 4, "C2");
        if (kind == 12 || kind == 14 || kind == 15) {
          for (int v = 2; v < 2 + 2 * g.count; ++v) g.values[std::size_t(v)] = v * 0.5;
          if (kind == 15) g.values[3] = g.values[5] = 0.0;  // one value per row
        }
        break;
      default:
        break;
    }
    ASSERT_EQ(g.put(), 0) << kind;
    GsetArgs back;
    back.count = 1;  // ask for the rows
    ASSERT_EQ(back.get("G"), 0) << kind;
    EXPECT_EQ(back, g) << kind;

    // Through the data file, byte for byte.
    const fs::path dir = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const std::string first = (dir / ("gset-a-" + std::to_string(getpid()))).string();
    const std::string second = (dir / ("gset-b-" + std::to_string(getpid()))).string();
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    ASSERT_EQ(READFILE(first.c_str()), 0);
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(qxtest::fileBytes(first), qxtest::fileBytes(second)) << kind;
    fs::remove(first);
    fs::remove(second);
  }
}

TEST_F(DefinitionsThroughExports, EveryCsetKindComesBackAsItWasPut) {
  for (int32_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 22, 23, 24, 25, 26, 27}) {
    loadStore(kBase);
    CsetArgs c;
    c.names.replace(0, 5, "X    ");
    c.kind = kind;
    c.c1 = "C1   ", c.c2 = "C2   ", c.c3 = "C1   ", c.l1 = "L1   ", c.l2 = "L2   ";
    if (kind >= 21) c.c1 = c.c2 = c.c3 = "     ";
    c.values = {1.5, -2.25, 0.0, 0.0};
    if (kind >= 7 && kind <= 9) {
      c.count = 3;
      c.names.replace(5, 10, "X2   X3   ");
    }
    if (kind == 21) c.values = {50.0, -10.0, 50.0, 10.0};
    if (kind == 22 || kind == 23) c.values = {12.0, 3.5, 10.3015, 0.0};
    if (kind == 25 || kind == 26) c.values = {-10.0, -30.0, 0.0, 0.0};
    ASSERT_EQ(c.put(), 0) << kind;
    CsetArgs back;
    ASSERT_EQ(back.get("X"), 0) << kind;
    EXPECT_EQ(back, c) << kind;
  }
}

TEST_F(DefinitionsThroughExports, GsetRowCardsByKind) {
  struct Case {
    const char* what;
    int32_t kind, count;
    std::vector<std::string> cards;
  } cases[] = {
      {"kind 11 with count 0 or 2 writes no rows", 11, 0,
       {"GSET G       11L1   L2   L3   C1   C2   1.5       -2.25         0"}},
      {"kind 11 with count 2", 11, 2, {"GSET G       11L1   L2   L3   C1   C2   1.5       -2.25         2"}},
      {"kind 14 always writes three rows", 14, 0,
       {"GSET G       14L1   L2   L3   C1   C2   1.5       -2.25         0",
        "GSET                L3        C2        0.0       0.0", "GSET                L1        C1        0.0       0.0",
        "GSET                          C2        0.0       0.0"}},
      {"kind 13 rows hold crosses only", 13, 1,
       {"GSET G       13L1   L2   L3   C1   C2   1.5       -2.25         1", "GSET                          C2"}},
  };
  for (const Case& c : cases) {
    loadStore(kBase);
    GsetArgs g = gset("G", c.kind, c.count);
    GsetArgs::slot(g.l2, 2, "L3");
    GsetArgs::slot(g.l2, 3, "L1");
    GsetArgs::slot(g.c1, 2, "C2");
    GsetArgs::slot(g.c1, 3, "C1");
    GsetArgs::slot(g.c1, 4, "C2");
    ASSERT_EQ(g.put(), 0) << c.what;
    EXPECT_EQ(addedCards(), c.cards) << c.what;
  }
}

TEST_F(DefinitionsThroughExports, GsetRowsAreReadOnlyWhenAskedFor) {
  GsetArgs g = gset("G", 12, 2);
  GsetArgs::slot(g.l2, 2, "L3");
  GsetArgs::slot(g.c1, 2, "C2");
  ASSERT_EQ(g.put(), 0);
  GsetArgs back;
  GsetArgs::slot(back.l2, 2, "keep");
  ASSERT_EQ(back.get("G"), 0);
  EXPECT_EQ(back.l2.substr(5, 5), "keep ");  // the header only
  EXPECT_EQ(back.count, 2);
  back.count = 1;
  ASSERT_EQ(back.get("G"), 0);
  EXPECT_EQ(back.l2.substr(5, 5), "L3   ");
}

// The bend of a girder line (its start and end crosses in columns 66 to 75
// and its GSET1 card) is in no record: a store of the line by the same kind
// keeps it as the data file gave it, a store by another kind drops it.
TEST_F(DefinitionsThroughExports, GsetKeepsTheBendThatNoRecordCarries) {
  const std::string header = "GSET G        1L1   L2        C1   C2   1.5       -2.25         0C1   C2";
  const std::string bend = "GSET1    2         0    0    0";
  struct Case {
    const char* what;
    int32_t kind;
    std::vector<std::string> cards;
  } cases[] = {
      {"the same kind, another value", 1,
       {"GSET G        1L1   L2   L3   C1   C2   .75       -2.25         0C1   C2", bend}},
      {"another kind", 6, {"GSET G        6L1   L2   L3   C1   C2   .75       -2.25         0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cards = kBase;
    cards.insert(cards.end() - 1, {header, bend});
    loadStore(cards);
    GsetArgs g = gset("G", c.kind);
    g.values[0] = 0.75;
    ASSERT_EQ(g.put(), 0) << c.what;
    EXPECT_EQ(addedCards(), c.cards) << c.what;
  }
}

TEST_F(DefinitionsThroughExports, GetsOfNamesThatAreNoDefinitionOfTheirKind) {
  GsetArgs g;
  CsetArgs c;
  EXPECT_EQ(g.get("C1"), -1);  // a cross only
  EXPECT_EQ(g.get("NONE"), -1);
  EXPECT_EQ(c.get("L2"), -1);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(g.get("L1"), -1);  // an independent line
  EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{"ラインL1   は独立ラインです。"});
}

TEST_F(DefinitionsThroughExports, AnItemLargerThanTheRecordIsNotRead) {
  // A kind-8 group of 321 lines, one more than the names of the record hold.
  std::vector<std::string> cards = {"CONT", "TITL     1", "LINI L1", "LINI L2", "CSET C1", "CSET C2",
                                    trimmedCard({{1, "GSET "}, {6, "G"}, {15, "8"}, {16, "L1"}, {21, "L2"},
                                                 {31, "C1"}, {36, "C2"}, {61, "322"}})};
  for (int k = 2; k <= QX_GSET_NAME_SLOTS + 1; ++k) cards.push_back("GSET G" + std::to_string(k));
  cards.push_back("END");
  loadStore(cards);
  GsetArgs g;
  EXPECT_EQ(g.get("G"), -1);
  EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{"追加ライン取得できません。"});
  EXPECT_EQ(g.names.size(), std::size_t(5 * QX_GSET_NAME_SLOTS));
  EXPECT_EQ(storeCards(), cards);
}

TEST_F(DefinitionsThroughExports, CsetGetPassesOverACset1CardItHasNoUseFor) {
  loadStore({"CONT", "TITL     1", "LINI L1", trimmedCard({{1, "CSET "}, {6, "X"}, {15, "1"}, {31, "L1"}}),
             "CSET1     5.", "END"});
  CsetArgs c;
  ASSERT_EQ(c.get("X"), 0);
  EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{"横断ラインX    に不要なデータがありますが無視します。"});
  EXPECT_EQ(c.values[0], 0.0);
}

TEST_F(DefinitionsThroughExports, RefusalsLeaveTheStoreAsItWas) {
  // A kind-8 group G, G2, G3 of three lines.
  GsetArgs group = gset("G", 8, 4);
  GsetArgs::slot(group.names, 2, "G2");
  GsetArgs::slot(group.names, 3, "G3");
  ASSERT_EQ(group.put(), 0);
  const std::vector<std::string> stored = storeCards();

  // One line of the group alone, or two of its three lines: refused.
  GsetArgs one = gset("G2", 3);
  EXPECT_EQ(one.put(), -1);
  GsetArgs two = gset("G", 8, 3);
  GsetArgs::slot(two.names, 2, "G2");
  EXPECT_EQ(two.put(), -1);
  EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>(2, "複数同時設定データの一部を置換しようとしています。"));
  EXPECT_EQ(storeCards(), stored);

  // A count that needs more rows than the record holds.
  boxes_.clear();
  GsetArgs rows = gset("H", 13, QX_GSET_CROSS_SLOTS);
  EXPECT_EQ(rows.put(), -1);
  EXPECT_EQ(storeCards(), stored);
  // Counts whose values would pass 32 bits: refused like any count past the
  // record, without the values beyond the record being looked at.
  for (int32_t kind : {12, 13, 15}) {
    for (int32_t count : {1767145471, std::numeric_limits<int32_t>::max()}) {
      GsetArgs huge = gset("H", kind, count);
      EXPECT_EQ(huge.put(), -1) << kind << " " << count;
      EXPECT_EQ(storeCards(), stored);
    }
  }

  // A failing recalculation.
  qx::areas().store.calculationStandIn = [](int32_t, int32_t) { return -1; };
  EXPECT_EQ(gset("H", 3).put(), -1);
  EXPECT_EQ(storeCards(), stored);
}

// A count goes to columns 61-65 of the header. Before, a count past them
// was written as asterisks, which read as the blank count the item held, so
// the PUT returned 0 having stored nothing of it.
TEST_F(DefinitionsThroughExports, ACountIsStoredWhereItFitsAndRefusedWithItsBoundWhereNot) {
  std::vector<std::string> cards = kBase;
  cards.insert(cards.end() - 1, trimmedCard({{1, "GSET "}, {6, "H"}, {15, "3"}, {16, "L1"}, {41, "1.5"}}));
  loadStore(cards);
  const std::vector<std::string> before = storeCards();
  GsetArgs girder = gset("H", 3);
  CsetArgs cross;
  cross.names.replace(0, 5, "C2   ");
  cross.kind = 1;
  cross.l1 = "L1   ";
  cross.values[0] = 10.0;
  const struct {
    const char* what;
    int32_t* count;
    std::function<int32_t()> put;
  } cases[] = {{"a girder line", &girder.count, [&] { return girder.put(); }},
               {"a cross line", &cross.count, [&] { return cross.put(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t past : {100000, -10000}) {
      boxes_.clear();
      *c.count = past;
      EXPECT_EQ(c.put(), -1);
      EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{"分割数の範囲は-9999から99999までです。"});
      EXPECT_EQ(storeCards(), before);
    }
  }
  for (int32_t count : {99999, -9999}) {
    SCOPED_TRACE(count);
    boxes_.clear();
    girder.count = count;
    ASSERT_EQ(girder.put(), 0);
    cross.count = count;
    ASSERT_EQ(cross.put(), 0);
    EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{});
    GsetArgs girderBack;
    ASSERT_EQ(girderBack.get("H"), 0);
    EXPECT_EQ(girderBack.count, count);
    CsetArgs crossBack;
    ASSERT_EQ(crossBack.get("C2"), 0);
    EXPECT_EQ(crossBack.count, count);
  }
}

// Part of a group set at once, put again on a line B that stands behind the
// output range which lists it: the order text comes first, as the walk that
// would meet the group only follows the order checks.
TEST_F(DefinitionsThroughExports, OrderMessageBeforeThePartialReplaceMessage) {
  GsetArgs group = gset("G", 8, 4);
  GsetArgs::slot(group.names, 2, "G2");
  GsetArgs::slot(group.names, 3, "G3");
  ASSERT_EQ(group.put(), 0);
  CsetArgs crosses;
  crosses.names.replace(0, 10, "K    K2   ");
  crosses.kind = 1;
  crosses.count = 2;
  crosses.l1 = "L1   ";
  crosses.values[0] = 5.0;
  ASSERT_EQ(crosses.put(), 0);
  std::vector<std::string> cards = storeCards();
  cards.insert(cards.end() - 1, {"LPRT G2", "CPRT K2", "LINI B"});
  loadStore(cards);
  const std::vector<std::string> before = storeCards();

  GsetArgs line = gset("G2", 3);
  line.l1 = "B    ";
  CsetArgs cross;
  cross.names.replace(0, 5, "K2   ");
  cross.kind = 1;
  cross.l1 = "B    ";
  struct Case {
    const char* what;
    std::function<int32_t()> put;
  } cases[] = {{"a line of the group", [&] { return line.put(); }}, {"a cross of the group", [&] { return cross.put(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(c.put(), -1);
    EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{"定義の順番に矛盾があります。"});
    EXPECT_EQ(storeCards(), before);
  }
}

TEST_F(DefinitionsThroughExports, TheWholeGroupIsReplacedAndDeletedTogether) {
  GsetArgs group = gset("G", 8, 4);
  GsetArgs::slot(group.names, 2, "G2");
  GsetArgs::slot(group.names, 3, "G3");
  ASSERT_EQ(group.put(), 0);
  // The whole group and more replaces it.
  GsetArgs more = gset("G", 8, 5);
  GsetArgs::slot(more.names, 2, "G2");
  GsetArgs::slot(more.names, 3, "G3");
  GsetArgs::slot(more.names, 4, "G4");
  ASSERT_EQ(more.put(), 0);
  EXPECT_EQ(addedCards(), (std::vector<std::string>{"GSET G        8L1   L2   L3   C1   C2   1.5       -2.25         5",
                                                    "GSET G2", "GSET G3", "GSET G4"}));
  // Deleting one of its lines deletes the group.
  ASSERT_EQ(DELGSET("G3   "), 0);
  EXPECT_EQ(addedCards(), std::vector<std::string>{});
}

TEST_F(DefinitionsThroughExports, DeletesOfCrossesThatAreReferred) {
  loadStore({"CONT", "TITL     1", "LINI L1", trimmedCard({{1, "CSET "}, {6, "C1"}, {15, "1"}, {31, "L1"}}),
             trimmedCard({{1, "CSET "}, {6, "C2"}, {15, "6"}, {16, "C1"}, {41, "5."}}), "CPRT C1   C2", "END"});
  // C2 is built on C1.
  EXPECT_EQ(DELCSET("C1   "), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), " クロス \"C1   \"  は  クロス \"C2   \"  で参照されているので消せません。");
  // C2 goes, and with it its entry of the CPRT list.
  ASSERT_EQ(DELCSET("C2   "), 0);
  const std::vector<std::string> cards = storeCards();
  EXPECT_EQ(std::count(cards.begin(), cards.end(), "CPRT C1"), 1) << testing::PrintToString(cards);
}

// ---------------------------------------------------------------------------
// Compositions

TEST_F(DefinitionsThroughExports, CompositionsOfFourteenLinesToACard) {
  std::string names;
  for (int k = 1; k <= 20; ++k) names += name5(k % 3 == 0 ? "L3" : k % 2 == 0 ? "L2" : "L1");
  int32_t count = 15;
  ASSERT_EQ(PUTCMPS("K    ", names.data(), &count), 0);
  const std::vector<std::string> cards = addedCards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0], "CMPS K    " + names.substr(0, 67));  // trailing blanks cut
  EXPECT_EQ(cards[1], "          " + names.substr(70, 2));

  count = 20;
  ASSERT_EQ(PUTCMPS("K    ", names.data(), &count), 0);
  std::string back(5 * 100, ' ');
  int32_t backCount = -1;
  ASSERT_EQ(GETCMPS("K    ", back.data(), &backCount), 0);
  EXPECT_EQ(backCount, 20);
  EXPECT_EQ(back.substr(0, 100), names);

  // Count 0 removes it and writes nothing in its place.
  count = 0;
  ASSERT_EQ(PUTCMPS("K    ", names.data(), &count), 0);
  EXPECT_EQ(addedCards(), std::vector<std::string>{});
  EXPECT_EQ(GETCMPS("K    ", back.data(), &backCount), -1);
}

// A line of a definition of several lines that an output selection lists:
// deleting its composition reports the selection first, as the order checks
// come before the walk that meets the old definition.
TEST_F(DefinitionsThroughExports, CompositionDeleteReportsTheUserFirst) {
  GsetArgs group = gset("G", 8, 3);
  GsetArgs::slot(group.names, 2, "G2");
  ASSERT_EQ(group.put(), 0);
  std::vector<std::string> cards = storeCards();  // the end of the file stands for END
  cards.push_back("LPRT G2");
  loadStore(cards);
  boxes_.clear();
  EXPECT_EQ(DELCMPS("G2   "), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_NE(boxes_.shown()[0].utf8().find("で参照されているので消せません。"), std::string::npos)
      << boxes_.shown()[0].utf8();
  EXPECT_EQ(storeCards(), cards);
}

TEST_F(DefinitionsThroughExports, CompositionRefusals) {
  GsetArgs group = gset("G", 8, 3);
  GsetArgs::slot(group.names, 2, "G2");
  ASSERT_EQ(group.put(), 0);
  int32_t count = 2;
  EXPECT_EQ(PUTCMPS("G2   ", "L1   L2   ", &count), -1);
  EXPECT_EQ(shownMessages(boxes_),
            std::vector<std::string>{"ラインG2   は複数のラインを同時設定しているので置き換えできません。"});
  // A line of an independent-line item is replaced.
  ASSERT_EQ(PUTCMPS("L3   ", "L1   L2   ", &count), 0);
  // A composition that another definition uses, or a selection lists, is not deleted.
  loadStore({"CONT", "TITL     1", "LINI L1", "LINI L2", "CMPS K    L1   L2", "LPRT K", "END"});
  boxes_.clear();
  EXPECT_EQ(DELCMPS("K    "), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_NE(boxes_.shown()[0].utf8().find("で参照されているので消せません。"), std::string::npos);
  // More composing lines than maxen cannot be read.
  std::vector<std::string> cards = {"CONT", "TITL     1", "LINI L1"};
  const std::string fourteen(70, ' ');
  std::string many = "CMPS K    ";
  for (int k = 0; k < 14; ++k) many += "L1   ";
  cards.push_back(many);
  for (int c = 0; c < 7; ++c) cards.push_back("          " + many.substr(10));  // 8 x 14 = 112 > 100
  cards.push_back("END");
  loadStore(cards);
  boxes_.clear();
  std::string back(5 * 112, ' ');
  int32_t backCount = 0;
  EXPECT_EQ(GETCMPS("K    ", back.data(), &backCount), -1);
  EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{"被合成ラインの数が多すぎます。"});
}

// ---------------------------------------------------------------------------
// Renaming

class Renaming : public qxtest::StoreTest {
 protected:
  // The names the last calculation knows: lines L1, L2, G, K; crosses X, L1.
  static void knownNames() {
    qx::LibraryAreas& a = qx::areas();
    const char* lines[] = {"L1", "L2", "G", "K"};
    for (int i = 1; i <= 4; ++i) {
      const qx::NameWords w = qx::nameWords(lines[i - 1]);
      a.kernel.lines.lineName(1, i) = w.first;
      a.kernel.lines.lineName(2, i) = w.second;
    }
    a.kernel.lines.lineCount = 4;
    const char* crosses[] = {"X", "L1"};
    for (int k = 1; k <= 2; ++k) {
      const qx::NameWords w = qx::nameWords(crosses[k - 1]);
      a.engine.blockTable.crossName(1, k, 0) = w.first;
      a.engine.blockTable.crossName(2, k, 0) = w.second;
    }
    a.engine.blockTable.crossCount(0) = 2;
  }
  static int32_t rename(int32_t kind, const char* oldName, const char* newName) {
    return RENAMELINECROS(&kind, name5(oldName).c_str(), name5(newName).c_str());
  }
};

const std::vector<std::string> kNamed = {
    "CONT",
    "TITL     1",
    "LINI L1",
    "LINI L2",
    trimmedCard({{1, "GSET "}, {6, "G"}, {15, "3"}, {16, "L1"}, {41, "2."}}),
    trimmedCard({{1, "CSET "}, {6, "X"}, {15, "1"}, {31, "L1"}}),
    trimmedCard({{1, "CSET "}, {6, "L1"}, {15, "1"}, {31, "L2"}}),  // a cross named like the line
    "CMPS K    L2",
    "          L1",
    "LPRT L1   L2",
    trimmedCard({{1, "PATN1"}, {11, "LINE"}, {16, "L1"}, {31, "CROS"}, {36, "L1"}}),
    "HANC",
    "HANC3L1",
    "     L1",  // after HANC3: no names
    "END",
};

TEST_F(Renaming, ALineTakesItsNewNameInEveryLineFieldAndNowhereElse) {
  loadStore(kNamed);
  knownNames();
  PUTSTATUS(std::array<int32_t, 1>{0}.data());
  ASSERT_EQ(rename(1, "L1", "L9"), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  const std::vector<std::string> expected = {
      "CONT",
      "TITL     1",
      "LINI L9",
      "LINI L2",
      trimmedCard({{1, "GSET "}, {6, "G"}, {15, "3"}, {16, "L9"}, {41, "2."}}),
      trimmedCard({{1, "CSET "}, {6, "X"}, {15, "1"}, {31, "L9"}}),
      trimmedCard({{1, "CSET "}, {6, "L1"}, {15, "1"}, {31, "L2"}}),
      "CMPS K    L2",
      "          L9",
      "LPRT L9   L2",
      trimmedCard({{1, "PATN1"}, {11, "LINE"}, {16, "L9"}, {31, "CROS"}, {36, "L1"}}),
      "HANC",
      "HANC3L9",
      "     L1",
  };
  EXPECT_EQ(storeCards(), expected);
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(Renaming, ACrossTakesItsNewNameInCrossFieldsOnly) {
  loadStore(kNamed);
  knownNames();
  ASSERT_EQ(rename(2, "L1", "Y"), 0);
  const std::vector<std::string> cards = storeCards();
  EXPECT_EQ(cards[6], trimmedCard({{1, "CSET "}, {6, "Y"}, {15, "1"}, {31, "L2"}}));
  EXPECT_EQ(cards[10], trimmedCard({{1, "PATN1"}, {11, "LINE"}, {16, "L1"}, {31, "CROS"}, {36, "Y"}}));
  EXPECT_EQ(cards[2], "LINI L1");
}

TEST_F(Renaming, Refusals) {
  const std::vector<std::string> unknownAfterLini = {"CONT", "TITL     1", "LINI L1", "     L1", "LINI L2", "END"};
  const std::vector<std::string> otherBlock = {"CONT", "TITL     1", "LINI L1", "LINI L2", "BRIG B1",
                                               trimmedCard({{1, "GSET "}, {6, "H"}, {15, "3"}, {16, "L1"}}), "END"};
  const struct {
    const char* what;
    std::vector<std::string> store;
    int32_t kind;
    const char *from, *to;
    int32_t result;
    const char* message;
  } cases[] = {
      {"an unknown kind", kNamed, 3, "L1", "L9", -1, "名称 L1    は定義されておりません"},
      {"an old name not known", kNamed, 1, "L7", "L9", -1, "名称 L7    は定義されておりません"},
      {"a new name that exists", kNamed, 1, "L2", "G", -2, "名称 G     は既に存在します。"},
      {"a new name defined in another block", otherBlock, 1, "L2", "H", -2, "名称 H     は既に存在します。"},
      {"a blank-tag card after a LINI card", unknownAfterLini, 1, "L1", "L9", -3,
       "フォーマットの不明なデータがあります"},
  };
  for (const auto& c : cases) {
    loadStore(c.store);
    knownNames();
    boxes_.clear();
    EXPECT_EQ(rename(c.kind, c.from, c.to), c.result) << c.what;
    EXPECT_EQ(shownMessages(boxes_), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(storeCards(), c.store) << c.what;
  }
}

// While the heights editor holds the lock, its working set is what its
// store will write: a line it names keeps its name (refused as a delete of
// a referred line is), other lines are renamed, and after the unlock the
// rename goes through and the heights item follows.
TEST_F(Renaming, ALineTheLockedHeightsNameIsRenamedOnlyAfterTheUnlock) {
  const std::vector<std::string> withHeights = {
      "CONT", "TITL     1", "LINI L1", "LINI L2", "VGRD L1          2.0      -1.5",
      "VGRD1    0        0.    40.000        0.", "END"};
  loadStore(withHeights);
  knownNames();
  ASSERT_EQ(LOCKVGCG(), 0);
  ASSERT_EQ(GETALLVGCG(), 0);
  boxes_.clear();
  EXPECT_EQ(rename(1, "L1", "L9"), -1);
  EXPECT_EQ(shownMessages(boxes_),
            std::vector<std::string>{" ライン \"L1   \"  は    高さの設定    で参照されているので名前を変更できません。"});
  EXPECT_EQ(storeCards(), withHeights);
  boxes_.clear();
  EXPECT_EQ(rename(1, "L2", "L8"), 0);
  EXPECT_TRUE(boxes_.shown().empty());
  ASSERT_EQ(UNLOCKVGCG(), 0);
  EXPECT_EQ(rename(1, "L1", "L9"), 0);
  const std::vector<std::string> cards = storeCards();
  EXPECT_NE(std::find(cards.begin(), cards.end(), "VGRD L9          2.0      -1.5"), cards.end());
}

TEST_F(Renaming, ABlankTagCardAfterABlockCardIsCopiedUnchanged) {
  loadStore({"CONT", "TITL     1", "LINI L1", "BRIG B1", "          L1", "LPRT L1", "END"});
  knownNames();
  ASSERT_EQ(rename(1, "L1", "L9"), 0);
  EXPECT_EQ(storeCards(),
            (std::vector<std::string>{"CONT", "TITL     1", "LINI L9", "BRIG B1", "          L1", "LPRT L9"}));
}

TEST_F(Renaming, AFailedRecalculationLeavesTheStore) {
  loadStore(kNamed);
  knownNames();
  qx::areas().store.calculationStandIn = [](int32_t, int32_t) { return -1; };
  EXPECT_EQ(rename(1, "L1", "L9"), -1);
  EXPECT_EQ(storeCards(), kNamed);
}

}  // namespace
