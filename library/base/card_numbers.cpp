#include "base/card_numbers.h"

#include <cmath>
#include <cstring>

#include "base/cp932.h"
#include "base/fixcol.h"
#include "base/frame_state.h"
#include "base/message_hook.h"

namespace qx {
namespace {

// Magnitudes up to this are written as 0: they are the noise of differences
// of equal values, not data.
constexpr double kZeroMagnitude = 1e-32;
// The largest value the integer form takes (a 32-bit integer).
constexpr double kLargestIntegerForm = 2147483647.0;
constexpr int kAttempts = 2;

struct Form {
  char kind = ' ';  // 'F', 'I' or 'E'; ' ' for no form
  int width = 0, decimals = 0, exponentDigits = 0;

  std::string text() const {
    switch (kind) {
      case 'F': return "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
      case 'I': return "(I" + std::to_string(width) + ")";
      case 'E':
        return "(E" + std::to_string(width) + "." + std::to_string(decimals) + "E" + std::to_string(exponentDigits) + ")";
      default: return "";
    }
  }
};

void reportFailure(double value, int width, const Form& lastForm) {
  ++frameState().unwrittenReals;
  showMessage(kLibraryTitle,
              cp932("実数の書き出しに失敗しました 値:") + fixcol::formatExp(value, 15, 7) +
                  cp932(" 書き出し文字変数容量:") + fixcol::formatInt(width, 3) + "   " + lastForm.text(),
              MessageIcon::Exclamation);
}

}  // namespace

std::string FORMND(double value, int width) {
  if (width <= 0) return {};
  const double v = std::fabs(value) <= kZeroMagnitude ? 0.0 : value;
  Form form;
  // Infinity and NaN have no digits: the logarithms below would be converted
  // to int out of range.
  if (width > kWidestRealField || !std::isfinite(v)) {
    reportFailure(v, width, form);
    return std::string(std::size_t(width), ' ');
  }
  const double magnitude = std::fabs(v);
  const int sign = v <= 0.0 ? 1 : 0;
  // Integer digits plus the minus sign; log10 |v| + 1 counts the digits before the point.
  int integerWidth = v == 0.0 ? sign : int(std::max(0.0, std::log10(magnitude) + 1.0)) + sign;
  // Decimal digits of the exponent.
  const double digitsBeforePoint = v == 0.0 ? 0.0 : std::log10(magnitude) + 1.0;
  int exponentDigits = digitsBeforePoint > 1.0 ? int(std::log10(digitsBeforePoint)) + 1 : 1;

  std::string text;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (integerWidth + 1 <= width) {
      form = {'F', width, width - integerWidth - 1, 0};
      text = fixcol::formatFixed(v, width, form.decimals);
    } else if (integerWidth == width && magnitude <= kLargestIntegerForm) {
      form = {'I', width, 0, 0};
      text = fixcol::formatInt(std::llround(v), width);  // llround: halves away from zero
    } else {
      form = {'E', width, width - exponentDigits - (v < 0.0 ? 4 : 3), exponentDigits};
      text = form.decimals < 1 ? std::string(std::size_t(width), '*')
                               : fixcol::formatExp(v, width, form.decimals, exponentDigits);
    }
    if (text[0] != '*') break;
    // The value did not fit, also after rounding: one more integer digit.
    ++integerWidth;
    ++exponentDigits;
  }
  if (text[0] == '*') {
    reportFailure(v, width, form);
    return std::string(std::size_t(width), ' ');
  }
  // A value that rounds to zero in its field ("-.0", ".00") is written as 0
  // is, without a sign: read back, it must give the same text again.
  if (v != 0.0 && text.find_first_of("123456789") == std::string::npos) return FORMND(0.0, width);
  if (form.kind == 'F') {
    // Trailing zeros become blanks, keeping at least three characters.
    int cleared = 0;
    for (int column = width - 1; column >= 0 && cleared < width - 3 && text[std::size_t(column)] == '0'; --column) {
      text[std::size_t(column)] = ' ';
      ++cleared;
    }
  }
  const std::size_t first = text.find_first_not_of(' ');
  return fixcol::padText(first == std::string::npos ? "" : std::string_view(text).substr(first), width);
}

void FORMND(double value, char* text, int width) {
  const std::string field = FORMND(value, width);
  std::memcpy(text, field.data(), field.size());
}

double heldByField(double value, int width) {
  if (!std::isfinite(value)) return value;
  return fixcol::readReal(FORMND(value, width));
}

}  // namespace qx
