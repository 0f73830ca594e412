// Widening lines end to end, as the GUI reaches them: each line is put
// through its export beside the line MAIN of the independent-line test,
// recalculated, read back unchanged and crossed by a straight along the base
// line's normal. The crossing must lie at the base point moved by the width
// w(s) along the normal, and its length along the widening line must be the
// integral of sqrt((1 - w k)^2 + w'^2) over the base length, both computed
// here from the widening law and the base line's curvature.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export_records.h"
#include "geometry/crossing.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/independent_lines.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/file_bytes.h"

namespace {

using qx::LiniTpRecord;

constexpr double kA = 150.0, kR = 300.0;

// Curvature of MAIN at base length s: straight 100, clothoid to 1/300 over
// 75, arc over 50, clothoid back over 75, straight 100.
double mainCurvature(double s) {
  if (s < 100.0 || s > 300.0) return 0.0;
  if (s < 175.0) return (s - 100.0) / (kA * kA);
  if (s <= 225.0) return 1.0 / kR;
  return (300.0 - s) / (kA * kA);
}
double noCurvature(double) { return 0.0; }

// A widening law: width and slope at base length s.
struct Law {
  std::function<double(double)> width, slope;
};
Law constant(double w) {
  return {[w](double) { return w; }, [](double) { return 0.0; }};
}
// w0 up to a, linear to w1 at b, w1 after b.
Law ramp(double w0, double w1, double a, double b) {
  return {[=](double s) { return s <= a ? w0 : s >= b ? w1 : w0 + (w1 - w0) * (s - a) / (b - a); },
          [=](double s) { return s <= a || s >= b ? 0.0 : (w1 - w0) / (b - a); }};
}

// w0 + dw (4u^3 - 3u^4) and w0 + dw (1 - cos(pi u))/2 for u = (s - a)/(b - a) in [0, 1].
Law quartic(double w0, double w1, double a, double b) {
  const double dw = w1 - w0, L = b - a;
  const auto u = [=](double s) { return std::clamp((s - a) / L, 0.0, 1.0); };
  return {[=](double s) { const double v = u(s); return w0 + dw * v * v * v * (4.0 - 3.0 * v); },
          [=](double s) { const double v = u(s); return 12.0 * dw * v * v * (1.0 - v) / L; }};
}
// A shrinking quartic runs backwards: the quartic from w1 up to w0, read from b back to a.
Law reverseQuartic(double w0, double w1, double a, double b) {
  const Law back = quartic(w1, w0, 0, b - a);
  return {[=](double s) { return back.width(b - s); }, [=](double s) { return -back.slope(b - s); }};
}
Law sine(double w0, double w1, double a, double b) {
  const double dw = w1 - w0, L = b - a, pi = 3.141592653589793;
  const auto u = [=](double s) { return std::clamp((s - a) / L, 0.0, 1.0); };
  return {[=](double s) { return w0 + dw / 2.0 * (1.0 - std::cos(pi * u(s))); },
          [=](double s) { return dw / 2.0 * pi * std::sin(pi * u(s)) / L; }};
}
Law sum(const Law& a, const Law& b) {
  return {[=](double s) { return a.width(s) + b.width(s); }, [=](double s) { return a.slope(s) + b.slope(s); }};
}

// Simpson's rule between the places where the law or the curvature kinks.
double lengthAlong(const Law& law, double (*curvature)(double), double from, double to) {
  const auto f = [&](double s) {
    const double a = 1.0 - law.width(s) * curvature(s), b = law.slope(s);
    return std::sqrt(a * a + b * b);
  };
  std::vector<double> cuts = {from};
  for (double k : {20.0, 80.0, 100.0, 130.0, 175.0, 225.0, 300.0})
    if (k > from && k < to) cuts.push_back(k);
  cuts.push_back(to);
  double sum = 0.0;
  constexpr int kPanels = 2000;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Inside each piece, just off its ends, so that a step at a cut counts for neither side.
    const double a = cuts[i], b = cuts[i + 1], h = (b - a) / kPanels;
    double piece = f(a + 1e-12) + f(b - 1e-12);
    for (int k = 1; k < kPanels; ++k) piece += (k % 2 ? 4.0 : 2.0) * f(a + k * h);
    sum += piece * h / 3.0;
  }
  return sum;
}

using qxtest::name5;

class WideningLinesThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore({"CONT", "TITL     1", "END"});
    putMain();
  }

  static std::unique_ptr<LiniTpRecord> emptyRecord(const char* name) {
    auto r = std::make_unique<LiniTpRecord>();
    std::memset(r.get(), 0, sizeof(LiniTpRecord));
    std::memcpy(r->name, name, 5);
    std::memset(r->baseName, ' ', 5);
    return r;
  }
  static void putMain() {
    auto r = emptyRecord("MAIN ");
    r->count = 6;
    r->given[0] = -1;
    const double values[5][4] = {{0, 0, 0, 100}, {0, kR, kA, 75}, {kR, 0, 0, 50}, {kR, 0, kA, 75}, {0, 0, 0, 100}};
    for (int k = 0; k < 5; ++k) {
      r->radiusStart[k + 1] = values[k][0];
      r->radiusEnd[k + 1] = values[k][1];
      r->parameter[k + 1] = values[k][2];
      r->length[k + 1] = values[k][3];
    }
    ASSERT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(r.get())), 0);
  }
  static void putStraight(const char* name, double x0, double y0, double x1, double y1) {
    auto r = emptyRecord(name);
    r->count = 2;
    r->given[0] = r->given[1] = -1;
    r->x[0] = x0, r->y[0] = y0, r->x[1] = x1, r->y[1] = y1;
    ASSERT_EQ(PUTLINITP(name, reinterpret_cast<const char*>(r.get())), 0) << name;
  }

  // One LIND1 card: base, elements, widenings, shifts, kind, stage.
  struct Section {
    const char* base;
    int32_t first, last;
    double w1, w2, startShift, endShift;
    int32_t kind, stage;
  };
  static void putSections(const char* name, const std::vector<Section>& sections) {
    const int32_t n = int32_t(sections.size());
    std::string bases;
    std::vector<int32_t> steps, elements, kinds;
    std::vector<double> shifts, widenings;
    for (const Section& s : sections) {
      bases += s.base;
      steps.push_back(s.stage);
      elements.insert(elements.end(), {s.first, s.last});
      shifts.insert(shifts.end(), {s.startShift, s.endShift});
      widenings.insert(widenings.end(), {s.w1, s.w2});
      kinds.push_back(s.kind);
    }
    ASSERT_EQ(PUTLIND1(name, bases.data(), steps.data(), elements.data(), shifts.data(), widenings.data(),
                       kinds.data(), &n),
              0)
        << name;
    EXPECT_EQ(GETSTATUS(), 1);
    // Read back unchanged.
    char backBases[40];
    int32_t backSteps[8], backElements[16], backKinds[8], m = 0;
    double backShifts[16], backWidenings[16];
    ASSERT_EQ(GETLIND1(name, backBases, backSteps, backElements, backShifts, backWidenings, backKinds, &m), 0);
    ASSERT_EQ(m, n);
    EXPECT_EQ(std::string(backBases, std::size_t(5 * n)), bases);
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(backSteps[k], steps[k]);
      EXPECT_EQ(backKinds[k], kinds[k]);
    }
    for (int32_t k = 0; k < 2 * n; ++k) {
      EXPECT_EQ(backElements[k], elements[k]);
      EXPECT_EQ(backShifts[k], shifts[k]);
      EXPECT_EQ(backWidenings[k], widenings[k]);
    }
  }

  // The crossing of line `name` with the normal of `base` at base length s.
  struct Crossing {
    double x = 0, y = 0, length = 0;
  };
  static void checkCrossing(const char* name, const char* base, double s, const Law& law, double (*curvature)(double),
                            double startOfLine, double tableX, double tableY, double tableLength) {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(s));
    int32_t element = 0, flag = -2;
    double bx = 0, by = 0, theta = 0;
    qx::LENXY(qx::LINNO(qx::nameWords(base)), element, s, bx, by, theta, flag);
    ASSERT_EQ(flag, 0);
    const double w = law.width(s);
    const double x = bx - w * std::sin(theta), y = by + w * std::cos(theta);
    const double length = lengthAlong(law, curvature, startOfLine, s);
    // The independent reference agrees with the worked values where there are some.
    if (!std::isnan(tableX)) {
      EXPECT_NEAR(x, tableX, 1e-6);
      EXPECT_NEAR(y, tableY, 1e-6);
      EXPECT_NEAR(length, tableLength, 1e-6);
    }

    // A straight along the normal, through CALCKOTEN.
    const std::string cross = std::string("X") + std::string(name).substr(1, 4);
    putStraight(cross.c_str(), bx + 30 * std::sin(theta), by - 30 * std::cos(theta), bx - 100 * std::sin(theta),
                by + 100 * std::cos(theta));
    double px = x + 0.5, py = y - 0.5, result[3], item1[5], item2[5];
    char text1[192], text2[192];
    ASSERT_EQ(CALCKOTEN(&px, &py, name, cross.c_str(), result, item1, item2, text1, text2), 0);
    EXPECT_NEAR(result[0], x, 1e-6);
    EXPECT_NEAR(result[1], y, 1e-6);
    EXPECT_NEAR(item1[1], length, 1e-5);

    // The one-off cross along the same normal.
    const int32_t line = qx::LINNO(qx::nameWords(name));
    qx::areas().engine.cutLine = {bx, by, theta + 1.5707963267948966};
    double cx = 0, cy = 0, cl = 0, dir = 0;
    element = 0;
    qx::point(line, element, qx::kCutLineCross, cl, cx, cy, dir, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(cx, x, 1e-6);
    EXPECT_NEAR(cy, y, 1e-6);
    EXPECT_NEAR(cl, length, 1e-5);

    // And the point at that length is the crossing again.
    element = 0;
    qx::LENXY(line, element, cl, cx, cy, dir, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(cx, x, 1e-6);
    EXPECT_NEAR(cy, y, 1e-6);
  }
};

TEST_F(WideningLinesThroughExports, ChangeSectionsBesideMain) {
  putSections("W1   ", {{"MAIN ", 1, 5, 5, 5, 0, 0, 1, 0}});
  for (const auto& [s, x, y, length] : std::vector<std::array<double, 4>>{{50, 50, 5, 50},
                                                                           {137.5, 137.340113486, 5.388156545, 137.34375},
                                                                           {200, 198.495197292, 12.159602320, 198.958333333},
                                                                           {350, 337.183196206, 65.710722582, 347.916666667}})
    checkCrossing("W1   ", "MAIN ", s, constant(5), mainCurvature, 0, x, y, length);
  // Stage 1 gives the same line.
  putSections("W2   ", {{"MAIN ", 1, 5, 5, 5, 0, 0, 1, 1}});
  checkCrossing("W2   ", "MAIN ", 200, constant(5), mainCurvature, 0, 198.495197292, 12.159602320, 198.958333333);

  // Stage 0 starts where its section starts; stage 1 is filled from the base line's start.
  putSections("W3   ", {{"MAIN ", 2, 2, 2, 4, 0, 0, 1, 0}});
  checkCrossing("W3   ", "MAIN ", 137.5, ramp(2, 4, 100, 175), mainCurvature, 100, 137.402603314, 3.389133028,
                37.430027338);
  putSections("W4   ", {{"MAIN ", 2, 2, 2, 4, 0, 0, 1, 1}});
  checkCrossing("W4   ", "MAIN ", 137.5, ramp(2, 4, 100, 175), mainCurvature, 0, 137.402603314, 3.389133028,
                137.430027338);
  putSections("W5   ", {{"MAIN ", 3, 3, 2, 4, 0, 0, 1, 0}});
  checkCrossing("W5   ", "MAIN ", 200, ramp(2, 4, 175, 225), mainCurvature, 175, 198.908856411, 10.202848341,
                24.811826556);
  putSections("W6   ", {{"MAIN ", 3, 3, 2, 4, 0, 0, 1, 1}});
  checkCrossing("W6   ", "MAIN ", 200, ramp(2, 4, 175, 225), mainCurvature, 0, 198.908856411, 10.202848341,
                199.561826556);

  // A line over a widening line lies at the sum of the widths.
  putSections("V7   ", {{"MAIN ", 1, 5, 3, 3, 0, 0, 1, 0}});
  putSections("W7   ", {{"V7   ", 1, 5, 2, 2, 0, 0, 1, 0}});
  EXPECT_EQ(qx::areas().kernel.lines.lineKind(qx::LINNO(qx::nameWords("W7   "))), 3);
  checkCrossing("W7   ", "MAIN ", 200, constant(5), mainCurvature, 0, 198.495197292, 12.159602320, 198.958333333);

  // A step of length 0 at s = 130 between a width of 2 and one of 4.
  putSections("W8   ", {{"MAIN ", 2, 2, 2, 2, 0, 45, 1, 0}, {"MAIN ", 2, 2, 2, 4, 30, 45, 1, 0},
                          {"MAIN ", 2, 2, 4, 4, 30, 0, 1, 0}});
  checkCrossing("W8   ", "MAIN ", 137.5, ramp(2, 4, 130, 130 + 1e-12), mainCurvature, 100, 137.371358400,
                4.388644787, 37.415);
}

// Laws that the walk along the widened curve builds (not simple), on the
// clothoids into and out of the arc and on the arc.
TEST_F(WideningLinesThroughExports, WalkedWideningsBesideMain) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    std::vector<Section> sections;
    Law law;
    double start;
    std::vector<double> at;
  } rows[] = {
      {"W1   ", {{"MAIN ", 4, 4, 2, 4, 0, 0, 1, 0}}, ramp(2, 4, 225, 300), 225, {240, 260, 290}},
      {"W2   ", {{"MAIN ", 2, 4, 1, 3, 0, 0, 4, 0}}, quartic(1, 3, 100, 300), 100, {130, 200, 280}},
      {"W3   ", {{"MAIN ", 2, 4, 3, 1, 10, 10, 4, 0}}, reverseQuartic(3, 1, 110, 290), 110, {130, 200, 280}},
      {"W4   ", {{"MAIN ", 3, 3, 1, 3, 0, 0, 7, 0}}, sine(1, 3, 175, 225), 175, {190, 210}},
      {"W5   ", {{"MAIN ", 2, 4, 1, 3, 0, 0, 1, 1}, {"MAIN ", 1, 5, 2, 2, 0, 0, 4, 2}},
       sum(ramp(1, 3, 100, 300), constant(2)), 0, {50, 150, 200, 260, 350}},
  };
  for (const Row& row : rows) {
    putSections(row.name, row.sections);
    for (double s : row.at) checkCrossing(row.name, "MAIN ", s, row.law, mainCurvature, row.start, kNone, kNone, kNone);
  }
}

TEST_F(WideningLinesThroughExports, ChangeSectionsBesideStraights) {
  putStraight("S50  ", 0, 0, 50, 0);
  putSections("W1   ", {{"S50  ", 1, 1, 0, 2, 0, 0, 1, 0}});
  checkCrossing("W1   ", "S50  ", 25, ramp(0, 2, 0, 50), noCurvature, 0, 25, 1, 25.019992006);

  // Two layers added: stage 1 is 1 up to 100 and 1 to 3 from 100 to 300, stage 2 is 2 throughout.
  putStraight("S300 ", 0, 0, 300, 0);
  putSections("W2   ", {{"S300 ", 1, 1, 1, 1, 0, 200, 1, 1}, {"S300 ", 1, 1, 1, 3, 100, 0, 1, 1},
                          {"S300 ", 1, 1, 2, 2, 0, 0, 1, 2}});
  const int32_t w2 = qx::LINNO(qx::nameWords("W2   "));
  EXPECT_EQ(qx::areas().kernel.elements.elementFlag(2, w2), 1001);
  checkCrossing("W2   ", "S300 ", 200, ramp(3, 5, 100, 300), noCurvature, 0, 200, 4, 200.004999875);
}

TEST_F(WideningLinesThroughExports, ChangePointsBesideMain) {
  // Element 1, 20 from its start, no widening (stored as 1e-8); element 1, 80 from its start, 3.
  const int32_t elements[2] = {1, 1}, directions[2] = {0, 0}, kinds[2] = {0, 1}, n = 2;
  const double distances[2] = {20, 80}, widenings[2] = {0, 3};
  ASSERT_EQ(PUTLIND("W1   ", "MAIN ", elements, directions, distances, widenings, kinds, &n), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  char base[5] = {'?', '?', '?', '?', '?'};
  int32_t backElements[12], backDirections[12], backKinds[12], m = 0;
  double backDistances[12], backWidenings[12];
  ASSERT_EQ(GETLIND("W1   ", base, backElements, backDirections, backDistances, backWidenings, backKinds, &m), 0);
  ASSERT_EQ(m, 2);
  EXPECT_EQ(std::string(base, 5), "MAIN ");
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(backElements[k], elements[k]);
    EXPECT_EQ(backDirections[k], directions[k]);
    EXPECT_EQ(backDistances[k], distances[k]);
    EXPECT_EQ(backWidenings[k], widenings[k]);
    EXPECT_EQ(backKinds[k], kinds[k]);
  }
  const Law law = ramp(1e-8, 3, 20, 80);
  checkCrossing("W1   ", "MAIN ", 50, law, mainCurvature, 0, 50, 1.5, 50.037476592);
  checkCrossing("W1   ", "MAIN ", 200, law, mainCurvature, 0, 198.908856411, 10.202848341, 199.449953183);
}

// A widening line with no change point or section (the change-section form
// sends count 0 for an empty grid) is refused with its message and the data
// set stays as it was, so that its save reads back as saved. Before, the bare
// "LIND " card was stored in front of the control card; the save read back
// with the control card first and saved otherwise, and behind the control
// card the calculation refuses a bare "LIND " card before the next line.
TEST_F(WideningLinesThroughExports, AnEmptyWideningLineIsRefusedAndTheSaveReadsBackAsSaved) {
  const struct {
    const char* what;
    std::function<int32_t()> put;
    const char* message;
  } cases[] = {
      {"PUTLIND1 of no section on MAIN",
       [] {
         const int32_t none = 0, steps[1] = {}, elements[2] = {}, kinds[1] = {};
         const double shifts[2] = {}, widenings[2] = {};
         return PUTLIND1("NEWW ", "MAIN ", steps, elements, shifts, widenings, kinds, &none);
       },
       "変化区間を入力して下さい。"},
      {"PUTLIND of no change point and no base line",
       [] {
         const int32_t none = 0, elements[1] = {}, directions[1] = {}, kinds[1] = {};
         const double distances[1] = {}, widenings[1] = {};
         return PUTLIND("NEWW ", "     ", elements, directions, distances, widenings, kinds, &none);
       },
       "変化点を入力して下さい。"},
  };
  const std::string dir = std::getenv("TMPDIR");
  const std::string first = dir + "/empty-widening-a.qxa", second = dir + "/empty-widening-b.qxa";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = storeCards();
    boxes_.clear();
    EXPECT_EQ(c.put(), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().utf8(), c.message);
    EXPECT_EQ(storeCards(), before);
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    ASSERT_EQ(READFILE(first.c_str()), 0);
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(qxtest::fileBytes(second), qxtest::fileBytes(first));
  }
}

}  // namespace

namespace overlapping_shifts {

using qxtest::card;

// A change section whose start-side and end-side shift lengths overlap
// ends before it starts: it is refused with a box that names its line and
// its number among the line's sections, through PUTLIND1 and in a data
// file, and the data set stays as it was. Before, it was taken as an element
// of negative length (-5.46 for a sine widening over 12.5 to 7.5 of a
// straight of 20), without a word. A section of length 0 is a step of the
// width and stays.
class OverlappingShifts : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore({"CONT", "TITL     1", "LINI BA   0.             0.             0.",
               card({{1, "LINI1"}, {71, "100."}}), card({{1, "LINI1"}, {41, "150."}, {71, "50."}}),
               card({{1, "LINI1"}, {71, "20."}}), "END"});
  }
};

TEST_F(OverlappingShifts, ASectionThatEndsBeforeItStartsIsRefusedWithItsLineAndNumber) {
  struct Section {
    int32_t first, last;
    double startShift, endShift;
  };
  const struct {
    const char* what;
    std::vector<Section> sections;
    const char* box;  // nullptr: stored
  } cases[] = {
      {"12.5 from both ends of the straight of 20", {{3, 3, 12.5, 12.5}},
       "ライン W1   の変化区間  1 は起点側と終点側のシフト長が重なっています。"},
      {"the second section, over the arc and the straight", {{1, 1, 0, 0}, {2, 3, 40, 35}},
       "ライン W1   の変化区間  2 は起点側と終点側のシフト長が重なっています。"},
      {"a step of the width at 10 on the straight", {{3, 3, 0, 10}, {3, 3, 10, 10}, {3, 3, 10, 0}}, nullptr},
      {"the arc's end and the straight's start", {{2, 3, 50, 20}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t n = int32_t(c.sections.size());
    std::string bases;
    std::vector<int32_t> steps, elements, kinds;
    std::vector<double> shifts, widenings;
    for (const Section& s : c.sections) {
      bases += "BA   ";
      steps.push_back(1);
      kinds.push_back(7);
      elements.insert(elements.end(), {s.first, s.last});
      shifts.insert(shifts.end(), {s.startShift, s.endShift});
      widenings.insert(widenings.end(), {-3.5, -1.5});
    }
    const std::vector<std::string> before = storeCards();
    boxes_.clear();
    const int32_t put =
        PUTLIND1("W1   ", bases.data(), steps.data(), elements.data(), shifts.data(), widenings.data(), kinds.data(), &n);
    if (c.box == nullptr) {
      EXPECT_EQ(put, 0);
      EXPECT_TRUE(boxes_.shown().empty());
      ASSERT_EQ(DELLIND1("W1   "), 0);
      continue;
    }
    EXPECT_EQ(put, -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().utf8(), c.box);
    EXPECT_EQ(storeCards(), before);
  }
}

TEST_F(OverlappingShifts, ADataFileWithSuchASectionIsRefusedAndTheDataSetKept) {
  const std::vector<std::string> before = storeCards();
  const std::string file = std::string(std::getenv("TMPDIR")) + "/overlapping-shifts.qxa";
  std::string text;
  for (const std::string& line :
       {std::string("CONT QUIMBLEX"), std::string("LINI BA   0.             0.             0."),
        card({{1, "LINI1"}, {71, "100."}}), card({{1, "LINI1"}, {71, "20."}}), std::string("LIND WS"),
        std::string("LIND1BA    2  2-3.5      -1.5      12.5      12.5          7    1"), std::string("END")})
    text += line + "\r\n";
  qxtest::writeBytes(file, text);
  EXPECT_EQ(READFILE(file.c_str()), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().front().utf8(), "ライン WS   の変化区間  1 は起点側と終点側のシフト長が重なっています。");
  EXPECT_EQ(storeCards(), before);
  std::remove(file.c_str());
}

// Far out, the lengths of the base elements are those of their end points,
// each held to a unit in the last place of its coordinates (3e-5 m at
// 2e11 m): shift lengths that fill an element, or meet at a joint, are no
// overlap there, while one of a millimetre still is. Before, a road 2e11 m
// out whose section's shift lengths filled the straight after an arc was
// refused, the straight being 4.9e-6 m short of its 100 m.
TEST_F(OverlappingShifts, FarOutShiftsThatFillAnElementAreNoOverlap) {
  const struct {
    const char* what;
    const char* x0;
    const char* card;
    bool refused;
  } cases[] = {
      {"the straight after the arc, filled, 2e11 m out", "200000000000.",
       "LIND1BA    3  3-3.5      -1.5      10.       10.           7    1", false},
      {"the same, -2e11 m out", "-200000000000.",
       "LIND1BA    3  3-3.5      -1.5      10.       10.           7    1", false},
      {"the arc, filled, 2e11 m out", "200000000000.",
       "LIND1BA    2  2-3.5      -1.5      25.       25.           7    1", false},
      {"the arc's end and the straight's start, 2e11 m out", "200000000000.",
       "LIND1BA    2  3-3.5      -1.5      50.       20.           7    1", false},
      {"the first straight and the arc, filled, 2e11 m out", "200000000000.",
       "LIND1BA    1  2-3.5      -1.5      100.      50.           7    1", false},
      {"an overlap of a millimetre, 2e11 m out", "200000000000.",
       "LIND1BA    3  3-3.5      -1.5      10.       10.001        7    1", true},
      {"an overlap of 1e-5 m at the origin", "0.", "LIND1BA    3  3-3.5      -1.5      10.       10.00001      7    1",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = std::string(std::getenv("TMPDIR")) + "/far-shifts.qxa";
    std::string origin = std::string(c.x0);
    origin.resize(15, ' ');
    std::string text;
    for (const std::string& line :
         {std::string("CONT QUIMBLEX"), "LINI BA   " + origin + "0.             0.", card({{1, "LINI1"}, {71, "100."}}),
          card({{1, "LINI1"}, {41, "150."}, {71, "50."}}), card({{1, "LINI1"}, {71, "20."}}), std::string("LIND WF"),
          std::string(c.card), std::string("END")})
      text += line + "\r\n";
    qxtest::writeBytes(file, text);
    boxes_.clear();
    if (c.refused) {
      EXPECT_EQ(READFILE(file.c_str()), -1);
      ASSERT_FALSE(boxes_.shown().empty());
      EXPECT_EQ(boxes_.shown().front().utf8(), "ライン WF   の変化区間  1 は起点側と終点側のシフト長が重なっています。");
    } else {
      EXPECT_EQ(READFILE(file.c_str()), 0);
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
      EXPECT_EQ(CALCCOORDINATE(), 0);
    }
    std::remove(file.c_str());
  }
}

}  // namespace overlapping_shifts
