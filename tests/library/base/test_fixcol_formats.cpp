// The short ways of the fixed-column toolkit give what its general ways
// give: card fields of the usual form read as strtod reads them, formats
// made ready once write and read as their texts do, trailing blanks are cut
// as a walk over the bytes cuts them, and integer fields of a word's width
// are the C library's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/fixcol.h"

namespace fx = qx::fixcol;

namespace {

std::string bitsOf(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// Fields of the usual form (blanks, a sign, digits with or without a point,
// blanks) of every digit count on either side of the point, read with every
// count of implied decimals: the value is the double that strtod gives for
// the digits with the implied decimals in the exponent, bit for bit. 16 and
// more digits, and more than 22 decimals, leave the exact short form; those
// are read in full and must give strtod's double too.
TEST(FixcolFormats, PlainFieldsReadAsStrtod) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> digit(0, 9);
  struct Blanks {
    int before, after;
  } const blanks[] = {{0, 0}, {1, 0}, {0, 2}, {5, 3}};
  long checked = 0, failures = 0;
  for (int implied = 0; implied <= 9; ++implied) {
    for (const char* sign : {"", "+", "-"}) {
      for (int integerDigits = 0; integerDigits <= 17; ++integerDigits) {
        for (int fractionDigits = -1; fractionDigits <= 24; ++fractionDigits) {  // -1: no point
          std::string compact = sign;
          for (int i = 0; i < integerDigits; ++i) compact += char('0' + digit(random));
          if (fractionDigits >= 0) compact += '.';
          for (int i = 0; i < fractionDigits; ++i) compact += char('0' + digit(random));
          const bool anyDigit = integerDigits + std::max(fractionDigits, 0) > 0;
          for (const Blanks& b : blanks) {
            const std::string field = std::string(std::size_t(b.before), ' ') + compact + std::string(std::size_t(b.after), ' ');
            double read = -1.0;
            const bool good = fx::parseReal(field, implied, read);
            double expected = 0.0;
            bool expectedGood = true;
            if (anyDigit) {
              const std::string reference = compact + "E" + std::to_string(fractionDigits >= 0 ? 0 : -implied);
              expected = std::strtod(reference.c_str(), nullptr);
            } else {
              expectedGood = compact.empty();  // blanks alone read as 0; a sign or a point alone is no number
            }
            if ((good != expectedGood || bitsOf(read) != bitsOf(expected)) && ++failures <= 20)
              ADD_FAILURE() << '"' << field << "\" (" << implied << " implied): " << bitsOf(read) << (good ? "" : " refused")
                            << " != " << bitsOf(expected) << (expectedGood ? "" : " refused");
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << checked;
}

// Fields just outside the usual form, and fields that are no number.
TEST(FixcolFormats, FieldsOutsideTheUsualFormReadAsBefore) {
  struct Case {
    std::string field;
    int implied;
    bool good;
    double value;
  } const cases[] = {
      {"1 2", 0, true, 12.0},         // a blank inside
      {"- 5", 0, true, -5.0},         // a blank behind the sign
      {"\t25", 1, true, 2.5},         // a tab
      {std::string("7\0", 2), 0, true, 7.0},  // a NUL
      {"  1.5E2", 0, true, 150.0},    // an exponent
      {"  1.5+3", 0, true, 1500.0},   // a signed exponent without its letter
      {"2.5D-1", 0, true, 0.25},
      {"1234567890123456", 0, true, 1234567890123456.0},  // 16 digits
      {"0.00000000000000000000001", 0, true, 1e-23},      // 23 decimals
      {"         1", 25, true, 1e-25},                    // more implied decimals than the short form takes
      {"1.2.3", 0, false, 0.0},
      {"+", 0, false, 0.0},
      {" - ", 0, false, 0.0},
      {".", 0, false, 0.0},
      {"**********", 2, false, 0.0},
      {"12A", 0, false, 0.0},
      {"", 3, true, 0.0},
  };
  for (const Case& c : cases) {
    double read = -1.0;
    EXPECT_EQ(fx::parseReal(c.field, c.implied, read), c.good) << '"' << c.field << '"';
    EXPECT_EQ(bitsOf(read), bitsOf(c.value)) << '"' << c.field << '"';
  }
}

// trimRight cuts what a walk from the end over the blanks cuts, for texts of
// every length with the last other byte anywhere (a tab, a CP932 byte, a
// NUL and a letter are all other bytes).
TEST(FixcolFormats, TrimRightCutsTheTrailingBlanksOnly) {
  long failures = 0;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t last = 0; last <= length; ++last) {  // last == length: blanks only
      for (const char other : {'A', '\t', '\x82', '\0', '.'}) {
        std::string text(length, ' ');
        if (last < length) {
          for (std::size_t k = 0; k < last; k += 3) text[k] = 'x';
          text[last] = other;
        }
        std::size_t end = text.size();
        while (end > 0 && text[end - 1] == ' ') --end;
        if (fx::trimRight(text) != std::string_view(text).substr(0, end) && ++failures <= 20)
          ADD_FAILURE() << '"' << text << "\": " << fx::trimRight(text).size() << " != " << end;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// A format made ready once writes and reads what its text does: literals
// and blanks before, between and after the items, groups, a record cut
// short, str() asked for before the last item, and A alone.
TEST(FixcolFormats, FormatsMadeReadyWriteAndReadAsTheirTexts) {
  const auto blanks = [](int count) { return std::string(std::size_t(count), ' '); };
  struct Case {
    const char* format;
    std::string record;  // what the items below give
  } const cases[] = {
      {"(' ',10X,I2,1X,'XE=',F15.4,3X,'YE=',F15.4)",
       blanks(11) + " 7" + blanks(1) + "XE=" + blanks(6) + "1234.5000" + blanks(3) + "YE=" + blanks(8) + "-0.2500"},
      {"(A5,35X,4F10.3)", "LINI1" + blanks(35) + "     0.000   200.000   100.000    50.000"},
      {"(2(A4,A1),I2,'.')", "LINEAKI  B 7."},
      {"('X=',F6.2,2X,'Y=',F6.2,' m',3X)", "X=  1.50  Y= -3.25 m   "},
      {"(I5.0,I3,A3)", blanks(5) + "  5" + "ABC"},
  };
  const auto write = [](fx::Writer& writer, const char* format) {
    const std::string_view f(format);
    if (f.starts_with("(' '")) writer << 7 << 1234.5 << -0.25;
    else if (f.starts_with("(A5")) writer << std::string_view("LINI1") << 0.0 << 200.0 << 100.0 << 50.0;
    else if (f.starts_with("(2(")) writer << std::string_view("LINE") << std::string_view("A") << std::string_view("KI") << std::string_view("B") << 7;
    else if (f.starts_with("('X")) writer << 1.5 << -3.25;
    else writer << 0 << 5 << std::string_view("ABC");
  };
  for (const Case& c : cases) {
    const fx::Format ready(c.format);
    fx::Writer byText(c.format), byFormat(ready);
    write(byText, c.format);
    write(byFormat, c.format);
    EXPECT_EQ(byText.str(), c.record) << c.format;
    EXPECT_EQ(byFormat.str(), c.record) << c.format;
    EXPECT_EQ(byFormat.view(), c.record) << c.format;
    EXPECT_EQ(byFormat.str(), c.record) << c.format;  // asked again: the positional fields once
  }
  // str() before the items are all given: the positional fields up to the
  // next item, once, whether asked for by str() or view().
  for (const bool asView : {false, true}) {
    const fx::Format ready("(A2,' = ',F5.1,' / ',F5.1,' END')");
    fx::Writer partial(ready);
    partial << std::string_view("AB");
    const std::string early(asView ? std::string(partial.view()) : partial.str());
    EXPECT_EQ(early, "AB = ");
    partial << 1.5;
    EXPECT_EQ(partial.str(), "AB =   1.5 / ");
    partial << -2.0;
    EXPECT_EQ(asView ? std::string(partial.view()) : partial.str(), "AB =   1.5 /  -2.0 END");
    EXPECT_EQ(partial.str(), "AB =   1.5 /  -2.0 END");
  }
  // Reading: the same items from the prepared format and from the text, a
  // copied reader, and a record that ends inside the items.
  const char* const format = "(A5,2X,'--',F6.2,I3,A4)";
  const fx::Format ready(format);
  for (const std::string record : {"NAME1  --  1.50 12WXYZ", "NAME1  --  1.50 1", "NAM"}) {
    std::string nameA, nameB, tailA, tailB;
    double valueA = -1, valueB = -1;
    int32_t countA = -1, countB = -1;
    fx::Reader(record, format) >> nameA >> valueA >> countA >> tailA;
    fx::Reader first(record, ready);
    first >> nameB;
    fx::Reader copy(first);
    copy >> valueB >> countB >> tailB;
    EXPECT_EQ(nameA, nameB) << record;
    EXPECT_EQ(bitsOf(valueA), bitsOf(valueB)) << record;
    EXPECT_EQ(countA, countB) << record;
    EXPECT_EQ(tailA, tailB) << record;
  }
  // A alone takes the length of the text it reads into, or the rest of the
  // record; behind a positional field it is read as a field of no bytes, as before.
  std::string rest, sized(3, '?'), behind = "keep";
  fx::Reader(std::string_view("ABCDEFG"), fx::Format("(A2,A)")).skip() >> rest;
  EXPECT_EQ(rest, "CDEFG");
  fx::Reader(std::string_view("ABCDEFG"), fx::Format("(A2,A)")).skip() >> sized;
  EXPECT_EQ(sized, "CDE");
  fx::Reader(std::string_view("ABCDEFG"), fx::Format("(A2,1X,A)")).skip() >> behind;
  EXPECT_EQ(behind, "");
}

// A field's bytes as the record holds them: all of them, the part before
// the record's end, or none beyond it; the text form pads them with blanks.
TEST(FixcolFormats, ReaderGivesAFieldsBytes) {
  const fx::Format format("(A5,A15,A15,4F10.0)");
  struct Case {
    std::string record;
    std::string_view kind, x, y;
  } const cases[] = {
      {"LINI1     1000.000      -25.500", "LINI1", "     1000.000  ", "    -25.500"},
      {"LINI1          0.", "LINI1", "          0.", ""},
      {"LIN", "LIN", "", ""},
  };
  for (const Case& c : cases) {
    std::string_view kind, x, y;
    fx::Reader(c.record, format) >> kind >> x >> y;
    EXPECT_EQ(kind, c.kind) << c.record;
    EXPECT_EQ(x, c.x) << c.record;
    EXPECT_EQ(y, c.y) << c.record;
    std::string kindText, xText, yText;
    fx::Reader(c.record, format) >> kindText >> xText >> yText;
    EXPECT_EQ(kindText, std::string(c.kind) + std::string(5 - c.kind.size(), ' ')) << c.record;
    EXPECT_EQ(xText, std::string(c.x) + std::string(15 - c.x.size(), ' ')) << c.record;
    EXPECT_EQ(yText, std::string(c.y) + std::string(15 - c.y.size(), ' ')) << c.record;
  }
}

// Integer fields up to eight bytes wide, at the edges of what fits: the C
// library's text right-aligned, or the field full of '*'; every way of
// writing them.
TEST(FixcolFormats, IntegerFieldsOfAWordsWidth) {
  struct Case {
    int64_t value;
    int width;
    const char* text;
  } const cases[] = {
      {0, 1, "0"},          {-1, 1, "*"},           {-1, 2, "-1"},          {9, 1, "9"},
      {10, 1, "*"},         {-9, 3, " -9"},         {42, 8, "      42"},    {-42, 8, "     -42"},
      {9999999, 7, "9999999"}, {-9999999, 8, "-9999999"}, {-9999999, 7, "*******"}, {12345678, 8, "12345678"},
      {-12345678, 8, "********"}, {-12345678, 9, "-12345678"}, {7, 9, "        7"},  {0, 8, "       0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fx::formatInt(c.value, c.width), c.text) << c.value << " I" << c.width;
    char put[24];
    std::memset(put, '#', sizeof put);
    fx::putInt(put + 4, c.value, c.width);
    EXPECT_EQ(std::string(put, sizeof put), "####" + std::string(c.text) + std::string(20 - std::strlen(c.text), '#'));
    fx::RecordBuilder record;
    record.integer(c.value, c.width).character('|');
    EXPECT_EQ(record.view(), std::string(c.text) + "|");
    if (c.value == int32_t(c.value)) {
      fx::Writer writer("(I" + std::to_string(c.width) + ",'|')");
      writer << int32_t(c.value);
      EXPECT_EQ(writer.str(), std::string(c.text) + "|");
    }
  }
}

}  // namespace
