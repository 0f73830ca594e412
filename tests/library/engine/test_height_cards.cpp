// The vertical alignment and cross-slope cards through a card pass, and the
// profile and cross-slope tables the steps build from them.
#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "height_deck.h"

namespace {

using qxtest::heights::cgrd;
using qxtest::heights::cgrd1;
using qxtest::heights::cgrdn;
using qxtest::heights::curb;
using qxtest::heights::road;
using qxtest::heights::vgrd;
using qxtest::heights::vgrd1;
using qxtest::heights::vgrd2;
using qxtest::heights::vgrd3;
using qxtest::heights::vgrd4;

// Each test builds a small road deck, runs the whole engine on it, then checks the printed listing
// and the tables the run left in the engine's global areas. Those areas hold the state of the last
// run only, so a test that runs several decks must check each one before starting the next.
class HeightCards : public qxtest::EngineTest {
 protected:
  // Cards go through road(), which makes the full deck, so a test states just its height cards.
  // The result carries proc1, nonzero when the card pass refused something, and proc2 for the
  // steps that build the tables. Warnings reach the listing in a quiet run as well; tests of
  // echoed input pass quiet = false.
  RunResult runRoad(const std::vector<std::string>& cards, bool quiet = true, int option11 = 0) {
    useDeck(qxtest::deckBytes(road(cards, quiet, option11)));
    return run();
  }
  // A plain substring search over the listing lines: text before or after the match is not
  // checked, but blanks inside the searched text must agree column for column.
  bool listed(const std::string& text) {
    for (const std::string& line : listing())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // A reference into the live engine tables, not a snapshot: the next runRoad() changes what it
  // shows.
  static const qx::ProfileTable& profiles() { return qx::areas().engine.profileTable; }
  static const qx::CrossSlopeTable& slopes() { return qx::areas().engine.crossSlopeTable; }
  // Tells an error from a warning, since both print a message but a warning leaves the run
  // successful.
  static bool failed() { return qx::areas().engine.errors.flag != 0; }
};

// One profile of CL: 40.0 at No.0, 50.0 at No.25 (500 m).
std::vector<std::string> profile() { return {vgrd("CL", 2.0, -1.0), vgrd1(0, 0, 40, 0), vgrd1(25, 0, 50, 0)}; }

// Takes the first list by value, so a shared list such as member stays unchanged and calls can be
// nested. Nested calls append from the inside out, which keeps the card order readable:
// with(with(a, b), c) gives a, b, c.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each deck breaks one rule of card order, naming or table size. The size cases go one past the
// limit printed in their message, for example six grade points against 5 or four members against
// 3, so a changed limit needs both the deck and the message changed. The curb limit is tried
// twice: four cards in one run, and four spread over two members of a group.
TEST_F(HeightCards, RefusedCards) {
  // The smallest valid member, a CGRD and its one CGRD1 point. It is kept as two cards so that
  // cases can repeat it whole or use member[0] and member[1] apart.
  const std::vector<std::string> member = {cgrd({.left = "LL", .right = "CL", .rightV = 1}), cgrd1(0, 2.0)};
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    // Part of the listing line expected, with the limit value included where the message prints
    // one.
    const char* message;
  } cases[] = {
      {"VGRD1 before any VGRD", {vgrd1(0, 0, 40, 0)}, "VGRD1 は VGRD の次に続けて入力して下さい。"},
      {"two VGRD cards in a row", {vgrd("CL", 1, 1), vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0)},
       "VGRD1 は VGRD の次に続けて入力して下さい。"},
      {"a last VGRD without VGRD1 cards", with(profile(), {vgrd("CL", 1, 1)}),
       "VGRD1 は VGRD の次に続けて入力して下さい。"},
      {"VGRD on a line without stations", {vgrd("LL", 1, 1), vgrd1(0, 0, 40, 0)}, "測線名を入力して下さい。"},
      {"more grade points than maxv1",
       {vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0), vgrd1(1, 0, 40, 0), vgrd1(2, 0, 40, 0), vgrd1(3, 0, 40, 0),
        vgrd1(4, 0, 40, 0), vgrd1(5, 0, 40, 0)},
       "縦断勾配変化点数が制限値を超えました。制限値 :   5"},
      {"VGRD2 number 0 with two profiles", with(with(profile(), profile()), {vgrd2(0, 0.1, 1, 2, 3, 4)}),
       "修正する縦断がありません。"},
      {"a sixth VGRD2 of one profile",
       with(profile(), std::vector<std::string>(6, vgrd2(1, 0.1, 1, 2, 3, 4))),
       "縦断勾配の修正数が制限値を超えました。制限値 :   5"},
      // The profile and correction steps read their cards' records one
      // after another: another card between them is named, not a silent stop.
      {"profiles apart in the cards", with(with(profile(), {vgrd2(1, 0.1, 1, 2, 3, 4)}), profile()),
       "VGRD は前の VGRD、VGRD1 に続けて入力して下さい。"},
      {"corrections apart in the cards",
       with(profile(), {vgrd2(1, 0.1, 1, 2, 3, 4), cgrd({.left = "LL", .right = "CL", .rightV = 1}), cgrd1(0, 2.0),
                        vgrd2(1, 0.1, 5, 6, 7, 8)}),
       "VGRD2 は前の VGRD2 に続けて入力して下さい。"},
      {"VGRD3 number 0 with two profiles", with(with(profile(), profile()), {vgrd3(0, "LL", "RR")}),
       "縦断番号を番号を入力して下さい。"},
      {"VGRD3 line unknown", with(profile(), {vgrd3(1, "XX", "RR")}), "縦断ラインを入力して下さい。"},
      {"more VGRD4 points than maxc1",
       with(profile(), {vgrd3(1, "LL", "RR"), vgrd4(1, 0, 1, 0), vgrd4(2, 0, 1, 0), vgrd4(3, 0, 1, 0),
                        vgrd4(4, 0, 1, 0), vgrd4(5, 0, 1, 0)}),
       "横断勾配変化点数が制限値を超えました。制限値 :   4"},
      {"VGRD4 without VGRD3", with(profile(), {vgrd4(1, 0, 1, 0)}), "VIRD4 は VGRD3 に続けて入力して下さい。"},
      {"CGRD vertical number above the profiles", with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 2}),
                                                                   cgrd1(0, 2.0)}),
       "正しい縦断番号を入力して下さい。"},
      {"CGRD vertical number below 0", with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = -1}),
                                                        cgrd1(0, 2.0)}),
       "正しい縦断番号を入力して下さい。"},
      {"crown name without a vertical number",
       with(profile(), {cgrd({.left = "LL", .right = "RR", .crown = "CL"}), cgrd1(0, 2.0)}),
       "正しい縦断番号を入力して下さい。"},
      {"CGRD line unknown", with(profile(), {cgrd({.left = "XX", .right = "CL", .rightV = 1}), cgrd1(0, 2.0)}),
       "定義していないラインがあります。"},
      {"direction line without stations",
       with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1, .direction = "LL"}), cgrd1(0, 2.0)}),
       "測線名を入力して下さい。"},
      {"CGRD without CGRD1", with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1}), member[0], member[1]}),
       "CGRD1 は CGRD の次に続けて入力して下さい。"},
      {"group number above maxgr",
       with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1, .group = 7}), cgrd1(0, 2.0)}),
       "正しい横断データグループ番号を入力して下さい。1～ 6"},
      {"a group's members apart in the cards",
       with(profile(), {member[0], member[1], cgrd({.left = "CL", .leftV = 1, .right = "RR", .group = 2}),
                        cgrd1(0, -2.0), member[0], member[1]}),
       "正しい横断データグループ番号を入力して下さい。1～ 6"},
      {"more members than maxcg", with(profile(), with(with(with(member, member), member), member)),
       "横断数が制限値を超えました。制限値 :   3"},
      {"more CGRD1 points than maxc1",
       with(profile(), {member[0], cgrd1(0, 1), cgrd1(1, 1), cgrd1(2, 1), cgrd1(3, 1), cgrd1(4, 1)}),
       "横断勾配変化点数が制限値を超えました。制限値 :   4"},
      {"CGRDL line unknown", with(profile(), with(member, {curb("CGRDL", "XX", 0.2, 2)})),
       "定義していないラインがあります。"},
      {"more curb cards than maxcl in a run",
       with(profile(), with(member, {curb("CGRDL", "SL", 0.2, 2), curb("CGRDL", "G1", 0.2, 2),
                                     curb("CGRDL", "LL", 0.2, 2), curb("CGRDL", "SL", 0.2, 2)})),
       "地覆高欄データ数が制限値を超えました。制限値 :   3"},
      {"more curb entries than maxcl in a group",
       with(profile(), with(with(with(member, {curb("CGRDL", "SL", 0.2, 2), curb("CGRDL", "G1", 0.2, 2)}), member),
                            {curb("CGRDL", "SL", 0.2, 2), curb("CGRDL", "G1", 0.2, 2)})),
       "地覆高欄データ数が制限値を超えました。制限値 :   3"},
  };
  // Both checks are needed: the message alone could be a mere warning, and the flag alone could
  // come from a different error than the one the case is about.
  for (const Case& c : cases) {
    runRoad(c.cards, false);
    EXPECT_TRUE(listed(c.message)) << c.what;
    EXPECT_TRUE(failed()) << c.what;
  }
}

// Number 0 is accepted here because there is a single profile to choose; RefusedCards shows the
// same 0 refused once there are two. On all three card types the data must land under profile 1.
TEST_F(HeightCards, VerticalNumberZeroMeansTheOneProfile) {
  const RunResult r = runRoad(with(profile(), {vgrd2(0, 0.25, 5, 6, 8, 9), vgrd3(0, "LL", "RR"), vgrd4(0, 0, 2, 0)}));
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  EXPECT_EQ(profiles().correctionCount(1), 1);
  // No.5 at the 20 m station interval: 5 * 20 = 100.
  EXPECT_DOUBLE_EQ(profiles().correctionLength(1, 1), 100.0);
  EXPECT_DOUBLE_EQ(profiles().correctionValue(1, 2), 0.25);
  EXPECT_EQ(profiles().vgrd3BaseLine(1), 2);
  // One point gives three pieces: before it, at it and after it. In general n points give 2n + 1.
  EXPECT_EQ(profiles().vgrd3PieceCount(1), 3);
  // The card gives the slope in percent, the table keeps it as a ratio: 2 becomes 0.02.
  EXPECT_DOUBLE_EQ(profiles().vgrd3B(1, 1), 0.02);
}

TEST_F(HeightCards, GradePointsAtOneStation) {
  // The second point at No.10 again: the piece between them has grade 0 and
  // the warning names it.
  const RunResult r = runRoad({vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0), vgrd1(10, 0, 42, 0), vgrd1(10, 0, 43, 0)});
  EXPECT_EQ(r.proc2, 0);
  // Three points give 2 * 3 + 1 pieces. Odd pieces are the straights, so piece 3 joins points 1
  // and 2 and piece 5 joins points 2 and 3.
  EXPECT_EQ(profiles().pieceCount(1), 7);
  // 2 m of rise from No.0 to No.10: (42 - 40) / 200 = 0.01.
  EXPECT_DOUBLE_EQ(profiles().gradeA(1, 3), 0.01);
  // The heights differ by 1 m over a length of 0, so a computed grade would divide by zero; the
  // piece gets 0 instead.
  EXPECT_DOUBLE_EQ(profiles().gradeA(1, 5), 0.0);
  EXPECT_TRUE(listed("********** 縦断データ(VGRD1) エラー  変化点の位置が重複しています   10       0.000000"));
}

// The points stand 20 m apart, with curves of 60 m in the second profile and transitions of 30 m
// on the VGRD4 cards. The VGRD2 points start at No.6 and step back to No.5.
TEST_F(HeightCards, PointsOutOfOrderAreListedNotRefused) {
  // Grade points whose curves overlap, VGRD4 points whose transitions overlap
  // and a VGRD2 whose points run backwards: warnings in the listing, no error.
  const RunResult r = runRoad(with(profile(), {vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0), vgrd1(1, 0, 41, 60),
                                               vgrd1(2, 0, 40, 60), vgrd2(1, 0.1, 6, 5, 8, 9), vgrd3(1, "LL", "RR"),
                                               vgrd4(1, 0, 1, 30), vgrd4(2, 0, 2, 30)}));
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  EXPECT_TRUE(listed("********** 縦断データ(VGRD1) エラー  変化点がライン進行方向に並んでいません"));
  EXPECT_TRUE(listed("********** 縦断データ(VGRD2) エラー  変化点がライン進行方向にありません"));
  EXPECT_TRUE(listed(" ********************  縦断データ(VGRD4) エラー    1"));
}

TEST_F(HeightCards, ProfileTrace) {
  // DBG digit 5 lists every piece of the profile.
  runRoad(with({"DBG       00001"}, profile()));
  // Profile 1, piece 3, the straight between the two points: grade (50 - 40) / 500 = 0.02,
  // starting height 40, from 0 to 500 m.
  EXPECT_TRUE(listed(" **********    1    3         0.0200        40.0000         0.0000       500.0000         0.0000"));
}

// The same rule as for grade points, on the two slope cards: the piece between points at one
// station gets slope 0 and a warning, and the run goes on.
TEST_F(HeightCards, DuplicateSlopePointStations) {
  const RunResult r = runRoad(with(profile(), {vgrd3(1, "LL", "RR"), vgrd4(3, 0, 1, 0), vgrd4(3, 0, 2, 0),
                                               cgrd({.left = "LL", .right = "CL", .rightV = 1}), cgrd1(5, 1),
                                               cgrd1(5, 2)}));
  EXPECT_EQ(r.proc2, 0);
  // Two points give five pieces, and piece 3 is the one of zero length between them.
  EXPECT_EQ(profiles().vgrd3PieceCount(1), 5);
  EXPECT_DOUBLE_EQ(profiles().vgrd3A(1, 3), 0.0);
  EXPECT_TRUE(listed("********** 縦断データ(VGRD4) エラー  変化点の位置が重複しています    3       0.000000"));
  EXPECT_DOUBLE_EQ(slopes().slopeA(1, 3, 1), 0.0);
  EXPECT_TRUE(listed("********** 横断データ(CGRD1) エラー  変化点の位置が重複しています    1    5       0.000000"));
}

// With the trace of the slope points on (DBG digit 7), the line of a point
// at the station of the one before stands before the next point's lines.
TEST_F(HeightCards, ADuplicateSlopePointIsListedWithItsPoint) {
  runRoad(with({"DBG       0000001"}, with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1}), cgrd1(5, 1),
                                                       cgrd1(5, 2), cgrd1(6, 3)})));
  const std::vector<std::string> lines = listing();
  // Gives the index of the first line holding the text, or lines.size() when there is none, so a
  // missing line sorts after every real one.
  const auto at = [&lines](const std::string& text) {
    for (std::size_t n = 0; n < lines.size(); ++n)
      if (lines[n].find(text) != std::string::npos) return n;
    return lines.size();
  };
  const std::size_t second = at("    3    5         0.0000         2.0000"), third = at("    3    6         0.0000         3.0000");
  const std::size_t duplicate = at("横断データ(CGRD1) エラー  変化点の位置が重複しています    1    5");
  // With the third point known to be listed, the two comparisons below also prove that the other
  // lines exist, because a missing one would have the index lines.size().
  ASSERT_LT(third, lines.size());
  EXPECT_LT(second, duplicate);
  EXPECT_LT(duplicate, third);
}

// Two kinds of index meet here: groupNumber() goes by the order in which groups first appear in
// the cards, while memberCount() and boundaryCode() take the group number itself.
TEST_F(HeightCards, GroupsInTheOrderOfTheirFirstCard) {
  const RunResult r =
      runRoad(with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1, .group = 3}), cgrd1(0, 2.0),
                               cgrd({.left = "CL", .leftV = 1, .right = "RR", .group = 3}), cgrd1(0, -2.0),
                               cgrd({.left = "CL", .leftV = 1, .right = "RR", .group = 0}), cgrd1(0, -2.0, 0, 7),
                               cgrdn(3, "THREE", 3)}));
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  // Stops the test here on a wrong count, since the next checks read both positions.
  ASSERT_EQ(slopes().groupCount, 2);
  EXPECT_EQ(slopes().groupNumber(1), 3);
  EXPECT_EQ(slopes().groupNumber(2), 1);  // group 0 means 1
  EXPECT_EQ(slopes().memberCount(3), 2);
  EXPECT_EQ(slopes().pointShape(1, 1, 1), 1);  // shape 7 counts as straight
  EXPECT_EQ(slopes().boundaryCode(3), 3);
}

// A refused curb card must not detach the CGRD before it: the point that follows still belongs to
// that member, and only the second curb card is stored.
TEST_F(HeightCards, CurbCardsAfterACgrdWithoutPoints) {
  // The CGRDL card directly after CGRD is refused; the CGRD1 card after it is
  // read normally.
  runRoad(with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1}), curb("CGRDL", "SL", 0.2, 2),
                           cgrd1(0, 2.0), curb("CGRDL", "SL", 0.2, 2)}),
          false);
  EXPECT_TRUE(listed("CGRDL,CGRDR は CGRD1 に続けて入力して下さい。"));
  EXPECT_EQ(slopes().pieceCount(1, 1), 1);
  ASSERT_EQ(slopes().curbCount(1), 1);
  // The first curb on the left side starts from the member's own left line.
  EXPECT_EQ(slopes().curbFromLine(1, 1), 2);  // LL
  EXPECT_EQ(slopes().curbLine(1, 1), 6);      // SL
}

// Curb entries are numbered through the group in card order, left and right together: the left
// chain takes 1 and 2, the right one 3. The outer line on each side is the line of the last curb
// in its chain.
TEST_F(HeightCards, CurbChainsAndOuterLines) {
  // A left chain LL -> G1 -> SL leading outward, a right chain G2 -> RR.
  const RunResult r = runRoad(with(profile(), {cgrd({.left = "LL", .leftV = 1, .right = "G2"}), cgrd1(0, -2.0),
                                               curb("CGRDL", "G1", 0.1, 2), curb("CGRDL", "SL", 0.2, 2),
                                               curb("CGRDR", "RR", 0.15, 1)}));
  EXPECT_EQ(r.proc2, 0);
  EXPECT_EQ(slopes().leftCurbFirst(1, 1), 1);
  EXPECT_EQ(slopes().leftCurbLast(1, 1), 2);
  EXPECT_EQ(slopes().outerLeftLine(1, 1), 6);  // SL
  EXPECT_EQ(slopes().rightCurbFirst(1, 1), 3);
  EXPECT_EQ(slopes().outerRightLine(1, 1), 5);  // RR
  EXPECT_EQ(slopes().curbFromLine(2, 1), 3);  // G1, the line of the card before
}

// A member with a profile on one edge refers to that edge's line and profile. One without any
// refers to a neighbour through the line they share.
TEST_F(HeightCards, ReferencesOfTheMembers) {
  // LL-G1 without a vertical number takes its right neighbour G1-CL (right
  // profile 1) as its reference member; CL-G2 carries profiles on both edges.
  runRoad(with(profile(), {cgrd({.left = "LL", .right = "G1"}), cgrd1(0, 2.0),
                           cgrd({.left = "G1", .right = "CL", .rightV = 1}), cgrd1(0, 2.0),
                           cgrd({.left = "CL", .leftV = 1, .right = "G2", .rightV = 1}), cgrd1(0, -2.0)}));
  EXPECT_EQ(slopes().refMember(1, 1), 2);
  EXPECT_EQ(slopes().refLine(1, 1), 3);  // its own right line G1
  EXPECT_EQ(slopes().refProfile(2, 1), 1);
  EXPECT_EQ(slopes().refLine(2, 1), 1);  // CL
  // Profile 0 means that no single edge serves as the reference; the left line is still recorded.
  EXPECT_EQ(slopes().refProfile(3, 1), 0);  // both edges carry profiles
  EXPECT_EQ(slopes().refLine(3, 1), 1);     // its left line
}

// Only the end station is given. The open start is stored as station number -999999 rather than as
// a flag, so the range stays an ordinary pair of lengths.
TEST_F(HeightCards, OpenRangeOfAMember) {
  runRoad(with(profile(), {cgrd({.left = "LL", .right = "CL", .rightV = 1, .endNumber = 30}), cgrd1(0, 2.0)}));
  EXPECT_EQ(slopes().memberStationLine(1, 1), 1);
  EXPECT_DOUBLE_EQ(slopes().memberLength(1, 1, 1), -999999.0 * 20.0);  // positive interval: far before the start
  // No.30 at 20 m per station.
  EXPECT_DOUBLE_EQ(slopes().memberLength(2, 1, 1), 600.0);
}

// One deck with a card of nearly every kind, run with quiet = false so that the input is echoed.
TEST_F(HeightCards, EchoLines) {
  runRoad(with(profile(), {vgrd2(1, 0.25, 5, 6, 8, 9), cgrd({.left = "LL", .right = "CL", .rightV = 1}),
                           cgrd1(0, 2.0, 4.0, 3), curb("CGRDL", "SL", 0.2, 2), cgrdn(1, "MAIN ROAD", 1)}),
          false);
  // Neighbouring literals without a comma between them form one listing line, as in the VGRD2 and
  // CGRD entries. Shape 3 on the CGRD1 card is echoed as 双曲線.
  for (const char* line : {
           "縦断勾配...",
           "           1 起点勾配   2.0000 %   終点勾配  -1.0000 %   測線名 CL",
           "              2   測点  25 +   0.0000   高さ=  50.0000   緩和曲線長=   0.0000",
           "        *縦断勾配の修正",
           "           縦断番号= 1   DH=  0.2500   測点 (1)    5 +   0.0000   (2)    6 +   0.0000   (3)    8 +   0.0000"
           "   (4)    9 +   0.0000",
           "横断勾配...",
           "           1   左ライン 0 LL      右ライン 1 CL      縦断ライン 0         グループ番号= 1                   "
           "起点  -  終点",
           "              1   測点   0 +   0.0000   勾配=  2.0000 %   緩和曲線長=   4.0000   双曲線",
           "            左側の歩道、地覆、高欄",
           "               ライン SL          立ち上がり高=    0.2000  勾配=     2.0000 %    勾配方向ライン",
           "            グループ番号  グループ名                        左境界  右境界",
           "                     1    MAIN ROAD",
       })
    EXPECT_TRUE(listed(line)) << line;
}

// With option 11 at 100 the echo switches to permille: the card's 2.5 percent is printed as
// 25.0000.
TEST_F(HeightCards, GradesInPermille) {
  runRoad({vgrd("CL", 2.5, -1.0), vgrd1(0, 0, 40, 0)}, false, 100);
  EXPECT_TRUE(listed("           1 起点勾配  25.0000 ‰  終点勾配 -10.0000 ‰  測線名 CL"));
}

TEST_F(HeightCards, AMisplacedRecordFailsTheCardPassWithItsLine) {
  // Two profiles with a stream record between them that the profile step
  // would otherwise read as the second one's payload: the card pass names it.
  const RunResult r = runRoad({vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0), "LPRT", vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0)});
  // The refusal has to come from the card pass, hence proc1 and not proc2.
  EXPECT_NE(r.proc1, 0);
  EXPECT_TRUE(listed("VGRD は前の VGRD、VGRD1 に続けて入力して下さい。"));
}

}  // namespace
