#include "store/definition_order.h"

#include <algorithm>

#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/store_area.h"
#include "base/fixcol.h"
#include "store/name_fields.h"
#include "store/heights_items.h"
#include "store/output_range.h"
#include "base/unit_files.h"
#include "base/frame_state.h"
#include "store/record_store.h"

namespace qx {
namespace {

StoreArea& store() { return storeArea(); }

bool itemDefines(const NamePair& pair) {
  const StoreArea& s = store();
  for (int32_t k = 1; k <= s.definedCount; ++k)
    if (s.definedNames(k) == pair) return true;
  return false;
}

bool isSeveralAtOnce(const StoreItem& item) {
  return (item.kind == kKindGirderLine || item.kind == kKindCrossLine) && item.constructionKind == 0;
}

// The 16-byte label of a pair or a category in the refusal of a delete.
std::string deleteLabel(int32_t kind, std::string_view name) {
  std::string label;
  switch (kind) {
    case kNameLine: label = cp932(" ライン ") + "\"" + std::string(name) + "\""; break;
    case kNameCross: label = cp932(" クロス ") + "\"" + std::string(name) + "\""; break;
    case kCategoryControl: label = cp932("  コントロール  "); break;
    case kCategoryStations: label = cp932("    測点設定    "); break;
    case kCategoryHeights: label = cp932("   高さの設定   "); break;
    case kCategorySkeleton: label = cp932("    骨組認識    "); break;
    case kCategoryHaunch: label = cp932("   ハンチ設定   "); break;
    case kCategoryTransformation: label = cp932("    座標変換    "); break;
    case kCategoryOutputRange: label = cp932("  出力範囲選択  "); break;
    case kCategoryLeveling: label = cp932("均しコンクリート"); break;
    case kCategoryBlock: label = cp932("    ブロック    "); break;
    case kCategoryBox: label = cp932("   クロス折れ   "); break;
    case kCategoryBridgeLength: label = cp932("    橋長計算    "); break;
    case kKindPattern: label = cp932("  パターン設定  "); break;
    default: label = cp932("    データ      "); break;
  }
  return fixcol::padText(label, 16);
}

// Ends a refused change: both generations stay as they were.
int32_t refuse(std::string_view message) {
  if (!message.empty()) warningBox(message);
  drewind();
  IW_REWIND(store().newUnit);
  store().newGenerationSpoilt = false;
  return -1;
}

// A change refused for the place of its item. In the bridge-length program
// an item of the alignment program's data has no place there (a block's
// bridge items stand behind the alignment program's output ranges): the
// user is told that the program does not keep it, not of an order.
int32_t refusePlace(const StoreChange& change, std::string_view message) {
  if (frameState().programMode == 2 && change.writeItem && !change.deletes &&
      refusesCardsOfTheOtherProgram(dcapturecards(change.writeItem)))
    return refuse("");
  return refuse(message);
}

}  // namespace

int32_t ddefines(const std::vector<NamePair>& pairs) {
  const StoreArea& s = store();
  std::size_t found = 0;
  for (const NamePair& pair : pairs) found += itemDefines(pair) ? 1 : 0;
  int32_t result = found == 0 ? 0 : found == pairs.size() ? 3 : 1;
  bool covered = true;
  for (int32_t k = 1; k <= s.definedCount && covered; ++k)
    covered = std::find(pairs.begin(), pairs.end(), s.definedNames(k)) != pairs.end();
  return covered ? result + 4 : result;
}

void dunique(std::vector<NamePair>& pairs) {
  std::vector<NamePair> unique;
  for (const NamePair& pair : pairs) addPair(unique, pair.kind, pair.name);
  pairs = std::move(unique);
}

bool findDefinition(const NamePair& pair, StoreItem& item) {
  drewind();
  const std::vector<NamePair> pairs = {pair};
  return dfind([&pairs](const StoreItem& read) { return read.category > 0 && (ddefines(pairs) & 3) != 0; }, item);
}

void dsetrewrite(bool on) { store().outputRangeRewrite = on; }

ItemPlace dwhere(const std::vector<NamePair>& defines, const std::vector<NamePair>& references,
                 int32_t usersFrom) {
  StoreArea& s = store();
  if (s.outputRangeRewrite) {
    // dwrite2 drops these names from the output ranges it copies.
    const std::size_t room = s.rewriteNames.size();
    s.rewriteCount = int32_t(std::min(room, defines.size()));
    for (int32_t k = 1; k <= s.rewriteCount; ++k) s.rewriteNames(k) = defines[std::size_t(k - 1)];
  }
  ItemPlace place;
  std::vector<bool> found(references.size(), false);
  std::size_t foundCount = 0;
  StoreItem item;
  place.reachedEnd = false;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    if (place.after == kNoPlace && foundCount == references.size()) place.after = position;
    dread(item);
    if (item.kind == kKindEnd) {
      place.reachedEnd = true;
      break;
    }
    if (item.category > 0) {
      if (place.after == kNoPlace) {
        for (std::size_t k = 0; k < references.size(); ++k) {
          if (!found[k] && itemDefines(references[k])) {
            found[k] = true;
            ++foundCount;
          }
        }
      }
      const bool rewrittenRange = s.outputRangeRewrite && item.category == kCategoryOutputRange;
      if (place.before == kNoPlace && !rewrittenRange && position >= usersFrom) {
        for (const NamePair& pair : defines) {
          if (std::find(item.references.begin(), item.references.end(), pair) == item.references.end()) continue;
          place.before = position;
          place.beforeCategory = item.kind == kKindPattern ? kKindPattern : item.category;
          place.beforeName = item.name;
          place.referencedPair = pair;
          break;
        }
      }
    }
    dskip();
  }
  if (!place.reachedEnd) warningBox("警告 001 in dwhere");
  rewindStore(true);
  return place;
}

void dordermsg(const NamePair& deleted, int32_t referencingCategory, std::string_view referencingName,
               std::string_view refused) {
  const bool named = referencingCategory == kCategoryLine || referencingCategory == kCategoryCross;
  const std::string text = deleteLabel(deleted.kind, deleted.name) + cp932(" は ") +
                           deleteLabel(referencingCategory, named ? referencingName : "     ") +
                           cp932(" で参照されているので") + cp932(refused);
  const std::string fitted = fixcol::padText(text, 80);
  const std::string_view shown = fixcol::trimRight(fitted);
  IW_MSGBOX(shown, int32_t(shown.size()));
}

int32_t dchange(const StoreChange& change) {
  StoreArea& s = store();
  if (change.rewriteOutputRanges) dsetrewrite(true);
  std::vector<NamePair> references = change.references;
  dunique(references);
  if (change.deletes) references.clear();

  if (change.deletes) {
    for (const NamePair& pair : change.defines) {
      if (!lockedHeightsRefer(pair)) continue;
      dordermsg(pair, kCategoryHeights, "     ");
      return refuse("");
    }
  }
  const int32_t keptPlace = change.replacesOnlyAt > 0 ? change.replacesOnlyAt : change.keepsPlaceOf;
  const ItemPlace place = dwhere(change.defines, references, keptPlace > 0 ? keptPlace + 1 : 1);
  if (!place.reachedEnd) return refuse("");
  if (change.deletes && place.before != kNoPlace) {
    dordermsg(place.referencedPair, place.beforeCategory, place.beforeName);
    return refuse("");
  }
  // A reference that no item defines leaves AFTER unset: the new item could
  // stand nowhere, so the change is refused as an order conflict.
  if (!change.deletes && place.after == kNoPlace) return refusePlace(change, change.orderMessage);
  // An item that keeps the place of the one it replaces moves only forward.
  int32_t after = keptPlace > 0 ? std::max(place.after, keptPlace) : place.after;
  if (!change.deletes && place.before < after) return refusePlace(change, change.orderMessage);
  if (!change.deletes && after > change.latest) return refusePlace(change, change.lateMessage);

  IW_REWIND(s.newUnit);
  bool written = change.deletes;
  bool reachedEnd = false;
  StoreItem item;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (!written && position == after) {
      // Several lines or crosses set at once keep their item: the new one goes behind it.
      if (isSeveralAtOnce(item)) {
        ++after;
        if (after > place.before) return refusePlace(change, change.orderMessage);
        if (after > change.latest) return refusePlace(change, change.lateMessage);
      } else {
        if (change.writeItem) {
          // The item's cards, looked at before they are written: a card the
          // program does not read is said so, and the change kept from the
          // store before any calculation.
          const std::string cards = dcapturecards(change.writeItem);
          if (refusesCardsOfTheOtherProgram(cards)) return refuse("");
          dwritecards(cards);
        }
        written = true;
      }
    }
    if (item.kind == kKindEnd) {
      reachedEnd = true;
      break;
    }
    const bool replaced = change.replacesOnlyAt > 0 ? position == change.replacesOnlyAt
                          : change.replaces     ? change.replaces(item)
                                                : item.category > 0 && ddefines(change.defines) != 0;
    if (replaced && change.refusesReplacing && change.refusesReplacing(item)) return refuse("");
    if (replaced) {
      dskip();
    } else {
      dwrite();
    }
  }
  if (!reachedEnd) {
    // Committing here would cut the data set short.
    return refuse(std::string("警告 001 in ") + std::string(change.routine));
  }
  if (!written) return refusePlace(change, change.orderMessage);
  // A change that copies nothing (the only item deleted) ends its generation
  // there too.
  return dfinish();
}

void dwrite2() {
  StoreArea& s = store();
  const int32_t kind = selectionKindOf(s.item.kind);
  if (kind == 0) {
    warningBox("Error in dwrite2");
    return;
  }
  const bool crosses = kind == kCrossSelection;
  const int32_t room = crosses || kind == kBridgeSecondLines ? sizeLimits().maxcr : sizeLimits().maxln;
  OutputSelection selection;
  prtread(kind, selection, room);
  const auto defined = [&s](int32_t nameKind, const std::string& name) {
    for (int32_t k = 1; k <= s.rewriteCount; ++k)
      if (s.rewriteNames(k) == NamePair{nameKind, name}) return true;
    return false;
  };
  // The entries of the names that the change defines go, with everything kept per entry.
  const int32_t nameKind = crosses ? kNameCross : kNameLine;
  OutputSelection kept = selection;
  kept.names.clear();
  kept.titles.clear();
  kept.switches.clear();
  kept.tableFirst.clear();
  kept.tableSecond.clear();
  for (std::size_t k = 0; k < selection.names.size(); ++k) {
    if (defined(nameKind, selection.names[k])) continue;
    kept.names.push_back(selection.names[k]);
    kept.titles.push_back(selection.titles[k]);
    kept.switches.push_back(selection.switches[k]);
    kept.tableFirst.push_back(selection.tableFirst[k]);
    kept.tableSecond.push_back(selection.tableSecond[k]);
  }
  if (defined(kNameLine, kept.referenceLine)) kept.referenceLine = "     ";
  prtwrite(kind, kept);
}

bool refusesPartialReplace(const std::vector<NamePair>& defines) {
  if ((ddefines(defines) & 4) != 0) return false;
  warningBox("複数同時設定データの一部を置換しようとしています。");
  return true;
}

}  // namespace qx
