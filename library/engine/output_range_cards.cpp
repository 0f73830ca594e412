#include "engine/output_range_cards.h"

#include <string>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int kNamesPerCard = 15;
constexpr int32_t kXprtCode = 93;
constexpr int32_t kXprtnCode = 95;
constexpr int32_t kCprtnCode = 83;

// Input errors of these cards.
constexpr int32_t kTooManyLines = 52;
constexpr int32_t kRangeNotALine = 53;
constexpr int32_t kTooManyCrosses = 54;
constexpr int32_t kRangeNotACross = 55;
constexpr int32_t kUndefinedName = 29;
constexpr int32_t kNotSelected = 45;

// The echo of a card of a group: the first card with its heading (a blank line
// before it), further cards indented under it.
void echoCard(bool first, std::string_view heading, std::string_view items) {
  if (!echoOn()) return;
  PGHEAD();
  if (first) {
    fixcol::Writer line("('0',A,A)");
    line << heading << items;
    listRecord(line.str(), 2);
  } else {
    fixcol::Writer line("(' ',20X,A)");
    line << items;
    listRecord(line.str(), 1);
  }
}

// The 15 names of a list card, and their echo items (2 blanks and the name each).
void readNames(std::string names[kNamesPerCard], std::string& echoItems) {
  const std::string text = readCardText();
  fixcol::Reader card(text, "(15A5)");
  fixcol::Writer items("(15(2X,A5))");
  for (int k = 0; k < kNamesPerCard; ++k) {
    card >> names[k];
    items << std::string_view(names[k]);
  }
  echoItems = items.str();
}

}  // namespace

void inp26() {
  PrintSelection& ps = engineTables().printSelection;
  const int32_t code = cardCodeWord();
  const bool xprt = code == kXprtCode;
  // LPRT fills the line list; XPRT continues the second list, whose entries
  // are lines here.
  IntArray& list = xprt ? ps.cross : ps.line;
  int32_t& count = xprt ? ps.crossCount : ps.lineCount;
  const int32_t limit = sizeLimits().maxln;
  int32_t n = count;
  bool first = true;
  do {
    std::string names[kNamesPerCard], items;
    readNames(names, items);
    echoCard(first, cp932(xprt ? "出力...   クロス -->" : "出力...   ライン -->"), items);
    for (const std::string& name : names) {
      if (blankText(name)) continue;
      int32_t index = LINNO(nameWords(name));
      if (index == 0) ERRQUE(kRangeNotALine);
      n += 1;
      if (n > limit) ERRQUE(kTooManyLines);
      else list(n) = index;
    }
    ERRLST();
    readNextCode();
    first = false;
  } while (cardCodeWord() == code);
  StreamWriter(code).put(list, 0, std::size_t(limit)).write();
  // The group cards that follow give the groups of this card's lines, from
  // its first one on: a second pair of LPRT and LPRT1 cards in a block
  // continues the line list and sets the groups of its own lines.
  (xprt ? ps.xprt1Count : ps.lprt1Count) = count;
  (xprt ? ps.xprt1Last : ps.lprt1Last) = n;
  count = n;
}

void inp27() {
  PrintSelection& ps = engineTables().printSelection;
  const int32_t code = cardCodeWord();
  const int32_t limit = sizeLimits().maxcr;
  int32_t n = ps.crossCount;
  bool first = true;
  do {
    std::string names[kNamesPerCard], items;
    readNames(names, items);
    echoCard(first, cp932("出力...   クロス -->"), items);
    for (const std::string& name : names) {
      if (blankText(name)) continue;
      const int32_t index = CRSNO(nameWords(name));
      if (index == 0) ERRQUE(kRangeNotACross);
      n += 1;
      if (n > limit) ERRQUE(kTooManyCrosses);
      else ps.cross(n) = index;
    }
    ERRLST();
    readNextCode();
    first = false;
  } while (cardCodeWord() == code);
  StreamWriter(code).put(ps.cross, 0, std::size_t(limit)).write();
  ps.crossCount = n;
}

void inp75() {
  PrintSelection& ps = engineTables().printSelection;
  const int32_t code = cardCodeWord();
  const bool xprt1 = code == 94;
  IntArray& groups = xprt1 ? ps.xprt1Group : ps.lprt1Group;
  int32_t& count = xprt1 ? ps.xprt1Count : ps.lprt1Count;
  const int32_t limit = sizeLimits().maxln;
  const int32_t named = xprt1 ? ps.xprt1Last : ps.lprt1Last;
  const int32_t last = named < 0 ? limit : named;
  int32_t n = count;
  bool first = true;
  do {
    const std::string text = readCardText();
    fixcol::Reader card(text, "(15I5)");
    fixcol::Writer items("(15(2X,I5))");
    int32_t values[kNamesPerCard];
    for (int32_t& value : values) {
      card >> value;
      items << value;
    }
    echoCard(first, cp932("    横断グループ -->"), items.str());
    // Field k of the cards is the group of the k-th line of the LPRT (XPRT)
    // cards before them, as the store and the group dialog keep them: a zero
    // is that line's default group (the first group, for the point
    // projection), not a gap the later values close up over. A field beyond
    // those lines reaches no line (group cards before any LPRT card of the
    // block fill the list from its start, as the LPRT cards after them take
    // it); beyond the list's room it counts only when it gives a group.
    for (int32_t value : values) {
      n += 1;
      if (n > limit) {
        if (value != 0) ERRQUE(kTooManyLines);
      } else if (n <= last) {
        groups(n) = value;
      }
    }
    ERRLST();
    readNextCode();
    first = false;
  } while (cardCodeWord() == code);
  StreamWriter(code).put(groups, 0, std::size_t(limit)).write();
  count = n;
}

namespace {

// LPRTN, XPRTN and CPRTN: one record per card with the position of the named
// item in its list and the label.
void labelCards(bool crossNames) {
  PrintSelection& ps = engineTables().printSelection;
  const int32_t code = cardCodeWord();
  const bool lineList = code != kXprtnCode && code != kCprtnCode;
  bool first = true;
  do {
    const std::string text = readCardText();
    std::string name, label;
    fixcol::Reader(text, "(A5,A32)") >> name >> label;
    fixcol::Writer items("(2X,A5,2X,A32)");
    items << std::string_view(name) << std::string_view(label);
    echoCard(first, cp932(crossNames ? "    クロス名割当 -->" : "    ライン名割当 -->"), items.str());

    const int32_t index = crossNames ? CRSNO(nameWords(name)) : LINNO(nameWords(name));
    int32_t position = 0;
    if (index == 0) {
      ERRQUE(kUndefinedName);
    } else {
      const IntArray& list = lineList ? ps.line : ps.cross;
      const int32_t count = lineList ? ps.lineCount : ps.crossCount;
      for (int32_t p = 1; p <= count && p <= int32_t(list.size()); ++p) {
        if (list(p) == index) {
          position = p;
          break;
        }
      }
      if (position == 0) ERRQUE(kNotSelected);
    }
    ERRLST();
    StreamWriter record(code);
    record.put(position);
    const std::string padded = fixcol::padText(label, 32);
    record.put(padded.data(), padded.size()).write();
    readNextCode();
    first = false;
  } while (cardCodeWord() == code);
}

}  // namespace

void inp82() { labelCards(false); }

void inp83() { labelCards(true); }

void inp85() {
  const int32_t code = cardCodeWord();
  const std::string text = readCardText();
  std::string name;
  fixcol::Reader(text, "(A5)") >> name;
  fixcol::Writer item("(2X,A5)");
  item << std::string_view(name);
  echoCard(true, cp932("    幅員基準     -->"), item.str());
  const int32_t index = LINNO(nameWords(name));
  if (index == 0) ERRQUE(kUndefinedName);
  ERRLST();
  StreamWriter(code).put(index).write();
}

}  // namespace qx
