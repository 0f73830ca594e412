/*
 * Carries the leveling conditions of a block between PlaneConditions and the bound library, and
 * supplies the method table, messages and number text used around them. Names cross that border as
 * fixed 5-byte slots in byte buffers, while numbers are passed as pointers into the structure.
 * Reading and writing both switch to the requested block for one call and then go back to the
 * block chosen before. A structure should go through ClearConditions before it is read into. The
 * position in kMethods is the method number that the captions, the codes and the search share.
 */
#include "leveling/leveling_conditions.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"

namespace qxgui {

namespace {

const QString kBlankName = QStringLiteral("     ");

// Names packed one after the other into 5-byte slots.
template <size_t N>
QByteArray Pack(const std::array<QString, N>& names) {
  // The slots have equal width, so N names take N x 5 bytes plus a closing zero: two names make 11
  // bytes.
  QByteArray bytes;
  for (const QString& name : names) bytes += FitAnsi(name, kNameBytes);
  return bytes + '\0';
}

// The start and end of a range lie side by side, so name j of range i is slot 2 x i + j. The end
// of the second range is slot 3, at byte 15. ReadPlaneConditions unpacks with the same formula.
QByteArray PackRanges(const std::array<std::array<QString, 2>, kPlaneRanges>& ranges) {
  QByteArray bytes;
  for (const auto& range : ranges)
    for (const QString& name : range) bytes += FitAnsi(name, kNameBytes);
  return bytes + '\0';
}

QString Slot(const QByteArray& bytes, int k) { return AnsiToFixed(bytes.mid(k * kNameBytes, kNameBytes), kNameBytes); }

// Reverses Pack. The array's size decides how many slots are read, so the closing zero is not
// touched.
template <size_t N>
void Unpack(const QByteArray& bytes, std::array<QString, N>& names) {
  for (size_t k = 0; k < N; ++k) names[k] = Slot(bytes, static_cast<int>(k));
}

// A caption with the number of conditions the method needs and their codes.
struct Method {
  const char* caption;
  MethodCodes codes;
};
// The row index is the method number, so reordering rows changes what a number means to callers.
// Methods with two conditions fill the third code with 0, which CodeCounts ignores.
const Method kMethods[10] = {
    {"最小厚と平均縦横断勾配", {2, {5, 6, 0}}},
    {"最小厚、平均縦断勾配と桁横断勾配", {2, {5, 4, 0}}},
    {"最小厚、平均横断勾配と桁縦断勾配", {2, {3, 6, 0}}},
    {"最小厚と桁縦横断勾配", {2, {3, 4, 0}}},
    {"3点入力", {3, {1, 1, 1}}},
    {"2点と桁縦断勾配", {3, {1, 1, 3}}},
    {"2点と桁横断勾配", {3, {1, 1, 4}}},
    {"1点と桁縦横断勾配", {3, {1, 3, 4}}},
    {"1点と任意方向勾配､桁縦断勾配", {3, {1, 2, 3}}},
    {"2ﾗｲﾝ入力", {3, {7, 7, 8}}},
};

// How many conditions carry each code 1 to 8 (index 0: other codes).
std::array<int, 9> CodeCounts(int32_t count, const int32_t* codes) {
  // Counting the codes drops their order, so two sets can be compared regardless of which
  // condition was entered first.
  std::array<int, 9> counts{};
  for (int32_t k = 0; k < count; ++k)
    if (codes[k] >= 1 && codes[k] <= 8) ++counts[static_cast<size_t>(codes[k])];
  return counts;
}

}  // namespace

// Resets the numbers to their defaults and gives every name its full width of blanks, since a
// default QString would be empty.
void ClearConditions(PlaneConditions& c) {
  c = PlaneConditions{};
  for (QString* name : {&c.axisLines[0], &c.axisLines[1], &c.axisCrosses[0], &c.axisCrosses[1]}) *name = kBlankName;
  for (auto* ranges : {&c.rangeLines, &c.rangeCrosses})
    for (auto& range : *ranges) range.fill(kBlankName);
  for (auto& names : c.conditionNames) names.fill(kBlankName);
  c.camberCrosses.fill(kBlankName);
}

// Returns the library's result, or -1 if no library is bound. The structure passed in is replaced
// on success and left untouched on a negative result.
int32_t ReadPlaneConditions(const QString& block, PlaneConditions& c) {
  if (!LibraryBound()) return -1;
  // Packing the current names gives each buffer its full length before the library writes into it
  // through data().
  QByteArray axisLines = Pack(c.axisLines), axisCrosses = Pack(c.axisCrosses);
  QByteArray rangeLines = PackRanges(c.rangeLines), rangeCrosses = PackRanges(c.rangeCrosses);
  std::array<QByteArray, 4> names;
  for (size_t n = 0; n < 4; ++n) names[n] = Pack(c.conditionNames[n]);
  QByteArray camberCrosses = Pack(c.camberCrosses);
  // The library writes the numbers into this copy, so a call that fails halfway cannot leave c
  // partly overwritten.
  PlaneConditions read = c;
  // The block is chosen for the reading alone.
  const QByteArray chosen = ChosenBlock();
  qx().USEBRIG(TextArg::block(block).data());
  const int32_t result = qx().GETPLANE(
      axisLines.data(), axisCrosses.data(), &read.rangeCount, rangeLines.data(), rangeCrosses.data(),
      read.rangePavement.data(), read.rangeMinThickness.data(), &read.conditionCount, read.conditionTypes.data(),
      names[0].data(), names[1].data(), names[2].data(), names[3].data(), read.conditionThickness.data(),
      read.conditionGradient.data(), read.printItems.data(), &read.camberSurface, &read.camberMode,
      &read.camberCount, camberCrosses.data(), read.camberValues.data());
  // Comes before the result is tested, so the earlier block is also restored after a failure.
  UseBlockAgain(chosen);
  if (result < 0) return result;
  Unpack(axisLines, read.axisLines);
  Unpack(axisCrosses, read.axisCrosses);
  // Range names need their own loop, because Unpack handles a flat array and these are pairs.
  for (int i = 0; i < kPlaneRanges; ++i) {
    for (int j = 0; j < 2; ++j) {
      read.rangeLines[static_cast<size_t>(i)][static_cast<size_t>(j)] = Slot(rangeLines, 2 * i + j);
      read.rangeCrosses[static_cast<size_t>(i)][static_cast<size_t>(j)] = Slot(rangeCrosses, 2 * i + j);
    }
  }
  for (size_t n = 0; n < 4; ++n) Unpack(names[n], read.conditionNames[n]);
  Unpack(camberCrosses, read.camberCrosses);
  c = read;
  return result;
}

// Stores the conditions without changing them and returns the library's result, or -1 if none is
// bound. The argument order matches GETPLANE in ReadPlaneConditions, and the two must be kept in
// step.
int32_t WritePlaneConditions(const QString& block, const PlaneConditions& c) {
  if (!LibraryBound()) return -1;
  const QByteArray axisLines = Pack(c.axisLines), axisCrosses = Pack(c.axisCrosses);
  const QByteArray rangeLines = PackRanges(c.rangeLines), rangeCrosses = PackRanges(c.rangeCrosses);
  std::array<QByteArray, 4> names;
  for (size_t n = 0; n < 4; ++n) names[n] = Pack(c.conditionNames[n]);
  const QByteArray camberCrosses = Pack(c.camberCrosses);
  // The block is chosen for the store alone, the block chosen before chosen
  // and calculated again after it.
  const QByteArray chosen = ChosenBlock();
  qx().USEBRIG(TextArg::block(block).data());
  const int32_t result = qx().PUTPLANE(axisLines.constData(), axisCrosses.constData(), &c.rangeCount, rangeLines.constData(),
                       rangeCrosses.constData(), c.rangePavement.data(), c.rangeMinThickness.data(),
                       &c.conditionCount, c.conditionTypes.data(), names[0].constData(), names[1].constData(),
                       names[2].constData(), names[3].constData(), c.conditionThickness.data(),
                       c.conditionGradient.data(), c.printItems.data(), &c.camberSurface, &c.camberMode,
                       &c.camberCount, camberCrosses.constData(), c.camberValues.data());
  // Runs whatever the result, which is returned afterwards for the caller to judge.
  ChooseBlockAgain(chosen);
  return result;
}

// Names are compared in their packed form, as the library receives them, rather than as QStrings.
// The numeric arrays are compared in full, so a difference in an entry beyond the current count
// also makes the conditions unequal.
bool SamePlaneConditions(const PlaneConditions& a, const PlaneConditions& b) {
  const auto names = [](const PlaneConditions& c) {
    QByteArray bytes = Pack(c.axisLines) + Pack(c.axisCrosses) + PackRanges(c.rangeLines) + PackRanges(c.rangeCrosses);
    for (const auto& slot : c.conditionNames) bytes += Pack(slot);
    return bytes + Pack(c.camberCrosses);
  };
  return names(a) == names(b) && a.rangeCount == b.rangeCount && a.rangePavement == b.rangePavement &&
         a.rangeMinThickness == b.rangeMinThickness && a.conditionCount == b.conditionCount &&
         a.conditionTypes == b.conditionTypes && a.conditionThickness == b.conditionThickness &&
         a.conditionGradient == b.conditionGradient && a.printItems == b.printItems &&
         a.camberSurface == b.camberSurface && a.camberMode == b.camberMode && a.camberCount == b.camberCount &&
         a.camberValues == b.camberValues;
}

// Captions come in table order, so the index of a list filled from them can be handed to
// CodesOfMethod.
QStringList LevelingMethodCaptions() {
  QStringList captions;
  for (const Method& method : kMethods) captions << QString::fromUtf8(method.caption);
  return captions;
}

MethodCodes CodesOfMethod(int method) {
  // A number outside the table gives default codes instead of reading past its end.
  if (method < 0 || method > 9) return {};
  return kMethods[method].codes;
}

// Finds the method whose codes match in any order. Codes 3, 1, 1 hold two 1s and one 3, as does
// the row 1, 1, 3, so the result is 5. The pointer must reach count entries; -1 means no match.
int FindLevelingMethod(int32_t count, const int32_t* codes) {
  if (count != 2 && count != 3) return -1;
  const std::array<int, 9> counts = CodeCounts(count, codes);
  for (int m = 0; m < 10; ++m) {
    const MethodCodes& wanted = kMethods[m].codes;
    // The counts have to agree as well: codes 5, 6, 0 given as three conditions tally like method
    // 0, which has two, and must not match it.
    if (wanted.count == count && CodeCounts(wanted.count, wanted.codes.data()) == counts) return m;
  }
  return -1;
}

QString LevelingDialogCaption() { return QStringLiteral("均しｺﾝｸﾘｰﾄ厚の計算"); }

// Codes without a text of their own, 7 to 11 for instance, fall through to the general error
// message.
QString LevelingMessageText(int code) {
  const QString outOfRange = QStringLiteral("有効範囲を越えています。");
  const auto twoParts = [](const QString& first, const QString& second) {
    return first + QLatin1Char('\n') + QLatin1Char('\r') + second;
  };
  switch (code) {
    case 0: return QStringLiteral("ﾃﾞｰﾀが入力されていません。");
    case 1: return twoParts(outOfRange, QStringLiteral("-9999.99999≦舗装厚≦9999.99999"));
    case 2: return twoParts(outOfRange, QStringLiteral("-9999.99999≦均しｺﾝ厚≦9999.99999"));
    case 3: return twoParts(outOfRange, QStringLiteral("-9999.99999≦勾配(%)≦9999.99999"));
    case 4: return twoParts(QStringLiteral("ﾃﾞｰﾀ表示不可能です｡"), QStringLiteral("認識されない条件設定方法です｡"));
    case 5: return QStringLiteral("桁縦断方向設定のﾗｲﾝ名が未定義です。");
    case 6: return QStringLiteral("桁縦断方向設定のｸﾛｽ名が未定義です。");
    case 12: return QStringLiteral("ﾗｲﾝ名が入力されていません。");
    case 13: return QStringLiteral("ｸﾛｽ名が未入力です。");
    case 14: return QStringLiteral("未定義のﾗｲﾝ名です。");
    case 15: return QStringLiteral("未定義のｸﾛｽ名です。");
    case 16:
      return twoParts(QStringLiteral("ﾗｲﾝ名が全て同名で、かつｸﾛｽ名が全て同名です。"),
                      QStringLiteral("条件判断範囲設定のﾗｲﾝ・ｸﾛｽ名ﾁｪｯｸ。"));
    case 17:
      return twoParts(QStringLiteral("2ﾗｲﾝ名が全て同名で、かつ2ｸﾛｽ名が全て同名です。"),
                      QStringLiteral("条件設定方法のﾗｲﾝ・ｸﾛｽ名ﾁｪｯｸ。"));
    case 18:
      return twoParts(QStringLiteral("3ﾗｲﾝ名が全て同名で、かつ3ｸﾛｽ名が全て同名です。"),
                      QStringLiteral("条件設定方法のﾗｲﾝ・ｸﾛｽ名ﾁｪｯｸ。"));
    case 19:
      return twoParts(QStringLiteral("ﾗｲﾝ名が全て同名で、かつｸﾛｽ名が全て同名です。"),
                      QStringLiteral("桁縦断方向設定のﾗｲﾝ・ｸﾛｽ名ﾁｪｯｸ。"));
    case 20: return QStringLiteral("均しｺﾝ計算ﾃﾞｰﾀの取得に失敗しました。");
    case 21: return QStringLiteral("均しｺﾝ計算ﾃﾞｰﾀの処理でｴﾗｰが発生しました。");
    case 22: return QStringLiteral("均しｺﾝ厚計算結果の取得に失敗しました。");
    case 23: return QStringLiteral("均しｺﾝ計算ﾃﾞｰﾀの削除に失敗しました。");
    case 24: return twoParts(outOfRange, QStringLiteral("-9999.99999≦補正厚≦9999.99999"));
    case 25: return twoParts(QStringLiteral("ｸﾛｽ名が同名です。"), QStringLiteral("ｷｬﾝﾊﾞ条件入力のｸﾛｽ名ﾁｪｯｸ。"));
    case 26: return QStringLiteral("高さの設定がありません。均しｺﾝ計算前に高さの設定をしてください。");
    case 50:
      return twoParts(QStringLiteral("均しｺﾝの最大または、最小箇所が多すぎました。"),
                      QStringLiteral("表示不可能なため処理を中止します。"));
    case -999: return QStringLiteral("原因不明のｴﾗｰが発生しました。");
    default: return QStringLiteral("ｴﾗｰが発生しました。");
  }
}

void ShowLevelingMessage(int code) {
  ShowMessage(LevelingDialogCaption(), LevelingMessageText(code), MsgIcon::Exclamation);
}

// Splits the magnitude and adds the sign at the end, because -345 / 10000 is 0 and would lose it:
// -345 becomes -0.0345. The fraction is padded to four digits, so 10020 reads 1.0020 and not 1.20.
QString TenThousandthsText(int64_t value) {
  const int64_t magnitude = std::llabs(value);
  QString text = QString::number(magnitude / 10000) + QLatin1Char('.') +
                 QString::number(magnitude % 10000).rightJustified(4, QLatin1Char('0'));
  return value < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace qxgui
