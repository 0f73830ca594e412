/*
 * Checks how queued error codes become output: ERRQUE counts a code, ERRLST writes the messages to
 * the listing, shows the first in a box and empties the queue, and errorMessage supplies the text.
 * The error flag stays 1 after the count is back at 0. QUIETS, tested last, changes and restores a
 * level in the engine's switches.
 */
#include "engine/error_queue.h"
#include "engine_fixture.h"

namespace {

class ErrorQueue : public qxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Comes after the base SetUp; the tests count on an error count and flag of 0 at the start.
    resetEngine();
  }
  static std::string errorLine(const std::string& message) { return " *** エラー ***   " + message; }
};

TEST_F(ErrorQueue, ListsEachQueuedCodeUnderTheHeadingAndShowsTheFirstInABox) {
  // The message of code 17 prints this limit, hence the 10 in the expected text.
  qx::areas().limits.maxst = 10;
  qx::EngineTables& t = qx::areas().engine;
  t.listing.lineCount = 7;
  for (int32_t code : {17, 29, 29}) qx::ERRQUE(code);
  qx::ERRLST();
  const std::vector<std::string> expected = {
      errorLine("測線数が制限値を超えました。制限値 :  10"),
      errorLine("定義していないラインがあります。"),
      errorLine("定義していないラインがあります。"),
  };
  EXPECT_EQ(listing(), expected);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].title, "QUIMBLEX");
  EXPECT_EQ(boxes_.shown()[0].utf8(), "測線数が制限値を超えました。制限値 :  10");
  EXPECT_EQ(t.errors.count, 0);
  EXPECT_EQ(t.errors.flag, 1);
  // Started at 7, plus three messages.
  EXPECT_EQ(t.listing.lineCount, 10);  // one per line, no page header

  // A second listing in the same run shows no box.
  qx::ERRQUE(6);
  qx::ERRLST();
  // Three lines from the first listing plus one from the second.
  EXPECT_EQ(listing().size(), 4u);
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(ErrorQueue, MessagesCarryTheirValueRightAligned) {
  // Constants and limits in 4 columns (2 for maxgr); the smallLimits give maxgr 6.
  const struct {
    int32_t code;
    const char* message;
  } cases[] = {
      {10, "拡幅段数が制限値を超えています。制限値：   2"},
      {33, "ピア数が制限値を超えました。制限値 :  30"},
      {96, "正しい横断データグループ番号を入力して下さい。1～ 6"},
      {4, "要素数が制限値を超えました。制限値 :  12"},
      {11, "従属ラインからの拡幅ラインの拡幅量は始点と終点で同じでなければなりません。"},
      {124, "プログラムのエラーを検出しました"},
  };
  for (const auto& k : cases) {
    const std::string message = qx::errorMessage(k.code);
    // The raw text is padded to a fixed 85 bytes in code page 932, so it is trimmed before the
    // comparison.
    EXPECT_EQ(message.size(), 85u) << k.code;
    EXPECT_EQ(qx::utf8FromCp932(qx::fixcol::trimRight(message)), k.message) << k.code;
  }
  EXPECT_EQ(qx::errorMessage(118), "");  // a code without a message
}

TEST_F(ErrorQueue, CountsPastTheSlotsButListsFortyNine) {
  qx::EngineTables& t = qx::areas().engine;
  t.listing.lineCount = 0;
  for (int i = 0; i < 60; ++i) qx::ERRQUE(6);
  EXPECT_EQ(t.errors.count, 60);
  qx::ERRLST();
  EXPECT_EQ(listing().size(), 49u);
  EXPECT_EQ(t.listing.lineCount, 49);
  EXPECT_EQ(t.errors.count, 0);
}

TEST_F(ErrorQueue, AnEmptyQueueListsNothingAndACodeWithoutMessageOnlyFailsTheRun) {
  qx::EngineTables& t = qx::areas().engine;
  qx::ERRLST();
  EXPECT_EQ(t.errors.flag, 0);
  qx::ERRQUE(999);
  qx::ERRLST();
  EXPECT_TRUE(listing().empty());
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(t.errors.flag, 1);
}

TEST_F(ErrorQueue, QuietStretchesRaiseTheLevelToTwoAndRestoreIt) {
  int32_t& level = qx::areas().engine.switches.contOption(7);
  level = 0;
  qx::QUIETS(1);
  EXPECT_EQ(level, 2);
  qx::QUIETS(0);
  EXPECT_EQ(level, 0);
  // Starting from 1, the first QUIETS(1) keeps 1 and sets 2, the second keeps that 2, and
  // QUIETS(0) then gives back 2 instead of 1.
  level = 1;
  qx::QUIETS(1);
  qx::QUIETS(1);  // no nesting: the kept level is now 2
  qx::QUIETS(0);
  EXPECT_EQ(level, 2);
}

}  // namespace
