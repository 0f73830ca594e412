// The "LIND " item of the record store: the cards PUTLIND and PUTLIND1 write,
// what GETLIND and GETLIND1 read back or refuse, and the refusals that leave
// the store as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/widening_line_items.h"
#include "store_fixture.h"

namespace {

// Runs the PUT, GET and DEL functions for widening lines against a store loaded from literal
// cards, and judges them by return code, by the store's card text and by the message boxes shown.
// The fixture loads one independent line, MAIN, before each test, and the two sample builders
// supply input that names it as base line. A PUT turns parallel arrays into a header card and one
// card per point or section, and the matching GET fills the arrays and the count again; 0 means
// done, -1 refused. Calls within a test share one store, so their order matters: later items build
// on, replace or block the removal of earlier ones.
class WideningLineItems : public qxtest::StoreTest {
 protected:
  // The override hides the base class's set-up, so it has to be called explicitly.
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    loadStore({"CONT", "LINI MAIN 0.             0.             0.",
               "LINI1                                                                  100.", "END"});
  }

  // Entry k of every array belongs to point k, while the base line is given once for all points.
  // Elements 2 and 12 show one and two digits in the same field, and kinds 0 and 4 show a blank
  // and a written kind.
  static qx::ChangePoints twoPoints() {
    qx::ChangePoints p;
    p.baseLine = "MAIN ";
    p.elements = {2, 12};
    p.directions = {0, 1};
    p.distances = {10.5, 0};
    p.widenings = {-2.25, 3};
    p.kinds = {0, 4};
    return p;
  }
  // Base lines, steps and kinds have one entry per section, but elements, shifts and widenings
  // have two: section k uses entries 2k and 2k+1. Section 1 therefore has elements 3 and 3, shifts
  // 1 and 0, and widenings 0 and 1.5.
  static qx::ChangeSections twoSections() {
    qx::ChangeSections s;
    s.baseLines = {"MAIN ", "MAIN "};
    s.steps = {0, 2};
    s.elements = {1, 5, 3, 3};
    s.shifts = {0, 12.5, 1, 0};
    s.widenings = {2, 4, 0, 1.5};
    s.kinds = {-4, 0};
    return s;
  }
  // Boxes keep the CP932 bytes the library passed, so they are converted to compare with the UTF-8
  // literals in the tests.
  std::vector<std::string> shownTexts() const {
    std::vector<std::string> texts;
    for (const qxtest::ShownBox& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

// The direction fills column 20 and the distance starts in column 21, so the two run together on
// the card: "010.5" is direction 0 with distance 10.5, and "10.0" is direction 1 with distance
// 0.0.
TEST_F(WideningLineItems, ChangePointsAreWrittenAsTheirCardsAndReadBack) {
  ASSERT_EQ(qx::PUTLIND("W    ", twoPoints(), 2), 0);
  const std::vector<std::string> cards = storeCards();
  // Reals start in the first column of their field; a kind of 0 is blank.
  //                                      ....5...10...15...20........30........40...45
  const std::vector<std::string> item = {"LIND W",
                                          "LIND2MAIN  2       010.5      -2.25",
                                          "LIND2MAIN 12       10.0       3.0           4"};
  ASSERT_GE(cards.size(), 6u);
  // The new item follows the three cards loaded by the set-up, CONT, LINI and LINI1, so it starts
  // at index 3.
  EXPECT_EQ(std::vector<std::string>(cards.begin() + 3, cards.begin() + 6), item);

  qx::ChangePoints back;
  int32_t n = 0;
  ASSERT_EQ(qx::GETLIND("W    ", back, n), 0);
  ASSERT_EQ(n, 2);
  const qx::ChangePoints p = twoPoints();
  EXPECT_EQ(back.baseLine, "MAIN ");
  EXPECT_EQ(back.elements, p.elements);
  EXPECT_EQ(back.directions, p.directions);
  EXPECT_EQ(back.distances, p.distances);
  EXPECT_EQ(back.widenings, p.widenings);
  EXPECT_EQ(back.kinds, p.kinds);  // a blank kind reads back as 0
}

// On the card both widenings come before both shifts, the reverse of the order in the sample
// builder: after elements 1 and 5 come 2.0 and 4.0, then 0.0 and 12.5. The second element ends in
// column 15 and the first widening starts in column 16, hence "52.0". The kind ends in column 60
// and the step in column 65.
TEST_F(WideningLineItems, ChangeSectionsAreWrittenAsTheirCardsAndReadBack) {
  ASSERT_EQ(qx::PUTLIND1("W    ", twoSections(), 2), 0);
  const std::vector<std::string> cards = storeCards();
  // A kind or step of 0 is blank.
  //                                      ....5...10...15.......25........35........45........55...60...65
  const std::vector<std::string> item = {"LIND W",
                                          "LIND1MAIN  1  52.0       4.0       0.0       12.5         -4",
                                          "LIND1MAIN  3  30.0       1.5       1.0       0.0                2"};
  ASSERT_GE(cards.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(cards.begin() + 3, cards.begin() + 6), item);

  qx::ChangeSections back;
  int32_t n = 0;
  ASSERT_EQ(qx::GETLIND1("W    ", back, n), 0);
  ASSERT_EQ(n, 2);
  const qx::ChangeSections s = twoSections();
  EXPECT_EQ(back.baseLines, s.baseLines);
  EXPECT_EQ(back.steps, s.steps);
  EXPECT_EQ(back.elements, s.elements);
  EXPECT_EQ(back.shifts, s.shifts);
  EXPECT_EQ(back.widenings, s.widenings);
  EXPECT_EQ(back.kinds, s.kinds);
}

// A widening line of no change point or section is not stored: the
// calculation refuses a bare "LIND " card before the next line.
TEST_F(WideningLineItems, NoChangePointOrSectionIsRefused) {
  const std::vector<std::string> before = storeCards();
  EXPECT_EQ(qx::PUTLIND("W    ", qx::ChangePoints{}, 0), -1);
  EXPECT_EQ(qx::PUTLIND1("W    ", qx::ChangeSections{}, 0), -1);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"変化点を入力して下さい。", "変化区間を入力して下さい。"}));
  EXPECT_EQ(storeCards(), before);
}

TEST_F(WideningLineItems, AHeaderAloneReadsBackAsNoChangePoint) {
  loadStore({"CONT", "LINI MAIN 0.             0.             0.",
             "LINI1                                                                  100.", "LIND W", "END"});
  qx::ChangePoints back;
  back.baseLine = "KEEP ";
  // Starting from -1 shows that the count is really set to 0, while "KEEP " shows that the base
  // line is left untouched when no card supplies one.
  int32_t n = -1;
  ASSERT_EQ(qx::GETLIND("W    ", back, n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(back.baseLine, "KEEP ");
}

TEST_F(WideningLineItems, ACardOfTheOtherFormIsRefused) {
  ASSERT_EQ(qx::PUTLIND1("W    ", twoSections(), 2), 0);
  ASSERT_EQ(qx::PUTLIND("V    ", twoPoints(), 2), 0);
  qx::ChangePoints points;
  qx::ChangeSections sections;
  int32_t n = 0;
  EXPECT_EQ(qx::GETLIND("W    ", points, n), -1);
  EXPECT_EQ(qx::GETLIND1("V    ", sections, n), -1);
  // The message names the card that was found, not the form that was asked for: GETLIND meets
  // LIND1 on W, and GETLIND1 meets LIND2 on V.
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"LIND1は受け付けません。", "LIND2は受け付けません。"}));
  // A line that is not there: no message.
  boxes_.clear();
  EXPECT_EQ(qx::GETLIND("NONE ", points, n), -1);
  EXPECT_TRUE(boxes_.shown().empty());
  // An independent line: the message that tells how the name is defined.
  EXPECT_EQ(qx::GETLIND("MAIN ", points, n), -1);
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

// W is already stored, so a refused PUT under the same name must also leave the old item in place,
// not just avoid adding a new one.
TEST_F(WideningLineItems, RefusalsLeaveTheStoreAsItWas) {
  ASSERT_EQ(qx::PUTLIND("W    ", twoPoints(), 2), 0);
  const std::vector<std::string> before = storeCards();
  const int32_t maxen = qx::areas().limits.maxen;

  qx::ChangePoints outside = twoPoints();
  outside.elements[1] = 100;
  EXPECT_EQ(qx::PUTLIND("W    ", outside, 2), -1);
  outside.elements[1] = 0;
  EXPECT_EQ(qx::PUTLIND("W    ", outside, 2), -1);
  qx::ChangeSections sections = twoSections();
  // Index 3 is the second element of the second section, so the range check has to reach the last
  // entry of the pairs.
  sections.elements[3] = 100;
  EXPECT_EQ(qx::PUTLIND1("W    ", sections, 2), -1);
  EXPECT_EQ(shownTexts(), std::vector<std::string>(3, "要素番号の範囲は1から99までです。"));

  // More change points or sections than a GET hands out.
  qx::ChangePoints many = twoPoints();
  many.resize(std::size_t(maxen) + 1);
  EXPECT_EQ(qx::PUTLIND("W    ", many, maxen + 1), -1);
  qx::ChangeSections moreSections;
  // Sections are allowed up to twice maxen, points only up to maxen, so each count here is one
  // above its own limit.
  moreSections.resize(std::size_t(2 * maxen) + 1);
  EXPECT_EQ(qx::PUTLIND1("W    ", moreSections, 2 * maxen + 1), -1);
  EXPECT_EQ(storeCards(), before);
}

// Element 0 stands for the base line's start, and only a widening base line
// takes it: its change points carry no element of their own.
TEST_F(WideningLineItems, ElementZeroIsTakenOnAWideningBaseLineOnly) {
  ASSERT_EQ(qx::PUTLIND("W1   ", twoPoints(), 2), 0);
  const struct {
    const char* base;
    int32_t element;
    int32_t result;
  } cases[] = {{"W1   ", 0, 0}, {"MAIN ", 0, -1}, {"W1   ", -1, -1}, {"W1   ", 100, -1}, {"MAIN ", 1, 0}};
  // The passes share the store: the first stores W3 on W1, the next three are refused, and the
  // last stores W3 on MAIN. Clearing the boxes each time lets a refusal be matched with exactly
  // one message.
  for (const auto& c : cases) {
    boxes_.clear();
    qx::ChangePoints p;
    p.baseLine = c.base;
    p.elements = {c.element};
    p.directions = {0};
    p.distances = {0};
    p.widenings = {2};
    p.kinds = {0};
    EXPECT_EQ(qx::PUTLIND("W3   ", p, 1), c.result) << c.base << c.element;
    EXPECT_EQ(shownTexts().size(), c.result == 0 ? 0u : 1u) << c.base << c.element;
  }
  // The last stored (element 1 on MAIN) replaced the first; store element 0 again and read it back.
  qx::ChangePoints onW1;
  onW1.baseLine = "W1   ";
  onW1.elements = {0};
  onW1.directions = {0};
  onW1.distances = {0};
  onW1.widenings = {2};
  onW1.kinds = {0};
  ASSERT_EQ(qx::PUTLIND("W3   ", onW1, 1), 0);
  const std::vector<std::string> cards = storeCards();
  //                                                    ....5...10...15...20........30
  EXPECT_NE(std::find(cards.begin(), cards.end(), std::string("LIND2W1    0       00.0       2.0")), cards.end());
  qx::ChangePoints back;
  int32_t n = 0;
  ASSERT_EQ(qx::GETLIND("W3   ", back, n), 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(back.baseLine, "W1   ");
  EXPECT_EQ(back.elements, std::vector<int32_t>{0});
  EXPECT_EQ(back.widenings, std::vector<double>{2});
}

TEST_F(WideningLineItems, AnItemLongerThanTheCallersArraysIsNotRead) {
  const int32_t maxen = qx::areas().limits.maxen;
  std::vector<std::string> cards = {"CONT", "LINI MAIN 0.             0.             0.",
                                    "LINI1                                                                  100.",
                                    "LIND W"};
  // The loop includes maxen itself, giving maxen + 1 cards. They are loaded directly because
  // PUTLIND refuses to write that many.
  for (int32_t k = 0; k <= maxen; ++k) cards.push_back("LIND2MAIN  1        0       10.        1.");
  cards.push_back("END");
  loadStore(cards);
  qx::ChangePoints points;
  int32_t n = 0;
  EXPECT_EQ(qx::GETLIND("W    ", points, n), -1);
  EXPECT_EQ(shownTexts(), std::vector<std::string>{"要素が多すぎます。"});
}

TEST_F(WideningLineItems, AWideningLineReplacesAnIndependentLineAndCannotGoWhileUsed) {
  loadStore({"CONT", "LINI BASE 0.             0.             0.",
             "LINI1                                                                  100.",
             "LINI MAIN 0.             0.             0.",
             "LINI1                                                                  100.", "END"});
  qx::ChangePoints onBase = twoPoints();
  onBase.baseLine = "BASE ";
  // MAIN exists as an independent line at this point; storing it as a widening line must remove
  // its LINI card, or the name would be defined twice.
  ASSERT_EQ(qx::PUTLIND("MAIN ", onBase, 2), 0);
  std::vector<std::string> cards = storeCards();
  EXPECT_EQ(std::count(cards.begin(), cards.end(), std::string("LIND MAIN")), 1);
  // A LINI card carries values after the name, so it is matched by its beginning; the bare LIND
  // header can be compared whole.
  EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("LINI MAIN", 0) == 0; }),
            0);

  loadStore({"CONT", "LINI MAIN 0.             0.             0.",
             "LINI1                                                                  100.", "END"});
  ASSERT_EQ(qx::PUTLIND("W    ", twoPoints(), 2), 0);
  qx::ChangeSections onW = twoSections();
  // Both sections of V now rest on W, which is what makes W a line in use.
  onW.baseLines = {"W    ", "W    "};
  ASSERT_EQ(qx::PUTLIND1("V    ", onW, 2), 0);
  cards = storeCards();
  EXPECT_EQ(qx::DELLIND("W    "), -1);
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(storeCards(), cards);
  // V has to go first; once nothing refers to W, the same DELLIND call that was refused succeeds.
  EXPECT_EQ(qx::DELLIND1("V    "), 0);
  EXPECT_EQ(qx::DELLIND("W    "), 0);
  cards = storeCards();
  EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("LIND", 0) == 0; }),
            0);
}

}  // namespace
