// A bent girder line is several GSET items of one name, each followed by its
// GSET1 card. tests/data/bent_girder_line.qxa has GB of two elements: 1 by
// 交点を結ぶ from MAIN at C0 to G1 (MAIN + 3.5) at C2, 2 by 基準ラインに平行
// from G1 at C2 parallel to K1 (rising 1 in 10) up to C4. X4 crosses
// element 2 at x 300: y = 3.5 + 0.1 * (300 - 150) = 18.5.
//
// A PUT of one element (through PUTGSETELEMENT, and through PUTGSET for
// element 1) replaces that element's item alone, in its place, with its GSET1
// card; every other element keeps its cards byte for byte; the save reads
// back to the same in a library started afresh, and the calculation puts the
// crossing with X4 where the elements say.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "export_records.h"
#include "saved_data_set_test.h"
#include "support/text_lines.h"
#include "qx420.h"

namespace {

using qxtest::GsetArgs;
using qxtest::name5;
using qxtest::textLines;

const std::string kBentFixture = std::string(QX_TEST_DATA) + "/bent_girder_line.qxa";

// The cards of the fixture's line GB, as the file has them.
const std::string kElement1 = "GSET GB       6MAIN G1        C0   C2";
const std::string kElement1K = "GSET1    1         0    0    0";
const std::string kElement2 = "GSET GB       7G1   K1        C2                                 C2   C4";
const std::string kElement2K = "GSET1    2         0    0    0";
const std::string kCrossC3 = "CSET C3      21               MAIN";
const std::string kCrossC3Points = "CSET1     250.           -30.           250.           30.";

// The save's cards from G1's item up to the end of the data set.
std::vector<std::string> girderCards(const std::string& saved) {
  std::vector<std::string> cards;
  bool in = false;
  for (const std::string& line : textLines(saved)) {
    if (line.rfind("GSET G1", 0) == 0) in = true;
    if (in && line.rfind("GSET", 0) != 0 && line.rfind("CSET", 0) != 0) break;
    if (in) cards.push_back(line);
  }
  return cards;
}

// One PUT of an element: the change of the record as GETGSETELEMENT gave it,
// the result, the box, the cards after G1's, and the crossing of GB with X4.
struct BentCase {
  const char* what;
  int32_t element;
  bool throughPutgset;  // PUTGSET (element 1) instead of PUTGSETELEMENT
  std::function<void(GsetArgs&)> change;
  int32_t result;
  std::string box;
  std::vector<std::string> cards;
  double x4Y;
};

std::vector<BentCase> bentCases() {
  const std::string g1 = "GSET G1       3MAIN                     3.5";
  const std::vector<std::string> asFile = {g1, kElement1, kElement1K, kElement2, kElement2K, kCrossC3, kCrossC3Points};
  return {
      {"element 1 unchanged", 1, false, [](GsetArgs&) {}, 0, "", asFile, 18.5},
      {"element 2 unchanged", 2, false, [](GsetArgs&) {}, 0, "", asFile, 18.5},
      // Element 1 from C1 instead of C0: element 2 and the crossing stay.
      {"element 1 from C1", 1, false, [](GsetArgs& g) { GsetArgs::slot(g.c1, 1, "C1"); }, 0, "",
       {g1, "GSET GB       6MAIN G1        C1   C2", kElement1K, kElement2, kElement2K, kCrossC3, kCrossC3Points}, 18.5},
      {"element 1 from C1 through PUTGSET", 1, true, [](GsetArgs& g) { GsetArgs::slot(g.c1, 1, "C1"); }, 0, "",
       {g1, "GSET GB       6MAIN G1        C1   C2", kElement1K, kElement2, kElement2K, kCrossC3, kCrossC3Points}, 18.5},
      // Element 2 parallel to MAIN: it runs on at G1's 3.5.
      {"element 2 parallel to MAIN", 2, false, [](GsetArgs& g) { GsetArgs::slot(g.l2, 1, "MAIN"); }, 0, "",
       {g1, kElement1, kElement1K, "GSET GB       7G1   MAIN      C2                                 C2   C4",
        kElement2K, kCrossC3, kCrossC3Points},
       3.5},
      // Element 2 by 交点を結ぶ from G1 at C2 to K1 at C4 (y 15): its GSET1
      // card and its start and end crosses stay. At x 300: 3.5 + 11.5 * 150 / 200.
      {"element 2 by another kind", 2, false,
       [](GsetArgs& g) {
         g.kind = 6;
         GsetArgs::slot(g.c2, 1, "C4");
       },
       0, "",
       {g1, kElement1, kElement1K, "GSET GB       6G1   K1        C2   C4                            C2   C4",
        kElement2K, kCrossC3, kCrossC3Points},
       3.5 + 11.5 * 150.0 / 200.0},
      // Element 2 starting at C3, defined behind it: it moves behind C3
      // with its GSET1 card. From (250, 3.5) parallel to K1: 3.5 + 5 at x 300.
      {"element 2 from C3", 2, false, [](GsetArgs& g) { GsetArgs::slot(g.c1, 1, "C3"); }, 0, "",
       {g1, kElement1, kElement1K, kCrossC3, kCrossC3Points,
        "GSET GB       7G1   K1        C3                                 C2   C4", kElement2K},
       8.5},
      // Element 1 cannot move behind element 2.
      {"element 1 to C3", 1, false, [](GsetArgs& g) { GsetArgs::slot(g.c2, 1, "C3"); }, -1,
       "ライン GB の要素 1 が参照する名前は要素 2 より後で定義されています。要素の順番が変わるので設定できません。",
       asFile, 18.5},
      {"element 3", 3, false, [](GsetArgs&) {}, -1, "ライン GB に要素 3 はありません。", asFile, 18.5},
      {"a delete of element 2", 2, false, [](GsetArgs& g) { g.kind = -1; }, -1,
       "折れ線の要素は１つずつ削除できません。ライン GB の削除で全要素を削除します。", asFile, 18.5},
  };
}

class BentGirderThroughExports : public qxtest::SavedDataSetTest {
 protected:
  BentGirderThroughExports() : SavedDataSetTest("bent-girder") {}
  // The y of GB's crossing with X4 in the plan's own axes.
  double x4Crossing() {
    int32_t sign = 0, switches = 3;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    const std::string lip = (dir_ / "plan.lip").string();
    EXPECT_EQ(WRITEFILELIP(lip.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
    double x = 0, y = 0, direction = 0, length = 0;
    EXPECT_EQ(POINTLIP("GB   ", "X4   ", &x, &y, &direction, &length), 0);
    EXPECT_NEAR(x, 300.0, 1e-6);
    return y;
  }
  static int32_t getElement(int32_t element, GsetArgs& g) {
    return GETGSETELEMENT(&element, "GB   ", g.names.data(), &g.kind, g.l1.data(), g.l2.data(), g.l3.data(),
                          g.c1.data(), g.c2.data(), g.values.data(), &g.count);
  }
  static int32_t putElement(int32_t element, GsetArgs& g) { return g.putElement(element); }
};

TEST_F(BentGirderThroughExports, ListsEachElementWithItsNumberAndKind) {
  ASSERT_EQ(READFILE(kBentFixture.c_str()), 0);
  int32_t room = 4, count = 0, numbers[4] = {}, kinds[4] = {};
  ASSERT_EQ(GETGSETELEMENTS("GB   ", &room, &count, numbers, kinds), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(numbers[1], 2);
  EXPECT_EQ(kinds[0], 6);
  EXPECT_EQ(kinds[1], 7);
  // An ordinary line: one element without GSET1 card; a cross: none.
  ASSERT_EQ(GETGSETELEMENTS("G1   ", &room, &count, numbers, kinds), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(kinds[0], 3);
  EXPECT_EQ(GETGSETELEMENTS("X4   ", &room, &count, numbers, kinds), -1);

  GsetArgs first, second, byGetgset;
  ASSERT_EQ(getElement(1, first), 0);
  ASSERT_EQ(getElement(2, second), 0);
  ASSERT_EQ(byGetgset.get("GB"), 0);
  EXPECT_EQ(byGetgset, first);
  EXPECT_EQ(second.kind, 7);
  EXPECT_EQ(second.l1.substr(0, 5), "G1   ");
  EXPECT_EQ(second.l2.substr(0, 5), "K1   ");
  EXPECT_EQ(second.c1.substr(0, 5), "C2   ");
  GsetArgs none;
  EXPECT_EQ(getElement(3, none), -1);
}

// The crosses an element runs between: those of columns 66-75 of its card,
// or its C1 and C2 where they are blank.
TEST_F(BentGirderThroughExports, NamesTheCrossesEachElementRunsBetween) {
  ASSERT_EQ(READFILE(kBentFixture.c_str()), 0);
  const struct {
    const char* line;
    int32_t element;
    int32_t result;
    std::string start, end;
  } cases[] = {{"GB   ", 1, 0, "C0   ", "C2   "},  // blank: C1 and C2
               {"GB   ", 2, 0, "C2   ", "C4   "},  // its own, C4 on no box
               {"GB   ", 3, -1, "?????", "?????"},
               {"GB   ", 0, -1, "?????", "?????"},
               {"X4   ", 1, -1, "?????", "?????"}};
  for (const auto& c : cases) {
    char start[5], end[5];
    std::fill(std::begin(start), std::end(start), '?');
    std::fill(std::begin(end), std::end(end), '?');
    EXPECT_EQ(GETGSETELEMENTCROSSES(&c.element, c.line, start, end), c.result) << c.line << c.element;
    EXPECT_EQ(std::string(start, 5), c.start) << c.line << c.element;
    EXPECT_EQ(std::string(end, 5), c.end) << c.line << c.element;
  }
}

TEST_F(BentGirderThroughExports, APutOfOneElementKeepsEveryOther) {
  ASSERT_EQ(READFILE(kBentFixture.c_str()), 0);
  const std::string asRead = saved("as-read.qxa");
  EXPECT_NEAR(x4Crossing(), 18.5, 1e-6);
  for (const BentCase& c : bentCases()) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    ASSERT_EQ(READFILE(kBentFixture.c_str()), 0);
    GsetArgs g;
    ASSERT_EQ(getElement(c.element > 2 ? 2 : c.element, g), 0);
    c.change(g);
    const int32_t result = c.throughPutgset ? g.put() : putElement(c.element, g);
    EXPECT_EQ(result, c.result);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
    } else {
      ASSERT_EQ(boxes_.shown().size(), 1u);
      EXPECT_EQ(boxes_.shown().front().utf8(), c.box);
    }
    const std::string after = saved("after.qxa");
    EXPECT_EQ(girderCards(after), c.cards);
    if (c.result != 0) EXPECT_EQ(after, asRead);  // refused: nothing stored
    EXPECT_NEAR(x4Crossing(), c.x4Y, 1e-6);

    // Read afresh: the same save, the same element, the same crossing.
    restart();
    const std::string path = (dir_ / "after.qxa").string();
    ASSERT_EQ(READFILE(path.c_str()), 0);
    EXPECT_EQ(saved("again.qxa"), after);
    if (c.result == 0) {
      GsetArgs again;
      ASSERT_EQ(getElement(c.element, again), 0);
      EXPECT_EQ(again, g);
    }
    EXPECT_NEAR(x4Crossing(), c.x4Y, 1e-6);
  }
}

// A delete and a rename take every element of the line.
TEST_F(BentGirderThroughExports, DeleteAndRenameTakeEveryElement) {
  ASSERT_EQ(READFILE(kBentFixture.c_str()), 0);
  const int32_t line = 1;
  ASSERT_EQ(RENAMELINECROS(&line, "GB   ", "GZ   "), 0);
  std::vector<std::string> cards = girderCards(saved("renamed.qxa"));
  ASSERT_EQ(cards.size(), 7u);
  EXPECT_EQ(cards[1], "GSET GZ       6MAIN G1        C0   C2");
  EXPECT_EQ(cards[2], kElement1K);
  EXPECT_EQ(cards[3], "GSET GZ       7G1   K1        C2                                 C2   C4");
  EXPECT_EQ(cards[4], kElement2K);
  ASSERT_EQ(DELGSET("GZ   "), 0);
  cards = girderCards(saved("deleted.qxa"));
  EXPECT_EQ(cards, (std::vector<std::string>{"GSET G1       3MAIN                     3.5", kCrossC3, kCrossC3Points}));
}

}  // namespace
