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
#include <ctime>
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
struct WidthLaw {
  std::function<double(double)> width, slope;
};
WidthLaw constant(double w) {
  return {[w](double) { return w; }, [](double) { return 0.0; }};
}
// w0 up to a, linear to w1 at b, w1 after b.
WidthLaw ramp(double w0, double w1, double a, double b) {
  return {[=](double s) { return s <= a ? w0 : s >= b ? w1 : w0 + (w1 - w0) * (s - a) / (b - a); },
          [=](double s) { return s <= a || s >= b ? 0.0 : (w1 - w0) / (b - a); }};
}

// w0 + dw (4u^3 - 3u^4) and w0 + dw (1 - cos(pi u))/2 for u = (s - a)/(b - a) in [0, 1].
WidthLaw quartic(double w0, double w1, double a, double b) {
  const double dw = w1 - w0, L = b - a;
  const auto u = [=](double s) { return std::clamp((s - a) / L, 0.0, 1.0); };
  return {[=](double s) { const double v = u(s); return w0 + dw * v * v * v * (4.0 - 3.0 * v); },
          [=](double s) { const double v = u(s); return 12.0 * dw * v * v * (1.0 - v) / L; }};
}
// A shrinking quartic runs backwards: the quartic from w1 up to w0, read from b back to a.
WidthLaw reverseQuartic(double w0, double w1, double a, double b) {
  const WidthLaw back = quartic(w1, w0, 0, b - a);
  return {[=](double s) { return back.width(b - s); }, [=](double s) { return -back.slope(b - s); }};
}
WidthLaw sine(double w0, double w1, double a, double b) {
  const double dw = w1 - w0, L = b - a, pi = 3.141592653589793;
  const auto u = [=](double s) { return std::clamp((s - a) / L, 0.0, 1.0); };
  return {[=](double s) { return w0 + dw / 2.0 * (1.0 - std::cos(pi * u(s))); },
          [=](double s) { return dw / 2.0 * pi * std::sin(pi * u(s)) / L; }};
}
WidthLaw sum(const WidthLaw& a, const WidthLaw& b) {
  return {[=](double s) { return a.width(s) + b.width(s); }, [=](double s) { return a.slope(s) + b.slope(s); }};
}

// Simpson's rule between the places where the law or the curvature kinks.
double lengthAlong(const WidthLaw& law, double (*curvature)(double), double from, double to) {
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

  // The crossing of line `name` with the normal of `base` at base length s;
  // `across`: the length of the elements across steps before it.
  struct Crossing {
    double x = 0, y = 0, length = 0;
  };
  static void checkCrossing(const char* name, const char* base, double s, const WidthLaw& law, double (*curvature)(double),
                            double startOfLine, double tableX, double tableY, double tableLength,
                            double across = 0.0) {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(s));
    int32_t element = 0, flag = -2;
    double bx = 0, by = 0, theta = 0;
    qx::LENXY(qx::LINNO(qx::nameWords(base)), element, s, bx, by, theta, flag);
    ASSERT_EQ(flag, 0);
    const double w = law.width(s);
    const double x = bx - w * std::sin(theta), y = by + w * std::cos(theta);
    const double length = lengthAlong(law, curvature, startOfLine, s) + across;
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

  // A step of length 0 at s = 130 between a width of 2 and one of 4: an
  // element across of 2 m, so 30 + 2 + 7.415 along the line.
  putSections("W8   ", {{"MAIN ", 2, 2, 2, 2, 0, 45, 1, 0}, {"MAIN ", 2, 2, 2, 4, 30, 45, 1, 0},
                          {"MAIN ", 2, 2, 4, 4, 30, 0, 1, 0}});
  checkCrossing("W8   ", "MAIN ", 137.5, ramp(2, 4, 130, 130 + 1e-12), mainCurvature, 100, 137.371358400,
                4.388644787, 39.415, 2.0);
}

// Laws that the walk along the widened curve builds (not simple), on the
// clothoids into and out of the arc and on the arc.
TEST_F(WideningLinesThroughExports, WalkedWideningsBesideMain) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    std::vector<Section> sections;
    WidthLaw law;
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
  const WidthLaw law = ramp(1e-8, 3, 20, 80);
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

// A change section as PUTLIND1 and the LIND1 card take it.
struct Section {
  const char* base;
  int32_t first, last;
  double startShift, endShift;
};

// PUTLIND1 of the sections as line `name`, each of its stage and all of one
// kind, each widening from -3.5 to -1.5.
int32_t putSections(const char* name, const std::vector<Section>& sections, const std::vector<int32_t>& stages,
                    int32_t kind) {
  const int32_t n = int32_t(sections.size());
  std::string bases;
  std::vector<int32_t> kinds(sections.size(), kind), elements;
  std::vector<double> shifts, widenings;
  for (const Section& s : sections) {
    bases += (std::string(s.base) + "     ").substr(0, 5);
    elements.insert(elements.end(), {s.first, s.last});
    shifts.insert(shifts.end(), {s.startShift, s.endShift});
    widenings.insert(widenings.end(), {-3.5, -1.5});
  }
  return PUTLIND1(name, bases.data(), stages.data(), elements.data(), shifts.data(), widenings.data(), kinds.data(), &n);
}

// The same, all of one stage.
int32_t putSections(const char* name, const std::vector<Section>& sections, int32_t stage, int32_t kind) {
  return putSections(name, sections, std::vector<int32_t>(sections.size(), stage), kind);
}

// The lines as a data file (CR LF) in the test's folder, read with READFILE.
int32_t readLines(const std::vector<std::string>& lines, const char* fileName) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const std::string file = std::string(std::getenv("TMPDIR")) + "/" + fileName;
  qxtest::writeBytes(file, text);
  const int32_t read = READFILE(file.c_str());
  std::remove(file.c_str());
  return read;
}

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
  const struct {
    const char* what;
    std::vector<Section> sections;
    const char* box;  // nullptr: stored
  } cases[] = {
      {"12.5 from both ends of the straight of 20", {{"BA", 3, 3, 12.5, 12.5}},
       "ライン W1   の変化区間  1 は起点側と終点側のシフト長が重なっています。"},
      {"the second section, over the arc and the straight", {{"BA", 1, 1, 0, 0}, {"BA", 2, 3, 40, 35}},
       "ライン W1   の変化区間  2 は起点側と終点側のシフト長が重なっています。"},
      {"a step of the width at 10 on the straight",
       {{"BA", 3, 3, 0, 10}, {"BA", 3, 3, 10, 10}, {"BA", 3, 3, 10, 0}},
       nullptr},
      {"the arc's end and the straight's start", {{"BA", 2, 3, 50, 20}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = storeCards();
    boxes_.clear();
    const int32_t put = putSections("W1   ", c.sections, 1, 7);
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


struct ChangePoint {
  int32_t element, fromEnd;
  double distance, width;
};

// The change points as LIND2 cards on `base` behind "LIND WZ", and as the
// rows of PUTLIND.
struct ChangePointRows {
  std::vector<std::string> cards = {"LIND WZ"};
  std::vector<int32_t> elements, directions, kinds;
  std::vector<double> distances, widths;
  int32_t count = 0;
};

// Change sections of one stage and change points follow each other along
// their base line. One that starts before the previous one of its stage on
// the same base line ends (over it, inside it or before it) would make the
// line run back over its base: it is refused with a box that names the line
// and both sections (or change points), in a data file of either program and
// through PUTLIND1 and PUTLIND, and the data set stays as it was. Sections
// that touch, a step of the width between them and a gap stay. Before, they
// were taken: a line of three sections of stage 0 over a base of six
// elements ran over its base twice and jumped 233.6 m back, and two lines
// laid off it took 2.2 s of CPU to read; sections of stage 1 or 2 gave a line
// over its base twice as well, the stretches filled before and after them
// over the sections themselves.
class SectionOrder : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    std::vector<std::string> cards = roadCards();
    cards.push_back("END");
    loadStore(cards);
  }
  void TearDown() override {
    qx::areas().frame.programMode = 1;
    qxtest::StoreTest::TearDown();
  }
  // BA: a straight of 100, an arc of 50 (radius 150), a straight of 20; BB:
  // a straight of 60 beside it; BC: a straight of 1234.567896 to its end point.
  static std::vector<std::string> roadCards() {
    return {"CONT QUIMBLEX",
            "TITL     1",
            "LINI BA   0.             0.             0.",
            card({{1, "LINI1"}, {71, "100."}}),
            card({{1, "LINI1"}, {41, "150."}, {71, "50."}}),
            card({{1, "LINI1"}, {71, "20."}}),
            "LINI BB   0.             -50.           0.",
            card({{1, "LINI1"}, {71, "60."}}),
            "LINI BC   0.             -100.          0.",
            card({{1, "LINI1"}, {11, "1234.567896"}, {26, "-100."}})};
  }
  static std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    std::string s = text;
    if (s.find('.') == std::string::npos) s += '.';
    return s;
  }
  static std::string twoDigits(int32_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", v);
    return text;
  }
  // The LIND1 card of a linear section from -3.5 to -1.5, of stage 0 (a
  // blank stage column) or of the stage given.
  static std::string lind1Card(const Section& s, int32_t stage = 0) {
    return card({{1, "LIND1"}, {6, s.base}, {11, twoDigits(s.first)}, {14, twoDigits(s.last)}, {16, "-3.5"},
                 {26, "-1.5"}, {36, number(s.startShift)}, {46, number(s.endShift)}, {56, "    1"},
                 {61, stage == 0 ? "" : "    " + std::to_string(stage)}});
  }
  // Stage 2 alone lays no line: a section of stage 1 over the whole of BA
  // follows its sections, numbered after them.
  static std::vector<Section> withStageOneUnder(const std::vector<Section>& sections, int32_t stage) {
    std::vector<Section> all = sections;
    if (stage == 2) all.push_back({"BA", 0, 0, 0, 0});
    return all;
  }
  // The sections as LIND1 cards behind "LIND WZ", of `stage` (and the
  // section of stage 1 under those of stage 2).
  static std::vector<std::string> lind1Cards(const std::vector<Section>& sections, int32_t stage) {
    const std::vector<Section> all = withStageOneUnder(sections, stage);
    std::vector<std::string> cards = {"LIND WZ"};
    for (std::size_t k = 0; k < all.size(); ++k) cards.push_back(lind1Card(all[k], k < sections.size() ? stage : 1));
    return cards;
  }
  // PUTLIND1 of the same.
  static int32_t putStaged(const std::vector<Section>& sections, int32_t stage) {
    const std::vector<Section> all = withStageOneUnder(sections, stage);
    std::vector<int32_t> stages(all.size(), 1);
    std::fill_n(stages.begin(), sections.size(), stage);
    return putSections("WZ   ", all, stages, 1);
  }
  static ChangePointRows changePointRows(const char* base, const std::vector<ChangePoint>& points) {
    ChangePointRows rows;
    for (const ChangePoint& p : points) {
      rows.cards.push_back(card({{1, "LIND2"}, {6, base}, {11, twoDigits(p.element)}, {20, p.fromEnd ? "1" : "0"},
                                 {21, number(p.distance)}, {31, number(p.width)}}));
      rows.elements.push_back(p.element);
      rows.directions.push_back(p.fromEnd);
      rows.distances.push_back(p.distance);
      rows.widths.push_back(p.width);
      rows.kinds.push_back(1);
    }
    rows.count = int32_t(points.size());
    return rows;
  }
  // Reads the road with the line's cards behind it: 0 or -1.
  static int32_t readWith(const std::vector<std::string>& lineCards) {
    std::vector<std::string> lines = roadCards();
    lines.insert(lines.end(), lineCards.begin(), lineCards.end());
    lines.push_back("END");
    return readLines(lines, "section-order.qxa");
  }
  // A save of the data set reads back and saves as it was saved.
  static void expectSaveReadsBack() {
    const std::string dir = std::getenv("TMPDIR");
    const std::string first = dir + "/section-order-a.qxa", second = dir + "/section-order-b.qxa";
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    ASSERT_EQ(READFILE(first.c_str()), 0);
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(qxtest::fileBytes(second), qxtest::fileBytes(first));
  }
  static int32_t elementsOf(const char* name) {
    return qx::areas().kernel.lines.elementCount(qx::LINNO(qx::nameWords(name)));
  }
  // A data file read: refused with `box` first and the data set kept, or
  // (box nullptr) taken without a box and WZ built; the store then put back.
  void expectRead(int32_t read, const char* box, const std::vector<std::string>& before) {
    if (box == nullptr) {
      EXPECT_EQ(read, 0);
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
      EXPECT_GT(elementsOf("WZ"), 0);
    } else {
      EXPECT_EQ(read, -1);
      EXPECT_TRUE(!boxes_.shown().empty() && boxes_.shown().front().utf8() == box);
      EXPECT_EQ(storeCards(), before);
    }
    loadStore(before);
  }
  // A store: refused with `box` alone, nothing stored and the save reading
  // back as saved, or (box nullptr) taken without a box and WZ built, then
  // deleted with `remove`.
  void expectStore(int32_t put, const char* box, const std::vector<std::string>& before,
                   int32_t (*remove)(const char*)) {
    if (box == nullptr) {
      EXPECT_EQ(put, 0);
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
      EXPECT_GT(elementsOf("WZ"), 0);
      EXPECT_EQ(remove("WZ   "), 0);
      return;
    }
    EXPECT_EQ(put, -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().utf8(), box);
    EXPECT_EQ(storeCards(), before);
    expectSaveReadsBack();
  }
};

constexpr const char* kSecondOverFirst =
    "ライン WZ   の変化区間  2 の始点が変化区間  1 の終点より起点側にあります。";

// On BA the elements run 0-100, 100-150 and 150-170.
const struct {
  const char* what;
  std::vector<Section> sections;
  const char* box;  // nullptr: taken
} kSectionCases[] = {
    {"the second over the end of the first", {{"BA", 1, 1, 0, 0}, {"BA", 1, 2, 60, 0}}, kSecondOverFirst},
    {"the second inside the first", {{"BA", 1, 2, 0, 0}, {"BA", 1, 1, 20, 30}}, kSecondOverFirst},
    {"the whole base line twice (elements 0 and 0)", {{"BA", 0, 0, 0, 0}, {"BA", 0, 0, 0, 0}}, kSecondOverFirst},
    {"the second before the first, apart from it", {{"BA", 3, 3, 0, 0}, {"BA", 1, 1, 0, 0}}, kSecondOverFirst},
    {"an overlap of 1e-5 m", {{"BA", 1, 1, 0, 40}, {"BA", 1, 1, 59.99999, 0}}, kSecondOverFirst},
    {"the third back inside the second",
     {{"BA", 1, 1, 0, 0}, {"BA", 2, 3, 0, 0}, {"BA", 2, 2, 0, 10}},
     "ライン WZ   の変化区間  3 の始点が変化区間  2 の終点より起点側にあります。"},
    {"the third back over the first, after one on BB",
     {{"BA", 1, 1, 0, 0}, {"BB", 1, 1, 0, 0}, {"BA", 1, 1, 50, 0}},
     "ライン WZ   の変化区間  3 の始点が変化区間  1 の終点より起点側にあります。"},
    {"touching at a joint", {{"BA", 1, 1, 0, 0}, {"BA", 2, 3, 0, 0}}, nullptr},
    {"touching inside an element", {{"BA", 1, 1, 0, 40}, {"BA", 1, 1, 60, 0}}, nullptr},
    {"touching across a joint, the shifts filling the arc", {{"BA", 1, 1, 0, 0}, {"BA", 2, 3, 50, 0}}, nullptr},
    {"a step of the width between them", {{"BA", 1, 1, 0, 40}, {"BA", 1, 1, 60, 40}, {"BA", 1, 1, 60, 0}}, nullptr},
    {"an overlap of 1e-7 m", {{"BA", 1, 1, 0, 40}, {"BA", 1, 1, 59.9999999, 0}}, nullptr},
    {"a gap between them", {{"BA", 1, 1, 0, 50}, {"BA", 2, 3, 10, 0}}, nullptr},
    {"one on BB between two on BA, each from its start", {{"BA", 1, 2, 0, 0}, {"BB", 1, 1, 0, 0}, {"BA", 3, 3, 0, 0}},
     nullptr},
};

// Each table case in every stage: stage 0, stage 1, and stage 2 over a
// section of stage 1 along the whole of BA.
TEST_F(SectionOrder, SectionsOfAStageThatRunBackAreRefusedInADataFileOfEitherProgramAndThroughTheExport) {
  for (const int32_t stage : {0, 1, 2}) {
    for (const int32_t mode : {1, 2}) {
      for (const auto& c : kSectionCases) {
        SCOPED_TRACE(std::string(c.what) + ", stage " + std::to_string(stage) +
                     (mode == 2 ? ", bridge-length program" : ""));
        qx::areas().frame.programMode = mode;
        const std::vector<std::string> before = storeCards();
        boxes_.clear();
        expectRead(readWith(lind1Cards(c.sections, stage)), c.box, before);
        boxes_.clear();
        expectStore(putStaged(c.sections, stage), c.box, before, &DELLIND1);
      }
    }
  }
}

// Sections of stage 1 and of stage 2 are laid over each other and added:
// each stage keeps its own order, and a section of one stage over one of
// the other, before it or after it, is no overlap.
TEST_F(SectionOrder, SectionsOfStageOneAndStageTwoOverEachOtherStay) {
  const struct {
    const char* what;
    std::vector<std::pair<Section, int32_t>> sections;  // with their stages
    const char* box;                                    // nullptr: taken
  } cases[] = {
      {"the same stretch in both", {{{"BA", 1, 1, 0, 0}, 1}, {{"BA", 1, 1, 0, 0}, 2}}, nullptr},
      {"stage 2 first, over what stage 1 gives after it",
       {{{"BA", 1, 3, 0, 0}, 2}, {{"BA", 1, 1, 0, 50}, 1}, {{"BA", 1, 1, 50, 0}, 1}},
       nullptr},
      {"stage 1 in order, stage 2 back over the stage-1 section before it",
       {{{"BA", 2, 2, 0, 0}, 1}, {{"BA", 2, 3, 0, 0}, 2}, {{"BA", 3, 3, 0, 0}, 1}, {{"BA", 1, 1, 0, 0}, 2}},
       "ライン WZ   の変化区間  4 の始点が変化区間  2 の終点より起点側にあります。"},
      {"stage 1 back over itself, with a section of stage 2 between",
       {{{"BA", 2, 3, 0, 0}, 1}, {{"BA", 1, 1, 0, 0}, 2}, {{"BA", 1, 2, 0, 0}, 1}},
       "ライン WZ   の変化区間  3 の始点が変化区間  1 の終点より起点側にあります。"},
  };
  for (const int32_t mode : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", bridge-length program" : ""));
      qx::areas().frame.programMode = mode;
      std::vector<std::string> cards = {"LIND WZ"};
      for (const auto& [s, stage] : c.sections) cards.push_back(lind1Card(s, stage));
      const std::vector<std::string> before = storeCards();
      boxes_.clear();
      expectRead(readWith(cards), c.box, before);
    }
  }
}

// Far out, an element's length is that of its end points, each held to a
// unit in the last place of its coordinates (3e-5 m at 1.2e11 m): a section
// that ends where the shift length of 70 from the straight's end puts the
// arc's start meets one that starts at the arc's start, whichever way the
// lengths of the arc and the straight round, while an overlap of a
// millimetre is still refused.
TEST_F(SectionOrder, FarOutSectionsThatMeetWhereAShiftLengthPutsAJointAreInOrder) {
  const struct {
    const char* what;
    std::vector<Section> sections;
    bool refused;
  } cases[] = {
      {"up to 70 before the base line's end, then the arc", {{"BA", 1, 3, 0, 70}, {"BA", 2, 2, 0, 0}}, false},
      {"an overlap of a millimetre", {{"BA", 1, 3, 0, 69.999}, {"BA", 2, 2, 0, 0}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = {"CONT QUIMBLEX", "LINI BA   123456789012.  0.             0.",
                                      card({{1, "LINI1"}, {71, "100."}}),
                                      card({{1, "LINI1"}, {41, "150."}, {71, "50."}}),
                                      card({{1, "LINI1"}, {71, "20."}}), "LIND WF"};
    for (const Section& s : c.sections) lines.push_back(lind1Card(s));
    lines.push_back("END");
    boxes_.clear();
    if (c.refused) {
      EXPECT_EQ(readLines(lines, "far-sections.qxa"), -1);
      EXPECT_TRUE(!boxes_.shown().empty() &&
                  boxes_.shown().front().utf8() ==
                      "ライン WF   の変化区間  2 の始点が変化区間  1 の終点より起点側にあります。");
    } else {
      EXPECT_EQ(readLines(lines, "far-sections.qxa"), 0);
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
      EXPECT_EQ(CALCCOORDINATE(), 0);
    }
  }
}

// A change point behind the previous one, on its element or on one before
// it. Before, one on an element before the previous one was refused with
// "基準要素番号を入力して下さい。", which names neither the line nor the point,
// and one past its element's end followed by one back on the next element
// was taken and built back over its base.
const struct {
  const char* what;
  std::vector<ChangePoint> points;
  const char* box;  // nullptr: taken
} kChangePointCases[] = {
    {"20 m back", {{1, 0, 50, -2}, {1, 0, 30, -3}}, "ライン WZ   の変化点  2 は変化点  1 より起点側にあります。"},
    {"1e-5 m back", {{1, 0, 50, -2}, {1, 0, 49.99999, -3}},
     "ライン WZ   の変化点  2 は変化点  1 より起点側にあります。"},
    {"the third back, the second from the element's end",
     {{1, 0, 20, -2}, {1, 1, 10, -3}, {1, 0, 80, -1}},
     "ライン WZ   の変化点  3 は変化点  2 より起点側にあります。"},
    {"at the same point: a step of the width", {{1, 0, 50, -2}, {1, 0, 50, -3}}, nullptr},
    {"1e-7 m back", {{1, 0, 50, -2}, {1, 0, 49.9999999, -3}}, nullptr},
    {"on along the element", {{1, 0, 50, -2}, {1, 1, 10, -3}}, nullptr},
    {"on over a joint", {{1, 0, 50, -2}, {2, 0, 10, -3}}, nullptr},
    // Before, a second point at a joint was taken as one behind the first
    // and refused with "基準要素番号を入力して下さい。".
    {"at a joint twice, as the end of the element twice: a step of the width",
     {{1, 1, 50, -2}, {1, 1, 0, -2}, {1, 1, 0, -3}},
     nullptr},
    {"at a joint twice, as the end of one element and the start of the next",
     {{1, 1, 50, -2}, {1, 1, 0, -2}, {2, 0, 0, -3}},
     nullptr},
    {"at a joint twice, as the start of the next element twice: a step of the width",
     {{2, 0, 0, 2.4}, {2, 0, 0, .3}},
     nullptr},
    {"at a joint twice, as the start of the next element twice, after a point on the element before",
     {{1, 0, 50, -2}, {2, 0, 0, -2}, {2, 0, 0, -3}, {3, 0, 5, -1}},
     nullptr},
    // Before, a point at the joint again, given as a distance from the
    // element's start that meets its length to within 1e-6 m but not exactly,
    // was refused with "基準要素番号を入力して下さい。".
    {"at a joint twice, the second 5e-7 m short of it: a step of the width",
     {{1, 1, 0, -2}, {1, 0, 99.9999995, -3}},
     nullptr},
    // Before, a point at the start of an element after one given as a
    // distance from its end that meets its length to within 1e-6 m but not
    // exactly (5e-7 m past the joint) was refused with "基準要素番号を入力して下さい。".
    {"at a joint twice, the first 5e-7 m past it from the next element's end: a step of the width",
     {{2, 1, 49.9999995, -2}, {2, 0, 0, -3}},
     nullptr},
    {"at a joint twice, the first 5e-7 m past it, the second as the end of the element before",
     {{2, 1, 49.9999995, -2}, {1, 1, 0, -3}},
     nullptr},
    {"at the start twice, then at a joint twice, the first 5e-7 m past it, then on",
     {{1, 0, 0, -2}, {1, 0, 0, -3}, {2, 1, 49.9999995, -3}, {2, 0, 0, -1}, {3, 0, 5, -1}},
     nullptr},
    {"2e-6 m past a joint, then back at it", {{2, 1, 49.999998, -2}, {2, 0, 0, -3}},
     "ライン WZ   の変化点  2 は変化点  1 より起点側にあります。"},
    {"back over a joint, on the element before", {{2, 0, 10, -2}, {1, 0, 50, -3}},
     "ライン WZ   の変化点  2 は変化点  1 より起点側にあります。"},
    {"back from the end of an element into it", {{1, 1, 0, -2}, {1, 1, 20, -3}},
     "ライン WZ   の変化点  2 は変化点  1 より起点側にあります。"},
    {"the third back over two joints", {{1, 0, 50, -2}, {3, 0, 10, -3}, {1, 0, 80, -1}},
     "ライン WZ   の変化点  3 は変化点  2 より起点側にあります。"},
    {"past the end of its element, then back on the next", {{1, 0, 105, -2}, {2, 0, 2, -3}},
     "ライン WZ   の変化点  2 は変化点  1 より起点側にあります。"},
    {"past the end of its element, then on along the next", {{1, 0, 105, -2}, {2, 0, 8, -3}}, nullptr},
};

TEST_F(SectionOrder, ChangePointsThatRunBackAreRefusedInADataFileAndThroughTheExport) {
  for (const int32_t mode : {1, 2}) {
    for (const auto& c : kChangePointCases) {
      SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", bridge-length program" : ""));
      qx::areas().frame.programMode = mode;
      ChangePointRows rows = changePointRows("BA", c.points);
      const std::vector<std::string> before = storeCards();
      boxes_.clear();
      expectRead(readWith(rows.cards), c.box, before);
      boxes_.clear();
      expectStore(PUTLIND("WZ   ", "BA   ", rows.elements.data(), rows.directions.data(), rows.distances.data(),
                          rows.widths.data(), rows.kinds.data(), &rows.count),
                  c.box, before, &DELLIND);
    }
  }
}

// A change point beyond an end of its base line lies on no base element:
// the line is refused with a box that names it and the point, in a data file
// of either program and through PUTLIND, and the data set stays as it was.
// A point beyond an end by no more than ten columns can miss the element's
// length by (half a unit in their last digit, at least 1e-6 m) is at that
// end. Before, a point 0.05 mm past the end dropped the whole line without a
// word (the read gave 0, the line no element), and so did BC's length in ten
// columns, "1234.5679", 4e-6 m past its end, and a point as far before it.
const struct {
  const char* what;
  const char* base;
  std::vector<ChangePoint> points;
  const char* box;      // nullptr: taken
  double lengthOfLine;  // taken on BC: WZ's length
} kOffTheBaseCases[] = {
    {"0.05 mm past the end", "BA", {{3, 0, 20.00005, -2}}, "ライン WZ   の変化点  1 は基準ライン上にありません。", 0},
    {"5 m past the end, from the last element's end", "BA", {{3, 1, -5, -2}},
     "ライン WZ   の変化点  1 は基準ライン上にありません。", 0},
    {"the second 1 m past the end", "BA", {{1, 0, 50, -2}, {3, 0, 21, -3}},
     "ライン WZ   の変化点  2 は基準ライン上にありません。", 0},
    {"1 m before the start", "BA", {{1, 0, -1, -2}, {2, 0, 10, -3}},
     "ライン WZ   の変化点  1 は基準ライン上にありません。", 0},
    {"before the start, from the first element's end", "BA", {{1, 1, 100.5, -2}},
     "ライン WZ   の変化点  1 は基準ライン上にありません。", 0},
    {"2.4e-5 m past the end of 1234.567896", "BC", {{1, 0, 1234.56792, -2}},
     "ライン WZ   の変化点  1 は基準ライン上にありません。", 0},
    {"5e-7 m past the end of 20: at the end", "BA", {{3, 0, 20.0000005, -2}}, nullptr, 0},
    {"at the end", "BA", {{3, 1, 0, -2}}, nullptr, 0},
    {"4e-6 m past the end of 1234.567896: at the end", "BC", {{1, 0, 1234.5679, -2}}, nullptr, 1234.567896},
    {"4e-6 m before the start of 1234.567896: at the start", "BC", {{1, 1, 1234.5679, -2}, {1, 0, 700, -3}},
     nullptr, 534.567896 + std::hypot(700.0, 1.0)},
};

TEST_F(SectionOrder, ChangePointsBeyondTheBaseLineAreRefusedWithTheirLineAndNumber) {
  for (const int32_t mode : {1, 2}) {
    for (const auto& c : kOffTheBaseCases) {
      SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", bridge-length program" : ""));
      qx::areas().frame.programMode = mode;
      ChangePointRows rows = changePointRows(c.base, c.points);
      const std::vector<std::string> before = storeCards();
      boxes_.clear();
      const int32_t read = readWith(rows.cards);
      if (c.box == nullptr && c.lengthOfLine > 0) {
        const int32_t L = qx::LINNO(qx::nameWords("WZ"));
        double length = 0;
        for (int32_t e = 1; L > 0 && e <= elementsOf("WZ"); ++e) length += qx::areas().kernel.elements.length(e, L);
        EXPECT_NEAR(length, c.lengthOfLine, 1e-6);
      }
      expectRead(read, c.box, before);
      boxes_.clear();
      const std::string base = (std::string(c.base) + "     ").substr(0, 5);
      expectStore(PUTLIND("WZ   ", base.c_str(), rows.elements.data(), rows.directions.data(), rows.distances.data(),
                          rows.widths.data(), rows.kinds.data(), &rows.count),
                  c.box, before, &DELLIND);
    }
  }
}

// Three sections over a base of six elements, the second over the first
// (from the base line's start), and two lines laid off the line: the read is
// refused at once. Before, it took 2.2 s of CPU.
TEST_F(SectionOrder, ARoadThatRunsBackUnderTwoLinesIsRefusedQuickly) {
  const std::vector<std::string> road = {
      "CONT QUIMBLEX                                                    10000",
      "TITL     1WW 28",
      "LINI BA   -7.96068461    39.78818753    1.17916520",
      "LINI1                                             96.9880041120.615922150.000000",
      "LINI1                                   96.9880041                    36.8737294",
      "LINI1                                   96.9880041          107.882160120.000000",
      "LINI1                                                                 20.0000000",
      "LINI1                                                                 20.0000000",
      "LIND W",
      "LIND1BA    1  36.130000008.300000000.        0.            1",
      "LIND1BA    1  48.300000005.880000000.        0.",
      "LIND1BA    5  55.880000005.880000000.        0.",
      "LIND WW",
      "LIND2W     3       00.        1.21000000",
      "LIND2W     5       10.        1.30000000",
      "LIND WWW",
      "LIND2WW    0       00.        -3.1700000",
      "END"};
  const std::vector<std::string> before = storeCards();
  const std::clock_t start = std::clock();
  EXPECT_EQ(readLines(road, "section-order-road.qxa"), -1);
  const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(seconds, 0.5);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().front().utf8(), "ライン W    の変化区間  2 の始点が変化区間  1 の終点より起点側にあります。");
  EXPECT_EQ(storeCards(), before);
}

// A line laid off a widening line is that line moved by one constant
// width: a section of it whose width changes (of any stage and law, by
// change sections or change points, two or three lines down) is refused
// with its box, in a data file of either program and through PUTLIND1 and
// PUTLIND, and the data set stays as it was; constant widths, and steps
// between them at a joint, stay. Before, such a line was taken at its start
// width throughout: X at 1.0 from W where the cards asked for 1.0 to 3.0,
// 2 m short at its end, without a word.
class WidthsOffADependentLine : public SectionOrder {
 protected:
  // W at -2 over the whole of BA; V at 1.5 off W.
  static std::vector<std::string> dependentCards() {
    return {"LIND W", card({{1, "LIND2"}, {6, "BA"}, {11, " 0"}, {20, "0"}, {21, "0."}, {31, "-2."}}), "LIND V",
            card({{1, "LIND2"}, {6, "W"}, {11, " 0"}, {20, "0"}, {21, "0."}, {31, "1.5"}})};
  }
  void SetUp() override {
    SectionOrder::SetUp();
    std::vector<std::string> cards = roadCards();
    for (const std::string& c : dependentCards()) cards.push_back(c);
    cards.push_back("END");
    loadStore(cards);
  }
  static int32_t readWithDependents(const std::vector<std::string>& lineCards) {
    std::vector<std::string> cards = dependentCards();
    cards.insert(cards.end(), lineCards.begin(), lineCards.end());
    return readWith(cards);
  }
};

constexpr const char* kWidthMustStayBox = "従属ラインからの拡幅ラインの拡幅量は始点と終点で同じでなければなりません。";

TEST_F(WidthsOffADependentLine, ChangingWidthsAreRefusedAndConstantOnesStay) {
  struct Sect {
    const char* base;
    int32_t first, last;
    double w0, w1;
    int32_t kind, stage;
  };
  const struct {
    const char* what;
    std::vector<Sect> sections;
    const char* box;  // nullptr: taken
  } sectionCases[] = {
      {"1.0 to 3.0 over W, linear", {{"W", 1, 3, 1.0, 3.0, 1, 0}}, kWidthMustStayBox},
      {"1.0 to 3.0 over W's arc, quartic", {{"W", 2, 2, 1.0, 3.0, 4, 0}}, kWidthMustStayBox},
      {"3.0 to 1.0 over W, reverse quartic", {{"W", 1, 3, 3.0, 1.0, -4, 0}}, kWidthMustStayBox},
      {"1.0 to 1.0001 over W, sine", {{"W", 1, 1, 1.0, 1.0001, 7, 0}}, kWidthMustStayBox},
      {"constant, then changing", {{"W", 1, 1, 1.0, 1.0, 1, 0}, {"W", 2, 3, 1.0, 2.0, 1, 0}}, kWidthMustStayBox},
      {"stage 1, changing", {{"W", 1, 3, 1.0, 3.0, 1, 1}}, kWidthMustStayBox},
      {"stage 2 changing over stage 1 constant", {{"W", 1, 3, 1.0, 1.0, 1, 1}, {"W", 2, 2, 0.5, 1.0, 7, 2}},
       kWidthMustStayBox},
      {"off V (three lines down), changing", {{"V", 1, 3, -1.0, -2.0, 1, 0}}, kWidthMustStayBox},
      {"off BA, changing", {{"BA", 1, 3, 1.0, 3.0, 1, 0}}, nullptr},
      {"1.0 over W", {{"W", 1, 3, 1.0, 1.0, 1, 0}}, nullptr},
      {"steps between constants at joints", {{"W", 1, 1, 1.0, 1.0, 1, 0}, {"W", 2, 3, 3.0, 3.0, 4, 0}}, nullptr},
      {"stage 1 and 2, constant", {{"W", 1, 3, 1.0, 1.0, 1, 1}, {"W", 1, 3, 0.5, 0.5, 1, 2}}, nullptr},
      {"off V, constant", {{"V", 1, 3, -1.0, -1.0, 7, 0}}, nullptr},
  };
  const auto twoDigits = [](int32_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", v);
    return std::string(text);
  };
  for (const int32_t mode : {1, 2}) {
    for (const auto& c : sectionCases) {
      SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", bridge-length program" : ""));
      qx::areas().frame.programMode = mode;
      std::vector<std::string> cards = {"LIND WZ"};
      std::string bases;
      std::vector<int32_t> stages, elements, kinds;
      std::vector<double> shifts, widenings;
      for (const Sect& s : c.sections) {
        cards.push_back(card({{1, "LIND1"}, {6, s.base}, {11, twoDigits(s.first)}, {14, twoDigits(s.last)},
                              {16, number(s.w0)}, {26, number(s.w1)}, {36, "0."}, {46, "0."},
                              {56, "   " + twoDigits(s.kind)}, {61, "    " + std::to_string(s.stage)}}));
        bases += (std::string(s.base) + "     ").substr(0, 5);
        stages.push_back(s.stage);
        elements.insert(elements.end(), {s.first, s.last});
        shifts.insert(shifts.end(), {0.0, 0.0});
        widenings.insert(widenings.end(), {s.w0, s.w1});
        kinds.push_back(s.kind);
      }
      const int32_t count = int32_t(c.sections.size());
      const std::vector<std::string> before = storeCards();
      boxes_.clear();
      expectRead(readWithDependents(cards), c.box, before);
      boxes_.clear();
      expectStore(PUTLIND1("WZ   ", bases.data(), stages.data(), elements.data(), shifts.data(), widenings.data(),
                           kinds.data(), &count),
                  c.box, before, &DELLIND1);
    }
  }

  // Change points: the LIND2 form, 1.0 at element 1's start and 3.0
  // at element 3's end.
  const struct {
    const char* what;
    const char* base;
    std::vector<ChangePoint> points;
    const char* box;
  } pointCases[] = {
      {"1.0 at element 1's start, 3.0 at element 3's end", "W", {{1, 0, 0, 1.0}, {3, 1, 0, 3.0}}, kWidthMustStayBox},
      {"off V, -1.0 to -2.0 over element 2", "V", {{2, 0, 0, -1.0}, {2, 1, 0, -2.0}}, kWidthMustStayBox},
      {"constant 1.0 over W", "W", {{1, 0, 0, 1.0}, {3, 1, 0, 1.0}}, nullptr},
      {"a step at a joint between constants", "W", {{1, 1, 0, 1.0}, {2, 0, 0, 3.0}, {3, 1, 0, 3.0}}, nullptr},
      {"off BA, changing", "BA", {{1, 0, 0, 1.0}, {3, 1, 0, 3.0}}, nullptr},
  };
  for (const int32_t mode : {1, 2}) {
    for (const auto& c : pointCases) {
      SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", bridge-length program" : ""));
      qx::areas().frame.programMode = mode;
      ChangePointRows rows = changePointRows(c.base, c.points);
      const std::vector<std::string> before = storeCards();
      boxes_.clear();
      expectRead(readWithDependents(rows.cards), c.box, before);
      boxes_.clear();
      const std::string base = (std::string(c.base) + "     ").substr(0, 5);
      expectStore(PUTLIND("WZ   ", base.c_str(), rows.elements.data(), rows.directions.data(), rows.distances.data(),
                          rows.widths.data(), rows.kinds.data(), &rows.count),
                  c.box, before, &DELLIND);
    }
  }
}

}  // namespace overlapping_shifts
