#include "engine/skeleton_cards.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int kSkeletonNames = 12;  // line or cross names of an SKLTL, SKLTC or SKLTB card
constexpr int kBoxNames = 15;       // names of a BOXL or BOXC card
constexpr int kDescriptionBytes = 12;
constexpr std::string_view kRangeMarker = "-----";

// Input errors of these cards.
constexpr int32_t kBadLineKind = 56;
constexpr int32_t kLineRangeCross = 57;
constexpr int32_t kLineRangeNotListed = 58;
constexpr int32_t kNotALine = 59;
constexpr int32_t kLineNotListed = 60;
constexpr int32_t kBadCrossKind = 61;
constexpr int32_t kCrossRangeLine = 62;
constexpr int32_t kCrossRangeNotListed = 63;
constexpr int32_t kNotACross = 64;
constexpr int32_t kCrossNotListed = 65;
constexpr int32_t kBendNotALine = 66;
constexpr int32_t kBoxNotALine = 53;
constexpr int32_t kBoxNotACross = 55;
constexpr int32_t kTooManyNormalLines = 999;

constexpr double kDefaultBendMillimetres = 5.0;

struct Kind {
  const char* code;  // 4 characters
  const char* description;
};

// Kinds of the listed lines; the starred entries cannot match a card, whose
// fourth character is always a blank.
constexpr std::array<Kind, 19> kLineKinds = {{
    {"IG  ", "主桁"}, {"BG  ", "箱桁中心"}, {"BGW ", "************"}, {"OST ", "外縦桁"}, {"IST ", "中縦桁"},
    {"BS  ", "枝桁"}, {"WL  ", "左腹板"}, {"WR  ", "右腹板"}, {"****", "************"}, {"****", "************"},
    {"CL  ", "道路中心線"}, {"RWL ", "左歩車道境界"}, {"RWR ", "右歩車道境界"}, {"COL ", "左地覆外"},
    {"CIL ", "左地覆内"}, {"CIR ", "右地覆内"}, {"COR ", "右地覆外"}, {"SPL ", "中央分離帯左"},
    {"SPR ", "中央分離帯右"},
}};

constexpr std::array<Kind, 10> kCrossKinds = {{
    {"PIR ", "橋台橋脚"}, {"GEN ", "桁端"}, {"ECL ", "端支点"}, {"CL  ", "横桁対傾構"}, {"CCL ", "中間支点"},
    {"DMY ", "仮想横桁"}, {"****", "************"}, {"****", "************"}, {"****", "************"},
    {"****", "************"},
}};

// The 1-based kind of a card's 3-character code, 0 when none matches.
template <std::size_t N>
int32_t findKind(const std::array<Kind, N>& kinds, const std::string& code) {
  const std::string key = fixcol::padText(code, 3) + " ";
  for (std::size_t k = 0; k < N; ++k)
    if (key == kinds[k].code) return int32_t(k + 1);
  return 0;
}

// The description of a kind blank-padded to 12 bytes (blank for kind 0).
template <std::size_t N>
std::string description(const std::array<Kind, N>& kinds, int32_t kind) {
  if (kind < 1 || kind > int32_t(N)) return std::string(kDescriptionBytes, ' ');
  return fixcol::padText(cp932(kinds[std::size_t(kind - 1)].description), kDescriptionBytes);
}

// The first position of `index` in the first `count` entries of a list, 0 when
// it is not there. A name that is no item (index 0) finds a 0 entry.
int32_t positionIn(const IntArray& list, int32_t count, int32_t index) {
  for (int32_t p = 1; p <= count && p <= int32_t(list.size()); ++p)
    if (list(p) == index) return p;
  return 0;
}

int32_t linePosition(int32_t index) {
  const PrintSelection& ps = engineTables().printSelection;
  return positionIn(ps.line, ps.lineCount, index);
}

int32_t crossPosition(int32_t index) {
  const PrintSelection& ps = engineTables().printSelection;
  return positionIn(ps.cross, ps.crossCount, index);
}

enum class Item { Line, Cross };

// The listed position of a named line or cross; a name that is not an item
// queues `notFound`, one not in the block's list `notListed` (and gives 0).
int32_t listedPosition(const std::string& name, Item item, int32_t notFound, int32_t notListed) {
  const int32_t index = item == Item::Line ? LINNO(nameWords(name)) : CRSNO(nameWords(name));
  if (index == 0) ERRQUE(notFound);
  const int32_t p = item == Item::Line ? linePosition(index) : crossPosition(index);
  if (p == 0) ERRQUE(notListed);
  return p;
}

// A range end of an SKLTL or SKLTC card; 0 when blank or not found.
int32_t rangeEnd(const std::string& name, Item item, int32_t notFound, int32_t notListed) {
  return blankText(name) ? 0 : listedPosition(name, item, notFound, notListed);
}

// ---------------------------------------------------------------------------
// SKLTL and SKLTC

struct SkeletonCard {
  std::string kindCode, rangeStart, rangeEnd;
  std::array<std::string, kSkeletonNames> names;
};

SkeletonCard readSkeletonCard() {
  const std::string text = readCardText();
  SkeletonCard c;
  fixcol::Reader r(text, "(A3,2X,2A5,12A5)");
  r >> c.kindCode >> c.rangeStart >> c.rangeEnd;
  for (std::string& n : c.names) r >> n;
  return c;
}

// Counts the card and echoes it, with the heading before the block's first
// skeleton card.
void echoSkeletonCard(const SkeletonCard& c, bool lines, const std::string& kindText) {
  Skeleton& k = engineTables().skeleton;
  (lines ? k.lineCardCount : k.crossCardCount) += 1;
  if (!echoOn()) return;
  if (k.lineCardCount + k.crossCardCount == 1)
    echoRecord("0" + cp932("骨組み認識...") + cp932("種類") + std::string(16, ' ') + cp932("範囲  "));
  fixcol::Writer line("(' ',5X,A,3X,A,4X,A5,' - ',A5,4X,12(2X,A5))");
  line << std::string_view(cp932(lines ? "ライン" : "クロス")) << std::string_view(kindText)
       << std::string_view(c.rangeStart) << std::string_view(c.rangeEnd);
  for (const std::string& n : c.names) line << std::string_view(n);
  echoRecord(line.str());
}

void writeSkeletonRecord(int32_t code, int32_t kind, int32_t start, int32_t end, int32_t position) {
  StreamWriter(code).put(kind).put(start).put(end).put(position).write();
}

}  // namespace

void inp28() {
  const int32_t code = cardCodeWord();
  const int32_t crossCount = engineTables().printSelection.crossCount;
  do {
    const SkeletonCard c = readSkeletonCard();
    const int32_t kind = findKind(kLineKinds, c.kindCode);
    echoSkeletonCard(c, true, description(kLineKinds, kind));
    if (kind == 0) ERRQUE(kBadLineKind);
    const int32_t written = kind == 7 ? 21 : kind == 8 ? 22 : kind;

    int32_t s = rangeEnd(c.rangeStart, Item::Cross, kLineRangeCross, kLineRangeNotListed);
    int32_t e = rangeEnd(c.rangeEnd, Item::Cross, kLineRangeCross, kLineRangeNotListed);
    for (const std::string& name : c.names) {
      if (blankText(name)) continue;
      const int32_t p = listedPosition(name, Item::Line, kNotALine, kLineNotListed);
      if (p == 0) continue;
      // A range with one end only stands for the whole cross list.
      if ((s == 0) != (e == 0)) {
        s = 1;
        e = crossCount;
        ERRQUE(kLineRangeCross);
      }
      writeSkeletonRecord(code, written, s, e, p);
    }
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
}

void inp29() {
  const int32_t code = cardCodeWord();
  // The last cross named on its own; a range after a marker starts after it.
  std::optional<int32_t> last;
  do {
    const SkeletonCard c = readSkeletonCard();
    const int32_t kind = findKind(kCrossKinds, c.kindCode);
    echoSkeletonCard(c, false, description(kCrossKinds, kind));
    if (kind == 0) ERRQUE(kBadCrossKind);
    const int32_t written = kind == 6 ? -9 : kind;

    const int32_t s = rangeEnd(c.rangeStart, Item::Line, kCrossRangeLine, kCrossRangeNotListed);
    const int32_t e = rangeEnd(c.rangeEnd, Item::Line, kCrossRangeLine, kCrossRangeNotListed);
    auto position = [](const std::string& name) {
      return listedPosition(name, Item::Cross, kNotACross, kCrossNotListed);
    };
    bool afterMarker = false;
    for (const std::string& name : c.names) {
      if (blankText(name)) continue;
      if (!afterMarker) {
        if (name == kRangeMarker) {
          afterMarker = true;
          continue;
        }
        const int32_t p = position(name);
        if (p == 0) continue;
        writeSkeletonRecord(code, written, s, e, p);
        last = p;
        continue;
      }
      afterMarker = false;
      if (!last) continue;  // no cross before the marker: the name is passed over
      const int32_t q = position(name);
      for (int32_t p = *last + 1; q != 0 && p <= q; ++p) writeSkeletonRecord(code, written, s, e, p);
    }
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
}

void inp23() {
  const int32_t code = cardCodeWord();
  Skeleton& k = engineTables().skeleton;
  k.bendCardCount = 0;
  do {
    const std::string text = readCardText();
    double tolerance = 0.0;
    int32_t endSwitch = 0;
    std::array<std::string, kSkeletonNames> names;
    fixcol::Reader r(text, "(F5.0,I5,12A5)");
    r >> tolerance >> endSwitch;
    for (std::string& n : names) r >> n;
    k.bendCardCount += 1;

    if (echoOn()) {
      if (k.bendCardCount == 1) echoRecord(" ");
      // The tolerance as read, cut to a whole number.
      fixcol::Writer head(endSwitch != 0 ? "(' ',9X,'*P.BEND   A =',I3,'(M/M)   G.END --> ENCHO')"
                                         : "(' ',9X,'*P.BEND   A =',I3)");
      head << fixcol::truncatedInteger(tolerance);
      echoRecord(head.str());
      fixcol::Writer list("(' ',38X,12(A5,2X))");
      for (const std::string& n : names) list << std::string_view(n);
      echoRecord(list.str());
    }

    std::array<int32_t, kSkeletonNames> lines{};
    std::size_t n = 0;
    for (const std::string& name : names) {
      if (blankText(name)) continue;
      const int32_t index = LINNO(nameWords(name));
      if (index == 0) ERRQUE(kBendNotALine);
      lines[n++] = index;
    }
    if (tolerance <= 0.0) tolerance = kDefaultBendMillimetres;
    tolerance *= 0.001;
    StreamWriter(code).put(tolerance).put(endSwitch).put(lines.data(), lines.size()).write();
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
}

// ---------------------------------------------------------------------------
// BOXL and BOXC

namespace {

std::array<std::string, kBoxNames> readBoxCard(const char* heading) {
  const std::string text = readCardText();
  std::array<std::string, kBoxNames> names;
  fixcol::Reader r(text, "(15A5)");
  for (std::string& n : names) r >> n;
  if (echoOn()) {
    fixcol::Writer line("('0',A,3X,A,15(2X,A5))");
    line << std::string_view(cp932("箱桁...")) << std::string_view(cp932(heading));
    for (const std::string& n : names) line << std::string_view(n);
    echoRecord(line.str());
  }
  return names;
}

}  // namespace

void inp53() {
  BoxGirder& box = engineTables().boxGirder;
  const int32_t code = cardCodeWord();
  const int32_t maxorl = sizeLimits().maxorl;
  box.normalLineCount = 0;
  box.normalLine.fill(0);
  do {
    for (const std::string& name : readBoxCard("法線ライン -->")) {
      if (blankText(name)) continue;
      const int32_t index = LINNO(nameWords(name));
      if (index == 0) ERRQUE(kBoxNotALine);
      box.normalLineCount += 1;
      // A name that is no line still counts; its entry stays 0.
      if (linePosition(index) == 0) ERRQUE(kLineNotListed);
      else if (box.normalLineCount <= maxorl) box.normalLine(box.normalLineCount) = index;
    }
    if (box.normalLineCount > maxorl) ERRQUE(kTooManyNormalLines);
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
  StreamWriter(code).put(box.normalLineCount).put(box.normalLine, 0, std::size_t(maxorl)).write();
}

void inp54() {
  BoxGirder& box = engineTables().boxGirder;
  const int32_t code = cardCodeWord();
  box.foldCross.fill(0);
  // The last cross named on its own; it stays from card to card.
  int32_t last = 0;
  do {
    enum { Single, AfterCross, AfterMarker } state = Single;
    for (const std::string& name : readBoxCard("折れクロス -->")) {
      if (blankText(name)) continue;
      const bool marker = name == kRangeMarker;
      if (marker) {
        if (state == AfterCross) {
          state = AfterMarker;
        } else {
          ERRQUE(kBoxNotACross);
          state = Single;
        }
        continue;
      }
      const int32_t index = CRSNO(nameWords(name));
      const int32_t p = index == 0 ? 0 : crossPosition(index);
      if (index == 0) ERRQUE(kBoxNotACross);
      else if (p == 0) ERRQUE(kCrossNotListed);
      if (state == AfterMarker) {
        for (int32_t k = last + 1; p != 0 && k <= p; ++k) box.foldCross(k) = 1;
        state = Single;
      } else if (p != 0) {
        box.foldCross(p) = 1;
        last = p;
        state = AfterCross;
      } else {
        state = Single;
      }
    }
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
  StreamWriter(code).put(box.foldCross, 0, std::size_t(sizeLimits().maxcr)).write();
}

}  // namespace qx
