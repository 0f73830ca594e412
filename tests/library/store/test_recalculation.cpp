// The recalculation of a change with the engine: a run that fails falls back
// to the previous generation, which stays current.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/control_data.h"
#include "store/data_areas.h"
#include "store/data_file.h"
#include "store/definition_order.h"
#include "store/library_frame.h"
#include "store/record_store.h"
#include "base/cp932.h"
#include "base/unit_files.h"
#include "support/file_bytes.h"
#include "store_fixture.h"

namespace {

class Recalculation : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/small.qxa").c_str()), 0);
  }

  // A change that puts an item the card pass does not know.
  static qx::StoreChange unknownCardChange() {
    qx::StoreChange change;
    change.routine = "test";
    change.defines = {qx::NamePair{99, "     "}};
    change.writeItem = [] { qx::dwritecard("ZZZZZ"); };
    return change;
  }
};

TEST_F(Recalculation, PutcontCommitsAndAFailingChangeKeepsThePreviousGeneration) {
  int32_t options[13] = {};
  int32_t coordinateSystem = 1;
  std::string title = "AFTER" + std::string(50, ' ');
  const std::string program = "QUIMBLEX" + std::string(56, ' ');
  ASSERT_EQ(PUTCONT(options, &coordinateSystem, title.data(), program.data()), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  char read[55];
  char readProgram[64];
  ASSERT_EQ(GETCONT(options, &coordinateSystem, read, readProgram), 0);
  EXPECT_EQ(std::string(read, 5), "AFTER");

  const std::string folder = qx::temporaryFolder();
  const std::string before = folder + "recalc-before.qxa", after = folder + "recalc-after.qxa";
  ASSERT_EQ(WRITEFILE(before.c_str()), 0);
  // The card pass refuses the unknown card: the change fails, the fallback
  // run over the previous generation succeeds without a message of its own.
  EXPECT_EQ(qx::dchange(unknownCardChange()), -1);
  EXPECT_EQ(GETSTATUS(), 0);  // as WRITEFILE left it
  ASSERT_EQ(WRITEFILE(after.c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(after), qxtest::fileBytes(before));
  for (const qxtest::ShownBox& box : boxes_.shown()) EXPECT_NE(box.utf8(), "計算中のデータに矛盾があります。");
  std::filesystem::remove(before);
  std::filesystem::remove(after);
}

// The card work file of a run over a generation just written holds, for each
// card, a code record and then columns 6-80 of the card as the generation
// holds them, trailing blanks cut: double-byte text included.
TEST_F(Recalculation, TheCardWorkFileHoldsTheTextOfEveryCardOfTheGeneration) {
  int32_t options[13] = {};
  int32_t coordinateSystem = 1;
  std::string title = qx::cp932("橋梁 ﾃｽﾄ   データ");
  title.resize(55, ' ');
  std::string program = "QUIMBLEX" + std::string(56, ' ');
  ASSERT_EQ(PUTCONT(options, &coordinateSystem, title.data(), program.data()), 0);
  ASSERT_EQ(qx::IW_FLUSH(11), 0);

  const auto lines = [](const std::string& path) {
    std::vector<std::string> out;
    const std::string bytes = qxtest::fileBytes(path);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", at);
      out.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  const std::vector<std::string> cards = lines(qx::unitPath(qx::areas().store.currentUnit));
  const std::vector<std::string> work = lines(qx::unitPath(11));
  bool sawTitle = false;
  for (std::size_t k = 0; k < cards.size(); ++k) {
    ASSERT_LT(2 * k + 1, work.size());
    std::string text = cards[k].substr(std::min<std::size_t>(5, cards[k].size()));
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(work[2 * k + 1], text) << "card " << k + 1;
    sawTitle = sawTitle || text.find(qx::cp932("橋梁")) != std::string::npos;
    if (cards[k].compare(0, 4, "END ") == 0 || cards[k] == "END") break;
  }
  EXPECT_TRUE(sawTitle);
}

TEST_F(Recalculation, BothRunsFailingIsReported) {
  // The current generation itself is refused by the card pass.
  loadStore({"CONT", "ZZZZZ"});
  qx::areas().writers.listSwitches[8] = 0;  // as a list run of the leveling concrete sets it
  EXPECT_EQ(qx::dchange(unknownCardChange()), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "計算中のデータに矛盾があります。");
  // The fallback run borrows list switch 8 and gives it back.
  EXPECT_EQ(qx::areas().writers.listSwitches[8], 0);
}

// The system refuses the card work file, not the new generation (files of
// the process may not grow beyond the card work file of the data set): the
// run fails as a failed transfer of a work file, whenever the write reaches
// the system, and so does the fallback run; the data set stays as it was.
// The runs say why; no box speaks of data in contradiction, which they are not.
TEST_F(Recalculation, ARefusedWriteOfTheCardWorkFileFailsTheRun) {
  const std::size_t storeBytes = std::filesystem::file_size(qx::unitPath(qx::areas().store.currentUnit));
  const std::size_t cardWorkBytes = std::filesystem::file_size(qx::unitPath(11));
  ASSERT_LT(storeBytes + 10, cardWorkBytes);
  int32_t options[13] = {};
  int32_t coordinateSystem = 1;
  std::string title(55, ' '), program(64, ' ');
  ASSERT_EQ(GETCONT(options, &coordinateSystem, title.data(), program.data()), 0);
  const int32_t statusBefore = GETSTATUS();

  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  limit.rlim_cur = cardWorkBytes - 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int32_t result = PUTCONT(options, &coordinateSystem, title.data(), program.data());
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(result, -1);
  EXPECT_EQ(GETSTATUS(), statusBefore);
  std::vector<std::string> shown;
  for (const qxtest::ShownBox& box : boxes_.shown()) shown.push_back(box.utf8());
  EXPECT_EQ(shown, (std::vector<std::string>{"作業ファイルの読み書きに失敗しました。", "作業ファイルの読み書きに失敗しました。"}));
}

}  // namespace
