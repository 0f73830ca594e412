// The skeleton lines and crosses and the box-girder lists of a block through
// their GET and PUT exports: the cards stored, read back, deleted, and the
// refusals that leave the data set as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"

namespace {

// Each test loads cards into the store, calls a PUT or GET export on the block that USEBRIG
// selected, then compares the return code, the message boxes shown and the exact card texts. The
// fixture prepares this block before each test, and tests that need other cards load their own
// over it. Since the exports work on shared store state, a refused call is checked by comparing
// the whole store with a snapshot taken before it. The small helpers build and read the
// blank-padded name slots that the exports exchange.
const std::vector<std::string> kBlock = {"CONT", "TITL     1", "LINI A", "LINI B", "LINI C", "BRIG 00001",
                                         "LPRT A    B    C", "CPRT K1   K2", "END"};

// Blanks fill the whole entry first, so a short or omitted name ends up padded and without a
// terminating zero. The kind must be set after that fill, which also overwrites it. Nothing bounds
// the copies: a name must fit its field.
SkeletonEntry entry(const char* name, int32_t kind, const char* start = "", const char* end = "") {
  SkeletonEntry e;
  std::memset(&e, ' ', sizeof e);
  std::memcpy(e.name, name, std::strlen(name));
  e.kind = kind;
  std::memcpy(e.startName, start, std::strlen(start));
  std::memcpy(e.endName, end, std::strlen(end));
  return e;
}

// Takes exactly five bytes because the fields carry no terminator; expected values must therefore
// include the padding, as in "K1   ".
std::string text(const char* bytes) { return std::string(bytes, 5); }

// Names as 5-byte slots.
std::string slots(const std::vector<std::string>& names) {
  std::string bytes;
  // Padding before cutting gives each name exactly five bytes: "K10" becomes "K10  ", and a longer
  // name would lose its tail. The exports get the joined bytes plus a separate count.
  for (const std::string& n : names) bytes += (n + "     ").substr(0, 5);
  return bytes;
}

class SkeletonThroughExports : public qxtest::StoreTest {
 protected:
  // The base set-up has to run before the store is loaded, and the block must exist before USEBRIG
  // can select it. A failed assertion here keeps the test body from running.
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    loadStore(kBlock);
    ASSERT_EQ(USEBRIG("00001"), 0);
  }
  // The cards of the store from the block's CPRT on, END left out.
  static std::vector<std::string> blockCards() {
    const std::vector<std::string> cards = storeCards();
    std::vector<std::string> tail;
    bool on = false;
    for (const std::string& c : cards) {
      // Once a card starting with CPRT is met the flag stays on, so cards of a further block would
      // be included too. The CPRT card itself is left out, and a store without one gives an empty
      // list.
      on = on || c.rfind("CPRT", 0) == 0;
      if (on && c != "END" && c.rfind("CPRT", 0) != 0) tail.push_back(c);
    }
    return tail;
  }
  // The boxes accumulate over a test, so clear boxes_ before a call whose messages are to be
  // compared alone.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

TEST_F(SkeletonThroughExports, EntriesAreStoredOneCardEachAndReadBack) {
  // A and B share kind and range but still get a card each. C has blank start and end names, which
  // must survive as blank columns on its card.
  const SkeletonEntry lines[] = {entry("A", 6, "K1", "K2"), entry("B", 6, "K1", "K2"), entry("C", 21 - 14)};
  const int32_t three = 3;
  ASSERT_EQ(PUTSKLTLTP(lines, &three), 0);
  const SkeletonEntry crosses[] = {entry("K1", 6, "A", "C")};
  const int32_t one = 1;
  // The crosses are put second yet their card is expected in front of the line cards, so position
  // follows the item and not the order of the calls.
  ASSERT_EQ(PUTSKLTCTP(crosses, &one), 0);
  // Both stand just after the output ranges they depend on.
  EXPECT_EQ(blockCards(), (std::vector<std::string>{"SKLTCDMY  A    C    K1", "SKLTLBS   K1   K2   A",
                                                    "SKLTLBS   K1   K2   B", "SKLTLWL             C"}));

  // GET is given no buffer size, so the caller must provide enough room. The count starts at -1 to
  // show that GET really sets it, and the assertion on it guards the indexing below.
  std::vector<SkeletonEntry> got(10);
  int32_t count = -1;
  EXPECT_EQ(GETSKLTLTP(got.data(), &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(text(got[1].name), "B    ");
  EXPECT_EQ(got[1].kind, 6);
  EXPECT_EQ(text(got[1].startName), "K1   ");
  EXPECT_EQ(text(got[1].endName), "K2   ");
  EXPECT_EQ(got[2].kind, 7);
  EXPECT_EQ(text(got[2].startName), "     ");
  EXPECT_EQ(GETSKLTCTP(got.data(), &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(got[0].kind, 6);
  EXPECT_EQ(text(got[0].endName), "C    ");
}

TEST_F(SkeletonThroughExports, ACardWithSeveralNamesGivesOneEntryEachAndUnknownCodesReadAsOne) {
  loadStore({"CONT", "LINI A", "LPRT A    B    C", "CPRT K1   K2", "SKLTLBS   K1   K2   A    B    C",
             "SKLTLXYZ            B", "END"});
  // This store has no BRIG card, so the block is selected by this special name instead of a
  // number.
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  std::vector<SkeletonEntry> got(10);
  int32_t count = 0;
  EXPECT_EQ(GETSKLTLTP(got.data(), &count), 0);
  // Three names on the first card plus one on the second make four entries; the first three repeat
  // the kind and range of their shared card.
  ASSERT_EQ(count, 4);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(got[k].kind, 6);
    EXPECT_EQ(text(got[k].startName), "K1   ");
  }
  EXPECT_EQ(text(got[2].name), "C    ");
  EXPECT_EQ(got[3].kind, 1);
  // Without the item: count 0.
  EXPECT_EQ(GETSKLTCTP(got.data(), &count), 0);
  // The count still held 4 from the previous GET, so zero proves that GET resets it for an absent
  // item.
  EXPECT_EQ(count, 0);
}

// The normal lines of a block are at most the normal-line limit (maxorl, at
// most 15): more are refused with the bound, where the calculation failed
// them without a word. The fold crosses take as many as the cross limit,
// fifteen a card.
TEST_F(SkeletonThroughExports, BoxListsTakeFifteenNamesACard) {
  // The box lists depend on a skeleton line item, so one is stored first; it is also card 0 in the
  // list checked below.
  const SkeletonEntry lines[] = {entry("A", 2)};
  const int32_t one = 1;
  ASSERT_EQ(PUTSKLTLTP(lines, &one), 0);
  const int32_t room = qx::areas().limits.maxorl;
  // Sixteen names must exceed the limit, or the refusal below would not be tested.
  ASSERT_LT(room, 16);
  std::vector<std::string> names;
  for (int k = 1; k <= 16; ++k) names.push_back("N" + std::to_string(k));
  const std::vector<std::string> before = storeCards();
  const int32_t sixteen = 16;
  boxes_.clear();
  EXPECT_EQ(PUTBOXL(slots(names).data(), &sixteen), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"箱桁ライン本数は" + std::to_string(room) + "までです。"});
  EXPECT_EQ(storeCards(), before);
  ASSERT_EQ(PUTBOXL(slots(names).data(), &room), 0);
  std::vector<std::string> crosses;
  for (int k = 1; k <= 16; ++k) crosses.push_back("K" + std::to_string(k));
  ASSERT_EQ(PUTBOXC(slots(crosses).data(), &sixteen), 0);
  std::vector<std::string> cards = blockCards();
  // One skeleton card, one BOXL card and two BOXC cards: sixteen crosses split into 15 and 1. The
  // BOXL text expected below holds three names, so it also fixes maxorl at 3 for this set-up.
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[1], "BOXL N1   N2   N3");
  EXPECT_EQ(cards[2], "BOXC K1   K2   K3   K4   K5   K6   K7   K8   K9   K10  K11  K12  K13  K14  K15");
  EXPECT_EQ(cards[3], "BOXC K16");

  // GET writes at most maxorl names and tells the whole count of a list a
  // data file gave.
  std::vector<std::string> file = kBlock;
  file.insert(file.end() - 1, {"BOXL N1   N2   N3   N4   N5   N6   N7   N8   N9   N10  N11  N12  N13  N14  N15",
                               "BOXL N16", "BOXC K1   K2"});
  loadStore(file);
  // The last five bytes are a guard. With room 3 the names fill bytes 0 to 14, and the '#' from
  // byte 15 on must remain. The returned count is 16, so a caller must not use it alone to walk
  // the buffer.
  std::string got(5 * std::size_t(room) + 5, '#');
  int32_t count = 0;
  EXPECT_EQ(GETBOXL(got.data(), &count), 0);
  EXPECT_EQ(count, 16);
  EXPECT_EQ(got.substr(0, 10), "N1   N2   ");
  EXPECT_EQ(got.substr(5 * std::size_t(room)), "#####");
  EXPECT_EQ(GETBOXC(got.data(), &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(got.substr(0, 10), "K1   K2   ");
}

// "K1 ----- K3" names K1 and every listed cross after it up to K3. A card
// forgets a marker at its end (the fold crosses also one at its start): a GET
// and PUT of unchanged entries keeps each range on one card.
TEST_F(SkeletonThroughExports, ARangeOfCrossesStaysOnOneCardThroughGetAndPut) {
  // X1 to X14 are the fold names before the range's end. The first stored card takes twelve of
  // them, the second the rest with the marker and X15.
  std::vector<std::string> folds(14);
  for (std::size_t k = 0; k < folds.size(); ++k) folds[k] = "X" + std::to_string(k + 1);
  const std::string firstFolds = slots(std::vector<std::string>(folds.begin(), folds.begin() + 12));
  struct Case {
    const char* what;
    std::vector<std::string> stored;  // the item's cards as read
    std::function<int32_t()> getAndPut;
    std::vector<std::string> written;
  };
  // The count from GET goes straight into PUT with the entries untouched. Markers come back as
  // entries of their own, so the buffer must hold them as well as the names.
  const auto skeletonCrosses = [] {
    std::vector<SkeletonEntry> got(20);
    int32_t count = 0;
    EXPECT_EQ(GETSKLTCTP(got.data(), &count), 0);
    return PUTSKLTCTP(got.data(), &count);
  };
  const auto foldCrosses = [] {
    std::string got(5 * 20, ' ');
    int32_t count = 0;
    EXPECT_EQ(GETBOXC(got.data(), &count), 0);
    return PUTBOXC(got.data(), &count);
  };
  // In the second case K1 to K3 form two ranges sharing K2, so those five slots stay together and
  // K4 moves to its own card. In the fold case the marker is slot 15 and X15 slot 16; the first
  // card therefore ends at X14, and X14 is repeated on the next card to give the range its start.
  const Case cases[] = {
      {"a skeleton range after a single cross",
       {"SKLTCGEN            K2", "SKLTCCL   A    C    K1   -----K3"},
       skeletonCrosses,
       {"SKLTCGEN            K2", "SKLTCCL   A    C    K1   -----K3"}},
      {"two ranges in a row",
       {"SKLTCPIR  A    B    K1   -----K2   -----K3   K4"},
       skeletonCrosses,
       {"SKLTCPIR  A    B    K1   -----K2   -----K3", "SKLTCPIR  A    B    K4"}},
      // 16 names: the marker would close the first card of 15.
      {"a fold range at the split of the cards",
       {"BOXC " + firstFolds, "BOXC X13  X14  -----X15"},
       foldCrosses,
       {"BOXC " + slots(folds).substr(0, 5 * 13) + "X14", "BOXC X14  -----X15"}},
  };
  const SkeletonEntry lines[] = {entry("A", 2)};
  const int32_t one = 1;
  ASSERT_EQ(PUTSKLTLTP(lines, &one), 0);
  const std::vector<std::string> base = storeCards();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = base;
    std::vector<std::string> withBoxes = c.stored;
    // Fold crosses need normal lines before them, so a BOXL card is added for that case only. The
    // filter below drops it again, along with the skeleton line card.
    if (c.stored.front().rfind("BOXC", 0) == 0) withBoxes.insert(withBoxes.begin(), "BOXL A");
    // Inserting before the last element keeps END as the closing card.
    cards.insert(cards.end() - 1, withBoxes.begin(), withBoxes.end());
    loadStore(cards);
    ASSERT_EQ(c.getAndPut(), 0);
    std::vector<std::string> item;
    for (const std::string& card : blockCards())
      if (card.rfind("SKLTC", 0) == 0 || card.rfind("BOXC", 0) == 0) item.push_back(card);
    EXPECT_EQ(item, c.written);
  }
}

TEST_F(SkeletonThroughExports, CountZeroDeletesOnlyItsOwnItem) {
  const SkeletonEntry lines[] = {entry("A", 1)};
  const SkeletonEntry crosses[] = {entry("K1", 2)};
  const int32_t one = 1, none = 0;
  ASSERT_EQ(PUTSKLTLTP(lines, &one), 0);
  ASSERT_EQ(PUTSKLTCTP(crosses, &one), 0);
  // With a count of zero the entry pointer may be null. The cross card must outlive this deletion
  // of the lines.
  EXPECT_EQ(PUTSKLTLTP(nullptr, &none), 0);
  EXPECT_EQ(blockCards(), (std::vector<std::string>{"SKLTCGEN            K1"}));
  // A second PUT replaces the item.
  const SkeletonEntry other[] = {entry("K2", 5)};
  EXPECT_EQ(PUTSKLTCTP(other, &one), 0);
  // K1 is gone: PUT stores the complete new list and does not append to the old one.
  EXPECT_EQ(blockCards(), (std::vector<std::string>{"SKLTCCCL            K2"}));
}

TEST_F(SkeletonThroughExports, RefusalsLeaveTheDataSetAsItWas) {
  const SkeletonEntry lines[] = {entry("A", 1)};
  const int32_t one = 1;
  ASSERT_EQ(PUTSKLTLTP(lines, &one), 0);
  const std::vector<std::string> before = storeCards();

  struct Case {
    const char* what;
    std::function<int32_t()> put;
    const char* message;
  };
  // The lambdas below capture these locals by reference, so they must stay alive until the loop
  // has run.
  const int32_t negative = -1;
  const SkeletonEntry starred[] = {entry("B", 9)};
  const SkeletonEntry tooHigh[] = {entry("B", 20)};
  const SkeletonEntry zero[] = {entry("B", 0)};
  // Kind 7 is accepted for a line, as the first test shows, but not for a cross: the two items
  // have separate ranges.
  const SkeletonEntry crossSeven[] = {entry("K1", 7)};
  const std::string k1 = slots({"K1"});
  const Case cases[] = {
      {"a starred line kind", [&] { return PUTSKLTLTP(starred, &one); }, "骨組認識のラインの種類が正しくありません。"},
      {"a line kind above 19", [&] { return PUTSKLTLTP(tooHigh, &one); }, "骨組認識のラインの種類が正しくありません。"},
      {"a line kind 0", [&] { return PUTSKLTLTP(zero, &one); }, "骨組認識のラインの種類が正しくありません。"},
      {"a cross kind above 6", [&] { return PUTSKLTCTP(crossSeven, &one); }, "骨組認識のクロスの種類が正しくありません。"},
      {"a negative count", [&] { return PUTSKLTLTP(lines, &negative); }, "データ数が正しくありません。"},
      {"a negative box count", [&] { return PUTBOXL(k1.data(), &negative); }, "データ数が正しくありません。"},
      {"fold crosses without normal lines", [&] { return PUTBOXC(k1.data(), &one); }, "定義の順番に矛盾があります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(c.put(), -1);
    // Comparing the whole list demands exactly one message per refusal.
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(storeCards(), before);
  }
}

TEST_F(SkeletonThroughExports, ItemsNeedTheBlocksOutputRanges) {
  // The block has an LPRT card but no CPRT. blockCards would be empty here, so the test compares
  // the full store.
  loadStore({"CONT", "TITL     1", "LINI A", "BRIG 00001", "LPRT A", "END"});
  ASSERT_EQ(USEBRIG("00001"), 0);
  const std::vector<std::string> before = storeCards();
  const SkeletonEntry lines[] = {entry("A", 1)};
  const int32_t one = 1;
  EXPECT_EQ(PUTSKLTLTP(lines, &one), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"定義の順番に矛盾があります。"});
  EXPECT_EQ(storeCards(), before);
  boxes_.clear();
  const std::string a = slots({"A"});
  EXPECT_EQ(PUTBOXL(a.data(), &one), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"定義の順番に矛盾があります。"});
  EXPECT_EQ(storeCards(), before);
}

TEST_F(SkeletonThroughExports, ItemsThatTheBoxListsReadCannotBeDeleted) {
  // The items as a data file holds them.
  std::vector<std::string> cards = kBlock;
  // The order matters: each item stands after the ones it depends on, skeleton lines first, then
  // normal lines, then fold crosses.
  cards.insert(cards.end() - 1, {"SKLTLBG             A", "BOXL A", "BOXC K1"});
  loadStore(cards);
  ASSERT_EQ(USEBRIG("00001"), 0);
  const int32_t none = 0;
  // One snapshot serves both cases, because a refused delete must change nothing for the next one
  // either.
  const std::vector<std::string> before = storeCards();

  const struct {
    std::function<int32_t()> del;
    const char* message;
  } cases[] = {
      {[&] { return PUTSKLTLTP(nullptr, &none); },
       "    骨組認識     は    クロス折れ    で参照されているので消せません。"},
      {[&] { return PUTBOXL(nullptr, &none); },
       "   クロス折れ    は    クロス折れ    で参照されているので消せません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    boxes_.clear();
    EXPECT_EQ(c.del(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(storeCards(), before);
  }
  // From the last reader back, each delete goes through.
  EXPECT_EQ(PUTBOXC(nullptr, &none), 0);
  // This same call was refused above; it succeeds now because the BOXC card that read the normal
  // lines is gone. Another order of these three deletes would be refused.
  EXPECT_EQ(PUTBOXL(nullptr, &none), 0);
  EXPECT_EQ(PUTSKLTLTP(nullptr, &none), 0);
  EXPECT_EQ(blockCards(), std::vector<std::string>{});
}

}  // namespace
