// The recalculation of a change with the real engine, over stores of control
// cards only: a run that fails falls back to the previous generation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "store/control_data.h"
#include "store/data_areas.h"
#include "store/data_file.h"
#include "store/definition_order.h"
#include "store/library_frame.h"
#include "store/record_store.h"
#include "store/unit_files.h"
#include "support/file_bytes.h"
#include "support/limits.h"
#include "support/message_recorder.h"

namespace {

class Recalculation : public testing::Test {
 protected:
  void SetUp() override {
    int32_t status = 0;
    qx::areaalloc(qxtest::standardLimits(1), status);
    ASSERT_EQ(status, 0);
    for (int32_t unit : {41, 42}) ASSERT_EQ(qx::IWF_OPEN(unit, "", qx::kUnitGeneratedName, 80), 0);
    for (int32_t unit : {46, 47, 11, 12, 13, 21}) ASSERT_EQ(qx::IWF_OPEN(unit, "", qx::kUnitGeneratedName, 144), 0);
    ASSERT_EQ(qx::IWF_OPEN(24, "", qx::kUnitGeneratedName | qx::kUnitRandomAccess, 88), 0);
    qx::useBlock("(@Z@)");
    qx::areas().store.currentUnit = 41;
    qx::areas().store.newUnit = 42;
    // The data set: control cards only, committed as the current generation.
    for (const char* card : {"CONT QUIMBLEX", "TITL     1BEFORE", "END"}) qx::IWF_WRITE(41, card);
    qx::drewind();
    qx::areas().frame.statusWord = 0;
  }
  void TearDown() override { qx::TERMDLL(); }

  // A change that puts an item the card pass does not know.
  static qx::StoreChange unknownCardChange() {
    qx::StoreChange change;
    change.routine = "test";
    change.defines = {qx::NamePair{99, "     "}};
    change.writeItem = [] { qx::dwritecard("ZZZZZ"); };
    return change;
  }

  qxtest::MessageRecorder boxes_;
};

TEST_F(Recalculation, PutcontCommitsAndAFailingChangeKeepsThePreviousGeneration) {
  qx::ContRecord control;
  control.title = std::string("AFTER") + std::string(50, ' ');
  control.program = std::string("QUIMBLEX") + std::string(56, ' ');
  control.coordinateSystem = 1;
  ASSERT_EQ(qx::PUTCONT(control), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  qx::ContRecord read;
  ASSERT_EQ(qx::GETCONT(read), 0);
  EXPECT_EQ(read.title.substr(0, 5), "AFTER");

  const std::string folder = qx::temporaryFolder();
  const std::string before = folder + "recalc-before.qxa", after = folder + "recalc-after.qxa";
  ASSERT_EQ(qx::WRITEFILEEX(before, 0), 0);
  // The card pass refuses the unknown card: the change fails, the fallback
  // run over the previous generation succeeds without a message of its own.
  EXPECT_EQ(qx::dchange(unknownCardChange()), -1);
  EXPECT_EQ(GETSTATUS(), 0);
  ASSERT_EQ(qx::WRITEFILEEX(after, 0), 0);
  EXPECT_EQ(qxtest::fileBytes(after), qxtest::fileBytes(before));
  for (const qxtest::ShownBox& box : boxes_.shown()) EXPECT_NE(box.utf8(), "計算中のデータに矛盾があります。");
  std::filesystem::remove(before);
  std::filesystem::remove(after);
}

TEST_F(Recalculation, BothRunsFailingIsReported) {
  // The current generation itself is refused by the card pass.
  qx::IW_REWIND(41);
  qx::IWF_WRITE(41, "ZZZZZ");
  qx::drewind();
  EXPECT_EQ(qx::dchange(unknownCardChange()), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "計算中のデータに矛盾があります。");
  // The fallback run borrows list switch 8 and gives it back.
  EXPECT_EQ(qx::areas().writers.listSwitches[8], 0);
}

}  // namespace
