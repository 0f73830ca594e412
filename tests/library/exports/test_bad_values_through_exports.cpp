// Values that no card or attribute line can hold, given to the exports or met
// in a data file: refused with -1 and the data set unchanged, never stored
// as a different value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "output/writer_settings.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Line L1 of two elements with a station line (interval 20).
std::string startFile() { return qxtest::fileBytes(QX_TEST_DATA "/one_line_with_stations.qxa"); }

class BadValues : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("badvalues-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_EQ(readText(startFile()), 0);
    before_ = storeCards();
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  int32_t readText(const std::string& text) {
    const std::string file = path("in.qxa");
    qxtest::writeBytes(file, text);
    return READFILE(file.c_str());
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  int32_t putStal(int32_t element, int32_t number, int32_t interval, double remainder, const char* line = "L1   ") {
    return PUTSTAL(line, &element, &number, &interval, &remainder);
  }
  fs::path dir_;
  std::vector<std::string> before_;
};

TEST_F(BadValues, IntegersTooWideForTheirCardFieldAreRefused) {
  struct Case {
    int32_t element, number, interval;
    const char* what;
  } cases[] = {
      {100000, 0, 20, "element number of five columns"},
      {0, 123456, 20, "station number of five columns"},
      {0, 0, 100000, "interval of five columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(putStal(c.element, c.number, c.interval, 0.0), -1);
    EXPECT_EQ(storeCards(), before_);
  }
  EXPECT_EQ(putStal(1, 3, 25, 0.5), 0);  // the same change with values that fit
}

TEST_F(BadValues, AsterisksInANumericCardFieldAreTheCardsInputError) {
  std::string text = startFile();
  text.replace(text.find("STAL L1       0"), 15, "STAL L1   *****");
  EXPECT_EQ(readText(text), -1);
  EXPECT_EQ(storeCards(), before_);
}

TEST_F(BadValues, NonFiniteRealsAreRefused) {
  for (double bad : {kInf, -kInf, kNaN}) {
    EXPECT_EQ(putStal(0, 0, 20, bad), -1);
    int32_t kind = 1;
    double number = bad;
    EXPECT_EQ(PUTGENERALINFORMATION("NUMBR", &kind, &number, "               "), -1);
    const double x[] = {0.0, bad}, y[] = {0.0, 50.0}, zero[] = {0.0, 0.0}, length[] = {0.0, 0.0};
    const int32_t two = 2;
    EXPECT_EQ(PUTLINI("L2   ", x, y, zero, zero, zero, length, &two), -1);
    EXPECT_EQ(storeCards(), before_);
  }
  // FORMND has no digits for them: a blank field, never a converted logarithm.
  char text[16] = {};
  double inf = kInf;
  FORM10D(&inf, text);
  EXPECT_EQ(std::string(text, 10), std::string(10, ' '));
}

// A section distance written on the card with a fraction, which the
// calculation counts the stations by, reaches the station record as its
// whole part: the record read and written again unchanged, or with another
// single distance, display mode or breaks, keeps the card's columns and the
// stations where they were; only a new section distance is written anew.
TEST_F(BadValues, AFractionalSectionDistanceStaysWhileTheRecordLeavesItUnchanged) {
  struct Case {
    const char* columns31to35;
    int32_t record;      // the whole part GETSTAL gives
    double distance;     // along L1
    const char* station;  // the station the calculation gives there
  } cases[] = {
      {"  2.5", 2, 6.0, "     2  +1.0000 "},    // 2 x 2.5 + 1
      {" -2.5", -2, 6.0, "    -2  -1.0000 "},  // decreasing,
      {"  0.5", 0, 1.25, "     2  +0.2500 "},  // 2 x 0.5 + 0.25
      {"  20.", 20, 150.0, "     7 +10.0000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns31to35);
    std::string text = startFile();
    const std::size_t at = text.find("STAL L1");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 30, text.find('\r', at) - (at + 30), c.columns31to35);
    ASSERT_EQ(readText(text), 0);
    const auto stalCard = [] {
      for (const std::string& card : storeCards())
        if (card.rfind("STAL L1", 0) == 0) return card;
      return std::string();
    };
    const auto stationAt = [](double distance) {
      char station[17] = {};
      EXPECT_EQ(LENGTH2STATION(&distance, "L1   ", station), 0);
      return std::string(station, 16);
    };
    const std::string card = stalCard();
    ASSERT_EQ(card.substr(30, 5), c.columns31to35);
    ASSERT_EQ(stationAt(c.distance), c.station);

    int32_t element = -1, number = -1, interval = -1;
    double remainder = -1;
    ASSERT_EQ(GETSTAL("L1   ", &element, &number, &interval, &remainder), 0);
    EXPECT_EQ(interval, c.record);
    // Unchanged: the same card, its single distance "0." as it was, the same stations.
    ASSERT_EQ(PUTSTAL("L1   ", &element, &number, &interval, &remainder), 0);
    EXPECT_EQ(stalCard(), card);
    EXPECT_EQ(stationAt(c.distance), c.station);
    int32_t displayMode = 1, breakCount = 0, rangeCount = 0;
    int32_t kinds[4] = {}, startNo[4] = {}, endNo[4] = {}, rStartNo[4] = {}, rEndNo[4] = {};
    double startRem[4] = {}, endRem[4] = {}, rStartRem[4] = {}, rEndRem[4] = {};
    char left[21], right[21];
    std::memset(left, ' ', sizeof left);
    std::memset(right, ' ', sizeof right);
    ASSERT_EQ(PUTFUKUSUSTAL1("L1   ", &displayMode, kinds, startNo, startRem, endNo, endRem, &breakCount, left, right,
                             rStartNo, rStartRem, rEndNo, rEndRem, &rangeCount),
              0);
    EXPECT_EQ(stalCard().substr(30, 10), std::string(c.columns31to35) + "    1");
    // Another single distance: the section distance stays as written.
    double single = 0.0;
    ASSERT_EQ(PUTSTAL("L1   ", &element, &number, &interval, &single), 0);
    EXPECT_EQ(stalCard().substr(30, 5), c.columns31to35);
    // A new section distance is the one given.
    int32_t other = c.record + 1;
    ASSERT_EQ(PUTSTAL("L1   ", &element, &number, &other, &remainder), 0);
    EXPECT_EQ(stalCard().substr(30, 5), std::string(5 - std::to_string(other).size(), ' ') + std::to_string(other));
  }
}

TEST_F(BadValues, StationTextsThatCannotHoldTheNumberAreAsterisksAndFail) {
  for (double distance : {1e22, kInf, -kInf, kNaN}) {
    char text[17] = {};
    EXPECT_EQ(LENGTH2STATION(&distance, "L1   ", text), -1) << distance;
    EXPECT_EQ(std::string(text, 15), std::string(15, '*')) << distance;
  }
  double distance = 150.0;
  char text[17] = {};
  EXPECT_EQ(LENGTH2STATION(&distance, "L1   ", text), 0);
}

TEST_F(BadValues, LineEndsInStoredTextsAreRefused) {
  int32_t kind = 2;
  double number = 0.0;
  EXPECT_EQ(PUTGENERALINFORMATION("AUTH\n", &kind, &number, "TEXT           "), -1);
  EXPECT_EQ(PUTGENERALINFORMATION("AUTH ", &kind, &number, "AB\r\nLINI X     "), -1);
  EXPECT_EQ(PUTGENERALINFORMATION("AUTH ", &kind, &number, "AB\0CD          "), -1);
  // A card text: the name of a station line.
  EXPECT_EQ(putStal(0, 0, 20, 0.0, "L\n1  "), -1);
  EXPECT_EQ(storeCards(), before_);
  // The saved file still reads back.
  ASSERT_EQ(WRITEFILE(path("saved.qxa").c_str()), 0);
  EXPECT_EQ(READFILE(path("saved.qxa").c_str()), 0);
}

// One drawing entry as PUTDXFINFO250 takes it.
struct Entry {
  const char* name = "L1   ";
  int32_t kind = 1, calcMode = 0, colour = 255, lineStyle = 1;
  double labelX = 1e30, labelY = 1e30;
  int32_t tableGroup = 1, tableOrder = 0;
};

int32_t putEntry(const Entry& e) {
  int32_t count = 1;
  return PUTDXFINFO250(&count, e.name, &e.kind, "     ", "     ", &e.calcMode, &e.colour, &e.lineStyle, &e.labelX,
                       &e.labelY, &e.tableGroup, &e.tableOrder);
}

// The coordinate table's settings as PUTDXFTBLINFO takes them, the defaults first.
struct Table {
  int32_t groups = 3;
  int32_t itemCounts[5] = {3, 5, 5, 0, 0};
  int32_t items[55] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 0, 0, 0, 0, 0, 0, 1, 2, 3, 5, 7};
  char heads[56] = "X    Y    Z    HT   AT   WT   WT        HT   T1   T2   ";
  double cells[5] = {}, texts[5] = {};
  int32_t form = 0, afterTransform = 0, decimals = 4, tableSwitch = 0;
};

int32_t putTable(Table t) {
  return PUTDXFTBLINFO(&t.groups, t.itemCounts, t.items, t.heads, t.cells, t.texts, &t.form, &t.afterTransform,
                       &t.decimals, &t.tableSwitch);
}

int32_t putFigure(int32_t heightSwitch, int32_t planSwitch, const char* originLine = "L1   ") {
  double scale = 0.001;
  return PUTDXFFIGINFO(originLine, "     ", "     ", "     ", &scale, &heightSwitch, &planSwitch);
}

int32_t putViewFlags(const char* prefixes, double leader = 50.0) {
  int32_t flags = 0x17033;
  double sizes[3] = {2.0, 1.0, leader};
  return PUTIMAGEVIEWFLAGS(&flags, prefixes, sizes);
}

// The layout with one real changed: 0 to 6 the globals, 7 the basic block's table X.
int32_t putLayout(int which, double value) {
  double v[7] = {0.0, 0.0, 420.0, 297.0, 0.0, 840.0, 594.0};
  double tableX[31] = {}, tableY[31] = {};
  (which < 7 ? v[which] : tableX[0]) = value;
  return PUTDXFLAYOUT(&v[0], &v[1], &v[2], &v[3], &v[4], tableX, tableY, &v[5], &v[6]);
}

int32_t putInitData(double cellHeight) {
  const double reals[10] = {20, 10, 25, cellHeight, 6, 2, 1, 3, 0.8, 1};
  const int32_t flags[2] = {1, 0};
  return PUTINITDATA(reals, flags);
}

// A setting the data file's attribute line cannot carry back (an integer wider
// than its field, a value the reader replaces, a line end or NUL in a text) is
// refused at its PUT: saved and read again, the data set would not be the one
// the caller put.
TEST_F(BadValues, DrawingSettingsTheAttributeLinesCannotCarryAreRefused) {
  ASSERT_EQ(WRITEFILE(path("before.qxa").c_str()), 0);
  const std::function<int32_t()> refused[] = {
      [] {
        int32_t line = -10000, cross = 1;  // I5
        return PUTLINEDRAWMODE(&line, &cross);
      },
      [] {
        int32_t line = 0, cross = 100000;
        return PUTLINEDRAWMODE(&line, &cross);
      },
      [] { return putEntry({.kind = 100}); },  // I2
      [] { return putEntry({.calcMode = 10}); },  // I1
      [] { return putEntry({.calcMode = -1}); },
      [] { return putEntry({.lineStyle = 100}); },
      [] { return putEntry({.lineStyle = -10}); },
      [] { return putEntry({.tableOrder = 100000}); },  // I5
      [] { return putEntry({.name = "L\r\n1 "}); },
      [] { return putFigure(100000, 1); },
      [] { return putFigure(0, -10000); },
      [] { return putFigure(0, 1, "L1\n  "); },
      [] { return putTable({.decimals = -10000}); },
      [] { return putTable({.decimals = 5}); },  // the reader takes 3 or 4 only
      [] { return putTable({.groups = 2}); },    // the reader always gives the defaults' three sets
      [] {
        Table t;
        t.items[1] = 12;  // item numbers 1 to 11
        return putTable(t);
      },
      [] {
        Table t;
        t.heads[3] = '\r';
        return putTable(t);
      },
      [] { return putTable({.form = 100000}); },
      [] { return putViewFlags("ABC\r\n     \0\0\0\0\0\0\0\0\0\0"); },
      [] { return putViewFlags("ABC       CR\0       "); },
  };
  for (std::size_t k = 0; k < std::size(refused); ++k) EXPECT_EQ(refused[k](), -1) << "case " << k;
  // Infinity and NaN have no digits in a real field: refused as in every PUT of reals.
  for (double bad : {kInf, -kInf, kNaN}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(putEntry({.labelX = bad}), -1);
    EXPECT_EQ(putEntry({.labelY = bad}), -1);
    double scale = bad;
    int32_t heightSwitch = 0, planSwitch = 1;
    EXPECT_EQ(PUTDXFFIGINFO("L1   ", "     ", "     ", "     ", &scale, &heightSwitch, &planSwitch), -1);
    Table cells, texts;
    cells.cells[2] = bad;
    texts.texts[4] = bad;
    EXPECT_EQ(putTable(cells), -1);
    EXPECT_EQ(putTable(texts), -1);
    EXPECT_EQ(putViewFlags("ABC       CROSS     ", bad), -1);
    for (int which = 0; which <= 7; ++which) EXPECT_EQ(putLayout(which, bad), -1) << which;
    EXPECT_EQ(putInitData(bad), -1);
  }
  ASSERT_EQ(WRITEFILE(path("after.qxa").c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(path("after.qxa")), qxtest::fileBytes(path("before.qxa")));

  // The edges of the fields are taken, and read back as they were put.
  int32_t line = -9999, cross = 99999;
  EXPECT_EQ(PUTLINEDRAWMODE(&line, &cross), 0);
  // (The kind is the caller's until the next CALCLINECATEGORY, which reading a file runs: L1 is a line.)
  EXPECT_EQ(putEntry({.kind = 1, .calcMode = 9, .lineStyle = -9, .tableGroup = -9999, .tableOrder = 99999}), 0);
  EXPECT_EQ(putFigure(-9999, 99999), 0);
  EXPECT_EQ(putTable({.groups = 5, .decimals = 3}), 0);
  EXPECT_EQ(putViewFlags("ABC       CROSS     "), 0);
  EXPECT_EQ(putLayout(7, 125.5), 0);
  EXPECT_EQ(putInitData(8.0), 0);
  ASSERT_EQ(WRITEFILE(path("edges.qxa").c_str()), 0);
  ASSERT_EQ(READFILE(path("edges.qxa").c_str()), 0);
  ASSERT_EQ(WRITEFILE(path("again.qxa").c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(path("again.qxa")), qxtest::fileBytes(path("edges.qxa")));
  line = cross = 0;
  GETLINEDRAWMODE(&line, &cross);
  EXPECT_EQ(line, -9999);
  EXPECT_EQ(cross, 99999);
}

// A record the unit refuses (a line end that reached a setting some other
// way) fails the whole save: the old file is kept, never saved without it.
TEST_F(BadValues, ASaveWithARefusedRecordFailsAndKeepsTheOldFile) {
  const std::string file = path("saved.qxa");
  ASSERT_EQ(WRITEFILE(file.c_str()), 0);
  const std::string old = qxtest::fileBytes(file);
  qx::areas().writers.drawing.imageView.linePrefix = qx::FixedText<10>(std::string_view("AB\r\nCD    "));
  EXPECT_EQ(WRITEFILE(file.c_str()), -1);
  EXPECT_EQ(qxtest::fileBytes(file), old);
}

// The coordinate table's settings as they were, put back at the end of a
// test: its sizes outlive the library's end.
struct KeptTable {
  const qx::DxfTableInfo table = qx::areas().writers.drawing.table;
  ~KeptTable() { qx::areas().writers.drawing.table = table; }
};

// Cell and text sizes beyond the reach of coordinates are refused where they
// enter: by PUTINITDATA and PUTDXFTBLINFO (-1, nothing set), and in a data
// file's attribute line, which then leaves the sizes as they were.
TEST_F(BadValues, TableSizesBeyondReachAreRefusedWhereTheyEnter) {
  const KeptTable keptTable;
  const qx::DxfTableInfo& table = qx::areas().writers.drawing.table;
  const double kept[10] = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
  ASSERT_EQ(PUTINITDATA(kept, std::array<int32_t, 2>{1, 0}.data()), 0);
  const auto cells = table.cellSize, texts = table.textSize;
  for (const double beyond : {1e15, -1e15, 1e300, -1e300}) {
    SCOPED_TRACE(beyond);
    for (int k = 0; k < 10; ++k) {
      double reals[10];
      std::copy(std::begin(kept), std::end(kept), reals);
      reals[k] = beyond;
      EXPECT_EQ(PUTINITDATA(reals, std::array<int32_t, 2>{1, 0}.data()), -1) << k;
    }
    Table cellsBeyond, textsBeyond;
    cellsBeyond.cells[4] = beyond;
    textsBeyond.texts[0] = beyond;
    EXPECT_EQ(putTable(cellsBeyond), -1);
    EXPECT_EQ(putTable(textsBeyond), -1);
    EXPECT_EQ(table.cellSize, cells);
    EXPECT_EQ(table.textSize, texts);
  }
  EXPECT_EQ(putInitData(9.99e14), 0);  // the largest sizes are taken
  EXPECT_EQ(table.cellSize[3], 9.99e14);

  ASSERT_EQ(PUTINITDATA(kept, std::array<int32_t, 2>{1, 0}.data()), 0);
  std::string text = startFile();
  text.insert(text.find("%END"), "%ATOTCELSZ.1000E+301.1000E+301.1000E+301.1000E+301.1000E+301\r\n"
                                  "%ATOTTXTSZ1.        1.E15     1.        1.        1.\r\n");
  ASSERT_EQ(readText(text), 0);
  EXPECT_EQ(table.cellSize, cells);
  EXPECT_EQ(table.textSize, texts);
}

// A writer that could not write a value (a size that reached the settings
// before they were refused) fails with its box and keeps the old file: a
// field left blank is no number to the file's reader.
TEST_F(BadValues, AWriterThatCannotWriteAValueFailsAndKeepsTheOldFile) {
  ASSERT_EQ(readText(qxtest::fileBytes(QX_TEST_DATA "/dxf_road.qxa")), 0);
  const KeptTable kept;
  const qx::DxfTableInfo& table = kept.table;
  struct Case {
    const char* what;
    std::function<void()> unwritable;
    std::function<int32_t(const std::string&)> write;
    const char* box;
  } cases[] = {
      {"WRITEFILEDXF, text sizes of 1e300",
       [] { qx::areas().writers.drawing.table.textSize.fill(1e300); },
       [](const std::string& file) {
         const std::string from = QX_DXF_TEMPLATES "/plan_template.dxf";
         return WRITEFILEDXF(file.c_str(), from.c_str(), nullptr);
       },
       "出力先ファイルに書き込めません。"},
      {"WRITEFILE, an infinite cell size",
       [] { qx::areas().writers.drawing.table.cellSize[2] = std::numeric_limits<double>::infinity(); },
       [](const std::string& file) { return WRITEFILE(file.c_str()); }, "ファイルに書き込めません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("written.out");
    qxtest::writeBytes(file, "OLD CONTENT\r\n");
    qx::areas().writers.drawing.table = table;
    c.unwritable();
    boxes_.clear();
    EXPECT_EQ(c.write(file), -1);
    EXPECT_EQ(qxtest::fileBytes(file), "OLD CONTENT\r\n");
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().front().utf8().rfind("実数の書き出しに失敗しました", 0), 0u) << boxes_.shown().front().utf8();
    EXPECT_EQ(boxes_.shown().back().utf8(), c.box);
  }
}

TEST_F(BadValues, AttributeLinesAfterTheEndLineAndBeyondTheTableAreKept) {
  std::string text = startFile();
  text += "%GIF LATE     2AFTER END\r\n";
  ASSERT_EQ(readText(text), 0);
  int32_t kind = 0;
  double number = 0.0;
  char value[16] = {};
  ASSERT_EQ(GETGENERALINFORMATION("LATE ", &kind, &number, value), 0);
  EXPECT_EQ(std::string(value, 9), "AFTER END");

  // 50 entries fill the table; the 51st line and the version line are not lost.
  text = startFile();
  text.erase(text.find("%END"));
  for (int k = 1; k <= 51; ++k) text += "%GIF K" + std::to_string(100 + k) + "     2V" + std::to_string(k) + "\r\n";
  text += "%END\r\n";
  ASSERT_EQ(readText(text), 0);
  ASSERT_EQ(WRITEFILE(path("saved.qxa").c_str()), 0);
  const std::string saved = qxtest::fileBytes(path("saved.qxa"));
  EXPECT_NE(saved.find("%GIF K151     2V51"), std::string::npos);
  EXPECT_NE(boxes_.shown().size(), 0u);  // the full table is reported: no version line
}

TEST_F(BadValues, ALineBlankInItsEightyColumnsIsNoCard) {
  std::string text = startFile();
  text.insert(text.find("LPRT"), std::string(80, ' ') + "X\r\n");
  ASSERT_EQ(readText(text), 0);
  EXPECT_EQ(storeCards(), before_);
}

}  // namespace
