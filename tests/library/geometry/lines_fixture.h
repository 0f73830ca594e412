#pragma once
// Kernel and engine tables of a small size with the result listing on a
// temporary unit, for the tests of the line builders and line services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/kernel_constants.h"
#include "kernel_fixture.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "store/data_areas.h"
#include "base/fixcol.h"
#include "base/unit_files.h"
#include "support/listing.h"

class LineServicesTest : public testing::Test {
 public:
  static constexpr int kLines = 6, kElements = 12;
  void SetUp() override {
    qx::LibraryAreas& a = qx::areas();
    a.limits = qxtest::smallLimits(kLines, kElements, 6, 2);
    qx::AreaAllocator alloc(a.limits);
    ASSERT_TRUE(a.kernel.allocate(alloc));
    ASSERT_TRUE(a.engine.allocate(alloc));
    a.engine.switches.axisFlag = 1;
    ASSERT_EQ(qx::IWF_OPEN(46, "", qx::kUnitGeneratedName, 144), 0);
    a.engine.listing.unit = 46;
  }
  void TearDown() override {
    qx::IW_CLOSE(46, 1);
    qx::areas().engine.release();
    qx::areas().kernel.release();
    qx::areas().kernel.offwlkCache = {};
    qx::areas().kernel.offinvCache = {};
  }

  // Opens line l named `name` with its start point and direction.
  static void openLine(int32_t l, const char* name, double x, double y, double direction) {
    qx::LineTable& lt = qx::areas().kernel.lines;
    lt.lineCount = std::max(lt.lineCount, l);
    const qx::NameWords w = qx::nameWords(name);
    lt.lineName(1, l) = w.first;
    lt.lineName(2, l) = w.second;
    lt.lineKind(l) = 1;
    lt.elementCount(l) = 0;
    qx::ElementTable& et = qx::areas().kernel.elements;
    et.startX(1, l) = x;
    et.startY(1, l) = y;
    et.startAngle(1, l) = direction;
  }
  // Appends an element as a LINI1 card gives it (end point or the no-value marker).
  static void addElement(int32_t l, int32_t code, double endX, double endY, double rb, double re, double a,
                         double length) {
    qx::LineTable& lt = qx::areas().kernel.lines;
    const int32_t e = ++lt.elementCount(l);
    qx::ElementTable& et = qx::areas().kernel.elements;
    et.code(e, l) = code;
    et.endX(e, l) = endX;
    et.endY(e, l) = endY;
    et.radiusStart(e, l) = rb;
    et.radiusEnd(e, l) = re;
    et.parameter(e, l) = a;
    et.length(e, l) = length;
  }
  // The listing as UTF-8 lines.
  static std::vector<std::string> listing() { return qxtest::listingLines(); }
  static constexpr double kNo = qx::geo::kNoValue;
};
