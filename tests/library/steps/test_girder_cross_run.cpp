// Girder lines and crosses of the test road, read as cards from a data file
// and calculated by the engine: the crosses from the point table, the lines
// from the line tables and both through the crossing query CALCKOTEN.
//
// The test road MAIN (mathematical axes): straight 100, clothoid A 150 into
// R 300, arc R 300 over 50, the clothoid back, straight 100, from (0, 0) along
// +X, turning left. The expected values were computed independently of the
// library (Fresnel integrals and the circle) and are given to 6 decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "exports/export_records.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "store/data_file.h"
#include "store/library_frame.h"
#include "store/line_queries.h"
#include "store/store_fixture.h"

namespace {

using qx::geo::kPi;
constexpr double kPoint = 1e-6;      // points of the road and its crosses
constexpr double kOffset = 1e-5;     // points on offsets of the clothoids
constexpr double kDirection = 1e-6;  // directions, as given to 6 decimals

class GirderCrossRun : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/girder_crosses.qxa").c_str()), 0);
  }
  static int32_t line(const char* name) { return qx::LINNO(qx::nameWords(name)); }
  static int32_t cross(const char* name) { return qx::CRSNO(qx::nameWords(name)); }
  static void expectCross(const char* name, double x, double y, double angle, double tolerance = kPoint) {
    SCOPED_TRACE(name);
    const int32_t k = cross(name);
    ASSERT_NE(k, 0);
    const qx::PointTable& pt = qx::areas().engine.pointTable;
    EXPECT_NEAR(pt.x(k), x, tolerance);
    EXPECT_NEAR(pt.y(k), y, tolerance);
    EXPECT_NEAR(pt.angle(k), angle, kDirection);
  }
  static const qx::ElementTable& elements() { return qx::areas().kernel.elements; }
  static double length(int32_t l) {
    double total = 0.0;
    for (int32_t e = 1; e <= qx::areas().kernel.lines.elementCount(l); ++e) total += elements().length(e, l);
    return total;
  }
  // The crossing of line and cross through CALCKOTEN near (x, y): the point
  // and the length along the line.
  static void expectCrossing(const char* lineName, const char* crossName, double x, double y, double along,
                             double tolerance = kPoint) {
    SCOPED_TRACE(std::string(lineName) + " x " + crossName);
    double result[3] = {};
    qx::KotenItem first, second;
    ASSERT_EQ(qx::CALCKOTEN(x, y, lineName, crossName, result, first, second), 0);
    EXPECT_NEAR(result[0], x, tolerance);
    EXPECT_NEAR(result[1], y, tolerance);
    EXPECT_NEAR(first.values[1], along, tolerance);
  }
};

TEST_F(GirderCrossRun, CrossesMovedAlongLines) {
  expectCross("C150", 149.984570, 0.925722, 1.626352);
  expectCross("X7A", 124.999518, 0.115739, 1.584685);
  expectCross("X7B", 199.529345, 7.267717, 1.779130);
  expectCross("X7C", 270.577139, 30.890947, 1.973574);
  // Lengths 190, 200, 210: the arc turns 1/300 a metre from 0.125 at 175.
  expectCross("X8A", 189.712919, 5.362853, 0.175 + kPi / 2);
  expectCross("X8C", 209.276835, 9.498678, 0.125 + 35.0 / 300 + kPi / 2);
  expectCrossing("MAIN ", "X8A  ", 189.712919, 5.362853, 190);
  expectCrossing("MAIN ", "X8B  ", 199.529345, 7.267717, 200);
  expectCrossing("MAIN ", "X8C  ", 209.276835, 9.498678, 210);
  expectCross("X9", 199.529345, 7.267717, 1.779130);
  expectCross("X10", 150, 0.926580, 1.626352);
  expectCross("X11M", 187.118643, 8.465398, 1.739002, kOffset);
  expectCross("X11P", 149.790226, 4.420322, 1.739002, kOffset);
}

TEST_F(GirderCrossRun, CrossesFromPointsStationsAndAngles) {
  expectCross("X23", 149.984570, 0.925722, 1.626352);
  expectCross("X22", 217.856368, 11.748435, 1.842029);
  expectCrossing("MAIN ", "X22  ", 217.856368, 11.748435, 218.869923);
  expectCross("X24", 199.820822, 7.329487, kPi / 2);
  expectCrossing("MAIN ", "X24  ", 199.820822, 7.329487, 200.297950);
  expectCross("X25", 149.984570, 0.925722, 0.579154);
  expectCross("X26", 149.984570, 0.925722, kPi / 6);
}

TEST_F(GirderCrossRun, GirderLines) {
  expectCrossing("G1   ", "C150 ", 149.790226, 4.420322, 149.805556, kOffset);
  EXPECT_NEAR(length(line("G1")), 398.541667, kPoint);
  expectCrossing("GW   ", "C150 ", 149.887398, 2.673022, 149.902778, kOffset);

  const int32_t g8 = line("G8");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(g8), 1);
  EXPECT_NEAR(elements().startX(1, g8), 40.216230, kOffset);
  EXPECT_NEAR(elements().startY(1, g8), -0.318296, kOffset);
  EXPECT_NEAR(elements().endX(1, g8), 348.282288, kOffset);
  EXPECT_NEAR(elements().endY(1, g8), 64.807078, kOffset);
  EXPECT_NEAR(length(g8), 314.874595, kOffset);

  const int32_t g1k = line("G1K");
  const double t = std::atan2(59.309621 + 2, 340.016198 - 50);
  EXPECT_NEAR(elements().startX(1, g1k), 50 - 1e-6 * std::cos(t), kPoint);
  EXPECT_NEAR(elements().startY(1, g1k), -2 - 1e-6 * std::sin(t), kPoint);
  EXPECT_NEAR(elements().endX(1, g1k), 340.016198 + 1e-6 * std::cos(t), kPoint);
  EXPECT_NEAR(elements().endY(1, g1k), 59.309621 + 1e-6 * std::sin(t), kPoint);

  const int32_t g12 = line("G12");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(g12), 2);
  EXPECT_NEAR(elements().length(1, g12), 99.794469, kOffset);
  EXPECT_NEAR(elements().length(2, g12), 197.317690, kOffset);

  const int32_t g14 = line("G14");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(g14), 1);
  EXPECT_EQ(elements().code(1, g14), 20);
  EXPECT_NEAR(std::abs(elements().radiusStart(1, g14)), 300, kPoint);
  EXPECT_NEAR(length(g14), 50, kPoint);

  const int32_t gj = line("GJ");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(gj), 2);
  EXPECT_NEAR(elements().length(1, gj), 80, kPoint);
  EXPECT_NEAR(elements().length(2, gj), 100, kPoint);

  const int32_t cm = line("CM");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(cm), 2);
  EXPECT_NEAR(elements().endX(1, cm), 100, kPoint);
  EXPECT_NEAR(elements().endY(1, cm), -20, kPoint);
  EXPECT_NEAR(length(cm), 241.421356, kPoint);

  const int32_t gb = line("GB");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(gb), 2);
  EXPECT_NEAR(elements().length(1, gb), 99.888079, kOffset);
  EXPECT_NEAR(elements().length(2, gb), 197.726021, kOffset);
}

TEST_F(GirderCrossRun, AngleOfACrossAndAGirderLine) {
  double result[3] = {};
  qx::KotenItem first, second;
  ASSERT_EQ(qx::CALCKOTEN(155.916618, 4.805046, "G1   ", "X25  ", result, first, second), 0);
  EXPECT_NEAR(result[0], 155.916618, kOffset);
  EXPECT_NEAR(result[1], 4.805046, kOffset);
  EXPECT_NEAR(first.values[1], 155.944070, kOffset);
  EXPECT_NEAR(result[2], 29.09473, 1e-5);
}

// Definitions that the calculation refuses: the PUT returns -1, the store is
// left as it was and the run's first step error is shown.
TEST_F(GirderCrossRun, RefusedDefinitionsLeaveTheStoreUnchanged) {
  qxtest::putStraight("KP   ", 82, -18, 182, -18);
  qxtest::putStraight("KC   ", 82, -20, 182, -20);
  const std::vector<std::string> before = storeCards();

  auto cset = [](int32_t kind, const char* c1, const char* c3, const char* l1, const char* l2) {
    qxtest::CsetArgs c;
    c.names.replace(0, 5, "XNEW ");
    c.kind = kind;
    c.c1 = qxtest::name5(c1);
    c.c3 = qxtest::name5(c3);
    c.l1 = qxtest::name5(l1);
    c.l2 = qxtest::name5(l2);
    return c;
  };
  struct Refused {
    const char* what;
    std::function<int32_t()> put;
    std::string box;
  } cases[] = {
      {"cross kind 10 on parallel lines", [&] { return cset(10, "C50", "", "MAIN", "G1").put(); },
       "クロスを設定できません"},
      {"cross kind 27 without C3", [&] { return cset(27, "C50", "", "MAIN", "").put(); }, "クロスを設定できません"},
      {"joining K1 to a parallel 2 m aside",
       [] {
         qxtest::GsetArgs g;
         g.names.replace(0, 5, "GNEW ");
         g.kind = 11;
         g.l1 = "K1   ";
         g.l2.replace(0, 5, "KP   ");
         g.count = 2;
         return g.put();
       },
       "結合点が計算できません"},
      {"a composite of an arc", [] {
         const int32_t count = 1;
         return PUTCMPS("CNEW ", "G14  ", &count);
       },
       "ライン:G14   合成できるのは直線だけです"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(c.put(), -1);
    EXPECT_EQ(storeCards(), before);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown()[0].utf8(), c.box);
  }
  // A collinear line starting 2 m beyond K1's end joins it: 80 + 2 + 100.
  qxtest::GsetArgs g;
  g.names.replace(0, 5, "GNEW ");
  g.kind = 11;
  g.l1 = "K1   ";
  g.l2.replace(0, 5, "KC   ");
  g.count = 2;
  ASSERT_EQ(g.put(), 0);
  const int32_t joined = line("GNEW");
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(joined), 3);
  EXPECT_NEAR(elements().length(2, joined), 2, kPoint);
  EXPECT_NEAR(length(joined), 182, kPoint);
}

}  // namespace
