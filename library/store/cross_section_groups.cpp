/*
 * Gives callers two views of the cross-section groups held in the shared heights area: loose
 * arrays, and a picture of sections lying between line slots. A group is a row of segments, each
 * with a left and a right line, slope rows, curb rows and possibly a reference to a vertical line.
 * The array functions run under withHeightsLocked, and those that change a group rebuild the group
 * list and end in PUTALLVGCG. The picture functions and the list functions beside them work on the
 * area directly, and the writers among them raise its change flag instead of calling PUTALLVGCG.
 */
#include "store/cross_section_groups.h"

#include <algorithm>
#include <string>

#include "base/area_allocator.h"
#include "store/heights_area.h"
#include "store/heights_items.h"

namespace qx {
namespace {

VgcgWorkArea& heights() { return heightsArea(); }

constexpr int32_t kSideLeft = 1, kSideRight = 2;
constexpr std::string_view kBadGroupNumber = "正しい横断グループ番号を指定してください。";
constexpr std::string_view kNoSuchGroup = "指定の横断グループはありません。";
constexpr std::string_view kPictureTooLarge = "横断グループが大きすぎて編集できません。";
constexpr std::string_view kBadPicture = "横断グループの構成が正しくありません。";

bool groupNumberOk(int32_t group) { return group >= 1 && group <= sizeLimits().maxgr; }

// Every group number with segments, in ascending order.
void rebuildGroupList() {
  VgcgWorkArea& h = heights();
  // Starts the list afresh, so an order set earlier through PUTCGRDNOTP gives way to ascending
  // numbers.
  h.groupListCount = 0;
  for (int32_t g = 1; g <= sizeLimits().maxgr; ++g)
    if (h.segmentCount(g) > 0) h.groupList(++h.groupListCount) = g;
}

// Number 0, which stands for no reference, and numbers past the count give a default Text5, so
// callers need no test of their own.
Text5 verticalLineNameOf(int32_t number) {
  const VgcgWorkArea& h = heights();
  return number >= 1 && number <= h.verticalLineCount ? h.verticalLineName(number) : Text5();
}

// --- loose arrays -------------------------------------------------------------

struct ArrayIndex {
  // The loose arrays are laid out by columns with a stride of maxcg, not of the segment count.
  // With maxcg 10, range(3, 2) is 2 + 10 = 12: the ten start values come first, then the end
  // values. row(3, 2) is 12 as well, the second row of segment 3.
  int32_t maxcg = sizeLimits().maxcg;
  std::size_t range(int32_t k, int32_t end) const { return std::size_t((k - 1) + (end - 1) * maxcg); }
  std::size_t row(int32_t k, int32_t j) const { return std::size_t((k - 1) + (j - 1) * maxcg); }
};

// Checks a PUTCGRD call before anything changes; false after the message.
bool groupArraysFit(int32_t group, const GroupArrays& a) {
  const LimitCells& l = sizeLimits();
  const auto refuse = [](std::string_view message) {
    heightsWarning(message);
    return false;
  };
  if (!groupNumberOk(group) || a.segmentCount < 0) return refuse(kBadGroupNumber);
  if (a.segmentCount > l.maxcg) return refuse("CGRDレコードが多すぎます。");
  for (int32_t k = 1; k <= a.segmentCount; ++k) {
    const int32_t rows = a.rowCounts[std::size_t(k - 1)];
    if (rows > l.maxc1 || rows < 0) return refuse("CGRD1レコードが多すぎます。");
  }
  if (a.referenceVerticalLine < 1 || a.referenceVerticalLine > heights().verticalLineCount)
    return refuse("正しい縦断番号を指定してください。");
  // This also refuses a segment count of 0, as no reference segment can then be in range. A group
  // is emptied through DELCGRD instead.
  if (a.referenceSegment < 1 || a.referenceSegment > a.segmentCount) return refuse(kBadGroupNumber);
  if (a.leftCurbCount < 0 || a.rightCurbCount < 0) return refuse(kBadGroupNumber);
  // Both counts are the caller's: their sum may pass 32 bits.
  if (int64_t(a.leftCurbCount) + a.rightCurbCount > l.maxcl) return refuse("CGRDL,CGRDRレコードが多すぎます。");
  return true;
}

// --- the picture ----------------------------------------------------------------

struct PictureLayout {
  // Slots and sections count from 1 and entry 0 stays unused. Section k lies between slot k and
  // slot k + 1, which holds only while the callers add them in strict left-to-right order.
  GroupPicture& p;
  int32_t slots = 0, sections = 0;
  std::vector<int32_t> runOf = std::vector<int32_t>(kPictureSlots + 1, 0);  // per position
  std::vector<Text5> ownVertical = std::vector<Text5>(kPictureSlots + 1);    // type 3: its own
  // Number of the current run: the carriageways up to the next separator share it.
  int32_t run = 1;

  // Returns false when the picture is full, before anything is written; addSection answers the
  // same case with a null pointer.
  bool addSlot(const Text5& line, const Text5& vertical) {
    if (slots == kPictureSlots) return false;
    ++slots;
    p.slotLine[std::size_t(slots)] = line;
    p.slotVerticalLine[std::size_t(slots)] = vertical;
    return true;
  }
  PictureSection* addSection(int32_t type) {
    if (sections == kPictureSlots) return nullptr;
    PictureSection& s = p.sections[std::size_t(++sections)];
    s.type = type;
    runOf[std::size_t(sections)] = run;
    return &s;
  }
};

}  // namespace

// Sizes by the limits and not by one group, since ArrayIndex uses maxcg as its stride. Line names
// get one entry more because n adjoining segments have n + 1 borders. curbRoom is the number of
// curbs that GETCGRD may copy.
void GroupArrays::size(int32_t curbRoom) {
  const LimitCells& l = sizeLimits();
  const std::size_t segments = std::size_t(l.maxcg), rows = std::size_t(l.maxcg) * std::size_t(l.maxc1);
  lineNames.assign(segments + 1, Text5());
  rangeStations.assign(2 * segments, 0);
  rangeDistances.assign(2 * segments, 0.0);
  stations.assign(rows, 0);
  transitions.assign(rows, 0);
  distances.assign(rows, 0.0);
  slopes.assign(rows, 0.0);
  lengths.assign(rows, 0.0);
  rowCounts.assign(segments, 0);
  curbNames.assign(std::size_t(curbRoom), Text5());
  curbRises.assign(std::size_t(curbRoom), 0.0);
  curbGradients.assign(std::size_t(curbRoom), 0.0);
}

// A used group g stands at index g - 1 and the other entries are 0. With maxgr 6 and groups 2 and
// 5 in use, numbers becomes 0, 2, 0, 0, 5, 0 and highest 5.
int32_t GETCGRDNO(std::vector<int32_t>& numbers, int32_t& highest) {
  return withHeightsLocked([&] {
    const VgcgWorkArea& h = heights();
    highest = 0;
    numbers.assign(std::size_t(sizeLimits().maxgr), 0);
    for (int32_t g = 1; g <= sizeLimits().maxgr; ++g) {
      if (h.segmentCount(g) == 0) continue;
      numbers[std::size_t(g - 1)] = highest = g;
    }
    return 0;
  });
}

// The arrays must have been sized with GroupArrays::size beforehand. A content error gives -1, but
// the segment data is still copied, so the caller can show what is there.
int32_t GETCGRD(int32_t group, GroupArrays& a) {
  return withHeightsLocked([&] {
    const VgcgWorkArea& h = heights();
    const LimitCells& l = sizeLimits();
    if (!groupNumberOk(group)) {
      heightsWarning(kNoSuchGroup);
      return -1;
    }
    const int32_t g = group, n = h.segmentCount(g);
    const ArrayIndex at;
    int32_t result = 0;
    // Only the first content error is shown; the copying goes on.
    const auto report = [&result](std::string_view message) {
      if (result == 0) heightsWarning(message);
      result = -1;
    };
    a.segmentCount = n;
    a.referenceSegment = 0;
    bool referenced = false;
    for (int32_t k = 1; k <= n; ++k) {
      if (k == 1) {
        // Adjoining segments share a border name, so A-B and B-C become A, B, C. For A-B and X-C
        // the gap is reported and X has no place in the array.
        a.lineNames[0] = h.leftLine(1, g);
      } else if (!(h.leftLine(k, g) == a.lineNames[std::size_t(k - 1)])) {
        report("横断左右のライン名が不連続です。");
      }
      a.lineNames[std::size_t(k)] = h.rightLine(k, g);
      // The arrays hold one reference for the whole group, so the three possible places in each
      // segment are searched in the order left, right, inner. The first non-zero number wins and
      // later ones are only reported.
      const std::pair<int32_t, Text5> references[] = {{h.leftVerticalLine(k, g), h.leftLine(k, g)},
                                                       {h.rightVerticalLine(k, g), h.rightLine(k, g)},
                                                       {h.innerVerticalLine(k, g), h.innerLine(k, g)}};
      for (const auto& [number, line] : references) {
        if (number == 0) continue;
        if (referenced) {
          report("横断定義レコード中の縦断ラインが複数あります。");
          continue;
        }
        referenced = true;
        a.referenceLine = line;
        a.referenceVerticalLine = number;
        a.referenceSegment = k;
      }
      a.rangeStations[at.range(k, 1)] = h.slopeStartStation(k, g);
      a.rangeStations[at.range(k, 2)] = h.slopeEndStation(k, g);
      a.rangeDistances[at.range(k, 1)] = h.slopeStartDistance(k, g);
      a.rangeDistances[at.range(k, 2)] = h.slopeEndDistance(k, g);
      a.rowCounts[std::size_t(k - 1)] = h.varyingRowCount(k, g);
      for (int32_t j = 1; j <= h.varyingRowCount(k, g); ++j) {
        const std::size_t e = at.row(k, j);
        a.stations[e] = h.varyingStation(j, k, g);
        a.distances[e] = h.varyingDistance(j, k, g);
        a.slopes[e] = h.varyingSlope(j, k, g);
        a.lengths[e] = h.varyingLength(j, k, g);
        a.transitions[e] = h.varyingTransition(j, k, g);
      }
    }
    // An empty group ends up here too: it has no segment that could hold a reference, so its
    // result is -1.
    if (!referenced) report("横断定義レコード中の縦断ラインが未定義です。");

    // Curbs: the left rows of the first segment, then the right rows of the last.
    a.leftCurbCount = a.rightCurbCount = 0;
    if (n == 0) return result;
    // With several segments, the outer two must each hold curbs of their outer side only. A single
    // segment carries both sides and is exempt. On a contradiction both curb counts stay 0.
    if (n > 1) {
      bool consistent = true;
      for (int32_t r = 1; r <= h.curbRowCount(1, g); ++r) consistent = consistent && h.curbSide(r, 1, g) == kSideLeft;
      for (int32_t r = 1; r <= h.curbRowCount(n, g); ++r) consistent = consistent && h.curbSide(r, n, g) == kSideRight;
      if (!consistent) {
        report("地覆高欄のデータに矛盾があります。");
        return result;
      }
    }
    std::size_t listed = 0;
    // A single segment is visited once; listing it as first and as last would copy its curbs
    // twice.
    for (const int32_t k : n == 1 ? std::vector<int32_t>{1} : std::vector<int32_t>{1, n}) {
      for (int32_t r = 1; r <= h.curbRowCount(k, g); ++r) {
        // The room is the size the caller gave the arrays. The curbs copied so far remain and the
        // two counts match them.
        if (listed == a.curbNames.size()) {
          report("CGRDL,CGRDRレコードが多すぎます。");
          return result;
        }
        a.curbNames[listed] = h.curbLine(r, k, g);
        a.curbRises[listed] = h.curbRise(r, k, g);
        a.curbGradients[listed] = h.curbGradient(r, k, g);
        ++listed;
        // The counts split one common list into left rows followed by right rows. For a single
        // segment this relies on its left rows being stored first, as PUTCGRD and PUTCGRDTP do.
        ++(h.curbSide(r, k, g) == kSideLeft ? a.leftCurbCount : a.rightCurbCount);
      }
    }
    (void)l;
    return result;
  });
}

// The whole input is checked before the area is touched. Items that the arrays do not carry, such
// as slope direction lines, are kept for segments and curb rows that existed before and cleared
// for new ones.
int32_t PUTCGRD(int32_t group, const GroupArrays& a) {
  return withHeightsLocked([&] {
    if (!groupArraysFit(group, a)) return -1;
    VgcgWorkArea& h = heights();
    const int32_t g = group, n = a.segmentCount;
    const ArrayIndex at;
    const int32_t oldCount = h.segmentCount(g);
    // DELCGRD only sets the segment count to 0, so a number used again would otherwise inherit the
    // names of the deleted group.
    if (oldCount == 0) h.groupName(g) = h.derivedGroupName(g) = Text32();
    // The loop below resets the curb counts, so the old ones are saved here to tell kept curb rows
    // from new ones later.
    std::vector<int32_t> oldCurbs(std::size_t(n) + 1, 0);
    for (int32_t k = 1; k <= n; ++k) oldCurbs[std::size_t(k)] = k <= oldCount ? h.curbRowCount(k, g) : 0;
    h.segmentCount(g) = n;
    for (int32_t k = 1; k <= n; ++k) {
      h.leftLine(k, g) = a.lineNames[std::size_t(k - 1)];
      h.rightLine(k, g) = a.lineNames[std::size_t(k)];
      // All references of the group are cleared, because exactly one is set again after the loop.
      h.leftVerticalLine(k, g) = h.rightVerticalLine(k, g) = h.innerVerticalLine(k, g) = 0;
      h.innerLine(k, g) = Text5();
      // A new segment has no slope direction line of its own.
      if (k > oldCount) h.slopeDirectionLine(k, g) = Text5();
      h.slopeStartStation(k, g) = a.rangeStations[at.range(k, 1)];
      h.slopeEndStation(k, g) = a.rangeStations[at.range(k, 2)];
      h.slopeStartDistance(k, g) = a.rangeDistances[at.range(k, 1)];
      h.slopeEndDistance(k, g) = a.rangeDistances[at.range(k, 2)];
      h.varyingRowCount(k, g) = a.rowCounts[std::size_t(k - 1)];
      for (int32_t j = 1; j <= h.varyingRowCount(k, g); ++j) {
        const std::size_t e = at.row(k, j);
        h.varyingStation(j, k, g) = a.stations[e];
        h.varyingDistance(j, k, g) = a.distances[e];
        h.varyingSlope(j, k, g) = a.slopes[e];
        h.varyingLength(j, k, g) = a.lengths[e];
        h.varyingTransition(j, k, g) = a.transitions[e];
      }
      h.curbRowCount(k, g) = 0;
    }
    // The place of the reference follows from its line name: the left border is tried first, then
    // the right, and a name that is neither becomes the inner line of the segment.
    const int32_t k = a.referenceSegment;
    if (a.referenceLine == h.leftLine(k, g)) {
      h.leftVerticalLine(k, g) = a.referenceVerticalLine;
    } else if (a.referenceLine == h.rightLine(k, g)) {
      h.rightVerticalLine(k, g) = a.referenceVerticalLine;
    } else {
      h.innerLine(k, g) = a.referenceLine;
      h.innerVerticalLine(k, g) = a.referenceVerticalLine;
    }
    // The sum cannot overflow here, as groupArraysFit has held it to maxcl.
    const int32_t curbs = a.leftCurbCount + a.rightCurbCount;
    for (int32_t c = 1; c <= curbs; ++c) {
      const bool left = c <= a.leftCurbCount;
      // With 2 left curbs, 1 right curb and 3 segments, curbs 1 and 2 become rows 1 and 2 of
      // segment 1, and curb 3 becomes row 1 of segment 3. With one segment all three go there,
      // left ones first.
      const int32_t s = left ? 1 : n;
      const int32_t r = ++h.curbRowCount(s, g);
      const std::size_t e = std::size_t(c - 1);
      h.curbSide(r, s, g) = left ? kSideLeft : kSideRight;
      h.curbLine(r, s, g) = a.curbNames[e];
      h.curbRise(r, s, g) = a.curbRises[e];
      h.curbGradient(r, s, g) = a.curbGradients[e];
      // Matching goes by row number: a row that existed before keeps its slope direction line even
      // if its curb is now another one.
      if (r > oldCurbs[std::size_t(s)]) h.curbSlopeDirectionLine(r, s, g) = Text5();
    }
    rebuildGroupList();
    return PUTALLVGCG();
  });
}

// Only the count is cleared; the other data of the group stays in the area until it is written
// again. A number that is in range but has no segments is accepted.
int32_t DELCGRD(int32_t group) {
  return withHeightsLocked([&] {
    if (!groupNumberOk(group)) {
      heightsWarning("横断グループがありません。");
      return -1;
    }
    heights().segmentCount(group) = 0;
    rebuildGroupList();
    return PUTALLVGCG();
  });
}

int32_t GETCGRDNOTP(std::vector<GroupListEntry>& entries) {
  const VgcgWorkArea& h = heights();
  entries.clear();
  for (int32_t i = 1; i <= h.groupListCount; ++i) entries.push_back({h.groupList(i), h.groupName(h.groupList(i))});
  return 0;
}

int32_t PUTCGRDNOTP(const std::vector<GroupListEntry>& entries, int32_t count) {
  VgcgWorkArea& h = heights();
  // The flag is raised before the checks, so a refused call sets it too.
  h.changeFlag = 1;
  const int32_t maxgr = sizeLimits().maxgr;
  // The list holds each group number 1..maxgr at most once.
  bool fits = count >= 0 && count <= maxgr && std::size_t(count) <= entries.size();
  std::vector<bool> seen(std::size_t(maxgr) + 1, false);
  // Once fits is false the loop stops, so a count larger than the list never indexes past its end.
  for (int32_t i = 0; fits && i < count; ++i) {
    const int32_t g = entries[std::size_t(i)].number;
    // The range test must come first, since the number is the index into seen.
    fits = groupNumberOk(g) && !seen[std::size_t(g)];
    if (fits) seen[std::size_t(g)] = true;
  }
  if (!fits) {
    heightsWarning(kBadGroupNumber);
    return -1;
  }
  // Only the order and the names are replaced. A group left out of the list keeps its segments.
  h.groupListCount = count;
  for (int32_t i = 1; i <= count; ++i) {
    const GroupListEntry& e = entries[std::size_t(i - 1)];
    h.groupList(i) = e.number;
    h.groupName(e.number) = e.name;
  }
  return 0;
}

// Builds the picture from left to right: for each segment its left curbs, the carriageway, then
// its right curbs. One left curb, a carriageway and one right curb give 3 sections between 4
// slots. A bad group number leaves the caller's picture as it was; later failures leave it partly
// filled.
int32_t GETCGRDTP(int32_t group, GroupPicture& p) {
  if (!groupNumberOk(group)) {
    heightsWarning(kNoSuchGroup);
    return -1;
  }
  const VgcgWorkArea& h = heights();
  const int32_t g = group, n = h.segmentCount(g);
  p = GroupPicture();
  PictureLayout layout{p};
  const auto tooLarge = [] {
    heightsWarning(kPictureTooLarge);
    return -1;
  };
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t leftV = h.leftVerticalLine(k, g), rightV = h.rightVerticalLine(k, g);
    // The picture names vertical lines at its slots only, so an inner reference has no place in
    // it, and a segment may refer to a vertical line on one side at most.
    if (h.innerVerticalLine(k, g) != 0 || (leftV != 0 && rightV != 0)) {
      heightsWarning("縦断基準が不適当です");
      return -1;
    }
    bool hasLeft = false, previousHasRight = false;
    for (int32_t r = 1; r <= h.curbRowCount(k, g); ++r) hasLeft = hasLeft || h.curbSide(r, k, g) == kSideLeft;
    if (k > 1)
      for (int32_t r = 1; r <= h.curbRowCount(k - 1, g); ++r)
        previousHasRight = previousHasRight || h.curbSide(r, k - 1, g) == kSideRight;
    // Two carriageways share a border slot only if they meet on the same line with no curb between
    // them. Otherwise a separator is put between them, which starts a new run and keeps slots and
    // sections in step.
    const bool shared = k > 1 && !previousHasRight && !hasLeft && h.leftLine(k, g) == h.rightLine(k - 1, g);
    if (k > 1 && !shared) {
      if (layout.addSection(kSeparator) == nullptr) return tooLarge();
      ++layout.run;
    }
    // Curb rows are stored outwards from the carriageway, so the left ones are taken backwards to
    // place the outermost first.
    for (int32_t r = h.curbRowCount(k, g); r >= 1; --r) {
      if (h.curbSide(r, k, g) != kSideLeft) continue;
      if (!layout.addSlot(h.curbLine(r, k, g), Text5())) return tooLarge();
      PictureSection* s = layout.addSection(kLeftCurb);
      if (s == nullptr) return tooLarge();
      s->rise = h.curbRise(r, k, g);
      // The gradient of a left curb changes its sign in the picture, and PUTCGRDTP changes it
      // back: a stored 2.0 appears as -2.0 and returns as 2.0.
      s->slopes[0] = -h.curbGradient(r, k, g);
      s->slopeDirectionLine = h.curbSlopeDirectionLine(r, k, g);
    }
    if (!shared) {
      if (!layout.addSlot(h.leftLine(k, g), verticalLineNameOf(leftV))) return tooLarge();
    } else if (leftV != 0) {
      // The slot was made for the right line of the previous segment. A left reference of this
      // segment replaces its vertical line; without one the earlier name stays.
      p.slotVerticalLine[std::size_t(layout.slots)] = verticalLineNameOf(leftV);
    }
    const int32_t rows = h.varyingRowCount(k, g);
    // The rows of a picture section have a fixed size, so this test must come before the copying.
    if (rows > kPictureRows) return tooLarge();
    PictureSection* s = layout.addSection(kCarriageway);
    if (s == nullptr) return tooLarge();
    s->rowCount = rows;
    for (int32_t j = 1; j <= rows; ++j) {
      const std::size_t e = std::size_t(j - 1);
      s->stations[e] = h.varyingStation(j, k, g);
      s->distances[e] = h.varyingDistance(j, k, g);
      s->slopes[e] = h.varyingSlope(j, k, g);
      // The picture keeps lengths as float, so a length written back through PUTCGRDTP has float
      // precision: 0.1 returns as about 0.1000000015.
      s->lengths[e] = float(h.varyingLength(j, k, g));
      s->transitions[e] = int16_t(h.varyingTransition(j, k, g));
    }
    s->startStation = h.slopeStartStation(k, g);
    s->endStation = h.slopeEndStation(k, g);
    s->startDistance = h.slopeStartDistance(k, g);
    s->endDistance = h.slopeEndDistance(k, g);
    s->slopeDirectionLine = h.slopeDirectionLine(k, g);
    // Kept apart from the section so that the search below can tell a carriageway's own vertical
    // line from a borrowed one.
    layout.ownVertical[std::size_t(layout.sections)] = verticalLineNameOf(leftV != 0 ? leftV : rightV);
    if (!layout.addSlot(h.rightLine(k, g), verticalLineNameOf(rightV))) return tooLarge();
    for (int32_t r = 1; r <= h.curbRowCount(k, g); ++r) {
      if (h.curbSide(r, k, g) != kSideRight) continue;
      PictureSection* curb = layout.addSection(kRightCurb);
      if (curb == nullptr) return tooLarge();
      curb->rise = h.curbRise(r, k, g);
      curb->slopes[0] = h.curbGradient(r, k, g);
      curb->slopeDirectionLine = h.curbSlopeDirectionLine(r, k, g);
      if (!layout.addSlot(h.curbLine(r, k, g), Text5())) return tooLarge();
    }
  }
  // A carriageway without a vertical line of its own takes the nearest one of
  // its run, looking left first.
  const Text5 blank;
  // The whole left side is searched before the right. In a run of four carriageways where the
  // first has V1 and the last V2, the third takes V1 although V2 is nearer. PUTCGRDTP does not
  // read these names back; it takes the references from the slots.
  for (int32_t k = 1; k <= layout.sections; ++k) {
    PictureSection& s = p.sections[std::size_t(k)];
    if (s.type != kCarriageway) continue;
    s.verticalLine = layout.ownVertical[std::size_t(k)];
    const auto sameRunWithOwn = [&](int32_t j) {
      return p.sections[std::size_t(j)].type == kCarriageway && layout.runOf[std::size_t(j)] == layout.runOf[std::size_t(k)] &&
             !(layout.ownVertical[std::size_t(j)] == blank);
    };
    for (int32_t j = k - 1; s.verticalLine == blank && j >= 1; --j)
      if (sameRunWithOwn(j)) s.verticalLine = layout.ownVertical[std::size_t(j)];
    for (int32_t j = k + 1; s.verticalLine == blank && j <= layout.sections; ++j)
      if (sameRunWithOwn(j)) s.verticalLine = layout.ownVertical[std::size_t(j)];
  }
  // A fresh picture is in its natural order. PUTCGRDTP looks sections up through order, but slots
  // directly by position.
  for (int32_t k = 1; k <= layout.slots; ++k) p.slotSequence[std::size_t(k)] = k;
  for (int32_t k = 1; k <= layout.sections; ++k) p.order[std::size_t(k)] = k;
  p.sectionCount = layout.sections;
  p.trailingNumber = h.trailingNumber(g);
  return 0;
}

namespace {

struct NewCurb {
  int32_t side = kSideLeft;
  Text5 line, slopeDirection;
  double rise = 0.0, gradient = 0.0;
};

// One segment as gathered from the picture. The carriageway pointer refers into the caller's
// picture and is valid only during the call.
struct NewSegment {
  const PictureSection* carriageway = nullptr;
  Text5 left, right;
  int32_t leftV = 0, rightV = 0;
  std::vector<NewCurb> leftCurbs, rightCurbs;  // outwards from the carriageway
};

// The vertical line named in a slot, 0 when blank; -1 after the message.
int32_t slotVerticalLine(const Text5& name) {
  if (name == Text5()) return 0;
  // A result of 0 from the search means that no vertical line has this name.
  const int32_t v = findVerticalLine(name);
  if (v != 0) return v;
  heightsWarning("縦断ライン '", name.view(), "' はありません。");
  return -1;
}

}  // namespace

// Works in two stages: the picture is first turned into a list of segments, with every refusal
// made there, and only then copied into the area. A refused picture therefore leaves the group as
// it was and raises only the change flag.
int32_t PUTCGRDTP(int32_t group, const GroupPicture& p) {
  VgcgWorkArea& h = heights();
  const LimitCells& l = sizeLimits();
  h.changeFlag = 1;
  if (!groupNumberOk(group)) {
    heightsWarning(kNoSuchGroup);
    return -1;
  }
  const auto refuse = [](std::string_view message) {
    heightsWarning(message);
    return -1;
  };
  const int32_t count = p.sectionCount;
  if (count < 0 || count > kPictureSlots) return refuse(kBadPicture);
  // Each position must name a different record within range, so no section can be used twice.
  std::vector<bool> used(kPictureSlots + 1, false);
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t record = p.order[std::size_t(k)];
    if (record < 1 || record > kPictureSlots || used[std::size_t(record)]) return refuse(kBadPicture);
    used[std::size_t(record)] = true;
  }
  std::vector<NewSegment> segments;
  // The type of the section just before decides whether the next one opens a segment, joins one or
  // is refused.
  int32_t previousType = kNoSection;
  for (int32_t k = 1; k <= count; ++k) {
    const PictureSection& s = p.sections[std::size_t(p.order[std::size_t(k)])];
    // A type the editor does not know is no section of any segment: after a
    // left curb it would leave that curb's segment without a carriageway.
    if (s.type < kNoSection || s.type > kSeparator) return refuse(kBadPicture);
    // A section's right slot (k + 1) must exist for carriageways and right curbs.
    const bool needsRightSlot = s.type == kCarriageway || s.type == kRightCurb;
    if (needsRightSlot && k + 1 > kPictureSlots) return refuse(kBadPicture);
    // A segment opens at its outermost left curb, or at the carriageway when it has none. Left
    // curb, left curb, carriageway, right curb, carriageway gives two segments: the first four
    // sections form one and the last carriageway opens the other.
    if ((s.type == kLeftCurb || s.type == kCarriageway) && previousType != kLeftCurb) {
      if (int32_t(segments.size()) == l.maxcg) return refuse("CGRDレコードが多すぎます。");
      segments.emplace_back();
    }
    if (s.type == kLeftCurb) {
      // Left curbs are met from the outermost inwards. Inserting at the front turns them round
      // into the stored order, outwards from the carriageway.
      segments.back().leftCurbs.insert(segments.back().leftCurbs.begin(),
                                       NewCurb{kSideLeft, p.slotLine[std::size_t(k)], s.slopeDirectionLine, s.rise,
                                               -s.slopes[0]});
    } else if (s.type == kCarriageway) {
      NewSegment& seg = segments.back();
      if (s.rowCount < 0 || s.rowCount > l.maxc1 || s.rowCount > kPictureRows)
        return refuse("CGRD1レコードが多すぎます。");
      seg.carriageway = &s;
      seg.left = p.slotLine[std::size_t(k)];
      seg.right = p.slotLine[std::size_t(k + 1)];
      seg.leftV = slotVerticalLine(p.slotVerticalLine[std::size_t(k)]);
      seg.rightV = slotVerticalLine(p.slotVerticalLine[std::size_t(k + 1)]);
      // slotVerticalLine has already shown its message, so refuse would show a second one.
      if (seg.leftV < 0 || seg.rightV < 0) return -1;
    } else if (s.type == kRightCurb) {
      // A right curb joins the carriageway or right curb just before it.
      if (previousType != kCarriageway && previousType != kRightCurb) return refuse(kBadPicture);
      segments.back().rightCurbs.push_back(
          NewCurb{kSideRight, p.slotLine[std::size_t(k + 1)], s.slopeDirectionLine, s.rise, s.slopes[0]});
    }
    if (s.type == kSeparator || s.type == kNoSection) {
      // A left curb must lead to a carriageway.
      if (previousType == kLeftCurb) return refuse(kBadPicture);
    }
    previousType = s.type;
  }
  // The same rule at the end of the picture, where no further section comes to reveal the open
  // left curb.
  if (previousType == kLeftCurb) return refuse(kBadPicture);
  for (const NewSegment& seg : segments)
    if (int32_t(seg.leftCurbs.size() + seg.rightCurbs.size()) > l.maxcl)
      return refuse("地覆高欄設定数が上限値を越えました。");

  const int32_t g = group;
  // Nothing is refused from here on, and each segment has its carriageway, so the pointer below is
  // never null. A picture without sections leaves the group with 0 segments. The group list is not
  // touched; PUTCGRDNOTP sets it.
  h.segmentCount(g) = int32_t(segments.size());
  for (int32_t k = 1; k <= h.segmentCount(g); ++k) {
    const NewSegment& seg = segments[std::size_t(k - 1)];
    const PictureSection& s = *seg.carriageway;
    h.leftLine(k, g) = seg.left;
    h.rightLine(k, g) = seg.right;
    h.leftVerticalLine(k, g) = seg.leftV;
    h.rightVerticalLine(k, g) = seg.rightV;
    // A picture holds no inner reference, so an old one is cleared to keep it from standing beside
    // the new left or right reference.
    h.innerLine(k, g) = Text5();
    h.innerVerticalLine(k, g) = 0;
    h.slopeStartStation(k, g) = s.startStation;
    h.slopeEndStation(k, g) = s.endStation;
    h.slopeStartDistance(k, g) = s.startDistance;
    h.slopeEndDistance(k, g) = s.endDistance;
    h.slopeDirectionLine(k, g) = s.slopeDirectionLine;
    h.varyingRowCount(k, g) = s.rowCount;
    for (int32_t j = 1; j <= s.rowCount; ++j) {
      const std::size_t e = std::size_t(j - 1);
      h.varyingStation(j, k, g) = s.stations[e];
      h.varyingDistance(j, k, g) = s.distances[e];
      h.varyingSlope(j, k, g) = s.slopes[e];
      h.varyingLength(j, k, g) = double(s.lengths[e]);
      h.varyingTransition(j, k, g) = int32_t(s.transitions[e]);
    }
    int32_t r = 0;
    // Both sides share one row count, left rows first, which is the order GETCGRD needs to split
    // the curbs of a single segment.
    for (const std::vector<NewCurb>* curbs : {&seg.leftCurbs, &seg.rightCurbs}) {
      for (const NewCurb& c : *curbs) {
        ++r;
        h.curbSide(r, k, g) = c.side;
        h.curbLine(r, k, g) = c.line;
        h.curbSlopeDirectionLine(r, k, g) = c.slopeDirection;
        h.curbRise(r, k, g) = c.rise;
        h.curbGradient(r, k, g) = c.gradient;
      }
    }
    h.curbRowCount(k, g) = r;
  }
  h.trailingNumber(g) = p.trailingNumber;
  return 0;
}

}  // namespace qx
