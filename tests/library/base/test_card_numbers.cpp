#include <gtest/gtest.h>

#include "qx420.h"
#include "base/card_numbers.h"
#include "store/kind_messages.h"
#include "base/fixcol.h"
#include "base/text_caches.h"

#include <cmath>
#include <string>
#include "support/message_recorder.h"

namespace {

TEST(CardNumbers, FormndPutsAsManyDigitsAsFit) {
  // Width 10 unless given; expectations follow the rule: Fw.d with d = W - n - 1,
  // trailing zeros blanked down to three characters, left-aligned.
  struct Case {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {0.0, 10, "0.0"},
      {1e-33, 10, "0.0"},  // magnitudes up to 1e-32 are 0
      {-1e-33, 10, "0.0"},
      {2.0, 10, "2.0"},
      {10.0, 10, "10."},
      {100.0, 10, "100."},
      {123.25, 10, "123.25"},
      {0.5, 10, ".50"},  // ".500000000": at most W - 3 = 7 zeros go
      {-0.5, 10, "-.5"},
      {-1.5, 10, "-1.5"},
      {123456789.0, 10, "123456789."},
      {1234567890.0, 10, "1234567890"},   // integer form: n = W
      {12345678901.0, 10, ".12346E+11"},  // E10.5E2
      {-12345678901.0, 10, "-.1235E+11"},  // E10.4E2
      {99.99999999, 10, "100."},          // the first attempt rounds past the field
      {1e-12, 10, "0.0"},    // rounds to zero in its field: written as 0 is
      {-1.03e-25, 10, "0.0"},  // no sign on a zero
      {-4e-15, 15, "0.0"},
      {2.0, 15, "2.0"},
      {0.5, 15, ".50"},
      {-123.456789012345, 15, "-123.4567890123"},
  };
  qxtest::MessageRecorder boxes;
  for (const Case& c : cases) {
    EXPECT_EQ(qx::fixcol::trimRight(qx::FORMND(c.value, c.width)), c.text) << c.value << " width " << c.width;
    EXPECT_EQ(qx::FORMND(c.value, c.width).size(), std::size_t(c.width));
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(CardNumbers, FormndReportsAValueThatDoesNotFitAndLeavesTheFieldBlank) {
  qxtest::MessageRecorder boxes;
  EXPECT_EQ(qx::FORMND(123456.0, 3), "   ");
  EXPECT_EQ(qx::FORMND(1.0, 33), std::string(33, ' '));
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].title, "QUIMBLEX");
  EXPECT_EQ(boxes.shown()[0].utf8(), "実数の書き出しに失敗しました 値:  0.1234560E+06 書き出し文字変数容量:  3   (E3.-2E2)");
  EXPECT_EQ(boxes.shown()[1].utf8(), "実数の書き出しに失敗しました 値:  0.1000000E+01 書き出し文字変数容量: 33   ");
}

TEST(CardNumbers, ExportsFillTheirTenAndFifteenBytes) {
  double value = 123.25;
  char ten[11] = "##########";
  char fifteen[16] = "###############";
  EXPECT_EQ(FORM10D(&value, ten), 0);
  EXPECT_EQ(FORM15D(&value, fifteen), 0);
  EXPECT_EQ(std::string(ten), "123.25    ");
  EXPECT_EQ(std::string(fifteen), "123.25         ");
}

// The value a field of 10 or 15 columns holds: near the reach of
// coordinates the last digit kept rounds onto it (five digits after the
// point of a positive value in 10 columns, four of a negative one; ten and
// nine in 15 columns). A value that is no number comes back as it is.
TEST(CardNumbers, AFieldHoldsItsValueRoundedToTheDigitsItKeeps) {
  struct Case {
    double value;
    int width;
    double held;
  };
  const Case cases[] = {
      {9.99995e14, 10, 1e15},        {9.99994e14, 10, 9.9999e14},     {-9.9995e14, 10, -1e15},
      {-9.9994e14, 10, -9.999e14},   {9.9999999995e14, 15, 1e15},     {9.9999999994e14, 15, 9.999999999e14},
      {-9.999999995e14, 15, -1e15},  {-9.999999994e14, 15, -9.99999999e14}, {9.99995e14, 15, 9.99995e14},
      {123.25, 10, 123.25},          {0.5, 10, 0.5},                  {1e-40, 10, 0.0},
  };
  qxtest::MessageRecorder boxes;
  for (const Case& c : cases) EXPECT_EQ(qx::heldByField(c.value, c.width), c.held) << c.value << " width " << c.width;
  EXPECT_EQ(qx::heldByField(HUGE_VAL, 10), HUGE_VAL);
  EXPECT_TRUE(std::isnan(qx::heldByField(std::nan(""), 15)));
  EXPECT_TRUE(boxes.shown().empty());
}

// While the card pass holds the reals of the cards to the reach, a real
// that its field would write onto the reach counts as one beyond it; one a
// digit short of the rounding reads as it stands.
TEST(CardNumbers, TheReachOfACardFieldIsTheReachOfItsWrittenValue) {
  struct Case {
    const char* field;
    const char* format;
    bool read;
  };
  const Case cases[] = {
      {"9.99995E14", "(F10.0)", false},          {"9.99994E14", "(F10.0)", true},
      {"-9.9995E14", "(F10.0)", false},          {"-9.9994E14", "(F10.0)", true},
      {"9.9999999995E14", "(F15.0)", false},     {"9.9999999994E14", "(F15.0)", true},
      {"     9.99995E14", "(F15.0)", true},      {"999995E9", "(F8.0)", false},
      {"9.E14", "(F5.0)", true},                 {"1.E15", "(F5.0)", false},
  };
  const double before = qx::textCaches().numberReach;
  qx::textCaches().numberReach = 1e15;
  for (const Case& c : cases) {
    double value = 0.0;
    qx::fixcol::Reader r(c.field, c.format);
    r >> value;
    EXPECT_EQ(r.ok(), c.read) << c.field << " " << c.format;
    EXPECT_EQ(value, std::stod(c.field)) << c.field;
  }
  qx::textCaches().numberReach = before;
}

TEST(CardNumbers, KindMessageNamesTheDefiningItem) {
  struct Case {
    int32_t itemKind, constructionKind;
    const char* text;  // empty: no message
  } cases[] = {
      {3, 0, "ラインL1   は独立ラインです。"},
      {21, 2, "ラインL1   は２クロス上移動で設定された桁ラインです。"},
      {21, 5, "ラインL1   は                          桁ラインです。"},
      {21, 10, "ラインL1   は桁ラインです。"},
      {22, 23, "ラインL1   は測点距離で設定されたクロスです。"},
      {22, 99, "ラインL1   クロスです。"},
      {61, 3, "ラインL1   は橋長計算で設定したラインです。"},
      {4, 0, ""},
  };
  for (const Case& c : cases) {
    qxtest::MessageRecorder boxes;
    qx::dkindmsg("L1   ", c.itemKind, c.constructionKind);
    if (*c.text == '\0') {
      EXPECT_TRUE(boxes.shown().empty()) << c.itemKind;
      continue;
    }
    ASSERT_EQ(boxes.shown().size(), 1u) << c.itemKind;
    EXPECT_EQ(boxes.shown()[0].utf8(), c.text);
    EXPECT_EQ(boxes.shown()[0].title, "QUIMBLEX");
  }
}

}  // namespace
