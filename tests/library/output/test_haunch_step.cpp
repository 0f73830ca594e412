// The haunch step on the haunch road: the haunch thickness (R6) and girder
// top (R7) of every haunched line at every cross, the haunch flags, the
// sidewalk slab of HANC1 and the haunch from reference lines of HANC4.
#include <array>

#include "haunch_fixture.h"
#include "qx420.h"
#include "store/data_areas.h"

namespace {

using qxtest::roadHeight;

constexpr std::array<double, 5> kCrossX = {400.0, 440.0, 480.0, 520.0, 560.0};
constexpr std::array<double, 5> kLineY = {3.5, 1.75, 0.0, -1.75, -3.5};  // LL, G1, CL, G2, RR
constexpr double kSlab = 0.300;

class HaunchStep : public qxtest::HaunchRoad {
 protected:
  static double underside(int32_t line, int32_t k) { return roadHeight(kCrossX[k - 1], kLineY[line - 1]) - kSlab; }
  // The girder top of G1 by its change points P20, P24, P28 (thicknesses
  // 0.100, 0.150, 0.100) with the parabola of 0.020 over P20-P24.
  static double g1Top(int32_t k) {
    const double x = kCrossX[k - 1];
    const double top20 = underside(2, 1) - 0.100, top24 = underside(2, 3) - 0.150, top28 = underside(2, 5) - 0.100;
    if (x <= 480.0) {
      const double half = 40.0, mid = 440.0;
      return top20 + (top24 - top20) * (x - 400.0) / 80.0 + 0.020 - (x - mid) * (x - mid) * 0.020 / (half * half);
    }
    return top24 + (top28 - top24) * (x - 480.0) / 80.0;
  }
};

TEST_F(HaunchStep, HaunchAndGirderTopOfEveryLine) {
  loadRoad();
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::array<double, 5> g2 = {0.100, 0.120, 0.140, 0.120, 0.100};
  for (int32_t k = 1; k <= kCrosses; ++k) {
    SCOPED_TRACE(k);
    for (int32_t line : {1, 3, 5}) {
      const qx::ResultRecord r = record(line, k);
      EXPECT_NEAR(r.haunch, 0.080, 1e-9) << line;
      EXPECT_NEAR(r.girderTop, underside(line, k) - 0.080, 1e-6) << line;
    }
    const qx::ResultRecord g1 = record(2, k);
    EXPECT_NEAR(g1.girderTop, g1Top(k), 1e-6);
    EXPECT_NEAR(g1.haunch, underside(2, k) - g1Top(k), 1e-6);
    const qx::ResultRecord row = record(4, k);
    EXPECT_NEAR(row.haunch, g2[std::size_t(k - 1)], 1e-7);
    EXPECT_NEAR(row.girderTop, underside(4, k) - g2[std::size_t(k - 1)], 1e-6);
    // The result stage fills the other fields and keeps these.
    EXPECT_NEAR(row.height, roadHeight(kCrossX[k - 1], -1.75), 1e-6);
  }
  // The worked values of the list.
  EXPECT_NEAR(record(2, 2).haunch, 0.2450, 5e-5);
  EXPECT_NEAR(record(2, 2).girderTop, 47.7601, 5e-5);
  EXPECT_NEAR(record(2, 4).haunch, 0.2650, 5e-5);
  const qx::Haunch& h = qx::areas().engine.haunch;
  EXPECT_EQ(h.haunchFlag, 1);
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(h.lineFlag(i), 1) << i;
  for (int32_t k = 1; k <= kCrosses; ++k) EXPECT_EQ(h.crossFlag(k), 1) << k;
  EXPECT_EQ(h.lineFlag(6), 0);
}

TEST_F(HaunchStep, SidewalkSlabUnderARaisedPart) {
  // SL lies 2 m beyond LL, on the curb piece of rise 0.20 and 2 %.
  const double plain = roadHeight(480.0, 5.5) - kSlab - 0.080;
  const double raised = roadHeight(480.0, 3.5) + 2.0 * 0.02 + 0.20 - 0.35 - 0.080;
  loadRoad({{"LPRT LL   G1   CL   G2   RR", "LPRT LL   G1   CL   G2   RR   SL"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  qx::ResultRecord r;
  ASSERT_TRUE(qx::readResultRecord(5 * kCrosses + 3, r));
  EXPECT_NEAR(r.girderTop, plain, 1e-6);
  EXPECT_NEAR(r.girderTop, 48.0026, 5e-5);

  loadRoad({{"LPRT LL   G1   CL   G2   RR", "LPRT LL   G1   CL   G2   RR   SL"},
            {"HANC      0.300", "HANC      0.300\r\nHANC1LL             0.20       2.0      0.50      0.35"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  ASSERT_TRUE(qx::readResultRecord(5 * kCrosses + 3, r));
  EXPECT_NEAR(r.girderTop, raised, 1e-6);
  EXPECT_NEAR(r.girderTop, 48.2326, 5e-5);
  // LL itself and the lines inside keep the carriageway slab.
  EXPECT_NEAR(record(1, 3).girderTop, underside(1, 3) - 0.080, 1e-6);

  // With S45 (1 m beyond LL) as the part's second line the slab rises only
  // up to it.
  loadRoad({{"LPRT LL   G1   CL   G2   RR",
             "LINI S45  0.             4.5\r\nLINI1                                   0.0       0.0       0.0       1200."
             "\r\nLPRT LL   G1   CL   G2   RR   SL"},
            {"HANC      0.300", "HANC      0.300\r\nHANC1LL   S45       0.20       2.0      0.50      0.35"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  ASSERT_TRUE(qx::readResultRecord(5 * kCrosses + 3, r));
  EXPECT_NEAR(r.girderTop, roadHeight(480.0, 3.5) + 1.0 * 0.02 + 0.20 - 0.35 - 0.080, 1e-6);
}

// The curb piece of SL measured along the normal of SK, a line at 30
// degrees: its edge point on LL lies 2 / tan 60 further along, 4 / sqrt 3
// away. The height keeps that; the sidewalk slab comes from a second run
// with the piece measured along CL's normal, as for the square piece above.
TEST_F(HaunchStep, ACurbPieceMeasuredAlongAnotherLineTakesTheUndersideOfTheMembersLine) {
  const double raised = roadHeight(480.0, 3.5) + 2.0 * 0.02 + 0.20 - 0.35 - 0.080;
  const double skewed = roadHeight(480.0 + 2.0 / std::sqrt(3.0), 3.5) + 0.20 + 0.02 * 4.0 / std::sqrt(3.0);
  const std::string sk = "LINI SK   380.           -57.735026919  0.52359878\r\n"
                         "LINI1                                                                 250.\r\n";
  loadRoad({{"LINI S0   0.             -20.", sk + "LINI S0   0.             -20."},
            {"LPRT LL   G1   CL   G2   RR", "LPRT LL   G1   CL   G2   RR   SL"},
            {"CGRDLSL         0.20       2.0", "CGRDLSL         0.20       2.0SK"},
            {"HANC      0.300", "HANC      0.300\r\nHANC1LL             0.20       2.0      0.50      0.35"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  qx::ResultRecord r;
  ASSERT_TRUE(qx::readResultRecord(5 * kCrosses + 3, r));
  EXPECT_NEAR(r.height, skewed, 1e-6);
  EXPECT_NEAR(r.girderTop, raised, 1e-6);
}

TEST_F(HaunchStep, HaunchFromReferenceLines) {
  // G2 from the CL girder (its all-lines haunch 0.080), 0.020 lower and
  // falling 2 % over the 1.75 m to RR: a haunch of 0.100 everywhere.
  loadRoad({{"HANC3G2   0.1000.1200.1400.1200.100", "HANC4G2   RR   RR   CL       -0.020      -2.0"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  for (int32_t k = 1; k <= kCrosses; ++k) {
    EXPECT_NEAR(record(4, k).haunch, 0.100, 1e-6) << k;
    EXPECT_NEAR(record(4, k).girderTop, underside(4, k) - 0.100, 1e-6) << k;
  }
}

TEST_F(HaunchStep, ReferenceLinesWithChangePoints) {
  // The HANC2 record read last (CL from P20 to P28, 0.100 at both ends) sets
  // the girder top of G2 by its own slab underside: straight from
  // S(P20) - 0.100 to S(P28) - 0.100; then 0.020 lower and 2 % over the
  // 1.75 m to RR.
  loadRoad({{"HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100\r\nHANC2          0.080\r\n"
             "HANC3G2   0.1000.1200.1400.1200.100",
             "HANC2CL   P20  0.100    0P28  0.100\r\nHANC4G2   RR   RR   CL       -0.020      -2.0"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const double first = underside(4, 1) - 0.100, last = underside(4, 5) - 0.100;
  for (int32_t k = 1; k <= kCrosses; ++k) {
    const double top = first + (last - first) * (kCrossX[k - 1] - 400.0) / 160.0 - 0.020 - 1.75 * 0.02;
    EXPECT_NEAR(record(4, k).girderTop, top, 1e-6) << k;
    EXPECT_NEAR(record(4, k).haunch, underside(4, k) - top, 1e-6) << k;
  }
  EXPECT_NEAR(record(4, 1).haunch, 0.155, 1e-6);
}

TEST_F(HaunchStep, ReferenceLinesTakeNoChangePointsOfAnEarlierBlock) {
  // Block 0 ends with the change points of G1; block 1 has none, so G2's
  // reference girder is the slab underside of CL (thickness 0): 0.020 lower
  // and 2 % over 1.75 m to RR gives a haunch of 0.020 + 0.035 - 0.035.
  loadRoad({{"HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100\r\nHANC2          0.080",
             "HANC2          0.080\r\nHANC2G1   P20  0.1000.020P24  0.150    0P28  0.100"},
            {"FRMT          4   20",
             "BRIG 00001\r\nLPRT LL   G1   CL   G2   RR\r\nCPRT P20  P22  P24  P26  P28\r\nHANC      0.300\r\n"
             "HANC4G2   RR   RR   CL       -0.020      -2.0\r\nFRMT          4   20"}});
  ASSERT_EQ(USEBRIG("00001"), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::areas().engine.haunch.hanc2Intervals, 0);
  for (int32_t k = 1; k <= kCrosses; ++k) {
    qx::ResultRecord r;
    ASSERT_TRUE(qx::readResultRecord(5 * kCrosses + 3 * kCrosses + k, r));  // block 1, G2
    EXPECT_NEAR(r.haunch, 0.020, 1e-6) << k;
  }
}

TEST_F(HaunchStep, ChangePointsOverSeveralIntervalsWithABlankTaggedCard) {
  // Crosses P20 to P24 every station and P26, P28: seven print crosses, G1
  // straight (adjusting heights 0) through the thicknesses at six intervals.
  std::string crosses;
  for (int station : {21, 23}) {
    char cards[120];
    std::snprintf(cards, sizeof cards, "CSET P%d     23               CL\r\nCSET1     %15s%15s\r\n", station,
                  (std::to_string(station) + ".").c_str(), "0.");
    crosses += cards;
  }
  //                                          6    11   16   21   26   31   36   41   46   51   56   61   66   71   76
  loadRoad({{"LPRT LL   G1   CL   G2   RR", crosses + "LPRT LL   G1   CL   G2   RR"},
            {"CPRT P20  P22  P24  P26  P28", "CPRT P20  P21  P22  P23  P24  P26  P28"},
            {"HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100",
             "HANC2G1   P20  0.100    0P21  0.110    0P22  0.120    0P23  0.130    0P24  0.140\r\n"
             "              0P26  0.150    0P28  0.160"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const double x[] = {400.0, 420.0, 440.0, 460.0, 480.0, 520.0, 560.0};
  const double t[] = {0.100, 0.110, 0.120, 0.130, 0.140, 0.150, 0.160};
  for (int32_t k = 1; k <= 7; ++k) {
    qx::ResultRecord r;
    ASSERT_TRUE(qx::readResultRecord(7 + k, r));  // G1 is print line 2
    EXPECT_NEAR(r.haunch, t[k - 1], 1e-9) << k;
    EXPECT_NEAR(r.girderTop, roadHeight(x[k - 1], 1.75) - kSlab - t[k - 1], 1e-6) << k;
  }
}

TEST_F(HaunchStep, AllLinesRecordsAndSkeletonKinds) {
  // With skeleton lines, the all-lines haunch reaches only lines of a kind
  // other than 0 and 2: LL and RR (main girders), not CL (box-girder centre)
  // nor G2 (no kind); G1 and G2 keep their own records whatever follows.
  loadRoad({{"HANC      0.300", "SKLTLIG             LL   RR\r\nSKLTLBG             CL\r\nHANC      0.300"},
            {"HANC3G2   0.1000.1200.1400.1200.100", "HANC3G2   0.1000.1200.1400.1200.100\r\nHANC2          0.050"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const qx::Haunch& h = qx::areas().engine.haunch;
  EXPECT_EQ((std::vector<int32_t>{h.lineFlag(1), h.lineFlag(2), h.lineFlag(3), h.lineFlag(4), h.lineFlag(5)}),
            (std::vector<int32_t>{1, 1, 0, 1, 1}));
  EXPECT_NEAR(record(1, 3).haunch, 0.080, 1e-9);  // the first all-lines record
  EXPECT_NEAR(record(2, 3).haunch, 0.150, 1e-9);
  EXPECT_EQ(record(3, 3).haunch, 0.0);
  EXPECT_EQ(record(3, 3).girderTop, 0.0);
  EXPECT_NEAR(record(4, 3).haunch, 0.140, 1e-7);
}

TEST_F(HaunchStep, TwoChangePointsAtOneLengthMakeAStep) {
  // P24B is a second cross at station 24: the haunch steps from 0.150 to
  // 0.200 there instead of dividing by a zero interval.
  loadRoad({{"LPRT LL   G1   CL   G2   RR",
             "CSET P24B    23               CL\r\nCSET1                 24.             0.\r\n"
             "LPRT LL   G1   CL   G2   RR"},
            {"CPRT P20  P22  P24  P26  P28", "CPRT P20  P22  P24  P24B P26  P28"},
            //          6    11   16   21   26   31   36   41   46   51   56   61
            {"HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100",
             "HANC2G1   P20  0.100    0P24  0.150    0P24B 0.200    0P28  0.100"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const double t[] = {0.100, 0.125, 0.150, 0.200, 0.150, 0.100};
  for (int32_t k = 1; k <= 6; ++k) {
    qx::ResultRecord r;
    ASSERT_TRUE(qx::readResultRecord(6 + k, r));  // G1 is print line 2 of 6 crosses
    EXPECT_TRUE(std::isfinite(r.girderTop)) << k;
    if (k != 2 && k != 5) EXPECT_NEAR(r.haunch, t[k - 1], 1e-9) << k;
  }
}

}  // namespace
