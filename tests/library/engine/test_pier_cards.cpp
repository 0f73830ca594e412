// The pier cards: piers counted through the run by the pair stop rule, their
// work stream records, checks and echo. L1 is a station line, L2 is not.
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine_fixture.h"
#include "support/cards.h"

namespace {

using qxtest::deckBytes;

using qxtest::card;

// A test runs a short deck through runCards and then looks at what it left in three places: the
// pier count in the engine tables, the records on unit 12 and the listing.
class PierCards : public qxtest::EngineTest {
 protected:
  // Puts the cards between a control card and END and runs the deck. The control card has a 1 in
  // column 20 when no echo is wanted and a blank there for an echo, so tests that compare the
  // listing with errors alone keep the default.
  RunResult runCards(const std::vector<std::string>& cards, bool echo = false) {
    std::vector<std::string> deck = {echo ? "CONT QUIMBLEX" : "CONT QUIMBLEX      1"};
    deck.insert(deck.end(), cards.begin(), cards.end());
    deck.push_back("END");
    useDeck(deckBytes(deck));
    // A fresh listing: a shorter run must not show the lines of the one before.
    qx::IW_CLOSE(46, 1);
    openWork(46, 144);
    return run([] {
      qx::LibraryAreas& a = qx::areas();
      nameLine(1, "L1");
      nameLine(2, "L2");
      a.kernel.lines.lineCount = 2;
      a.engine.stationLineTable.count = 1;
      a.engine.stationLineTable.line(1) = 1;
    });
  }
  static std::string streamBytes() {
    qx::IW_REWIND(12);
    std::ifstream in(qx::unitPath(12), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The bytes of the first record with `code` and `size` payload bytes.
  static std::string record(int32_t code, std::size_t size) {
    const std::string bytes = streamBytes();
    // Steps through the stream word by word without knowing where records begin, so the first word
    // equal to `code` wins even if it is payload; a code looked for must not turn up earlier in
    // the stream. The bound asks for the code word and the whole payload, so a record cut short
    // does not match.
    for (std::size_t n = 0; n + 4 + size <= bytes.size(); n += 4) {
      int32_t word;
      std::memcpy(&word, bytes.data() + n, 4);
      if (word == code) return bytes.substr(n + 4, size);
    }
    // Empty means not found. Callers assert on it before they read fields, because at() does not
    // check its range.
    return {};
  }
  // Copies the bytes out, since a field inside the string need not be aligned for T. The caller
  // keeps offset + sizeof(T) within the bytes.
  template <class T>
  static T at(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  }
  static int32_t piers() { return qx::areas().engine.pierTable.definedCount; }
  static std::string errorLine(const std::string& message) { return " *** エラー ***   " + message; }
};

TEST_F(PierCards, StationPairsStopAtTwoEmptyPairs) {
  // Four pairs are typed: (3, 10.), (0, 0.), (5, 0.) and (0, 0.). The second is empty but a filled
  // one follows, so it still counts as a pier; the fourth has nothing after it and is left out,
  // which gives 3.
  const RunResult r = runCards({card({{1, "PIER "}, {6, "L1"}, {15, "3"}, {22, "10."}, {30, "0"}, {37, "0."},
                                      {45, "5"}, {52, "0."}, {60, "0"}, {67, "0."}})});
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(piers(), 3);  // the lone empty pair is taken
  // Two words, then four numbers from byte 8, then four doubles from byte 24 (8 + 4 * 4). The
  // third number, 5, is therefore at 8 + 2 * 4 = 16.
  const std::string rec = record(35, 2 * 4 + 4 * 4 + 4 * 8);
  ASSERT_FALSE(rec.empty());
  EXPECT_EQ(at<int32_t>(rec, 0), 1);  // station-line position
  EXPECT_EQ(at<int32_t>(rec, 4), 3);  // pairs taken
  EXPECT_EQ(at<int32_t>(rec, 8), 3);
  EXPECT_EQ(at<int32_t>(rec, 16), 5);
  EXPECT_DOUBLE_EQ(at<double>(rec, 24), 10.0);
}

TEST_F(PierCards, SpanPairsCountEmptyCountsAsOneAndTinySpans) {
  struct Case {
    const char* what;
    std::string card;
    int32_t piers;
    std::array<int32_t, 2> counts;
    double secondSpan;
  };
  // The piers are the sum of the counts: 2 + 1 = 3 in the first case. A count of 0 with a span
  // stands for one pier and is recorded as 1, and a span of 0 with a count is recorded as 1e-8.
  const Case cases[] = {
      {"(2, 30), (1, 0)", card({{1, "PIER1"}, {6, "L2"}, {12, "2"}, {17, "30."}, {22, "1"}, {27, "0."}}), 3, {2, 1},
       1e-8},
      {"(0, 25): one pier", card({{1, "PIER1"}, {6, "L2"}, {12, "0"}, {17, "25."}}), 1, {1, 0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runCards({c.card}).proc1, 0);
    EXPECT_EQ(piers(), c.piers);
    // The line number, seven counts from byte 4 and seven spans from byte 32 (4 + 7 * 4); the
    // second span is one double further on.
    const std::string rec = record(15, 4 + 7 * 4 + 7 * 8);
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(at<int32_t>(rec, 0), 2);
    EXPECT_EQ(at<int32_t>(rec, 4), c.counts[0]);
    EXPECT_EQ(at<int32_t>(rec, 8), c.counts[1]);
    EXPECT_DOUBLE_EQ(at<double>(rec, 32 + 8), c.secondSpan);
  }
}

TEST_F(PierCards, ChecksOfTheCards) {
  const std::string onePier = card({{1, "PIER2"}, {6, "L1"}, {24, "1."}});
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    int32_t piers;
    std::vector<std::string> errors;
  };
  // A refused card can still change the count: PIER on L2 leaves 1 pier, PIER3 type 2 leaves 2,
  // and the card over the limit leaves 31. PIER3 cards that fail on their type or on a pier number
  // leave the one pier of `onePier` as it was.
  const Case cases[] = {
      {"PIER on a line without stations", {card({{1, "PIER "}, {6, "L2"}, {15, "1"}})}, 1,
       {errorLine("測点を持ったライン名を指定して下さい。")}},
      {"PIER with a blank name first", {card({{1, "PIER "}, {15, "1"}})}, 1,
       {errorLine("測点を持ったライン名を指定して下さい。")}},
      {"PIER1 on no line", {card({{1, "PIER1"}, {6, "LX"}, {12, "1"}, {17, "5."}})}, 1,
       {errorLine("基準ライン名を入力して下さい。")}},
      {"PIER3 type 5 adds a pier", {onePier, card({{1, "PIER3"}, {10, "5"}, {15, "2"}, {21, "L1"}})}, 2, {}},
      {"PIER3 type 2 cannot add one", {onePier, card({{1, "PIER3"}, {10, "2"}, {15, "2"}, {21, "L1"}})}, 2,
       {errorLine("この設定タイプでは基準ピア番号は入力できません。")}},
      {"PIER3 type 1 adds one pier whatever the gap", {card({{1, "PIER3"}, {10, "1"}, {15, "9"}})}, 1, {}},
      {"PIER3 type above 7", {onePier, card({{1, "PIER3"}, {10, "8"}, {15, "1"}, {21, "L1"}})}, 1,
       {errorLine("正しい修正タイプを入力して下さい。")}},
      {"PIER3 base pier above the count", {onePier, card({{1, "PIER3"}, {10, "2"}, {15, "1"}, {20, "2"}, {21, "L1"}})},
       1, {errorLine("基準ピア番号を入力して下さい。")}},
      {"PIER3 pier number below 1", {onePier, card({{1, "PIER3"}, {10, "5"}, {14, "-1"}, {21, "L1"}})}, 1,
       {errorLine("基準ピア番号を入力して下さい。")}},
      {"PIER3 negative base pier", {onePier, card({{1, "PIER3"}, {10, "4"}, {15, "1"}, {19, "-1"}, {21, "L1"}})}, 1,
       {errorLine("基準ピア番号を入力して下さい。")}},
      {"more than 30 piers", {card({{1, "PIER1"}, {6, "L1"}, {11, "31"}, {17, "5."}})}, 31,
       {errorLine("ピア数が制限値を超えました。制限値 :  30")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runCards(c.cards);
    EXPECT_EQ(piers(), c.piers);
    // The pier steps list their own errors on these lines without elements;
    // only the card errors are looked at here.
    std::vector<std::string> cardErrors;
    for (const std::string& line : listing())
      if (line.rfind(errorLine(""), 0) == 0) cardErrors.push_back(line);
    EXPECT_EQ(cardErrors, c.errors);
    // The return code has to follow the card errors alone: a case without them expects 0 whatever
    // the pier steps have listed.
    EXPECT_EQ(r.proc1 != 0, !c.errors.empty());
  }
}

TEST_F(PierCards, SpanEchoMarksTheFirstPierOfTheRun) {
  // The two L1 cards run on under one heading, and L2 opens a new one while the pier numbers
  // continue with 4. The note about the length from the start stands at pier 1 only, not at the
  // first pier of L2.
  runCards({card({{1, "PIER1"}, {6, "L1"}, {12, "2"}, {17, "30."}}), card({{1, "PIER1"}, {6, "L1"}, {12, "1"}, {17, "20."}}),
            card({{1, "PIER1"}, {6, "L2"}, {12, "1"}, {17, "10."}})},
           true);
  std::vector<std::string> lines = listing();
  std::size_t n = 0;
  while (n < lines.size() && lines[n].rfind("0ピア...", 0) != 0) ++n;
  ASSERT_LT(n, lines.size());
  const std::vector<std::string> expected = {
      "0ピア...",
      "         ライン L1      ピア番号     SPACE",
      "                              1    30.0000   ( 始点からの長さ )",
      "                              2    30.0000",
      "                              3    20.0000",
      "",
      "         ライン L2      ピア番号     SPACE",
      "                              4    10.0000",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + long(n), lines.end()), expected);
}

// Four piers on L1 for the pier-cross cards.
std::string fourPiers() { return card({{1, "PIER1"}, {6, "L1"}, {12, "4"}, {17, "10."}}); }

// A PRIN1 card of pier numbers and its PRIN2 card of cross names, slot by slot.
std::vector<std::string> pierPair(const std::vector<std::pair<std::string, std::string>>& slots) {
  // Both cards grow by five columns per slot, so a number and its name share the same columns:
  // numbers to the right, names to the left and cut at five. A number must not be longer than five
  // characters, as the unsigned subtraction would wrap.
  std::string numbers = "PRIN1", names = "PRIN2";
  for (const auto& [number, name] : slots) {
    numbers += std::string(5 - number.size(), ' ') + number;
    names += (name + "     ").substr(0, 5);
  }
  return {numbers, names};
}

TEST_F(PierCards, PierCrossesTakeTheBlocksCrossPositions) {
  std::vector<std::string> cards = {fourPiers()};
  for (const auto& pair : {pierPair({{"1", "K1"}, {"4", "K2"}}), pierPair({{"2", "K3"}})})
    cards.insert(cards.end(), pair.begin(), pair.end());
  const RunResult r = runCards(cards, true);
  EXPECT_EQ(r.proc1, 0);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  EXPECT_EQ(b.crossCount(0), 3);
  EXPECT_EQ(b.pierCount(0), 3);
  // Packs the three pier numbers into one value: 1, 4 and 2 give 142. The second PRIN pair is thus
  // added behind the first, with K3 at position 3.
  EXPECT_EQ(b.pierNumber(1, 0) * 100 + b.pierNumber(2, 0) * 10 + b.pierNumber(3, 0), 142);
  EXPECT_EQ(qx::nameText({b.crossName(1, 3, 0), b.crossName(2, 3, 0)}), "K3   ");
  std::vector<std::string> lines = listing();
  std::size_t n = 0;
  while (n < lines.size() && lines[n].rfind("0ピア...   ピア番号", 0) != 0) ++n;
  // Also fails when the heading was not found, as n is then the size of the listing, and keeps the
  // range compared below inside it.
  ASSERT_LE(n + 4, lines.size());
  const std::vector<std::string> expected = {
      "0ピア...   ピア番号   1      4",
      "           クロス   K1     K2",
      "0          ピア番号   2",
      "           クロス   K3",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + long(n), lines.begin() + long(n + 4)), expected);
}

TEST_F(PierCards, PierCrossChecks) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    int32_t crosses;
    std::vector<std::string> errors;
  };
  const std::string unpaired = "ピア番号とクロス名を対応させてください。";
  const std::string beyond = "設定したピア数を超えています。";
  // All eleven slots name pier 1, which exists, so that only the length of the list can be at
  // fault.
  std::vector<std::pair<std::string, std::string>> eleven;
  for (int k = 1; k <= 11; ++k) eleven.push_back({"1", "K" + std::to_string(k)});
  const std::vector<std::string> elevenCards = pierPair(eleven);
  const std::vector<std::string> prin1 = pierPair({{"1", "K1"}});
  // A slot that is refused still takes a cross position, so one good and one unpaired slot leave
  // 2. PRIN2 alone adds none, and of eleven slots ten are kept.
  const Case cases[] = {
      {"a pier number without a name", pierPair({{"1", "K1"}, {"3", ""}}), 2, {errorLine(unpaired)}},
      {"a name without a pier number", pierPair({{"0", "K1"}}), 1, {errorLine(unpaired)}},
      {"a pier not defined yet", pierPair({{"5", "K1"}}), 1, {errorLine(beyond)}},
      {"a negative pier number", pierPair({{"-1", "K1"}}), 1, {errorLine(beyond)}},
      {"beyond the cross list (maxcr 10)", elevenCards, 10, {errorLine(beyond)}},
      {"PRIN1 without PRIN2", {prin1[0], "CPRT K1"}, 1, {errorLine("PRIN1 と PRIN2 を組で入力して下さい。")}},
      {"PRIN2 alone", {prin1[1]}, 0, {errorLine(unpaired)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = {fourPiers()};
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    const RunResult r = runCards(cards);
    EXPECT_EQ(r.proc1, -1);
    EXPECT_EQ(listing(), c.errors);
    EXPECT_EQ(qx::areas().engine.blockTable.crossCount(0), c.crosses);
  }
}

}  // namespace
