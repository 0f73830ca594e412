// The coordinate table of the straight road: CL and L1 (5 to the left)
// across the crosses C1 and C2 at x 50 and 150, items X and Y; as DXF
// entities and as a text file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "output/coordinate_tables.h"
#include "output/display_stops.h"
#include "output/drawing_settings.h"
#include "output/dxf_support.h"
#include "output/plan_dxf.h"
#include "qx420.h"
#include "store/data_file.h"
#include "store/drawing_table_items.h"
#include "store/store_fixture.h"

namespace {

using qxtest::DxfEntity;
using qxtest::entitiesOf;
using qxtest::fileBytes;
using qxtest::writeBytes;
using qxtest::crlfText;
using qxtest::drawingEntry;

// Checks the coordinate table of two lines and two crosses through both of its outputs: the
// entities put in place of a TABLEDA mark in a DXF template, and the separated text file. SetUp
// loads the road and puts the drawing entries, table orders, items, measures and layout into the
// settings the writers read. Where a test needs another table it changes those shared settings
// through list or form, writes a file and reads it back. A changed setting stays in force until
// the test ends, so later steps build on earlier ones.
class CoordinateTables : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    tmp_ = std::getenv("TMPDIR");
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/dxf_road.qxa").c_str()), 0);
    // The number after a name is its kind: 1 for the lines CL and L1, 2 for the crosses C1 and C2.
    ASSERT_EQ(qx::PUTDXFINFO250({drawingEntry("CL   ", 1), drawingEntry("L1   ", 1), drawingEntry("C1   ", 2), drawingEntry("C2   ", 2)}), 0);
    list({1, 2, 1, 2});
    qx::DxfTableInfo table = qxtest::xyTable();
    ASSERT_EQ(qx::PUTDXFTBLINFO(table), 0);
    std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
    ASSERT_EQ(qx::PUTINITDATA(reals, {0, 1}), 0);
    qx::DxfLayout layout;
    // The table is centred on this point: 80 wide and 32 high about (300, 100), its upper left
    // corner is (260, 116), which CrossNamesAcross reads back.
    ASSERT_EQ(qx::PUTDXFLAYOUT(layout, {300.0}, {100.0}), 0);
    ASSERT_EQ(qx::CALCLINECATEGORY(qx::kRecomputeAll), 0);
  }
  // Table orders of CL, L1, C1 and C2 (0 leaves one out).
  static void list(const std::vector<int32_t>& orders) {
    ASSERT_EQ(qx::PUTDXFINFO330({qx::Text5("CL"), qx::Text5("L1"), qx::Text5("C1"), qx::Text5("C2")}, {1, 1, 1, 1},
                                orders),
              0);
  }
  // Starts from the settings in force, so items, heads and whatever else a test has changed
  // survive the change of form.
  static void form(int32_t tableForm) {
    qx::DxfTableInfo table = qx::drawingSettings().table;
    table.tableForm = tableForm;
    ASSERT_EQ(qx::PUTDXFTBLINFO(table), 0);
  }
  // The template's ENTITIES section holds nothing but the table mark, so the entities returned are
  // those of the table alone. ASSERT macros need a void function; here a failed step is reported
  // by EXPECT and the reading goes on.
  std::vector<DxfEntity> tableEntities(int32_t polylineWord = 0) {
    std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
    // The second word 1 keeps a value together as one TEXT; with 0 it is split into characters.
    EXPECT_EQ(qx::PUTINITDATA(reals, {polylineWord, 1}), 0);
    const std::string templatePath = tmp_ + "/tables.dxf", output = tmp_ + "/tables_out.dxf";
    writeBytes(templatePath, crlfText({"  0", "SECTION", "  2", "ENTITIES", "(^^)TABLEDA0", "  0", "ENDSEC", "  0", "EOF"}));
    EXPECT_EQ(WRITEFILEDXF(output.c_str(), templatePath.c_str(), nullptr), 0);
    return qxtest::sectionEntities(fileBytes(output));
  }
  std::string text(int32_t separatorSwitch) {
    const std::string path = tmp_ + "/table.txt";
    EXPECT_EQ(WRITEFILETABLETXT(path.c_str(), &separatorSwitch), 0);
    return fileBytes(path);
  }
  std::string tmp_;
};

TEST_F(CoordinateTables, SizesOfBothForms) {
  std::vector<double> widths, heights;
  double angle = 0.0;
  qx::GETDXFGEOINFO(widths, heights, angle);
  ASSERT_EQ(widths.size(), 1u);
  // Two crosses across and two items for each of two lines down: 20 + 10 + 2 x 25 = 80 wide, 8 + 4
  // x 6 = 32 high.
  EXPECT_DOUBLE_EQ(widths[0], 80.0);
  EXPECT_DOUBLE_EQ(heights[0], 32.0);
  form(1);
  qx::GETDXFGEOINFO(widths, heights, angle);
  // Two items for each of two lines across and two crosses down: 20 + 4 x 25 = 120 wide, 8 + 6 + 2
  // x 6 = 26 high.
  EXPECT_DOUBLE_EQ(widths[0], 120.0);
  EXPECT_DOUBLE_EQ(heights[0], 26.0);
  // The put accepts form 2, but the table then has no width.
  form(2);
  qx::GETDXFGEOINFO(widths, heights, angle);
  EXPECT_DOUBLE_EQ(widths[0], 0.0);
}

TEST_F(CoordinateTables, CrossNamesAcross) {
  const std::vector<DxfEntity> e = tableEntities();
  const std::vector<DxfEntity> rules = entitiesOf(e, "LINE", "D-TABL");
  // Five rows and four columns are bounded by 6 + 5 = 11 rules.
  ASSERT_EQ(rules.size(), 11u);
  // Eight values and eight heads: two crosses, two lines and an X and a Y for each line.
  EXPECT_EQ(entitiesOf(e, "TEXT", "D-TABL").size(), 16u);
  EXPECT_EQ(e.size(), 27u);
  EXPECT_DOUBLE_EQ(rules[0].real(10), 260.0);
  EXPECT_DOUBLE_EQ(rules[0].real(20), 116.0);
  EXPECT_DOUBLE_EQ(rules[0].real(11), 340.0);
  EXPECT_DOUBLE_EQ(rules[0].real(21), 116.0);
  const std::vector<DxfEntity> values = entitiesOf(e, "TEXT");
  // Values are in MONOTXT and heads in STANDARD, so the first MONOTXT text is the X of CL at C1.
  const DxfEntity* clAtC1 = nullptr;
  for (const DxfEntity& t : values)
    if (t.text(7) == "MONOTXT" && clAtC1 == nullptr) clAtC1 = &t;
  ASSERT_NE(clAtC1, nullptr);
  EXPECT_EQ(clAtC1->text(1), "        50.0000");
  // The first value column ends at 260 + 20 + 10 + 25 = 315, less a margin of 1. The row's middle
  // is 116 - 8 - 3 = 105.
  EXPECT_DOUBLE_EQ(clAtC1->real(11), 314.0);
  EXPECT_DOUBLE_EQ(clAtC1->real(21), 105.0);
  // The 15 characters, leading blanks included, take 15 x 3 x 0.8 = 36, so the text starts at 314
  // - 36 = 278; half its height of 3 below the middle gives 103.5.
  EXPECT_NEAR(clAtC1->real(10), 278.0, 1e-9);
  EXPECT_NEAR(clAtC1->real(20), 103.5, 1e-9);
  EXPECT_EQ(clAtC1->integer(72), 2);
  EXPECT_EQ(clAtC1->layer(), "D-TABL");
}

TEST_F(CoordinateTables, ShippedTemplateHoldsTheTablesInBothSpaces) {
  const std::string output = tmp_ + "/tables_shipped.dxf";
  const std::string shipped = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  ASSERT_EQ(WRITEFILEDXF(output.c_str(), shipped.c_str(), nullptr), 0);
  const std::vector<DxfEntity> e = qxtest::sectionEntities(fileBytes(output));
  EXPECT_EQ(entitiesOf(e, "LINE", "D-TABL", 0).size(), 11u);
  EXPECT_EQ(entitiesOf(e, "LINE", "D-TABL", 1).size(), 11u);
  qxtest::keepForDxfCheck(output, "plan_tables",
                          {"count LINE D-TABL 0 11", "count TEXT D-TABL 0 16", "count LINE D-TABL 1 11",
                           "count TEXT D-TABL 1 16", "line D-TABL 0 260 116 340 116", "line D-TABL 1 260 116 340 116"});
}

TEST_F(CoordinateTables, LineNamesAcrossAndValuesByCharacter) {
  form(1);
  std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
  ASSERT_EQ(qx::PUTINITDATA(reals, {0, 0}), 0);  // character-polyline word 0
  const std::string templatePath = tmp_ + "/tables.dxf", output = tmp_ + "/tables_out.dxf";
  // The digit ending the mark chooses the space: the entities are looked up in space 1 below, not
  // 0.
  writeBytes(templatePath, crlfText({"  0", "SECTION", "  2", "ENTITIES", "(^^)TABLEDA1", "  0", "ENDSEC", "  0", "EOF"}));
  ASSERT_EQ(WRITEFILEDXF(output.c_str(), templatePath.c_str(), nullptr), 0);
  const std::vector<DxfEntity> e = qxtest::sectionEntities(fileBytes(output));
  EXPECT_EQ(entitiesOf(e, "LINE", "D-TABL", 1).size(), 11u);
  // Eight heads, then every character of the eight values ("50.0000" and
  // "0.0000" ...) a TEXT of its own.
  int heads = 0, characters = 0;
  for (const DxfEntity& t : entitiesOf(e, "TEXT", "D-TABL", 1)) {
    // The style is tested first because the heads X and Y are single characters too.
    if (t.text(7) == "STANDARD") ++heads;
    else if (t.text(1).size() == 1) ++characters;
  }
  EXPECT_EQ(heads, 8);
  // The shortest value, "0.0000", has six characters, so eight values give at least 48.
  EXPECT_GT(characters, 8 * 5);
}

TEST_F(CoordinateTables, TextFile) {
  const std::string tabs = text(0);
  const std::vector<std::string> expected = {"\t\tC1\tC2", "CL\tX\t50.\t150.", "L1\tX\t50.\t150."};
  EXPECT_EQ(tabs.substr(0, tabs.find("\r\n")), expected[0]);
  bool wellFormed = false;
  const std::vector<std::string> lines = qxtest::crlfLines(tabs, wellFormed);
  EXPECT_TRUE(wellFormed);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], expected[1]);
  EXPECT_EQ(lines[3], expected[2]);
  // The Y rows are compared as numbers, so a tiny remainder in a computed 0 or 5 does not fail the
  // test. The line's name stands only in its first row, hence the empty first cell.
  for (const auto& [row, y] : std::vector<std::pair<std::size_t, double>>{{2, 0.0}, {4, 5.0}}) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (std::size_t tab; (tab = lines[row].find('\t', at)) != std::string::npos; at = tab + 1)
      cells.push_back(lines[row].substr(at, tab - at));
    // No tab follows the last cell, so the loop leaves it over.
    cells.push_back(lines[row].substr(at));
    ASSERT_EQ(cells.size(), 4u) << lines[row];
    EXPECT_EQ(cells[0], "");
    EXPECT_EQ(cells[1], "Y");
    EXPECT_NEAR(std::strtod(cells[2].c_str(), nullptr), y, 1e-9);
    EXPECT_NEAR(std::strtod(cells[3].c_str(), nullptr), y, 1e-9);
  }
  std::string commas = tabs;
  for (char& c : commas)
    if (c == '\t') c = ',';
  // Switch 1 changes the separator and nothing else; 2 gives tabs again, like 0.
  EXPECT_EQ(text(1), commas);
  EXPECT_EQ(text(2), tabs);
}

TEST_F(CoordinateTables, ListsAndEmptyCells) {
  // Item 8 has no value: its cells stay empty.
  qx::DxfTableInfo table = qx::drawingSettings().table;
  table.items[0][1] = 8;
  // Heads are indexed from 0 and items from 1, so item 8 has its head at 7.
  table.heads[7] = qx::Text5("N");
  ASSERT_EQ(qx::PUTDXFTBLINFO(table), 0);
  list({2, 2, 1, 0});  // equal orders keep their entry order; C2 left out
  EXPECT_EQ(text(0), crlfText({"\t\tC1", "CL\tX\t50.", "\tN\t", "L1\tX\t50.", "\tN\t"}));
  list({0, 0, 1, 2});  // no line: an empty file
  EXPECT_EQ(text(0), "");
  list({1, 0, 0, 0});  // no cross: a head of one separator
  EXPECT_EQ(text(0), crlfText({"\t", "CL\tX", "\tN"}));
  std::vector<double> widths, heights;
  double angle = 0.0;
  qx::GETDXFGEOINFO(widths, heights, angle);
  EXPECT_DOUBLE_EQ(widths[0], 0.0);
  // Without a cross the DXF gets neither rules nor heads, although the text file still lists the
  // line and its items.
  EXPECT_TRUE(tableEntities().empty());
}

TEST_F(CoordinateTables, FileThatCannotBeWritten) {
  const std::string path = tmp_ + "/no/such/folder/table.txt";
  int32_t separator = 0;
  EXPECT_EQ(WRITEFILETABLETXT(path.c_str(), &separator), -2);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "出力先ファイルが開けません。");
}

}  // namespace
