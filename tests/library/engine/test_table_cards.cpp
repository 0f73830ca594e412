// The table and section-view cards: taken without check or echo, one work
// stream record per group, the @CSV values straight into the engine.
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine_fixture.h"

namespace {

using qxtest::deckBytes;

class TableCards : public qxtest::EngineTest {
 protected:
  RunResult runDeck(const std::vector<std::string>& cards) {
    useDeck(deckBytes(cards));
    return run();
  }
  // The work stream as 4-byte words.
  static std::vector<int32_t> streamWords() {
    qx::IW_REWIND(12);
    std::ifstream in(qx::unitPath(12), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<int32_t> words(bytes.size() / 4);
    // An empty vector's data() may be null, which memcpy must not get even for no bytes.
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
  }
  // The payload words of every record with `code` (the stream of these decks
  // holds only codes without payload and the records of the @ cards).
  static std::vector<std::vector<int32_t>> records(int32_t code, std::size_t words) {
    const std::vector<int32_t> all = streamWords();
    std::vector<std::vector<int32_t>> found;
    for (std::size_t n = 0; n < all.size(); ++n) {
      if (all[n] != code || n + words >= all.size()) continue;
      found.emplace_back(all.begin() + std::ptrdiff_t(n + 1), all.begin() + std::ptrdiff_t(n + 1 + words));
      n += words;
    }
    return found;
  }
};

// maxln is 10 here: a list record holds 10 values, the rest of the cards is dropped.
TEST_F(TableCards, IntegerListsFillFromPositionOneAndStopAtTheirRoom) {
  //                       6    11   16   21
  const RunResult r = runDeck({"CONT QUIMBLEX", "@LTB1    1    2    3", "@LTB1    4", "@CTB2    7    8", "@LTB1    9",
                               "END"});
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  const auto ltb1 = records(87, 10);
  ASSERT_EQ(ltb1.size(), 2u);
  EXPECT_EQ(ltb1[0], (std::vector<int32_t>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
  // A later group writes only its own values.
  EXPECT_EQ(ltb1[1], (std::vector<int32_t>{9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const auto ctb2 = records(90, 10);
  ASSERT_EQ(ctb2.size(), 1u);
  EXPECT_EQ(ctb2[0], (std::vector<int32_t>{7, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(qx::areas().engine.errors.count, 0);
}

TEST_F(TableCards, SectionViewValuesComeFromTheLastCard) {
  struct Case {
    const char* flags;
    int32_t word;
  } cases[] = {{"        FF", 255}, {"FFFFFFFFFF", -1}, {"1234567890", 0x34567890}, {"          ", 0}, {"   XYZ    ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Columns 6-10 are not read: 11-15, 16-20, 21-30, 31-35, 36-40, flags 41-50.
    const RunResult r = runDeck({"CONT QUIMBLEX", "@CSV xxxxx    9    9       9.9    9    9         1",
                                 std::string("@CSV      ") + "    1    2       2.5    4    5" + c.flags, "END"});
    EXPECT_EQ(r.proc1, 0);
    EXPECT_EQ(r.proc2, 0);
    const qx::SectionViewValues& v = qx::areas().engine.printSelection.sectionView;
    EXPECT_EQ(v.value1, 1);
    EXPECT_EQ(v.value2, 2);
    EXPECT_EQ(v.value3, 2.5);
    EXPECT_EQ(v.value4, 4);
    EXPECT_EQ(v.value5, 5);
    EXPECT_EQ(v.flags, c.word);
    // One record for the group: code, two integers, a real, three integers.
    const auto record = records(91, 7);
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0][0], 1);
    EXPECT_EQ(record[0][6], c.word);
  }
}

TEST_F(TableCards, LayoutCardKeepsTheLastValuesAndNonsenseCalculates) {
  const RunResult r = runDeck({"CONT QUIMBLEX", "@LTB0          1.             2.", "@LTB0          3.             4.",
                               "@XTB2abcde xyz", "END"});
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  const auto layout = records(86, 4);
  ASSERT_EQ(layout.size(), 1u);
  double reals[2];
  std::memcpy(reals, layout[0].data(), sizeof reals);
  EXPECT_EQ(reals[0], 3.0);
  EXPECT_EQ(qx::areas().engine.errors.count, 0);
}

}  // namespace
