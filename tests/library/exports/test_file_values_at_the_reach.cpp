// A data file's real just inside the reach of coordinates (1e15) that its
// field would write onto the reach: 9.99995E14 in a field of 10 columns is
// saved as ".10000E+16", 9.9999999995E14 in one of 15 as
// ".1000000000E+16", -9.9995E14 and -9.999999995E14 likewise. The reader
// takes such a value as the save will hold it: an attribute line is left
// unread with the parameter message, as one beyond reach is, and a card
// refuses the data file. Whatever is read saves, reads back in a fresh
// library and saves again to the same bytes; a value one digit short of the
// rounding is taken, saved as it was read and, on the heights cards, stored
// again by the heights working set. Before, such a value was read
// without a word and saved as 1e15: the next open left the whole line unread
// (the five cell sizes came back 0 and the plan DXF lost its coordinate
// table), and the heights working set refused its unchanged cards for ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/limits.h"
#include "support/text_lines.h"

namespace {

constexpr const char* kParameterMessage = "正しいパラメータを入力して下さい。";

// The values that their fields write onto the reach, and the nearest ones a
// digit short of it, by the field's width.
constexpr const char* kOntoReach10 = "9.99995E14";
constexpr const char* kOntoReachNegative10 = "-9.9995E14";
constexpr const char* kOntoReach15 = "9.9999999995E14";
constexpr const char* kOntoReachNegative15 = "-9.999999995E14";
constexpr const char* kShortOfReach10 = "9.99994E14";
constexpr const char* kShortOfReachNegative10 = "-9.9994E14";
constexpr const char* kShortOfReach15 = "9.9999999994E14";
constexpr const char* kShortOfReachNegative15 = "-9.999999994E14";

std::string dataFile(const char* name) { return std::string(QX_TEST_DATA "/") + name; }
std::string startFile(const char* name) { return std::string(QX_TEST_DATA "/../fuzz/start/") + name; }
std::string seedFile(const char* name) { return std::string(QX_TEST_DATA "/../fuzz/seeds/alignment/") + name; }
std::string scratch(const char* name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

// A pitch row of CL, added to the coordinate table's file: every real of the
// attribute lines then stands in the file.
//                               "----+----1----+----2----+----3----+----4----+----5----+----6"
constexpr const char* kPitchRow = "%PIT CL       1    0    00.5           52.5       10.";

// One field of one line of a data file set to a value (left-aligned in its
// columns, 1-based), and what the reader does with it.
struct FieldCase {
  const char* file;
  const char* tag;  // the first line that begins so
  int first, last;
  const char* value;
  enum Outcome { Taken, LineUnread, FileRefused } outcome;
};

const FieldCase kCases[] = {
    // The attribute lines: every real field, each kind of line.
    {"coordinate_table", "%ATOTCELSZ", 11, 20, kOntoReach10, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTCELSZ", 51, 60, kOntoReachNegative10, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTCELSZ", 11, 20, kShortOfReach10, FieldCase::Taken},
    {"coordinate_table", "%ATOTTXTSZ", 21, 30, kOntoReach10, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTTXTSZ", 41, 50, kShortOfReachNegative10, FieldCase::Taken},
    {"coordinate_table", "%ATOTIVF", 41, 50, kOntoReach10, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTIVF", 51, 60, kOntoReachNegative10, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTIVF", 61, 70, kShortOfReach10, FieldCase::Taken},
    {"coordinate_table", "%PIT ", 26, 35, kOntoReach10, FieldCase::LineUnread},
    {"coordinate_table", "%PIT ", 41, 50, kOntoReachNegative10, FieldCase::LineUnread},
    {"coordinate_table", "%PIT ", 51, 60, kOntoReach10, FieldCase::LineUnread},
    {"coordinate_table", "%PIT ", 51, 60, kShortOfReach10, FieldCase::Taken},
    {"coordinate_table", "%ATOTCULCL", 11, 25, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTCULCL", 11, 25, kShortOfReach15, FieldCase::Taken},
    {"coordinate_table", "%ATOTDIREC", 31, 45, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTDIREC", 31, 45, kShortOfReach15, FieldCase::Taken},
    {"coordinate_table", "%ATOTLAYF1", 21, 35, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTLAYF1", 36, 50, kOntoReachNegative15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTLAYF1", 36, 50, kShortOfReachNegative15, FieldCase::Taken},
    {"coordinate_table", "%ATOTLAYF2", 21, 35, kOntoReachNegative15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTLAYF2", 36, 50, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTLAYF2", 51, 65, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTLAYF2", 21, 35, kShortOfReach15, FieldCase::Taken},
    {"coordinate_table", "%ATOTLAYTB", 21, 35, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTLAYTB", 36, 50, kOntoReachNegative15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTPAPER", 21, 35, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTPAPER", 36, 50, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATOTPAPER", 36, 50, kShortOfReach15, FieldCase::Taken},
    {"coordinate_table", "%ATRIL1", 36, 50, kOntoReach15, FieldCase::LineUnread},
    {"coordinate_table", "%ATRIL1", 51, 65, kOntoReachNegative15, FieldCase::LineUnread},
    {"coordinate_table", "%ATRIL1", 36, 50, kShortOfReach15, FieldCase::Taken},
    {"coordinate_table", "%ATRIL1", 51, 65, kShortOfReachNegative15, FieldCase::Taken},
    // The table placement of the line list, which the refresh copies into
    // the layout's table position.
    {"coordinate_table", "@LTB0", 11, 25, kOntoReach15, FieldCase::FileRefused},
    {"coordinate_table", "@LTB0", 26, 40, kOntoReachNegative15, FieldCase::FileRefused},
    {"coordinate_table", "@LTB0", 11, 25, kShortOfReach15, FieldCase::Taken},
    // The heights cards, which the heights working set writes again (the
    // grade and cross-slope corrections of two seeds of the fuzz targets).
    {"heights", "VGRD CL", 11, 20, kOntoReach10, FieldCase::FileRefused},
    {"heights", "VGRD CL", 21, 30, kOntoReachNegative10, FieldCase::FileRefused},
    {"heights", "VGRD1   23", 11, 20, kOntoReach10, FieldCase::FileRefused},
    {"heights", "VGRD1   23", 31, 40, kOntoReach10, FieldCase::FileRefused},
    {"heights", "CGRD LL", 46, 55, kOntoReach10, FieldCase::FileRefused},
    {"heights", "CGRD LL", 61, 70, kOntoReach10, FieldCase::FileRefused},
    {"heights", "CGRD1", 11, 20, kOntoReach10, FieldCase::FileRefused},
    {"heights", "CGRD1", 21, 30, kOntoReachNegative10, FieldCase::FileRefused},
    {"heights", "CGRD1", 31, 40, kOntoReach10, FieldCase::FileRefused},
    {"heights", "CGRDL", 11, 20, kOntoReach10, FieldCase::FileRefused},
    {"heights", "CGRDL", 21, 30, kOntoReachNegative10, FieldCase::FileRefused},
    {"heights", "CGRD1", 11, 20, kShortOfReach10, FieldCase::Taken},
    {"heights", "CGRD1", 21, 30, kShortOfReachNegative10, FieldCase::Taken},
    {"heights", "CGRDL", 11, 20, kShortOfReach10, FieldCase::Taken},
    {"grade_corrections", "VGRD2    1", 11, 20, kOntoReach10, FieldCase::FileRefused},
    {"grade_corrections", "VGRD2    1", 26, 35, kOntoReachNegative10, FieldCase::FileRefused},
    {"grade_corrections", "VGRD2    1", 26, 35, kShortOfReachNegative10, FieldCase::Taken},
    {"slope_corrections", "VGRD4   20", 11, 20, kOntoReach10, FieldCase::FileRefused},
    {"slope_corrections", "VGRD4   20", 21, 30, kOntoReachNegative10, FieldCase::FileRefused},
    {"slope_corrections", "VGRD4   20", 31, 40, kOntoReach10, FieldCase::FileRefused},
    {"slope_corrections", "VGRD4   20", 21, 30, kShortOfReachNegative10, FieldCase::Taken},
};

class FileValuesAtTheReach : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }

  // The library as a program that starts afresh finds it.
  static void restart() {
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  }

  static std::vector<std::string> linesOf(const std::string& name) {
    const std::string path = name == "heights"             ? dataFile("heights.qxa")
                             : name == "grade_corrections" ? seedFile("heights-grade-corrections.qxa")
                             : name == "slope_corrections" ? seedFile("heights-cross-slope-corrections.qxa")
                                                           : startFile("coordinate_table.qxa");
    std::vector<std::string> lines = qxtest::textLines(qxtest::fileBytes(path));
    if (name == "coordinate_table") lines.insert(lines.end() - 2, kPitchRow);
    return lines;
  }

  static std::string fileOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  }

  static int32_t readText(const std::string& text) {
    const std::string path = scratch("at_the_reach.qxa");
    qxtest::writeBytes(path, text);
    return READFILE(path.c_str());
  }

  static std::string save(const char* name) {
    const std::string path = scratch(name);
    EXPECT_EQ(WRITEFILE(path.c_str()), 0);
    return qxtest::fileBytes(path);
  }

  void check(const FieldCase& c);

  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

// One case, from a fresh library.
void FileValuesAtTheReach::check(const FieldCase& c) {
  restart();
  std::vector<std::string> lines = linesOf(c.file);
  std::size_t at = 0;
  while (at < lines.size() && !lines[at].starts_with(c.tag)) ++at;
  ASSERT_LT(at, lines.size());
  // Without the line (for a line left unread), and with the field changed.
  std::vector<std::string> without = lines;
  without.erase(without.begin() + long(at));
  std::string& line = lines[at];
  line.resize(std::max(line.size(), std::size_t(c.last)), ' ');
  const std::size_t width = std::size_t(c.last - c.first + 1);
  line.replace(std::size_t(c.first - 1), width, (c.value + std::string(width, ' ')).substr(0, width));

  if (c.outcome == FieldCase::FileRefused) {
    boxes_.clear();
    EXPECT_EQ(readText(fileOf(lines)), -1);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front(), kParameterMessage);
    return;
  }
  std::string expected;
  if (c.outcome == FieldCase::LineUnread) {
    ASSERT_EQ(readText(fileOf(without)), 0);
    expected = save("without.qxa");
    restart();
  }
  boxes_.clear();
  ASSERT_EQ(readText(fileOf(lines)), 0);
  // Said once for the line left unread; nothing for a value taken.
  EXPECT_EQ(shown(), c.outcome == FieldCase::LineUnread ? std::vector<std::string>{kParameterMessage}
                                                        : std::vector<std::string>{});
  const std::string first = save("first.qxa");
  if (c.outcome == FieldCase::LineUnread) EXPECT_EQ(first, expected);
  EXPECT_EQ(first.find("E+16"), std::string::npos);
  // The heights working set takes its unchanged cards (and writes them in
  // its own form, which it then keeps).
  if (std::string(c.file) != "coordinate_table") {
    boxes_.clear();
    ASSERT_EQ(GETALLVGCG(), 0);
    EXPECT_EQ(PUTALLVGCG(), 0);
    const std::string stored = save("stored.qxa");
    ASSERT_EQ(GETALLVGCG(), 0);
    EXPECT_EQ(PUTALLVGCG(), 0);
    EXPECT_EQ(save("stored_again.qxa"), stored);
    EXPECT_EQ(shown(), std::vector<std::string>{});
  }
  // A fresh program reads the save without a word and saves the same bytes.
  restart();
  boxes_.clear();
  EXPECT_EQ(READFILE(scratch("first.qxa").c_str()), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(save("second.qxa"), first);
}

TEST_F(FileValuesAtTheReach, AFileThatReadsSavesWhatItReadAndReadsBackTheSame) {
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.first) + "-" + std::to_string(c.last) + " " + c.value);
    check(c);
  }
}

}  // namespace
