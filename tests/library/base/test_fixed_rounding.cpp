// The fixed-point formatter against an independent reference: the value
// printed by the C library with 40 digits beyond the rounding position and
// rounded half up by hand, which for the widths of the program rounds the
// exact value of the double half away from zero. Random values of every
// magnitude, the exact ties of each decimal count (odd multiples of
// 2^-(d+1)) with their neighbours one unit in the last place away, and the
// ties of the real-field rule of the cards at widths 10 and 15.
//
// The suite runs a few hundred thousand values; QX_FIXED_CHECK_COUNT=5000000
// runs as many as asked.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/fixcol.h"

namespace {

std::string referenceFixed(double value, int width, int decimals, bool leadingZero) {
  if (!std::isfinite(value)) return std::string(std::size_t(width), '*');
  std::vector<char> buffer(std::size_t(decimals) + 40 + 320);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals + 40, std::fabs(value));
  const std::string text(buffer.data());
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, std::size_t(decimals));
  if (text[point + 1 + std::size_t(decimals)] >= '5') {
    std::size_t i = digits.size();
    while (i-- > 0 && digits[i] == '9') digits[i] = '0';
    if (i == std::string::npos) digits.insert(digits.begin(), '1');
    else ++digits[i];
  }
  std::string integer = digits.substr(0, digits.size() - std::size_t(decimals));
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty()) integer = "0";
  const std::string sign = value < 0.0 ? "-" : "";
  std::string body = integer + "." + digits.substr(digits.size() - std::size_t(decimals));
  if (integer == "0" && decimals > 0 && (!leadingZero || int(sign.size() + body.size()) > width)) body.erase(0, 1);
  body = sign + body;
  return int(body.size()) > width ? std::string(std::size_t(width), '*')
                                  : std::string(std::size_t(width) - body.size(), ' ') + body;
}

long checkCount(long suite) {
  const char* asked = std::getenv("QX_FIXED_CHECK_COUNT");
  return asked != nullptr ? std::atol(asked) : suite;
}

class FixedRounding : public testing::Test {
 protected:
  void check(double value, int width, int decimals, bool leadingZero = true) {
    const std::string got = qx::fixcol::formatFixed(value, width, decimals, leadingZero);
    const std::string want = referenceFixed(value, width, decimals, leadingZero);
    if (got != want && ++failures_ <= 20)
      ADD_FAILURE() << std::hexfloat << value << " F" << width << "." << decimals << ": \"" << got << "\" != \""
                    << want << "\"";
    ++checked_;
  }
  // The value and its neighbours one unit in the last place away.
  void checkAround(double value, int width, int decimals) {
    for (double v : {value, std::nextafter(value, 0.0), std::nextafter(value, 2 * value + 1.0)}) {
      check(v, width, decimals);
      check(-v, width, decimals);
    }
  }
  long failures_ = 0, checked_ = 0;
  std::mt19937_64 random_{20261212};
};

TEST_F(FixedRounding, RandomValuesOfEveryMagnitude) {
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-20, 20), decimals(0, 16), width(1, 40);
  const long count = checkCount(100000);
  for (long k = 0; k < count; ++k) {
    const double v = mantissa(random_) * std::pow(10.0, exponent(random_)) * (k % 2 ? -1 : 1);
    check(v, width(random_), decimals(random_), k % 3 != 0);
  }
  EXPECT_EQ(failures_, 0) << "of " << checked_;
}

TEST_F(FixedRounding, ExactTiesAndTheirNeighbours) {
  const long count = checkCount(100000) / 6;
  for (int d = 0; d <= 16; ++d) {
    // Odd multiples of 2^-(d+1) are exactly halfway at d decimals.
    std::uniform_int_distribution<uint64_t> odd(0, (uint64_t(1) << std::min(52, 20 + d)) - 1);
    for (long k = 0; k < count / 17; ++k) {
      const double v = std::ldexp(double(2 * odd(random_) + 1), -(d + 1));
      checkAround(v, 40, d);
      checkAround(v, 10, d);
    }
  }
  EXPECT_EQ(failures_, 0) << "of " << checked_;
}

// The real fields of the cards: width W, n integer characters (digits and
// the sign), W - n - 1 decimals; the ties of each such form.
TEST_F(FixedRounding, TiesOfTheCardFieldForms) {
  const long count = checkCount(100000) / 6;
  for (int width : {10, 15}) {
    for (int n = 0; n + 1 <= width; ++n) {
      const int d = width - n - 1;
      const double low = n <= 1 ? 0.0 : std::pow(10.0, n - 2), high = std::pow(10.0, std::max(n - 1, 0));
      std::uniform_real_distribution<double> magnitude(low, high);
      for (long k = 0; k < count / (2 * width); ++k) {
        // The tie nearest to a random value of the form's range.
        const double scaled = std::ldexp(magnitude(random_), d + 1);
        const double v = std::ldexp(2 * std::floor(scaled / 2) + 1, -(d + 1));
        checkAround(v, width, d);
      }
    }
  }
  EXPECT_EQ(failures_, 0) << "of " << checked_;
}

// The narrow fields (at most 16 bytes, at most 8 digits either side of the
// point) are put together in a word and stored whole; every way of writing
// them gives the reference's bytes, and putFixed touches no byte beyond its
// field. Values of every digit count, the ties of each decimal count with
// their neighbours, the values that round up into one more digit (9.99995,
// 99999999.99995, the ninth integer digit that leaves the narrow form) and
// zeros of both signs.
TEST_F(FixedRounding, NarrowFieldsWrittenEveryWay) {
  std::vector<double> values = {0.0, -0.0, 1e-12, -1e-12, 99999999.99995, 99999999.99994, 99999999.5,
                                99999999.4, 1e8, -1e8, 0.5, -0.5, 0.05, 9.5, 0.95};
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-10, 8);
  for (long k = 0; k < checkCount(100000) / 100; ++k) values.push_back(mantissa(random_) * std::pow(10.0, exponent(random_)));
  for (int d = 0; d <= 8; ++d) {
    // The ties at d decimals and the values just below a carry into one more digit.
    std::uniform_int_distribution<uint64_t> odd(0, (uint64_t(1) << 26) - 1);
    for (int k = 0; k < 40; ++k) values.push_back(std::ldexp(double(2 * odd(random_) + 1), -(d + 1)));
    for (int digits = 1; digits <= 8; ++digits)
      values.push_back(std::pow(10.0, digits) - 0.5 * std::pow(10.0, -d));
  }
  long checked = 0;
  for (const double magnitude : values) {
    for (const double v : {magnitude, -magnitude, std::nextafter(magnitude, 0.0), std::nextafter(magnitude, 1e9)}) {
      for (int d = 0; d <= 8; ++d) {
        for (int w = 1; w <= 17; ++w) {
          const std::string want = referenceFixed(v, w, d, true);
          if (qx::fixcol::formatFixed(v, w, d) != want && ++failures_ <= 20)
            ADD_FAILURE() << std::hexfloat << v << " F" << w << "." << d << " appended: \""
                          << qx::fixcol::formatFixed(v, w, d) << "\" != \"" << want << '"';
          const std::string wantNoZero = referenceFixed(v, w, d, false);
          if (qx::fixcol::formatFixed(v, w, d, false) != wantNoZero && ++failures_ <= 20)
            ADD_FAILURE() << std::hexfloat << v << " F" << w << "." << d << " without the zero: \""
                          << qx::fixcol::formatFixed(v, w, d, false) << "\" != \"" << wantNoZero << '"';
          char put[40];
          std::memset(put, '#', sizeof put);
          char* end = qx::fixcol::putFixed(put + 8, v, w, d);
          if ((end != put + 8 + w || std::string(put + 8, std::size_t(w)) != want ||
               std::string(put, 8) != "########" || put[8 + w] != '#') &&
              ++failures_ <= 20)
            ADD_FAILURE() << std::hexfloat << v << " F" << w << "." << d << " put: \"" << std::string(put, sizeof put)
                          << "\" for \"" << want << '"';
          qx::fixcol::RecordBuilder record;
          record.text("<").fixed(v, w, d).text(">");
          if (record.view() != "<" + want + ">" && ++failures_ <= 20)
            ADD_FAILURE() << std::hexfloat << v << " F" << w << "." << d << " built: \"" << record.view()
                          << "\" != \"<" << want << ">\"";
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(failures_, 0) << "of " << checked;
}

// Integer fields of every width, written every way, against the C library.
TEST_F(FixedRounding, IntegerFieldsWrittenEveryWay) {
  std::vector<int64_t> values = {0, 1, -1, 9, 10, 99999999, 100000000, -99999999, -100000000, INT64_MAX, INT64_MIN};
  std::uniform_int_distribution<int> digits(1, 18);
  for (int k = 0; k < 5000; ++k) {
    const int count = digits(random_);
    std::uniform_int_distribution<int64_t> value(0, int64_t(std::pow(10.0, count)) - 1);
    values.push_back(k % 2 ? value(random_) : -value(random_));
  }
  for (const int64_t v : values) {
    for (int w = 1; w <= 20; ++w) {
      char text[32];
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
      const std::string digitsText(text);
      const std::string want = int(digitsText.size()) > w ? std::string(std::size_t(w), '*')
                                                          : std::string(std::size_t(w) - digitsText.size(), ' ') + digitsText;
      EXPECT_EQ(qx::fixcol::formatInt(v, w), want) << v << " I" << w;
      char put[40];
      std::memset(put, '#', sizeof put);
      EXPECT_EQ(qx::fixcol::putInt(put + 8, v, w), put + 8 + w);
      EXPECT_EQ(std::string(put, sizeof put), "########" + want + std::string(32 - std::size_t(w), '#')) << v << " I" << w;
      qx::fixcol::RecordBuilder record;
      record.integer(v, w).character('|');
      EXPECT_EQ(record.view(), want + "|") << v << " I" << w;
    }
  }
}

// A record put together in place, and the Writer's record of the same
// fields, are the texts and the reference's fields one after the other, also
// where the record outgrows the room it starts with and where a field is not
// narrow (wide, large, not a number).
TEST(RecordBuilder, WritesWhatTheReferenceWritesAsTheWriterDoes) {
  qx::fixcol::RecordBuilder built;
  std::string format = "(", expected;
  std::vector<double> reals;
  for (int k = 0; k < 40; ++k) {
    const double v = (k % 2 ? -1.0 : 1.0) * std::pow(7.3, k % 13) / 3.0;
    const int width = k % 3 == 0 ? 20 : 12;
    built.text(" V=").fixed(v, width, 4).integer(k - 20, 3).blanks(k % 4);
    format += "' V=',F" + std::to_string(width) + ".4,I3," + (k % 4 ? std::to_string(k % 4) + "X," : "");
    char integer[8];
    std::snprintf(integer, sizeof integer, "%3d", k - 20);
    expected += " V=" + referenceFixed(v, width, 4, true) + integer + std::string(std::size_t(k % 4), ' ');
    reals.push_back(v);
  }
  built.fixed(std::nan(""), 6, 2).fixed(1e300, 8, 1).integer(0, 0).fixed(1.5, 0, 1).character('.');
  format += "F6.2,F8.1,'.')";
  expected += std::string(6 + 8, '*') + ".";  // not a number; beyond F8.1
  qx::fixcol::Writer writer(format);
  for (int k = 0; k < 40; ++k) writer << reals[std::size_t(k)] << int32_t(k - 20);
  writer << std::nan("") << 1e300;
  ASSERT_GT(built.view().size(), 256u);
  EXPECT_EQ(built.view(), expected);
  EXPECT_EQ(writer.str(), expected);
  const qx::fixcol::RecordBuilder copy(built);
  EXPECT_EQ(copy.view(), expected);
}

// Reading a real field gives the double that strtod gives for the same
// digits, whichever way the field is written.
TEST_F(FixedRounding, ReadingAgreesWithStrtod) {
  std::uniform_int_distribution<int> digitCount(1, 19), pointAt(0, 19), exponent(-30, 30), digit(0, 9);
  const long count = checkCount(100000);
  for (long k = 0; k < count; ++k) {
    std::string field = k % 2 ? "-" : "";
    const int n = digitCount(random_), point = pointAt(random_);
    for (int i = 0; i < n; ++i) {
      if (i == point) field += '.';
      field += char('0' + digit(random_));
    }
    if (k % 3 == 0) field += "E" + std::to_string(exponent(random_));
    double read = 0.0;
    ASSERT_TRUE(qx::fixcol::parseReal(field, 0, read)) << field;
    const double expected = std::strtod(field.c_str(), nullptr);
    if (std::memcmp(&read, &expected, sizeof read) != 0 && ++failures_ <= 20)
      ADD_FAILURE() << field << ": " << read << " != " << expected;
  }
  EXPECT_EQ(failures_, 0);
}

// Card fields carry blanks anywhere (a blank reads as nothing) and implied
// decimals where the field has no point: such a field reads as strtod reads
// its compact form with the implied decimals in the exponent.
TEST_F(FixedRounding, BlanksAndImpliedDecimalsReadAsStrtod) {
  std::uniform_int_distribution<int> digitCount(1, 19), pointAt(0, 25), exponent(-30, 30), digit(0, 9), implied(0, 6),
      blanks(0, 3), sign(0, 2);
  const long count = checkCount(100000);
  for (long k = 0; k < count; ++k) {
    std::string compact = sign(random_) == 0 ? "-" : (sign(random_) == 0 ? "+" : "");
    const int n = digitCount(random_), point = pointAt(random_);
    for (int i = 0; i < n; ++i) {
      if (i == point) compact += '.';
      compact += char('0' + digit(random_));
    }
    const bool withPoint = point < n;
    const int d = implied(random_);
    int written = 0;
    const bool withExponent = k % 4 == 0;
    if (withExponent) written = exponent(random_);
    // Blanks before, between and after the characters.
    std::string field;
    const std::string body = compact + (withExponent ? "E" + std::to_string(written) : "");
    for (char c : body) {
      field.append(std::size_t(blanks(random_)), ' ');
      field += c;
    }
    field.append(std::size_t(blanks(random_)), ' ');
    double read = 0.0;
    ASSERT_TRUE(qx::fixcol::parseReal(field, d, read)) << '"' << field << '"';
    const std::string reference = compact + "E" + std::to_string(written - (withPoint ? 0 : d));
    const double expected = std::strtod(reference.c_str(), nullptr);
    if (std::memcmp(&read, &expected, sizeof read) != 0 && ++failures_ <= 20)
      ADD_FAILURE() << '"' << field << "\" (" << d << " implied): " << read << " != " << expected;
  }
  EXPECT_EQ(failures_, 0);
}

}  // namespace
