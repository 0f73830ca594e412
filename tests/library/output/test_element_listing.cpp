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

}  // namespace
