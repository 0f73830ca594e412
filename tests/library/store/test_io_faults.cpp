// Every system write and read that a save, a change with its recalculation
// or the reading of a data file makes is made to fail in turn: the call
// reports failure, the old file and the current data set stay as they were,
// no unit is left open, and the library goes on working.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"
#include "base/unit_files.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;


// Line L1 of two elements with a station line.
std::string dataSet() { return qxtest::fileBytes(QX_TEST_DATA "/one_line_with_stations.qxa"); }

// More failures than any of the operations below has transfers.
constexpr int64_t kMostTransfers = 400;

class IoFaults : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("iofaults-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    qxtest::writeBytes(path("data.qxa"), dataSet());
    ASSERT_EQ(READFILE(path("data.qxa").c_str()), 0);
    openUnits_ = qx::IW_COUNTOPEN();
    cards_ = storeCards();
  }
  void TearDown() override {
    qx::failUnitTransfers(0, 0);
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Runs the operation with the n-th write (or read) failing, for n = 1, 2, ...
  // until an operation completes before the failure comes; each failed run
  // is checked by `unchanged`. Returns the number of failing runs.
  template <class Operation, class Check>
  int everyFailure(bool writes, Operation operation, Check unchanged) {
    int failures = 0;
    for (int64_t n = 1; n <= kMostTransfers; ++n) {
      SCOPED_TRACE((writes ? "write " : "read ") + std::to_string(n));
      qx::failUnitTransfers(writes ? n : 0, writes ? 0 : n);
      const int32_t result = operation();
      const bool reached = !qx::unitFailurePending();
      qx::failUnitTransfers(0, 0);
      if (!reached) {
        EXPECT_EQ(result, 0);  // the operation needs fewer transfers: done
        return failures;
      }
      ++failures;
      EXPECT_EQ(result, -1);
      unchanged();
      EXPECT_EQ(qx::IW_COUNTOPEN(), openUnits_);
    }
    ADD_FAILURE() << "more than " << kMostTransfers << " transfers";
    return failures;
  }

  fs::path dir_;
  int32_t openUnits_ = 0;
  std::vector<std::string> cards_;
};

int32_t putStation(int32_t number) {
  int32_t element = 1, interval = 25;
  double remainder = 0.5;
  return PUTSTAL("L1   ", &element, &number, &interval, &remainder);
}

TEST_F(IoFaults, AFailedSaveKeepsTheOldFile) {
  ASSERT_EQ(WRITEFILE(path("saved.qxa").c_str()), 0);
  const std::string old = qxtest::fileBytes(path("saved.qxa"));
  ASSERT_EQ(putStation(3), 0);  // the next save would change the file
  const int failures = everyFailure(
      true, [&] { return WRITEFILE(path("saved.qxa").c_str()); },
      [&] { EXPECT_EQ(qxtest::fileBytes(path("saved.qxa")), old); });
  EXPECT_GT(failures, 0);
  EXPECT_NE(qxtest::fileBytes(path("saved.qxa")), old);  // the run without a failure saved
}

TEST_F(IoFaults, AFailedRecalculationKeepsTheCurrentDataSet) {
  for (bool writes : {true, false}) {
    const int failures = everyFailure(
        writes, [&] { return putStation(3); },
        [&] {
          EXPECT_EQ(storeCards(), cards_);
          int32_t element = 0, number = -1, interval = 0;
          double remainder = 0;
          EXPECT_EQ(GETSTAL("L1   ", &element, &number, &interval, &remainder), 0);
          EXPECT_EQ(number, 0);
        });
    EXPECT_GT(failures, 0);
    // The run without a failure made the change; the next loop starts from it.
    ASSERT_EQ(putStation(0), 0);
    cards_ = storeCards();
  }
}

TEST_F(IoFaults, AFailedReadOfADataFileKeepsTheCurrentDataSet) {
  std::string other = dataSet();
  other.replace(other.find("LINE L1"), 7, "OTHER  ");
  qxtest::writeBytes(path("other.qxa"), other);
  const int failures = everyFailure(
      false, [&] { return READFILE(path("other.qxa").c_str()); }, [&] { EXPECT_EQ(storeCards(), cards_); });
  EXPECT_GT(failures, 0);
}

}  // namespace
