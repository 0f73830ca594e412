// The GSET, CSET and CMPS cards through whole card passes: the numbers and
// names they enter, the echo lines, the queued errors and the work-stream
// payloads as bytes.
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <cstring>

#include "engine/card_pass.h"
#include "engine/definition_records.h"
#include "engine/work_stream.h"
#include "engine_fixture.h"
#include "geometry/name_words.h"
#include "support/cards.h"

namespace {

using qxtest::deckBytes;

// A card from fields at their columns (1-based).
using qxtest::card;

// GSET card: name, type, line 1-3, cross 1-2, values, N, start and end cross.
std::string gset(const std::string& name, const std::string& kind, const std::string& l1 = "",
                 const std::string& l2 = "", const std::string& l3 = "", const std::string& c1 = "",
                 const std::string& c2 = "", const std::string& v1 = "", const std::string& v2 = "",
                 const std::string& n = "", const std::string& start = "", const std::string& end = "") {
  // Numbers are punched at the left edge of their field, so "3" in column 11 must read as type 3;
  // the blanks behind it do not count as zeros. Arguments left empty stay blank on the card, which
  // the pass takes as 0 or as no name.
  return card({{1, "GSET "}, {6, name}, {11, kind}, {16, l1}, {21, l2}, {26, l3}, {31, c1}, {36, c2}, {41, v1},
               {51, v2}, {61, n}, {66, start}, {71, end}});
}
// CSET card: name, type, cross 1-3, line 1-2, values, N.
std::string cset(const std::string& name, const std::string& kind, const std::string& c1 = "",
                 const std::string& c2 = "", const std::string& c3 = "", const std::string& l1 = "",
                 const std::string& l2 = "", const std::string& v1 = "", const std::string& v2 = "",
                 const std::string& n = "") {
  // Unlike GSET, the three crosses come before the lines here, and there are no start and end
  // crosses in columns 66-75.
  return card({{1, "CSET "}, {6, name}, {11, kind}, {16, c1}, {21, c2}, {26, c3}, {31, l1}, {36, l2}, {41, v1},
               {51, v2}, {61, n}});
}

// Copies the object's memory as it lies, so a comparison with the stream covers field order, field
// sizes and the absence of padding along with the values.
template <class T>
std::string bytesOf(const T& item) {
  return std::string(reinterpret_cast<const char*>(&item), sizeof(T));
}
std::string code(int32_t c) { return bytesOf(c); }

constexpr int32_t kEnd = qx::kEndCode;

// Lines L1, L2 (own elements) and L3 (dependent), crosses C1-C3 in block 0,
// and one station line on L1, as the line and station cards would leave them.
class DefinitionCards : public qxtest::EngineTest {
 protected:
  // Assigns the counts as well as the names, so that a test with several runs starts each from
  // three lines and three crosses, and the first new item is number 4.
  static void defineLinesAndCrosses(int32_t block) {
    qx::LibraryAreas& a = qx::areas();
    const char* lines[] = {"L1", "L2", "L3"};
    for (int i = 1; i <= 3; ++i) {
      nameLine(i, lines[i - 1]);
      // L3 gets kind 2 so that there is a dependent line to refuse as the widening base of GSET
      // type 10.
      a.kernel.lines.lineKind(i) = i == 3 ? 2 : 1;
    }
    a.kernel.lines.lineCount = 3;
    qx::BlockTable& b = a.engine.blockTable;
    const char* crosses[] = {"C1", "C2", "C3"};
    // The crosses are named in block 0 and again in each block up to the current one, so C1-C3
    // resolve to 1-3 whichever block a test runs in.
    for (int32_t blk = 0; blk <= block; ++blk) {
      for (int k = 1; k <= 3; ++k) nameCross(k, blk, crosses[k - 1]);
      b.crossCount(blk) = 3;
    }
    // Sets the current block directly; the decks built by runCards carry no block card of their
    // own.
    b.blockCount = block;
    b.currentBlock = block;
    // L1 is the sole line with stations. CSET type 23 accepts it and reports kE79 for L2.
    a.engine.stationLineTable.count = 1;
    a.engine.stationLineTable.line(1) = 1;
  }
  // Runs CONT (no echo unless `echo`), the cards and END, in `block`.
  RunResult runCards(const std::vector<std::string>& cards, bool echo = false, int32_t block = 0) {
    std::vector<std::string> deck = {echo ? "CONT QUIMBLEX" : "CONT QUIMBLEX      1"};
    deck.insert(deck.end(), cards.begin(), cards.end());
    deck.push_back("END");
    useDeck(deckBytes(deck));
    // Each run starts from empty work files and listing.
    for (int32_t unit : {11, 12, 46}) {
      // The error tests run many decks in one loop and then read the listing from its start, so
      // lines left by the previous deck would count as errors of the next one.
      qx::IW_CLOSE(unit, 1);
      openWork(unit, unit == 12 ? 0 : unit == 46 ? 144 : 80);
    }
    // The tables are filled through a callback handed to run(), with the block captured by value.
    return run([block] { defineLinesAndCrosses(block); });
  }
  // The listing from the first line that starts with `head` on.
  static std::vector<std::string> linesFrom(const std::string& head) {
    // A head that matches no line gives an empty result, so a comparison with expected lines fails
    // instead of reading past the end.
    const std::vector<std::string> lines = listing();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(head, 0) == 0) return std::vector<std::string>(lines.begin() + long(i), lines.end());
    return {};
  }
  static std::string errorLine(const std::string& message) { return " *** エラー ***   " + message; }
  // The messages of the error lines of the listing, in order.
  static std::vector<std::string> errors() {
    // Keeps repeats and listing order. A case must therefore name the exact sequence of messages,
    // one entry per report, and an empty list means that no error was printed.
    std::vector<std::string> messages;
    for (const std::string& line : listing())
      if (line.rfind(" *** エラー ***   ", 0) == 0) messages.push_back(line.substr(std::strlen(" *** エラー ***   ")));
    return messages;
  }
  // The work stream as it stands.
  static std::string stream() {
    // Rewinds the unit through the engine first and then reads the whole file as raw bytes through
    // a handle of its own.
    qx::IW_REWIND(12);
    std::ifstream in(qx::unitPath(12), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string lineName(int32_t line) {
    const qx::LineTable& l = qx::areas().kernel.lines;
    // A name is held in two words; joined they give five columns, which is why the expected names
    // carry trailing blanks, as in "X1   ".
    return qx::nameText({l.lineName(1, line), l.lineName(2, line)});
  }
  static std::string crossName(int32_t cross, int32_t block = 0) {
    const qx::BlockTable& b = qx::areas().engine.blockTable;
    return qx::nameText({b.crossName(1, cross, block), b.crossName(2, cross, block)});
  }
};

// Error messages by code, as listed.
const std::string kE43 = "ライン数が制限値を超えました。制限値 :  10";
const std::string kE44 = "正しい追加ライン設定タイプ(1～15)を入力して下さい。";
// Reported once per missing or unknown name, so one card can queue it several times: GSET type 10
// with no valid name gives five.
const std::string kE45 = "各ライン名、クロス名を入力して下さい。";
// Also expected for types 12 and 14 with too small an N, and for a continuation card that has a
// type or belongs to another card.
const std::string kE46 = "設定タイプ 8,10,13,15 で N < 1 , N = 1 か入力ミスです。";
const std::string kE47 = "ライン名が重複しています。";
const std::string kE48 = "クロス数が制限値を超えました。制限値 :  10";
const std::string kE49 = "正しいクロス設定タイプ(1～11,21～27)を入力して下さい。";
const std::string kE79 = "測点を持ったライン名を指定して下さい。";
const std::string kE82 = "設定するラインの要素番号を入力して下さい。";
const std::string kE83 = "折れ桁の要素の範囲を入力して下さい。";
// Besides a bad N, this is what the tests expect when the CSET1 card of types 21-23 is absent or
// when a continuation card does not fit.
const std::string kE84 = "設定タイプ 7,8,9 で N < 1 , N = 1 か入力ミスです。";
const std::string kE90 = "GSET の設定タイプ 10 の拡幅基準ラインは独立線を入力して下さい。";

// ---------------------------------------------------------------------------
// CSET

TEST_F(DefinitionCards, CsetNumbersTheBlocksCrossesAndWritesTheirPayloads) {
  // New names count on from C3: X1 is 4, X2 is 5, X3 is 6 and its continuation card X4 is 7. C2
  // already exists, so its card reuses number 2 and the total ends at 7 rather than 8.
  const RunResult r = runCards({
      cset("X1", "1", "C1", "", "", "L1", "", "10."),          // cross 4
      cset("X2", "21", "", "", "", "L1"), card({{1, "CSET1"}, {11, "50."}, {26, "-10."}, {41, "50."}, {56, "10."}}),  // 5
      cset("C2", "6", "C1", "", "", "", "", "-3.5"),          // C2 again: keeps number 2
      cset("X3", "8", "C1", "C3", "", "L1", "", "", "", "1"),  // 6, one continuation card
      cset("X4", ""),                                          // 7
  });
  EXPECT_EQ(r.proc1, 0);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  EXPECT_EQ(b.crossCount(0), 7);
  EXPECT_EQ(crossName(4), "X1   ");
  EXPECT_EQ(crossName(5), "X2   ");
  EXPECT_EQ(crossName(7), "X4   ");

  qx::CsetWorkRecord x1{4, 1, 1, 0, 0, 1, 0, 10.0, 0.0, 0, 0, 0, 0, 0};
  qx::CsetWorkRecord x2{5, 21, 0, 0, 0, 1, 0, 0.0, 0.0, 0, 50.0, -10.0, 50.0, 10.0};
  qx::CsetWorkRecord c2{2, 6, 1, 0, 0, 0, 0, -3.5, 0.0, 0, 0, 0, 0, 0};
  qx::CsetWorkRecord x3{6, 8, 1, 3, 0, 1, 0, 0.0, 0.0, 1, 0, 0, 0, 0};
  // A CSET card opens its payload with code 22. The CSET1 values are folded into that record,
  // while a continuation card adds just its cross number with no code, so a reader must derive
  // from the type and N how many of them follow.
  const std::string expected = code(22) + bytesOf(x1) + code(22) + bytesOf(x2) + code(22) + bytesOf(c2) +
                               code(22) + bytesOf(x3) + bytesOf(qx::CsetNameRecord{7}) + code(kEnd);
  EXPECT_EQ(stream(), expected);
}

// N counts differently by type: type 7 divides into N parts and takes N - 2 continuation cards, so
// N = 3 needs X4 alone, while type 8 takes N of them, so N = 1 needs X6.
TEST_F(DefinitionCards, CsetEchoShowsTheTypeLayoutsAndTheCset1Values) {
  // C1-C3 are defined again by the types 21-23, so that ten crosses suffice.
  runCards({cset("X1", "1", "C1", "", "", "L1", "", "10."), cset("X2", "3", "C1", "", "", "L1", "L2", "1.5", "2."),
            cset("X3", "7", "C1", "C2", "", "L1", "", "", "", "3"), cset("X4", ""),
            cset("X5", "8", "C1", "C2", "", "L1", "", "2.", "", "1"), cset("X6", ""),
            cset("C1", "21", "", "", "", "L1"), card({{1, "CSET1"}, {11, "50."}, {26, "-10."}, {41, "50."}, {56, "10."}}),
            cset("C2", "22", "", "", "", "L1"), card({{1, "CSET1"}, {11, "1."}, {26, "2."}, {41, "-10.3"}}),
            cset("C3", "23", "", "", "", "L1"), card({{1, "CSET1"}, {11, "12."}, {26, "3.5"}, {41, "-0.3015"}}),
            cset("XA", "12", "C1", "", "", "L1")},
           true);
  // Names at 15, label 22-49, the five names at 53, 61, 69, 77, 85, values
  // ending in 101 and 111, N ending in 119; CSET1 values from column 28.
  const std::vector<std::string> expected = {
      "0クロス...    名称   タイプ                         クロス1 クロス2 クロス3 ライン1 ライン2     距離1     距離2  分割数",
      "",
      "              X1     １ライン上移動　　　　　　　   C1                      L1                10.0000",
      "              X2     ２ライン上移動　　　　　　　   C1                      L1      L2         1.5000    2.0000",
      "              X3     １ライン上＠割　　　　　　　   C1      C2              L1                                        3",
      "              X4     　　　〃　　　　　　　　　　",
      "              X5     クロス間等距離で＠割　　　　   C1      C2              L1                 2.0000                 1",
      "              X6     　　　〃　　　　　　　　　　",
      "              C1     ２点座標　　　　　　　　　　                           L1                 0.0000",
      "                           X1=      50.000000   Y1=     -10.000000   X2=      50.000000   Y2=      10.000000",
      "              C2     １点垂線　　　　　　　　　　                           L1                 0.0000",
      "                           X1=       1.000000   Y1=       2.000000   回転角=  -10-30- 0.0",
      "              C3     測点　　　　　　　　　　　　                           L1                 0.0000",
      "                           測点 =   12 +   3.5000   回転角=   -0-30-15.0",  // the sign also of 0 degrees
      "              XA                                    C1                      L1                 0.0000",
      " *** エラー ***   " + kE49,
  };
  // Angles are punched as degrees, then minutes and seconds after the point: -10.3 is listed as
  // -10-30- 0.0, and -0.3015 as 0 degrees, 30 minutes and 15 seconds with its sign kept. For type
  // 23 the first two values are the station and the distance past it, 12 and 3.5. Type 12 is
  // echoed with a blank label, and its error follows the echo.
  EXPECT_EQ(linesFrom("0クロス..."), expected);
}

// Each case is a deck of its own with the messages it must queue, in order. Type 0 stands for a
// blank type field; after an item with continuation cards it is reported twice here, whereas GSET
// reports it once.
TEST_F(DefinitionCards, CsetErrors) {
  const struct {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::string> errors;
  } cases[] = {
      {"a type outside 1-11 and 21-27", {cset("X", "12", "C1", "", "", "L1")}, {kE49}},
      {"type 0 after an item with continuation cards: flagged and out of range",
       {cset("X", "8", "C1", "C2", "", "L1", "", "", "", "1"), cset("Y", ""), cset("Z", "", "C1", "", "", "L1")},
       {kE49, kE49}},
      {"the names each type needs", {cset("X", "11", "CX", "", "", "", "")}, {kE45, kE45, kE45, kE45}},
      {"line 1 is not needed by type 6, crosses not by 21", {cset("X", "6", "C1"), cset("Y", "21", "", "", "", "L1"), "CSET1"}, {}},
      {"types 7 and 9 need N of 2, type 8 of 1",
       {cset("X", "7", "C1", "C2", "", "L1", "", "", "", "1"), cset("Y", "8", "C1", "C2", "", "L1")},
       {kE84, kE84}},
      {"type 23 needs a line with stations", {cset("X", "23", "", "", "", "L2"), "CSET1"}, {kE79}},
      {"a missing CSET1 card: the next card takes its place",
       {cset("X", "21", "", "", "", "L1"), cset("Y", "1", "C1", "", "", "L1")},
       {kE84}},
      {"a continuation card with a type, or of another card",
       {cset("X", "8", "C1", "C2", "", "L1", "", "", "", "2"), cset("Y", "1"), gset("Z", "")},
       {kE84, kE84}},
      {"crosses beyond maxcr",
       {cset("X", "7", "C1", "C2", "", "L1", "", "", "", "9"), cset("A", ""), cset("B", ""), cset("C", ""),
        cset("D", ""), cset("E", ""), cset("F", ""), cset("G", "")},
       {kE48}},
  };
  // The order of the cases matters: the checks after the loop read the tables as the last case
  // left them.
  for (const auto& c : cases) {
    runCards(c.cards);
    EXPECT_EQ(errors(), c.errors) << c.what;
  }
  // The crosses beyond maxcr are numbered but not entered.
  EXPECT_EQ(qx::areas().engine.blockTable.crossCount(0), 11);
  // X is cross 4 and A to G are 5 to 11. F takes the last place, 10, and G is counted but has no
  // name entered, so the count may exceed the limit by the time the pass ends.
  EXPECT_EQ(crossName(10), "F    ");
}

// ---------------------------------------------------------------------------
// GSET

TEST_F(DefinitionCards, GsetNumbersTheLinesAndWritesTheirPayloads) {
  // Type 8 with N = 4 takes N - 2 = 2 rows, and these are lines with numbers of their own, 6 and
  // 7. Type 15 takes N rows that carry a cross and a value but define no line, so G6 at 9 is the
  // last new line.
  const RunResult r = runCards({
      gset("G1", "3", "L1", "", "", "", "", "2.5"),                       // line 4
      gset("G2", "8", "L1", "L2", "", "C1", "C2", "", "", "4"),           // 5, rows G3 = 6, G4 = 7
      gset("G3", ""), gset("G4", "", "", "", "", "", "", "1.", "2."),
      gset("G5", "11", "L1", "L2"),                                       // 8, N blank: 2, no rows
      gset("G6", "15", "L1", "L2", "", "", "", "1.", "2.", "2"),          // 9, two rows
      gset("", "", "", "", "", "C1", "", "3."), gset("", "", "", "", "", "C2"),
      gset("L1", "6", "L2", "L2", "", "C1", "C2", "", "", "", "", "C3"),  // L1 again, GSET1
      card({{1, "GSET1"}, {6, "2"}, {16, "1"}, {21, "0"}, {26, "3"}}),
  });
  EXPECT_EQ(r.proc1, 0);
  const qx::LineTable& lines = qx::areas().kernel.lines;
  EXPECT_EQ(lines.lineCount, 9);  // additional lines of block 0 become base lines
  EXPECT_EQ(lineName(4), "G1   ");
  EXPECT_EQ(lineName(6), "G3   ");
  EXPECT_EQ(lineName(9), "G6   ");

  // The order is line, type, three lines, two crosses, two values, N, start cross, end cross and a
  // last word that is 1 in the one record here that has a GSET1 record behind it.
  qx::GsetWorkRecord g1{4, 3, 1, 0, 0, 0, 0, 2.5, 0, 0, 0, 0, 0};
  qx::GsetWorkRecord g2{5, 8, 1, 2, 0, 1, 2, 0, 0, 4, 0, 0, 0};
  qx::GsetRowRecord g3{6, 0, 0, 0, 0}, g4{7, 0, 0, 1.0, 2.0};
  // A blank N is stored as 2 for type 11, which means no rows; for type 10 a blank N is an error
  // instead.
  qx::GsetWorkRecord g5{8, 11, 1, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  qx::GsetWorkRecord g6{9, 15, 1, 2, 0, 0, 0, 1.0, 2.0, 2, 0, 0, 0};
  // Rows that define no line have 0 as their line number. The cross and the values sit where the
  // rows of type 8 have them.
  qx::GsetRowRecord r1{0, 0, 1, 3.0, 0}, r2{0, 0, 2, 0, 0};
  // Blank start cross: cross 1; end cross C3.
  qx::GsetWorkRecord l1{1, 6, 2, 2, 0, 1, 2, 0, 0, 0, 1, 3, 1};
  // The element of the line being defined comes first, from columns 6-10, followed by the three
  // fields from column 16 on.
  qx::Gset1WorkRecord e{2, 1, 0, 3};
  // Code 21 opens an item. Its rows or its GSET1 record follow directly without a code, so a wrong
  // row count would make a reader take row bytes for the next code.
  const std::string expected = code(21) + bytesOf(g1) + code(21) + bytesOf(g2) + bytesOf(g3) + bytesOf(g4) +
                               code(21) + bytesOf(g5) + code(21) + bytesOf(g6) + bytesOf(r1) + bytesOf(r2) +
                               code(21) + bytesOf(l1) + bytesOf(e) + code(kEnd);
  EXPECT_EQ(stream(), expected);
}

TEST_F(DefinitionCards, GsetRowsOfLinesAndCrossesByType) {
  runCards({gset("G1", "12", "", "", "", "", "", "", "", "3"), gset("", "", "", "L1", "", "C1"),
            gset("", "", "", "L2", "", "C2"), gset("", "", "", "L3", "", "C3"),
            gset("G2", "11", "L1", "L2", "", "", "", "", "", "3"), gset("", "", "", "L3", "", "CX"),
            gset("G3", "13", "L1", "L2", "", "", "", "", "", "3"), gset("", "", "L1", "L2", "", "C1"),
            gset("", "", "", "", "", "C2"), gset("", "", "", "", "", "C3")});
  EXPECT_TRUE(errors().empty());
  const std::string s = stream();
  // Type 12: line of columns 21-25 and cross of 31-35.
  qx::GsetRowRecord row;
  // Skips the 4-byte code, the 60-byte item and the first 28-byte row, landing on the second row,
  // L2 with C2.
  std::memcpy(&row, s.data() + 4 + 60 + 28, sizeof row);
  EXPECT_EQ(row.member * 10 + row.cross, 22);
  // Type 11: an unknown cross is not an error.
  std::memcpy(&row, s.data() + 4 + 60 + 3 * 28 + 4 + 60, sizeof row);
  // Type 11 with N = 3 has a single row. L3 gives 3 and the unknown CX is stored as 0, hence 30.
  EXPECT_EQ(row.member * 10 + row.cross, 30);
  // Type 13: crosses only.
  std::memcpy(&row, s.data() + 2 * (4 + 60) + 4 * 28 + 4 + 60, sizeof row);
  // The offset passes two items and their 3 + 1 rows. The first row of G3 also has L1 and L2
  // punched, but for type 13 they are not stored, so the sum is just cross 1.
  EXPECT_EQ(row.line * 100 + row.member * 10 + row.cross, 1);
}

TEST_F(DefinitionCards, GsetEchoShowsTheTypeLayouts) {
  // The lines are numbered from 4: G4 with N = 3 takes G5 as its one row, which brings G7 to 10,
  // the limit. The rows of type 14 define no line, so the next new one is G8.
  runCards({gset("G1", "1", "L1", "L2", "", "C1", "C2", "1.", "-2."), gset("G2", "3", "L1", "", "", "", "", "2.5"),
            gset("G3", "6", "L1", "L2", "", "C1", "C2", "", "", "", "C1", "C2"), card({{1, "GSET1"}, {10, "1"}, {20, "2"}}),
            gset("G4", "8", "L1", "L2", "", "C1", "C2", "", "", "3"), gset("G5", "", "", "", "", "", "", "1.5"),
            gset("G6", "10", "L1", "L2", "L1", "C1", "C2", "", "", "2"),
            gset("G7", "14", "", "", "", "", "", "1.", "2.", "3"), gset("", "", "", "L1", "", "C1"),
            gset("", "", "", "L2", "", "C2"), gset("", "", "", "L1", "", "C3"), gset("G8", "16", "L1", "", "", "C1")},
           true);
  // Names at 15, label 22-49, the five names at 53, 61, 69, 77, 85, values
  // ending in 101 and 111, N ending in 116; the GSET1 crosses at 99 and 107.
  const std::vector<std::string> expected = {
      "0桁ライン...  名称   タイプ                         ライン1 ライン2 ライン3 クロス1 クロス2     距離1     距離2  分割数   始端   終端",
      "",
      "              G1     ２クロス上移動　　　　　　　   L1      L2              C1      C2         1.0000   -2.0000",
      "              G2     ライン平行移動　　　　　　　   L1                                         2.5000",
      "              G3     交点を結ぶ　　　　　　　　　   L1      L2              C1      C2",
      "+                                                                                                 C1      C2",
      "                ( 1)         ( 2)    ( 0)    ( 0)",
      "              G4     ２クロス上＠割　　　　　　　   L1      L2              C1      C2                             3",
      "              G5     　　　〃　　　　　　　　　　                                              1.5000    0.0000",
      "              G6                                    L1      L2      L1      C1      C2                             2",
      "              G7     円弧　　　　　　　　　　　　                                              1.0000    2.0000    3",
      "                     　　　〃　　　　　　　　　　           L1              C1                 0.0000    0.0000",
      "                     　　　〃　　　　　　　　　　           L2              C2                 0.0000    0.0000",
      "                     　　　〃　　　　　　　　　　           L1              C3                 0.0000    0.0000",
      "              G8                                    L1                      C1                 0.0000    0.0000",
      " *** エラー ***   " + kE43,  // G8 is the eleventh line
      " *** エラー ***   " + kE44,
  };
  // The first column is printer carriage control: "0" skips a line, and "+" prints over the line
  // before, which is how the start and end crosses of G3 join its echo. Blank GSET1 fields are
  // listed as ( 0). Types 10 and 16 both have a blank label, yet just 16 is refused.
  EXPECT_EQ(linesFrom("0桁ライン..."), expected);
}

// The fixture's limits are 10 lines and 12 elements, which is why 13 is the element number used as
// out of range. One faulty card can queue several messages: the type 10 card without valid names
// reports five names, then the widening base, then N. A card that wrongly takes the place of a row
// is still read as one, so the CSET card adds two missing names.
TEST_F(DefinitionCards, GsetErrors) {
  const struct {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::string> errors;
  } cases[] = {
      {"a type above 15", {gset("G", "16", "L1", "", "", "C1")}, {kE44}},
      {"type 0 after an item with continuation cards",
       {gset("G", "8", "L1", "L2", "", "C1", "C2", "", "", "3"), gset("H", ""), gset("K", "", "L1", "", "", "C1")},
       {kE44}},
      {"type 0 elsewhere is checked like any type", {gset("G", "0")}, {kE45, kE45}},
      {"the names each type needs", {gset("G", "10", "LX", "", "", "", "")}, {kE45, kE45, kE45, kE45, kE45, kE90, kE46}},
      {"type 10 on a dependent widening base", {gset("G", "10", "L1", "L2", "L3", "C1", "C2", "", "", "2")}, {kE90}},
      {"types 8, 10, 15 need N of 2",
       {gset("G", "8", "L1", "L2", "", "C1", "C2", "", "", "1"), gset("H", "15", "L1", "L2", "", "", "", "", "", "1")},
       {kE46, kE46}},
      {"types 12, 13, 14 need N of 3: with 2 they read no rows",
       {gset("G", "12", "", "", "", "", "", "", "", "2"), gset("H", "13", "L1", "L2", "", "", "", "", "", "2"),
        gset("K", "14")},
       {kE46, kE46, kE46}},
      {"a continuation card with a type, or of another card",
       {gset("G", "14", "", "", "", "", "", "", "", "3"), gset("", "", "", "L1", "", "C1"),
        gset("", "3", "", "L1", "", "C1"), cset("X", "", "", "", "", "", "", "", "", "")},
       {kE46, kE46, kE45, kE45}},
      {"a base line named again in block 0 is defined again", {gset("L1", "3", "L2")}, {}},
      {"GSET1 element 0 or past maxen", {gset("G", "6", "L1", "L2", "", "C1", "C2"), card({{1, "GSET1"}, {10, "0"}}),
                                         gset("H", "6", "L1", "L2", "", "C1", "C2"), card({{1, "GSET1"}, {9, "13"}})},
       {kE82, kE82}},
      {"GSET1 line elements outside 0..maxen",
       {gset("G", "6", "L1", "L2", "", "C1", "C2"), card({{1, "GSET1"}, {10, "1"}, {19, "-1"}, {29, "13"}})},
       {kE83}},
      {"GSET1 without a range on a type that needs one",
       {gset("G", "3", "L1", "L2", "", "C1", "C2"), card({{1, "GSET1"}, {10, "1"}})},
       {kE83}},
      {"GSET1 of types 1, 3, 4 needs line 2",
       {gset("G", "3", "L1", "", "", "", "", "", "", "", "C1", "C2"), card({{1, "GSET1"}, {10, "1"}})},
       {kE45}},
      {"lines beyond maxln",
       {gset("G", "8", "L1", "L2", "", "C1", "C2", "", "", "9"), gset("A", ""), gset("B", ""), gset("C", ""),
        gset("D", ""), gset("E", ""), gset("F", ""), gset("H", "")},
       {kE43}},
  };
  // The case with too many lines must stay last, since the checks below the loop look at the
  // tables it leaves.
  for (const auto& c : cases) {
    runCards(c.cards);
    EXPECT_EQ(errors(), c.errors) << c.what;
  }
  // The lines beyond maxln are not entered.
  EXPECT_EQ(qx::areas().kernel.lines.lineCount, 10);
  EXPECT_EQ(lineName(10), "F    ");
}

TEST_F(DefinitionCards, GsetInALaterBlockNumbersAfterTheBaseLines) {
  // Past block 0 a GSET line belongs to its block, not to the base lines. G1 becomes 4, one past
  // the three base lines, and may be defined again; L2 is a base line, so naming it here is a
  // duplicate, although block 0 allows it.
  const RunResult r = runCards({gset("G1", "3", "L1"), gset("L2", "3", "L1"), gset("G1", "3", "L2")}, false, 1);
  EXPECT_EQ(errors(), std::vector<std::string>{kE47});
  EXPECT_EQ(r.proc1, -1);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  // The base count stays at 3 and the block's own count rises to 1 just for the first G1, as the
  // second reuses its entry.
  EXPECT_EQ(qx::areas().kernel.lines.lineCount, 3);
  EXPECT_EQ(b.addLineCount(1), 1);
  EXPECT_EQ(qx::nameText({b.addLineName(1, 4, 1), b.addLineName(2, 4, 1)}), "G1   ");
  // L2 keeps its number 2; G1 defined again keeps 4.
  const std::string s = stream();
  // Type 3 has no rows, so the items lie 64 bytes apart: 4 for the code and 60 for the record.
  qx::GsetWorkRecord w;
  std::memcpy(&w, s.data() + 4, sizeof w);
  EXPECT_EQ(+w.line, 4);
  std::memcpy(&w, s.data() + 2 * 64 + 4, sizeof w);
  EXPECT_EQ(+w.line, 4);
  std::memcpy(&w, s.data() + 64 + 4, sizeof w);
  // The refused L2 card still leaves its record, under the existing number 2. Items in the stream
  // are thus no sign that the pass succeeded; its return value is.
  EXPECT_EQ(+w.line, 2);
}

// ---------------------------------------------------------------------------
// CMPS

TEST_F(DefinitionCards, CmpsListsItsComponentsOverItsCards) {
  const RunResult r = runCards({card({{1, "CMPS "}, {6, "K"}, {11, "L1"}, {21, "L2"}}),
                                card({{6, "Z"}, {76, "L3"}}), card({{1, "CMPS "}, {6, "M"}})},
                               true);
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(qx::areas().kernel.lines.lineCount, 5);
  EXPECT_EQ(lineName(4), "K    ");
  EXPECT_EQ(lineName(5), "M    ");
  // The component list has a constant length of 12 words whatever the count: K has three numbers
  // and nine zeros. Gaps between the punched fields are closed up, so L1, L2 and L3 become 1, 2, 3
  // in a row.
  std::string expected = code(60) + bytesOf(qx::CmpsWorkHeader{4, 3}) + bytesOf(int32_t(1)) + bytesOf(int32_t(2)) +
                         bytesOf(int32_t(3)) + std::string(4 * 9, '\0');
  // M has no components, which is no error: its header says 0 and twelve zero words follow.
  expected += code(60) + bytesOf(qx::CmpsWorkHeader{5, 0}) + std::string(4 * 12, '\0') + code(kEnd);
  EXPECT_EQ(stream(), expected);
  //                   18   23   28  30
  const std::vector<std::string> echo = {
      "0合成ライン      K     <---  L1            L2",
      "                 Z                                                                                                      L3",
      "0合成ライン      M     <---",
  };
  // The echo only: the composite step's own lines follow it (the lines of
  // this fixture have no elements to compose).
  std::vector<std::string> listed = linesFrom("0合成ライン");
  // Taking the smaller size keeps a listing that is too short from being filled up with empty
  // lines.
  listed.resize(std::min(listed.size(), echo.size()));
  EXPECT_EQ(listed, echo);
}

// CMPS has to introduce a new name: L2 is refused even in block 0, where a GSET card may define a
// base line again.
TEST_F(DefinitionCards, CmpsErrors) {
  const std::string e1 = "ライン数が制限値を超えました。制限値 :  10";
  const std::string e4 = "要素数が制限値を超えました。制限値 :  12";
  const std::string e6 = "ライン名が重複しています。";
  const std::string e29 = "定義していないラインがあります。";
  // Twelve names of five columns fill columns 11-70, exactly the element limit, so the L1 on the
  // continuation card is the 13th.
  const std::string twelve = "L1   L2   L3   L1   L2   L3   L1   L2   L3   L1   L2   L3";
  const struct {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::string> errors;
  } cases[] = {
      {"a name that is a line", {card({{1, "CMPS "}, {6, "L2"}, {11, "L1"}})}, {e6}},
      {"an unknown component", {card({{1, "CMPS "}, {6, "K"}, {11, "L1"}, {16, "LX"}})}, {e29}},
      {"more components than maxen, once for the 13th",
       {card({{1, "CMPS "}, {6, "K"}, {11, twelve}}), card({{11, "L1"}})},
       {e4}},
      {"more lines than maxln",
       {card({{1, "CMPS "}, {6, "A"}}), card({{1, "CMPS "}, {6, "B"}}), card({{1, "CMPS "}, {6, "C"}}),
        card({{1, "CMPS "}, {6, "D"}}), card({{1, "CMPS "}, {6, "E"}}), card({{1, "CMPS "}, {6, "F"}}),
        card({{1, "CMPS "}, {6, "G"}}), card({{1, "CMPS "}, {6, "H"}})},
       {e1}},
  };
  for (const auto& c : cases) {
    runCards(c.cards);
    EXPECT_EQ(errors(), c.errors) << c.what;
  }
  // The 13th component is not kept: the payload holds 12.
  runCards({card({{1, "CMPS "}, {6, "K"}, {11, twelve}}), card({{11, "L1"}})});
  qx::CmpsWorkHeader h;
  // The string returned by stream() lives until the end of this statement, so the header has to be
  // copied out within it. The 4 steps over the code word.
  std::memcpy(&h, stream().data() + 4, sizeof h);
  EXPECT_EQ(+h.count, 12);
}

TEST_F(DefinitionCards, CmpsInALaterBlockMustComeBeforeTheBlocksAdditionalLines) {
  runCards({card({{1, "CMPS "}, {6, "K"}, {11, "L1"}}), gset("G", "3", "L1"), card({{1, "CMPS "}, {6, "M"}})},
           false, 1);
  EXPECT_EQ(errors(), std::vector<std::string>{"CMPS は同じブロックの GSET より前に入力して下さい。"});
  // K stays entered although the later card fails: an error does not take back what earlier cards
  // defined.
  EXPECT_EQ(qx::areas().kernel.lines.lineCount, 4);  // K only
  EXPECT_EQ(lineName(4), "K    ");
}

}  // namespace
