// The "LIIP " item of the record store: the cards PUTLIIP writes for each
// kind of row, what GETLIIP reads back, and the refusals that leave the store
// as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ip_lines.h"
#include "store_fixture.h"

namespace {

// One row as a short literal; rowsOf spreads such rows over the parallel arrays of qx::IpRows. An
// empty name stands for a row without an IP of its own, as the third row of
// CompoundCurveOnRowsWithoutIps.
struct Row {
  const char* name;
  double x, y;
  int32_t code;
  double R, a1, a2, angle;
};

// Builds both the rows handed to PUTLIIP and the rows expected from GETLIIP, so the two sides have
// the same padding and array layout and the arrays can be compared whole.
qx::IpRows rowsOf(const std::vector<Row>& rows) {
  qx::IpRows r;
  r.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Names are exactly five characters. Adding five blanks before cutting makes this hold for
    // short and empty names too: "A" becomes "A" and four blanks, "" becomes five blanks.
    r.names[i] = (std::string(rows[i].name) + "     ").substr(0, 5);
    r.x[i] = rows[i].x, r.y[i] = rows[i].y, r.codes[i] = rows[i].code, r.radius[i] = rows[i].R;
    r.parameter1[i] = rows[i].a1, r.parameter2[i] = rows[i].a2, r.angle[i] = rows[i].angle;
  }
  return r;
}

// The rows going in and coming back are kept apart because the store does not keep everything. In
// CircleOnlyKeepsNoFamily, code 251 with radius 300 and parameters 40 and 40 leaves just the
// radius on the LIIP2 card, and reads back as code 1 with both parameters 0.
struct ItemCase {
  const char* name;
  std::vector<Row> rows;
  std::vector<std::string> cards;  // the item after its header card
  std::vector<Row> back;           // what GETLIIP gives
};

// Cards with a column ruler:
//   ....5...10...15...20...25...30...35...40...45...50...55...60...65...70...75
const ItemCase kItemCases[] = {
    {"NoCurveAtTheMiddleRow",
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 0, 0, 0, 0, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}},
     {"LIIP1A    0.0            0.0",
      "LIIP1B    100.           0.0",
      "LIIP1C    100.           100."},
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 0, 0, 0, 0, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}}},
    {"CircleOnlyKeepsNoFamily",
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 251, 300, 40, 40, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}},
     {"LIIP1A    0.0            0.0",
      "LIIP1B    100.           0.0",
      "LIIP2     300.",
      "LIIP1C    100.           100."},
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 1, 300, 0, 0, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}}},
    {"SymmetricRowStoresItsFirstParameterTwice",
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 202, 300, 40, 55, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}},
     {"LIIP1A    0.0            0.0",
      "LIIP1B    100.           0.0",
      "LIIP2     300.           40.            40.                           CUB",
      "LIIP1C    100.           100."},
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 202, 300, 40, 40, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}}},
    {"CompoundCurveOnRowsWithoutIps",
     {{"A", 0, 0, 0, 0, 0, 0, 0},
      {"B", 100, 0, 204, 300, 40, 50, 20.3},
      {"", 0, 0, 6, 200, 0, 60, 40.1},
      {"C", 100, 100, 0, 0, 0, 0, 0}},
     {"LIIP1A    0.0            0.0",
      "LIIP1B    100.           0.0",
      "LIIP2     300.           40.            50.                           CUB",
      "LIIP3     200.           60.            20.3      40.1",
      "LIIP1C    100.           100."},
     {{"A", 0, 0, 0, 0, 0, 0, 0},
      {"B", 100, 0, 204, 300, 40, 50, 20.3},
      {"", 0, 0, 6, 200, 0, 60, 40.1},
      {"C", 100, 100, 0, 0, 0, 0, 0}}},
    {"CompoundCurveThroughTheNextIp",
     {{"A", 0, 0, 0, 0, 0, 0, 0},
      {"B", 100, 0, 5, 300, 40, 50, 0},
      {"C", 200, 50, 7, 200, 0, 60, 0},
      {"D", 300, 300, 0, 0, 0, 0, 0}},
     {"LIIP1A    0.0            0.0",
      "LIIP1B    100.           0.0",
      "LIIP2     300.           40.            50.",
      "LIIP1C    200.           50.",
      "LIIP3     200.           60.",
      "LIIP1D    300.           300."},
     {{"A", 0, 0, 0, 0, 0, 0, 0},
      {"B", 100, 0, 5, 300, 40, 50, 0},
      {"C", 200, 50, 7, 200, 0, 60, 0},
      {"D", 300, 300, 0, 0, 0, 0, 0}}},
    {"FirstAndLastRowsCarryNoCurve",
     {{"A", 0, 0, 3, 300, 40, 50, 0}, {"B", 100, 0, 0, 0, 0, 0, 0}, {"C", 100, 100, 1, 300, 0, 0, 0}},
     {"LIIP1A    0.0            0.0",
      "LIIP1B    100.           0.0",
      "LIIP1C    100.           100."},
     {{"A", 0, 0, 0, 0, 0, 0, 0}, {"B", 100, 0, 0, 0, 0, 0, 0}, {"C", 100, 100, 0, 0, 0, 0, 0}}},
};

class IpLineItems : public qxtest::StoreTest {
 protected:
  // The base set-up comes first, then a store with no items besides CONT and END. A test that
  // needs other cards calls loadStore again, which replaces these.
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    loadStore({"CONT", "END"});
  }
};

TEST_F(IpLineItems, RowsAreWrittenAsTheirCardsAndReadBack) {
  for (const ItemCase& c : kItemCases) {
    SCOPED_TRACE(c.name);
    // Without a fresh store, the item IPL of the previous case would still be there when this case
    // writes its own under the same name.
    loadStore({"CONT", "END"});
    ASSERT_EQ(qx::PUTLIIP("IPL  ", rowsOf(c.rows), int32_t(c.rows.size())), 0);
    // storeCards leaves out the END card and gives cards without trailing blanks, so the header is
    // "LIIP IPL" although the name passed has five characters.
    std::vector<std::string> expected = {"CONT", "LIIP IPL"};
    expected.insert(expected.end(), c.cards.begin(), c.cards.end());
    EXPECT_EQ(storeCards(), expected);
    qx::IpRows back;
    int32_t n = 0;
    ASSERT_EQ(qx::GETLIIP("IPL  ", back, n), 0);
    ASSERT_EQ(n, int32_t(c.back.size()));
    const qx::IpRows want = rowsOf(c.back);
    EXPECT_EQ(back.names, want.names);
    EXPECT_EQ(back.x, want.x);
    EXPECT_EQ(back.y, want.y);
    EXPECT_EQ(back.codes, want.codes);
    EXPECT_EQ(back.radius, want.radius);
    EXPECT_EQ(back.parameter1, want.parameter1);
    EXPECT_EQ(back.parameter2, want.parameter2);
    // Angles such as 20.3 and 40.1 have no exact binary form, so they get a small tolerance. The
    // other numbers in the cases are whole and are compared exactly.
    for (std::size_t i = 0; i < back.angle.size(); ++i) EXPECT_NEAR(back.angle[i], want.angle[i], 1e-12) << i;
  }
}

// The two directions refuse differently: reading a LIIP3 card that has no LIIP2 before it returns
// -1 without a message, while writing such a row returns -1 with one and leaves the cards as they
// were.
TEST_F(IpLineItems, ContinuationWithoutAnIpIsNeitherReadNorWritten) {
  loadStore({"CONT", "LIIP IPL", "LIIP1A    0.             0.", "LIIP3     200.           60.", "END"});
  qx::IpRows back;
  int32_t n = 0;
  EXPECT_EQ(qx::GETLIIP("IPL  ", back, n), -1);
  EXPECT_TRUE(boxes_.shown().empty());
  // Row 1 cannot continue a curve of an IP before it.
  loadStore({"CONT", "END"});
  const auto before = storeCards();
  // Code 7 is accepted at C in CompoundCurveThroughTheNextIp, where row B starts the curve. Here
  // it stands in the first row, so there is nothing to continue. A code 3 in the first row is not
  // refused but dropped, as FirstAndLastRowsCarryNoCurve shows.
  EXPECT_EQ(qx::PUTLIIP("IPL  ", rowsOf({{"A", 0, 0, 7, 200, 0, 60, 0}, {"B", 100, 0, 0, 0, 0, 0, 0}}), 2), -1);
  EXPECT_EQ(storeCards(), before);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "複合曲線の前にIPがありません。");
}

// The name exists, but as a LINI item, so the caller is told which kind of line it is. The message
// carries the name with its padding. A name that is not in the store gives the same -1.
TEST_F(IpLineItems, ALineOfAnotherKindIsNotRead) {
  loadStore({"CONT", "LINI IPL  0.             0.             0.", "LINI1     100.           0.", "END"});
  qx::IpRows back;
  int32_t n = 0;
  EXPECT_EQ(qx::GETLIIP("IPL  ", back, n), -1);
  // Counted before the second call, so this one message belongs to the LINI line. The assertion
  // also guards the index below.
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "ラインIPL  は独立ラインです。");
  EXPECT_EQ(qx::GETLIIP("NONE ", back, n), -1);
}

}  // namespace
