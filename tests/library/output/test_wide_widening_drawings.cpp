// A widening line far wider than its base line (a widening of 9e7 over a
// clothoid of A 150): its drawings stop at the point capacity, with the
// box once per line and call, and the point at a length along a widened
// element is the same whether its search starts afresh or goes on from the
// search before it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "geometry/kernel_tables.h"
#include "geometry/line_points.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"

namespace {

class WideWidening : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    tmp_ = std::getenv("TMPDIR");
  }
  void load(const std::string& file) { ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/" + file).c_str()), 0); }
  int32_t list() {
    int32_t rows = 0, lists = 0;
    const std::string path = tmp_ + "/wide.lst";
    return WRITEFILELIST(path.c_str(), &rows, &lists);
  }
  int32_t plot() {
    int32_t sign = 0, switches = 0x20;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    const std::string path = tmp_ + "/wide.lip";
    return WRITEFILELIP(path.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches);
  }
  int32_t dxf() {
    const std::string path = tmp_ + "/wide.dxf", from = std::string(QX_TEST_DATA) + "/../../resources/dxf/plan_template.dxf";
    return WRITEFILEDXF(path.c_str(), from.c_str(), nullptr);
  }
  // The texts of the boxes shown since the last call, in UTF-8.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const auto& box : boxes_.shown()) texts.push_back(box.utf8());
    boxes_.clear();
    return texts;
  }
  std::string tmp_;
};

std::string overflow(const char* line, int count) {
  char text[160];
  std::snprintf(text, sizeof text, "ライン%-5sの点列が%5d > 2000となりました。 2000 点を超えた部分は表示しません。", line, count);
  return text;
}

// The plan plot and the DXF draw W1 and the two lines that GSET lays along
// it: each line that passes the 2000 points of its sequence shows the box
// once, with the count of the second, coarser pass (the DXF's sequences are
// finer), and the call succeeds with the first 2000 points. (The DXF walks
// every line twice, to measure the plan and to draw it.)
TEST_F(WideWidening, EachSequenceOverItsCapacityShowsItsBoxOnce) {
  load("widening_of_9e7_over_a_clothoid.qxa");
  boxes_.clear();
  struct Case {
    const char* call;
    std::function<int32_t()> write;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"WRITEFILELIP", [&] { return plot(); }, {overflow("W1", 4267), overflow("G1", 4267), overflow("G2", 4267)}},
      {"WRITEFILEDXF", [&] { return dxf(); }, {overflow("W1", 11816), overflow("G1", 11816), overflow("G2", 11816)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.write(), 0) << c.call;
    EXPECT_EQ(shown(), c.boxes) << c.call;
  }
}

// Every line of the data sets at 400 lengths from its start to its end:
// first one after the other (the searches on a widened element find their
// steps among those the searches before walked), then from the end back to
// the start, and then each alone after the kept steps were dropped: the
// points agree to the last bit.
TEST_F(WideWidening, APointAtALengthIsTheSameWhetherItsSearchWalksAfreshOrNot) {
  for (const char* file : {"../fuzz/seeds/alignment/trn-clo-widening-1-crossed.qxa",
                           "widening_of_9e7_over_a_clothoid.qxa"}) {
    load(file);
    qx::KernelTables& kernel = qx::areas().kernel;
    struct Point {
      int32_t line;
      double length, x, y, direction;
      int32_t flag;
    };
    // The walks of the elements that go the numerical way keep states of
    // their own: each point starts them afresh.
    auto at = [&](int32_t line, double length) {
      kernel.offwlkCache = kernel.offinvCache = qx::OffsetWalkCache{};
      Point p{line, length, 0, 0, 0, 0};
      int32_t element = 0;
      qx::LENXY(line, element, length, p.x, p.y, p.direction, p.flag);
      return p;
    };
    auto expectSame = [&](const Point& p, const Point& q, const char* order) {
      EXPECT_EQ(q.flag, p.flag) << file << " " << order << " line " << p.line << " at " << p.length;
      EXPECT_EQ(q.x, p.x) << file << " " << order << " line " << p.line << " at " << p.length;
      EXPECT_EQ(q.y, p.y) << file << " " << order << " line " << p.line << " at " << p.length;
      EXPECT_EQ(q.direction, p.direction) << file << " " << order << " line " << p.line << " at " << p.length;
    };
    std::vector<Point> walked;
    std::size_t mostSteps = 0;
    for (int32_t line = 1; line <= kernel.lines.lineCount; ++line) {
      double total = 0.0;
      for (int32_t e = 1; e <= kernel.lines.elementCount(line); ++e) total += kernel.elements.length(e, line);
      for (int k = 0; k <= 400; ++k) {
        walked.push_back(at(line, total * k / 400.0));
        mostSteps = std::max(mostSteps, kernel.widenedSearch.sums.size());
      }
    }
    EXPECT_GT(mostSteps, 100u) << file << ": no search kept the steps of a widened element";
    for (auto p = walked.rbegin(); p != walked.rend(); ++p) expectSame(*p, at(p->line, p->length), "backwards");
    for (const Point& p : walked) {
      kernel.widenedSearch = qx::WidenedSearchCache{};
      expectSame(p, at(p.line, p.length), "afresh");
    }
  }
}

// Data sets with an element of 9e7 under a widening line (the regression
// inputs of the fuzz target): a spare calculation whose widened clothoid of
// that length is measured by steps, where its read summed 9e8 of them and
// never came back, and widened cubic transitions beside an arc of that
// length. Each is read, plotted, listed and drawn without a box.
TEST_F(WideWidening, ElementsOf9e7UnderAWideningLineReadPlotListAndDraw) {
  for (const char* file : {"spare-calculation-clothoid-of-9e7-under-a-widening-line-summed-by-steps.qxa",
                           "widened-cubic-transitions-beside-an-arc-of-9e7-with-their-feet-sought-afresh.qxa"}) {
    load(std::string("../fuzz/regressions/data_file/") + file);
    EXPECT_EQ(plot(), 0) << file;
    EXPECT_EQ(list(), 0) << file;
    EXPECT_EQ(dxf(), 0) << file;
    EXPECT_EQ(shown(), std::vector<std::string>{}) << file;
  }
}

// Data sets whose work was once bounded by the size of a value, not by what
// they draw or list: a girder line offset by 9e7 (or 9e3) from a widening of
// 9e7 (or 9e3) over a clothoid, and one beside a widening over an arc of 12
// km, whose joint repair measured the widened curve up to each foot that its
// search did not find, thousands of steps of a clothoid far beyond its
// series (minutes of CPU); a spare calculation whose widening line stands
// over an integrated clothoid of parameter 9e7 or 9e9 given on a card that
// carries values, which the card pass took unchecked and the calculation
// measured point by point (seconds). The read, plan plot, listing and DXF of
// each run in a child within a second of CPU (a hang guard, not a
// timing: they take milliseconds); then each read gives its result and box.
TEST_F(WideWidening, WorkIsBoundedByWhatIsDrawnNotByTheSizeOfAValue) {
  const std::string refused = "正しいパラメータを入力して下さい。";
  struct Case {
    const char* file;
    int32_t read;
    std::vector<std::string> boxes;  // of the read
  };
  const Case cases[] = {
      {"girder-line-of-9e7-beside-a-widening-of-9e7-with-joint-feet-not-found.qxa", 0, {}},
      {"girder-line-of-9e3-beside-a-widening-of-9e3-with-joint-feet-not-found.qxa", 0, {}},
      {"girder-line-beside-a-widening-by-an-arc-of-12-km-with-joint-feet-not-found.qxa", 0, {}},
      {"spare-calculation-3-integrated-clothoid-of-9e7-under-a-widening-line.qxa", -1, {refused}},
      {"spare-calculation-1-integrated-clothoid-of-9e9-under-a-widening-line.qxa", -1, {refused}},
  };
  constexpr rlim_t kCpuSeconds = 1;
  for (const Case& c : cases) {
    const std::string path = std::string(QX_TEST_DATA) + "/../fuzz/regressions/data_file/" + c.file;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{kCpuSeconds, kCpuSeconds + 1};
      setrlimit(RLIMIT_CPU, &limit);
      READFILE(path.c_str());
      plot();
      list();
      dxf();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ended) << c.file << ": the calls did not end within " << kCpuSeconds << " s of CPU";
    if (!ended) continue;
    boxes_.clear();
    EXPECT_EQ(READFILE(path.c_str()), c.read) << c.file;
    EXPECT_EQ(shown(), c.boxes) << c.file;
    EXPECT_EQ(plot(), 0) << c.file;
    EXPECT_EQ(list(), 0) << c.file;
    EXPECT_EQ(dxf(), 0) << c.file;
  }
}

}  // namespace
