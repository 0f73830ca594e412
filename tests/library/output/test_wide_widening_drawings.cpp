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
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp932.h"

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
// inputs of the fuzz target): widened cubic transitions beside an arc of that
// length are read, plotted, listed and drawn without a box. A spare
// calculation whose widened clothoid of that length is measured by steps,
// where its read summed 9e8 of them and never came back, is refused at once
// with the parameter message: the steps do not reach its end (before, it was
// read with a widened element of length 0).
TEST_F(WideWidening, ElementsOf9e7UnderAWideningLineReadPlotListAndDraw) {
  load("../fuzz/regressions/data_file/widened-cubic-transitions-beside-an-arc-of-9e7-with-their-feet-sought-afresh.qxa");
  EXPECT_EQ(plot(), 0);
  EXPECT_EQ(list(), 0);
  EXPECT_EQ(dxf(), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  const std::string refused = std::string(QX_TEST_DATA) +
                              "/../fuzz/regressions/data_file/"
                              "spare-calculation-clothoid-of-9e7-under-a-widening-line-summed-by-steps.qxa";
  EXPECT_EQ(READFILE(refused.c_str()), -1);
  EXPECT_EQ(shown(), std::vector<std::string>{"正しいパラメータを入力して下さい。"});
}

// The base element under W1 in the data sets of long widened elements: it
// starts at (100, 0) in the direction of the plan's X, and turns, if at all,
// to the side of the widening (the plan's -Y).
enum class Base { straight, arc, clothoid };

// The widened curve of W1 integrated here, apart from the library: the base
// curve P(s) with its tangent angle phi(s) and curvature k(s), the width w(s)
// of the section law from 2 to 5 over the whole element, and the length along
// the widened curve P + w n (n the normal to the widening's side) as the
// integral of |d/ds (P + w n)| = sqrt((1 - k w)^2 + w'^2), by Simpson's rule
// over steps of 0.05 m.
class OffsetCurve {
 public:
  OffsetCurve(Base base, double length, double radius, double parameter, int law)
      : base_(base), L_(length), R_(radius), A_(parameter), law_(law) {
    const int n = int(std::ceil(L_ / kStep));
    s_.resize(n + 1);
    ell_.resize(n + 1);
    px_.resize(n + 1);
    py_.resize(n + 1);
    for (int i = 1; i <= n; ++i) {
      const double a = s_[i - 1], b = std::min(L_, a + kStep);
      s_[i] = b;
      ell_[i] = ell_[i - 1] + simpson(a, b, [&](double t) { return speed(t); });
      px_[i] = px_[i - 1] + simpson(a, b, [&](double t) { return std::cos(phi(t)); });
      py_[i] = py_[i - 1] + simpson(a, b, [&](double t) { return std::sin(phi(t)); });
    }
  }
  double length() const { return ell_.back(); }
  // The plan point at length ell along the widened curve.
  void at(double ell, double& X, double& Y) const {
    const std::size_t i = std::size_t(std::upper_bound(ell_.begin(), ell_.end(), ell) - ell_.begin()) - 1;
    const std::size_t k = std::min(i, ell_.size() - 2);
    // Within the step: the base length where the length ell is reached,
    // by Newton's method on the integral from the step's start.
    double t = s_[k];
    for (int iteration = 0; iteration < 5; ++iteration)
      t -= (ell_[k] + simpson(s_[k], t, [&](double u) { return speed(u); }) - ell) / speed(t);
    const double x = px_[k] + simpson(s_[k], t, [&](double u) { return std::cos(phi(u)); });
    const double y = py_[k] + simpson(s_[k], t, [&](double u) { return std::sin(phi(u)); });
    const double w = width(t);
    X = 100.0 + x - w * std::sin(phi(t));
    Y = -(y + w * std::cos(phi(t)));
  }

 private:
  static constexpr double kStep = 0.05;
  template <class F>
  static double simpson(double a, double b, F f) {
    return (b - a) / 6.0 * (f(a) + 4.0 * f(0.5 * (a + b)) + f(b));
  }
  double phi(double t) const {
    switch (base_) {
      case Base::straight: return 0.0;
      case Base::arc: return t / R_;
      case Base::clothoid: return t * t / (2.0 * A_ * A_);
    }
    return 0.0;
  }
  double curvature(double t) const {
    switch (base_) {
      case Base::straight: return 0.0;
      case Base::arc: return 1.0 / R_;
      case Base::clothoid: return t / (A_ * A_);
    }
    return 0.0;
  }
  double width(double t) const {
    const double u = t / L_, pi = 3.141592653589793;
    switch (law_) {
      case 4: return 2.0 + 3.0 * u * u * u * (4.0 - 3.0 * u);
      case 7: return 2.0 + 1.5 * (1.0 - std::cos(pi * u));
      default: return 2.0 + 3.0 * u;
    }
  }
  double slope(double t) const {
    const double u = t / L_, pi = 3.141592653589793;
    switch (law_) {
      case 4: return 3.0 * 12.0 * u * u * (1.0 - u) / L_;
      case 7: return 1.5 * pi * std::sin(pi * u) / L_;
      default: return 3.0 / L_;
    }
  }
  double speed(double t) const {
    const double along = 1.0 - curvature(t) * width(t), across = slope(t);
    return std::sqrt(along * along + across * across);
  }
  Base base_;
  double L_, R_, A_;
  int law_;
  std::vector<double> s_{0.0}, ell_{0.0}, px_{0.0}, py_{0.0};
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Widened elements longer than 10 km (the walks and the stepped lengths
// stopped there and gave 0): the line W1 widens from 2 to 5 over the second
// element of MAIN, linearly, by the quartic or by the sine law. Its element
// length in the listing, every point of it in the plan plot file, the cross
// C1 placed 6000 along it from the cross C50, and the points at lengths along
// it lie within 1 mm of the widened curve integrated here. Before, the
// listing gave the element a length of 0, the plot had no point of W1, and
// the cross and the points at lengths lay kilometres off (the sine law put
// the element's end at its start, and C1 could not be placed at all).
TEST_F(WideWidening, LongWidenedElementsFollowTheirWidenedCurve) {
  struct Case {
    const char* file;
    Base base;
    double length, radius, parameter;
    int law;
  };
  const Case cases[] = {
      {"widening-over-a-clothoid-of-12-km.qxa", Base::clothoid, 12000, 48000, 24000, 1},
      {"widening-over-an-arc-of-10.1-km.qxa", Base::arc, 10100, 48000, 0, 1},
      {"widening-over-an-arc-of-12-km.qxa", Base::arc, 12000, 48000, 0, 1},
      {"quartic-widening-over-a-straight-of-12-km.qxa", Base::straight, 12000, 0, 0, 4},
      {"sine-widening-over-a-straight-of-12-km.qxa", Base::straight, 12000, 0, 0, 7},
      {"sine-widening-over-a-straight-of-9.9-km.qxa", Base::straight, 9900, 0, 0, 7},
  };
  constexpr double kMillimetre = 1e-3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const OffsetCurve curve(c.base, c.length, c.radius, c.parameter, c.law);
    load(std::string("../fuzz/regressions/data_file/") + c.file);

    // The listing: W1's one element and no length that cannot be taken.
    ASSERT_EQ(list(), 0);
    const std::string listing = fileText(tmp_ + "/wide.lst");
    EXPECT_EQ(listing.find(qx::cp932("長さがとれません")), std::string::npos);
    const std::size_t w1 = listing.rfind(qx::cp932("ライン W1"));  // the element table, after the echo
    ASSERT_NE(w1, std::string::npos);
    const std::size_t cl = listing.find("C.L :", w1);
    ASSERT_NE(cl, std::string::npos);
    EXPECT_NEAR(std::strtod(listing.c_str() + cl + 5, nullptr), curve.length(), kMillimetre);

    // The plan plot file: the points of W1, from its start to its end, in
    // the frame the call wrote back.
    int32_t sign = 0, switches = 0x10;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    const std::string lip = tmp_ + "/wide.lip";
    ASSERT_EQ(WRITEFILELIP(lip.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
    const auto toPlan = [&](double x, double y, double& X, double& Y) {
      X = x0 + x * std::cos(angle) - sign * y * std::sin(angle);
      Y = y0 + x * std::sin(angle) + sign * y * std::cos(angle);
    };
    const auto expectOnCurve = [&](double x, double y, double length, const char* what) {
      double X = 0, Y = 0, wantX = 0, wantY = 0;
      toPlan(x, y, X, Y);
      curve.at(length, wantX, wantY);
      EXPECT_NEAR(X, wantX, kMillimetre) << what << " at " << length;
      EXPECT_NEAR(Y, wantY, kMillimetre) << what << " at " << length;
    };
    std::istringstream plot(fileText(lip));
    std::string line;
    while (std::getline(plot, line) && line.find("\"W1   \"") == std::string::npos) {
    }
    std::vector<double> lengths;
    while (std::getline(plot, line) && line.find('"') == std::string::npos) {
      double x = 0, y = 0, direction = 0, length = 0;
      int flag = 0;
      if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%d", &x, &y, &direction, &length, &flag) != 5) continue;
      expectOnCurve(x, y, length, "plotted point");
      lengths.push_back(length);
    }
    ASSERT_GE(lengths.size(), 2u);
    EXPECT_EQ(lengths.front(), 0.0);
    EXPECT_NEAR(lengths.back(), curve.length(), kMillimetre);

    // The cross C1, 6000 along W1 from C50.
    double x = 0, y = 0, direction = 0, from = 0, at = 0;
    ASSERT_EQ(POINTLIP("W1   ", "C50  ", &x, &y, &direction, &from), 0);
    ASSERT_EQ(POINTLIP("W1   ", "C1   ", &x, &y, &direction, &at), 0);
    EXPECT_NEAR(at - from, 6000.0, kMillimetre);
    expectOnCurve(x, y, at, "cross C1");

    // Points at lengths along W1.
    for (double length : {1.0, 6000.0, c.length / 2.0, c.length - 100.0}) {
      ASSERT_EQ(POINTLLIP("W1   ", &length, &x, &y, &direction), 0) << length;
      expectOnCurve(x, y, length, "POINTLLIP");
    }
    EXPECT_EQ(shown(), std::vector<std::string>{});
  }
}

// A widened element longer than the offset walk reaches (15 km) is refused
// where it enters, with the parameter message, and the data set stays as it
// was: read from a file, or put as a widening line over such an element. A
// linear widening of a straight that long needs no walk and is taken. So is a
// transition whose tangent length (9e14) the walk that measures it does not
// reach, with the message of an element that does not chain. Before, the
// line was taken with an element of length 0 and placed nowhere.
TEST_F(WideWidening, AWidenedElementBeyondTheOffsetWalkIsRefusedWhereItEnters) {
  const std::string message = "正しいパラメータを入力して下さい。";
  const struct {
    const char* file;
    const char* message;
  } files[] = {
      {"sine-widening-over-a-straight-of-15.1-km-beyond-the-offset-walk.qxa", "正しいパラメータを入力して下さい。"},
      {"widened-sine-transition-of-tangent-length-9e14-beyond-the-offset-walk.qxa",
       "要素始終点の距離が直径より大きいか、パラメータの入力条件が間違っています。"},
      {"widened-cubic-transition-of-tangent-length-9e14-beyond-the-offset-walk.qxa",
       "要素始終点の距離が直径より大きいか、パラメータの入力条件が間違っています。"},
      // Walks that reach their frame parameters over a curve longer than
      // their reach: a cubic transition of tangent length 9e3 (47 km), and
      // the elements of a widening line 9e7 off that a second one widens.
      {"widened-cubic-transition-of-tangent-length-9e3-over-a-curve-of-47-km.qxa", "正しいパラメータを入力して下さい。"},
      {"widening-over-a-widening-line-whose-elements-run-9e7-off.qxa", "正しいパラメータを入力して下さい。"},
      // A spare calculation's clothoid of 75 m by its radii but 9e3 long by
      // its card: it runs back through its origin and round it.
      {"spare-calculation-widening-over-a-clothoid-whose-length-runs-it-beyond-the-series.qxa",
       "正しいパラメータを入力して下さい。"},
  };
  for (const auto& f : files) {
    EXPECT_EQ(READFILE((std::string(QX_TEST_DATA) + "/../fuzz/regressions/data_file/" + f.file).c_str()), -1)
        << f.file;
    EXPECT_EQ(shown(), std::vector<std::string>{f.message}) << f.file;
  }

  load("straight_of_15.1_km.qxa");
  const std::vector<std::string> before = storeCards();
  // From 2 to 5 over the whole straight, by change sections or change points.
  const auto bySection = [](int32_t kind) {
    const int32_t steps[] = {0}, elements[] = {1, 1}, one = 1;
    const double shifts[] = {0, 0}, widenings[] = {2, 5};
    return PUTLIND1("W1   ", "LONG ", steps, elements, shifts, widenings, &kind, &one);
  };
  const auto byPoints = [](int32_t kind) {
    const int32_t elements[] = {1, 1}, directions[] = {0, 1}, kinds[] = {1, kind}, two = 2;
    const double distances[] = {0, 0}, widenings[] = {2, 5};
    return PUTLIND("W1   ", "LONG ", elements, directions, distances, widenings, kinds, &two);
  };
  struct Case {
    const char* what;
    std::function<int32_t()> put;
    int32_t result;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"PUTLIND1 sine", [&] { return bySection(7); }, -1, {message}},
      {"PUTLIND1 quartic", [&] { return bySection(4); }, -1, {message}},
      {"PUTLIND sine", [&] { return byPoints(7); }, -1, {message}},
      {"PUTLIND1 linear", [&] { return bySection(1); }, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.put(), c.result);
    EXPECT_EQ(shown(), c.boxes);
    if (c.result != 0) {
      EXPECT_EQ(storeCards(), before);
    }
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
