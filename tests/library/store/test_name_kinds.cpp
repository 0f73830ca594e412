// Kinds of the store items that define names: GETKIND and GETALLKIND.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "qx420.h"
#include "store/name_queries.h"
#include "store_fixture.h"
#include "support/cards.h"

namespace {

using qxtest::StoreTest;

using qxtest::card;

// Items: 1 CONT, 2 LINI A, 3 LINI B, 4 GSET G (kind 3 on A), 5 CSET X (kind
// 23 on line A), 6 CSET B: a cross named like line B.
const std::vector<std::string> kStore = {
    "CONT",
    "TITL     1",
    "LINI A",
    "LINI B",
    card({{1, "GSET "}, {6, "G"}, {15, "3"}, {16, "A"}}),
    card({{1, "CSET "}, {6, "X"}, {14, "23"}, {31, "A"}}),
    card({{1, "CSET "}, {6, "B"}, {15, "1"}, {31, "A"}}),
    "END",
};

TEST_F(StoreTest, GetkindGivesTheDefiningItem) {
  loadStore(kStore);
  struct Case {
    const char* name;
    int32_t result, lineOrCross, itemKind, subKind;
  } cases[] = {
      {"A    ", 0, 1, 3, 0},    // LINI: independent line
      {"G    ", 0, 1, 21, 3},   // GSET kind 3
      {"X    ", 0, 2, 22, 23},  // a kind-23 cross
      {"B    ", 0, 1, 3, 0},    // a line first in store order
      {"Z    ", -1, 7, 7, 7},   // not found: outputs untouched
  };
  for (const Case& c : cases) {
    int32_t lineOrCross = 7, itemKind = 7, subKind = 7;
    EXPECT_EQ(GETKIND(c.name, &lineOrCross, &itemKind, &subKind), c.result) << c.name;
    EXPECT_EQ(lineOrCross, c.lineOrCross) << c.name;
    EXPECT_EQ(itemKind, c.itemKind) << c.name;
    EXPECT_EQ(subKind, c.subKind) << c.name;
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(StoreTest, GetallkindListsTheDefinedNamesByMask) {
  loadStore(kStore);
  struct Case {
    int32_t mask;
    std::string names;
    std::vector<int32_t> positions, nameKinds;
  } cases[] = {
      {1, "A    B    G    ", {2, 3, 4}, {1, 1, 1}},
      {2, "X    B    ", {5, 6}, {2, 2}},
      {3, "A    B    G    X    B    ", {2, 3, 4, 5, 6}, {1, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    char names[320 * 5];
    int32_t positions[320], nameKinds[320], itemKinds[320], subKinds[320];
    int32_t mask = c.mask, capacity = 320, count = -1;
    EXPECT_EQ(GETALLKIND(&mask, names, positions, nameKinds, itemKinds, subKinds, &capacity, &count), 0);
    ASSERT_EQ(count, int32_t(c.positions.size())) << c.mask;
    EXPECT_EQ(std::string(names, std::size_t(count) * 5), c.names) << c.mask;
    EXPECT_EQ(std::vector<int32_t>(positions, positions + count), c.positions) << c.mask;
    EXPECT_EQ(std::vector<int32_t>(nameKinds, nameKinds + count), c.nameKinds) << c.mask;
  }
}

TEST_F(StoreTest, GetallkindBeyondItsCapacityFails) {
  loadStore({"CONT", "TITL     1", "LINI A", "END"});
  char names[5];
  int32_t positions[1], nameKinds[1], itemKinds[1], subKinds[1];
  int32_t mask = 1, capacity = 0, count = -1;
  EXPECT_EQ(GETALLKIND(&mask, names, positions, nameKinds, itemKinds, subKinds, &capacity, &count), -1);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "getallkindでエラー");
}

}  // namespace
