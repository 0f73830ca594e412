#include "base/fixcol.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/card_numbers.h"
#include "base/cp932.h"
#include "base/text_caches.h"

namespace qx::fixcol {
namespace {

// Digits printed beyond the rounding position of the exponent form. A
// double that is not an exact tie differs from the tie by at least one unit
// in its last place, which shows within 17 significant digits; 40 extra
// decimals are always enough to see it, so rounding the printed digits
// half-up rounds the exact value half away from zero.
constexpr int kGuardDigits = 40;

std::string stars(int width) { return std::string(std::size_t(std::max(width, 0)), '*'); }

void appendRightAligned(std::string& out, std::string_view text, int width) {
  if (int(text.size()) > width) {
    out.append(std::size_t(std::max(width, 0)), '*');
    return;
  }
  out.append(std::size_t(width) - text.size(), ' ');
  out.append(text);
}

std::string rightAlign(const std::string& text, int width) {
  std::string out;
  appendRightAligned(out, text, width);
  return out;
}

// Adds one unit in the last place of a digit string; true when it carried out
// of the first digit (the string then reads 000...).
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

// True when |value| times 10^decimals lies exactly halfway between two
// integers. With |value| = M 2^e (M an odd integer), |value| 10^decimals is
// M 5^decimals 2^(e + decimals), and M 5^decimals is odd: the product is an
// odd number of halves exactly when e + decimals = -1.
bool isHalfway(double magnitude, int decimals) {
  if (magnitude == 0.0) return false;
  int exponent;
  const double fraction = std::frexp(magnitude, &exponent);
  const uint64_t mantissa = uint64_t(std::ldexp(fraction, 53));  // |value| = mantissa 2^(exponent - 53)
  return std::countr_zero(mantissa) + exponent - 53 + decimals == -1;
}

// The fields of the listings, cards and plot files have at most this many
// decimals (directions take 8) and lie below fewDecimalsBound; they take the
// integer path below.
constexpr int kFewDecimals = 9;
// |value| 10^decimals stays below 10^18 < 2^60 under these bounds.
constexpr double kFewDecimalsBounds[kFewDecimals + 1] = {1e14, 1e14, 1e14, 1e14, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9};

bool fewDecimals(double magnitude, int decimals) {
  return decimals <= kFewDecimals && magnitude < kFewDecimalsBounds[decimals];
}

// |value| times 10^decimals rounded half away from zero, for what
// fewDecimals accepts, in integers: |value| is M 2^k with M below 2^53, so
// |value| 10^d = (M 5^d) 2^(k+d), where M 5^d is below 2^75 (5^9 < 2^21)
// and exact in 128 bits. Shifting it by k + d gives the integer part; the
// first bit shifted out is the half.
[[gnu::always_inline]] inline uint64_t scaledRounded(double magnitude, int decimals) {
  static constexpr uint64_t kFives[kFewDecimals + 1] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};
  constexpr int kFractionBits = 52;
  constexpr int kExponentBias = 1075;  // of the integer mantissa: 1023 + 52
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = int(bits >> kFractionBits) & 0x7FF;
  uint64_t mantissa = bits & ((uint64_t(1) << kFractionBits) - 1);
  int exponent = 1 - kExponentBias;  // of a subnormal
  if (biased != 0) {
    mantissa |= uint64_t(1) << kFractionBits;
    exponent = biased - kExponentBias;
  }
  const int shift = exponent + decimals;
  if (decimals <= 4) {
    // M 5^d below 2^63: 64 bits are enough.
    const uint64_t product = mantissa * kFives[decimals];
    // |value| 10^d < 1e18 < 2^60: a left shift keeps every bit.
    if (shift >= 0) return product << shift;
    // Below 2^63, the product times 2^-64 or less is below one half.
    if (shift < -63) return 0;
    const int right = -shift;
    return (product >> right) + ((product >> (right - 1)) & 1);
  }
  const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kFives[decimals];
  if (shift >= 0) return uint64_t(product << shift);
  // Below 2^75, the product times 2^-76 or less is below one half.
  if (shift < -75) return 0;
  const int right = -shift;
  return uint64_t((product >> right) + ((product >> (right - 1)) & 1));
}

// |value| with `decimals` decimals, rounded half away from zero on its exact
// value, as "iii.fff" (at least one integer digit; no point for 0 decimals)
// into `text`, whose room the caller makes large enough. std::to_chars rounds
// the exact value correctly, ties to even; only a tie needs more: it is
// printed with one more decimal, which is then exact and ends in 5, and that
// 5 is rounded away from zero by hand.
std::size_t fixedText(double magnitude, int decimals, char* text, std::size_t room) {
  if (fewDecimals(magnitude, decimals)) {
    const uint64_t whole = scaledRounded(magnitude, decimals);
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    std::size_t count = std::size_t(end - digits);
    const std::size_t integerDigits = count > std::size_t(decimals) ? count - std::size_t(decimals) : 0;
    char* out = text;
    if (integerDigits == 0) *out++ = '0';
    out = std::copy(digits, digits + integerDigits, out);
    if (decimals > 0) {
      *out++ = '.';
      // Leading zeros of the fraction that the integer has no digits for.
      for (std::size_t k = count; k < std::size_t(decimals); ++k) *out++ = '0';
      out = std::copy(digits + integerDigits, end, out);
    }
    (void)room;
    return std::size_t(out - text);
  }
  const bool halfway = isHalfway(magnitude, decimals);
  char* end = std::to_chars(text, text + room, magnitude, std::chars_format::fixed, decimals + (halfway ? 1 : 0)).ptr;
  if (!halfway) return std::size_t(end - text);
  --end;  // the exact final 5
  char* digit = end;
  while (digit != text) {
    --digit;
    if (*digit == '.') continue;
    if (*digit != '9') {
      ++*digit;
      break;
    }
    *digit = '0';
    if (digit == text) {
      // Carried out of the first digit: 99.95 becomes 100.0.
      std::memmove(text + 1, text, std::size_t(end - text));
      *text = '1';
      ++end;
      break;
    }
  }
  if (decimals == 0 && end[-1] == '.') --end;
  return std::size_t(end - text);
}

// |value| as 0.d1d2...dn times 10^exponent, rounded half away from zero.
void exponentDigitsOf(double magnitude, int significant, std::string& digits, int& exponent) {
  if (magnitude == 0.0) {
    digits.assign(std::size_t(significant), '0');
    exponent = 0;
    return;
  }
  const int precision = significant - 1 + kGuardDigits;
  char text[128];
  std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
  std::string all;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all.push_back(*p);
  }
  exponent = std::atoi(p + 1) + 1;
  digits = all.substr(0, std::size_t(significant));
  if (all[std::size_t(significant)] >= '5' && incrementDigits(digits)) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
  }
}

std::string withoutBlanks(std::string_view field) {
  std::string compact;
  for (char c : field) {
    if (c != ' ' && c != '\t' && c != '\0') compact.push_back(c);
  }
  return compact;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// --- reading -----------------------------------------------------------------

bool parseInt(std::string_view field, int32_t& value) {
  value = 0;
  // Blanks anywhere in the field are ignored.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  std::size_t i = 0;
  while (i < field.size() && blank(field[i])) ++i;
  if (i == field.size()) return true;
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    ++i;
  }
  bool anyDigit = false;
  int64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    if (blank(field[i])) continue;
    if (!isDigit(field[i])) return false;
    anyDigit = true;
    magnitude = magnitude * 10 + (field[i] - '0');
    if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (!anyDigit) return false;
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<int32_t>::max()) return false;
  value = int32_t(result);
  return true;
}

namespace {

// Up to 15 digits are an exact integer of a double, and the powers of ten
// to 10^22 are exact too: one multiplication or division of the two is
// then rounded once, to the same double that strtod gives.
constexpr std::size_t kExactDigits = 15;
constexpr long kExactPower = 22;
constexpr double kPowers[kExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double exactReal(int64_t digits, bool negative, long exponent) {
  const double whole = negative ? -double(digits) : double(digits);
  return exponent >= 0 ? whole * kPowers[exponent] : whole / kPowers[-exponent];
}

enum class Quick { Read, NotANumber, Other };

// The usual card and work-file field, read in one pass: blanks anywhere, a
// sign, at most 15 digits with at most one point, and no exponent. Any other
// field is Other, for parseReal's full reading; the value is the one that
// reading gives.
Quick quickReal(std::string_view field, int impliedDecimals, double& value) {
  bool started = false, negative = false, point = false, anyDigit = false;
  int64_t digits = 0;
  std::size_t count = 0;
  long exponent = 0;
  for (const char c : field) {
    if (c == ' ' || c == '\t' || c == '\0') continue;
    if (!started) {
      started = true;
      if (c == '+' || c == '-') {
        negative = c == '-';
        continue;
      }
    }
    if (isDigit(c)) {
      if (++count > kExactDigits) return Quick::Other;
      digits = digits * 10 + (c - '0');
      anyDigit = true;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return Quick::Other;
    }
  }
  if (!started) {
    value = 0.0;
    return Quick::Read;
  }
  if (!anyDigit) return Quick::NotANumber;
  // A point in the field overrides the implied decimals of the descriptor.
  if (!point) exponent -= impliedDecimals;
  if (exponent < -kExactPower || exponent > kExactPower) return Quick::Other;
  value = exactReal(digits, negative, exponent);
  return Quick::Read;
}

// The field as the card files nearly always hold it, read without a test
// that such a field never needs: blanks, an optional sign, digits with at
// most one point among or after them, blanks, and at most 15 digits and
// 22 decimals in all; or blanks alone (0). False for any other field, which
// quickReal reads; for these the value is the one quickReal gives (the same
// digits, exponent and exactReal).
bool plainReal(std::string_view field, int impliedDecimals, double& value) {
  const char* at = field.data();
  const char* const end = at + field.size();
  // The leading blanks eight at a time: the first byte that is no blank is
  // the lowest that differs from one.
  for (; end - at >= 8; at += 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    const uint64_t other = word ^ 0x2020202020202020ull;
    if (other != 0) {
      at += std::countr_zero(other) / 8;
      break;
    }
  }
  while (at != end && *at == ' ') ++at;
  if (at == end) {
    value = 0.0;
    return true;
  }
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  const char* const first = at;
  uint64_t digits = 0;
  while (at != end && unsigned(*at - '0') < 10) digits = digits * 10 + unsigned(*at++ - '0');
  long exponent = -long(impliedDecimals);
  const char* const point = at;
  if (at != end && *at == '.') {
    ++at;
    while (at != end && unsigned(*at - '0') < 10) digits = digits * 10 + unsigned(*at++ - '0');
    exponent = -long(at - point - 1);
  }
  const std::size_t count = std::size_t(at - first) - (point != at ? 1 : 0);
  while (at != end && *at == ' ') ++at;
  if (at != end || count == 0 || count > kExactDigits || exponent < -kExactPower || exponent > 0) return false;
  value = exactReal(int64_t(digits), negative, exponent);
  return true;
}

// parseReal for a field that is not plain, apart so that the plain one
// takes no room on the stack.
[[gnu::noinline]] bool readRealInFull(std::string_view field, int impliedDecimals, double& value) {
  switch (quickReal(field, impliedDecimals, value)) {
    case Quick::Read:
      return true;
    case Quick::NotANumber:
      value = 0.0;
      return false;
    case Quick::Other:
      break;
  }
  value = 0.0;
  // The field without its blanks: fields are short, a larger one is rare.
  char local[64];
  std::string large;
  char* text = local;
  if (field.size() >= sizeof local) {
    large.resize(field.size() + 1);
    text = large.data();
  }
  std::size_t length = 0;
  for (char c : field)
    if (c != ' ' && c != '\t' && c != '\0') text[length++] = c;
  if (length == 0) return true;
  std::size_t i = 0;
  // The mantissa's digits with its sign, then "e" and the decimal exponent,
  // for strtod: room for the field and an exponent.
  char mantissaLocal[96];
  std::string mantissaLarge;
  char* mantissa = mantissaLocal;
  if (length + 32 > sizeof mantissaLocal) {
    mantissaLarge.resize(length + 32);
    mantissa = mantissaLarge.data();
  }
  std::size_t used = 0;
  if (text[0] == '+' || text[0] == '-') {
    if (text[0] == '-') mantissa[used++] = '-';
    i = 1;
  }
  bool point = false, anyDigit = false;
  long exponent = 0;
  for (; i < length; ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      mantissa[used++] = c;
      anyDigit = true;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  // A point in the field overrides the implied decimals of the descriptor.
  if (!point) exponent -= impliedDecimals;
  if (i < length) {
    // Exponent: E, D, e or d with an optional sign, or a sign alone ("1.5+3").
    std::size_t j = i;
    if (std::strchr("EeDd", text[j]) != nullptr) ++j;
    else if (text[j] != '+' && text[j] != '-') return false;
    int32_t written = 0;
    if (j >= length || !parseInt(std::string_view(text + j, length - j), written)) return false;
    exponent += written;
  }
  const bool negative = mantissa[0] == '-';
  const std::size_t digitCount = used - (negative ? 1 : 0);
  if (digitCount <= kExactDigits && exponent >= -kExactPower && exponent <= kExactPower) {
    int64_t digits = 0;
    for (std::size_t k = negative ? 1 : 0; k < used; ++k) digits = digits * 10 + (mantissa[k] - '0');
    value = exactReal(digits, negative, exponent);
    return true;
  }
  mantissa[used++] = 'e';
  char* end = std::to_chars(mantissa + used, mantissa + used + 24, exponent).ptr;
  *end = '\0';
  const double read = std::strtod(mantissa, nullptr);
  // Beyond the range of a double the field is no number this program can use.
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace

bool parseReal(std::string_view field, int impliedDecimals, double& value) {
  return plainReal(field, impliedDecimals, value) || readRealInFull(field, impliedDecimals, value);
}

bool parseHex(std::string_view field, int32_t& value) {
  value = 0;
  const std::string text = withoutBlanks(field);
  if (text.size() > 8) return false;
  uint32_t result = 0;
  for (char c : text) {
    int digit;
    if (isDigit(c)) digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return false;
    result = result * 16 + uint32_t(digit);
  }
  value = int32_t(result);
  return true;
}

int32_t readInt(std::string_view field) {
  int32_t value;
  return parseInt(field, value) ? value : 0;
}

double readReal(std::string_view field, int impliedDecimals) {
  double value;
  return parseReal(field, impliedDecimals, value) ? value : 0.0;
}

// --- writing -----------------------------------------------------------------

namespace {

// A narrow field in the bytes of a word (see narrowFixedField).
using FieldWord = unsigned __int128;
static_assert(std::endian::native == std::endian::little, "a word's lowest byte is the first of a field");

// The fields are assembled from their right end in a buffer of this many
// bytes, blanks included, and appended at once; a wider field is appended in parts.
constexpr std::size_t kFieldRoom = 64;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `count` decimal digits of value (below 10^count), leading zeros
// included, written before `end` two at a time. Returns the first digit.
inline char* fixedDigits(char* end, uint64_t value, int count) {
  for (; count >= 2; count -= 2) {
    const std::size_t pair = std::size_t(value % 100) * 2;
    value /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (count == 1) *--end = char('0' + value);
  return end;
}

// The digits of value without leading zeros (none for 0) before `end`.
inline char* significantDigits(char* end, uint64_t value) {
  for (; value >= 100; value /= 100) {
    const std::size_t pair = std::size_t(value % 100) * 2;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (value >= 10) return fixedDigits(end, value, 2);
  if (value > 0) *--end = char('0' + value);
  return end;
}

// Appends the text [at, end) of a buffer ending at `end` right-aligned in a
// field of `width`, or the field full of '*' when it does not fit. The
// blanks are written into the buffer before the text where it has room.
inline void appendField(std::string& out, char* at, char* end, std::size_t room, int width) {
  const std::size_t length = std::size_t(end - at);
  if (int(length) > width) {
    out.append(std::size_t(std::max(width, 0)), '*');
    return;
  }
  if (std::size_t(width) <= room) {
    std::fill(end - width, at, ' ');
    out.append(end - width, std::size_t(width));
    return;
  }
  out.append(std::size_t(width) - length, ' ');
  out.append(at, length);
}

}  // namespace

void appendInt(std::string& out, int64_t value, int width, int minDigits) {
  FieldWord field;
  if (minDigits <= 1 && narrowIntField(value, width, field)) {
    out.append(reinterpret_cast<const char*>(&field), std::size_t(width));
    return;
  }
  const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  char buffer[kFieldRoom];
  char* const end = buffer + kFieldRoom;
  char* at = magnitude == 0 ? end - 1 : significantDigits(end, magnitude);
  if (magnitude == 0) *at = '0';
  const std::size_t count = std::size_t(end - at);
  const std::size_t zeros = minDigits > int(count) ? std::size_t(minDigits) - count : 0;
  const std::size_t length = count + zeros + (value < 0 ? 1 : 0);
  if (length > kFieldRoom) {
    // More leading zeros than the buffer holds.
    if (int(length) > width) {
      out.append(std::size_t(std::max(width, 0)), '*');
      return;
    }
    out.append(std::size_t(width) - length, ' ');
    if (value < 0) out.push_back('-');
    out.append(zeros, '0');
    out.append(at, count);
    return;
  }
  at -= zeros;
  std::fill(at, at + zeros, '0');
  if (value < 0) *--at = '-';
  appendField(out, at, end, kFieldRoom, width);
}

int64_t truncatedInteger(double value) {
  // 2^63: the first real beyond the range (every double at or above it is
  // whole, and the largest one below it converts exactly).
  constexpr double kBeyond = 9223372036854775808.0;
  if (std::isnan(value)) return std::numeric_limits<int64_t>::max();
  if (value >= kBeyond) return std::numeric_limits<int64_t>::max();
  if (value < -kBeyond) return std::numeric_limits<int64_t>::min();
  return int64_t(value);
}

std::string formatInt(int64_t value, int width, int minDigits) {
  std::string out;
  appendInt(out, value, width, minDigits);
  return out;
}

namespace {

// 10^d for each count of decimals that fewDecimals accepts.
constexpr uint64_t kDecimalUnits[kFewDecimals + 1] = {1,      10,      100,      1000,      10000,
                                                      100000, 1000000, 10000000, 100000000, 1000000000};

// The integer part of a value scaled by 10^decimals: whole / 10^decimals,
// a division by a constant in each case (a division by a variable costs
// more than the rest of the field).
[[gnu::always_inline]] inline uint64_t integerPart(uint64_t whole, int decimals) {
  static_assert(kFewDecimals == 9, "one case for each count of decimals");
  switch (decimals) {
    case 1: return whole / 10;
    case 2: return whole / 100;
    case 3: return whole / 1000;
    case 4: return whole / 10000;
    case 5: return whole / 100000;
    case 6: return whole / 1000000;
    case 7: return whole / 10000000;
    case 8: return whole / 100000000;
    case 9: return whole / 1000000000;
    default: return whole;
  }
}

// appendFixed for the fields of the listings and cards: few decimals and
// |value| below its bound, rounded exactly as fixedText does.
// The text of such a field (without its blanks) before `end`, which has
// kFieldRoom bytes of room before it; returns its first byte.
char* fewDecimalsText(char* const end, double value, int width, int decimals, bool leadingZero) {
  const uint64_t whole = scaledRounded(std::fabs(value), decimals);
  // A sign, 14 integer digits, a point and the decimals always fit.
  const uint64_t integer = integerPart(whole, decimals);
  char* at = fixedDigits(end, whole - integer * kDecimalUnits[decimals], decimals);
  *--at = '.';
  const bool zeroInteger = integer == 0;
  at = significantDigits(at, integer);
  const bool negative = value < 0.0;
  // The leading zero of |v| < 1 is optional: it is the first thing given up
  // when the field is full.
  const std::size_t fullLength = std::size_t(end - at) + (zeroInteger ? 1 : 0) + (negative ? 1 : 0);
  const bool dropZero = zeroInteger && decimals > 0 && (!leadingZero || int(fullLength) > width);
  if (zeroInteger && !dropZero) *--at = '0';
  if (negative) *--at = '-';
  return at;
}

// The narrow fields, which nearly every listing column and card field is:
// at most 16 bytes wide, at most 8 digits on either side of the point. Each
// is put together in the bytes of one 16-byte word, its first byte lowest,
// without a digit going through memory: the field is stored once, whole.
constexpr int kNarrowWidth = 16;
constexpr int kNarrowDigits = 8;
constexpr uint64_t kNarrowBound = 100000000;  // 10^kNarrowDigits
// The eight decimal digits of value (below 10^8, leading zeros included) in
// the bytes of a word, the first digit in the lowest byte. Both halves of
// four digits, then their pairs, then the digits are split in parallel, each
// in its own lane of the word: 10486 / 2^20 is 1/100 closely enough for
// every number below 10^4, and 103 / 2^10 is 1/10 for every one below 100.
[[gnu::always_inline]] inline uint64_t eightDigits(uint64_t value) {
  const uint64_t high = value / 10000, low = value - high * 10000;
  uint64_t lanes = high | low << 32;
  const uint64_t hundreds = (lanes * 10486) >> 20 & 0x0000007F0000007Full;
  lanes = hundreds | (lanes - hundreds * 100) << 16;
  const uint64_t tens = (lanes * 103) >> 10 & 0x000F000F000F000Full;
  lanes = tens | (lanes - tens * 10) << 8;
  return lanes | 0x3030303030303030ull;
}

// The count of decimal digits of value (1 for 0).
[[gnu::always_inline]] inline int decimalDigits(uint64_t value) {
  static constexpr uint64_t kPowers[20] = {1ull,
                                           10ull,
                                           100ull,
                                           1000ull,
                                           10000ull,
                                           100000ull,
                                           1000000ull,
                                           10000000ull,
                                           100000000ull,
                                           1000000000ull,
                                           10000000000ull,
                                           100000000000ull,
                                           1000000000000ull,
                                           10000000000000ull,
                                           100000000000000ull,
                                           1000000000000000ull,
                                           10000000000000000ull,
                                           100000000000000000ull,
                                           1000000000000000000ull,
                                           10000000000000000000ull};
  // log10(2) is about 1233 / 4096: the guess is the count or one less.
  const int guess = (int(std::bit_width(value)) * 1233) >> 12;
  return std::max(guess + (value >= kPowers[guess] ? 1 : 0), 1);
}

// The last `count` digits of an eightDigits word, moved to its low bytes.
uint64_t lastDigits(uint64_t digits, int count) { return count == 0 ? 0 : digits >> (8 * (kNarrowDigits - count)); }

// `count` blanks in the low bytes of a word.
FieldWord blankBytes(int count) {
  constexpr FieldWord kBlanks = ~FieldWord(0) / 255 * ' ';
  return count <= 0 ? 0 : kBlanks >> (8 * (kNarrowWidth - count));
}

// The field of `width` bytes whose text (of `length` bytes, right-aligned)
// has been put together in the high bytes of word: blanks before it, or the
// field full of '*' when it does not fit.
FieldWord alignedField(FieldWord word, int length, int width) {
  if (length > width) return ~FieldWord(0) / 255 * '*';
  return (word | blankBytes(kNarrowWidth - length)) >> (8 * (kNarrowWidth - width));
}

}  // namespace

namespace {

// narrowFixedField for one count of decimals: the fraction's digits and the
// point take their places by constant shifts.
// The mask of the last `count` bytes of a word, for each count.
constexpr std::array<FieldWord, kNarrowWidth + 1> kLastBytes = [] {
  std::array<FieldWord, kNarrowWidth + 1> masks{};
  for (int count = 1; count <= kNarrowWidth; ++count) masks[std::size_t(count)] = ~FieldWord(0) << (8 * (kNarrowWidth - count));
  return masks;
}();

// narrowFixedField for one count of decimals. The sixteen digits of the
// scaled value are split in one word, the fraction's last; the integer
// digits move one byte down for the point (shifts and masks that the count
// of decimals fixes), and the bytes before the text are made blanks by a
// mask of the text's length.
template <int kDecimals>
bool narrowFixed(double value, int width, bool leadingZero, FieldWord& field) {
  static_assert(kDecimals >= 0 && kDecimals <= kNarrowDigits);
  const double magnitude = std::fabs(value);
  // Also false for NaN.
  if (!(magnitude < double(kNarrowBound)) || width < 1 || width > kNarrowWidth) return false;
  const uint64_t whole = scaledRounded(magnitude, kDecimals);
  const uint64_t integer = integerPart(whole, kDecimals);
  if (integer >= kNarrowBound) return false;  // rounded up to a ninth digit
  const bool negative = value < 0.0;
  int integerDigits = decimalDigits(integer);
  int length = integerDigits + 1 + kDecimals + (negative ? 1 : 0);
  // The leading zero of |v| < 1 is optional: it is the first thing given up
  // when the field is full.
  if (integer == 0 && kDecimals > 0 && (!leadingZero || length > width)) {
    integerDigits = 0;
    --length;
  }
  if (length > width) {
    field = ~FieldWord(0) / 255 * '*';
    return true;
  }
  // whole < 10^16: its sixteen digits, the last in the word's last byte.
  const uint64_t high = whole / kNarrowBound, low = whole - high * kNarrowBound;
  const FieldWord digits = FieldWord(eightDigits(high)) | FieldWord(eightDigits(low)) << 64;
  constexpr FieldWord kFraction = kLastBytes[kDecimals];
  FieldWord word = (digits & kFraction) | (digits & ~kFraction) >> 8 | FieldWord('.') << (8 * (kNarrowWidth - 1 - kDecimals));
  const int textBytes = integerDigits + 1 + kDecimals;  // without the sign
  constexpr FieldWord kBlanks = ~FieldWord(0) / 255 * ' ';
  word = (word & kLastBytes[std::size_t(textBytes)]) | (kBlanks & ~kLastBytes[std::size_t(textBytes)]);
  if (negative) word = (word & ~(FieldWord(0xFF) << (8 * (kNarrowWidth - 1 - textBytes)))) | FieldWord('-') << (8 * (kNarrowWidth - 1 - textBytes));
  field = word >> (8 * (kNarrowWidth - width));
  return true;
}

}  // namespace

bool narrowFixedField(double value, int width, int decimals, bool leadingZero, FieldWord& field) {
  static_assert(kNarrowDigits == 8, "one case for each count of decimals");
  switch (decimals) {
    case 0: return narrowFixed<0>(value, width, leadingZero, field);
    case 1: return narrowFixed<1>(value, width, leadingZero, field);
    case 2: return narrowFixed<2>(value, width, leadingZero, field);
    case 3: return narrowFixed<3>(value, width, leadingZero, field);
    case 4: return narrowFixed<4>(value, width, leadingZero, field);
    case 5: return narrowFixed<5>(value, width, leadingZero, field);
    case 6: return narrowFixed<6>(value, width, leadingZero, field);
    case 7: return narrowFixed<7>(value, width, leadingZero, field);
    case 8: return narrowFixed<8>(value, width, leadingZero, field);
    default: return false;
  }
}

bool narrowIntField(int64_t value, int width, FieldWord& field) {
  const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  if (magnitude >= kNarrowBound || width < 1 || width > kNarrowWidth) return false;
  const int digits = decimalDigits(magnitude);
  const int length = digits + (value < 0 ? 1 : 0);
  if (width <= 8 && length <= width) {
    // The field fits in the low word: the text in its first `length` bytes
    // (the first character lowest), moved up behind the blanks. One or two
    // digits (counts, minutes, seconds) are taken from the table of pairs.
    uint64_t text;
    if (magnitude < 100) {
      const std::size_t pair = std::size_t(magnitude) * 2;
      text = magnitude < 10 ? uint64_t('0' + magnitude)
                            : uint64_t(uint8_t(kDigitPairs[pair])) | uint64_t(uint8_t(kDigitPairs[pair + 1])) << 8;
    } else {
      text = lastDigits(eightDigits(magnitude), digits);
    }
    if (value < 0) text = text << 8 | uint64_t('-');
    const int blanks = width - length;
    field = blanks == 0 ? text : text << (8 * blanks) | 0x2020202020202020ull >> (8 * (8 - blanks));
    return true;
  }
  const int at = kNarrowWidth - digits;
  FieldWord word = FieldWord(lastDigits(eightDigits(magnitude), digits)) << (8 * at);
  if (value < 0) word |= FieldWord('-') << (8 * (at - 1));
  field = alignedField(word, digits + (value < 0 ? 1 : 0), width);
  return true;
}

namespace {

void appendFewDecimals(std::string& out, double value, int width, int decimals, bool leadingZero) {
  char buffer[kFieldRoom];
  char* const end = buffer + kFieldRoom;
  char* const at = fewDecimalsText(end, value, width, decimals, leadingZero);
  appendField(out, at, end, kFieldRoom, width);
}

// The text [at, end) right-aligned over the `width` bytes at `out`, or the
// field full of '*' when it does not fit.
char* putField(char* out, const char* at, const char* end, int width) {
  const std::size_t length = std::size_t(end - at);
  if (int(length) > width) {
    std::memset(out, '*', std::size_t(width));
  } else {
    std::memset(out, ' ', std::size_t(width) - length);
    std::memcpy(out + (std::size_t(width) - length), at, length);
  }
  return out + width;
}

}  // namespace

char* putFixed(char* out, double value, int width, int decimals) {
  if (width <= 0) return out;
  FieldWord narrow;
  if (narrowFixedField(value, width, decimals, true, narrow)) {
    std::memcpy(out, &narrow, std::size_t(width));
    return out + width;
  }
  if (std::isfinite(value) && decimals >= 0 && fewDecimals(std::fabs(value), decimals)) {
    char buffer[kFieldRoom];
    char* const end = buffer + kFieldRoom;
    return putField(out, fewDecimalsText(end, value, width, decimals, true), end, width);
  }
  std::string field;
  appendFixed(field, value, width, decimals);
  std::memcpy(out, field.data(), field.size());
  return out + field.size();
}

char* putInt(char* out, int64_t value, int width) {
  if (width <= 0) return out;
  FieldWord narrow;
  if (narrowIntField(value, width, narrow)) {
    std::memcpy(out, &narrow, std::size_t(width));
    return out + width;
  }
  if (width > int(kFieldRoom) || value == std::numeric_limits<int64_t>::min()) {
    std::string field;
    appendInt(field, value, width);
    std::memcpy(out, field.data(), field.size());
    return out + field.size();
  }
  const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  char buffer[kFieldRoom];
  char* const end = buffer + kFieldRoom;
  char* at = magnitude == 0 ? end - 1 : significantDigits(end, magnitude);
  if (magnitude == 0) *at = '0';
  if (value < 0) *--at = '-';
  return putField(out, at, end, width);
}

void appendFixed(std::string& out, double value, int width, int decimals, bool leadingZero) {
  FieldWord field;
  if (narrowFixedField(value, width, decimals, leadingZero, field)) {
    out.append(reinterpret_cast<const char*>(&field), std::size_t(width));
    return;
  }
  if (!std::isfinite(value) || decimals < 0) {
    out.append(std::size_t(std::max(width, 0)), '*');
    return;
  }
  if (fewDecimals(std::fabs(value), decimals)) {
    appendFewDecimals(out, value, width, decimals, leadingZero);
    return;
  }
  // A finite double has at most 309 integer digits; a sign, a point and the
  // digit of a tie.
  constexpr std::size_t kIntegerRoom = 312;
  char local[kIntegerRoom + 64];
  std::string large;
  char* text = local;
  std::size_t room = sizeof local;
  if (std::size_t(decimals) + kIntegerRoom + 2 > room) {
    large.resize(std::size_t(decimals) + kIntegerRoom + 2);
    text = large.data();
    room = large.size();
  }
  // text[0] is kept for the sign.
  std::size_t length = fixedText(std::fabs(value), decimals, text + 1, room - 2) + 1;
  if (decimals == 0) text[length++] = '.';
  char* body = text + 1;
  // The leading zero of |v| < 1 is optional: it is the first thing given up
  // when the field is full.
  const bool negative = value < 0.0;
  if (body[0] == '0' && decimals > 0 && (!leadingZero || int(length - 1) + (negative ? 1 : 0) > width)) {
    ++body;
  }
  if (negative) *--body = '-';
  appendRightAligned(out, std::string_view(body, std::size_t(text + length - body)), width);
}

std::string formatFixed(double value, int width, int decimals, bool leadingZero) {
  std::string out;
  appendFixed(out, value, width, decimals, leadingZero);
  return out;
}

std::string formatExp(double value, int width, int decimals, int exponentDigits) {
  if (!std::isfinite(value) || decimals < 0) return stars(width);
  std::string digits;
  int exponent;
  exponentDigitsOf(std::fabs(value), decimals, digits, exponent);
  const int absExponent = std::abs(exponent);
  const char exponentSign = exponent < 0 ? '-' : '+';
  std::string exponentText;
  if (exponentDigits > 0) {
    std::string e = std::to_string(absExponent);
    if (int(e.size()) > exponentDigits) return stars(width);
    exponentText = std::string("E") + exponentSign + std::string(std::size_t(exponentDigits) - e.size(), '0') + e;
  } else if (absExponent <= 99) {
    exponentText = std::string("E") + exponentSign + (absExponent < 10 ? "0" : "") + std::to_string(absExponent);
  } else if (absExponent <= 999) {
    exponentText = exponentSign + std::to_string(absExponent);
  } else {
    return stars(width);
  }
  const std::string sign = value < 0.0 ? "-" : "";
  std::string text = sign + "." + digits + exponentText;
  if (int(text.size()) < width) text = sign + "0." + digits + exponentText;
  return rightAlign(text, width);
}

std::string formatHex(uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return rightAlign(text, width);
}

namespace {

// The length of the text's first run of bytes below 0x80. Every lead byte
// has its high bit set, so each byte of the run is a character of its own
// and the walk over the characters may begin behind it; most card and
// listing texts are such a run in full. Tested eight bytes at a time.
std::size_t singleByteRun(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & kHighBits) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

}  // namespace

void appendPadded(std::string& out, std::string_view text, int width) {
  const std::size_t w = std::size_t(std::max(width, 0));
  if (text.size() <= w) {
    out.append(text);
    out.append(w - text.size(), ' ');
    return;
  }
  // Walk the characters from the start: only the walk knows whether the last
  // byte kept is a lead byte or the trail byte of a double-byte character.
  // A lead byte in the last column loses its trail byte: a blank stands there.
  std::size_t i = singleByteRun(text.substr(0, w));
  bool halfCharacter = false;
  while (i < w) {
    if (isLeadByte(static_cast<unsigned char>(text[i]))) {
      if (i + 1 == w) {
        halfCharacter = true;
        break;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  if (halfCharacter) {
    out.append(text.substr(0, w - 1));
    out.push_back(' ');
  } else {
    out.append(text.substr(0, w));
  }
}

std::string padText(std::string_view text, int width) {
  std::string out;
  appendPadded(out, text, width);
  return out;
}

void fitText(std::string& text, int width) {
  const std::size_t w = std::size_t(std::max(width, 0));
  if (text.size() <= w) {
    text.append(w - text.size(), ' ');
    return;
  }
  std::size_t i = singleByteRun(std::string_view(text).substr(0, w));
  while (i < w) i += isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  // i passed w: the last column holds a lead byte whose trail byte is cut.
  text.resize(w);
  if (i > w) text[w - 1] = ' ';
}

std::string_view trimRight(std::string_view text) {
  // Eight blanks at a time first: a record is often blank-filled far beyond
  // its text. Where that leaves fewer than eight bytes of a longer text,
  // they are the text's first word, whose bytes beyond them are blanks
  // already seen: its last other byte is the highest byte that differs from
  // a blank (the first byte is the lowest).
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  std::size_t end = text.size();
  if (end >= 8) {
    for (;;) {
      uint64_t word;
      std::memcpy(&word, text.data() + end - 8, 8);
      if (word != kBlanks) break;
      end -= 8;
      if (end < 8) {
        std::memcpy(&word, text.data(), 8);
        if (word == kBlanks) return text.substr(0, 0);
        return text.substr(0, std::size_t(63 - std::countl_zero(word ^ kBlanks)) / 8 + 1);
      }
    }
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// --- formats -----------------------------------------------------------------

namespace {

class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : text_(text) {}

  std::vector<Field> parse() {
    std::vector<Field> fields;
    skipBlanks();
    if (peek() == '(') {
      ++pos_;
      parseList(fields, ')');
    } else {
      parseList(fields, '\0');
    }
    return fields;
  }

 private:
  char peek() {
    skipBlanks();
    return pos_ < text_.size() ? char(std::toupper(static_cast<unsigned char>(text_[pos_]))) : '\0';
  }
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  int number(int absent) {
    skipBlanks();
    if (pos_ >= text_.size() || !isDigit(text_[pos_])) return absent;
    int n = 0;
    while (pos_ < text_.size() && isDigit(text_[pos_])) n = n * 10 + (text_[pos_++] - '0');
    return n;
  }

  void parseList(std::vector<Field>& fields, char close) {
    while (true) {
      const char c = peek();
      if (c == close) {
        if (c != '\0') ++pos_;
        return;
      }
      if (c == ',') {
        ++pos_;
        continue;
      }
      assert(c != '\0' && "unterminated format");
      if (c == '\0') return;
      parseItem(fields);
    }
  }

  void parseItem(std::vector<Field>& fields) {
    if (peek() == '\'') {
      Field literal;
      literal.kind = '\'';
      ++pos_;
      while (pos_ < text_.size()) {
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            literal.literal.push_back('\'');
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        literal.literal.push_back(text_[pos_++]);
      }
      literal.width = int(literal.literal.size());
      fields.push_back(literal);
      return;
    }
    const int repeat = number(1);
    const char c = peek();
    if (c == '(') {
      ++pos_;
      std::vector<Field> group;
      parseList(group, ')');
      for (int r = 0; r < repeat; ++r) fields.insert(fields.end(), group.begin(), group.end());
      return;
    }
    ++pos_;
    Field field;
    field.kind = c;
    switch (c) {
      case 'X':  // nX: the number before the X is its width, not a repeat
        field.width = repeat;
        fields.push_back(field);
        return;
      case 'A':
      case 'I':
      case 'Z':
      case 'F':
      case 'E':
        field.width = number(0);
        if (c != 'A' && peek() == '.') {
          ++pos_;
          field.decimals = number(0);
        }
        if (c == 'E' && peek() == 'E') {
          ++pos_;
          field.exponentDigits = number(0);
        }
        break;
      default:
        assert(false && "unknown edit descriptor");
        return;
    }
    for (int r = 0; r < repeat; ++r) fields.push_back(field);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<Field> parseFormat(std::string_view format) { return FormatParser(format).parse(); }

Format::Format(std::string_view text) {
  // The positional fields met since the last item, gathered for the next one.
  Item pending;
  for (const Field& field : parseFormat(text)) {
    if (field.kind == 'X' || field.kind == '\'') {
      pending.afterPositional = true;
      pending.skip += std::size_t(field.width);
      if (field.kind == 'X') lead_.append(std::size_t(std::max(field.width, 0)), ' ');
      else lead_.append(field.literal);
      pending.leadEnd = lead_.size();
      continue;
    }
    pending.kind = field.kind;
    pending.width = field.width;
    pending.decimals = field.decimals;
    pending.exponentDigits = field.exponentDigits;
    pending.implied = (field.kind == 'F' || field.kind == 'E') ? std::max(field.decimals, 0) : 0;
    items_.push_back(pending);
    pending = Item{};
    pending.leadBegin = pending.leadEnd = lead_.size();
  }
  end_ = pending;
}

const Format& parsedFormat(std::string_view format, Format& uncached) {
  return textCaches().formats.of(format, uncached, [](std::string_view text) { return Format(text); });
}

// --- Reader --------------------------------------------------------------------

namespace {

// Counts a numeric field that is no number ("*****" written for a value its
// field could not hold, a number beyond any double or integer): the card pass turns the
// count into an input error of the card instead of reading 0.
// Other texts (a card read in place of the one expected) stay the reader's
// own concern.
void noteUnreadable(std::string_view bytes) {
  const bool stars = bytes.find('*') != std::string_view::npos;
  const bool numberSyntax = bytes.find_first_not_of("0123456789+-.EeDd ") == std::string_view::npos;
  if (stars || numberSyntax) ++textCaches().unreadableNumbers;
}

// An integer field that is no integer: a real number within reach (the
// reach set, or any while none is) is counted as such a field and as an
// integer field that held a real; anything else as noteUnreadable counts it.
void noteUnreadableInteger(std::string_view bytes) {
  double real = 0.0;
  const double reach = textCaches().numberReach;
  if (parseReal(bytes, 0, real) && (reach <= 0.0 || std::fabs(real) < reach)) {
    ++textCaches().unreadableNumbers;
    ++textCaches().integerFieldReals;
    return;
  }
  noteUnreadable(bytes);
}

// Below this share of the reach no value of a field of 10 columns or more
// rounds onto the reach when FORMND writes it: the exponent form keeps at
// least four digits there.
constexpr double kHeldReachShare = 0.9;

// A real of a field of `width` columns as the field will hold it when the
// store writes it again (FORMND, 10 columns at least): near the reach the
// formatter rounds onto it.
bool heldWithinReach(double value, int width, double reach) {
  if (std::fabs(value) < kHeldReachShare * reach) return true;
  return std::fabs(heldByField(value, std::clamp(width, kShortestHeldField, kWidestRealField))) < reach;
}

// A real read while a reach is set that lies beyond it, or that its field
// would write onto it: counted as a field that holds no number, so that the
// card pass makes it the card's input error. The value stays as read: the
// handler's own checks of it give what they always gave (a line that a card
// would move stays where it was).
bool withinReach(double value, int width) {
  const double reach = textCaches().numberReach;
  if (reach <= 0.0 || (std::fabs(value) < reach && heldWithinReach(value, width, reach))) return true;
  ++textCaches().unreadableNumbers;
  return false;
}

}  // namespace

double readRealField(std::string_view field, int impliedDecimals) {
  double value = 0.0;
  if (parseReal(field, impliedDecimals, value)) {
    withinReach(value, int(field.size()));
    return value;
  }
  noteUnreadable(field);
  return 0.0;
}

Reader::Reader(std::string_view record, std::string_view format)
    : record_(record), format_(&parsedFormat(format, uncached_)) {}

Reader::Reader(std::string_view record, const Format& format) : record_(record), format_(&format) {}

Reader::Reader(const Reader& other)
    : record_(other.record_),
      uncached_(other.uncached_),
      format_(other.format_ == &other.uncached_ ? &uncached_ : other.format_),
      next_(other.next_),
      column_(other.column_),
      ok_(other.ok_) {}

const Format::Item* Reader::nextField(std::string_view& bytes) {
  if (next_ >= format_->items_.size()) {
    bytes = {};
    return nullptr;
  }
  const Format::Item& field = format_->items_[next_++];
  column_ += field.skip;
  const std::size_t begin = std::min(column_, record_.size());
  bytes = record_.substr(begin, std::min(std::size_t(field.width), record_.size() - begin));
  column_ += std::size_t(field.width);
  return &field;
}

Reader& Reader::operator>>(int32_t& value) {
  std::string_view bytes;
  const Format::Item* field = nextField(bytes);
  bool good = true;
  if (field == nullptr) {
    value = 0;
  } else if (field->kind == 'Z') {
    good = parseHex(bytes, value);
  } else if (field->kind == 'F' || field->kind == 'E') {
    double real;
    good = parseReal(bytes, std::max(field->decimals, 0), real);
    // A value outside the integer range has no integer form.
    good = good && std::fabs(real) < 2147483648.0;
    value = good ? int32_t(real) : 0;
  } else {
    good = parseInt(bytes, value);
  }
  if (!good) noteUnreadableInteger(bytes);
  ok_ = ok_ && good;
  return *this;
}

Reader& Reader::operator>>(double& value) {
  std::string_view bytes;
  const Format::Item* field = nextField(bytes);
  bool good = true;
  if (field == nullptr) {
    value = 0.0;
  } else {
    good = parseReal(bytes, field->implied, value);
    if (good && !withinReach(value, field->width)) {
      ok_ = false;
      return *this;
    }
  }
  if (!good) noteUnreadable(bytes);
  ok_ = ok_ && good;
  return *this;
}

Reader& Reader::operator>>(std::string& text) {
  // A alone reads as many bytes as the item already holds, or the rest of the record.
  const Format::Item& coming = format_->at(next_);
  if (coming.kind == 'A' && coming.width == 0 && !coming.afterPositional) {
    const std::size_t begin = std::min(column_, record_.size());
    const std::size_t length = text.empty() ? record_.size() - begin : text.size();
    const std::string_view bytes = record_.substr(begin, std::min(length, record_.size() - begin));
    text.assign(bytes);
    text.resize(length, ' ');
    column_ += length;
    ++next_;
    return *this;
  }
  std::string_view bytes;
  const Format::Item* field = nextField(bytes);
  text.assign(bytes);
  if (field != nullptr) text.resize(std::size_t(field->width), ' ');
  return *this;
}

Reader& Reader::operator>>(std::string_view& bytes) {
  assert((format_->at(next_).kind != 'A' || format_->at(next_).width != 0) && "A alone takes its length from a text");
  nextField(bytes);
  return *this;
}

Reader& Reader::skip(int items) {
  std::string_view bytes;
  for (int i = 0; i < items; ++i) nextField(bytes);
  return *this;
}

// --- Writer --------------------------------------------------------------------

// At most this many spare record buffers are kept: a few are alive at once.
constexpr std::size_t kSpareRecords = 16;

std::string recordBuffer() {
  std::vector<std::string>& spare = textCaches().spareRecords;
  std::string buffer;
  if (!spare.empty()) {
    buffer = std::move(spare.back());
    spare.pop_back();
    buffer.clear();
  } else {
    buffer.reserve(Writer::kRecordRoom);
  }
  return buffer;
}

void returnRecordBuffer(std::string&& buffer) {
  std::vector<std::string>& spare = textCaches().spareRecords;
  // A buffer moved away or never grown is not worth keeping.
  if (spare.size() < kSpareRecords && buffer.capacity() >= Writer::kRecordRoom) spare.push_back(std::move(buffer));
}

Writer::Writer(std::string_view format) : format_(&parsedFormat(format, uncached_)) {}

Writer::Writer(const Format& format) : format_(&format) {}

Writer::~Writer() {
  if (text_.capacity() >= kRecordRoom) returnRecordBuffer(std::move(text_));
}

Writer::Writer(const Writer& other)
    : uncached_(other.uncached_),
      format_(other.format_ == &other.uncached_ ? &uncached_ : other.format_),
      next_(other.next_),
      leadWritten_(other.leadWritten_),
      out_(other.out_),
      text_(other.text_) {}

Writer::Writer(Writer&& other) noexcept
    : uncached_(std::move(other.uncached_)),
      format_(other.format_ == &other.uncached_ ? &uncached_ : other.format_),
      next_(other.next_),
      leadWritten_(other.leadWritten_),
      out_(other.out_),
      text_(std::move(other.text_)) {}

// The positional fields before the next item (or after the last), once.
void Writer::flushPositional() {
  if (leadWritten_) return;
  leadWritten_ = true;
  const Format::Item& coming = format_->at(next_);
  if (coming.leadEnd > coming.leadBegin)
    out_.text(std::string_view(format_->lead_.data() + coming.leadBegin, coming.leadEnd - coming.leadBegin));
}

const Format::Item* Writer::nextField() {
  flushPositional();
  if (next_ >= format_->items_.size()) {
    assert(false && "more items than the format holds");
    return nullptr;
  }
  leadWritten_ = false;
  return &format_->items_[next_++];
}

Writer& Writer::operator<<(int32_t value) { return *this << int64_t(value); }

Writer& Writer::operator<<(int64_t value) {
  const Format::Item* field = nextField();
  if (field == nullptr) return *this;
  switch (field->kind) {
    case 'I':
      if (field->decimals == 0 && value == 0) out_.blanks(field->width);
      else out_.integer(value, field->width, std::max(field->decimals, 0));
      break;
    case 'Z':
      out_.text(formatHex(uint32_t(value), field->width));
      break;
    case 'F':
      out_.fixed(value, field->width, field->decimals);
      break;
    case 'E':
      out_.text(formatExp(value, field->width, field->decimals, field->exponentDigits));
      break;
    default:
      assert(false && "integer item for a text field");
      out_.text(std::string(std::size_t(std::max(field->width, 0)), '*'));
  }
  return *this;
}

Writer& Writer::operator<<(double value) {
  const Format::Item* field = nextField();
  if (field == nullptr) return *this;
  switch (field->kind) {
    case 'F':
      out_.fixed(value, field->width, field->decimals);
      break;
    case 'E':
      out_.text(formatExp(value, field->width, field->decimals, field->exponentDigits));
      break;
    case 'I':
      out_.integer(std::llround(value), field->width, std::max(field->decimals, 0));
      break;
    default:
      assert(false && "real item for a text field");
      out_.text(std::string(std::size_t(std::max(field->width, 0)), '*'));
  }
  return *this;
}

Writer& Writer::operator<<(std::string_view text) {
  const Format::Item* field = nextField();
  if (field == nullptr) return *this;
  assert(field->kind == 'A' && "text item for a numeric field");
  if (field->width == 0) out_.text(text);
  else out_.padded(text, field->width);
  return *this;
}

// The text of str() has room for a listing line, so that it takes the
// record without growing.
const std::string& Writer::str() {
  flushPositional();
  if (text_.capacity() < kRecordRoom) text_ = recordBuffer();
  text_.assign(out_.view());
  return text_;
}

std::string_view Writer::view() {
  flushPositional();
  return out_.view();
}

}  // namespace qx::fixcol
