// The element listing of the test road compared as text (the listing read
// back as UTF-8).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

namespace {

// The records of the listing of the test road written to a listing file of
// `recordLength` bytes a record, as the file holds them.
std::vector<std::string> listingRecords(int32_t recordLength) {
  qx::IW_CLOSE(46, 1);
  EXPECT_EQ(qx::IWF_OPEN(46, "", qx::kUnitGeneratedName, recordLength), 0);
  EXPECT_EQ(qx::CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::IW_FLUSH(46), 0);
  std::ifstream file(qx::unitPath(46), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  std::vector<std::string> records;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      records.push_back(bytes.substr(at) + "<no line end>");
      break;
    }
    records.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return records;
}

// A listing file of short records takes every record of the listing cut to
// its length, the element rows and their page and line headers as well;
// the rows kept from the longer records are not reused for the shorter.
TEST_F(ResultsRoad, ElementRowsCutToAShortListingRecord) {
  const std::vector<std::string> full = listingRecords(144);
  for (const int32_t length : {60, 30, 5}) {
    const std::vector<std::string> cut = listingRecords(length);
    ASSERT_EQ(cut.size(), full.size()) << length;
    for (std::size_t k = 0; k < full.size(); ++k)
      EXPECT_EQ(cut[k], qx::fixcol::trimRight(std::string_view(full[k]).substr(0, std::size_t(length))))
          << "record " << k << " at " << length;
  }
  EXPECT_EQ(listingRecords(144), full);
}

}  // namespace
