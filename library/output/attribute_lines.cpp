// The attribute lines of the data file: every drawing and output setting as
// fixed-column "%" lines after the cards, in a fixed order, ended by "%END".
#include "output/attribute_lines.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "output/display_stops.h"
#include "output/drawing_settings.h"
#include "output/writer_settings.h"
#include "base/card_numbers.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"
#include "base/unit_files.h"
#include "engine/error_queue.h"
#include "geometry/kernel_constants.h"

namespace qx {
namespace {

constexpr int kLineColumns = 256;
// The input error of a card field that holds no number or a value beyond
// reach, "正しいパラメータを入力して下さい。".
constexpr int32_t kUnreadableNumberMessage = 80;
constexpr int kShortReal = 10;
constexpr int kLongReal = 15;

// Layouts of the lines; reals are R fields (FORMND text on writing, free
// form on reading).
constexpr std::string_view kEntryWrite = "(A5,3A5,I2,I1.0,2X,A8,I2,2A15,2I5)";
constexpr std::string_view kEntryRead = "(5X,3A5,I2,I1,2X,Z8,I2,2E15.0,2I5)";
constexpr std::string_view kOldEntryRead = "(5X,3A5,5X,Z8,I2,2E15.0)";
constexpr std::string_view kDrawModes = "(10X,2I5)";
constexpr std::string_view kHalfLength = "(10X,E15.0)";
constexpr std::string_view kFiveSizes = "(10X,5E10.0)";
constexpr std::string_view kItemSet = "(10X,13I5)";
constexpr std::string_view kHeads = "(20X,11A5)";
constexpr std::string_view kTableSwitches = "(10X,5I5)";
constexpr std::string_view kFigureWrite = "(A10,4A5,A15,I5.0)";
constexpr std::string_view kFigureRead = "(10X,4A5,E15.0,I5)";
constexpr std::string_view kTwoReals = "(20X,2E15.0)";
constexpr std::string_view kThreeReals = "(20X,3E15.0)";
constexpr std::string_view kOldLayout = "(20X,5E15.0)";
constexpr std::string_view kViewWrite = "(A10,A10,2A10,3A10)";
constexpr std::string_view kViewRead = "(10X,Z10,2A10,3E10.0)";
constexpr std::string_view kPitchWrite = "(A5,A5,2I5,I5,A10,I5,A10,A10)";
constexpr std::string_view kPitchRead = "(5X,A5,2I5,I5,E10.0,I5,2E10.0,2A5)";
constexpr std::string_view kGeneralInformation = "(A5,A5,I5,A15)";

std::string real(double value, int width) { return FORMND(value, width); }

// The reals of an attribute line are taken within the reach of coordinates
// as their fields hold them, as the exports take them: a line that holds a
// value beyond it, or one that its field writes onto it (9.99995E14 in 10
// columns is saved as ".10000E+16"), is left unread and the settings it
// carries keep what they had. Such a value would make the drawing's
// positions and sizes numbers that no DXF field holds, and a line the save
// wrote with it would be left unread by the next read. The exports take no
// such value, so that no line the library writes is left unread; one of
// another source (edited by hand, or written before) is said once when the
// file is read (readatr).
bool heldInReach(double value, int width) {
  return !geo::outOfReach(value) && !geo::outOfReach(heldByField(value, width));
}
bool attributeRealsInReach(int width, std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [width](double v) { return heldInReach(v, width); });
}
// A label position: within reach, or the marker of a label not placed.
bool attributeLabelInReach(double value) { return value == kLabelNotPlaced || heldInReach(value, kLongReal); }

// A used general-information slot as its "%GIF " line.
std::string generalInformationLine(const GeneralInformationSlot& slot) {
  fixcol::Writer line(kGeneralInformation);
  line << std::string_view("%GIF ") << std::string_view(slot.key) << slot.kind << std::string_view(slot.value);
  return line.str();
}

// Reads a "%GIF " line's key, kind and value into the slot.
void readGeneralInformation(const std::string& line, GeneralInformationSlot& slot) {
  std::string skippedTag;
  fixcol::Reader(line, kGeneralInformation) >> skippedTag >> slot.key >> slot.kind >> slot.value;
}

// The integers an I field of `width` columns holds: one column for a minus sign.
bool fitsIntField(int32_t value, int width) {
  int64_t largest = 1;
  for (int k = 0; k < width; ++k) largest *= 10;
  return value < largest && -int64_t(value) < largest / 10;
}

bool plainText(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// "%ATOT" and its second tag.
std::string otherTag(std::string_view second) { return "%ATOT" + fixcol::padText(second, 5); }

void writeRealsLine(int32_t unit, std::string_view second, const std::array<double, kTableSizes>& values) {
  std::string line = otherTag(second);
  for (double v : values) line += fixcol::padText(real(v, kShortReal), kShortReal);
  IWF_WRITE(unit, line);
}

// "%ATOTDISMD    0    0" and the other lines of integers after the tag.
void writeIntegersLine(int32_t unit, std::string_view second, std::initializer_list<int32_t> values) {
  std::string line = otherTag(second);
  for (int32_t v : values) line += fixcol::formatInt(v, 5);
  IWF_WRITE(unit, line);
}

void writeRealsAt21(int32_t unit, std::string_view second, std::initializer_list<double> values) {
  std::string line = otherTag(second) + std::string(10, ' ');
  for (double v : values) line += fixcol::padText(real(v, kLongReal), kLongReal);
  IWF_WRITE(unit, line);
}

void writeEntries(int32_t unit) {
  const DxfInfo& d = writerSettings().dxfInfo;
  for (int32_t i = 1; i <= d.count; ++i) {
    fixcol::Writer line(kEntryWrite);
    // The kind as reading the file renews it (the basic block's lines and
    // crosses), not as the block calculated last gives it: the kind a
    // caller put, or that a calculation of another block renewed, stays in
    // memory for CALCLINECATEGORY alone, and a saved file saves again byte
    // for byte. The table pair likewise as it was stored or read, not as
    // the last refresh for a block renewed it.
    line << std::string_view("%ATRI") << d.name(i).view() << d.startStop(i).view() << d.endStop(i).view()
         << readEntryKind(d.name(i)) << d.calcMode(i) << std::string_view(fixcol::formatHex(uint32_t(d.colour(i)), 8))
         << d.lineStyle(i) << std::string_view(real(d.labelX(i), kLongReal))
         << std::string_view(real(d.labelY(i), kLongReal)) << d.storedGroup(i) << d.storedOrder(i);
    IWF_WRITE(unit, line.str());
  }
}

void writePitchRows(int32_t unit) {
  const PitchTable& p = writerSettings().pitchTable;
  for (int32_t r = 1; r <= p.rowCount; ++r) {
    fixcol::Writer line(kPitchWrite);
    line << std::string_view("%PIT ") << p.line(r).view() << p.listForm(r) << p.pointKinds(r) << p.startStation(r)
         << std::string_view(real(p.startRemainder(r), kShortReal)) << p.endStation(r)
         << std::string_view(real(p.endRemainder(r), kShortReal)) << std::string_view(real(p.pitch(r), kShortReal));
    std::string text = line.str();
    for (int32_t k = 1; k <= std::clamp(p.offsetLineCount(r), 0, 2); ++k) text += p.offsetLine(k, r).str();
    IWF_WRITE(unit, text);
  }
}

// ---- reading --------------------------------------------------------------

// The readers of the lines: each gives false for a line it leaves unread
// because a numeric field holds no number or a value beyond reach.

bool readEntry(const std::string& line, bool oldForm) {
  DxfInfo& d = writerSettings().dxfInfo;
  if (d.count >= dxfInfoCapacity()) return true;
  DrawingEntry e;
  std::string name, startStop, endStop;
  fixcol::Reader r(line, oldForm ? kOldEntryRead : kEntryRead);
  r >> name >> startStop >> endStop;
  if (!oldForm) r >> e.kind >> e.calcMode;
  r >> e.colour >> e.lineStyle >> e.labelX >> e.labelY;
  if (!oldForm) r >> e.tableGroup >> e.tableOrder;
  if (!r.ok() || !attributeLabelInReach(e.labelX) || !attributeLabelInReach(e.labelY)) return false;
  e.name = Text5(name);
  e.startStop = Text5(startStop);
  e.endStop = Text5(endStop);
  if (oldForm) {
    e.tableGroup = 1;
    e.tableOrder = d.count + 1;
  }
  putDrawingEntry(++d.count, e);
  return true;
}

// Applies one "%ATOT" line; a line with a field that is not a number, or
// with a real beyond reach, changes nothing.
bool readOther(const std::string& line) {
  DrawingSettings& s = writerSettings().drawing;
  DxfTableInfo& t = s.table;
  DxfLayout& l = s.layout;
  const std::string second = line.substr(5, 5);
  auto readSizes = [&](std::array<double, kTableSizes>& sizes) {
    std::array<double, kTableSizes> v{};
    fixcol::Reader r(line, kFiveSizes);
    for (double& x : v) r >> x;
    if (!r.ok() || !tableSizesInReach(v)) return false;
    sizes = v;
    return true;
  };
  if (second == "DISMD") {
    LineDrawMode m;
    fixcol::Reader r(line, kDrawModes);
    r >> m.lineMode >> m.crossMode;
    if (!r.ok()) return false;
    s.lineDrawMode = m;
  } else if (second == "CULCL") {
    double v = 0.0;
    fixcol::Reader r(line, kHalfLength);
    r >> v;
    if (!r.ok() || !attributeRealsInReach(kLongReal, {v})) return false;
    s.crossHalfLength = v;
  } else if (second == "CELSZ") {
    return readSizes(t.cellSize);
  } else if (second == "TXTSZ") {
    return readSizes(t.textSize);
  } else if (second == "CELKD") {
    int32_t set = 0, count = 0;
    std::array<int32_t, kTableItems> items{};
    fixcol::Reader r(line, kItemSet);
    r >> set >> count;
    for (int32_t& item : items) r >> item;
    const bool itemsKnown = std::all_of(items.begin(), items.begin() + std::clamp(count, 0, kTableItems),
                                        [](int32_t item) { return item >= 1 && item <= kTableItems; });
    if (!r.ok()) return false;
    if (set < 1 || set > kTableGroups || !itemsKnown) return true;
    t.groupCount = std::max(t.groupCount, set);
    t.itemCount[std::size_t(set - 1)] = std::clamp(count, 0, kTableItems);
    t.items[std::size_t(set - 1)] = items;
  } else if (second == "CELLB") {
    fixcol::Reader r(line, kHeads);
    for (Text5& head : t.heads) {
      std::string text;
      r >> text;
      head = Text5(text);
    }
  } else if (second == "TBLIF") {
    int32_t plan = 0, table = 0, form = 0, after = 0, decimals = 0;
    fixcol::Reader r(line, kTableSwitches);
    r >> plan >> table >> form >> after >> decimals;
    if (!r.ok()) return false;
    s.figure.planSwitch = plan;
    t.tableSwitch = table;
    t.tableForm = form;
    t.afterTransform = after;
    t.decimals = decimals == 3 ? 3 : 4;
  } else if (second == "DIREC") {
    DxfFigureInfo f = s.figure;
    std::string names[4];
    fixcol::Reader r(line, kFigureRead);
    r >> names[0] >> names[1] >> names[2] >> names[3] >> f.scale >> f.heightSwitch;
    if (!r.ok() || !attributeRealsInReach(kLongReal, {f.scale})) return false;
    f.originLine = Text5(names[0]);
    f.originCross = Text5(names[1]);
    f.directionLine = Text5(names[2]);
    f.directionCross = Text5(names[3]);
    s.figure = f;
  } else if (second == "LAYF1" || second == "LAYTB" || second == "PAPER") {
    double a = 0.0, b = 0.0;
    fixcol::Reader r(line, kTwoReals);
    r >> a >> b;
    if (!r.ok() || !attributeRealsInReach(kLongReal, {a, b})) return false;
    if (second == "LAYF1") l.viewCentreX = a, l.viewCentreY = b;
    if (second == "LAYTB") l.tableX = a, l.tableY = b;
    if (second == "PAPER") l.paperWidth = a, l.paperHeight = b;
  } else if (second == "LAYF2") {
    double x = 0.0, y = 0.0, angle = 0.0;
    fixcol::Reader r(line, kThreeReals);
    r >> x >> y >> angle;
    if (!r.ok() || !attributeRealsInReach(kLongReal, {x, y, angle})) return false;
    l.modelCentreX = x, l.modelCentreY = y, l.angle = angle;
  } else if (second == "LAYFG") {
    std::array<double, 5> v{};
    fixcol::Reader r(line, kOldLayout);
    for (double& x : v) r >> x;
    if (!r.ok() || !attributeRealsInReach(kLongReal, {v[0], v[1], v[2], v[3], v[4]})) return false;
    l.viewCentreX = v[0];
    l.viewCentreY = v[1];
    l.modelCentreX = v[2];
    l.modelCentreY = v[3];
    l.angle = v[4];
  } else if (second == "IVF  ") {
    ImageViewFlags f;
    std::string linePrefix, crossPrefix;
    fixcol::Reader r(line, kViewRead);
    r >> f.flags >> linePrefix >> crossPrefix >> f.jointMarkSize >> f.intervalMarkSize >> f.leaderLength;
    if (!r.ok() || !attributeRealsInReach(kShortReal, {f.jointMarkSize, f.intervalMarkSize, f.leaderLength}))
      return false;
    f.linePrefix = FixedText<10>(linePrefix);
    f.crossPrefix = FixedText<10>(crossPrefix);
    s.imageView = f;
  }
  return true;
}

bool readPitchRow(const std::string& line) {
  PitchTable& p = writerSettings().pitchTable;
  if (p.rowCount >= sizeLimits().maxst) return true;
  std::string name, first, second;
  int32_t listForm = 0, pointKinds = 0, startStation = 0, endStation = 0;
  double startRemainder = 0.0, endRemainder = 0.0, pitch = 0.0;
  fixcol::Reader r(line, kPitchRead);
  r >> name >> listForm >> pointKinds >> startStation >> startRemainder >> endStation >> endRemainder >> pitch >>
      first >> second;
  if (!r.ok() || !attributeRealsInReach(kShortReal, {startRemainder, endRemainder, pitch})) return false;
  const int32_t row = ++p.rowCount;
  p.line(row) = Text5(name);
  p.listForm(row) = listForm;
  p.pointKinds(row) = pointKinds;
  p.startStation(row) = startStation;
  p.startRemainder(row) = startRemainder;
  p.endStation(row) = endStation;
  p.endRemainder(row) = endRemainder;
  p.pitch(row) = pitch;
  p.offsetLine(1, row) = Text5(first);
  p.offsetLine(2, row) = Text5(second);
  const bool firstNamed = fixcol::trimRight(first).size() > 0, secondNamed = fixcol::trimRight(second).size() > 0;
  p.offsetLineCount(row) = !firstNamed ? 0 : (secondNamed ? 2 : 1);
  return true;
}

}  // namespace

bool attributeLineFits(const DrawingEntry& e) {
  return plainText(e.name.view()) && plainText(e.startStop.view()) && plainText(e.endStop.view()) &&
         fitsIntField(e.kind, 2) && e.calcMode >= 0 && e.calcMode <= 9 && fitsIntField(e.lineStyle, 2) &&
         fitsIntField(e.tableGroup, 5) && fitsIntField(e.tableOrder, 5);
}

bool attributeLineFits(const LineDrawMode& m) { return fitsIntField(m.lineMode, 5) && fitsIntField(m.crossMode, 5); }

bool attributeLineFits(const DxfFigureInfo& f) {
  return plainText(f.originLine.view()) && plainText(f.originCross.view()) && plainText(f.directionLine.view()) &&
         plainText(f.directionCross.view()) && fitsIntField(f.heightSwitch, 5) && fitsIntField(f.planSwitch, 5);
}

bool attributeLineFits(const DxfTableInfo& t) {
  // The reader starts from the defaults' sets: fewer would come back as three.
  const int32_t groups = std::min(t.groupCount, kTableGroups);
  if (groups < kDefaultTableGroups) return false;
  for (int32_t g = 0; g < groups; ++g) {
    const int32_t count = std::clamp(t.itemCount[std::size_t(g)], 0, kTableItems);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t item = t.items[std::size_t(g)][std::size_t(i)];
      if (item < 1 || item > kTableItems) return false;
    }
  }
  return std::all_of(t.heads.begin(), t.heads.end(), [](const Text5& head) { return plainText(head.view()); }) &&
         (t.decimals == 3 || t.decimals == 4) && fitsIntField(t.tableForm, 5) && fitsIntField(t.afterTransform, 5) &&
         fitsIntField(t.tableSwitch, 5);
}

bool tableSizesInReach(std::span<const double> sizes) {
  return std::all_of(sizes.begin(), sizes.end(), [](double size) { return heldInReach(size, kShortReal); });
}

bool attributeLineFits(const ImageViewFlags& f) { return plainText(f.linePrefix.view()) && plainText(f.crossPrefix.view()); }

bool isAttributeEnd(std::string_view line) {
  return fixcol::padText(line.substr(0, std::min<std::size_t>(line.size(), 5)), 5) == "%END ";
}

void writeatr(int32_t unit) {
  const WriterSettings& w = writerSettings();
  const DrawingSettings& s = w.drawing;
  const DxfTableInfo& t = s.table;
  const DxfLayout& l = s.layout;
  writeEntries(unit);
  writeIntegersLine(unit, "DISMD", {s.lineDrawMode.lineMode, s.lineDrawMode.crossMode});
  IWF_WRITE(unit, otherTag("CULCL") + real(s.crossHalfLength, kLongReal));
  writeRealsLine(unit, "CELSZ", t.cellSize);
  writeRealsLine(unit, "TXTSZ", t.textSize);
  for (int32_t k = 1; k <= std::clamp(t.groupCount, 0, kTableGroups); ++k) {
    std::string line = otherTag("CELKD") + fixcol::formatInt(k, 5);
    const int32_t n = std::clamp(t.itemCount[std::size_t(k - 1)], 0, kTableItems);
    line += fixcol::formatInt(n, 5);
    for (int32_t i = 0; i < n; ++i) line += fixcol::formatInt(t.items[std::size_t(k - 1)][std::size_t(i)], 5);
    IWF_WRITE(unit, line);
  }
  std::string heads = otherTag("CELLB") + std::string(10, ' ');
  for (const Text5& head : t.heads) heads += head.str();
  IWF_WRITE(unit, heads);
  writeIntegersLine(unit, "TBLIF", {s.figure.planSwitch, t.tableSwitch, t.tableForm, t.afterTransform, t.decimals});
  fixcol::Writer figure(kFigureWrite);
  figure << std::string_view(otherTag("DIREC")) << s.figure.originLine.view() << s.figure.originCross.view()
         << s.figure.directionLine.view() << s.figure.directionCross.view()
         << std::string_view(real(s.figure.scale, kLongReal)) << s.figure.heightSwitch;
  IWF_WRITE(unit, figure.str());
  writeRealsAt21(unit, "LAYF1", {l.viewCentreX, l.viewCentreY});
  writeRealsAt21(unit, "LAYF2", {l.modelCentreX, l.modelCentreY, l.angle});
  writeRealsAt21(unit, "LAYTB", {l.tableX, l.tableY});
  writeRealsAt21(unit, "PAPER", {l.paperWidth, l.paperHeight});
  char flags[16];
  std::snprintf(flags, sizeof flags, "%10.8X", uint32_t(s.imageView.flags));
  fixcol::Writer view(kViewWrite);
  view << std::string_view(otherTag("IVF")) << std::string_view(flags) << s.imageView.linePrefix.view()
       << s.imageView.crossPrefix.view() << std::string_view(real(s.imageView.jointMarkSize, kShortReal))
       << std::string_view(real(s.imageView.intervalMarkSize, kShortReal))
       << std::string_view(real(s.imageView.leaderLength, kShortReal));
  IWF_WRITE(unit, view.str());
  writePitchRows(unit);
  for (int k = 1; k <= WriterSettings::kGeneralInformationSlots; ++k) {
    const GeneralInformationSlot& slot = w.generalInformation[std::size_t(k)];
    if (slot.kind == 0) continue;
    IWF_WRITE(unit, generalInformationLine(slot));
  }
  for (const std::string& line : w.keptAttributeLines) IWF_WRITE(unit, line);
  IWF_WRITE(unit, "%END");
}

void readatr(int32_t unit) {
  deftblhead();
  WriterSettings& w = writerSettings();
  w.pitchTable.rowCount = 0;
  w.pitchTable.currentRow = 0;
  int generalInformationLines = 0;
  // Lines left unread because a numeric field holds no number or a value
  // beyond reach: the file reads without them, and the user is told once,
  // with the message the cards give for such a field.
  int unreadLines = 0;
  std::string line;
  for (;;) {
    const bool lastLine = IWF_READ(unit, line) != 0;
    line = fixcol::padText(line, kLineColumns);
    const std::string_view tag = std::string_view(line).substr(0, 5);
    if (isAttributeEnd(line)) break;
    if (tag == "%ATRI" || tag == "%ATRB") {
      unreadLines += readEntry(line, tag == "%ATRB") ? 0 : 1;
    } else if (tag == "%ATOT") {
      unreadLines += readOther(line) ? 0 : 1;
    } else if (tag == "%PIT ") {
      unreadLines += readPitchRow(line) ? 0 : 1;
    } else if (tag == "%GIF ") {
      // The n-th line fills slot n, as the file holds it.
      if (++generalInformationLines <= WriterSettings::kGeneralInformationSlots) {
        readGeneralInformation(line, w.generalInformation[std::size_t(generalInformationLines)]);
      } else {
        // A line beyond the table is kept as a slot would write it: read
        // again when a slot is free, it is the same entry. An empty one
        // (kind 0) holds nothing, as an empty slot writes nothing.
        GeneralInformationSlot extra;
        readGeneralInformation(line, extra);
        if (extra.kind != 0) w.keptAttributeLines.push_back(generalInformationLine(extra));
      }
    }
    if (lastLine) break;
  }
  if (unreadLines > 0) {
    const std::string message = errorMessage(kUnreadableNumberMessage);
    IW_MSGBOX(message, int32_t(message.size()));
  }
  CALCLINECATEGORY(kRecomputeAll);
}

}  // namespace qx
