// Data blocks through their exports: the list with its content bits, the
// changes of whole blocks and what they refuse (the store unchanged).
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_tables.h"
#include "steps/result_records.h"
#include "qx420.h"
#include "base/unit_files.h"
#include "base/cp932.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "saved_data_set_test.h"
#include "support/file_bytes.h"
#include "support/guarded_bytes.h"
#include "support/cards.h"

namespace {

using qxtest::trimmedCard;

std::string brig(const std::string& name, const std::string& word, const std::string& memo) {
  return trimmedCard({{1, "BRIG "}, {6, name}, {11, word}, {16, memo}});
}

BlockRecord record(const std::string& memo, int32_t flag = 0, int32_t flag2 = 0) {
  BlockRecord r;
  std::memset(r.title, ' ', sizeof r.title);
  std::memcpy(r.title, memo.data(), memo.size());
  r.flag = flag;
  r.flag2 = flag2;
  return r;
}

std::string title(const BlockRecord& r) {
  std::string t(r.title, sizeof r.title);
  return qx::utf8FromCp932(t.substr(0, t.find_last_not_of(' ') + 1));
}

struct BlockList {
  int32_t count = -1;
  std::vector<std::string> names;
  std::vector<BlockRecord> records;
};

BlockList allBlocks() {
  const int32_t slots = qx::areas().limits.maxbg + 1;
  std::string names(std::size_t(5 * slots + 5), '#');
  std::vector<BlockRecord> records(std::size_t(slots + 1), record("#", -7, -7));
  BlockList list;
  EXPECT_EQ(GETALLBRIG(&list.count, names.data(), records.data()), 0);
  // Nothing beyond maxbg + 1 slots is written.
  EXPECT_EQ(names.substr(std::size_t(5 * slots)), "#####");
  EXPECT_EQ(records.back().flag, -7);
  for (int32_t i = 0; i <= list.count; ++i) {
    list.names.push_back(names.substr(std::size_t(5 * i), 5));
    list.records.push_back(records[std::size_t(i)]);
  }
  return list;
}

std::vector<std::string> messages(const qxtest::MessageRecorder& boxes) {
  std::vector<std::string> texts;
  for (const auto& b : boxes.shown()) texts.push_back(b.utf8());
  return texts;
}

class BlocksThroughExports : public qxtest::StoreTest {
 protected:
  // Block 00001 with an output range, a transformation and haunch data, then
  // block 00002 with bridge-length input and box girders.
  void loadBlocks() {
    loadStore({"CONT QUIMBLEX  10000", "TITL     1", "LINI L1", brig("00001", "", "FIRST"), "LPRT", "@LTB1",
               "@CTB2", "CHAN1    1", "CHANC", "HANC", "HANC1", brig("00002", "    3", "SECOND"), "$CROS B1",
               "BOXL", "BOXC", "$LPR1", "XPRT", "END"});
  }
};

TEST_F(BlocksThroughExports, ANewDataSetHasTheBasicBlockWithItsOutputRanges) {
  const BlockList list = allBlocks();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.names[0], "(@Z@)");
  EXPECT_EQ(title(list.records[0]), "基本ブロック");
  EXPECT_EQ(list.records[0].flag, 512 + 1024);
  EXPECT_EQ(list.records[0].flag2, 0);
  EXPECT_EQ(GETSTATUS(), 0);
}

TEST_F(BlocksThroughExports, TheListCarriesTheContentBitsAndWordsOfEveryBlock) {
  loadBlocks();
  const BlockList list = allBlocks();
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.names[1], "00001");
  EXPECT_EQ(title(list.records[1]), "FIRST");
  EXPECT_EQ(list.records[1].flag, 512 + 256 + 4 + 1);
  EXPECT_EQ(list.records[1].flag2, 0);
  EXPECT_EQ(list.names[2], "00002");
  EXPECT_EQ(list.records[2].flag, 128 + 32 + 64 + 4096 + 2048);
  EXPECT_EQ(list.records[2].flag2, 3);
  EXPECT_EQ(list.records[0].flag, 0);

  BlockRecord one = record("x");
  EXPECT_EQ(GETBRIG("00002", &one), 0);
  EXPECT_EQ(title(one), "SECOND");
  EXPECT_EQ(GETBRIG("(@Z@)", &one), 0);
  EXPECT_EQ(title(one), "基本ブロック");
  one = record("kept");
  EXPECT_EQ(GETBRIG("00003", &one), -1);
  EXPECT_EQ(title(one), "kept");
}

TEST_F(BlocksThroughExports, PutbrigAppendsRetitlesAndKeepsTheBasicWordInTheControlCard) {
  const BlockRecord crosses = record("", 1024 + 2048);
  EXPECT_EQ(PUTBRIG("00001", &crosses), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  std::vector<std::string> cards = storeCards();
  ASSERT_GE(cards.size(), 2u);
  EXPECT_EQ(cards[cards.size() - 2], "BRIG 00001");
  EXPECT_EQ(cards.back(), "CPRT");
  EXPECT_EQ(allBlocks().records[1].flag, 1024);

  const BlockRecord word = record("ignored", 0, 1);
  const std::vector<std::string> before = storeCards();
  EXPECT_EQ(PUTBRIG("(@Z@)", &word), 0);
  cards = storeCards();
  ASSERT_EQ(cards.size(), before.size());
  for (std::size_t k = 1; k < cards.size(); ++k) EXPECT_EQ(cards[k], before[k]);
  EXPECT_EQ(cards[0], before[0] + std::string(70 - before[0].size(), ' ') + "    1");
  EXPECT_EQ(allBlocks().records[0].flag2, 1);
  EXPECT_EQ(title(allBlocks().records[0]), "基本ブロック");

  const BlockRecord retitled = record("RENAMED", 0, -9999);
  EXPECT_EQ(PUTBRIG("00001", &retitled), 0);
  cards = storeCards();
  EXPECT_EQ(cards[cards.size() - 2], "BRIG 00001-9999RENAMED");
  EXPECT_EQ(cards.back(), "CPRT");
}

// A block's card is rewritten only where its title or its word changes:
// a word that reads as the stored one keeps its form ("    0" stays), a
// title that is the same keeps its blanks in front, and the columns after
// the title stay as they stand; so does the basic block's word in the
// control card. The same through PUTBRIG and PUTALLBRIG, which the block
// selection's renaming and its output marks use.
TEST_F(BlocksThroughExports, ABlockCardChangesOnlyInTheFieldsThatChange) {
  const std::string control = "CONT QUIMBLEX" + std::string(57, ' ') + "    0 KEPT";
  const std::string first = brig("    1", "    0", "  LEADING BLANKS") + std::string(32 - 16, ' ') + "  NOTE";
  const std::string second = brig("    2", "    0", "BLOCK TWO");
  struct Case {
    const char* name;
    std::string title;  // of block 1 (32 bytes as the GUI passes it)
    int32_t word;       // of block 1
    std::string card;   // block 1's card after the store
  };
  const std::string padded = "  LEADING BLANKS" + std::string(16, ' ');
  const Case cases[] = {
      {"as stored", padded, 0, first},
      {"a new title", "RENAMED", 0, brig("    1", "    0", "RENAMED") + std::string(32 - 7, ' ') + "  NOTE"},
      {"a new word", padded, 1, brig("    1", "    1", "  LEADING BLANKS") + std::string(16, ' ') + "  NOTE"},
      {"both", "RENAMED", -9999,
       brig("    1", "-9999", "RENAMED") + std::string(32 - 7, ' ') + "  NOTE"},
  };
  for (const bool all : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (all ? " (PUTALLBRIG)" : " (PUTBRIG)"));
      loadStore({control, "TITL     1", "LINI L1", first, "LPRT", second, "XPRT", "END"});
      const BlockList list = allBlocks();
      ASSERT_EQ(list.count, 2);
      std::vector<BlockRecord> records = list.records;
      records[1] = record(c.title, records[1].flag, c.word);
      if (all) {
        const int32_t count = 2;
        ASSERT_EQ(PUTALLBRIG(&count, "(@Z@)    1    2", records.data()), 0);
      } else {
        ASSERT_EQ(PUTBRIG("    1", &records[1]), 0);
      }
      const std::vector<std::string> expected = {control, "TITL     1", "LINI L1", c.card, "LPRT", second, "XPRT"};
      std::vector<std::string> cards = storeCards();
      if (!cards.empty() && cards.back() == "END") cards.pop_back();
      EXPECT_EQ(cards, expected);
    }
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BlocksThroughExports, DeletingCopyingAndReorderingBlocks) {
  loadBlocks();
  // The copy replaces what the target held and leaves out the bridge-length input.
  const BlockRecord empty = record("EMPTY");
  ASSERT_EQ(PUTBRIG("00003", &empty), 0);
  EXPECT_EQ(COPYBRIGDATA("00001", "00003"), 0);
  BlockList list = allBlocks();
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.records[3].flag, 512 + 256 + 4 + 1);
  EXPECT_EQ(COPYBRIGDATA("00002", "00003"), 0);
  EXPECT_EQ(allBlocks().records[3].flag, 32 + 64 + 4096 + 2048);

  // Reversed, and 00002 left out.
  const char names[] = "(@Z@)0000300001";
  const BlockRecord records[] = {list.records[0], list.records[3], list.records[1]};
  const int32_t count = 2;
  EXPECT_EQ(PUTALLBRIG(&count, names, records), 0);
  list = allBlocks();
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.names[1], "00003");
  EXPECT_EQ(list.names[2], "00001");
  EXPECT_EQ(list.records[2].flag, 512 + 256 + 4 + 1);
  const std::vector<std::string> cards = storeCards();
  EXPECT_EQ(std::count(cards.begin(), cards.end(), "$CROS B1"), 0);
  EXPECT_EQ(cards[2], "LINI L1");

  EXPECT_EQ(DELBRIG("00001"), 0);
  list = allBlocks();
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.names[1], "00003");
  EXPECT_EQ(storeCards().back(), "XPRT");
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BlocksThroughExports, RefusalsLeaveTheDataFileAsItWas) {
  loadBlocks();
  const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/blocks_refusals.qxa";
  ASSERT_EQ(WRITEFILE(path.c_str()), 0);
  const std::string saved = qxtest::fileBytes(path);
  const std::vector<std::string> before = storeCards();

  const BlockRecord big = record("", 0, 100000), tooLow = record("", 0, -10000), plain = record("");
  // PUTALLBRIG of the names and one record per name.
  const auto putAll = [](const std::string& names, const std::vector<BlockRecord>& records) {
    const int32_t count = int32_t(records.size()) - 1;
    return PUTALLBRIG(&count, names.data(), records.data());
  };
  struct Refusal {
    const char* what;
    std::function<int32_t()> call;
    int32_t result;
    std::vector<std::string> messages;
  };
  const std::string badWord = "ブロックのフラグは -9999 から 99999 までの整数です。";
  const std::string badList = "ブロックの一覧が正しくありません。";
  const std::vector<Refusal> refusals = {
      {"a word too big", [&] { return PUTBRIG("00001", &big); }, -1, {badWord}},
      {"a word too small", [&] { return PUTBRIG("(@Z@)", &tooLow); }, -1, {badWord}},
      {"the selection of all blocks", [&] { return PUTBRIG("(@A@)", &plain); }, -1, {badList}},
      {"no such block to delete", [&] { return DELBRIG("00009"); }, -1, {}},
      {"the basic block deleted", [&] { return DELBRIG("(@Z@)"); }, -1, {}},
      {"copy into the basic block", [&] { return COPYBRIGDATA("00001", "(@Z@)"); }, -1,
       {"基本ブロックはコピー先に指定できません"}},
      {"copy from nowhere", [&] { return COPYBRIGDATA("00009", "00001"); }, -3, {"コピー元のデータがありません"}},
      {"copy to nowhere", [&] { return COPYBRIGDATA("00001", "00009"); }, -3, {"コピー先のブロックがありません"}},
      {"a list without the basic block first",
       [&] { return putAll("0000100002", {plain, plain}); },
       -1, {badList}},
      {"a name twice",
       [&] { return putAll("(@Z@)0000100001", {plain, plain, plain}); },
       -1, {badList}},
      {"the selection of all blocks in the list",
       [&] { return putAll("(@Z@)(@A@)", {plain, plain}); },
       -1, {badList}},
      {"a word that does not fit in the list",
       [&] { return putAll("(@Z@)00001", {plain, big}); },
       -1, {badWord}},
      {"a negative count",
       [&] {
         const int32_t count = -1;
         return PUTALLBRIG(&count, "(@Z@)", &plain);
       },
       -1, {}},
      {"more than maxbg blocks",
       [&] {
         const int32_t count = qx::areas().limits.maxbg + 1;
         std::string n = "(@Z@)";
         for (int32_t i = 1; i <= count; ++i) n += "B" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
         const std::vector<BlockRecord> r(std::size_t(count + 1), plain);
         return PUTALLBRIG(&count, n.data(), r.data());
       },
       -1, {"ブロック数が多すぎます"}},
  };
  PUTSTATUS(std::array<int32_t, 1>{0}.data());
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    boxes_.clear();
    EXPECT_EQ(r.call(), r.result);
    EXPECT_EQ(messages(boxes_), r.messages);
    EXPECT_EQ(storeCards(), before);
    EXPECT_EQ(GETSTATUS(), 0);
  }
  ASSERT_EQ(WRITEFILE(path.c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(path), saved);
  std::remove(path.c_str());
}

// Cards of the basic block may stand before its control item, and a data set
// may have no CONT card at all: reordering the blocks keeps every one of them,
// and the basic block's word, which lives in the CONT card, is refused when
// there is no such card rather than becoming a block of its own.
TEST_F(BlocksThroughExports, TheBasicBlockIsKeptWholeWithOrWithoutItsControlCard) {
  const std::string dbg = "DBG       " + std::string(40, '0') + "1";
  struct Case {
    const char* what;
    std::vector<std::string> basic;  // the cards before the first block
    bool hasControl;
  } cases[] = {
      {"cards before CONT", {dbg, "LINI L1", "CONT QUIMBLEX  10000", "TITL     1", "LINI L2"}, true},
      {"no CONT card", {dbg, "LINI L1", "TITL     1", "LINI L2"}, false},
  };
  const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/blocks_basic.qxa";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = c.basic;
    cards.insert(cards.end(), {brig("00001", "", "FIRST"), "LPRT L1", brig("00002", "", "SECOND"), "LPRT L2", "END"});
    loadStore(cards);
    const std::vector<std::string> before = storeCards();

    // The basic word without a CONT card has nowhere to go.
    const BlockRecord word = record("", 0, 7);
    EXPECT_EQ(PUTBRIG("(@Z@)", &word), c.hasControl ? 0 : -1);
    if (!c.hasControl) EXPECT_EQ(storeCards(), before);
    // The END card is not carried into a rewritten generation.
    std::vector<std::string> placed = storeCards();
    if (placed.back() == "END") placed.pop_back();

    // The two blocks swapped; the basic block stays as it was, word and all.
    const char names[] = "(@Z@)0000200001";
    const BlockRecord records[] = {record("", 0, 7), record("SECOND"), record("FIRST")};
    const int32_t count = 2;
    ASSERT_EQ(PUTALLBRIG(&count, names, records), 0);
    std::vector<std::string> expected = placed;
    const auto block2 = expected.begin() + std::ptrdiff_t(c.basic.size()) + 2;
    std::rotate(expected.begin() + std::ptrdiff_t(c.basic.size()), block2, block2 + 2);
    EXPECT_EQ(storeCards(), expected);
    EXPECT_EQ(allBlocks().records[0].flag2, c.hasControl ? 7 : 0);
    for (const std::string& card : storeCards()) EXPECT_NE(card.rfind("BRIG (@Z@)", 0), 0u);

    ASSERT_EQ(WRITEFILE(path.c_str()), 0);
    const std::string saved = qxtest::fileBytes(path);
    for (const std::string& card : c.basic) EXPECT_NE(saved.find(card), std::string::npos) << card;
  }
  std::remove(path.c_str());
}

// Block 00001 lists its own cross C4 besides the crosses of block 0; block
// 00002 starts again from those of block 0.
TEST_F(BlocksThroughExports, TheListsOfABlockUseItsOwnCrosses) {
  useEngine();
  loadStore({"CONT", "TITL     1", trimmedCard({{1, "LINI "}, {6, "L1"}, {11, "0."}, {26, "250."}, {41, "0."}}),
             trimmedCard({{1, "LINI1"}, {71, "400."}}),
             trimmedCard({{1, "CSET "}, {6, "C1"}, {11, "   21"}, {31, "L1"}}),
             trimmedCard({{1, "CSET1"}, {11, "110."}, {26, "0."}, {41, "110."}, {56, "10."}}), brig("00001", "", ""),
             trimmedCard({{1, "CSET "}, {6, "C4"}, {11, "   21"}, {31, "L1"}}),
             trimmedCard({{1, "CSET1"}, {11, "300."}, {26, "0."}, {41, "300."}, {56, "10."}}), "LPRT L1",
             "CPRT C1   C4", brig("00002", "", ""), "LPRT L1", "CPRT C1", "END"});
  struct Case {
    const char* block;
    std::vector<double> x;
  } cases[] = {{"00001", {110, 300}}, {"00002", {110}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    ASSERT_EQ(USEBRIG(c.block), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
    std::vector<double> xs;
    qx::IW_REWIND(qx::kSequentialUnit);
    qx::SequentialResults r;
    while (qx::readSequentialResults(r)) xs.push_back(+r.x);
    ASSERT_EQ(xs.size(), c.x.size());
    for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], c.x[k], 1e-6);
  }
}

TEST_F(BlocksThroughExports, NoMoreBlocksThanTheLimit) {
  const int32_t maxbg = qx::areas().limits.maxbg;
  // A count beyond the limit with arrays of the limit's room (maxbg + 1
  // slots, nothing after them) is refused before a slot is read.
  loadBlocks();
  const std::vector<std::string> before = storeCards();
  qxtest::GuardedBytes names(5 * std::size_t(maxbg + 1)), records(sizeof(BlockRecord) * std::size_t(maxbg + 1));
  std::memset(names.data(), ' ', names.size());
  std::memcpy(names.data(), "(@Z@)", 5);
  std::memset(records.data(), 0, records.size());
  for (const int32_t count : {maxbg + 1, maxbg + 1000}) {
    SCOPED_TRACE(count);
    boxes_.clear();
    EXPECT_EQ(PUTALLBRIG(&count, names.data(), records.as<BlockRecord>()), -1);
    EXPECT_EQ(messages(boxes_), std::vector<std::string>{"ブロック数が多すぎます"});
    EXPECT_EQ(storeCards(), before);
  }
  boxes_.clear();

  std::vector<std::string> cards = {"CONT", "TITL     1"};
  for (int32_t i = 1; i <= maxbg; ++i) cards.push_back(brig("B" + std::to_string(1000 + i), "", ""));
  cards.push_back("END");
  loadStore(cards);
  const BlockRecord plain = record("");
  EXPECT_EQ(PUTBRIG("NEW  ", &plain), -1);
  EXPECT_EQ(messages(boxes_), std::vector<std::string>{"ブロック数が多すぎます"});
  EXPECT_EQ(PUTBRIG("B1001", &plain), 0);

  // A store with one block more than the limit lists maxbg of them.
  cards.insert(cards.end() - 1, brig("EXTRA", "", ""));
  loadStore(cards);
  boxes_.clear();
  const BlockList list = allBlocks();
  EXPECT_EQ(list.count, maxbg);
  EXPECT_EQ(messages(boxes_), std::vector<std::string>{"ブロック数が多すぎます。超過分を無視します。"});
}

// The data set of a store test, saved, restarted and read back.
class StoresOfABlock : public qxtest::SavedDataSetTest {
 protected:
  StoresOfABlock() : SavedDataSetTest("stores_of_a_block") {}

  // Reads the cards (CR LF between them) as a data file.
  void readCards(const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& c : cards) text += c + "\r\n";
    const std::string path = (dir_ / "input.qxa").string();
    qxtest::writeBytes(path, text + "FRMT          4   20\r\n%END\r\n");
    ASSERT_EQ(READFILE(path.c_str()), 0);
  }
  // The cards of a save: its lines in front of the format card.
  static std::vector<std::string> cardsOf(const std::string& save) {
    std::vector<std::string> cards;
    std::istringstream lines(save);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("FRMT ", 0) == 0) break;
      cards.push_back(line);
    }
    return cards;
  }
  // The save read back by a library started afresh saves the same bytes.
  void expectReadsBack(const std::string& save) {
    const std::string path = (dir_ / "saved.qxa").string();
    qxtest::writeBytes(path, save);
    restart();
    ASSERT_EQ(READFILE(path.c_str()), 0);
    EXPECT_EQ(saved("again.qxa"), save);
  }
};

SkeletonEntry skeletonEntry(const char* name, int32_t kind) {
  SkeletonEntry e;
  std::memset(&e, ' ', sizeof e);
  std::memcpy(e.name, name, std::strlen(name));
  e.kind = kind;
  return e;
}

int32_t putSkeletonLine(const char* name) {
  const SkeletonEntry e = skeletonEntry(name, 1);
  const int32_t count = 1;
  return PUTSKLTLTP(&e, &count);
}

int32_t putSkeletonCross(const char* name) {
  const SkeletonEntry e = skeletonEntry(name, 1);
  const int32_t count = 1;
  return PUTSKLTCTP(&e, &count);
}

int32_t deleteSkeletonLines() {
  const int32_t count = 0;
  return PUTSKLTLTP(nullptr, &count);
}

// The IP line P read and put back, with its last IP moved to y 120 unless
// `asItIs`.
int32_t putIpLineBack(bool asItIs) {
  constexpr int kRows = 300;
  std::string names(5 * kRows, ' ');
  std::vector<double> x(kRows), y(kRows), radius(kRows), p1(kRows), p2(kRows), angles(kRows);
  std::vector<int32_t> codes(kRows);
  int32_t count = kRows;
  if (GETLIIP("P    ", names.data(), x.data(), y.data(), codes.data(), radius.data(), p1.data(), p2.data(),
              angles.data(), &count) != 0 || count != 3)
    return -2;
  if (!asItIs) y[2] = 120.0;
  return PUTLIIP("P    ", names.data(), x.data(), y.data(), codes.data(), radius.data(), p1.data(), p2.data(),
                 angles.data(), &count);
}

//                             1         2         3         4         5         6         7
//                    1234567890123456789012345678901234567890123456789012345678901234567890
const std::vector<std::string> kBasicBlockOnly = {
    "CONT QUIMBLEX                                                    10000",
    "TITL     1STORES AT THE END",
    "LINI A    0.             0.",
    "LINI1     200.           0.",
    "LPRT",
    "CPRT",
    "LIIP P",
    "LIIP1IP1  0.             0.",
    "LIIP1IP2  300.           0.",
    "LIIP1IP3  473.205080757  100.",
    "END",
};

// The same with a last block B1 whose output ranges and skeleton line end it.
std::vector<std::string> withLastBlock() {
  std::vector<std::string> cards(kBasicBlockOnly.begin(), kBasicBlockOnly.end() - 1);
  for (const char* c : {"BRIG B1       0LAST BLOCK", "LPRT A    P", "CPRT", "SKLTLIG             A", "END"})
    cards.push_back(c);
  return cards;
}

// The cards with END dropped, `from` cards from `at` replaced by `by`.
std::vector<std::string> changed(std::vector<std::string> cards, std::size_t at, std::size_t from,
                                 const std::vector<std::string>& by) {
  cards.pop_back();
  cards.erase(cards.begin() + std::ptrdiff_t(at), cards.begin() + std::ptrdiff_t(at + from));
  cards.insert(cards.begin() + std::ptrdiff_t(at), by.begin(), by.end());
  return cards;
}

// A store of the item that stands last before END, in the basic block and
// in the last block of a data set with blocks: the item replaced, a new one
// written at the end, the last one deleted. Every card but END is kept; END
// is, after a change, the end of the file (the reader and the calculation
// end there as at the card), and the save reads back as saved.
TEST_F(StoresOfABlock, AStoreAtTheEndKeepsEveryCard) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    const char* block;
    std::function<int32_t()> store;
    std::vector<std::string> after;
  };
  const std::vector<std::string> blocks = withLastBlock();
  // An IP line refers to the control item alone: put back, it stands right
  // behind it.
  const auto movedToFront = [](const std::vector<std::string>& cards, const char* lastY) {
    std::vector<std::string> after = changed(cards, 6, 4, {});
    const std::vector<std::string> ips = {"LIIP P", "LIIP1IP1  0.             0.", "LIIP1IP2  300.           0.",
                                          std::string("LIIP1IP3  473.205080757  ") + lastY};
    after.insert(after.begin() + 2, ips.begin(), ips.end());
    return after;
  };
  const std::vector<Case> cases = {
      {"the IP line put back as it is", kBasicBlockOnly, "(@Z@)",
       [] { return putIpLineBack(true); }, movedToFront(kBasicBlockOnly, "100.")},
      {"the IP line changed", kBasicBlockOnly, "(@Z@)", [] { return putIpLineBack(false); }, movedToFront(kBasicBlockOnly, "120.")},
      {"the IP line deleted", kBasicBlockOnly, "(@Z@)", [] { return DELLIIP("P    "); },
       changed(kBasicBlockOnly, 6, 4, {})},
      {"the stations of the IP line written behind it", kBasicBlockOnly, "(@Z@)",
       [] {
         int32_t element = 0, number = 0, interval = 20;
         double remainder = 0.0;
         return PUTSTAL("P    ", &element, &number, &interval, &remainder);
       },
       changed(kBasicBlockOnly, 10, 0, {"STAL P        0    00.0          20"})},
      {"the IP line changed, blocks behind it", blocks, "(@Z@)", [] { return putIpLineBack(false); }, movedToFront(blocks, "120.")},
      {"the last block's last item replaced", blocks, "B1   ", [] { return putSkeletonLine("P"); },
       changed(blocks, 13, 1, {"SKLTLIG             P"})},
      {"a new item at the end of the last block", blocks, "B1   ",
       [] {
         const int32_t count = 1;
         return PUTBOXL("A    ", &count);
       },
       changed(blocks, 14, 0, {"BOXL A"})},
      {"the last block's last item deleted", blocks, "B1   ", deleteSkeletonLines, changed(blocks, 13, 1, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(readCards(c.before));
    ASSERT_EQ(USEBRIG(c.block), 0);
    boxes_.clear();
    ASSERT_EQ(c.store(), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    const std::string save = saved("after.qxa");
    EXPECT_EQ(cardsOf(save), c.after);
    ASSERT_NO_FATAL_FAILURE(expectReadsBack(save));
    restart();
  }
}

// A new item of the second block of a data set that holds only output
// ranges there: an item with a sound place stands in the second block, in
// front of what refers to it and behind what it refers to; the haunch data
// need the heights, which this data set has none of, and the box-girder fold
// crosses the skeleton, so each is refused as out of order with the data
// set as it was, and the fold crosses are taken once the skeleton stands.
TEST_F(StoresOfABlock, ANewItemOfTheSecondBlockStandsInIt) {
  const std::string fixture = std::string(QX_TEST_DATA) + "/table_place_of_the_basic_block.qxa";
  const std::string text = qxtest::fileBytes(fixture);
  const std::vector<std::string> before = cardsOf(text);
  ASSERT_EQ(before.back(), "END");
  ASSERT_EQ(before[before.size() - 4], "BRIG     1    0SECOND BLOCK");
  const std::size_t blockEnd = before.size() - 1;
  const auto inBlock = [&](std::size_t at, const std::vector<std::string>& cards) {
    return changed(before, at, 0, cards);
  };
  struct Case {
    const char* what;
    std::function<int32_t()> store;
    std::vector<std::string> after;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"a skeleton line", [] { return putSkeletonLine("G1"); }, inBlock(blockEnd, {"SKLTLIG             G1"})},
      {"a coordinate transformation",
       [] {
         const int32_t switches = 0, method = 1;
         std::string names(10, ' ');
         const double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
         return PUTCHAN(&switches, &method, names.data(), names.data(), x, y);
       },
       inBlock(blockEnd - 2, {"CHAN1    00.0            0.0            0.0            0.0"})},
      {"the skeleton and then the box-girder fold crosses",
       [] {
         const int32_t count = 1;
         for (const std::function<int32_t()>& store :
              {std::function<int32_t()>([] { return putSkeletonLine("G1"); }),
               std::function<int32_t()>([] { return putSkeletonCross("C1"); }),
               std::function<int32_t()>([&count] { return PUTBOXL("G1   ", &count); })})
           if (store() != 0) return -2;
         return PUTBOXC("C1   ", &count);
       },
       // The skeleton cross needs the output ranges alone: it goes in front
       // of the skeleton line.
       inBlock(blockEnd, {"SKLTCPIR            C1", "SKLTLIG             G1", "BOXL G1", "BOXC C1"})},
      {"the slab thickness without heights", [] { double slab = 0.3; return PUTHANC(&slab); }, {}},
      {"the box-girder fold crosses without the skeleton",
       [] {
         const int32_t count = 1;
         return PUTBOXC("C1   ", &count);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    ASSERT_EQ(READFILE(fixture.c_str()), 0);
    ASSERT_EQ(USEBRIG("    1"), 0);
    boxes_.clear();
    const int32_t result = c.store();
    const std::string save = saved("after.qxa");
    if (c.after.empty()) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(messages(boxes_), std::vector<std::string>{"定義の順番に矛盾があります。"});
      EXPECT_EQ(cardsOf(save), before);
      EXPECT_EQ(GETSTATUS(), 0);
      continue;
    }
    ASSERT_EQ(result, 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    EXPECT_EQ(cardsOf(save), c.after);
    ASSERT_NO_FATAL_FAILURE(expectReadsBack(save));
  }
}

}  // namespace
