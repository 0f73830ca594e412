// Lines by the IP method and placed lines end to end through the exports, as
// the GUI reaches them: the rows are put, recalculated and read back, and the
// resolved line is compared with the worked example (Fresnel integrals of the
// clothoid A 150 into R 300 at an IP turning by 30 degrees: tangent length
// 118.074453483).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export_records.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

using qxtest::name5;

constexpr int32_t kMaxen = 100;

// The rows of GETLIIP and PUTLIIP with buffers of the GUI's size.
struct IpArgs {
  std::string names = std::string(1000, ' ');
  std::vector<double> x = std::vector<double>(kMaxen), y = x, radius = x, parameter1 = x, parameter2 = x, angles = x;
  std::vector<int32_t> codes = std::vector<int32_t>(kMaxen);
  int32_t count = 0;

  void row(int32_t i, const std::string& name, double px, double py, int32_t code = 0, double R = 0, double a1 = 0,
           double a2 = 0, double angle = 0) {
    const std::size_t r = std::size_t(i - 1);
    names.replace(5 * r, 5, name5(name));
    x[r] = px, y[r] = py, codes[r] = code, radius[r] = R, parameter1[r] = a1, parameter2[r] = a2, angles[r] = angle;
    count = std::max(count, i);
  }
  int32_t put(const std::string& name) {
    return PUTLIIP(name5(name).c_str(), names.data(), x.data(), y.data(), codes.data(), radius.data(),
                   parameter1.data(), parameter2.data(), angles.data(), &count);
  }
  int32_t get(const std::string& name) {
    return GETLIIP(name5(name).c_str(), names.data(), x.data(), y.data(), codes.data(), radius.data(),
                   parameter1.data(), parameter2.data(), angles.data(), &count);
  }
};

// The resolved line: points, radii, parameters, lengths and codes.
struct Resolved {
  std::vector<double> x = std::vector<double>(kMaxen + 1), y = x, rb = x, re = x, a = x, len = x;
  std::vector<int32_t> codes = std::vector<int32_t>(kMaxen + 1, -9);
  int32_t n = 0;
  int32_t get(const std::string& name) {
    return GETRESOLVEDIP(name5(name).c_str(), x.data(), y.data(), rb.data(), re.data(), a.data(), len.data(),
                         codes.data(), &n);
  }
};

IpArgs example(double thirdY = 100.0) {
  IpArgs ip;
  ip.row(1, "IP1", 0, 0);
  ip.row(2, "IP2", 200, 0, 2, 300, 150, 150);
  ip.row(3, "IP3", 373.205080757, thirdY);
  return ip;
}

class IpLinesThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore({"CONT", "TITL     1", "END"});
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

TEST_F(IpLinesThroughExports, WorkedExampleIsStoredResolvedAndReadBack) {
  IpArgs ip = example();
  ASSERT_EQ(ip.put("IPL"), 0);
  EXPECT_EQ(GETSTATUS(), 1);

  IpArgs back;
  ASSERT_EQ(back.get("IPL"), 0);
  ASSERT_EQ(back.count, 3);
  EXPECT_EQ(back.names.substr(0, 15), "IP1  IP2  IP3  ");
  EXPECT_EQ(back.codes[1], 2);
  EXPECT_EQ(back.radius[1], 300.0);
  EXPECT_EQ(back.parameter1[1], 150.0);
  EXPECT_EQ(back.parameter2[1], 150.0);
  EXPECT_NEAR(back.x[2], 373.205080757, 1e-9);

  Resolved r;
  ASSERT_EQ(r.get("IPL"), 0);
  ASSERT_EQ(r.n, 6);
  const double points[6][2] = {{0, 0},
                               {81.925546517, 0},
                               {156.808443758, 3.121514010},
                               {235.844227930, 24.299088552},
                               {302.255476254, 59.037226742},
                               {373.205080757, 100}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(r.x[k], points[k][0], 1e-6) << k;
    EXPECT_NEAR(r.y[k], points[k][1], 1e-6) << k;
  }
  const double rb[] = {0, 0, 0, 300, 300, 0}, re[] = {0, 0, 300, 300, 0, 0}, a[] = {0, 0, 150, 0, 150, 0};
  const double len[] = {0, 81.925546517, 75, 82.079632679, 75, 81.925546517};
  for (int k = 1; k < 6; ++k) {
    EXPECT_NEAR(r.rb[k], rb[k], 1e-9) << k;
    EXPECT_NEAR(r.re[k], re[k], 1e-9) << k;
    EXPECT_NEAR(r.a[k], a[k], 1e-9) << k;
    EXPECT_NEAR(r.len[k], len[k], 1e-6) << k;
    EXPECT_EQ(r.codes[k], 0) << k;
  }
  EXPECT_EQ(r.codes[0], -9);

  std::vector<double> lengths(kMaxen, -1.0);
  int32_t n = 0;
  ASSERT_EQ(GETRESOLVEDLINE1("IPL  ", lengths.data(), &n), 0);
  ASSERT_EQ(n, 5);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(lengths[std::size_t(k)], len[k + 1], 1e-6) << k;
  EXPECT_EQ(lengths[5], -1.0);
  EXPECT_EQ(GETRESOLVEDLINE1("NONE ", lengths.data(), &n), -1);
}

TEST_F(IpLinesThroughExports, TurnToTheOtherSideMirrorsTheRows) {
  IpArgs ip = example(-100.0);
  ASSERT_EQ(ip.put("IPL"), 0);
  Resolved r;
  ASSERT_EQ(r.get("IPL"), 0);
  ASSERT_EQ(r.n, 6);
  EXPECT_NEAR(r.y[3], -24.299088552, 1e-6);
  EXPECT_NEAR(r.re[2], -300.0, 1e-9);
  EXPECT_NEAR(r.rb[3], -300.0, 1e-9);
  EXPECT_NEAR(r.re[3], -300.0, 1e-9);
  EXPECT_NEAR(r.rb[4], -300.0, 1e-9);
}

TEST_F(IpLinesThroughExports, CircleThatDoesNotFitIsRefused) {
  IpArgs ip = example();
  ASSERT_EQ(ip.put("IPL"), 0);
  const std::vector<std::string> before = storeCards();
  IpArgs tight = example();
  // The third IP at 200 from the second in direction 10 degrees: the two
  // clothoids turn by 0.25 rad, more than the 10 degrees of the IP.
  tight.row(3, "IP3", 396.961550602, 34.729635533);
  boxes_.clear();
  EXPECT_EQ(tight.put("IPL"), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown()[0].utf8(), "円要素を挿入できません。不足長 :  -22.640122");
  EXPECT_EQ(storeCards(), before);
  IpArgs back;
  ASSERT_EQ(back.get("IPL"), 0);
  EXPECT_NEAR(back.y[2], 100.0, 1e-9);
}

// Clothoids whose spiral angles pass the IP's turn leave no circle, however
// far they wind: at a turn of 90 degrees with R 50, each clothoid of A turns
// by A^2 / (2 R^2), and the message gives the missing arc length (the turn
// left for the circle, negative, times R). Before, a clothoid's turn was
// taken from the directions of its two tangents, which lose every whole
// turn: A 150 (4.5 rad each) and A 1e7 (2e10 rad) were accepted, the line
// of A 1e7 starting 17,724 km away, and A 1e14 was refused with -83.791369.
TEST_F(IpLinesThroughExports, ClothoidsThatPassTheTurnAreRefusedWithTheirShortage) {
  const struct {
    double A;
    double thirdY;  // 100 a turn to the left, -100 to the right
    const char* message;
  } cases[] = {
      {150.0, 100.0, "円要素を挿入できません。不足長 : -371.460184"},
      {150.0, -100.0, "円要素を挿入できません。不足長 : -371.460184"},
      {1e7, 100.0, "円要素を挿入できません。不足長 :-0.20000E+013"},
      {1e14, 100.0, "円要素を挿入できません。不足長 :-0.20000E+027"},
      {1e14, -100.0, "円要素を挿入できません。不足長 :-0.20000E+027"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.A) + " to " + std::to_string(c.thirdY));
    IpArgs turn;
    turn.row(1, "IP1", 0, 0);
    turn.row(2, "IP2", 100, 0);
    turn.row(3, "IP3", 100, c.thirdY);
    ASSERT_EQ(turn.put("IPL"), 0);
    const std::vector<std::string> before = storeCards();
    IpArgs ip = turn;
    ip.row(2, "IP2", 100, 0, 2, 50, c.A, c.A);
    boxes_.clear();
    EXPECT_EQ(ip.put("IPL"), -1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(storeCards(), before);
    // A clothoid pair that leaves the circle some of the turn is taken.
    IpArgs fits = turn;
    fits.row(2, "IP2", 100, 0, 2, 50, 40, 40);
    boxes_.clear();
    EXPECT_EQ(fits.put("IPL"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
  }
}

// Curves that no walk along them gives, met in a data file or put by the IP
// form: refused with the parameter error of their card before anything is
// walked, the data set left as it was.
TEST_F(IpLinesThroughExports, CurvesThatTheWalkCannotGiveAreRefusedWithTheirCardsError) {
  ASSERT_EQ(example().put("IPL"), 0);
  struct Case {
    const char* what;
    std::function<int32_t()> change;
  } cases[] = {
      // Integrated clothoids ("CLT", code 102 with symmetric parameters) A
      // 1000 into R 100 turn 50 rad: the walk integrated the clothoid at
      // every one of its 100 000 steps (seconds; A 10 000 never ended).
      {"a data file with that curve at an IP",
       [] { return READFILE(QX_TEST_DATA "/ip_integrated_clothoid_beyond_the_series.qxa"); }},
      {"the IP form putting that curve",
       [] {
         IpArgs ip = example();
         ip.row(2, "IP2", 200, 0, 102, 100, 1000, 1000);
         return ip.put("IPL");
       }},
      // Sine transitions of a curve length that no tangent length meets: the
      // widening lines over them were built, by seconds of walks, before
      // the file was refused.
      {"a data file with widening lines over a sine transition of no such length",
       [] { return READFILE(QX_TEST_DATA "/widening_over_a_sine_of_no_such_length.qxa"); }},
      // Element cards of one line on both sides of another card: the line
      // keeps no element once one was refused, so the second group does not
      // chain the refused rows and walk them (92 s for this clothoid of
      // 14 963 m; 8 s for the sine under widening lines).
      {"a data file with element cards after a cross card, an integrated clothoid beyond the series before it",
       [] { return READFILE(QX_TEST_DATA "/element_cards_on_both_sides_of_a_cross_card.qxa"); }},
      {"a data file with widening lines over a sine transition of no such length, a cross card among its line's "
       "element cards",
       [] { return READFILE(QX_TEST_DATA "/widening_over_a_sine_of_no_such_length_cross_card_among_its_elements.qxa"); }},
      // An integrated clothoid without its parameter, then a point given by
      // a control byte alone and a field that holds no number: the line was
      // built with a parameter of 1 in place of the missing one, its last
      // straight from far off, and the widening lines over it walked that
      // clothoid for seconds before the file was refused.
      {"a data file with widening lines over an integrated clothoid without its parameter",
       [] { return READFILE(QX_TEST_DATA "/widening_over_an_integrated_clothoid_without_its_parameter.qxa"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = storeCards();
    boxes_.clear();
    // Refused in milliseconds, as every refused element (a second leaves
    // room for a busy machine).
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.change(), -1);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown()[0].utf8(), "正しいパラメータを入力して下さい。");
    EXPECT_EQ(storeCards(), before);
    IpArgs back;
    ASSERT_EQ(back.get("IPL"), 0);
    EXPECT_EQ(back.codes[1], 2);
    EXPECT_EQ(back.radius[1], 300.0);
    EXPECT_EQ(back.parameter1[1], 150.0);
  }
}

TEST_F(IpLinesThroughExports, MoreRowsThanTheArraysHoldAreRefused) {
  IpArgs ip;
  for (int32_t i = 1; i <= kMaxen; ++i) ip.row(i, "P", 10.0 * i, 0);
  ASSERT_EQ(ip.put("IPL"), 0);
  const std::vector<std::string> before = storeCards();
  ip.count = kMaxen + 1;
  EXPECT_EQ(ip.put("IPL"), -1);
  EXPECT_EQ(storeCards(), before);
  // An item of more rows (from a data file) is not handed out.
  std::vector<std::string> cards = storeCards();
  auto end = std::find(cards.begin(), cards.end(), "END");
  cards.insert(end, "LIIP1P    1010.          0.");
  loadStore(cards);
  boxes_.clear();
  IpArgs back;
  EXPECT_EQ(back.get("IPL"), -1);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"要素が多すぎます。"});
}

// An IP beyond the reach of a line card's points (1e15), or a curve that
// puts the line beyond it, is refused where it enters, by PUTLIIP and by the
// data file's cards, with the line cards' message, and never reaches the plan
// plot (before, an IP at 1e200 plotted as asterisks, one at 1e99 failed the
// plot and one beyond any double was read as 0 and drawn at the origin; a
// radius of 1e99 moved the curve's ends 2.7e98 away and failed the plot).
TEST_F(IpLinesThroughExports, IpsAndCurvesBeyondReachAreRefusedWhereTheyEnter) {
  // The worked example with its second row (and its third IP) changed.
  auto changed = [](double x, double y, int32_t code, double R, double A, double thirdX = 373.205080757,
                    double thirdY = 100.0) {
    IpArgs ip = example();
    ip.row(2, "IP2", x, y, code, R, A, A);
    ip.row(3, "IP3", thirdX, thirdY);
    return ip;
  };
  const struct {
    const char* what;
    IpArgs put;          // the rows PUTLIIP is given, when fileIp2 is empty
    const char* fileIp2;  // else the cards of the data file's second IP
  } cases[] = {
      {"PUTLIIP at 1e200", changed(1e200, 0.0, 2, 300, 150), ""},
      {"PUTLIIP at -1e99", changed(200.0, -1e99, 2, 300, 150), ""},
      {"PUTLIIP at 1e15", changed(1e15, 0.0, 2, 300, 150), ""},
      {"a data file at 1E200", {}, "LIIP1IP2  1E200          0.\r\n"},
      {"a data file beyond any double", {}, "LIIP1IP2  1.E+3000       0.\r\n"},
      // A curve's ends lie a tangent length R tan(IA / 2) from its IP.
      {"PUTLIIP with a radius of 1e99", changed(200.0, 0.0, 1, 1e99, 0), ""},
      {"PUTLIIP with a radius of 1e15", changed(200.0, 0.0, 1, 1e15, 0), ""},
      {"PUTLIIP with clothoids of A 1e20", changed(200.0, 0.0, 2, 300, 1e20), ""},
      // A radius of 1e10 at a turn short of half a circle by 1e-6 / 200 rad:
      // a tangent length of 4e18.
      {"PUTLIIP with a radius of 1e10 at a turn of almost half a circle", changed(200.0, 0.0, 1, 1e10, 0, 0.0, 1e-6),
       ""},
      {"a data file with a radius of 1.E+99", {}, "LIIP1IP2  200.           0.\r\nLIIP2     1.E+99\r\n"},
      {"a data file with a compound curve's second radius of 1.E+99", {},
       "LIIP1IP2  200.           0.\r\nLIIP2     300.           150.           150.\r\n"
       "LIIP3     1.E+99         150.           10.\r\n"},
  };
  const std::string folder = std::getenv("TMPDIR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadStore({"CONT", "TITL     1", "END"});
    ASSERT_EQ(example().put("IPL"), 0);
    const std::vector<std::string> before = storeCards();
    boxes_.clear();
    if (*c.fileIp2 == '\0') {
      IpArgs far = c.put;
      EXPECT_EQ(far.put("IPL"), -1);
      EXPECT_EQ(storeCards(), before);
    } else {
      const std::string file = folder + "/far_ip.qxa";
      qxtest::writeBytes(file, "CONT\r\nTITL     1\r\nLIIP FAR\r\nLIIP1IP1  0.             0.\r\n" +
                                   std::string(c.fileIp2) + "LIIP1IP3  100.           100.\r\nEND\r\n");
      EXPECT_EQ(READFILE(file.c_str()), -1);
    }
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().front().utf8(), "正しいパラメータを入力して下さい。");
    // The plan plot draws no line of the IPs refused.
    const std::string plotFile = folder + "/far_ip.lip";
    int32_t sign = 0, switches = 3 | 0x20;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    ASSERT_EQ(WRITEFILELIP(plotFile.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
    const std::string plot = qxtest::fileBytes(plotFile);
    EXPECT_EQ(plot.find('*'), std::string::npos);
    EXPECT_EQ(plot.find("\"FAR  \""), std::string::npos);
    EXPECT_LE(xmax, 373.3);
  }
}

TEST_F(IpLinesThroughExports, DeleteRemovesTheLine) {
  IpArgs ip = example();
  ASSERT_EQ(ip.put("IPL"), 0);
  EXPECT_EQ(DELLIIP("IPL  "), 0);
  IpArgs back;
  EXPECT_EQ(back.get("IPL"), -1);
  Resolved r;
  EXPECT_EQ(r.get("IPL"), -1);
}

// A straight P from (0, 0) to (100, 0) placed by its LINIC card.
class PlacedLines : public IpLinesThroughExports {
 protected:
  static std::unique_ptr<LiniTpRecord> straightP() {
    auto r = std::make_unique<LiniTpRecord>();
    std::memset(r.get(), 0, sizeof(LiniTpRecord));
    std::memcpy(r->name, "P    ", 5);
    std::memset(r->baseName, ' ', 5);
    r->count = 2;
    r->given[0] = r->given[1] = -1;
    r->x[1] = 100.0;
    r->element = 1;
    return r;
  }
  static void expectPlaced(double x0, double y0, double x1, double y1) {
    std::vector<double> x(kMaxen + 1), y = x, rb = x, re = x, a = x, len = x;
    int32_t n = 0;
    ASSERT_EQ(GETLINI("P    ", x.data(), y.data(), rb.data(), re.data(), a.data(), len.data(), &n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(x[0], x0, 1e-6);
    EXPECT_NEAR(y[0], y0, 1e-6);
    EXPECT_NEAR(x[1], x1, 1e-6);
    EXPECT_NEAR(y[1], y1, 1e-6);
  }
  static std::string related() {
    std::string names(5 * (100 + 300), '#');
    EXPECT_EQ(GETRELLINE("P    ", names.data()), 0);
    return names.substr(0, 5);
  }
};

TEST_F(PlacedLines, ByCoordinatesByALinePointAndByAStation) {
  qxtest::putStraight("MAIN ", 0, 0, 300, 0);
  auto p = straightP();
  p->method = 1;
  p->value1 = 1000, p->value2 = 500, p->degrees = 45;
  ASSERT_EQ(PUTLINITP("P    ", reinterpret_cast<const char*>(p.get())), 0);
  expectPlaced(1000, 500, 1070.710678119, 570.710678119);
  EXPECT_EQ(related(), "     ");

  p->method = 2;
  std::memcpy(p->baseName, "MAIN ", 5);
  p->number = 1, p->value1 = 50, p->value2 = 0, p->degrees = 90;
  ASSERT_EQ(PUTLINITP("P    ", reinterpret_cast<const char*>(p.get())), 0);
  expectPlaced(50, 0, 50, 100);
  EXPECT_EQ(related(), "MAIN ");

  // A station line of MAIN, interval 100 from its start; station 0 + 50.
  std::vector<std::string> cards = storeCards();
  const auto placed = std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("LINI P", 0) == 0; });
  cards.insert(placed, "STAL MAIN    0    0        0.  100");
  loadStore(cards);
  p->method = 3, p->number = 0;
  ASSERT_EQ(PUTLINITP("P    ", reinterpret_cast<const char*>(p.get())), 0);
  expectPlaced(50, 0, 50, 100);
  EXPECT_EQ(related(), "     ");
}

}  // namespace
