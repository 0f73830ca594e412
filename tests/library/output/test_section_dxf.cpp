// The section DXF: the drawing file of the section view converted into the
// section template, read back group by group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "output/dxf_support.h"
#include "qx420.h"
#include "base/cp932.h"
#include "store/store_fixture.h"

namespace {

using qxtest::DxfEntity;
using qxtest::entitiesOf;
using qxtest::fileBytes;
using qxtest::writeBytes;
using qxtest::crlfText;
using qxtest::drawingEntry;

// Each test writes a small drawing file of keyword lines, each followed by its data lines,
// converts it through WRITEFILECSVIEWDXF and checks the DXF on disk together with the message
// boxes. SetUp runs the base first and then only fixes three paths: output and drawing lie in
// TMPDIR, which must be set, and the template comes from the test data. A test must call
// writeBytes on drawing_ before convert(). entities() and headerValue() read the output again at
// each call, so they show the latest conversion.
class SectionDxf : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    const std::string tmp = std::getenv("TMPDIR");
    output_ = tmp + "/section.dxf";
    drawing_ = tmp + "/section.drawing";
    template_ = std::string(QX_DXF_TEMPLATES) + "/section_template.dxf";
  }
  int32_t convert(const std::string& templatePath) {
    return WRITEFILECSVIEWDXF(output_.c_str(), templatePath.c_str(), drawing_.c_str(), nullptr);
  }
  int32_t convert() { return convert(template_); }
  std::vector<DxfEntity> entities() { return qxtest::sectionEntities(fileBytes(output_)); }
  // The value after a header variable's group.
  double headerValue(const std::string& variable, int code) {
    // In a DXF header a group 9 names a variable and the groups after it hold its values, so the
    // search first finds the name and then the wanted code behind it.
    const std::vector<qxtest::DxfGroup> g = qxtest::dxfGroups(fileBytes(output_));
    for (std::size_t k = 0; k < g.size(); ++k) {
      if (g[k].code != 9 || g[k].value != variable) continue;
      // The scan stops at the next group 9; without that stop a variable lacking the code would
      // return the value of a later variable.
      for (std::size_t j = k + 1; j < g.size() && g[j].code != 9; ++j)
        if (g[j].code == code) return std::strtod(g[j].value.c_str(), nullptr);
    }
    // A missing variable is recorded as a failure that names it; the 0.0 only lets the test run
    // on.
    ADD_FAILURE() << variable;
    return 0.0;
  }
  std::string output_, drawing_, template_;
};

TEST_F(SectionDxf, PagesLieSideBySide) {
  // The first line lies on page 1. Two page breaks follow with nothing between them, so the rest
  // lies on page 3 and an empty page must still take its width.
  writeBytes(drawing_, crlfText({"dxf_pagesize", "420 297 3", "dxf_space", "0", "dxf_layer", "D-STRC", "dxf_ltype",
                             "CONTINUOUS", "dxf_style", "STANDARD", "dxf_put_switch", "1 2", "dxf_textposition", "1,2,0.8",
                             "dxf_line", "10 20 0 30 40 0", "dxf_newpage", "dxf_newpage", "dxf_line",
                             "10 20 0 30 40 0", "dxf_circle", "5 5 0 2", "dxf_text", "100 50 0 3.5 0",
                             "SECTION C1  ", "dxf_polyline", "0 2", "0 0 0 0 0", "5 5 0 0 0"}));
  ASSERT_EQ(convert(), 0);
  // The extent covers all pages in a row: 3 x 420 = 1260 wide, and one page height of 297.
  EXPECT_DOUBLE_EQ(headerValue("$EXTMAX", 10), 1260.0);
  EXPECT_DOUBLE_EQ(headerValue("$EXTMAX", 20), 297.0);
  const std::vector<DxfEntity> e = entities();
  const std::vector<DxfEntity> lines = entitiesOf(e, "LINE", "D-STRC", 0);
  ASSERT_EQ(lines.size(), 3u);  // the two lines and the 2-point polyline
  EXPECT_DOUBLE_EQ(lines[0].real(10), 10.0);
  // On page 3 each x moves by 2 x 420 = 840, while y stays: the line from 10,20 to 30,40 becomes
  // 850,20 to 870,40.
  EXPECT_DOUBLE_EQ(lines[1].real(10), 850.0);
  EXPECT_DOUBLE_EQ(lines[1].real(20), 20.0);
  EXPECT_DOUBLE_EQ(lines[1].real(11), 870.0);
  EXPECT_DOUBLE_EQ(lines[1].real(21), 40.0);
  // The polyline ends at x = 5, so 5 + 840 = 845; with only two points it is written as a LINE and
  // not as a POLYLINE.
  EXPECT_DOUBLE_EQ(lines[2].real(11), 845.0);
  const std::vector<DxfEntity> circles = entitiesOf(e, "CIRCLE");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_DOUBLE_EQ(circles[0].real(10), 845.0);
  const std::vector<DxfEntity> texts = entitiesOf(e, "TEXT");
  ASSERT_EQ(texts.size(), 1u);
  // The blanks at the end of the text line are dropped.
  EXPECT_EQ(texts[0].text(1), "SECTION C1");
  // Group 11 is the alignment point of a TEXT; it moves with the page as well, 100 + 840 = 940.
  EXPECT_DOUBLE_EQ(texts[0].real(11), 940.0);
  EXPECT_TRUE(boxes_.shown().empty());
  qxtest::keepForDxfCheck(output_, "section_pages", {"count LINE D-STRC 0 3", "count CIRCLE D-STRC 0 1",
                                                     "count TEXT D-STRC 0 1", "line D-STRC 0 850 20 870 40"});
}

TEST_F(SectionDxf, WithoutPageSizeTheDefaultsStand) {
  // The page break comes with no dxf_pagesize before it, so the shift can only come from the
  // default width.
  writeBytes(drawing_, crlfText({"dxf_newpage", "dxf_layer", "0", "dxf_line", "1 1 0 2 2 0"}));
  ASSERT_EQ(convert(), 0);
  // The default is one page of 100 x 200. The break moves x from 1 to 1 + 100 = 101, but the
  // extent stays at one page.
  EXPECT_DOUBLE_EQ(headerValue("$EXTMAX", 10), 100.0);
  EXPECT_DOUBLE_EQ(headerValue("$EXTMAX", 20), 200.0);
  const std::vector<DxfEntity> lines = entitiesOf(entities(), "LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].real(10), 101.0);
  qxtest::keepForDxfCheck(output_, "section_defaults", {"count LINE 0 0 1", "line 0 0 101 1 102 2"});
}

TEST_F(SectionDxf, LongPolylinesKeepTheirFirstThousandPoints) {
  std::vector<std::string> lines = {"dxf_put_switch", "1 1", "dxf_layer", "D-STRC", "dxf_ltype", "CONTINUOUS",
                                    "dxf_polyline", "0 1200"};
  // The x of point k is k + 0.5, so a vertex tells which input point it came from.
  for (int k = 0; k < 1200; ++k) lines.push_back(std::to_string(k) + ".5 0 0 0 0");
  lines.insert(lines.end(), {"dxf_line", "0 0 0 1 1 0"});
  writeBytes(drawing_, crlfText(lines));
  ASSERT_EQ(convert(), 0);
  const std::vector<DxfEntity> e = entities();
  EXPECT_EQ(entitiesOf(e, "POLYLINE").size(), 1u);
  const std::vector<DxfEntity> vertices = entitiesOf(e, "VERTEX");
  ASSERT_EQ(vertices.size(), 1000u);
  // The last vertex kept is k = 999, which shows that the first thousand points stay and the last
  // 200 are dropped.
  EXPECT_DOUBLE_EQ(vertices.back().real(10), 999.5);
  EXPECT_EQ(entitiesOf(e, "LINE").size(), 1u);  // the keyword after the 1200th point
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "ポリラインの点数が多すぎます。超過した点は無視します。");
}

TEST_F(SectionDxf, AnUnknownLineEndsTheConversionWithItsFirstCharacters) {
  // The bad line begins with the valid keyword dxf_line, so a comparison of the beginning alone
  // would take it for a line.
  writeBytes(drawing_, crlfText({"dxf_layer", "0", "dxf_line", "0 0 0 1 1 0", "dxf_lines_and_more_than_twenty",
                             "dxf_line", "0 0 0 2 2 0"}));
  // The conversion still returns 0: what stood before the bad line is drawn, and the line after it
  // is not.
  ASSERT_EQ(convert(), 0);
  EXPECT_EQ(entitiesOf(entities(), "LINE").size(), 1u);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  // The message ends with the first 20 characters of the bad line.
  EXPECT_EQ(boxes_.shown()[0].utf8(), "不正なラベルを検出dxf_lines_and_more_t");
}

TEST_F(SectionDxf, ALongTextIsCutOnACharacterBoundary) {
  // The text has 127 + 2 x 2 = 131 bytes in CP932. A cut after 128 bytes would leave the first
  // half of a two-byte character, so the expected text ends at 127.
  const std::string text = std::string(127, 'x') + qx::cp932("断面");
  writeBytes(drawing_, crlfText({"dxf_layer", "0", "dxf_put_switch", "1 2", "dxf_text", "0 0 0 2 0", text}));
  ASSERT_EQ(convert(), 0);
  const std::vector<DxfEntity> texts = entitiesOf(entities(), "TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text(1), std::string(127, 'x'));
}

TEST_F(SectionDxf, TemplateLabels) {
  const std::string tmp = std::getenv("TMPDIR");
  writeBytes(drawing_, crlfText({"dxf_pagesize", "200 100 1"}));
  // A label the section does not draw is dropped after its message.
  const std::string known = tmp + "/known.dxf";
  writeBytes(known, crlfText({"  0", "SECTION", "  9", "$X", " 40", "(^^)MANGLE  ", " 40", "(^^)PWIDTH",
                          "(^^)TABLEDA0", "(^^)FRAMEDA0", "  0", "EOF   "}));
  ASSERT_EQ(convert(known), 0);
  // PWIDTH becomes the page width 200. from the drawing file. MANGLE leaves no line, though the
  // group code before it stays, and the table and frame labels add nothing because nothing is
  // drawn. The blanks after EOF are gone.
  EXPECT_EQ(fileBytes(output_), crlfText({"  0", "SECTION", "  9", "$X", " 40", " 40", "200.", "  0", "EOF"}));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "テンプレート内未知ラベル:MANGLE");
  // A label outside the table: -1, and the old output stays as it was.
  boxes_.clear();
  const std::string unknown = tmp + "/unknown.dxf";
  // A label that can be replaced stands before the bad one, so the failure comes after the
  // template has begun to be used.
  writeBytes(unknown, crlfText({"  0", "SECTION", "(^^)PWIDTH", "(^^)NOLABEL", "  0", "EOF"}));
  // The output of the conversion above is still on disk and serves as the old file.
  const std::string before = fileBytes(output_);
  EXPECT_EQ(convert(unknown), -1);
  EXPECT_EQ(fileBytes(output_), before);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "テンプレート内未知ラベル:NOLABEL");
}

TEST_F(SectionDxf, FilesThatCannotBeOpened) {
  const std::string tmp = std::getenv("TMPDIR");
  writeBytes(output_, "old");
  writeBytes(drawing_, crlfText({"dxf_newpage"}));
  struct Case {
    std::string output, templatePath, drawing, message;
  };
  const std::vector<Case> cases = {
      {output_, tmp + "/none.dxf", drawing_, "DXFのテンプレートファイルが開けません。"},
      {output_, template_, tmp + "/none.drawing", "CSVIEWの一時ファイルが開けません。"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(WRITEFILECSVIEWDXF(c.output.c_str(), c.templatePath.c_str(), c.drawing.c_str(), nullptr), -1);
    ASSERT_FALSE(boxes_.shown().empty());
    // Only the last box is compared, so other messages may come before it.
    EXPECT_EQ(boxes_.shown().back().utf8(), c.message);
    EXPECT_EQ(fileBytes(output_), "old");
  }
  // The missing drawing file is not created.
  EXPECT_FALSE(std::filesystem::exists(tmp + "/none.drawing"));
  // A path too long for the argument is refused, not cut to another name.
  boxes_.clear();
  // The name is filled up to a fixed total: folder, slash, p's and .dxf make 1 + 300 + 4 = 305
  // bytes, over the limit of 255. TMPDIR must be shorter than 300 characters, or the unsigned
  // difference wraps round.
  const std::string longPath = tmp + "/" + std::string(300 - tmp.size(), 'p') + ".dxf";
  EXPECT_EQ(WRITEFILECSVIEWDXF(longPath.c_str(), template_.c_str(), drawing_.c_str(), nullptr), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "ファイル名が長すぎます。255バイトまでにしてください。");
  // The first 255 bytes are the name that a silent cut would have created.
  EXPECT_FALSE(std::filesystem::exists(longPath.substr(0, 255)));
  boxes_.clear();
  const std::string noFolder = tmp + "/no/such/folder/out.dxf";
  EXPECT_EQ(WRITEFILECSVIEWDXF(noFolder.c_str(), template_.c_str(), drawing_.c_str(), nullptr), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "出力先ファイルが開けません。");
}

}  // namespace
