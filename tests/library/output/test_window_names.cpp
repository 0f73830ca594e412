// Where the names of lines and crosses leave the view window (POINT3LIP):
// the search passes over window edges that no part of a line can reach, and
// the answer must be the one a search over every edge gives. The reference
// here searches every edge; both run over many windows of the test road with
// lines whose drawn ranges end inside them, run on beyond their ends and
// start before them, a parallel line, a dependent girder line and crosses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/error_queue.h"
#include "geometry/crossing.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "output/display_stops.h"
#include "output/plan_plot.h"
#include "output/point_queries.h"
#include "output/results_fixture.h"
#include "output/writer_settings.h"
#include "steps/step_support.h"

namespace {

using qxtest::ResultsRoad;

// The answer for a line by trying every edge of the window.
void referenceLine(const std::vector<double>& xs, const std::vector<double>& ys, qx::WindowName& n) {
  const qx::LocalFrame f = qx::LocalFrame::of(qx::writerSettings().lipFrame);
  const std::size_t corners = xs.size();
  const double margin = corners >= 3 ? std::hypot(xs[2] - xs[0], ys[2] - ys[0]) / 77.0 : 0.0;
  const int32_t line = qx::LINNO(qx::nameWords(n.name));
  if (line == 0) {
    n.status = -1;
    return;
  }
  double s = 0.0, e = 0.0;
  int32_t mode = 0;
  qx::findlcat(n.name, 1, s, e, mode);
  const double end = e + qx::steps::lineLength(line);
  bool found = false;
  qx::steps::LinePoint best;
  qx::QUIETS(1);
  for (std::size_t i = 0; i < corners; ++i) {
    const std::size_t j = (i + 1) % corners;
    const double X1 = f.planX(xs[i], ys[i]), Y1 = f.planY(xs[i], ys[i]);
    const double X2 = f.planX(xs[j], ys[j]), Y2 = f.planY(xs[j], ys[j]);
    const double mx = (X1 + X2) / 2, my = (Y1 + Y2) / 2, length = std::hypot(X2 - X1, Y2 - Y1);
    if (length <= 0.000001) continue;
    qx::steps::setCut(mx, my, std::atan2(Y2 - Y1, X2 - X1));
    const qx::steps::LinePoint p = qx::steps::crossingOf(line, qx::kCutLineCross);
    if (!p.found || p.length < s || p.length > end || std::hypot(p.x - mx, p.y - my) > length / 2) continue;
    if (!found || p.length > best.length) best = p;
    found = true;
  }
  qx::QUIETS(0);
  if (!found) best = qx::steps::atLength(line, end + margin);
  n.point.x = f.localX(best.x, best.y);
  n.point.y = f.localY(best.x, best.y);
  n.point.direction = f.localDirection(best.direction);
  n.point.length = found ? best.length : end + margin;
  n.status = 0;
}

// The test road with SHRT, a straight that its drawn range runs on beyond
// its end to C50, BACK, one that its range starts before its start at C50,
// and SIDE, MAIN's first elements again 30 m aside; MAIN is drawn from C150
// to C350.
void loadRoadWithRanges() {
  qxtest::readFileChanged(
      "results_road.qxa",
      {{"LPRT MAIN GL   GR",
        "LINI SHRT 0.             20.            0.\r\n"
        "LINI1                                                                  40.\r\n"
        "LINI BACK 60.            -25.           0.\r\n"
        "LINI1                                                                  60.\r\n"
        "LINI SIDE 0.             30.            0.\r\n"
        "LINI1                                                                  100.\r\n"
        "LINI1                                                   300.      150.      75.\r\n"
        "LINI1                                        300.                          50.\r\n"
        "LPRT MAIN GL   GR"}});
  const std::string names = "MAIN SHRT BACK ";
  const std::string starts = "C150      C50  ", ends = "C350 C50       ";
  std::vector<int32_t> kinds{1, 1, 1}, zeros(3, 0), styles(3, 1), groups(3, 1);
  std::vector<double> far(3, 1e30);
  int32_t count = 3;
  ASSERT_EQ(PUTDXFINFO250(&count, names.data(), kinds.data(), starts.data(), ends.data(), zeros.data(), zeros.data(),
                          styles.data(), far.data(), far.data(), groups.data(), zeros.data()),
            0);
  int32_t lineMode = 1, crossMode = 1, all = 0;
  ASSERT_EQ(PUTLINEDRAWMODE(&lineMode, &crossMode), 0);
  ASSERT_EQ(CALCLINECATEGORY(&all), 0);
}

TEST_F(ResultsRoad, NamesLeaveEachWindowWhereASearchOfEveryEdgeFindsThem) {
  loadRoadWithRanges();
  // The drawn ranges the windows are to meet.
  struct Range {
    const char* name;
    bool startsBefore, endsBeyond;
  };
  for (const Range& r : {Range{"SHRT ", false, true}, Range{"BACK ", true, false}}) {
    double s = 0, e = 0;
    int32_t mode = 0;
    qx::findlcat(r.name, 1, s, e, mode);
    EXPECT_EQ(s < 0, r.startsBefore) << r.name << s;
    EXPECT_EQ(e > 0, r.endsBeyond) << r.name << e;
  }
  const std::string path = std::string(std::getenv("TMPDIR")) + "/window_names.lip";
  int32_t sign = 0, switches = 3;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  ASSERT_EQ(WRITEFILELIP(path.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);

  const char* lineNames[] = {"MAIN ", "GL   ", "GR   ", "SHRT ", "BACK ", "SIDE ", "NONE "};
  const char* crossNames[] = {"C50  ", "C150 ", "C350 ", "NONE "};
  int searched = 0;
  // Windows of 0.5 m to 600 m about points over the road and beyond its
  // ends, square and turned, and two of three corners (a degenerate one).
  for (const double size : {0.5, 3.0, 12.0, 40.0, 130.0, 600.0}) {
    for (double cx = -80; cx <= 420; cx += 25) {
      for (double cy = -60; cy <= 120; cy += 20) {
        for (const double turn : {0.0, 0.4, 2.1}) {
          for (const int corners : {4, 3}) {
            std::vector<double> xs, ys;
            for (int k = 0; k < corners; ++k) {
              const double a = turn + k * (2 * std::acos(-1.0) / corners) + 0.25 * std::acos(-1.0);
              xs.push_back(cx + size * std::cos(a));
              ys.push_back(cy + size * 0.6 * std::sin(a));
            }
            std::vector<qx::WindowName> got;
            for (const char* name : lineNames) got.push_back({name, 1, {}, 0});
            for (const char* name : crossNames) got.push_back({name, 2, {}, 0});
            qx::POINT3LIP(got, xs, ys, 0);
            for (qx::WindowName& n : got) {
              if (n.kind != 1) continue;
              qx::WindowName expected{n.name, 1, {}, 0};
              referenceLine(xs, ys, expected);
              ++searched;
              const std::string where = n.name + " size " + std::to_string(size) + " at " + std::to_string(cx) + "," +
                                        std::to_string(cy) + " turn " + std::to_string(turn) + " corners " +
                                        std::to_string(corners);
              ASSERT_EQ(n.status, expected.status) << where;
              // The same bits: the same crossing, not one near it.
              ASSERT_EQ(n.point.x, expected.point.x) << where;
              ASSERT_EQ(n.point.y, expected.point.y) << where;
              ASSERT_EQ(n.point.direction, expected.point.direction) << where;
              ASSERT_EQ(n.point.length, expected.point.length) << where;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(searched, 10000);
}

}  // namespace
