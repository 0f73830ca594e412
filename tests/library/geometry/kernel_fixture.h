#pragma once
// Kernel and engine tables of a small size, in the start state of a run.
#include <gtest/gtest.h>

#include "engine/engine_run.h"
#include "store/data_areas.h"

namespace qxtest {

// Limits of a small run: the given line, element, cross and block counts, 2 of the rest.
inline qx::LimitCells smallLimits(int lines, int elements, int crosses, int blocks) {
  qx::LimitCells m;
  m.maxln = lines, m.maxen = elements, m.maxcr = crosses, m.maxvg = 2, m.maxv1 = 3, m.maxgr = 2;
  m.maxcg = 2, m.maxc1 = 2, m.maxcl = 2, m.maxst = 2, m.maxst0 = 2, m.maxst1 = 2, m.maxbg = blocks;
  m.maxh2 = 2, m.maxnp = 50, m.maxorl = 2;
  m.labelCount = 12 * m.maxbg;
  m.compositeWidening = 10 * m.maxen;
  m.attributeCount = m.maxcr + m.maxln;
  return m;
}

}  // namespace qxtest

class KernelTablesTest : public testing::Test {
 protected:
  static constexpr int kLines = 5, kElements = 4, kCrosses = 6, kBlocks = 2;
  void SetUp() override {
    qx::LibraryAreas& a = qx::areas();
    a.limits = qxtest::smallLimits(kLines, kElements, kCrosses, kBlocks);
    qx::AreaAllocator alloc(a.limits);
    ASSERT_TRUE(a.kernel.allocate(alloc));
    ASSERT_TRUE(a.engine.allocate(alloc));
    qx::SETCON();
    qx::CLRALL();
  }
  void TearDown() override {
    qx::areas().engine.release();
    qx::areas().kernel.release();
  }
  qx::LineTable& lines() { return qx::areas().kernel.lines; }
  qx::ElementTable& elements() { return qx::areas().kernel.elements; }
  qx::CurrentElement& current() { return qx::areas().kernel.current; }
  qx::BlockTable& blocks() { return qx::areas().engine.blockTable; }
};
