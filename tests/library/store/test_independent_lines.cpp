// Independent lines through their exports: the "LINI " item as one byte
// record, as six loose arrays, and the lines a definition refers to.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qx420.h"
#include "base/fixcol.h"
#include "store/independent_lines.h"
#include "store_fixture.h"

namespace {

using qx::LiniTpRecord;

// The smallest store the tests begin with, holding control data and the end card but no line item.
// Any "LINI" card found after loading it therefore comes from a put, and index 2 is the first
// place behind the control data.
const std::vector<std::string> kEmpty = {"CONT", "TITL     1", "END"};

// A cleared record, as the GUI hands it over.
std::unique_ptr<LiniTpRecord> blankRecord(const char* name) {
  auto r = std::make_unique<LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(LiniTpRecord));
  // Exactly five bytes are copied and no terminator is stored, so callers pass names already
  // padded with blanks to five characters.
  std::memcpy(r->name, name, 5);
  std::memset(r->baseName, ' ', 5);
  return r;
}

// Rows count from 1 and the arrays from 0, so row 3 fills index 2. The flag for given coordinates
// is -1, not 1. The row count is not touched: the caller sets it, and it must cover the highest
// row written.
void setRow(LiniTpRecord& r, int row, bool given, double x, double y, double rb = 0, double re = 0, double a = 0,
            double length = 0, int32_t code = 0) {
  const int i = row - 1;
  r.given[i] = given ? -1 : 0;
  r.x[i] = x;
  r.y[i] = y;
  r.radiusStart[i] = rb;
  r.radiusEnd[i] = re;
  r.parameter[i] = a;
  r.length[i] = length;
  r.transition[i] = code;
}

// The record crosses the exports as raw bytes, so put and get depend on the exact memory layout of
// the struct. Both return the export's status, 0 for success and -1 for a refusal.
class IndependentLines : public qxtest::StoreTest {
 protected:
  static int32_t put(const char* name, const LiniTpRecord& r) {
    return PUTLINITP(name, reinterpret_cast<const char*>(&r));
  }
  static int32_t get(const char* name, LiniTpRecord& r) { return GETLINITP(name, reinterpret_cast<char*>(&r)); }
  // Collects the cards of every independent line in store order, with dependent lines ("LIND") and
  // "GSET" items left out. Counts and indexes into the result thus identify one line's cards only
  // while it is the sole independent line stored.
  static std::vector<std::string> lineCards() {
    std::vector<std::string> cards;
    for (const std::string& c : storeCards())
      if (c.rfind("LINI", 0) == 0) cards.push_back(c);
    return cards;
  }
  // Boxes pile up during a test, so this may return the text of an earlier call. Clear them first
  // where a stale message could satisfy the check.
  std::string lastBox() const { return boxes_.shown().empty() ? "" : boxes_.shown().back().utf8(); }
};

// Four rows give four cards because the method stays 0; a record with a method gets one more card
// for its base point.
TEST_F(IndependentLines, CardsOfPointsAndTransitionsAndTheirRoundTrip) {
  loadStore(kEmpty);
  auto r = blankRecord("MAIN ");
  r->count = 4;
  setRow(*r, 1, true, 0, 0);                               // exact zeros: "0." and blanks
  setRow(*r, 2, false, 0, 0, 0, 0, 0, 100);                // follows from the length
  setRow(*r, 3, true, 250.5, -12.25, 0, 300, 150, 0, 1);   // CLT
  setRow(*r, 4, false, 0, 0, 300, 0, 80, 75, 3);           // CUBTL
  ASSERT_EQ(put("MAIN ", *r), 0);
  const std::vector<std::string> cards = lineCards();
  ASSERT_EQ(cards.size(), 4u);
  // Given zeros must appear as "0.", since blank coordinate columns mean that the point is not
  // given. Row 2 relies on that difference and comes back with its flag 0.
  EXPECT_EQ(cards[0], "LINI MAIN 0.             0.");
  EXPECT_EQ(cards[1].substr(0, 40), "LINI1" + std::string(35, ' '));
  // The length stands in columns 71-80. It is compared as a number, which leaves its placing and
  // decimals within the field open.
  EXPECT_EQ(qx::fixcol::readReal(cards[1].substr(70, 10)), 100.0) << cards[1];
  // Columns 6-10, which hold the name on the first card, carry the transition as a word on the
  // following ones: code 1 becomes CLT and code 3 CUBTL.
  EXPECT_EQ(cards[2].substr(0, 10), "LINI1CLT  ");
  EXPECT_EQ(cards[3].substr(0, 10), "LINI1CUBTL");
  // The item stands after the control data.
  EXPECT_EQ(storeCards()[2].substr(0, 10), "LINI MAIN ");

  auto back = blankRecord("     ");
  ASSERT_EQ(get("MAIN ", *back), 0);
  EXPECT_EQ(std::string(back->name, 5), "MAIN ");
  ASSERT_EQ(back->count, 4);
  EXPECT_EQ(back->given[0], -1);
  EXPECT_EQ(back->x[0], 0.0);
  EXPECT_EQ(back->given[1], 0);
  EXPECT_EQ(back->length[1], 100.0);
  EXPECT_EQ(back->given[2], -1);
  EXPECT_DOUBLE_EQ(back->x[2], 250.5);
  EXPECT_DOUBLE_EQ(back->y[2], -12.25);
  EXPECT_EQ(back->radiusEnd[2], 300.0);
  EXPECT_EQ(back->parameter[2], 150.0);
  EXPECT_EQ(back->transition[2], 1);
  EXPECT_EQ(back->transition[3], 3);
  EXPECT_EQ(back->radiusStart[3], 300.0);
  EXPECT_EQ(back->method, 0);
}

TEST_F(IndependentLines, BasePointCardKeepsTheSignOfEveryAnglePart) {
  loadStore(kEmpty);
  auto r = blankRecord("B    ");
  r->count = 2;
  setRow(*r, 1, true, 10, 20);
  setRow(*r, 2, false, 0, 0, 0, 0, 0, 50);
  r->method = 1;
  r->value1 = 1000;
  r->value2 = 2000;
  // All three parts are negative because the sign belongs to each of them. 12 degrees, 30 minutes
  // and 15 seconds pack to 12.3015, and reading splits this into -12, -30 and -15 again.
  r->degrees = -12, r->minutes = -30, r->seconds = -15.0;
  r->element = 1;
  r->distance = 25;
  ASSERT_EQ(put("B    ", *r), 0);
  const std::vector<std::string> cards = lineCards();
  ASSERT_EQ(cards.size(), 3u);
  // Packed angle -12.3015 in columns 51-60, element 1 in 66-70, distance 25 in 71-80.
  EXPECT_EQ(cards[2].substr(0, 20), "LINIC         1    0");
  EXPECT_NE(cards[2].substr(50, 10).find("-12.3015"), std::string::npos) << cards[2];
  EXPECT_EQ(cards[2].substr(65, 5), "    1");
  auto back = blankRecord("     ");
  ASSERT_EQ(get("B    ", *back), 0);
  EXPECT_EQ(back->method, 1);
  EXPECT_EQ(back->value1, 1000.0);
  EXPECT_EQ(back->value2, 2000.0);
  EXPECT_EQ(back->degrees, -12);
  EXPECT_EQ(back->minutes, -30);
  // Seconds are recovered from the digits of a decimal fraction, so they are compared with a
  // tolerance, while degrees and minutes are integers.
  EXPECT_NEAR(back->seconds, -15.0, 1e-9);
  EXPECT_EQ(back->element, 1);
  EXPECT_EQ(back->distance, 25.0);
}

// A record cleared with zeros leaves NUL bytes in the base-line name: the
// card gets blanks there, never NUL bytes.
TEST_F(IndependentLines, NulBytesOfANameBecomeBlanksOnTheCard) {
  loadStore(kEmpty);
  auto r = blankRecord("N    ");
  std::memset(r->baseName, 0, 5);
  r->count = 2;
  setRow(*r, 1, true, 10, 20);
  setRow(*r, 2, true, 60, 20);
  r->method = 1;
  // The name argument carries NUL bytes as well, so both ways a name reaches the call are covered.
  ASSERT_EQ(PUTLINITP("N\0\0\0\0", reinterpret_cast<const char*>(r.get())), 0);
  const std::vector<std::string> cards = lineCards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].substr(0, 10), "LINI N    ");
  EXPECT_EQ(cards[2].substr(0, 15), "LINIC         1");
  // The comparisons above see only the start of two cards; this looks through the whole length of
  // each.
  for (const std::string& card : cards) EXPECT_EQ(card.find('\0'), std::string::npos);
}

TEST_F(IndependentLines, AnglePartsRoundTripThroughThePackedField) {
  loadStore(kEmpty);
  // Packed dd.mmss with seconds to a tenth; every part carries the sign.
  struct Case {
    int32_t degrees, minutes;
    double seconds;
    const char* packed;
    int32_t backDegrees, backMinutes;
    double backSeconds;
  } const cases[] = {
      {0, -30, 0.0, "-.3", 0, -30, 0.0},           {0, 0, -0.5, "-.00005", 0, 0, -0.5},
      {10, 5, 7.5, "10.05075", 10, 5, 7.5},        {-180, 0, 0.0, "-180.", -180, 0, 0.0},
      {45, 0, 30.05, "45.00301", 45, 0, 30.1},     {0, 59, 59.99, "1.0", 1, 0, 0.0},
  };
  for (const Case& c : cases) {
    auto r = blankRecord("C    ");
    r->count = 1;
    setRow(*r, 1, true, 1, 1);
    r->method = 1;
    r->degrees = c.degrees, r->minutes = c.minutes, r->seconds = c.seconds;
    ASSERT_EQ(put("C    ", *r), 0) << c.packed;
    const std::vector<std::string> cards = lineCards();
    // Each pass puts the same name again. The count stays at one point card and one base point
    // card because the put replaces the stored line instead of adding to it.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(qx::fixcol::trimRight(std::string_view(cards[1]).substr(50, 10)), c.packed) << cards[1];
    auto back = blankRecord("     ");
    ASSERT_EQ(get("C    ", *back), 0);
    EXPECT_EQ(back->degrees, c.backDegrees) << c.packed;
    EXPECT_EQ(back->minutes, c.backMinutes) << c.packed;
    EXPECT_NEAR(back->seconds, c.backSeconds, 1e-9) << c.packed;
  }
}

TEST_F(IndependentLines, RowCountsBeyondTheRecordOrTheElementLimitAreRefused) {
  loadStore(kEmpty);
  const std::vector<std::string> before = storeCards();
  auto r = blankRecord("L    ");
  // A line of n rows has n - 1 elements, so maxen + 2 rows mean one element too many. The second
  // count exceeds the record's arrays by one row, and the last would lead far outside them if it
  // were used as a loop bound before being checked.
  for (int32_t count : {qx::areas().limits.maxen + 2, qx::kLiniRows + 1, 1 << 30}) {
    r->count = count;
    EXPECT_EQ(put("L    ", *r), -1) << count;
    EXPECT_EQ(storeCards(), before);
  }
  // The column is as long as the count claims, so even a call that read every row would stay
  // inside it. One array can serve all six arguments because the call is to be refused.
  std::vector<double> column(std::size_t(qx::areas().limits.maxen + 2), 0.0);
  int32_t n = qx::areas().limits.maxen + 2;
  EXPECT_EQ(PUTLINI("L    ", column.data(), column.data(), column.data(), column.data(), column.data(),
                    column.data(), &n),
            -1);
  EXPECT_EQ(storeCards(), before);
}

TEST_F(IndependentLines, AStoredItemLongerThanTheRecordIsNotReadPastRow201) {
  std::vector<std::string> cards = {"CONT", "TITL     1", "LINI LONG 0.             0."};
  // One point card plus kLiniRows element cards make one row more than the record holds. The 65
  // blanks put each length at column 71.
  for (int k = 0; k < qx::kLiniRows; ++k) cards.push_back("LINI1" + std::string(65, ' ') + "1.");
  cards.push_back("END");
  loadStore(cards);
  // Guard bytes behind the record stay untouched.
  std::vector<char> bytes(sizeof(LiniTpRecord) + 64, 'g');
  EXPECT_EQ(GETLINITP("LONG ", bytes.data()), -1);
  for (std::size_t k = sizeof(LiniTpRecord); k < bytes.size(); ++k) ASSERT_EQ(bytes[k], 'g');
}

TEST_F(IndependentLines, DeletesAndReferences) {
  loadStore(kEmpty);
  auto a = blankRecord("A    ");
  a->count = 2;
  setRow(*a, 1, true, 0, 0);
  setRow(*a, 2, false, 0, 0, 0, 0, 0, 100);
  ASSERT_EQ(put("A    ", *a), 0);
  // B stands on line A (method 2: distance on an element of A).
  auto b = blankRecord("B    ");
  b->count = 2;
  setRow(*b, 1, true, 0, 0);
  setRow(*b, 2, false, 0, 0, 0, 0, 0, 10);
  b->method = 2;
  std::memcpy(b->baseName, "A    ", 5);
  b->number = 1;
  b->value1 = 30;
  ASSERT_EQ(put("B    ", *b), 0);

  // The caller provides five bytes for each of maxln + maxcr names, however few are returned.
  // Filling with 'g' first lets the check of the last byte show that the unused end is set to
  // blanks.
  std::vector<char> names(std::size_t(qx::areas().limits.maxln + qx::areas().limits.maxcr) * 5, 'g');
  ASSERT_EQ(GETRELLINE("B    ", names.data()), 0);
  EXPECT_EQ(std::string(names.data(), 5), "A    ");
  EXPECT_EQ(names.back(), ' ');
  EXPECT_EQ(GETRELLINE("Q    ", names.data()), -1);

  // A is still used by B: the delete is refused and the store kept.
  const std::vector<std::string> before = storeCards();
  EXPECT_EQ(DELLINITP("A    "), -1);
  EXPECT_EQ(storeCards(), before);
  EXPECT_NE(lastBox().find("消せません"), std::string::npos) << lastBox();
  // A name no item defines deletes nothing and succeeds.
  EXPECT_EQ(DELLINI("Q    "), 0);
  EXPECT_EQ(storeCards(), before);
  // B has to go first: once it is deleted, nothing refers to A and the same call that was refused
  // above succeeds.
  EXPECT_EQ(DELLINITP("B    "), 0);
  EXPECT_EQ(DELLINITP("A    "), 0);
  EXPECT_TRUE(lineCards().empty());
}

TEST_F(IndependentLines, LooseArraysAndTheirRefusals) {
  loadStore({"CONT", "TITL     1", "LIND D    A", "END"});
  const double x[] = {0, 100, 200}, y[] = {0, 0, 50}, rb[] = {0, 0, 0}, re[] = {0, 0, 0}, a[] = {0, 0, 0},
               len[] = {0, 0, 0};
  int32_t n = 3;
  ASSERT_EQ(PUTLINI("P    ", x, y, rb, re, a, len, &n), 0);
  double gx[4], gy[4], grb[4], gre[4], ga[4], glen[4];
  int32_t gn = 0;
  ASSERT_EQ(GETLINI("P    ", gx, gy, grb, gre, ga, glen, &gn), 0);
  EXPECT_EQ(gn, 3);
  EXPECT_EQ(gx[2], 200.0);
  EXPECT_EQ(gy[2], 50.0);
  // Coordinates 0 are given coordinates.
  EXPECT_EQ(lineCards()[0], "LINI P    0.             0.");
  // A dependent line is not read as an independent one.
  boxes_.clear();
  EXPECT_EQ(GETLINI("D    ", gx, gy, grb, gre, ga, glen, &gn), -1);
  EXPECT_NE(lastBox().find("従属ライン"), std::string::npos) << lastBox();
  // Transition codes cannot pass the loose arrays.
  auto r = blankRecord("T    ");
  r->count = 2;
  setRow(*r, 1, true, 0, 0);
  // Code 2 is a cubic transition. The loose arrays have no argument for it, so reading is refused
  // rather than returning the row without its kind.
  setRow(*r, 2, false, 0, 0, 0, 300, 60, 40, 2);
  ASSERT_EQ(put("T    ", *r), 0);
  EXPECT_EQ(GETLINI("T    ", gx, gy, grb, gre, ga, glen, &gn), -1);
  EXPECT_NE(lastBox().find("鉄道曲線"), std::string::npos) << lastBox();
}

TEST_F(IndependentLines, LinesSetSeveralAtOnceAreNotReplaced) {
  loadStore({"CONT", "TITL     1", "LINI A", "GSET G1       0A", "GSET G2       0A", "END"});
  const std::vector<std::string> before = storeCards();
  auto r = blankRecord("G1   ");
  r->count = 1;
  setRow(*r, 1, true, 5, 5);
  EXPECT_EQ(put("G1   ", *r), -1);
  // The message shows the name with its padding, hence the three blanks after G1.
  EXPECT_EQ(lastBox(), "ラインG1   は複数のラインを同時設定しているので置き換えできません。");
  EXPECT_EQ(DELLINITP("G2   "), -1);
  EXPECT_EQ(storeCards(), before);
}

// A line set together with others that is also out of order: the order
// message comes first, as the walk that would meet the old definition only
// follows the order checks.
TEST_F(IndependentLines, OrderMessageBeforeTheSeveralLinesMessage) {
  // G2 refers to G1 and stands before B. A new G1 based on B would have to follow B and still
  // precede G2, which no position allows.
  loadStore({"CONT", "TITL     1", "LINI A", "GSET G1       0A", "GSET G2       0G1", "LINI B", "END"});
  const std::vector<std::string> before = storeCards();
  // G1 on base line B: B stands behind G2, which uses G1.
  auto r = blankRecord("G1   ");
  r->count = 1;
  setRow(*r, 1, true, 5, 5);
  r->method = 2;
  std::memcpy(r->baseName, "B    ", 5);
  EXPECT_EQ(put("G1   ", *r), -1);
  EXPECT_EQ(lastBox(), "定義の順番に矛盾があります。");
  // G2 still uses G1.
  EXPECT_EQ(DELLINITP("G1   "), -1);
  EXPECT_NE(lastBox().find("で参照されているので消せません。"), std::string::npos) << lastBox();
  EXPECT_EQ(storeCards(), before);
}

}  // namespace
