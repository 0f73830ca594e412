// Independent-line cards.
#include "engine/line_cards.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/spare_calculation.h"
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
#include "base/frame_state.h"
#include "base/unit_files.h"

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

// The curve length of a "CUB"/"SIN" element is met to this, in at most this
// many rescalings of the tangent length (each brings the length within a
// factor of the curve's flatness; 50 are far more than any real curve needs).
constexpr double kCurveLengthTolerance = 1e-6;
constexpr int kCurveLengthRounds = 50;

// A coordinate pair of 15-column texts (or the bytes a short card holds of
// them): both blank is "not given".
void decodePoint(std::string_view xText, std::string_view yText, double& x, double& y) {
  const std::string_view xShown = fixcol::trimRight(xText), yShown = fixcol::trimRight(yText);
  if (xShown.empty() && yShown.empty()) {
    x = y = geo::kNoValue;
    return;
  }
  // The field padded to its 15 columns is "0." and blanks.
  auto one = [](std::string_view text, std::string_view shown) {
    if (shown == std::string_view("0.")) return geo::kExplicitZero;
    return fixcol::readRealField(text);
  };
  x = one(xText, xShown);
  y = one(yText, yShown);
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

// A clothoid (by series or integrated) whose two radii are both straight.
bool straightClothoid(int32_t code, double startRadius, double endRadius) {
  return (code == 30 || code == kIntegratedClothoidCode) && INVRAD(startRadius) == 0.0 && INVRAD(endRadius) == 0.0;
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
  fixcol::Format formats[std::size(kEchoCodes)][2];  // by code, then by length (1) or end point (0)
  fixcol::Format endPoint;                           // the second line of an element given by its length
  std::string turnRight, turnLeft;
  std::string cubic, sine;  // the transition names, padded to their field

  ElementEchoTexts()
      : endPoint("(' ',10X,26X,'XE=',F15.4,3X,'YE=',F15.4)"),
        turnRight(cp932("右曲り")),
        turnLeft(cp932("左曲り")),
        cubic(fixcol::padText(cp932("３次曲線　　"), 12)),
        sine(fixcol::padText(cp932("正弦逓減曲線"), 12)) {
    for (std::size_t k = 0; k < std::size(kEchoCodes); ++k) {
      formats[k][0] = fixcol::Format(elementEchoFormat(kEchoCodes[k], false));
      formats[k][1] = fixcol::Format(elementEchoFormat(kEchoCodes[k], true));
    }
  }

  const fixcol::Format& format(int32_t code, bool byLength) const {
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
  fixcol::Writer line(texts.format(c.code, byLength));
  line << n;
  if (c.code != 10) line << std::string_view(turn);
  if (c.code >= 230) line << std::string_view(transition);
  if (byLength) line << c.v4;
  else line << c.endX << c.endY;
  line << c.v1;
  if (c.code != 10 && c.code != 20) line << c.v2 << c.v3;
  out.add(line.view(), 0);
  if (byLength && c.endX != geo::kNoValue) out.add((fixcol::Writer(texts.endPoint) << c.endX << c.endY).view(), 0);
}

// Columns of the element number (I2) in the first echo line.
constexpr std::size_t kEchoNumberAt = 11, kEchoNumberWidth = 2;

// What a record of the element cards holds before the echo lines.
struct KeptCard {
  double values[6];       // endX, endY, v1-v4 as the fields give them
  int32_t unreadable;     // the fields that held no number
  uint32_t firstRowSize;  // of the first echo line; the second (if any) follows it
};

// Keeps the record of element card n of line L: its head, then its echo rows.
void keepCard(int32_t L, int32_t n, const ElementRecords::Key& key, const KeptCard& head, std::string_view rows) {
  ElementRecords& kept = textCaches().elementCards;
  // The record is put together on the stack: two echo lines are far shorter.
  char local[512];
  std::string large;
  char* record = local;
  if (sizeof head + rows.size() > sizeof local) {
    large.resize(sizeof head + rows.size());
    record = large.data();
  }
  std::memcpy(record, &head, sizeof head);
  if (!rows.empty()) std::memcpy(record + sizeof head, rows.data(), rows.size());
  kept.keep(L, n, key, std::string_view(record, sizeof head + rows.size()), sizeLimits().maxln, sizeLimits().maxen);
}

// Reads element card n of line L from its text into c (its code decoded,
// with the error of a bad kind queued) and echoes it. A card is read and
// its echo made once for each text in its record (line and element): a
// recalculation reads the same cards again and again. The record keeps the
// values as the fields give them (endX, endY, v1-v4, before the kind is
// decoded), the count of fields that held no number, and the echo lines
// made with the element number of then. A card not kept yet is read and
// echoed in `made`.
void readElementCard(const std::string& text, int32_t L, int32_t n, ElementCard& c, KeptRows& made,
                     KeptRows& lineEcho) {
  const auto shown = [&lineEcho](std::string_view row) {
    echo(row);
    lineEcho.add(row, !row.empty() && row[0] == '0' ? 2 : 1);
  };
  Digest digest;
  digest.bytes(text.data(), text.size());
  const ElementRecords::Key key = digest.key();
  ElementRecords& kept = textCaches().elementCards;
  const std::span<char> record = kept.find(L, n, key);
  KeptCard head;
  if (record.size() < sizeof head) {
    const int64_t unreadableBefore = textCaches().unreadableNumbers;
    static const fixcol::Format kElementCardFormat("(A5,A15,A15,4F10.0)");
    std::string_view kind, xText, yText;
    fixcol::Reader(text, kElementCardFormat) >> kind >> xText >> yText >> c.v1 >> c.v2 >> c.v3 >> c.v4;
    c.kind.assign(kind);
    c.kind.resize(5, ' ');  // the text of the A5 field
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
    char number[kEchoNumberWidth];
    fixcol::putInt(number, n, int(kEchoNumberWidth));
    if (twoAtMost && first.size() >= kEchoNumberAt + kEchoNumberWidth &&
        first.substr(kEchoNumberAt, kEchoNumberWidth) == std::string_view(number, kEchoNumberWidth)) {
      head.firstRowSize = uint32_t(first.size());
      keepCard(L, n, key, head, made.rows);
    }
    if (echoOn()) made.forEachRow(shown);
    return;
  }
  c.kind.assign(text, 0, 5);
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
  fixcol::putInt(rows + kEchoNumberAt, n, int(kEchoNumberWidth));
  shown(std::string_view(rows, head.firstRowSize));
  if (size > head.firstRowSize) shown(std::string_view(rows + head.firstRowSize, size - head.firstRowSize));
}

// Tangent length X of a cubic or sine transition whose curve length is L;
// false, with X as the last rescaling left it, when the rescalings do not
// meet L (no curve of this kind has the given length).
bool tangentLengthOf(int32_t code, double r1, double r2, double L, double& X) {
  X = L;
  for (int i = 0; i < kCurveLengthRounds; ++i) {
    const double len = ELMLEN(code, r1, r2, X);
    if (std::abs(len - L) <= kCurveLengthTolerance) return true;
    if (len == 0.0) break;
    X = L * X / len;
  }
  return false;
}

// --- kept line builds -----------------------------------------------------

// The slot of line L's kept build: its two name words as one number.
uint64_t buildSlotOf(int32_t L) {
  const LineTable& lines = kernelTables().lines;
  return uint64_t(uint32_t(lines.lineName(1, L))) << 32 | uint32_t(lines.lineName(2, L));
}

// The key of the build of line L from its element cards: the cards' texts
// as stored, the start point and kind its line card gave, the record
// lengths that the reading and the echo depend on, and the switches and
// limits that the reading, the chain and the completion read. The other
// fields of the line's slots are those of a reset table when the build
// begins.
ElementRecords::Key buildKey(int32_t L, std::span<const std::string_view> texts) {
  const EngineTables& t = engineTables();
  const KernelTables& k = kernelTables();
  const EngineSwitches& sw = t.switches;
  Digest d;
  d.value(texts.size());
  for (const std::string_view text : texts) d.text(text);
  d.value(unitRecordLength(kCardWorkUnit));
  d.value(unitRecordLength(t.listing.unit));
  d.value(echoOn());
  d.value(k.lines.lineKind(L));
  for (const double v : {k.elements.startX(1, L), k.elements.startY(1, L), k.elements.startAngle(1, L)}) d.value(v);
  d.array(sw.contOption);
  d.array(sw.debug);
  for (const int32_t v : {sw.contOption9Copy, sw.axisFlag, sw.yobi, sw.nearestFoot, sw.planPlot}) d.value(v);
  d.value(sizeLimits().maxln);
  d.value(sizeLimits().maxen);
  return d.key();
}

// Calls f on the slots 1..n of line L of every element array, as bytes,
// with the value every slot of the array holds after a reset.
template <class Table, class F>
void forEachLineColumn(Table& et, int32_t L, int32_t n, F f) {
  forEachElementArray(
      et,
      [&](auto& a, int32_t start) {
        f(reinterpret_cast<char*>(&a(1, L)), std::size_t(n) * sizeof(int32_t), int64_t(start), sizeof(int32_t));
      },
      [&](auto& a) { f(reinterpret_cast<char*>(&a(1, L)), std::size_t(n) * sizeof(double), int64_t(0), sizeof(double)); });
}

// True when every slot of the column holds the value of a reset (0.0 as +0.0).
bool resetColumn(const char* column, std::size_t size, int64_t start, std::size_t slotSize) {
  for (std::size_t at = 0; at < size; at += slotSize) {
    if (slotSize == sizeof(int32_t)) {
      int32_t v;
      std::memcpy(&v, column + at, sizeof v);
      if (v != start) return false;
    } else {
      uint64_t bits;
      std::memcpy(&bits, column + at, sizeof bits);
      if (bits != 0) return false;
    }
  }
  return true;
}

// Line L as the kept build left it, its echo written as then; the records
// of its cards taken as read.
void restoreLineBuild(int32_t L, const KeptLineBuild& build, std::size_t end) {
  KernelTables& k = kernelTables();
  const int32_t n = build.elementCount;
  // The line's slots hold the values of a reset: only the columns that the
  // build changed are written.
  std::size_t at = 0, column = 0;
  forEachLineColumn(k.elements, L, n, [&](char* slots, std::size_t size, int64_t, std::size_t) {
    if ((build.changedColumns >> column++ & 1) == 0) return;
    std::memcpy(slots, build.columns.data() + at, size);
    at += size;
  });
  k.lines.elementCount(L) = n;
  engineTables().cardSequence.openLineElements = n;
  if (echoOn()) echoRecords(build.echo, build.echoEnds, build.echoLines);
  passCardRecords(end);
  readNextCode();
}

// Keeps the build of line L, its echo rows given; false when a row is one
// the listing's file would not take as it is.
bool keepLineBuild(int32_t L, KeptLineBuild& build, const KeptRows& lineEcho) {
  const int32_t n = kernelTables().lines.elementCount(L);
  const int32_t recordLength = unitRecordLength(engineTables().listing.unit);
  build.echo.clear();
  build.echoEnds.clear();
  build.echoLines.clear();
  // Made once for each line of a first reading: the room is taken at once,
  // not grown row by row.
  build.echo.reserve(lineEcho.rows.size() + 2 * lineEcho.ends.size());
  build.echoEnds.reserve(lineEcho.ends.size());
  build.echoLines.reserve(lineEcho.ends.size());
  bool taken = true;
  lineEcho.forEachRow([&](std::string_view row) {
    const std::size_t before = build.echo.size();
    if (!taken || !appendTextRecordBytes(recordLength, row, build.echo)) {
      build.echo.resize(before);
      taken = false;
      return;
    }
    build.echoEnds.push_back(uint32_t(build.echo.size()));
    build.echoLines.push_back(uint8_t(!row.empty() && row[0] == '0' ? 2 : 1));
  });
  if (!taken) return false;
  build.columns.clear();
  build.changedColumns = 0;
  std::size_t column = 0, columnBytes = 0;
  forEachLineColumn(kernelTables().elements, L, n,
                    [&](const char* slots, std::size_t size, int64_t start, std::size_t slotSize) {
                      if (column < 64 && !resetColumn(slots, size, start, slotSize)) {
                        build.changedColumns |= uint64_t(1) << column;
                        columnBytes += size;
                      }
                      ++column;
                    });
  if (column > 64) return false;  // more arrays than the mark holds
  build.columns.reserve(columnBytes);
  column = 0;
  forEachLineColumn(kernelTables().elements, L, n,
                    [&](const char* slots, std::size_t size, int64_t, std::size_t) {
                      if (build.changedColumns >> column & 1) build.columns.append(slots, size);
                      ++column;
                    });
  shrinkToSize(build.columns);
  build.elementCount = n;
  return true;
}

// Whether the first element of line L, alone, chains as the spare
// calculation will chain it (in the signs of the calculation); the
// element table is left as the cards filled it.
bool firstElementChains(int32_t L) {
  KernelTables& k = kernelTables();
  std::string cardValues;
  forEachLineColumn(k.elements, L, 1, [&](const char* slots, std::size_t size, int64_t, std::size_t) {
    cardValues.append(slots, size);
  });
  const int32_t n = k.lines.elementCount(L);
  k.lines.elementCount(L) = 1;
  AXMIRR();
  int32_t status = 0;
  ELMCHN(L, status);
  AXMIRR();
  k.lines.elementCount(L) = n;
  std::size_t at = 0;
  forEachLineColumn(k.elements, L, 1, [&](char* slots, std::size_t size, int64_t, std::size_t) {
    std::memcpy(slots, cardValues.data() + at, size);
    at += size;
  });
  return status == 0;
}

}  // namespace

void inp3() {
  EngineTables& t = engineTables();
  KernelTables& k = kernelTables();
  const int32_t maxln = sizeLimits().maxln;
  const std::string text = readCardText();
  // Read and echoed once for each text: a recalculation reads the same
  // cards again and again.
  CardFields uncached;
  const CardFields& fields = textCaches().lineCards.of(text, uncached, [](std::string_view cardText) {
    CardFields f;
    std::string xText, yText;
    double direction = 0.0, x = 0, y = 0;
    const int64_t unreadableBefore = textCaches().unreadableNumbers;
    fixcol::Reader(cardText, "(A5,A15,A15,F10.0)") >> f.name >> xText >> yText >> direction;
    decodePoint(xText, yText, x, y);
    f.unreadable = textCaches().unreadableNumbers - unreadableBefore;
    textCaches().unreadableNumbers = unreadableBefore;
    f.values = {x, y, direction};
    const std::string format = cp932("(' ',9X,'ライン ',A4,A1,:,15X,'XB=',F15.4,3X,'YB=',F15.4,3X,'ST.ANG=',F10.6)");
    fixcol::Writer line(format);
    line << std::string_view(f.name).substr(0, 4) << std::string_view(f.name).substr(4, 1);
    if (x != geo::kNoValue) line << x << y << direction;
    f.echo = line.str();
    return f;
  });
  textCaches().unreadableNumbers += fields.unreadable;
  const std::string& name = fields.name;
  const double x = fields.values[0], y = fields.values[1], direction = fields.values[2];
  const int32_t L = ++k.lines.lineCount;

  if (echoOn()) {
    if (L == 1) echo(cp932("0ライン..."));
    else echo(" ");
    echo(fields.echo);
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
  // A line built before from the same cards in the same run state is taken
  // as it was built; only a build that queued, listed and showed nothing
  // but its echo is kept.
  TextCaches& caches = textCaches();
  KeptLineBuild* build = nullptr;
  ElementRecords::Key key{};
  int32_t cardCount = 0;
  const InputErrorQueue& errors = t.errors;
  const int32_t errorFlagBefore = errors.flag, workFailedBefore = t.passState.workFileFailed;
  const int64_t unreadableBefore = caches.unreadableNumbers, shownBefore = frameState().messagesShown;
  if (n == 0 && L >= 1 && L <= maxln && t.switches.yobi == 0 && errors.count == 0) {
    std::vector<std::string_view> texts;
    texts.reserve(std::size_t(maxen) + 1);
    std::size_t end = 0;
    if (cardTextsAhead(kLiniCode, texts, end) && int32_t(texts.size()) <= maxen) {
      key = buildKey(L, texts);
      cardCount = int32_t(texts.size());
      build = &caches.lineBuilds[buildSlotOf(L)];
      if (build->pass == caches.lineBuildPass) {
        build = nullptr;  // a second line of the name in this run: kept apart from nothing
      } else {
        build->pass = caches.lineBuildPass;
        if (build->kept && build->key == key) {
          restoreLineBuild(L, *build, end);
          return;
        }
        build->kept = false;
      }
    }
  }
  if (n != 0) ERRQUE(kElementsOutOfOrder);
  // An element that the line cannot be built with: the line keeps no
  // element, so that nothing built on it (widening lines) walks it.
  bool unbuildable = false;
  KeptRows made;      // a card not kept yet, read and echoed in one buffer
  KeptRows lineEcho;  // the echo rows of the line's cards
  do {
    const std::string text = readCardText();
    ElementCard c;
    ++n;
    const int32_t queuedBefore = errors.count;
    const int64_t unreadableInCard = caches.unreadableNumbers;
    readElementCard(text, L, n, c, made, lineEcho);
    if (n > maxen) {
      ERRQUE(kTooManyElements);
      n = maxen;
    }
    if (c.code != 10 && c.code != 20 && c.v3 <= 0.0) {
      ERRQUE(kBadParameter);
      c.v3 = 1.0;
    }
    // In a spare calculation the first element card is the element it
    // completes; the others carry values. A clothoid table (the first card
    // of a points-at-lengths calculation with both X zero) is no geometry.
    const bool element = t.switches.yobi == 0 || n == 1;
    const bool geometry = t.switches.yobi == 0 ||
                          (n == 1 && L >= 1 && L <= maxln &&
                           spareCalculationBuildsLine(k.elements.startX(1, L), c.endX));
    // A cubic or sine transition without a change of curvature has no curve:
    // refused whether it is given by its curve length or its tangent length.
    // So is a clothoid straight at both ends where it is geometry: it has no
    // length, and a line widened over it would have no point that is a
    // number.
    const bool flat = transitionInputError(c.code, c.v1, c.v2) != 0 ||
                      (geometry && straightClothoid(c.code, c.v1, c.v2));
    if (flat) ERRQUE(kBadParameter);
    // An end point or a length beyond reach would put the line's points
    // where no file field holds them (the values of a spare calculation's
    // cards are no points).
    if (t.switches.yobi == 0 && (geo::beyondReach(c.endX) || geo::beyondReach(c.endY) || geo::beyondReach(c.v4)))
      ERRQUE(kBadParameter);
    // So would a radius or a parameter beyond reach: a curve's points lie
    // as far off as they are large.
    if (element && (geo::outOfReach(c.v1) || geo::outOfReach(c.v2) || geo::outOfReach(c.v3))) ERRQUE(kBadParameter);
    // A clothoid that winds beyond the clothoid series (no road transition
    // does: 2.2 radians at the sharper end) is refused as the integrated one
    // is: every point of its plot would be a quadrature of up to thousands
    // of panels, seconds for a line, and the line turned in its thousands
    // of windings more points than a plot holds.
    if (c.code == 30 && element && clothoidBeyondSeries(c.v1, c.v2, c.v3)) {
      ERRQUE(kBadParameter);
      unbuildable = true;
    }
    // So is one whose parameter is too small to square (A of 1e-200): its
    // lengths A squared by the radius are 0, and it would turn by 0 / 0.
    if (c.code == 30 && element && c.v3 * c.v3 == 0.0) ERRQUE(kBadParameter);
    // An integrated clothoid whose length the walk cannot give is refused
    // here: completing the line would walk it to no result.
    if (c.code == kIntegratedClothoidCode && element) {
      const int32_t walkError = integratedTransitionInputError(c.v1, c.v2, c.v3);
      if (walkError != 0) {
        ERRQUE(walkError);
        unbuildable = true;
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
      if ((c.code == 230 || c.code == 330) && !flat && !tangentLengthOf(c.code, c.v1, c.v2, c.v3, et.parameter(n, L))) {
        ERRQUE(kBadParameter);
        unbuildable = true;
      }
    }
    // A card with an input error fails the run: the line is not built, so
    // that no chain or walk works on what the card did not give (a
    // parameter of 1 in place of a missing one, a field that held no
    // number).
    if (errors.count != queuedBefore || caches.unreadableNumbers != unreadableInCard) unbuildable = true;
    ERRLST();
    readNextCode();
  } while (t.passState.codeWord == kLiniCode);
  textCaches().elementCards.trim(L);

  if (L > maxln || L < 1) return;
  // In a spare calculation the cards after the first element carry values,
  // not elements: the spare calculation builds each line from its first
  // element itself. The element it cannot build is refused here, as the
  // chain of any other line is: the spare calculation lists and stops at
  // nothing, and a line left uncompleted would be walked by the plan, the
  // DXF and the queries after the run.
  if (t.switches.yobi != 0) {
    if (!unbuildable && spareCalculationBuildsLine(k.elements.startX(1, L), k.elements.endX(1, L)) &&
        !firstElementChains(L)) {
      ERRQUE(kChainFailed);
      ERRLST();
      k.lines.elementCount(L) = 0;
      t.cardSequence.unbuildableLine = L;
    }
    return;
  }
  // The rows of the refused element stay in the table: element cards of
  // the line after another card would chain them with the rows of their
  // own and walk the element that was refused.
  if (unbuildable) t.cardSequence.unbuildableLine = L;
  if (t.cardSequence.unbuildableLine == L) {
    k.lines.elementCount(L) = 0;  // the run fails on the queued error; the line keeps no element
    return;
  }
  const int32_t listedBeforeBuild = t.listing.lineCount;
  const unsigned long missesBefore = k.offsetWalkMisses;
  AXMIRR();
  int32_t status = 0;
  ELMCHN(L, status);
  if (status != 0) {
    ERRQUE(kChainFailed);
    ERRLST();
    k.lines.elementCount(L) = 0;
    t.cardSequence.unbuildableLine = L;
  }
  LINSET(L);
  AXMIRR();
  // A transition whose curve the walk does not reach to its end (a tangent
  // length beyond any road's) would be listed with a length of 0 and end
  // where it starts: the line is refused as one that does not chain.
  if (status == 0 && k.offsetWalkMisses != missesBefore) {
    status = kChainFailed;
    ERRQUE(kChainFailed);
    ERRLST();
    k.lines.elementCount(L) = 0;
    t.cardSequence.unbuildableLine = L;
  }
  if (build != nullptr && status == 0 && errors.count == 0 && errors.flag == errorFlagBefore &&
      t.passState.workFileFailed == workFailedBefore && caches.unreadableNumbers == unreadableBefore &&
      frameState().messagesShown == shownBefore && t.listing.lineCount == listedBeforeBuild &&
      k.lines.elementCount(L) == n && n == cardCount) {
    build->key = key;
    build->kept = keepLineBuild(L, *build, lineEcho);
  }
}

}  // namespace qx
