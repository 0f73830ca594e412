// Roads that pass their bridge again a few metres beside it: a hairpin
// that comes back the other way, a loop that comes back the same way, and
// the same roads driven the other way round, so that the other pass comes
// first. Every number the bridge-length program gives (the crossing grid,
// the lines on CL, the seat fronts, the corners, the footing edges, the
// lines it creates, the result sheet, the listing's stations and the
// crosses of the alignment data file) is held to the crossing on the pass
// the bridge lies on: the bridge's straight of each road line, crossed as
// a straight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <tuple>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/fixcol.h"
#include "bridge_length_road.h"
#include "engine/bridge_length_state.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "geometry/station.h"
#include "qx420.h"
#include "steps/step_support.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/listing.h"

namespace past_the_bridge {

using qxtest::trimmedCard;

// A straight piece of a line: from (x1, y1) to (x2, y2), `from` metres
// along the line at its start.
struct Straight {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, from = 0;
  double length() const { return std::hypot(x2 - x1, y2 - y1); }
};

// Where the straight through (x, y) in direction t meets the straight
// piece: the point and the length along the line, when it meets it
// between its ends.
struct Met {
  bool found = false;
  double x = 0, y = 0, length = 0;
};
Met meet(const Straight& s, double x, double y, double t) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double c = std::cos(t), sn = std::sin(t);
  const double denominator = dx * sn - dy * c;
  if (std::fabs(denominator) < 1e-12) return {};
  // s1 + u d = p + v (c, sn): u = ((p - s1) x (c, sn)) / (d x (c, sn)).
  const double u = ((x - s.x1) * sn - (y - s.y1) * c) / denominator;
  if (u < -1e-9 || u > 1.0 + 1e-9) return {};
  return {true, s.x1 + u * dx, s.y1 + u * dy, s.from + u * s.length()};
}

// The foot of (x, y) on the straight piece, as a length along the line.
double footLength(const Straight& s, double x, double y) {
  const double L = s.length();
  return s.from + ((x - s.x1) * (s.x2 - s.x1) + (y - s.y1) * (s.y2 - s.y1)) / L;
}

int32_t lineIndex(const char* name) { return qx::LINNO(qx::nameWords(qx::fixcol::padText(name, 5))); }

// Element `e` of line `l` as a straight piece.
Straight piece(int32_t l, int32_t e) {
  const qx::ElementTable& et = qx::areas().kernel.elements;
  Straight s{et.startX(e, l), et.startY(e, l), et.endX(e, l), et.endY(e, l), 0.0};
  for (int32_t k = 1; k < e; ++k) s.from += et.length(k, l);
  return s;
}

std::string number(double v) { return bridgeroad::number(v).substr(0, 10); }
double typed(double v, int places) { return std::round(v * std::pow(10, places)) / std::pow(10, places); }

// One element of CL after the bridge's straight: a radius (0 a straight) and a length.
struct Element {
  double radius = 0, length = 0;
};

std::string lini1(const Element& e) {
  return trimmedCard({{1, "LINI1"}, {41, e.radius != 0 ? number(e.radius) : ""}, {71, number(e.length)}});
}

// A road of the generator: CL's cards (a straight of 150 m, the bridge's,
// and what follows it), where the bridge's straight is among CL's
// elements, and the rest of the data set.
class PassingRoad {
 public:
  explicit PassingRoad(uint32_t seed) : random_(seed) {}

  // The cards of CL as driven from its bridge on: the bridge's straight,
  // then a hairpin that comes back the other way or a loop that comes
  // back the same way, 3 to 15 m beside the bridge's straight.
  std::vector<Element> onward() {
    const double turn = chance(0.5) ? -1.0 : 1.0;
    beside_ = uniform(3.0, 15.0);
    // The bridge's straight, on to where the road turns back as one element.
    std::vector<Element> elements{{0.0, 150.0}};
    const double on = typed(uniform(0, 60), 2);
    if (on >= 1.0) elements[0].length += on;
    if (alongA2Only_ || chance(0.5)) {
      // A hairpin: a half circle (or a little more or less), a reverse
      // curve that brings CL beside its bridge, and a straight back.
      hairpin_ = true;
      const double R = typed(uniform(25, 90), 1);
      const double skew = chance(0.5) ? 0.0 : uniform(-0.02, 0.02);
      elements.push_back({turn * R, typed(R * (M_PI + skew), skew == 0.0 ? 6 : 3)});
      const double between = typed(uniform(0, 20), 2);
      if (between >= 1.0) elements.push_back({0.0, between});
      const double shift = 2.0 * R - beside_;
      const double R2 = typed(uniform(std::max(30.0, 0.6 * shift), 250.0), 1);
      const double phi = std::acos(1.0 - shift / (2.0 * R2));
      elements.push_back({turn * R2, typed(R2 * phi, 4)});
      elements.push_back({-turn * R2, typed(R2 * phi, 4)});
      const double at = 150.0 + (on >= 1.0 ? on : 0.0) - (between >= 1.0 ? between : 0.0) - 2.0 * R2 * std::sin(phi);
      // Back past the whole bridge, or only along its A2 end (a loop comes
      // back from the A1 end).
      const double to = alongA2Only_ ? uniform(132, 145) : uniform(-20, 60);
      if (alongA2Only_ && at - to < 5.0) {
        // Farther on before the half circle, so that the way back starts
        // beyond the A2 end.
        const double more = typed(to + 6.0 - at, 2);
        elements[0].length += more;
        elements.push_back({0.0, typed(at + more - to, 2)});
      } else {
        elements.push_back({0.0, typed(std::max(5.0, at - to), 2)});
      }
    } else {
      // A loop: a half circle, a straight back, a second half circle a
      // little tighter, and a straight the same way as the bridge's.
      const double R = typed(uniform(28, 90), 1), R2 = R - beside_ / 2.0;
      elements.push_back({turn * R, typed(R * M_PI, 6)});
      const double start = uniform(-30, 50);
      const double back = typed(150.0 + (on >= 1.0 ? on : 0.0) - start, 2);
      elements.push_back({0.0, back});
      elements.push_back({turn * R2, typed(R2 * M_PI, 6)});
      const double end = uniform(150, 148 + (on >= 1.0 ? on : 0.0));
      elements.push_back({0.0, typed(std::max(5.0, end - start), 2)});
    }
    return elements;
  }

  // The data set. Driven the other way round (the other pass first), the
  // other pass is a hairpin's that runs beside the A2 end only, and the
  // river lines are short, so that CL meets them on the bridge's pass alone.
  // `endOf` gives the end point and direction of the line of the cards.
  std::vector<std::string> cards(const std::function<std::tuple<double, double, double>(const std::vector<std::string>&)>& endOf) {
    reversed_ = chance(0.35);
    alongA2Only_ = reversed_ || chance(0.2);
    const double x0 = uniform(-5000, 5000), y0 = uniform(-5000, 5000);
    std::vector<std::string> cards = {"CONT PELUX", reversed_ || chance(0.75) ? "TITL     1" : "TITL     0"};
    const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
    std::vector<Element> elements = onward();
    if (!reversed_) {
      cards.push_back(trimmedCard({{1, "LINI "}, {6, "CL"}, {11, bridgeroad::number(x0)}, {26, bridgeroad::number(y0)}}));
      for (const Element& e : elements) cards.push_back(lini1(e));
      bridgeElement_ = 1;
    } else {
      // Driven back from where the road ends, as the program calculates
      // the road driven on: every element the other way, its turn reversed.
      std::vector<std::string> forward = {cards[0], cards[1],
                                          trimmedCard({{1, "LINI "}, {6, "CL"}, {11, bridgeroad::number(x0)},
                                                       {26, bridgeroad::number(y0)}})};
      for (const Element& e : elements) forward.push_back(lini1(e));
      forward.push_back("END");
      const auto [x, y, t] = endOf(forward);
      cards.push_back(trimmedCard({{1, "LINI "}, {6, "CL"}, {11, bridgeroad::number(x)}, {26, bridgeroad::number(y)},
                                   {41, number(t + M_PI)}}));
      for (auto e = elements.rbegin(); e != elements.rend(); ++e) cards.push_back(lini1({-e->radius, e->length}));
      bridgeElement_ = int32_t(elements.size());
    }
    // The road's edges: laid off CL, so that they come back with it, or
    // straights of their own beside the bridge.
    edgesOffCL_ = chance(0.7);
    if (edgesOffCL_) {
      const double left = typed(uniform(3, 7), 2), right = typed(uniform(3, 7), 2);
      add({"LIND L1", trimmedCard({{1, "LIND2"}, {6, "CL"}, {11, " 0"}, {20, "0"}, {21, "0."}, {31, number(left)}}),
           "LIND L2", trimmedCard({{1, "LIND2"}, {6, "CL"}, {11, " 0"}, {20, "0"}, {21, "0."}, {31, number(-right)}})});
    } else {
      add(bridgeroad::straight("L1", x0, y0 + 5, 0, 200, false));
      add(bridgeroad::straight("L2", x0, y0 - 5, 0, 200, false));
    }
    const double t = uniform(50, 130) * M_PI / 180.0, half = alongA2Only_ || chance(0.5) ? 20.0 : 40.0;
    const char* rivers[] = {"R1", "RCL", "R2"};
    for (int k = 0; k < 3; ++k) {
      const double x = x0 + 90 + 10 * k;
      add(bridgeroad::straight(rivers[k], x - half * std::cos(t), y0 - half * std::sin(t), t, 2 * half, false));
    }
    add({"STAL CL       0    0        0.   20", "STAL RCL      0    0        0.  100", "BRIG BLK1", "END"});
    return cards;
  }

  // The bridge-length input: every orientation of the abutments and of the
  // girders, seat widths, footings decided by their fronts or not, edges
  // outside the walls or at distances, rounded or not.
  PeluxRecord record() {
    PeluxRecord r = bridgeroad::baseRecord();
    const auto angle = [&](DmsAngle& a, double from, double to) {
      a.deg = int32_t(integer(int(from), int(to)));
      a.min = int32_t(integer(0, 59));
      a.sec = 0.0;
    };
    r.abutDirMode = int32_t(integer(1, 5));
    r.riverLineSide = int32_t(integer(1, 3));
    // Orientation 3: at the station of CL's crossing with RCL, near enough.
    r.abutStationNo = 0;
    r.abutStationRem = 0.0;
    angle(r.abutAngle, 60, 120);
    angle(r.abutAngleA1, 60, 120);
    angle(r.abutAngleA2, 60, 120);
    r.seatWidthA1 = typed(uniform(0.3, 3), 2), r.seatWidthA2 = typed(uniform(0.3, 3), 2);
    r.parapetThickA1 = typed(uniform(0.3, 1.5), 2), r.parapetThickA2 = typed(uniform(0.3, 1.5), 2);
    r.footingFrontA1 = typed(uniform(0.5, 3), 2), r.footingFrontA2 = typed(uniform(0.5, 3), 2);
    for (int k = 0; k < 4; ++k) {
      r.footingMode[k] = chance(0.6) ? 0 : 1;
      r.footingDist[k] = typed(uniform(2, 8), 1);
      angle(r.footingAngle[k], 75, 105);
    }
    static const int32_t girders[] = {1, 2, 2, 4, 5};
    r.girderDirMode = girders[integer(0, 4)];
    r.girderOffsetA1 = typed(uniform(-1.5, 1.5), 2), r.girderOffsetA2 = typed(uniform(-1.5, 1.5), 2);
    // From CL's tangent (orientation 1), or with the parapet front (4 and 5).
    if (r.girderDirMode == 1) angle(r.girderAngle, 0, 9);
    else angle(r.girderAngle, 70, 110);
    r.decideModeA1 = chance(0.3) ? 1 : 0, r.decideModeA2 = chance(0.3) ? 1 : 0;
    static const int32_t rounding[] = {0, 0, 1, 2};
    r.roundMode = rounding[integer(0, 3)];
    r.bridgeLengthUnit = typed(uniform(0.5, 5), 1);
    r.parapetStationUnit = chance(0.5) ? 0.0 : typed(uniform(0.5, 2), 1);
    r.girderLengthUnit = typed(uniform(0.5, 5), 1);
    return r;
  }

  // The element of CL (and of lines laid off CL) that carries the bridge.
  int32_t bridgeElement() const { return bridgeElement_; }
  bool edgesOffCL() const { return edgesOffCL_; }
  std::string shape() const {
    return std::string(hairpin_ ? "hairpin" : "loop") + (reversed_ ? ", driven the other way" : "") +
           (alongA2Only_ ? ", beside the A2 end" : "") + (edgesOffCL_ ? ", edges laid off CL" : "") + ", " +
           std::to_string(beside_) + " m beside";
  }

 private:
  std::mt19937 random_;
  bool hairpin_ = false, reversed_ = false, alongA2Only_ = false, edgesOffCL_ = false;
  double beside_ = 0;
  int32_t bridgeElement_ = 1;
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
  int64_t integer(int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(random_); }
};

// Where the bridge lies: the element of CL (and of the road's edges where
// they are laid off CL) that carries it; the edges' own first elements
// otherwise.
struct BridgePass {
  int32_t element = 1;
  bool edgesOffCL = false;
};

// Within this the program's crossing is the construction's.
constexpr double kSame = 1e-4;

class RoadsPastTheirBridge : public qxtest::StoreTest {
 protected:
  void restart(bool bridgeLength) { restartAs(bridgeLength); }

  // The bridge's straight of a road line: of CL and of lines laid off it
  // the element that carries the bridge, of a line of its own its first.
  Straight bridgeStraight(int32_t line, const BridgePass& pass) {
    const qx::BridgeLengthState& s = qx::areas().engine.bridgeLength;
    const bool offCL = line == s.in.roadLine[qx::kCL] || pass.edgesOffCL;
    return piece(line, offCL ? pass.element : 1);
  }

  // Expects the program's crossing (x, y, length along `line`) to be the
  // construction's crossing of the straight (px, py, t) with the bridge's
  // straight of `line`. Counts what it checks.
  void expectOnPass(const std::string& what, const Straight& on, double px, double py, double t, double x, double y,
                    std::optional<double> length) {
    const Met m = meet(on, px, py, t);
    if (!m.found) return;
    ++checked_;
    EXPECT_LE(std::hypot(x - m.x, y - m.y), kSame) << what << " at (" << x << ", " << y << ") instead of (" << m.x
                                                   << ", " << m.y << ")";
    if (length) EXPECT_NEAR(*length, m.length, kSame) << what;
  }

  void checkRoad(int seed);
  // Every number of the block calculated last (its input `record`) on the
  // bridge's pass; the alignment data file written and read back.
  void expectOnTheBridgesPass(const BridgePass& pass, const PeluxRecord& record);
  int checked_ = 0, taken_ = 0, written_ = 0;
};

void RoadsPastTheirBridge::checkRoad(int seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  PassingRoad road{uint32_t(seed)};
  ASSERT_NO_FATAL_FAILURE(restart(true));
  const std::vector<std::string> cards = road.cards([&](const std::vector<std::string>& line) {
    loadStore(line);
    EXPECT_EQ(CALCCOORDINATE(), 0);
    const int32_t cl = lineIndex("CL");
    const int32_t n = qx::areas().kernel.lines.elementCount(cl);
    const qx::ElementTable& et = qx::areas().kernel.elements;
    std::tuple<double, double, double> end{et.endX(n, cl), et.endY(n, cl), et.endAngle(n, cl)};
    restart(true);
    return end;
  });
  std::string text;
  for (const std::string& card : cards) text += card + "\n";
  SCOPED_TRACE(road.shape() + "\n" + text);
  loadStore(cards);
  if (CALCCOORDINATE() != 0) return;
  PeluxRecord record = road.record();
  {
    // Orientation 3 at the station of CL's crossing with RCL (20 m a station).
    const int32_t cl = lineIndex("CL"), rcl = lineIndex("RCL");
    const Straight river = piece(rcl, 1);
    const Met m = meet(piece(cl, road.bridgeElement()), river.x1, river.y1,
                       std::atan2(river.y2 - river.y1, river.x2 - river.x1));
    record.abutStationNo = int32_t(std::floor(m.length / 20.0));
    record.abutStationRem = typed(m.length - 20.0 * record.abutStationNo, 3);
  }
  SCOPED_TRACE("abutments " + std::to_string(record.abutDirMode) + ", girders " + std::to_string(record.girderDirMode) +
               ", rounding " + std::to_string(record.roundMode) + ", decided by the footings " +
               std::to_string(record.decideModeA1) + std::to_string(record.decideModeA2) + ", footing edges " +
               std::to_string(record.footingMode[0]) + std::to_string(record.footingMode[1]) +
               std::to_string(record.footingMode[2]) + std::to_string(record.footingMode[3]));
  if (!bridgeroad::calculateAsStarted("BLK1 ", record)) return;
  const qx::BridgeLengthState& s = qx::areas().engine.bridgeLength;
  if (s.resultValid == 0) return;
  ++taken_;
  // QX_GENERATED_PASSES_DUMP names a folder that takes each road's data
  // file as the program saves it.
  if (const char* dump = std::getenv("QX_GENERATED_PASSES_DUMP"); dump != nullptr)
    EXPECT_EQ(WRITEFILE((std::string(dump) + "/road-" + std::to_string(seed) + ".qxa").c_str()), 0);
  expectOnTheBridgesPass({road.bridgeElement(), road.edgesOffCL()}, record);
}

void RoadsPastTheirBridge::expectOnTheBridgesPass(const BridgePass& pass, const PeluxRecord& record) {
  const qx::BridgeLengthState& s = qx::areas().engine.bridgeLength;

  const int32_t roads[3] = {s.in.roadLine[qx::kL1], s.in.roadLine[qx::kCL], s.in.roadLine[qx::kL2]};
  Straight on[3], river[3];
  for (int i = 0; i < 3; ++i) on[i] = bridgeStraight(roads[i], pass);
  for (int j = 0; j < 3; ++j) river[j] = piece(s.in.riverLine[j], 1);
  const char* roadNames[3] = {"L1", "CL", "L2"};

  // The crossing grid.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const std::string what = std::string("grid ") + roadNames[i] + " " + std::to_string(j + 1);
      const double t = std::atan2(river[j].y2 - river[j].y1, river[j].x2 - river[j].x1);
      expectOnPass(what, on[i], river[j].x1, river[j].y1, t, s.gridX[i][j], s.gridY[i][j], s.gridRoadLength[i][j]);
    }
  }
  // The determination's lines on CL (A1, K1, B1, B2, K2, A2 and the two
  // orientation lines), where the bridge's straight meets them.
  // (The orientation lines of orientations 1 and 3 go through a point of
  // CL: they meet CL there, wherever it lies.)
  static const char* const detNames[] = {"A1", "K1", "B1", "B2", "K2", "A2", "A1 orientation", "A2 orientation"};
  const int onCLItself = record.abutDirMode == 1 || record.abutDirMode == 3 ? qx::kDetRef1 : qx::kDetCount;
  for (int k = 0; k < onCLItself; ++k) {
    const qx::BridgeRay& ray = s.detLine[k];
    const Met m = meet(on[qx::kCL], ray.x, ray.y, ray.direction);
    if (!m.found) continue;
    ++checked_;
    EXPECT_NEAR(s.detClLength[k], m.length, kSame) << detNames[k] << " on CL";
  }
  // The seat fronts on the road lines, and the corners of the parapet
  // fronts with the road's edges.
  for (int i = 0; i < 3; ++i) {
    for (int side : {qx::kSideA1, qx::kSideA2}) {
      const qx::BridgeRay& seat = s.detLine[side == qx::kSideA1 ? qx::kDetK1 : qx::kDetK2];
      const qx::Crossing& c = s.seatCrossing[i][side];
      expectOnPass(std::string("seat front ") + (side == qx::kSideA1 ? "K1 on " : "K2 on ") + roadNames[i], on[i],
                   seat.x, seat.y, seat.direction, c.x, c.y, c.length);
      if (i == qx::kCL) continue;
      const qx::BridgeRay& front = s.detLine[side == qx::kSideA1 ? qx::kDetA1 : qx::kDetA2];
      const qx::Crossing& corner = s.corner[i][side];
      expectOnPass(std::string("corner ") + (side == qx::kSideA1 ? "A1 on " : "A2 on ") + roadNames[i], on[i],
                   front.x, front.y, front.direction, corner.x, corner.y, corner.length);
    }
  }
  // Footing edges outside the walls stand on the road's edge, on the bridge's pass.
  for (int k = 0; k < 4; ++k) {
    if (record.footingMode[k] != 0) continue;
    const qx::BridgeRay& edge = s.footingLine[qx::kFootF1L + k];
    const Straight& along = on[k % 2 == 0 ? qx::kL1 : qx::kL2];
    const double L = along.length();
    const double u = ((edge.x - along.x1) * (along.x2 - along.x1) + (edge.y - along.y1) * (along.y2 - along.y1)) / (L * L);
    const double apart = std::fabs((edge.x - along.x1) * (along.y2 - along.y1) - (edge.y - along.y1) * (along.x2 - along.x1)) / L;
    ++checked_;
    EXPECT_TRUE(apart <= kSame && u >= -1e-6 && u <= 1 + 1e-6)
        << "footing edge " << k + 1 << " at (" << edge.x << ", " << edge.y << ") " << apart << " m off the bridge's edge";
  }
  // The lines across the road that the determination creates end on the
  // road's edges, on the bridge's pass (lengthened by 1e-5 m at each end).
  const std::pair<int32_t, qx::BridgeRay> across[] = {
      {s.in.parapetFrontA1, s.detLine[qx::kDetA1]}, {s.in.seatFrontA1, s.detLine[qx::kDetK1]},
      {s.in.limitLineA1, s.detLine[qx::kDetB1]},    {s.in.limitLineA2, s.detLine[qx::kDetB2]},
      {s.in.seatFrontA2, s.detLine[qx::kDetK2]},    {s.in.parapetFrontA2, s.detLine[qx::kDetA2]}};
  for (const auto& [l, ray] : across) {
    const std::string name(qx::fixcol::trimRight(qx::steps::lineName(l)));
    const Straight created = piece(l, 1);
    const Met a = meet(on[qx::kL1], ray.x, ray.y, ray.direction), b = meet(on[qx::kL2], ray.x, ray.y, ray.direction);
    if (!a.found || !b.found) continue;
    ++checked_;
    const auto near = [](double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2) <= kSame; };
    EXPECT_TRUE((near(created.x1, created.y1, a.x, a.y) && near(created.x2, created.y2, b.x, b.y)) ||
                (near(created.x1, created.y1, b.x, b.y) && near(created.x2, created.y2, a.x, a.y)))
        << name << " from (" << created.x1 << ", " << created.y1 << ") to (" << created.x2 << ", " << created.y2
        << ") instead of between (" << a.x << ", " << a.y << ") and (" << b.x << ", " << b.y << ")";
  }
  // The result sheet's points: G, CL, L1 and L2 crossed with A1, RCL and A2.
  PeluxResult result;
  ASSERT_EQ(GETPELUXRESULT(&result), 0);
  const int32_t crossed[3] = {s.in.parapetFrontA1, s.in.riverLine[qx::kRCL], s.in.parapetFrontA2};
  const int rows3[3] = {qx::kCL, qx::kL1, qx::kL2};
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < 3; ++c) {
      const Straight across2 = piece(crossed[c], 1);
      const double t = std::atan2(across2.y2 - across2.y1, across2.x2 - across2.x1);
      const int n = 3 * (k + 1) + c;
      expectOnPass(std::string("result point ") + std::to_string(n + 1), on[rows3[k]], across2.x1, across2.y1, t,
                   result.pointX[n], result.pointY[n], std::nullopt);
    }
  }
  // The listing's stations on CL of the points it gives: each the foot on
  // the bridge's straight.
  const int32_t entry = s.roadStationEntry;
  for (const std::string& line : qxtest::listingLines()) {
    const std::size_t open = line.find("= (");
    const std::size_t station = line.find("道路測点 =");
    if (station == std::string::npos) continue;
    std::size_t from = open != std::string::npos ? open + 3 : line.find('(');
    if (from == std::string::npos || line.find('(') == std::string::npos) continue;
    from = line.find('(') + 1;
    const std::size_t comma = line.find(',', from);
    const double x = std::atof(line.substr(from, comma - from).c_str());
    const double y = std::atof(line.substr(comma + 1).c_str());
    const double foot = footLength(on[qx::kCL], x, y);
    if (foot < on[qx::kCL].from || foot > on[qx::kCL].from + on[qx::kCL].length()) continue;
    // The listed coordinates are rounded to 0.1 mm: the stations either side.
    std::string low, high;
    qx::STATXT(entry, foot - 2e-4, low);
    qx::STATXT(entry, foot + 2e-4, high);
    const std::string listed(qx::fixcol::trimRight(line.substr(station + std::string("道路測点 =").size())));
    // "N + R" at an interval of 20 m, or a distance.
    const auto value = [](const std::string& t) {
      const std::size_t plus = t.find('+');
      if (plus == std::string::npos) return std::atof(t.c_str());
      const std::size_t digits = t.find_last_not_of("0123456789 ", plus - 1);
      const std::string n = t.substr(digits == std::string::npos ? 0 : digits + 1, plus - (digits == std::string::npos ? 0 : digits + 1));
      return 20.0 * std::atof(n.c_str()) + std::atof(t.substr(plus + 1).c_str());
    };
    ++checked_;
    const double v = value(listed);
    EXPECT_TRUE(v >= value(low) - 1e-4 && v <= value(high) + 1e-4)
        << line << ": the bridge's straight gives " << low << " to " << high;
  }

  // The alignment data file: the crosses of A1, A2 and the footing fronts
  // and parapet backs read back on CL where the bridge's straight meets them.
  struct OnCL {
    std::string name;
    double x, y, length;
  };
  std::vector<OnCL> crosses;
  const std::pair<int32_t, qx::BridgeRay> onCL[] = {
      {s.in.parapetFrontA1, s.detLine[qx::kDetA1]},       {s.in.parapetFrontA2, s.detLine[qx::kDetA2]},
      {s.in2.parapetBackA1, s.footingLine[qx::kFootPB1]}, {s.in2.footingFrontLineA1, s.footingLine[qx::kFootF1]},
      {s.in2.footingFrontLineA2, s.footingLine[qx::kFootF2]}, {s.in2.parapetBackA2, s.footingLine[qx::kFootPB2]}};
  for (const auto& [l, ray] : onCL) {
    const Met m = meet(on[qx::kCL], ray.x, ray.y, ray.direction);
    if (m.found) crosses.push_back({std::string(qx::fixcol::trimRight(qx::steps::lineName(l))), m.x, m.y, m.length});
  }
  const std::string path = std::string(std::getenv("TMPDIR")) + "/past_the_bridge.qxa";
  std::ofstream(path, std::ios::binary) << "old\r\n";
  boxes_.clear();
  if (WRITEFILEQXA(path.c_str()) != 0) {
    ASSERT_EQ(boxes_.shown().size(), 1u);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
    return;
  }
  ++written_;
  ASSERT_NO_FATAL_FAILURE(restart(false));
  ASSERT_EQ(READFILE(path.c_str()), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
  ASSERT_EQ(CALCCOORDINATE(), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
  const int32_t cl = lineIndex("CL");
  for (const OnCL& c : crosses) {
    const int32_t cross = qx::CRSNO(qx::nameWords(qx::fixcol::padText(c.name, 5)));
    if (cross < 1) continue;
    const qx::steps::LinePoint p = qx::steps::crossingOf(cl, cross);
    ++checked_;
    ASSERT_TRUE(p.found) << "cross " << c.name;
    EXPECT_LE(std::hypot(p.x - c.x, p.y - c.y), 1e-3) << "cross " << c.name << " at " << p.length << " m of CL instead of "
                                                     << c.length;
  }
}

// QX_GENERATED_PASSES sets how many seeds run (60 unless set), and
// QX_GENERATED_PASSES_FROM the first of them (1 unless set);
// QX_GENERATED_PASSES_ON=1 goes on past a miss and counts the misses.
TEST_F(RoadsPastTheirBridge, EveryNumberIsOnTheBridgesPass) {
  const auto asked = [](const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : otherwise;
  };
  const int count = asked("QX_GENERATED_PASSES", 60), first = asked("QX_GENERATED_PASSES_FROM", 1);
  const bool goOn = std::getenv("QX_GENERATED_PASSES_ON") != nullptr;
  int missed = 0;
  for (int seed = first; seed < first + count; ++seed) {
    const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    checkRoad(seed);
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == failures) continue;
    ++missed;
    std::printf("missed road %d\n", seed);
    if (!goOn) break;
  }
  std::printf("roads %d: taken %d, written %d, numbers checked %d, missed %d\n", count, taken_, written_, checked_,
              missed);
  EXPECT_GE(taken_, count / 2);
}

// Roads of the generator that came back past their bridge, as data files
// of the bridge-length program, their block calculated as the program
// calculates it. Before, the crossings nearest the points of the lines
// crossed lay on the road's other pass:
// - road_looping_back_beside_its_bridge.qxa: CL loops round and comes back
//   the same way 3.05 m beside its bridge, on the side of L1 (5.77 m). The
//   footing front F2 that decides A2, skewed with the parapet front, met the
//   other pass first, and the tightest positions put A2 on it (782.50 m of
//   CL instead of 115.53 m); the seat fronts, the corners of the parapet
//   fronts and the lines across the road ended on the other pass's L1, and
//   the file put A2, F2 and PB2 there.
// - road_back_in_a_hairpin_beside_its_bridge.qxa: CL comes back the other
//   way 4.7 m beside its bridge after a hairpin. A1 stood on the other pass
//   (386.66 m instead of 85.01 m), and the listing gave the stations of the
//   points of the road's edges on it (45 + 7.3779 instead of 4 + 8.2755).
// - road_back_beside_a_bridge_turned_to_a_river_line.qxa: the parapet
//   fronts are turned to the line through the crossings of R1 with the
//   road's edges; their orientation line through the crossing with L1, the
//   limit line B2 and the seat fronts met the other pass first, 5.9 m beside.
// - road_past_its_bridge_end_before_the_bridge.qxa: CL runs 10.3 m beside
//   the A2 end first, then turns in a hairpin and crosses the river on its
//   bridge, the last element. The result sheet crossed CL, L1 and L2 with
//   the parapet fronts first along each road line, on the pass beside the
//   bridge (CL with A1 11.27 m off, L1 with A1 3.30 m off).
TEST_F(RoadsPastTheirBridge, DataFilesOfRoadsPastTheirBridge) {
  struct Case {
    const char* file;
    BridgePass pass;
  };
  const Case cases[] = {
      {"road_looping_back_beside_its_bridge.qxa", {1, true}},
      {"road_back_in_a_hairpin_beside_its_bridge.qxa", {1, true}},
      {"road_back_beside_a_bridge_turned_to_a_river_line.qxa", {1, true}},
      {"road_past_its_bridge_end_before_the_bridge.qxa", {6, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_NO_FATAL_FAILURE(restart(true));
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/" + c.file).c_str()), 0);
    ASSERT_EQ(USEBRIG("BLK1 "), 0);
    PeluxRecord record;
    ASSERT_EQ(GETPELUXTP(&record), 0);
    ASSERT_TRUE(bridgeroad::calculateAsStarted("BLK1 ", record))
        << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_EQ(qx::areas().engine.bridgeLength.resultValid, 1);
    const int before = checked_;
    expectOnTheBridgesPass(c.pass, record);
    EXPECT_GE(checked_ - before, 45);
    EXPECT_EQ(written_, int(&c - cases) + 1);
  }
}

}  // namespace past_the_bridge
