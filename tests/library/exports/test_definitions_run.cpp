// Girder lines, crosses and compositions end to end: defined through their
// exports on a small road, recalculated by the engine, read back, saved and
// read again; a definition that the calculation refuses changes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export_records.h"
#include "qx420.h"
#include "store/independent_lines.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using qxtest::CsetArgs;
using qxtest::GsetArgs;
using qxtest::name5;
using qxtest::putStraight;

// Names are fields of five characters padded with blanks, so only the first name slot is
// overwritten here. What the four values mean depends on the kind: for 21 they are x and y of two
// points, while kind 1 uses just the first as a distance along l1.
CsetArgs cset(const char* name, int32_t kind, std::array<double, 4> values, const char* l1 = "CL",
              const char* c1 = "", const char* l2 = "") {
  CsetArgs c;
  c.names.replace(0, 5, name5(name));
  c.kind = kind;
  c.l1 = name5(l1);
  c.c1 = name5(c1);
  c.l2 = name5(l2);
  c.values.assign(values.begin(), values.end());
  return c;
}

// The road: the centre line CL and the right edge R, straight along X from 0
// to 400, 10 apart, stations every 20 on CL.
class DefinitionsRun : public qxtest::StoreTest {
 protected:
  // The order matters: loadStore sets up the cards that the two straights are then added to, and
  // the stations come last because they name CL, which has to exist by then.
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore({"CONT", "TITL     1", "END"});
    putStraight("CL   ", 0, 0, 400, 0);
    putStraight("R    ", 0, 10, 400, 10);
    putStations("CL   ", 20);
    // The process id keeps test processes that run at the same time from overwriting each other's
    // files.
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("definitions-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    qxtest::StoreTest::TearDown();
  }
  // Break and range counts are 0, so the one-element arrays only fill the pointer arguments and
  // the same ones can be passed several times. An ASSERT that fails here leaves this helper only;
  // SetUp goes on.
  static void putStations(const char* name, int32_t interval) {
    int32_t element = 0, number = 0, displayMode = 0, breakCount = 0, rangeCount = 0, mode = 1;
    double remainder = 0.0;
    int32_t kinds[1] = {0}, numbers[1] = {0};
    double remainders[1] = {0.0};
    char left[5], right[5];
    std::memset(left, ' ', sizeof left);
    std::memset(right, ' ', sizeof right);
    ASSERT_EQ(PUTSTALALL(name, &element, &number, &interval, &remainder, &displayMode, kinds, numbers, remainders,
                         numbers, remainders, &breakCount, left, right, numbers, remainders, numbers, remainders,
                         &rangeCount, &mode),
              0);
  }
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a failed
  // write the path is still read.
  std::string saved(const std::string& file) {
    const std::string path = (dir_ / file).string();
    EXPECT_EQ(WRITEFILE(path.c_str()), 0);
    return qxtest::fileBytes(path);
  }
  // Saved, read again and saved: the two files are equal.
  void expectFileRoundTrip(const std::string& what) {
    // READFILE replaces the store, so whatever the test does afterwards works on the data as read
    // from the file.
    const std::string first = saved("first.qxa");
    ASSERT_EQ(READFILE((dir_ / "first.qxa").string().c_str()), 0) << what;
    EXPECT_EQ(saved("second.qxa"), first) << what;
  }
  // Kind 1 asks for a line and kind 2 for a cross; a result of 0 means the name is known.
  static bool known(const char* name, int32_t kind) { return LNCHK(name5(name).c_str(), &kind) == 0; }

  fs::path dir_;
};

TEST_F(DefinitionsRun, ACrossOfTwoPointsIsCalculatedAndReadBack) {
  // The status is cleared first, so the 1 read below can only come from the put.
  int32_t zero = 0;
  PUTSTATUS(&zero);
  CsetArgs c = cset("X", 21, {50.0, -10.0, 50.0, 10.0});
  ASSERT_EQ(c.put(), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  EXPECT_TRUE(known("X", 2));
  CsetArgs back;
  ASSERT_EQ(back.get("X"), 0);
  EXPECT_EQ(back, c);
  expectFileRoundTrip("kind 21");
}

TEST_F(DefinitionsRun, DefinitionsOfSeveralKindsRoundTrip) {
  ASSERT_EQ(cset("C1", 21, {50.0, -10.0, 50.0, 20.0}).put(), 0);
  ASSERT_EQ(cset("C2", 21, {150.0, -10.0, 150.0, 20.0}).put(), 0);
  struct Case {
    const char* what;
    CsetArgs cross;
    bool isCross;
    GsetArgs girder;
  };
  // The cases share one store and are never reset: each round trip also covers the definitions put
  // before it. C1 and C2 come first because later cases refer to them.
  std::vector<Case> cases;
  cases.push_back({"cross moved along a line", cset("X1", 1, {30.0, 0, 0, 0}, "CL", "C1"), true, {}});
  cases.push_back({"cross parallel to a cross", cset("X2", 6, {25.0, 0, 0, 0}, "", "C1"), true, {}});
  cases.push_back({"cross at a station", cset("X3", 23, {3.0, 5.0, 90.0, 0.0}), true, {}});
  {
    GsetArgs g;
    g.names.replace(0, 5, "G1   ");
    g.kind = 3;  // parallel to CL
    g.l1 = "CL   ";
    g.values[0] = 5.0;
    cases.push_back({"girder line parallel to a line", {}, false, g});
  }
  {
    GsetArgs g;
    // C1 at x 50 meets CL at (50, 0) and C2 at x 150 meets R at (150, 10), so G2 runs between
    // these points. Both crosses span y from -10 to 20 and so reach either line.
    g.names.replace(0, 5, "G2   ");
    g.kind = 6;  // joining the crossings of CL with C1 and of R with C2
    g.l1 = "CL   ";
    GsetArgs::slot(g.l2, 1, "R");
    GsetArgs::slot(g.c1, 1, "C1");
    g.c2 = "C2   ";
    cases.push_back({"girder line joining two crossings", {}, false, g});
  }
  for (Case& c : cases) {
    if (c.isCross) {
      ASSERT_EQ(c.cross.put(), 0) << c.what;
      CsetArgs back;
      ASSERT_EQ(back.get(c.cross.names.substr(0, 5)), 0) << c.what;
      EXPECT_EQ(back, c.cross) << c.what;
    } else {
      ASSERT_EQ(c.girder.put(), 0) << c.what;
      GsetArgs back;
      ASSERT_EQ(back.get(c.girder.names.substr(0, 5)), 0) << c.what;
      EXPECT_EQ(back, c.girder) << c.what;
    }
    expectFileRoundTrip(c.what);
  }
  // Checked once at the end: no put, get, save or read of the whole run may have shown a message.
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(DefinitionsRun, ADefinitionTheCalculationRefusesChangesNothing) {
  const std::string before = saved("before.qxa");
  // Kind 14 takes three rows: with count 0 the card pass refuses it.
  GsetArgs g;
  // Slot 1 of the names belongs to the header, so the three rows fill slots 2 to 4.
  g.names.replace(0, 5, "G    ");
  g.kind = 14;
  GsetArgs::slot(g.l2, 2, "CL");
  GsetArgs::slot(g.l2, 3, "R");
  GsetArgs::slot(g.l2, 4, "CL");
  ASSERT_EQ(cset("C1", 21, {50.0, -10.0, 50.0, 20.0}).put(), 0);
  const std::string withCross = saved("cross.qxa");
  for (int k = 2; k <= 4; ++k) GsetArgs::slot(g.c1, k, "C1");
  EXPECT_EQ(g.put(), -1);
  EXPECT_EQ(saved("after.qxa"), withCross);
  // Shows that a stored definition does alter the saved bytes, without which the equality above
  // would prove nothing.
  EXPECT_NE(withCross, before);
  EXPECT_FALSE(known("G", 1));
}

TEST_F(DefinitionsRun, ACompositionOfThreeStraights) {
  // CL, then the diagonal G from CL at x 50 to R at x 150, then R.
  ASSERT_EQ(cset("C1", 21, {50.0, -10.0, 50.0, 20.0}).put(), 0);
  ASSERT_EQ(cset("C2", 21, {150.0, -10.0, 150.0, 20.0}).put(), 0);
  GsetArgs g;
  g.names.replace(0, 5, "G    ");
  g.kind = 6;
  g.l1 = "CL   ";
  GsetArgs::slot(g.l2, 1, "R");
  GsetArgs::slot(g.c1, 1, "C1");
  g.c2 = "C2   ";
  ASSERT_EQ(g.put(), 0);
  int32_t count = 3;
  ASSERT_EQ(PUTCMPS("K    ", "CL   G    R    ", &count), 0);
  EXPECT_TRUE(known("K", 1));
  // Room for 100 names of five characters, the most GETCMPS hands back.
  std::string names(5 * 100, ' ');
  int32_t back = 0;
  ASSERT_EQ(GETCMPS("K    ", names.data(), &back), 0);
  EXPECT_EQ(back, 3);
  EXPECT_EQ(names.substr(0, 15), "CL   G    R    ");
  expectFileRoundTrip("composition");
  // The round trip has reloaded the store, so this deletes the composition as it was read from the
  // file.
  ASSERT_EQ(DELCMPS("K    "), 0);
  EXPECT_FALSE(known("K", 1));
}

TEST_F(DefinitionsRun, RenamingALineRecalculatesUnderTheNewName) {
  // X is defined on CL, so the rename has to reach into its card as well; the read-back below
  // finds CX there.
  ASSERT_EQ(cset("X", 21, {50.0, -10.0, 50.0, 10.0}).put(), 0);
  int32_t kind = 1;
  ASSERT_EQ(RENAMELINECROS(&kind, "CL   ", "CX   "), 0);
  EXPECT_TRUE(known("CX", 1));
  EXPECT_FALSE(known("CL", 1));
  CsetArgs back;
  ASSERT_EQ(back.get("X"), 0);
  EXPECT_EQ(back.l1, "CX   ");
  // The new name exists now.
  EXPECT_EQ(RENAMELINECROS(&kind, "R    ", "CX   "), -2);
}

}  // namespace
