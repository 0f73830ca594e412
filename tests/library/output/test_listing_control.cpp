// The list switches, the rows per page and the copy of the listing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "output/results_fixture.h"
#include "support/listing.h"

namespace {

using qxtest::ResultsRoad;

// Shifts the one-based list numbers to a zero-based array: index 2 holds the switch of list 3.
std::array<int32_t, 10> switches() {
  std::array<int32_t, 10> s{};
  for (int n = 1; n <= 10; ++n) s[std::size_t(n - 1)] = qx::areas().writers.listSwitches[std::size_t(n)];
  return s;
}
// Lists 3, 6 and 8 are on at the start; a run must leave exactly this pattern behind.
constexpr std::array<int32_t, 10> kStartSwitches = {0, 0, 1, 0, 0, 1, 0, 1, 0, 0};

// Binary mode keeps the CR LF pairs, which the copy test searches for.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string tempPath(const char* name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

TEST_F(ResultsRoad, SwitchesComeBackAfterEveryListRun) {
  EXPECT_EQ(switches(), kStartSwitches);
  for (int32_t n = 0; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(qx::WRITEFILELST(n), 0);
    EXPECT_EQ(switches(), kStartSwitches);
  }
  // A list number outside 0 to 10 is refused before anything is switched.
  for (int32_t n : {-1, 11, 1000}) {
    EXPECT_EQ(qx::WRITEFILELST(n), -1);
    EXPECT_EQ(switches(), kStartSwitches);
  }
}

TEST_F(ResultsRoad, ListThreeAloneWritesTheCrossingListButNoEcho) {
  ASSERT_EQ(qx::WRITEFILELST(3), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[1].find("交点計算結果"), std::string::npos);
  // List 4 makes neither a list nor result records.
  ASSERT_EQ(qx::WRITEFILELST(4), 0);
  // Empty here also shows that the lines of the list 3 run are gone.
  EXPECT_TRUE(qxtest::listingLines().empty());
}

TEST_F(ResultsRoad, RowsPerPageBetween20And1000) {
  int32_t rows = 0;
  EXPECT_EQ(qx::GETWRITEFILELSTROWS(rows), 0);
  EXPECT_EQ(rows, 50);
  struct Case {
    // The order matters, as a refused value leaves the one kept before it: 19 leaves 50, 20 is
    // taken, then 1001 leaves 20.
    int32_t rows, result, kept;
  } cases[] = {{19, -1, 50}, {20, 0, 20}, {1001, -1, 20}, {1000, 0, 1000}, {-5, -1, 1000}};
  for (const Case& c : cases) {
    EXPECT_EQ(qx::PUTWRITEFILELSTROWS(c.rows), c.result) << c.rows;
    qx::GETWRITEFILELSTROWS(rows);
    EXPECT_EQ(rows, c.kept) << c.rows;
  }
}

TEST_F(ResultsRoad, CopyOfTheListingAtItsOwnRows) {
  const std::string path = tempPath("copy.lst");
  // Passed by reference: 0 asks for the rows in force and comes back as 50.
  int32_t rows = 0;
  ASSERT_EQ(qx::WRITEFILELIST(path, rows, 0), 0);
  EXPECT_EQ(rows, 50);
  const std::string at50 = fileText(path);
  EXPECT_NE(at50.find("\r\n"), std::string::npos);

  rows = 20;
  ASSERT_EQ(qx::WRITEFILELIST(path, rows, 3), 0);
  int32_t after = 0;
  qx::GETWRITEFILELSTROWS(after);
  // The 20 rows held for that copy only; the setting is still 50.
  EXPECT_EQ(after, 50);
  const std::string at20 = fileText(path);
  // Four crosses on four pages at 20 rows.
  std::size_t pages = 0;
  // Stepping on by one after each hit keeps the same page head from being found twice.
  for (std::size_t at = 0; (at = at20.find("\r\n1---", at)) != std::string::npos; ++at) ++pages;
  // A head at the very start of the file has no CR LF before it, so the loop misses it and it is
  // added here.
  EXPECT_EQ(pages + (at20.rfind("1---", 0) == 0 ? 1 : 0), 4u);
  EXPECT_EQ(qx::WRITEFILELIST(path, rows, 11), -1);
  // The refused list number 11 must leave the earlier copy as it was.
  EXPECT_EQ(fileText(path), at20);
}

TEST_F(ResultsRoad, CopyThatCannotBeOpenedIsReported) {
  // Drops earlier messages, so that the last one shown comes from this call.
  boxes_.clear();
  int32_t rows = 0;
  EXPECT_EQ(qx::WRITEFILELIST(tempPath("no such folder/copy.lst"), rows, 0), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "出力先ファイルが開けません。");
}

}  // namespace
