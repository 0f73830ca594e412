// Girder-line (GSET), cross-line (CSET) and composite-line (CMPS) cards.
#include "engine/definition_cards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/card_pass.h"
#include "engine/definition_records.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kGsetCode = 21;
constexpr int32_t kCsetCode = 22;
constexpr int32_t kGset1Code = 34;
constexpr int32_t kCset1Code = 39;
constexpr int32_t kCmpsCode = 60;

// Input errors of these cards.
constexpr int32_t kTooManyCompositeLines = 1;
constexpr int32_t kTooManyComponents = 4;
constexpr int32_t kCompositeNameTaken = 6;
constexpr int32_t kUnknownComponent = 29;
constexpr int32_t kTooManyLines = 43;
constexpr int32_t kBadGsetKind = 44;
constexpr int32_t kGsetNameMissing = 45;
constexpr int32_t kBadGsetCount = 46;
constexpr int32_t kLineNameTaken = 47;
constexpr int32_t kTooManyCrosses = 48;
constexpr int32_t kBadCsetKind = 49;
constexpr int32_t kCsetNameMissing = 50;
constexpr int32_t kNoStationLine = 79;
constexpr int32_t kNoElement = 82;
constexpr int32_t kBadElementRange = 83;
constexpr int32_t kBadCsetCount = 84;
constexpr int32_t kValueBeyondReach = 80;  // the message of a line card's point beyond reach
constexpr int32_t kWideningBaseNotIndependent = 90;
constexpr int32_t kCompositeAfterAdditionalLines = 126;

constexpr int kLabelBytes = 28;
constexpr int kComponentFields = 14;  // component names on one CMPS card

bool anyOf(int32_t kind, std::initializer_list<int32_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void echo(const std::string& record, int32_t lines) {
  listRecord(record, lines);
}

// A type label: the text and full-width blanks up to 28 bytes.
std::string label28(const char* text) {
  std::string bytes = cp932(text);
  const std::string fullBlank = cp932("　");
  while (bytes.size() + fullBlank.size() <= std::size_t(kLabelBytes)) bytes += fullBlank;
  return fixcol::padText(bytes, kLabelBytes);
}

// Labels by setting type; an empty text (and any type outside the table)
// prints 28 blank bytes.
template <std::size_t N>
std::array<std::string, N> makeLabels(const std::array<const char*, N>& texts) {
  std::array<std::string, N> labels;
  for (std::size_t i = 0; i < N; ++i) labels[i] = *texts[i] ? label28(texts[i]) : std::string(kLabelBytes, ' ');
  return labels;
}

const std::string& gsetLabel(int32_t kind) {
  static const std::array<std::string, 16> labels = makeLabels<16>(
      {"", "２クロス上移動", "２クロス上比率移動", "ライン平行移動", "１クロス上移動", "１クロス上比率移動", "交点を結ぶ",
       "基準ラインに平行", "２クロス上＠割", "交点でクロスに垂直", "", "ラインの結合", "折線", "外郭線", "円弧",
       "多クロス上比率移動"});
  return labels[kind >= 1 && kind <= 15 ? kind : 0];
}

const std::string& csetLabel(int32_t kind) {
  static const std::array<std::string, 28> labels = makeLabels<28>(
      {"", "１ライン上移動", "１ライン上比率移動", "２ライン上移動", "２ライン上比率移動", "交点押さえ垂線",
       "クロス平行移動", "１ライン上＠割", "クロス間等距離で＠割", "２ライン上＠割", "２ライン交点に移動",
       "弦からの最大シフト位置に移動", "", "", "", "", "", "", "", "", "", "２点座標", "１点垂線", "測点", "弦長移動",
       "接線交角で回転", "Ｘ軸とのなす角で回転", "基準クロスに平行"});
  return labels[kind >= 1 && kind <= 27 ? kind : 0];
}

const std::string& dittoLabel() {
  static const std::string label = label28("　　　〃");
  return label;
}

// Page check and, before the first item of a run, the run's header; false
// when the echo is off.
bool beginItemEcho(bool& headerDone, void (*header)()) {
  if (!echoOn()) return false;
  PGHEAD();
  if (!headerDone) header();
  headerDone = true;
  return true;
}

// The leading columns of an item line: name and label, then the five names.
constexpr std::string_view kItemFormat = "(' ',13X,A5,2X,A28,5(3X,A5)";

fixcol::Writer itemLine(std::string_view tail, const std::string& name, const std::string& label,
                        const std::array<std::string, 5>& names) {
  fixcol::Writer line(std::string(kItemFormat) + std::string(tail));
  line << std::string_view(name) << std::string_view(label);
  for (const std::string& n : names) line << std::string_view(n);
  return line;
}

// ---------------------------------------------------------------------------
// GSET

struct GsetCard {
  std::string name;
  int32_t kind = 0;
  std::array<std::string, 5> names;  // line 1-3, cross 1-2
  double value1 = 0.0, value2 = 0.0;
  int32_t count = 0;
  std::string startCross, endCross;
};

// A continuation card is read for its name, type, names and values only.
GsetCard readGsetCard(bool continuation) {
  const std::string text = readCardText();
  GsetCard c;
  fixcol::Reader r(text, "(A5,I5,5A5,2F10.0,I5,2A5)");
  r >> c.name >> c.kind;
  for (std::string& n : c.names) r >> n;
  r >> c.value1 >> c.value2;
  if (!continuation) r >> c.count >> c.startCross >> c.endCross;
  else c.startCross = c.endCross = "     ";
  return c;
}

void echoGsetHeader() {
  echo("0" + cp932("桁ライン...  名称   タイプ") + std::string(25, ' ') + cp932("ライン1 ライン2 ライン3 ") +
           cp932("クロス1 クロス2     距離1     距離2  分割数   ") + cp932("始端   終端"),
       2);
  echo(" ", 1);
}

void echoGsetItem(const GsetCard& c, bool& headerDone) {
  if (!beginItemEcho(headerDone, echoGsetHeader)) return;
  const std::string& label = gsetLabel(c.kind);
  if (anyOf(c.kind, {3, 4, 5, 9})) {
    echo((itemLine(",2X,F10.4)", c.name, label, c.names) << c.value1).str(), 1);
  } else if (anyOf(c.kind, {6, 7})) {
    echo(itemLine(")", c.name, label, c.names).str(), 1);
  } else if (anyOf(c.kind, {8, 10, 11})) {
    echo((itemLine(",22X,I5)", c.name, label, c.names) << c.count).str(), 1);
  } else if (anyOf(c.kind, {12, 13, 14, 15})) {
    echo((itemLine(",2X,2F10.4,I5)", c.name, label, c.names) << c.value1 << c.value2 << c.count).str(), 1);
  } else {
    echo((itemLine(",2X,2F10.4)", c.name, label, c.names) << c.value1 << c.value2).str(), 1);
  }
}

void echoGsetRow(const GsetCard& c) {
  if (!echoOn()) return;
  PGHEAD();
  echo((itemLine(",2X,2F10.4)", c.name, dittoLabel(), c.names) << c.value1 << c.value2).str(), 1);
}

void echoGset1(const GsetCard& c, const Gset1WorkRecord& g) {
  if (!echoOn()) return;
  PGHEAD();
  echo((fixcol::Writer("('+',97X,A5,3X,A5)") << std::string_view(c.startCross) << std::string_view(c.endCross)).str(),
       0);
  fixcol::Writer line("(' ',15X,'(',I2,')',9X,'(',I2,')',4X,'(',I2,')',4X,'(',I2,')')");
  line << g.element << g.line1Element << g.line2Element << g.line3Element;
  echo(line.str(), 1);
}

// Numbering of the lines that a run of GSET cards defines: base lines in
// block 0, the block's additional lines above the base lines elsewhere.
class GsetNumbering {
 public:
  GsetNumbering()
      : lines_(kernelTables().lines),
        blocks_(engineTables().blockTable),
        block_(blocks_.currentBlock),
        maxln_(sizeLimits().maxln),
        running_(block_ == 0 ? lines_.lineCount : blocks_.addLineCount(block_)) {}

  // The number of a line named on a card: a known name keeps its number (the
  // line is defined again), a new one takes the next number.
  int32_t number(const std::string& name) {
    const int32_t found = LINNO(nameWords(name));
    if (found != 0) {
      if (block_ != 0 && found <= lines_.lineCount) ERRQUE(kLineNameTaken);
      return found;
    }
    ++running_;
    const int32_t line = block_ == 0 ? running_ : lines_.lineCount + running_;
    if (line > maxln_) ERRQUE(kTooManyLines);
    return line;
  }

  // Enters the name at its number; a number above maxln is not entered.
  void enter(const std::string& name, int32_t line) {
    if (line > maxln_) return;
    const NameWords w = nameWords(name);
    if (block_ == 0) {
      lines_.lineName(1, line) = w.first;
      lines_.lineName(2, line) = w.second;
      lines_.lineCount = running_;
    } else {
      blocks_.addLineName(1, line, block_) = w.first;
      blocks_.addLineName(2, line, block_) = w.second;
      blocks_.addLineCount(block_) = running_;
    }
  }

 private:
  LineTable& lines_;
  BlockTable& blocks_;
  int32_t block_;
  int32_t maxln_;
  int32_t running_;
};

// Line or cross number of a name; error `code` when it is required and unknown.
int32_t lookUpLine(const std::string& name, bool required, int32_t code) {
  const int32_t n = LINNO(nameWords(name));
  if (n == 0 && required) ERRQUE(code);
  return n;
}
int32_t lookUpCross(const std::string& name, bool required, int32_t code) {
  const int32_t n = CRSNO(nameWords(name));
  if (n == 0 && required) ERRQUE(code);
  return n;
}

GsetRowRecord gsetRow(const GsetCard& item, const GsetCard& row, GsetNumbering& numbering) {
  GsetRowRecord r;
  r.value1 = row.value1;
  r.value2 = row.value2;
  switch (item.kind) {
    case 8:
    case 10:
      r.line = numbering.number(row.name);
      numbering.enter(row.name, r.line);
      break;
    case 11:
      r.member = lookUpLine(row.names[1], true, kGsetNameMissing);
      r.cross = lookUpCross(row.names[3], false, kGsetNameMissing);
      break;
    case 12:
    case 14:
      r.member = lookUpLine(row.names[1], true, kGsetNameMissing);
      r.cross = lookUpCross(row.names[3], true, kGsetNameMissing);
      break;
    default:  // 13, 15
      r.cross = lookUpCross(row.names[3], true, kGsetNameMissing);
      break;
  }
  return r;
}

// ---------------------------------------------------------------------------
// CSET

struct CsetCard {
  std::string name;
  int32_t kind = 0;
  std::array<std::string, 5> names;  // cross 1-3, line 1-2
  double value1 = 0.0, value2 = 0.0;
  int32_t count = 0;
};

CsetCard readCsetCard() {
  const std::string text = readCardText();
  CsetCard c;
  fixcol::Reader r(text, "(A5,I5,5A5,2F10.0,I5)");
  r >> c.name >> c.kind;
  for (std::string& n : c.names) r >> n;
  r >> c.value1 >> c.value2 >> c.count;
  return c;
}

bool validCsetKind(int32_t kind) { return (kind >= 1 && kind <= 11) || (kind >= 21 && kind <= 27); }

void echoCsetHeader() {
  echo("0" + cp932("クロス...    名称   タイプ") + std::string(25, ' ') + cp932("クロス1 クロス2 クロス3 ") +
           cp932("ライン1 ライン2     距離1     距離2  分割数"),
       2);
  echo(" ", 1);
}

void echoCsetItem(const CsetCard& c, bool& headerDone) {
  if (!beginItemEcho(headerDone, echoCsetHeader)) return;
  const std::string& label = csetLabel(c.kind);
  if (anyOf(c.kind, {3, 4})) {
    echo((itemLine(",2X,2F10.4)", c.name, label, c.names) << c.value1 << c.value2).str(), 1);
  } else if (anyOf(c.kind, {7, 9})) {
    echo((itemLine(",25X,I5)", c.name, label, c.names) << c.count).str(), 1);
  } else if (c.kind == 8) {
    echo((itemLine(",2X,F10.4,13X,I5)", c.name, label, c.names) << c.value1 << c.count).str(), 1);
  } else {
    echo((itemLine(",2X,F10.4)", c.name, label, c.names) << c.value1).str(), 1);
  }
}

void echoCsetRow(const std::string& name) {
  if (!echoOn()) return;
  PGHEAD();
  echo((fixcol::Writer("(' ',13X,A5,2X,A28)") << std::string_view(name) << std::string_view(dittoLabel())).str(), 1);
}

// Degrees of a packed angle as the echo shows it: 5 columns, carrying the
// sign of the angle also when the degrees are 0.
std::string signedDegrees(double packed, int32_t degrees) {
  if (packed < 0.0 && degrees == 0) return "   -0";
  return fixcol::formatInt(packed < 0.0 ? -int64_t(degrees) : int64_t(degrees), 5);
}

// Station number of the CSET1 echo: r1 cut to an integer.
int64_t stationNumber(double r1) {
  constexpr double kLargest = 1e15;  // far past what 5 columns show; keeps the cast defined
  if (!std::isfinite(r1)) return 0;
  return int64_t(std::trunc(std::clamp(r1, -kLargest, kLargest)));
}

void echoCset1(int32_t kind, const CsetWorkRecord& w) {
  if (engineTables().switches.contOption(1) != 0) return;
  PGHEAD();
  if (kind == 21) {
    fixcol::Writer line("(' ',26X,'X1=',F15.6,3X,'Y1=',F15.6,3X,'X2=',F15.6,3X,'Y2=',F15.6)");
    echo((line << w.r1 << w.r2 << w.r3 << w.r4).str(), 1);
    return;
  }
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(DMSRAD(std::fabs(w.r3)), degrees, minutes, seconds);
  const std::string degreeText = signedDegrees(w.r3, degrees);
  if (kind == 22) {
    fixcol::Writer line(cp932("(' ',26X,'X1=',F15.6,3X,'Y1=',F15.6,3X,'回転角=',A5,'-',I2,'-',F4.1)"));
    echo((line << w.r1 << w.r2 << std::string_view(degreeText) << minutes << seconds).str(), 1);
  } else {
    fixcol::Writer line(cp932("(' ',26X,'測点 =',A5,' + ',F8.4,3X,'回転角=',A5,'-',I2,'-',F4.1)"));
    const std::string number = fixcol::formatInt(stationNumber(w.r1), 5);
    echo((line << std::string_view(number) << w.r2 << std::string_view(degreeText) << minutes << seconds).str(), 1);
  }
}

// True when a distance, offset or ratio of a GSET or CSET card lies beyond
// reach, as a line card's length is refused: the line or cross it places
// would stand where no field of the plot file holds it.
bool valuesBeyondReach(const GsetCard& c) { return geo::outOfReach(c.value1) || geo::outOfReach(c.value2); }
bool valuesBeyondReach(const CsetCard& c) { return geo::outOfReach(c.value1) || geo::outOfReach(c.value2); }

// True when a point of a CSET1 card lies beyond reach, as a line card's
// point is refused: both points of two points (21), the point of one point
// and an angle (22), the station number and its remainder of a station (23);
// so is the rotation angle of 22 and 23: the plan plot cannot turn a cross
// by an angle that large.
bool cset1BeyondReach(int32_t kind, const CsetWorkRecord& w) {
  if (geo::outOfReach(w.r1) || geo::outOfReach(w.r2)) return true;
  return geo::outOfReach(w.r3) || (kind == 21 && geo::outOfReach(w.r4));
}

// Numbering of the crosses of the current block.
class CsetNumbering {
 public:
  CsetNumbering()
      : blocks_(engineTables().blockTable),
        block_(blocks_.currentBlock),
        maxcr_(sizeLimits().maxcr),
        running_(blocks_.crossCount(block_)) {}

  // A known name keeps its number; a new one takes the next number and, up to
  // maxcr, enters the block's names.
  int32_t number(const std::string& name) {
    const NameWords w = nameWords(name);
    const int32_t found = CRSNO(w);
    if (found != 0) return found;
    ++running_;
    if (running_ <= maxcr_) {
      blocks_.crossName(1, running_, block_) = w.first;
      blocks_.crossName(2, running_, block_) = w.second;
    }
    return running_;
  }
  void checkLimit() const {
    if (running_ > maxcr_) ERRQUE(kTooManyCrosses);
  }
  void commit() { blocks_.crossCount(block_) = running_; }

 private:
  BlockTable& blocks_;
  int32_t block_;
  int32_t maxcr_;
  int32_t running_;
};

bool hasStationDefinition(int32_t line) {
  const StationLineTable& st = engineTables().stationLineTable;
  const int32_t count = std::min(st.count, sizeLimits().maxst);
  for (int32_t s = 1; s <= count; ++s)
    if (line != 0 && st.line(s) == line) return true;
  return false;
}

}  // namespace

void inp21() {
  EngineTables& t = engineTables();
  const LineTable& lines = kernelTables().lines;
  const int32_t maxen = sizeLimits().maxen;
  int32_t& codeWord = t.passState.codeWord;
  GsetNumbering numbering;
  bool headerDone = false;
  bool previousHadRows = false;

  while (codeWord == kGsetCode) {
    const GsetCard c = readGsetCard(false);
    if (previousHadRows && c.kind == 0) ERRQUE(kBadGsetKind);
    previousHadRows = false;
    echoGsetItem(c, headerDone);

    GsetWorkRecord w;
    w.line = numbering.number(c.name);
    w.kind = c.kind;
    if (c.kind > 15) ERRQUE(kBadGsetKind);
    if (valuesBeyondReach(c)) ERRQUE(kValueBeyondReach);
    const int32_t k = c.kind;
    w.line1 = lookUpLine(c.names[0], !anyOf(k, {12, 14}), kGsetNameMissing);
    w.line2 = lookUpLine(c.names[1], anyOf(k, {2, 5, 6, 7, 8, 10, 11, 13, 15}), kGsetNameMissing);
    w.line3 = lookUpLine(c.names[2], anyOf(k, {4, 5, 10}), kGsetNameMissing);
    w.cross1 = lookUpCross(c.names[3], !anyOf(k, {3, 11, 12, 13, 14, 15}), kGsetNameMissing);
    w.cross2 = lookUpCross(c.names[4], anyOf(k, {1, 2, 6, 8, 10}), kGsetNameMissing);
    // The widening base of type 10 must have elements of its own.
    if (k == 10 && !(w.line3 >= 1 && lines.lineKind(w.line3) == 1)) ERRQUE(kWideningBaseNotIndependent);
    // Types 12 to 14 take N rows and are read only from three on; the others
    // of a row count need two at least.
    if ((anyOf(k, {8, 10, 15}) && c.count < 2) || (anyOf(k, {12, 13, 14}) && c.count < 3)) ERRQUE(kBadGsetCount);
    w.count = k == 11 && c.count == 0 ? 2 : c.count;
    w.value1 = c.value1;
    w.value2 = c.value2;

    StreamWriter out(kGsetCode);
    readNextCode();
    if (codeWord == kGset1Code) {
      Gset1WorkRecord g;
      fixcol::Reader(readCardText(), "(I5,5X,3I5)") >> g.element >> g.line1Element >> g.line2Element >>
          g.line3Element;
      echoGset1(c, g);
      if (g.element < 1 || g.element > maxen) ERRQUE(kNoElement);
      const std::array<int32_t, 3> lineElements{g.line1Element, g.line2Element, g.line3Element};
      const bool elementsInRange =
          std::all_of(lineElements.begin(), lineElements.end(), [maxen](int32_t e) { return e >= 0 && e <= maxen; });
      w.startCross = CRSNO(nameWords(c.startCross));
      w.endCross = CRSNO(nameWords(c.endCross));
      if (!elementsInRange || (!anyOf(k, {1, 2, 6, 8, 10}) && (w.startCross == 0 || w.endCross == 0)))
        ERRQUE(kBadElementRange);
      // The bent-girder element of these types is always built on line 2.
      if (anyOf(k, {1, 3, 4}) && w.line2 == 0) ERRQUE(kGsetNameMissing);
      if (w.startCross == 0) w.startCross = w.cross1;
      if (w.endCross == 0) w.endCross = w.cross2;
      w.gset1Flag = 1;
      out.put(w).put(g);
      readNextCode();
    } else {
      out.put(w);
    }
    numbering.enter(c.name, w.line);

    const int32_t rows = gsetRowCount(k, w.count);
    for (int32_t i = 0; i < rows; ++i) {
      if (i > 0) readNextCode();
      if (codeWord == kEndCode) {  // the cards ended inside the item
        ERRQUE(kBadGsetCount);
        break;
      }
      if (codeWord != kGsetCode) ERRQUE(kBadGsetCount);
      const GsetCard row = readGsetCard(true);
      if (row.kind != 0) ERRQUE(kBadGsetCount);
      if (valuesBeyondReach(row)) ERRQUE(kValueBeyondReach);
      echoGsetRow(row);
      out.put(gsetRow(c, row, numbering));
    }
    if (rows > 0) {
      previousHadRows = true;
      readNextCode();
    }
    out.write();
    ERRLST();
  }
}

void inp22() {
  EngineTables& t = engineTables();
  int32_t& codeWord = t.passState.codeWord;
  CsetNumbering numbering;
  bool headerDone = false;
  bool hadRows = false;

  while (codeWord == kCsetCode) {
    const CsetCard c = readCsetCard();
    if (hadRows && c.kind == 0) ERRQUE(kBadCsetKind);
    echoCsetItem(c, headerDone);

    CsetWorkRecord w;
    w.cross = numbering.number(c.name);
    numbering.checkLimit();
    const int32_t k = c.kind;
    w.kind = k;
    if (!validCsetKind(k)) ERRQUE(kBadCsetKind);
    if (valuesBeyondReach(c)) ERRQUE(kValueBeyondReach);
    const bool byCoordinates = k >= 21 && k <= 23;
    if (!byCoordinates) {
      w.cross1 = lookUpCross(c.names[0], true, kCsetNameMissing);
      w.cross2 = lookUpCross(c.names[1], anyOf(k, {2, 4, 7, 8, 9, 11}), kCsetNameMissing);
    }
    w.cross3 = lookUpCross(c.names[2], false, kCsetNameMissing);
    w.line1 = lookUpLine(c.names[3], k != 6, kCsetNameMissing);
    w.line2 = lookUpLine(c.names[4], anyOf(k, {3, 4, 5, 9, 10, 11}), kCsetNameMissing);
    if ((anyOf(k, {7, 9}) && c.count < 2) || (k == 8 && c.count < 1)) ERRQUE(kBadCsetCount);
    if (k == 23 && !hasStationDefinition(w.line1)) ERRQUE(kNoStationLine);
    w.value1 = c.value1;
    w.value2 = c.value2;
    w.count = c.count;

    if (byCoordinates) {
      readNextCode();
      if (codeWord != kCset1Code) ERRQUE(kBadCsetCount);
      // A missing CSET1 card takes the next card in its place; at the end of
      // the cards there is none to take.
      if (codeWord != kEndCode) {
        fixcol::Reader(readCardText(), "(5X,4F15.0)") >> w.r1 >> w.r2 >> w.r3 >> w.r4;
        echoCset1(k, w);
        if (cset1BeyondReach(k, w)) ERRQUE(kValueBeyondReach);
      }
    }
    StreamWriter out(kCsetCode);
    out.put(w);
    numbering.commit();

    const int32_t rows = csetRowCount(k, c.count);
    for (int32_t i = 0; i < rows; ++i) {
      readNextCode();
      if (codeWord == kEndCode) {
        ERRQUE(kBadCsetCount);
        break;
      }
      if (codeWord != kCsetCode) ERRQUE(kBadCsetCount);
      std::string name;
      int32_t kind = 0;
      fixcol::Reader(readCardText(), "(A5,I5)") >> name >> kind;
      if (kind != 0) ERRQUE(kBadCsetCount);
      const CsetNameRecord r{numbering.number(name)};
      echoCsetRow(name);
      numbering.checkLimit();
      out.put(r);
      numbering.commit();
    }
    if (rows != 0) hadRows = true;
    out.write();
    ERRLST();
    readNextCode();
  }
}

void inp60() {
  EngineTables& t = engineTables();
  LineTable& lines = kernelTables().lines;
  const int32_t maxln = sizeLimits().maxln, maxen = sizeLimits().maxen;
  const int32_t block = t.blockTable.currentBlock;
  int32_t& codeWord = t.passState.codeWord;
  CmpsWorkRecord record;
  record.components.assign(std::size_t(std::max(maxen, 0)), 0);
  int32_t count = 0;
  bool first = true;

  do {
    std::string name;
    std::array<std::string, kComponentFields> fields;
    const std::string text = readCardText();
    fixcol::Reader r(text, "(15A5)");
    r >> name;
    for (std::string& f : fields) r >> f;

    if (echoOn()) {
      PGHEAD();
      fixcol::Writer line(count == 0 ? cp932("('0','合成ライン   ',3X,A5,' <---',14(2X,A5))")
                                     : std::string("(' ',16X,A5,5X,14(2X,A5))"));
      line << std::string_view(name);
      for (const std::string& f : fields) line << std::string_view(f);
      echo(line.str(), count == 0 ? 2 : 1);
    }

    if (first) {
      const NameWords w = nameWords(name);
      if (LINNO(w) != 0) {
        ERRQUE(kCompositeNameTaken);
      } else if (block != 0 && t.blockTable.addLineCount(block) > 0) {
        // A composite line is a base line: after the block's additional lines
        // its number would be that of the block's first one.
        ERRQUE(kCompositeAfterAdditionalLines);
      } else if (++lines.lineCount > maxln) {
        ERRQUE(kTooManyCompositeLines);
      } else {
        lines.lineName(1, lines.lineCount) = w.first;
        lines.lineName(2, lines.lineCount) = w.second;
      }
    }

    for (const std::string& f : fields) {
      if (blankText(f)) continue;
      const int32_t n = LINNO(nameWords(f));
      if (n == 0) ERRQUE(kUnknownComponent);
      if (++count > maxen) ERRQUE(kTooManyComponents);
      else record.components[std::size_t(count - 1)] = n;
    }
    ERRLST();
    readNextCode();
    first = false;
  } while (codeWord == kBlankTagCode);

  record.line = lines.lineCount;
  record.count = std::min(count, std::max(maxen, 0));
  StreamWriter out(kCmpsCode);
  putCmpsWorkRecord(out, record, maxen);
  out.write();
}

}  // namespace qx
