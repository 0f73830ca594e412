// A data file with a YOBI card: reading it runs the spare calculation in
// place of the calculation pass, and its list stands in the result listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace {

class SpareCalculationRun : public qxtest::StoreTest {};

TEST_F(SpareCalculationRun, TheListOfADataFileWithAYobiCard) {
  useEngine();
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/yobi.qxa";
  qxtest::writeBytes(path,
                     "CONT QUIMBLEX                                                     10000\r\n"
                     "TITL     1\r\n"
                     "YOBI     2\r\n"
                     "LINI S1   100.           200.           0.\r\n"
                     "LINI1     150.           200.\r\n"
                     "LINI1     25.\r\n"
                     "END\r\n"
                     "FRMT          4   20\r\n"
                     "%END\r\n");
  ASSERT_EQ(READFILE(path.c_str()), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  const auto at = std::find(lines.begin(), lines.end(), "0 S1");
  ASSERT_NE(at, lines.end());
  ASSERT_NE(at + 1, lines.end());
  EXPECT_EQ(at[1], "                    25.0000000                        125.0000000         200.0000000");
  std::remove(path.c_str());
}

// A spare calculation of points at lengths on the clothoid of A 50 (its
// table: the line has no geometry, both radii blank), with the YOBI card in
// front of the line's cards or behind them, where a save puts it after the
// line was stored: the store puts a line right behind the control card.
std::string spareCalculation(bool yobiFirst) {
  const std::string yobi = "YOBI     2\r\n";
  const std::string line =
      "LINI YC   0.0            0.0\r\n"
      "LINI1     0.0            0.0            0.0       0.0       50.       0.0\r\n"
      "LINI1     10.            0.             0.0       0.0       0.0       0.0\r\n";
  return "CONT\r\n" + (yobiFirst ? yobi + line : line + yobi) + "END\r\n";
}

// The list of the spare calculation: the records from the line's name on.
std::vector<std::string> spareList() {
  const std::vector<std::string> lines = qxtest::listingLines();
  const auto at = std::find(lines.begin(), lines.end(), "0 YC");
  return std::vector<std::string>(at, lines.end());
}

// Wherever its YOBI card stands, the data set reads with the same list, its
// line stores back as it reads, a new line of that shape is taken, and the
// file saved after that reads again. Before, the refusal of a clothoid with
// both radii blank (no element of a calculation, a table of the spare
// calculation) held the line to it when the YOBI card came after it:
// READFILE, the PUT of the line as read and of a new one failed with the
// parameter message, and the save of such a PUT no longer read.
TEST_F(SpareCalculationRun, ItsDataSetBehavesTheSameWhereverItsYobiCardStands) {
  useEngine();
  const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string path = tmp + "/yobi_order.qxa", saved = tmp + "/yobi_order_saved.qxa";
  std::vector<std::vector<std::string>> lists;
  for (const bool yobiFirst : {true, false}) {
    SCOPED_TRACE(yobiFirst ? "YOBI in front of the line" : "YOBI behind the line");
    qxtest::writeBytes(path, spareCalculation(yobiFirst));
    boxes_.clear();
    ASSERT_EQ(READFILE(path.c_str()), 0);
    lists.push_back(spareList());
    auto read = std::make_unique<LiniTpRecord>();
    std::memset(read.get(), 0, sizeof(LiniTpRecord));
    ASSERT_EQ(GETLINITP("YC   ", reinterpret_cast<char*>(read.get())), 0);
    ASSERT_EQ(read->count, 3);
    EXPECT_EQ(PUTLINITP("YC   ", reinterpret_cast<const char*>(read.get())), 0);
    auto back = std::make_unique<LiniTpRecord>();
    std::memset(back.get(), 0, sizeof(LiniTpRecord));
    ASSERT_EQ(GETLINITP("YC   ", reinterpret_cast<char*>(back.get())), 0);
    EXPECT_EQ(std::memcmp(back.get(), read.get(), sizeof(LiniTpRecord)), 0);
    // A new line of the same shape.
    std::memcpy(read->name, "YD   ", 5);
    EXPECT_EQ(PUTLINITP("YD   ", reinterpret_cast<const char*>(read.get())), 0);
    EXPECT_EQ(boxes_.shown().size(), 0u);
    ASSERT_EQ(WRITEFILE(saved.c_str()), 0);
    // The save holds the lines behind the control card, in front of YOBI.
    const std::string bytes = qxtest::fileBytes(saved);
    EXPECT_LT(bytes.find("LINI YD"), bytes.find("YOBI "));
    EXPECT_EQ(READFILE(saved.c_str()), 0);
    EXPECT_EQ(boxes_.shown().size(), 0u);
  }
  // The same list either way: the point at length 10 on the clothoid of A 50.
  ASSERT_GE(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][1].substr(0, 30), "                    10.0000000");
  EXPECT_EQ(lists[1], lists[0]);
  std::remove(path.c_str());
  std::remove(saved.c_str());
}

// The clothoid table of the spare calculation is taken when element 1's
// start X and end X are both zero, however the zeros are written: "0",
// "0.0" or "0." (which the card pass keeps apart from a blank field, and
// which the forms and the store write for every zero coordinate), the
// other zero fields so too or blank. The rows stay so after the line is
// stored back unchanged and after a save and a read. Before, a "0." took
// the line as geometry: the clothoid of A 50 turned by 90 degrees, X and Y
// of the length 10 swapped, the Y negated.
TEST_F(SpareCalculationRun, TheClothoidTableTakesEveryWrittenZeroAsZero) {
  useEngine();
  const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string path = tmp + "/yobi_zeros.qxa", saved = tmp + "/yobi_zeros_saved.qxa";
  // The point at length 10 on the clothoid of A 50 from its origin:
  // x = L - L^5/(40 A^4) = 9.9996, y = L^3/(6 A^2) - L^7/(336 A^6) = 0.0666648.
  const std::string row = "                    10.0000000                          9.9996000           0.0666648";
  auto field = [](const char* text, std::size_t width) {
    std::string f(text);
    f.resize(width, ' ');
    return f;
  };
  const struct {
    const char* coordinate;  // start X, start Y, end X, end Y of element 1, end Y of element 2
    const char* other;       // direction, radii, length, element 2's parameter
  } cases[] = {{"0", "0"}, {"0.0", "0.0"}, {"0.", "0."}, {"0", ""}, {"0.0", ""}, {"0.", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("zeros \"") + c.coordinate + "\", others \"" + c.other + "\"");
    const std::string z = field(c.coordinate, 15), o = field(c.other, 10);
    qxtest::writeBytes(path, "CONT\r\n"
                             "LINI YC   " + z + z + o + "\r\n" +
                             "LINI1     " + z + z + o + o + field("50.", 10) + o + "\r\n" +
                             "LINI1     " + field("10.", 15) + z + o + o + o + o + "\r\n" +
                             "YOBI     2\r\nEND\r\n");
    boxes_.clear();
    ASSERT_EQ(READFILE(path.c_str()), 0);
    std::vector<std::string> list = spareList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[1], row) << "as read";

    // Stored back unchanged, as a form stores it.
    auto record = std::make_unique<LiniTpRecord>();
    std::memset(record.get(), 0, sizeof(LiniTpRecord));
    ASSERT_EQ(GETLINITP("YC   ", reinterpret_cast<char*>(record.get())), 0);
    ASSERT_EQ(PUTLINITP("YC   ", reinterpret_cast<const char*>(record.get())), 0);
    list = spareList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[1], row) << "stored back";

    ASSERT_EQ(WRITEFILE(saved.c_str()), 0);
    ASSERT_EQ(READFILE(saved.c_str()), 0);
    list = spareList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[1], row) << "saved and read";
    EXPECT_EQ(boxes_.shown().size(), 0u);
  }
  std::remove(path.c_str());
  std::remove(saved.c_str());
}

}  // namespace

namespace {

const std::string kSpareChainMessage =
    "要素始終点の距離が直径より大きいか、パラメータの入力条件が間違っています。";
const std::string kSpareParameterMessage = "正しいパラメータを入力して下さい。";

// Every spare-calculation data set is either refused where it enters, with
// the box that a data set without its YOBI card gets for the same card, or
// read and then plotted, listed and drawn. The fixtures are the regression
// inputs of the data file target, which holds them to the promise that an
// accepted data set plots. Before, the line cards of a spare calculation
// left the first element to the spare calculation, which lists nothing when
// it cannot build it: the data sets with a clothoid placed from 9e14 or an
// end point off its length read without a word and their plot (-1
// "ファイルに書き込めません。") and DXF failed; a clothoid table (nothing of it
// built) given a length was walked by the plot as an element; the kind that
// lists nothing built no line at all and plotted the card values; a line
// widened over a line of the run plotted for ever.
TEST_F(SpareCalculationRun, EveryDataSetIsRefusedWithItsBoxOrPlotsListsAndDraws) {
  useEngine();
  const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string inputs = std::string(QX_TEST_DATA) + "/../fuzz/regressions/data_file/";
  const std::string before = tmp + "/spare_before.qxa", after = tmp + "/spare_after.qxa";
  const std::string dxfTemplate = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  const struct {
    const char* file;
    const std::string* box;  // the box of the refusal; null: read, plotted, listed and drawn
  } cases[] = {
      // YOBI 1, 2 and 3: a line whose first element is a clothoid from X 9e14
      // (no chain: the points of its ends are 0.125 apart in a double).
      {"spare-calculation-lengths-of-points-of-a-clothoid-from-9e14.qxa", &kSpareChainMessage},
      {"spare-calculation-points-at-lengths-of-a-clothoid-from-9e14.qxa", &kSpareChainMessage},
      {"spare-calculation-nothing-of-a-clothoid-from-9e14.qxa", &kSpareChainMessage},
      // The first element's end point X -1 against its length of 75.
      {"spare-calculation-lengths-of-points-of-a-clothoid-whose-end-is-off-its-length.qxa", &kSpareChainMessage},
      // A clothoid straight at both ends (no length, no turn) by a length of 50.
      {"spare-calculation-lengths-of-points-of-a-clothoid-straight-at-both-ends.qxa", &kSpareParameterMessage},
      // A clothoid table (start X "0.", end X a "#" in column 16) with a
      // length of 75: a table in YOBI 2, the element from (0, 2) in YOBI 3.
      {"spare-calculation-points-at-lengths-of-a-clothoid-table-with-a-length-and-a-mark-for-its-x.qxa", nullptr},
      {"spare-calculation-nothing-of-a-clothoid-table-with-a-length-and-a-mark-for-its-x.qxa", nullptr},
      // Widening lines over the first line of a YOBI 1 data set.
      {"spare-calculation-lengths-of-points-under-a-widening-line.qxa", nullptr},
      {"spare-calculation-with-its-yobi-card-behind-the-line.qxa", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/spare_calculation_zero.qxa").c_str()), 0);
    ASSERT_EQ(WRITEFILE(before.c_str()), 0);
    boxes_.clear();
    const int32_t read = READFILE((inputs + c.file).c_str());
    if (c.box != nullptr) {
      EXPECT_EQ(read, -1);
      ASSERT_EQ(boxes_.shown().size(), 1u);
      EXPECT_EQ(boxes_.shown().front().utf8(), *c.box);
      ASSERT_EQ(WRITEFILE(after.c_str()), 0);
      EXPECT_EQ(qxtest::fileBytes(after), qxtest::fileBytes(before)) << "the data set stays as it was";
      continue;
    }
    ASSERT_EQ(read, 0);
    int32_t sign = 0, switches = 0x20, rows = 0, lists = 0;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    EXPECT_EQ(WRITEFILELIP((tmp + "/spare.lip").c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip,
                           &switches),
              0);
    EXPECT_EQ(WRITEFILELIST((tmp + "/spare.lst").c_str(), &rows, &lists), 0);
    EXPECT_EQ(WRITEFILEDXF((tmp + "/spare.dxf").c_str(), dxfTemplate.c_str(), nullptr), 0);
    EXPECT_EQ(boxes_.shown().size(), 0u);
    for (const char* made : {"/spare.lip", "/spare.lst", "/spare.dxf"}) std::remove((tmp + made).c_str());
  }
  std::remove(before.c_str());
  std::remove(after.c_str());
}

// The same line stored through PUTLINITP into a spare calculation: refused
// with the box of the refused file, the line kept as it was. Before, the
// PUT took it (0, no box), and the plot and the DXF failed after it.
TEST_F(SpareCalculationRun, ALineItsRunCannotBuildIsRefusedByThePutThatStoresIt) {
  useEngine();
  const std::string file =
      std::string(QX_TEST_DATA) + "/../fuzz/regressions/data_file/spare-calculation-with-its-yobi-card-behind-the-line.qxa";
  for (const int32_t start : {0, 1}) {
    SCOPED_TRACE(start == 0 ? "the line as read, moved" : "a new line");
    ASSERT_EQ(READFILE(file.c_str()), 0);
    auto record = std::make_unique<LiniTpRecord>();
    std::memset(record.get(), 0, sizeof(LiniTpRecord));
    ASSERT_EQ(GETLINITP("YC   ", reinterpret_cast<char*>(record.get())), 0);
    auto kept = std::make_unique<LiniTpRecord>(*record);
    // A clothoid from 0 to R 300, A 150, 75 long, placed at X 9e14.
    record->count = 2;
    record->x[0] = 9e14;
    record->y[0] = 0.0;
    record->given[0] = 1;
    record->x[1] = record->y[1] = 0.0;
    record->given[1] = 0;
    record->radiusStart[1] = 0.0;
    record->radiusEnd[1] = 300.0;
    record->parameter[1] = 150.0;
    record->length[1] = 75.0;
    const char* name = start == 0 ? "YC   " : "YD   ";
    std::memcpy(record->name, name, 5);
    boxes_.clear();
    EXPECT_EQ(PUTLINITP(name, reinterpret_cast<const char*>(record.get())), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().utf8(), kSpareChainMessage);
    auto back = std::make_unique<LiniTpRecord>();
    std::memset(back.get(), 0, sizeof(LiniTpRecord));
    ASSERT_EQ(GETLINITP("YC   ", reinterpret_cast<char*>(back.get())), 0);
    EXPECT_EQ(std::memcmp(back.get(), kept.get(), sizeof(LiniTpRecord)), 0);
    EXPECT_EQ(GETLINITP("YD   ", reinterpret_cast<char*>(back.get())), -1);
  }
}

}  // namespace
