// The bridge-length cards "$CROS" and "$CRO1" to "$CRO6" through card passes
// of the bridge-length program: the line indexes the groups take, the group
// values of the payload, the queued errors, and the payload as the step reads
// it back, field by field.
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <cmath>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/bridge_length_records.h"
#include "engine/card_pass.h"
#include "engine/work_stream.h"
#include "engine_fixture.h"
#include "geometry/name_words.h"
#include "support/cards.h"

namespace {

using qxtest::deckBytes;

using qxtest::card;

// The seven cards of a full group; `prefix` makes the new names distinct.
std::vector<std::string> fullGroup(const std::string& p = "") {
  // Columns start at 1. The new names add up to 2 + 5 + 2 + 0 + 4 + 2 + 2 = 17, and their order is
  // the order in which they take line indexes. The road and river names on "$CROS" get no prefix,
  // because they refer to base lines that must already exist.
  return {
      card({{1, "$CROS"}, {6, p + "B1"}, {11, p + "B2"}, {16, "    5"}, {26, "L1"}, {31, "CL"}, {36, "L2"},
            {41, "R1"}, {46, "RCL"}, {51, "R2"}, {71, "90."}}),
      card({{1, "$CRO1"}, {6, p + "A1"}, {11, p + "K1"}, {16, p + "K2"}, {21, p + "A2"}, {26, p + "G"},
            {31, "1.5"}, {41, "1.5"}, {51, "90."}, {61, "90."}}),
      card({{1, "$CRO2"}, {6, p + "G1"}, {11, p + "G2"}, {16, "    2"}, {21, "    2"}}),
      card({{1, "$CRO3"}}),
      card({{1, "$CRO4"}, {6, p + "PB1"}, {11, p + "F1"}, {16, p + "F2"}, {21, p + "PB2"}}),
      card({{1, "$CRO5"}, {6, p + "F1L"}, {11, p + "F1R"}}),
      card({{1, "$CRO6"}, {6, p + "F2L"}, {11, p + "F2R"}}),
  };
}

// The position gives the line index: L1 is 1, CL is 2, R2 is 6. The four X names fill the table up
// to ten, so that the first new line gets index 11; X7 also serves as the name already taken in
// the error cases.
const char* kRoadAndRiver[] = {"L1", "CL", "L2", "R1", "RCL", "R2", "X7", "X8", "X9", "X10"};

// Fixture that runs a deck through PROC1 and then looks at what the pass left behind: the line and
// block tables, the work stream on unit 12 and the listing. cardPass must run first, since the
// helpers below read the state of the latest pass.
class BridgeLengthCards : public qxtest::EngineTest {
 protected:
  void SetUp() override {
    qxtest::EngineTest::SetUp();
    // Room for the 17 new lines of a group above ten base lines.
    qx::LibraryAreas& a = qx::areas();
    // The areas are released before the limits change and allocated again after it, because the
    // allocator is built from the limits. The largest deck here ends at line index 45, which fits
    // in the 50 set below.
    a.engine.release();
    a.kernel.release();
    a.limits.maxln = 50;
    // This count is derived from maxln, so it has to be worked out again once maxln has its new
    // value and before the allocator takes the limits.
    a.limits.attributeCount = a.limits.maxcr + a.limits.maxln;
    qx::AreaAllocator alloc(a.limits);
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
    // with areas that were not allocated.
    ASSERT_TRUE(a.kernel.allocate(alloc));
    ASSERT_TRUE(a.engine.allocate(alloc));
    a.frame.programMode = 2;
  }

  // A card pass of the cards in `block`, with ten base lines (CL carries the
  // only station definition) and `block` blocks.
  int32_t cardPass(const std::vector<std::string>& cards, int32_t block = 0, bool echo = false) {
    // The "1" in column 21 is left out when the echo is wanted; EchoLines finds its listing lines
    // with the plain card.
    std::vector<std::string> deck = {echo ? "CONT PELUX" : "CONT PELUX          1"};
    deck.insert(deck.end(), cards.begin(), cards.end());
    deck.push_back("END");
    useDeck(deckBytes(deck));
    // Some tests call cardPass several times in one body, so the work units are closed and opened
    // again for each pass. Otherwise payloads() could meet records of the pass before.
    for (int32_t unit : {11, 12, 46}) {
      qx::IW_CLOSE(unit, 1);
      openWork(unit, unit == 12 ? 0 : unit == 46 ? 144 : 80);
    }
    qx::EngineTables& t = qx::areas().engine;
    t.inputUnit = qxtest::kStoreUnit;
    qx::IW_REWIND(qxtest::kStoreUnit);
    // The two resets come before the lines, the station table and the block numbers are filled in;
    // the other way round, a reset could take away what the pass is meant to find.
    qx::SETCON();
    qx::CLRALL();
    for (int i = 1; i <= 10; ++i) nameLine(i, kRoadAndRiver[i - 1]);
    qx::areas().kernel.lines.lineCount = 10;
    t.stationLineTable.count = 1;
    t.stationLineTable.line(1) = 2;
    // Block 0 sends new lines to the base line table, block 1 to the added lines of that block. In
    // both cases the numbering goes on from the ten base lines.
    t.blockTable.blockCount = block;
    t.blockTable.currentBlock = block;
    // The tests expect 0 for a deck that is accepted and -1 for one with queued errors, whose
    // texts errors() then returns.
    int32_t status = 0;
    qx::PROC1(status);
    return status;
  }

  // The payloads of the work stream in order.
  static std::vector<qx::CrosPayload> payloads() {
    // Reads from the start of unit 12: readStreamCode puts the next code into switches.cardCode,
    // and a payload follows as long as that is the bridge-length code. The first other code, such
    // as the end code, or a payload that can't be read in full ends the list. The call moves the
    // unit and changes cardCode.
    std::vector<qx::CrosPayload> found;
    qx::IW_REWIND(12);
    while (qx::readStreamCode() && qx::areas().engine.switches.cardCode == qx::kCrosCode) {
      qx::CrosPayload p;
      if (!qx::StreamReader().get(p).ok()) break;
      found.push_back(p);
    }
    return found;
  }
  // A name is held as two words. nameText joins them into text padded with blanks to five
  // characters, so "B1" comes back as "B1" and three blanks.
  static std::string baseName(int32_t line) {
    const qx::LineTable& l = qx::areas().kernel.lines;
    return qx::nameText({l.lineName(1, line), l.lineName(2, line)});
  }
  static std::string addName(int32_t line, int32_t block) {
    const qx::BlockTable& b = qx::areas().engine.blockTable;
    return qx::nameText({b.addLineName(1, line, block), b.addLineName(2, line, block)});
  }
  // Keeps the listing lines that begin with the error heading and cuts the heading off. rfind with
  // position 0 matches at the start of the line and nowhere else; strlen counts bytes, as substr
  // does, which matters for the Japanese characters.
  static std::vector<std::string> errors() {
    std::vector<std::string> messages;
    for (const std::string& line : listing())
      if (line.rfind(" *** エラー ***   ", 0) == 0) messages.push_back(line.substr(std::strlen(" *** エラー ***   ")));
    return messages;
  }
};

constexpr const char* kNewNames[17] = {"B1", "B2", "A1", "K1", "K2", "A2", "G", "G1", "G2",
                                       "PB1", "F1", "F2", "PB2", "F1L", "F1R", "F2L", "F2R"};

// The same group runs once inside block 1 and once in the basic part. The indexes in the payload
// are the same in both runs, 11 to 27; what differs is the table that holds the names.
TEST_F(BridgeLengthCards, AGroupNumbersItsLinesAfterTheBaseLines) {
  for (const int32_t block : {1, 0}) {
    SCOPED_TRACE(block);
    ASSERT_EQ(cardPass(fullGroup(), block), 0);
    const qx::LineTable& lines = qx::areas().kernel.lines;
    for (int k = 0; k < 17; ++k)
      EXPECT_EQ(block == 0 ? baseName(11 + k) : addName(11 + k, block), (std::string(kNewNames[k]) + "    ").substr(0, 5));
    // In block 0 the base count grows to 10 + 17 = 27. In block 1 it stays at 10 and the block's
    // own count becomes 17.
    EXPECT_EQ(lines.lineCount, block == 0 ? 27 : 10);
    if (block == 1) {
      EXPECT_EQ(qx::areas().engine.blockTable.addLineCount(1), 17);
    }
    const std::vector<qx::CrosPayload> p = payloads();
    ASSERT_EQ(p.size(), 1u);
    const qx::CrosRecord1& r = p[0].record1;
    const qx::CrosRecord2& r2 = p[0].record2;
    EXPECT_EQ(+r.limitLineA1, 11);
    EXPECT_EQ(+r.limitLineA2, 12);
    EXPECT_EQ(+r.parapetFrontA1, 13);
    EXPECT_EQ(+r.girderLine, 17);
    EXPECT_EQ(+r.girderLeftLine, 18);
    EXPECT_EQ(+r.girderRightLine, 19);
    EXPECT_EQ(+r2.parapetBackA1, 20);
    EXPECT_EQ(+r2.parapetBackA2, 23);
    EXPECT_EQ(+r2.footingLeftA1, 24);
    EXPECT_EQ(+r2.footingRightA2, 27);
    // Road and river lines keep the index of the base line they name: CL is 2 and R2 is 6.
    EXPECT_EQ(+r.roadLine[1], 2);
    EXPECT_EQ(+r.riverLine[2], 6);
  }
}

// The cases add one card at a time, so the values show which card had the last word: "$CRO1" sets
// mode 1 with unit 5, then "$CRO3" replaces both with mode 2 and unit 7 and adds the girder unit
// 2.5.
TEST_F(BridgeLengthCards, GroupValuesByTheCardsGiven) {
  const std::string cros = card({{1, "$CROS"}, {6, "B1"}, {11, "B2"}, {16, "    3"}, {26, "L1"}, {31, "CL"},
                                 {36, "L2"}, {41, "R1"}, {46, "RCL"}, {51, "R2"}, {71, "45."}});
  const std::string cro1 = card({{1, "$CRO1"}, {6, "A1"}, {21, "A2"}, {71, "   5."}});
  const std::string cro3 = card({{1, "$CRO3"}, {11, "    2"}, {21, "7."}, {41, "2.5"}});
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    int32_t roundMode;
    double bridgeUnit, girderUnit;
  };
  const Case cases[] = {
      {"no $CRO3, no rounding on $CRO1", {cros}, 0, 0, 0},
      {"a rounding value on $CRO1 and no $CRO3", {cros, cro1}, 1, 5, 0},
      {"$CRO3 mode 2 after $CRO1", {cros, cro1, cro3}, 2, 7, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(cardPass(c.cards), 0);
    const std::vector<qx::CrosPayload> p = payloads();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(+p[0].record1.roundMode, c.roundMode);
    EXPECT_EQ(+p[0].record1.bridgeLengthUnit, c.bridgeUnit);
    EXPECT_EQ(+p[0].record1.girderLengthUnit, c.girderUnit);
    EXPECT_EQ(+p[0].record1.abutDirMode, 3);
    EXPECT_NEAR(p[0].record1.abutAngle, M_PI / 4, 1e-9);
    // Without "$CRO1" its angles are the tangent angle of "$CROS".
    if (c.cards.size() == 1) {
      EXPECT_EQ(+p[0].record1.abutAngleA1, +p[0].record1.abutAngle);
    }
  }
}

// A "$CRO1" after "$CRO6" continues its group: a group without its header
// starts after some other card.
TEST_F(BridgeLengthCards, TwoGroupsAndAGroupWithoutItsHeader) {
  std::vector<std::string> cards = {card({{1, "$CRO1"}, {6, "YA1"}})};
  // The second group needs a prefix, since the same names again would be refused as duplicates.
  // With it the indexes run 11 for YA1, 12 to 28 for the first group and 29 to 45 for the second,
  // which makes 1 + 17 + 17 = 35 added lines.
  for (const char* prefix : {"", "Z"}) {
    const std::vector<std::string> group = fullGroup(prefix);
    cards.insert(cards.end(), group.begin(), group.end());
  }
  ASSERT_EQ(cardPass(cards, 1), 0) << ::testing::PrintToString(errors());
  const std::vector<qx::CrosPayload> p = payloads();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(+p[0].record1.parapetFrontA1, 11);
  EXPECT_EQ(+p[0].record1.abutDirMode, 1);  // the group-start values
  EXPECT_EQ(+p[0].record1.riverLineSide, 2);
  EXPECT_EQ(+p[0].record1.girderDirMode, 2);
  EXPECT_EQ(+p[0].record1.girderDirAux, 2);
  EXPECT_EQ(+p[0].record1.roadLine[0], 0);
  EXPECT_EQ(+p[1].record1.limitLineA1, 12);
  EXPECT_EQ(+p[2].record1.limitLineA1, 29);  // each group goes on from the count the one before stored
  EXPECT_EQ(+p[2].record2.footingRightA2, 45);
  EXPECT_EQ(qx::areas().engine.blockTable.addLineCount(1), 35);
}

TEST_F(BridgeLengthCards, ABlankNameTakesNoIndex) {
  std::vector<std::string> cards = fullGroup();
  // Card 4 is "$CRO4", here without F1 and PB2. F2 moves up from 22 to 21, the blank names give
  // index 0, and the block ends with 17 - 2 = 15 lines.
  cards[4] = card({{1, "$CRO4"}, {6, "PB1"}, {16, "F2"}});
  ASSERT_EQ(cardPass(cards, 1), 0);
  const std::vector<qx::CrosPayload> p = payloads();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(+p[0].record2.parapetBackA1, 20);
  EXPECT_EQ(+p[0].record2.footingFrontLineA1, 0);
  EXPECT_EQ(+p[0].record2.footingFrontLineA2, 21);
  EXPECT_EQ(+p[0].record2.parapetBackA2, 0);
  EXPECT_EQ(qx::areas().engine.blockTable.addLineCount(1), 15);
}

TEST_F(BridgeLengthCards, Errors) {
  const auto cros = [](const std::string& kind, const std::string& sub, const std::string& cl, const std::string& b1,
                       const std::string& angle) {
    return card({{1, "$CROS"}, {6, b1}, {11, "B2"}, {16, kind}, {21, sub}, {26, "L1"}, {31, cl}, {36, "L2"},
                 {41, "R1"}, {46, "RCL"}, {51, "R2"}, {71, angle}});
  };
  // A "$CROS" that raises no error itself, so in the cases that add a card to it the error comes
  // from that card.
  const std::string ok = cros("    1", "", "CL", "B1", "");
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::string> errors;
  };
  // In order, the messages ask for a base line name, ask for a survey line name, report a
  // duplicate line name, ask for a correct switch, ask for another way to set the girder or
  // abutment direction, refuse parapet offsets with this combination, ask for the girder angle,
  // ask for the abutment angle, and report equal stations for both abutments.
  const std::string e7 = "基準ライン名を入力して下さい。", e23 = "測線名を入力して下さい。",
                    e47 = "ライン名が重複しています。", e98 = "正しいスイッチを入力して下さい。",
                    e111 = "桁方向あるいは橋台の方向の決め方を変更してください。",
                    e112 = "この方法橋台方向桁方向の組み合わせではでは、パラペットライン上距離は設定できません。",
                    e113 = "桁方向決定のための角度を入力してください。",
                    e114 = "橋台方向決定のための角度を入力してください。", e115 = "両方の橋台の測点が同じです。";
  // The unknown name XX stands in the place of CL and so draws two messages, as it is neither a
  // line nor one with stations. For kind 5 the 90 on "$CROS" is not enough: the angles have to
  // come from "$CRO1".
  const Case cases[] = {
      {"kind 3 without its angle", {cros("    3", "", "CL", "B1", "")}, {e114}},
      {"kind 6", {cros("    6", "", "CL", "B1", "")}, {e98}},
      {"kind 2, sub-kind 4", {cros("    2", "    4", "CL", "B1", "")}, {e98}},
      {"an unknown road line", {cros("    1", "", "XX", "B1", "")}, {e7, e23}},
      {"CL without stations", {cros("    1", "", "R1", "B1", "")}, {e23}},
      {"a limit line that exists", {cros("    1", "", "CL", "X7", "")}, {e47}},
      {"kind 5 without angles", {cros("    5", "", "CL", "B1", "90."), card({{1, "$CRO1"}, {6, "A1"}})}, {e114}},
      {"kind 4 with girder kind 4", {cros("    4", "", "CL", "B1", "10."), card({{1, "$CRO2"}, {16, "    4"}, {71, "10."}})},
       {e111}},
      {"kind 4 with girder offsets", {cros("    4", "", "CL", "B1", "10."), card({{1, "$CRO2"}, {16, "    2"}, {31, "1."}})},
       {e112}},
      {"girder kind 3 without angle", {ok, card({{1, "$CRO2"}, {16, "    3"}})}, {e113}},
      {"equal given stations", {ok, card({{1, "$CRO3"}, {11, "   12"}, {51, "    1"}, {66, "    1"}})}, {e115}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cardPass(c.cards), -1);
    // The whole list is compared, so an additional message or another order fails the case too.
    EXPECT_EQ(errors(), c.errors);
  }
}

// Every field of both records carries a value of its own, so that a field
// written or read at the wrong place shows.
TEST_F(BridgeLengthCards, ThePayloadIsReadAsItIsWritten) {
  const std::vector<std::string> cards = {
      card({{1, "$CROS"}, {6, "B1"}, {11, "B2"}, {16, "    2"}, {21, "    3"}, {26, "L1"}, {31, "CL"}, {36, "L2"},
            {41, "R1"}, {46, "RCL"}, {51, "R2"}, {56, "    4"}, {61, "5.5"}, {71, "10.3"}}),
      card({{1, "$CRO1"}, {6, "A1"}, {11, "K1"}, {16, "K2"}, {21, "A2"}, {26, "G"}, {31, "1.25"}, {41, "1.75"},
            {51, "20."}, {61, "30."}, {71, "   6."}, {76, "   8."}}),
      card({{1, "$CRO2"}, {6, "G1"}, {11, "G2"}, {16, "    5"}, {21, "    7"}, {31, "0.5"}, {41, "-0.5"},
            {56, "    9"}, {61, "12.5"}, {71, "40."}}),
      card({{1, "$CRO3"}, {11, "   12"}, {21, "3."}, {31, "4."}, {41, "2.5"}, {51, "   11"}, {56, "13.5"},
            {66, "   14"}, {71, "15.5"}}),
      card({{1, "$CRO4"}, {6, "PB1"}, {11, "F1"}, {16, "F2"}, {21, "PB2"}, {31, "0.3"}, {41, "2.1"}, {51, "2.2"},
            {61, "0.4"}}),
      card({{1, "$CRO5"}, {6, "F1L"}, {11, "F1R"}, {16, "    1"}, {21, "    0"}, {26, "    1"}, {31, "3.1"},
            {41, "3.2"}, {51, "50."}, {61, "60."}}),
      card({{1, "$CRO6"}, {6, "F2L"}, {11, "F2R"}, {16, "    0"}, {21, "    1"}, {26, "    2"}, {31, "3.3"},
            {41, "3.4"}, {51, "70."}, {61, "80."}}),
  };
  ASSERT_EQ(cardPass(cards), 0);
  const double deg = M_PI / 180;
  qx::IW_REWIND(12);
  ASSERT_TRUE(qx::readStreamCode());
  // The code is given as a number here, so a change to the constant that payloads() compares with
  // would show.
  ASSERT_EQ(qx::areas().engine.switches.cardCode, 61);
  qx::CrosRecord1 r;
  qx::CrosRecord2 r2;
  // The two records are read one by one, which pins their order in the stream: record 1, then
  // record 2.
  ASSERT_TRUE(qx::StreamReader().get(r).get(r2).ok());
  ASSERT_TRUE(qx::readStreamCode());
  EXPECT_EQ(qx::areas().engine.switches.cardCode, qx::kEndCode);  // nothing after the two records

  EXPECT_EQ(+r.limitLineA1, 11);
  EXPECT_EQ(+r.limitLineA2, 12);
  EXPECT_EQ(+r.abutDirMode, 2);
  EXPECT_EQ(+r.riverLineSide, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(+r.roadLine[k], k + 1);
    EXPECT_EQ(+r.riverLine[k], k + 4);
  }
  EXPECT_EQ(+r.abutStationNo, 4);
  EXPECT_EQ(+r.abutStationRem, 5.5);
  // The card gives angles as degrees and minutes: 10.3 is 10 degrees 30 minutes, hence 10.5
  // degrees, stored in radians.
  EXPECT_NEAR(r.abutAngle, 10.5 * deg, 1e-9);
  EXPECT_EQ(+r.parapetFrontA1, 13);
  EXPECT_EQ(+r.seatFrontA1, 14);
  EXPECT_EQ(+r.seatFrontA2, 15);
  EXPECT_EQ(+r.parapetFrontA2, 16);
  EXPECT_EQ(+r.girderLine, 17);
  EXPECT_EQ(+r.seatWidthA1, 1.25);
  EXPECT_EQ(+r.seatWidthA2, 1.75);
  EXPECT_NEAR(r.abutAngleA1, 20 * deg, 1e-9);
  EXPECT_NEAR(r.abutAngleA2, 30 * deg, 1e-9);
  EXPECT_EQ(+r.bridgeLengthUnit, 3.0);  // $CRO3 replaces the values of $CRO1
  EXPECT_EQ(+r.parapetStationUnit, 4.0);
  EXPECT_EQ(+r.girderLeftLine, 18);
  EXPECT_EQ(+r.girderRightLine, 19);
  EXPECT_EQ(+r.girderDirMode, 5);
  EXPECT_EQ(+r.girderDirAux, 7);
  EXPECT_EQ(+r.girderOffsetA1, 0.5);
  EXPECT_EQ(+r.girderOffsetA2, -0.5);
  EXPECT_EQ(+r.girderStationNo, 9);
  EXPECT_EQ(+r.girderStationRem, 12.5);
  EXPECT_NEAR(r.girderAngle, 40 * deg, 1e-9);
  EXPECT_EQ(+r.roundMode, 12);
  EXPECT_EQ(+r.girderLengthUnit, 2.5);
  EXPECT_EQ(+r.roundStationNoA1, 11);
  EXPECT_EQ(+r.roundStationNoA2, 14);
  EXPECT_EQ(+r.roundStationRemA1, 13.5);
  EXPECT_EQ(+r.roundStationRemA2, 15.5);

  EXPECT_EQ(+r2.parapetBackA1, 20);
  EXPECT_EQ(+r2.footingFrontLineA1, 21);
  EXPECT_EQ(+r2.footingFrontLineA2, 22);
  EXPECT_EQ(+r2.parapetBackA2, 23);
  EXPECT_EQ(+r2.footingLeftA1, 24);
  EXPECT_EQ(+r2.footingRightA1, 25);
  EXPECT_EQ(+r2.footingLeftA2, 26);
  EXPECT_EQ(+r2.footingRightA2, 27);
  // The numbers on "$CRO4" follow its names PB1, F1, F2, PB2: the outer two, 0.3 and 0.4, are the
  // parapet thicknesses, the inner two, 2.1 and 2.2, the footing fronts.
  EXPECT_EQ(+r2.parapetThickA1, 0.3);
  EXPECT_EQ(+r2.parapetThickA2, 0.4);
  EXPECT_EQ(+r2.footingFrontA1, 2.1);
  EXPECT_EQ(+r2.footingFrontA2, 2.2);
  // "$CRO5" fills the A1 side and "$CRO6" the A2 side. Their modes are 1, 0 and 0, 1, so swapped
  // sides or swapped cards would show.
  EXPECT_EQ(+r2.footingLeftModeA1, 1);
  EXPECT_EQ(+r2.footingRightModeA1, 0);
  EXPECT_EQ(+r2.footingLeftModeA2, 0);
  EXPECT_EQ(+r2.footingRightModeA2, 1);
  EXPECT_EQ(+r2.footingLeftDistA1, 3.1);
  EXPECT_EQ(+r2.footingRightDistA1, 3.2);
  EXPECT_EQ(+r2.footingLeftDistA2, 3.3);
  EXPECT_EQ(+r2.footingRightDistA2, 3.4);
  EXPECT_NEAR(r2.footingLeftAngleA1, 50 * deg, 1e-9);
  EXPECT_NEAR(r2.footingRightAngleA1, 60 * deg, 1e-9);
  EXPECT_NEAR(r2.footingLeftAngleA2, 70 * deg, 1e-9);
  EXPECT_NEAR(r2.footingRightAngleA2, 80 * deg, 1e-9);
  EXPECT_EQ(+r2.decideModeA1, 1);
  EXPECT_EQ(+r2.decideModeA2, 2);

  // At their byte offsets: the code, B1 after it, record 2 at 4 + 216.
  qx::IW_REWIND(12);
  std::ifstream in(qx::unitPath(12), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  // A 4-byte code, the payload of 216 + 152 = 368 bytes and the 4-byte end code, with no padding
  // or length words between them.
  ASSERT_EQ(bytes.size(), 4u + 368u + 4u);
  int32_t word = 0;
  std::memcpy(&word, bytes.data() + 4, 4);
  EXPECT_EQ(word, 11);
  std::memcpy(&word, bytes.data() + 4 + 216, 4);
  EXPECT_EQ(word, 20);
  double real = 0;
  // Offset 204 is 16 bytes before the end of record 1, so two 8-byte reals close the record; the
  // first of them is the A1 rounding remainder, 13.5.
  std::memcpy(&real, bytes.data() + 4 + 216 - 16, 8);
  EXPECT_EQ(real, 13.5);
}

TEST_F(BridgeLengthCards, EchoLines) {
  ASSERT_EQ(cardPass(fullGroup(), 0, true), 0);
  const std::vector<std::string> lines = listing();
  const std::string pad(10, ' ');
  // Each line is looked for anywhere in the listing, so neither the order nor further lines
  // matter, but the blanks within a line must match exactly. The angle 90. is printed as degrees,
  // minutes and seconds, and the seat width 1.5 with four decimals.
  const std::string expected[] = {
      "0         橋長計算...",
      pad + "橋台方向     道路中心線に対する交角で決まる方向",
      pad + "制限ライン   B1     B2",
      pad + "道路ライン   L1     CL     L2",
      pad + "河川ライン   R1     RCL    R2",
      pad + "橋台ライン          A1     A2",
      pad + "支承座幅                           1.5000         1.5000",
      pad + "橋台と道路中心の交角     90- 0- 0.0     90- 0- 0.0",
      pad + "桁方向ライン  道路１ラインと河川２ラインを結ぶ方向    2",
      pad + "桁配置可能幅ライン  G1     G2",
      pad + "起点側フーチング左右ライン名      F1L    F1R",
      pad + "    フーチング設定方法            　パラペット端　  　パラペット端　",
      pad + "橋長を制限する位置          縦壁で決定",
  };
  for (const std::string& line : expected)
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
