#pragma once
// The kinds of store items: which header tag starts an item, which cards
// continue it, its kind and category, and where its name stands.
#include <cstdint>
#include <string_view>

namespace qx {

// StoreCategory numbers.
enum StoreCategory : int32_t {
  kCategoryLine = 1,
  kCategoryCross = 2,
  kCategoryControl = 3,
  kCategoryStations = 4,
  kCategoryHeights = 5,
  kCategorySkeleton = 6,
  kCategoryHaunch = 7,
  kCategoryTransformation = 8,
  kCategoryOutputRange = 9,
  kCategoryLeveling = 10,
  kCategoryBlock = 11,
  kCategoryBox = 12,
  kCategoryDebug = 40,
  kCategoryEnd = 42,
  kCategoryBridgeLength = 61,
  kCategorySectionView = 91,
  kCategoryOther = 99,
};

// ItemKind numbers that the store itself looks at.
enum ItemKindNumber : int32_t {
  kKindControl = 1,
  kKindIndependentLine = 3,
  kKindDependentLine = 5,
  kKindStations = 8,
  kKindBlock = 18,
  kKindGirderLine = 21,  // GSET
  kKindCrossLine = 22,   // CSET
  kKindLineSelection = 26,
  kKindCrossSelection = 27,
  kKindHaunch = 30,
  kKindEnd = 42,
  kKindIpLine = 57,
  kKindComposition = 60,
  kKindBridgeLength = 61,
  kKindLeveling = 65,
  kKindPattern = 76,
  kKindPointSelection = 93,
  kKindOther = 99,
};

// How the end of an item is found.
enum class EndRule : uint8_t {
  OneCard,        // the header alone
  Continuation,   // every following card with one of the continuation tags
  KindZero,       // GSET/CSET: the header tag with a zero kind field, or the "1" tag
  Pattern,        // PATN: PATN/PATN1 cards, then the counted cards of any tag
};

// Where the item name stands.
enum class ItemNameSource : uint8_t { Blank, Columns6To10, HeaderTag };

struct ItemRule {
  std::string_view tag;                 // header tag, 5 columns
  std::string_view continuation[10];    // continuation tags (empty views end the list)
  int32_t kind;
  int32_t category;
  ItemNameSource nameSource;
  EndRule endRule;
};

// The rule of a header tag; the rule of "any other tag" (kind 99, one card)
// when the tag is not a header tag.
const ItemRule& itemRuleOf(std::string_view tag);
bool isContinuationOf(const ItemRule& rule, std::string_view tag);
bool isPerBlockCategory(int32_t category);

}  // namespace qx
