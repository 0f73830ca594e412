#pragma once
// The heights working set (VgcgWorkArea): the library's in-memory copy of the
// heights item, vertical lines and cross-section groups, sized from the limits.
#include <cstdint>

#include "base/area_allocator.h"
#include "base/farray.h"
#include "base/fixed_text.h"

namespace qx {

struct VgcgWorkArea {
  static constexpr int kGradeCorrectionCards = 5;  // "VGRD2" cards per vertical line
  static constexpr int kGradeCorrectionPairs = 4;  // integer/real pairs per "VGRD2" card
  static constexpr int kCorrectionRows = 10;       // "VGRD4" rows per vertical line

  int32_t lockFlag = 0;           // 0 free, 1 held by the heights editor
  int32_t changeFlag = 0;         // 1 changed since the last load or store
  int32_t verticalLineCount = 0;  // 0 to maxvg
  int32_t groupListCount = 0;     // 0 to maxgr

  // Per vertical line (maxvg).
  FArray<Text5> verticalLineName;            // the line whose vertical alignment it is
  FArray<Text5> correctionBaseLine;          // "VGRD3" base line
  FArray<Text5> correctionDependentLine;     // "VGRD3" dependent line
  FArray<double> startGrade, endGrade;       // percent
  FArray<int32_t> profileRowCount;           // 0 to maxv1
  FArray<int32_t> gradeCorrectionCardCount;  // 0 to 5
  FArray<int32_t> correctionRowCount;        // 0 to 10
  // Profile rows (maxv1, maxvg): station number, distance, height, vertical curve length.
  FArray<int32_t> profileStation;
  FArray<double> profileDistance, profileHeight, profileCurveLength;
  // Grade-correction cards: the first real (5, maxvg), then four integer/real pairs (4, 5, maxvg).
  FArray<double> gradeCorrectionValue;
  FArray<int32_t> gradeCorrectionPairInt;
  FArray<double> gradeCorrectionPairReal;
  // Correction rows (10, maxvg): station number, distance, cross slope, vertical curve length.
  FArray<int32_t> correctionStation;
  FArray<double> correctionDistance, correctionSlope, correctionCurveLength;

  // Cross-section groups, indexed by the group number (maxgr).
  FArray<int32_t> groupList;     // group numbers in display order
  FArray<Text32> groupName;
  // The name the reading gave a group that no "CGRDN" card names ("first
  // left line ～ last right line"); blank for a group named by its card. A
  // store writes no "CGRDN" card for a name still so derived.
  FArray<Text32> derivedGroupName;
  FArray<int32_t> segmentCount;  // 0 to maxcg
  FArray<int32_t> trailingNumber;  // columns 76-80 of the "CGRDN" card
  // Segments (maxcg, maxgr).
  FArray<Text5> leftLine, rightLine, innerLine, slopeDirectionLine;
  FArray<int32_t> leftVerticalLine, rightVerticalLine, innerVerticalLine;
  FArray<int32_t> slopeStartStation, slopeEndStation;
  FArray<double> slopeStartDistance, slopeEndDistance;
  FArray<int32_t> varyingRowCount;  // 0 to maxc1
  FArray<int32_t> curbRowCount;     // 0 to maxcl
  // Varying-slope rows (maxc1, maxcg, maxgr).
  FArray<int32_t> varyingStation, varyingTransition;
  FArray<double> varyingDistance, varyingSlope, varyingLength;
  // Curb rows (maxcl, maxcg, maxgr): side 1 left, 2 right; line; rise; gradient; slope direction line.
  FArray<int32_t> curbSide;
  FArray<Text5> curbLine, curbSlopeDirectionLine;
  FArray<double> curbRise, curbGradient;

  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern VgcgWorkArea heightsInstance;
}  // namespace detail

// The heights working set: a reference to the instance, with neither a call nor an
// initialisation guard.
inline VgcgWorkArea& heightsArea() { return detail::heightsInstance; }

}  // namespace qx
