/*
 * Maps the 5-column name fields of store cards to the pairs of kind and name that an item refers
 * to or defines. nameFieldsOf finds the fields from the card's tag, through a bit filter and then
 * a table of runs, or entry by entry for pattern cards. referencePairs and appendCardDefinitions
 * turn the fields into pairs by their role, and addPair drops blank names and duplicates. The
 * tables are built at compile time and nothing is kept between calls, so the caller passes lastTag
 * and the growing pair list from card to card.
 */
#include "store/name_fields.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "store/store_items.h"

namespace qx {
namespace {

using enum NameRole;

// A run of count name fields of 5 columns from column on a card with the tag
// (a blank tag: the card continues one whose tag is `after`).
struct NameFieldRun {
  // Five characters with the trailing blanks kept; several runs may share a tag, and all of them
  // then apply to the card.
  std::string_view tag;
  // Read only when tag is blank, and compared as text with lastTag, so it must be written at full
  // width too.
  std::string_view after;
  int column;
  // Field k starts at column + 5 * k, so 14 fields from column 11 end in column 80; 0 marks a
  // continuation known to hold no name.
  int count;
  NameKind kind;
  NameRole role;
};

constexpr NameKind L = kNameLine;
constexpr NameKind C = kNameCross;

// The row order is the order of the fields in the result, and so that of the pairs built from
// them. A GSET card, for example, gives a line defined at column 6, line references at 16, 21 and
// 26, and cross references at 31, 36, 66 and 71.
constexpr std::array kNameFieldRuns = {
    NameFieldRun{"LINI ", "", 6, 1, L, Defines},
    NameFieldRun{"LINIC", "", 6, 1, L, ByLinicType},
    NameFieldRun{"LIIP ", "", 6, 1, L, Defines},
    NameFieldRun{"LIND ", "", 6, 1, L, Defines},
    NameFieldRun{"LIND1", "", 6, 1, L, References},
    NameFieldRun{"LIND2", "", 6, 1, L, References},
    NameFieldRun{"CORR ", "", 6, 1, L, Defines},
    NameFieldRun{"CORR ", "", 11, 2, L, References},
    NameFieldRun{"STAL ", "", 6, 1, L, References},
    NameFieldRun{"STAL1", "", 6, 2, L, References},
    NameFieldRun{"VGRD ", "", 6, 1, L, WithStations},
    NameFieldRun{"VGRD3", "", 11, 2, L, References},
    NameFieldRun{"CGRD ", "", 6, 1, L, References},
    NameFieldRun{"CGRD ", "", 16, 1, L, References},
    NameFieldRun{"CGRD ", "", 26, 1, L, References},
    NameFieldRun{"CGRD ", "", 71, 1, L, References},
    NameFieldRun{"CGRDL", "", 6, 1, L, References},
    NameFieldRun{"CGRDL", "", 31, 1, L, References},
    NameFieldRun{"CGRDR", "", 6, 1, L, References},
    NameFieldRun{"CGRDR", "", 31, 1, L, References},
    NameFieldRun{"GSET ", "", 6, 1, L, Defines},
    NameFieldRun{"GSET ", "", 16, 3, L, References},
    NameFieldRun{"GSET ", "", 31, 2, C, References},
    NameFieldRun{"GSET ", "", 66, 2, C, References},
    NameFieldRun{"CSET ", "", 6, 1, C, Defines},
    NameFieldRun{"CSET ", "", 16, 3, C, References},
    NameFieldRun{"CSET ", "", 31, 1, L, WithStationsIf23},
    NameFieldRun{"CSET ", "", 36, 1, L, References},
    NameFieldRun{"CMPS ", "", 6, 1, L, Defines},
    NameFieldRun{"CMPS ", "", 11, 14, L, References},
    NameFieldRun{"     ", "CMPS ", 11, 14, L, References},
    NameFieldRun{"LPRT ", "", 6, 15, L, References},
    NameFieldRun{"LPRTN", "", 6, 1, L, References},
    NameFieldRun{"LPRTW", "", 6, 1, L, References},
    NameFieldRun{"XPRT ", "", 6, 15, L, References},
    NameFieldRun{"XPRTN", "", 6, 1, L, References},
    NameFieldRun{"XPRTW", "", 6, 1, L, References},
    NameFieldRun{"CPRT ", "", 6, 15, C, References},
    NameFieldRun{"CPRTN", "", 6, 1, C, References},
    NameFieldRun{"$LPR1", "", 6, 15, L, References},
    NameFieldRun{"$LPR2", "", 6, 15, L, References},
    NameFieldRun{"SKLTL", "", 11, 2, C, References},
    NameFieldRun{"SKLTL", "", 21, 12, L, References},
    NameFieldRun{"SKLTC", "", 11, 2, L, References},
    NameFieldRun{"SKLTC", "", 21, 12, C, References},
    NameFieldRun{"SKLTB", "", 16, 12, L, References},
    NameFieldRun{"BOXL ", "", 6, 15, L, References},
    NameFieldRun{"BOXC ", "", 6, 15, C, References},
    NameFieldRun{"HANC1", "", 6, 2, L, References},
    NameFieldRun{"HANC2", "", 6, 1, L, References},
    NameFieldRun{"HANC2", "", 11, 1, C, References},
    NameFieldRun{"HANC2", "", 26, 1, C, References},
    NameFieldRun{"HANC2", "", 41, 1, C, References},
    NameFieldRun{"HANC2", "", 56, 1, C, References},
    NameFieldRun{"HANC2", "", 71, 1, C, References},
    NameFieldRun{"     ", "HANC2", 16, 1, C, References},
    NameFieldRun{"     ", "HANC2", 31, 1, C, References},
    NameFieldRun{"     ", "HANC2", 46, 1, C, References},
    NameFieldRun{"     ", "HANC2", 61, 1, C, References},
    NameFieldRun{"     ", "HANC3", 6, 0, L, References},  // a blank-tag card after HANC3 holds no name
    NameFieldRun{"     ", "BRIG ", 6, 0, L, References},  // nor one after BRIG
    NameFieldRun{"HANC3", "", 6, 1, L, References},
    NameFieldRun{"HANC4", "", 6, 4, L, References},
    NameFieldRun{"CHAN2", "", 6, 1, L, References},
    NameFieldRun{"CHAN2", "", 11, 1, C, References},
    NameFieldRun{"CHAN2", "", 16, 1, L, References},
    NameFieldRun{"CHAN2", "", 21, 1, C, References},
    NameFieldRun{"CHAN3", "", 6, 4, L, References},
    NameFieldRun{"AVRC ", "", 11, 1, L, References},
    NameFieldRun{"AVRC ", "", 16, 1, C, References},
    NameFieldRun{"AVRC ", "", 21, 1, L, References},
    NameFieldRun{"AVRC ", "", 26, 1, C, References},
    NameFieldRun{"AVRC ", "", 31, 2, L, References},
    NameFieldRun{"AVRC ", "", 41, 2, C, References},
    NameFieldRun{"AVRC1", "", 21, 1, L, References},
    NameFieldRun{"AVRC1", "", 26, 1, C, References},
    NameFieldRun{"AVRC1", "", 31, 1, L, References},
    NameFieldRun{"AVRC1", "", 36, 1, C, References},
    NameFieldRun{"AVRC2", "", 31, 1, C, References},
    NameFieldRun{"AVRC2", "", 46, 1, C, References},
    NameFieldRun{"AVRC2", "", 61, 1, C, References},
    NameFieldRun{"AVRC3", "", 31, 2, L, References},
    NameFieldRun{"AVRC3", "", 41, 2, C, References},
    NameFieldRun{"$CROS", "", 6, 2, L, Defines},
    NameFieldRun{"$CROS", "", 26, 1, L, References},
    NameFieldRun{"$CROS", "", 31, 1, L, StationsOnly},
    NameFieldRun{"$CROS", "", 36, 2, L, References},
    NameFieldRun{"$CROS", "", 46, 1, L, StationsOnly},
    NameFieldRun{"$CROS", "", 51, 1, L, References},
    NameFieldRun{"$CRO1", "", 6, 5, L, Defines},
    NameFieldRun{"$CRO2", "", 6, 2, L, Defines},
    NameFieldRun{"$CRO4", "", 6, 4, L, Defines},
    NameFieldRun{"$CRO5", "", 6, 2, L, Defines},
    NameFieldRun{"$CRO6", "", 6, 2, L, Defines},
    NameFieldRun{"PIER ", "", 6, 1, L, References},
    NameFieldRun{"PIER1", "", 6, 1, L, References},
    NameFieldRun{"PIER2", "", 6, 1, L, References},
    NameFieldRun{"PIER3", "", 21, 1, L, References},
    NameFieldRun{"PRIN2", "", 6, 15, C, References},
    NameFieldRun{"DRLN ", "", 26, 4, L, References},
    NameFieldRun{"DRLN1", "", 21, 1, L, References},
    NameFieldRun{"DRLN1", "", 26, 1, C, References},
    NameFieldRun{"DRLN1", "", 36, 1, L, References},
    NameFieldRun{"DRLN1", "", 41, 1, C, References},
    NameFieldRun{"DRLN2", "", 6, 15, L, References},
    NameFieldRun{"DRTB2", "", 11, 14, L, References},
    NameFieldRun{"DRTB3", "", 11, 14, C, References},
    NameFieldRun{"DRTB4", "", 11, 4, L, References},
};

// The tag of a run as one number, so that the walk over the runs compares
// numbers instead of texts.
constexpr uint64_t tagKey(std::string_view tag) {
  // The first character lands in the highest of the five bytes, so "LINI " becomes 0x4C494E4920.
  // Short tags are padded with blanks to match the full-width tags of the table, and the uint8_t
  // casts keep characters above 0x7F from spreading sign bits over the key.
  uint64_t key = 0;
  for (std::size_t i = 0; i < 5; ++i) key = key << 8 | (i < tag.size() ? uint8_t(tag[i]) : uint8_t(' '));
  return key;
}
// Entry k belongs to run k; size and content come from the table, so a new run needs no second
// edit here.
constexpr std::array<uint64_t, kNameFieldRuns.size()> kRunKeys = [] {
  std::array<uint64_t, kNameFieldRuns.size()> keys{};
  for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = tagKey(kNameFieldRuns[k].tag);
  return keys;
}();
// One bit of 1024 per run tag (by a hash of its key): a card whose bit is
// clear has no name fields, and most cards of a data set are of such tags.
constexpr std::size_t tagBit(uint64_t key) { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 54); }
constexpr std::array<uint64_t, 16> kRunTagBits = [] {
  std::array<uint64_t, 16> bits{};
  // The bit number runs from 0 to 1023: number 200 is bit 8 of word 3. Two tags may share a bit,
  // so a set bit only sends the card on to the table walk, while a clear one proves that no run
  // has the tag.
  for (uint64_t key : kRunKeys) bits[tagBit(key) / 64] |= uint64_t(1) << (tagBit(key) % 64);
  return bits;
}();

// A "PATN1" card holds three typed entries of 20 columns: the type ("LINE" or
// "CROS"), "S" when the pattern defines the name, and the name.
constexpr std::string_view kPatternEntryTag = "PATN1";
// The flag follows the type at + 4 and the name at + 5: the first entry has its type in columns
// 11-14, the flag in 15 and the name in 16-20.
constexpr int kPatternEntryColumns[] = {11, 31, 51};

// The result is a view into the card and must not outlive its text. A field starting behind the
// card's end reads as five blanks whatever the width; one that the end cuts comes back shorter, so
// it never equals a full-width text.
std::string_view field(std::string_view card, int column, int width) {
  const std::size_t start = std::size_t(column - 1);
  if (start >= card.size()) return "     ";
  return card.substr(start, std::min<std::size_t>(std::size_t(width), card.size() - start));
}

// Pads a cut field so that names compare equal whatever the card's length: column 6 of "LINI AB"
// gives "AB   ".
std::string fiveColumns(std::string_view card, int column) {
  std::string name(field(card, column, 5));
  name.resize(5, ' ');
  return name;
}

// The pairs that one name field of a card gives under its role.
void referencePairs(std::string_view card, const NameField& nameField, std::vector<NamePair>& pairs) {
  const std::string name = fiveColumns(card, nameField.column);
  switch (nameField.role) {
    case Defines:
      // A defined name is no reference; appendCardDefinitions collects these fields.
      break;
    case References:
      addPair(pairs, nameField.kind, name);
      break;
    case WithStations:
      addPair(pairs, nameField.kind, name);
      // One field gives two pairs here: "A1   " on a VGRD card becomes (1, "A1   ") and (4, "A1
      // ").
      addPair(pairs, kNameStations, name);
      break;
    case StationsOnly:
      addPair(pairs, kNameStations, name);
      break;
    case ByLinicType:
      // The type has to stand right-aligned in columns 11-15 to match; any other content gives no
      // pair.
      if (field(card, 11, 5) == "    2") addPair(pairs, kNameLine, name);
      if (field(card, 11, 5) == "    3") addPair(pairs, kNameStations, name);
      break;
    case WithStationsIf23:
      addPair(pairs, nameField.kind, name);
      if (field(card, 11, 5) == "   23") addPair(pairs, kNameStations, name);
      break;
  }
}

}  // namespace

CardNameFields nameFieldsOf(std::string_view card, std::string_view lastTag) {
  CardNameFields result;
  const std::string_view tag = field(card, 1, 5);
  if (tag == kPatternEntryTag) {
    for (int column : kPatternEntryColumns) {
      const std::string_view type = field(card, column, 4);
      const NameRole role = field(card, column + 4, 1) == "S" ? Defines : References;
      // An entry of neither type, such as a blank one, gives no field.
      if (type == "LINE") result.fields.push_back({column + 5, kNameLine, role});
      if (type == "CROS") result.fields.push_back({column + 5, kNameCross, role});
    }
    return result;
  }
  // Compared by key, so that an empty card, or one of fewer than five blanks, counts as
  // blank-tagged too.
  const bool blankTag = tagKey(tag) == tagKey("     ");
  const uint64_t key = tagKey(tag);
  // The blank tag has runs of its own, so its bit is set and it goes on to the table, where
  // lastTag decides.
  if ((kRunTagBits[tagBit(key) / 64] >> (tagBit(key) % 64) & 1) == 0) {
    result.known = !blankTag;
    return result;
  }
  // Kept apart from the field list because a run of count 0 matches without adding a field: a
  // blank-tag card after HANC3 is known, yet has no fields.
  bool listed = false;
  for (std::size_t k = 0; k < kNameFieldRuns.size(); ++k) {
    const NameFieldRun& run = kNameFieldRuns[k];
    // A blank-tag card must match the preceding tag as well: after "CMPS " it takes 14 fields,
    // after "LINI " no run fits and known becomes false.
    if (kRunKeys[k] != key || (blankTag && run.after != lastTag)) continue;
    listed = true;
    for (int k = 0; k < run.count; ++k) result.fields.push_back({run.column + 5 * k, run.kind, run.role});
  }
  // A non-blank tag counts as known even without a run, as when it merely shares its bit with a
  // listed tag.
  result.known = listed || !blankTag;
  return result;
}

void addPair(std::vector<NamePair>& pairs, int32_t kind, std::string_view name) {
  // A blank line or cross field names nothing, and so names no station definition either.
  const bool nameField = kind == kNameLine || kind == kNameCross || kind == kNameStations;
  // Other kinds may carry a blank name, as the control pair of appendKindReferences does.
  if (nameField && name == "     ") return;
  NamePair pair{kind, std::string(name)};
  // The linear search keeps the pairs unique and in the order of their first appearance.
  if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(std::move(pair));
}

void appendKindReferences(int32_t kind, std::vector<NamePair>& references) {
  switch (kind) {
    case kKindIpLine:
    case kKindIndependentLine:
    case kKindDependentLine:
    case kKindGirderLine:
    case kKindCrossLine:
      addPair(references, kNameControl, "     ");
      break;
    case 28:  // SKLTL
      addPair(references, kCategoryOutputRange, "LPRT ");
      break;
    case 29:  // SKLTC
      addPair(references, kCategoryOutputRange, "CPRT ");
      break;
    case 53:  // BOXL: the box girders are read from the skeleton lines
      addPair(references, kCategorySkeleton, "SKLTL");
      break;
    case 54:  // BOXC: and folded across their normal lines
      // Both pairs are added here because only direct references are listed; what BOXL implies in
      // turn is not followed.
      addPair(references, kCategorySkeleton, "SKLTL");
      addPair(references, kCategoryBox, "BOXL ");
      break;
    case kKindHaunch:
    case kKindLeveling:
      addPair(references, kCategoryOutputRange, "LPRT ");
      addPair(references, kCategoryOutputRange, "CPRT ");
      break;
    default:
      break;
  }
}

void appendCardReferences(std::string_view card, std::string_view lastTag, std::vector<NamePair>& references) {
  // The pairs join the caller's list, so a name used on several cards appears once. known is not
  // consulted: a blank-tag card whose fields cannot be told adds nothing.
  for (const NameField& nameField : nameFieldsOf(card, lastTag).fields) referencePairs(card, nameField, references);
}

// Looks at the item kind alone, not at whether a card holds a Defines field.
bool definesByCards(int32_t kind) {
  return kind == kKindGirderLine || kind == kKindCrossLine || kind == kKindBridgeLength || kind == kKindPattern;
}

void appendCardDefinitions(std::string_view card, std::string_view lastTag, std::vector<NamePair>& definitions) {
  // A PATN1 entry counts only when its flag is "S"; a blank Defines field is dropped by addPair.
  for (const NameField& nameField : nameFieldsOf(card, lastTag).fields)
    if (nameField.role == Defines) addPair(definitions, nameField.kind, fiveColumns(card, nameField.column));
}

}  // namespace qx
