#pragma once
// Kernel tables of a small size for the tests that need them.
#include <gtest/gtest.h>

#include "store/data_areas.h"

class KernelTablesTest : public testing::Test {
 protected:
  static constexpr int kLines = 5, kElements = 4;
  void SetUp() override {
    qx::LibraryAreas& a = qx::areas();
    a.limits.maxln = kLines;
    a.limits.maxen = kElements;
    a.limits.maxcr = 6;
    a.limits.compositeWidening = 10 * kElements;
    qx::AreaAllocator alloc(a.limits);
    ASSERT_TRUE(a.kernel.allocate(alloc));
  }
  void TearDown() override { qx::areas().kernel.release(); }
  qx::LineTable& lines() { return qx::areas().kernel.lines; }
  qx::ElementTable& elements() { return qx::areas().kernel.elements; }
  qx::CurrentElement& current() { return qx::areas().kernel.current; }
};
