#include "store/data_file.h"

#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "output/attribute_lines.h"
#include "output/general_information.h"
#include "base/cp932.h"
#include "base/frame_state.h"
#include "output/writer_settings.h"
#include "store/store_area.h"
#include "base/file_save.h"
#include "base/fixcol.h"
#include "store/library_frame.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kUserFileUnit = kUnitUserFile;
constexpr int32_t kScratchUnit = kUnitUserFile2;
constexpr int32_t kLogUnit = kUnitLog;
constexpr int32_t kDataLineLength = 128;
constexpr int32_t kLogLineLength = 1024;
constexpr std::string_view kLogFileName = "qxLog.TMP";
constexpr std::string_view kFormatTag = "FRMT ";
constexpr std::string_view kControlCardTag = "CONT ";
// The control card put in front of a file that has none: blank option
// fields set every option as the card pass leaves it without the card.
constexpr std::string_view kBlankControlCard = "CONT";
// The card that ends a data set; the store reads the end of its file as it.
constexpr std::string_view kEndCard = "END";
constexpr std::string_view kEndCardTag = "END  ";
constexpr int kTagColumns = 5;
// Files written before the format card existed.
constexpr int32_t kOldestFormatMajor = 3;
constexpr int32_t kOldestFormatMinor = 40;
// A store is counted to at most this many cards before it is saved.
constexpr int32_t kSaveCardLimit = 1000000;
constexpr std::string_view kCannotOpen = "ファイルが開けません。";
constexpr std::string_view kWorkFileChanged = "作業ファイルが外部で変更されたため、データを保存できません。";

struct FormatVersion {
  int32_t major = 0;
  int32_t minor = 0;
};

// The data format this library writes and reads at most: that of its
// version text "4.20.0002".
FormatVersion libraryFormat() {
  FormatVersion version;
  fixcol::Reader(kLibraryVersion, "(I1,1X,I2)") >> version.major >> version.minor;
  return version;
}

bool newerThanLibrary(int32_t major, int32_t minor) {
  const FormatVersion library = libraryFormat();
  return major > library.major || (major == library.major && minor > library.minor);
}

bool hasTag(std::string_view card, std::string_view tag) {
  return fixcol::padText(card.substr(0, tag.size()), int(tag.size())) == tag;
}

std::string tagOf5(std::string_view card) { return fixcol::padText(card.substr(0, kTagColumns), kTagColumns); }

// True when the card begins an item that refers to the control card (a line
// or cross definition).
bool refersToControl(std::string_view card) {
  std::vector<NamePair> references;
  appendKindReferences(itemRuleOf(tagOf5(card)).kind, references);
  return std::find(references.begin(), references.end(), NamePair{kNameControl, "     "}) != references.end();
}

// A title card continues the control item before it.
bool continuesControlItem(std::string_view card) {
  return isContinuationOf(itemRuleOf(kControlCardTag), tagOf5(card));
}

void showNewerFormat(int32_t major, int32_t minor) {
  fixcol::Writer version("(I1,A1,I2.2)");
  version << major << std::string_view(".") << minor;
  warningBox("お使いのQUIMBLEXはデータバージョン " + version.str() +
             " のデータを処理できません。このデータバージョンに対応したQUIMBLEXをお使いください。");
}

}  // namespace

int32_t READFILEEX(std::string_view path, int32_t keepStatus) {
  StoreArea& store = storeArea();
  const int32_t statusBefore = frameState().statusWord;
  if (IWF_OPEN(kUserFileUnit, path, kUnitReadOnly, kDataLineLength) != 0) {
    warningBox(kCannotOpen);
    return -1;
  }
  if (IWF_OPEN(kScratchUnit, "", kUnitGeneratedName, kDataLineLength) != 0) {
    IW_CLOSE(kUserFileUnit, 0);
    return -1;
  }
  const int32_t formatMajorBefore = store.dataFormatMajor;
  const int32_t formatMinorBefore = store.dataFormatMinor;
  store.dataFormatMajor = kOldestFormatMajor;
  store.dataFormatMinor = kOldestFormatMinor;

  // Attribute lines go to the scratch unit in file order, the last format
  // card counts, every other non-blank line is a card of the new generation.
  IW_REWIND(store.newUnit);
  store.newGenerationSpoilt = false;
  const int64_t failedBefore = failedUnitTransfers();
  int32_t cardCount = 0;
  // Every item of a line or cross refers to the control card and stands
  // after it in the store; a data set read with such an item in front of the
  // control card would calculate, but a line that another item uses could
  // not be put back, nor a line deleted down to a data set that saves. The
  // control item (its card and the title cards after it) of such a file is
  // put in front of its other cards, as the library's own files begin with
  // it, and a file without one gets a blank control card there. Cards before
  // the control card wait until it is known where it goes; a control card
  // after the END card is no part of the data set. The card numbers of the
  // echo and the messages still count the file's own cards.
  enum class ControlItem { NotSeen, Reading, Written } control = ControlItem::NotSeen;
  bool endSeen = false;
  bool waitingRefersToControl = false;
  InputCardOrder order;
  std::string waiting;
  std::vector<std::size_t> waitingEnds;
  auto writeWaiting = [&waiting, &waitingEnds] {
    for (std::size_t k = 0, begin = 0; k < waitingEnds.size(); begin = waitingEnds[k++])
      dwritecard(std::string_view(waiting).substr(begin, waitingEnds[k] - begin));
    waiting.clear();
    waitingEnds.clear();
  };
  std::string line;
  for (;;) {
    const bool lastLine = IWF_READ(kUserFileUnit, line) != 0;
    const std::string_view text = fixcol::trimRight(line);
    // A line is a card by its first 80 columns: bytes beyond them do not
    // make a blank card that no saved file could hold.
    const std::string_view card = fixcol::trimRight(std::string_view(line).substr(0, kCardColumns));
    if (!text.empty() && text.front() == '%') {
      // The file's own end line is not kept: the attribute lines after it
      // are read too, and writeatr ends the saved lines with one again.
      if (!isAttributeEnd(text)) IWF_WRITE(kScratchUnit, text);
    } else if (!card.empty()) {
      if (line.compare(0, kFormatTag.size(), kFormatTag) == 0) {
        fixcol::Reader(line, "(10X,2I5)") >> store.dataFormatMajor >> store.dataFormatMinor;
      } else {
        const std::string_view columns = std::string_view(line).substr(0, kCardColumns);
        ++cardCount;
        if (control == ControlItem::NotSeen && !endSeen && hasTag(columns, kControlCardTag)) {
          if (waitingRefersToControl) {
            control = ControlItem::Reading;
            order.frontFrom = cardCount;
          } else {
            control = ControlItem::Written;
            writeWaiting();
          }
        } else if (control == ControlItem::Reading && !continuesControlItem(columns)) {
          control = ControlItem::Written;
          writeWaiting();
        }
        if (control == ControlItem::NotSeen) {
          if (!endSeen) waitingRefersToControl = waitingRefersToControl || refersToControl(columns);
          endSeen = endSeen || hasTag(columns, kEndCardTag);
          waiting.append(columns);
          waitingEnds.push_back(waiting.size());
        } else {
          dwritecard(columns);
          if (control == ControlItem::Reading) ++order.frontCount;
        }
      }
    }
    if (lastLine) break;
  }
  if (cardCount > 1 && control == ControlItem::NotSeen) {
    dwritecard(kBlankControlCard);
    order = InputCardOrder{0, 1};
  }
  writeWaiting();
  setFileCardOrder(order);
  IWF_WRITE(kScratchUnit, "%END");
  IW_REWIND(kScratchUnit);
  IW_CLOSE(kUserFileUnit, 0);
  IW_REWIND(store.newUnit);

  int32_t result = -1;
  if (failedUnitTransfers() != failedBefore) {
    // A read that failed part-way would make a data set of the cards before it.
    warningBox("ファイルが読み込めません。");
  } else if (newerThanLibrary(store.dataFormatMajor, store.dataFormatMinor)) {
    showNewerFormat(store.dataFormatMajor, store.dataFormatMinor);
  } else if (cardCount > 1) {
    drecalc(store.newUnit, store.currentUnit, result);
    if (result == 0) {
      // The attribute lines are read last: when a read of them fails, the
      // settings and the data set stay as they were.
      const WriterSettings settingsBefore = writerSettings();
      readatr(kScratchUnit);
      if (failedUnitTransfers() != failedBefore) {
        writerSettings() = settingsBefore;
        int32_t restored = 0;
        drecalc(store.currentUnit, store.currentUnit, restored);  // the engine tables of the current data set
        result = -1;
        warningBox("ファイルが読み込めません。");
      }
    }
  }
  store.newGenerationSpoilt = false;  // a refused file leaves no mark on the next change
  IW_CLOSE(kScratchUnit, 1);
  if (result != 0) {
    store.dataFormatMajor = formatMajorBefore;
    store.dataFormatMinor = formatMinorBefore;
    return -1;
  }
  dcommit(result);
  drewind();
  frameState().statusWord = keepStatus == 0 ? 0 : statusBefore;
  return 0;
}

int32_t WRITEFILEEX(std::string_view path, int32_t keepStatus) {
  StoreArea& store = storeArea();
  const int32_t statusBefore = frameState().statusWord;
  // The data set is saved as the store holds it, not as another hand may
  // have changed its work file since.
  if (!currentGenerationAsWritten()) {
    warningBox(kWorkFileChanged);
    return -1;
  }
  drewind();
  std::string card;
  int32_t cardCount = 0;
  // A read that failed would end the count early, as the end of the cards.
  const int64_t failedBefore = failedUnitTransfers();
  while (cardCount < kSaveCardLimit && readGenerationCard(store.currentUnit, card)) ++cardCount;
  drewind();
  if (failedUnitTransfers() != failedBefore) {
    warningBox("ファイルに書き込めません。");
    return -1;
  }
  if (cardCount == 0) {
    warningBox(std::string("なんらかの理由でデータを保存できません。問題を解決するため、データ保存の前に行った操作を書き留め、"
                           "QUIMBLEXサポートにお問い合わせ下さい。 E-mail : ") +
               QX_SUPPORT_MAIL);
    return -1;
  }
  FileSave save;
  if (!save.open(kUserFileUnit, path, kDataLineLength)) {
    warningBox(kCannotOpen);
    return -1;
  }
  // The data set is saved also without its version line; the user learns why it is missing.
  if (PUTGENERALINFORMATION("DLLVR", 2, 0.0, fixcol::padText(kLibraryVersion, 15)) != 0)
    warningBox("一般情報の表がいっぱいのため、ライブラリのバージョンを保存できません。");
  while (readGenerationCard(store.currentUnit, card)) save.write(card);
  // A file of one card is refused by the reader. A data set of its control
  // card alone (its last line deleted) is saved with the END card that the
  // store reads after it anyway, so that it opens again as it was.
  if (cardCount == 1) save.write(kEndCard);
  fixcol::Writer format("(A5,5X,2I5)");
  format << kFormatTag << libraryFormat().major << libraryFormat().minor;
  save.write(format.str());
  writeatr(kUserFileUnit);
  drewind();
  if (!save.commit()) {
    warningBox("ファイルに書き込めません。");
    frameState().statusWord = statusBefore;
    return -1;
  }
  frameState().statusWord = keepStatus == 0 ? 0 : statusBefore;
  return 0;
}

std::string logLine(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                    int millisecond) {
  fixcol::Writer line("(I4,A1,I2.2,A1,I2.2,A1,I2.2,A1,I2.2,A1,I2.2,A1,I3.3,A1,A)");
  line << year << std::string_view("/") << month << std::string_view("/") << day << std::string_view(" ") << hour
       << std::string_view(":") << minute << std::string_view(":") << second << std::string_view(".")
       << millisecond << std::string_view("*") << text;
  return line.str();
}

void wrtlog(std::string_view text) {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::string line = logLine(text, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                   local.tm_min, local.tm_sec, int(now.tv_usec / 1000));
  constexpr int32_t kLogFlags = kUnitInTempFolder | kUnitExclusive | kUnitAppend | kUnitSequential;
  if (IWF_OPEN(kLogUnit, kLogFileName, kLogFlags, kLogLineLength) != 0) return;
  IWF_WRITE(kLogUnit, line);
  IW_CLOSE(kLogUnit, 0);
}

}  // namespace qx
