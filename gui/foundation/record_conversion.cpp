/*
 * Moves records between the GUI's form and the library's byte layouts, one field list serving both
 * directions: convText and convValue decide from the direction which side is written, so the two
 * ways cannot drift apart. The row, slot and section loops are bounded by guiState().limits as
 * they stand at the call, so the limits must be set before a record is converted. The haunch names
 * take another path: PackHaunchNames fills the library's buffers, and UnpackHaunchNames reads them
 * back with the counts held in HaunchNames; both need the same maxln, since it fixes where a cross
 * slot lies.
 */
#include "foundation/record_conversion.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"

namespace qxgui {
namespace {

// N comes from the type of the library's array, so a field whose length changes in the record is
// converted with its new length. Both sides are non-const because either may be the one written.
template <size_t N>
void convText(QString& gui, char (&field)[N], int16_t direction) {
  if (direction == kToLibrary) {
    StrToBytes(gui, field, static_cast<int>(N));
  } else {
    gui = BytesToStr(field, static_cast<int>(N));
  }
}

// One T for both sides: a GUI field whose type differs from the library's does not compile, so no
// value is narrowed silently.
template <typename T>
void convValue(T& gui, T& library, int16_t direction) {
  if (direction == kToLibrary) {
    library = gui;
  } else {
    gui = library;
  }
}

// Rows of the columns of 60 that the limits let the forms use.
int32_t rowsOf(int32_t limit, int32_t rows) { return std::clamp(limit, 0, rows); }

// The last line slot and section of a group: 2 x maxcg + 15, at most 31.
int32_t lastGroupIndex() { return std::clamp(2 * guiState().limits.maxcg + 15, 0, QX_CGRD_SLOTS); }

void convSkeleton(GuiSkeletonEntry& gui, SkeletonEntry& library, int16_t direction) {
  convText(gui.name, library.name, direction);
  convValue(gui.kind, library.kind, direction);
  convText(gui.startName, library.startName, direction);
  convText(gui.endName, library.endName, direction);
}

}  // namespace

// Exactly n bytes are copied and no terminating zero is added, so FitAnsi has to return at least n
// bytes.
void StrToBytes(const QString& text, char* bytes, int n) {
  const QByteArray fitted = FitAnsi(text, n);
  std::memcpy(bytes, fitted.constData(), static_cast<size_t>(n));
}

// Takes all n bytes, zero bytes included, and does not stop at a terminator; the field must have n
// readable bytes.
QString BytesToStr(const char* bytes, int n) { return AnsiToFixed(QByteArray(bytes, n), n); }

void ConvBrig(GuiBlockRecord& gui, BlockRecord& library, int16_t direction) {
  convText(gui.title, library.title, direction);
  convValue(gui.flag, library.flag, direction);
  convValue(gui.flag2, library.flag2, direction);
}

void ConvSkltLtp(GuiSkeletonEntry& gui, SkeletonEntry& library, int16_t direction) {
  convSkeleton(gui, library, direction);
}

void ConvSkltCtp(GuiSkeletonEntry& gui, SkeletonEntry& library, int16_t direction) {
  convSkeleton(gui, library, direction);
}

void ConvCgrdHead(GuiCgrdNoTpEntry& gui, CgrdNoTpEntry& library, int16_t direction) {
  convValue(gui.number, library.number, direction);
  convText(gui.name, library.name, direction);
}

void ConvCgrdLine(GuiCgrdLineSlot& gui, CgrdLineSlot& library, int16_t direction) {
  convText(gui.line, library.line, direction);
  convText(gui.vertical, library.vertical, direction);
}

void ConvCgrdSection(GuiCgrdSection& gui, CgrdSection& library, int16_t direction) {
  convValue(gui.type, library.type, direction);
  convValue(gui.rowCount, library.rowCount, direction);
  // The limit, not rowCount, decides how many rows are copied: with maxc1 at 20, index 0 to 19 is
  // converted and 20 to 59 keeps what the target held. rowCount itself is passed on unbounded.
  const int32_t rows = rowsOf(guiState().limits.maxc1, QX_CGRD_ROWS);
  for (int32_t row = 0; row < rows; ++row) {
    convValue(gui.station[row], library.station[row], direction);
    convValue(gui.distance[row], library.distance[row], direction);
    convValue(gui.slope[row], library.slope[row], direction);
    convValue(gui.value[row], library.value[row], direction);
    convValue(gui.code[row], library.code[row], direction);
  }
  convValue(gui.word1, library.word1, direction);
  convValue(gui.word2, library.word2, direction);
  convText(gui.name1, library.name1, direction);
  convText(gui.name2, library.name2, direction);
  // The GUI keeps (number, distance) pairs; the library both numbers first.
  convValue(gui.startNumber, library.rangeStartNumber, direction);
  convValue(gui.endNumber, library.rangeEndNumber, direction);
  convValue(gui.startDistance, library.rangeStartDistance, direction);
  convValue(gui.endDistance, library.rangeEndDistance, direction);
}

void ConvCgrdTp(GuiCgrdTpRecord& gui, CgrdTpRecord& library, int16_t direction) {
  ConvCgrdHead(gui.head, library.head, direction);
  convValue(gui.lineCount, library.lineCount, direction);
  // With maxcg at 4 this is 2 x 4 + 15 = 23; maxcg at 8 gives 31, the most the arrays hold.
  const int32_t last = lastGroupIndex();
  // Slots count from 1 and are stored from index 0, so slot 23 is index 22.
  for (int32_t slot = 1; slot <= last; ++slot) {
    ConvCgrdLine(gui.lineSlots[slot - 1], library.lineSlots[slot - 1], direction);
    convValue(gui.slotWord[slot - 1], library.slotWord[slot - 1], direction);
  }
  // Sections count from 0 and are stored at their own number, so this loop runs once more than the
  // one over the slots.
  for (int32_t section = 0; section <= last; ++section) {
    ConvCgrdSection(gui.sections[section], library.sections[section], direction);
    convValue(gui.sectionKind[section], library.sectionKind[section], direction);
  }
  convValue(gui.boundary, library.boundary, direction);
}

void ConvVgrdHead(GuiVgrdNoTpEntry& gui, VgrdNoTpEntry& library, int16_t direction) {
  convText(gui.line, library.line, direction);
  convValue(gui.number, library.number, direction);
}

void ConvVgrdTp(GuiVgrdTpRecord& gui, VgrdTpRecord& library, int16_t direction) {
  ConvVgrdHead(gui.key, library.key, direction);
  convValue(gui.rowCount, library.rowCount, direction);
  convValue(gui.gradeStart, library.gradeStart, direction);
  convValue(gui.gradeEnd, library.gradeEnd, direction);
  const int32_t rows = rowsOf(guiState().limits.maxv1, QX_VGRD_ROWS);
  for (int32_t row = 0; row < rows; ++row) {
    convValue(gui.station[row], library.station[row], direction);
    convValue(gui.distance[row], library.distance[row], direction);
    convValue(gui.height[row], library.height[row], direction);
    convValue(gui.curveLength[row], library.curveLength[row], direction);
  }
}

// Negative limits count as 0. With maxln 3 and maxh2 2 the cross buffer has (2 + 1) x 3 slots of 5
// bytes, 45 in all; the line buffer has the same size whatever the limits.
HaunchNameBytes HaunchNameBuffers(int32_t maxln, int32_t maxh2) {
  const int32_t lines = std::clamp(maxln, 0, kMostLines);
  const int32_t crosses = std::max(maxh2, 0) + 1;
  return {QByteArray(kLineNameBufferBytes, '\0'), QByteArray(qsizetype{crosses} * lines * kNameSlotBytes, '\0')};
}

int32_t HaunchCrossOffset(int32_t line, int32_t cross, int32_t maxln) {
  return ((cross - 1) * maxln + (line - 1)) * kNameSlotBytes;
}

namespace {

// Lines and crosses per line that the tables and buffers hold.
int32_t boundedLines(int32_t count, int32_t maxln) { return std::clamp(count, 0, std::clamp(maxln, 0, kMostLines)); }
// A line without an entry in counts has no crosses, and a negative count is taken as 0. With maxh2
// 2, a count of 5 is cut to 3.
int32_t boundedCrosses(const std::vector<int32_t>& counts, int32_t line, int32_t maxh2) {
  if (line >= static_cast<int32_t>(counts.size())) return 0;
  return std::clamp(counts[static_cast<size_t>(line)], 0, std::max(maxh2, 0) + 1);
}

}  // namespace

HaunchNameBytes PackHaunchNames(const HaunchNames& names, int32_t maxln, int32_t maxh2) {
  HaunchNameBytes bytes = HaunchNameBuffers(maxln, maxh2);
  const int32_t lines = boundedLines(names.lineCount, maxln);
  // Without lines both buffers stay zero-filled; the blanks below are written only when there is a
  // name to pack.
  if (lines <= 0) return bytes;
  // Line slots past the last line are blank, whereas cross slots that no name fills keep their
  // zero bytes.
  bytes.lineText.fill(' ');
  for (int32_t i = 1; i <= lines; ++i) {
    // A name table shorter than its count is no error: the missing name is packed as an empty
    // text.
    const QString line = i < static_cast<int32_t>(names.lineNames.size()) ? names.lineNames[static_cast<size_t>(i)] : QString();
    // Replacing 5 bytes by 5 keeps the later slots in place; a fitted name of another length would
    // shift them.
    bytes.lineText.replace((i - 1) * kNameSlotBytes, kNameSlotBytes, FitAnsi(FitName5(line), kNameSlotBytes));
    const int32_t crosses = boundedCrosses(names.crossCounts, i, maxh2);
    for (int32_t j = 1; j <= crosses; ++j) {
      QString cross;
      if (i < static_cast<int32_t>(names.crossNames.size()) &&
          j < static_cast<int32_t>(names.crossNames[static_cast<size_t>(i)].size()))
        cross = names.crossNames[static_cast<size_t>(i)][static_cast<size_t>(j)];
      bytes.crossBytes.replace(HaunchCrossOffset(i, j, maxln), kNameSlotBytes, FitAnsi(cross, kNameSlotBytes));
    }
  }
  return bytes;
}

// lineCount and crossCounts must be set in names beforehand, since they alone tell which slots are
// read.
void UnpackHaunchNames(const HaunchNameBytes& bytes, HaunchNames& names, int32_t maxln, int32_t maxh2) {
  const int32_t lines = boundedLines(names.lineCount, maxln);
  if (lines <= 0) return;
  const int32_t crossSlots = std::max(maxh2, 0) + 1;
  // The tables are enlarged when too short and not cut when longer; the extra element is the
  // unused index 0.
  if (static_cast<int32_t>(names.lineNames.size()) <= lines) names.lineNames.resize(static_cast<size_t>(lines) + 1);
  if (static_cast<int32_t>(names.crossNames.size()) <= lines) names.crossNames.resize(static_cast<size_t>(lines) + 1);
  for (int32_t i = 1; i <= lines; ++i) {
    names.lineNames[static_cast<size_t>(i)] = BytesToStr(bytes.lineText.constData() + (i - 1) * kNameSlotBytes, kNameSlotBytes);
    std::vector<QString>& crosses = names.crossNames[static_cast<size_t>(i)];
    if (static_cast<int32_t>(crosses.size()) <= crossSlots) crosses.resize(static_cast<size_t>(crossSlots) + 1);
    const int32_t count = boundedCrosses(names.crossCounts, i, maxh2);
    for (int32_t j = 1; j <= count; ++j) {
      const int32_t offset = HaunchCrossOffset(i, j, maxln);
      // Ends the line's crosses where the buffer ends instead of reading past it. The offset grows
      // with j, so the later crosses would not fit either.
      if (offset + kNameSlotBytes > bytes.crossBytes.size()) break;
      crosses[static_cast<size_t>(j)] = BytesToStr(bytes.crossBytes.constData() + offset, kNameSlotBytes);
    }
  }
}

}  // namespace qxgui
