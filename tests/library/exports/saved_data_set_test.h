#pragma once
// The frame of the tests that change a data set through the exports and
// compare its saves: the calculating library in a folder of the test's own,
// the save of the data set as it stands, and a library started afresh to
// read a save back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/limits.h"

namespace qxtest {

class SavedDataSetTest : public StoreTest {
 protected:
  // `folder`: the name of the test's folder below $TMPDIR (or /tmp).
  explicit SavedDataSetTest(std::string folder) : folder_(std::move(folder)) {}
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    dir_ = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
           (folder_ + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    StoreTest::TearDown();
  }
  // WRITEFILE into the test's folder: the bytes of the file.
  std::string saved(const std::string& file) {
    const std::string path = (dir_ / file).string();
    EXPECT_EQ(WRITEFILE(path.c_str()), 0) << file;
    return fileBytes(path);
  }
  static void restart() {
    TERMDLL();
    ASSERT_EQ(INITDLL250(standardLimits(1).fields.data()), 0);
  }
  std::filesystem::path dir_;

 private:
  std::string folder_;
};

}  // namespace qxtest
