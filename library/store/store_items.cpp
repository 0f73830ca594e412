/*
 * Holds a constant table of rules that tell how stored cards group into items, and answers
 * questions from it. A card's five-column tag goes to itemRuleOf, which picks the rule. The tags
 * of the cards after it go with that rule to isContinuationOf, which knows the listed tags only;
 * the rule's endRule tells the caller what else decides the end. isPerBlockCategory sorts the
 * resulting category numbers. Nothing here changes at run time, so calls need no order.
 */
#include "store/store_items.h"

#include <array>

namespace qx {
namespace {

using enum EndRule;
using enum ItemNameSource;

// The GSET and CSET items keep their continuation tag here; whether a further
// header-tag card continues them is decided by its kind field.
constexpr std::array kItemRules = {
    ItemRule{"CONT ", {"TITL "}, kKindControl, kCategoryControl, Blank, Continuation},
    ItemRule{"LIIP ", {"LIIP1", "LIIP2", "LIIP3"}, kKindIpLine, kCategoryLine, Columns6To10, Continuation},
    ItemRule{"LINI ", {"LINI1", "LINIC"}, kKindIndependentLine, kCategoryLine, Columns6To10, Continuation},
    ItemRule{"LIND ", {"LIND1", "LIND2"}, kKindDependentLine, kCategoryLine, Columns6To10, Continuation},
    ItemRule{"STAL ", {"STAL0", "STAL1"}, kKindStations, kCategoryStations, Columns6To10, Continuation},
    ItemRule{"CORR ", {}, 7, kCategoryLine, Columns6To10, OneCard},
    ItemRule{"VGRD ",
             {"VGRD ", "VGRD1", "VGRD2", "VGRD3", "VGRD4", "CGRD ", "CGRD1", "CGRDL", "CGRDR", "CGRDN"},
             9, kCategoryHeights, Blank, Continuation},
    ItemRule{"GSET ", {"GSET1"}, kKindGirderLine, kCategoryLine, Columns6To10, KindZero},
    ItemRule{"CSET ", {"CSET1"}, kKindCrossLine, kCategoryCross, Columns6To10, KindZero},
    ItemRule{"CMPS ", {"     "}, kKindComposition, kCategoryLine, Columns6To10, Continuation},
    ItemRule{"BRIG ", {"     "}, kKindBlock, kCategoryBlock, Columns6To10, Continuation},
    ItemRule{"LPRT ", {"LPRT ", "LPRT1", "LPRTN", "LPRTW", "@LTB0", "@LTB1", "@LTB2"},
             kKindLineSelection, kCategoryOutputRange, HeaderTag, Continuation},
    ItemRule{"XPRT ", {"XPRT ", "XPRT1", "XPRTN", "XPRTW", "@XTB1", "@XTB2"},
             kKindPointSelection, kCategoryOutputRange, HeaderTag, Continuation},
    ItemRule{"CPRT ", {"CPRT ", "CPRTN", "@CTB1", "@CTB2"}, kKindCrossSelection, kCategoryOutputRange,
             HeaderTag, Continuation},
    ItemRule{"SKLTL", {"SKLTL"}, 28, kCategorySkeleton, HeaderTag, Continuation},
    ItemRule{"SKLTC", {"SKLTC"}, 29, kCategorySkeleton, HeaderTag, Continuation},
    ItemRule{"BOXL ", {"BOXL "}, 53, kCategoryBox, HeaderTag, Continuation},
    ItemRule{"BOXC ", {"BOXC "}, 54, kCategoryBox, HeaderTag, Continuation},
    ItemRule{"HANC ", {"HANC1", "HANC2", "HANC3", "     "}, kKindHaunch, kCategoryHaunch, Blank, Continuation},
    ItemRule{"CHAN1", {"CHANC"}, 24, kCategoryTransformation, Blank, Continuation},
    ItemRule{"CHAN2", {"CHANC"}, 25, kCategoryTransformation, Blank, Continuation},
    ItemRule{"CHAN3", {"CHANC"}, 73, kCategoryTransformation, Blank, Continuation},
    ItemRule{"AVRC ", {"AVRC3", "AVRC0", "AVRC1", "AVRC2"}, kKindLeveling, kCategoryLeveling, Blank,
             Continuation},
    ItemRule{"$CROS", {"$CROS", "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5", "$CRO6"}, kKindBridgeLength,
             kCategoryBridgeLength, Columns6To10, Continuation},
    ItemRule{"$LPR1", {"$LPR1"}, 62, kCategoryOutputRange, Columns6To10, Continuation},
    ItemRule{"$LPR2", {"$LPR2"}, 63, kCategoryOutputRange, Columns6To10, Continuation},
    ItemRule{"PATN ", {}, kKindPattern, kCategoryOther, HeaderTag, Pattern},
    ItemRule{"@CSV ", {}, 91, kCategorySectionView, Blank, OneCard},
    ItemRule{"DBG  ", {}, 40, kCategoryDebug, Blank, OneCard},
    ItemRule{"END  ", {}, kKindEnd, kCategoryEnd, Blank, OneCard},
};

// Kept outside the table because its empty tag is no real header. PATN shares its category, so
// only kind kKindOther tells an unknown tag apart.
constexpr ItemRule kOtherItem{"", {}, kKindOther, kCategoryOther, Blank, OneCard};

}  // namespace

// Linear search by exact comparison, so the tag must keep its trailing blanks: "GSET " finds its
// rule, while "GSET" falls through to kOtherItem. The reference points to constant data and stays
// valid.
const ItemRule& itemRuleOf(std::string_view tag) {
  for (const ItemRule& rule : kItemRules)
    if (rule.tag == tag) return rule;
  return kOtherItem;
}

// Looks at the tag list alone. For GSET it accepts "GSET1" but not a further "GSET " card, which
// the caller must settle by the kind field. Rules with an empty list, PATN among them, give false
// for every tag.
bool isContinuationOf(const ItemRule& rule, std::string_view tag) {
  for (std::string_view continuation : rule.continuation) {
    // Unused array places are empty views and end the search. Five blanks are a real tag, not an
    // empty view, so a blank card continues BRIG. The VGRD rule fills all ten places and ends with
    // the loop instead.
    if (continuation.empty()) return false;
    if (continuation == tag) return true;
  }
  return false;
}

// Expects a category, not an item kind, since the two number ranges overlap: VGRD has kind 9 but
// category 5, and 9 as a category is the output range. Passing its kind would give true instead of
// false.
bool isPerBlockCategory(int32_t category) {
  switch (category) {
    case kCategorySkeleton:
    case kCategoryHaunch:
    case kCategoryTransformation:
    case kCategoryOutputRange:
    case kCategoryLeveling:
    case kCategoryBox:
    case kCategoryBridgeLength:
    case kCategorySectionView:
      return true;
    default:
      return false;
  }
}

}  // namespace qx
