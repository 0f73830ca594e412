// The leveling-concrete item through GETPLANE, PUTPLANE, DELPLANE and
// PUTPLANEPRINTCON: the cards written per condition type, what reads back,
// the refusals that leave the data set as it was, and the point queries of
// the calculation.
#include <algorithm>
#include <cmath>

#include "bridge/leveling.h"
#include "leveling_fixture.h"

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;
using qxtest::fileBytes;
using qxtest::textLines;
using qxtest::writeBytes;

class LevelingItems : public qxtest::LevelingRoad {
 protected:
  // The leveling cards of the store, trailing blanks cut.
  static std::vector<std::string> levelingCards() {
    std::vector<std::string> found;
    for (const std::string& c : storeCards())
      if (c.rfind("AVRC", 0) == 0) found.push_back(c);
    return found;
  }
  // The road with one more card before END.
  void readWith(const std::vector<std::string>& cards) {
    std::vector<std::string> all = storeCards();
    const auto end = std::find(all.begin(), all.end(), "END");
    all.insert(end, cards.begin(), cards.end());
    std::string text;
    for (const std::string& c : all) text += c + "\r\n";
    const std::string file = testing::TempDir() + "/leveling_items_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, text);
    ASSERT_EQ(READFILE(file.c_str()), 0) << (texts().empty() ? "" : texts().front());
  }
};

// Each condition type writes its own fields; the others stay blank and read
// back as blank names and 0.
TEST_F(LevelingItems, CardsPerConditionTypeAndReadBack) {
  PlaneRecord r = PlaneRecord::road();
  r.rangeCount = 2;
  PlaneRecord::set(r.rangeLines, 2, "G1");
  PlaneRecord::set(r.rangeLines, 3, "G2");
  PlaneRecord::set(r.rangeCrosses, 2, "P22");
  PlaneRecord::set(r.rangeCrosses, 3, "P26");
  r.pavement[1] = 0.08;
  r.minimum[1] = 0.06;
  r.condition(0, 1, {"G1", "P20", "CL", "P24"}, 0.10, 2.5);
  r.condition(1, 3, {"G1", "P20", "CL", "P24"}, 0.10, 0.5);
  r.condition(2, 6, {"G1", "P20", "CL", "P24"}, 0.10, 0.5);
  r.camber(1, 1, {{"P24", 0.02}});
  r.switches[3] = 1;
  ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());
  EXPECT_EQ(levelingCards(), (std::vector<std::string>{
                                 "AVRC      CL   P20  CL   P28  LL   RR   P20  P28  .08       .05",
                                 "AVRC3                         G1   G2   P22  P26  .08       .06",
                                 "AVRC0         1    0    0    1    1    1",
                                 "AVRC1         1     G1   P20            .10",
                                 "AVRC1         3                                   .50",
                                 "AVRC1         6",
                                 "AVRC2         0    1         1     .02",
                             }));

  PlaneRecord back;
  ASSERT_EQ(back.get(), 0);
  EXPECT_EQ(back.rangeCount, 2);
  EXPECT_EQ(PlaneRecord::at(back.axisCrosses, 1), "P28  ");
  EXPECT_EQ(PlaneRecord::at(back.rangeLines, 3), "G2   ");
  EXPECT_EQ(back.minimum[1], 0.06);
  EXPECT_EQ(back.conditionCount, 3);
  EXPECT_EQ(back.kinds[1], 3);
  EXPECT_EQ(back.values1[1], 0.0);
  EXPECT_EQ(back.values2[1], 0.5);
  EXPECT_EQ(PlaneRecord::at(back.names[0], 1), "     ");
  EXPECT_EQ(PlaneRecord::at(back.names[2], 0), "     ");
  EXPECT_EQ(back.values2[0], 0.0);
  EXPECT_EQ(back.camberCount, 1);
  EXPECT_EQ(PlaneRecord::at(back.camberCrosses, 0), "     ");
  EXPECT_EQ(back.camberValues[0], 0.02);
  EXPECT_EQ(back.switches[3], 1);

  // The output switches alone; a camber count of 0 writes no camber card.
  const int32_t switches[6] = {1, 1, 1, 1, 1, 1};
  ASSERT_EQ(PUTPLANEPRINTCON(switches), 0);
  EXPECT_EQ(levelingCards()[2], "AVRC0         1    1    1    1    1    1");
  back.camberCount = 0;
  ASSERT_EQ(back.put(), 0);
  PlaneRecord again;
  ASSERT_EQ(again.get(), 0);
  EXPECT_EQ(again.camberCount, 0);
  EXPECT_EQ(levelingCards().back(), "AVRC1         6");

  ASSERT_EQ(DELPLANE(), 0);
  EXPECT_TRUE(levelingCards().empty());
}

// The print items as they are stored are no change: the cards keep their
// place and columns in the data set, where the AVRC group stands behind the
// haunch data or ahead of it. A change rewrites the card it changes alone.
TEST_F(LevelingItems, PrintItemsAsStoredLeaveTheDataSetAsItIs) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "AVRC ahead of HANC" : "AVRC behind HANC");
    std::vector<std::string> lines =
        textLines(fileBytes(std::string(QX_TEST_DATA) + "/block_items_of_every_kind.qxa"));
    const auto first = [&](const char* tag) {
      return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(tag, 0) == 0; });
    };
    const auto haunch = first("HANC "), leveling = first("AVRC ");
    ASSERT_LT(haunch, leveling);
    if (ahead)
      std::rotate(haunch, leveling, std::find_if(leveling, lines.end(), [](const std::string& l) {
                    return l.rfind("AVRC", 0) != 0;
                  }));
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    const std::string file = testing::TempDir() + "/leveling_print_items_" + std::to_string(getpid()) + ".qxa";
    const std::string saved = file + ".saved";
    writeBytes(file, text);
    ASSERT_EQ(READFILE(file.c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    ASSERT_EQ(WRITEFILE(file.c_str()), 0);
    const std::string before = fileBytes(file);
    ASSERT_EQ(before.find("AVRC ") < before.find("HANC "), ahead);

    PlaneRecord r;
    ASSERT_EQ(r.get(), 0);
    ASSERT_EQ(PUTPLANEPRINTCON(r.switches), 0);
    ASSERT_EQ(WRITEFILE(saved.c_str()), 0);
    EXPECT_EQ(fileBytes(saved), before);

    // A real change rewrites the one card it changes; the group keeps its
    // place and its other cards their columns. (A changed data set is
    // saved without its END card, which its reader does not need.)
    const auto changedLines = [&] {
      EXPECT_EQ(WRITEFILE(saved.c_str()), 0);
      std::vector<std::string> was = textLines(before);
      const std::vector<std::string> now = textLines(fileBytes(saved));
      was.erase(std::find(was.begin(), was.end(), "END"));
      std::vector<std::string> differing;
      EXPECT_EQ(now.size(), was.size());
      for (std::size_t k = 0; k < std::min(was.size(), now.size()); ++k)
        if (was[k] != now[k]) differing.push_back(now[k]);
      return differing;
    };
    int32_t changed[6];
    std::copy(std::begin(r.switches), std::end(r.switches), changed);
    changed[1] = 1 - changed[1];
    ASSERT_EQ(PUTPLANEPRINTCON(changed), 0);
    PlaneRecord back;
    ASSERT_EQ(back.get(), 0);
    EXPECT_TRUE(std::equal(std::begin(changed), std::end(changed), back.switches));
    EXPECT_EQ(changedLines(), (std::vector<std::string>{"AVRC0         1    1    1    0    1    1"}));

    ASSERT_EQ(PUTPLANEPRINTCON(r.switches), 0);
    ASSERT_EQ(back.get(), 0);
    back.values1[0] = 0.15;
    ASSERT_EQ(back.put(), 0);
    EXPECT_EQ(changedLines(), (std::vector<std::string>{"AVRC1         1     G1   P20            .15"}));
    // The save reads back to the item stored, kept cards and written alike.
    ASSERT_EQ(READFILE(saved.c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    PlaneRecord read;
    ASSERT_EQ(read.get(), 0);
    EXPECT_EQ(read.values1[0], 0.15);
    EXPECT_EQ(read.values2[1], back.values2[1]);
    EXPECT_EQ(read.conditionCount, back.conditionCount);
    EXPECT_EQ(read.rangeCount, back.rangeCount);
    EXPECT_EQ(read.camberValues[0], back.camberValues[0]);
    EXPECT_TRUE(std::equal(std::begin(back.switches), std::end(back.switches), read.switches));
    std::remove(file.c_str());
    std::remove(saved.c_str());
  }
}

// A camber card of four conditions reads as count 4 with three pairs; such a
// count writes no camber card.
TEST_F(LevelingItems, CamberCountBeyondThree) {
  readWith({"AVRC      CL   P20  CL   P28  LL   RR   P20  P28  .08       .05",
            "AVRC1         5",
            "AVRC1         6",
            "AVRC2         0    1         4P20  .01       P24  .02       P28  .01"});
  PlaneRecord r;
  ASSERT_EQ(r.get(), 0);
  EXPECT_EQ(r.camberCount, 4);
  EXPECT_EQ(PlaneRecord::at(r.camberCrosses, 2), "P28  ");
  EXPECT_EQ(r.camberValues[1], 0.02);
  ASSERT_EQ(r.put(), 0);
  EXPECT_EQ(levelingCards().size(), 4u);  // AVRC, AVRC0, two AVRC1
}

// Without the item GETPLANE gives the switches of the calculation and leaves
// every other field; PUTPLANEPRINTCON stores nothing.
TEST_F(LevelingItems, BlockWithoutTheItem) {
  PlaneRecord r;
  r.rangeCount = 77;
  r.conditionCount = 66;
  std::fill(std::begin(r.switches), std::end(r.switches), 9);
  ASSERT_EQ(r.get(), 0);
  EXPECT_EQ(r.rangeCount, 77);
  EXPECT_EQ(r.conditionCount, 66);
  const int32_t* held = qx::areas().engine.planeArea.conditions.outputItem;
  EXPECT_TRUE(std::equal(held, held + 6, r.switches));
  const int32_t switches[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(PUTPLANEPRINTCON(switches), -1);
  EXPECT_TRUE(levelingCards().empty());

  // CALCPLANE refuses a block without conditions and writes nothing.
  PlaneResult p(maxln(), maxcr());
  EXPECT_EQ(p.calc(), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"均しコンクリートの条件がありません。"});
  EXPECT_EQ(p.lines, 0);
  EXPECT_EQ(p.tables[0][0], -7);

  // The point queries: no leveling concrete, no haunch.
  qx::PlanePointValues v;
  ASSERT_EQ(qx::PLNQRY("G1   ", "P24  ", v), 0);
  EXPECT_NEAR(v[0], 480.0, 1e-9);
  EXPECT_NEAR(v[1], 1.75, 1e-9);
  EXPECT_NEAR(v[2], qxtest::roadHeight(480.0, 1.75), 1e-9);
  EXPECT_EQ(v[3], v[0]);
  EXPECT_EQ(v[5], v[2]);
  for (std::size_t n = 6; n < 13; ++n) EXPECT_EQ(v[n], 1e30) << n;
  EXPECT_EQ(qx::PLNQRY("SL   ", "P24  ", v), -1);  // a line outside the print lines
  EXPECT_EQ(qx::PLNQRY("G1   ", "ZZ   ", v), -1);
  EXPECT_EQ(qx::PLNPNT(6, 1, v), -1);
  EXPECT_EQ(qx::PLNPNT(1, 0, v), -1);
}

TEST_F(LevelingItems, QueriesAgreeWithTheTables) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 3, {}, 0.0, 0.1);
  r.condition(1, 4, {}, 0.0, 0.0);
  r.camber(1, 1, {{"", 0.02}});
  ASSERT_EQ(r.put(), 0);
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0);
  qx::PlanePointValues v;
  ASSERT_EQ(qx::PLNQRY("LL   ", "P22  ", v), 0);
  EXPECT_EQ(std::lround(v[8] * 10000), p.at(PlaneResult::kThickness, 1, 2));
  EXPECT_EQ(std::lround(v[9] * 10000), p.at(PlaneResult::kSurface, 1, 2));
  EXPECT_EQ(std::lround(v[10] * 10000), p.at(PlaneResult::kProvisionalSurface, 1, 2));
  EXPECT_EQ(std::lround(v[11] * 10000), p.at(PlaneResult::kProvisionalThickness, 1, 2));
  EXPECT_EQ(std::lround(v[12] * 10000), 50);
  // The surface of the plane is linear; its first argument does nothing.
  double g1 = 0, g2 = 0, g3 = 0;
  ASSERT_TRUE(qx::RDSURF(1, 400.0, 0.0, g1));
  ASSERT_TRUE(qx::RDSURF(99, 500.0, 0.0, g2));
  ASSERT_TRUE(qx::RDSURF(5, 600.0, 3.0, g3));
  EXPECT_NEAR(g2 - g1, 0.1, 1e-9);
  EXPECT_NEAR(g3 - g2, 0.1, 1e-9);
}

// Conditions the plane setting refuses: the data set takes them (the plane is
// set only when the list is made), CALCPLANE and the list fail with the
// message. Counts that the item could not read back are refused at once.
TEST_F(LevelingItems, RefusedConditions) {
  PlaneRecord good = PlaneRecord::road();
  good.condition(0, 5, {}, 0.0, 0.0);
  good.condition(1, 6, {}, 0.0, 0.0);
  ASSERT_EQ(good.put(), 0);
  const std::vector<std::string> kept = levelingCards();

  struct Case {
    const char* what;
    void (*change)(PlaneRecord&);
    std::vector<std::string> messages;  // the first boxes shown
  };
  const Case planes[] = {
      {"two points", [](PlaneRecord& r) {
         r.condition(0, 1, {"G1", "P20"}, 0.1, 0);
         r.condition(1, 1, {"G2", "P28"}, 0.1, 0);
       }, {"条件が足りません。"}},
      {"left and right lines swapped", [](PlaneRecord& r) {
         PlaneRecord::set(r.rangeLines, 0, "RR");
         PlaneRecord::set(r.rangeLines, 1, "LL");
       }, {" 1 番目判断範囲の左右、起点終点の順を確認してください。"}},
      {"a range of one line", [](PlaneRecord& r) { PlaneRecord::set(r.rangeLines, 1, "LL"); },
       {" 1 番目判断範囲はもっと広く設定してください。"}},
      {"7, 8, 7", [](PlaneRecord& r) {
         r.condition(0, 7, {"LL"}, 0.1, 0);
         r.condition(1, 8, {"CL"}, 0, 0);
         r.condition(2, 7, {"RR"}, 0.1, 0);
       }, {"未定義の条件種別がありました。"}},
      {"camber values of opposite sign", [](PlaneRecord& r) { r.camber(1, 2, {{"P20", 0.02}, {"P28", -0.02}}); },
       {"キャンバ設定条件Y1,Y2の符号が一致しません。", "正しいキャンバの条件を入力してください。"}},
      {"both camber values 0 on a circle", [](PlaneRecord& r) { r.camber(2, 2, {{"P20", 0.0}, {"P28", 0.0}}); },
       {"キャンバ設定条件Y1=Y2=0となっています。", "正しいキャンバの条件を入力してください。"}},
      {"a gradient between one point", [](PlaneRecord& r) {
         r.condition(1, 2, {"G1", "P20", "G1", "P20"}, 0, 1.0);
       }, {"勾配を指定する２点は違う座標を入力してください。"}},
  };
  for (const Case& c : planes) {
    SCOPED_TRACE(c.what);
    PlaneRecord r = good;
    c.change(r);
    ASSERT_EQ(r.put(), 0);
    boxes_.clear();
    PlaneResult p(maxln(), maxcr());
    EXPECT_EQ(p.calc(), -1);
    EXPECT_EQ(p.lines, 0);
    const std::vector<std::string> shown = texts();
    ASSERT_GE(shown.size(), c.messages.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + long(c.messages.size())), c.messages);
  }

  ASSERT_EQ(good.put(), 0);
  const Case counts[] = {
      {"six ranges", [](PlaneRecord& r) { r.rangeCount = 6; }, {"データ数が正しくありません。"}},
      {"no range", [](PlaneRecord& r) { r.rangeCount = 0; }, {"データ数が正しくありません。"}},
      {"four conditions", [](PlaneRecord& r) { r.conditionCount = 4; }, {"データ数が正しくありません。"}},
  };
  for (const Case& c : counts) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    PlaneRecord r = good;
    c.change(r);
    EXPECT_EQ(r.put(), -1);
    EXPECT_EQ(texts(), c.messages);
    EXPECT_EQ(levelingCards(), kept);
  }

  // Crosses given end before start give the same plane.
  PlaneResult before(maxln(), maxcr());
  ASSERT_EQ(before.calc(), 0);
  PlaneRecord swapped = good;
  PlaneRecord::set(swapped.rangeCrosses, 0, "P28");
  PlaneRecord::set(swapped.rangeCrosses, 1, "P20");
  ASSERT_EQ(swapped.put(), 0);
  PlaneResult after(maxln(), maxcr());
  ASSERT_EQ(after.calc(), 0);
  EXPECT_EQ(after.tables, before.tables);
}

TEST_F(LevelingItems, CalcplaneOfABlockNotCalculated) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 5, {}, 0.0, 0.0);
  r.condition(1, 6, {}, 0.0, 0.0);
  ASSERT_EQ(r.put(), 0);
  ASSERT_EQ(USEBRIG("NOBLK"), 0);
  PlaneResult p(maxln(), maxcr());
  EXPECT_EQ(p.calc(), -1);
  EXPECT_EQ(p.lines, 0);
  EXPECT_EQ(p.gradients[0], 0.0);
  EXPECT_EQ(p.tables[3][0], -7);
  EXPECT_EQ(p.lineNames[0], '#');
}

}  // namespace

namespace {

// A haunch on G2: the point queries give its haunch thickness and girder top
// there, 1e30 on the lines without one.
TEST_F(LevelingItems, HaunchResultsOfThePointQueries) {
  readWith({"HANC      0.300", "HANC3G2   0.1000.1200.1400.1200.100"});
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);  // the result records with their road heights
  qx::PlanePointValues v;
  ASSERT_EQ(qx::PLNQRY("G2   ", "P24  ", v), 0);
  EXPECT_NEAR(v[6], 0.140, 1e-9);
  EXPECT_LT(v[7], v[2]);  // the girder top lies below the road
  ASSERT_EQ(qx::PLNQRY("G1   ", "P24  ", v), 0);
  EXPECT_EQ(v[6], 1e30);
  EXPECT_EQ(v[7], 1e30);
}

}  // namespace
