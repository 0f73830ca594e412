#include "store/output_range_items.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "base/area_allocator.h"
#include "base/frame_state.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "base/name_argument.h"
#include "store/name_fields.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr int kRangeTitleBytes = 32;
constexpr int32_t kBridgeLengthMode = 2;
// Table values 2 above this are not renumbered: the PUT is refused.
constexpr int32_t kHighestTableValue = 100000000;

struct KindItem {
  int32_t kind;
  int32_t itemKind;
  const char* tag;
  bool lineSide;
  // The cards of the kind that the calculation reads wherever they stand in
  // the block: the switches, the titles and the reference line ("" where the
  // kind has none).
  std::array<const char*, 3> looseTags;
};
constexpr KindItem kKindItems[] = {
    {kLineSelection, 26, "LPRT ", true, {"LPRT1", "LPRTN", "LPRTW"}},
    {kCrossSelection, 27, "CPRT ", false, {"", "", ""}},
    {kPointSelection, 93, "XPRT ", false, {"XPRT1", "XPRTN", "XPRTW"}},
    {kBridgeFirstLines, 62, "$LPR1", true, {"", "", ""}},
    {kBridgeSecondLines, 63, "$LPR2", false, {"", "", ""}},
};

const KindItem* itemOf(int32_t kind) {
  for (const KindItem& k : kKindItems)
    if (k.kind == kind) return &k;
  return nullptr;
}

// True for a selection item of the current block on the given side.
bool sameSide(const StoreItem& item, bool lineSide) {
  if (item.category <= 0) return false;
  for (const KindItem& k : kKindItems)
    if (k.itemKind == item.kind) return k.lineSide == lineSide;
  return false;
}

// True for the item just read when it is a switch, title or reference-line
// card of the kind that stands alone in the current block (before any names
// card of the block, or parted from its names cards by a card of the other
// side): the calculation reads it with the selection's names, so the
// selection does too.
bool looseCards(const KindItem& k, const StoreItem& item) {
  if (item.kind != kKindOther) return false;
  const StoreArea& s = storeArea();
  if (s.itemBlock != s.blockName) return false;
  const std::string_view tag = storeCard(itemFirstCard()).substr(0, 5);
  return std::any_of(k.looseTags.begin(), k.looseTags.end(), [&tag](const char* t) { return *t != '\0' && tag == t; });
}

// Brackets a store walk with the block scope.
struct OutputRangeBlockScope {
  OutputRangeBlockScope() { brigscopeon(); }
  ~OutputRangeBlockScope() { brigscopeoff(); }
};

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

int32_t lineSelectionKind() { return frameState().programMode == kBridgeLengthMode ? kBridgeFirstLines : kLineSelection; }
int32_t crossSelectionKind() {
  return frameState().programMode == kBridgeLengthMode ? kBridgeSecondLines : kCrossSelection;
}

int32_t selectionRoom(int32_t kind) {
  const LimitCells& l = sizeLimits();
  return kind == kCrossSelection || kind == kBridgeSecondLines ? l.maxcr : l.maxln;
}

namespace {

// The cards of every item of the kind in the current block, with the switch
// cards of the kind that stand alone there, in store order (the block scope
// on); the store is rewound after it. Empty when the block holds no item of
// the kind.
std::vector<std::vector<std::string>> selectionItems(const KindItem& k) {
  std::vector<std::vector<std::string>> items;
  bool own = false;
  StoreItem item;
  while (dfind([&k](const StoreItem& i) { return i.kind == k.itemKind || looseCards(k, i); }, item)) {
    own = own || item.kind == k.itemKind;
    items.push_back(selectionItemCards());
    dskip();
  }
  drewind();
  if (!own) items.clear();
  return items;
}

}  // namespace

// A block whose selection is given by several items of its kind (pairs of
// names and switch cards parted by the cards of the other side) reads as one
// list.
int32_t getprt330(int32_t kind, OutputSelection& selection, int32_t room) {
  selection = OutputSelection{};
  const KindItem* k = itemOf(kind);
  if (k == nullptr) return -1;
  OutputRangeBlockScope scope;
  const std::vector<std::vector<std::string>> items = selectionItems(*k);
  if (items.empty()) return -1;
  readSelection(kind, items, selection, room);
  return 0;
}

int32_t putprt330(int32_t kind, const OutputSelection& selection, int32_t room) {
  const KindItem* k = itemOf(kind);
  if (k == nullptr) return -1;
  OutputRangeBlockScope scope;
  StoreChange change;
  change.routine = "putprt330";
  change.defines = {NamePair{kCategoryOutputRange, k->tag}};
  const int32_t nameKind = kind == kCrossSelection ? kNameCross : kNameLine;
  for (const std::string& name : selection.names) change.references.push_back(NamePair{nameKind, name});
  if ((kind == kBridgeFirstLines || kind == kBridgeSecondLines) && !selection.names.empty())
    change.references.push_back(NamePair{kNameStations, selection.names.front()});
  if ((kind == kLineSelection || kind == kPointSelection) && !blank(selection.referenceLine))
    change.references.push_back(NamePair{kNameLine, selection.referenceLine});
  const std::string& block = storeArea().blockName;
  if (block != kBasicBlock) change.references.push_back(NamePair{kCategoryBlock, block});
  change.writeItem = [kind, &selection] { prtwrite(kind, selection); };
  const bool lineSide = k->lineSide;
  // The cards that stand alone go with the items they belong to: the new
  // item carries every switch, title and the reference line.
  change.replaces = [lineSide, k](const StoreItem& item) { return sameSide(item, lineSide) || looseCards(*k, item); };
  // A selection that replaces the stored selection of its own kind is
  // written where that one stands (the first of its items), further on only
  // where a name it takes is defined later.
  drewind();
  StoreItem item;
  int32_t replaced = 0, ownKind = 0, at = 0, loose = 0;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (item.kind == kKindEnd) break;
    if (looseCards(*k, item)) ++loose;
    if (sameSide(item, lineSide)) {
      ++replaced;
      if (item.kind == k->itemKind && ++ownKind == 1) at = position;
    }
    dskip();
  }
  drewind();
  // The block holds this selection already, and nothing else on its side:
  // its cards stay as they stand.
  if (replaced > 0 && replaced == ownKind) {
    OutputSelection stored;
    readSelection(kind, selectionItems(*k), stored, room);
    if (stored == selection) return 0;
  }
  if (replaced == 1 && loose == 0) {
    change.replacesOnlyAt = at;
  } else {
    change.keepsPlaceOf = at;
  }
  return dchange(change);
}

int32_t prtmerge(int32_t kind, const OutputSelection& given, int32_t room) {
  OutputSelection stored;
  getprt330(kind, stored, room);
  OutputSelection merged = given;
  merged.referenceLine = stored.referenceLine;
  merged.layoutFirst = stored.layoutFirst;
  merged.layoutSecond = stored.layoutSecond;
  merged.layoutWord = stored.layoutWord;
  const std::size_t n = given.names.size();
  merged.tableFirst.assign(n, 1);
  // The bridge-length program reads no table cards: its two line lists carry
  // none, or the data set they are written into would no longer calculate.
  if (kind == kBridgeFirstLines || kind == kBridgeSecondLines) {
    merged.tableSecond.assign(n, 0);
    return putprt330(kind, merged, room);
  }
  merged.tableSecond.assign(n, 1);
  // A new name takes the second table value of the stored name before it.
  int32_t lastStored = 1;
  for (std::size_t j = 0; j < n; ++j) {
    const auto at = std::find(stored.names.begin(), stored.names.end(), given.names[j]);
    if (at != stored.names.end()) {
      const std::size_t p = std::size_t(at - stored.names.begin());
      merged.tableFirst[j] = stored.tableFirst[p];
      merged.tableSecond[j] = lastStored = stored.tableSecond[p];
    } else {
      merged.tableSecond[j] = lastStored;
    }
  }
  // Renumbered 1, 2, 3, ... by value, equal values in list order; below 1: 0.
  std::vector<std::size_t> order;
  for (std::size_t j = 0; j < n; ++j) {
    if (merged.tableSecond[j] > kHighestTableValue) return -1;
    if (merged.tableSecond[j] >= 1) order.push_back(j);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return merged.tableSecond[a] < merged.tableSecond[b]; });
  for (std::size_t j = 0; j < n; ++j)
    if (merged.tableSecond[j] < 1) merged.tableSecond[j] = 0;
  for (std::size_t r = 0; r < order.size(); ++r) merged.tableSecond[order[r]] = int32_t(r + 1);
  return putprt330(kind, merged, room);
}

int32_t getSelection(int32_t kind, const SelectionBuffers& out, int32_t& count) {
  const int32_t room = std::max(selectionRoom(kind), 0);
  OutputSelection s;
  const int32_t result = getprt330(kind, s, room);
  count = int32_t(std::min<std::size_t>(s.names.size(), std::size_t(room)));
  for (int32_t j = 0; j < count; ++j) {
    std::memcpy(out.names + 5 * j, s.names[std::size_t(j)].data(), 5);
    if (out.titles != nullptr) {
      const std::string title = j < int32_t(s.titles.size()) ? s.titles[std::size_t(j)] : std::string(kRangeTitleBytes, ' ');
      std::memcpy(out.titles + kRangeTitleBytes * j, title.data(), kRangeTitleBytes);
    }
    if (out.switches != nullptr) out.switches[j] = j < int32_t(s.switches.size()) ? s.switches[std::size_t(j)] : 0;
  }
  return result;
}

int32_t putSelection(int32_t kind, const char* names, const char* titles, const int32_t* switches, int32_t count) {
  const int32_t room = selectionRoom(kind);
  if (count < 0 || count > room) return -1;
  OutputSelection s;
  for (int32_t j = 0; j < count; ++j) {
    s.names.push_back(nameArgument(names + 5 * j));
    std::string title = titles != nullptr ? std::string(titles + kRangeTitleBytes * j, kRangeTitleBytes) : std::string(kRangeTitleBytes, ' ');
    std::replace(title.begin(), title.end(), '\0', ' ');
    s.titles.push_back(title);
    s.switches.push_back(switches != nullptr ? switches[j] : 0);
  }
  return prtmerge(kind, s, room);
}

int32_t getReferenceLine(int32_t kind, char* line) {
  OutputSelection s;
  getprt330(kind, s, selectionRoom(kind));
  std::memcpy(line, s.referenceLine.data(), 5);
  return 0;
}

int32_t putReferenceLine(int32_t kind, const char* line) {
  const int32_t room = selectionRoom(kind);
  OutputSelection s;
  getprt330(kind, s, room);
  s.referenceLine = nameArgument(line);
  return putprt330(kind, s, room);
}

}  // namespace qx
