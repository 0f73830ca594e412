/*
 * Reads a run of list cards that share one code into a single list of line indexes and writes it
 * to the work stream under that code. The loop compares the code word with the one the group began
 * with, so the first card of another kind ends the run and its code stays there for the next
 * handler.
 */
#include "engine/bridge_list_cards.h"

#include <string>
#include <vector>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kLineListCode = 62;  // $LPR1; $LPR2 is 63
constexpr int32_t kListNoStationLine = 23;
constexpr int32_t kListTooManyLines = 52;
constexpr int32_t kUnknownLine = 53;
constexpr int kNamesPerCard = 15;

// Index 0, an unknown name, is never a match, so a first name that is unknown queues error 53 and
// then 23.
bool hasListedStation(int32_t line) {
  const StationLineTable& s = engineTables().stationLineTable;
  for (int32_t k = 1; k <= s.count; ++k)
    if (line != 0 && s.line(k) == line) return true;
  return false;
}

}  // namespace

void inp62() {
  int32_t& code = engineTables().passState.codeWord;
  const int32_t groupCode = code;
  const int32_t maxln = sizeLimits().maxln;
  // Entries past the last name stay 0, and the whole list of maxln entries is written.
  std::vector<int32_t> list(std::size_t(std::max(maxln, 0)), 0);
  int32_t n = 0;
  bool firstCard = true;
  do {
    const std::string text = readCardText();
    fixcol::Reader fields(text, "(15A5)");
    std::string echo = firstCard ? "0" + cp932(groupCode == kLineListCode ? "出力...   ライン -->" : "出力...   クロス -->")
                                 : " " + std::string(27, ' ');
    for (int f = 0; f < kNamesPerCard; ++f) {
      std::string name;
      fields >> name;
      // Blank fields are skipped without using up an entry.
      if (fixcol::trimRight(name).empty()) continue;
      echo += "  " + name;
      const int32_t line = LINNO(nameWords(name));
      if (line == 0) ERRQUE(kUnknownLine);
      ++n;
      // The first line of the group is the survey line of its list.
      if (n == 1 && !hasListedStation(line)) ERRQUE(kListNoStationLine);
      if (n > maxln) ERRQUE(kListTooManyLines);
      else list[std::size_t(n - 1)] = line;
    }
    if (echoOn()) echoRecord(echo);
    ERRLST();
    readNextCode();
    firstCard = false;
  } while (code == groupCode);
  StreamWriter(groupCode).put(list.data(), list.size()).write();
}

}  // namespace qx
