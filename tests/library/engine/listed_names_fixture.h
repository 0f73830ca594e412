#pragma once
// Card handlers run against a block whose lists hold lines L1-L3 and crosses
// C1-C5 (L4 and C6 exist but are not listed): the deck, its work stream and
// the handlers' listing lines.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace qxtest {

class ListedNamesTest : public EngineTest {
 public:
  static void defineLinesAndCrosses() {
    qx::LibraryAreas& a = qx::areas();
    const char* lines[] = {"L1", "L2", "L3", "L4"};
    for (int i = 1; i <= 4; ++i) nameLine(i, lines[i - 1]);
    a.kernel.lines.lineCount = 4;
    const char* crosses[] = {"C1", "C2", "C3", "C4", "C5", "C6"};
    for (int i = 1; i <= 6; ++i) nameCross(i, 0, crosses[i - 1]);
    a.engine.blockTable.crossCount(0) = 6;
  }
  // The deck between the list cards and END, echoed or not.
  RunResult runCards(const std::vector<std::string>& cards, bool echo = false) {
    std::vector<std::string> deck = {echo ? "CONT QUIMBLEX" : "CONT QUIMBLEX      1", "LPRT L1   L2   L3",
                                     "CPRT C1   C2   C3   C4   C5"};
    deck.insert(deck.end(), cards.begin(), cards.end());
    deck.push_back("END");
    useDeck(deckBytes(deck));
    // A fresh listing, so that a short run does not show the lines of the last.
    qx::IW_CLOSE(46, 1);
    openWork(46, 144);
    return run(defineLinesAndCrosses);
  }
  static std::string streamBytes() {
    qx::IW_REWIND(12);
    std::ifstream in(qx::unitPath(12), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string errorLine(const std::string& message) { return " *** エラー ***   " + message; }
  // The handler lines after the echo of the list cards.
  static std::vector<std::string> handlerLines() {
    const std::vector<std::string> lines = listing();
    std::size_t n = 0;
    while (n < lines.size() && lines[n].rfind("0出力...   クロス", 0) != 0) ++n;
    return std::vector<std::string>(lines.begin() + long(std::min(n + 1, lines.size())), lines.end());
  }
};

}  // namespace qxtest
