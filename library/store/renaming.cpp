/*
 * Gives a line or cross a new name by copying the store's current generation, item by item, into
 * the new one. RENAMELINECROS first checks both names against the last calculation, the new one
 * also against the store, and the old one against the open heights editor, all before anything is
 * written. It then walks to the end item, passing each card to renameCard, and ends with dfinish;
 * a walk broken off leaves through stop instead.
 */
#include "store/renaming.h"

#include <string_view>
#include <vector>

#include "engine/card_pass.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "output/display_stops.h"
#include "base/cp932.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "store/heights_items.h"
#include "base/message_hook.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Known to the last calculation, in its current block.
bool knownToCalculation(int32_t kind, const std::string& name) {
  if (kind == kNameLine) return LINNO(nameWords(name)) != 0;
  if (kind == kNameCross) return CRSNO(nameWords(name)) != 0;
  return false;
}

// Defined by some item of the store, in any block.
bool definedInStore(int32_t kind, const std::string& name) {
  // The search starts at the first item, and the second rewind leaves no walk half done for the
  // caller.
  drewind();
  const std::vector<NamePair> pair = {NamePair{kind, name}};
  StoreItem item;
  const bool found = dfind([&pair](const StoreItem&) { return (ddefines(pair) & 3) != 0; }, item);
  drewind();
  return found;
}

void showNameMessage(const std::string& name, std::string_view after) {
  showMessage(kLibraryTitle, cp932("名称 ") + name + cp932(after), MessageIcon::Exclamation);
}

// Gives up a walk: both generations go back to their start and the spoilt mark is cleared, so the
// half-written copy does not reach dfinish. Hands back the result it is given.
int32_t stop(int32_t result, std::string_view message) {
  if (!message.empty()) warningBox(message);
  drewind();
  IW_REWIND(storeArea().newUnit);
  storeArea().newGenerationSpoilt = false;
  return result;
}

enum class CardRename { Unchanged, Changed, UnknownFormat };

// Renames the name fields of one card in place.
CardRename renameCard(std::string& card, std::string_view lastTag, int32_t kind, const std::string& oldName,
                      const std::string& newName) {
  int32_t code = 0;
  KEYCOD(card.substr(0, 5) + "   ", code);
  if (code == 0) return CardRename::UnknownFormat;
  const CardNameFields fields = nameFieldsOf(card, lastTag);
  if (!fields.known) return CardRename::UnknownFormat;
  bool changed = false;
  for (const NameField& f : fields.fields) {
    // Columns count from 1: a name in column 6 is bytes 5 to 9. Both names must be 5 bytes, since
    // a shorter old name matches no field and a new name of another length shifts the columns
    // after it.
    const std::size_t at = std::size_t(f.column - 1);
    if (f.kind != kind || card.compare(at, 5, oldName) != 0) continue;
    card.replace(at, 5, newName);
    changed = true;
  }
  return changed ? CardRename::Changed : CardRename::Unchanged;
}

}  // namespace

int32_t RENAMELINECROS(int32_t kind, const std::string& oldName, const std::string& newName) {
  if (!knownToCalculation(kind, oldName)) {
    showNameMessage(oldName, " は定義されておりません");
    return -1;
  }
  // A name that some block defines would be defined twice there.
  if (knownToCalculation(kind, newName) || definedInStore(kind, newName)) {
    showNameMessage(newName, " は既に存在します。");
    return -2;
  }

  // The open heights editor would store its working set with the old name.
  const NamePair renamed{kind, oldName};
  if (lockedHeightsRefer(renamed)) {
    dordermsg(renamed, kCategoryHeights, "     ", "名前を変更できません。");
    return -1;
  }

  StoreArea& s = storeArea();
  drewind();
  IW_REWIND(s.newUnit);
  StoreItem item;
  bool reachedEnd = false;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (item.kind == kKindEnd) {
      reachedEnd = true;
      break;
    }
    // Cards are held back until the whole item is seen, as only then is it known whether any
    // changed.
    std::vector<std::string> cards;
    bool changed = false;
    std::string lastTag;
    for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
      std::string card(storeCard(k));
      card.resize(80, ' ');
      const CardRename r = renameCard(card, lastTag, kind, oldName, newName);
      if (r == CardRename::UnknownFormat) return stop(-3, "フォーマットの不明なデータがあります");
      changed = changed || r == CardRename::Changed;
      // A card with a blank tag is read under the last tag written before it in the item.
      if (card.compare(0, 5, "     ") != 0) lastTag = card.substr(0, 5);
      cards.push_back(std::move(card));
    }
    if (!changed) {
      dwrite();
      continue;
    }
    // dwritecard adds cards to the new generation only; dskip moves the walk past the old ones.
    for (const std::string& card : cards) dwritecard(card);
    dskip();
  }
  if (!reachedEnd) return stop(-4, "警告 001 in renamelinecros");
  if (dfinish() != 0) return -1;
  // The display stops follow only once dfinish has succeeded, so a failed rename leaves them on
  // the old name.
  renameDisplayStops(kind, oldName, newName);
  return 0;
}

}  // namespace qx
