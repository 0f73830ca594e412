// Display stops of the test road through the exports: lines stopped at
// crosses, crosses at lines, the defaults, and a rename that the entries follow.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "output/display_stops.h"
#include "output/results_fixture.h"
#include "store/data_areas.h"

namespace {

using qxtest::ResultsRoad;

struct Entry {
  const char* name;
  int32_t kind;
  const char* startStop;
  const char* endStop;
};

// Puts the entries through PUTDXFINFO250 (calc mode 0, label not placed).
int32_t putEntries(const std::vector<Entry>& list) {
  const std::size_t n = list.size();
  std::string names, starts, ends;
  std::vector<int32_t> kinds, zeros(n, 0), styles(n, 1), groups(n, 1);
  std::vector<double> far(n, 1e30);
  for (const Entry& e : list) {
    names += e.name;
    starts += e.startStop;
    ends += e.endStop;
    kinds.push_back(e.kind);
  }
  int32_t count = int32_t(n);
  return PUTDXFINFO250(&count, names.data(), kinds.data(), starts.data(), ends.data(), zeros.data(), zeros.data(),
                       styles.data(), far.data(), far.data(), groups.data(), zeros.data());
}

struct Range {
  double start, end;
};
Range stops(const char* name, int32_t kind) {
  Range r{-99, -99};
  int32_t mode = -1;
  qx::findlcat(name, kind, r.start, r.end, mode);
  return r;
}

void calculate(int32_t lineMode, int32_t crossMode) {
  ASSERT_EQ(PUTLINEDRAWMODE(&lineMode, &crossMode), 0);
  int32_t all = 0;
  ASSERT_EQ(CALCLINECATEGORY(&all), 0);
}

TEST_F(ResultsRoad, LinesStopAtCrossesAndCrossesAtLines) {
  // The stops of MAIN in the wrong order draw the same range; C150 stops at
  // the girder lines 3.5 m either side of MAIN.
  ASSERT_EQ(putEntries({{"MAIN ", 0, "C350 ", "C50  "}, {"C150 ", 0, "GL   ", "GR   "}, {"C250 ", 0, "NONE ", "GR   "}}),
            0);
  EXPECT_EQ(GETSTATUS(), 1);
  calculate(1, 1);
  struct Case {
    const char* name;
    int32_t kind;
    Range expected;
  } cases[] = {
      {"MAIN ", 1, {50.0, -50.0}},   // end relative to the line's end (400)
      {"C150 ", 2, {-3.5, 3.5}},     // exchanged into order
      {"C250 ", 2, {-10.0, -3.5}},   // an unknown stop line keeps the default
      {"C350 ", 2, {-10.0, 10.0}},   // not listed
      {"GL   ", 1, {0.0, 0.0}},      // not listed: the whole line
      {"NOSUC", 2, {-10.0, 10.0}},   // unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Range r = stops(c.name, c.kind);
    EXPECT_NEAR(r.start, c.expected.start, 1e-6);
    EXPECT_NEAR(r.end, c.expected.end, 1e-6);
  }

  calculate(0, 0);
  EXPECT_NEAR(stops("MAIN ", 1).start, 0.0, 1e-12);
  EXPECT_NEAR(stops("MAIN ", 1).end, 0.0, 1e-12);
  EXPECT_NEAR(stops("C150 ", 2).start, -10.0, 1e-12);
  EXPECT_NEAR(stops("C150 ", 2).end, 10.0, 1e-12);
}

TEST_F(ResultsRoad, KindsAreRenewedAndOnlyChangedKindsRecomputed) {
  ASSERT_EQ(putEntries({{"MAIN ", 1, "C350 ", "C50  "}, {"C150 ", 0, "GL   ", "GR   "}}), 0);
  int32_t lineMode = 1, crossMode = 1, changedOnly = 1;
  ASSERT_EQ(PUTLINEDRAWMODE(&lineMode, &crossMode), 0);
  ASSERT_EQ(CALCLINECATEGORY(&changedOnly), 0);
  // MAIN kept its kind and was not computed; C150 became a cross.
  EXPECT_NEAR(stops("MAIN ", 1).start, 0.0, 1e-12);
  EXPECT_NEAR(stops("C150 ", 2).start, -3.5, 1e-6);
  int32_t count = 0;
  std::vector<char> names(5 * 400), starts(5 * 400), ends(5 * 400);
  std::vector<int32_t> kinds(400), modes(400), colours(400), styles(400), groups(400), orders(400);
  std::vector<double> xs(400), ys(400);
  ASSERT_EQ(GETDXFINFO250(&count, names.data(), kinds.data(), starts.data(), ends.data(), modes.data(),
                          colours.data(), styles.data(), xs.data(), ys.data(), groups.data(), orders.data()),
            0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(kinds[1], 2);
}

TEST_F(ResultsRoad, EntriesFollowARename) {
  ASSERT_EQ(putEntries({{"MAIN ", 0, "C350 ", "C50  "}}), 0);
  calculate(1, 0);
  const int32_t cross = 2;
  ASSERT_EQ(RENAMELINECROS(&cross, "C50  ", "C60  "), 0);
  const int32_t line = 1;
  ASSERT_EQ(RENAMELINECROS(&line, "MAIN ", "AXIS "), 0);
  calculate(1, 0);
  EXPECT_NEAR(stops("AXIS ", 1).start, 50.0, 1e-6);
  EXPECT_NEAR(stops("AXIS ", 1).end, -50.0, 1e-6);
}

TEST_F(ResultsRoad, PutEntriesKeepEachNamesRangeAndRefuseOverflow) {
  ASSERT_EQ(putEntries({{"MAIN ", 0, "C350 ", "C50  "}, {"C150 ", 0, "GL   ", "GR   "}}), 0);
  calculate(1, 1);
  // Reordered, with a new name: the known names keep their ranges, the new one has none yet.
  ASSERT_EQ(putEntries({{"C150 ", 2, "GL   ", "GR   "}, {"GL   ", 1, "     ", "     "}, {"MAIN ", 1, "C350 ", "C50  "}}),
            0);
  EXPECT_NEAR(stops("MAIN ", 1).start, 50.0, 1e-6);
  EXPECT_NEAR(stops("C150 ", 2).start, -3.5, 1e-6);
  EXPECT_EQ(stops("GL   ", 1).start, 0.0);

  // More entries than the table holds (line limit + cross limit): the first
  // ones are stored and the caller learns that the rest were not.
  const int32_t room = qx::areas().limits.attributeCount;
  std::vector<Entry> many(std::size_t(room) + 1, Entry{"X    ", 0, "     ", "     "});
  EXPECT_EQ(putEntries(many), -1);
  EXPECT_EQ(qx::areas().writers.dxfInfo.count, room);
}

TEST_F(ResultsRoad, DrawModesAndViewFlagsAreKept) {
  int32_t lineMode = -1, crossMode = -1;
  ASSERT_EQ(GETLINEDRAWMODE(&lineMode, &crossMode), 0);
  EXPECT_EQ(lineMode, 0);
  EXPECT_EQ(crossMode, 0);
  int32_t flags = 0;
  char prefixes[20];
  // A GET fills the caller's buffer whatever it held before.
  const double unset = std::numeric_limits<double>::quiet_NaN();
  double sizes[3] = {unset, unset, unset};
  ASSERT_EQ(GETIMAGEVIEWFLAGS(&flags, prefixes, sizes), 0);
  EXPECT_EQ(flags, 0x17033);
  EXPECT_EQ(sizes[0], 2.0);
  EXPECT_EQ(sizes[1], 1.0);
  EXPECT_EQ(sizes[2], 50.0);
  EXPECT_EQ(std::string(prefixes + 6, 4), "    ");

  int32_t newFlags = 0x3;
  double newSizes[3] = {3.0, 4.0, 5.0};
  ASSERT_EQ(PUTIMAGEVIEWFLAGS(&newFlags, "L-        C-        ", newSizes), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  ASSERT_EQ(GETIMAGEVIEWFLAGS(&flags, prefixes, sizes), 0);
  EXPECT_EQ(flags, 3);
  EXPECT_EQ(std::string(prefixes, 20), "L-        C-        ");
  EXPECT_EQ(sizes[2], 5.0);
}

}  // namespace
