// The IP-fitting list ("ＩＰ摺付計算"). The card pass leaves per point of an
// IP-method line (start, every IP, end) a record pair on the IP element
// stream: a header (line, row, entry count n) and a body with the point as
// entered, each entry's own IP, direction, intersection angle, radius and
// distance to the next point, the family codes and transition parameters
// (index 0 to n) and the range of elements the point's curves produced.
#include "output/ip_fitting_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_tables.h"
#include "geometry/result_listing.h"
#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_points.h"
#include "geometry/plane.h"
#include "geometry/station.h"
#include "geometry/table_names.h"
#include "output/station_list_text.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// A stream that still holds pairs after this many is not one the card pass
// wrote for a data set within the limits.
constexpr int32_t kMostRecordPairs = 100000;
// Curve entries of one point (a composite curve has up to four circles).
constexpr int32_t kMostEntries = 4;
// Stored as the line count before the first point, so that the test in IPHDR passes and the table
// opens with a page top.
constexpr int32_t kNewPage = 99999;
constexpr int32_t kHeaderLines = 7;
// The parameters of a symmetric curve agree within this.
constexpr double kSymmetricParameters = 1e-6;
// Below this |cos τ| the normal N = Y / cos τ is given as 1e30.
constexpr double kFlatCosine = 1e-10;
constexpr double kNoNormal = 1e30;
// Station display mode of the fitting pages: six decimals.
constexpr int32_t kFittingStationMode = 6;

// One point of the stream. Index j of the eight-byte value arrays is circle j; code and parameter
// have one entry more, because parameter[0] leads into the first circle, parameter[n] leaves the
// last one and those between join neighbouring circles.
struct IpPoint {
  int32_t n = 0;
  std::array<double, kMostEntries> enteredX{}, enteredY{}, ipX{}, ipY{}, direction{}, angle{}, radius{}, distance{};
  std::array<int32_t, kMostEntries + 1> code{};
  std::array<double, kMostEntries + 1> parameter{};
  std::array<std::array<char, 8>, kMostEntries> name{};
  int32_t firstElement = 0, lastElement = 0;
  std::string nameText(int32_t j) const { return std::string(name[std::size_t(j)].data(), 5); }
};

// The labels that CONT option 11 chooses: slots 1 to 12 of the fitting page.
struct LabelSet {
  // Slot 12 is only the front of a label: quantities() adds the circle number and "=", which gives
  // " Lc1=" or "CCL1=".
  const char *circleStart, *circleEnd, *slot3, *slot4, *slot5, *slot6, *slot7, *slot8, *slot9, *slot10, *slot11,
      *slot12;
};
constexpr LabelSet kFirstLabels{"BC      ", "EC      ", "Lc =", "Nc =", "Tc =", "Tc1=", "Tc2=",
                                "L  =",     "τ =",      "XM =", "ΔR=",  " Lc"};
constexpr LabelSet kSecondLabels{"BCC     ", "ECC     ", "CCL=", "SL =", "TL =", "TL1=", "TL2=",
                                 "TL =",     "θ =",      "XA =", "f  =", "CCL"};

std::string f13(double v) { return realText(v, 13, 6); }
std::string f16(double v) { return realText(v, 16, 6); }
std::string f17(double v) { return realText(v, 17, 6); }

void put(const std::string& record) { listRecord(record, 0); }

// Codes 200 to 299 are the cubic family and 300 to 399 the sine family. Their blocks print no A
// line.
bool cubicOrSine(int32_t familyCode) { return familyCode >= 200 && familyCode < 400; }

const char* familyText(int32_t familyCode) {
  if (familyCode >= 200 && familyCode < 300) return "３次　　　";
  if (familyCode >= 300 && familyCode < 400) return "正弦逓減　";
  return "クロソイド";
}

const char* familyTitle(int32_t familyCode) {
  if (familyCode >= 200 && familyCode < 300) return "３次曲線諸量";
  if (familyCode >= 300 && familyCode < 400) return "正弦逓減曲線諸量";
  return "クロソイド諸量";
}

// ---- the stream -------------------------------------------------------------

// One record pair; false at the end of the stream (or a header that no card
// pass writes).
bool readPair(int32_t& line, IpPoint& p) {
  std::array<int32_t, 3> header{};
  if (IWB_READ(kIpElementUnit, {{4, header.data(), 1, 3}}) != 0) return false;
  const int32_t n = header[2];
  // n sizes the reads below, so it is checked before the body is read. With n at most 4, the n + 1
  // codes and parameters still fit their arrays of five.
  if (n < 1 || n > kMostEntries) return false;
  line = header[0];
  p.n = n;
  return IWB_READ(kIpElementUnit, {{8, p.enteredX.data(), 1, n},
                                   {8, p.enteredY.data(), 1, n},
                                   {8, p.ipX.data(), 1, n},
                                   {8, p.ipY.data(), 1, n},
                                   {8, p.direction.data(), 1, n},
                                   {8, p.angle.data(), 1, n},
                                   {8, p.radius.data(), 1, n},
                                   {8, p.distance.data(), 1, n},
                                   {4, p.code.data(), 1, n + 1},
                                   {8, p.parameter.data(), 1, n + 1},
                                   {8, p.name.data(), 1, n},
                                   {4, &p.firstElement, 1, 1},
                                   {4, &p.lastElement, 1, 1}}) == 0;
}

// ---- the IP table -------------------------------------------------------------

void pageTop(const std::string& lineLine) {
  put("1" + std::string(18, '-'));
  put(blanks(4) + cp932("ＩＰ摺付計算"));
  put(" " + std::string(18, '-'));
  put(blanks(35) + listTitle());
  put(lineLine);
  put("");
}

std::string lineLine(int32_t line) { return blanks(6) + cp932("ライン ") + blockLineNameText(line); }

void IPHDR(int32_t line) {
  // With 60 rows per page, a line count of 55 continues the page and 56 starts a new one.
  if (listLineCount() <= writerSettings().rowsPerPage - 5) return;
  pageTop(lineLine(line));
  put(" " + blanks(5) + cp932(" 点名      Ｘ座標          Ｙ座標           交角") +
      cp932("        種類     パラメータ１      半径    パラメータ２     ") + cp932(" 距離         方向角"));
  put("");
  listLineCount() = kHeaderLines;
}

// Each entry takes a row of its own values and, except at the last point, a second row with the
// distance and direction to the next point.
void tableRows(const IpPoint& p, bool endPoint, bool last) {
  for (int32_t j = 0; j < p.n; ++j) {
    std::string row = " " + blanks(5) + p.nameText(j) + f16(p.enteredX[std::size_t(j)]) + f16(p.enteredY[std::size_t(j)]);
    const double R = p.radius[std::size_t(j)];
    const std::string angle = angleText3(p.angle[std::size_t(j)]) + blanks(2);
    if (j > 0) {
      // The parameter before this circle already ends the row above, so its column stays blank
      // here and only parameter j + 1 follows the radius.
      row += angle + cp932("（複合）　") + blanks(13) + f13(R) + f13(p.parameter[std::size_t(j + 1)]);
    } else if (endPoint) {
      // The start and the end point: name and coordinates alone.
    } else if (R == 0.0) {
      // Radius 0 means no curve at this IP; write() uses the same mark to stop after the
      // coordinate table.
      row += angle + cp932("　　　　　");
    } else if (p.parameter[0] == 0.0 && p.parameter[1] == 0.0) {
      // Both parameters 0 mean a circle without transitions, so the two parameter columns stay
      // empty.
      row += angle + cp932("単円　　　") + blanks(13) + f13(R);
    } else {
      row += angle + cp932(familyText(p.code[0])) + f13(p.parameter[0]) + f13(R) + f13(p.parameter[1]);
    }
    put(row);
    // The blanks skip the indent (5), the name (5), two 16-byte coordinates, 27 bytes of angle and
    // curve kind and three 13-byte values, which puts distance and direction under the last two
    // headings.
    if (!last)
      put(" " + blanks(5 + 5 + 32 + 15 + 12 + 39) + f13(p.distance[std::size_t(j)]) +
          angleText3(p.direction[std::size_t(j)]));
  }
}

// ---- the fitting page -----------------------------------------------------------

struct FittingPage {
  // Elements and curve data are taken from line, while station texts are made on stationLine. The
  // point, the lengths and the labels are borrowed by reference, so they must outlive the page.
  int32_t line = 0, stationLine = 0;
  const IpPoint& p;
  const std::vector<double>& cumulative;  // entry e: length of elements 1 to e
  const LabelSet& s;
  bool secondSet = false;

  const ElementTable& t() const { return kernelTables().elements; }

  void header() const {
    std::string names = blanks(10) + cp932("点名 ");
    for (int32_t j = 0; j < p.n; ++j) names += (j > 0 ? blanks(3) : std::string()) + p.nameText(j);
    pageTop(lineLine(line) + names);
  }

  void coordinateTable() const {
    // With several circles each entry has its own IP, so the coordinates as entered are shown in
    // two extra columns.
    const bool composite = p.n > 1;
    std::string heading = "0" + blanks(5) + blanks(34) + cp932("Ｘ座標") + blanks(11) + cp932("Ｙ座標") + blanks(10) +
                          cp932("交角");
    if (composite) heading += blanks(4) + cp932("入力したＸ座標") + blanks(3) + cp932("入力したＹ座標");
    put(heading);
    for (int32_t j = 0; j < p.n; ++j) {
      const std::size_t e = std::size_t(j);
      std::string row = " " + blanks(5) + blanks(2) + fixcol::padText(j == 0 ? cp932("ＩＰ座標") : "", 8) +
                        blanks(15) + f17(p.ipX[e]) + f17(p.ipY[e]) + angleText3(p.angle[e]);
      if (composite) row += f17(p.enteredX[e]) + f17(p.enteredY[e]);
      put(row);
    }
  }

  // length is measured from the start of the line; STATXT turns it into the station text.
  std::string mainPointRow(const std::string& label, double length, double x, double y, double angle) const {
    std::string station;
    STATXT(stationLine, length, station);
    return " " + blanks(5) + blanks(2) + fixcol::padText(label, 8) + fixcol::padText(station, 15) + f17(x) + f17(y) +
           angleText3(angle);
  }

  void mainPoints() const {
    put("0" + blanks(5) + cp932("　　　　") + blanks(6) + stationHeading() + blanks(12) + cp932("Ｘ座標") + blanks(11) +
        cp932("Ｙ座標") + blanks(8) + cp932("方向角") + blanks(4) + cp932("円中心のＸ座標") + blanks(3) +
        cp932("円中心のＹ座標"));
    const int32_t count = kernelTables().lines.elementCount(line);
    // The range is cut to 1 to count because e - 1 and e index cumulative, which holds entries 0
    // to count.
    for (int32_t e = std::max(p.firstElement, 1); e <= std::min(p.lastElement, count); ++e) {
      // Dropping the last digit leaves the element kind: code 20 gives 2, the circle.
      const int32_t g = t().code(e, line) / 10;
      const double start = cumulative[std::size_t(e - 1)], end = cumulative[std::size_t(e)];
      const double xb = t().startX(e, line), yb = t().startY(e, line), taub = t().startAngle(e, line);
      const double xe = t().endX(e, line), ye = t().endY(e, line), taue = t().endAngle(e, line);
      if (g == 2) {
        put(mainPointRow(s.circleStart, start, xb, yb, taub));
        // The middle of the arc is found by length: a circle from 100 to 140 is evaluated at 120.
        const double middle = (start + end) / 2.0;
        double x = 0, y = 0, angle = 0, cx = 0, cy = 0, distance = 0;
        int32_t element = 0, flag = 0;
        LENXY(line, element, middle, x, y, angle, flag);
        // The centre is where the normals at the two ends of the arc meet, each being the tangent
        // direction plus a quarter turn. When CROSPA finds no crossing, both coordinates become
        // NaN instead of keeping a misleading value.
        if (CROSPA(xb, yb, taub + geo::kPi / 2.0, xe, ye, taue + geo::kPi / 2.0, cx, cy, distance) != 0)
          cx = cy = std::numeric_limits<double>::quiet_NaN();
        put(mainPointRow(cp932("円弧中点"), middle, x, y, angle) + f17(cx) + f17(cy));
        put(mainPointRow(s.circleEnd, end, xe, ye, taue));
      } else if ((g % 10 == 3 || g % 10 == 5) && g < 40 && t().radiusStart(e, line) == 0.0) {
        // A start radius of 0 marks the straight end of the transition, so a transition that
        // begins on a circle gets no row here. The last digit of g counts, so 3, 13, 23 and 33 all
        // pass.
        put(mainPointRow("BTC", start, xb, yb, taub));
      } else if ((g % 10 == 4 || g % 10 == 6) && g < 40 && t().radiusEnd(e, line) == 0.0) {
        // The mirror case: the transition runs out into a straight, so its end is the point to
        // list.
        put(mainPointRow("ETC", end, xe, ye, taue));
      }
    }
  }

  // ---- the quantity blocks ----

  static std::string item(const char* label, double value) { return blanks(5) + cp932(label) + f17(value); }

  static void quantityLine(const char* name, std::initializer_list<std::pair<const char*, double>> values) {
    std::string row = " " + blanks(10) + cp932(name) + " ";
    for (const auto& [label, value] : values) row += item(label, value);
    put(row);
  }

  static void valueLine(std::initializer_list<std::pair<const char*, double>> values) {
    std::string row = " " + blanks(5);
    for (const auto& [label, value] : values) row += item(label, value);
    put(row);
  }

  static void titleLine(const char* title) { put("0" + blanks(5) + cp932(title)); }

  void transitionBlock(double A, double R, const TransitionQuantities& q) const {
    std::string row = " " + blanks(5);
    // The cubic and sine families are given without an A value.
    if (!cubicOrSine(p.code[0])) row += item("A  =", A);
    put(row + item("R  =", R) + item(s.slot8, q.L));
    put(" " + blanks(5) + blanks(5) + cp932(s.slot9) + blanks(2) + angleText3(q.tau));
    valueLine({{"X  =", q.X}, {"Y  =", q.Y}, {s.slot10, q.XM}, {s.slot11, q.dR}});
    // The second label set stops here. Its slot 8 already prints "TL =" for the length L, so the
    // TL row below would use that label twice.
    if (!secondSet) {
      valueLine({{"N  =", q.N}, {"Tk =", q.Tk}, {"U  =", q.U}, {"TL =", q.TL}});
      valueLine({{"V  =", q.V}, {"T  =", q.T}});
    }
  }

  // One circle has three layouts: no transitions, equal transitions and unequal ones. The first
  // two return early; the unequal layout and the composite one go on to the separate entry and
  // exit blocks at the end.
  void quantities() const {
    const int32_t n = p.n;
    const std::size_t last = std::size_t(n - 1);
    const TransitionQuantities entry = CLTQTY(p.code[0], p.radius[0], p.parameter[0]);
    // The exit transition leaves the last circle, so it pairs the last radius with parameter n;
    // for a single circle that is parameter[1].
    const TransitionQuantities exit = CLTQTY(p.code[0], p.radius[last], p.parameter[std::size_t(n)]);
    const double A0 = p.parameter[0], A1 = p.parameter[1];
    if (n == 1) {
      const IpTangents tangents = IPTANG(p.code[1], p.angle[0], p.radius[0], A0, A1);
      // Without transitions there is nothing for a transition block to show, so the page ends
      // after the four basic quantities.
      if (A0 == 0.0 && A1 == 0.0) {
        put("");
        titleLine("摺付諸量");
        quantityLine("半径　　　", {{"R  =", p.radius[0]}});
        quantityLine("法線長　　", {{s.slot4, tangents.E}});
        quantityLine("曲線長　　", {{"CL =", tangents.CL}});
        quantityLine("接線長　　", {{s.slot5, tangents.T1}});
        return;
      }
      // Equal parameters give equal shifts, so q in IPTANG is 0 and T1 equals T2: one tangent
      // length, one W and one transition block describe both sides. A1 = 100.0000005 still counts
      // as equal to A0 = 100.
      if (A0 != 0.0 && std::abs(A1 - A0) <= kSymmetricParameters) {
        put("");
        titleLine("摺付諸量");
        quantityLine("法線長　　", {{s.slot4, tangents.E}});
        quantityLine("曲線長　　", {{"CL =", tangents.CL}});
        quantityLine("円曲線長　", {{s.slot3, tangents.Lc}});
        quantityLine("接線長　　", {{s.slot5, tangents.T1}, {"W  =", tangents.W1}});
        put("");
        titleLine(familyTitle(p.code[0]));
        transitionBlock(A0, p.radius[0], entry);
        return;
      }
      put("");
      titleLine("摺付諸量");
      quantityLine("法線長　　", {{s.slot4, tangents.E}});
      quantityLine("曲線長　　", {{"CL =", tangents.CL}});
      quantityLine("円曲線長　", {{s.slot3, tangents.Lc}});
      // Unequal transitions give the two legs different lengths, so both tangents and both W
      // values are printed.
      quantityLine("接線長　　",
                   {{s.slot6, tangents.T1}, {s.slot7, tangents.T2}, {"W1 =", tangents.W1}, {"W2 =", tangents.W2}});
    } else {
      put("");
      titleLine("摺付諸量");
      // IPTANG handles a single circle, so composite lengths are summed from the line's own
      // elements.
      quantityLine("曲線長　　", {{"CL =", compositeLength()}});
      const std::vector<double> circles = circleLengths();
      std::string row = " " + blanks(10) + cp932("円曲線長　") + " ";
      // A circle for which no element was found prints 0, so the row keeps n values.
      for (int32_t j = 1; j <= n; ++j)
        row += blanks(4) + cp932(s.slot12) + fixcol::formatInt(j, 1) + "=" +
               f17(std::size_t(j) <= circles.size() ? circles[std::size_t(j - 1)] : 0.0);
      put(row);
    }
    put("");
    titleLine(familyTitle(p.code[0]));
    // A parameter of 0 means the circle starts directly on the straight, and the entry block is
    // left out.
    if (A0 != 0.0) {
      titleLine("  起点側");
      transitionBlock(A0, p.radius[0], entry);
    }
    // Pass j describes the transition between circles j and j + 1: j = 1 joins radius[0] and
    // radius[1] with parameter[1] and code[1].
    for (int32_t j = 1; j < n; ++j) {
      const std::size_t k = std::size_t(j);
      const double R1 = p.radius[k - 1], R2 = p.radius[k];
      // The larger radius goes first whichever way the curve tightens: 300 followed by 500 is
      // passed as 500, 300.
      const double length = ELMLNW(p.code[k], std::max(R1, R2), std::min(R1, R2), p.parameter[k]);
      titleLine("  複合");
      valueLine({{cubicOrSine(p.code[0]) ? "X  =" : "A  =", p.parameter[k]}, {"R1 =", R1}, {"R2 =", R2},
                 {s.slot8, length}});
    }
    if (p.parameter[std::size_t(n)] != 0.0) {
      titleLine("  終点側");
      transitionBlock(p.parameter[std::size_t(n)], p.radius[last], exit);
    }
  }

  // The curve length of a composite point: its elements end to end.
  double compositeLength() const {
    double sum = 0.0;
    const int32_t count = kernelTables().lines.elementCount(line);
    for (int32_t e = std::max(p.firstElement, 1); e <= std::min(p.lastElement, count); ++e) sum += t().length(e, line);
    return sum;
  }

  // The lengths come in element order, so entry j - 1 belongs to circle j of the page.
  std::vector<double> circleLengths() const {
    std::vector<double> lengths;
    const int32_t count = kernelTables().lines.elementCount(line);
    for (int32_t e = std::max(p.firstElement, 1); e <= std::min(p.lastElement, count); ++e)
      if (t().code(e, line) == 20) lengths.push_back(t().length(e, line));
    return lengths;
  }

  void write() const {
    header();
    coordinateTable();
    // A point without a curve has no main points or quantities to show.
    if (p.radius[0] == 0.0) return;
    put("");
    mainPoints();
    quantities();
  }
};

void IPFIT(int32_t line, const IpPoint& p, const std::vector<double>& cumulative, int32_t stationLine) {
  const bool second = secondLabelSet();
  // Set before write(), because the station texts of the page are made there.
  const StationDisplayMode pageMode(kFittingStationMode);
  const FittingPage page{line, stationLine, p, cumulative, second ? kSecondLabels : kFirstLabels, second};
  page.write();
}

// Reads the line's points from the stream and writes the IP table; `listed`
// tells whether anything was written (the table, or the stream's error line).
std::vector<IpPoint> outip1(int32_t line, std::vector<double>& cumulative, bool& listed) {
  const int32_t count = kernelTables().lines.elementCount(line);
  // Entry 0 is 0 and entry e adds the length of element e: lengths 50, 30 and 20 give 0, 50, 80,
  // 100. A line without elements still gets entry 0.
  cumulative.assign(std::size_t(std::max(count, 0) + 1), 0.0);
  for (int32_t e = 1; e <= count; ++e)
    cumulative[std::size_t(e)] = cumulative[std::size_t(e - 1)] + kernelTables().elements.length(e, line);

  std::vector<IpPoint> points;
  const std::size_t room = std::size_t(std::max(sizeLimits().maxen, 0));
  IW_REWIND(kIpElementUnit);
  // Becomes true only when the points end properly, at the end of the stream or at the first pair
  // of another line. Too many points, or too many pairs, leave it false and lead to the error
  // line.
  bool stopped = false;
  for (int32_t pairs = 0; pairs < kMostRecordPairs; ++pairs) {
    IpPoint p;
    int32_t pairLine = 0;
    if (!readPair(pairLine, p)) {
      stopped = true;
      break;
    }
    // Pairs of other lines before this one are skipped; the points of a line must stand together,
    // since the first foreign pair after them ends the search.
    if (pairLine == line) {
      if (points.size() == room) break;  // more points than a line holds: not a stream of this data set
      points.push_back(p);
    } else if (!points.empty()) {
      stopped = true;
      break;
    }
  }
  if (!stopped) {
    put(" " + cp932("*********プログラムエラー in outip1()"));
    // The error line counts as output, so IPLIST returns true although the empty result gives no
    // fitting pages.
    listed = true;
    return {};
  }
  listed = !points.empty();

  listLineCount() = kNewPage;
  const std::size_t m = points.size();
  for (std::size_t k = 0; k < m; ++k) {
    // The page is checked once per point, so IPHDR does not put a page top between the rows of a
    // composite point.
    IPHDR(line);
    tableRows(points[k], k == 0 || k + 1 == m, k + 1 == m);
  }
  return points;
}

}  // namespace

// Quantities at the end of a transition from a straight to radius R. For a clothoid L = A² / R and
// tau = L / 2R: A = 100 and R = 200 give L = 50 and tau = 0.125. A radius of 0 leaves the clothoid
// quantities at 0.
TransitionQuantities CLTQTY(int32_t familyCode, double R, double A) {
  TransitionQuantities q;
  if (familyCode < 100) {
    if (R != 0.0) {
      q.L = A * A / R;
      CLTXY(q.L, A, q.X, q.Y);
      q.tau = q.L / (2.0 * R);
    }
  } else {
    // The other families have no such closed form here: the curve is evaluated at the end of its
    // parameter range, and tau is the direction of its derivative there. The 0.0 radius stands for
    // the straight side.
    q.L = ELMLNW(familyCode, 0.0, R, A);
    double start = 0.0, end = 0.0;
    TRNPRM(familyCode, 0.0, R, A, start, end);
    CurvePoint at;
    TRNEVL(familyCode, end, 0.0, R, A, at);
    q.X = at.x;
    q.Y = at.y;
    q.tau = std::atan2(at.dy, at.dx);
  }
  // The circle's centre lies at X - R sin(tau) along the start tangent and at height Y + R
  // cos(tau). XM is that first distance, and dR is how far the circle is moved off the tangent.
  q.XM = q.X - R * std::sin(q.tau);
  q.dR = q.Y + R * std::cos(q.tau) - R;
  // At tau = 0 these divisions have no value; Tk and U stay 0, and TL below then equals X.
  if (q.tau != 0.0) {
    q.Tk = q.Y / std::sin(q.tau);
    q.U = q.Y / std::tan(q.tau);
  }
  q.TL = q.X - q.U;
  q.N = std::abs(std::cos(q.tau)) <= kFlatCosine ? kNoNormal : q.Y / std::cos(q.tau);
  q.V = q.Y * std::tan(q.tau);
  q.T = q.X + q.V;
  return q;
}

IpTangents IPTANG(int32_t familyCode, double I, double R, double A1, double A2) {
  const TransitionQuantities entry = CLTQTY(familyCode, R, A1), exit = CLTQTY(familyCode, R, A2);
  const double t = std::tan(I / 2.0);
  // P is the tangent length of a circle of radius R plus the mean shift. With both shifts 0, R =
  // 100 and a right angle, P is 100.
  const double P = (R + (entry.dR + exit.dR) / 2.0) * t;
  // Without a turn the legs are parallel and no shift of the circle places
  // the transitions between them: the values that need q are not numbers.
  const double q = t != 0.0 ? (exit.dR - entry.dR) / (2.0 * t) : std::numeric_limits<double>::quiet_NaN();
  IpTangents r;
  // A larger shift at the exit lengthens the entry leg and shortens the exit leg: shifts 1 and 3
  // with t = 0.5 give q = 2, so W1 = P + 2 and W2 = P - 2.
  r.W1 = P + q;
  r.W2 = P - q;
  r.T1 = r.W1 + entry.XM;
  r.T2 = r.W2 + exit.XM;
  // The circle turns only what the transitions leave. I = 1 with tau = 0.125 on each side leaves
  // 0.75; at R = 200 that is Lc = 150, and two transitions of 50 make CL = 250.
  r.theta = I - entry.tau - exit.tau;
  r.Lc = R * r.theta;
  r.CL = r.Lc + entry.L + exit.L;
  // The root is the distance from the IP to the circle's centre, taken as the mean of the squares
  // over both legs, (R + dR)² + W². Subtracting R leaves the gap between IP and arc: 41.42 for the
  // right angle with P = R = 100.
  r.E = std::sqrt(R * R + R * (entry.dR + exit.dR) + (entry.dR * entry.dR + exit.dR * exit.dR) / 2.0 + P * P +
                  q * q) -
        R;
  return r;
}

bool IPLIST(int32_t line) {
  const int32_t stationLine = stationLineOf(line);
  std::vector<double> cumulative;
  bool listed = false;
  const std::vector<IpPoint> points = outip1(line, cumulative, listed);
  // The first and last points are the line's ends and get no page. Comparing k + 1 with the size
  // keeps an empty list from wrapping around below zero.
  for (std::size_t k = 1; k + 1 < points.size(); ++k) IPFIT(line, points[k], cumulative, stationLine);
  return listed;
}

}  // namespace qx
