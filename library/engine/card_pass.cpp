#include "engine/card_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/block_card.h"
#include "engine/bridge_length_cards.h"
#include "engine/bridge_list_cards.h"
#include "engine/control_cards.h"
#include "engine/correction_line_card.h"
#include "engine/definition_cards.h"
#include "engine/engine_run.h"
#include "engine/error_queue.h"
#include "engine/haunch_cards.h"
#include "engine/height_cards.h"
#include "engine/ip_cards.h"
#include "engine/leveling_cards.h"
#include "engine/line_cards.h"
#include "engine/line_placement_card.h"
#include "engine/widening_cards.h"
#include "engine/output_range_cards.h"
#include "engine/pattern_cards.h"
#include "engine/pier_cards.h"
#include "engine/skeleton_cards.h"
#include "geometry/kernel_constants.h"
#include "geometry/result_listing.h"
#include "engine/station_cards.h"
#include "engine/table_cards.h"
#include "engine/transformation_cards.h"
#include "engine/upward_calls.h"
#include "engine/work_stream.h"
#include "base/cp932.h"
#include "base/frame_state.h"
#include "base/text_caches.h"
#include "engine/engine_tables.h"
#include "engine/listing_options.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int kCardLength = 80;
constexpr int kCardTextLength = 75;  // columns 6-80, the text record of LINER.11
constexpr std::size_t kWorkRecordRoom = 256;  // more than a record of LINER.11 holds (144 bytes)
constexpr int32_t kFirstPageCount = 10000;  // makes the first echo line start a page

// Program modes in which a keyword is allowed (bit values of its flag word).
constexpr uint8_t kMode1 = 1;  // alignment
constexpr uint8_t kMode2 = 2;  // bridge length

// What the second loop does with a card of the code.
enum class After {
  Next,        // the handler reads its own card; the loop reads the next code
  Ahead,       // the handler reads on and leaves the first other code
  PassedOver,  // no handler: the text record is dropped
  Dbg,         // read in the loop: the 50 trace switches
  Yobi,        // read in the loop: the spare-calculation word
  End,         // END: the end of the cards
  BlankTag,    // a blank-tagged card that no handler took
};

struct CardKeyword {
  char keyword[9];  // the tag of 5 columns and three blanks
  uint8_t modes;
  void (*handler)();  // nullptr for a Next or Ahead card: its handler is not part of the engine yet
  After after;
};

// The card keywords in code order: the code of a keyword is its position.
// A card whose handler is not registered is treated as an unknown card.
// clang-format off
constexpr CardKeyword kKeywords[kKeywordCount] = {
    {"CONT    ", kMode1|kMode2, inp1, After::Next},
    {"TITL    ", kMode1|kMode2, inp2, After::Next},
    {"LINI    ", kMode1|kMode2, inp3, After::Next},
    {"LINI1   ", kMode1|kMode2, inp4, After::Ahead},
    {"LIND    ", kMode1|kMode2, inp5, After::Next},
    {"LIND1   ", kMode1|kMode2, inp6, After::Ahead},
    {"CORR    ", kMode1, inp7, After::Next},
    {"STAL    ", kMode1|kMode2, inp8, After::Next},
    {"VGRD    ", kMode1, inp9, After::Next},
    {"VGRD1   ", kMode1, inp10, After::Ahead},
    {"VGRD2   ", kMode1, inp11, After::Next},
    {"CGRD    ", kMode1, inp12, After::Next},
    {"CGRD1   ", kMode1, inp13, After::Ahead},
    {"XXXXXXXX", kMode1, nullptr, After::PassedOver},
    {"PIER1   ", kMode1, inp15, After::Ahead},
    {"PIER2   ", kMode1, inp16, After::Ahead},
    {"PIER3   ", kMode1, inp17, After::Next},
    {"BRIG    ", kMode1|kMode2, inp18, After::Next},
    {"PRIN1   ", kMode1, inp19, After::Ahead},
    {"PRIN2   ", kMode1, inp20, After::Next},
    {"GSET    ", kMode1, inp21, After::Ahead},
    {"CSET    ", kMode1, inp22, After::Ahead},
    {"SKLTB   ", kMode1, inp23, After::Ahead},
    {"CHAN1   ", kMode1|kMode2, inp24, After::Next},
    {"CHAN2   ", kMode1, inp25, After::Next},
    {"LPRT    ", kMode1, inp26, After::Ahead},
    {"CPRT    ", kMode1, inp27, After::Ahead},
    {"SKLTL   ", kMode1, inp28, After::Ahead},
    {"SKLTC   ", kMode1, inp29, After::Ahead},
    {"HANC    ", kMode1, inp30, After::Next},
    {"HANC1   ", kMode1, inp31, After::Next},
    {"HANC2   ", kMode1, inp32, After::Ahead},
    {"HANC3   ", kMode1, inp33, After::Ahead},
    {"GSET1   ", kMode1, nullptr, After::PassedOver},
    {"PIER    ", kMode1, inp35, After::Ahead},
    {"DRLN    ", kMode1, nullptr, After::PassedOver},
    {"DRLN1   ", kMode1, nullptr, After::PassedOver},
    {"DRLN2   ", kMode1, nullptr, After::PassedOver},
    {"CSET1   ", kMode1, nullptr, After::PassedOver},
    {"DBG     ", kMode1|kMode2, nullptr, After::Dbg},
    {"STAL1   ", kMode1|kMode2, inp41, After::Ahead},
    {"END     ", kMode1|kMode2, inp42, After::End},
    {"        ", kMode1, inp42, After::BlankTag},
    {"DRTB1   ", kMode1, nullptr, After::PassedOver},
    {"DRTB2   ", kMode1, nullptr, After::PassedOver},
    {"DRTB3   ", kMode1, nullptr, After::PassedOver},
    {"DRTB4   ", kMode1, nullptr, After::PassedOver},
    {"VGRD3   ", kMode1, inp48, After::Ahead},
    {"VGRD4   ", kMode1, inp49, After::Next},
    {"YOBI    ", kMode1, nullptr, After::Yobi},
    {"CGRDL   ", kMode1, inp51, After::Ahead},
    {"CGRDR   ", kMode1, inp52, After::Ahead},
    {"BOXL    ", kMode1, inp53, After::Ahead},
    {"BOXC    ", kMode1, inp54, After::Ahead},
    {"HANC4   ", kMode1, inp55, After::Ahead},
    {"LIND2   ", kMode1|kMode2, inp56, After::Ahead},
    {"LIIP    ", kMode1|kMode2, inp57, After::Ahead},
    {"LIIP1   ", kMode1|kMode2, inp57, After::Ahead},
    {"LIIP2   ", kMode1|kMode2, inp57, After::Ahead},
    {"CMPS    ", kMode1, inp60, After::Ahead},
    {"$CROS   ", kMode2, inp61, After::Ahead},
    {"$LPR1   ", kMode2, inp62, After::Ahead},
    {"$LPR2   ", kMode2, inp62, After::Ahead},
    {"$CRO1   ", kMode2, inp61, After::Ahead},
    {"AVRC    ", kMode1, inp65, After::Ahead},
    {"AVRC1   ", kMode1, inp65, After::Ahead},
    {"AVRC0   ", kMode1, inp65, After::Ahead},
    {"AVRC2   ", kMode1, inp65, After::Ahead},
    {"CGRDN   ", kMode1, inp69, After::Ahead},
    {"LINIC   ", kMode1|kMode2, inp70, After::Next},
    {"$CRO2   ", kMode2, inp61, After::Ahead},
    {"$CRO3   ", kMode2, inp61, After::Ahead},
    {"CHAN3   ", kMode1|kMode2, inp73, After::Next},
    {"STAL0   ", kMode1|kMode2, inp74, After::Ahead},
    {"LPRT1   ", kMode1, inp75, After::Ahead},
    {"PATN    ", kMode1, inp76, After::Ahead},
    {"PATN1   ", kMode1, inp76, After::Ahead},
    {"$CRO4   ", kMode2, inp61, After::Ahead},
    {"$CRO5   ", kMode2, inp61, After::Ahead},
    {"$CRO6   ", kMode2, inp61, After::Ahead},
    {"CHANC   ", kMode1|kMode2, inp81, After::Next},
    {"LPRTN   ", kMode1, inp82, After::Ahead},
    {"CPRTN   ", kMode1, inp83, After::Ahead},
    {"LIIP3   ", kMode1|kMode2, inp57, After::Ahead},
    {"LPRTW   ", kMode1, inp85, After::Next},
    {"@LTB0   ", kMode1, inp86, After::Ahead},
    {"@LTB1   ", kMode1, inp86, After::Ahead},
    {"@LTB2   ", kMode1, inp86, After::Ahead},
    {"@CTB1   ", kMode1, inp86, After::Ahead},
    {"@CTB2   ", kMode1, inp86, After::Ahead},
    {"@CSV    ", kMode1, inp86, After::Ahead},
    {"AVRC3   ", kMode1, inp65, After::Ahead},
    {"XPRT    ", kMode1, inp26, After::Ahead},
    {"XPRT1   ", kMode1, inp75, After::Ahead},
    {"XPRTN   ", kMode1, inp82, After::Ahead},
    {"XPRTW   ", kMode1, inp85, After::Next},
    {"@XTB1   ", kMode1, inp86, After::Ahead},
    {"@XTB2   ", kMode1, inp86, After::Ahead},
};
// clang-format on

// The eight bytes of a keyword as one number: the search compares numbers.
constexpr uint64_t keywordKey(const char* keyword) {
  uint64_t key = 0;
  for (int i = 0; i < 8; ++i) key = key << 8 | uint8_t(keyword[i]);
  return key;
}
constexpr std::array<uint64_t, kKeywordCount> kKeywordKeys = [] {
  std::array<uint64_t, kKeywordCount> keys{};
  for (int32_t k = 0; k < kKeywordCount; ++k) keys[std::size_t(k)] = keywordKey(kKeywords[k].keyword);
  return keys;
}();

bool handlerMissing(int32_t code) {
  const CardKeyword& k = kKeywords[code - 1];
  return k.handler == nullptr && (k.after == After::Next || k.after == After::Ahead);
}

// Tags of the cards that take the blank-tagged cards after them as their own
// (CMPS, HANC2, HANC3): those cards keep code 43.
bool keepsBlankTagCards(int32_t code) { return code == 60 || code == 32 || code == 33; }

// The code the first loop gives a card (0 unknown, or not allowed in the
// program mode), given the code of the last card with a tag, which it keeps.
int32_t cardCode(std::string_view card, int32_t& lastTagged) {
  int32_t code = 0;
  char tag[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  card.substr(0, 5).copy(tag, 5);
  KEYCOD(std::string_view(tag, 8), code);
  if (code != 0 && handlerMissing(code)) code = 0;
  if (code == kBlankTagCode) {
    // A blank-tagged card continues the card before it.
    if (!keepsBlankTagCards(lastTagged)) code = lastTagged;
  } else {
    lastTagged = code;
  }
  return code;
}

// Keeps a record of the card work file as the file will hold it (its
// record length, trailing blanks cut); `code` is the code of a code record.
// A text record that the cards in memory hold at `cardAt` is kept as where it lies.
void writeCardWork(std::string_view record, int32_t code = CardWorkRecords::kNotACode,
                   std::size_t cardAt = std::string_view::npos) {
  CardWorkRecords& work = engineTables().cardWork;
  const std::string_view kept = fixcol::trimRight(record.substr(0, work.recordLength));
  // A record taken from the cards where they lie is found there at once.
  if (cardAt < std::min<std::size_t>(work.cards.size(), CardWorkRecords::kInCards) &&
      (kept.data() == work.cards.data() + cardAt || work.cards.substr(cardAt, kept.size()) == kept)) {
    work.starts.push_back(uint32_t(cardAt) | CardWorkRecords::kInCards);
  } else {
    work.starts.push_back(uint32_t(work.bytes.size()));
    work.bytes.append(kept);
  }
  work.lengths.push_back(uint8_t(kept.size()));
  work.codes.push_back(code);
}

// Writes the records kept to the card work file; -1 when a write failed.
// They go in one piece unless the file would refuse one of them.
int32_t writeCardWorkFile() {
  const CardWorkRecords& work = engineTables().cardWork;
  const int32_t recordLength = unitRecordLength(kCardWorkUnit);
  std::string bytes;
  bytes.reserve(work.bytes.size() + work.starts.size() * (CardWorkRecords::kTextRecordRoom + 2));
  bool whole = true;
  // The records of plain cards are cut and free of line ends already.
  for (std::size_t k = 0; k < work.starts.size() && whole; ++k) {
    if (work.plainCards) {
      bytes.append(work.record(k));
      bytes.append("\r\n", 2);
    } else {
      whole = appendTextRecordBytes(recordLength, work.record(k), bytes);
    }
  }
  if (whole) return IWF_WRITELINES(kCardWorkUnit, bytes);
  int32_t result = 0;
  for (std::size_t k = 0; k < work.starts.size(); ++k)
    if (IWF_WRITE(kCardWorkUnit, work.record(k)) != 0) result = -1;
  return result;
}

// The fields (I5) of the codes 1 to kKeywordCount one after the other, made
// once: the records' bytes of a pass start with them, and every code record
// of a keyword is the field where it lies there.
constexpr uint32_t kCodeFieldLength = 5;
const std::string& codeFields() {
  static const std::string fields = [] {
    std::string text;
    for (int32_t c = 1; c <= kKeywordCount; ++c) fixcol::appendInt(text, c, int(kCodeFieldLength));
    return text;
  }();
  return fields;
}

// The code as (I5), where a zero code is a blank field; written for every card.
void writeCodeRecord(int32_t code) {
  CardWorkRecords& work = engineTables().cardWork;
  if (code >= 0 && code <= kKeywordCount && work.recordLength >= kCodeFieldLength) {
    // A field of digits has no blank to cut at its end; a zero code has no field.
    work.starts.push_back(code == 0 ? 0 : uint32_t(code - 1) * kCodeFieldLength);
    work.lengths.push_back(uint8_t(code == 0 ? 0 : kCodeFieldLength));
    work.codes.push_back(code);
    return;
  }
  std::string record;
  if (code != 0) fixcol::appendInt(record, code, 5);
  writeCardWork(record, code);
}

// The echo of the first loop is collected and written a piece at a time:
// nothing else reaches the listing while the loop runs.
constexpr std::size_t kEchoPieceBytes = 65536;

void writeEchoPiece() {
  CardWorkRecords& work = engineTables().cardWork;
  if (work.echoBytes.empty()) return;
  IWF_WRITELINES(engineTables().listing.unit, work.echoBytes);
  work.echoBytes.clear();
}

// The line put together in the echo buffer is complete: it joins the
// collected lines as the listing's file takes it, or, when the file would
// refuse it, goes to the file itself after them.
void echoCollected() {
  CardWorkRecords& work = engineTables().cardWork;
  if (!appendTextRecordBytes(work.echoRecordLength, work.echo, work.echoBytes)) {
    writeEchoPiece();
    IWF_WRITE(engineTables().listing.unit, work.echo);
  }
  work.echo.clear();
  if (work.echoBytes.size() >= kEchoPieceBytes) writeEchoPiece();
}

void collectEcho(std::string_view record) {
  engineTables().cardWork.echo.assign(record);
  echoCollected();
}

int32_t pageLength() { return listingOptions().rowsPerPage; }

// Page header of the card echo.
void writeInputHeader() {
  const std::string dashes(30, '-');
  collectEcho("1" + dashes);
  collectEcho(std::string(11, ' ') + cp932("入力データ"));
  collectEcho(" " + dashes);
  collectEcho("0" + std::string(11, ' ') + cp932("フラグ  ") + "....5...10........20........30........40" +
              "........50........60........70........80" + cp932("      順番"));
  collectEcho(" ");
}

// The echo line of a card: its mark, the card and its number.
constexpr std::size_t kEchoLineLength = 20 + kCardLength + 10;

// (' ',13X,A4,2X,A80,I10), put together in place at the end of the echo
// collected: every card is echoed. A plain card's line ends in its number
// and fits the listing's record: it goes to the collected lines as it is.
void writeEchoLine(std::string_view card, bool unknown, int32_t cardNumber) {
  CardWorkRecords& work = engineTables().cardWork;
  const bool asItIs = work.plainCards && work.echoRecordLength >= int32_t(kEchoLineLength);
  std::string& line = asItIs ? work.echoBytes : work.echo;
  line.append(unknown ? "              ERR.  " : "                    ");
  fixcol::appendPadded(line, card, kCardLength);
  fixcol::appendInt(line, cardNumber, 10);
  if (!asItIs) {
    echoCollected();
    return;
  }
  line.append("\r\n", 2);
  if (work.echoBytes.size() >= kEchoPieceBytes) writeEchoPiece();
}

// First loop: codes, echoes and copies every card of the store to the card
// work file. Returns the numbers of the cards it did not recognise.
std::vector<int32_t> codeCards() {
  EngineTables& t = engineTables();
  int32_t& echoSwitch = t.switches.contOption(1);
  std::vector<int32_t> unknownCards;
  int32_t lastTagged = 0;  // a blank-tagged first card continues nothing: it is unknown
  std::string cardBuffer;  // a card read from the file or cut short in memory
  CardWorkRecords& work = t.cardWork;
  work.bytes.assign(codeFields());
  work.starts.clear();
  work.lengths.clear();
  work.codes.clear();
  work.next = 0;
  work.echo.clear();
  work.echoBytes.clear();
  work.echoRecordLength = unitRecordLength(t.listing.unit);
  work.recordLength = std::size_t(std::max(unitRecordLength(kCardWorkUnit), 0));
  // The cards of a generation just written are in memory as the file holds
  // them: they are taken from there instead of read back.
  std::string_view written;
  const bool fromMemory = upwardCalls().writtenCards(t.inputUnit, written);
  work.cards = fromMemory ? written : std::string_view();
  // One look at all the cards instead of one at every line and record made of them.
  work.plainCards = fromMemory && !holdsRecordBreak(written);
  work.bytes.reserve(work.lastBytes);
  work.starts.reserve(work.lastRecords);
  work.lengths.reserve(work.lastRecords);
  work.codes.reserve(work.lastRecords);
  // The card at the position, of kCardLength bytes: a whole card in memory
  // is taken where it lies.
  std::string_view cardView;
  const auto nextCard = [&](int32_t position) {
    const std::size_t at = std::size_t(position - 1) * kCardLength;
    if (fromMemory && at + kCardLength <= written.size()) {
      cardView = written.substr(at, kCardLength);
      return true;
    }
    if (!fromMemory) {
      if (IWF_READ(t.inputUnit, cardBuffer) != 0) return false;
    } else {
      if (at >= written.size()) return false;
      cardBuffer.assign(written, at, kCardLength);
    }
    fixcol::fitText(cardBuffer, kCardLength);
    cardView = cardBuffer;
    return true;
  };
  const InputCardOrder& order = t.inputOrder;
  for (int32_t position = 1;; ++position) {
    if (!nextCard(position)) {
      // The end of the store: an END card with blank columns 6-80 follows,
      // not echoed.
      t.passState.codeWord = kEndCardCode;
      writeCodeRecord(kEndCardCode);
      writeCardWork("");
      break;
    }
    const std::string_view card = cardView;

    // The first CONT card may ask for no echo at all: its first option field
    // ends in column 20.
    if (position == 1 && card.compare(0, 4, "CONT") == 0 && card.compare(17, 4, "  1 ") == 0)
      echoSwitch = 1;

    // The echo and the messages number the cards of the data file; a card
    // that reading it added is not echoed.
    const int32_t cardNumber = order.fileNumber(position);
    const bool echo = echoSwitch != 1 && cardNumber != 0;
    const bool listed = listingOptions().listSwitches[1] == 0;
    if (echo && t.listing.lineCount >= pageLength()) {
      if (listed) writeInputHeader();
      t.listing.lineCount = 6;
    }

    const int32_t code = cardCode(card, lastTagged);

    if (echo) {
      if (listed) writeEchoLine(card, code == 0, cardNumber);
      t.listing.lineCount += 1;
    }

    writeCodeRecord(code);
    writeCardWork(card.substr(5), CardWorkRecords::kNotACode,
                  fromMemory ? std::size_t(position - 1) * kCardLength + 5 : std::string_view::npos);
    if (code == 0) unknownCards.push_back(cardNumber);
    if (code == kEndCardCode) break;  // cards after END are not read
  }
  writeEchoPiece();
  if (writeCardWorkFile() != 0) workFileFailed();
  return unknownCards;
}

void programError() {
  IW_MSGBOX("Program error in PROC1", 22);
}

}  // namespace

int32_t& cardCodeWord() { return engineTables().passState.codeWord; }

void KEYCOD(std::string_view tag, int32_t& code) {
  code = 0;
  if (tag.size() != 8) return;
  const uint64_t key = keywordKey(tag.data());
  for (int32_t k = 0; k < kKeywordCount; ++k) {
    if (key == kKeywordKeys[std::size_t(k)]) {
      code = k + 1;
      break;
    }
  }
  if (code == 0) return;
  const int32_t mode = frameState().programMode;
  const uint8_t modes = kKeywords[code - 1].modes;
  if ((mode == 1 && !(modes & kMode1)) || (mode == 2 && !(modes & kMode2))) code = 0;
}

int32_t firstCardOfTheOtherProgram(std::string_view cards) {
  FrameState& frame = frameState();
  const int32_t mode = frame.programMode;
  int32_t lastTagged = 0;
  const std::size_t count = cards.size() / kCardLength;
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view card = cards.substr(k * kCardLength, kCardLength);
    const int32_t code = cardCode(card, lastTagged);
    if (code == kEndCardCode) break;
    if (code != 0) continue;
    // Refused: a keyword of the other program, or a blank-tagged card, which
    // only the alignment program reads; not a tag that no program knows.
    int32_t tagged = lastTagged;
    frame.programMode = 0;  // no program's gate
    const int32_t known = cardCode(card, tagged);
    frame.programMode = mode;
    if (known != 0 && (known != kBlankTagCode || mode == 2)) return int32_t(k + 1);
  }
  return 0;
}

bool echoOn() { return engineTables().switches.contOption(1) != 1; }

void echoRecord(std::string_view record) {
  PGHEAD();
  listRecord(record, !record.empty() && record[0] == '0' ? 2 : 1);
}

namespace {
// The page header of the handlers' echo is due before the next row.
bool pageHeadDue() { return echoOn() && engineTables().listing.lineCount > pageLength() - 3; }
}  // namespace

void echoRecords(std::string_view bytes, std::span<const uint32_t> ends, std::span<const uint8_t> lines) {
  ResultListing& listing = engineTables().listing;
  std::size_t from = 0, to = 0;
  for (std::size_t k = 0; k < ends.size() && k < lines.size(); ++k) {
    if (pageHeadDue()) {
      if (to > from) IWF_WRITELINES(listing.unit, bytes.substr(from, to - from));
      from = to;
      PGHEAD();
    }
    to = ends[k];
    listing.lineCount += lines[k];
  }
  if (to > from) IWF_WRITELINES(listing.unit, bytes.substr(from, to - from));
}

void PGHEAD() {
  if (!pageHeadDue()) return;
  ResultListing& listing = engineTables().listing;
  const std::string dashes(28, '-');
  listRecord("1" + dashes, 0);
  listRecord(std::string(11, ' ') + cp932("入力条件"), 0);
  listRecord(" " + dashes, 0);
  listRecord(" ", 0);
  listing.lineCount = 4;
}

namespace {

// A record of the card work file blank-filled to its record length, as a
// read of the file gives it, in the stack where it fits.
class WorkRecord {
 public:
  explicit WorkRecord(std::string_view stored) {
    const std::size_t length = std::max(std::size_t(std::max(unitRecordLength(kCardWorkUnit), 0)), stored.size());
    char* record = local_;
    if (length > sizeof local_) {
      large_.resize(length);
      record = large_.data();
    }
    std::memcpy(record, stored.data(), stored.size());
    std::memset(record + stored.size(), ' ', length - stored.size());
    bytes_ = std::string_view(record, length);
  }
  std::string_view bytes() const { return bytes_; }

 private:
  char local_[kWorkRecordRoom];
  std::string large_;
  std::string_view bytes_;
};

// The next record of the card work file as kept (two are read for every
// card); false when the file holds no more.
bool nextWorkRecord(std::string_view& stored, int32_t& code) {
  CardWorkRecords& work = engineTables().cardWork;
  if (work.next >= work.starts.size()) return false;
  stored = work.record(work.next);
  code = work.codes[work.next];
  ++work.next;
  return true;
}

// True when no byte of the text has its high bit set; eight at a time.
bool singleBytesOnly(std::string_view text) {
  uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    high |= word;
  }
  for (; i < text.size(); ++i) high |= uint8_t(text[i]);
  return (high & 0x8080808080808080ull) == 0;
}

}  // namespace

std::string readCardText() {
  std::string_view stored;
  int32_t code;
  if (!nextWorkRecord(stored, code)) {
    workFileFailed();
    return std::string(kCardTextLength, ' ');
  }
  // A shorter record comes back with blanks (the cut at the text's end can
  // split no character: a blank stands there), and so does one of single
  // bytes only; only a record of double-byte characters needs the walk of
  // the cut.
  if (stored.size() < std::size_t(kCardTextLength) ||
      (stored.size() == std::size_t(kCardTextLength) && singleBytesOnly(stored))) {
    std::string text(stored);
    text.resize(kCardTextLength, ' ');
    return text;
  }
  return fixcol::padText(WorkRecord(stored).bytes(), kCardTextLength);
}

bool cardTextsAhead(int32_t code, std::vector<std::string_view>& texts, std::size_t& end) {
  const CardWorkRecords& work = engineTables().cardWork;
  texts.clear();
  for (std::size_t k = work.next;;) {
    if (k >= work.starts.size() || work.codes[k] != CardWorkRecords::kNotACode) return false;
    texts.push_back(work.record(k));
    end = ++k;
    // No record left: the next code read gives the end code.
    if (k >= work.starts.size()) return true;
    if (work.codes[k] == CardWorkRecords::kNotACode) return false;
    if (work.codes[k] != code) return true;
    ++k;
  }
}

void passCardRecords(std::size_t end) { engineTables().cardWork.next = end; }

void readNextCode() {
  int32_t& codeWord = engineTables().passState.codeWord;
  std::string_view stored;
  int32_t code;
  if (!nextWorkRecord(stored, code)) {
    codeWord = kEndCode;
    return;
  }
  // A code record gives the code it was written for.
  if (code != CardWorkRecords::kNotACode) {
    codeWord = code;
    return;
  }
  fixcol::Reader(WorkRecord(stored).bytes(), "(I5)") >> codeWord;
}

void inp42() {
  const std::string text = readCardText();
  if (engineTables().passState.codeWord != kBlankTagCode) return;
  // Columns 6-80 and one blank: 19 words of 4 bytes (18A4,A3).
  StreamWriter record(kBlankTagCode);
  record.put(text.data(), text.size()).put(' ');
  record.write();
}

namespace {

// The word of the run's last YOBI card, 0 without one. The spare
// calculation is a matter of the whole run: a line stored behind the control
// card stands in front of the YOBI card, and its cards are read as the spare
// calculation's wherever that card stands.
int32_t spareCalculationWord() {
  const CardWorkRecords& work = engineTables().cardWork;
  int32_t word = 0;
  for (std::size_t k = 0; k + 1 < work.codes.size(); ++k) {
    const int32_t code = work.codes[k];
    if (code < 1 || code > kKeywordCount || kKeywords[code - 1].after != After::Yobi) continue;
    // A field that holds no number is the card's error where the pass reads it.
    const int64_t unreadableBefore = textCaches().unreadableNumbers;
    fixcol::Reader(WorkRecord(work.record(k + 1)).bytes(), "(I5)") >> word;
    textCaches().unreadableNumbers = unreadableBefore;
  }
  return word;
}

// While the cards are read, every real of every numeric field of every card
// is held to the reach of a line's points: a value from there on is the
// card's input error (the parameter message), whatever the card, the
// program or the kind of data set. No field of a card needs more: codes,
// counts and station numbers are integers, directions and angles (degrees,
// minutes and seconds in one number) stay far below it, and the markers of
// a blank or a "0." field are not read from the card's text.
// Such a field and one that holds no number are listed first among the
// card's errors (ERRLST); an integer field that holds a real within reach
// (9.E14 for a type) is listed after them, so that the card says what the
// field must hold.
class CardFieldReach {
 public:
  CardFieldReach() : before_(textCaches().numberReach) {
    textCaches().numberReach = geo::kFarthestCoordinate;
    engineTables().passState.unreadableListed = textCaches().unreadableNumbers;
    engineTables().passState.integerRealsListed = textCaches().integerFieldReals;
  }
  ~CardFieldReach() {
    textCaches().numberReach = before_;
    engineTables().passState.unreadableListed = -1;
    engineTables().passState.integerRealsListed = -1;
  }
  CardFieldReach(const CardFieldReach&) = delete;
  CardFieldReach& operator=(const CardFieldReach&) = delete;

 private:
  double before_;
};

void cardPass(int32_t& status) {
  EngineTables& t = engineTables();
  const CardFieldReach reach;
  status = 0;
  IW_REWIND(kCardWorkUnit);
  IW_REWIND(kWorkStreamUnit);
  t.listing.lineCount = kFirstPageCount;

  const std::vector<int32_t> unknownCards = codeCards();
  // The card work file is written through the unit's buffer: a write the
  // system refuses shows here.
  if (IW_FLUSH(kCardWorkUnit) != 0) workFileFailed();
  if (!unknownCards.empty() || t.passState.workFileFailed) {
    // No handler runs. Every unknown card is listed, also when the echo is off,
    // so that the failure of the run names the cards that caused it.
    for (int32_t position : unknownCards) ERRQUE(kUnknownCardError, position);
    ERRLST();
    status = -1;
    return;
  }

  // The file ends after this run's records; the handlers read the records
  // kept of them.
  IW_REWIND(kCardWorkUnit);
  t.listing.lineCount = kFirstPageCount;
  t.errors.code.fill(0);
  t.errors.value.fill(0);
  t.errors.secondValue.fill(0);
  t.errors.subject.fill(std::string());
  t.errors.count = 0;

  t.switches.yobi = spareCalculationWord();
  int32_t& codeWord = t.passState.codeWord;
  t.passState.lastRecordCode = 0;
  readNextCode();
  bool ended = false;
  while (!ended && codeWord != kEndCode) {
    if (codeWord < 1 || codeWord > kKeywordCount || handlerMissing(codeWord)) {
      // Only a damaged card work file holds such a code.
      programError();
      status = -1;
      return;
    }
    const CardKeyword& k = kKeywords[codeWord - 1];
    switch (k.after) {
      case After::Next:
        k.handler();
        readNextCode();
        break;
      case After::Ahead:
        k.handler();  // leaves the next card's code in the code word
        break;
      case After::PassedOver:
        readCardText();
        readNextCode();
        break;
      case After::Dbg: {
        const std::string text = readCardText();
        fixcol::Reader digits(text, "(5X,50I1)");
        for (int i = 1; i <= kDebugSwitches; ++i) digits >> t.switches.debug(i);
        readNextCode();
        break;
      }
      case After::Yobi: {
        // Its word holds from the first card on (spareCalculationWord).
        int32_t word = 0;
        fixcol::Reader(readCardText(), "(I5)") >> word;
        readNextCode();
        break;
      }
      case After::End:
        inp42();
        ended = true;
        break;
      case After::BlankTag:
        inp42();
        readNextCode();
        break;
    }
    // A numeric field that held no number ("*****" of a value too wide for
    // it) or a value beyond reach is the card's input error, not a 0:
    // ERRLST queues it unless the handler listed it already. An integer
    // field that held a real within reach follows what the handler listed.
    if (textCaches().unreadableNumbers != t.passState.unreadableListed) {
      ERRLST();
      listIntegerFieldReals();
    }
  }

  // End of the cards.
  closeHeightCards();
  ERRLST();
  listIntegerFieldReals();
  codeWord = kEndCode;
  StreamWriter(kEndCode).write();
  if (IW_REWIND(kWorkStreamUnit) != 0) workFileFailed();
  status = (t.errors.flag != 0 || t.passState.workFileFailed != 0) ? -1 : 0;
}

}  // namespace

void PROC1(int32_t& status) {
  TextCaches& kept = textCaches();
  const uint64_t pass = ++kept.lineBuildPass;
  cardPass(status);
  // The builds of the lines this pass did not meet (gone or renamed) go.
  std::erase_if(kept.lineBuilds, [pass](const auto& entry) { return entry.second.pass != pass; });
  // The records and the echo are needed only while the pass runs: their room
  // goes back for what follows, and the next pass takes as much at once.
  CardWorkRecords& work = engineTables().cardWork;
  work.lastBytes = work.bytes.size();
  work.lastRecords = work.starts.size();
  work.plainCards = false;
  work.bytes = std::string();
  work.cards = std::string_view();
  work.starts = std::vector<uint32_t>();
  work.lengths = std::vector<uint8_t>();
  work.codes = std::vector<int32_t>();
  work.echo = std::string();
  work.echoBytes = std::string();
  work.next = 0;
}

}  // namespace qx
