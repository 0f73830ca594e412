// A change of a cross or girder line through GETCSET/PUTCSET and
// GETGSET/PUTGSET, as a form makes it, keeps every column of the stored item
// that the record has no field for: the data file of crosses and girder lines
// of every kind, each card with every column filled, saved after one field of
// one item changed, differs from the file as read in that field's columns
// alone, and reads back to the same in a library started afresh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "export_records.h"
#include "saved_data_set_test.h"
#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/limits.h"

namespace {

namespace fs = std::filesystem;
using qxtest::CsetArgs;
using qxtest::GsetArgs;
using qxtest::name5;

const std::string kFixture = std::string(QX_TEST_DATA) + "/every_column_of_crosses_and_girder_lines.qxa";

// One carried field changed on one item. The card is counted in the item from
// its header (0); the columns are those of the field that the change writes.
struct KeptColumnsCase {
  const char* name;
  bool cross;
  int card;
  int column;
  int width;
  std::function<void(CsetArgs&)> changeCross;
  std::function<void(GsetArgs&)> changeGirder;
};

std::function<void(CsetArgs&)> crossValue(int k, double v) {
  return [k, v](CsetArgs& c) { c.values[std::size_t(k)] = v; };
}
std::function<void(GsetArgs&)> girderValue(int k, double v) {
  return [k, v](GsetArgs& g) { g.values[std::size_t(k)] = v; };
}
KeptColumnsCase cross(const char* name, int card, int column, int width, std::function<void(CsetArgs&)> change) {
  return KeptColumnsCase{name, true, card, column, width, std::move(change), nullptr};
}
KeptColumnsCase girder(const char* name, int card, int column, int width, std::function<void(GsetArgs&)> change) {
  return KeptColumnsCase{name, false, card, column, width, nullptr, std::move(change)};
}

// Every cross kind (1-11, 21-27) and every girder-line kind (1-15). The
// columns each kind's record does not carry, which must stay as the file has
// them:
//   CSET header 66-80 (all kinds); 41-60 and the CSET1 card's 6-10 and 71-80
//   (21); 41-60 and the CSET1 card's 6-10 and 56-80 (22, 23); 51-60 (25,
//   26); the name cards' 11-80 (7, 8, 9).
//   GSET header 66-80 (all kinds), 51-60 (9), the GSET1 card (1, 6); the name
//   cards' 11-80 (8, 10); the row cards' 11-20, 26-30, 36-40, 61-80 and
//   41-60 (11), 21-25 and 41-60 (13), 21-25 and 51-60 (15).
std::vector<KeptColumnsCase> keptColumnsCases() {
  return {
      cross("X1", 0, 41, 10, crossValue(0, 40.0)),
      cross("X2", 0, 41, 10, crossValue(0, 0.4)),
      cross("X3", 0, 51, 10, crossValue(1, 26.0)),
      cross("X4", 0, 51, 10, crossValue(1, 0.5)),
      cross("X5", 0, 41, 10, crossValue(0, 2.5)),
      cross("X6", 0, 41, 10, crossValue(0, 8.25)),
      cross("X7A", 0, 41, 10, crossValue(0, 1.75)),
      cross("X8A", 0, 41, 10, crossValue(0, 10.0)),
      cross("X9A", 0, 51, 10, crossValue(1, 2.5)),
      cross("X10", 0, 41, 10, crossValue(0, 0.001)),
      cross("X11", 0, 41, 10, crossValue(0, -1.0)),
      cross("X21", 1, 41, 15, crossValue(2, 70.0)),
      cross("X22", 1, 11, 15, crossValue(0, 205.0)),
      cross("X23", 1, 26, 15, crossValue(1, 30.0)),
      cross("X24", 0, 41, 10, crossValue(0, 150.0)),
      cross("X25", 0, 41, 10, crossValue(0, 31.0)),   // degrees of the packed angle
      cross("X26", 0, 41, 10, crossValue(0, -44.0)),
      cross("X27", 0, 16, 5, [](CsetArgs& c) { c.c1 = "C150 "; }),
      girder("H1", 0, 41, 10, girderValue(0, -2.5)),
      girder("H2", 0, 51, 10, girderValue(1, 0.8)),
      girder("H3", 0, 41, 10, girderValue(0, -6.0)),
      girder("H4", 0, 41, 10, girderValue(0, 2.0)),
      girder("H5", 0, 41, 10, girderValue(0, 0.5)),
      girder("H6", 0, 31, 5, [](GsetArgs& g) { GsetArgs::slot(g.c1, 1, "C80"); }),
      girder("H7", 0, 31, 5, [](GsetArgs& g) { GsetArgs::slot(g.c1, 1, "C175"); }),
      girder("H8A", 0, 41, 10, girderValue(0, 2.0)),
      girder("H9", 0, 41, 10, girderValue(0, 76.0)),  // degrees of the packed angle
      girder("H10", 0, 51, 10, girderValue(1, 3.0)),
      girder("H11", 0, 41, 10, girderValue(0, 2.0)),
      girder("H12", 2, 41, 10, girderValue(4, -1.0)),
      girder("H13", 2, 31, 5, [](GsetArgs& g) { GsetArgs::slot(g.c1, 3, "C175"); }),
      girder("H14", 1, 51, 10, girderValue(3, 0.75)),
      girder("H15", 3, 41, 10, girderValue(6, 0.8)),
  };
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class KeptColumnsThroughExports : public qxtest::SavedDataSetTest {
 protected:
  KeptColumnsThroughExports() : SavedDataSetTest("kept-columns") {}
  // GET, the change (none without one), PUT.
  void change(const KeptColumnsCase& c, bool withChange, CsetArgs& crossRecord, GsetArgs& girderRecord) {
    if (c.cross) {
      ASSERT_EQ(crossRecord.get(c.name), 0) << c.name;
      if (withChange) c.changeCross(crossRecord);
      ASSERT_EQ(crossRecord.put(), 0) << c.name;
    } else {
      girderRecord.count = 1;  // with the rows
      ASSERT_EQ(girderRecord.get(c.name), 0) << c.name;
      if (withChange) c.changeGirder(girderRecord);
      ASSERT_EQ(girderRecord.put(), 0) << c.name << (boxes_.shown().empty() ? std::string() : boxes_.shown().back().utf8());
    }
  }
};


TEST_F(KeptColumnsThroughExports, AChangeOfOneFieldChangesOnlyItsColumns) {
  ASSERT_EQ(READFILE(kFixture.c_str()), 0);
  const std::string asRead = saved("as-read.qxa");
  const std::vector<std::string> asReadLines = lines(asRead);
  // The save holds every card of the file as the file has it.
  const std::vector<std::string> fileLines = lines(qxtest::fileBytes(kFixture));
  ASSERT_LE(fileLines.size(), asReadLines.size());
  for (std::size_t k = 0; k < fileLines.size(); ++k) ASSERT_EQ(asReadLines[k], fileLines[k]) << k;
  // A change writes the store's cards without the END card that the file
  // closes them with (the reader needs none): the save after any change is
  // that of the file as read less that line.
  std::string afterAChange = asRead;
  afterAChange.erase(afterAChange.find("\r\nEND\r\n") + 2, 5);
  const std::vector<std::string> afterAChangeLines = lines(afterAChange);

  for (const KeptColumnsCase& c : keptColumnsCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(READFILE(kFixture.c_str()), 0);
    // Unchanged: the same file byte for byte.
    {
      CsetArgs crossRecord;
      GsetArgs girderRecord;
      change(c, false, crossRecord, girderRecord);
      EXPECT_EQ(saved("unchanged.qxa"), afterAChange);
    }
    CsetArgs crossRecord;
    GsetArgs girderRecord;
    change(c, true, crossRecord, girderRecord);
    const std::string changed = saved("changed.qxa");
    const std::vector<std::string> changedLines = lines(changed);
    ASSERT_EQ(changedLines.size(), afterAChangeLines.size());
    const std::string header = (c.cross ? "CSET " : "GSET ") + name5(c.name);
    std::size_t item = 0;
    while (item < afterAChangeLines.size() && afterAChangeLines[item].rfind(header, 0) != 0) ++item;
    ASSERT_LT(item, afterAChangeLines.size());
    const std::size_t at = item + std::size_t(c.card);
    for (std::size_t k = 0; k < afterAChangeLines.size(); ++k) {
      if (k == at) continue;
      EXPECT_EQ(changedLines[k], afterAChangeLines[k]) << "line " << k + 1;
    }
    std::string before = afterAChangeLines[at], after = changedLines[at];
    before.resize(std::max<std::size_t>(before.size(), 81), ' ');
    after.resize(std::max<std::size_t>(after.size(), 81), ' ');
    EXPECT_NE(after.substr(std::size_t(c.column - 1), std::size_t(c.width)),
              before.substr(std::size_t(c.column - 1), std::size_t(c.width)));
    before.replace(std::size_t(c.column - 1), std::size_t(c.width), after, std::size_t(c.column - 1),
                   std::size_t(c.width));
    EXPECT_EQ(after, before) << "outside columns " << c.column << "-" << c.column + c.width - 1;

    // Read afresh: the same file again, the same record.
    restart();
    const std::string changedPath = (dir_ / "changed.qxa").string();
    ASSERT_EQ(READFILE(changedPath.c_str()), 0);
    EXPECT_EQ(saved("read-again.qxa"), changed);
    if (c.cross) {
      CsetArgs again;
      ASSERT_EQ(again.get(c.name), 0);
      EXPECT_EQ(again, crossRecord);
    } else {
      GsetArgs again;
      again.count = 1;
      ASSERT_EQ(again.get(c.name), 0);
      EXPECT_EQ(again, girderRecord);
    }
  }
}

// Every cross and girder line of the data file of every kind, put back
// unchanged through its record, saves the cards of the file as read (less its
// END card). A PUT places the item just behind the last item it refers to, so
// the order of the cards may change, not their text.
TEST_F(KeptColumnsThroughExports, EveryItemPutBackUnchangedSavesTheSameFile) {
  const std::string file = std::string(QX_TEST_DATA) + "/crosses_and_girder_lines_of_every_kind.qxa";
  ASSERT_EQ(READFILE(file.c_str()), 0);
  std::string asRead = saved("as-read.qxa");
  asRead.erase(asRead.find("\r\nEND\r\n") + 2, 5);
  const auto sortedLines = [](const std::string& text) {
    std::vector<std::string> sorted = lines(text);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  };
  std::size_t items = 0;
  for (const std::string& line : lines(qxtest::fileBytes(file))) {
    if (line.size() < 15 || (line.rfind("CSET ", 0) != 0 && line.rfind("GSET ", 0) != 0)) continue;
    if (line.substr(10, 5) == "     ") continue;  // a further name or a row
    const std::string name = line.substr(5, 5);
    SCOPED_TRACE(name);
    ASSERT_EQ(READFILE(file.c_str()), 0);
    if (line[0] == 'C') {
      CsetArgs c;
      ASSERT_EQ(c.get(name), 0);
      ASSERT_EQ(c.put(), 0);
    } else {
      GsetArgs g;
      g.count = 1;
      ASSERT_EQ(g.get(name), 0);
      ASSERT_EQ(g.put(), 0);
    }
    EXPECT_EQ(sortedLines(saved("unchanged.qxa")), sortedLines(asRead));
    ++items;
  }
  EXPECT_EQ(items, 42u);
}

// A change of kind writes the item afresh: the columns of the old kind go.
TEST_F(KeptColumnsThroughExports, AChangeOfKindWritesTheItemAfresh) {
  ASSERT_EQ(READFILE(kFixture.c_str()), 0);
  CsetArgs c;
  ASSERT_EQ(c.get("X21"), 0);
  c.kind = 22;
  c.values[3] = 0.0;
  ASSERT_EQ(c.put(), 0);
  std::size_t found = 0;
  for (const std::string& line : lines(saved("kind.qxa"))) {
    if (line.rfind("CSET X21", 0) == 0) {
      ++found;
      EXPECT_EQ(line.substr(0, 65).find("3.5"), std::string::npos) << line;
      EXPECT_EQ(line.find("KEEP66-80"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(found, 1u);
}

}  // namespace
