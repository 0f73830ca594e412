// An independent line from the export to the calculated points: the record
// is stored, recalculated by the engine and read back, and the points of the
// calculated line agree with an evaluation written here from the Fresnel
// integrals and the circle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "geometry/fresnel_reference.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/control_data.h"
#include "store/data_file.h"
#include "store/independent_lines.h"
#include "store/library_frame.h"
#include "store_fixture.h"
#include "support/listing.h"

namespace {

constexpr double kA = 150.0, kR = 300.0, kSpiral = 75.0, kArc = 50.0, kStraight = 100.0;
constexpr double kTotal = 2 * kStraight + 2 * kSpiral + kArc;
constexpr double kHalfPi = 1.5707963267948966;

struct Pose {
  double x, y, dir;
};

// straight 100, clothoid A 150 into R 300 (length A^2/R = 75), arc R 300 over
// 50, the clothoid back to a straight, straight 100; the first half from the
// clothoid's Fresnel integrals and the circle, the second half by the line's
// symmetry about the normal through the arc's midpoint.
Pose firstHalf(double s) {
  if (s <= kStraight) return {s, 0.0, 0.0};
  if (s <= kStraight + kSpiral) {
    const double u = s - kStraight;
    const fresnel::Point p = fresnel::clothoid(u, kA);
    return {kStraight + double(p.x), double(p.y), u * u / (2 * kA * kA)};
  }
  const Pose p1 = firstHalf(kStraight + kSpiral);
  const double cx = p1.x - kR * std::sin(p1.dir), cy = p1.y + kR * std::cos(p1.dir);
  const double t = p1.dir + (s - kStraight - kSpiral) / kR;
  return {cx + kR * std::sin(t), cy - kR * std::cos(t), t};
}

Pose reference(double s) {
  const double middle = kStraight + kSpiral + kArc / 2;
  if (s <= middle) return firstHalf(s);
  const Pose m = firstHalf(middle);
  const Pose p = firstHalf(kTotal - s);
  // Reflect across the normal at the middle (direction m.dir + pi/2), and
  // run the other way.
  const double alpha = m.dir + kHalfPi;
  const double ux = std::cos(alpha), uy = std::sin(alpha);
  const double dx = p.x - m.x, dy = p.y - m.y;
  const double along = dx * ux + dy * uy;
  return {m.x + 2 * along * ux - dx, m.y + 2 * along * uy - dy, 2 * alpha - p.dir + 2 * kHalfPi};
}

double wrap(double angle) { return std::remainder(angle, 4 * kHalfPi); }

class IndependentLineRun : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/small.qxa").c_str()), 0);
  }

  static std::unique_ptr<qx::LiniTpRecord> testLine() {
    auto r = std::make_unique<qx::LiniTpRecord>();
    std::memset(r.get(), 0, sizeof(qx::LiniTpRecord));
    std::memcpy(r->name, "MAIN ", 5);
    std::memset(r->baseName, ' ', 5);
    r->count = 6;
    r->given[0] = -1;  // start at (0, 0); every further point follows from its length
    const double values[5][4] = {{0, 0, 0, kStraight},
                                 {0, kR, kA, kSpiral},
                                 {kR, 0, 0, kArc},
                                 {kR, 0, kA, kSpiral},
                                 {0, 0, 0, kStraight}};
    for (int k = 0; k < 5; ++k) {
      r->radiusStart[k + 1] = values[k][0];
      r->radiusEnd[k + 1] = values[k][1];
      r->parameter[k + 1] = values[k][2];
      r->length[k + 1] = values[k][3];
    }
    return r;
  }

  static Pose point(double s) {
    int32_t element = 0, flag = -2;
    Pose p{};
    qx::LENXY(qx::LINNO(qx::nameWords("MAIN ")), element, s, p.x, p.y, p.dir, flag);
    EXPECT_EQ(flag, 0) << s;
    return p;
  }

  static void setAxes(int32_t coordinateSystem) {
    int32_t options[13] = {};
    char title[55], program[64];
    int32_t system = 0;
    ASSERT_EQ(GETCONT(options, &system, title, program), 0);
    ASSERT_EQ(PUTCONT(options, &coordinateSystem, title, program), 0);
  }
};

constexpr double kLengths[] = {0.0, 50.0, 100.0, 120.0, 175.0, 250.0, kTotal};

TEST_F(IndependentLineRun, StoredLineIsCalculatedAndReadBackUnchanged) {
  const auto line = testLine();
  ASSERT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(line.get())), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  auto back = std::make_unique<qx::LiniTpRecord>();
  std::memset(back.get(), 0, sizeof(qx::LiniTpRecord));
  std::memset(back->baseName, ' ', 5);
  ASSERT_EQ(GETLINITP("MAIN ", reinterpret_cast<char*>(back.get())), 0);
  EXPECT_EQ(std::memcmp(back.get(), line.get(), sizeof(qx::LiniTpRecord)), 0);

  for (double s : kLengths) {
    const Pose p = point(s), ref = reference(s);
    EXPECT_NEAR(p.x, ref.x, 1e-6) << s;
    EXPECT_NEAR(p.y, ref.y, 1e-6) << s;
    EXPECT_NEAR(wrap(p.dir - ref.dir), 0.0, 1e-8) << s;
    // The foot of the perpendicular from 5 m to the side lies at s again.
    int32_t element = 0, flag = -2;
    double length = 0, fx = 0, fy = 0, dir = 0;
    qx::PERLIN(qx::LINNO(qx::nameWords("MAIN ")), element, p.x - 5 * std::sin(p.dir), p.y + 5 * std::cos(p.dir),
               length, fx, fy, dir, flag);
    EXPECT_EQ(flag, 0) << s;
    EXPECT_NEAR(length, s, 1e-6) << s;
  }
}

TEST_F(IndependentLineRun, ResolvedLineGivesTheCalculatedEndPoints) {
  const auto line = testLine();
  ASSERT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(line.get())), 0);
  double x[7], y[7], rb[7], re[7], a[7], len[7];
  int32_t codes[7] = {-9, -9, -9, -9, -9, -9, -9}, n = 0;
  ASSERT_EQ(GETRESOLVEDIP("MAIN ", x, y, rb, re, a, len, codes, &n), 0);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(codes[0], -9);  // row 1 carries no code
  double s = 0.0;
  for (int row = 1; row < n; ++row) {
    s += line->length[row];
    const Pose ref = reference(s);
    EXPECT_NEAR(x[row], ref.x, 1e-6) << row;
    EXPECT_NEAR(y[row], ref.y, 1e-6) << row;
    EXPECT_EQ(rb[row], line->radiusStart[row]);
    EXPECT_EQ(re[row], line->radiusEnd[row]);
    EXPECT_NEAR(len[row], line->length[row], 1e-9);
    EXPECT_EQ(codes[row], 0);
  }
  EXPECT_EQ(GETRESOLVEDIP("NONE ", x, y, rb, re, a, len, codes, &n), -1);
}

// A line written by hand may give its start direction in columns 41-50 of
// its "LINI " card (60 degrees here); its element of 40 m then runs from
// (80, -17.320508) that way, not along the axis. The record has no field for
// the direction: storing the line back through it keeps the card's.
TEST_F(IndependentLineRun, AStartDirectionOfTheCardIsKeptWhenTheLineIsStoredBack) {
  const std::string file = testing::TempDir() + "/start_direction_" + std::to_string(getpid()) + ".qxa";
  {
    std::ofstream out(file, std::ios::binary);
    out << "CONT\r\nLINI R1   80.            -17.320508076  1.04719755\r\n"
        << "LINI1" << std::string(65, ' ') << "40.\r\n";
  }
  ASSERT_EQ(READFILE(file.c_str()), 0);
  std::remove(file.c_str());
  struct End {
    double x, y;
  };
  const auto endOfLine = [] {
    double x[2], y[2], rb[2], re[2], a[2], len[2];
    int32_t codes[2] = {}, n = 0;
    EXPECT_EQ(GETRESOLVEDIP("R1   ", x, y, rb, re, a, len, codes, &n), 0);
    EXPECT_EQ(n, 2);
    return End{x[1], y[1]};
  };
  const End before = endOfLine();
  // Columns 41-50 of the line's first card.
  const auto startDirectionColumns = [] {
    const std::vector<std::string> cards = storeCards();
    return cards.size() >= 2 && cards[1].size() > 40 ? cards[1].substr(40) : std::string();
  };
  // Along the axis the end would be (120, -17.320508).
  EXPECT_GT(std::hypot(before.x - 120.0, before.y + 17.320508076), 1.0);

  auto record = std::make_unique<qx::LiniTpRecord>();
  std::memset(record.get(), 0, sizeof(qx::LiniTpRecord));
  ASSERT_EQ(GETLINITP("R1   ", reinterpret_cast<char*>(record.get())), 0);
  ASSERT_EQ(PUTLINITP("R1   ", reinterpret_cast<const char*>(record.get())), 0);
  EXPECT_EQ(startDirectionColumns(), "1.04719755");
  const End unchanged = endOfLine();
  EXPECT_NEAR(unchanged.x, before.x, 1e-9);
  EXPECT_NEAR(unchanged.y, before.y, 1e-9);

  // A changed length keeps the direction too: 50 m the same way.
  record->length[1] = 50.0;
  ASSERT_EQ(PUTLINITP("R1   ", reinterpret_cast<const char*>(record.get())), 0);
  const End longer = endOfLine();
  EXPECT_NEAR(longer.x - 80.0, (before.x - 80.0) * 1.25, 1e-6);
  EXPECT_NEAR(longer.y + 17.320508076, (before.y + 17.320508076) * 1.25, 1e-6);
  EXPECT_EQ(startDirectionColumns(), "1.04719755");
}

TEST_F(IndependentLineRun, SurveyAxesGiveTheMirroredPoints) {
  const auto line = testLine();
  ASSERT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(line.get())), 0);
  setAxes(0);
  for (double s : kLengths) {
    const Pose p = point(s), ref = reference(s);
    EXPECT_NEAR(p.x, ref.x, 1e-6) << s;
    EXPECT_NEAR(p.y, -ref.y, 1e-6) << s;
    EXPECT_NEAR(wrap(p.dir + ref.dir), 0.0, 1e-8) << s;
  }
  // The resolved line carries the radii with the signs of the cards.
  double x[7], y[7], rb[7], re[7], a[7], len[7];
  int32_t codes[7] = {}, n = 0;
  ASSERT_EQ(GETRESOLVEDIP("MAIN ", x, y, rb, re, a, len, codes, &n), 0);
  EXPECT_EQ(re[2], kR);
  EXPECT_EQ(rb[3], kR);
  EXPECT_NEAR(y[3], -reference(kStraight + kSpiral + kArc).y, 1e-6);
}

// A cubic or sine transition needs a change of curvature: with equal radii
// (both straights included) the card gets the input error for a bad parameter
// and the line is not stored, whichever of the four kinds it is written as.
TEST_F(IndependentLineRun, FlatTransitionsAreRefused) {
  const char* kinds[] = {"", "", "CUB", "CUBTL", "SIN", "SINTL"};
  const double radii[] = {300.0, 0.0};
  for (int32_t kind = 2; kind <= 5; ++kind) {
    for (double radius : radii) {
      auto line = testLine();
      line->radiusStart[2] = line->radiusEnd[2] = radius;
      line->transition[2] = kind;
      boxes_.clear();
      EXPECT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(line.get())), -1)
          << kinds[kind] << " R " << radius;
      EXPECT_EQ(qx::LINNO(qx::nameWords("MAIN ")), 0) << kinds[kind] << " R " << radius;
      bool refused = false;
      for (const auto& box : boxes_.shown()) refused = refused || box.utf8().find("正しいパラメータ") != std::string::npos;
      EXPECT_TRUE(refused) << kinds[kind] << " R " << radius;
    }
  }
}

// Given end points that disagree with a transition's radii and parameter:
// the listing names the element in three columns, for a cubic or sine
// transition as for a clothoid.
TEST_F(IndependentLineRun, MismatchedEndPointsNameTheElement) {
  struct Case {
    int32_t transition;
    const char* line;
  } cases[] = {
      {0, "*** エラー ***  番号  1 のクロソイド要素の座標は不正確です  "},
      {3, "*** エラー ***  番号  1 の要素の座標は不正確です  "},
      {5, "*** エラー ***  番号  1 の要素の座標は不正確です  "},
  };
  for (const Case& c : cases) {
    auto line = testLine();
    line->count = 2;
    line->given[1] = -1;  // 100 m away: a chord of some 75 m is asked for
    line->x[1] = 100.0;
    line->y[1] = 0.0;
    line->radiusStart[1] = 0.0;
    line->radiusEnd[1] = kR;
    line->parameter[1] = c.transition == 0 ? kA : kSpiral;
    line->length[1] = 0.0;
    line->transition[1] = c.transition;
    EXPECT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(line.get())), -1) << c.transition;
    bool listed = false;
    for (const std::string& text : qxtest::listingLines()) listed = listed || text.find(c.line) != std::string::npos;
    EXPECT_TRUE(listed) << c.line;
  }
}

// A "CLT" element is evaluated by the power series of the Fresnel integrals,
// its tangent too: cos t and sin t as their series up to t^14 and t^15. From a
// straight to R 50 with A 100 the tangent turns by t = 2 rad, where the
// series lies 3e-9 rad from the exact angle; the stored directions follow the
// series.
TEST_F(IndependentLineRun, IntegratedClothoidTurnsByItsSeries) {
  auto line = testLine();
  line->count = 2;
  line->radiusStart[1] = 0.0;
  line->radiusEnd[1] = 50.0;
  line->parameter[1] = 100.0;
  line->length[1] = 200.0;
  line->transition[1] = 1;  // CLT
  ASSERT_EQ(PUTLINITP("MAIN ", reinterpret_cast<const char*>(line.get())), 0);
  const double t = 2.0;
  const fresnel::Tangent tangent = fresnel::truncatedTangent(t);
  const double series = std::atan2(tangent.sine, tangent.cosine);
  ASSERT_GT(std::fabs(series - t), 2e-9);
  const qx::ElementTable& et = qx::areas().kernel.elements;
  const int32_t l = qx::LINNO(qx::nameWords("MAIN "));
  ASSERT_EQ(qx::areas().kernel.lines.elementCount(l), 1);
  EXPECT_NEAR(et.endAngle(1, l) - et.startAngle(1, l), series, 1e-12);
}

}  // namespace
