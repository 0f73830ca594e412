/*
 * Moves the control item between its cards and a ContRecord. GETCONT searches the store by
 * category and hands each card to the reader for its tag; PUTCONT writes both cards anew within a
 * dchange. The number of option words depends on the caller version, and reading and writing take
 * it from the same function so that their columns agree. After the search, GETCONT calls drewind
 * on each way out.
 */
#include "store/control_data.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/cp932.h"
#include "base/frame_state.h"
#include "store/data_file.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr std::string_view kControlTag = "CONT ";
constexpr std::string_view kTitleTag = "TITL ";
constexpr int kProgramBytes = 8;
// Tag (5), program text (8) and 2 blanks take columns 1 to 15. Thirteen words of 5 columns then
// end exactly at column 80.
constexpr int kFirstOptionColumn = 16;
constexpr int kOptionWidth = 5;
// The read status that the diagnostic log reports for option fields that are
// no integers (an input conversion error).
constexpr int32_t kConversionErrorStatus = 64;
// The card window of the store holds 1000 cards; the log names a card's slot
// in it, counted from 0.
constexpr int32_t kLoggedWindowSlots = 1000;

// An I5 field reads when it holds blanks, digits and a sign in front of them.
bool readableInteger(std::string_view field) {
  // Blanks are skipped wherever they stand, so an empty field and "1 2" both pass, while "1-"
  // fails because a sign may not follow a digit.
  bool digitSeen = false;
  bool signSeen = false;
  for (char c : field) {
    if (c == ' ') continue;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digitSeen = true;
    } else if ((c == '+' || c == '-') && !digitSeen && !signSeen) {
      signSeen = true;
    } else {
      return false;
    }
  }
  return true;
}

std::string optionFormat(int words) { return "(5X,A8,2X," + std::to_string(words) + "I5)"; }

// Reports a CONT card whose option fields do not read, in a box and in five
// lines of the diagnostic log.
void reportUnreadableCard(std::string_view card, int32_t cardNumber, const ContRecord& record) {
  warningBox("QUIMBLEXが不安定になっています。直ちに編集中のデータを別名で保存し、QUIMBLEXを終了させてください。");
  fixcol::Writer status("(A,I6)");
  status << std::string_view(cp932("プログラムエラー GETCONT( )で読込エラー iostat=")) << kConversionErrorStatus;
  wrtlog(status.str());
  fixcol::Writer position("(A3,I6,A10,I6)");
  // Card numbers count from 1 and slots from 0: card 1001 is logged as slot 0.
  position << std::string_view("i1=") << cardNumber << std::string_view("   ir(i1)=")
           << (cardNumber - 1) % kLoggedWindowSlots;
  wrtlog(position.str());
  for (int half = 0; half < 2; ++half) {
    fixcol::Writer bytes("(A5,40Z3.2)");
    bytes << std::string_view(half == 0 ? "DATA=" : "     ");
    // The cast through unsigned char keeps bytes above 0x7F from turning negative. Two halves of
    // 40 are indexed, so the card must hold 80 bytes.
    for (int k = 0; k < 40; ++k) bytes << int32_t(static_cast<unsigned char>(card[std::size_t(half * 40 + k)]));
    wrtlog(bytes.str());
  }
  // These are the options the record held before this card, because the check runs before anything
  // is stored.
  fixcol::Writer words("(A6,11I6.5,2(A3,I5.5))");
  words << std::string_view("ICONT=");
  for (int k = 0; k < 11; ++k) words << record.options[std::size_t(k)];
  for (int k = 11; k < 13; ++k) words << std::string_view(" 0x") << record.options[std::size_t(k)];
  wrtlog(words.str());
}

void readControlCard(std::string_view card, int32_t cardNumber, ContRecord& record) {
  const int words = optionWordCount();
  const std::string_view fields = card.substr(kFirstOptionColumn - 1, std::size_t(words * kOptionWidth));
  // All fields are checked before the first is stored, so an unreadable card leaves the record
  // untouched; GETCONT then goes on with the next card.
  for (int k = 0; k < words; ++k) {
    if (!readableInteger(fields.substr(std::size_t(k * kOptionWidth), kOptionWidth))) {
      reportUnreadableCard(card, cardNumber, record);
      return;
    }
  }
  record.program.assign(64, ' ');
  std::string program;
  fixcol::Reader reader(card, optionFormat(words));
  reader >> program;
  std::copy_n(program.begin(), kProgramBytes, record.program.begin());
  // Options past the word count keep the values the caller put there.
  for (int k = 0; k < words; ++k) reader >> record.options[std::size_t(k)];
}

void writeControlItem(const ContRecord& record) {
  const int words = optionWordCount();
  // Option words of 0 stay blank (I5.0).
  fixcol::Writer cont("(A5,A8,2X," + std::to_string(words) + "I5.0)");
  cont << kControlTag << std::string_view(record.program).substr(0, kProgramBytes);
  for (int k = 0; k < words; ++k) cont << record.options[std::size_t(k)];
  dwritecard(cont.str());
  fixcol::Writer title("(A5,I5,A55)");
  title << kTitleTag << record.coordinateSystem << std::string_view(record.title);
  dwritecard(title.str());
}

}  // namespace

// A version of 2999999 gives 10, 3000000 and 4100000 give 11, 4100001 gives 13. With 10 words,
// options 11 to 13 are neither read nor written.
int optionWordCount() {
  const int32_t callerVersion = frameState().callerVersion;
  if (callerVersion < 3000000) return 10;
  if (callerVersion <= 4100000) return 11;
  return 13;
}

int32_t GETCONT(ContRecord& record) {
  StoreItem item;
  if (!dfind([](const StoreItem& read) { return read.category == kCategoryControl; }, item)) {
    drewind();
    return 0;
  }
  if (item.kind != kKindControl) {
    warningBox("getcontでプログラムエラー発生。");
    drewind();
    return -1;
  }
  for (int32_t number = itemFirstCard(); number < itemEndCard(); ++number) {
    const std::string_view card = storeCard(number);
    const std::string_view tag = card.substr(0, 5);
    if (tag == kControlTag) {
      readControlCard(card, number, record);
    } else if (tag == kTitleTag) {
      fixcol::Reader(card, "(5X,I5,A55)") >> record.coordinateSystem >> record.title;
    } else {
      // An unknown tag ends the reading; what earlier cards gave stays in the record.
      const std::string text = cp932("ラベル") + std::string(tag) + cp932("を処理できません。");
      IW_MSGBOX(text, int32_t(text.size()));
      drewind();
      return -1;
    }
  }
  drewind();
  return 0;
}

int32_t PUTCONT(const ContRecord& record) {
  StoreChange change;
  change.routine = "putcont";
  change.defines = {NamePair{kNameControl, "     "}};
  change.writeItem = [&record] { writeControlItem(record); };
  return dchange(change);
}

}  // namespace qx
