// Independent-line cards.
#include "engine/line_cards.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/element_eval.h"
#include "geometry/element_loader.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_builders.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"
#include "base/text_caches.h"
#include "base/digest.h"

namespace qx {

namespace {

// Input errors of the line cards.
constexpr int32_t kTooManyLines = 1;
constexpr int32_t kElementsOutOfOrder = 2;
constexpr int32_t kTooManyElements = 4;
constexpr int32_t kDuplicateName = 6;
constexpr int32_t kBadKind = 56;
constexpr int32_t kBadParameter = 80;
constexpr int32_t kChainFailed = 89;
constexpr int32_t kLiniCode = 4;
constexpr int32_t kIntegratedClothoidCode = 130;  // "CLT"

// "0." stands for an explicit zero, so that it differs from a blank field.
constexpr double kExplicitZero = 1e-300;
// The curve length of a "CUB"/"SIN" element is met to this, in at most this
// many rescalings of the tangent length (each brings the length within a
// factor of the curve's flatness; 50 are far more than any real curve needs).
constexpr double kCurveLengthTolerance = 1e-6;
constexpr int kCurveLengthRounds = 50;

// A coordinate pair of 15-column texts: both blank is "not given".
void decodePoint(std::string_view xText, std::string_view yText, double& x, double& y) {
  if (fixcol::trimRight(xText).empty() && fixcol::trimRight(yText).empty()) {
    x = y = geo::kNoValue;
    return;
  }
  auto one = [](std::string_view text) {
    if (text == std::string_view("0.             ")) return kExplicitZero;
    return fixcol::readReal(text);
  };
  x = one(xText);
  y = one(yText);
}

void echo(std::string_view record) {
  PGHEAD();
  listRecord(record, !record.empty() && record[0] == '0' ? 2 : 1);
}

struct ElementCard {
  std::string kind;
  double endX = 0, endY = 0, v1 = 0, v2 = 0, v3 = 0, v4 = 0;
  int32_t code = 10;
};

int32_t elementCode(ElementCard& c) {
  if (c.v3 == 0.0 && c.v1 != 0.0 && c.v2 == c.v1) c.v2 = 0.0;  // equal radii without a parameter: a circle
  if (c.kind == "     ") {
    if (c.v2 != 0.0 || c.v3 != 0.0) return 30;
    return c.v1 != 0.0 ? 20 : 10;
  }
  if (c.kind == "CLT  ") return 130;
  if (c.kind == "CUB  ") return 230;
  if (c.kind == "CUBTL") return 280;
  if (c.kind == "SIN  ") return 330;
  if (c.kind == "SINTL") return 380;
  ERRQUE(kBadKind);
  return 10;
}

// The element kinds that the echo tells apart, in the order of their formats.
constexpr int32_t kEchoCodes[] = {10, 20, 30, 130, 230, 280, 330, 380};

// The echo format of an element of one code, given by its length or by its end point.
std::string elementEchoFormat(int32_t code, bool byLength) {
  switch (code) {
    case 10:
      return cp932(byLength ? "(' ',10X,I2,1X,'直線',19X,'延長長さ=',F11.4)"
                            : "(' ',10X,I2,1X,'直線',19X,'XE=',F15.4,3X,'YE=',F15.4)");
    case 20:
      return byLength ? cp932("(' ',10X,I2,1X,A6,'円曲線',11X,'延長長さ=',F11.4,22X,'R =',F11.4)")
                      : cp932("(' ',10X,I2,1X,A6,'円曲線',11X,'XE=',F15.4,3X,'YE=',F15.4,3X,'R =',F11.4)");
    default: {
      const std::string where = byLength ? cp932("'延長長さ=',F11.4,22X,") : "'XE=',F15.4,3X,'YE=',F15.4,3X,";
      std::string name;
      if (code == 30) name = cp932("'クロソイド曲線',3X,");
      else if (code == 130) name = cp932("'クロソイド(積分)',1X,");
      else name = "A12,5X,";
      std::string last = "'A =',F11.4";
      if (code == 230 || code == 330) last = "'L =',F11.4";
      if (code == 280 || code == 380) last = byLength ? "'TL,',F11.4" : "'X =',F11.4";
      return "(' ',10X,I2,1X,A6," + name + where + "'RB=',F11.4,3X,'RE=',F11.4,3X," + last + ")";
    }
  }
}

// The texts of the element echo, put together and converted once: the echo
// runs for every element card of every recalculation. They are constants of
// the program, the same in every start of the library.
struct ElementEchoTexts {
  std::string formats[std::size(kEchoCodes)][2];  // by code, then by length (1) or end point (0)
  std::string turnRight, turnLeft;
  std::string cubic, sine;  // the transition names, padded to their field

  ElementEchoTexts()
      : turnRight(cp932("右曲り")),
        turnLeft(cp932("左曲り")),
        cubic(fixcol::padText(cp932("３次曲線　　"), 12)),
        sine(fixcol::padText(cp932("正弦逓減曲線"), 12)) {
    for (std::size_t k = 0; k < std::size(kEchoCodes); ++k) {
      formats[k][0] = elementEchoFormat(kEchoCodes[k], false);
      formats[k][1] = elementEchoFormat(kEchoCodes[k], true);
    }
  }

  const std::string& format(int32_t code, bool byLength) const {
    std::size_t k = 0;
    while (k + 1 < std::size(kEchoCodes) && kEchoCodes[k] != code) ++k;
    return formats[k][byLength ? 1 : 0];
  }
};

const ElementEchoTexts& elementEchoTexts() {
  static const ElementEchoTexts texts;
  return texts;
}

// The echo lines of element n.
void echoLines(int32_t n, const ElementCard& c, KeptRows& out) {
  const ElementEchoTexts& texts = elementEchoTexts();
  const bool byLength = c.v4 != 0.0;
  const std::string& turn = c.v1 < 0.0 || c.v2 < 0.0 ? texts.turnRight : texts.turnLeft;
  const std::string& transition = c.code == 230 || c.code == 280 ? texts.cubic : texts.sine;
  const std::string& format = texts.format(c.code, byLength);
  fixcol::Writer line(format);
  line << n;
  if (c.code != 10) line << std::string_view(turn);
  if (c.code >= 230) line << std::string_view(transition);
  if (byLength) line << c.v4;
  else line << c.endX << c.endY;
  line << c.v1;
  if (c.code != 10 && c.code != 20) line << c.v2 << c.v3;
  out.add(line.str(), 0);
  if (byLength && c.endX != geo::kNoValue) {
    out.add((fixcol::Writer("(' ',10X,26X,'XE=',F15.4,3X,'YE=',F15.4)") << c.endX << c.endY).str(), 0);
  }
}

// Columns of the element number (I2) in the first echo line.
constexpr std::size_t kEchoNumberAt = 11, kEchoNumberWidth = 2;

// What a record of the element cards holds before the echo lines.
struct KeptCard {
  double values[6];       // endX, endY, v1-v4 as the fields give them
  int32_t unreadable;     // the fields that held no number
  uint32_t firstRowSize;  // of the first echo line; the second (if any) follows it
};

// Reads element card n of line L from its text into c (its code decoded,
// with the error of a bad kind queued) and echoes it. A card is read and
// its echo made once for each text in its record (line and element): a
// recalculation reads the same cards again and again. The record keeps the
// values as the fields give them (endX, endY, v1-v4, before the kind is
// decoded), the count of fields that held no number, and the echo lines
// made with the element number of then. A card not kept yet is read and
// echoed in `made`.
void readElementCard(const std::string& text, int32_t L, int32_t n, ElementCard& c, KeptRows& made) {
  Digest digest;
  digest.bytes(text.data(), text.size());
  const ElementRecords::Key key = digest.key();
  ElementRecords& kept = textCaches().elementCards;
  const std::span<char> record = kept.find(L, n, key);
  c.kind.assign(text, 0, 5);
  KeptCard head;
  if (record.size() < sizeof head) {
    const int64_t unreadableBefore = textCaches().unreadableNumbers;
    std::string xText, yText;
    fixcol::Reader(text, "(A5,A15,A15,4F10.0)") >> c.kind >> xText >> yText >> c.v1 >> c.v2 >> c.v3 >> c.v4;
    decodePoint(xText, yText, c.endX, c.endY);
    head = {{c.endX, c.endY, c.v1, c.v2, c.v3, c.v4}, int32_t(textCaches().unreadableNumbers - unreadableBefore), 0};
    c.code = elementCode(c);
    made.clear();
    echoLines(n, c, made);
    // The number is put in place of the one kept: the lines are kept only
    // when it stands where that assumes.
    const std::string_view first =
        made.ends.empty() ? std::string_view() : std::string_view(made.rows).substr(0, made.ends.front());
    const bool twoAtMost = made.ends.size() == 1 || (made.ends.size() == 2 && made.ends[1] > made.ends[0]);
    if (twoAtMost && first.size() >= kEchoNumberAt + kEchoNumberWidth &&
        first.substr(kEchoNumberAt, kEchoNumberWidth) == fixcol::formatInt(n, int(kEchoNumberWidth))) {
      head.firstRowSize = uint32_t(first.size());
      made.rows.insert(0, reinterpret_cast<const char*>(&head), sizeof head);
      kept.keep(L, n, key, made.rows, sizeLimits().maxln, sizeLimits().maxen);
      made.rows.erase(0, sizeof head);
    }
    if (echoOn()) made.forEachRow([](std::string_view row) { echo(row); });
    return;
  }
  std::memcpy(&head, record.data(), sizeof head);
  c.endX = head.values[0];
  c.endY = head.values[1];
  c.v1 = head.values[2];
  c.v2 = head.values[3];
  c.v3 = head.values[4];
  c.v4 = head.values[5];
  textCaches().unreadableNumbers += head.unreadable;
  c.code = elementCode(c);
  if (!echoOn()) return;
  char* rows = record.data() + sizeof head;
  const std::size_t size = record.size() - sizeof head;
  std::string number;
  fixcol::appendInt(number, n, int(kEchoNumberWidth));
  std::memcpy(rows + kEchoNumberAt, number.data(), kEchoNumberWidth);
  echo(std::string_view(rows, head.firstRowSize));
  if (size > head.firstRowSize) echo(std::string_view(rows + head.firstRowSize, size - head.firstRowSize));
}

// Tangent length X of a cubic or sine transition whose curve length is L.
double tangentLengthOf(int32_t code, double r1, double r2, double L) {
  double X = L;
  for (int i = 0; i < kCurveLengthRounds; ++i) {
    const double len = ELMLEN(code, r1, r2, X);
    if (std::abs(len - L) <= kCurveLengthTolerance) return X;
    if (len == 0.0) break;
    X = L * X / len;
  }
  ERRQUE(kBadParameter);  // no curve of this kind has the given length
  return X;
}

}  // namespace

void inp3() {
  EngineTables& t = engineTables();
  KernelTables& k = kernelTables();
  const int32_t maxln = sizeLimits().maxln;
  const std::string text = readCardText();
  std::string name, xText, yText;
  double direction = 0.0;
  fixcol::Reader(text, "(A5,A15,A15,F10.0)") >> name >> xText >> yText >> direction;
  double x = 0, y = 0;
  decodePoint(xText, yText, x, y);
  const int32_t L = ++k.lines.lineCount;

  if (echoOn()) {
    if (L == 1) echo(cp932("0ライン..."));
    else echo(" ");
    const std::string format = cp932("(' ',9X,'ライン ',A4,A1,:,15X,'XB=',F15.4,3X,'YB=',F15.4,3X,'ST.ANG=',F10.6)");
    fixcol::Writer line(format);
    line << std::string_view(name).substr(0, 4) << std::string_view(name).substr(4, 1);
    if (x != geo::kNoValue) line << x << y << direction;
    echo(line.str());
  }

  const NameWords words = nameWords(name);
  if (L > maxln) ERRQUE(kTooManyLines);
  if (geo::beyondReach(x) || geo::beyondReach(y)) ERRQUE(kBadParameter);
  k.lines.lineCount = L - 1;  // the name is looked up among the lines before this one
  const bool duplicate = LINNO(words) != 0;
  k.lines.lineCount = L;
  if (duplicate && t.switches.yobi != 1) ERRQUE(kDuplicateName);
  if (t.cardSequence.openLineElements == 0) ERRQUE(kElementsOutOfOrder);
  t.cardSequence.openLineElements = 0;
  if (L <= maxln) {
    k.lines.lineName(1, L) = words.first;
    k.lines.lineName(2, L) = words.second;
    k.lines.lineKind(L) = 1;
    k.elements.startX(1, L) = x;
    k.elements.startY(1, L) = y;
    k.elements.startAngle(1, L) = direction;
  }
  ERRLST();
}

void inp4() {
  EngineTables& t = engineTables();
  KernelTables& k = kernelTables();
  const int32_t maxln = sizeLimits().maxln, maxen = sizeLimits().maxen;
  const int32_t L = k.lines.lineCount;
  int32_t& n = t.cardSequence.openLineElements;
  if (n != 0) ERRQUE(kElementsOutOfOrder);
  bool unwalkable = false;
  KeptRows made;  // a card not kept yet, read and echoed in one buffer
  do {
    const std::string text = readCardText();
    ElementCard c;
    ++n;
    readElementCard(text, L, n, c, made);
    if (n > maxen) {
      ERRQUE(kTooManyElements);
      n = maxen;
    }
    if (c.code != 10 && c.code != 20 && c.v3 <= 0.0) {
      ERRQUE(kBadParameter);
      c.v3 = 1.0;
    }
    // A cubic or sine transition without a change of curvature has no curve:
    // refused whether it is given by its curve length or its tangent length.
    const bool flat = transitionInputError(c.code, c.v1, c.v2) != 0;
    if (flat) ERRQUE(kBadParameter);
    // An end point or a length beyond reach would put the line's points
    // where no file field holds them (the values of a spare calculation's
    // cards are no points).
    if (t.switches.yobi == 0 && (geo::beyondReach(c.endX) || geo::beyondReach(c.endY) || geo::beyondReach(c.v4)))
      ERRQUE(kBadParameter);
    // An integrated clothoid whose length the walk cannot give is refused
    // here: completing the line would walk it to no result.
    if (c.code == kIntegratedClothoidCode && t.switches.yobi == 0) {
      const int32_t walkError = integratedTransitionInputError(c.v1, c.v2, c.v3);
      if (walkError != 0) {
        ERRQUE(walkError);
        unwalkable = true;
      }
    }
    // Element cards before any line card have no line to go to.
    if (L >= 1 && L <= maxln) {
      ElementTable& et = k.elements;
      et.code(n, L) = c.code;
      k.lines.elementCount(L) = n;
      et.endX(n, L) = c.endX;
      et.endY(n, L) = c.endY;
      et.radiusStart(n, L) = c.v1;
      et.radiusEnd(n, L) = c.v2;
      et.parameter(n, L) = c.v3;
      et.length(n, L) = c.v4;
      if ((c.code == 230 || c.code == 330) && !flat) et.parameter(n, L) = tangentLengthOf(c.code, c.v1, c.v2, c.v3);
    }
    ERRLST();
    readNextCode();
  } while (t.passState.codeWord == kLiniCode);
  textCaches().elementCards.trim(L);

  if (L > maxln || L < 1) return;
  // In a spare calculation the cards after the first element carry values,
  // not elements: the spare calculation builds each line from its first
  // element itself.
  if (t.switches.yobi != 0) return;
  if (unwalkable) {
    k.lines.elementCount(L) = 0;  // the run fails on the queued error; the line keeps no element
    return;
  }
  AXMIRR();
  int32_t status = 0;
  ELMCHN(L, status);
  if (status != 0) {
    ERRQUE(kChainFailed);
    ERRLST();
    k.lines.elementCount(L) = 0;
  }
  LINSET(L);
  AXMIRR();
}

}  // namespace qx
