#pragma once
// The engine tables of a run in the state the card pass leaves them: lines
// built straight into the line and element tables, crosses in the point
// table, the records of one item in the work stream, the listing on unit 46.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/work_stream.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_builders.h"
#include "geometry/name_words.h"
#include "engine/definition_records.h"
#include "store/data_areas.h"

namespace qxtest {

using qx::geo::kPi;

class StepsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resetEngine();
    qx::areas().engine.switches.axisFlag = 1;
    qx::IW_REWIND(12);
  }

  static qx::LineTable& lines() { return qx::areas().kernel.lines; }
  static qx::ElementTable& elements() { return qx::areas().kernel.elements; }
  static qx::PointTable& points() { return qx::areas().engine.pointTable; }

  // Line l named `name`, starting at (x, y) in direction t, without elements.
  static void openLine(int32_t l, const char* name, double x, double y, double t) {
    qx::LineTable& lt = lines();
    lt.lineCount = std::max(lt.lineCount, l);
    const qx::NameWords w = qx::nameWords(name);
    lt.lineName(1, l) = w.first;
    lt.lineName(2, l) = w.second;
    lt.lineKind(l) = 1;
    lt.elementCount(l) = 0;
    elements().startX(1, l) = x;
    elements().startY(1, l) = y;
    elements().startAngle(1, l) = t;
  }
  // An element as a line card gives it: the end point (or no value) and its data.
  static void addElement(int32_t l, int32_t code, double rb, double re, double a, double length,
                         double endX = qx::geo::kNoValue, double endY = qx::geo::kNoValue) {
    const int32_t e = ++lines().elementCount(l);
    qx::ElementTable& et = elements();
    et.code(e, l) = code;
    et.endX(e, l) = endX;
    et.endY(e, l) = endY;
    et.radiusStart(e, l) = rb;
    et.radiusEnd(e, l) = re;
    et.parameter(e, l) = a;
    et.length(e, l) = length;
  }
  static void complete(int32_t l) {
    int32_t status = -1;
    qx::ELMCHN(l, status);
    ASSERT_EQ(status, 0);
    qx::LINSET(l);
  }
  // Line l as one straight from (x1, y1) to (x2, y2).
  static void straight(int32_t l, const char* name, double x1, double y1, double x2, double y2) {
    openLine(l, name, x1, y1, std::atan2(y2 - y1, x2 - x1));
    addElement(l, 10, 0, 0, 0, 0, x2, y2);
    complete(l);
  }
  // The test road: straight 100, clothoid A 150 into R 300, arc R 300 over 50,
  // the clothoid back, straight 100; from (0, 0) along +X, turning left.
  static void mainRoad(int32_t l, const char* name = "MAIN") {
    openLine(l, name, 0, 0, 0);
    addElement(l, 10, 0, 0, 0, 100);
    addElement(l, 30, 0, 300, 150, 75);
    addElement(l, 20, 300, 0, 0, 50);
    addElement(l, 30, 300, 0, 150, 75);
    addElement(l, 10, 0, 0, 0, 100);
    complete(l);
  }
  // Cross k named `name` through (x, y) in direction `angle`.
  static void cross(int32_t k, const char* name, double x, double y, double angle) {
    qx::BlockTable& b = qx::areas().engine.blockTable;
    b.crossCount(0) = std::max(b.crossCount(0), k);
    const qx::NameWords w = qx::nameWords(name);
    b.crossName(1, k, 0) = w.first;
    b.crossName(2, k, 0) = w.second;
    points().x(k) = x;
    points().y(k) = y;
    points().angle(k) = angle;
  }

  // Writes the payload records of one item (after its card code) and rewinds
  // the stream for the step.
  template <class... Records>
  static void item(const Records&... records) {
    qx::IW_REWIND(12);
    qx::StreamWriter w;
    (w.put(records), ...);
    ASSERT_TRUE(w.write());
    qx::IW_REWIND(12);
  }

  static int32_t errorCount() { return qx::areas().engine.errors.count; }

  static double lineLength(int32_t l) {
    double total = 0.0;
    for (int32_t e = 1; e <= lines().elementCount(l); ++e) total += elements().length(e, l);
    return total;
  }
};

}  // namespace qxtest
