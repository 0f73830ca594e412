/*
 * Sizes and frees the arrays of the engine tables. One list, forEachArray, pairs each array with
 * its dimensions and hands both to a visitor: allocate passes a visitor that creates the array
 * through the allocator, release passes one that frees it and ignores the dimensions. Because both
 * walk the same list, an array added here is created and freed together, while one left out is
 * neither. No values are set here; CLRALL and clearBlockScope fill many of these arrays, so they
 * need a successful allocate first.
 */
#include "engine/engine_tables.h"

#include <algorithm>
#include <initializer_list>

namespace qx {
namespace {

using Dims = std::initializer_list<Extent>;

// Names every array of the engine catalogue once, with its dimensions from
// the limits; creation and release both walk this list.
template <class Visit>
void forEachArray(EngineTables& t, const LimitCells& m, Visit&& visit) {
  const int maxbg = m.maxbg, maxln = m.maxln, maxcr = m.maxcr, maxvg = m.maxvg, maxgr = m.maxgr,
            maxcg = m.maxcg, maxcl = m.maxcl, maxst = m.maxst, maxorl = m.maxorl, maxh2 = m.maxh2;
  // With maxv1 = 10 a profile row gets 2 x 10 + 1 = 21 pieces; slope rows follow the same rule
  // from maxc1.
  const int profilePieces = 2 * m.maxv1 + 1;
  const int slopePieces = 2 * m.maxc1 + 1;
  // With maxcr = 100 and maxorl = 10 each point array holds 2 x 100 x 10 = 2000 entries.
  const int points = 2 * maxcr * maxorl;
  // Runs from 0 to maxbg inclusive, so maxbg = 20 gives 21 entries and index 0 is valid.
  // blockTitle is sized by plain maxbg instead and has no such extra entry.
  const Extent blocks(0, maxbg);

  BlockTable& b = t.blockTable;
  visit(b.blockName, Dims{2, blocks});
  visit(b.blockTitle, Dims{kLabelWords, maxbg});
  visit(b.blockOption, Dims{blocks});
  visit(b.crossCount, Dims{blocks});
  visit(b.crossName, Dims{2, maxcr, blocks});
  visit(b.pierCount, Dims{blocks});
  visit(b.pierNumber, Dims{kPierLimit, blocks});
  visit(b.addLineCount, Dims{blocks});
  visit(b.addLineName, Dims{2, maxln, blocks});
  visit(b.resultRecordOffset, Dims{blocks});

  StationLineTable& s = t.stationLineTable;
  visit(s.line, Dims{maxst});
  visit(s.intParam, Dims{maxst, 3});
  visit(s.realParam, Dims{maxst, 3});
  visit(s.displayMode, Dims{maxst});
  visit(s.breakCount, Dims{maxst});
  visit(s.breakData, Dims{maxst, m.maxst0, 3});
  visit(s.rangeCount, Dims{maxst});
  visit(s.rangeLine, Dims{maxst, m.maxst1, 2});
  visit(s.rangeLength, Dims{maxst, m.maxst1, 2});

  ProfileTable& p = t.profileTable;
  visit(p.stationLine, Dims{maxvg});
  visit(p.pieceCount, Dims{maxvg});
  for (RealArray* a : {&p.gradeA, &p.gradeB, &p.gradeK, &p.pieceEnd, &p.pointReal5})
    visit(*a, Dims{maxvg, profilePieces});
  // The longer of the two piece counts is taken, so a row can hold a full set of either kind:
  // maxv1 = 10 and maxc1 = 15 give max(21, 31) = 31. CLRALL zeroes vgrd3Count and vgrd3PieceCount
  // but not these four arrays, so old values stay behind a zero count.
  for (RealArray* a : {&p.vgrd3PieceEnd, &p.vgrd3A, &p.vgrd3B, &p.vgrd3K})
    visit(*a, Dims{maxvg, std::max(profilePieces, slopePieces)});
  visit(p.correctionCount, Dims{maxvg});
  visit(p.correctionValue, Dims{maxvg, kCorrectionValues});
  visit(p.correctionLength, Dims{maxvg, kCorrectionValues});
  visit(p.vgrd3PieceCount, Dims{maxvg});
  visit(p.vgrd3BaseLine, Dims{maxvg});
  visit(p.vgrd3DependentLine, Dims{maxvg});

  CrossSlopeTable& c = t.crossSlopeTable;
  visit(c.groupNumber, Dims{maxgr});
  visit(c.memberCount, Dims{maxgr});
  for (IntArray* a : {&c.leftLine, &c.rightLine, &c.crownLine, &c.directionLine, &c.leftProfile,
                      &c.rightProfile, &c.crownProfile, &c.memberStationLine, &c.pieceCount,
                      &c.memberKind, &c.pointCount, &c.refProfile, &c.refLine, &c.refMember,
                      &c.leftCurbFirst, &c.leftCurbLast, &c.rightCurbFirst, &c.rightCurbLast,
                      &c.outerLeftLine, &c.outerRightLine, &c.leftSidewalk, &c.rightSidewalk})
    visit(*a, Dims{maxcg, maxgr});
  // CLRALL does not fill these offsets or the three member arrays below, so after a reset they can
  // still hold values of the previous run.
  for (RealArray* a : {&c.leftOffset, &c.outerLeftOffset, &c.rightOffset, &c.outerRightOffset,
                       &c.refOffset})
    visit(*a, Dims{maxcg, maxgr});
  visit(c.memberStation, Dims{2, maxcg, maxgr});
  visit(c.memberPlus, Dims{2, maxcg, maxgr});
  visit(c.memberLength, Dims{2, maxcg, maxgr});
  for (RealArray* a : {&c.slopeA, &c.slopeB, &c.slopeK, &c.slopeEnd, &c.pointLength})
    visit(*a, Dims{maxcg, slopePieces, maxgr});
  visit(c.pointShape, Dims{maxcg, slopePieces, maxgr});
  visit(c.curbCount, Dims{maxgr});
  for (IntArray* a : {&c.curbFromLine, &c.curbLine, &c.curbDirectionLine}) visit(*a, Dims{maxcl, maxgr});
  visit(c.curbRise, Dims{maxcl, maxgr});
  visit(c.curbGradient, Dims{maxcl, maxgr});
  visit(c.boundaryCode, Dims{maxgr});
  visit(c.groupName, Dims{kLabelWords, maxgr});

  CorrectionLines& r = t.correctionLines;
  // Sized by line, whereas the other arrays of this table have a fixed kCorrectionSlots rows;
  // raising maxln therefore adds no slots.
  visit(r.slotOfLine, Dims{maxln});
  visit(r.baseLine, Dims{kCorrectionSlots});
  visit(r.subLine, Dims{kCorrectionSlots});
  for (RealArray* a : {&r.RLA1, &r.RLA2, &r.RLB1, &r.RLB2}) visit(*a, Dims{kCorrectionSlots});
  visit(r.RLTL, Dims{kCorrectionSlots, 3});
  visit(r.RCOX, Dims{kCorrectionSlots, 4});
  visit(r.RCOY, Dims{kCorrectionSlots, 4});

  PrintSelection& ps = t.printSelection;
  for (IntArray* a : {&ps.line, &ps.lprt1Group, &ps.xprt1Group, &ps.lineTable1, &ps.lineTable2})
    visit(*a, Dims{maxln});
  for (IntArray* a : {&ps.cross, &ps.crossTable1, &ps.crossTable2}) visit(*a, Dims{maxcr});
  visit(ps.lineLabel, Dims{kLabelWords, maxln});
  visit(ps.crossLabel, Dims{kLabelWords, maxcr});

  EngineSwitches& w = t.switches;
  visit(w.contOption, Dims{kOptionCount});
  visit(w.debug, Dims{kDebugSwitches});

  visit(t.pierTable.pierId, Dims{kPierLimit});
  visit(t.pierTable.pierValue, Dims{kPierLimit});
  for (RealArray* a : {&t.pierTable.pierX, &t.pierTable.pierY, &t.pierTable.pierAngle}) visit(*a, Dims{kPierLimit});

  PointTable& pt = t.pointTable;
  for (RealArray* a : {&pt.x, &pt.y, &pt.angle}) visit(*a, Dims{points});
  visit(pt.code, Dims{points});

  BoxGirder& g = t.boxGirder;
  visit(g.normalLine, Dims{maxorl});
  visit(g.foldCross, Dims{maxcr});
  visit(g.outline, Dims{3, 2 * maxorl - 1});

  Skeleton& k = t.skeleton;
  visit(k.lineWork, Dims{maxln});
  visit(k.crossWork, Dims{maxcr});
  visit(k.lineRange, Dims{2, maxln});
  visit(k.crossRange, Dims{2, maxcr});
  visit(k.BENLS, Dims{maxln});
  visit(k.IBENE, Dims{maxln});

  Haunch& h = t.haunch;
  // One entry longer than real2, which has exactly maxh2.
  visit(h.real1, Dims{maxh2 + 1});
  visit(h.int1, Dims{maxh2 + 1});
  visit(h.real2, Dims{maxh2});
  visit(h.crossReal, Dims{maxcr});
  visit(h.lineFlag, Dims{maxln});
  visit(h.crossFlag, Dims{maxcr});

  PlaneArea& pa = t.planeArea;
  // Fixed length, independent of the limits. CLRALL writes the 6th and 7th values, so it must not
  // shrink below 7, or the open camber range would silently not be set.
  visit(pa.camber, Dims{10});

  visit(t.bridgeMarks.text, Dims{2, m.labelCount});
  visit(t.bridgeMarks.value, Dims{3, m.labelCount});
}

}  // namespace

// A refused array does not stop the walk; the allocator is asked once at the end, so false does
// not tell which array failed.
bool EngineTables::allocate(AreaAllocator& alloc) {
  forEachArray(*this, alloc.limits(), [&](auto& array, Dims dims) { alloc.create(array, dims); });
  return !alloc.failed();
}

// The default limits only feed dimensions that the visitor discards, so release works without
// knowing the limits used at creation. The two records below are not in the list and are reset by
// assignment.
void EngineTables::release() {
  forEachArray(*this, LimitCells{}, [](auto& array, Dims) { array.release(); });
  cardWork = CardWorkRecords{};
  extensionPoints = ExtensionPoints{};
}

}  // namespace qx
