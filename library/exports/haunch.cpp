// The haunch item of the current block: the slab thickness, the raised
// sidewalk parts and the haunch lines by change points. Each PUT and DEL
// reads the whole item, changes its group and writes the item back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "store/haunch_data.h"
#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "bridge/bridge_tables.h"
#include "base/name_argument.h"
#include "store/record_store.h"

namespace {

constexpr int kName = 5;
constexpr std::string_view kSizeMessage = "設定ライン数またはクロス数が多すぎます";

qx::HaunchData& data() { return qx::bridgeTables().haunchData; }
qx::HaunchTable& table() { return qx::bridgeTables().haunchTable; }
const qx::LimitCells& limits() { return qx::sizeLimits(); }

void putName(char* to, const qx::Text5& name) { std::memcpy(to, name.bytes.data(), kName); }

// Entry j (0-based) of line i (1-based) of the column-major arrays.
std::size_t entry(int32_t j, int32_t i) { return std::size_t(j) * std::size_t(limits().maxln) + std::size_t(i - 1); }

// A sidewalk slot is taken when its first line is not blank.
bool blankSlot(const char* firstLines, int slot) {
  return qx::nameArgument(firstLines + kName * slot).find_first_not_of(' ') == std::string::npos;
}

// A haunch line as the item held it before a PUTHANC2: the caller hands
// over crosses and haunches only, so the adjusting height of an interval
// that the line still has (the same two crosses one after the other) is
// taken from here; a new interval gets 0.
struct StoredLine {
  qx::Text5 name;
  std::vector<qx::Text5> crosses;
  std::vector<double> adjusting;  // of the interval ending at crosses[j]; [0] unused
  bool taken = false;
  double adjustingHeight(const qx::Text5& from, const qx::Text5& to) const {
    for (std::size_t j = 1; j < crosses.size(); ++j)
      if (crosses[j - 1] == from && crosses[j] == to) return adjusting[j];
    return 0.0;
  }
};

std::vector<StoredLine> storedLines(const qx::HaunchData& d, qx::HaunchTable& t) {
  std::vector<StoredLine> lines(std::size_t(std::max(d.lineCount, 0)));
  for (int32_t i = 1; i <= d.lineCount; ++i) {
    StoredLine& line = lines[std::size_t(i - 1)];
    line.name = t.line(i);
    for (int32_t j = 0; j <= t.changePointCount(i); ++j) {
      line.crosses.push_back(t.cross(j, i));
      line.adjusting.push_back(j >= 1 ? t.adjustingHeight(j, i) : 0.0);
    }
  }
  return lines;
}

// The first stored line of the name not yet matched (a name may stand twice).
const StoredLine* takeStoredLine(std::vector<StoredLine>& stored, const qx::Text5& name) {
  for (StoredLine& line : stored)
    if (!line.taken && line.name == name) {
      line.taken = true;
      return &line;
    }
  return nullptr;
}

template <class Change>
int32_t changeItem(Change change) {
  if (qx::getallhanc() != 0) return -1;
  change(data());
  return qx::putallhanc();
}

}  // namespace

QX_EXPORT int32_t GETHANC(double* slab) try {
  QX_NEEDS_START(-1);
  if (slab == nullptr) return -1;
  if (qx::getallhanc() != 0) return -1;
  *slab = data().slab;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTHANC(double* slab) try {
  QX_NEEDS_START(-1);
  if (slab == nullptr || !qxexports::realsInReach(*slab)) return -1;
  const double value = *slab;
  return changeItem([value](qx::HaunchData& d) { d.slab = value; });
} QX_GUARD

QX_EXPORT int32_t DELHANC(void) try {
  QX_NEEDS_START(-1);
  return changeItem([](qx::HaunchData& d) { d.slab = 0.0; });
} QX_GUARD

QX_EXPORT int32_t GETHANC1(char* firstLines, char* lastLines, double* rise, double* gradient, double* offset,
                           double* sidewalkSlab) try {
  QX_NEEDS_START(-1);
  if (!firstLines || !lastLines || !rise || !gradient || !offset || !sidewalkSlab) return -1;
  if (qx::getallhanc() != 0) return -1;
  const qx::HaunchData& d = data();
  for (int s = 0; s < qx::HaunchData::kSidewalkParts; ++s) {
    const bool stored = s < d.sidewalkCount;
    const std::size_t u = std::size_t(s);
    putName(firstLines + kName * s, stored ? d.firstLine[u] : qx::Text5());
    putName(lastLines + kName * s, stored ? d.lastLine[u] : qx::Text5());
    rise[s] = stored ? d.rise[u] : 0.0;
    gradient[s] = stored ? d.gradient[u] : 0.0;
    offset[s] = stored ? d.offset[u] : 0.0;
    sidewalkSlab[s] = stored ? d.sidewalkSlab[u] : 0.0;
  }
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTHANC1(const char* firstLines, const char* lastLines, const double* rise, const double* gradient,
                           const double* offset, const double* sidewalkSlab) try {
  QX_NEEDS_START(-1);
  if (!firstLines || !lastLines || !rise || !gradient || !offset || !sidewalkSlab) return -1;
  for (int s = 0; s < qx::HaunchData::kSidewalkParts; ++s)
    if (!blankSlot(firstLines, s) && !qxexports::realsInReach(rise[s], gradient[s], offset[s], sidewalkSlab[s]))
      return -1;
  return changeItem([&](qx::HaunchData& d) {
    // Slots with a blank first line are dropped; the others close up.
    d.sidewalkCount = 0;
    for (int s = 0; s < qx::HaunchData::kSidewalkParts; ++s) {
      if (blankSlot(firstLines, s)) continue;
      const std::size_t u = std::size_t(d.sidewalkCount++);
      d.firstLine[u].assign(qx::nameArgument(firstLines + kName * s));
      d.lastLine[u].assign(qx::nameArgument(lastLines + kName * s));
      d.rise[u] = rise[s];
      d.gradient[u] = gradient[s];
      d.offset[u] = offset[s];
      d.sidewalkSlab[u] = sidewalkSlab[s];
    }
  });
} QX_GUARD

QX_EXPORT int32_t DELHANC1(void) try {
  QX_NEEDS_START(-1);
  return changeItem([](qx::HaunchData& d) { d.sidewalkCount = 0; });
} QX_GUARD

QX_EXPORT int32_t GETHANC2(char* lines, char* crosses, double* haunches, int32_t* n, int32_t* counts) try {
  QX_NEEDS_START(-1);
  if (!lines || !crosses || !haunches || !n || !counts) return -1;
  if (qx::getallhanc() != 0) return -1;
  const qx::HaunchTable& t = table();
  *n = data().lineCount;
  for (int32_t i = 1; i <= *n; ++i) {
    putName(lines + kName * (i - 1), t.line(i));
    counts[i - 1] = t.changePointCount(i) + 1;
    for (int32_t j = 0; j <= t.changePointCount(i); ++j) {
      putName(crosses + kName * entry(j, i), t.cross(j, i));
      haunches[entry(j, i)] = t.haunch(j, i);
    }
  }
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTHANC2(const char* lines, const char* crosses, const double* haunches, const int32_t* n,
                           const int32_t* counts) try {
  QX_NEEDS_START(-1);
  if (n == nullptr) return -1;
  const qx::LimitCells& m = limits();
  bool fits = *n >= 0 && *n <= m.maxln;
  if (fits && *n > 0) {
    if (!lines || !crosses || !haunches || !counts) return -1;
    for (int32_t i = 0; i < *n && fits; ++i) fits = counts[i] >= 1 && counts[i] <= m.maxh2 + 1;
  }
  if (!fits) {
    qx::warningBox(kSizeMessage);
    return -1;
  }
  for (int32_t i = 1; i <= *n; ++i)
    for (int32_t j = 0; j < counts[i - 1]; ++j)
      if (!qxexports::realsInReach(haunches[entry(j, i)])) return -1;
  return changeItem([&](qx::HaunchData& d) {
    qx::HaunchTable& t = table();
    std::vector<StoredLine> stored = storedLines(d, t);
    d.lineCount = *n;
    for (int32_t i = 1; i <= *n; ++i) {
      t.line(i).assign(qx::nameArgument(lines + kName * (i - 1)));
      t.changePointCount(i) = counts[i - 1] - 1;
      const StoredLine* before = takeStoredLine(stored, t.line(i));
      for (int32_t j = 0; j < counts[i - 1]; ++j) {
        t.cross(j, i).assign(qx::nameArgument(crosses + kName * entry(j, i)));
        t.haunch(j, i) = haunches[entry(j, i)];
        if (j >= 1) t.adjustingHeight(j, i) = before ? before->adjustingHeight(t.cross(j - 1, i), t.cross(j, i)) : 0.0;
      }
    }
  });
} QX_GUARD

QX_EXPORT int32_t DELHANC2(void) try {
  QX_NEEDS_START(-1);
  return changeItem([](qx::HaunchData& d) { d.lineCount = 0; });
} QX_GUARD
