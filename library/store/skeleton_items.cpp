#include "store/skeleton_items.h"

#include <functional>
#include <string>
#include <string_view>

#include "store/store_area.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr std::size_t kCodeWidth = 3;
constexpr std::size_t kBoxNamesPerCard = 15;
constexpr std::size_t kSkeletonNamesPerCard = 12;

// Kind codes in 3-column slots, index 1 first.
constexpr std::string_view kLineCodes = "IG BG BGWOSTISTBS WL WR ******CL RWLRWRCOLCILCIRCORSPLSPR";
constexpr std::string_view kCrossCodes = "PIRGENECLCL CCLDMY";
constexpr int32_t kNoLineKind[] = {9, 10};  // the starred slots have no code

struct BlockScope {
  BlockScope() { brigscopeon(); }
  ~BlockScope() { brigscopeoff(); }
};

struct SkeletonItemKind {
  int32_t kind;
  std::string_view tag;
  std::string_view codes;
  std::string_view routine;
};

const SkeletonItemKind& skeletonKind(SkeletonSide side) {
  static const SkeletonItemKind lines{28, "SKLTL", kLineCodes, "putskltltp"};
  static const SkeletonItemKind crosses{29, "SKLTC", kCrossCodes, "putskltctp"};
  return side == SkeletonSide::Lines ? lines : crosses;
}

struct BoxItemKind {
  int32_t kind;
  std::string_view tag;
  std::string_view routine;
};

const BoxItemKind& boxKind(BoxList list) {
  static const BoxItemKind normalLines{53, "BOXL ", "putboxl"};
  static const BoxItemKind foldCrosses{54, "BOXC ", "putboxc"};
  return list == BoxList::NormalLines ? normalLines : foldCrosses;
}

bool blankSkeletonName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

// The range marker of the cross lists: "C150 ----- C225" stands for C150 and
// every listed cross after it up to C225. Reading forgets a marker at the end
// of a card (and the fold crosses one at its start), so a range is written
// on one card.
constexpr std::string_view kRangeMarker = "-----";

bool isMarker(std::string_view name) { return name == kRangeMarker; }

// Splits a list of n names into cards of at most `perCard`: the indexes of
// each card's names. Name k goes on the card of name k - 1 when `joins(k)`
// says so, and only then. A range that does not fit is cut before its
// marker; the new card starts with the range's first name again.
template <class Name, class Joins>
std::vector<std::vector<std::size_t>> cardsOfNames(std::size_t n, Name name, std::size_t perCard, Joins joins) {
  std::vector<std::vector<std::size_t>> cards;
  for (std::size_t k = 0; k < n; ++k) {
    const bool marker = isMarker(name(k));
    // A marker needs a place after it on its card.
    const std::size_t room = marker ? perCard - 1 : perCard;
    if (cards.empty() || !joins(k) || cards.back().size() >= room) {
      cards.emplace_back();
      if (marker && k > 0 && !isMarker(name(k - 1))) cards.back().push_back(k - 1);
    }
    cards.back().push_back(k);
  }
  return cards;
}

// Reads the cards of the block's item of `kind` with `readCard`; the store
// is rewound after it.
template <class ReadCard>
void readItem(int32_t kind, ReadCard readCard) {
  BlockScope scope;
  StoreItem item;
  if (dfind([kind](const StoreItem& i) { return i.kind == kind; }, item))
    for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) readCard(storeCard(k));
  drewind();
}

int32_t slotCount(std::string_view codes) { return int32_t(codes.size() / kCodeWidth); }

// The kind index of a card's code; an unknown code reads as kind 1.
int32_t kindOf(std::string_view codes, const std::string& code) {
  for (int32_t k = 0; k < slotCount(codes); ++k)
    if (codes.substr(std::size_t(k) * kCodeWidth, kCodeWidth) == code) return k + 1;
  return 1;
}

bool hasCode(SkeletonSide side, int32_t kind) {
  if (kind < 1 || kind > slotCount(skeletonKind(side).codes)) return false;
  if (side == SkeletonSide::Lines)
    for (int32_t none : kNoLineKind)
      if (kind == none) return false;
  return true;
}

// The change of a block item: its own pair, what it depends on, the old item
// it drops and the cards it writes (none: a delete).
int32_t changeItem(int32_t category, std::string_view tag, int32_t kind, std::string_view routine,
                   std::vector<NamePair> dependencies, std::function<void()> writeCards) {
  BlockScope scope;
  StoreChange change;
  change.routine = routine;
  change.defines = {NamePair{category, std::string(tag)}};
  change.deletes = !writeCards;
  if (!change.deletes) {
    change.references = std::move(dependencies);
    const std::string& block = storeArea().blockName;
    if (block != kBasicBlock) change.references.push_back(NamePair{kCategoryBlock, block});
    change.writeItem = std::move(writeCards);
  }
  change.replaces = [kind](const StoreItem& item) { return item.kind == kind; };
  return dchange(change);
}

std::vector<NamePair> outputRanges() {
  return {NamePair{kCategoryOutputRange, "LPRT "}, NamePair{kCategoryOutputRange, "CPRT "}};
}

}  // namespace

std::vector<SkeletonItemEntry> getSkeleton(SkeletonSide side) {
  const SkeletonItemKind& k = skeletonKind(side);
  std::vector<SkeletonItemEntry> entries;
  readItem(k.kind, [&](std::string_view card) {
    std::string tag, code, start, end;
    fixcol::Reader r(card, "(A5,A3,2X,2A5)");
    r >> tag >> code >> start >> end;
    const int32_t kind = kindOf(k.codes, code);
    fixcol::Reader names(card, "(20X,12A5)");
    for (int n = 0; n < 12; ++n) {
      std::string name;
      names >> name;
      if (!blankSkeletonName(name)) entries.push_back({name, kind, start, end});
    }
  });
  return entries;
}

std::vector<std::string> getBoxNames(BoxList list) {
  std::vector<std::string> names;
  readItem(boxKind(list).kind, [&](std::string_view card) {
    fixcol::Reader r(card, "(5X,15A5)");
    for (std::size_t n = 0; n < kBoxNamesPerCard; ++n) {
      std::string name;
      r >> name;
      if (!blankSkeletonName(name)) names.push_back(name);
    }
  });
  return names;
}

int32_t putSkeleton(SkeletonSide side, const std::vector<SkeletonItemEntry>& entries) {
  const SkeletonItemKind& k = skeletonKind(side);
  for (const SkeletonItemEntry& e : entries) {
    if (hasCode(side, e.kind)) continue;
    warningBox(side == SkeletonSide::Lines ? "骨組認識のラインの種類が正しくありません。"
                                           : "骨組認識のクロスの種類が正しくありません。");
    return -1;
  }
  std::function<void()> write;
  if (!entries.empty()) {
    write = [&entries, &k] {
      // One card per entry, but a range of crosses on one card: its entries
      // share the kind and the range of lines.
      const auto name = [&entries](std::size_t n) -> std::string_view { return entries[n].name; };
      const auto joins = [&entries, &name](std::size_t n) {
        const SkeletonItemEntry &a = entries[n - 1], &b = entries[n];
        return (isMarker(name(n)) || isMarker(name(n - 1))) && a.kind == b.kind && a.start == b.start &&
               a.end == b.end;
      };
      for (const std::vector<std::size_t>& card : cardsOfNames(entries.size(), name, kSkeletonNamesPerCard, joins)) {
        const SkeletonItemEntry& e = entries[card.front()];
        const std::string_view code = k.codes.substr(std::size_t(e.kind - 1) * kCodeWidth, kCodeWidth);
        fixcol::Writer w("(A5,A3,2X,14A5)");
        w << k.tag << code << std::string_view(e.start) << std::string_view(e.end);
        for (std::size_t n : card) w << name(n);
        dwritecard(w.str());
      }
    };
  }
  return changeItem(kCategorySkeleton, k.tag, k.kind, k.routine, outputRanges(), std::move(write));
}

int32_t putBoxNames(BoxList list, const std::vector<std::string>& names) {
  const BoxItemKind& k = boxKind(list);
  std::vector<NamePair> dependencies = outputRanges();
  dependencies.push_back(NamePair{kCategorySkeleton, "SKLTL"});
  if (list == BoxList::FoldCrosses) dependencies.push_back(NamePair{kCategoryBox, "BOXL "});
  std::function<void()> write;
  if (!names.empty()) {
    write = [&names, &k] {
      const auto name = [&names](std::size_t n) -> std::string_view { return names[n]; };
      for (const std::vector<std::size_t>& card :
           cardsOfNames(names.size(), name, kBoxNamesPerCard, [](std::size_t) { return true; })) {
        fixcol::Writer w("(A5,15A5)");
        w << k.tag;
        for (std::size_t n : card) w << name(n);
        dwritecard(w.str());
      }
    };
  }
  return changeItem(kCategoryBox, k.tag, k.kind, k.routine, std::move(dependencies), std::move(write));
}

}  // namespace qx
