#include "store/blocks.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>

#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/store_area.h"
#include "base/fixcol.h"
#include "store/record_store.h"
#include "base/unit_files.h"
#include "engine/card_pass.h"

namespace qx {
namespace {

constexpr std::string_view kBasicTitle = "基本ブロック";
constexpr std::string_view kTooManyBlocks = "ブロック数が多すぎます";
constexpr std::string_view kBadBlockWord = "ブロックのフラグは -9999 から 99999 までの整数です。";
constexpr std::string_view kBadBlockList = "ブロックの一覧が正しくありません。";
constexpr int32_t kCopyUnit = 43;
constexpr int32_t kCopyLimit = 10000;  // cards of one copied block
constexpr std::size_t kWordColumn = 70;  // columns 71-75 of the CONT card

StoreArea& store() { return storeArea(); }
int32_t maxbg() { return sizeLimits().maxbg; }

std::string_view tagOf(std::string_view card) { return card.substr(0, 5); }

// The block of the item just read.
const std::string& blockOfItem() { return store().itemBlock; }

int32_t categoryOf(const StoreItem& item) { return std::abs(item.category); }

bool isBlockItem(const StoreItem& item) { return categoryOf(item) == kCategoryBlock; }

constexpr std::size_t kBlockWordColumn = 10;   // columns 11-15 of the BRIG card
constexpr std::size_t kBlockTitleColumn = 15;  // columns 16-47
constexpr std::size_t kBlockTitleBytes = 32;

// The word in place in a card as stored: a field that reads as the word
// already keeps its form (a stored "    0" stays, as a blank field does), so
// that a block whose word is not changed keeps its card as it stands.
void putWord(std::string& card, std::size_t column, int32_t word) {
  if (fixcol::readInt(std::string_view(card).substr(column, 5)) == word) return;
  card.replace(column, 5, fixcol::padText((fixcol::Writer("(I5.0)") << word).str(), 5));
}

// The BRIG card of a block: a new one, or the stored card with the word and
// the title given. Only what changes is written over the stored card: a
// title that is the same keeps its blanks, and the columns after the title
// stay as they stand.
std::string blockCard(const std::string& name, const BlockEntry& entry, std::string_view stored = {}) {
  const std::string fresh =
      (fixcol::Writer("(A5,A5,I5.0,A32)") << std::string_view("BRIG ") << name << entry.flag2 << entry.memo).str();
  if (stored.empty()) return fresh;
  std::string card = fixcol::padText(stored, kCardColumns);
  putWord(card, kBlockWordColumn, entry.flag2);
  const std::string title = fixcol::padText(entry.memo, int(kBlockTitleBytes));
  if (card.compare(kBlockTitleColumn, kBlockTitleBytes, title) != 0) card.replace(kBlockTitleColumn, kBlockTitleBytes, title);
  return card;
}

// The control item with the basic block's word in columns 71-75 of its CONT cards.
void writeControlItem(int32_t flag2) {
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    std::string card = fixcol::padText(storeCard(k), kCardColumns);
    if (tagOf(card) == "CONT ") putWord(card, kWordColumn, flag2);
    dwritecard(card);
  }
  dskip();
}

// Reads every item of the current generation up to the END item and hands it
// to `visit`, which consumes it (dwrite or dskip) and may end the walk by
// returning false. false when the walk limit came first: the store has no
// end that a rewrite could keep.
template <class Visit>
bool walkStore(Visit visit) {
  StoreItem item;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (item.kind == kKindEnd) return true;
    if (!visit(item)) return true;
  }
  return false;
}

// Starts writing the new generation.
void beginRewrite() { IW_REWIND(store().newUnit); }

// Ends the new generation and makes it current: 0, or -1 when it could not
// be written in full (the current generation stays).
int32_t commitRewrite() {
  StoreArea& s = store();
  // A card the unit refused (a line end in a memo) or a failed read of the
  // current generation would leave the new one short.
  const bool written = IW_ENDFILE(s.newUnit) == 0 && IW_FLUSH(s.newUnit) == 0 && !s.newGenerationSpoilt &&
                       !unitContentWriteFailed(s.newUnit);
  s.newGenerationSpoilt = false;
  drewind();
  IW_REWIND(s.newUnit);
  if (!written) return -1;
  int32_t result = 0;
  dcommit(result);
  return result;
}

int32_t refuse(std::string_view message, int32_t result = -1) {
  if (!message.empty()) warningBox(message);
  drewind();
  return result;
}

bool wordFits(int32_t word) { return word >= kBlockWordMin && word <= kBlockWordMax; }

// The empty output range that a new block of these type bits starts with,
// by the first bit set: an output range in a card that this program reads,
// or none. The bridge-length program reads no CPRT or XPRT card and the
// alignment program no $LPR2 card: a card the program does not read would
// stop every later calculation and make the saved file one that the
// program refuses.
std::string_view newBlockRange(int32_t typeBits) {
  constexpr std::pair<int32_t, std::string_view> kRanges[] = {
      {kBlockCrossOutput, "CPRT "}, {kBlockPointOutput, "XPRT "}, {kBlockBridgeLines2, "$LPR2"}};
  for (const auto& [bit, tag] : kRanges) {
    if ((typeBits & bit) == 0) continue;
    int32_t code = 0;
    KEYCOD(fixcol::padText(tag, 8), code);
    if (code != 0) return tag;
  }
  return {};
}

// The output-range bit of a card of an output-range item.
int32_t outputBit(std::string_view tag) {
  if (tag == "@LTB1" || tag == "@LTB2" || tag == "@CTB1" || tag == "@CTB2" || tag == "@XTB1" || tag == "@XTB2")
    return kBlockTables;
  if (tag == "LPRT ") return kBlockLineOutput;
  if (tag == "CPRT ") return kBlockCrossOutput;
  if (tag == "XPRT ") return kBlockPointOutput;
  if (tag == "$LPR1") return kBlockBridgeLines1;
  if (tag == "$LPR2") return kBlockBridgeLines2;
  return 0;
}

int32_t contentBits(const StoreItem& item) {
  switch (categoryOf(item)) {
    case kCategorySkeleton:
      return kBlockSkeleton;
    case kCategoryHaunch:
      return kBlockHaunch;
    case kCategoryTransformation:
      return kBlockTransformation;
    case kCategoryLeveling:
      return kBlockLeveling;
    case kCategoryBridgeLength:
      return kBlockBridgeLength;
    case kCategoryBox: {
      const int32_t kind = std::abs(item.kind);
      return kind == 53 ? kBlockBoxLines : kind == 54 ? kBlockBoxFolds : 0;
    }
    case kCategoryOutputRange: {
      int32_t bits = 0;
      for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) bits |= outputBit(tagOf(storeCard(k)));
      return bits;
    }
    default:
      return 0;
  }
}

bool found(const std::vector<BlockEntry>& entries, const std::string& name, BlockEntry& entry) {
  for (const BlockEntry& e : entries) {
    if (e.name == name) {
      entry = e;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<BlockEntry> GETALLBRIG() {
  std::vector<BlockEntry> entries(1);
  entries[0].memo = fixcol::padText(cp932(kBasicTitle), 32);
  walkStore([&](const StoreItem& item) {
    const int32_t category = categoryOf(item);
    if (category == kCategoryControl) {
      for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k)
        if (tagOf(storeCard(k)) == "CONT ") entries.back().flag2 = fixcol::readInt(storeCard(k).substr(kWordColumn, 5));
    } else if (category == kCategoryBlock) {
      if (int32_t(entries.size()) > maxbg()) {
        warningBox("ブロック数が多すぎます。超過分を無視します。");
        return false;
      }
      BlockEntry entry;
      fixcol::Reader(storeCard(itemFirstCard()), "(5X,A5,I5,A32)") >> entry.name >> entry.flag2 >> entry.memo;
      entries.push_back(entry);
    } else {
      entries.back().flag |= contentBits(item);
    }
    dskip();
    return true;
  });
  drewind();
  return entries;
}

int32_t GETBRIG(const std::string& name, BlockEntry& entry) {
  return found(GETALLBRIG(), name, entry) ? 0 : -1;
}

int32_t PUTBRIG(const std::string& name, const BlockEntry& entry) {
  if (!wordFits(entry.flag2)) return refuse(kBadBlockWord);
  // "(@A@)" selects every block: it names none.
  if (name == kAllBlocks) return refuse(kBadBlockList);
  bool replaced = false, tooMany = false;
  int32_t blocks = 0;
  beginRewrite();
  const bool ended = walkStore([&](const StoreItem& item) {
    if (categoryOf(item) == kCategoryControl && blockOfItem() == name) {
      writeControlItem(entry.flag2);
      replaced = true;
    } else if (isBlockItem(item)) {
      if (++blocks > maxbg()) {
        tooMany = true;
        return false;
      }
      if (blockOfItem() == name) {
        dwritecard(blockCard(name, entry, storeCard(itemFirstCard())));
        dskip();
        replaced = true;
      } else {
        dwrite();
      }
    } else {
      dwrite();
    }
    return true;
  });
  if (!ended) return refuse("警告 001 in putbrig");
  // The basic block keeps its word in a CONT card: without one there is no
  // place for it, and a block of that name must never be created.
  if (!replaced && name == kBasicBlock) return refuse("");
  if (!replaced) {
    if (++blocks > maxbg()) tooMany = true;
    if (!tooMany) {
      dwritecard(blockCard(name, entry));
      if (const std::string_view range = newBlockRange(entry.flag); !range.empty())
        dwritecard(fixcol::trimRight(range));
    }
  }
  if (tooMany) return refuse(kTooManyBlocks);
  return commitRewrite();
}

int32_t DELBRIG(const std::string& name) {
  bool deleting = false, matched = false;
  beginRewrite();
  const bool ended = walkStore([&](const StoreItem& item) {
    if (isBlockItem(item)) {
      deleting = blockOfItem() == name;
      matched = matched || deleting;
    }
    if (deleting) {
      dskip();
    } else {
      dwrite();
    }
    return true;
  });
  if (!ended) return refuse("警告 001 in delbrig");
  if (!matched) return refuse("");
  return commitRewrite();
}

int32_t COPYBRIGDATA(const std::string& from, const std::string& to) {
  if (to == kBasicBlock) return refuse("基本ブロックはコピー先に指定できません");
  if (IWF_OPEN(kCopyUnit, "dummy", kUnitGeneratedName | kUnitSilent, 80) != 0) return refuse("作業ファイルが開けません", -2);
  struct WorkFile {
    ~WorkFile() { IW_CLOSE(kCopyUnit, 1); }
  } workFile;

  // Pass 1: the source block's own data (not its lines, crosses or bridge-length input).
  int32_t source = from == kBasicBlock ? 1 : 0;
  bool copied = true;
  walkStore([&](const StoreItem& item) {
    const int32_t category = categoryOf(item);
    if (source == 0) {
      if (isBlockItem(item) && blockOfItem() == from) source = 1;
    } else if (isBlockItem(item)) {
      source = 2;
    } else if ((category >= kCategorySkeleton && category <= kCategoryLeveling) || category == kCategoryBox) {
      for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) copied = IWF_WRITE(kCopyUnit, storeCard(k)) == 0 && copied;
    }
    dskip();
    return source != 2;
  });
  drewind();
  brigscopeoff();
  if (source == 0) return refuse("コピー元のデータがありません", -3);
  if (!copied || IW_REWIND(kCopyUnit) != 0) return refuse("作業ファイルが開けません", -2);

  // Pass 2: the target keeps its BRIG card; the copies replace everything else it held.
  int32_t target = 0;
  beginRewrite();
  const bool ended = walkStore([&](const StoreItem& item) {
    if (target == 1 && !isBlockItem(item)) {
      dskip();
      return true;
    }
    if (target == 1) target = 2;
    const bool opensTarget = target == 0 && isBlockItem(item) && blockOfItem() == to;
    dwrite();
    if (opensTarget) {
      target = 1;
      std::string card;
      for (int32_t n = 0; n < kCopyLimit && IWF_READ(kCopyUnit, card) == 0; ++n) dwritecard(card);
    }
    return true;
  });
  if (!ended) return refuse("警告 001 in copybrigdata");
  if (target == 0) return refuse("コピー先のブロックがありません", -3);
  return commitRewrite();
}

bool blockListFits(int32_t count) {
  if (count <= maxbg()) return true;
  refuse(kTooManyBlocks);
  return false;
}

int32_t PUTALLBRIG(const std::vector<BlockEntry>& entries) {
  if (entries.empty()) return -1;
  if (!blockListFits(int32_t(entries.size()) - 1)) return -1;
  // Slot 0 is the basic block; the others name distinct blocks (a name that
  // came twice would copy its block twice).
  std::set<std::string> names;
  bool valid = entries[0].name == kBasicBlock;
  for (std::size_t i = 1; i < entries.size(); ++i)
    valid = valid && entries[i].name != kBasicBlock && entries[i].name != kAllBlocks && names.insert(entries[i].name).second;
  if (!valid) return refuse(kBadBlockList);
  for (const BlockEntry& e : entries)
    if (!wordFits(e.flag2)) return refuse(kBadBlockWord);

  beginRewrite();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const BlockEntry& entry = entries[i];
    // The basic block is every item before the first BRIG card, also those
    // before the control item and all of them when there is none: it is kept
    // whole, its CONT cards rewritten with the word in place.
    bool inside = i == 0;
    const bool ended = walkStore([&](const StoreItem& item) {
      if (inside) {
        if (isBlockItem(item)) return false;  // the next block
        if (categoryOf(item) == kCategoryControl && blockOfItem() == entry.name) {
          writeControlItem(entry.flag2);
        } else {
          dwrite();
        }
        return true;
      }
      if (categoryOf(item) == kCategoryControl && blockOfItem() == entry.name) {
        writeControlItem(entry.flag2);
        inside = true;
      } else if (isBlockItem(item) && blockOfItem() == entry.name) {
        dwritecard(blockCard(entry.name, entry, storeCard(itemFirstCard())));
        dskip();
        inside = true;
      } else {
        dskip();
      }
      return true;
    });
    if (!ended) return refuse("警告 001 in putallbrig");
    if (!inside) dwritecard(blockCard(entry.name, entry));
    drewind();
  }
  return commitRewrite();
}

void forEachBlock(std::size_t limit, const std::function<void(std::size_t)>& visit) {
  const std::vector<BlockEntry> blocks = GETALLBRIG();
  pushbrig();
  brigscopeon();
  for (std::size_t k = 0; k < blocks.size() && k < limit; ++k) {
    useBlock(blocks[k].name.c_str());
    visit(k);
  }
  popbrig();
}

}  // namespace qx
