#include "planview/dxf_line_data.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "planview/plot_line_table.h"

namespace qxgui {
namespace {

// The transfer buffers hold the largest plan: 320 lines, 3000 crosses and
// the 12 spare entries, 5 bytes a name.
constexpr int32_t kTransferSlots = 3320;

struct Transfer {
  QByteArray names = QByteArray(kTransferSlots * kNameBytes, ' ');
  QByteArray starts = QByteArray(kTransferSlots * kNameBytes, ' ');
  QByteArray ends = QByteArray(kTransferSlots * kNameBytes, ' ');
  std::vector<int32_t> kinds = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> calcModes = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> colours = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> styles = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<double> labelX = std::vector<double>(kTransferSlots, 0);
  std::vector<double> labelY = std::vector<double>(kTransferSlots, 0);
  std::vector<int32_t> groups = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> orders = std::vector<int32_t>(kTransferSlots, 0);

  Transfer() {
    for (QByteArray* text : {&names, &starts, &ends}) text->append('\0');
  }
};

void putSlot(QByteArray& text, int32_t i, const LineNameBytes& name) {
  std::copy(name.begin(), name.end(), text.begin() + (i - 1) * kNameBytes);
}

void getSlot(const QByteArray& text, int32_t i, LineNameBytes& name) {
  std::copy_n(text.constData() + (i - 1) * kNameBytes, kNameBytes, name.begin());
}

// A name as the library's 5-byte field holds it, blank-padded.
using NameKey = std::string;
NameKey KeyOf(const char* bytes) {
  NameKey key(bytes, std::size_t(kNameBytes));
  std::replace(key.begin(), key.end(), '\0', ' ');
  return key;
}
NameKey KeyOf(const LineNameBytes& name) { return KeyOf(name.data()); }

void AddNames(std::unordered_set<NameKey>& set, const QByteArray& names, int32_t count) {
  for (int32_t k = 0; k < count && (k + 1) * kNameBytes <= names.size(); ++k)
    set.insert(KeyOf(names.constData() + k * kNameBytes));
}

// The names of the data set: every line and cross that a store item defines,
// in whichever block, and every one the last calculation gave. The plan shows
// the lines of the current block only; a name the data set has no more (a
// deleted line) is none of these.
std::unordered_set<NameKey> DataSetNames() {
  std::unordered_set<NameKey> names;
  const GuiLimits& limits = guiState().limits;
  // Room for every name of a full data set, twice over: a shorter list
  // would be refused with a box.
  int32_t room = 2 * std::max(kTransferSlots, limits.maxln + limits.maxcr);
  std::vector<int32_t> positions(std::size_t(room) + 1, 0), nameKinds(positions), itemKinds(positions),
      subKinds(positions);
  QByteArray defined(room * kNameBytes + 1, ' ');
  int32_t mask = 3, count = 0;
  if (qx().GETALLKIND(&mask, defined.data(), positions.data(), nameKinds.data(), itemKinds.data(), subKinds.data(),
                      &room, &count) == 0)
    AddNames(names, defined, std::clamp(count, 0, room));
  for (const bool lines : {true, false}) {
    QByteArray calculated;
    int32_t n = 0;
    if (GetAllNames(lines, calculated, n) >= 0) AddNames(names, calculated, n);
  }
  return names;
}

// The names the data set had at the last store of the entries: an entry of
// a name that has left the data set since (a deleted line) goes with it,
// while the entries of names the data set never had as lines and crosses
// (the other items another block draws) stay as they are.
std::unordered_set<NameKey>& NamesAtLastStore() {
  static std::unordered_set<NameKey> names;
  return names;
}

// The table pair of each name as the data set holds it in its entries (the
// pair stored or read, which the save writes): the library hands out the
// pair its refresh for the current block gives, so an entry kept for a line
// the plan does not show takes its pair from here.
std::unordered_map<NameKey, std::array<int32_t, 2>>& StoredPairs() {
  static std::unordered_map<NameKey, std::array<int32_t, 2>> pairs;
  return pairs;
}

// The entries of a data file: the name of each "%ATRI" or "%ATRB" line and,
// for "%ATRI", its table pair when both fields read.
struct FileEntry {
  NameKey name;
  bool paired = false;
  std::array<int32_t, 2> pair{};
};
std::vector<FileEntry> FileEntries(const QByteArray& dataFile) {
  // "%ATRI" (A5), the names (4A5), kind and mode (I2, I1), 2X, the colour
  // (A8), the style (I2), the label place (2A15), then the pair (2I5) in
  // columns 66-75; the old form "%ATRB" holds no pair.
  constexpr qsizetype kPairColumn = 65;
  constexpr qsizetype kPairWidth = 5;
  std::vector<FileEntry> entries;
  for (const QByteArray& line : dataFile.split('\n')) {
    if (!line.startsWith("%ATRI") && !line.startsWith("%ATRB")) continue;
    FileEntry e;
    e.name = KeyOf(line.leftJustified(2 * kNameBytes, ' ').constData() + kNameBytes);
    bool groupRead = false, orderRead = false;
    e.pair[0] = line.mid(kPairColumn, kPairWidth).trimmed().toInt(&groupRead);
    e.pair[1] = line.mid(kPairColumn + kPairWidth, kPairWidth).trimmed().toInt(&orderRead);
    e.paired = line.startsWith("%ATRI") && groupRead && orderRead;
    entries.push_back(e);
  }
  return entries;
}

// Entry k (1-based) of one transfer copied to slot i of another.
void CopyEntry(const Transfer& from, int32_t k, Transfer& to, int32_t i) {
  std::copy_n(from.names.constData() + (k - 1) * kNameBytes, kNameBytes, to.names.begin() + (i - 1) * kNameBytes);
  std::copy_n(from.starts.constData() + (k - 1) * kNameBytes, kNameBytes, to.starts.begin() + (i - 1) * kNameBytes);
  std::copy_n(from.ends.constData() + (k - 1) * kNameBytes, kNameBytes, to.ends.begin() + (i - 1) * kNameBytes);
  const std::size_t a = std::size_t(k - 1), b = std::size_t(i - 1);
  to.kinds[b] = from.kinds[a];
  to.calcModes[b] = from.calcModes[a];
  to.colours[b] = from.colours[a];
  to.styles[b] = from.styles[a];
  to.labelX[b] = from.labelX[a];
  to.labelY[b] = from.labelY[a];
  to.groups[b] = from.groups[a];
  to.orders[b] = from.orders[a];
}

// For each line of the store (1-based) the library's entry of the same name
// (the n-th line of a name takes the n-th entry of that name), 0 for none.
std::vector<int32_t> EntriesOfLines(const PlotLineTable& t, int32_t lines, const std::vector<NameKey>& entryNames) {
  std::unordered_map<NameKey, std::vector<int32_t>> entriesOfName;
  for (std::size_t k = 0; k < entryNames.size(); ++k) entriesOfName[entryNames[k]].push_back(int32_t(k + 1));
  std::unordered_map<NameKey, std::size_t> taken;
  std::vector<int32_t> entryOf(std::size_t(lines) + 1, 0);
  for (int32_t i = 1; i <= lines; ++i) {
    const NameKey name = KeyOf(t.LineName(i));
    const auto found = entriesOfName.find(name);
    std::size_t& next = taken[name];
    if (found == entriesOfName.end() || next >= found->second.size()) continue;
    entryOf[std::size_t(i)] = found->second[next++];
  }
  return entryOf;
}

}  // namespace

int32_t put_dxfdata() {
  PlotLineTable& t = PlotLines();
  const int32_t n = std::min(t.LineCount, kTransferSlots);
  if (n < 0) {
    ShowMessage(ProgramTitle(), QStringLiteral("ﾗｲﾝ･ｸﾛｽが定義されていません。"), MsgIcon::Exclamation);
    return -1;
  }
  const std::unordered_set<NameKey> names = DataSetNames();
  // The lines and crosses of the store that the data set still has (a store
  // left behind by a redraw that could not be made may hold a deleted one),
  // and the other items drawn, each counted by its name.
  std::vector<int32_t> shown;
  std::unordered_map<NameKey, int32_t> shownOfName;
  for (int32_t i = 1; i <= n; ++i) {
    const NameKey name = KeyOf(t.LineName(i));
    const bool lineOrCross = t.LineKind(i) == kPlotLine || t.LineKind(i) == kPlotCross;
    if (lineOrCross && !names.contains(name)) continue;
    shown.push_back(i);
    ++shownOfName[name];
  }
  // The entries of the library that no shown line stands for keep their
  // settings and their place (those of another block than the plan shows),
  // but for the names that have left the data set since the last store:
  // each goes in front of the shown line that followed it there.
  Transfer held;
  int32_t heldCount = 0;
  if (qx().GETDXFINFO250(&heldCount, held.names.data(), held.kinds.data(), held.starts.data(), held.ends.data(),
                         held.calcModes.data(), held.colours.data(), held.styles.data(), held.labelX.data(),
                         held.labelY.data(), held.groups.data(), held.orders.data()) < 0)
    heldCount = 0;
  heldCount = std::clamp(heldCount, 0, kTransferSlots);
  std::vector<std::vector<int32_t>> keptBefore(shown.size() + 1);
  {
    std::unordered_map<NameKey, int32_t> matched;
    std::size_t before = 0;
    for (int32_t k = 1; k <= heldCount; ++k) {
      const NameKey name = KeyOf(held.names.constData() + (k - 1) * kNameBytes);
      const auto shownCount = shownOfName.find(name);
      if (shownCount != shownOfName.end()) {
        if (matched[name]++ < shownCount->second) before = std::min(before + 1, shown.size());
        continue;
      }
      if (names.contains(name) || !NamesAtLastStore().contains(name)) keptBefore[before].push_back(k);
    }
  }
  NamesAtLastStore() = names;
  for (auto& kept : keptBefore)
    for (const int32_t k : kept) {
      const auto stored = StoredPairs().find(KeyOf(held.names.constData() + (k - 1) * kNameBytes));
      if (stored == StoredPairs().end()) continue;
      held.groups[std::size_t(k - 1)] = stored->second[0];
      held.orders[std::size_t(k - 1)] = stored->second[1];
    }
  for (const int32_t i : shown)
    if (t.LineKind(i) == kPlotLine || t.LineKind(i) == kPlotCross) NamesAtLastStore().insert(KeyOf(t.LineName(i)));
  Transfer x;
  int32_t count = 0;
  for (std::size_t j = 0; j <= shown.size() && count < kTransferSlots; ++j) {
    for (const int32_t k : keptBefore[j])
      if (count < kTransferSlots) CopyEntry(held, k, x, ++count);
    if (j == shown.size() || count >= kTransferSlots) continue;
    const int32_t i = shown[j];
    const PlotLineTable::DisplayState& d = t.Display(i);
    const std::size_t k = std::size_t(count++);
    putSlot(x.names, count, t.LineName(i));
    putSlot(x.starts, count, d.RangeStart);
    putSlot(x.ends, count, d.RangeEnd);
    x.kinds[k] = d.TableKind;
    x.calcModes[k] = d.CoordCalcMode;
    x.colours[k] = d.LineColor;
    x.styles[k] = d.LineShow;
    x.labelX[k] = d.LabelX;
    x.labelY[k] = d.LabelY;
    x.groups[k] = d.TableNumber;
    x.orders[k] = d.TableOrder;
  }
  const int32_t result = qx().PUTDXFINFO250(&count, x.names.constData(), x.kinds.data(), x.starts.constData(),
                                            x.ends.constData(), x.calcModes.data(), x.colours.data(), x.styles.data(),
                                            x.labelX.data(), x.labelY.data(), x.groups.data(), x.orders.data());
  if (result < 0) return -1;
  StoredPairs().clear();
  for (int32_t k = count; k >= 1; --k)
    StoredPairs()[KeyOf(x.names.constData() + (k - 1) * kNameBytes)] = {x.groups[std::size_t(k - 1)],
                                                                       x.orders[std::size_t(k - 1)]};
  return 0;
}

void KeepStoredTablePairs(const QByteArray& dataFile) {
  StoredPairs().clear();
  const std::vector<FileEntry> entries = FileEntries(dataFile);
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if (e->paired) StoredPairs()[e->name] = e->pair;
}

void TakeKeptTablePairs() {
  PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= std::min(t.LineCount, t.Capacity()); ++i) {
    const auto kept = StoredPairs().find(KeyOf(t.LineName(i)));
    if (kept == StoredPairs().end()) continue;
    t.Display(i).TableNumber = kept->second[0];
    t.Display(i).TableOrder = int16_t(kept->second[1]);
  }
}

void TakeStoredTablePairs(const QByteArray& dataFile) {
  KeepStoredTablePairs(dataFile);
  PlotLineTable& t = PlotLines();
  const std::vector<FileEntry> entries = FileEntries(dataFile);
  std::vector<NameKey> entryNames;
  for (const FileEntry& e : entries) entryNames.push_back(e.name);
  const int32_t lines = std::min(t.LineCount, t.Capacity());
  const std::vector<int32_t> entryOf = EntriesOfLines(t, lines, entryNames);
  for (int32_t i = 1; i <= lines; ++i) {
    if (entryOf[std::size_t(i)] == 0) continue;
    const FileEntry& e = entries[std::size_t(entryOf[std::size_t(i)] - 1)];
    if (!e.paired) continue;
    t.Display(i).TableNumber = e.pair[0];
    t.Display(i).TableOrder = int16_t(e.pair[1]);
  }
}

int32_t put_dxfdata330() {
  PlotLineTable& t = PlotLines();
  if (t.LineCount < 0) {
    ShowMessage(ProgramTitle(), QStringLiteral("ﾗｲﾝ･ｸﾛｽが定義されていません。"), MsgIcon::Exclamation);
    return -1;
  }
  const int32_t n = std::min({t.LineCount, kTransferSlots, t.Capacity()});
  Transfer x;
  for (int32_t i = 1; i <= n; ++i) {
    putSlot(x.names, i, t.LineName(i));
    x.groups[std::size_t(i - 1)] = t.Display(i).TableNumber;
    x.orders[std::size_t(i - 1)] = t.Display(i).TableOrder;
  }
  int32_t count = n;
  return qx().PUTDXFINFO330(&count, x.names.constData(), x.groups.data(), x.orders.data()) < 0 ? -1 : 0;
}

namespace {

// The entries of the library taken into the lines of the store for which
// `takes` holds, each by its name; as get_dxfdata.
int32_t TakeEntries(int32_t* entries, EntryBoxes boxes, const std::function<bool(int32_t line)>& takes) {
  PlotLineTable& t = PlotLines();
  Transfer x;
  int32_t count = 0;
  int32_t result = 0;
  if (qx().GETDXFINFO250(&count, x.names.data(), x.kinds.data(), x.starts.data(), x.ends.data(), x.calcModes.data(),
                         x.colours.data(), x.styles.data(), x.labelX.data(), x.labelY.data(), x.groups.data(),
                         x.orders.data()) < 0) {
    if (boxes != EntryBoxes::None)
      ShowMessage(ProgramTitle(), QStringLiteral("ﾗｲﾝ情報取得関数ｴﾗｰ"), MsgIcon::Exclamation);
    result = -1;
  }
  if (entries) *entries = count;
  if (count < 1) {
    if (boxes == EntryBoxes::All)
      ShowMessage(ProgramTitle(), QStringLiteral("作図ﾗｲﾝ情報がありません。"), MsgIcon::Exclamation);
    return -1;
  }
  // Each line of the store takes the entry of its name: the library holds
  // entries of lines the plan does not show (another block's), in their
  // places among the others.
  const int32_t n = std::min({count, kTransferSlots});
  std::vector<NameKey> entryNames;
  for (int32_t k = 1; k <= n; ++k) entryNames.push_back(KeyOf(x.names.constData() + (k - 1) * kNameBytes));
  const int32_t lines = std::min(t.LineCount, t.Capacity());
  const std::vector<int32_t> entryOf = EntriesOfLines(t, lines, entryNames);
  for (int32_t i = 1; i <= lines; ++i) {
    const int32_t e = entryOf[std::size_t(i)];
    if (e == 0 || (takes && !takes(i))) continue;
    PlotLineTable::DisplayState& d = t.Display(i);
    const std::size_t k = std::size_t(e - 1);
    getSlot(x.starts, e, d.RangeStart);
    getSlot(x.ends, e, d.RangeEnd);
    d.TableKind = x.kinds[k];
    d.CoordCalcMode = x.calcModes[k];
    d.LineColor = x.colours[k];
    d.LineShow = x.styles[k];
    d.LabelX = x.labelX[k];
    d.LabelY = x.labelY[k];
    d.TableNumber = x.groups[k];
    d.TableOrder = int16_t(x.orders[k]);
  }
  return result;
}

}  // namespace

int32_t get_dxfdata(int32_t* entries, EntryBoxes boxes) { return TakeEntries(entries, boxes, {}); }

void TakeEntriesOfNewLines(const std::unordered_set<std::string>& namesBefore) {
  const PlotLineTable& t = PlotLines();
  std::vector<bool> isNew(std::size_t(std::max(t.LineCount, 0)) + 1, false);
  bool any = false;
  for (int32_t i = 1; i <= std::min(t.LineCount, t.Capacity()); ++i)
    if (!namesBefore.contains(t.LineNameTrimmed(i))) any = isNew[std::size_t(i)] = true;
  if (!any) return;
  TakeEntries(nullptr, EntryBoxes::None, [&isNew](int32_t i) { return isNew[std::size_t(i)]; });
  for (int32_t i = 1; i < int32_t(isNew.size()); ++i) {
    if (!isNew[std::size_t(i)]) continue;
    const auto kept = StoredPairs().find(KeyOf(t.LineName(i)));
    if (kept == StoredPairs().end()) continue;
    PlotLines().Display(i).TableNumber = kept->second[0];
    PlotLines().Display(i).TableOrder = int16_t(kept->second[1]);
  }
}

}  // namespace qxgui
