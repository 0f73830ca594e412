#include "output/pitch_table.h"

#include <algorithm>
#include <cmath>

#include "base/area_allocator.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "engine/upward_calls.h"

namespace qx {
namespace {

PitchTable& table() { return writerSettings().pitchTable; }

bool blank(const Text5& name) { return fixcol::trimRight(name.view()).empty(); }

// The row travels in the data file as a "%PIT " line of I5 fields, reals and
// names; a row that line cannot carry would be lost when the file is saved.
constexpr int32_t kLeastField = -9999, kMostField = 99999;

bool fitsField(int32_t value) { return value >= kLeastField && value <= kMostField; }

bool plainName(const Text5& name) {
  return std::none_of(name.bytes.begin(), name.bytes.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool storable(const PitchRow& row) {
  if (row.offsetLineCount < 0 || row.offsetLineCount > kMostOffsetLines) return false;
  if (!fitsField(row.listForm) || !fitsField(row.pointKinds) || !fitsField(row.startStation) ||
      !fitsField(row.endStation))
    return false;
  if (!plainName(row.line)) return false;
  for (int32_t k = 0; k < row.offsetLineCount; ++k)
    if (!plainName(row.offsetLines[std::size_t(k)])) return false;
  return true;
}

int32_t rowOfLine(const Text5& name) {
  const PitchTable& p = table();
  for (int32_t r = 1; r <= p.rowCount; ++r)
    if (p.line(r) == name) return r;
  return 0;
}

bool hasStations(const Text5& line) {
  return upwardCalls().hasStationItem(line.str());
}

// The row a new line takes in a full table. The rows of lines that lost
// their stations are given up first, so that the settings of live station
// lines survive; with every row live, the row after the current one goes.
int32_t rowToReplace() {
  const PitchTable& p = table();
  const int32_t n = p.rowCount;
  for (int32_t step = 1; step <= n; ++step) {
    const int32_t r = (p.currentRow + step - 1) % n + 1;
    if (!hasStations(p.line(r))) return r;
  }
  return p.currentRow % n + 1;
}

}  // namespace

int32_t currentPitchRow() {
  const PitchTable& p = table();
  return p.currentRow >= 1 && p.currentRow <= p.rowCount ? p.currentRow : 0;
}

PitchRow pitchRow(int32_t r) {
  const PitchTable& p = table();
  PitchRow row;
  row.line = p.line(r);
  row.listForm = p.listForm(r);
  row.pointKinds = p.pointKinds(r);
  row.startStation = p.startStation(r);
  row.startRemainder = p.startRemainder(r);
  row.endStation = p.endStation(r);
  row.endRemainder = p.endRemainder(r);
  row.pitch = p.pitch(r);
  row.offsetLineCount = std::clamp(p.offsetLineCount(r), 0, kMostOffsetLines);
  for (int32_t k = 1; k <= row.offsetLineCount; ++k) row.offsetLines[std::size_t(k - 1)] = p.offsetLine(k, r);
  return row;
}

int32_t GETPITCH(Text5& name, PitchRow& row) {
  if (blank(name)) {
    const int32_t current = currentPitchRow();
    if (current == 0) return -1;
    name = table().line(current);
  }
  const int32_t r = rowOfLine(name);
  row = r != 0 ? pitchRow(r) : PitchRow{};
  row.line = name;
  return 0;
}

int32_t PUTPITCH(const PitchRow& row) {
  if (!storable(row)) return -1;
  PitchTable& p = table();
  const int32_t capacity = sizeLimits().maxst;
  int32_t r = rowOfLine(row.line);
  if (r == 0) {
    if (p.rowCount < capacity) {
      r = ++p.rowCount;
    } else if (capacity >= 1) {
      r = rowToReplace();
    } else {
      return -1;
    }
  }
  p.line(r) = row.line;
  p.listForm(r) = row.listForm;
  p.pointKinds(r) = row.pointKinds;
  p.startStation(r) = row.startStation;
  p.startRemainder(r) = row.startRemainder;
  p.endStation(r) = row.endStation;
  p.endRemainder(r) = row.endRemainder;
  p.pitch(r) = row.pitch;
  // The data file holds the names one after the other, and reading counts
  // them up to the first blank one: a blank slot is left out, so that the
  // names after it are kept and the row reads back as stored.
  int32_t names = 0;
  for (int32_t k = 1; k <= row.offsetLineCount; ++k) {
    const Text5& name = row.offsetLines[std::size_t(k - 1)];
    if (!blank(name)) p.offsetLine(++names, r) = name;
  }
  for (int32_t k = names + 1; k <= kMostOffsetLines; ++k) p.offsetLine(k, r) = Text5();
  p.offsetLineCount(r) = names;
  p.currentRow = r;
  return 0;
}

}  // namespace qx
