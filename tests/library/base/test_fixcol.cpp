#include <gtest/gtest.h>

#include <cmath>

#include "base/fixcol.h"

namespace fx = qx::fixcol;

TEST(Fixcol, FormatsFixedFieldsRoundingHalfAwayFromZero) {
  struct Case {
    double value;
    int width, decimals;
    bool leadingZero;
    const char* text;
  } cases[] = {
      {123.25, 10, 2, true, "    123.25"},
      {0.5, 5, 2, true, " 0.50"},    // room for the leading zero
      {0.5, 3, 2, true, ".50"},      // no room: the zero goes first
      {-0.5, 4, 2, true, "-.50"},
      {-0.5, 5, 2, true, "-0.50"},
      {0.5, 6, 2, false, "   .50"},
      {0.125, 5, 2, true, " 0.13"},  // exact tie in binary: away from zero
      {-0.125, 6, 2, true, " -0.13"},
      {2.675, 6, 2, true, "  2.67"},  // 2.675 is 2.67499999... as a double
      {0.3, 4, 0, true, "  0."},
      {99.999, 6, 2, true, "100.00"},
      {1234.5, 6, 2, true, "******"},
      {-1234.5, 7, 2, true, "*******"},
      {std::nan(""), 4, 1, true, "****"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fx::formatFixed(c.value, c.width, c.decimals, c.leadingZero), c.text) << c.value;
  }
}

TEST(Fixcol, FormatsExponentIntegerAndHexFields) {
  EXPECT_EQ(fx::formatExp(12345678901.0, 10, 5, 2), ".12346E+11");  // no room for the zero
  EXPECT_EQ(fx::formatExp(12345678901.0, 12, 5), " 0.12346E+11");
  EXPECT_EQ(fx::formatExp(0.0, 10, 3), " 0.000E+00");
  EXPECT_EQ(fx::formatExp(-1.5e-5, 12, 4), " -0.1500E-04");
  EXPECT_EQ(fx::formatExp(1e100, 10, 3), " 0.100+101");  // three exponent digits drop the E
  EXPECT_EQ(fx::formatExp(1.0, 10, 3, 3), "0.100E+001");
  EXPECT_EQ(fx::formatExp(9.9996, 9, 3), "0.100E+02");  // rounding carries into the exponent
  EXPECT_EQ(fx::formatExp(1e100, 8, 3, 2), "********");
  EXPECT_EQ(fx::formatInt(-42, 5), "  -42");
  EXPECT_EQ(fx::formatInt(7, 5, 3), "  007");
  EXPECT_EQ(fx::formatInt(123456, 5), "*****");
  EXPECT_EQ(fx::formatHex(0xBEEF, 6), "  BEEF");
}

TEST(Fixcol, ReadsNumericFields) {
  struct Case {
    const char* field;
    int implied;
    double value;
  } cases[] = {
      {"  12345", 2, 123.45},  // no point: the descriptor's decimals apply
      {"  1.5 ", 2, 1.5},      // a point wins over them
      {"       ", 3, 0.0},     // blank reads as 0
      {"1 2", 0, 12.0},        // blanks inside are ignored
      {"1.5E3", 0, 1500.0},
      {"15E3", 1, 1500.0},
      {"-.5", 0, -0.5},
      {"1.5+3", 0, 1500.0},
      {"12.5D-1", 0, 1.25},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(fx::readReal(c.field, c.implied), c.value) << c.field;
  double real;
  EXPECT_FALSE(fx::parseReal("1x", 0, real));
  EXPECT_EQ(fx::readInt("  -12"), -12);
  EXPECT_EQ(fx::readInt("     "), 0);
  EXPECT_EQ(fx::readInt(" 1 2 "), 12);
  int32_t integer;
  EXPECT_FALSE(fx::parseInt("2147483648", integer));
  EXPECT_TRUE(fx::parseInt("-2147483648", integer));
  EXPECT_EQ(integer, INT32_MIN);
  EXPECT_FALSE(fx::parseInt("1.5", integer));
}

TEST(Fixcol, PadsAndCutsCp932Texts) {
  EXPECT_EQ(fx::padText("AB", 5), "AB   ");
  EXPECT_EQ(fx::padText("ABCDEF", 4), "ABCD");
  // "線形": two double-byte characters; a cut after three bytes would leave half of the second.
  EXPECT_EQ(fx::padText("\x90\xfc\x8c\x60", 3), "\x90\xfc ");
  EXPECT_EQ(fx::padText("\xb1\x90\xfc", 2), "\xb1 ");  // half-width kana is one byte
  EXPECT_EQ(fx::trimRight("AB  "), "AB");
  EXPECT_EQ(fx::trimRight("    "), "");
}

TEST(Fixcol, WritesRecordsByFormat) {
  // A station-line card: I5.0 stays blank for 0.
  fx::Writer stal("A5,2I5,A10,I5,I5.0");
  stal << "STAL " << 1 << 2 << "100." << 3 << 0;
  EXPECT_EQ(stal.str(), "STAL     1    2100.          3     ");
  fx::Writer listing("(3X,'X=',F6.2,' m')");
  listing << 1.5;
  EXPECT_EQ(listing.str(), "   X=  1.50 m");
  fx::Writer names("(2(A4,A1),I2)");
  names << "LINE" << "A" << "KI" << "B" << 7;
  EXPECT_EQ(names.str(), "LINEAKI  B 7");
}

TEST(Fixcol, ReadsRecordsByFormat) {
  fx::Reader card("LINI ABCDE   12   150", "(5X,A4,A1,I5,F6.2,I5,F10.0)");
  std::string word, letter;
  int32_t count = -1, missing = -1;
  double length = 0, absent = -1;
  card >> word >> letter >> count >> length >> missing >> absent;
  EXPECT_EQ(word, "ABCD");
  EXPECT_EQ(letter, "E");
  EXPECT_EQ(count, 12);
  EXPECT_DOUBLE_EQ(length, 1.5);
  EXPECT_EQ(missing, 0);  // beyond the end of the record: blank
  EXPECT_EQ(absent, 0.0);
  EXPECT_TRUE(card.ok());

  fx::Reader bad("  1X", "(I4)");
  int32_t value;
  bad >> value;
  EXPECT_FALSE(bad.ok());

  fx::Reader skipping("AAAA    7", "(A4,I5)");
  skipping.skip() >> value;
  EXPECT_EQ(value, 7);
}
