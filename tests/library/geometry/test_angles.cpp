/*
 * Checks the angle helpers: reduction into one turn, the azimuth between two points, and
 * conversions between radians, separate degrees, minutes and seconds, and a packed decimal. In the
 * packed form the degrees stand before the point and minutes and seconds follow with two digits
 * each, so 35.1234 is 35 deg 12 min 34 sec. Expected values come from closed forms, and the
 * reduction is also compared with a plain loop. The last test loads the shared library and calls
 * two of the conversions by symbol name, with a pointer for each argument.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cmath>
#include <limits>

#include "geometry/angles.h"
#include "geometry/kernel_constants.h"

namespace {

using qx::geo::kPi;
constexpr double kTwoPi = qx::geo::kTwoPi, kDeg = qx::geo::kDegree;

// The normalisation as a loop of whole turns, for angles where it ends.
double turnByTurn(double a) {
  while (a < 0.0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}

TEST(Angles, NormalisationIntoOneTurn) {
  EXPECT_DOUBLE_EQ(qx::ANGNRM(-0.1), kTwoPi - 0.1);
  EXPECT_EQ(qx::ANGNRM(kTwoPi), 0.0);
  EXPECT_DOUBLE_EQ(qx::ANGNRM(7 * kPi), kPi);
  EXPECT_EQ(qx::ANGNRM(1.25), 1.25);
  EXPECT_EQ(qx::ANGNRM(-1e-20), 0.0);  // -1e-20 + 2 pi rounds to 2 pi, one turn more gives 0
  // Ordinary angles give exactly what adding and subtracting whole turns gives.
  for (double a = -200.0; a <= 200.0; a += 0.37) EXPECT_EQ(qx::ANGNRM(a), turnByTurn(a)) << a;
}

// The turn-by-turn loop never ends for an infinite angle, nor for a huge one
// where subtracting 2 pi no longer changes it; the normalisation must end
// with an angle of one turn for every input.
TEST(Angles, NormalisationEndsForEveryInput) {
  const double inf = std::numeric_limits<double>::infinity();
  // At 1e17 neighbouring doubles lie 16 apart, so subtracting 2 pi rounds back to the same number.
  // The negative denormal covers the other edge: adding 2 pi gives exactly 2 pi, which is outside
  // the half-open range.
  for (double a : {inf, -inf, std::nan(""), 1e30, -1e30, 1.2345678901234567e31, 1e17, -1e17, 1e300,
                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min(), 5000.0}) {
    const double n = qx::ANGNRM(a);
    // A NaN result would fail both comparisons, so the pair also proves that a number comes back.
    EXPECT_GE(n, 0.0) << a;
    EXPECT_LT(n, kTwoPi) << a;
  }
  EXPECT_EQ(qx::ANGNRM(inf), 0.0);
  EXPECT_EQ(qx::ANGNRM(std::nan("")), 0.0);
  // Far out the remainder of the whole turns.
  EXPECT_NEAR(qx::ANGNRM(1000 * kTwoPi + 1.0), 1.0, 1e-9);
}

// The results are not reduced to one turn: straight down gives 3 pi / 2, but down and to the left
// gives -3 pi / 4. Two coinciding points give the same value as straight down.
TEST(Angles, AzimuthBetweenTwoPoints) {
  struct Case {
    double x1, y1, x2, y2, expected;
  } cases[] = {
      {0, 0, 0, -1, 3 * kPi / 2}, {0, 0, -1, 0, kPi},       {0, 0, -1, -1, -3 * kPi / 4},
      {0, 0, 0, 0, 3 * kPi / 2},  {2, 3, 2, 9, kPi / 2},    {0, 0, 5, 0, 0.0},
      {1, 1, 2, 2, kPi / 4},      {0, 0, -1, 1e-300, 3 * kPi / 4 + kPi / 4},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(qx::AZIMTH(c.x1, c.y1, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
  }
}

TEST(Angles, PackedAngleToRadians) {
  EXPECT_EQ(qx::DMSRAD(0.0), 0.0);
  EXPECT_NEAR(qx::DMSRAD(35.1234), (35 + 12 / 60.0 + 34 / 3600.0) * kPi / 180, 1e-14);
  EXPECT_NEAR(qx::DMSRAD(-0.3), -0.5 * kDeg, 1e-15);
  // 35.12 is 35 deg 12 min, not 35 deg 11 min 59.99 sec.
  int32_t d, m;
  double s;
  qx::RADDMN(2, qx::DMSRAD(35.12), d, m, s);
  EXPECT_EQ(d, 35);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(s, 0.0);
}

// RADDMS rounds seconds to 0.1, so 36.04 becomes 36.0. The rounding must carry: 359 deg 59 min
// 59.96 sec becomes 60.0 sec, then a full minute, degree and turn, and ends as 0 0 0.0. Negative
// angles are first brought into one turn, -90 deg to 270.
TEST(Angles, DegreesMinutesSeconds) {
  struct Case {
    int decimals;  // -1: RADDMS
    double angle;
    int d, m;
    double s;
  } cases[] = {
      {-1, (359 + 59 / 60.0 + 59.96 / 3600) * kDeg, 0, 0, 0.0},  // rounds up to a whole turn
      {-1, -90 * kDeg, 270, 0, 0.0},
      {-1, (10 + 30 / 60.0 + 36.04 / 3600) * kDeg, 10, 30, 36.0},
      {2, 12.5 * kDeg, 12, 30, 0.0},
      {2, (123 + 45 / 60.0 + 6.789 / 3600) * kDeg, 123, 45, 6.79},
      {0, (1 + 1 / 60.0 + 1.6 / 3600) * kDeg, 1, 1, 2.0},
  };
  for (const Case& c : cases) {
    int32_t d, m;
    double s;
    if (c.decimals < 0) {
      qx::RADDMS(c.angle, d, m, s);
    } else {
      qx::RADDMN(c.decimals, c.angle, d, m, s);
    }
    EXPECT_EQ(d, c.d) << c.angle;
    EXPECT_EQ(m, c.m) << c.angle;
    EXPECT_DOUBLE_EQ(s, c.s) << c.angle;
  }
}

// Here every part carries the sign itself, and whole turns drop out: 400 deg packs as 40.0.
TEST(Angles, PackingDegreesMinutesSeconds) {
  struct Case {
    double d, m, s, expected;
  } cases[] = {
      {-12, -30, -15, -12.3015}, {400, 0, 0, 40.0}, {10, 30, 36, 10.3036},
      {0, 0, 0, 0.0},           {35, 12, 34.56, 35.12346},  // seconds to 0.1
  };
  for (const Case& c : cases) EXPECT_NEAR(qx::dmspack(c.d, c.m, c.s), c.expected, 1e-12) << c.d;
}

TEST(Angles, ConversionsOfThePackedForm) {
  struct Case {
    // The sign is a separate argument because zero degrees cannot hold one: -1, 0, 30 packs as
    // -0.3. Seconds are kept to 0.01, so 34.567 packs as 3457 in the last four digits, and 90
    // minutes carry over into 1 deg 30 min.
    int sign, d, m;
    double s, packed;
  } cases[] = {
      {1, 35, 12, 34.567, 35.123457}, {-1, 0, 30, 0.0, -0.3},   {1, 400, 0, 0.0, 40.0},
      {-1, 12, 30, 15.0, -12.3015},   {1, 12, 5, 3.25, 12.050325}, {1, 360, 0, 0.0, 0.0},
      {1, 370, 0, 0.0, 10.0},         {1, 0, 90, 0.0, 1.3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(qx::ANGTOQXANG(c.sign, c.d, c.m, c.s), c.packed, 1e-12) << c.d << " " << c.m << " " << c.s;
  }
  int32_t sign, d, m;
  double s;
  qx::QXANGTOANG(-35.123456, sign, d, m, s);
  EXPECT_EQ(sign, -1);
  EXPECT_EQ(d, 35);
  EXPECT_EQ(m, 12);
  EXPECT_DOUBLE_EQ(s, 34.56);
}

TEST(Angles, PackedFormRoundTrips) {
  for (int deg = 0; deg < 360; deg += 7) {
    for (int min = 0; min < 60; min += 11) {
      for (int hundredths = 0; hundredths < 6000; hundredths += 577) {
        for (int sign : {1, -1}) {
          const double sec = hundredths / 100.0;
          const double packed = qx::ANGTOQXANG(sign, deg, min, sec);
          int32_t s2, d2, m2;
          double sec2;
          qx::QXANGTOANG(packed, s2, d2, m2, sec2);
          if (deg == 0 && min == 0 && hundredths == 0) continue;  // no sign for 0
          EXPECT_EQ(s2, sign);
          EXPECT_EQ(d2, deg);
          EXPECT_EQ(m2, min);
          EXPECT_DOUBLE_EQ(sec2, sec) << deg << " " << min << " " << sec;
          // Exact equality is intended: unpacking and packing again must reproduce the same
          // double, so repeated conversions cannot drift.
          EXPECT_EQ(qx::ANGTOQXANG(s2, d2, m2, sec2), packed);
        }
      }
    }
  }
}

TEST(AngleExports, TheLibraryExportsBothConversionsByPointer) {
  void* lib = dlopen(QX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using ToPacked = double (*)(int32_t*, int32_t*, int32_t*, double*);
  using FromPacked = void (*)(double*, int32_t*, int32_t*, int32_t*, double*);
  // The cast is unchecked, so the pointer types above must match the exported signatures; a
  // mismatch would still compile and load.
  auto toPacked = reinterpret_cast<ToPacked>(dlsym(lib, "ANGTOQXANG"));
  auto fromPacked = reinterpret_cast<FromPacked>(dlsym(lib, "QXANGTOANG"));
  ASSERT_NE(toPacked, nullptr);
  ASSERT_NE(fromPacked, nullptr);
  int32_t sign = -1, d = 12, m = 30;
  double s = 15.0;
  double packed = toPacked(&sign, &d, &m, &s);
  EXPECT_NEAR(packed, -12.3015, 1e-12);
  // Reads as 123 deg 45 min 06.79 sec; the zero before the 6 keeps the seconds at two digits.
  packed = 123.450679;
  fromPacked(&packed, &sign, &d, &m, &s);
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(d, 123);
  EXPECT_EQ(m, 45);
  EXPECT_DOUBLE_EQ(s, 6.79);
  EXPECT_EQ(toPacked(nullptr, &d, &m, &s), 0.0);
  fromPacked(&packed, nullptr, &d, &m, &s);  // refused, nothing written
  dlclose(lib);
}

}  // namespace
