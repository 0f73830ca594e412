#include "store/output_range.h"

#include <algorithm>
#include <string_view>

#include "base/card_numbers.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr int kNamesPerCard = 15;
constexpr int kTitleBytes = 32;
constexpr std::string_view kBlankName = "     ";

// The card tags of a selection kind ("" where the kind has no such card).
struct SelectionTags {
  int32_t kind;
  int32_t itemKind;
  std::string_view names, switches, titles, referenceLine, layout, tableFirst, tableSecond;
};

constexpr SelectionTags kSelectionTags[] = {
    {kLineSelection, 26, "LPRT ", "LPRT1", "LPRTN", "LPRTW", "@LTB0", "@LTB1", "@LTB2"},
    {kCrossSelection, 27, "CPRT ", "CPRT1", "CPRTN", "", "", "@CTB1", "@CTB2"},
    {kPointSelection, 93, "XPRT ", "XPRT1", "XPRTN", "XPRTW", "", "@XTB1", "@XTB2"},
    {kBridgeFirstLines, 62, "$LPR1", "", "", "", "@LTB0", "@LTB1", "@LTB2"},
    {kBridgeSecondLines, 63, "$LPR2", "", "", "", "", "@CTB1", "@CTB2"},
};

const SelectionTags* tagsOf(int32_t kind) {
  for (const SelectionTags& tags : kSelectionTags)
    if (tags.kind == kind) return &tags;
  return nullptr;
}

// Fills the values of a card of 15 I5 fields into values[next..] up to the room.
void readValues(std::string_view card, std::vector<int32_t>& values, std::size_t& next) {
  fixcol::Reader reader(card, "(5X,15I5)");
  for (int k = 0; k < kNamesPerCard; ++k) {
    int32_t value = 0;
    reader >> value;
    if (next < values.size()) values[next++] = value;
  }
}

// Cards of 15 I5 values in name order.
void writeValues(std::string_view tag, const std::vector<int32_t>& values) {
  for (std::size_t first = 0; first < values.size(); first += kNamesPerCard) {
    fixcol::Writer card("(A5,15I5)");
    card << tag;
    for (std::size_t k = first; k < std::min(values.size(), first + kNamesPerCard); ++k) card << values[k];
    dwritecard(card.str());
  }
}

// The number of the first cross-section group of the last calculation; a
// switch of that value is what the lists take anyway.
int32_t firstCrossSectionGroup() {
  const CrossSlopeTable& groups = engineTables().crossSlopeTable;
  return groups.groupCount > 0 && groups.groupNumber.exists() ? groups.groupNumber(1) : 0;
}

}  // namespace

int32_t selectionKindOf(int32_t itemKind) {
  for (const SelectionTags& tags : kSelectionTags)
    if (tags.itemKind == itemKind) return tags.kind;
  return 0;
}

namespace {

// Reads the cards of the items of one selection, item by item in store
// order, into one list. Each run of names cards is a group of entries (its
// non-blank names in card order); the switch cards after it give the
// switches of that group's entries, field k to entry k, continuing over the
// switch cards up to the next group, so that each switch stays with its own
// line whatever the groups before it held. Switch cards that stand alone
// (before any names card of the block, or parted from their names cards by
// a card of the other side) go on where the switch cards before them ended,
// as the calculation reads them; before any names card, from the first
// entry on. A name the list holds already, or one beyond the room, is an
// entry of its own: the first entry of a name that a switch reaches gives
// the name its switch, as the calculation takes it. The table cards of an
// item fill from the item's first name on.
void readSelectionItems(const SelectionTags& tags, int32_t kind, const std::vector<std::vector<std::string>>& items,
                        OutputSelection& selection, std::size_t capacity) {
  const bool uniqueNames = kind == kLineSelection || kind == kCrossSelection || kind == kPointSelection;
  selection.switches.assign(capacity, 0);
  selection.tableFirst.assign(capacity, 1);
  selection.tableSecond.assign(capacity, 0);
  std::vector<std::ptrdiff_t> entries;  // list index of each entry read, -1 for none
  std::vector<int32_t> entrySwitches;   // per entry up to the room
  std::size_t nextSwitch = 0;           // the entry the next switch field reaches
  std::size_t lastSwitched = capacity;  // entries up to here take switches
  for (const std::vector<std::string>& cards : items) {
    std::size_t nextFirst = selection.names.size(), nextSecond = selection.names.size();
    bool inNames = false;
    for (const std::string& card : cards) {
      const std::string_view tag = std::string_view(card).substr(0, 5);
      const bool namesCard = tag == tags.names;
      if (namesCard) {
        if (!inNames) nextSwitch = entries.size();
        bool overflow = false;
        for (int k = 0; k < kNamesPerCard; ++k) {
          const std::string name = card.substr(std::size_t(5 + 5 * k), 5);
          if (name == kBlankName) continue;
          if (uniqueNames && std::find(selection.names.begin(), selection.names.end(), name) != selection.names.end()) {
            const auto at = std::find(selection.names.begin(), selection.names.end(), name);
            entries.push_back(at - selection.names.begin());
          } else if (selection.names.size() < capacity) {
            entries.push_back(std::ptrdiff_t(selection.names.size()));
            selection.names.push_back(name);
          } else {
            entries.push_back(-1);
            overflow = true;
          }
        }
        lastSwitched = std::min(entries.size(), capacity);
        if (overflow && uniqueNames) warningBox("参照ラインの配列不足。");
      }
      inNames = namesCard;
      if (tag == tags.switches) {
        std::vector<int32_t> values(kNamesPerCard, 0);
        std::size_t next = 0;
        readValues(card, values, next);
        entrySwitches.resize(std::max(entrySwitches.size(), capacity), 0);
        for (const int32_t value : values) {
          if (nextSwitch < lastSwitched) entrySwitches[nextSwitch] = value;
          ++nextSwitch;
        }
      }
      if (tag == tags.tableFirst) readValues(card, selection.tableFirst, nextFirst);
      if (tag == tags.tableSecond) readValues(card, selection.tableSecond, nextSecond);
      if (tag == tags.referenceLine) selection.referenceLine = card.substr(5, 5);
      if (tag == tags.layout)
        fixcol::Reader(card, "(10X,2F15.0,I5)") >> selection.layoutFirst >> selection.layoutSecond >>
            selection.layoutWord;
    }
  }
  std::vector<bool> switched(capacity, false);
  for (std::size_t e = 0; e < entries.size() && e < entrySwitches.size(); ++e) {
    if (entries[e] < 0 || switched[std::size_t(entries[e])]) continue;
    selection.switches[std::size_t(entries[e])] = entrySwitches[e];
    switched[std::size_t(entries[e])] = entrySwitches[e] != 0;
  }
  const std::size_t count = selection.names.size();
  selection.titles.assign(count, std::string(kTitleBytes, ' '));
  for (const std::vector<std::string>& cards : items) {
    for (const std::string& card : cards) {
      if (std::string_view(card).substr(0, 5) != tags.titles) continue;
      const auto named = std::find(selection.names.begin(), selection.names.end(), card.substr(5, 5));
      if (named != selection.names.end())
        selection.titles[std::size_t(named - selection.names.begin())] = card.substr(10, kTitleBytes);
    }
  }
  selection.switches.resize(count);
  selection.tableFirst.resize(count);
  selection.tableSecond.resize(count);
}

}  // namespace

std::vector<std::string> selectionItemCards() {
  std::vector<std::string> cards;
  for (int32_t number = itemFirstCard(); number < itemEndCard(); ++number) cards.emplace_back(storeCard(number));
  return cards;
}

bool readSelection(int32_t kind, const std::vector<std::vector<std::string>>& items, OutputSelection& selection,
                   int32_t room) {
  selection = OutputSelection{};
  const SelectionTags* tags = tagsOf(kind);
  if (tags == nullptr) {
    warningBox("Error in prtread");
    return false;
  }
  readSelectionItems(*tags, kind, items, selection, std::size_t(std::max(room, 0)));
  return true;
}

bool prtread(int32_t kind, OutputSelection& selection, int32_t room) {
  return readSelection(kind, {selectionItemCards()}, selection, room);
}

bool prtwrite(int32_t kind, const OutputSelection& selection) {
  const SelectionTags* tags = tagsOf(kind);
  if (tags == nullptr) {
    warningBox("Error in prtwrite");
    return false;
  }
  const std::vector<std::string>& names = selection.names;
  std::size_t first = 0;
  do {
    std::string card(tags->names);
    for (std::size_t k = first; k < std::min(names.size(), first + kNamesPerCard); ++k) card += names[k];
    dwritecard(card);
    first += kNamesPerCard;
  } while (first < names.size());
  if (!tags->referenceLine.empty() && selection.referenceLine != kBlankName)
    dwritecard(std::string(tags->referenceLine) + selection.referenceLine);
  if (!tags->layout.empty() &&
      (selection.layoutWord != 0 || selection.layoutFirst != 0.0 || selection.layoutSecond != 0.0)) {
    fixcol::Writer layout("(A5,5X,A15,A15,I5)");
    layout << tags->layout << std::string_view(FORMND(selection.layoutFirst, 15))
           << std::string_view(FORMND(selection.layoutSecond, 15)) << selection.layoutWord;
    dwritecard(layout.str());
  }
  // Values equal to what a missing card reads back as are not written.
  const int32_t group = firstCrossSectionGroup();
  const auto& switches = selection.switches;
  if ((kind == kLineSelection || kind == kPointSelection) &&
      std::any_of(switches.begin(), switches.end(), [group](int32_t v) { return v != 0 && v != group; }))
    writeValues(tags->switches, switches);
  const auto& tableFirst = selection.tableFirst;
  if (std::any_of(tableFirst.begin(), tableFirst.end(), [](int32_t v) { return v != 0 && v != 1; }))
    writeValues(tags->tableFirst, tableFirst);
  const auto& tableSecond = selection.tableSecond;
  if (std::any_of(tableSecond.begin(), tableSecond.end(), [](int32_t v) { return v != 0; }))
    writeValues(tags->tableSecond, tableSecond);
  if (!tags->titles.empty()) {
    for (std::size_t k = 0; k < names.size() && k < selection.titles.size(); ++k) {
      const std::string& title = selection.titles[k];
      if (fixcol::trimRight(title).empty() || fixcol::trimRight(title) == fixcol::trimRight(names[k])) continue;
      dwritecard(std::string(tags->titles) + names[k] + title);
    }
  }
  return true;
}

}  // namespace qx
