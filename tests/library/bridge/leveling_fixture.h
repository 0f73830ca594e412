#pragma once
// The straight road of the leveling-concrete tests: CL along X with a +2 %
// / -1.5 % profile (vertical curve of 200 m around 467.5 m), the lines LL
// +3.5, G1 +1.75, G2 -1.75, RR -3.5 falling 2 % from CL, the crosses P20 to
// P28 square to CL at 400 to 560 m; output range LL G1 CL G2 RR x P20 .. P28.
//
// Road height of CL at x on the vertical curve (s = x - 367.5):
//   47.35 + 0.02 s - 0.0000875 s^2;  a line at offset y lies 0.02 |y| lower.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "qx420.h"
#include "base/cp932.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/text_lines.h"

namespace qxtest {

inline double roadHeight(double x, double offset) {
  const double s = x - 367.5;
  return 47.35 + 0.02 * s - 0.0000875 * s * s - 0.02 * std::abs(offset);
}

inline constexpr std::array<double, 5> kCrossX = {400.0, 440.0, 480.0, 520.0, 560.0};
inline constexpr std::array<double, 5> kLineY = {3.5, 1.75, 0.0, -1.75, -3.5};  // LL G1 CL G2 RR

// The 21 fields of the leveling-concrete exports.
struct PlaneRecord {
  char axisLines[10], axisCrosses[10];
  int32_t rangeCount = 1;
  char rangeLines[50], rangeCrosses[50];
  double pavement[5] = {}, minimum[5] = {};
  int32_t conditionCount = 0;
  int32_t kinds[3] = {};
  char names[4][15];
  double values1[3] = {}, values2[3] = {};
  int32_t switches[6] = {1, 0, 0, 0, 1, 1};
  int32_t camberSwitch = 0, camberFormula = 0, camberCount = 0;
  char camberCrosses[15];
  double camberValues[3] = {};

  PlaneRecord() {
    for (char* p : {axisLines, axisCrosses}) std::memset(p, ' ', 10);
    std::memset(rangeLines, ' ', 50);
    std::memset(rangeCrosses, ' ', 50);
    std::memset(names, ' ', sizeof names);
    std::memset(camberCrosses, ' ', 15);
  }
  static void set(char* slots, int k, const char* name) {
    std::memset(slots + 5 * k, ' ', 5);
    std::memcpy(slots + 5 * k, name, std::strlen(name));
  }
  static std::string at(const char* slots, int k) { return std::string(slots + 5 * k, 5); }

  // Axis (CL, P20) -> (CL, P28); range 1 LL-RR, P20-P28, pavement 0.08, minimum 0.05.
  static PlaneRecord road() {
    PlaneRecord r;
    set(r.axisLines, 0, "CL");
    set(r.axisLines, 1, "CL");
    set(r.axisCrosses, 0, "P20");
    set(r.axisCrosses, 1, "P28");
    set(r.rangeLines, 0, "LL");
    set(r.rangeLines, 1, "RR");
    set(r.rangeCrosses, 0, "P20");
    set(r.rangeCrosses, 1, "P28");
    r.pavement[0] = 0.08;
    r.minimum[0] = 0.05;
    return r;
  }
  // Condition k (from 0) with names 1 to 4 and its two values.
  void condition(int k, int32_t kind, std::initializer_list<const char*> conditionNames, double thickness,
                 double gradient) {
    kinds[k] = kind;
    int n = 0;
    for (const char* name : conditionNames) set(names[n++], k, name);
    values1[k] = thickness;
    values2[k] = gradient;
    conditionCount = std::max(conditionCount, k + 1);
  }
  void camber(int32_t formula, int32_t count, std::initializer_list<std::pair<const char*, double>> pairs) {
    camberFormula = formula;
    camberCount = count;
    int n = 0;
    for (const auto& [name, value] : pairs) {
      set(camberCrosses, n, name);
      camberValues[n++] = value;
    }
  }

  int32_t put() const {
    return PUTPLANE(axisLines, axisCrosses, &rangeCount, rangeLines, rangeCrosses, pavement, minimum,
                    &conditionCount, kinds, names[0], names[1], names[2], names[3], values1, values2, switches,
                    &camberSwitch, &camberFormula, &camberCount, camberCrosses, camberValues);
  }
  int32_t get() {
    return GETPLANE(axisLines, axisCrosses, &rangeCount, rangeLines, rangeCrosses, pavement, minimum,
                    &conditionCount, kinds, names[0], names[1], names[2], names[3], values1, values2, switches,
                    &camberSwitch, &camberFormula, &camberCount, camberCrosses, camberValues);
  }
};

// What CALCPLANE gives, tables of maxln rows per cross.
struct PlaneResult {
  double gradients[2] = {};
  int32_t lines = 0, crosses = 0;
  std::vector<char> lineNames, crossNames;
  std::array<std::vector<int32_t>, 6> tables;
  int32_t maxln = 0;

  enum Table { kProvisionalThickness, kCamberCorrection, kThickness, kRoadHeight, kProvisionalSurface, kSurface };

  explicit PlaneResult(int32_t rows, int32_t columns) : maxln(rows) {
    lineNames.assign(std::size_t(5 * rows), '#');
    crossNames.assign(std::size_t(5 * columns), '#');
    for (auto& t : tables) t.assign(std::size_t(rows * columns), -7);
  }
  int32_t calc() {
    return CALCPLANE(gradients, &lines, &crosses, lineNames.data(), crossNames.data(), tables[0].data(),
                     tables[1].data(), tables[2].data(), tables[3].data(), tables[4].data(), tables[5].data());
  }
  // Entry of line i and cross j (from 1).
  int32_t at(Table t, int i, int j) const { return tables[t][std::size_t((j - 1) * maxln + i - 1)]; }
  std::vector<int32_t> row(Table t, int i) const {
    std::vector<int32_t> values;
    for (int j = 1; j <= crosses; ++j) values.push_back(at(t, i, j));
    return values;
  }
};

class LevelingRoad : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/leveling_road.qxa").c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& box : boxes_.shown()) t.push_back(box.utf8());
    return t;
  }
  // The limits the store was started with.
  static int32_t maxln() { return qx::areas().limits.maxln; }
  static int32_t maxcr() { return qx::areas().limits.maxcr; }
};

}  // namespace qxtest

namespace qxtest {

// A result list as WRITEFILELIST copies it (list `kind` alone), as UTF-8
// lines with trailing blanks cut.
inline std::vector<std::string> resultList(int32_t kind, int32_t rows = 0) {
  const std::string file = testing::TempDir() + "/leveling_list_" + std::to_string(getpid()) + ".txt";
  EXPECT_EQ(WRITEFILELIST(file.c_str(), &rows, &kind), 0);
  std::vector<std::string> lines;
  for (std::string line : textLines(fileBytes(file))) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(qx::utf8FromCp932(line));
  }
  return lines;
}

// The leveling-concrete list (list 8).
inline std::vector<std::string> levelingList(int32_t rows = 0) { return resultList(8, rows); }

// The lines of a result list before its first page: the notes of the
// calculation on the points it could not place.
inline std::vector<std::string> listOpening(const std::vector<std::string>& list) {
  std::vector<std::string> opening;
  for (const std::string& line : list) {
    if (!line.empty() && line[0] == '1') break;
    opening.push_back(line);
  }
  return opening;
}

// The leveling list holds no crossing note of its own: the notes before its
// first page are those of the points of the calculation, the ones the
// crossing-point list of the same data opens with (list 3 of the same
// calculation), and none stands between its rows.
inline void expectNoCrossingNoteOfItsOwn() {
  const std::vector<std::string> leveling = levelingList(), crossings = resultList(3);
  const std::vector<std::string> opening = listOpening(leveling);
  EXPECT_EQ(opening, listOpening(crossings));
  ASSERT_LT(opening.size(), leveling.size());
  for (std::size_t n = opening.size(); n < leveling.size(); ++n) {
    EXPECT_EQ(leveling[n].find("交点がありません"), std::string::npos) << leveling[n];
    EXPECT_EQ(leveling[n].find("要素延長上"), std::string::npos) << leveling[n];
  }
}

// The fields of one item's row of a print line in the leveling list, one
// per column (the crosses of the page and its mean): 9 characters each,
// blanks where the list gives no value; empty when the row is not there.
inline std::vector<std::string> listFields(const std::vector<std::string>& list, const std::string& line,
                                           const std::string& item, int columns) {
  // Rows: " ", 2 blanks, the line name (5), 4 blanks on the line's first row
  // and 12 blanks on the others, then the item name in 12 bytes of CP932.
  const std::string head = "   " + line + std::string(5 - line.size(), ' ') + "    ";
  for (std::size_t n = 0; n < list.size(); ++n) {
    if (list[n].compare(0, head.size(), head) != 0) continue;
    for (std::size_t r = n; r < list.size() && !list[r].empty(); ++r) {
      if (list[r].compare(12, item.size(), item) != 0) continue;
      const std::size_t values = 12 + item.size() + (12 - qx::cp932(item).size());
      const std::string row = list[r] + std::string(values + 10 * std::size_t(columns), ' ');
      std::vector<std::string> fields;
      for (int c = 0; c < columns; ++c) fields.push_back(row.substr(values + 10 * std::size_t(c), 9));
      return fields;
    }
  }
  return {};
}

// The first line of the list that starts with `head` (after its blanks), "" when none.
inline std::string listLine(const std::vector<std::string>& lines, const std::string& head) {
  for (const std::string& l : lines) {
    const std::size_t from = l.find_first_not_of(" 01+");
    if (from != std::string::npos && l.compare(from, head.size(), head) == 0) return l;
  }
  return "";
}

// The judgement range and its area, volume and mean thickness in the list.
struct RangeFigures {
  double area = 0.0, volume = 0.0;
  std::string mean;
};
inline std::vector<RangeFigures> rangeFigures(const std::vector<std::string>& list) {
  std::vector<RangeFigures> figures;
  for (const std::string& line : list) {
    const std::size_t area = line.find("面積"), volume = line.find("体積"), mean = line.find("平均厚");
    if (line.find("判断範囲") == std::string::npos || mean == std::string::npos) continue;
    figures.push_back({std::atof(line.c_str() + area + std::strlen("面積")),
                       std::atof(line.c_str() + volume + std::strlen("体積")),
                       line.substr(mean + std::strlen("平均厚"))});
  }
  return figures;
}

// No value of the list overflows its field. The crossing notes before the
// list, which name the crosses they cannot place with asterisks, are not
// values.
inline void expectNoFieldOfAsterisks(const std::vector<std::string>& list) {
  for (const std::string& line : list)
    if (line.find("*** 注意 ***") == std::string::npos && line.find("*** エラー ***") == std::string::npos)
      EXPECT_EQ(line.find("*****"), std::string::npos) << line;
}

// A fixture's bytes.
inline std::string fixtureText(const std::string& name) {
  std::ifstream in(std::string(QX_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every `from` in `text` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  EXPECT_NE(text.find(from), std::string::npos) << from;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

inline std::string writtenFile(const std::string& text, const std::string& name) {
  const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// leveling_short_line.qxa with G5 straight to 1200 m, like the other lines.
inline std::string wholeG5() {
  return writtenFile(replaced(fixtureText("leveling_short_line.qxa"),
                              "LINI1                                   0.0       0.0       0.0       530.\r\n"
                              "LINI1                                          10.       10.       0.0 20.943951\r\n",
                              "LINI1                                   0.0       0.0       0.0       1200.\r\n"),
                     "leveling_whole_g5.qxa");
}

}  // namespace qxtest
