/*
 * Reads, replaces and deletes vertical lines, their profile rows and their correction rows in one
 * shared heights work area. The routines without TP run inside withHeightsLocked, and those that
 * change data finish with PUTALLVGCG. The TP routines work directly on the set already loaded,
 * without lock or store; the changing ones raise changeFlag instead. Work area numbers start at 1
 * and vector indexes at 0, so row r is element r - 1. A line number of 0 means there is no such
 * line.
 */
#include "store/vertical_lines.h"

#include <algorithm>

#include "base/area_allocator.h"
#include "store/heights_area.h"
#include "store/heights_items.h"

namespace qx {
namespace {

VgcgWorkArea& heights() { return heightsArea(); }

void showNoProfile(const Text5& name) { heightsWarning("ライン", name.view(), "の縦断データはありません。"); }
void showNoVerticalLine(const Text5& name) { heightsWarning("縦断ライン", name.view(), "ありません。"); }

// Checks a row count against the working set's room and `room`; refuses with the message.
bool rowCountFits(int32_t rowCount, int32_t room) {
  // A negative count would pass both upper limits below and be stored as the line's row count.
  if (rowCount < 0) {
    heightsWarning("縦断データの行数が正しくありません。");
    return false;
  }
  // Two separate limits: maxv1 protects the work area, room protects the caller's vectors. A count
  // equal to the limit passes, and so does 0, which gives a line without rows.
  if (rowCount > sizeLimits().maxv1 || rowCount > room) {
    heightsWarning("VGRD1レコードが多すぎます。");
    return false;
  }
  return true;
}

// The vertical line of the name, appended when new (the working set unchanged
// when no slot is left). 0 after the message.
int32_t verticalLineFor(const Text5& name) {
  VgcgWorkArea& h = heights();
  int32_t v = findVerticalLine(name);
  if (v != 0) return v;
  // Tested before the count is raised, so a full set keeps its count and names.
  if (h.verticalLineCount >= sizeLimits().maxvg) {
    heightsWarning("縦断ラインが多すぎます。");
    return 0;
  }
  // The new number is the raised count: with 3 lines in the set the new one becomes 4.
  v = ++h.verticalLineCount;
  h.verticalLineName(v) = name;
  // The counts decide which rows are read, so zeroing them is enough; old row values in the slot
  // need no clearing.
  h.profileRowCount(v) = h.gradeCorrectionCardCount(v) = h.correctionRowCount(v) = 0;
  return v;
}

// Checks nothing itself: v must be an existing line and rowCount must have passed rowCountFits.
// That check measures stations alone, so all four vectors must be equally long, as resize makes
// them. Correction rows of the line stay untouched.
void setProfile(int32_t v, const VerticalProfile& profile, int32_t rowCount) {
  VgcgWorkArea& h = heights();
  h.startGrade(v) = profile.startGrade;
  h.endGrade(v) = profile.endGrade;
  h.profileRowCount(v) = rowCount;
  for (int32_t r = 1; r <= rowCount; ++r) {
    const std::size_t i = std::size_t(r - 1);
    h.profileStation(r, v) = profile.stations[i];
    h.profileDistance(r, v) = profile.distances[i];
    h.profileHeight(r, v) = profile.heights[i];
    h.profileCurveLength(r, v) = profile.curveLengths[i];
  }
}

// Resizing comes first so that the indexed writes have room; rows left from an earlier, longer
// profile are cut off.
void getProfile(int32_t v, VerticalProfile& profile) {
  const VgcgWorkArea& h = heights();
  profile.startGrade = h.startGrade(v);
  profile.endGrade = h.endGrade(v);
  profile.resize(h.profileRowCount(v));
  for (int32_t r = 1; r <= h.profileRowCount(v); ++r) {
    const std::size_t i = std::size_t(r - 1);
    profile.stations[i] = h.profileStation(r, v);
    profile.distances[i] = h.profileDistance(r, v);
    profile.heights[i] = h.profileHeight(r, v);
    profile.curveLengths[i] = h.profileCurveLength(r, v);
  }
}

// The vertical line of the name, emptied of its rows when nothing else holds
// it; 0 after the message.
int32_t emptyVerticalLine(const Text5& name) {
  VgcgWorkArea& h = heights();
  const int32_t v = findVerticalLine(name);
  if (v == 0) {
    showNoVerticalLine(name);
    return 0;
  }
  // All refusals come before the row count is touched, so a refused line keeps its profile.
  if (h.gradeCorrectionCardCount(v) > 0 || h.correctionRowCount(v) > 0) {
    heightsWarning("縦断修正データがありますので消せません。");
    return 0;
  }
  if (verticalLineInUse(v)) {
    heightsWarning("横断データで参照しているので消せません。");
    return 0;
  }
  // Name and number stay in the set. DELVGRD goes on to vgcgprune, while DELVGRDTP leaves the line
  // there without rows.
  h.profileRowCount(v) = 0;
  return v;
}

}  // namespace

// Keeps the four row vectors the same length and takes a negative count as 0. The grades are not
// touched.
void VerticalProfile::resize(int32_t rows) {
  const std::size_t n = std::size_t(std::max(rows, 0));
  stations.resize(n);
  distances.resize(n);
  heights.resize(n);
  curveLengths.resize(n);
}

int32_t GETVGRDNO(std::vector<Text5>& names, int32_t& count) {
  return withHeightsLocked([&] {
    GETVGRDNOTP(names);
    count = int32_t(names.size());
    return 0;
  });
}

// Leaves the profile as it was when the name is unknown. Unlike GETVGRDTP it sets no limit of 60
// rows.
int32_t GETVGRD(const Text5& name, VerticalProfile& profile) {
  return withHeightsLocked([&] {
    const int32_t v = findVerticalLine(name);
    if (v == 0) {
      showNoProfile(name);
      return -1;
    }
    getProfile(v, profile);
    return 0;
  });
}

int32_t PUTVGRD(const Text5& name, const VerticalProfile& profile, int32_t rowCount) {
  return withHeightsLocked([&] {
    // Must come before verticalLineFor, which may append a line; otherwise a refused count would
    // leave a new, empty line in the set.
    if (!rowCountFits(rowCount, profile.rowCount())) return -1;
    const int32_t v = verticalLineFor(name);
    if (v == 0) return -1;
    setProfile(v, profile, rowCount);
    return PUTALLVGCG();
  });
}

int32_t DELVGRD(const Text5& name) {
  return withHeightsLocked([&] {
    if (emptyVerticalLine(name) == 0) return -1;
    // The set is stored only when vgcgprune returns 0.
    return vgcgprune() == 0 ? PUTALLVGCG() : -1;
  });
}

// Writes by index, so the caller must have sized the slot vectors for maxvg entries and the inner
// ones for the rows.
int32_t GETVGRD3(CorrectionSlots& slots) {
  return withHeightsLocked([&] {
    const VgcgWorkArea& h = heights();
    const int32_t maxvg = sizeLimits().maxvg;
    for (int32_t i = 1; i <= maxvg; ++i) {
      const std::size_t s = std::size_t(i - 1);
      slots.numbers[s] = i;
      // Slots past the last line count as having no rows: with 3 lines, slot 5 gets number 5 and
      // present 0. Slots without rows keep whatever else the caller had in them.
      const int32_t rows = i <= h.verticalLineCount ? h.correctionRowCount(i) : 0;
      slots.present[s] = rows > 0 ? 1 : 0;
      if (rows == 0) continue;
      slots.baseLines[s] = h.correctionBaseLine(i);
      slots.dependentLines[s] = h.correctionDependentLine(i);
      slots.rowCounts[s] = rows;
      for (int32_t r = 1; r <= rows; ++r) {
        const std::size_t k = std::size_t(r - 1);
        slots.stations[s][k] = h.correctionStation(r, i);
        slots.distances[s][k] = h.correctionDistance(r, i);
        slots.slopes[s][k] = h.correctionSlope(r, i);
        slots.curveLengths[s][k] = h.correctionCurveLength(r, i);
      }
    }
    return 0;
  });
}

// Slots not marked present leave their lines' corrections alone; a present slot with a row count
// of 0 clears them.
int32_t PUTVGRD3(const CorrectionSlots& slots) {
  return withHeightsLocked([&] {
    VgcgWorkArea& h = heights();
    const int32_t maxvg = sizeLimits().maxvg;
    // Every slot is checked before anything is taken, so a refusal changes nothing.
    for (int32_t i = 1; i <= maxvg; ++i) {
      const std::size_t s = std::size_t(i - 1);
      if (slots.present[s] == 0) continue;
      if (slots.numbers[s] < 1 || slots.numbers[s] > h.verticalLineCount) {
        heightsWarning("VGRD3レコードの縦断番号が不正です。");
        return -1;
      }
      if (slots.rowCounts[s] > VgcgWorkArea::kCorrectionRows || slots.rowCounts[s] < 0) {
        heightsWarning("VGRD4レコードが多すぎます。");
        return -1;
      }
    }
    for (int32_t i = 1; i <= maxvg; ++i) {
      const std::size_t s = std::size_t(i - 1);
      if (slots.present[s] == 0) continue;
      const int32_t v = slots.numbers[s];
      h.correctionBaseLine(v) = slots.baseLines[s];
      h.correctionDependentLine(v) = slots.dependentLines[s];
      h.correctionRowCount(v) = slots.rowCounts[s];
      for (int32_t r = 1; r <= slots.rowCounts[s]; ++r) {
        const std::size_t k = std::size_t(r - 1);
        h.correctionStation(r, v) = slots.stations[s][k];
        h.correctionDistance(r, v) = slots.distances[s][k];
        h.correctionSlope(r, v) = slots.slopes[s][k];
        h.correctionCurveLength(r, v) = slots.curveLengths[s][k];
      }
    }
    return PUTALLVGCG();
  });
}

int32_t DELVGRD3(int32_t number) {
  return withHeightsLocked([&] {
    VgcgWorkArea& h = heights();
    if (number >= 1 && number <= h.verticalLineCount) {
      if (h.correctionRowCount(number) == 0) {
        heightsWarning("縦断修正データはありません。");
        return -1;
      }
      // Only the count is cleared, which is enough because GETVGRD3 skips lines without correction
      // rows. It also lifts one of the reasons for which emptyVerticalLine refuses.
      h.correctionRowCount(number) = 0;
    }
    return PUTALLVGCG();
  });
}

int32_t GETVGRDNOTP(std::vector<Text5>& names) {
  const VgcgWorkArea& h = heights();
  names.clear();
  for (int32_t v = 1; v <= h.verticalLineCount; ++v) names.push_back(h.verticalLineName(v));
  return 0;
}

int32_t GETVGRDTP(const Text5& name, VerticalProfile& profile, int32_t& number) {
  const int32_t v = findVerticalLine(name);
  if (v == 0) {
    showNoProfile(name);
    return -1;
  }
  // The record has room for 60 rows.
  if (heights().profileRowCount(v) > kRecordProfileRows) {
    heightsWarning("VGRD1レコードが多すぎます。");
    return -1;
  }
  // Reached only after both checks, so profile and number keep their old values on failure.
  getProfile(v, profile);
  number = v;
  return 0;
}

int32_t PUTVGRDTP(const Text5& name, const VerticalProfile& profile, int32_t rowCount) {
  heights().changeFlag = 1;
  // The smaller of the two sizes is the room: for a profile of 80 rows it is 60, so a count of 70
  // is refused although the vectors hold that many.
  if (!rowCountFits(rowCount, std::min(profile.rowCount(), kRecordProfileRows))) return -1;
  const int32_t v = verticalLineFor(name);
  if (v == 0) return -1;
  setProfile(v, profile, rowCount);
  return 0;
}

int32_t DELVGRDTP(const Text5& name) {
  heights().changeFlag = 1;
  return emptyVerticalLine(name) == 0 ? -1 : 0;
}

}  // namespace qx
