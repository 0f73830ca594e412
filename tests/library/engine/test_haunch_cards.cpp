// The haunch cards: their work stream records, checks and echoes, against
// the block's lists of lines L1-L3 and crosses C1-C5 (L4 and C6 exist but are
// not listed). The small limits give maxh2 = 3 and maxcr = 10.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "listed_names_fixture.h"
#include "steps/result_records.h"

namespace {

using qxtest::deckBytes;

// These have to agree with the small limits of the fixture, since the record sizes are computed
// from them: a wrong value would make records() read the wrong number of bytes.
constexpr int32_t kMaxh2 = 3;
constexpr int32_t kMaxcr = 10;

// A record read back from the stream: its integers and reals in order.
struct Payload {
  std::vector<int32_t> ints;
  std::vector<double> reals;
};

class HaunchCards : public qxtest::ListedNamesTest {
 protected:
  // Every record of `code` read as `ints` integers and then `reals` reals.
  static std::vector<Payload> records(int32_t code, std::size_t ints, std::size_t reals) {
    const std::string bytes = streamBytes();
    // A record is its code word, the integers and then the reals, without padding. For the change
    // points that is 6 integers and 7 reals: 4 + 24 + 56 = 84 bytes.
    const std::size_t size = 4 + 4 * ints + 8 * reals;
    std::vector<Payload> found;
    // Moves on one word at a time until the code turns up. The bound makes sure that a whole
    // record still fits before anything is copied.
    for (std::size_t n = 0; n + size <= bytes.size(); n += 4) {
      int32_t word;
      // Copied instead of read through a cast pointer, because bytes in a string carry no
      // alignment for an int32_t.
      std::memcpy(&word, bytes.data() + n, 4);
      if (word != code) continue;
      Payload p{std::vector<int32_t>(ints), std::vector<double>(reals)};
      // An empty vector's data() may be null, which memcpy must not get even for no bytes.
      if (ints != 0) std::memcpy(p.ints.data(), bytes.data() + n + 4, 4 * ints);
      if (reals != 0) std::memcpy(p.reals.data(), bytes.data() + n + 4 + 4 * ints, 8 * reals);
      found.push_back(p);
      // Together with the loop's own step of 4 this moves past the whole record, so its payload is
      // not searched for the code.
      n += size - 4;
    }
    return found;
  }
  // HANC2 as line, n, crosses and then the thicknesses and adjusting heights.
  static std::vector<Payload> changePointRecords() { return records(32, 2 + kMaxh2 + 1, 2 * kMaxh2 + 1); }
  // Keeps the lines that begin with the error mark; rfind with position 0 can only match at the
  // start of the line.
  static std::vector<std::string> errorLines() {
    std::vector<std::string> errors;
    for (const std::string& l : listing())
      if (l.rfind(" *** エラー", 0) == 0) errors.push_back(l);
    return errors;
  }
};

TEST_F(HaunchCards, SlabThicknessIsWrittenEchoedAndKeptForTheRun) {
  const RunResult r = runCards({"HANC      0.300"}, true);
  EXPECT_EQ(r.proc1, 0);
  // No integers and one real: the record is the code and the thickness.
  const std::vector<Payload> found = records(30, 0, 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_DOUBLE_EQ(found[0].reals[0], 0.3);
  EXPECT_EQ(handlerLines(), std::vector<std::string>{"0ハンチ... 舗装厚＋床版厚= 0.3000"});
  // The value is still in the engine's table after the run has ended, not only in the stream.
  EXPECT_DOUBLE_EQ(qx::areas().engine.haunch.cardThickness, 0.3);
}

// The limits differ at the edge: a rise of exactly 1.0 is already an error, while a gradient of
// exactly 10.0 passes. A name that is no line is stored as 0, and the other line of the card keeps
// its number.
TEST_F(HaunchCards, SidewalkPartsAndTheirChecks) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<int32_t> lastLines;  // first and second line of the last record
    std::vector<std::string> errors;
  };
  //          6    11   16        26        36        46
  const Case cases[] = {
      {"a part with both lines", {"HANC1L1   L2         0.2       2.0       0.5      0.35"}, {1, 2}, {}},
      {"a blank second line", {"HANC1L1              0.2"}, {1, 0}, {}},
      {"a third part is counted and still written",
       {"HANC1L1", "HANC1L2", "HANC1L3"},
       {3, 0},
       {errorLine("HANC1 のデータ数が制限値を超えています。制限値 : 2")}},
      {"a first line that is no line", {"HANC1LX   L2"}, {0, 2},
       {errorLine("始めのライン名が無いか、終りのライン名を設定していません。")}},
      {"a second line that is no line", {"HANC1L1   LX"}, {1, 0},
       {errorLine("始めのライン名が無いか、終りのライン名を設定していません。")}},
      {"a rise of 1", {"HANC1L1              1.0"}, {1, 0}, {errorLine("高さ > 1.0")}},
      {"a gradient above 10", {"HANC1L1              0.2      10.5"}, {1, 0}, {errorLine("勾配 > 10.0")}},
      {"a gradient of 10", {"HANC1L1              0.2      10.0"}, {1, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a HANC card in front, because without its record the haunch records are
    // passed over, as the last test shows.
    std::vector<std::string> cards = {"HANC      0.300"};
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    const RunResult r = runCards(cards);
    const std::vector<Payload> found = records(31, 2, 4);
    // One record per card, also for a card with an error: the third part is reported as one too
    // many and still written.
    ASSERT_EQ(found.size(), c.cards.size());
    EXPECT_EQ(found.back().ints, c.lastLines);
    EXPECT_EQ(errorLines(), c.errors);
    // Any listed error makes the first step return -1.
    EXPECT_EQ(r.proc1, c.errors.empty() ? 0 : -1);
  }
  // The cases above ran without the second argument; this run passes true because it reads the
  // echo lines.
  runCards({"HANC      0.300", "HANC1L1   L2         0.2       2.0       0.5      0.35"}, true);
  EXPECT_EQ(handlerLines().back(),
            "0          ライン L1    - L2      立ち上がり高= 0.2000   勾配=  2.0000 %   始めのラインからの離れ= 0.5000"
            "   歩道部舗装厚＋床版厚= 0.3500");
  EXPECT_EQ(records(31, 2, 4)[0].reals, (std::vector<double>{0.2, 2.0, 0.5, 0.35}));
}

// The second number of a record counts intervals, one less than the crosses: C1, C3 and C5 give 2.
// A single cross or too many change points leave this count and the crosses at 0. A line or cross
// that exists but is not listed keeps its number in the record (4 for L4, 6 for C6), while an
// unknown name becomes 0.
TEST_F(HaunchCards, ChangePointsAndTheirChecks) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<int32_t> head;  // line, n, crosses
    std::vector<std::string> errors;
  };
  //                      6    11   16   21   26   31   36   41   46
  const Case cases[] = {
      {"three change points", {"HANC2L2   C1   0.1000.020C3   0.150    0C5   0.100"}, {2, 2, 1, 3, 5, 0}, {}},
      {"no cross: a constant haunch", {"HANC2          0.080"}, {0, 0, 0, 0, 0, 0}, {}},
      {"one cross", {"HANC2L1   C2   0.080"}, {1, 0, 0, 0, 0, 0},
       {errorLine("ハンチ高一定の時はハンチ高のみ入力して下さい。")}},
      {"crosses out of order", {"HANC2L1   C3   0.100    0C1   0.100"}, {1, 1, 3, 1, 0, 0},
       {errorLine("各クロス名を入力して下さい。")}},
      {"a cross named twice", {"HANC2L1   C3   0.100    0C3   0.100"}, {1, 1, 3, 3, 0, 0},
       {errorLine("各クロス名を入力して下さい。")}},
      {"a cross that is no cross", {"HANC2L1   C1   0.100    0CX   0.100"}, {1, 1, 1, 0, 0, 0},
       {errorLine("各クロス名を入力して下さい。")}},
      {"a cross not listed", {"HANC2L1   C1   0.100    0C6   0.100"}, {1, 1, 1, 6, 0, 0},
       {errorLine("出力範囲選択したクロス名を入力して下さい。")}},
      {"a line that is no line", {"HANC2LX        0.080"}, {0, 0, 0, 0, 0, 0},
       {errorLine("定義していないラインがあります。")}},
      {"a line not listed", {"HANC2L4        0.080"}, {4, 0, 0, 0, 0, 0},
       {errorLine("出力範囲選択したライン名を入力して下さい。")}},
      {"more change points than maxh2",
       {"HANC2L1   C1   0.100    0C2   0.100    0C3   0.100    0C4   0.100    0C5   0.100"},
       {1, 0, 0, 0, 0, 0},
       {errorLine("ハンチ厚変化点数が制限値を越えています。制限値 :   3")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = {"HANC      0.300"};
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    runCards(cards);
    const std::vector<Payload> found = changePointRecords();
    // A card that fails its checks still leaves exactly one record, so the stored numbers can be
    // compared in the error cases too.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ints, c.head);
    EXPECT_EQ(errorLines(), c.errors);
  }
}

TEST_F(HaunchCards, ChangePointFieldsAndBlankTaggedCards) {
  //                  6    11   16   21   26   31
  runCards({"HANC      0.300", "HANC2L1   C1     150  200C2   .250"}, true);
  // Four decimals are implied: 150 is read as 0.015 and 200 as 0.020, while .250 stays 0.25.
  std::vector<Payload> found = changePointRecords();
  ASSERT_EQ(found.size(), 1u);
  // Two crosses make one interval. In the reals, the first four places belong to the crosses
  // (maxh2 + 1) and the last three to the intervals, so the height 0.02 stands at the fifth place.
  EXPECT_EQ(found[0].ints, (std::vector<int32_t>{1, 1, 1, 2, 0, 0}));
  // Thicknesses of the crosses, then the adjusting heights of the intervals:
  // implied decimals, a written point wins.
  EXPECT_EQ(found[0].reals, (std::vector<double>{0.015, 0.25, 0, 0, 0.02, 0, 0}));
  EXPECT_EQ(handlerLines()[2], "           L1        C1       0.015   0.020   C2       0.250   0.000            0.000"
                               "   0.000            0.000   0.000            0.000");

  // Blank-tagged cards go on at interval 5 and, past maxh2, read into the
  // last card's place: the list is too long, nothing beyond the room is
  // touched.
  //                         6    11   16   21   26   31   36   41   46   51   56   61   66   71   76
  runCards({"HANC      0.300", "HANC2L1   C1    1000    0C2    1000    0C3    1000    0C4    1000    0C5    1000",
            "              0C1    1000    0C2    1000", "              0C3    1000    0C4   -5000"},
           true);
  found = changePointRecords();
  ASSERT_EQ(found.size(), 1u);
  // The line number survives, but the interval count and all crosses are 0 once the list is too
  // long.
  EXPECT_EQ(found[0].ints, (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(errorLines(), std::vector<std::string>{errorLine("ハンチ厚変化点数が制限値を越えています。制限値 :   3")});
  const std::vector<std::string> lines = handlerLines();
  // Has to be an ASSERT, as the next check indexes the fifth line.
  ASSERT_GE(lines.size(), 5u);
  // The echo shows what the last card held, although the record has dropped it. -5000 is -0.5 and
  // prints as -.500, taking the same five characters as 0.100.
  EXPECT_EQ(lines[4], "                                      0.000   C3       0.100   0.000   C4       -.500   0.000"
                      "            0.000   0.000            0.000");
}

// Values are stored without gaps across the cards of a row. In the last case the blank third field
// ends the first card, so its 1600 is lost and the 1800 of the next card becomes the third value.
TEST_F(HaunchCards, HaunchRowsByCross) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<double> values;  // the first six of maxcr
  };
  //               6    11   16   21   26   31   36   41
  const Case cases[] = {
      {"a short row leaves the rest 0", {"HANC3L1    1000 1200"}, {0.1, 0.12, 0, 0, 0, 0}},
      {"a row of six written four and two", {"HANC3L1    1000 1200 1400 1600", "           1800 2000"},
       {0.1, 0.12, 0.14, 0.16, 0.18, 0.2}},
      {"a card is read to its first blank field", {"HANC3L1    1000 1200      1600", "           1800"},
       {0.1, 0.12, 0.18, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = {"HANC      0.300"};
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    EXPECT_EQ(runCards(cards).proc1, 0);
    const std::vector<Payload> found = records(33, 1, kMaxcr);
    // A continuation card adds to the row of the card before it and makes no record of its own.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ints[0], 1);
    for (std::size_t v = 0; v < c.values.size(); ++v) EXPECT_DOUBLE_EQ(found[0].reals[v], c.values[v]) << v;
  }
  runCards({"HANC      0.300", "HANC3LX    1000"});
  EXPECT_EQ(errorLines(), std::vector<std::string>{errorLine("定義していないラインがあります。")});
}

TEST_F(HaunchCards, ReferenceLinesWithoutEcho) {
  //                    6    11   16   21   26        36
  runCards({"HANC      0.300", "HANC4L1   L2   L3   L4       -0.020      -2.0"}, true);
  std::vector<Payload> found = records(55, 4, 2);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].ints, (std::vector<int32_t>{1, 2, 3, 4}));
  // The last field, -2.0 on the card, is divided by 100 on its way into the record, unlike the
  // gradient of HANC1, which is stored as 2.0. The -0.020 before it is stored as written.
  EXPECT_EQ(found[0].reals, (std::vector<double>{-0.02, -0.02}));
  const std::vector<std::string> lines = handlerLines();
  // One HANC line plus three lines for each of the five listed crosses: 16. An echo of the HANC4
  // card would make it 17.
  EXPECT_EQ(lines.size(), 1u + 5u * 3u);  // no echo: the HANC line and the step's lines
  // L4 is no line with elements: every cross lists the reference-line error
  // and keeps its record.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "additional data error 2"), 5);
  for (int32_t k = 1; k <= 5; ++k) {
    qx::ResultRecord r;
    // ASSERT keeps the checks below from looking at a record that was not read.
    ASSERT_TRUE(qx::readResultRecord(k, r));
    EXPECT_EQ(r.haunch, 0.0) << k;
    EXPECT_EQ(r.girderTop, 0.0) << k;
  }
  EXPECT_EQ(qx::areas().engine.haunch.lineFlag(1), 1);
  EXPECT_EQ(qx::areas().engine.haunch.crossFlag(1), 0);
  // The second line name is left blank here: all four are required.
  runCards({"HANC      0.300", "HANC4L1        L3   L4"});
  EXPECT_EQ(errorLines(), std::vector<std::string>{errorLine("各ライン名、クロス名を入力して下さい。")});
}

// All four kinds of card are given without HANC in front. Their data is ignored without an error:
// both steps return 0, the haunch flag stays 0 and no box appears.
TEST_F(HaunchCards, HaunchRecordsWithoutAHancRecordArePassedOver) {
  const RunResult r = runCards({"HANC2L1        0.080", "HANC3L2    1000", "HANC1L1", "HANC4L1   L2   L3   L4"});
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  EXPECT_EQ(qx::areas().engine.haunch.haunchFlag, 0);
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
