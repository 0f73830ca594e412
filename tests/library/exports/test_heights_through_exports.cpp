// Heights through the exports, as the GUI reaches them: the straight road of
// the heights file (CL along X with its station line, LL +3.5, RR -3.5, the
// curb line SL +5.5 and straights across) gets its vertical line and its
// cross-section group put one at a time, recalculated, read back, listed and
// edited as the heights editor's records, written and read as a data file.
//
// The profile of CL: +2 % and -1.5 % meeting at No.23 + 7.5 (467.5 m, 49.35)
// with a 200 m vertical curve; at No.25 (500 m) the parabola gives
// 47.35 + 0.02·132.5 - 0.0000875·132.5² = 48.463828. LL lies 3.5 m left at
// 2 % below it (48.393828), SL 2 m further out on a curb of rise 0.20 and
// 2 % (48.633828).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

constexpr int kMaxcg = 8, kMaxc1 = 10, kMaxcl = 15, kMaxgr = 10, kMaxvg = 10, kMaxv1 = 30;

std::string fixture() {
  std::ifstream in(std::string(QX_TEST_DATA) + "/heights.qxa", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture without its heights cards.
std::string roadWithoutHeights() {
  std::string text = fixture();
  const std::size_t from = text.find("VGRD ");
  text.erase(from, text.find("LPRT") - from);
  return text;
}

// One group as the loose arrays of GETCGRD and PUTCGRD.
struct Group {
  int32_t segments = 0;
  std::array<char, 5 * (kMaxcg + 1)> lines{};
  char referenceLine[5] = {' ', ' ', ' ', ' ', ' '};
  int32_t referenceVertical = 0, referenceSegment = 0;
  std::array<int32_t, 2 * kMaxcg> rangeStations{};
  std::array<double, 2 * kMaxcg> rangeDistances{};
  std::array<int32_t, kMaxcg * kMaxc1> stations{}, transitions{};
  std::array<double, kMaxcg * kMaxc1> distances{}, slopes{}, lengths{};
  std::array<int32_t, kMaxcg> rowCounts{};
  std::array<char, 5 * kMaxcl> curbNames{};
  std::array<double, kMaxcl> curbRises{}, curbGradients{};
  int32_t left = 0, right = 0;

  void setLines(std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) std::memcpy(lines.data() + 5 * i++, n, 5);
    segments = i - 1;
  }
  std::string line(int slot) const { return std::string(lines.data() + 5 * slot, 5); }
  // Row 1 of segment k (from 1) with its slope.
  void slope(int k, double percent) {
    rowCounts[std::size_t(k - 1)] = 1;
    slopes[std::size_t(k - 1)] = percent;
  }
  void curb(const char* name, double rise, double gradient) {
    const int i = left + right;
    std::memcpy(curbNames.data() + 5 * i, name, 5);
    curbRises[std::size_t(i)] = rise;
    curbGradients[std::size_t(i)] = gradient;
  }
  int32_t put(int32_t number) const {
    return PUTCGRD(&number, &segments, lines.data(), referenceLine, &referenceVertical, &referenceSegment,
                   rangeStations.data(), rangeDistances.data(), stations.data(), distances.data(), slopes.data(),
                   lengths.data(), transitions.data(), rowCounts.data(), curbNames.data(), curbRises.data(),
                   curbGradients.data(), &left, &right);
  }
  int32_t get(int32_t number) {
    return GETCGRD(&number, &segments, lines.data(), referenceLine, &referenceVertical, &referenceSegment,
                   rangeStations.data(), rangeDistances.data(), stations.data(), distances.data(), slopes.data(),
                   lengths.data(), transitions.data(), rowCounts.data(), curbNames.data(), curbRises.data(),
                   curbGradients.data(), &left, &right);
  }
};

// Group 1 of the road: LL-CL at 2 %, CL-RR at -2 %, CL on vertical line 1,
// the curb SL left of LL.
Group roadGroup() {
  Group g;
  g.setLines({"LL   ", "CL   ", "RR   "});
  g.slope(1, 2.0);
  g.slope(2, -2.0);
  std::memcpy(g.referenceLine, "CL   ", 5);
  g.referenceVertical = 1;
  g.referenceSegment = 1;
  g.curb("SL   ", 0.20, 2.0);
  g.left = 1;
  return g;
}

int32_t putCentreProfile() {
  const double start = 2.0, end = -1.5;
  const int32_t stations[] = {0, 23, 50};
  const double distances[] = {0.0, 7.5, 0.0}, heights[] = {40.0, 49.35, 41.3625}, curves[] = {0.0, 200.0, 0.0};
  const int32_t rows = 3;
  return PUTVGRD("CL   ", &start, &end, stations, distances, heights, curves, &rows);
}

class HeightsExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  std::string path(const char* stem) const {
    return testing::TempDir() + "/" + stem + "_" + std::to_string(getpid()) + ".qxa";
  }
  void readText(const std::string& text) {
    const std::string file = path("heights_road");
    qxtest::writeBytes(file, text);
    ASSERT_EQ(READFILE(file.c_str()), 0);
  }
  // The road with group 1 put through the exports.
  void putRoad() {
    readText(roadWithoutHeights());
    ASSERT_EQ(putCentreProfile(), 0);
    ASSERT_EQ(GETSTATUS(), 1);
    int32_t zero = 0;
    ASSERT_EQ(PUTSTATUS(&zero), 0);
    ASSERT_EQ(roadGroup().put(1), 0);
    ASSERT_EQ(GETSTATUS(), 1);
  }
  static double heightAt(const char* line, const char* across) {
    double x = 0.0, y = 0.0, result[3], item1[5], item2[5];
    char text1[192], text2[192];
    EXPECT_EQ(CALCKOTEN(&x, &y, line, across, result, item1, item2, text1, text2), 0) << line << across;
    return item1[2];
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& box : boxes_.shown()) t.push_back(box.utf8());
    return t;
  }
};

TEST_F(HeightsExports, StartEmptyAndLockOnce) {
  EXPECT_EQ(GETALLVGCG(), 0);
  VgrdNoTpEntry entries[kMaxvg];
  int32_t count = -1;
  EXPECT_EQ(GETVGRDNOTP(entries, &count), 0);
  EXPECT_EQ(count, 0);
  CgrdNoTpEntry groups[kMaxgr];
  EXPECT_EQ(GETCGRDNOTP(groups, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GETVGCGCHANGEFLAG(), 0);

  EXPECT_EQ(LOCKVGCG(), 0);
  EXPECT_EQ(LOCKVGCG(), -1);
  // Locked: the single-item exports refuse without a box and leave their arguments.
  EXPECT_EQ(putCentreProfile(), -1);
  char names[5 * kMaxvg];
  int32_t numbers[kMaxvg];
  count = 77;
  EXPECT_EQ(GETVGRDNO(names, numbers, &count), -1);
  EXPECT_EQ(count, 77);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(UNLOCKVGCG(), 0);
  EXPECT_EQ(UNLOCKVGCG(), -1);
  EXPECT_EQ(GETVGRDNO(names, numbers, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(HeightsExports, PutOneAtATimeAndCalculate) {
  putRoad();
  EXPECT_NEAR(heightAt("CL   ", "S25  "), 48.463828, 1e-6);
  EXPECT_NEAR(heightAt("LL   ", "S25  "), 48.393828, 1e-6);
  EXPECT_NEAR(heightAt("SL   ", "S25  "), 48.633828, 1e-6);

  double start = 0, end = 0, distances[kMaxv1], heights[kMaxv1], curves[kMaxv1];
  int32_t stations[kMaxv1], rows = 0;
  ASSERT_EQ(GETVGRD("CL   ", &start, &end, stations, distances, heights, curves, &rows), 0);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(start, 2.0);
  EXPECT_EQ(end, -1.5);
  EXPECT_EQ(stations[1], 23);
  EXPECT_EQ(distances[1], 7.5);
  EXPECT_EQ(heights[2], 41.3625);
  EXPECT_EQ(curves[1], 200.0);

  Group g;
  ASSERT_EQ(g.get(1), 0);
  EXPECT_EQ(g.segments, 2);
  EXPECT_EQ(g.line(0) + g.line(1) + g.line(2), "LL   CL   RR   ");
  EXPECT_EQ(std::string(g.referenceLine, 5), "CL   ");
  EXPECT_EQ(g.referenceVertical, 1);
  EXPECT_EQ(g.referenceSegment, 1);
  EXPECT_EQ(g.rowCounts[0], 1);
  EXPECT_EQ(g.slopes[1], -2.0);
  EXPECT_EQ(g.left, 1);
  EXPECT_EQ(g.right, 0);
  EXPECT_EQ(std::string(g.curbNames.data(), 5), "SL   ");
  EXPECT_EQ(g.curbRises[0], 0.20);
  EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();

  // The data file keeps the heights unchanged through a write and a read.
  const std::string first = path("heights_first"), second = path("heights_second");
  ASSERT_EQ(WRITEFILE(first.c_str()), 0);
  ASSERT_EQ(READFILE(first.c_str()), 0);
  ASSERT_EQ(WRITEFILE(second.c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(first), qxtest::fileBytes(second));
  EXPECT_NE(qxtest::fileBytes(first).find("CGRD LL       0CL       1         0    1"), std::string::npos);
}

// The counts of PUTCGRD are the caller's and may be any integer: one at the
// top of 32 bits is refused with the message of its limit, as one just past
// the limit is, and the group stored before stays.
TEST_F(HeightsExports, CountsAtTheTopOfThirtyTwoBitsAreRefused) {
  putRoad();
  const std::vector<std::string> cardsBefore = storeCards();
  constexpr int32_t kTop = 2147483647;
  struct Case {
    const char* what;
    void (*change)(Group&);
    const char* message;
  } cases[] = {
      {"segments", [](Group& g) { g.segments = kTop; }, "CGRDレコードが多すぎます。"},
      {"left and right curbs", [](Group& g) { g.left = kTop, g.right = 1; }, "CGRDL,CGRDRレコードが多すぎます。"},
      {"right curbs", [](Group& g) { g.left = 1, g.right = kTop; }, "CGRDL,CGRDRレコードが多すぎます。"},
      {"rows of a segment", [](Group& g) { g.rowCounts[0] = kTop; }, "CGRD1レコードが多すぎます。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    Group g = roadGroup();
    c.change(g);
    EXPECT_EQ(g.put(1), -1);
    EXPECT_EQ(texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(storeCards(), cardsBefore);
  }
  Group g;
  ASSERT_EQ(g.get(1), 0);
  EXPECT_EQ(g.segments, 2);
  EXPECT_EQ(g.left, 1);
}

TEST_F(HeightsExports, EditorRecordsOfTheGroup) {
  putRoad();
  ASSERT_EQ(LOCKVGCG(), 0);
  ASSERT_EQ(GETALLVGCG(), 0);
  CgrdNoTpEntry list[kMaxgr];
  int32_t count = 0;
  ASSERT_EQ(GETCGRDNOTP(list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].number, 1);
  const char defaultName[32] = {'L', 'L', ' ', '\x81', '\x60', ' ', 'R', 'R', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                ' ', ' ', ' ',  ' ',   ' ',   ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  EXPECT_EQ(std::memcmp(list[0].name, defaultName, 32), 0) << std::string(list[0].name, 32);

  auto record = std::make_unique<CgrdTpRecord>();
  ASSERT_EQ(GETCGRDTP(&list[0], record.get()), 0);
  EXPECT_EQ(record->head.number, 1);
  const char* slots[] = {"SL   ", "LL   ", "CL   ", "RR   ", "     "};
  const char* verticals[] = {"     ", "     ", "CL   ", "     ", "     "};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(std::string(record->lineSlots[k].line, 5), slots[k]) << k;
    EXPECT_EQ(std::string(record->lineSlots[k].vertical, 5), verticals[k]) << k;
    EXPECT_EQ(record->slotWord[k], k < 4 ? k + 1 : 0) << k;
  }
  EXPECT_EQ(record->lineCount, 3);
  const int32_t types[] = {0, 1, 3, 3, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(record->sections[record->sectionKind[k]].type, types[k]) << k;
  EXPECT_EQ(record->sections[1].slope[0], -2.0);
  double rise = 0.0;
  std::memcpy(&rise, &record->sections[1].word1, sizeof rise);
  EXPECT_EQ(rise, 0.20);
  EXPECT_EQ(std::string(record->sections[2].name1, 5), "CL   ");
  EXPECT_EQ(std::string(record->sections[3].name1, 5), "CL   ");
  EXPECT_EQ(record->sections[3].slope[0], -2.0);

  EXPECT_EQ(GETVGCGCHANGEFLAG(), 0);
  ASSERT_EQ(PUTCGRDTP(&list[0], record.get()), 0);
  EXPECT_EQ(GETVGCGCHANGEFLAG(), 1);
  auto again = std::make_unique<CgrdTpRecord>();
  std::memset(again.get(), 0x5a, sizeof *again);
  ASSERT_EQ(GETCGRDTP(&list[0], again.get()), 0);
  EXPECT_EQ(std::memcmp(record.get(), again.get(), sizeof *again), 0);
  ASSERT_EQ(PUTALLVGCG(), 0);
  EXPECT_EQ(GETVGCGCHANGEFLAG(), 0);
  EXPECT_EQ(UNLOCKVGCG(), 0);
  EXPECT_NEAR(heightAt("SL   ", "S25  "), 48.633828, 1e-6);
}

TEST_F(HeightsExports, DeleteTheGroupThenTheVerticalLine) {
  putRoad();
  EXPECT_EQ(DELVGRD("CL   "), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"横断データで参照しているので消せません。"});
  const int32_t one = 1;
  ASSERT_EQ(DELCGRD(&one), 0);
  ASSERT_EQ(DELVGRD("CL   "), 0);
  ASSERT_EQ(GETALLVGCG(), 0);
  VgrdNoTpEntry entries[kMaxvg];
  int32_t count = -1;
  GETVGRDNOTP(entries, &count);
  EXPECT_EQ(count, 0);
  const std::string file = path("heights_gone");
  ASSERT_EQ(WRITEFILE(file.c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(file).find("VGRD"), std::string::npos);
}

}  // namespace
