// Path arguments of every export that opens a file: a path longer than 255
// bytes is refused with its message, never cut to the name of another file
// (that file is neither read nor written); a blank-padded path in a buffer of
// exactly 255 bytes is taken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTooLong = "ファイル名が長すぎます。255バイトまでにしてください。";

class PathArguments : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("paths-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    data_ = qxtest::fileBytes(QX_TEST_DATA "/one_line_with_stations.qxa");
    const std::string in = (dir_ / "in.qxa").string();
    qxtest::writeBytes(in, data_);
    ASSERT_EQ(READFILE(in.c_str()), 0);
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string data_;
};

TEST_F(PathArguments, APathLongerThan255BytesIsRefusedNeverCut) {
  // 300 bytes: its first 255 name a file in the folder, which holds a data file.
  const std::string longPath = (dir_ / std::string(300 - dir_.string().size() - 1, 'p')).string();
  ASSERT_EQ(longPath.size(), 300u);
  const std::string cut = longPath.substr(0, 255);
  const std::string good = (dir_ / "in.qxa").string();
  const std::string dxfTemplate = QX_DXF_TEMPLATES "/plan_template.dxf";

  using Call = std::function<int32_t(const char*)>;
  struct Case {
    const char* what;
    Call call;
  };
  int32_t zero = 0, one = 1, rows = 0, unit = 50, flags = 0, recordLength = 80;
  double reals[12] = {};
  const Case cases[] = {
      {"READFILE", [](const char* p) { return READFILE(p); }},
      {"READFILEEX", [&](const char* p) { return READFILEEX(p, &one); }},
      {"WRITEFILE", [](const char* p) { return WRITEFILE(p); }},
      {"WRITEFILEEX", [&](const char* p) { return WRITEFILEEX(p, &one); }},
      {"WRITEFILELIST", [&](const char* p) { return WRITEFILELIST(p, &rows, &zero); }},
      {"WRITEFILELIP",
       [&](const char* p) {
         int32_t sign = 1, switches = 0;
         return WRITEFILELIP(p, &sign, &reals[0], &reals[1], &reals[2], &reals[3], &reals[4], &reals[5], &reals[6],
                             &reals[7], &switches);
       }},
      {"WRITEFILECSVIEWLIP",
       [&](const char* p) {
         return WRITEFILECSVIEWLIP(p, &reals[0], &reals[1], &reals[2], &reals[3], &reals[4], &reals[5], &zero);
       }},
      {"WRITEFILEDXF output", [&](const char* p) { return WRITEFILEDXF(p, dxfTemplate.c_str(), nullptr); }},
      {"WRITEFILEDXF template", [&](const char* p) { return WRITEFILEDXF(good.c_str(), p, nullptr); }},
      {"WRITEFILECSVIEWDXF output",
       [&](const char* p) { return WRITEFILECSVIEWDXF(p, dxfTemplate.c_str(), good.c_str(), nullptr); }},
      {"WRITEFILECSVIEWDXF template",
       [&](const char* p) { return WRITEFILECSVIEWDXF(good.c_str(), p, good.c_str(), nullptr); }},
      {"WRITEFILECSVIEWDXF drawing",
       [&](const char* p) { return WRITEFILECSVIEWDXF(good.c_str(), dxfTemplate.c_str(), p, nullptr); }},
      {"WRITEFILETABLETXT", [&](const char* p) { return WRITEFILETABLETXT(p, &zero); }},
      {"WRITEFILELINE", [](const char* p) { return WRITEFILELINE(p); }},
      {"WRITEFILEBRAMOSBRIDGE", [&](const char* p) { return WRITEFILEBRAMOSBRIDGE(p, &zero); }},
      {"WRITEFILEQXA", [](const char* p) { return WRITEFILEQXA(p); }},
      {"IWF_OPEN",
       [&](const char* p) {
         int32_t length = 300;
         return IWF_OPEN(&unit, p, &length, &flags, &recordLength);
       }},
  };
  const std::vector<std::string> before = storeCards();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::writeBytes(cut, data_);
    boxes_.clear();
    EXPECT_EQ(c.call(longPath.c_str()), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].utf8(), kTooLong);
    EXPECT_EQ(qxtest::fileBytes(cut), data_);  // the file of the cut name is neither written nor read
    EXPECT_EQ(storeCards(), before);
    EXPECT_EQ(qxtest::fileBytes(good), data_);
  }
  // The unit was never bound to the cut name.
  int32_t keep = 0;
  EXPECT_EQ(IW_CLOSE(&unit, &keep), -1);
}

TEST_F(PathArguments, ABlankPaddedPathFillsAnExactBuffer) {
  const std::string file = (dir_ / "saved.qxa").string();
  // The buffer holds exactly 255 bytes: nothing after them is read.
  auto buffer = std::make_unique<char[]>(255);
  std::string padded = file;
  padded.resize(255, ' ');
  std::copy(padded.begin(), padded.end(), buffer.get());
  ASSERT_EQ(WRITEFILE(buffer.get()), 0);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(READFILE(buffer.get()), 0);
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
