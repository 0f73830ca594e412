/*
 * Checks the start state of the engine's shared tables: the constants that SETCON stores, the
 * values that CLRALL writes, the work tables it leaves alone, the sizes that allocation derives
 * from the limits, and how allocation and release behave with zero limits or after a failure. The
 * tests reach the tables through the references that areas() gives. The main reset test builds one
 * list of cases and walks it twice, first to spoil the fields and then, after a single CLRALL, to
 * question them. Tests that allocate anew release the engine's tables first.
 */
#include <bit>
#include <cstring>
#include <functional>

#include "engine_fixture.h"
#include "geometry/name_words.h"

namespace {

class EngineReset : public qxtest::EngineTest {};

// A difference of one unit in the last place is enough to fail, which a comparison with a
// tolerance would let through. The patterns also show the relation between the values: pi/2 has
// the same significand as pi and an exponent one lower, 0x3FF against 0x400.
TEST_F(EngineReset, SetconStoresTheSixConstantsBitForBit) {
  qx::SETCON();
  const qx::EngineConstants& c = qx::areas().engine.constants;
  // The IEEE patterns of pi/2, pi, 3pi/2, 2pi, pi/180 and the no-value marker.
  const struct {
    const char* field;
    double value;
    uint64_t bits;
  } cases[] = {
      {"halfPi", c.halfPi, 0x3FF921FB54442D18},      {"pi", c.pi, 0x400921FB54442D18},
      {"threeHalfPi", c.threeHalfPi, 0x4012D97C7F3321D2}, {"twoPi", c.twoPi, 0x401921FB54442D18},
      {"degree", c.degree, 0x3F91DF46A2529D39},      {"noValue", c.noValue, 0x46637A61478C8B28},
  };
  for (const auto& k : cases) EXPECT_EQ(std::bit_cast<uint64_t>(k.value), k.bits) << k.field;
}

// One field of the catalogue: how to spoil it and whether it holds its reset value.
struct ResetCase {
  // Used only as the failure message, so it has to tell the cases apart for a reader.
  std::string field;
  // Has to leave a value other than the reset value; otherwise the case would pass even if CLRALL
  // never touched the field.
  std::function<void()> spoil;
  // Reads the live field through a captured reference, so the answer depends on when it is called:
  // after CLRALL here.
  std::function<bool()> isReset;
};

// The closures hold the array by reference and both values by copy, because the parameters are
// gone when the closures run. The array therefore has to outlive the case. T is deduced from three
// arguments, so the values must have the exact element type: 0 for an integer table, 0.0 for a
// table of doubles.
template <class T>
ResetCase arrayCase(std::string field, qx::FArray<T>& a, T reset, T junk) {
  return {std::move(field), [&a, junk] { a.fill(junk); },
          [&a, reset] {
            // Walks the flat storage, so every element is checked whatever the dimensions and
            // lower bounds are. An array of size 0 counts as reset.
            for (std::size_t i = 0; i < a.size(); ++i)
              if (!(a.data()[i] == reset)) return false;
            return true;
          }};
}
// The counterpart of arrayCase for a single cell, with the same rule on lifetimes: the cell is
// referenced, the two values are copied.
template <class T>
ResetCase wordCase(std::string field, T& w, T reset, T junk) {
  return {std::move(field), [&w, junk] { w = junk; }, [&w, reset] { return w == reset; }};
}

TEST_F(EngineReset, ClrallGivesEveryTableItsStartValue) {
  qx::LibraryAreas& a = qx::areas();
  qx::EngineTables& t = a.engine;
  const qx::LimitCells& m = a.limits;
  // Name tables are reset to the blank word, not to 0, so their junk is a word of its own that
  // must differ from blank.
  const int32_t blank = qx::kBlankWord, junkWord = 0x41414141;
  auto& b = t.blockTable;
  auto& s = t.stationLineTable;
  auto& p = t.profileTable;
  auto& c = t.crossSlopeTable;
  auto& ps = t.printSelection;
  auto& w = t.switches;
  auto& q = t.cardSequence;
  // The expected values are copied while this list is built, before CLRALL runs. Where the start
  // value is a limit or 1, as with the pairing words, the junk is 0, so a reset that merely zeroed
  // them would fail. A new table field needs a case here to be covered.
  std::vector<ResetCase> cases = {
      wordCase("LineTable.lineCount", a.kernel.lines.lineCount, 0, 7),
      arrayCase("LineTable.lineName", a.kernel.lines.lineName, blank, junkWord),
      arrayCase("LineTable.lineKind", a.kernel.lines.lineKind, 0, 2),
      arrayCase("LineTable.elementCount", a.kernel.lines.elementCount, 0, 3),
      // No card open: the pairing words hold the limits (maxen 12, maxv1 5) and 1.
      wordCase("openLineElements", q.openLineElements, m.maxen, 0),
      wordCase("openDependentElements", q.openDependentElements, m.maxen, 0),
      wordCase("openProfilePoints", q.openProfilePoints, m.maxv1, 0),
      wordCase("openSlopePoints", q.openSlopePoints, 1, 0),
      wordCase("stationRangeSequence", q.stationRangeSequence, 0, 2),
      wordCase("BlockTable.blockCount", b.blockCount, 0, 4),
      wordCase("BlockTable.currentBlock", b.currentBlock, 0, 3),
      arrayCase("BlockTable.blockName", b.blockName, blank, junkWord),
      arrayCase("BlockTable.blockTitle", b.blockTitle, blank, junkWord),
      arrayCase("BlockTable.blockOption", b.blockOption, 0, 1),
      arrayCase("BlockTable.crossCount", b.crossCount, 0, 5),
      arrayCase("BlockTable.crossName", b.crossName, blank, junkWord),
      arrayCase("BlockTable.pierCount", b.pierCount, 0, 5),
      arrayCase("BlockTable.pierNumber", b.pierNumber, 0, 5),
      arrayCase("BlockTable.addLineCount", b.addLineCount, 0, 5),
      arrayCase("BlockTable.addLineName", b.addLineName, blank, junkWord),
      arrayCase("BlockTable.resultRecordOffset", b.resultRecordOffset, 0, 9),
      wordCase("StationLineTable.count", s.count, 0, 2),
      arrayCase("StationLineTable.realParam", s.realParam, 0.0, 1.5),
      arrayCase("StationLineTable.breakData", s.breakData, 0.0, 1.5),
      arrayCase("StationLineTable.rangeLine", s.rangeLine, 0, 1),
      wordCase("StationLineTable.rangeFlag", s.rangeFlag, 0, 1),
      wordCase("ProfileTable.profileCount", p.profileCount, 0, 1),
      arrayCase("ProfileTable.gradeA", p.gradeA, 0.0, 2.0),
      arrayCase("ProfileTable.correctionValue", p.correctionValue, 0.0, 2.0),
      wordCase("ProfileTable.vgrd3Count", p.vgrd3Count, 0, 1),
      wordCase("CrossSlopeTable.groupCount", c.groupCount, 0, 1),
      arrayCase("CrossSlopeTable.memberCount", c.memberCount, 0, 1),
      arrayCase("CrossSlopeTable.slopeA", c.slopeA, 0.0, 1.0),
      arrayCase("CrossSlopeTable.pointShape", c.pointShape, 0, 3),
      arrayCase("CrossSlopeTable.curbRise", c.curbRise, 0.0, 1.0),
      arrayCase("CrossSlopeTable.groupName", c.groupName, blank, junkWord),
      wordCase("CorrectionLines.count", t.correctionLines.count, 0, 1),
      arrayCase("CorrectionLines.slotOfLine", t.correctionLines.slotOfLine, 0, 1),
      arrayCase("RCOX", t.correctionLines.RCOX, 0.0, 1.0),
      wordCase("PrintSelection.lineCount", ps.lineCount, 0, 3),
      wordCase("PrintSelection.crossCount", ps.crossCount, 0, 3),
      arrayCase("PrintSelection.line", ps.line, 0, 3),
      arrayCase("PrintSelection.cross", ps.cross, 0, 3),
      arrayCase("PrintSelection.lineLabel", ps.lineLabel, blank, junkWord),
      arrayCase("PrintSelection.crossLabel", ps.crossLabel, blank, junkWord),
      wordCase("PrintSelection.outputKind", ps.outputKind, 0, 1),
      wordCase("PrintSelection.crossWidthRef", ps.crossWidthRef, 0, 4),
      arrayCase("EngineSwitches.contOption", w.contOption, 0, 1),
      wordCase("contOption9Copy", w.contOption9Copy, 0, 1),
      wordCase("EngineSwitches.axisFlag", w.axisFlag, 0, 1),
      wordCase("EngineSwitches.yobi", w.yobi, 0, 2),
      arrayCase("EngineSwitches.debug", w.debug, 0, 1),
      wordCase("cardCode", w.cardCode, 0, 18),
      wordCase("nearestFoot", w.nearestFoot, 0, 1),
      wordCase("Transformation.state", t.transformation.state, 0, 2),
      wordCase("Transformation.angle", t.transformation.angle, 0.0, 1.0),
      wordCase("PierTable.definedCount", t.pierTable.definedCount, 0, 3),
      arrayCase("PierTable.pierId", t.pierTable.pierId, 0, 3),
      arrayCase("PointTable.x", t.pointTable.x, 0.0, 3.0),
      arrayCase("PointTable.code", t.pointTable.code, 0, 3),
      wordCase("BoxGirder.normalLineCount", t.boxGirder.normalLineCount, 0, 3),
      arrayCase("BoxGirder.foldCross", t.boxGirder.foldCross, 0, 3),
      wordCase("Skeleton.lineCardCount", t.skeleton.lineCardCount, 0, 3),
      wordCase("Haunch.hanc1Count", t.haunch.hanc1Count, 0, 3),
      wordCase("PlaneArea.conditionFlag", t.planeArea.conditionFlag, 0, 1),
      wordCase("InputErrorQueue.flag", t.errors.flag, 0, 1),
      wordCase("InputErrorQueue.count", t.errors.count, 0, 7),
      wordCase("BridgeLengthState.resultValid", t.bridgeLength.resultValid, 0, 1),
      wordCase("BridgeLengthState.bridgeLength", t.bridgeLength.bridgeLength, 0.0, 4.0),
      wordCase("BridgeMarkTable.count", t.bridgeMarks.count, 0, 2),
  };
  // Everything is spoiled before the one reset, so a field that CLRALL passes over still holds its
  // junk in the next loop.
  for (ResetCase& k : cases) k.spoil();
  qx::CLRALL();
  // EXPECT instead of ASSERT lets the loop go on, so one run names every field that was not reset.
  for (const ResetCase& k : cases) EXPECT_TRUE(k.isReset()) << k.field;

  // The camber range is open: its 6th and 7th values are -1e30 and +1e30.
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(t.planeArea.camber(i), i == 6 ? -1e30 : i == 7 ? 1e30 : 0.0) << "camber " << i;
  // Four characters of two bytes each in code page 932 fill the 8 bytes. The length is given
  // explicitly, so the comparison does not depend on a terminating null.
  EXPECT_EQ(std::string(w.stationLabel[0].data(), 8), qx::cp932("測点距離"));
  EXPECT_EQ(std::string(w.stationLabel[1].data(), 8), qx::cp932("測点距離"));
}

// Guards the other side of the reset: a table moved into CLRALL by mistake would lose its value
// here.
TEST_F(EngineReset, ClrallLeavesTheWorkTablesOfTheStepsAlone) {
  // Written by their step before any reader in the same run: not reset.
  qx::EngineTables& t = qx::areas().engine;
  // The three fill values are nonzero, so clearing any of these tables would show. Since fill
  // writes the same value everywhere, reading one element per table is enough below.
  t.haunch.real1.fill(4.5);
  t.boxGirder.outline.fill(6);
  t.crossSlopeTable.refLine.fill(2);
  qx::CLRALL();
  EXPECT_EQ(t.haunch.real1(1), 4.5);
  EXPECT_EQ(t.boxGirder.outline(1, 1), 6);
  EXPECT_EQ(t.crossSlopeTable.refLine(1, 1), 2);
}

TEST_F(EngineReset, TablesFollowTheLimitsAndTheBlockIndexStartsAtZero) {
  const qx::EngineTables& t = qx::areas().engine;
  const qx::LimitCells& m = qx::areas().limits;
  // The block index runs from 0 to maxbg, which gives maxbg + 1 places and explains the + 1 in the
  // size below.
  EXPECT_EQ(t.blockTable.crossName.lowerBound(2), 0);
  EXPECT_EQ(t.blockTable.crossName.upperBound(2), m.maxbg);
  EXPECT_EQ(t.blockTable.crossName.size(), std::size_t(2 * m.maxcr * (m.maxbg + 1)));
  EXPECT_EQ(t.blockTable.blockTitle.size(), std::size_t(8 * m.maxbg));
  // With maxv1 = 5 this extent is 2 * 5 + 1 = 11.
  EXPECT_EQ(t.profileTable.gradeA.extent(1), std::size_t(2 * m.maxv1 + 1));
  EXPECT_EQ(t.crossSlopeTable.slopeA.size(), std::size_t(m.maxcg * (2 * m.maxc1 + 1) * m.maxgr));
  EXPECT_EQ(t.pointTable.x.size(), std::size_t(2 * m.maxcr * m.maxorl));
  EXPECT_EQ(t.boxGirder.outline.size(), std::size_t(3 * (2 * m.maxorl - 1)));
}

TEST_F(EngineReset, ALimitOfZeroGivesEmptyTablesThatTheResetPassesOver) {
  qx::LibraryAreas& a = qx::areas();
  // The old tables go before the limits change, and the limits change before the allocator is
  // built, so the new allocation works with the zeros.
  a.engine.release();
  a.limits.maxorl = 0;  // 2*maxorl-1 comes out negative: taken as 0
  a.limits.maxst = 0;
  qx::AreaAllocator alloc(a.limits);
  // ASSERT stops the test here on failure, since the size checks and CLRALL need tables that were
  // allocated.
  ASSERT_TRUE(a.engine.allocate(alloc));
  // The extent 2 * 0 - 1 is -1, which would turn into a huge count if converted to an unsigned
  // size as it stands. Taking it as 0 makes the whole product 0.
  EXPECT_EQ(a.engine.boxGirder.outline.size(), 0u);
  EXPECT_EQ(a.engine.stationLineTable.breakData.size(), 0u);
  // No expectation follows: the point is that the reset returns normally when some tables have no
  // elements.
  qx::CLRALL();
}

TEST_F(EngineReset, AFailedCreationFailsTheAllocation) {
  qx::LibraryAreas& a = qx::areas();
  a.engine.release();
  // The second argument makes a creation fail, and allocate has to pass that on as false.
  qx::AreaAllocator alloc(a.limits, 5);
  EXPECT_FALSE(a.engine.allocate(alloc));
  // Release must also cope with the state that a failed allocation leaves behind.
  a.engine.release();
  a.engine.release();  // twice is harmless
}

}  // namespace
