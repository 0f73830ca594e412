// The files a change leaves behind, byte for byte: the saved data file, both
// store generations, the result listings and the engine's work files, over a
// few data sets and changes. Each file is compared by its size and a 64-bit
// FNV-1a digest against the values the library produced when this test was
// written, so that work on the speed of the text and file paths cannot change
// a byte unnoticed.
//
// A change that is meant to alter an output updates the table: run the test
// with QX_PRINT_DIGESTS=1 and it prints the table as it finds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "store/data_file.h"
#include "base/fixcol.h"
#include "store/independent_lines.h"
#include "store/station_queries.h"
#include "store_fixture.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Store generations, listing, fallback listing, card work file, work stream,
// the other text work files and the direct-access result files.
constexpr int32_t kWatchedUnits[] = {41, 42, 46, 47, 11, 12, 13, 21, 24, 25};

uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string digestLine(const std::string& what, const std::string& bytes) {
  char line[160];
  std::snprintf(line, sizeof line, "%s %zu %016llx", what.c_str(), bytes.size(),
                static_cast<unsigned long long>(fnv1a(bytes)));
  return line;
}

// One element pattern repeated: straight 50, clothoid A 100 into R 200,
// arc R 200 over 30, clothoid back to a straight.
struct ElementValues {
  double radiusStart, radiusEnd, parameter, length;
};
constexpr ElementValues kPattern[4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};
constexpr int kElements = 20;

std::string lineName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "L%03d ", k % 1000);
  return std::string(name, 5);
}

// A data file of n independent lines of 20 elements, each 1 km north of the last.
std::string linesDataSet(int n) {
  std::string text = "CONT QUIMBLEX\r\nTITL     1LINES\r\n";
  for (int k = 1; k <= n; ++k) {
    qx::fixcol::Writer header("(A5,A5,2F15.3)");
    header << std::string_view("LINI ") << std::string_view(lineName(k)) << 0.0 << 1000.0 * k;
    text += header.str() + "\r\n";
    for (int e = 0; e < kElements; ++e) {
      const ElementValues& v = kPattern[e % 4];
      qx::fixcol::Writer element("(A5,35X,4F10.3)");
      element << std::string_view("LINI1") << v.radiusStart << v.radiusEnd << v.parameter << v.length;
      text += element.str() + "\r\n";
    }
  }
  // Output ranges over some of the lines, with a title and a width card.
  return text + "LPRT L001 L002\r\nLPRTNL002 SECOND LINE\r\nLPRT1    1    0    2\r\nLPRTWL001\r\nCPRT\r\nEND\r\n";
}

std::unique_ptr<qx::LiniTpRecord> changedLine(const std::string& name, double y, double lastLength) {
  auto r = std::make_unique<qx::LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(qx::LiniTpRecord));
  std::memcpy(r->name, name.data(), 5);
  std::memset(r->baseName, ' ', 5);
  r->count = kElements + 1;
  r->given[0] = -1;
  r->y[0] = y;
  for (int e = 0; e < kElements; ++e) {
    const ElementValues& v = kPattern[e % 4];
    r->radiusStart[e + 1] = v.radiusStart;
    r->radiusEnd[e + 1] = v.radiusEnd;
    r->parameter[e + 1] = v.parameter;
    r->length[e + 1] = e + 1 == kElements ? lastLength : v.length;
  }
  return r;
}

class OutputBytes : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    // One folder per test: the tests of this fixture run at the same time.
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
           (std::string("output_bytes_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    qxtest::StoreTest::TearDown();
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The digests of every watched unit's file as the library left it.
  void capture(const std::string& checkpoint) {
    for (int32_t unit : kWatchedUnits) {
      const std::string file = qx::unitPath(unit);
      if (file.empty()) continue;
      found_.push_back(digestLine(checkpoint + " unit" + std::to_string(unit), qxtest::fileBytes(file)));
    }
  }
  void save(const std::string& checkpoint) {
    const std::string file = path(checkpoint + ".qxa");
    ASSERT_EQ(WRITEFILE(file.c_str()), 0);
    found_.push_back(digestLine(checkpoint + " saved", qxtest::fileBytes(file)));
  }

  void compare(const std::vector<std::string>& expected) {
    if (std::getenv("QX_PRINT_DIGESTS") != nullptr) {
      for (const std::string& line : found_) std::printf("      \"%s\",\n", line.c_str());
    }
    ASSERT_EQ(found_.size(), expected.size());
    for (std::size_t k = 0; k < found_.size(); ++k) EXPECT_EQ(found_[k], expected[k]);
  }

  fs::path dir_;
  std::vector<std::string> found_;
};

TEST_F(OutputBytes, SampleDataSetReadChangedAndSaved) {
  ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/../../samples/sample.QXA").c_str()), 0);
  capture("read");
  save("read");
  compare({
      "read unit41 516 0a0995461c16b39d",
      "read unit42 101 97f844ce341441da",
      "read unit46 3650 b1ffead40b408e79",
      "read unit47 0 cbf29ce484222325",
      "read unit11 547 d20001f116eea723",
      "read unit12 1612 4d707643039e85c7",
      "read unit13 0 cbf29ce484222325",
      "read unit21 0 cbf29ce484222325",
      "read unit24 0 cbf29ce484222325",
      "read unit25 0 cbf29ce484222325",
      "read saved 1239 5a9393b79b4966cc",
  });
}

TEST_F(OutputBytes, ThirtyLinesChangedWithStationsAndAFailedChange) {
  const std::string data = path("lines.qxa");
  qxtest::writeBytes(data, linesDataSet(30));
  ASSERT_EQ(READFILE(data.c_str()), 0);
  capture("read");

  const auto line = changedLine(lineName(7), 7000.0, 61.25);
  ASSERT_EQ(PUTLINITP(lineName(7).c_str(), reinterpret_cast<const char*>(line.get())), 0);
  capture("put");

  int32_t element = 0, number = 0, interval = 100, displayMode = 0, breakCount = 1, rangeCount = 0, mode = 1;
  double remainder = 0.0;
  int32_t kinds[4] = {0}, startNumbers[4] = {5}, endNumbers[4] = {5};
  double startRemainders[4] = {0.0}, endRemainders[4] = {20.0};
  char left[20], right[20];
  std::memset(left, ' ', sizeof left);
  std::memset(right, ' ', sizeof right);
  int32_t rangeStart[4] = {0}, rangeEnd[4] = {0};
  double rangeStartRem[4] = {0}, rangeEndRem[4] = {0};
  ASSERT_EQ(PUTSTALALL(lineName(3).c_str(), &element, &number, &interval, &remainder, &displayMode, kinds,
                       startNumbers, startRemainders, endNumbers, endRemainders, &breakCount, left, right,
                       rangeStart, rangeStartRem, rangeEnd, rangeEndRem, &rangeCount, &mode),
            0);
  capture("stations");

  // A clothoid whose parameter cannot reach its end radius fails the run;
  // the previous generation is calculated again into the fallback listing.
  auto bad = changedLine(lineName(9), 9000.0, 50.0);
  bad->parameter[2] = -100.0;
  EXPECT_EQ(PUTLINITP(lineName(9).c_str(), reinterpret_cast<const char*>(bad.get())), -1);
  capture("failed");
  save("saved");
  compare({
      "read unit41 50575 add42337e18ba7b6",
      "read unit42 101 97f844ce341441da",
      "read unit46 320550 a3756e4d9df06b3e",
      "read unit47 0 cbf29ce484222325",
      "read unit11 51854 de865a340370edd4",
      "read unit12 2064 6847d12036b1b5b0",
      "read unit13 0 cbf29ce484222325",
      "read unit21 0 cbf29ce484222325",
      "read unit24 0 cbf29ce484222325",
      "read unit25 0 cbf29ce484222325",
      "put unit41 50575 add42337e18ba7b6",
      "put unit42 50565 6935e30e7b4d2d1f",
      "put unit46 320438 390e791d9023be9c",
      "put unit47 0 cbf29ce484222325",
      "put unit11 51849 689f6cafb8202987",
      "put unit12 2064 631d43faa7554a09",
      "put unit13 0 cbf29ce484222325",
      "put unit21 0 cbf29ce484222325",
      "put unit24 0 cbf29ce484222325",
      "put unit25 0 cbf29ce484222325",
      "stations unit41 50642 95a1ea586e464d8b",
      "stations unit42 50565 6935e30e7b4d2d1f",
      "stations unit46 320861 c792ed218e701bd0",
      "stations unit47 0 cbf29ce484222325",
      "stations unit11 51930 351c1576caad5638",
      "stations unit12 2064 631d43faa7554a09",
      "stations unit13 0 cbf29ce484222325",
      "stations unit21 0 cbf29ce484222325",
      "stations unit24 0 cbf29ce484222325",
      "stations unit25 0 cbf29ce484222325",
      "failed unit41 50642 95a1ea586e464d8b",
      "failed unit42 50642 e52a24aaa4eaccea",
      "failed unit46 141470 b6835ad7c10ddbd9",
      "failed unit47 320861 c792ed218e701bd0",
      "failed unit11 51930 351c1576caad5638",
      "failed unit12 2064 631d43faa7554a09",
      "failed unit13 0 cbf29ce484222325",
      "failed unit21 0 cbf29ce484222325",
      "failed unit24 0 cbf29ce484222325",
      "failed unit25 0 cbf29ce484222325",
      "saved saved 51365 45bd6c820e196f16",
  });
}

// Reading items back, a delete that takes the line out of an output range,
// a rename that reaches every card naming the line, and a delete refused
// because a range still names the line.
TEST_F(OutputBytes, ThirtyLinesReadBackDeletedAndRenamed) {
  const std::string data = path("lines.qxa");
  qxtest::writeBytes(data, linesDataSet(30));
  ASSERT_EQ(READFILE(data.c_str()), 0);
  const auto readBack = [&](const std::string& checkpoint, const std::string& name) {
    auto record = std::make_unique<qx::LiniTpRecord>();
    std::memset(record.get(), 0, sizeof(qx::LiniTpRecord));
    const int32_t result = GETLINITP(name.c_str(), reinterpret_cast<char*>(record.get()));
    const std::string bytes(reinterpret_cast<const char*>(record.get()), sizeof(qx::LiniTpRecord));
    found_.push_back(digestLine(checkpoint + " get " + name + " " + std::to_string(result), bytes));
  };
  readBack("read", lineName(5));
  readBack("read", lineName(30));

  ASSERT_EQ(DELLINITP(lineName(2).c_str()), 0);
  capture("deleted");
  readBack("deleted", lineName(2));
  readBack("deleted", lineName(3));

  const int32_t lineKind = 1;
  ASSERT_EQ(RENAMELINECROS(&lineKind, lineName(1).c_str(), "LX01 "), 0);
  capture("renamed");
  readBack("renamed", "LX01 ");
  readBack("renamed", lineName(1));

  const auto line = changedLine(lineName(30), 30000.0, 40.0);
  ASSERT_EQ(PUTLINITP(lineName(30).c_str(), reinterpret_cast<const char*>(line.get())), 0);
  readBack("put", lineName(30));
  capture("put");
  save("saved");
  compare({
      "read get L005  0 11328 8b1061138e14ce26",
      "read get L030  0 11328 55cf77a84ae12674",
      "deleted unit41 50575 add42337e18ba7b6",
      "deleted unit42 48850 bda14dff99d68848",
      "deleted unit46 309518 b0c9eb079cc8196e",
      "deleted unit47 0 cbf29ce484222325",
      "deleted unit11 50090 0e30a137ed662c73",
      "deleted unit12 2024 1e0370ddbd83ad18",
      "deleted unit13 0 cbf29ce484222325",
      "deleted unit21 0 cbf29ce484222325",
      "deleted unit24 0 cbf29ce484222325",
      "deleted unit25 0 cbf29ce484222325",
      "deleted get L002  -1 11328 37f759dd3cb27825",
      "deleted get L003  0 11328 26d1d5996585dc10",
      "renamed unit41 48850 522f16f9553a52c0",
      "renamed unit42 48850 bda14dff99d68848",
      "renamed unit46 309518 5519b04f4517e836",
      "renamed unit47 0 cbf29ce484222325",
      "renamed unit11 50090 5a77a2997da881bb",
      "renamed unit12 2024 1e0370ddbd83ad18",
      "renamed unit13 0 cbf29ce484222325",
      "renamed unit21 0 cbf29ce484222325",
      "renamed unit24 0 cbf29ce484222325",
      "renamed unit25 0 cbf29ce484222325",
      "renamed get LX01  0 11328 841e6be58eaf246e",
      "renamed get L001  -1 11328 37f759dd3cb27825",
      "put get L030  0 11328 3e71922203ba19f9",
      "put unit41 48850 522f16f9553a52c0",
      "put unit42 48843 1b43042a36b3140d",
      "put unit46 309518 06ca36121b2568cf",
      "put unit47 0 cbf29ce484222325",
      "put unit11 50083 4e9b6ab76458e192",
      "put unit12 2024 365bcb7817d06548",
      "put unit13 0 cbf29ce484222325",
      "put unit21 0 cbf29ce484222325",
      "put unit24 0 cbf29ce484222325",
      "put unit25 0 cbf29ce484222325",
      "saved saved 49566 47edfb4e297bc39c",
  });
}

// Dependent lines beside a line of every element shape: parallel, linear,
// fourth-degree and sine widenings, each listed in the dependent-element form.
TEST_F(OutputBytes, DependentLinesListed) {
  const auto lind1 = [](const char* base, int e1, int e2, double w1, double w2, int kind) {
    qx::fixcol::Writer w("(A5,A5,I2,1X,I2,4F10.4,2I5)");
    w << std::string_view("LIND1") << std::string_view(base) << e1 << e2 << w1 << w2 << 0.0 << 0.0 << kind << 0;
    return w.str() + "\r\n";
  };
  std::string text =
      "CONT QUIMBLEX\r\nTITL     1T\r\n"
      "LINI MAIN 0.             0.             0.\r\n"
      "LINI1                                                                  100.\r\n"
      "LINI1                                                   300.      150.      75.\r\n"
      "LINI1                                        300.                          50.\r\n"
      "LINI1                                        300.                150.      75.\r\n"
      "LINI1                                                                  100.\r\n";
  text += "LIND P\r\n" + lind1("MAIN ", 1, 5, 5, 5, 1);
  text += "LIND Q\r\n" + lind1("MAIN ", 1, 5, -3, -6, 1);
  text += "LIND R\r\n" + lind1("MAIN ", 2, 4, 2, 4, 4);
  text += "LIND S\r\n" + lind1("MAIN ", 2, 4, 2, 4, 7);
  text += "END\r\n";
  const std::string data = path("dependent.qxa");
  qxtest::writeBytes(data, text);
  ASSERT_EQ(READFILE(data.c_str()), 0);
  const std::string listing = qxtest::fileBytes(qx::unitPath(46));
  for (const char* form : {"従属線", "平行拡幅", "１次拡幅", "４次拡幅", "正弦拡幅"})
    EXPECT_NE(listing.find(qx::cp932(form)), std::string::npos) << form;
  capture("read");
  compare({
      "read unit41 772 3362a982d30d16ac",
      "read unit42 101 97f844ce341441da",
      "read unit46 11154 b2e23ede57518027",  // the base element of each dependent element as it is
      "read unit47 0 cbf29ce484222325",
      "read unit11 808 1616625006553886",
      "read unit12 4 ec75a392babb62a6",
      "read unit13 0 cbf29ce484222325",
      "read unit21 0 cbf29ce484222325",
      "read unit24 0 cbf29ce484222325",
      "read unit25 0 cbf29ce484222325",
  });
}

}  // namespace
