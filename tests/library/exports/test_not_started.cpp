// While the library is not started (before its first start, after TERMDLL,
// after a start refused for its limits or for want of memory) every export
// that works on the data set returns its failure value at once: no crash, no
// message, no file written, the caller's buffers as they were; and a start
// after that works as ever. The exports are walked from the GUI's one list,
// which this test holds against the declarations of qx420.h, so that a new
// export is walked too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/export_list.h"
#include "qx420.h"
#include "base/frame_state.h"
#include "support/declared_exports.h"
#include "support/file_bytes.h"
#include "support/limits.h"
#include "support/message_recorder.h"

namespace {

namespace fs = std::filesystem;

// The exports that need no started library: the start and the end, the
// version text, the status word, the message handler, the unit files, the
// number and angle conversions and the empty bridge-length record.
const std::set<std::string> kNeedNoStart = {
    "INITDLL250", "INITDLL",   "TERMDLL",   "GETDLLVERSION", "GETSTATUS",  "PUTSTATUS",  "QXSETMESSAGEHANDLER",
    "IWF_OPEN",   "IW_CLOSE",  "IWF_WRITE", "IWF_READ",      "IW_REWIND",  "ERR_MESSAGE", "FORM10D",
    "FORM15D",    "ANGTOQXANG", "QXANGTOANG", "CLEARPELUXDATA", "dmspack"};

// The exports whose failure value is not -1: the queries whose answer is a
// count of names, "no station line" or "not changed". Each returns it for a
// null pointer too.
const std::map<std::string, int32_t> kFailureValues = {{"GETALLLINE", 0}, {"GETALLCROSS", 0}, {"GETLN", 0},
                                                       {"GETLN2", 0},     {"ISSTAL", 0},      {"GETVGCGCHANGEFLAG", 0}};

int32_t failureValue(const std::string& name) {
  const auto found = kFailureValues.find(name);
  return found == kFailureValues.end() ? -1 : found->second;
}

// One buffer per argument, each the path of a file in the test's folder
// (where an export that writes its file would write it) followed by a byte
// pattern, large enough for every record and table of the interface.
class Arguments {
 public:
  static constexpr std::size_t kMost = 24;
  static constexpr std::size_t kBytes = 128 * 1024;
  explicit Arguments(const std::string& path) : given_(kMost, std::vector<char>(kBytes)) {
    for (std::size_t k = 0; k < kMost; ++k) {
      std::vector<char>& b = given_[k];
      for (std::size_t i = 0; i < kBytes; ++i) b[i] = char(0x21 + (i * 7 + k) % 90);
      const std::string file = path + "-" + std::to_string(k);
      std::copy(file.begin(), file.end(), b.begin());
      b[file.size()] = '\0';
    }
    buffers_ = given_;
  }
  void* at(std::size_t k) { return buffers_.at(k).data(); }
  // Buffers 0 to count - 1 as they were given, and given so again.
  bool untouched(std::size_t count) {
    bool same = true;
    for (std::size_t k = 0; k < count; ++k) {
      if (buffers_[k] == given_[k]) continue;
      same = false;
      buffers_[k] = given_[k];
    }
    return same;
  }

 private:
  std::vector<std::vector<char>> given_, buffers_;
};

// Calls the export with argument k in buffer k; its result, none for an
// export without one.
template <class R, class... A, std::size_t... K>
std::optional<double> callWith(R (*function)(A...), Arguments& arguments, std::index_sequence<K...>) {
  static_assert((std::is_pointer_v<A> && ...), "every argument of an export is a pointer");
  static_assert(sizeof...(A) <= Arguments::kMost);
  if constexpr (std::is_void_v<R>) {
    function(static_cast<A>(arguments.at(K))...);
    return std::nullopt;
  } else {
    return double(function(static_cast<A>(arguments.at(K))...));
  }
}

template <class R, class... A>
std::optional<double> call(R (*function)(A...), Arguments& arguments) {
  return callWith(function, arguments, std::index_sequence_for<A...>{});
}

template <class R, class... A>
constexpr std::size_t arity(R (*)(A...)) {
  return sizeof...(A);
}

struct Export {
  const char* name;
  std::size_t arguments;
  std::optional<double> (*call)(Arguments&);
};

const Export kExports[] = {
#define QX_TEST_EXPORT(name) {#name, arity(&::name), [](Arguments& a) { return call(&::name, a); }},
    QX_GUI_EXPORTS(QX_TEST_EXPORT)
#undef QX_TEST_EXPORT
};

// Every file below the folder, with its size.
std::map<std::string, std::uintmax_t> filesBelow(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = entry.file_size();
  return files;
}

qx::LimitRecord limitsWith(int field, int32_t value) {
  qx::LimitRecord limits = qxtest::standardLimits(1);
  limits.field(field) = value;
  return limits;
}

class NotStarted : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    folder_ = tmp_ / "not-started";
    fs::create_directories(folder_);
  }
  void TearDown() override {
    qx::frameState().areaFailAfter = -1;
    TERMDLL();
  }

  // Every export that needs a started library, called in the state named.
  void expectEveryExportRefuses(const char* state) {
    SCOPED_TRACE(state);
    int walked = 0;
    Arguments arguments((folder_ / "written").string());
    for (const Export& e : kExports) {
      if (kNeedNoStart.count(e.name)) continue;
      SCOPED_TRACE(e.name);
      ++walked;
      const auto filesBefore = filesBelow(tmp_);
      boxes_.clear();
      const std::optional<double> result = e.call(arguments);
      if (result) {
        EXPECT_EQ(*result, failureValue(e.name));
      }
      EXPECT_TRUE(arguments.untouched(e.arguments));
      EXPECT_EQ(filesBelow(tmp_), filesBefore);
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
    }
    EXPECT_EQ(walked, int(std::size(kExports) - kNeedNoStart.size()));
  }

  fs::path tmp_, folder_;
  qxtest::MessageRecorder boxes_;
};

TEST_F(NotStarted, TheListWalkedIsEveryDeclarationOfTheHeader) {
  std::set<std::string> listed;
  for (const Export& e : kExports) listed.insert(e.name);
  EXPECT_EQ(listed, qxtest::declaredExportNames());
  EXPECT_EQ(listed.size(), std::size(kExports));
  for (const std::string& name : kNeedNoStart) EXPECT_TRUE(listed.count(name)) << name;
}

TEST_F(NotStarted, EveryExportOnTheDataSetRefusesUntilTheLibraryIsStarted) {
  qx::LimitRecord standardRecord = qxtest::standardLimits(1);
  int32_t* standard = standardRecord.fields.data();
  qx::LimitRecord tooManySections = limitsWith(8, 10);  // maxcg 10: beyond its 8
  qx::LimitRecord tooManyPoints = limitsWith(14, 2400);  // maxnp 2400: beyond its 2000

  expectEveryExportRefuses("before the first start");

  ASSERT_EQ(INITDLL250(standard), 0);
  TERMDLL();
  expectEveryExportRefuses("after TERMDLL");

  ASSERT_EQ(INITDLL250(tooManySections.fields.data()), -3);
  expectEveryExportRefuses("after a start refused for its limits");

  ASSERT_EQ(INITDLL250(standard), 0);
  ASSERT_EQ(INITDLL250(tooManyPoints.fields.data()), -3);
  expectEveryExportRefuses("after a start refused for its limits while the library was started");
  TERMDLL();

  qx::frameState().areaFailAfter = 5;
  ASSERT_EQ(INITDLL250(standard), -3);
  qx::frameState().areaFailAfter = -1;
  expectEveryExportRefuses("after a start for which memory ran out");

  // A start after all that works as ever: the empty data set is saved.
  ASSERT_EQ(INITDLL250(standard), 0);
  const fs::path saved = folder_ / "saved.qxa";
  ASSERT_EQ(WRITEFILE(saved.c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(saved.string()).substr(0, 13), "CONT QUIMBLEX");
  char names[5 * 400];
  int32_t count = -1;
  EXPECT_EQ(GETALLLINE(names, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(boxes_.shown().empty());
}

// The version text, the status word and the conversions need no start.
TEST_F(NotStarted, ExportsThatNeedNoStartWorkWithoutOne) {
  char version[256] = {};
  GETDLLVERSION(version);
  EXPECT_EQ(std::string(version), "4.20.0002" + std::string(246, ' '));
  int32_t status = 5;
  EXPECT_EQ(PUTSTATUS(&status), 5);
  EXPECT_EQ(GETSTATUS(), 5);
  double value = 123.25;
  char ten[11] = "##########";
  EXPECT_EQ(FORM10D(&value, ten), 0);
  EXPECT_EQ(std::string(ten), "123.25    ");
  double degrees = 10, minutes = 30, seconds = 36;
  EXPECT_NEAR(dmspack(&degrees, &minutes, &seconds), 10.3036, 1e-12);
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
