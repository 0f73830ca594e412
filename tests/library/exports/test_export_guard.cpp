// No export ends the caller's process or loses the data set: counts beyond
// the tables are refused before anything is read or made room for, and an
// exception that escapes the routine behind an export (memory ran out) is
// turned into -1 with a message, the data set as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/drawing_settings.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();

class ExportGuard : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    file_ = (fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
             ("guard-" + std::to_string(getpid()) + ".qxa"))
                .string();
    qxtest::writeBytes(file_, qxtest::fileBytes(QX_TEST_DATA "/one_line_with_stations.qxa"));
    ASSERT_EQ(READFILE(file_.c_str()), 0);
    before_ = storeCards();
    boxes_.clear();
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove(file_);
  }
  std::string file_;
  std::vector<std::string> before_;
};

// Each refusal names the count and its bound (a negative count is no size
// at all). Before, a composition of more lines than the calculation takes, a
// girder line of more rows than its record holds, and a definition whose
// count its five columns could not hold were refused (or, for the last,
// taken without storing the count) without a word.
TEST_F(ExportGuard, CountsBeyondTheirTablesAreRefusedBeforeAnyEntryIsRead) {
  // One entry of room behind each array: a count that reads past it would be caught by the sanitizers.
  SkeletonEntry entry{};
  char names[5] = {'A', ' ', ' ', ' ', ' '};
  int32_t kinds[1] = {1}, statuses[1] = {0}, groups[1] = {1}, orders[1] = {0};
  double xs[1] = {0.0}, ys[1] = {0.0}, out[4] = {};
  const int32_t maxln = qx::areas().limits.maxln, maxcr = qx::areas().limits.maxcr;
  const int32_t maxen = qx::areas().limits.maxen, maxorl = qx::areas().limits.maxorl;
  const std::string dxfRoom = std::to_string(qx::dxfInfoCapacity());
  const char* const kNoSize = "データ数が正しくありません。";
  // A girder line (C1 of one slot: the rows' crosses are past the record
  // only for counts the export refuses) and a cross line of the kind and count.
  auto gset = [&](int32_t kind, int32_t count) {
    double values[2] = {1.0, 0.0};
    return PUTGSET("NG   ", &kind, "L1   ", names, "     ", names, "     ", values, &count);
  };
  auto gsetElement = [&](int32_t kind, int32_t count) {
    double values[2] = {1.0, 0.0};
    const int32_t element = 1;
    return PUTGSETELEMENT(&element, "NG   ", &kind, "L1   ", names, "     ", names, "     ", values, &count);
  };
  auto cset = [&](int32_t kind, int32_t count) {
    double values[4] = {1.0, 0.0, 0.0, 0.0};
    return PUTCSET("NC   ", &kind, "     ", "     ", "     ", "L1   ", "     ", values, &count);
  };
  struct Case {
    const char* what;
    std::function<int32_t()> call;
    std::string message;
  } cases[] = {
      {"skeleton lines", [&] { return PUTSKLTLTP(&entry, &kHuge); }, "骨組認識ライン本数は" + std::to_string(maxln) + "までです。"},
      {"skeleton lines, one beyond the line limit", [&] {
         const int32_t n = maxln + 1;
         return PUTSKLTLTP(&entry, &n);
       }, "骨組認識ライン本数は" + std::to_string(maxln) + "までです。"},
      {"skeleton crosses", [&] { return PUTSKLTCTP(&entry, &kHuge); }, "骨組認識クロス本数は" + std::to_string(maxcr) + "までです。"},
      {"skeleton crosses, negative", [&] {
         const int32_t n = -1;
         return PUTSKLTCTP(&entry, &n);
       }, kNoSize},
      {"box normal lines", [&] { return PUTBOXL(names, &kHuge); }, "箱桁ライン本数は" + std::to_string(maxorl) + "までです。"},
      // The calculation takes maxorl normal lines: one more failed it with no word.
      {"box normal lines, one beyond the normal-line limit", [&] {
         const int32_t n = maxorl + 1;
         return PUTBOXL(names, &n);
       }, "箱桁ライン本数は" + std::to_string(maxorl) + "までです。"},
      {"box fold crosses", [&] {
         const int32_t n = maxcr + 1;
         return PUTBOXC(names, &n);
       }, "折れクロス本数は" + std::to_string(maxcr) + "までです。"},
      {"window names", [&] {
         int32_t count = kHuge, corners = 1, selector = 0;
         return POINT3LIP(&count, names, kinds, &corners, xs, ys, &selector, out, out + 1, out + 2, out + 3, statuses);
       }, "ライン・クロス数は" + dxfRoom + "までです。"},
      {"window corners", [&] {
         int32_t count = 1, corners = kHuge, selector = 0;
         return POINT3LIP(&count, names, kinds, &corners, xs, ys, &selector, out, out + 1, out + 2, out + 3, statuses);
       }, "頂点数は1000までです。"},
      {"table groups and orders", [&] {
         int32_t count = kHuge;
         return PUTDXFINFO330(&count, names, groups, orders);
       }, "ライン・クロス数は" + dxfRoom + "までです。"},
      {"composed lines, one beyond the calculation's", [&] {
         const int32_t n = maxen + 1;
         return PUTCMPS("K    ", names, &n);
       }, "合成ライン本数は" + std::to_string(maxen) + "までです。"},
      {"girder line count past its columns", [&] { return gset(3, 100000); }, "分割数の範囲は-9999から99999までです。"},
      {"girder line count below its columns", [&] { return gset(8, -10000); }, "分割数の範囲は-9999から99999までです。"},
      {"joined lines past the record", [&] { return gset(11, 99999); }, "分割数の範囲は-9999から321までです。"},
      {"bend rows past the record", [&] { return gset(12, 320); }, "分割数の範囲は-9999から319までです。"},
      {"outline rows past the record", [&] { return gset(13, 3000); }, "分割数の範囲は-9999から2999までです。"},
      {"ratio rows past the record", [&] { return gset(15, kHuge); }, "分割数の範囲は-9999から2999までです。"},
      // An element of a bent girder line names the same bound as the line;
      // before, a count past its columns came back as the parameter message.
      {"girder line element count past its columns", [&] { return gsetElement(3, 100000); },
       "分割数の範囲は-9999から99999までです。"},
      {"girder line element bend rows past the record", [&] { return gsetElement(12, 320); },
       "分割数の範囲は-9999から319までです。"},
      {"cross line count past its columns", [&] { return cset(7, 100000); }, "分割数の範囲は-9999から99999までです。"},
      {"cross line count below its columns", [&] { return cset(1, -10000); }, "分割数の範囲は-9999から99999までです。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(c.call(), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].utf8(), c.message);
    EXPECT_EQ(storeCards(), before_);
  }
}

// The recalculation of a change stands in for any routine behind an export.
TEST_F(ExportGuard, AnExceptionBehindAnExportIsMinusOneWithTheDataSetAsItWas) {
  struct Case {
    int32_t (*calculation)(int32_t, int32_t);
    const char* message;
  } cases[] = {
      {[](int32_t, int32_t) -> int32_t { throw std::bad_alloc(); },
       "メモリが不足しているため、処理を中止しました。データは変更されていません。"},
      {[](int32_t, int32_t) -> int32_t { throw std::length_error("vector"); },
       "内部エラーのため、処理を中止しました。データは変更されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    boxes_.clear();
    qx::areas().store.calculationStandIn = c.calculation;
    int32_t element = 1, number = 3, interval = 25;
    double remainder = 0.5;
    EXPECT_EQ(PUTSTAL("L1   ", &element, &number, &interval, &remainder), -1);
    qx::areas().store.calculationStandIn = nullptr;
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown()[0].utf8(), c.message);
    EXPECT_EQ(storeCards(), before_);
    EXPECT_FALSE(qx::areas().store.blockScope);
    // The engine still describes the data set: its station line answers.
    double distance = 150.0;
    char text[17] = {};
    EXPECT_EQ(LENGTH2STATION(&distance, "L1   ", text), 0);
  }
  // Later changes and saves go on as ever.
  int32_t element = 1, number = 3, interval = 25;
  double remainder = 0.5;
  EXPECT_EQ(PUTSTAL("L1   ", &element, &number, &interval, &remainder), 0);
  EXPECT_EQ(WRITEFILE(file_.c_str()), 0);
  EXPECT_EQ(READFILE(file_.c_str()), 0);
}

// A new export gets the guard as the others have it: every definition in the
// exports folder is a function-try-block that ends in it.
TEST(ExportGuardRule, EveryExportDefinitionEndsInTheGuard) {
  const fs::path folder = fs::path(QX_INTERFACE_HEADER).parent_path().parent_path() / "exports";
  int definitions = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::regex head(R"(\nQX_EXPORT [^(]*\b(\w+)\()");
    for (auto m = std::sregex_iterator(source.begin(), source.end(), head); m != std::sregex_iterator(); ++m) {
      ++definitions;
      // The parameter list's closing parenthesis, then " try {".
      std::size_t at = std::size_t(m->position(0) + m->length(0));
      for (int depth = 1; depth > 0 && at < source.size(); ++at) depth += source[at] == '(' ? 1 : source[at] == ')' ? -1 : 0;
      EXPECT_EQ(source.compare(at, 6, " try {"), 0) << (*m)[1] << " in " << entry.path().filename();
      // The body's closing brace, then the guard.
      at = source.find('{', at);
      for (int depth = 0; at < source.size(); ++at) {
        depth += source[at] == '{' ? 1 : source[at] == '}' ? -1 : 0;
        if (depth == 0) break;
      }
      EXPECT_EQ(source.compare(at, 10, "} QX_GUARD"), 0) << (*m)[1] << " in " << entry.path().filename();
    }
  }
  EXPECT_GT(definitions, 150);
}

}  // namespace
