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

TEST_F(ExportGuard, CountsBeyondTheirTablesAreRefusedBeforeAnyEntryIsRead) {
  // One entry of room behind each array: a count that reads past it would be caught by the sanitizers.
  SkeletonEntry entry{};
  char names[5] = {'A', ' ', ' ', ' ', ' '};
  int32_t kinds[1] = {1}, statuses[1] = {0}, groups[1] = {1}, orders[1] = {0};
  double xs[1] = {0.0}, ys[1] = {0.0}, out[4] = {};
  const int32_t maxln = qx::areas().limits.maxln, maxcr = qx::areas().limits.maxcr;
  struct Case {
    const char* what;
    std::function<int32_t()> call;
  } cases[] = {
      {"skeleton lines", [&] { return PUTSKLTLTP(&entry, &kHuge); }},
      {"skeleton lines, one beyond the line limit", [&] {
         const int32_t n = maxln + 1;
         return PUTSKLTLTP(&entry, &n);
       }},
      {"skeleton crosses", [&] { return PUTSKLTCTP(&entry, &kHuge); }},
      {"skeleton crosses, negative", [&] {
         const int32_t n = -1;
         return PUTSKLTCTP(&entry, &n);
       }},
      {"box normal lines", [&] { return PUTBOXL(names, &kHuge); }},
      {"box fold crosses", [&] {
         const int32_t n = maxcr + 1;
         return PUTBOXC(names, &n);
       }},
      {"window names", [&] {
         int32_t count = kHuge, corners = 1, selector = 0;
         return POINT3LIP(&count, names, kinds, &corners, xs, ys, &selector, out, out + 1, out + 2, out + 3, statuses);
       }},
      {"window corners", [&] {
         int32_t count = 1, corners = kHuge, selector = 0;
         return POINT3LIP(&count, names, kinds, &corners, xs, ys, &selector, out, out + 1, out + 2, out + 3, statuses);
       }},
      {"table groups and orders", [&] {
         int32_t count = kHuge;
         return PUTDXFINFO330(&count, names, groups, orders);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(c.call(), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].utf8(), "データ数が正しくありません。");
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
