// The plan plot file of the test line: frame, extent, the record grammar read
// back by a reader written here from the grammar alone, and the label texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_caches.h"
#include "engine/engine_run.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "output/plan_plot.h"
#include "qx420.h"
#include "store/data_file.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace {

// ---- a reader of the plot file -------------------------------------------

struct PlotPoint {
  double x, y, direction, length;
  int32_t code;
};
struct PlotPart {
  int32_t count;
  double firstDirection, lastDirection;
  int32_t flags;
  std::vector<PlotPoint> points;
};
struct PlotLabel {
  double x, y, direction;
  int32_t side;
  std::string first, second;
};
struct PlotBlock {
  int32_t kind;
  std::string name;
  int32_t count, parts;
  std::vector<PlotPart> partList;
  std::vector<PlotLabel> labels;
};

std::vector<std::string> commaFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// A number in F or E form; an empty field is 0.
double number(const std::string& field) {
  return field.find_first_not_of(' ') == std::string::npos ? 0.0 : std::strtod(field.c_str(), nullptr);
}
int32_t hexNumber(const std::string& field) {
  return field.find_first_not_of(' ') == std::string::npos ? 0 : int32_t(std::strtol(field.c_str(), nullptr, 16));
}

struct PlotFile {
  std::vector<std::string> lines;
  std::vector<PlotBlock> blocks;
  bool wellFormed = true;
};

PlotFile readPlot(const std::string& path) {
  PlotFile f;
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      f.wellFormed = false;
      break;
    }
    f.lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::size_t n = 0;
  auto next = [&]() -> const std::string& {
    static const std::string none;
    if (n >= f.lines.size()) {
      f.wellFormed = false;
      return none;
    }
    return f.lines[n++];
  };
  while (n < f.lines.size() && f.wellFormed) {
    const std::string header = next();
    PlotBlock b;
    b.kind = std::atoi(header.substr(0, 5).c_str());
    if (b.kind == 101) {
      const std::vector<std::string> h = commaFields(header);
      b.name = header.substr(7, 5);
      b.count = std::atoi(h.at(2).c_str());
      b.parts = 0;
      for (int32_t k = 0; k < b.count; ++k) {
        const std::vector<std::string> p = commaFields(next());
        PlotLabel l{number(p.at(0)), number(p.at(1)), number(p.at(2)), std::atoi(p.at(3).c_str()), next(), next()};
        b.labels.push_back(l);
      }
    } else {
      b.name = header.substr(7, 5);
      b.count = std::atoi(header.substr(14, 5).c_str());
      b.parts = std::atoi(header.substr(20, 5).c_str());
      for (int32_t k = 0; k < b.parts; ++k) {
        const std::vector<std::string> p = commaFields(next());
        PlotPart part{std::atoi(p.at(0).c_str()), number(p.at(1)), number(p.at(2)), hexNumber(p.at(3)), {}};
        for (int32_t i = 0; i < part.count; ++i) {
          const std::vector<std::string> q = commaFields(next());
          part.points.push_back({number(q.at(0)), number(q.at(1)), number(q.at(2)), number(q.at(3)),
                                 std::atoi(q.at(4).c_str())});
        }
        b.partList.push_back(part);
      }
    }
    f.blocks.push_back(b);
  }
  return f;
}

// ---- fixture -------------------------------------------------------------

struct Frame {
  int32_t sign = 0;
  double x0 = 0, y0 = 0, angle = 0;
};
struct Extent {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

class PlanPlot : public qxtest::StoreTest {
 protected:
  // A file of this test's own (tests run in parallel in one folder).
  static std::string temp(const char* suffix) {
    return std::string(std::getenv("TMPDIR")) + "/plan_" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
  }
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    // The empty data set of the start was not calculated (the store fixture
    // stands in for the engine then): the engine's switches of an earlier
    // test in this process, its axis flag among them, must not decide the
    // frame of the empty plot.
    qx::CLRALL();
    path_ = temp(".lip");
    std::remove(path_.c_str());
  }
  static void loadRoad(const std::string& extraCards = "", const std::string& attributeLines = "") {
    const std::string source = std::string(QX_TEST_DATA) + "/plan_road.qxa";
    std::ifstream in(source, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!extraCards.empty()) text.insert(text.find("END\r\n"), extraCards);
    text.insert(text.find("%END"), attributeLines);
    const std::string copy = temp("_road.qxa");
    std::ofstream(copy, std::ios::binary) << text;
    ASSERT_EQ(READFILE(copy.c_str()), 0);
  }
  int32_t plot(int32_t switches, Frame& frame, Extent& extent, double twip = 0.17639) {
    return WRITEFILELIP(path_.c_str(), &frame.sign, &frame.x0, &frame.y0, &frame.angle, &extent.xmin, &extent.ymin,
                        &extent.xmax, &extent.ymax, &twip, &switches);
  }
  // Every point of every line block lies on the line at its length (local
  // frame turned back into plan coordinates), to the rounding of 4 decimals
  // (of 5 digits in the exponent form).
  void expectPointsOnLines(const PlotFile& file, const Frame& frame, double tolerance = 1.5e-4) {
    const double c = std::cos(frame.angle), s = std::sin(frame.angle);
    for (const PlotBlock& b : file.blocks) {
      if (b.kind != 1) continue;
      int32_t total = 0;
      for (const PlotPart& part : b.partList) {
        total += part.count;
        for (const PlotPoint& p : part.points) {
          const double X = frame.x0 + p.x * c - frame.sign * p.y * s;
          const double Y = frame.y0 + p.x * s + frame.sign * p.y * c;
          int32_t element = 0, flag = 0;
          double lx = 0, ly = 0, direction = 0;
          qx::LENXY(qx::LINNO(qx::nameWords(b.name)), element, p.length, lx, ly, direction, flag);
          EXPECT_LT(std::hypot(lx - X, ly - Y), tolerance) << b.name << " at " << p.length;
        }
      }
      EXPECT_EQ(total, b.count) << b.name;
    }
  }
  // The data file's bytes, taken and plotted without a word.
  void readAndPlot(const std::string& bytes, Frame& frame) {
    const std::string file = temp(".qxa");
    qxtest::writeBytes(file, bytes);
    boxes_.clear();
    ASSERT_EQ(READFILE(file.c_str()), 0);
    Extent extent;
    ASSERT_EQ(plot(0x30, frame, extent), 0);
    EXPECT_TRUE(boxes_.shown().empty());
  }
  std::string path_;
};

TEST_F(PlanPlot, EmptyDataSetWritesAnEmptyFile) {
  Frame frame{5, 7, 7, 7};
  Extent extent;
  ASSERT_EQ(plot(0, frame, extent), 0);
  const PlotFile file = readPlot(path_);
  EXPECT_TRUE(file.lines.empty());
  EXPECT_EQ(qxtest::fileBytes(path_), "");
  EXPECT_EQ(extent.xmin, 1e30);
  EXPECT_EQ(extent.ymin, 1e30);
  EXPECT_EQ(extent.xmax, -1e30);
  EXPECT_EQ(extent.ymax, -1e30);
  EXPECT_EQ(frame.sign, -1);  // survey axes
  EXPECT_EQ(frame.x0, 0.0);
  EXPECT_EQ(frame.y0, 0.0);
  EXPECT_EQ(frame.angle, 0.0);
}

TEST_F(PlanPlot, FrameAndExtentOfTheTestLine) {
  loadRoad();
  Frame frame;
  Extent extent;
  ASSERT_EQ(plot(0, frame, extent), 0);
  EXPECT_EQ(frame.sign, 1);
  EXPECT_NEAR(frame.x0, 0.0, 1e-9);
  EXPECT_NEAR(frame.y0, 0.0, 1e-9);
  EXPECT_NEAR(frame.angle, 5.0 / 24.0, 1e-9);
  EXPECT_NEAR(extent.xmin, 0.0, 1e-9);
  EXPECT_NEAR(extent.ymax, 0.0, 1e-9);
  EXPECT_NEAR(extent.xmax, 393.436197439, 1e-6);
  EXPECT_GT(extent.ymin, -34.157999119);
  EXPECT_LT(extent.ymin, -34.0);

  PlotFile file = readPlot(path_);
  ASSERT_TRUE(file.wellFormed);
  ASSERT_EQ(file.blocks.size(), 2u);  // the line and its labels
  expectPointsOnLines(file, frame);
  for (const std::string& line : file.lines) {
    EXPECT_LE(line.size(), 80u);
    EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
  }

  ASSERT_EQ(plot(3, frame, extent), 0);
  EXPECT_EQ(frame.angle, 0.0);
  EXPECT_NEAR(extent.xmin, 0.0, 1e-9);
  EXPECT_NEAR(extent.ymin, 0.0, 1e-9);
  EXPECT_NEAR(extent.xmax, 384.928922353, 1e-6);
  EXPECT_NEAR(extent.ymax, 81.374235427, 1e-6);
  file = readPlot(path_);
  ASSERT_TRUE(file.wellFormed);
  expectPointsOnLines(file, frame);
  const PlotBlock& line = file.blocks.at(0);
  EXPECT_EQ(file.lines.at(0).substr(0, 14), "    1,\"MAIN \",");
  EXPECT_EQ(file.lines.at(0).substr(19), ",    5");
  ASSERT_EQ(line.partList.size(), 5u);
  EXPECT_EQ(line.partList.front().points.front().code, 4);
  EXPECT_EQ(line.partList.back().points.back().code, 8);
  for (std::size_t k = 1; k < line.partList.size(); ++k) {
    EXPECT_EQ(line.partList[k].points.front().code, 12) << k;
    EXPECT_EQ(line.partList[k].flags & 12, 12) << k;
  }
}

// A spare calculation whose lines have no length: the "0." of its cards is
// kept as 1e-300, and the step of 1e-300 from the first line's start to its
// end has no direction, so that the frame is not turned by it (it was
// turned by -135 degrees, and the plan view's coordinate mark with it).
TEST_F(PlanPlot, ALineWithoutLengthLeavesTheFrameUnturned) {
  std::ifstream in(std::string(QX_TEST_DATA) + "/spare_calculation_zero.qxa", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  Frame frame;
  readAndPlot(bytes, frame);
  EXPECT_EQ(frame.angle, 0.0);
  EXPECT_LT(std::fabs(frame.x0), 1e-9);
  EXPECT_LT(std::fabs(frame.y0), 1e-9);
}

// Mode 2 takes the block's transformation: origin at its base point, axis
// towards its direction point; without a transformation it is mode 0.
TEST_F(PlanPlot, FrameOfTheTransformation) {
  loadRoad();
  Frame automatic, frame;
  Extent extent;
  ASSERT_EQ(plot(0, automatic, extent), 0);
  ASSERT_EQ(plot(2, frame, extent), 0);
  EXPECT_EQ(frame.x0, automatic.x0);
  EXPECT_EQ(frame.y0, automatic.y0);
  EXPECT_EQ(frame.angle, automatic.angle);

  auto field = [](const char* text) { return std::string(15 - std::strlen(text), ' ') + text; };
  loadRoad("CHAN1     " + field("100.") + field("200.") + field("50.") + field("250.") + "\r\n");
  frame = Frame{};
  ASSERT_EQ(plot(2, frame, extent), 0);
  EXPECT_EQ(frame.sign, 1);
  EXPECT_NEAR(frame.x0, 100.0, 1e-9);
  EXPECT_NEAR(frame.y0, 200.0, 1e-9);
  EXPECT_NEAR(frame.angle, 3.0 * std::numbers::pi / 4.0, 1e-12);
  const PlotFile file = readPlot(path_);
  ASSERT_TRUE(file.wellFormed);
  expectPointsOnLines(file, frame);
}

TEST_F(PlanPlot, LabelsOfTheStationLine) {
  loadRoad();
  Frame frame;
  Extent extent;
  ASSERT_EQ(plot(3 | 0x20, frame, extent), 0);
  const PlotFile file = readPlot(path_);
  ASSERT_TRUE(file.wellFormed);
  expectPointsOnLines(file, frame);
  ASSERT_EQ(file.blocks.size(), 2u);
  const PlotBlock& labels = file.blocks[1];
  EXPECT_EQ(file.lines.at(std::size_t(1 + file.blocks[0].count + file.blocks[0].parts)),
            "  101,\"MAIN \",    6,    6");
  ASSERT_EQ(labels.labels.size(), 6u);
  struct Expected {
    const char* name;
    double length;
    const char* second;
    int32_t side;
  } expected[] = {{"BP", 0, "", -1},           {"BTC", 100, "A=150.0000", 1}, {"BC", 175, "R=300.0000", 1},
                  {"EC", 225, "R=300.0000", 1}, {"ETC", 300, "A=150.0000", 1}, {"EP", 400, "", -1}};
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const PlotLabel& l = labels.labels[k];
    EXPECT_EQ(l.first.substr(0, l.first.find('=') + 1), std::string(expected[k].name) + "=");
    EXPECT_EQ(l.second, expected[k].second);
    EXPECT_EQ(l.side, expected[k].side);
    int32_t element = 0, flag = 0;
    double x = 0, y = 0, direction = 0;
    qx::LENXY(qx::LINNO(qx::nameWords("MAIN ")), element, expected[k].length, x, y, direction, flag);
    EXPECT_NEAR(l.x, x, 1e-4);
    EXPECT_NEAR(l.y, y, 1e-4);
  }
  // Whole stations carry bit 32.
  int32_t marks = 0;
  for (const PlotPart& part : file.blocks[0].partList)
    for (const PlotPoint& p : part.points) marks += (p.code & 32) != 0 ? 1 : 0;
  EXPECT_EQ(marks, 5);
}

TEST_F(PlanPlot, FarPointsTakeTheExponentForm) {
  loadRoad();
  Frame frame{1, -2000000.0, 0.0, 0.0};
  Extent extent;
  ASSERT_EQ(plot(1, frame, extent), 0);
  EXPECT_EQ(frame.x0, -2000000.0);  // mode 1 leaves the frame as given
  // The kept frame's angle lies in (-pi, pi]: 3 pi + 0.5 is kept as 0.5 - pi.
  Frame turned{1, 0.0, 0.0, 3.0 * std::numbers::pi + 0.5};
  ASSERT_EQ(plot(1, turned, extent), 0);
  EXPECT_EQ(turned.angle, 3.0 * std::numbers::pi + 0.5);
  EXPECT_NEAR(qx::areas().writers.lipFrame.angle, 0.5 - std::numbers::pi, 1e-12);
  ASSERT_EQ(plot(1, frame, extent), 0);
  const PlotFile file = readPlot(path_);
  ASSERT_TRUE(file.wellFormed);
  expectPointsOnLines(file, frame, 75.0);  // 2,000,000 to 5 digits: steps of 100 m
  EXPECT_EQ(file.lines.at(2).substr(0, 26), " 0.20000E+07, 0.00000E+00,");
}

// A field too wide for its fixed form takes the exponent form of the same
// width, whichever field it is; before, only a far x or y switched the point,
// so that the length of a line of millions of metres whose last point lies
// near the origin stood as asterisks, as did the directions in a frame
// turned by millions of radians.
TEST_F(PlanPlot, FieldsTooWideForTheirFixedFormTakeTheExponentForm) {
  // Around a rectangle of 6,000,000 by 1,000 m and back to x 0: the last
  // point of FAR lies at (0, 1000) after 12,001,000 m.
  loadRoad("LIIP FAR\r\nLIIP1IP1  0.             0.\r\nLIIP1IP2  6000000.       0.\r\n"
           "LIIP1IP3  6000000.       1000.\r\nLIIP1IP4  0.             1000.\r\n");
  const struct {
    const char* what;
    Frame frame;
    int32_t switches;
    std::vector<std::string> records;  // records the file holds
  } cases[] = {
      // x and y in F12.4, the length in E12.5.
      {"a length of millions of metres near the origin",
       {1, 0.0, 0.0, 0.0},
       1,
       {"      0.0000,   1000.0000,     3.14159265, 0.12001E+08,    8"}},
      // Directions of about -1e7 in E15.8 (parts and points) and E12.5
      // (labels); the same last point of FAR, its x and y in F12.4.
      {"directions of a frame turned by 1e7 radians",
       {1, 0.0, 0.0, 1e7},
       1 | 0x20,
       {"    1,-0.10000000E+08,-0.10000000E+08,       C", "     -0.0000,     -0.0000,-0.10000E+08, -1",
        "    420.5478,   -907.2704,-0.99999969E+07, 0.12001E+08,    8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame frame = c.frame;
    Extent extent;
    ASSERT_EQ(plot(c.switches, frame, extent), 0);
    const PlotFile file = readPlot(path_);
    ASSERT_TRUE(file.wellFormed);
    EXPECT_EQ(qxtest::fileBytes(path_).find('*'), std::string::npos);
    expectPointsOnLines(file, frame, 75.0);  // 6,000,000 to 5 digits: steps of 100 m
    for (const std::string& record : c.records)
      EXPECT_NE(std::find(file.lines.begin(), file.lines.end(), record), file.lines.end()) << record;
  }
}

// A line's start and an element of it given by its length, as cards.
std::string lineCards(const std::string& name, const std::vector<std::string>& lengths) {
  std::string cards = "LINI " + name + "0.             0.             0.\r\n";
  for (const std::string& length : lengths) cards += "LINI1" + std::string(65, ' ') + length + "\r\n";
  return cards;
}

// Station numbers beyond what an integer counts (a line of 1e14 m in steps of
// 1e-5 m: number 1e19) have no marks, and the plot returns at once.
TEST_F(PlanPlot, StationNumbersBeyondCountingHaveNoMarks) {
  loadRoad(lineCards("LONG ", {"1E14"}) + "STAL LONG     0    00.        1E-05\r\n");
  Frame frame;
  Extent extent;
  ASSERT_EQ(plot(3 | 0x20, frame, extent), 0);
  const PlotFile file = readPlot(path_);
  ASSERT_TRUE(file.wellFormed);
  for (const PlotBlock& b : file.blocks) {
    if (b.kind != 1 || b.name != "LONG ") continue;
    for (const PlotPart& part : b.partList)
      for (const PlotPoint& p : part.points) EXPECT_EQ(p.code & 32, 0) << p.length;
  }
}

// An element of line BIG by its radii, parameter and length.
std::string bigElement(const char* startRadius, const char* endRadius, const char* parameter, const char* length) {
  return qxtest::trimmedCard({{1, "LINI1"}, {41, startRadius}, {51, endRadius}, {61, parameter}, {71, length}}) +
         "\r\n";
}
std::string bigLine(const std::string& elements, const char* remainder = "0.") {
  return "LINI BIG  0.             -500.          0.\r\n" + elements +
         qxtest::trimmedCard({{1, "STAL BIG"}, {15, "0"}, {20, "0"}, {21, remainder}, {31, "20."}}) + "\r\n";
}

// A label shows its value however large: a radius of 100 km (a real design
// value), a transition into R 1e9 with its parameter of 100,000, the end of a
// straight of 1e9 m (station number 50,000,000) and the stations after a
// remainder of 1e14 (5e12 stations of 20 m). Before, their texts stood in the
// lists' fields (F10.4, 15 columns of station) as asterisks.
TEST_F(PlanPlot, LabelsShowLargeValues) {
  const struct {
    const char* what;
    std::string line;
    std::vector<std::string> texts;  // texts among the labels of BIG
  } cases[] = {
      {"an arc of radius 100 km",
       bigLine(bigElement("", "", "", "100.") + bigElement("100000.", "", "", "50.") + bigElement("", "", "", "100.")),
       {"BC=5+0.0000", "R=100000.0000", "EC=7+10.0000", "EP=12+10.0000"}},
      {"a transition of A 100,000 into R 1e9",
       bigLine(bigElement("", "", "", "100.") + bigElement("", "1.E9", "100000.", "10.") +
               bigElement("1.E9", "", "", "10.")),
       {"BTC=5+0.0000", "A=100000.0000", "BC=5+10.0000", "R=1000000000.0000", "EC=6+0.0000"}},
      {"a straight of 1e9 m", bigLine(bigElement("", "", "", "1.E9")), {"BP=0+0.0000", "EP=50000000+0.0000"}},
      {"a remainder of 1e14", bigLine(bigElement("", "", "", "100."), "1.E14"),
       {"BP=5000000000000+0.0000", "EP=5000000000005+0.0000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadRoad(c.line);
    Frame frame;
    Extent extent;
    ASSERT_EQ(plot(3 | 0x20, frame, extent), 0);
    EXPECT_EQ(qxtest::fileBytes(path_).find('*'), std::string::npos);
    const PlotFile file = readPlot(path_);
    ASSERT_TRUE(file.wellFormed);
    std::vector<std::string> texts;
    for (const PlotBlock& b : file.blocks)
      if (b.kind == 101 && b.name == "BIG  ")
        for (const PlotLabel& l : b.labels) texts.insert(texts.end(), {l.first, l.second});
    for (const std::string& text : c.texts)
      EXPECT_TRUE(std::find(texts.begin(), texts.end(), text) != texts.end()) << text << " in " << testing::PrintToString(texts);
  }
}

// A line whose elements end where they start, an IP line of one IP and a
// widening line over the first line. A clothoid straight at both ends has no
// length and no curve to widen: the widening line over it had no point that
// was a number, the data file was taken and every plan plot failed. It is
// refused where it is read; a straight of no length plots.
TEST_F(PlanPlot, LinesOfElementsThatEndWhereTheyStart) {
  const std::string head = "CONT\r\nTITL     1\r\nLINI MAIN 0.             0.\r\n";
  const std::string tail =
      "LINI1     0.             0.             0.0       0.0       0.0       100.\r\n"
      "LIIP ONE\r\nLIIP1IP1  0.             0.\r\nLIND W1\r\nLIND1MAIN  1  1 3.        3.\r\nEND\r\n";
  const struct {
    const char* what;
    std::string file;
    bool refused;
    const char* drawn;  // the names of the blocks plotted
  } cases[] = {
      {"a clothoid of A 1e5 straight at both ends",
       head + "LINI1     0.             0.             0.0       0.0       1.E5      100.\r\n" + tail, true, ""},
      {"an integrated clothoid straight at both ends",
       head + "LINI1CLT  0.             0.             0.0       0.0       1.E5      100.\r\n" + tail, true, ""},
      {"a straight of no length", head + "LINI1     0.             0.\r\n" + tail, false, ""},
      {"a straight of no length before one of 100 m",
       head + "LINI1     0.             0.\r\nLINI1     100.           0.\r\n" + tail.substr(tail.find("LIIP ")),
       false, "MAIN "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = temp(".qxa");
    qxtest::writeBytes(file, c.file);
    boxes_.clear();
    EXPECT_EQ(READFILE(file.c_str()), c.refused ? -1 : 0);
    std::vector<std::string> shown;
    for (const auto& b : boxes_.shown()) shown.push_back(b.utf8());
    EXPECT_EQ(shown, c.refused ? std::vector<std::string>{"正しいパラメータを入力して下さい。"} : std::vector<std::string>{});
    Frame frame;
    Extent extent;
    boxes_.clear();
    EXPECT_EQ(plot(0x20, frame, extent), 0);
    EXPECT_TRUE(boxes_.shown().empty());
    const PlotFile drawn = readPlot(path_);
    EXPECT_TRUE(drawn.wellFormed);
    std::string names;
    for (const PlotBlock& b : drawn.blocks) names += b.name;
    EXPECT_EQ(names, c.drawn);
  }
}

// An element shorter than the point tolerance (a first straight of 1e-6 m
// before one of 100 m) gives no part of its own: its start and end and the
// next element's start are one point, the first of the only part left.
TEST(PlanPlotJoints, AnElementShorterThanThePointToleranceLeavesNoEmptyPart) {
  double length[] = {0.0, 1e-6, 1e-6, 50.0, 100.000001};
  double x[] = {0.0, 1e-6, 1e-6, 50.0, 100.000001};
  double y[] = {0.0, 0.0, 0.0, 0.0, 0.0};
  double direction[] = {0.0, 0.0, 0.0, 0.0, 0.0};
  int32_t flags[] = {4, 8, 4, 0, 8};
  int32_t count = 5, runs = 2;
  int32_t runStarts[] = {1, 3, 6}, runFlags[] = {12, 12};
  qx::shareJoints({length, x, y, direction, flags}, count, runStarts, runFlags, runs);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(runs, 1);
  EXPECT_EQ(runStarts[0], 1);
  EXPECT_EQ(runStarts[1], 4);
  EXPECT_EQ(flags[0], 12);  // the joint keeps the codes of both ends
  EXPECT_EQ(length[2], 100.000001);
}

// A point that the exponent field cannot hold (a frame given 1e300 away),
// or a number that is none (a frame given as NaN or infinity: the points,
// directions and labels of a line that is no number), is not written as
// asterisks: the plot fails and the old file stays.
TEST_F(PlanPlot, APointBeyondTheExponentFieldFailsThePlot) {
  loadRoad();
  const double none = std::numeric_limits<double>::quiet_NaN(), infinite = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    Frame frame;
  } cases[] = {
      {"a frame 1e300 away", {1, 1e300, 0.0, 0.0}},
      {"an origin that is no number", {1, none, 0.0, 0.0}},
      {"an infinite origin", {1, 0.0, -infinite, 0.0}},
      {"an angle that is no number", {1, 0.0, 0.0, none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    qxtest::writeBytes(path_, "old");
    Frame frame = c.frame;
    Extent extent;
    EXPECT_EQ(plot(1, frame, extent), -1);
    EXPECT_EQ(qxtest::fileBytes(path_), "old");
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().utf8(), "ファイルに書き込めません。");
  }
}

// An element of line BIG: a line of elements given by their radii,
// parameters and lengths, from the origin; the fields as the card holds them.
struct ElementFields {
  const char* startRadius;
  const char* endRadius;
  const char* parameter;
  const char* length;
};
std::string bigElements(const std::vector<ElementFields>& elements) {
  std::string cards = "LINI BIG  0.             0.             0.\r\n";
  for (const ElementFields& e : elements) cards += bigElement(e.startRadius, e.endRadius, e.parameter, e.length);
  return cards;
}
// The same line as the record of PUTLINITP.
std::unique_ptr<LiniTpRecord> bigRecord(const std::vector<ElementFields>& elements) {
  auto r = std::make_unique<LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(LiniTpRecord));
  std::memcpy(r->name, "BIG  ", 5);
  std::memset(r->baseName, ' ', 5);
  r->count = int32_t(elements.size()) + 1;
  r->given[0] = -1;
  const auto value = [](const char* field) { return std::strtod(field, nullptr); };
  for (std::size_t i = 0; i < elements.size(); ++i) {
    r->radiusStart[i + 1] = value(elements[i].startRadius);
    r->radiusEnd[i + 1] = value(elements[i].endRadius);
    r->parameter[i + 1] = value(elements[i].parameter);
    r->length[i + 1] = value(elements[i].length);
  }
  return r;
}

// Elements that no plot could draw are refused where they enter, by the data
// file's cards and by PUTLINITP alike, with the line cards' parameter
// message: a radius or a parameter beyond reach (1e15 and more, as the end
// points and lengths), and a clothoid that winds beyond the clothoid series.
// Before, each was taken: the plot of a parameter of 1e99 or 1e300, or of a
// start radius of 1e300 with a cross across the line, failed ("ファイルに書き
// 込めません。"), and that of a clothoid into R 10 of A 5150 given 75 m
// (2,652 km winding 21,000 times) took 14 s and showed more points than the
// plot holds (A 1000: 9 s). The same lines within reach plot.
TEST_F(PlanPlot, ElementsThatNoPlotCouldDrawAreRefusedWhereTheyEnter) {
  const std::string cross =
      "CSET CX      21               BIG\r\n"
      "CSET1                50.            -10.           50.            10.\r\n";
  const ElementFields straight{"", "", "", "100."};
  const struct {
    const char* what;
    std::vector<ElementFields> refused, taken;
    bool crossed;
  } cases[] = {
      {"a clothoid into R 10 of A 5150 given 75 m", {{"", "10.", "5150.", "75."}}, {{"", "10.", "20.", "40."}}, false},
      {"a clothoid into R 10 of A 1000 given 75 m", {{"", "10.", "1000.", "75."}}, {{"", "10.", "20.", "40."}}, false},
      {"a clothoid just beyond the series (A 700 into R 300)", {straight, {"", "300.", "700.", "75."}, straight},
       {straight, {"", "300.", "600.", "75."}, straight}, false},
      {"a clothoid of A 1e99 into R 300", {straight, {"", "300.", "1.E99", "75."}, straight},
       {straight, {"", "300.", "150.", "75."}, straight}, false},
      {"a clothoid of A 1e300 into R 300", {straight, {"", "300.", "1.E300", "75."}, straight},
       {straight, {"", "300.", "150.", "75."}, straight}, false},
      {"an arc of a start radius of 1e300 over 200 m", {{"1.E300", "", "", "200."}}, {{"1.E14", "", "", "200."}}, true},
      {"an arc of a start radius of -1e15 over 200 m", {{"-1.E15", "", "", "200."}}, {{"-9.E14", "", "", "200."}},
       true},
      {"a clothoid into R 1e15", {straight, {"", "1.E15", "1.E7", "0.1"}, straight},
       {straight, {"", "9.E14", "1.E7", "0.1"}, straight}, false},
  };
  const std::string file = temp(".qxa");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto data = [&](const std::vector<ElementFields>& elements) {
      return "CONT\r\nTITL     1\r\n" + bigElements(elements) + (c.crossed ? cross : "") + "END\r\n";
    };
    Frame frame;
    ASSERT_NO_FATAL_FAILURE(readAndPlot(data(c.taken), frame));
    const std::vector<std::string> before = storeCards();
    const auto firstShown = [&] { return boxes_.shown().empty() ? std::string() : boxes_.shown().front().utf8(); };
    EXPECT_EQ(PUTLINITP("BIG  ", reinterpret_cast<const char*>(bigRecord(c.refused).get())), -1);
    EXPECT_EQ(firstShown(), "正しいパラメータを入力して下さい。");
    EXPECT_EQ(storeCards(), before);
    qxtest::writeBytes(file, data(c.refused));
    boxes_.clear();
    EXPECT_EQ(READFILE(file.c_str()), -1);
    EXPECT_EQ(firstShown(), "正しいパラメータを入力して下さい。");
    EXPECT_EQ(storeCards(), before);
  }
}

// A transition of line BIG between given ends that coincide, at (100, 0)
// between two given straights, under a widening line over all three: by
// change sections (LIND1) or by change points (LIND2).
struct CoincidentTransition {
  const char* keyword;  // columns 6-10 of its card
  int32_t transition;   // the same as the record's transition code
  const char* startRadius;
  const char* endRadius;
  const char* parameter;
};
std::string coincidentTransitionCards(const CoincidentTransition& t, bool changePoints) {
  const auto point = [](const char* keyword, const char* x, const char* startRadius, const char* endRadius,
                        const char* parameter) {
    return qxtest::trimmedCard({{1, "LINI1"}, {6, keyword}, {11, x}, {26, "0."}, {41, startRadius}, {51, endRadius},
                                {61, parameter}}) +
           "\r\n";
  };
  // 3 m to the left from the start of element 1 to the end of element 3.
  const std::string widening =
      changePoints ? "LIND W2\r\n" + qxtest::trimmedCard({{1, "LIND2BIG   1"}, {20, "0"}, {21, "0."}, {31, "3."}}) +
                         "\r\n" + qxtest::trimmedCard({{1, "LIND2BIG   3"}, {20, "1"}, {21, "0."}, {31, "3."}})
                   : "LIND W1\r\n" + qxtest::trimmedCard({{1, "LIND1BIG   1  3"}, {16, "3."}, {26, "3."}});
  return "CONT\r\nTITL     1\r\nLINI BIG  0.             0.             0.\r\n" + point("", "100.", "", "", "") +
         point(t.keyword, "100.", t.startRadius, t.endRadius, t.parameter) + point("", "200.", "", "", "") + widening +
         "\r\nEND\r\n";
}
std::unique_ptr<LiniTpRecord> coincidentTransitionRecord(const CoincidentTransition& t) {
  auto r = std::make_unique<LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(LiniTpRecord));
  std::memcpy(r->name, "BIG  ", 5);
  std::memset(r->baseName, ' ', 5);
  r->count = 4;
  const double x[4] = {0.0, 100.0, 100.0, 200.0};
  for (int32_t row = 0; row < 4; ++row) {
    r->given[row] = -1;
    r->x[row] = x[row];
    r->y[row] = 0.0;
  }
  r->radiusStart[2] = std::strtod(t.startRadius, nullptr);
  r->radiusEnd[2] = std::strtod(t.endRadius, nullptr);
  r->parameter[2] = std::strtod(t.parameter, nullptr);
  r->transition[2] = t.transition;
  return r;
}

// A transition between given ends that coincide cannot be fitted to them:
// its chord from the radii and parameter, when it is no more than 0.001,
// was absorbed by scaling the parameter by the square root of 0 (a
// clothoid's) or by 0 (a sine or cubic transition's tangent length). The
// element, of no length, turned by 0 / 0: the line's end direction, and
// every point of a widening line over it, was no number, and every plan
// plot failed ("ファイルに書き込めません。"). So did a clothoid whose
// parameter has no square (A 1e-200), however its ends lie. They are
// refused where they enter, by the data file and by PUTLINITP alike: the
// fit as the coordinates that disagree with the radii and parameter, the
// parameter as one of 0. A chord within 1e-5 is kept as it is (no fit) and
// plots, as does a parameter whose square is a number.
TEST_F(PlanPlot, TransitionsBetweenCoincidentEndsAreRefusedWhereTheyEnter) {
  const char* const chain = "要素始終点の距離が直径より大きいか、パラメータの入力条件が間違っています。";
  const char* const parameter = "正しいパラメータを入力して下さい。";
  const struct {
    const char* what;
    CoincidentTransition refused, taken;
    const char* message;
    const char* listed;  // in the listing of the refused card, or nullptr
  } cases[] = {
      {"a clothoid into R 9e14 of A 1e5 (A 9e4 is within 1e-5)", {"", 0, "0.0", "9.E14", "1.E5"},
       {"", 0, "0.0", "9.E14", "9.E4"}, chain, "番号  2 のクロソイド要素の座標は不正確です"},
      {"a clothoid from R 9e14 of A 1e5", {"", 0, "9.E14", "0.0", "1.E5"}, {"", 0, "9.E14", "0.0", "9.E4"}, chain,
       "番号  2 のクロソイド要素の座標は不正確です"},
      {"a clothoid from R 300 into R 600 of A 0.2", {"", 0, "300.", "600.", ".2"}, {"", 0, "300.", "600.", ".05"},
       chain, "番号  2 のクロソイド要素の座標は不正確です"},
      {"a clothoid into R 300 of A 0.2", {"", 0, "0.0", "300.", ".2"}, {"", 0, "0.0", "300.", ".05"}, chain,
       "番号  2 のクロソイド要素の座標は不正確です"},
      {"a sine transition into R 300 of tangent length 1e-4", {"SINTL", 5, "0.0", "300.", "1.E-4"},
       {"SINTL", 5, "0.0", "300.", "5.E-6"}, chain, "番号  2 の要素の座標は不正確です"},
      {"a cubic transition into R 300 of tangent length 1e-4", {"CUBTL", 3, "0.0", "300.", "1.E-4"},
       {"CUBTL", 3, "0.0", "300.", "5.E-6"}, chain, "番号  2 の要素の座標は不正確です"},
      {"a clothoid into R 300 of A 1e-200 (A 1e-150 squares)", {"", 0, "0.0", "300.", "1.E-200"},
       {"", 0, "0.0", "300.", "1.E-150"}, parameter, nullptr},
  };
  const std::string file = temp(".qxa");
  const auto firstShown = [&] { return boxes_.shown().empty() ? std::string() : boxes_.shown().front().utf8(); };
  const auto listed = [](const char* text) {
    const std::vector<std::string> lines = qxtest::listingLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  for (const auto& c : cases) {
    for (const bool changePoints : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (changePoints ? " under change points" : " under change sections"));
      Frame frame;
      ASSERT_NO_FATAL_FAILURE(readAndPlot(coincidentTransitionCards(c.taken, changePoints), frame));
      ASSERT_TRUE(readPlot(path_).wellFormed);
      const std::vector<std::string> before = storeCards();
      EXPECT_EQ(PUTLINITP("BIG  ", reinterpret_cast<const char*>(coincidentTransitionRecord(c.refused).get())), -1);
      EXPECT_EQ(firstShown(), c.message);
      if (c.listed != nullptr) {
        EXPECT_TRUE(listed(c.listed));
      }
      EXPECT_EQ(storeCards(), before);
      qxtest::writeBytes(file, coincidentTransitionCards(c.refused, changePoints));
      boxes_.clear();
      EXPECT_EQ(READFILE(file.c_str()), -1);
      EXPECT_EQ(firstShown(), c.message);
      if (c.listed != nullptr) {
        EXPECT_TRUE(listed(c.listed));
      }
      EXPECT_EQ(storeCards(), before);
    }
  }
}

// A parallel line (GSET kind 3) at an offset equal to the radius of its base
// line's arc: the offset arc shrinks to its centre, where the offset
// clothoid before it ends and the offset straight after it starts. Before,
// the point of that arc of radius 0 was no number (0 / 0) and every plan plot
// failed; at -299, -300.01 and -400 it plotted.
TEST_F(PlanPlot, AParallelLineAtTheRadiusOfItsBaseArcPlots) {
  // Survey axes: straight 100, clothoid A 150 into R 300, arc over 50,
  // straight 400; the arc's centre lies 300 to the side of G1.
  const std::string base =
      "CONT\r\nTITL     0\r\nLINI CL   0.             0.\r\n" + bigElement("0.0", "0.0", "0.0", "100.") +
      bigElement("0.0", "300.", "150.", "75.") + bigElement("300.", "0.0", "0.0", "50.") +
      bigElement("0.0", "0.0", "0.0", "400.");
  for (const char* offset : {"-300.", "-299.", "-300.01", "-400."}) {
    SCOPED_TRACE(offset);
    Frame frame;
    ASSERT_NO_FATAL_FAILURE(readAndPlot(
        base + qxtest::trimmedCard({{1, "GSET G1       3CL"}, {41, offset}, {51, "0.0"}, {65, "0"}}) + "\r\nEND\r\n",
        frame));
    ASSERT_TRUE(readPlot(path_).wellFormed);
    if (std::string(offset) != "-300.") continue;
    expectPointsOnLines(readPlot(path_), frame);
    // The arc runs on CL from 175 to 225: both its ends lie 300 from the
    // point G1 shrank it to, the joint of G1's clothoid and straight.
    const int32_t cl = qx::LINNO(qx::nameWords("CL   ")), g1 = qx::LINNO(qx::nameWords("G1   "));
    int32_t element = 0, flag = 0;
    double x[3], y[3], direction = 0;
    qx::LENXY(cl, element, 175.0, x[0], y[0], direction, flag);
    element = 0;
    qx::LENXY(cl, element, 225.0, x[1], y[1], direction, flag);
    const qx::ElementTable& et = qx::areas().kernel.elements;
    int32_t shrunk = 0;
    for (int32_t e = 1; e <= qx::areas().kernel.lines.elementCount(g1); ++e)
      if (et.code(e, g1) / 10 == 2) shrunk = e;
    ASSERT_NE(shrunk, 0);
    EXPECT_EQ(et.length(shrunk, g1), 0.0);
    x[2] = et.startX(shrunk, g1);
    y[2] = et.startY(shrunk, g1);
    EXPECT_NEAR(std::hypot(x[0] - x[2], y[0] - y[2]), 300.0, 1e-6);
    EXPECT_NEAR(std::hypot(x[1] - x[2], y[1] - y[2]), 300.0, 1e-6);
  }
}

TEST_F(PlanPlot, CrossesOverTheirHalfLength) {
  const std::string cross =
      "CSET C1      21               MAIN\r\n"
      "CSET1                100.           -10.           100.            10.\r\n";
  for (const double halfLength : {10.0, 25.0}) {
    SCOPED_TRACE(halfLength);
    loadRoad(cross, halfLength == 25.0 ? "%ATOTCULCL25.\r\n" : "");
    Frame frame;
    Extent extent;
    ASSERT_EQ(plot(3, frame, extent), 0);
    const PlotFile file = readPlot(path_);
    ASSERT_TRUE(file.wellFormed);
    const PlotBlock& c = file.blocks.back();
    ASSERT_EQ(c.kind, 2);
    const std::size_t header = file.lines.size() - 4;
    EXPECT_EQ(file.lines[header], "    2,\"C1   \",    2,    1");
    EXPECT_EQ(file.lines[header + 1], "    2,     1.57079633,     1.57079633,");
    ASSERT_EQ(c.partList.at(0).points.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      const double sign = k == 0 ? -1.0 : 1.0;
      EXPECT_NEAR(c.partList[0].points[k].x, 100.0, 1e-4);
      EXPECT_NEAR(c.partList[0].points[k].y, sign * halfLength, 1e-4);
      EXPECT_NEAR(c.partList[0].points[k].length, sign * halfLength, 1e-4);
      EXPECT_EQ(c.partList[0].points[k].code, 0);
    }
  }
}

TEST_F(PlanPlot, PointQueriesInTheFrame) {
  loadRoad();
  Frame frame;
  Extent extent;
  ASSERT_EQ(plot(3, frame, extent), 0);
  double x = 0, y = 0, direction = 0, length = 200.0;
  ASSERT_EQ(POINTLLIP("MAIN ", &length, &x, &y, &direction), 0);
  EXPECT_NEAR(x, 199.529345090, 1e-6);
  EXPECT_NEAR(y, 7.267717373, 1e-6);
  EXPECT_NEAR(direction, 0.208333333, 1e-8);

  double x1 = 200, y1 = -50, x2 = 200, y2 = 50;
  ASSERT_EQ(POINT2LIP("MAIN ", &x1, &y1, &x2, &y2, &x, &y, &direction, &length), 0);
  EXPECT_NEAR(x, 200.0, 1e-6);
  EXPECT_NEAR(y, 7.367608491, 1e-6);
  EXPECT_NEAR(length, 200.481138577, 1e-6);
  EXPECT_NEAR(direction, 0.209937129, 1e-8);
  EXPECT_EQ(POINT2LIP("NONE ", &x1, &y1, &x1, &y1, &x, &y, &direction, &length), -1);
  EXPECT_EQ(POINT2LIP("NONE ", &x1, &y1, &x2, &y2, &x, &y, &direction, &length), -2);

  int32_t count = 3, corners = 4, selector = 0;
  const int32_t kinds[3] = {1, 2, 7};
  const double xs[4] = {0, 100, 100, 0}, ys[4] = {-100, -100, 100, 100};
  double ox[3] = {-1, -1, -1}, oy[3] = {-1, -1, -1}, od[3] = {}, ol[3] = {};
  int32_t status[3] = {9, 9, 9};
  ASSERT_EQ(POINT3LIP(&count, "MAIN NONE MAIN ", kinds, &corners, xs, ys, &selector, ox, oy, od, ol, status), 0);
  EXPECT_EQ(status[0], 0);
  EXPECT_NEAR(ox[0], 100.0, 1e-6);
  EXPECT_NEAR(oy[0], 0.0, 1e-6);
  EXPECT_NEAR(ol[0], 100.0, 1e-6);
  EXPECT_EQ(status[1], -1);
  EXPECT_EQ(status[2], -3);
  EXPECT_EQ(ox[2], -1.0);  // untouched
  selector = 2;  // crosses only
  ASSERT_EQ(POINT3LIP(&count, "MAIN NONE MAIN ", kinds, &corners, xs, ys, &selector, ox, oy, od, ol, status), 0);
  EXPECT_EQ(status[0], -3);
}

TEST_F(PlanPlot, UnwritableFileFailsAndKeepsTheFrame) {
  loadRoad();
  Frame frame{1, 2, 3, 4};
  Extent extent{5, 6, 7, 8};
  const std::string folderPath = std::string(std::getenv("TMPDIR")) + "/no such folder/plan.lip";  // never made
  const int32_t switches = 0;
  double twip = 1.0;
  EXPECT_EQ(WRITEFILELIP(folderPath.c_str(), &frame.sign, &frame.x0, &frame.y0, &frame.angle, &extent.xmin,
                         &extent.ymin, &extent.xmax, &extent.ymax, &twip, const_cast<int32_t*>(&switches)),
            -1);
  EXPECT_EQ(frame.x0, 2.0);
  EXPECT_EQ(extent.xmax, 7.0);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "ファイルが開けません。");
  EXPECT_EQ(qx::areas().engine.switches.planPlot, 0);
}

// The blocks of the lines are kept from one plot to the next while nothing
// they are made from changes: after each change the file is the one written
// with nothing kept, and differs from the one before.
TEST_F(PlanPlot, AChangeShowsInTheNextPlot) {
  const std::string side =
      "LINI SIDE 0.             50.            0.\r\n"
      "LINI1                                                                  200.\r\n";
  const std::string cross =
      "CSET C1      21               MAIN\r\n"
      "CSET1                100.           -10.           100.            10.\r\n";
  struct Request {
    std::string cards;
    int32_t switches = 1 | 0x20;
    double twip = 0.17639, x0 = 0.0;
    bool stopAtCross = false;  // MAIN drawn from C1 on
  };
  struct Change {
    const char* what;
    Request before, after;
  };
  const Change changes[] = {
      {"an element of a line", {side}, {side + "LINI1                                                                   50.\r\n"}},
      {"the pitch", {side}, {side, 1 | 0x20, 0.01}},
      {"the frame", {side}, {side, 1 | 0x20, 0.17639, 10.0}},
      {"the station marks", {side, 1}, {side}},
      {"a station line", {side}, {side + "STAL SIDE     0    0       20.  100    0\r\n"}},
      {"a cross", {side, 1 | 0x30}, {side + cross, 1 | 0x30}},
      {"the drawn range", {side + cross}, {side + cross, 1 | 0x20, 0.17639, 0.0, true}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    auto write = [&](const Request& r) {
      loadRoad(r.cards);
      if (r.stopAtCross) {
        int32_t count = 1, kind = 0, zero = 0, style = 1, group = 1, lineMode = 1, crossMode = 1, all = 0;
        double far = 1e30;
        EXPECT_EQ(PUTDXFINFO250(&count, "MAIN ", &kind, "C1   ", "     ", &zero, &zero, &style, &far, &far, &group,
                                &zero),
                  0);
        EXPECT_EQ(PUTLINEDRAWMODE(&lineMode, &crossMode), 0);
        EXPECT_EQ(CALCLINECATEGORY(&all), 0);
      }
      Frame frame{1, r.x0, 0.0, 0.0};
      Extent extent;
      EXPECT_EQ(plot(r.switches, frame, extent, r.twip), 0);
      return qxtest::fileBytes(path_);
    };
    const std::string before = write(change.before);
    const std::string kept = write(change.after);
    qx::textCaches().planPlotLines.clear();
    const std::string fresh = write(change.after);
    EXPECT_EQ(kept, fresh);
    EXPECT_NE(kept, before);
    ASSERT_TRUE(readPlot(path_).wellFormed);
  }
}

}  // namespace
