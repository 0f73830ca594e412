#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

#include "geometry/element_loader.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_fixture.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"

namespace {

using qx::nameWords;

TEST_F(KernelTablesTest, AllocatedFromTheLimitsWithTheirStartValues) {
  EXPECT_EQ(elements().code.extent(0), size_t(kElements));
  EXPECT_EQ(elements().code.extent(1), size_t(kLines));
  EXPECT_EQ(lines().lineName.extent(0), 2u);
  EXPECT_EQ(elements().composite.size(), size_t(10 * kElements));
  EXPECT_EQ(lines().lineName(1, 3), qx::kBlankWord);
  EXPECT_EQ(lines().lineName(2, kLines), qx::kBlankWord);
  EXPECT_EQ(elements().elementFlag(kElements, kLines), 1);
  EXPECT_EQ(elements().wideningType(1, 1), 0);
  EXPECT_EQ(elements().frameRadius(2, 2), 0.0);
}

TEST_F(KernelTablesTest, ResetClearsARunButKeepsTheCompositeRecords) {
  lines().lineCount = 2;
  lines().lineName(1, 1) = 7;
  lines().elementCount(2) = 3;
  elements().elementFlag(1, 2) = 1003;
  elements().radiusStart(3, 2) = 250.0;
  elements().compositeCount = 1;
  elements().composite(1).length2 = 12.5;
  qx::areas().kernel.reset();
  EXPECT_EQ(lines().lineCount, 0);
  EXPECT_EQ(lines().lineName(1, 1), qx::kBlankWord);
  EXPECT_EQ(lines().elementCount(2), 0);
  EXPECT_EQ(elements().elementFlag(1, 2), 1);
  EXPECT_EQ(elements().radiusStart(3, 2), 0.0);
  EXPECT_EQ(elements().compositeCount, 0);
  EXPECT_EQ(elements().composite(1).length2, 12.5);
}

namespace {

// Limits of lines, elements a line and composite widening lines.
qx::LimitCells Limits(int32_t lines, int32_t elements, int32_t compositeWidening) {
  qx::LimitCells limits;
  limits.maxln = lines;
  limits.maxen = elements;
  limits.compositeWidening = compositeWidening;
  return limits;
}

}  // namespace

// The start's run takes the tables as allocate made them; every later reset
// fills them again, whatever the run before wrote.
TEST(KernelTablesAllocation, OnlyTheResetRightAfterTheStartLeavesTheArraysAsMade) {
  const qx::LimitCells limits = Limits(4, 3, 30);
  qx::KernelTables tables;
  qx::AreaAllocator alloc(limits);
  ASSERT_TRUE(tables.allocate(alloc));
  EXPECT_FALSE(tables.asAllocated);  // only the start says so
  tables.asAllocated = true;
  tables.lines.lineCount = 2;
  tables.elements.compositeCount = 1;
  tables.reset();
  EXPECT_FALSE(tables.asAllocated);
  EXPECT_EQ(tables.lines.lineCount, 0);
  EXPECT_EQ(tables.elements.compositeCount, 0);
  EXPECT_EQ(tables.lines.lineName(1, 4), qx::kBlankWord);
  EXPECT_EQ(tables.elements.elementFlag(3, 4), 1);
  EXPECT_EQ(tables.elements.frameRadius(3, 4), 0.0);
  tables.lines.lineName(1, 4) = 7;
  tables.lines.elementCount(4) = 3;
  tables.elements.elementFlag(3, 4) = 1003;
  tables.elements.frameRadius(3, 4) = 250.0;
  tables.elements.ipName(2, 4) = qx::nameWords("IP1");
  tables.reset();
  EXPECT_EQ(tables.lines.lineName(1, 4), qx::kBlankWord);
  EXPECT_EQ(tables.lines.elementCount(4), 0);
  EXPECT_EQ(tables.elements.elementFlag(3, 4), 1);
  EXPECT_EQ(tables.elements.frameRadius(3, 4), 0.0);
  EXPECT_EQ(tables.elements.ipName(2, 4), qx::NameWords{});
  tables.release();
  EXPECT_FALSE(tables.asAllocated);
}

TEST(KernelTablesAllocation, AFailedCreationLeavesNothingHalfUsable) {
  const qx::LimitCells limits = Limits(3, 3, 30);
  for (int failAfter = 0; failAfter < 44; ++failAfter) {
    qx::KernelTables tables;
    qx::AreaAllocator alloc(limits, failAfter);
    const bool ok = tables.allocate(alloc);
    EXPECT_EQ(ok, failAfter >= 40) << failAfter;  // 3 line arrays, 36 element arrays, the store
    tables.release();
    tables.release();
    EXPECT_FALSE(tables.elements.code.exists());
  }
}

TEST(NameWords, FourBytesAndTheFifthWithBlanks) {
  const qx::NameWords w = nameWords("AB12X");
  EXPECT_EQ(qx::nameText(w), "AB12X");
  EXPECT_EQ(qx::nameText(nameWords("L1")), "L1   ");
  EXPECT_EQ(nameWords("L1").second, qx::kBlankWord);
  EXPECT_NE(nameWords("ABCDE"), nameWords("ABCDF"));
}

TEST_F(KernelTablesTest, ElementLoaderCopiesTheSlotAndOrdersTheRadii) {
  struct Case {
    int code;
    double rb, re;
    double radius1, radius2;  // expected evaluation order
  } cases[] = {
      {51, 300.0, 200.0, 300.0, 200.0},    // family 5: as stored
      {61, 200.0, 300.0, 300.0, 200.0},    // family 6: swapped
      {42, -100.0, 0.0, 0.0, 100.0},       // family 4, variant 2: swapped and negated
      {252, -400.0, -150.0, 400.0, 150.0}, // family 25, variant 2: negated
      {20, 150.0, 0.0, 150.0, 0.0},
  };
  lines().lineCount = 2;
  lines().lineKind(2) = 1;
  lines().elementCount(2) = 3;
  for (const Case& c : cases) {
    auto& t = elements();
    t.code(3, 2) = c.code;
    t.radiusStart(3, 2) = c.rb;
    t.radiusEnd(3, 2) = c.re;
    t.frameX(3, 2) = 10.0;
    t.frameY(3, 2) = 20.0;
    t.frameAngle(3, 2) = 0.5;
    t.frameRadius(3, 2) = -250.0;
    t.parameter(3, 2) = 120.0;
    t.frameLength(3, 2) = 40.0;
    t.frameStart(3, 2) = 1.0;
    t.frameEnd(3, 2) = 41.0;
    t.wideningType(3, 2) = 4;
    t.wideningReverse(3, 2) = 1;
    t.wideningStart(3, 2) = 0.5;
    t.wideningChange(3, 2) = 1.5;
    t.wideningOffset(3, 2) = 2.0;
    t.parallelOffset(3, 2) = 3.5;
    ASSERT_TRUE(qx::ELMGET(2, 3));
    const qx::CurrentElement& e = current();
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.family, c.code / 10);
    EXPECT_EQ(e.variant, c.code % 10);
    EXPECT_EQ(e.radius1, c.radius1) << c.code;
    EXPECT_EQ(e.radius2, c.radius2) << c.code;
    EXPECT_EQ(e.radius, -250.0);
    EXPECT_EQ(e.radiusAbs, 250.0);
    EXPECT_EQ(e.frameX, 10.0);
    EXPECT_EQ(e.frameY, 20.0);
    EXPECT_EQ(e.frameAngle, 0.5);
    EXPECT_EQ(e.parameter, 120.0);
    EXPECT_EQ(e.lineKind, 1);
    EXPECT_EQ(e.elementCount, 3);
    EXPECT_EQ(e.parallelOffset, 3.5);
    EXPECT_EQ(e.frameStart, 1.0);
    EXPECT_EQ(e.frameEnd, 41.0);
    EXPECT_EQ(e.widening.type[0], 4);
    EXPECT_EQ(e.widening.reverse[0], 1);
    EXPECT_EQ(e.widening.length[0], 40.0);
    EXPECT_EQ(e.widening.start[0], 0.5);
    EXPECT_EQ(e.widening.change[0], 1.5);
    EXPECT_EQ(e.widening.offset[0], 2.0);
  }
  EXPECT_FALSE(qx::ELMGET(kLines + 1, 1));
  EXPECT_FALSE(qx::ELMGET(1, 0));
}

TEST_F(KernelTablesTest, CompositeWideningComponentsComeFromTheStore) {
  auto& t = elements();
  t.composite(3) = qx::CompositeWidening{4, 7, 1, 0, 10.0, 20.0, 0.1, 0.2, 1.1, 1.2, 5.0, 6.0};
  t.wideningType(1, 1) = 10003;
  ASSERT_TRUE(qx::ELMGET(1, 1));
  const qx::WideningSections& w = current().widening;
  EXPECT_EQ(w.type[1], 4);
  EXPECT_EQ(w.type[2], 7);
  EXPECT_EQ(w.reverse[1], 1);
  EXPECT_EQ(w.reverse[2], 0);
  EXPECT_EQ(w.length[1], 10.0);
  EXPECT_EQ(w.length[2], 20.0);
  EXPECT_EQ(w.start[2], 0.2);
  EXPECT_EQ(w.change[1], 1.1);
  EXPECT_EQ(w.offset[2], 6.0);

  // An ordinary widening keeps what the last load left in components 2 and 3.
  t.wideningType(2, 1) = 1;
  ASSERT_TRUE(qx::ELMGET(1, 2));
  EXPECT_EQ(current().widening.type[1], 4);
  EXPECT_EQ(current().widening.length[2], 20.0);

  // The last record of the store is 10 x maxen; beyond it come the defaults.
  t.composite(10 * kElements).type2 = 7;
  t.wideningType(3, 1) = 10000 + 10 * kElements;
  ASSERT_TRUE(qx::ELMGET(1, 3));
  EXPECT_EQ(current().widening.type[1], 7);
  t.wideningType(4, 1) = 10000 + 10 * kElements + 1;
  ASSERT_TRUE(qx::ELMGET(1, 4));
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(current().widening.type[k], 1);
    EXPECT_EQ(current().widening.reverse[k], 0);
    EXPECT_EQ(current().widening.length[k], 1.0);
    EXPECT_EQ(current().widening.start[k], 0.0);
    EXPECT_EQ(current().widening.change[k], 0.0);
    EXPECT_EQ(current().widening.offset[k], 0.0);
  }
}

TEST_F(KernelTablesTest, MirrorNegatesTheSignedValuesOfBaseLinesAndTwiceRestores) {
  auto& t = elements();
  lines().lineCount = 2;
  lines().elementCount(1) = 2;
  lines().elementCount(2) = 1;
  t.radiusStart(2, 1) = 300.0;
  t.radiusEnd(2, 1) = -150.0;
  t.widening1(1, 2) = 3.0;
  t.widening2(1, 2) = -1.0;
  t.widening3(1, 2) = 7.0;  // distances carry no sign of the axes
  t.parameter(2, 1) = 90.0;
  t.radiusStart(1, 3) = 500.0;  // not a base line of this run
  qx::mirrorSignedElementValues();
  EXPECT_EQ(t.radiusStart(2, 1), -300.0);
  EXPECT_EQ(t.radiusEnd(2, 1), 150.0);
  EXPECT_EQ(t.widening1(1, 2), -3.0);
  EXPECT_EQ(t.widening2(1, 2), 1.0);
  EXPECT_EQ(t.widening3(1, 2), 7.0);
  EXPECT_EQ(t.parameter(2, 1), 90.0);
  EXPECT_EQ(t.radiusStart(1, 3), 500.0);
  qx::mirrorSignedElementValues();
  EXPECT_EQ(t.radiusStart(2, 1), 300.0);
  EXPECT_EQ(t.widening2(1, 2), -1.0);
}

TEST_F(KernelTablesTest, SurveyAxesAreMirroredByAxmirrAndRestoredBySecondCall) {
  // After the reset the TITL flag is 0: survey axes.
  lines().lineCount = 1;
  lines().elementCount(1) = 1;
  elements().radiusStart(1, 1) = 200.0;
  qx::AXMIRR();
  EXPECT_EQ(elements().radiusStart(1, 1), -200.0);
  qx::AXMIRR();
  EXPECT_EQ(elements().radiusStart(1, 1), 200.0);
  // Mathematical axes: nothing changes.
  qx::areas().engine.switches.axisFlag = 1;
  qx::AXMIRR();
  EXPECT_EQ(elements().radiusStart(1, 1), 200.0);
}

TEST_F(KernelTablesTest, KernelConstantsAreTheEngineConstantsBitForBit) {
  const qx::EngineConstants& c = qx::areas().engine.constants;
  EXPECT_EQ(std::bit_cast<uint64_t>(c.halfPi), std::bit_cast<uint64_t>(qx::geo::kHalfPi));
  EXPECT_EQ(std::bit_cast<uint64_t>(c.pi), std::bit_cast<uint64_t>(qx::geo::kPi));
  EXPECT_EQ(std::bit_cast<uint64_t>(c.threeHalfPi), std::bit_cast<uint64_t>(qx::geo::kThreeHalfPi));
  EXPECT_EQ(std::bit_cast<uint64_t>(c.twoPi), std::bit_cast<uint64_t>(qx::geo::kTwoPi));
  EXPECT_EQ(std::bit_cast<uint64_t>(c.degree), std::bit_cast<uint64_t>(qx::geo::kDegree));
  EXPECT_EQ(std::bit_cast<uint64_t>(c.noValue), std::bit_cast<uint64_t>(qx::geo::kNoValue));
}

TEST_F(KernelTablesTest, LineLookupComparesBothWordsOfBaseLines) {
  EXPECT_EQ(qx::LINNO(nameWords("L1")), 0);  // no lines at all
  lines().lineCount = 3;
  const char* names[] = {"L1", "ABCDE", "ABCDF"};
  for (int i = 1; i <= 3; ++i) {
    const qx::NameWords w = nameWords(names[i - 1]);
    lines().lineName(1, i) = w.first;
    lines().lineName(2, i) = w.second;
  }
  EXPECT_EQ(qx::LINNO(nameWords("L1")), 1);
  EXPECT_EQ(qx::LINNO(nameWords("ABCDE")), 2);
  EXPECT_EQ(qx::LINNO(nameWords("ABCDF")), 3);
  EXPECT_EQ(qx::LINNO(nameWords("ABCD")), 0);
  EXPECT_EQ(qx::LINNO(nameWords("L2")), 0);
}

void setName(qx::FArray<int32_t>& words, int slot, int block, const char* name) {
  const qx::NameWords w = nameWords(name);
  words(1, slot, block) = w.first;
  words(2, slot, block) = w.second;
}

TEST_F(KernelTablesTest, AdditionalLinesAreFoundOnlyInTheirBlockAfterTheBaseLines) {
  // Additional lines of block 1 follow the two base lines: line indices 3 and 4,
  // named in the slots of their line indices.
  lines().lineCount = 2;
  const qx::NameWords base = nameWords("BASE");
  lines().lineName(1, 1) = base.first;
  lines().lineName(2, 1) = base.second;
  blocks().addLineCount(1) = 2;
  setName(blocks().addLineName, 3, 1, "G1");
  setName(blocks().addLineName, 4, 1, "BASE");  // an additional line named like a base line
  EXPECT_EQ(qx::LINNO(nameWords("G1")), 0);     // block 0: base lines only
  blocks().currentBlock = 1;
  EXPECT_EQ(qx::LINNO(nameWords("G1")), 3);
  EXPECT_EQ(qx::LINNO(nameWords("BASE")), 1);
  blocks().currentBlock = 2;
  EXPECT_EQ(qx::LINNO(nameWords("G1")), 0);
  // No base lines at all: nothing is found, not even an additional line.
  blocks().currentBlock = 1;
  lines().lineCount = 0;
  EXPECT_EQ(qx::LINNO(nameWords("G1")), 0);
}

TEST_F(KernelTablesTest, CrossesAreFoundInTheCurrentBlockOnly) {
  blocks().crossCount(0) = 2;
  setName(blocks().crossName, 1, 0, "C1");
  setName(blocks().crossName, 2, 0, "C2");
  blocks().crossCount(1) = 3;
  setName(blocks().crossName, 1, 1, "C1");
  setName(blocks().crossName, 2, 1, "C2");
  setName(blocks().crossName, 3, 1, "P1");
  EXPECT_EQ(qx::CRSNO(nameWords("C2")), 2);
  EXPECT_EQ(qx::CRSNO(nameWords("P1")), 0);  // only in block 1
  blocks().currentBlock = 1;
  EXPECT_EQ(qx::CRSNO(nameWords("P1")), 3);
  EXPECT_EQ(qx::CRSNO(nameWords("P2")), 0);
  // A count beyond maxcr looks at the maxcr names only.
  blocks().crossCount(1) = kCrosses + 5;
  EXPECT_EQ(qx::CRSNO(nameWords("P1")), 3);
}

// The element arrays share one block of pages, one after another: a write
// one column past the end of one of them (element 1 of line maxln + 1) would
// land in the next array unseen. With AddressSanitizer the block keeps a
// gap the sanitizer watches after each array, so that the write stops the
// program with its report; the first array, arrays in the middle and the
// last but one are tried. Other builds lay the arrays out without gaps, for
// speed, and skip the test.
TEST(KernelTablesDeathTest, AWritePastAnElementArrayStopsTheProgramUnderTheSanitizer) {
  if (!QX_ASAN) GTEST_SKIP() << "a build without AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const qx::LimitCells limits = Limits(100, 100, 1000);
  qx::KernelTables tables;
  qx::AreaAllocator alloc(limits);
  ASSERT_TRUE(tables.allocate(alloc));
  qx::ElementTable& t = tables.elements;
  struct Case {
    const char* array;
    std::function<void()> writePast;  // element 1 of line maxln + 1
  } cases[] = {
      {"code", [&] { static_cast<volatile int32_t*>(t.code.data())[t.code.size()] = 42; }},
      {"wideningType", [&] { static_cast<volatile int32_t*>(t.wideningType.data())[t.wideningType.size()] = 42; }},
      {"wideningReverse",
       [&] { static_cast<volatile int32_t*>(t.wideningReverse.data())[t.wideningReverse.size()] = 42; }},
      {"startX", [&] { static_cast<volatile double*>(t.startX.data())[t.startX.size()] = 42.0; }},
      {"frameEnd", [&] { static_cast<volatile double*>(t.frameEnd.data())[t.frameEnd.size()] = 42.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    EXPECT_DEATH(c.writePast(), "AddressSanitizer");
  }
  // Within its bounds every array takes its last element.
  t.code(limits.maxen, limits.maxln) = 42;
  EXPECT_EQ(t.wideningType(1, 1), 0);
  tables.release();
}

}  // namespace
