// The coordinate tables of a data set whose block of lines by lines has no
// survey lines: its crossing-point lists cannot be made, so a list run that
// reaches it fails with the box of the bridge-length stage. The DXF tables
// of the other blocks are written without a box, and a run that fails says
// so in one box, not once for each run and each space of the drawing.
// A block whose leveling concrete cannot be computed fails its list run
// the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/leveling_fixture.h"
#include "output/drawing_settings.h"
#include "output/dxf_support.h"
#include "qx420.h"
#include "store/drawing_table_items.h"
#include "store/store_fixture.h"

namespace {

using qxtest::fileBytes;

const std::string kNoSurveyLine = "Error in LLOUT,douro sokusen bangou mitsukaranai";

class TableCalculationBoxes : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    tmp_ = std::getenv("TMPDIR");
  }
  // The data set, with a table of X and Y of LL and G1 at P20 and P22 in
  // each of `tableBlocks`, as the table detail dialog stores it.
  void load(const std::string& file, const std::vector<std::string>& tableBlocks) {
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/" + file).c_str()), 0);
    std::vector<qx::DrawingEntry> entries;
    for (const char* line : {"CL", "LL", "G1", "G2", "RR", "SL"}) entries.push_back(qxtest::drawingEntry(line, 1));
    for (const char* cross : {"P20", "P22", "P24", "P26", "P28"}) entries.push_back(qxtest::drawingEntry(cross, 2));
    for (const std::string& block : tableBlocks) {
      ASSERT_EQ(USEBRIG(block.c_str()), 0);
      ASSERT_EQ(qx::PUTDXFINFO250(entries), 0);
      ASSERT_EQ(qx::PUTDXFINFO330({qx::Text5("LL"), qx::Text5("G1"), qx::Text5("P20"), qx::Text5("P22")},
                                  {1, 1, 1, 1}, {1, 2, 1, 2}),
                0);
    }
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    ASSERT_EQ(qx::PUTDXFTBLINFO(qxtest::xyTable()), 0);
    std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
    ASSERT_EQ(qx::PUTINITDATA(reals, {1, 1}), 0);
    boxes_.clear();
  }
  std::vector<std::string> shownTexts() const {
    std::vector<std::string> texts;
    for (const qxtest::ShownBox& box : boxes_.shown()) texts.push_back(box.utf8());
    return texts;
  }
  std::string tmp_;
};

TEST_F(TableCalculationBoxes, DxfTablesOfEveryBlock) {
  struct Case {
    const char* file;
    std::vector<std::string> tableBlocks;
    std::vector<std::string> boxes;
    std::size_t tablesDrawn;  // blocks with a table in each space
    const char* levelingBlock = nullptr;  // a block whose bridge axis is a point
  };
  const std::string axisOfAPoint = "橋軸原点と橋軸方向の点は違う座標を入力してください。";
  const std::vector<Case> cases = {
      // The block of lines by lines draws no table and is not calculated for one.
      {"bridge_blocks.qxa", {"    1"}, {}, 1},
      {"bridge_blocks.qxa", {"(@Z@)", "    1", "    2"}, {}, 3},
      // Block 2's table is left out, and the drawing says why once.
      {"bridge_blocks.qxa", {"    1", "    2"}, {axisOfAPoint}, 1, "    2"},
  };
  const std::string templatePath = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.tableBlocks.size()) + " tables");
    load(c.file, c.tableBlocks);
    if (c.levelingBlock != nullptr) {
      ASSERT_EQ(USEBRIG(c.levelingBlock), 0);
      qxtest::PlaneRecord plane = qxtest::PlaneRecord::road();
      qxtest::PlaneRecord::set(plane.axisCrosses, 1, "P20");
      ASSERT_EQ(plane.put(), 0);
      ASSERT_EQ(USEBRIG("(@Z@)"), 0);
      boxes_.clear();
    }
    const std::string output = tmp_ + "/blocks.dxf";
    ASSERT_EQ(WRITEFILEDXF(output.c_str(), templatePath.c_str(), nullptr), 0);
    EXPECT_EQ(shownTexts(), c.boxes);
    const std::vector<qxtest::DxfEntity> entities = qxtest::sectionEntities(fileBytes(output));
    for (const int space : {0, 1}) {
      // Each table heads its line column with LL once.
      std::size_t heads = 0;
      for (const qxtest::DxfEntity& text : qxtest::entitiesOf(entities, "TEXT", "D-TABL", space))
        for (const qxtest::DxfGroup& g : text.groups)
          if (g.code == 1 && g.value == "LL") ++heads;
      EXPECT_EQ(heads, c.tablesDrawn) << "space " << space;
    }
  }
}

// The table text file and the result lists of one block calculate once: the
// block without survey lines fails with one box.
TEST_F(TableCalculationBoxes, TextFileAndListsOfOneBlock) {
  struct Case {
    const char* block;
    int32_t result;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"    1", 0, {}},
      {"    3", -1, {kNoSurveyLine}},
  };
  load("bridge_blocks.qxa", {"    1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    ASSERT_EQ(USEBRIG(c.block), 0);
    boxes_.clear();
    const std::string path = tmp_ + "/table.txt";
    int32_t separator = 1;
    EXPECT_EQ(WRITEFILETABLETXT(path.c_str(), &separator), c.result);
    EXPECT_EQ(shownTexts(), c.boxes);
    boxes_.clear();
    EXPECT_EQ(CALCCOORDINATE(), c.result);
    EXPECT_EQ(shownTexts(), c.boxes);
  }
  // Block 1's file holds its values.
  ASSERT_EQ(USEBRIG("    1"), 0);
  const std::string path = tmp_ + "/table.txt";
  int32_t separator = 1;
  ASSERT_EQ(WRITEFILETABLETXT(path.c_str(), &separator), 0);
  EXPECT_EQ(fileBytes(path), qxtest::crlfText({",,P20,P22", "LL,X,400.,440.", ",Y,3.5,3.5", "G1,X,400.,440.",
                                               ",Y,1.75,1.75"}));
}

}  // namespace
