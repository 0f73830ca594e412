/*
 * Sizes the arrays of the heights working set from the allocator's limits and gives them back.
 * Arrays of one shape share a createAll call, from one value per vertical line or group up to rows
 * by segment by group. The two methods must name the same arrays.
 */
#include "store/heights_area.h"

namespace qx {

// The && chain stops at the first group that fails, so the groups before it stay created when this
// returns false. The caller can then call release, which copes with a half-built set.
bool VgcgWorkArea::allocate(AreaAllocator& alloc) {
  const LimitCells& l = alloc.limits();
  const int maxcg = l.maxcg, maxgr = l.maxgr, maxvg = l.maxvg;
  return alloc.createAll({maxvg}, verticalLineName, correctionBaseLine, correctionDependentLine, startGrade, endGrade,
                         profileRowCount, gradeCorrectionCardCount, correctionRowCount) &&
         alloc.createAll({l.maxv1, maxvg}, profileStation, profileDistance, profileHeight, profileCurveLength) &&
         alloc.createAll({kGradeCorrectionCards, maxvg}, gradeCorrectionValue) &&
         alloc.createAll({kGradeCorrectionPairs, kGradeCorrectionCards, maxvg}, gradeCorrectionPairInt,
                         gradeCorrectionPairReal) &&
         alloc.createAll({kCorrectionRows, maxvg}, correctionStation, correctionDistance, correctionSlope,
                         correctionCurveLength) &&
         alloc.createAll({maxgr}, groupList, groupName, derivedGroupName, segmentCount, trailingNumber) &&
         alloc.createAll({maxcg, maxgr}, leftLine, rightLine, innerLine, slopeDirectionLine, leftVerticalLine,
                         rightVerticalLine, innerVerticalLine, slopeStartStation, slopeEndStation, slopeStartDistance,
                         slopeEndDistance, varyingRowCount, curbRowCount) &&
         alloc.createAll({l.maxc1, maxcg, maxgr}, varyingStation, varyingTransition, varyingDistance, varyingSlope,
                         varyingLength) &&
         alloc.createAll({l.maxcl, maxcg, maxgr}, curbSide, curbLine, curbSlopeDirectionLine, curbRise, curbGradient);
}

void VgcgWorkArea::release() {
  // An array added to allocate has to be added here too, or it outlives the release.
  releaseAll(verticalLineName, correctionBaseLine, correctionDependentLine, startGrade, endGrade, profileRowCount,
             gradeCorrectionCardCount, correctionRowCount, profileStation, profileDistance, profileHeight,
             profileCurveLength, gradeCorrectionValue, gradeCorrectionPairInt, gradeCorrectionPairReal,
             correctionStation, correctionDistance, correctionSlope, correctionCurveLength, groupList, groupName,
             derivedGroupName,
             segmentCount, trailingNumber, leftLine, rightLine, innerLine, slopeDirectionLine, leftVerticalLine,
             rightVerticalLine, innerVerticalLine, slopeStartStation, slopeEndStation, slopeStartDistance,
             slopeEndDistance, varyingRowCount, curbRowCount, varyingStation, varyingTransition, varyingDistance,
             varyingSlope, varyingLength, curbSide, curbLine, curbSlopeDirectionLine, curbRise, curbGradient);
  // The counts go to zero together with the arrays, so that no loop over lines or groups reaches
  // storage that is gone. A held lock is dropped as well.
  lockFlag = changeFlag = verticalLineCount = groupListCount = 0;
}

}  // namespace qx
