// Pattern instances through GETPATTERN and PUTPATTERN: the stored item, what
// comes back, replacing, deleting and expanding, and the refusals of names
// and generated cards that could leave the template folder or break the data
// set (the store unchanged). The recalculation stands in as succeeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "qx420.h"
#include "base/cp932.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/guarded_bytes.h"

namespace {

const std::vector<std::string> kBase = {"CONT", "TITL     1", "LINI L1", "LINI1          10.", "END"};
// The cards of the base as a change leaves them: the END item ends the store file.
const std::vector<std::string> kBaseCards(kBase.begin(), kBase.end() - 1);

struct Pattern {
  std::string file = "bridge.ptn";
  std::size_t fileRoom = 1024;  // the template file argument's bytes, the name blank-padded
  std::vector<int32_t> types, flags;
  std::string names;
  std::vector<double> values;
  std::vector<std::string> lines;

  Pattern& add(int32_t type, int32_t flag, const std::string& name, double value = 0.0) {
    types.push_back(type);
    flags.push_back(flag);
    names += (name + "     ").substr(0, 5);
    values.push_back(value);
    return *this;
  }
  Pattern& line(const std::string& card) {
    lines.push_back((card + std::string(80, ' ')).substr(0, 80));
    return *this;
  }
  int32_t put(int32_t change = 0) const {
    // Nothing follows the argument's room: a read beyond it stops the test.
    qxtest::GuardedBytes fileBytes(fileRoom);
    std::memset(fileBytes.data(), ' ', fileRoom);
    std::memcpy(fileBytes.data(), file.data(), std::min(file.size(), fileRoom));
    std::string text;
    for (const std::string& l : lines) text += l;
    const int32_t count = int32_t(types.size()), lineCount = int32_t(lines.size());
    return PUTPATTERN(&change, fileBytes.data(), &count, types.data(), flags.data(), names.data(), values.data(),
                      &lineCount, text.data());
  }
};

// Defines P1 from L1: four parameters and the cards of line P1.
Pattern linePattern() {
  Pattern p;
  p.add(1, 1, "P1").add(1, 0, "L1").add(-1, 0, "", 1.5).add(-2, 0, "", 12.9);
  p.line("LINI P1").line("LINI1          20.");
  return p;
}

struct Read {
  int32_t result = 0, count = -1, lineCount = -1;
  std::string file = std::string(1024, '#');
  std::vector<int32_t> types = std::vector<int32_t>(8, 99), flags = std::vector<int32_t>(8, 99);
  std::string names = std::string(40, '#');
  std::vector<double> values = std::vector<double>(8, -1);
  std::string lines = std::string(8 * 80, '#');
};

Read get(const char* name, int32_t kind = 1, int32_t maxParameters = 8, int32_t maxLines = 8) {
  Read r;
  r.result = GETPATTERN(name, &kind, &maxParameters, &maxLines, r.file.data(), &r.count, r.types.data(),
                        r.flags.data(), r.names.data(), r.values.data(), &r.lineCount, r.lines.data());
  return r;
}

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

class PatternsThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    loadStore(kBase);
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

TEST_F(PatternsThroughExports, TheStoredItemAndWhatComesBack) {
  Pattern p = linePattern();
  p.add(-2, 0, "", -3.7);
  ASSERT_EQ(p.put(), 0);
  const std::vector<std::string> cards = storeCards();
  const std::vector<std::string> expected = {
      "PATN          2     bridge.ptn",
      "PATN1     LINESP1             LINE L1             REAL 1.5",
      "PATN1     INT     12          INT     -3",
      "LINI P1",
      "LINI1          20.",
  };
  ASSERT_EQ(cards.size(), kBaseCards.size() + expected.size());
  EXPECT_EQ(std::vector<std::string>(cards.begin() + 4, cards.begin() + 9), expected);

  Read r = get("P1   ");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(trimmed(r.file), "bridge.ptn");
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(std::vector<int32_t>(r.types.begin(), r.types.begin() + 5), (std::vector<int32_t>{1, 1, -1, -2, -2}));
  EXPECT_EQ(std::vector<int32_t>(r.flags.begin(), r.flags.begin() + 5), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  EXPECT_EQ(r.names.substr(0, 10), "P1   L1   ");
  EXPECT_EQ(r.values[2], 1.5);
  EXPECT_EQ(r.values[3], 12.0);
  EXPECT_EQ(r.values[4], -3.0);
  EXPECT_EQ(r.lineCount, 2);
  EXPECT_EQ(trimmed(r.lines.substr(80, 80)), "LINI1          20.");

  r = get("P1   ", 1, 2, 1);
  EXPECT_EQ(r.result, -3);
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(r.lineCount, 2);
  r = get("P1   ", 1, 2, 8);
  EXPECT_EQ(r.result, -2);
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(r.types[2], 99);
  // No pattern item defines the name: every argument stays as it was.
  const Read untouched;
  for (const char* name : {"L1   ", "ZZ   "}) {
    SCOPED_TRACE(name);
    const Read miss = get(name);
    EXPECT_EQ(miss.result, -1);
    EXPECT_EQ(miss.count, untouched.count);
    EXPECT_EQ(miss.lineCount, untouched.lineCount);
    EXPECT_EQ(miss.file, untouched.file);
    EXPECT_EQ(miss.types, untouched.types);
    EXPECT_EQ(miss.flags, untouched.flags);
    EXPECT_EQ(miss.names, untouched.names);
    EXPECT_EQ(miss.values, untouched.values);
    EXPECT_EQ(miss.lines, untouched.lines);
  }
  EXPECT_EQ(messages(), std::vector<std::string>{"getpatternでプログラムエラー発生。"});
}

TEST_F(PatternsThroughExports, ReplacingDeletingAndExpanding) {
  ASSERT_EQ(linePattern().put(), 0);
  Pattern changed = linePattern();
  changed.file = qx::cp932("表.ptn");
  changed.lines[1] = (std::string("LINI1          30.") + std::string(80, ' ')).substr(0, 80);
  ASSERT_EQ(changed.put(), 0);
  std::vector<std::string> cards = storeCards();
  EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](const std::string& c) { return c.starts_with("PATN "); }), 1);
  EXPECT_EQ(std::count(cards.begin(), cards.end(), "LINI1          30."), 1);
  EXPECT_EQ(qx::utf8FromCp932(trimmed(get("P1   ").file)), "表.ptn");

  // An instance that defines P1 alone would replace only part of one that defines P1 and P2.
  Pattern wider = linePattern();
  wider.add(1, 1, "P2");
  ASSERT_EQ(wider.put(), 0);
  ASSERT_EQ(linePattern().put(), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"複数同時設定データの一部を置換しようとしています。"});

  ASSERT_EQ(wider.put(1), 0);
  EXPECT_EQ(storeCards(), kBaseCards);

  ASSERT_EQ(linePattern().put(2), 0);
  cards = storeCards();
  EXPECT_EQ(cards, (std::vector<std::string>{"CONT", "TITL     1", "LINI L1", "LINI1          10.", "LINI P1",
                                              "LINI1          20."}));
  boxes_.clear();
  EXPECT_EQ(get("P1   ").result, -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"getpatternでプログラムエラー発生。"});
}

TEST_F(PatternsThroughExports, RefusalsLeaveTheStoreAsItWas) {
  ASSERT_EQ(linePattern().put(), 0);
  const std::vector<std::string> before = storeCards();
  const std::string badName = "テンプレートファイル名が正しくありません。";
  const std::string badCards = "パターンから生成したカードが正しくありません。";
  const std::string badParameters = "パターンのパラメータが正しくありません。";
  const std::string badParameter = "正しいパラメータを入力して下さい。";
  struct Refusal {
    const char* what;
    Pattern pattern;
    int32_t change;
    std::string message;
  };
  const auto with = [](auto edit) {
    Pattern p = linePattern();
    edit(p);
    return p;
  };
  const std::vector<Refusal> refusals = {
      {"a parent folder", with([](Pattern& p) { p.file = "..\\x.ptn"; }), 0, badName},
      {"an absolute path", with([](Pattern& p) { p.file = "/p.ptn"; }), 0, badName},
      {"a sub-folder", with([](Pattern& p) { p.file = "a/b.ptn"; }), 0, badName},
      {"a drive", with([](Pattern& p) { p.file = "c:p.ptn"; }), 0, badName},
      {"the folder itself", with([](Pattern& p) { p.file = ".."; }), 0, badName},
      {"no name", with([](Pattern& p) { p.file = ""; }), 2, badName},
      {"a name too long", with([](Pattern& p) { p.file = std::string(61, 'a'); }), 0, badName},
      {"a control byte", with([](Pattern& p) { p.file = "a\tb.ptn"; }), 0, badName},
      {"an END card", with([](Pattern& p) { p.line("END"); }), 0, badCards},
      {"a BRIG card", with([](Pattern& p) { p.line("BRIG 00001"); }), 2, badCards},
      {"a YOBI card", with([](Pattern& p) { p.line("YOBI     2"); }), 0, badCards},
      {"an attribute line", with([](Pattern& p) { p.line("%END"); }), 0, badCards},
      {"an unknown tag", with([](Pattern& p) { p.line("QQQQQ"); }), 0, badCards},
      {"a line end inside a card", with([](Pattern& p) { p.lines[1][30] = '\n'; }), 0, badCards},
      {"an integer too big", with([](Pattern& p) { p.values[3] = 100000.0; }), 0, badParameters},
      // Real and integer parameters beyond reach, as every real a PUT takes.
      {"a real that is no number",
       with([](Pattern& p) { p.values[2] = std::numeric_limits<double>::quiet_NaN(); }), 0, badParameter},
      {"a real of 1e15", with([](Pattern& p) { p.values[2] = 1e15; }), 0, badParameter},
      {"an integer of -1e99", with([](Pattern& p) { p.values[3] = -1e99; }), 0, badParameter},
      {"a referenced line that nothing defines", with([](Pattern& p) { p.names.replace(5, 5, "ZZ   "); }), 0,
       "定義の順番に矛盾があります。"},
      {"an unknown switch", linePattern(), 3, "無効なidelsw in  putpattern()"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    boxes_.clear();
    EXPECT_EQ(r.pattern.put(r.change), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{r.message});
    EXPECT_EQ(storeCards(), before);
  }
  // A NUL ends a generated card; the rest of it is blank.
  Pattern cut = linePattern();
  cut.lines[1] = std::string("LINI1          20.") + '\0' + "junk";
  cut.lines[1].resize(80, ' ');
  EXPECT_EQ(cut.put(), 0);
  EXPECT_EQ(storeCards(), before);
}

// A data file drops its blank lines: a generated card that is blank (or
// ends at a NUL in its first column) holds nothing and is left out, stored
// and expanded alike, so that the header's count keeps to the cards that a
// saved file gives back and the save reads back as saved. Before, the blank
// card was kept and saved as an empty line; read back, the count took the
// card after the instance into it.
TEST_F(PatternsThroughExports, BlankGeneratedCardsAreLeftOutSoTheSaveReadsBackAsSaved) {
  const std::string blank(80, ' '), nulFirst = std::string(1, '\0') + "junk";
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // the generated cards passed
    std::vector<std::string> kept;   // the generated cards stored, trailing blanks cut
  };
  const std::vector<Case> cases = {
      {"a blank card between two", {"LINI P1", blank, "LINI1          20."}, {"LINI P1", "LINI1          20."}},
      {"a blank card first and last", {blank, "LINI P1", "LINI1          20.", blank},
       {"LINI P1", "LINI1          20."}},
      {"a card ended at its first column", {"LINI P1", nulFirst, "LINI1          20."},
       {"LINI P1", "LINI1          20."}},
      {"blank cards alone", {blank, nulFirst}, {}},
      {"a card of a blank tag with fields", {"LINI P1", "LINI1          20.", "          5."},
       {"LINI P1", "LINI1          20.", "          5."}},
  };
  const std::string dir = std::getenv("TMPDIR");
  const std::string first = dir + "/pattern-blank-a.qxa", second = dir + "/pattern-blank-b.qxa";
  for (const int32_t change : {0, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (change == 0 ? ", stored" : ", expanded"));
      loadStore(kBase);
      Pattern p = linePattern();
      p.lines.clear();
      for (const std::string& line : c.lines) p.line(line);
      ASSERT_EQ(p.put(change), 0);
      std::vector<std::string> cards = storeCards();
      if (change == 0) {
        const Read r = get("P1   ");
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.lineCount, int32_t(c.kept.size()));
        ASSERT_GE(cards.size(), kBaseCards.size() + 3);
        EXPECT_EQ(cards[kBaseCards.size()], "PATN          " + std::to_string(c.kept.size()) + "     bridge.ptn");
        cards.erase(cards.begin() + std::ptrdiff_t(kBaseCards.size()), cards.begin() + std::ptrdiff_t(kBaseCards.size()) + 3);
      }
      std::vector<std::string> expected = kBaseCards;
      expected.insert(expected.end(), c.kept.begin(), c.kept.end());
      EXPECT_EQ(cards, expected);
      ASSERT_EQ(WRITEFILE(first.c_str()), 0);
      ASSERT_EQ(READFILE(first.c_str()), 0);
      ASSERT_EQ(WRITEFILE(second.c_str()), 0);
      EXPECT_EQ(qxtest::fileBytes(second), qxtest::fileBytes(first));
    }
  }
  std::remove(first.c_str());
  std::remove(second.c_str());
}

// The template file name holds up to 60 bytes: an argument of 61 bytes
// without a NUL is read to its end and no further.
TEST_F(PatternsThroughExports, TheTemplateFileArgumentIsReadToItsSixtyFirstByteAtMost) {
  struct Case {
    std::string file;
    int32_t result;
  } cases[] = {{"bridge.ptn", 0}, {std::string(60, 'a'), 0}, {std::string(61, 'b'), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Pattern p = linePattern();
    p.file = c.file;
    p.fileRoom = 61;
    EXPECT_EQ(p.put(), c.result);
    if (c.result == 0) EXPECT_EQ(trimmed(get("P1   ").file), c.file);
  }
}

TEST_F(PatternsThroughExports, AStoredNameThatIsNotPlainIsNotHandedOut) {
  loadStore({"CONT", "TITL     1", "LINI L1", "PATN          0          ../../etc/passwd",
             "PATN1     LINESP1             INT    7", "END"});
  const Read r = get("P1   ");
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.file, std::string(1024, ' '));
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.values[1], 7.0);
}

}  // namespace
