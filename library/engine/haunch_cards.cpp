#include "engine/haunch_cards.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/print_lists.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// Input errors of these cards.
constexpr int32_t kNamesMissing = 45;
constexpr int32_t kCrossNotListed = 58;
constexpr int32_t kLineNotListed = 60;
constexpr int32_t kTooManySidewalks = 68;
constexpr int32_t kSidewalkLines = 69;
constexpr int32_t kRiseTooHigh = 70;
constexpr int32_t kGradientTooSteep = 71;
constexpr int32_t kOneChangePoint = 73;
constexpr int32_t kCrossOrder = 74;
constexpr int32_t kUnknownLine = 77;
constexpr int32_t kTooManyChangePoints = 117;

constexpr int32_t kSidewalkLimit = 2;
constexpr double kRiseLimit = 1.0;
constexpr double kGradientLimit = 10.0;
constexpr int kGroupsPerCard = 4;        // HANC2: groups of adjusting height, cross, thickness
constexpr int kThicknessesPerCard = 14;  // HANC3

int32_t lineIndex(const std::string& name) { return LINNO(nameWords(name)); }

// A haunch line: 0 for a blank name (all lines); a name that is no line
// queues error 77, one not in the print-line list (only where `listed` asks
// for it) error 60.
int32_t haunchLine(const std::string& name, bool listed) {
  if (blankText(name)) return 0;
  const int32_t index = lineIndex(name);
  if (index == 0) ERRQUE(kUnknownLine);
  else if (listed && printLineOrdinal(index) == 0) ERRQUE(kLineNotListed);
  return index;
}

// ---------------------------------------------------------------------------
// HANC2

// The change points of a HANC2 card and its blank-tagged cards. Entry 1 is
// the first cross; entry j + 1 closes interval j. The room goes two cards'
// groups past maxh2: a card that starts at an interval up to maxh2 fits
// whole, so that an overlong list is seen, not stored.
struct ChangePoints {
  explicit ChangePoints(int32_t maxh2)
      : cross(std::size_t(maxh2) + 2 + 2 * kGroupsPerCard, std::string(5, ' ')),
        thickness(cross.size(), 0.0),
        adjusting(cross.size(), 0.0) {}
  std::vector<std::string> cross;
  std::vector<double> thickness;
  std::vector<double> adjusting;  // [j]: interval j, ending at entry j + 1
};

// Reads four groups into intervals first .. first + 3.
void readGroups(fixcol::Reader& r, ChangePoints& c, int32_t first) {
  for (int g = 0; g < kGroupsPerCard; ++g) {
    const std::size_t j = std::size_t(first + g);
    double adjusting = 0.0, thickness = 0.0;
    std::string cross;
    r >> adjusting >> cross >> thickness;
    if (j + 1 >= c.cross.size()) continue;
    c.adjusting[j] = adjusting;
    c.cross[j + 1] = cross;
    c.thickness[j + 1] = thickness;
  }
}

void echoGroups(fixcol::Writer& line, const ChangePoints& c, int32_t first) {
  for (int g = 0; g < kGroupsPerCard; ++g) {
    const std::size_t j = std::size_t(first + g);
    line << c.adjusting[j] << std::string_view(c.cross[j + 1]) << c.thickness[j + 1];
  }
}

// The interval count n of the card's crosses, with their checks.
int32_t intervalCount(const ChangePoints& c, int32_t maxh2, std::vector<int32_t>& crossIndex) {
  int32_t named = 0;
  while (std::size_t(named + 1) < c.cross.size() && !blankText(c.cross[std::size_t(named + 1)])) ++named;
  int32_t n = named - 1;
  if (n > maxh2) {
    ERRQUE(kTooManyChangePoints);
    return 0;
  }
  if (named == 1) {
    ERRQUE(kOneChangePoint);
    return 0;
  }
  if (named == 0) return 0;
  int32_t previous = 0;
  for (int32_t j = 1; j <= n + 1; ++j) {
    const int32_t index = CRSNO(nameWords(c.cross[std::size_t(j)]));
    crossIndex[std::size_t(j)] = index;
    if (index == 0) {
      ERRQUE(kCrossOrder);
      continue;
    }
    const int32_t ordinal = printCrossOrdinal(index);
    if (ordinal == 0) {
      ERRQUE(kCrossNotListed);
      continue;
    }
    // A cross named twice is out of order too: the intervals must advance.
    if (ordinal <= previous) ERRQUE(kCrossOrder);
    previous = ordinal;
  }
  return n;
}

}  // namespace

void inp30() {
  Haunch& h = engineTables().haunch;
  const std::string text = readCardText();
  double thickness = 0.0;
  fixcol::Reader(text, "(F10.0)") >> thickness;
  if (echoOn()) {
    fixcol::Writer line(cp932("('0','ハンチ...',1X,'舗装厚＋床版厚=',F7.4)"));
    line << thickness;
    echoRecord(line.str());
  }
  StreamWriter(30).put(thickness).write();
  h.cardThickness = thickness;
  ERRLST();
}

void inp31() {
  Haunch& h = engineTables().haunch;
  const std::string text = readCardText();
  std::string first, second;
  double rise = 0.0, gradient = 0.0, offset = 0.0, thickness = 0.0;
  fixcol::Reader(text, "(2A5,4F10.0)") >> first >> second >> rise >> gradient >> offset >> thickness;
  h.hanc1Count += 1;
  if (echoOn()) {
    fixcol::Writer line(cp932("('0',10X,'ライン ',A5,' - ',A5,3X,'立ち上がり高=',F7.4,3X,'勾配=',F8.4,' %',3X,"
                              "'始めのラインからの離れ=',F7.4,3X,'歩道部舗装厚＋床版厚=',F7.4)"));
    line << std::string_view(first) << std::string_view(second) << rise << gradient << offset << thickness;
    echoRecord(line.str());
  }
  if (h.hanc1Count > kSidewalkLimit) ERRQUE(kTooManySidewalks);
  const int32_t firstLine = lineIndex(first);
  const int32_t secondLine = blankText(second) ? 0 : lineIndex(second);
  if (firstLine == 0) ERRQUE(kSidewalkLines);
  if (!blankText(second) && secondLine == 0) ERRQUE(kSidewalkLines);
  if (!(rise < kRiseLimit)) ERRQUE(kRiseTooHigh);
  if (gradient > kGradientLimit) ERRQUE(kGradientTooSteep);
  StreamWriter(31).put(firstLine).put(secondLine).put(rise).put(gradient).put(offset).put(thickness).write();
  ERRLST();
}

void inp32() {
  const int32_t maxh2 = sizeLimits().maxh2;
  ChangePoints c(maxh2);
  std::string line;
  {
    const std::string text = readCardText();
    fixcol::Reader r(text, "(2A5,F5.4,4(F5.4,A5,F5.4))");
    r >> line >> c.cross[1] >> c.thickness[1];
    readGroups(r, c, 1);
  }
  if (echoOn()) {
    echoRecord(fixcol::Writer(cp932("('0',10X,'ライン',4X,'クロス',2X,'ハンチ',4(2X,'調整高',3X,'クロス',2X,'ハンチ'))"))
                   .str());
    fixcol::Writer echo("(11X,A5,5X,A5,4X,F5.3,4(2X,F6.3,3X,A5,4X,F5.3))");
    echo << std::string_view(line) << std::string_view(c.cross[1]) << c.thickness[1];
    echoGroups(echo, c, 1);
    echoRecord(echo.str());
  }

  // The blank-tagged cards: four more intervals each; past the room the last
  // card's groups are read again into the same place.
  int32_t first = 1;
  readNextCode();
  while (cardCodeWord() == kBlankTagCode) {
    if (first <= maxh2) first += kGroupsPerCard;
    const std::string text = readCardText();
    fixcol::Reader r(text, "(5X,4(F5.4,A5,F5.4))");
    readGroups(r, c, first);
    if (echoOn()) {
      fixcol::Writer echo("(' ',34X,4(2X,F6.3,3X,A5,4X,F5.3))");
      echoGroups(echo, c, first);
      echoRecord(echo.str());
    }
    readNextCode();
  }

  const int32_t lineIndexOrAll = haunchLine(line, true);
  std::vector<int32_t> crossIndex(c.cross.size(), 0);
  const int32_t n = intervalCount(c, maxh2, crossIndex);

  StreamWriter record(32);
  record.put(lineIndexOrAll).put(n);
  record.put(crossIndex.data() + 1, std::size_t(maxh2) + 1);
  record.put(c.thickness.data() + 1, std::size_t(maxh2) + 1);
  record.put(c.adjusting.data() + 1, std::size_t(maxh2));
  record.write();
  ERRLST();
}

void inp33() {
  const int32_t maxcr = sizeLimits().maxcr;
  std::vector<double> thickness(std::size_t(maxcr), 0.0);
  std::size_t next = 0;
  // A card's fields are taken up to its first blank field, appended to the
  // row: the store writes fourteen a card, every field filled, so that each
  // thickness stands at its print cross; a row saved four to a card by
  // earlier versions still reads as it was saved.
  auto take = [&](const std::string& text, std::size_t from, std::array<double, kThicknessesPerCard>& values) {
    for (int f = 0; f < kThicknessesPerCard; ++f) {
      const std::string_view field = std::string_view(text).substr(from + std::size_t(f) * 5, 5);
      if (blankText(field)) break;
      values[std::size_t(f)] = fixcol::readRealField(field, 4);
      if (next < thickness.size()) thickness[next] = values[std::size_t(f)];
      ++next;
    }
  };

  const std::string text = readCardText();
  std::string line;
  fixcol::Reader(text, "(A5)") >> line;
  std::array<double, kThicknessesPerCard> values{};
  take(text, 5, values);
  if (echoOn()) {
    echoRecord(fixcol::Writer(cp932("('0',10X,'ライン',3X,'ハンチ',2X,'----->')")).str());
    fixcol::Writer echo("(11X,A5,2X,14(2X,F5.3))");
    echo << std::string_view(line);
    for (double v : values) echo << v;
    echoRecord(echo.str());
  }

  readNextCode();
  while (cardCodeWord() == kBlankTagCode) {
    const std::string more = readCardText();
    values.fill(0.0);
    take(more, 5, values);
    if (echoOn()) {
      // The card's values up to the last one before the first of 0 or less.
      std::size_t shown = 1;
      while (shown < values.size() && values[shown - 1] > 0.0 && values[shown] > 0.0) ++shown;
      fixcol::Writer echo("(' ',15X,14(2X,F5.3))");
      for (std::size_t v = 0; v < shown; ++v) echo << values[v];
      echoRecord(echo.str());
    }
    readNextCode();
  }

  const int32_t lineIndexOrAll = haunchLine(line, false);
  StreamWriter(33).put(lineIndexOrAll).put(thickness.data(), thickness.size()).write();
  ERRLST();
}

void inp55() {
  const std::string text = readCardText();
  std::array<std::string, 4> names;
  double offset = 0.0, gradient = 0.0;
  fixcol::Reader r(text, "(4A5,2F10.0)");
  for (std::string& n : names) r >> n;
  r >> offset >> gradient;
  std::array<int32_t, 4> lines{};
  bool missing = false;
  for (std::size_t k = 0; k < names.size(); ++k) {
    lines[k] = blankText(names[k]) ? 0 : lineIndex(names[k]);
    if (lines[k] == 0) missing = true;
  }
  if (missing) ERRQUE(kNamesMissing);
  StreamWriter(55).put(lines.data(), lines.size()).put(offset).put(gradient / 100.0).write();
  ERRLST();
  readNextCode();
}

}  // namespace qx
