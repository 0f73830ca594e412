// Every numeric field of every card kind, in the alignment and the
// bridge-length program and in a spare calculation, holding a value beyond
// the reach of a line's points (1e15 and more): the data file is refused
// with the parameter message and the data set stays as it was. Before, a
// station line's interval, the pier cards, the bridge-length input, the
// cross-slope corrections, the haunch and leveling-concrete cards, the
// grades of a vertical alignment, a line's start direction and the base
// angle of a placed line took such values, and so did every card of a
// spare calculation: the plan plot failed or the lists showed asterisks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/text_lines.h"

namespace {

constexpr const char* kParameterMessage = "正しいパラメータを入力して下さい。";

struct CardDataSet {
  std::string path;
  bool cardsOnly = false;  // lines to be made 80-column cards with an END card after them
};

std::string seed(const char* name) { return std::string(QX_TEST_DATA "/../fuzz/seeds/") + name; }
std::string start(const char* name) { return std::string(QX_TEST_DATA "/../fuzz/start/") + name; }
std::string data(const char* name) { return std::string(QX_TEST_DATA "/") + name; }

std::string fileOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool numberByte(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e'; }

// A number as a card writes it: the blank-separated run of number bytes in
// columns `begin` to `end` (0-based, end excluded), with a digit in it.
struct NumberField {
  std::size_t begin, end;
};

// The numbers of a card's columns 6-80.
std::vector<NumberField> numberFields(const std::string& card) {
  std::vector<NumberField> fields;
  const std::size_t last = std::min<std::size_t>(card.size(), 80);
  for (std::size_t k = 5; k < last;) {
    if (card[k] == ' ') {
      ++k;
      continue;
    }
    std::size_t end = k;
    bool digit = false, number = true;
    while (end < last && card[end] != ' ') {
      digit = digit || (card[end] >= '0' && card[end] <= '9');
      number = number && numberByte(card[end]);
      ++end;
    }
    if (digit && number) {
      // Reals written without a blank between them ("0.1000.120") stand in
      // fields of five columns.
      if (std::count(card.begin() + long(k), card.begin() + long(end), '.') > 1 && k % 5 == 0) {
        for (std::size_t cell = k; cell < end; cell += 5) fields.push_back({cell, std::min(cell + 5, end)});
      } else {
        fields.push_back({k, end});
      }
    }
    k = end;
  }
  return fields;
}

// The cards' fields begin in the columns of a five-column grid (6, 11, 16,
// ...), numbers right-aligned to a field's end or left-aligned to its start.
constexpr std::size_t kGrid = 5;

// The card with `value` written over the number and the blanks beside it in
// the number's cell of the grid: right-aligned to the number's end, or else
// left-aligned to its start; empty where neither has room (a field too
// narrow for the value).
std::string withValue(const std::string& card, const NumberField& field, const std::string& value) {
  std::string padded = card;
  padded.resize(std::max<std::size_t>(padded.size(), 80), ' ');
  const std::size_t cellStart = (field.end - 1) / kGrid * kGrid;
  std::size_t from = field.begin;
  while (from > cellStart && padded[from - 1] == ' ' && field.end - from < value.size()) --from;
  if (field.end - from >= value.size()) {
    padded.replace(from, field.end - from, std::string(field.end - from - value.size(), ' ') + value);
    return padded;
  }
  // An integer is right-aligned in its field.
  if (std::find(card.begin() + long(field.begin), card.begin() + long(field.end), '.') ==
      card.begin() + long(field.end))
    return {};
  const std::size_t cellEnd = (field.begin / kGrid + 1) * kGrid;
  std::size_t to = field.end;
  while (to < cellEnd && to < 80 && padded[to] == ' ' && to - field.begin < value.size()) ++to;
  if (to - field.begin < value.size()) return {};
  padded.replace(field.begin, to - field.begin, value + std::string(to - field.begin - value.size(), ' '));
  return padded;
}

// Numbers of the cards that are no numeric field: the block name of BRIG
// (columns 6-10, A5), a pattern card's text (PATN), the flag word of a
// section view card (@CSV columns 41-50, hexadecimal digits) and the columns
// of a coordinate table's first card that its handler does not read (@LTB0
// after column 35).
struct TextField {
  const char* kind;
  std::size_t column;  // the first column of the field, 1-based
  std::size_t width;
};
constexpr TextField kTextFields[] = {{"BRIG", 6, 5}, {"PATN", 6, 75}, {"@CSV", 41, 10}, {"@LTB0", 36, 45}};

bool textField(const std::string& kind, const NumberField& field) {
  for (const TextField& t : kTextFields)
    if (kind == t.kind && field.begin + 1 >= t.column && field.end <= t.column - 1 + t.width) return true;
  return false;
}

class CardFieldsBeyondReach : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    if (bridgeLength()) ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  virtual bool bridgeLength() const { return false; }

  static int32_t readLines(const std::vector<std::string>& lines) {
    const std::string file = std::string(std::getenv("TMPDIR")) + "/card_fields_beyond_reach.qxa";
    qxtest::writeBytes(file, fileOf(lines));
    return READFILE(file.c_str());
  }

  // Calls start(lines) for each data set, then visit(lines, at, field,
  // kind) for every number of the first card of each kind in it (a kind met
  // before in an earlier data set is not walked again).
  template <class Start, class Visit>
  static void eachField(const std::vector<CardDataSet>& sets, Start start, Visit visit) {
    std::set<std::string> seen;
    for (const CardDataSet& set : sets) {
      SCOPED_TRACE(set.path);
      std::vector<std::string> lines = qxtest::textLines(qxtest::fileBytes(set.path));
      if (set.cardsOnly) {
        for (std::string& line : lines) line.resize(80, ' ');
        lines.push_back("END");
      }
      start(lines);
      for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& card = lines[at];
        if (card.empty() || card[0] == '%' || card.rfind("FRMT", 0) == 0) continue;
        const std::string kind = card.substr(0, std::min<std::size_t>(card.find(' '), 5));
        if (kind.empty() || !seen.insert(kind).second) continue;
        for (const NumberField& field : numberFields(card))
          if (!textField(kind, field)) visit(lines, at, field, kind);
      }
    }
  }

  // The data set with the number set to the value; false where its field
  // has no room for it.
  static bool changedTo(const std::vector<std::string>& lines, std::size_t at, const NumberField& field,
                        const std::string& value, std::vector<std::string>& variant) {
    const std::string changed = withValue(lines[at], field, value);
    if (changed.empty()) return false;
    variant = lines;
    variant[at] = changed;
    return true;
  }

  // Every number at +-1e15, 1e99 and 1e300, where its field has room for
  // the value: refused with the parameter message, the data set as it was.
  // Returns the kinds of which a field was walked.
  std::set<std::string> walk(const std::vector<CardDataSet>& sets) {
    std::set<std::string> walked;
    std::vector<std::string> before;
    const auto start = [&](const std::vector<std::string>& lines) {
      boxes_.clear();
      EXPECT_EQ(readLines(lines), 0);
      EXPECT_EQ(boxes_.shown().size(), 0u);
      before = storeCards();
    };
    const auto visit = [&](const std::vector<std::string>& lines, std::size_t at, const NumberField& field,
                           const std::string& kind) {
      for (const std::string value : {"1.E15", "-1.E15", "1.E99", "1.E300"}) {
        std::vector<std::string> variant;
        if (!changedTo(lines, at, field, value, variant)) continue;  // a field too narrow for the value
        walked.insert(kind);
        boxes_.clear();
        const int32_t result = readLines(variant);
        EXPECT_EQ(result, -1) << variant[at];
        EXPECT_FALSE(boxes_.shown().empty()) << variant[at];
        if (!boxes_.shown().empty()) EXPECT_EQ(boxes_.shown().front().utf8(), kParameterMessage) << variant[at];
        if (result == 0) EXPECT_EQ(readLines(lines), 0);
        else EXPECT_EQ(storeCards(), before) << variant[at];
      }
    };
    eachField(sets, start, visit);
    return walked;
  }

  // Every number just within reach (+-9.E14): taken, or refused with a
  // word; a data set that is taken gives its plan plot and its listing.
  void walkWithin(const std::vector<CardDataSet>& sets) {
    const std::string dir = std::getenv("TMPDIR");
    const auto visit = [&](const std::vector<std::string>& lines, std::size_t at, const NumberField& field,
                           const std::string&) {
      for (const std::string value : {"9.E14", "-9.E14"}) {
        std::vector<std::string> variant;
        if (!changedTo(lines, at, field, value, variant)) continue;
        boxes_.clear();
        if (readLines(variant) != 0) {
          EXPECT_FALSE(boxes_.shown().empty()) << variant[at];
          continue;
        }
        EXPECT_EQ(boxes_.shown().size(), 0u) << variant[at];
        int32_t sign = 1, switches = 1 | 0x30, rows = 0, every = 0;
        double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
        EXPECT_EQ(WRITEFILELIP((dir + "/within.lip").c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax,
                               &twip, &switches),
                  0)
            << variant[at];
        EXPECT_EQ(WRITEFILELIST((dir + "/within.lst").c_str(), &rows, &every), 0) << variant[at];
      }
    };
    eachField(sets, [](const std::vector<std::string>&) {}, visit);
  }
};

class CardFieldsBeyondReachBridgeLength : public CardFieldsBeyondReach {
 protected:
  bool bridgeLength() const override { return true; }
};

TEST_F(CardFieldsBeyondReach, EveryFieldOfEveryCardIsRefused) {
  const std::vector<CardDataSet> sets = {
      {data("leveling_road.qxa")},
      {data("haunch_road.qxa")},
      {start("pier_steps.qxa")},
      {seed("alignment/piers-by-stations-spans-and-points.qxa")},
      {seed("alignment/pier-correction-type-4-on-one-length.qxa")},
      {seed("alignment/heights-cross-slope-corrections.qxa")},
      {seed("alignment/heights-grade-corrections.qxa")},
      {seed("alignment/correction-line-on-the-curve.qxa")},
      {seed("alignment/station-break-kind-0-with-ranges.qxa")},
      {seed("alignment/trn-cub-widening-1-crossed.qxa")},
      {data("dxf_road.qxa")},
      {start("skeleton_lines_crosses_and_bends.qxa")},
      {start("haunch_under_transformation.qxa")},
      {data("box_girder_blocks.qxa")},
      {data("ip_fitting_road.qxa")},
      {data("girder_crosses.qxa")},
      {start("leveling_concrete_with_camber.qxa")},
      {seed("alignment/haunch-over-two-groups-listed.qxa")},
      {data("pattern_road.qxa")},
      {start("crossing_point_lists.qxa")},
      {start("coordinate_table.qxa")},
      {start("section_view_block.qxa")},
      {seed("alignment/heights-cross-slope-corrections-listed.qxa")},
      {seed("alignment/a87ef38337a85e885d4e6952cc0441c7d76dcdf6")},
  };
  const std::set<std::string> walked = walk(sets);
  walkWithin(sets);
  // The kinds of every card of the data sets were walked, among them those
  // that took such values before.
  for (const char* kind : {"CONT",  "LINI",  "LINI1", "LINIC", "STAL",  "STAL0", "STAL1", "VGRD",  "VGRD1", "VGRD4",
                           "CGRD",  "CGRD1", "CGRDL", "CGRDR", "CGRDN", "PIER",  "PIER1", "PIER2", "PIER3", "PRIN1",
                           "HANC",  "HANC2", "HANC3", "AVRC",  "AVRC0", "AVRC1", "AVRC2", "LIND1", "LIND2", "GSET",
                           "CSET",  "CHAN1", "CORR",  "LIIP1", "LIIP2", "LIIP3", "SKLTB", "LPRT1", "XPRT1", "@LTB0",
                           "@LTB2", "@CTB2", "@CSV"})
    EXPECT_TRUE(walked.count(kind)) << kind;
}

// An integer field (a type, a count, a group or element number) that holds
// a real within reach: the data file is refused with the card's own message
// first, as it was before the reach was held, the parameter message after
// it; the same field beyond reach gives the parameter message first. The
// messages are those of the main before the reach rule (d2b2302), which the
// same changes of every integer field of the test data, the samples and the
// alignment seeds give alike. Since the rule, each gave the parameter
// message first.
TEST_F(CardFieldsBeyondReach, ARealInAnIntegerFieldKeepsTheCardsOwnMessage) {
  struct Case {
    std::string file;
    std::size_t line;  // 1-based
    std::string card;  // "@" stands for the value, five columns
    const char* message;
  };
  const Case cases[] = {
      {data("view_tools.qxa"), 14, "CSET K1   @               MAIN", "正しいクロス設定タイプ(1～11,21～27)を入力して下さい。"},
      {data("girder_crosses.qxa"), 27, "CSET X7A      7C50  C350      MAIN                          @",
       "設定タイプ 7,8,9 で N < 1 , N = 1 か入力ミスです。"},
      {data("box_girder_blocks.qxa"), 14, "GSET W1L  @MAIN                             6.",
       "各ライン名、クロス名を入力して下さい。"},
      {data("girder_crosses.qxa"), 41, "GSET GW      10MAIN G1   MAIN C50  C350                     @",
       "設定タイプ 8,10,13,15 で N < 1 , N = 1 か入力ミスです。"},
      {data("girder_crosses.qxa"), 48, "GSET G14  @                                                 3",
       "正しい追加ライン設定タイプ(1～15)を入力して下さい。"},
      {data("girder_crosses.qxa"), 53, "GSET GB   @MAIN G1        C50  C150", "折れ桁の要素の範囲を入力して下さい。"},
      {data("girder_crosses.qxa"), 54, "GSET1@         0    0    0", "設定するラインの要素番号を入力して下さい。"},
      {data("heights_groups.qxa"), 65, "CGRD G1       0G2       0         0@",
       "正しい横断データグループ番号を入力して下さい。1～10"},
      {data("vertical_lines.qxa"), 37, "STAL L11  @    0        0.   20", "測線数が制限値を超えました。制限値 :  10"},
      {data("vertical_lines.qxa"), 37, "STAL L11      0@        0.   20", "測線数が制限値を超えました。制限値 :  10"},
      // LIND2 cards of one widening line on two base lines.
      {seed("alignment/trn-clo-widening-1-crossed.qxa"), 16, "LIND2MAIN  2       010.       1.        @",
       "同じ組の LIND1,LIND2 の基準ラインは同じにして下さい。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = qxtest::textLines(qxtest::fileBytes(c.file));
    ASSERT_LT(c.line - 1, lines.size()) << c.file;
    // The second LIND2 card of the seed's W3 on a line of its own.
    if (c.file.ends_with("trn-clo-widening-1-crossed.qxa")) lines[c.line] = "LIND2G1    3       020.       3.            1";
    for (const std::string value : {"9.E14", "-9.E4", "1.E15", "1.E99"}) {
      const bool beyond = value.starts_with("1.E");
      std::string card = c.card;
      card.replace(card.find('@'), 1, std::string(5 - value.size(), ' ') + value);
      SCOPED_TRACE(card);
      std::vector<std::string> variant = lines;
      variant[c.line - 1] = card;
      boxes_.clear();
      EXPECT_EQ(readLines(variant), -1);
      ASSERT_FALSE(boxes_.shown().empty());
      EXPECT_EQ(boxes_.shown().front().utf8(), beyond ? std::string(kParameterMessage) : std::string(c.message));
    }
  }
}

TEST_F(CardFieldsBeyondReach, EveryFieldOfASpareCalculationIsRefused) {
  const std::vector<CardDataSet> sets = {{seed("alignment/spare-calculation-points-at-lengths.qxa")},
                                         {seed("alignment/spare-calculation-lengths-of-points.qxa")}};
  const std::set<std::string> walked = walk(sets);
  walkWithin(sets);
  for (const char* kind : {"LINI", "LINI1"}) EXPECT_TRUE(walked.count(kind)) << kind;
}

TEST_F(CardFieldsBeyondReachBridgeLength, EveryFieldOfEveryCardIsRefused) {
  const std::vector<CardDataSet> sets = {
      {start("bridge_length.qxa")},
      {start("bridge_length_block.qxa")},
      {data("bridge_length_road.qxa")},
      {seed("bridge_length/bridge-line-lists.cards"), true},
  };
  const std::set<std::string> walked = walk(sets);
  walkWithin(sets);
  for (const char* kind : {"LINI", "LINI1", "STAL", "$CROS", "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5",
                           "$CRO6"})
    EXPECT_TRUE(walked.count(kind)) << kind;
}

}  // namespace

