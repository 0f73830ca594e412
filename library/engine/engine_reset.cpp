// SETCON and CLRALL: the constants and the start state of every run.
#include "engine/control_cards.h"
#include "engine/engine_run.h"
#include "geometry/name_words.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"

namespace qx {

void SETCON() {
  // Stored as the exact doubles, not computed: the line builders and the
  // kernel compare angles and the no-value marker bit for bit.
  EngineConstants& c = engineTables().constants;
  c.halfPi = 0x1.921fb54442d18p+0;       // 1.5707963267948966
  c.pi = 0x1.921fb54442d18p+1;           // 3.141592653589793
  c.threeHalfPi = 0x1.2d97c7f3321d2p+2;  // 4.71238898038469
  c.twoPi = 0x1.921fb54442d18p+2;        // 6.283185307179586
  c.degree = 0x1.1df46a2529d39p-6;       // 0.017453292519943295
  c.noValue = 0x1.37a61478c8b28p+103;    // 1.2345678901234567e31
}

void EngineTables::clearBlockScope() {
  PrintSelection& ps = printSelection;
  ps.lineCount = 0;
  ps.crossCount = 0;
  for (IntArray* a : {&ps.lprt1Group, &ps.xprt1Group, &ps.lineTable1, &ps.lineTable2, &ps.crossTable1,
                      &ps.crossTable2})
    a->fill(0);
  ps.lineLabel.fill(kBlankWord);
  ps.crossLabel.fill(kBlankWord);
  ps.lineWidthRef = 0;
  ps.crossWidthRef = 0;  // no survey line of an earlier block reaches the block's lists

  Skeleton& k = skeleton;
  for (IntArray* a : {&k.lineWork, &k.crossWork, &k.lineRange, &k.crossRange, &k.IBENE}) a->fill(0);
  k.BENLS.fill(0.0);
  k.lineCardCount = 0;
  k.crossCardCount = 0;
  k.bendCardCount = 0;

  Haunch& h = haunch;
  h.lineFlag.fill(0);
  h.crossFlag.fill(0);
  h.hanc1Count = 0;
  h.haunchFlag = 0;
  h.slabThickness = 0.0;
  h.sidewalk = {};
  crossSlopeTable.leftSidewalk.fill(0);
  crossSlopeTable.rightSidewalk.fill(0);

  boxGirder.normalLineCount = 0;
  // A block without BOXC card has no fold cross, and no cross of its list is
  // drawn from the outline of an earlier block's fold.
  boxGirder.foldCross.fill(0);
  pointTable.code.fill(0);
  planeArea.conditionFlag = 0;
  transformation.state = 0;

  bridgeMarks.count = 0;
  bridgeMarks.text.fill(kBlankWord);
  bridgeMarks.value.fill(0.0);
}

void CLRALL() {
  EngineTables& t = engineTables();
  const LimitCells& m = sizeLimits();

  kernelTables().reset();
  // Everything a block of the calculation pass starts without.
  t.clearBlockScope();
  t.haunch.cardThickness = 0.0;
  t.haunch.figurePrinted = 0;

  // Card pairing: the values at which no card is open.
  CardSequence& q = t.cardSequence;
  q.openLineElements = m.maxen;
  q.unbuildableLine = 0;
  q.openDependentElements = m.maxen;
  q.openProfilePoints = m.maxv1;
  q.openSlopePoints = 1;
  q.stationRangeSequence = 0;  // a run must not inherit an open STAL1 group
  q.slopeGroup = 0;
  q.curbState = 0;
  q.memberLeftName.fill(' ');
  q.memberRightName.fill(' ');
  t.wideningCards.clear();
  t.ipLineCards.clear();
  t.stationCards.clear();

  BlockTable& b = t.blockTable;
  b.blockCount = 0;
  b.currentBlock = 0;
  b.blockName.fill(kBlankWord);
  b.blockTitle.fill(kBlankWord);
  b.blockOption.fill(0);
  b.crossCount.fill(0);
  b.crossName.fill(kBlankWord);
  b.pierCount.fill(0);
  b.pierNumber.fill(0);
  b.addLineCount.fill(0);
  b.addLineName.fill(kBlankWord);
  b.resultRecordOffset.fill(0);

  StationLineTable& s = t.stationLineTable;
  s.count = 0;
  s.line.fill(0);
  s.intParam.fill(0);
  s.realParam.fill(0.0);
  s.displayMode.fill(0);
  s.breakCount.fill(0);
  s.breakData.fill(0.0);
  s.rangeCount.fill(0);
  s.rangeLine.fill(0);
  s.rangeLength.fill(0.0);
  s.rangeFlag = 0;

  ProfileTable& p = t.profileTable;
  p.profileCount = 0;
  p.stationLine.fill(0);
  p.pieceCount.fill(0);
  for (RealArray* r : {&p.gradeA, &p.gradeB, &p.gradeK, &p.pieceEnd, &p.pointReal5}) r->fill(0.0);
  p.correctionCardCount = 0;
  p.correctionCount.fill(0);
  p.correctionValue.fill(0.0);
  p.correctionLength.fill(0.0);
  p.vgrd3Count = 0;
  p.vgrd3PieceCount.fill(0);

  CrossSlopeTable& c = t.crossSlopeTable;
  c.groupCount = 0;
  c.groupNumber.fill(0);
  c.memberCount.fill(0);
  for (IntArray* i : {&c.leftLine, &c.rightLine, &c.crownLine, &c.directionLine, &c.leftProfile,
                      &c.rightProfile, &c.crownProfile, &c.pieceCount, &c.memberKind, &c.pointCount,
                      &c.pointShape, &c.curbCount, &c.curbFromLine, &c.curbLine, &c.curbDirectionLine,
                      &c.boundaryCode})
    i->fill(0);
  for (RealArray* r : {&c.slopeA, &c.slopeB, &c.slopeK, &c.slopeEnd, &c.pointLength, &c.curbRise,
                       &c.curbGradient})
    r->fill(0.0);
  c.groupName.fill(kBlankWord);

  CorrectionLines& r = t.correctionLines;
  r.count = 0;
  r.slotOfLine.fill(0);
  r.baseLine.fill(0);
  r.subLine.fill(0);
  for (RealArray* v : {&r.RLA1, &r.RLA2, &r.RLB1, &r.RLB2, &r.RLTL, &r.RCOX, &r.RCOY}) v->fill(0.0);

  PrintSelection& ps = t.printSelection;
  ps.lprt1Count = 0;
  ps.xprt1Count = 0;
  ps.lprt1Last = -1;
  ps.xprt1Last = -1;
  ps.line.fill(0);
  ps.cross.fill(0);
  ps.girderListWord = 0;
  ps.crossWidthRef = 0;  // a run without an XPRTW card must not list the last run's line
  ps.sectionView = SectionViewValues{};
  ps.outputKind = 0;

  EngineSwitches& w = t.switches;
  w.contHead.fill(0);
  w.contOption.fill(0);
  w.contOption9Copy = 0;
  w.axisFlag = 0;
  w.title.fill(' ');  // a data set without a TITL card shows no old title
  setStationLabels(w, false);
  w.yobi = 0;
  w.debug.fill(0);
  w.cardCode = 0;
  w.quietSave = 0;
  w.nearestFoot = 0;

  t.transformation = Transformation{};

  PierTable& pier = t.pierTable;
  pier.definedCount = 0;
  pier.pier3Count = 0;
  pier.pierCount = 0;
  pier.pierId.fill(0);
  pier.pierValue.fill(0);
  for (RealArray* v : {&pier.pierX, &pier.pierY, &pier.pierAngle}) v->fill(0.0);

  PointTable& pt = t.pointTable;
  for (RealArray* v : {&pt.x, &pt.y, &pt.angle}) v->fill(0.0);
  pt.code.fill(0);
  t.cutLine = CutLine{};

  t.boxGirder.normalLine.fill(0);
  t.boxGirder.foldCross.fill(0);

  PlaneArea& pa = t.planeArea;
  // Camber limits: the 6th and 7th values bound the camber range, open until
  // the camber routine narrows them.
  pa.camber.fill(0.0);
  if (pa.camber.size() >= 7) {
    pa.camber(6) = -1e30;
    pa.camber(7) = 1e30;
  }

  // Errors counted by the steps of the previous run must not reach this one.
  t.errors = InputErrorQueue{};
  t.passState = PassState{};
  // The bridge-length work area starts empty; only its trace counter goes on.
  const int32_t limitCalls = t.bridgeLength.limitCalls;
  t.bridgeLength = BridgeLengthState{};
  t.bridgeLength.limitCalls = limitCalls;
}

}  // namespace qx
