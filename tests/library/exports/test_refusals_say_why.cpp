// Every refusal of a data file says why: READFILE never returns -1 without a
// message box. Before, the IP method refused without a word a split angle
// whose sections did not make up the IP's angle (a section changed, or an IP
// moved so that the IP turned by another angle), a split angle with two
// sections left open, and a curve whose tangents ran parallel (a line
// turning back at its IP); the GUI then showed nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/file_bytes.h"

namespace {

constexpr const char* kIpFixture = QX_TEST_DATA "/ip_fitting_road.qxa";

class RefusalsSayWhy : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  // Reads `text` as a data file.
  static int32_t readText(const std::string& text) {
    const std::string file = std::string(std::getenv("TMPDIR")) + "/refusal.qxa";
    qxtest::writeBytes(file, text);
    return READFILE(file.c_str());
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

// The fixture with one card changed.
std::string changed(const std::string& card, const std::string& into) {
  std::string text = qxtest::fileBytes(kIpFixture);
  const std::size_t at = text.find(card);
  EXPECT_NE(at, std::string::npos) << card;
  if (at != std::string::npos) text.replace(at, card.size(), into);
  return text;
}

// A line of three IPs with a circle of 300 at the second, the third at (x3, y3).
std::string threeIps(const char* x3, const char* y3) {
  using qxtest::trimmedCard;
  std::string text = "CONT QUIMBLEX\r\nTITL     1THREE IPS\r\nLIIP L\r\n";
  for (const std::string& card : {trimmedCard({{1, "LIIP1A"}, {11, "0."}, {26, "0."}}),
                                  trimmedCard({{1, "LIIP1B"}, {11, "100."}, {26, "0."}}),
                                  trimmedCard({{1, "LIIP2"}, {11, "300."}}),
                                  trimmedCard({{1, "LIIP1C"}, {11, x3}, {26, y3}}), std::string("END")})
    text += card + "\r\n";
  return text;
}

TEST_F(RefusalsSayWhy, IpLinesThatCannotBeBuiltSayWhy) {
  // ip_fitting_road: IP2 turns by 30 degrees (from (300, 0) to (473.2, 100)),
  // split into three sections of 10 degrees by its LIIP3 cards.
  const char* kFirstSplit = "LIIP3     300.           100.           10.       10.";
  const char* kSecondIp = "LIIP1IP2  300.           0.";
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"a first section of 20 degrees", changed(kFirstSplit, "LIIP3     300.           100.           20.       10."),
       "複合曲線の交角の和がIPの交角と合いません。"},
      {"IP2 moved so that it turns by another angle", changed(kSecondIp, "LIIP1IP2  400.           0."),
       "複合曲線の交角の和がIPの交角と合いません。"},
      {"two sections left open", changed(kFirstSplit, "LIIP3     300.           100."),
       "複合曲線の交角を決定する条件が足りません。"},
      {"a line turning back at its IP", threeIps("0.", "0."), "方向角が同じで交点が求まりません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(readText(c.text), -1);
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
  }
  // Within what the IP turns by, and with a line that goes on, they are taken.
  boxes_.clear();
  EXPECT_EQ(readText(changed(kFirstSplit, "LIIP3     300.           100.           10.")), 0);
  EXPECT_EQ(readText(threeIps("200.", "100.")), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{});
}

// Numbers the field may be changed to, in as many columns: twice, minus, zero,
// half, plus 100, ten times and a thousandth more than the value, the field
// left blank, and 1e15.
std::vector<std::string> changedNumbers(const std::string& field) {
  const double v = std::atof(field.c_str());
  const bool integer = field.find_first_of(".Ee") == std::string::npos;
  std::vector<std::string> numbers = {std::string(field.size(), ' ')};
  for (double w : {2 * v, -v, 0.0, v / 2, v + 100, 10 * v, v + 0.001, 1e15}) {
    if (w == v) continue;
    char text[32];
    if (integer)
      std::snprintf(text, sizeof text, "%*lld", int(field.size()), static_cast<long long>(w));
    else
      std::snprintf(text, sizeof text, "%-*.6G", int(field.size()), w);
    std::string number = text;
    // A real without a point takes one in its first blank column.
    const std::size_t blank = number.find(' ');
    if (!integer && number.find_first_of(".E") == std::string::npos) {
      if (blank == std::string::npos) continue;
      number[blank] = '.';
    }
    if (number.size() == field.size()) numbers.push_back(number);
  }
  return numbers;
}

// Each number on each card of the IP fixture changed in turn: the file reads,
// or its refusal shows why.
TEST_F(RefusalsSayWhy, NoChangedNumberOfTheIpFixtureIsRefusedWithoutAWord) {
  const std::string text = qxtest::fileBytes(kIpFixture);
  int32_t reads = 0;
  for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string card = text.substr(start, end - start);
    if (!card.empty() && card.back() == '\r') card.pop_back();
    if (card.empty() || card[0] == '%') continue;
    // Fields after the tag: runs of characters other than blanks that hold a digit.
    for (std::size_t from = 5; from < card.size();) {
      if (card[from] == ' ') {
        ++from;
        continue;
      }
      const std::size_t to = std::min(card.find(' ', from), card.size());
      const std::string field = card.substr(from, to - from);
      if (field.find_first_of("0123456789") != std::string::npos &&
          field.find_first_not_of("0123456789.+-E") == std::string::npos) {
        for (const std::string& number : changedNumbers(field)) {
          std::string changedText = text;
          changedText.replace(start + from, field.size(), number);
          boxes_.clear();
          ++reads;
          if (readText(changedText) != 0)
            EXPECT_FALSE(boxes_.shown().empty()) << card.substr(0, from) + number + card.substr(to);
        }
      }
      from = to;
    }
  }
  EXPECT_GT(reads, 50);
}

// A line placed by a LINIC card where no point of it or of its base line can
// be found: the refusal names the element number that finds none. Before,
// READFILE refused a line without element cards (a single point, which has
// no direction to turn), placed by any method, without a word.
TEST_F(RefusalsSayWhy, LinePlacementsThatFindNoPointSayWhy) {
  using qxtest::trimmedCard;
  // LINIC columns: 6 base line, 11 method, 16 number, 21 value 1, 36 value 2,
  // 51 angle, 66 element of the placed line, 71 its distance.
  auto deck = [](std::initializer_list<std::string> cards) {
    std::string text = "CONT\r\nTITL     1\r\n"
                       "LINI B    0.             0.             0.\r\n"
                       "LINI1     100.           0.\r\n"
                       "STAL B       0    0        0.  100\r\n";
    for (const std::string& card : cards) text += card + "\r\n";
    return text + "END\r\n";
  };
  const std::string onePoint = "LINI C    1.0            1.0";
  const std::string straight = "LINI C    1.0            1.0\r\nLINI1     11.            1.";
  const char* const kNoElement = "指定要素番号に該当する要素がありません。";
  const char* const kNoPoint = "正しいパラメータを入力して下さい。";
  // Transitions from a straight into R 300, of 75 m.
  const std::string kCubic = "LINI1CUB                                0.        300.      75.       75.";
  const std::string kSine = "LINI1SIN                                0.        300.      75.       75.";
  const std::string kIntegrated = "LINI1CLT                                0.        300.      150.      75.";
  const struct {
    const char* what;
    std::string text;
    const char* message;  // nullptr: taken
  } cases[] = {
      // The committed seed of the campaign: its columns as they stand.
      {"a one-point line placed by coordinates",
       "CONT\r\nLINI C    1.0            1.0\r\n"
       "LINIC         1    00.0            0.0            1.0                00.0\r\nEND\r\n",
       kNoElement},
      {"a one-point line placed by coordinates at its element 0",
       deck({onePoint, trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "0"}})}), kNoElement},
      {"a one-point line placed on a point of a line",
       deck({onePoint, trimmedCard({{1, "LINIC"}, {6, "B"}, {15, "2"}, {20, "1"}, {21, "50."}, {70, "0"}})}),
       kNoElement},
      {"a one-point line placed on a station",
       deck({onePoint, trimmedCard({{1, "LINIC"}, {6, "B"}, {15, "3"}, {20, "0"}, {21, "50."}, {70, "0"}})}),
       kNoElement},
      {"a one-point line placed at its element 1",
       deck({onePoint, trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "1"}})}), kNoElement},
      // A transition asked for a point at a distance its curve does not
      // reach: the placed line's point, the base line's point.
      {"a cubic placed by a point far before its start",
       deck({onePoint, kCubic,
             trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "1"}, {71, "-1000000."}})}),
       kNoPoint},
      {"a line placed on a point far beyond the end of a sine transition",
       deck({"LINI D    0.             0.", kSine,
             "LINI E    0.             0.", "LINI1     10.            0.",
             trimmedCard({{1, "LINIC"}, {6, "D"}, {15, "2"}, {20, "1"}, {21, "1000000."}, {70, "0"}})}),
       kNoPoint},
      // An integrated clothoid (CLT) asked for a point a thousand kilometres
      // past its end: its walk gives up where the clothoid has wound far
      // beyond its series. Before, the walk integrated each of its 100,000
      // steps, for more than a minute, before it found none.
      {"an integrated clothoid placed by a point far beyond its end",
       deck({onePoint, kIntegrated,
             trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "1"}, {71, "1000000."}})}),
       kNoPoint},
      // Its siblings that are taken: a line of one element, placed at its
      // start, beyond its end, on a point of a line beyond that line's end and
      // on a station beyond it.
      {"a straight placed by coordinates",
       deck({straight, trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "0"}})}), nullptr},
      {"a straight placed by a point beyond its end",
       deck({straight, trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "1"}, {71, "500."}})}),
       nullptr},
      {"a straight placed beyond the end of its base line",
       deck({straight, trimmedCard({{1, "LINIC"}, {6, "B"}, {15, "2"}, {20, "1"}, {21, "500."}, {70, "0"}})}),
       nullptr},
      {"a straight placed on a station beyond its base line",
       deck({straight, trimmedCard({{1, "LINIC"}, {6, "B"}, {15, "3"}, {20, "9"}, {21, "50."}, {70, "0"}})}),
       nullptr},
      {"an integrated clothoid placed by a point beyond its end",
       deck({onePoint, kIntegrated,
             trimmedCard({{1, "LINIC"}, {15, "1"}, {21, "5."}, {36, "5."}, {70, "1"}, {71, "100."}})}),
       nullptr},
  };
  // In both programs: the bridge-length program reads these cards alike.
  for (const char* program : {"1", "2"}) {
    SCOPED_TRACE(std::string("program mode ") + program);
    TERMDLL();
    ::setenv("QUIMBLEX_PROGRAM_MODE", program, 1);
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      boxes_.clear();
      EXPECT_EQ(readText(c.text), c.message ? -1 : 0);
      EXPECT_EQ(shown(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
  }
  ::unsetenv("QUIMBLEX_PROGRAM_MODE");
}


}  // namespace
