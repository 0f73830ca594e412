// The drawing entries ("%ATRI") of a save read back to the same lines
// whichever block was calculated last. Reading a data file calculates its
// basic block alone and renews every entry's kind from it (1 a line, 2 a
// cross, 0 neither), so a save writes the kind so renewed: the lines of a
// bridge-length block, lines only while that block is the one calculated,
// are saved with kind 0 also after the block's calculation. Every other
// column stays as it was put or read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "qx420.h"
#include "saved_data_set_test.h"
#include "support/file_bytes.h"

namespace {

// The "%ATRI" lines of a save.
std::vector<std::string> entryLines(const std::string& save) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < save.size()) {
    std::size_t end = save.find("\r\n", from);
    if (end == std::string::npos) end = save.size();
    if (save.compare(from, 5, "%ATRI") == 0) lines.push_back(save.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

class DrawingEntriesReadBack : public qxtest::SavedDataSetTest {
 protected:
  DrawingEntriesReadBack() : SavedDataSetTest("drawing_entries_read_back") {}
  void SetUp() override {
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    SavedDataSetTest::SetUp();
  }
  void TearDown() override {
    SavedDataSetTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
};

// bridge_length_input.qxa: the base lines CL, L1, L2, R1, RCL and R2 and the
// bridge-length block "    1", whose cards define B1, B2, A1, ... F2R.
TEST_F(DrawingEntriesReadBack, AfterACalculationOfEveryBlock) {
  const std::string fixture = std::string(QX_TEST_DATA) + "/bridge_length_input.qxa";
  struct Case {
    const char* what;
    const char* block;  // chosen with USEBRIG before the calculation
    std::function<int32_t()> calculate;
  };
  const std::vector<Case> cases = {
      {"nothing calculated", nullptr, [] { return 0; }},
      {"the bridge-length block listed (計算開始)", "    1",
       [] {
         int32_t exact = 0;
         if (CALCLINECATEGORY(&exact) != 0) return -1;
         return CALCCOORDINATE();
       }},
      {"the bridge-length block's stops alone", "    1",
       [] {
         int32_t exact = 0;
         return CALCLINECATEGORY(&exact);
       }},
      {"every block listed", "(@A@)", [] { return CALCCOORDINATE(); }},
      {"the basic block listed", "(@Z@)", [] { return CALCCOORDINATE(); }},
  };
  ASSERT_EQ(READFILE(fixture.c_str()), 0);
  const std::string read = saved("read.qxa");
  const std::vector<std::string> entries = entryLines(read);
  ASSERT_EQ(entries.size(), 27u);
  // As the reading renews them: the base lines are lines, the block's are not.
  EXPECT_EQ(entries[0], "%ATRICL              1          0 1.1000000000E+31.1000000000E+31    0    0");
  EXPECT_EQ(entries[6], "%ATRIB1              0         FF 2.1000000000E+31.1000000000E+31    2    1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    ASSERT_EQ(READFILE(fixture.c_str()), 0);
    if (c.block) ASSERT_EQ(USEBRIG(c.block), 0);
    ASSERT_EQ(c.calculate(), 0);
    const std::string save = saved("calculated.qxa");
    EXPECT_EQ(entryLines(save), entries);
    const std::string path = (dir_ / "calculated.qxa").string();
    restart();
    ASSERT_EQ(READFILE(path.c_str()), 0);
    EXPECT_EQ(saved("again.qxa"), save);
  }
}

}  // namespace
