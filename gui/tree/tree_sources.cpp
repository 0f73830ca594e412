/*
 * Turns the library's name lists into the ordered rows of the data tree and keeps them in one
 * shared TreeSources object. The raw names come in through FetchKindList; LoadKindLists joins the
 * names of an item and sorts them folder by folder, while LoadNameLists keeps one row per name
 * with its kind label. Both write the same two name counters, so the load that ran last decides
 * what those counters mean. LoadPatternList works on the folders that LoadKindLists left behind
 * and must follow it. Heights and blocks are loaded independently of these.
 */
#include "tree/tree_sources.h"

#include <algorithm>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"

namespace qxgui {
namespace {

// Card codes of the defining items.
constexpr int32_t kLini = 3, kLind = 5, kGset = 21, kCset = 22, kLiip = 57, kCmps = 60, kPatn = 76;
// Both lists use this folder for patterns, so LoadPatternList can index either group table with
// it; each table therefore needs at least 20 elements.
constexpr int32_t kPatternGroup = 19;

// Folder number of an additional line by its construction kind (index = kind).
constexpr int32_t kGsetGroups[16] = {-1, 6, 8, 4, 5, 7, 11, 13, 10, 12, -1, 14, 15, 17, 16, 9};
// Folder number of a cross by its construction kind (index = kind).
constexpr int32_t kCsetGroups[28] = {-1, 5, 9,  6,  10, 11, 4,  7,  12, 8,  13, 15, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, 1,  2,  3,  14, 16, 17, 18};

// Indexed by type like kGsetGroups. The null entries, 0 and 10, are the types that have no folder
// there either, so a change to one table needs the same change in the other.
const char* const kGsetLabels[16] = {
    nullptr,
    "(追加ﾗｲﾝ／2ｸﾛｽ上移動)",
    "(追加ﾗｲﾝ／2ｸﾛｽ上比率移動)",
    "(追加ﾗｲﾝ／ﾗｲﾝ平行移動)",
    "(追加ﾗｲﾝ／1ｸﾛｽ上移動)",
    "(追加ﾗｲﾝ／1ｸﾛｽ上比率移動)",
    "(追加ﾗｲﾝ／交点を結ぶ)",
    "(追加ﾗｲﾝ／基準ﾗｲﾝに平行)",
    "(追加ﾗｲﾝ／2ｸﾛｽ上＠割)",
    "(追加ﾗｲﾝ／交点でｸﾛｽに垂直)",
    nullptr,
    "(追加ﾗｲﾝ／ﾗｲﾝの結合)",
    "(追加ﾗｲﾝ／折線)",
    "(追加ﾗｲﾝ／外郭線)",
    "(追加ﾗｲﾝ／３点指定して円弧)",
    "(追加ﾗｲﾝ／多ｸﾛｽ上比率移動)",
};
// Indexed by type like kCsetGroups; the null entries 0 and 12 to 20 match the -1 entries there.
const char* const kCsetLabels[28] = {
    nullptr,           "(1ﾗｲﾝ上移動)",       "(1ﾗｲﾝ上比率移動)",   "(2ﾗｲﾝ上移動)",     "(2ﾗｲﾝ上比率移動)",
    "(交点押さえ垂線)", "(ｸﾛｽ平行移動)",      "(1ﾗｲﾝ上＠割)",       "(ｸﾛｽ間等距離で＠割)", "(2ﾗｲﾝ上＠割)",
    "(2ﾗｲﾝ交点に移動)", "(弦からの最大ｼﾌﾄ位置に移動)", nullptr, nullptr, nullptr,
    nullptr,           nullptr,              nullptr,              nullptr,            nullptr,
    nullptr,           "(2点座標)",          "(1点垂線)",          "(測点)",           "(弦長移動)",
    "(接線交角で回転)", "(X軸とのなす角で回転)", "(基準ｸﾛｽに平行)",
};

// The range is tested before the table is read because the kind comes from library data; a kind
// outside it or at a gap gives an empty text.
QString Label(const char* const* table, int size, int32_t kind) {
  if (kind < 0 || kind >= size || !table[kind]) return {};
  return QString::fromUtf8(table[kind]);
}

// One GETALLKIND list: the names as 5-byte texts with their item numbers,
// card codes and types, the count clamped to the room.
struct KindList {
  // The vectors run in parallel: position i of each describes the same name, counted from 0.
  std::vector<QString> names;
  std::vector<int32_t> items, cards, types;
  int32_t count = 0;
};

// Without a bound library the count stays 0 and the result is an empty list, which the callers
// handle like a data set without names.
KindList FetchKindList(int32_t list, int32_t room) {
  KindList result;
  std::vector<int32_t> items(size_t(room) + 1, 0), lists(size_t(room) + 1, 0), cards(size_t(room) + 1, 0),
      types(size_t(room) + 1, 0);
  // The names come back in one block of fixed slots: the 320 lines need 320 x 5 = 1600 bytes, and
  // name 2 starts at byte 10.
  TextArg names(room * kNameSlotBytes);
  int32_t count = 0;
  if (LibraryBound())
    qx().GETALLKIND(&list, names.data(), items.data(), lists.data(), cards.data(), types.data(), &room, &count);
  // A list longer than the room reports one more name than it wrote.
  count = std::clamp(count, 0, room);
  // The slots are cut from the bytes before decoding, since a two-byte character in an earlier
  // name would shift offsets counted in characters.
  const QByteArray bytes = names.bytes();
  result.count = count;
  result.names.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    result.names.push_back(fromAnsi(bytes.mid(i * kNameSlotBytes, kNameSlotBytes)));
    result.items.push_back(items[size_t(i)]);
    result.cards.push_back(cards[size_t(i)]);
    result.types.push_back(types[size_t(i)]);
  }
  return result;
}

// Names with either of these first characters are left out of the folders, the name lists and the
// pattern leaves.
bool WorkName(const QString& name) {
  return name.startsWith(QLatin1Char('~')) || name.startsWith(QLatin1Char('|'));
}

// LoadKindLists for one list: entries of one item's names joined by ",",
// ordered by folder, then by text.
void LoadKindList(int32_t list, int32_t room, int32_t groups, int32_t& nameCount, std::vector<QString>& entries,
                  std::vector<GroupEntry>& table) {
  // Element 0 stays at zero, so the running total below can read the group before group 1 without
  // a special case.
  table.assign(size_t(groups) + 1, GroupEntry{});
  const KindList fetched = FetchKindList(list, room);
  // This counts the fetched names, work names included, not the entries. The filled entries end at
  // Last of the highest group; those after it stay empty.
  nameCount = fetched.count;
  std::vector<QString> arising(size_t(nameCount) + 1);
  std::vector<int16_t> groupOf(size_t(nameCount) + 1, 0);
  int16_t n = 0;
  // Item number of the last name that was kept. Skipped names do not change it, so a work name
  // between two names of one item does not split the entry.
  int32_t previous = 0;
  for (int32_t i = 0; i < fetched.count; ++i) {
    const QString& name = fetched.names[size_t(i)];
    if (WorkName(name)) continue;
    int32_t g = -1;
    KindGroupOf(g, list, fetched.cards[size_t(i)], fetched.types[size_t(i)]);
    if (g < 0) continue;
    // A new item number starts a new entry, the same number extends the current one: items 7, 7, 8
    // give two entries, the first with two names. A pattern name starts its own entry even when
    // the number repeats, which LoadPatternList relies on when it looks up single names.
    if (fetched.items[size_t(i)] != previous || fetched.cards[size_t(i)] == kPatn) {
      ++n;
      arising[size_t(n)] = name;
      groupOf[size_t(n)] = int16_t(g);
      ++table[size_t(g)].Count;
    } else {
      arising[size_t(n)] += QLatin1Char(',') + name;
    }
    previous = fetched.items[size_t(i)];
  }
  // The entries by group. Within a group the text sort below alone decides
  // the order (the entries' texts differ, as their items' names do), so one
  // pass per group gives what the quicksort by group would: without its cost,
  // which grows with the square of the entries of one group.
  entries.assign(size_t(nameCount) + 1, QString());
  // Position 0 is a filler, so that the positions agree with the 1-based Last values.
  std::vector<QString> byGroup(1);
  byGroup.reserve(size_t(n) + 1);
  for (int32_t g = 1; g <= groups; ++g)
    for (int16_t k = 1; k <= n; ++k)
      if (groupOf[size_t(k)] == g) byGroup.push_back(arising[size_t(k)]);
  for (int32_t g = 1; g <= groups; ++g) {
    GroupEntry& e = table[size_t(g)];
    // Last is set for empty groups too, as the next group starts from it: counts 2, 0, 3 give Last
    // 2, 2, 5, and group 3 covers entries 3 to 5.
    e.Last = table[size_t(g - 1)].Last + e.Count;
    if (e.Count <= 0) continue;
    const int32_t first = table[size_t(g - 1)].Last + 1;
    // Sorting a 1-based copy keeps the exchanges inside this folder; the result goes back to the
    // same span.
    std::vector<QString> group(size_t(e.Count) + 1);
    std::vector<int16_t> order(size_t(e.Count) + 1, 0);
    for (int32_t k = 1; k <= e.Count; ++k) group[size_t(k)] = byGroup[size_t(first + k - 1)];
    QuickSortTexts(group, 1, int16_t(e.Count), order);
    for (int32_t k = 1; k <= e.Count; ++k) entries[size_t(first + k - 1)] = group[size_t(k)];
  }
}

void LoadNameList(int32_t list, int32_t room, int32_t& nameCount, std::vector<QString>& names,
                  std::vector<QString>& labels) {
  const KindList fetched = FetchKindList(list, room);
  std::vector<QString> kept{QString()}, keptLabels{QString()};
  for (int32_t i = 0; i < fetched.count; ++i) {
    if (WorkName(fetched.names[size_t(i)])) continue;
    kept.push_back(fetched.names[size_t(i)]);
    keptLabels.push_back(KindLabel(list, fetched.cards[size_t(i)], fetched.types[size_t(i)]));
  }
  const int16_t k = int16_t(kept.size() - 1);
  std::vector<int16_t> index(size_t(k) + 1);
  // Starting from the identity, the sorted index tells where each name came from. Names C, A, B
  // end as A, B, C with index 2, 3, 1, so the first label is taken from position 2.
  for (int16_t i = 0; i <= k; ++i) index[size_t(i)] = i;
  QuickSortTexts(kept, 1, k, index);
  names = kept;
  labels.assign(size_t(k) + 1, QString());
  for (int16_t i = 1; i <= k; ++i) labels[size_t(i)] = keptLabels[size_t(index[size_t(i)])];
  // Unlike LoadKindList, this count leaves the work names out and is the last filled position of
  // names and labels.
  nameCount = k;
}

// The sort of the tree: the pivot at the 16-bit midpoint moved to hi, the
// two scans from both ends, the pivot put back at i. The scans go on from
// where they stopped: scans started again at lo and hi after each exchange
// would pass the same keys (those below i are not above the pivot, those
// from j on not below it) and stop at the same places, at a cost growing
// with the square of the count.
template <typename Key>
void QuickSort(std::vector<Key>& a, int16_t lo, int16_t hi, std::vector<int16_t>& idx) {
  // Key and index must move together, or the callers could no longer find the data that belongs to
  // a sorted key.
  const auto swap = [&](int16_t p, int16_t q) {
    std::swap(a[size_t(p)], a[size_t(q)]);
    std::swap(idx[size_t(p)], idx[size_t(q)]);
  };
  if (lo >= hi) return;
  if (hi == lo + 1) {
    if (a[size_t(lo)] > a[size_t(hi)]) swap(lo, hi);
    return;
  }
  const int16_t m = int16_t((lo + hi) / 2);
  // The pivot is copied, because the exchanges move the element it was read from.
  const Key v = a[size_t(m)];
  swap(m, hi);
  int16_t i = lo, j = hi;
  for (;;) {
    while (i < hi && !(a[size_t(i)] > v)) ++i;
    while (j > i && !(a[size_t(j)] < v)) --j;
    // The scans cannot cross: i stops at a key above the pivot or at j, and j stops at i, so they
    // end on the same position.
    if (i >= j) break;
    swap(i, j);
  }
  // Position i now holds a key above the pivot or is hi itself, so the pivot lands in its final
  // place and both recursions can leave it out.
  swap(i, hi);
  QuickSort(a, lo, int16_t(i - 1), idx);
  QuickSort(a, int16_t(i + 1), hi, idx);
}

}  // namespace

// Created at the first call and kept until the program ends; each loader replaces its own part.
TreeSources& treeSources() {
  static TreeSources sources;
  return sources;
}

// List 1 with card 21 and type 3 gives folder 4; list 2 with card 22 and type 21 gives folder 1.
// Types are checked against the table sizes before the lookup.
void KindGroupOf(int32_t& group, int32_t list, int32_t card, int32_t type) {
  group = -1;
  if (list == 1) {
    if (card == kLini || card == kLiip) group = 1;
    else if (card == kLind && type == 2) group = 2;
    else if (card == kLind && type == 1) group = 3;
    else if (card == kGset && type >= 0 && type < 16) group = kGsetGroups[type];
    else if (card == kCmps) group = 18;
    else if (card == kPatn) group = kPatternGroup;
  } else if (list == 2) {
    // Types 12 to 20 pass the range test but still give -1, from the table itself.
    if (card == kCset && type >= 0 && type < 28) group = kCsetGroups[type];
    else if (card == kPatn) group = kPatternGroup;
  }
}

// Handles the same cards as KindGroupOf. A card added to one needs adding to the other, or its
// names get a folder without a label or the reverse.
QString KindLabel(int32_t list, int32_t card, int32_t kind) {
  if (list == 1) {
    if (card == kLini || card == kLiip) return QStringLiteral("(独立ﾗｲﾝ)");
    if (card == kLind && kind == 1) return QStringLiteral("(拡幅ﾗｲﾝ／変化区間)");
    if (card == kLind && kind == 2) return QStringLiteral("(拡幅ﾗｲﾝ／変化点)");
    if (card == kGset) return Label(kGsetLabels, 16, kind);
    if (card == kCmps) return QStringLiteral("(追加ﾗｲﾝの合成)");
    if (card == kPatn) return QStringLiteral("(ﾊﾟﾀｰﾝ)");
  } else if (list == 2) {
    if (card == kCset) return Label(kCsetLabels, 28, kind);
    if (card == kPatn) return QStringLiteral("(ﾊﾟﾀｰﾝ)");
  }
  return {};
}

QString FolderNumberText(int16_t n) {
  if (n < 0) return QStringLiteral("00");
  if (n >= 100) return {};
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The names of p follow the end of p - 1. With ends 0, 3, 5, pattern 2 takes names 4 and 5; the
// leading 0 serves pattern 1. Positions past the last instance hold 0 and give an empty text.
QString PatternLeafText(int32_t p) {
  const TreeSources& s = treeSources();
  if (p < 1 || p >= int32_t(s.PatternNameEnds.size())) return {};
  QStringList names;
  for (int32_t i = s.PatternNameEnds[size_t(p - 1)] + 1; i <= s.PatternNameEnds[size_t(p)]; ++i)
    names << s.PatternNames[size_t(i)];
  return names.join(QLatin1Char(','));
}

// Both vectors must reach position hi. A range with hi below lo, such as 1 to 0 for an empty list,
// is left unchanged.
void QuickSortTexts(std::vector<QString>& texts, int16_t lo, int16_t hi, std::vector<int16_t>& index) {
  QuickSort(texts, lo, hi, index);
}

void QuickSortIntegers(std::vector<int16_t>& keys, int16_t lo, int16_t hi, std::vector<int16_t>& index) {
  QuickSort(keys, lo, hi, index);
}

void LoadKindLists() {
  TreeSources& s = treeSources();
  LoadKindList(1, kTreeLineRoom, 19, s.LineNameCount, s.LineEntries, s.LineGroups);
  LoadKindList(2, kTreeCrossRoom, 20, s.CrossNameCount, s.CrossEntries, s.CrossGroups);
}

void LoadNameLists() {
  TreeSources& s = treeSources();
  LoadNameList(1, kTreeLineRoom, s.LineNameCount, s.LineNames, s.LineLabels);
  LoadNameList(2, kTreeCrossRoom, s.CrossNameCount, s.CrossNames, s.CrossLabels);
}

void LoadHeightGroups() {
  if (!LibraryBound()) return;
  TreeSources& s = treeSources();
  if (qx().LOCKVGCG() == 0) {
    const int32_t loaded = qx().GETALLVGCG();
    // The lock is given back before the result is tested, so the return on a failed load does not
    // keep it.
    qx().UNLOCKVGCG();
    if (loaded != 0) return;
  }
  const int32_t maxgr = std::max(guiState().limits.maxgr, 0);
  std::vector<CgrdNoTpEntry> entries(size_t(maxgr) + 1, CgrdNoTpEntry{});
  int32_t count = 0;
  // A failure leaves the count and names of the previous load in place.
  if (qx().GETCGRDNOTP(&entries[1], &count) != 0) return;
  count = std::clamp(count, 0, maxgr);
  s.HeightGroupCount = count;
  s.HeightGroupNames.assign(size_t(count) + 1, QString());
  for (int32_t i = 1; i <= count; ++i) {
    GuiCgrdNoTpEntry entry;
    ConvCgrdHead(entry, entries[size_t(i)], kFromLibrary);
    QString name = entry.name;
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    s.HeightGroupNames[size_t(i)] = name;
  }
}

void LoadBlocks() {
  TreeSources& s = treeSources();
  const int32_t maxbg = std::max(guiState().limits.maxbg, 0);
  // Everything is reset before the library is asked, so a failed call leaves no blocks instead of
  // those of the last load.
  s.BlockCount = 0;
  s.TreeBlockNames.assign(size_t(maxbg) + 1, QStringLiteral("     "));
  s.BlockRecords.assign(size_t(maxbg) + 1, GuiBlockRecord{QString(32, QLatin1Char(' ')), 0, 0});
  std::vector<BlockRecord> records(size_t(maxbg) + 1);
  // The blank records are converted to the library's form first, so positions the call does not
  // fill turn back into blanks afterwards.
  for (int32_t i = 0; i <= maxbg; ++i) ConvBrig(s.BlockRecords[size_t(i)], records[size_t(i)], kToLibrary);
  // 255 bytes are 51 slots of 5 bytes, enough for blocks 0 to 50.
  TextArg names(255);
  int32_t count = 0;
  if (!LibraryBound() || qx().GETALLBRIG(&count, names.data(), records.data()) != 0) return;
  s.BlockCount = std::clamp(count, 0, maxbg);
  const QByteArray bytes = names.bytes();
  for (int32_t i = 0; i <= s.BlockCount; ++i)
    s.TreeBlockNames[size_t(i)] = fromAnsi(bytes.mid(i * kNameSlotBytes, kNameSlotBytes));
  for (int32_t i = 0; i <= maxbg; ++i) ConvBrig(s.BlockRecords[size_t(i)], records[size_t(i)], kFromLibrary);
}

void LoadPatternList() {
  TreeSources& s = treeSources();
  struct Source {
    int32_t list;
    const std::vector<QString>* entries;
    const std::vector<GroupEntry>* groups;
  };
  const Source sources[2] = {{1, &s.LineEntries, &s.LineGroups}, {2, &s.CrossEntries, &s.CrossGroups}};
  int32_t total = 0;
  // Bounds both results: an entry yields at most one instance, and storing stops at this many
  // names.
  for (const Source& src : sources) total += (*src.groups)[kPatternGroup].Count;
  s.PatternNames.assign(size_t(total) + 1, QString());
  s.PatternNameEnds.assign(size_t(total) + 1, 0);
  int32_t instances = 0, names = 0;
  constexpr int32_t kRoom = 1000;
  for (const Source& src : sources) {
    const GroupEntry& group = (*src.groups)[kPatternGroup];
    for (int32_t k = group.Last - group.Count + 1; k <= group.Last; ++k) {
      const QString& entry = (*src.entries)[size_t(k)];
      // An entry already stored as a name of an earlier instance is skipped. With entries P, Q, R
      // and a first instance reporting P and R, only Q is asked for next.
      if (std::find(s.PatternNames.begin() + 1, s.PatternNames.begin() + 1 + names, entry) !=
          s.PatternNames.begin() + 1 + names)
        continue;
      if (!LibraryBound()) continue;
      TextArg name = TextArg::name(entry), templ(1024), parameterNames(kRoom * kNameSlotBytes), lines(kRoom * 80);
      int32_t list = src.list, maxParameters = kRoom, maxLines = kRoom, count = 0, lineCount = 0;
      std::vector<int32_t> kinds(kRoom, 0), flags(kRoom, 0);
      std::vector<double> values(kRoom, 0);
      if (qx().GETPATTERN(name.data(), &list, &maxParameters, &maxLines, templ.data(), &count, kinds.data(),
                          flags.data(), parameterNames.data(), values.data(), &lineCount, lines.data()) < 0)
        continue;
      ++instances;
      const QByteArray bytes = parameterNames.bytes();
      for (int32_t j = 0; j < std::min(count, kRoom); ++j) {
        const QString parameter = fromAnsi(bytes.mid(j * kNameSlotBytes, kNameSlotBytes));
        // Other parameters of the pattern are passed over; those kept are names in use that are
        // not work names.
        if (flags[size_t(j)] != 1 || kinds[size_t(j)] <= 0 || WorkName(parameter)) continue;
        if (src.list == 2 && parameter.trimmed().isEmpty()) continue;
        if (names >= total) break;
        s.PatternNames[size_t(++names)] = parameter;
      }
      // Set even when no name was kept; the end then equals the previous one and the leaf text is
      // empty.
      s.PatternNameEnds[size_t(instances)] = names;
    }
  }
  s.PatternCount = instances;
}

}  // namespace qxgui
