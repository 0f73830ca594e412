#pragma once
// Cross-section groups of the heights working set: one group as loose arrays
// (single-item routines inside the lock bracket), the group list of the
// heights editor, and one group as the editor's picture of slots and
// sections (whole-record routines on the loaded set).
#include <array>
#include <cstdint>
#include <vector>

#include "base/fixed_text.h"

namespace qx {

// One group as loose arrays. Tables are maxcg × 2 (range) and maxcg × maxc1
// (rows), the segment index varying fastest: element (k, j) at (k-1) + (j-1)·maxcg.
struct GroupArrays {
  int32_t segmentCount = 0;
  std::vector<Text5> lineNames;  // segmentCount + 1 slots
  Text5 referenceLine;
  int32_t referenceVerticalLine = 0, referenceSegment = 0;
  std::vector<int32_t> rangeStations;
  std::vector<double> rangeDistances;
  std::vector<int32_t> stations, transitions;
  std::vector<double> distances, slopes, lengths;
  std::vector<int32_t> rowCounts;  // maxcg
  std::vector<Text5> curbNames;    // left rows first
  std::vector<double> curbRises, curbGradients;
  int32_t leftCurbCount = 0, rightCurbCount = 0;
  // Sizes every table for the limits (curbs: `curbRoom` rows).
  void size(int32_t curbRoom);
};

struct GroupListEntry {
  int32_t number = 0;
  Text32 name;
};

// Element g - 1 of `numbers` is g when group g has segments, else 0.
int32_t GETCGRDNO(std::vector<int32_t>& numbers, int32_t& highest);
int32_t GETCGRD(int32_t group, GroupArrays& arrays);
int32_t PUTCGRD(int32_t group, const GroupArrays& arrays);
int32_t DELCGRD(int32_t group);
int32_t GETCGRDNOTP(std::vector<GroupListEntry>& entries);
int32_t PUTCGRDNOTP(const std::vector<GroupListEntry>& entries, int32_t count);

// The editor's picture of a group: line slots 1..31 left to right and the
// sections between them, in records 1..31 placed by the section order.
inline constexpr int kPictureSlots = 31;
inline constexpr int kPictureRows = 60;

enum SectionType : int32_t { kNoSection = 0, kLeftCurb = 1, kRightCurb = 2, kCarriageway = 3, kSeparator = 4 };

struct PictureSection {
  int32_t type = kNoSection;
  int32_t rowCount = 0;
  std::array<int32_t, kPictureRows> stations{};
  std::array<double, kPictureRows> distances{}, slopes{};
  std::array<float, kPictureRows> lengths{};
  std::array<int16_t, kPictureRows> transitions{};
  double rise = 0.0;
  Text5 verticalLine;
  int32_t startStation = 0, endStation = 0;
  double startDistance = 0.0, endDistance = 0.0;
  Text5 slopeDirectionLine;
};

struct GroupPicture {
  std::array<Text5, kPictureSlots + 1> slotLine, slotVerticalLine;  // element 0 not used
  std::array<PictureSection, kPictureSlots + 1> sections;            // record 0 never used
  std::array<int32_t, kPictureSlots + 1> slotSequence{};             // element 0 not used
  std::array<int32_t, kPictureSlots + 1> order{};                    // order[k]: record at position k
  int32_t sectionCount = 0;
  int32_t trailingNumber = 0;
};

int32_t GETCGRDTP(int32_t group, GroupPicture& picture);
int32_t PUTCGRDTP(int32_t group, const GroupPicture& picture);

}  // namespace qx
