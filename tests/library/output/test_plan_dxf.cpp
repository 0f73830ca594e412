// The plan DXF: the template's values and entities for a straight road and
// the test road, read back group by group.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "output/display_stops.h"
#include "output/drawing_settings.h"
#include "output/dxf_support.h"
#include "output/plan_dxf.h"
#include "output/plan_plot.h"
#include "qx420.h"
#include "store/data_areas.h"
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

const std::vector<std::string> kValueLabels = {"MANGLE", "MCENTERX", "MCENTERY", "MCENTERZ", "MDIRECTX", "MDIRECTY",
                                               "MDIRECTZ", "MSCALE", "PCENTERX", "PCENTERY", "PCENTERZ", "PHEIGHT",
                                               "PWIDTH", "VCENTERX", "VCENTERY", "VCENTERZ", "VHEIGHT", "VWIDTH"};

// A template that shows every value as a header variable of its label's
// name and then takes the entity labels given.
std::string valueTemplate(const std::vector<std::string>& entityLabels) {
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "HEADER"};
  for (const std::string& label : kValueLabels) lines.insert(lines.end(), {"  9", "$" + label, " 40", "(^^)" + label});
  lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
  for (const std::string& label : entityLabels) lines.push_back("(^^)" + label);
  lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
  return crlfText(lines);
}

class PlanDxf : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    tmp_ = std::getenv("TMPDIR");
    output_ = tmp_ + "/plan.dxf";
    template_ = tmp_ + "/values.dxf";
  }
  void load(const std::string& file) {
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/" + file).c_str()), 0);
  }
  // The straight road: CL alone drawn, 30 degrees, model centre (100, 0),
  // view centre (210, 148.5), scale 1/1000, A1 paper; lines only.
  void straightRoad(int32_t initFlags) {
    load("dxf_road.qxa");
    ASSERT_EQ(qx::PUTDXFINFO250({drawingEntry("CL   ", 1, 1), drawingEntry("L1   ", 1, -1), drawingEntry("C1   ", 2, -1),
                                 drawingEntry("C2   ", 2, -1)}),
              0);
    qx::DxfFigureInfo figure;
    figure.scale = 0.001;
    ASSERT_EQ(qx::PUTDXFFIGINFO(figure), 0);
    qx::ImageViewFlags view;
    view.flags = 0x1;
    ASSERT_EQ(qx::PUTIMAGEVIEWFLAGS(view), 0);
    qx::DxfLayout layout;
    layout.viewCentreX = 210.0;
    layout.viewCentreY = 148.5;
    layout.modelCentreX = 100.0;
    layout.modelCentreY = 0.0;
    layout.angle = std::numbers::pi / 6.0;
    layout.paperWidth = 840.0;
    layout.paperHeight = 594.0;
    ASSERT_EQ(qx::PUTDXFLAYOUT(layout, {}, {}), 0);
    std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
    ASSERT_EQ(qx::PUTINITDATA(reals, {initFlags, 1}), 0);
    ASSERT_EQ(qx::CALCLINECATEGORY(qx::kRecomputeAll), 0);
  }
  // The test road with MAIN alone drawn; flags: the first initial-data word.
  static void onlyMain(int32_t initFlags) {
    std::vector<qx::DrawingEntry> entries = {drawingEntry("MAIN ", 1, 1), drawingEntry("GL   ", 1, -1),
                                             drawingEntry("GR   ", 1, -1)};
    for (const char* cross : {"C50  ", "C150 ", "C250 ", "C350 "}) entries.push_back(drawingEntry(cross, 2, -1));
    ASSERT_EQ(qx::PUTDXFINFO250(entries), 0);
    std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
    ASSERT_EQ(qx::PUTINITDATA(reals, {initFlags, 1}), 0);
    ASSERT_EQ(qx::CALCLINECATEGORY(qx::kRecomputeAll), 0);
  }
  int32_t write(const std::string& templateText) {
    writeBytes(template_, templateText);
    return WRITEFILEDXF(output_.c_str(), template_.c_str(), nullptr);
  }
  double value(const std::string& label) { return qxtest::dxfHeaderValue(fileBytes(output_), "$" + label, 40); }
  std::vector<DxfEntity> entities() { return qxtest::sectionEntities(fileBytes(output_)); }

  std::string tmp_, output_, template_;
};

TEST_F(PlanDxf, StraightRoadValuesAndEntities) {
  straightRoad(0);
  ASSERT_EQ(write(valueTemplate({"MODELDA0", "MODELDA1", "TABLEDA0", "FRAMEDA0", "TABLEDA1", "FRAMEDA1"})), 0);
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_NEAR(value("MSCALE"), 120.00000476837, 1e-9);
  EXPECT_NEAR(value("VHEIGHT"), 120.00000476837, 1e-9);
  EXPECT_NEAR(value("VWIDTH"), 190.52559296211, 1e-9);
  EXPECT_NEAR(value("MANGLE"), -0.5235987756, 1e-10);
  EXPECT_DOUBLE_EQ(value("MCENTERX"), 100.0);
  EXPECT_DOUBLE_EQ(value("PCENTERX"), 420.0);
  EXPECT_DOUBLE_EQ(value("PCENTERY"), 297.0);
  EXPECT_DOUBLE_EQ(value("MDIRECTZ"), 1.0);
  EXPECT_DOUBLE_EQ(value("VCENTERX"), 210.0);
  const std::vector<DxfEntity> e = entities();
  const std::vector<DxfEntity> road = entitiesOf(e, "LINE", "D-STRC", 0);
  // CL at paper scale, then in plan coordinates; the crossings with C1 and
  // C2 split each into three LINEs.
  ASSERT_EQ(road.size(), 6u);
  EXPECT_NEAR(road[0].real(10), 123.397460, 1e-6);
  EXPECT_NEAR(road[0].real(20), 198.5, 1e-9);
  EXPECT_NEAR(road[2].real(11), 296.602540, 1e-6);
  EXPECT_NEAR(road[2].real(21), 98.5, 1e-9);
  EXPECT_NEAR(road[3].real(10), 0.0, 1e-9);
  EXPECT_NEAR(road[3].real(11), 50.0, 1e-9);
  EXPECT_NEAR(road[5].real(11), 200.0, 1e-9);
  EXPECT_EQ(road[3].text(6), "CONTINUOUS");
  EXPECT_EQ(entitiesOf(e, "LINE", "D-OTHR-FRAM", 0).size(), 4u);
  EXPECT_EQ(entitiesOf(e, "LINE", "D-OTHR-FRAM", 1).size(), 4u);
  EXPECT_EQ(e.size(), 14u);
}

TEST_F(PlanDxf, ShippedTemplatePassesAnIndependentReader) {
  straightRoad(1);
  const std::string shipped = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  ASSERT_EQ(WRITEFILEDXF(output_.c_str(), shipped.c_str(), nullptr), 0);
  EXPECT_TRUE(boxes_.shown().empty());
  const std::vector<DxfEntity> e = entities();
  // The polyline switch on: the frame is one polyline of five vertices.
  const std::vector<DxfEntity> frames = entitiesOf(e, "POLYLINE", "D-OTHR-FRAM");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].integer(70), 128);
  EXPECT_EQ(entitiesOf(e, "VERTEX", "D-OTHR-FRAM", 0).size(), 5u);
  EXPECT_EQ(entitiesOf(e, "VIEWPORT").size(), 2u);
  EXPECT_EQ(entitiesOf(e, "POLYLINE", "D-STRC", 0).size(), 2u);
  // R12 without handles: no group 5 anywhere.
  const std::string bytes = fileBytes(output_);
  for (const qxtest::DxfGroup& g : qxtest::dxfGroups(bytes)) EXPECT_NE(g.code, 5) << g.value;
  EXPECT_NE(bytes.find("$ACADVER\r\n  1\r\nAC1009\r\n"), std::string::npos);
  // The model viewport (the second one; the first is the paper space) turns
  // the plan by the layout's 30 degrees: its twist, the first real after the
  // view direction, is read in degrees.
  const std::vector<qxtest::DxfGroup> groups = qxtest::dxfGroups(bytes);
  const auto isView = [](const qxtest::DxfGroup& g) { return g.code == 1000 && g.value == "MVIEW"; };
  const auto paperView = std::find_if(groups.begin(), groups.end(), isView);
  ASSERT_NE(paperView, groups.end());
  const auto mview = std::find_if(paperView + 1, groups.end(), isView);
  ASSERT_NE(mview, groups.end());
  const auto twist = std::find_if(mview, groups.end(), [](const qxtest::DxfGroup& g) { return g.code == 1040; });
  ASSERT_NE(twist, groups.end());
  EXPECT_NEAR(std::stod(twist->value), -30.0, 1e-9);
  qxtest::keepForDxfCheck(output_, "plan_straight_road",
                          {"count POLYLINE D-STRC 0 2", "count LINE D-STRC 0 0", "count POLYLINE D-OTHR-FRAM 0 1",
                           "count POLYLINE D-OTHR-FRAM 1 1", "count VIEWPORT 0 1 2"});
}

TEST_F(PlanDxf, TemplateCopiesAndSwitches) {
  straightRoad(0);
  // Without labels the template is copied: lines cut to 128 characters,
  // trailing blanks removed, CR LF endings.
  const std::string plain = "  0\r\nSECTION   \nEOF\r" + std::string(140, 'x') + "\r\n";
  ASSERT_EQ(write(plain), 0);
  EXPECT_EQ(fileBytes(output_), "  0\r\nSECTION\r\nEOF\r\n" + std::string(128, 'x') + "\r\n");
  // Plan and tables switched off: their labels leave nothing.
  qx::DxfFigureInfo figure = qx::drawingSettings().figure;
  figure.planSwitch = 0;
  ASSERT_EQ(qx::PUTDXFFIGINFO(figure), 0);
  ASSERT_EQ(write(crlfText({"A", "(^^)MODELDA0", "(^^)MODELDA1", "(^^)TABLEDA0", "(^^)TABLEDA1", "B"})), 0);
  EXPECT_EQ(fileBytes(output_), crlfText({"A", "B"}));
  // An unknown label: -1, and the output stays as it was.
  const std::string before = fileBytes(output_);
  EXPECT_EQ(write(crlfText({"A", "(^^)MODELDA9", "B"})), -1);
  EXPECT_EQ(fileBytes(output_), before);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "テンプレート内未知ラベル:MODELDA9");
}

TEST_F(PlanDxf, SurveyAxesAndNoScale) {
  straightRoad(0);
  qx::areas().engine.switches.axisFlag = 0;
  qx::DxfLayout layout = qx::drawingSettings().layout;
  layout.modelCentreY = 7.0;
  ASSERT_EQ(qx::PUTDXFLAYOUT(layout, {}, {}), 0);
  qx::DxfFigureInfo figure = qx::drawingSettings().figure;
  figure.scale = 0.0;
  ASSERT_EQ(qx::PUTDXFFIGINFO(figure), 0);
  ASSERT_EQ(write(valueTemplate({})), 0);
  EXPECT_NEAR(value("MANGLE"), std::numbers::pi / 6.0, 1e-10);
  EXPECT_DOUBLE_EQ(value("MCENTERY"), -7.0);
  EXPECT_DOUBLE_EQ(value("VHEIGHT"), 0.0);
  EXPECT_DOUBLE_EQ(value("VWIDTH"), 0.0);
}

TEST_F(PlanDxf, ArcBulgesGiveTheRadius) {
  load("results_road.qxa");
  qx::ImageViewFlags view;
  view.flags = 0x1;
  ASSERT_EQ(qx::PUTIMAGEVIEWFLAGS(view), 0);
  onlyMain(5);
  ASSERT_EQ(write(valueTemplate({"MODELDA1"})), 0);
  std::vector<DxfEntity> e = entities();
  ASSERT_EQ(entitiesOf(e, "POLYLINE", "D-STRC").size(), 1u);
  const std::vector<DxfEntity> v = entitiesOf(e, "VERTEX", "D-STRC");
  ASSERT_GE(v.size(), 4u);
  int arcSegments = 0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    ASSERT_TRUE(v[i].has(42));
    const double b = v[i].real(42);
    if (std::fabs(b) < 1e-12) continue;
    const double chord = std::hypot(v[i + 1].real(10) - v[i].real(10), v[i + 1].real(20) - v[i].real(20));
    const double radius = chord * (1.0 + b * b) / (4.0 * std::fabs(b));
    EXPECT_GT(radius, 300.0 - 1e-3) << i;  // no segment bends more than the arc
    if (std::fabs(radius - 300.0) < 1e-3) ++arcSegments;
  }
  EXPECT_GE(arcSegments, 2);
  EXPECT_DOUBLE_EQ(v.back().real(42), -1.0);
  // Heights on: a 3D polyline without bulges.
  qx::DxfFigureInfo figure = qx::drawingSettings().figure;
  figure.heightSwitch = 1;
  ASSERT_EQ(qx::PUTDXFFIGINFO(figure), 0);
  ASSERT_EQ(write(valueTemplate({"MODELDA1"})), 0);
  e = entities();
  const std::vector<DxfEntity> solid = entitiesOf(e, "POLYLINE", "D-STRC");
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].integer(70), 8);
  for (const DxfEntity& vertex : entitiesOf(e, "VERTEX")) EXPECT_FALSE(vertex.has(42));
}

TEST_F(PlanDxf, IntervalMarksTakeASizeOfOneForZero) {
  load("results_road.qxa");
  qx::ImageViewFlags view;
  view.flags = 0x2000 | 0x20000;
  view.intervalMarkSize = 0.0;
  ASSERT_EQ(qx::PUTIMAGEVIEWFLAGS(view), 0);
  onlyMain(0);
  ASSERT_EQ(write(valueTemplate({"MODELDA1"})), 0);
  const std::vector<DxfEntity> e = entities();
  const std::vector<DxfEntity> marks = entitiesOf(e, "CIRCLE", "D-STRC");
  // Stations every 100 along the 400 of MAIN: 0, 100, 200, 300, 400.
  ASSERT_EQ(marks.size(), 5u);
  const double f = 1.0 / (qx::drawingSettings().figure.scale * 1000.0);
  EXPECT_DOUBLE_EQ(marks[0].real(40), f);
  EXPECT_EQ(qx::drawingSettings().imageView.intervalMarkSize, 1.0);
  const std::vector<DxfEntity> numbers = entitiesOf(e, "TEXT", "D-STRC-TXT");
  ASSERT_EQ(numbers.size(), 5u);
  EXPECT_EQ(numbers[1].text(1), "No.1");
}

TEST_F(PlanDxf, NamesMarksAndJointLabels) {
  load("results_road.qxa");
  onlyMain(1);
  qx::ImageViewFlags view;
  view.flags = 0x1 | 0x2 | 0x10 | 0x20 | 0x1000 | 0x4000;
  view.jointMarkSize = 2.0;
  view.leaderLength = 50.0;
  ASSERT_EQ(qx::PUTIMAGEVIEWFLAGS(view), 0);
  ASSERT_EQ(qx::PUTDXFINFO250({drawingEntry("MAIN ", 1, 1), drawingEntry("GL   ", 1, -1), drawingEntry("GR   ", 1, -1),
                               drawingEntry("C50  ", 2, 2)}),
            0);
  ASSERT_EQ(qx::CALCLINECATEGORY(qx::kRecomputeAll), 0);
  ASSERT_EQ(write(valueTemplate({"MODELDA1"})), 0);
  const std::vector<DxfEntity> e = entities();
  // Five elements: six joints, each a mark.
  EXPECT_EQ(entitiesOf(e, "CIRCLE", "D-STRC").size(), 6u);
  // The line name and the names of the crosses drawn.
  const std::vector<DxfEntity> names = entitiesOf(e, "TEXT", "D-STRC-TXT");
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0].text(1), "MAIN");
  // Every joint label: a leader and its two texts.
  const std::size_t leaders = entitiesOf(e, "LINE", "D-ALGN-HTXT").size();
  EXPECT_GE(leaders, 4u);
  EXPECT_EQ(entitiesOf(e, "TEXT", "D-ALGN-HTXT").size(), 2 * leaders);
  // Crosses C150 to C350 are not in DxfInfo: drawn with the first line type;
  // C50 with its own.
  const std::vector<DxfEntity> crosses = entitiesOf(e, "LINE", "D-STRC");
  ASSERT_EQ(crosses.size(), 4u);
  EXPECT_EQ(crosses[0].text(6), "DASHED");
  EXPECT_EQ(crosses[1].text(6), "CONTINUOUS");
  const std::string shipped = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  ASSERT_EQ(WRITEFILEDXF(output_.c_str(), shipped.c_str(), nullptr), 0);
  qxtest::keepForDxfCheck(output_, "plan_test_road",
                          {"count CIRCLE D-STRC 0 12", "count POLYLINE D-STRC 0 2", "count LINE D-STRC 0 8"});
}

// With nothing to draw the measured extent is empty: the view is the sheet
// (840 x 594) at the drawing's scale, about the model centre. Without a scale
// the plan is drawn at 1/1000 and the viewport has no size, as with data.
TEST_F(PlanDxf, NothingDrawnGivesTheSheetAsTheView) {
  struct Case {
    const char* what;
    const char* refusedFile;  // read (and refused) before the drawing, or nullptr
    double scale;             // 0: keep the default 1e-6
    double mscale, vwidth, vheight;
  } cases[] = {
      {"nothing read", nullptr, 0.0, 594000.0, 840.0, 594.0},
      {"a file refused", "newer.qxa", 0.0, 594000.0, 840.0, 594.0},
      {"scale 1/500", nullptr, 0.002, 297.0, 840.0, 594.0},
      {"no scale", nullptr, -1.0, 594.0, 0.0, 0.0},
  };
  const std::string shipped = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    if (c.refusedFile != nullptr) EXPECT_EQ(READFILE((std::string(QX_TEST_DATA) + "/" + c.refusedFile).c_str()), -1);
    if (c.scale != 0.0) {
      qx::DxfFigureInfo figure = qx::drawingSettings().figure;
      figure.scale = c.scale < 0.0 ? 0.0 : c.scale;
      ASSERT_EQ(qx::PUTDXFFIGINFO(figure), 0);
    }
    boxes_.clear();
    ASSERT_EQ(write(valueTemplate({"MODELDA0", "MODELDA1", "FRAMEDA0"})), 0);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_NEAR(value("MSCALE"), c.mscale, 1e-6);
    EXPECT_NEAR(value("VWIDTH"), c.vwidth, 1e-9);
    EXPECT_NEAR(value("VHEIGHT"), c.vheight, 1e-9);
    EXPECT_DOUBLE_EQ(value("MCENTERX"), 420.0);
    // Only the sheet's frame is drawn.
    const std::vector<DxfEntity> e = entities();
    EXPECT_FALSE(e.empty());
    for (const DxfEntity& entity : e) EXPECT_EQ(entity.layer(), "D-OTHR-FRAM") << entity.type;
  }
  ASSERT_EQ(WRITEFILEDXF(output_.c_str(), shipped.c_str(), nullptr), 0);
  qxtest::keepForDxfCheck(output_, "plan_nothing_drawn", {"count VIEWPORT 0 1 2", "count LINE D-STRC 0 0"});
}

// A line without length (a spare calculation whose lines are all "0.",
// which the cards keep as 1e-300, or the same lines read as an ordinary
// calculation) has no direction: every text the writers put on it, the
// line's name in the DXF, its joint labels there and the label records of
// the plan plot file, stands unturned. A short line keeps its direction.
// (Before, the step of 1e-300 turned each by -135 degrees.)
TEST_F(PlanDxf, TextsOnALineWithoutLengthStandUnturned) {
  // With a station line on Z1, which its joint labels need.
  std::string zero = fileBytes(std::string(QX_TEST_DATA) + "/spare_calculation_zero.qxa");
  zero.insert(zero.find("END\r\n"), "STAL Z1       0    0        0.  100    0\r\n");
  std::string ordinaryZero = zero;
  ordinaryZero.erase(ordinaryZero.find("YOBI     3\r\n"), 12);
  std::string shortLine = ordinaryZero;
  const std::string zeroEnd = "LINI1                 0.             0.";
  shortLine.replace(shortLine.find(zeroEnd), zeroEnd.size(), "LINI1            .0086603           .005");
  const double thirty = std::atan2(0.005, 0.0086603);
  struct Case {
    const char* what;
    std::string bytes;
    double direction;  // of the line in the plan, radians
  } cases[] = {
      {"spare calculation of 0.", zero, 0.0},
      {"ordinary calculation of 0.", ordinaryZero, 0.0},
      {"a straight of 0.01 at 30 degrees", shortLine, thirty},
  };
  // Degrees as the DXF writes a text's angle (group 50, left out at 0).
  const auto dxfDegrees = [](double radians) { return radians * 360.0 / 6.283185308; };
  const auto angleOf = [](const DxfEntity& text) { return text.has(50) ? text.real(50) : 0.0; };
  // The name stands beyond the line's end, or where its entry places it.
  for (const Case& c : cases) {
    for (const bool placed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (placed ? ", name placed" : ""));
      const std::string file = tmp_ + "/unturned.qxa";
      writeBytes(file, c.bytes);
      ASSERT_EQ(READFILE(file.c_str()), 0);
      qx::DrawingEntry z1 = drawingEntry("Z1   ", 1, 1);
      if (placed) z1.labelX = z1.labelY = 0.001;
      ASSERT_EQ(qx::PUTDXFINFO250({z1, drawingEntry("Z2   ", 1, -1)}), 0);
      qx::ImageViewFlags view;
      view.flags = 0x1 | 0x2 | 0x4000;
      view.leaderLength = 50.0;
      ASSERT_EQ(qx::PUTIMAGEVIEWFLAGS(view), 0);
      std::array<double, 10> reals = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
      ASSERT_EQ(qx::PUTINITDATA(reals, {1, 1}), 0);
      ASSERT_EQ(qx::CALCLINECATEGORY(qx::kRecomputeAll), 0);
      ASSERT_EQ(write(valueTemplate({"MODELDA1"})), 0);
      const std::vector<DxfEntity> e = entities();
      // The name of the line drawn.
      const std::vector<DxfEntity> names = entitiesOf(e, "TEXT", "D-STRC-TXT");
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(names[0].text(1), "Z1");
      EXPECT_NEAR(angleOf(names[0]), dxfDegrees(c.direction), 1e-6);
      // The joint labels (BP and EP) stand square to the line.
      const std::vector<DxfEntity> labels = entitiesOf(e, "TEXT", "D-ALGN-HTXT");
      ASSERT_FALSE(labels.empty());
      for (const DxfEntity& label : labels)
        EXPECT_NEAR(angleOf(label), (c.direction + std::numbers::pi / 2.0) * 180.0 / std::numbers::pi, 1e-6);
      // The label records of the plan plot file, in the plan's own frame:
      // after the block's header each label is a record of x, y, direction
      // and side and its two texts.
      const std::string plot = tmp_ + "/unturned.lip";
      int32_t sign = 1, switches = qx::kFrameGiven | 0x30;
      double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
      ASSERT_EQ(WRITEFILELIP(plot.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
      const std::string records = fileBytes(plot);
      const std::size_t header = records.find("  101,\"Z1   \",");
      ASSERT_NE(header, std::string::npos) << records;
      int count = 0;
      ASSERT_EQ(std::sscanf(records.c_str() + header, "  101,\"Z1   \",%d", &count), 1);
      ASSERT_GE(count, 2);
      std::size_t at = records.find("\r\n", header) + 2;
      for (int k = 0; k < count; ++k) {
        double x = 0, y = 0, direction = 1e30;
        int side = 0;
        ASSERT_EQ(std::sscanf(records.c_str() + at, "%lf,%lf,%lf,%d", &x, &y, &direction, &side), 4);
        EXPECT_NEAR(direction, c.direction, 1e-8) << k;
        for (int line = 0; line < 3; ++line) at = records.find("\r\n", at) + 2;
      }
    }
  }
}

TEST_F(PlanDxf, AxisNotFound) {
  load("dxf_road.qxa");
  std::vector<double> widths, heights;
  double angle = 0.0;
  EXPECT_EQ(qx::GETDXFGEOINFO(widths, heights, angle), -1);  // the figure names no line
  EXPECT_EQ(angle, 1e30);
  EXPECT_EQ(widths.size(), 1u);
  qx::DxfFigureInfo figure;
  figure.originLine = qx::Text5("CL");
  figure.originCross = qx::Text5("C1");
  figure.directionLine = qx::Text5("L1");
  figure.directionCross = qx::Text5("C2");
  ASSERT_EQ(qx::PUTDXFFIGINFO(figure), 0);
  EXPECT_EQ(qx::GETDXFGEOINFO(widths, heights, angle), 0);
  EXPECT_NEAR(angle, std::atan2(5.0, 100.0), 1e-12);
}

}  // namespace
