// The DXF entity writer: group lines, LINE, polyline, CIRCLE and TEXT under
// the pen's state, read back group by group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "output/drawing_settings.h"
#include "output/dxf_writer.h"
#include "output/dxf_support.h"
#include "base/cp932.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "base/unit_files.h"

namespace {

using qxtest::DxfEntity;

// Drives the DXF entity writer call by call and reads back the groups it wrote. The writer keeps a
// pen in the shared data areas, holding such state as the layer, line type, text style and
// placement, and an entity takes the state in force when it is drawn. SetUp opens a unit, points
// the writer at it and gives the pen a known state, which a test then alters before drawing.
// Reading back closes the unit, so a test draws everything first and calls written or entities
// once, at its end.
class DxfWriter : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    path_ = std::string(std::getenv("TMPDIR")) + "/entities.txt";
    // The tests share one path, so a file left by an earlier one is removed first.
    std::remove(path_.c_str());
    ASSERT_EQ(qx::IWF_OPEN(kUnit, path_, 0, 128), 0);
    qx::DXFUNI(kUnit);
    qx::DXFSPC(0);
    qx::DXFLAY("D-STRC");
    qx::DXFLTP("CONTINUOUS");
    qx::DXFSTY("STANDARD");
    qx::DXFTXP(0, 0, 1.0);
    // The three switches start on, so a test that turns one off sees the effect of that one alone.
    qx::DXFSWS(1, qx::kPolylineSwitch);
    qx::DXFSWS(1, qx::kWholeTextSwitch);
    qx::DXFSWS(1, qx::kBulgeSwitch);
  }
  // What the writer has written so far.
  std::string written() {
    // Closing comes before reading so that the file is complete; nothing can be drawn on the unit
    // afterwards.
    qx::IW_CLOSE(kUnit, 0);
    return qxtest::fileBytes(path_);
  }
  std::vector<DxfEntity> entities() { return qxtest::dxfEntities(qxtest::dxfGroups(written())); }

  static constexpr int32_t kUnit = 44;
  std::string path_;
};

TEST_F(DxfWriter, GroupLinesByClass) {
  qx::DXFGRS(0, "LINE");
  qx::DXFGRI(62, 0);
  qx::DXFGRR(10, 2.5);
  qx::DXFGRS(1000, "TEXT   ");  // a text value loses its trailing blanks
  qx::DXFGRS(7, "");
  // Codes are right-aligned in four columns and integers in eight, while reals and texts start at
  // the first column. An empty text still gets its own empty line, which keeps codes and values in
  // pairs.
  EXPECT_EQ(written(), "   0\r\nLINE\r\n  62\r\n       0\r\n  10\r\n2.5\r\n1000\r\nTEXT\r\n   7\r\n\r\n");
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(DxfWriter, UndefinedCodesWriteNothingAfterTheirMessage) {
  for (const int32_t code : {-1, 80, 139, 148, 176, 240, 998, 1080}) qx::DXFGRI(code, 1);
  EXPECT_EQ(written(), "");
  // One box for each of the eight codes, in the order of the calls; the code stands right-aligned
  // in five columns.
  ASSERT_EQ(boxes_.shown().size(), 8u);
  EXPECT_EQ(boxes_.shown()[1].utf8(), "未定義グループコード:   80");
  EXPECT_EQ(boxes_.shown()[7].utf8(), "未定義グループコード: 1080");
}

TEST_F(DxfWriter, LineAndCircleCarryThePen) {
  qx::DXFSPC(1);
  qx::DXFLIN(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
  // Changing the line type here must leave the LINE already drawn as CONTINUOUS.
  qx::DXFLTP("DASHED");
  qx::DXFCIR(7.0, 8.0, 0.0, 1.5);
  const std::vector<DxfEntity> e = entities();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].type, "LINE");
  EXPECT_EQ(e[0].codes(), (std::vector<int>{8, 67, 10, 20, 30, 11, 21, 31, 6}));
  EXPECT_EQ(e[0].layer(), "D-STRC");
  EXPECT_EQ(e[0].space(), 1);
  EXPECT_DOUBLE_EQ(e[0].real(31), 6.0);
  EXPECT_EQ(e[0].text(6), "CONTINUOUS");
  EXPECT_EQ(e[1].type, "CIRCLE");
  EXPECT_EQ(e[1].codes(), (std::vector<int>{8, 67, 10, 20, 30, 40, 6}));
  EXPECT_DOUBLE_EQ(e[1].real(40), 1.5);
  EXPECT_EQ(e[1].text(6), "DASHED");
}

TEST_F(DxfWriter, AFreshPenWritesNoEmptyNames) {
  // The unit is set again because the new pen replaces the state that SetUp gave it.
  qx::areas().writers.dxfPen = qx::DxfPen{};
  qx::DXFUNI(kUnit);
  qx::DXFLIN(0.0, 0.0, 0.0, 1.0, 1.0, 0.0);
  qx::DXFTXT(0.0, 0.0, 0.0, 1.0, "A", 0.0);
  const std::vector<DxfEntity> e = entities();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].codes(), (std::vector<int>{8, 67, 10, 20, 30, 11, 21, 31}));
  // Without a layer name the entity goes on layer "0", while the groups for line type (6) and text
  // style (7) are left out.
  EXPECT_EQ(e[0].layer(), "0");
  EXPECT_FALSE(e[1].has(7));
}

TEST_F(DxfWriter, ShortPolylinesAreLinesOrNothing) {
  const double x[] = {0.0, 10.0, 20.0}, y[] = {0.0, 0.0, 5.0}, z[] = {0.0, 0.0, 0.0}, d[] = {0.0, 0.0, 0.0};
  // The last argument is the number of points: two give one LINE, one gives nothing, and the three
  // below give two LINEs, so three entities in all.
  qx::DXFPLN(x, y, z, d, d, 1, 2);
  qx::DXFPLN(x, y, z, d, d, 1, 1);
  qx::DXFSWS(0, qx::kPolylineSwitch);
  qx::DXFPLN(x, y, z, d, d, 1, 3);  // switch off: one LINE per segment
  const std::vector<DxfEntity> e = entities();
  ASSERT_EQ(e.size(), 3u);
  for (const DxfEntity& line : e) EXPECT_EQ(line.type, "LINE");
  EXPECT_DOUBLE_EQ(e[0].real(11), 10.0);
  EXPECT_DOUBLE_EQ(e[2].real(10), 10.0);
  EXPECT_DOUBLE_EQ(e[2].real(21), 5.0);
}

TEST_F(DxfWriter, PolylineBulgesFollowTheTurnOfEachSegment) {
  // Three points on a quarter circle then a straight: the first segment
  // turns by +90 degrees, the second not at all.
  const double x[] = {0.0, 1.0, 2.0}, y[] = {0.0, 1.0, 1.0}, z[] = {0.0, 0.0, 0.0};
  const double half = std::numbers::pi / 2.0;
  // A vertex has two directions, one arriving and one leaving, so that a corner is not taken for a
  // bend. A segment turns from the leaving direction of its start to the arriving direction of its
  // end: here from 0 to 90 degrees, then from 0 to 0.
  const double arriving[] = {0.0, half, 0.0}, leaving[] = {0.0, 0.0, 0.0};
  const double arriving2[] = {0.0, half, half}, leaving2[] = {0.0, half, half};
  qx::DXFPLN(x, y, z, arriving, leaving, 1, 3);
  // These directions turn by 90 degrees on the first segment as well, so a missing group 42 comes
  // from the 3D kind and not from a straight segment.
  qx::DXFPLN(x, y, z, arriving2, leaving2, 3, 3);  // 3D: no bulges
  qx::DXFSWS(0, qx::kBulgeSwitch);
  qx::DXFPLN(x, y, z, arriving, leaving, 1, 3);  // bulges switched off
  const std::vector<DxfEntity> e = entities();
  // Three polylines of five entities: the POLYLINE, three VERTEX and the SEQEND.
  ASSERT_EQ(e.size(), 15u);
  EXPECT_EQ(e[0].type, "POLYLINE");
  EXPECT_EQ(e[0].codes(), (std::vector<int>{8, 67, 66, 10, 20, 30, 70, 6}));
  // In DXF, flag 128 runs the line type pattern on through the vertices, and flag 8 further down
  // marks a 3D polyline.
  EXPECT_EQ(e[0].integer(70), 128);
  EXPECT_EQ(e[1].type, "VERTEX");
  EXPECT_EQ(e[1].codes(), (std::vector<int>{8, 67, 10, 20, 30, 42}));
  // A bulge is the tangent of a quarter of the turn: tan(90 / 4) = tan(22.5 degrees) = 0.41421.
  EXPECT_NEAR(e[1].real(42), 0.41421356237, 1e-10);
  EXPECT_NEAR(e[2].real(42), 0.0, 1e-12);
  // The last vertex starts no segment and carries -1.
  EXPECT_DOUBLE_EQ(e[3].real(42), -1.0);
  EXPECT_EQ(e[4].type, "SEQEND");
  EXPECT_EQ(e[4].codes(), (std::vector<int>{8, 67}));
  EXPECT_EQ(e[5].integer(70), 8);
  for (const int k : {6, 7, 8, 11, 12, 13}) EXPECT_FALSE(e[std::size_t(k)].has(42)) << k;
}

TEST_F(DxfWriter, TextGroupsAndPlacement) {
  qx::DXFTXT(10.0, 20.0, 0.0, 2.0, "AB", 0.0);  // no angle, no alignment
  // Centred across, middle in height, characters half as wide as high.
  qx::DXFTXP(1, 2, 0.5);
  qx::DXFTXT(10.0, 20.0, 1.0, 2.0, "AB", 90.0);
  const std::vector<DxfEntity> e = entities();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].codes(), (std::vector<int>{8, 67, 10, 20, 30, 40, 41, 1, 7}));
  EXPECT_EQ(e[0].text(1), "AB");
  EXPECT_EQ(e[0].text(7), "STANDARD");
  // Group 50 appears with an angle, and 72, 11, 21, 31 and 73 with an alignment; the first text
  // has neither.
  EXPECT_EQ(e[1].codes(), (std::vector<int>{8, 67, 10, 20, 30, 40, 41, 1, 50, 7, 72, 11, 21, 31, 73}));
  // Width 2 x 2 x 0.5 = 2: the shift (1, 1) turned by 90 degrees is (-1, 1).
  EXPECT_NEAR(e[1].real(10), 11.0, 1e-8);
  EXPECT_NEAR(e[1].real(20), 19.0, 1e-8);
  EXPECT_DOUBLE_EQ(e[1].real(11), 10.0);
  EXPECT_EQ(e[1].integer(72), 1);
  EXPECT_EQ(e[1].integer(73), 2);
}

TEST_F(DxfWriter, CharacterTextsStepByCharacterWidthsAndKeepDoubleByteCharactersWhole) {
  qx::DXFSWS(0, qx::kWholeTextSwitch);
  qx::DXFTXP(2, 0, 0.5);
  qx::DXFTXT(10.0, 0.0, 0.0, 2.0, "A B", 0.0);
  qx::DXFTXT(0.0, 0.0, 0.0, 2.0, qx::cp932("ライン"), 0.0);
  const std::vector<DxfEntity> e = entities();
  // Two texts for "A B", whose blank takes up room but writes no entity, and three for the kana.
  ASSERT_EQ(e.size(), 5u);
  // Right aligned: the text of width 3 x 2 x 0.5 starts at 7; one character is 1 wide.
  EXPECT_EQ(e[0].text(1), "A");
  EXPECT_NEAR(e[0].real(10), 7.0, 1e-9);
  EXPECT_EQ(e[1].text(1), "B");
  EXPECT_NEAR(e[1].real(10), 9.0, 1e-9);
  // The start of each character is already worked out, so the alignment is not written again.
  EXPECT_FALSE(e[0].has(72));
  EXPECT_FALSE(e[0].has(11));
  const std::vector<std::string> kana = {"ラ", "イ", "ン"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(qx::utf8FromCp932(e[2 + k].text(1)), kana[k]);
    // A double-byte character counts as two widths: 6 x 2 x 0.5 = 6 puts the start at -6, and the
    // steps are 2.
    EXPECT_NEAR(e[2 + k].real(10), -6.0 + 2.0 * double(k), 1e-9);
  }
}

TEST_F(DxfWriter, LongNamesAndTextsAreCutAtTheRecordLength) {
  const std::string longName(140, 'L');
  qx::DXFLAY(longName);
  EXPECT_EQ(qx::areas().writers.dxfPen.layer.str(), longName.substr(0, 128));
  // 127 single bytes and a double-byte character across the record's end.
  qx::DXFGRS(1, std::string(127, 'a') + qx::cp932("ア"));
  qx::DXFCIR(0.0, 0.0, 0.0, 1.0);
  const std::vector<qxtest::DxfGroup> g = qxtest::dxfGroups(written());
  ASSERT_GE(g.size(), 2u);
  EXPECT_EQ(g[0].value, std::string(127, 'a'));
  // Group 0 is the text and group 1 opens the CIRCLE, so its layer is group 2.
  EXPECT_EQ(g[2].value, longName.substr(0, 128));
}

// A name or text filled with blanks to its room is cut as its bytes allow
// (a double-byte character is never split, also where a blank follows its
// first byte), and a real written again gets the text it got, except one
// that cannot be written, which says so every time.
TEST_F(DxfWriter, BlankFilledTextsAndRepeatedRealsAreWrittenAsEachAlone) {
  const std::string a = qx::cp932("ア"), lead = a.substr(0, 1), blanks(200, ' ');
  // The record holds 128 bytes. After 127 letters a first byte would be parted from the blank that
  // follows it, so it is dropped; after 126 the pair just fits, and then the blank goes as a
  // trailing one. In the sixth case 125 + 1 + 2 = 128 bytes fit whole.
  const struct {
    std::string text, expected;
  } cases[] = {
      {"D-STRC" + blanks, "D-STRC"},
      {std::string(126, 'a') + a + blanks, std::string(126, 'a') + a},
      {std::string(127, 'a') + a + blanks, std::string(127, 'a')},
      {std::string(127, 'a') + lead + blanks, std::string(127, 'a')},
      {std::string(126, 'a') + lead + blanks, std::string(126, 'a') + lead},
      {std::string(125, 'a') + lead + " x", std::string(125, 'a') + lead + " x"},
      {blanks, ""},
  };
  for (const auto& c : cases) qx::DXFGRS(1, c.text);
  const double nan = std::nan("");
  // Repeats come both next to each other in value (the zeros, which share one text) and after
  // other numbers, so a text kept from an earlier call must belong to the number being written.
  for (const double v : {1234.5678, -0.0, 0.0, 1234.5678, nan, 1e-40, nan, -0.0}) qx::DXFGRR(10, v);
  const std::vector<qxtest::DxfGroup> g = qxtest::dxfGroups(written());
  ASSERT_EQ(g.size(), std::size(cases) + 8);
  for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(g[k].value, cases[k].expected) << "case " << k;
  const std::size_t r = std::size(cases);
  EXPECT_EQ(g[r].value, "1234.5678");
  EXPECT_EQ(g[r + 3].value, "1234.5678");
  EXPECT_EQ(g[r + 1].value, g[r + 2].value);
  EXPECT_EQ(g[r + 1].value, g[r + 7].value);
  // A NaN still writes its group, with an empty value, so the count of groups holds.
  EXPECT_EQ(g[r + 4].value, "");
  EXPECT_EQ(g[r + 6].value, "");
  // Each NaN is named in its own box.
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_NE(boxes_.shown()[1].utf8().find("実数の書き出しに失敗しました"), std::string::npos);
}

TEST_F(DxfWriter, InitialDataSetsTheSwitches) {
  std::array<double, 10> reals{};
  // Bit 1 of the word sets the polyline switch and bit 4 the bulge switch: 5 = 4 + 1 turns both
  // on, 4 the bulges alone.
  for (const auto& [word, polyline, bulge] : std::vector<std::array<int32_t, 3>>{{0, 0, 0}, {1, 1, 0}, {5, 1, 1}, {4, 0, 1}}) {
    // Turned off in each round, so the 1 read below must come from PUTINITDATA and not from SetUp
    // or the round before.
    qx::DXFSWS(0, qx::kWholeTextSwitch);
    ASSERT_EQ(qx::PUTINITDATA(reals, {word, 0}), 0);
    int32_t value = -1;
    qx::DXFSWG(value, qx::kPolylineSwitch);
    EXPECT_EQ(value, polyline) << word;
    qx::DXFSWG(value, qx::kBulgeSwitch);
    EXPECT_EQ(value, bulge) << word;
    qx::DXFSWG(value, qx::kWholeTextSwitch);
    EXPECT_EQ(value, 1) << word;
    value = 7;
    qx::DXFSWG(value, 3);  // no such switch: unchanged
    EXPECT_EQ(value, 7);
  }
}

}  // namespace
