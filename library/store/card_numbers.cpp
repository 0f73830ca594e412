#include "store/card_numbers.h"

#include <cmath>
#include <cstring>

#include "store/cp932.h"
#include "store/fixcol.h"
#include "store/message_hook.h"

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

namespace {

constexpr int32_t kAnyConstruction = -1;

struct KindMessage {
  int32_t itemKind;
  int32_t constructionKind;  // kAnyConstruction: every other construction kind
  const char* text;
};

// The first row that matches wins: the rows of one item kind end with its "any" row.
constexpr KindMessage kKindMessages[] = {
    {57, kAnyConstruction, "はIP摺り付けラインです。"},
    {3, kAnyConstruction, "は独立ラインです。"},
    {5, kAnyConstruction, "は従属ラインです。"},
    {7, kAnyConstruction, "は非常駐車帯ラインです。"},
    {21, 0, "は複数同時設定された桁ラインです。"},
    {21, 1, "は２クロス上移動で設定された桁ラインです。"},
    {21, 2, "は２クロス上移動で設定された桁ラインです。"},
    {21, 3, "は平行移動で設定された桁ラインです。"},
    {21, 4, "は１クロス上移動で設定された桁ラインです。"},
    {21, 5, "は                          桁ラインです。"},
    {21, 6, "は交点を結んで設定された桁ラインです。"},
    {21, 7, "は基準ラインに平行に設定された桁ラインです。"},
    {21, 8, "は２クロス上＠割で設定された桁ラインです。"},
    {21, 9, "は接線交角で回転して設定された桁ラインです。"},
    {21, 11, "は２ラインを結合して設定された桁ラインです。"},
    {21, 12, "は折線で設定された桁ラインです。"},
    {21, 13, "は外郭線で設定された桁ラインです。"},
    {21, 14, "は３点指定円弧で設定された桁ラインです。"},
    {21, kAnyConstruction, "は桁ラインです。"},
    {22, 0, "は複数同時設定されたクロスです。"},
    {22, 1, "は１ライン上移動で設定されたクロスです。"},
    {22, 2, "は１ライン上比率で設定されたクロスです。"},
    {22, 3, "は２ライン上移動で設定されたクロスです。"},
    {22, 4, "は２ライン上比率で設定されたクロスです。"},
    {22, 5, "は交点からの法線を平行移動したクロスです。"},
    {22, 6, "は平行移動で設定されたクロスです。"},
    {22, 7, "は１ライン上＠割で設定されたクロスです。"},
    {22, 8, "はクロス間＠割で設定されたクロスです。"},
    {22, 9, "は２ライン上＠割で設定されたクロスです。"},
    {22, 10, "は２ラインの交点に移動して設定されたクロスです。"},
    {22, 11, "は弦からの最大シフト位置に移動して設定されたクロスです。"},
    {22, 21, "は２点の座標で設定されたクロスです。"},
    {22, 22, "は１点から垂線を下ろして設定されたクロスです。"},
    {22, 23, "は測点距離で設定されたクロスです。"},
    {22, 24, "は弦長移動で設定されたクロスです。"},
    {22, 25, "は接線交角で回転して設定されたクロスです。"},
    {22, 26, "は基準ラインとの交点で設定されたクロスです。"},
    {22, 27, "は基準クロスに平行に設定されたクロスです。"},
    {22, kAnyConstruction, "クロスです。"},
    {60, kAnyConstruction, "は複数ラインを合成したラインです。"},
    {61, kAnyConstruction, "は橋長計算で設定したラインです。"},
};

}  // namespace

void dkindmsg(std::string_view name5, int32_t itemKind, int32_t constructionKind) {
  for (const KindMessage& row : kKindMessages) {
    if (row.itemKind != itemKind) continue;
    if (row.constructionKind != constructionKind && row.constructionKind != kAnyConstruction) continue;
    // Crosses too are introduced as "ライン".
    showMessage(kLibraryTitle, cp932("ライン") + fixcol::padText(name5, 5) + cp932(row.text),
                MessageIcon::Exclamation);
    return;
  }
}

}  // namespace qx
