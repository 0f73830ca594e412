// The element listing of the test road compared as text (the listing read
// back as UTF-8).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/results_fixture.h"
#include "support/listing.h"

namespace {

using qxtest::ResultsRoad;

// The lines from the first one that is `text` on, `count` of them.
std::vector<std::string> linesFrom(const std::vector<std::string>& all, const std::string& text, std::size_t count) {
  for (std::size_t n = 0; n < all.size(); ++n)
    if (all[n] == text)
      return std::vector<std::string>(all.begin() + std::ptrdiff_t(n),
                                      all.begin() + std::ptrdiff_t(std::min(all.size(), n + count)));
  return {};
}

TEST_F(ResultsRoad, ElementsOfTheTestLine) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<std::string> all = qxtest::listingLines();
  const std::vector<std::string> straight = {
      "         1 " + std::string("直線"),
      "              XB :      0.0000     YB :      0.0000     XE :    100.0000      YE :      0.0000",
      "             S.L :    100.0000    TAU :   0- 0- 0.0"};
  EXPECT_EQ(linesFrom(all, "         1 " + std::string("直線"), 3), straight);
  const std::vector<std::string> arc = {
      "         3 " + std::string("左曲り円曲線"),
      "              XB :    174.8829     YB :      3.1215   TAUB :   7- 9-43.1",
      "              XE :    223.7451     YE :     13.4510   TAUE :  16-42-40.6",
      "             XIP :    199.7454    YIP :      6.2456    C.L :     50.0000       R :    300.0000"};
  EXPECT_EQ(linesFrom(all, "         3 " + std::string("左曲り円曲線"), 4), arc);
  const std::vector<std::string> header = linesFrom(all, "        " + std::string("要素"), 1);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0], "        " + std::string("要素"));
}

// A transition of MAIN (A 150 over 75 m into R 300: τ = 75 / 600 rad) and
// the elements of a line widened beside MAIN's first element, which name
// that element as their base.
TEST_F(ResultsRoad, TransitionAndDependentElements) {
  const int32_t elements[2] = {1, 1}, directions[2] = {0, 0}, kinds[2] = {0, 1}, n = 2;
  const double distances[2] = {20, 80}, widenings[2] = {0, 3};
  ASSERT_EQ(PUTLIND("W1   ", "MAIN ", elements, directions, distances, widenings, kinds, &n), 0);
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<std::string> all = qxtest::listingLines();
  const std::vector<std::string> transition = {
      "         2 " + std::string("左曲りクロソイド曲線"),
      "              XB :    100.0000     YB :      0.0000     RB :      0.0000    TAUB :   0- 0- 0.0",
      "              XE :    174.8829     YE :      3.1215     RE :    300.0000    TAUE :   7- 9-43.1",
      "             XKA :    100.0000    YKA :      0.0000   TAUK :   0- 0- 0.0",
      "             C.L :     75.0000      A :    150.0000"};
  EXPECT_EQ(linesFrom(all, transition[0], 5), transition);
  // The ramp from 0 to 3 between 20 and 80 m: √(60² + 3²) long, at atan(3 / 60).
  const std::string ramp = "         2 " + std::string("従属線 ( 基準線 MAIN    要素番号  1   直線          )");
  const std::vector<std::string> widened = {
      ramp,
      "+                                                                 " + std::string("１次拡幅"),
      "              XB :     20.0000     YB :      0.0000   TAUB :    2-51-44.7     DB :      0.0000",
      "              XE :     80.0000     YE :      3.0000   TAUE :    2-51-44.7     DE :      3.0000",
      "             C.L :     60.0750"};
  EXPECT_EQ(linesFrom(all, ramp, 5), widened);
  // 3 m inside the transition of MAIN's element 2: 75 - 3 τ long.
  const std::string inner = "         4 " + std::string("従属線 ( 基準線 MAIN    要素番号  2   クロソイド曲線)");
  const std::vector<std::string> offset = {
      inner,
      "+                                                                 " + std::string("平行拡幅"),
      "              XB :    100.0000     YB :      3.0000   TAUB :    0- 0- 0.0     DB :      3.0000",
      "              XE :    174.5089     YE :      6.0981   TAUE :    7- 9-43.1     DE :      3.0000",
      "             C.L :     74.6250"};
  EXPECT_EQ(linesFrom(all, inner, 5), offset);
}

}  // namespace
