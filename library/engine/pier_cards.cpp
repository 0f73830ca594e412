/*
 * Turns pier cards into numbered piers: fixed-column fields are read, echoed to the listing,
 * checked, and passed on. The PIER, PIER1, PIER2 and PIER3 handlers write each card as a work
 * stream record, while the PRIN1 handler stores its pairs in the block table instead. They share
 * one running count of defined piers, so the order of the cards decides the numbers, and a PRIN1
 * card can name only piers counted before it. Errors are queued with ERRQUE and flushed by ERRLST
 * once per card or card pair, and a faulty card still takes its normal path through the handler.
 */
#include "engine/pier_cards.h"

#include <algorithm>
#include <array>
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

// Limit for the whole run, not per card or line. The count keeps rising past it; only an error is
// queued.
constexpr int32_t kMaxPiers = 30;

// Input errors of these cards.
constexpr int32_t kTooManyPiers = 33;
constexpr int32_t kPierNotALine = 34;
constexpr int32_t kBadType = 36;
constexpr int32_t kBadBasePier = 37;
constexpr int32_t kPier3NotALine = 38;
constexpr int32_t kNewPierType = 39;
constexpr int32_t kPierNoStationLine = 79;
constexpr int32_t kUnpairedSlot = 41;
// Serves two cases: a pier number outside the defined ones, and a block list with no room left.
constexpr int32_t kPierBeyondDefined = 42;
constexpr int32_t kPrin2Missing = 81;

constexpr int32_t kPrin2Code = 20;
constexpr int kPierSlots = 15;

// Returns a reference into the engine tables, so incrementing the result numbers the next pier for
// the handlers that follow too.
int32_t& pierCount() { return engineTables().pierTable.definedCount; }

// The pairs taken: up to the first (0, 0.0) pair that ends the card or is
// followed by another (0, 0.0) pair.
template <std::size_t N>
std::size_t pairsTaken(const std::array<int32_t, N>& counts, const std::array<double, N>& values) {
  auto empty = [&](std::size_t k) { return counts[k] == 0 && values[k] == 0.0; };
  // A single empty pair between filled ones is kept, because 0 + 0.0 can be a real entry. With (3,
  // 0.0), (0, 0.0), (5, 2.0), (0, 0.0) the second pair is passed over and the fourth ends the
  // card, giving 3. With two empty pairs in a row after the first, the result is 1.
  for (std::size_t k = 0; k < N; ++k)
    if (empty(k) && (k + 1 == N || empty(k + 1))) return k;
  return N;
}

// The heading of a PIER1 or PIER2 line: the block heading before the first
// pier of the run, else a single blank line.
void pierLineHeading() {
  // Must run before the card's own piers are counted, or the block heading would never be chosen.
  if (pierCount() == 0) echoRecord("0" + cp932("ピア..."));
  else echoRecord(" ");
}

}  // namespace

// Handles a run of PIER cards, each with up to four stations. A blank name continues the line of
// the card before, so line and prev live outside the loop.
void inp35() {
  // Kept because readNextCode replaces the current code word; the loop ends when the next card has
  // another code.
  const int32_t code = cardCodeWord();
  const StationLineTable& stations = engineTables().stationLineTable;
  std::string prev = "     ";
  bool firstLine = true;
  int32_t line = 0;
  bool firstCard = true;
  do {
    const std::string text = readCardText();
    std::string name;
    std::array<int32_t, 4> numbers{};
    std::array<double, 4> remainders{};
    fixcol::Reader r(text, "(A5,4(I5,F10.0))");
    r >> name;
    for (std::size_t k = 0; k < 4; ++k) r >> numbers[k] >> remainders[k];

    if (!blankText(name) && name != prev) {
      prev = name;
      if (echoOn()) {
        if (pierCount() == 0) echoRecord("0" + cp932("ピア..."));
        if (firstLine) {
          const auto& label = engineTables().switches.stationLabel[1];
          echoRecord(" " + std::string(10, ' ') + cp932("         測線 ") + name + cp932("  ピア番号") + "   " +
                     std::string(label.data(), label.size()) + "  ");
        } else {
          echoRecord(" " + std::string(24, ' ') + name);
        }
      }
      firstLine = false;
    }
    const std::size_t taken = pairsTaken(numbers, remainders);
    for (std::size_t k = 0; k < taken; ++k) {
      // Counted whether or not the echo is on, since later cards refer to these numbers.
      pierCount() += 1;
      if (echoOn())
        echoRecord((fixcol::Writer("(' ',37X,I2,3X,I5,' + ',F10.4)") << pierCount() << numbers[k] << remainders[k])
                       .str());
    }
    if (pierCount() > kMaxPiers) ERRQUE(kTooManyPiers);

    // A blank name keeps the line of the previous card of the group.
    bool noLine = false;
    if (!blankText(name)) line = LINNO(nameWords(name));
    else if (firstCard) line = 0;
    if (line == 0) noLine = true;
    int32_t position = 0;
    // The record carries the line's 1-based place in the station line table, not its line number.
    // It stays 0 when the line is unknown or has no entry there, and both cases queue the same
    // error.
    for (int32_t k = 1; k <= stations.count && k <= int32_t(stations.line.size()); ++k)
      if (line != 0 && stations.line(k) == line) {
        position = k;
        break;
      }
    if (noLine || position == 0) ERRQUE(kPierNoStationLine);

    // All four slots are written whatever was filled, so the record length is fixed and the taken
    // count tells how many are piers.
    StreamWriter(code)
        .put(position)
        .put(int32_t(taken))
        .put(numbers.data(), numbers.size())
        .put(remainders.data(), remainders.size())
        .write();
    ERRLST();
    readNextCode();
    firstCard = false;
  } while (cardCodeWord() == code);
}

// Handles a run of PIER1 cards. Unlike PIER, a blank name is not carried over: the name is looked
// up afresh on each card.
void inp15() {
  const int32_t code = cardCodeWord();
  // No blank field equals this start value, so even a blank name on the first card gets a heading.
  std::string prev = "*****";
  do {
    const std::string text = readCardText();
    std::string name;
    std::array<int32_t, 7> counts{};
    std::array<double, 7> spans{};
    fixcol::Reader r(text, "(A5,7(I2,F8.0))");
    r >> name;
    for (std::size_t k = 0; k < 7; ++k) r >> counts[k] >> spans[k];
    if (name != prev) {
      prev = name;
      if (echoOn()) {
        pierLineHeading();
        echoRecord(" " + std::string(8, ' ') + cp932("ライン ") + name + "   " + cp932("ピア番号") +
                   std::string(5, ' ') + "SPACE");
      }
    }
    const std::size_t taken = pairsTaken(counts, spans);
    for (std::size_t k = 0; k < taken; ++k) {
      // Zeros in a taken pair are replaced in the arrays themselves, so the record below carries
      // the replacements. A blank count with span 25.0 becomes one pier; a kept empty pair becomes
      // one pier at span 1e-8, which no longer reads as empty.
      if (counts[k] == 0) counts[k] = 1;
      if (spans[k] == 0.0) spans[k] = 1e-8;
      // A pair stands for count piers at equal spans: with one pier defined, count 3 and span 20.0
      // give piers 2, 3 and 4.
      for (int32_t n = 0; n < counts[k]; ++n) {
        pierCount() += 1;
        if (!echoOn()) continue;
        std::string echo = (fixcol::Writer("(' ',28X,I2,1X,F10.4)") << pierCount() << spans[k]).str();
        // Only the first pier of the run has no pier before it, so its value is labelled as the
        // length from the start point.
        if (pierCount() == 1) echo += "   " + cp932("( 始点からの長さ )");
        echoRecord(echo);
      }
    }
    if (pierCount() > kMaxPiers) ERRQUE(kTooManyPiers);
    const int32_t line = LINNO(nameWords(name));
    if (line == 0) ERRQUE(kPierNotALine);
    StreamWriter(code).put(line).put(counts.data(), counts.size()).put(spans.data(), spans.size()).write();
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
}

// Each card of the run defines exactly one pier, so no pairs are scanned and the count rises by
// one even if all four coordinates are zero.
void inp16() {
  const int32_t code = cardCodeWord();
  std::string prev = "*****";
  do {
    const std::string text = readCardText();
    std::string name;
    std::array<double, 4> xy{};
    fixcol::Reader r(text, "(A5,4F15.0)");
    r >> name >> xy[0] >> xy[1] >> xy[2] >> xy[3];
    if (name != prev) {
      prev = name;
      if (echoOn()) {
        pierLineHeading();
        echoRecord(" " + std::string(8, ' ') + cp932("ライン ") + name + "   " + cp932("ピア番号") +
                   std::string(12, ' ') + "X1" + std::string(16, ' ') + "Y1" + std::string(16, ' ') + "X2" +
                   std::string(16, ' ') + "Y2");
      }
    }
    pierCount() += 1;
    if (echoOn())
      echoRecord((fixcol::Writer("(' ',28X,I2,4(3X,F15.4))") << pierCount() << xy[0] << xy[1] << xy[2] << xy[3])
                     .str());
    if (pierCount() > kMaxPiers) ERRQUE(kTooManyPiers);
    const int32_t line = LINNO(nameWords(name));
    if (line == 0) ERRQUE(kPierNotALine);
    StreamWriter(code).put(line).put(xy.data(), xy.size()).write();
    ERRLST();
    readNextCode();
  } while (cardCodeWord() == code);
}

// Takes a single card and leaves reading the next code to its caller. The type decides which
// fields are echoed, whether a line is needed and whether a new pier may be added.
void inp17() {
  PierTable& piers = engineTables().pierTable;
  const int32_t code = cardCodeWord();
  const std::string text = readCardText();
  int32_t type = 0, pier = 0, basePier = 0;
  std::string name;
  std::array<double, 3> values{};
  fixcol::Reader(text, "(3I5,A5,3F10.0)") >> type >> pier >> basePier >> name >> values[0] >> values[1] >> values[2];
  piers.pier3Count += 1;

  if (echoOn()) {
    if (piers.pier3Count == 1)
      echoRecord("0" + std::string(10, ' ') + cp932(" ピア修正タイプ") + "   " + cp932("ピア番号") + " " +
                 cp932("基準ピア番号") + " " + cp932("ライン") + "   " + cp932("   角度または距離"));
    fixcol::Writer head("(' ',23X,I2,8X,I2)");
    head << type << pier;
    std::string echo = head.str();
    if (type == 2) {
      echo += (fixcol::Writer("(11X,I2,3X,A5)") << basePier << std::string_view(name)).str();
    } else if (type == 3 || type == 6) {
      // The 16X equals 11X, I2 and 3X of the other forms, so the line name stays in its column
      // when no base pier is shown.
      echo += (fixcol::Writer("(16X,A5,11X,F9.5)") << std::string_view(name) << values[0]).str();
    } else {
      echo += (fixcol::Writer("(11X,I2,3X,A5,11X,F9.5)") << basePier << std::string_view(name) << values[0]).str();
    }
    echoRecord(echo);
  }

  if (type > 7) ERRQUE(kBadType);
  // With 4 piers defined, a card for pier 5 raises the count to 5. This comes before the base pier
  // check, which uses the raised count.
  if (pier > pierCount()) {
    // The card adds a pier.
    pierCount() += 1;
    if (pierCount() > kMaxPiers) ERRQUE(kTooManyPiers);
    if (type != 1 && type != 5 && type != 7) ERRQUE(kNewPierType);
  }
  // A pier number below 1 or a base pier number below 0 names no pier.
  if (basePier > pierCount() || basePier < 0 || pier < 1) ERRQUE(kBadBasePier);
  int32_t line = 0;
  if (type != 1) {
    line = LINNO(nameWords(name));
    if (line == 0) ERRQUE(kPier3NotALine);
  }
  StreamWriter(code).put(type).put(pier).put(basePier).put(line).put(values.data(), values.size()).write();
  ERRLST();
}

// Reads PRIN1 and PRIN2 cards in twos and joins them slot by slot. Pairs are appended after those
// the block already holds, so a later PRIN1 group extends the list.
void inp19() {
  BlockTable& blocks = engineTables().blockTable;
  const int32_t b = blocks.currentBlock;
  // The crosses of the pairs stay within the block's cross list.
  const int32_t room = std::min(kMaxPiers, sizeLimits().maxcr);
  bool firstCard = true;
  do {
    int32_t n = blocks.pierCount(b);
    std::array<int32_t, kPierSlots> numbers{};
    const std::string numberText = readCardText();
    fixcol::Reader numberFields(numberText, "(15I5)");
    for (int32_t& number : numbers) numberFields >> number;
    readNextCode();
    if (cardCodeWord() != kPrin2Code) ERRQUE(kPrin2Missing);
    // The card in that place is taken as the PRIN2 card all the same.
    const std::string nameText = readCardText();
    fixcol::Reader names(nameText, "(15A5)");
    std::string pierLine = "0" + (firstCard ? cp932("ピア...   ") : std::string(10, ' ')) + cp932("ピア番号");
    std::string crossLine = " " + std::string(10, ' ') + cp932("クロス ");
    bool firstPair = true;
    for (int32_t number : numbers) {
      std::string name;
      // Read before any skip, so that names stay in step with the numbers. Slots empty on both
      // cards are dropped and later pairs close up: slots 1 and 3 filled give entries 1 and 2.
      names >> name;
      if (number == 0 && blankText(name)) continue;
      // A half-filled slot is reported but still takes an entry.
      if (number == 0 || blankText(name)) ERRQUE(kUnpairedSlot);
      if (number > pierCount() || number < 0) ERRQUE(kPierBeyondDefined);
      n += 1;
      if (n > room) {
        ERRQUE(kPierBeyondDefined);
      } else {
        const NameWords w = nameWords(name);
        blocks.crossName(1, n, b) = w.first;
        blocks.crossName(2, n, b) = w.second;
        blocks.pierNumber(n, b) = number;
      }
      pierLine += (firstPair ? " " : "    ") + (fixcol::Writer("(I3)") << number).str();
      crossLine += "  " + name;
      firstPair = false;
    }
    if (echoOn()) {
      echoRecord(pierLine);
      echoRecord(crossLine);
    }
    // n counts past room to report each surplus pair; it is cut back so that the stored counts
    // cover only written entries. Both counts are set alike because cross names and pier numbers
    // are parallel lists.
    n = std::min(n, room);
    blocks.crossCount(b) = n;
    blocks.pierCount(b) = n;
    ERRLST();
    readNextCode();
    firstCard = false;
  } while (cardCodeWord() == kPrin2Code - 1);
}

// inp19 consumes the PRIN2 card of each PRIN1 itself, so a card handled here has no numbers to
// pair with. Its text is read to move past it, and nothing is stored.
void inp20() {
  readCardText();
  ERRQUE(kUnpairedSlot);
  ERRLST();
}

}  // namespace qx
