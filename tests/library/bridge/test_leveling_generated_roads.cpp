// Generated roads for the leveling concrete: a seeded generator builds data
// sets of straight parallel lines along X (LL +3.5, CL 0, RR -3.5 over the
// whole road, and up to four lines between that start late, end early or
// turn away on an arc) and square crosses at random stations, some beyond
// the ends of the short lines and some before their starts. Each data set is
// calculated with every condition method, random gradients, thicknesses and
// judgement ranges, camber on and off. Every result is held to what the road
// itself gives, worked out here:
// - a point is there exactly where its line reaches its cross, and a point
//   that is not there has no value in any table;
// - the girder surface of the table is one plane through every point there
//   is, with the gradients it reports, and meets every point, gradient and
//   transverse condition asked for;
// - with two conditions, the least adjusting thickness over the points there
//   are of every judgement range is that range's minimum;
// - the mean gradients over ranges on one side of a straight road are the
//   road's own;
// - the two-line method runs straight across each cross between its lines,
//   where both of them reach it, and levels no point elsewhere;
// - the list holds every range with the area of its points there are, band
//   by band between its crosses, with the mean its volume gives, and no
//   field of asterisks but a volume beyond its field.
#include "leveling_fixture.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;

// A print line: offset y across the road, reached from `start` to `end` (X).
struct GenLine {
  std::string name;
  double y = 0.0, start = 0.0, end = 1200.0;
  bool turns = false;  // ends on an arc turning away at `end`
};
struct GenCross {
  std::string name;
  int station = 0;
  double x() const { return 20.0 * station; }
};

std::string paddedField(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
std::string cardNumber(double v, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

struct GenRoad {
  std::vector<GenLine> lines;  // the print lines, left to right
  std::vector<GenCross> crosses;
  bool straight = true;  // one grade over the whole road
  double leftSlope = 2.0, rightSlope = 2.0;

  bool reaches(int i, int j) const {  // from 1
    const GenLine& l = lines[std::size_t(i - 1)];
    const double x = crosses[std::size_t(j - 1)].x();
    return x >= l.start && x <= l.end;
  }
  double x(int j) const { return crosses[std::size_t(j - 1)].x(); }
  double y(int i) const { return lines[std::size_t(i - 1)].y; }
  int position(const std::string& name) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].name == name) return int(i) + 1;
    return 0;
  }

  std::string text() const {
    std::vector<std::string> cards;
    cards.push_back("CONT QUIMBLEX                                                    10000");
    cards.push_back("TITL     1GENERATED LEVELING ROAD");
    auto line = [&cards](const GenLine& l) {
      cards.push_back("LINI " + left(l.name, 5) + left(cardNumber(l.start, 1), 15) + cardNumber(l.y, 3));
      cards.push_back(std::string("LINI1") + std::string(35, ' ') + "       0.0       0.0       0.0" +
                      paddedField(cardNumber(l.end - l.start, 1), 10));
      if (l.turns)
        cards.push_back(std::string("LINI1") + std::string(35, ' ') +
                        "       10.       10.       0.0 20.943951");
    };
    for (const GenLine& l : lines) line(l);
    line({"SL", 5.5, 0.0, 1200.0, false});
    cards.push_back("STAL CL       0    0        0.   20");
    const double g1 = 1.5, g2 = straight ? 1.5 : 1.0;
    const double h1 = 40.0 + g1 * 4.675, h2 = h1 + g2 * 5.325;
    cards.push_back("VGRD CL   " + paddedField(cardNumber(g1, 1), 10) + paddedField(cardNumber(g2, 1), 10));
    cards.push_back("VGRD1    0        0.    40.000        0.");
    cards.push_back("VGRD1   23       7.5" + paddedField(cardNumber(h1, 5), 10) + paddedField(straight ? "0." : "200.", 10));
    cards.push_back("VGRD1   50        0." + paddedField(cardNumber(h2, 5), 10) + "        0.");
    cards.push_back("CGRD LL       0CL       1         0    1");
    cards.push_back("CGRD1    0        0." + paddedField(cardNumber(leftSlope, 2), 10) + "        0.    0");
    cards.push_back("CGRDLSL         0.20       2.0");
    cards.push_back("CGRD CL       1RR       0         0    1");
    cards.push_back("CGRD1    0        0." + paddedField(cardNumber(-rightSlope, 2), 10) + "        0.    0");
    for (const GenCross& c : crosses) {
      cards.push_back("CSET " + left(c.name, 5) + "   23               CL");
      cards.push_back("CSET1" + paddedField(std::to_string(c.station) + ".", 20) + "             0.");
    }
    std::string lprt = "LPRT ", cprt = "CPRT ";
    for (const GenLine& l : lines) lprt += left(l.name, 5);
    for (const GenCross& c : crosses) cprt += left(c.name, 5);
    cards.push_back(lprt);
    cards.push_back(cprt);
    cards.push_back("FRMT          4   20");
    cards.push_back("%GIF DLLVR    24.20.0002");
    cards.push_back("%END");
    std::string t;
    for (const std::string& c : cards) t += c + "\r\n";
    return t;
  }
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return real(0.0, 1.0) < p; }

  GenRoad road() {
    GenRoad r;
    r.straight = chance(0.5);
    r.leftSlope = uniform(5, 30) / 10.0;
    r.rightSlope = uniform(5, 30) / 10.0;
    std::vector<GenLine> extra;
    const int count = uniform(0, 4);
    std::vector<double> offsets = {-3.0, -2.5, -2.0, -1.5, -1.0, -0.5, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0};
    std::shuffle(offsets.begin(), offsets.end(), rng_);
    for (int k = 0; k < count; ++k) {
      GenLine l{"G" + std::to_string(k + 1), offsets[std::size_t(k)], 0.0, 1200.0, false};
      // Ends and starts fall midway between stations, so that no cross meets a line at its end.
      if (chance(0.4)) l.start = 20.0 * uniform(10, 30) + 10.0;
      if (chance(0.5)) l.end = 20.0 * uniform(std::max(20, int(l.start / 20.0) + 3), 48) + 10.0;
      // An arc of radius 10 reaches 10 m beyond the end of its straight.
      l.turns = l.end < 1200.0 && chance(0.5);
      if (l.turns) l.end -= 5.0;
      extra.push_back(l);
    }
    r.lines = {{"LL", 3.5, 0.0, 1200.0, false}, {"CL", 0.0, 0.0, 1200.0, false}, {"RR", -3.5, 0.0, 1200.0, false}};
    r.lines.insert(r.lines.end(), extra.begin(), extra.end());
    std::sort(r.lines.begin(), r.lines.end(), [](const GenLine& a, const GenLine& b) { return a.y > b.y; });
    std::vector<int> stations;
    for (int s = 12; s <= 49; ++s) stations.push_back(s);
    std::shuffle(stations.begin(), stations.end(), rng_);
    stations.resize(std::size_t(uniform(4, 10)));
    std::sort(stations.begin(), stations.end());
    for (int s : stations) r.crosses.push_back({"P" + std::to_string(s), s});
    return r;
  }

  std::mt19937& engine() { return rng_; }

 private:
  std::mt19937 rng_;
};

// One point of the road that is there, from 1.
struct At {
  int line = 0, cross = 0;
};

class GeneratedLeveling : public qxtest::LevelingRoad {
 protected:
  std::string firstBox() const { return texts().empty() ? "" : texts().front(); }
  // Writes the road to a file of the test's own, reads it and chooses its basic block.
  void openRoad(const GenRoad& road, const std::string& name) {
    const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name + ".qxa";
    std::ofstream(path, std::ios::binary) << road.text();
    ASSERT_EQ(READFILE(path.c_str()), 0) << firstBox();
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  }
  // The axis along CL from `axisFrom` to `axisTo`, range 1 LL ～ RR over `lower` ～ `upper`.
  static PlaneRecord roadRecord(const char* axisFrom, const char* axisTo, const char* lower, const char* upper) {
    PlaneRecord r = PlaneRecord::road();
    PlaneRecord::set(r.axisCrosses, 0, axisFrom);
    PlaneRecord::set(r.axisCrosses, 1, axisTo);
    PlaneRecord::set(r.rangeCrosses, 0, lower);
    PlaneRecord::set(r.rangeCrosses, 1, upper);
    return r;
  }
};

// The least-squares plane f = alpha X + beta Y + gamma through (X, Y, f).
struct Fit {
  double alpha = 0.0, beta = 0.0, gamma = 0.0, worst = 0.0;
};
Fit fitPlane(const std::vector<std::array<double, 3>>& p) {
  double m[3][4] = {};
  for (const auto& q : p) {
    const double row[3] = {q[0], q[1], 1.0};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
      m[r][3] += row[r] * q[2];
    }
  }
  for (int c = 0; c < 3; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 3; ++r)
      if (std::abs(m[r][c]) > std::abs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    for (int r = 0; r < 3; ++r) {
      if (r == c || m[c][c] == 0.0) continue;
      const double f = m[r][c] / m[c][c];
      for (int k = 0; k < 4; ++k) m[r][k] -= f * m[c][k];
    }
  }
  Fit f;
  f.alpha = m[0][3] / m[0][0];
  f.beta = m[1][3] / m[1][1];
  f.gamma = m[2][3] / m[2][2];
  for (const auto& q : p) f.worst = std::max(f.worst, std::abs(f.alpha * q[0] + f.beta * q[1] + f.gamma - q[2]));
  return f;
}

// The area of a range over its points there are: between each two crosses
// of the range that hold points of its lines, the polygon from the lower
// cross's points (left line to right) across to the upper cross's points
// and back, the lines between the two included.
double rangeArea(const std::function<bool(int, int)>& there, const GenRoad& road, int leftLine, int rightLine,
                 int lower, int upper) {
  double area = 0.0;
  std::vector<std::pair<double, double>> below;
  for (int j = lower; j <= upper; ++j) {
    std::vector<std::pair<double, double>> above;
    for (int i = leftLine; i <= rightLine; ++i)
      if (there(i, j)) above.push_back({road.x(j), road.y(i)});
    if (above.empty()) continue;
    if (!below.empty()) {
      std::vector<std::pair<double, double>> v(below.begin(), below.end());
      v.insert(v.end(), above.rbegin(), above.rend());
      double twice = 0.0;
      for (std::size_t k = 0; k < v.size(); ++k) {
        const auto& p = v[k];
        const auto& q = v[(k + 1) % v.size()];
        twice += p.first * q.second - q.first * p.second;
      }
      area += std::abs(twice) / 2.0;
    }
    below = std::move(above);
  }
  return area;
}

using qxtest::RangeFigures;
using qxtest::rangeFigures;

struct Range {
  int leftLine, rightLine, lower, upper;
  double minimum;
};

TEST_F(GeneratedLeveling, EveryMethodOverGeneratedRoadsHoldsToTheRoad) {
  Generator gen(20261217);
  const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_generated_leveling.qxa";
  int calculated = 0;
  for (int roadCase = 0; roadCase < 40; ++roadCase) {
    const GenRoad road = gen.road();
    const std::string text = road.text();
    std::ofstream(path, std::ios::binary) << text;
    const int nL = int(road.lines.size()), nC = int(road.crosses.size());
    std::vector<At> there;
    for (int i = 1; i <= nL; ++i)
      for (int j = 1; j <= nC; ++j)
        if (road.reaches(i, j)) there.push_back({i, j});
    auto pickThere = [&]() { return there[std::size_t(gen.uniform(0, int(there.size()) - 1))]; };
    const int ll = road.position("LL"), cl = road.position("CL"), rr = road.position("RR");
    const std::function<bool(int, int)> reaches = [&road](int i, int j) { return road.reaches(i, j); };

    for (int method = 0; method < 10; ++method) {
      SCOPED_TRACE(text);
      SCOPED_TRACE("road " + std::to_string(roadCase) + " method " + std::to_string(method));
      ASSERT_EQ(READFILE(path.c_str()), 0) << firstBox();
      ASSERT_EQ(USEBRIG("(@Z@)"), 0);
      PlaneRecord r;
      const auto lineName = [&](int i) { return road.lines[std::size_t(i - 1)].name; };
      const auto crossName = [&](int j) { return road.crosses[std::size_t(j - 1)].name; };
      // The axis along CL, either way.
      int a0 = gen.uniform(1, nC), a1 = gen.uniform(1, nC);
      while (a1 == a0) a1 = gen.uniform(1, nC);
      PlaneRecord::set(r.axisLines, 0, "CL");
      PlaneRecord::set(r.axisLines, 1, "CL");
      PlaneRecord::set(r.axisCrosses, 0, crossName(a0).c_str());
      PlaneRecord::set(r.axisCrosses, 1, crossName(a1).c_str());
      const double axisSign = road.x(a1) > road.x(a0) ? 1.0 : -1.0;
      // Ranges: on one side of CL now and then, so that the mean gradients are the road's.
      const bool oneSide = method == 0 && gen.chance(0.5);
      const bool leftSide = gen.chance(0.5);
      std::vector<Range> ranges;
      r.rangeCount = gen.uniform(1, 5);
      const double sameMinimum = gen.uniform(3, 10) / 100.0;
      for (int k = 0; k < r.rangeCount; ++k) {
        Range g{};
        int lo = 1, hi = nL;
        if (oneSide) (leftSide ? hi : lo) = cl;
        g.leftLine = gen.uniform(lo, hi - 1);
        g.rightLine = gen.uniform(g.leftLine + 1, hi);
        g.lower = gen.uniform(1, nC - 1);
        g.upper = gen.uniform(g.lower + 1, nC);
        g.minimum = oneSide ? sameMinimum : gen.uniform(3, 10) / 100.0;
        // A range needs some area of points there are.
        if (rangeArea(reaches, road, g.leftLine, g.rightLine, g.lower, g.upper) < 1.0) {
          g = {oneSide && !leftSide ? cl : ll, oneSide && leftSide ? cl : rr, 1, nC, g.minimum};
        }
        ranges.push_back(g);
        PlaneRecord::set(r.rangeLines, 2 * k, lineName(g.leftLine).c_str());
        PlaneRecord::set(r.rangeLines, 2 * k + 1, lineName(g.rightLine).c_str());
        const bool swapped = gen.chance(0.3);
        PlaneRecord::set(r.rangeCrosses, 2 * k, crossName(swapped ? g.upper : g.lower).c_str());
        PlaneRecord::set(r.rangeCrosses, 2 * k + 1, crossName(swapped ? g.lower : g.upper).c_str());
        r.pavement[k] = 0.08;
        r.minimum[k] = g.minimum;
      }
      const bool camber = method != 9 && !oneSide && gen.chance(0.4);
      if (camber) {
        r.camber(gen.uniform(1, 2), 1, {{"", gen.uniform(1, 4) / 100.0}});
        r.camberSwitch = gen.uniform(0, 1);
      }
      // Gradients near the road's own, so that the thicknesses stay within their fields.
      const double roadGrade = 1.5 * axisSign;
      auto alongGradient = [&]() { return roadGrade + gen.uniform(-3, 3) / 10.0; };
      auto gradient = [&]() { return gen.uniform(-30, 30) / 10.0; };
      // Points there are for the point conditions; two of them apart along and across.
      At p = pickThere(), q = pickThere(), s = pickThere();
      auto pointName = [&](const At& at) {
        return std::pair<std::string, std::string>(lineName(at.line), crossName(at.cross));
      };
      struct Point {
        At at;
        double t;
      };
      std::vector<Point> points;
      int twoLines[2] = {ll, rr};
      double g3 = 0.0, g4 = 0.0, g2 = 0.0;
      bool has3 = false, has4 = false, has2 = false;
      auto pointCondition = [&](int k, const At& at) {
        const double t = gen.uniform(8, 12) / 100.0;
        const auto [l, c] = pointName(at);
        r.condition(k, 1, {l.c_str(), c.c_str()}, t, 0.0);
        points.push_back({at, t});
      };
      auto apart = [&](bool alongY, bool alongX) {
        for (int tries = 0; tries < 200; ++tries) {
          q = pickThere();
          if ((!alongY || road.y(q.line) != road.y(p.line)) && (!alongX || road.x(q.cross) != road.x(p.cross))) return;
        }
        q = {ll, 1};
        p = {rr, nC};
      };
      switch (method) {
        case 0:
          r.condition(0, 5, {}, 0.0, 0.0);
          r.condition(1, 6, {}, 0.0, 0.0);
          break;
        case 1:
          r.condition(0, 5, {}, 0.0, 0.0);
          r.condition(1, 4, {}, 0.0, g4 = gradient());
          has4 = true;
          break;
        case 2:
          r.condition(0, 3, {}, 0.0, g3 = alongGradient());
          r.condition(1, 6, {}, 0.0, 0.0);
          has3 = true;
          break;
        case 3:
          r.condition(0, 3, {}, 0.0, g3 = alongGradient());
          r.condition(1, 4, {}, 0.0, g4 = gradient());
          has3 = has4 = true;
          break;
        case 4: {
          // Three points not on one straight line.
          for (int tries = 0; tries < 200; ++tries) {
            p = pickThere(), q = pickThere(), s = pickThere();
            const double cross = (road.x(q.cross) - road.x(p.cross)) * (road.y(s.line) - road.y(p.line)) -
                                 (road.y(q.line) - road.y(p.line)) * (road.x(s.cross) - road.x(p.cross));
            if (std::abs(cross) > 10.0) break;
            p = {ll, 1}, q = {rr, 1}, s = {cl, nC};
          }
          pointCondition(0, p);
          pointCondition(1, q);
          pointCondition(2, s);
          break;
        }
        case 5:
          apart(true, false);
          pointCondition(0, p);
          pointCondition(1, q);
          r.condition(2, 3, {}, 0.0, g3 = alongGradient());
          has3 = true;
          break;
        case 6:
          apart(false, true);
          pointCondition(0, p);
          pointCondition(1, q);
          r.condition(2, 4, {}, 0.0, g4 = gradient());
          has4 = true;
          break;
        case 7:
          pointCondition(0, p);
          r.condition(1, 3, {}, 0.0, g3 = alongGradient());
          r.condition(2, 4, {}, 0.0, g4 = gradient());
          has3 = has4 = true;
          break;
        case 8: {
          pointCondition(0, s);
          // P and Q across one cross, so that the two gradients stay apart.
          for (int tries = 0; tries < 200; ++tries) {
            q = pickThere();
            if (q.cross == p.cross && q.line != p.line) break;
            q = {p.line == ll ? rr : ll, p.cross};
          }
          const auto [l1, c1] = pointName(p);
          const auto [l2, c2] = pointName(q);
          // Between P and Q as a plane near the road's grade would rise.
          g3 = alongGradient();
          const double dx = road.x(q.cross) - road.x(p.cross), dy = road.y(q.line) - road.y(p.line);
          g2 = std::round((g3 * axisSign * dx + gen.uniform(-30, 30) / 10.0 * dy) / std::hypot(dx, dy) * 100.0) / 100.0;
          r.condition(1, 2, {l1.c_str(), c1.c_str(), l2.c_str(), c2.c_str()}, 0.0, g2);
          has2 = true;
          r.condition(2, 3, {}, 0.0, g3);
          has3 = true;
          break;
        }
        case 9: {
          // Two lines, one on each side of CL, that may start late or end
          // early, and the section line.
          std::vector<int> leftOnes, rightOnes;
          for (int i = 1; i <= nL; ++i) (road.y(i) > 0.0 ? leftOnes : rightOnes).push_back(i);
          rightOnes.erase(std::remove(rightOnes.begin(), rightOnes.end(), cl), rightOnes.end());
          twoLines[0] = leftOnes[std::size_t(gen.uniform(0, int(leftOnes.size()) - 1))];
          twoLines[1] = rightOnes[std::size_t(gen.uniform(0, int(rightOnes.size()) - 1))];
          r.condition(0, 7, {lineName(twoLines[0]).c_str()}, gen.uniform(5, 30) / 100.0, 0.0);
          r.condition(1, 7, {lineName(twoLines[1]).c_str()}, gen.uniform(5, 30) / 100.0, 0.0);
          r.condition(2, 8, {"CL"}, 0.0, 0.0);
          break;
        }
      }
      ASSERT_EQ(r.put(), 0) << firstBox();
      PlaneResult result(maxln(), maxcr());
      const int32_t status = result.calc();
      ASSERT_EQ(status, 0) << firstBox() << ' ' << std::string(r.rangeLines, 50) << std::string(r.rangeCrosses, 50);
      ++calculated;
      ASSERT_EQ(result.lines, nL);
      ASSERT_EQ(result.crosses, nC);
      EXPECT_TRUE(texts().empty()) << firstBox();

      // Values only where the line reaches the cross and, with the two-line
      // method, where both of its lines reach the section, but the road
      // height, which is there wherever the line reaches the cross; none of
      // them a marker.
      const std::function<bool(int, int)> leveled = [&](int i, int j) {
        return road.reaches(i, j) && (method != 9 || (road.reaches(twoLines[0], j) && road.reaches(twoLines[1], j)));
      };
      std::vector<std::array<double, 3>> surface, heights;
      for (int i = 1; i <= nL; ++i)
        for (int j = 1; j <= nC; ++j)
          for (int t = 0; t < 6; ++t) {
            const int32_t v = result.at(PlaneResult::Table(t), i, j);
            if (!(t == PlaneResult::kRoadHeight ? road.reaches(i, j) : leveled(i, j))) {
              EXPECT_EQ(v, INT32_MIN) << "table " << t << " at " << lineName(i) << ' ' << crossName(j);
            } else {
              EXPECT_LT(std::abs(v), 2000000) << "table " << t << " at " << lineName(i) << ' ' << crossName(j);
            }
          }
      const auto value = [&](PlaneResult::Table t, int i, int j) { return result.at(t, i, j) / 10000.0; };
      // The thickness a condition or the raise holds: with the camber
      // included in the provisional surface, the adjusting thickness.
      const PlaneResult::Table held =
          camber && r.camberSwitch == 1 ? PlaneResult::kProvisionalThickness : PlaneResult::kThickness;
      for (const At& at : there) {
        if (!leveled(at.line, at.cross)) continue;
        const double h = value(PlaneResult::kRoadHeight, at.line, at.cross);
        surface.push_back({road.x(at.cross), road.y(at.line), h - value(PlaneResult::kProvisionalThickness, at.line, at.cross)});
        heights.push_back({road.x(at.cross), road.y(at.line), h});
      }

      if (method == 9) {
        // Straight across each cross from the first line less its thickness
        // to the second less its own.
        for (const At& at : there) {
          if (!leveled(at.line, at.cross)) continue;
          const double hl = value(PlaneResult::kRoadHeight, twoLines[0], at.cross) - r.values1[0];
          const double hr = value(PlaneResult::kRoadHeight, twoLines[1], at.cross) - r.values1[1];
          const double yl = road.y(twoLines[0]), yr = road.y(twoLines[1]);
          const double g = hl + (road.y(at.line) - yl) / (yr - yl) * (hr - hl);
          EXPECT_NEAR(value(PlaneResult::kThickness, at.line, at.cross),
                      value(PlaneResult::kRoadHeight, at.line, at.cross) - g, 1.5e-4)
              << lineName(at.line) << ' ' << crossName(at.cross);
        }
      } else {
        const Fit f = fitPlane(surface);
        EXPECT_LT(f.worst, 1.5e-4) << "the provisional surface is no plane";
        const double along = (f.alpha * axisSign) * 100.0, across = -f.beta * axisSign * 100.0;
        EXPECT_NEAR(result.gradients[0], along, 2e-3);
        EXPECT_NEAR(result.gradients[1], across, 2e-3);
        if (has3) EXPECT_NEAR(along, g3, 2e-3);
        if (has4) EXPECT_NEAR(across, g4, 2e-3);
        if (has2) {
          const double dx = road.x(q.cross) - road.x(p.cross), dy = road.y(q.line) - road.y(p.line);
          EXPECT_NEAR((f.alpha * dx + f.beta * dy) / std::hypot(dx, dy) * 100.0, g2, 2e-3);
        }
        for (const Point& pt : points)
          EXPECT_NEAR(value(held, pt.at.line, pt.at.cross), pt.t, 1e-4)
              << lineName(pt.at.line) << ' ' << crossName(pt.at.cross);
        if (method <= 3) {
          // Raised until the thinnest point there is holds its range's minimum.
          double least = HUGE_VAL;
          for (const Range& g : ranges)
            for (int i = g.leftLine; i <= g.rightLine; ++i)
              for (int j = g.lower; j <= g.upper; ++j)
                if (road.reaches(i, j)) least = std::min(least, value(held, i, j) - g.minimum);
          EXPECT_NEAR(least, 0.0, 1e-4);
        }
        if (oneSide && road.straight) {
          // The road over one side of a straight grade is a plane: the mean gradients are its own.
          std::vector<std::array<double, 3>> side;
          for (const auto& hp : heights)
            if (leftSide ? hp[1] >= 0.0 : hp[1] <= 0.0) side.push_back(hp);
          const Fit roadFit = fitPlane(side);
          ASSERT_LT(roadFit.worst, 1.5e-4);
          if (method == 0) {
            EXPECT_NEAR(along, roadFit.alpha * axisSign * 100.0, 2e-3)
                << std::string(r.rangeLines, 50) << std::string(r.rangeCrosses, 50);
            EXPECT_NEAR(across, -roadFit.beta * axisSign * 100.0, 2e-3);
          }
        }
      }

      // The list: every range with the area of its points there are, no asterisks.
      // With the two-line method a range may hold no point that is
      // leveled: its mean, volume over an area of 0, is no number.
      // A volume of 10,000 m3 or more below the road (a plane through three
      // points far off the road's own) is beyond its field (F12.6).
      const std::vector<std::string> list = qxtest::levelingList();
      const std::vector<RangeFigures> figures = rangeFigures(list);
      ASSERT_EQ(figures.size(), ranges.size());
      bool everyRangeFits = true;
      for (std::size_t k = 0; k < ranges.size(); ++k) {
        const Range& g = ranges[k];
        const double area = rangeArea(leveled, road, g.leftLine, g.rightLine, g.lower, g.upper);
        everyRangeFits = everyRangeFits && area > 0.0 && std::abs(std::atof(figures[k].mean.c_str()) * area) < 9999.0;
      }
      if (everyRangeFits) qxtest::expectNoFieldOfAsterisks(list);
      for (std::size_t k = 0; k < ranges.size(); ++k) {
        const Range& g = ranges[k];
        const double area = rangeArea(leveled, road, g.leftLine, g.rightLine, g.lower, g.upper);
        EXPECT_NEAR(figures[k].area, area, 1e-3) << "range " << k + 1 << ' ' << lineName(g.leftLine) << ' '
                                                 << lineName(g.rightLine) << ' ' << crossName(g.lower) << ' '
                                                 << crossName(g.upper);
        if (area == 0.0) {
          EXPECT_EQ(figures[k].mean, "**********");
          continue;
        }
        if (std::abs(std::atof(figures[k].mean.c_str()) * area) >= 9999.0) continue;
        EXPECT_EQ(figures[k].mean.find('*'), std::string::npos) << figures[k].mean;
        EXPECT_NEAR(std::atof(figures[k].mean.c_str()), figures[k].volume / figures[k].area, 2e-3);
      }
      boxes_.clear();
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(calculated, 400);
}

}  // namespace

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;

// The range LL ～ RR over P20 ～ P28 of leveling_short_line.qxa holds G5,
// which turns away before P28: the road between G1 and CL is there all the
// same. The list gives the range the 7 m by 160 m and the volume the road
// with G5 straight to 1200 m gives.
TEST_F(GeneratedLeveling, AMissingPointInsideARangeLeavesItsAreaWhole) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 1, {"CL", "P20"}, 0.10, 0.0);
  r.condition(1, 3, {}, 0.0, 1.0);
  r.condition(2, 4, {}, 0.0, -2.0);
  std::vector<qxtest::RangeFigures> figures[2];
  const std::string files[2] = {std::string(QX_TEST_DATA) + "/leveling_short_line.qxa", qxtest::wholeG5()};
  for (int f = 0; f < 2; ++f) {
    ASSERT_EQ(READFILE(files[f].c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    ASSERT_EQ(r.put(), 0) << firstBox();
    PlaneResult result(maxln(), maxcr());
    ASSERT_EQ(result.calc(), 0) << firstBox();
    figures[f] = qxtest::rangeFigures(qxtest::levelingList());
    ASSERT_EQ(figures[f].size(), 1u);
  }
  EXPECT_NEAR(figures[0][0].area, 1120.0, 1e-6);
  EXPECT_NEAR(figures[0][0].volume, figures[1][0].volume, 1e-6);
  EXPECT_EQ(figures[0][0].mean, figures[1][0].mean);
}

// Two lines inside LL ～ RR end before its last cross P49: G3 turns away at
// 905 m, G2 runs from 470 m to 905 m. The road between LL and RR is there
// all the same: the list gives the range its 7 m by 280 m.
TEST_F(GeneratedLeveling, LinesEndingInsideARangeLeaveItsAreaWhole) {
  GenRoad road;
  road.lines = {{"LL", 3.5, 0.0, 1200.0, false}, {"G3", 2.0, 0.0, 905.0, true},
                {"G1", 1.0, 0.0, 1200.0, false}, {"CL", 0.0, 0.0, 1200.0, false},
                {"G2", -0.5, 470.0, 905.0, true}, {"RR", -3.5, 0.0, 1200.0, false}};
  for (int s : {24, 27, 35, 41, 49}) road.crosses.push_back({"P" + std::to_string(s), s});
  ASSERT_NO_FATAL_FAILURE(openRoad(road, "lines_ending_inside"));
  PlaneRecord r = roadRecord("P24", "P49", "P35", "P49");
  r.condition(0, 1, {"CL", "P35"}, 0.10, 0.0);
  r.condition(1, 3, {}, 0.0, 1.5);
  r.condition(2, 4, {}, 0.0, -2.0);
  ASSERT_EQ(r.put(), 0) << firstBox();
  PlaneResult result(maxln(), maxcr());
  ASSERT_EQ(result.calc(), 0) << firstBox();
  const std::vector<qxtest::RangeFigures> f = qxtest::rangeFigures(qxtest::levelingList());
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NEAR(f[0].area, 1960.0, 1e-6);
  EXPECT_NEAR(std::atof(f[0].mean.c_str()), f[0].volume / f[0].area, 1e-4);
}

// Ranges on the left side of a straight road, over which the road is one
// plane, whose own line starts late or ends early within them: the mean
// gradients (conditions 5 and 6) are those of the road, as with the line
// whole, and the list gives each range the area of its points there are.
TEST_F(GeneratedLeveling, ARangeWhoseOwnLineMissesItsCrossesGivesTheRoadsMeanGradients) {
  struct Case {
    const char* what;
    GenLine g1;
    const char *leftLine, *rightLine, *lower, *upper;
    double area;  // the points there are: bands between the crosses that hold them
  };
  const Case cases[] = {
      // G1 ends at 650 m on a straight: its points at P24-P32 (480-640 m),
      // then a trapezoid to G3 at P35 (700 m), then G3's to P41 (820 m).
      {"ends", {"G1", 2.5, 0.0, 650.0, false}, "G1", "CL", "P24", "P41", 2.5 * 160.0 + 0.5 * (2.5 + 1.5) * 60.0 + 1.5 * 120.0},
      // G1 turns away at 645 m, the range the other way round.
      {"turns", {"G1", 2.5, 0.0, 645.0, true}, "G1", "CL", "P41", "P24", 2.5 * 160.0 + 0.5 * (2.5 + 1.5) * 60.0 + 1.5 * 120.0},
      // G1 starts at 690 m, the range's right line: LL alone up to P32
      // (no area), a triangle to P35, then 1 m wide to P41.
      {"starts", {"G1", 2.5, 690.0, 1200.0, false}, "LL", "G1", "P24", "P41", 0.5 * 1.0 * 60.0 + 1.0 * 120.0},
      // G1 runs from 570 m to 770 m, inside the range at both ends: G3's
      // points at P24, a triangle up to G1 at P32, G1's to P38, a triangle
      // down to G3 at P41.
      {"inside", {"G1", 2.5, 570.0, 770.0, false}, "G1", "CL", "P24", "P41",
       1.5 * 80.0 + (1.5 * 80.0 + 0.5 * 80.0) + 2.5 * 120.0 + (1.5 * 60.0 + 0.5 * 60.0)},
      // The same G1 as the range's right line: LL alone at P24 and P41.
      {"inside, right", {"G1", 2.5, 570.0, 770.0, false}, "LL", "G1", "P24", "P41", 0.5 * 80.0 + 120.0 + 0.5 * 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double gradients[2][2] = {};
    for (int whole = 0; whole < 2; ++whole) {
      GenRoad road;
      GenLine g1 = c.g1;
      if (whole) g1 = {"G1", g1.y, 0.0, 1200.0, false};
      road.lines = {{"LL", 3.5, 0.0, 1200.0, false}, g1, {"G3", 1.5, 0.0, 1200.0, false},
                    {"CL", 0.0, 0.0, 1200.0, false}, {"RR", -3.5, 0.0, 1200.0, false}};
      for (int st : {24, 28, 32, 35, 38, 41}) road.crosses.push_back({"P" + std::to_string(st), st});
      ASSERT_NO_FATAL_FAILURE(openRoad(road, "own_line_misses"));
      PlaneRecord r = roadRecord("P24", "P41", c.lower, c.upper);
      PlaneRecord::set(r.rangeLines, 0, c.leftLine);
      PlaneRecord::set(r.rangeLines, 1, c.rightLine);
      r.condition(0, 5, {}, 0.0, 0.0);
      r.condition(1, 6, {}, 0.0, 0.0);
      ASSERT_EQ(r.put(), 0) << firstBox();
      PlaneResult result(maxln(), maxcr());
      ASSERT_EQ(result.calc(), 0) << firstBox();
      gradients[whole][0] = result.gradients[0];
      gradients[whole][1] = result.gradients[1];
      if (!whole) {
        const std::vector<qxtest::RangeFigures> f = qxtest::rangeFigures(qxtest::levelingList());
        ASSERT_EQ(f.size(), 1u);
        EXPECT_NEAR(f[0].area, c.area, 1e-6);
        EXPECT_NEAR(std::atof(f[0].mean.c_str()), f[0].volume / f[0].area, 1e-4);
      }
      // The range's lines the wrong way round are refused, whole or not.
      PlaneRecord::set(r.rangeLines, 0, c.rightLine);
      PlaneRecord::set(r.rangeLines, 1, c.leftLine);
      ASSERT_EQ(r.put(), 0) << firstBox();
      boxes_.clear();
      EXPECT_EQ(result.calc(), -1);
      EXPECT_EQ(firstBox(), " 1 番目判断範囲の左右、起点終点の順を確認してください。");
      boxes_.clear();
    }
    // The road's own: 1.5 % up along the axis, 2 % down to the left.
    EXPECT_NEAR(gradients[1][0], 1.5, 1e-6);
    EXPECT_NEAR(gradients[0][0], gradients[1][0], 1e-6);
    EXPECT_NEAR(gradients[0][1], gradients[1][1], 1e-6);
  }
}

// The two-line method between G3, which turns away at 905 m, and G2, which
// starts at 470 m: the girder surface runs across a section only where both
// lines reach it. At P22 (440 m, before G2) and P49 (980 m, beyond G3) no
// point is leveled, in the tables and the list; at the others the surface
// runs straight from G3 less its thickness to G2 less its own.
TEST_F(GeneratedLeveling, TheTwoLineMethodLevelsOnlyTheSectionsBothLinesReach) {
  GenRoad road;
  road.lines = {{"LL", 3.5, 0.0, 1200.0, false}, {"G3", 2.0, 0.0, 905.0, true}, {"CL", 0.0, 0.0, 1200.0, false},
                {"G2", -1.5, 470.0, 1200.0, false}, {"RR", -3.5, 0.0, 1200.0, false}};
  for (int st : {22, 24, 35, 41, 49}) road.crosses.push_back({"P" + std::to_string(st), st});
  ASSERT_NO_FATAL_FAILURE(openRoad(road, "two_lines"));
  PlaneRecord r = roadRecord("P24", "P41", "P22", "P49");
  r.condition(0, 7, {"G3"}, 0.12, 0.0);
  r.condition(1, 7, {"G2"}, 0.20, 0.0);
  r.condition(2, 8, {"CL"}, 0.0, 0.0);
  ASSERT_EQ(r.put(), 0) << firstBox();
  PlaneResult result(maxln(), maxcr());
  ASSERT_EQ(result.calc(), 0) << firstBox();
  EXPECT_TRUE(texts().empty()) << firstBox();
  const auto value = [&](PlaneResult::Table t, int i, int j) { return result.at(t, i, j) / 10000.0; };
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      SCOPED_TRACE(road.lines[std::size_t(i - 1)].name + " " + road.crosses[std::size_t(j - 1)].name);
      if (j == 1 || j == 5) {
        // The road is there: its height is, as the list gives it below.
        for (int t = 0; t < 6; ++t)
          if (t != PlaneResult::kRoadHeight) EXPECT_EQ(result.at(PlaneResult::Table(t), i, j), INT32_MIN) << t;
        continue;
      }
      const double h3 = value(PlaneResult::kRoadHeight, 2, j) - 0.12, h2 = value(PlaneResult::kRoadHeight, 4, j) - 0.20;
      const double g = h3 + (road.y(i) - 2.0) / (-1.5 - 2.0) * (h2 - h3);
      EXPECT_NEAR(value(PlaneResult::kProvisionalSurface, i, j), g, 1e-4);
    }
  // The list: P22 and P49 give the road height alone, that of the tables,
  // the range's area is LL to RR over P24 to P41.
  const std::vector<std::string> list = qxtest::levelingList();
  qxtest::expectNoFieldOfAsterisks(list);
  for (int i = 1; i <= 5; ++i) {
    const std::vector<std::string> heights = qxtest::listFields(list, road.lines[std::size_t(i - 1)].name, "路面高", 6);
    ASSERT_EQ(heights.size(), 6u);
    for (int j : {1, 5}) {
      // G2 starts after P22 and G3 has turned away before P49: no point.
      const bool there = !(i == 4 && j == 1) && !(i == 2 && j == 5);
      EXPECT_EQ(result.at(PlaneResult::kRoadHeight, i, j) != INT32_MIN, there) << i << ',' << j;
      if (!there) {
        EXPECT_EQ(heights[std::size_t(j - 1)], std::string(9, ' '));
        continue;
      }
      ASSERT_NE(heights[std::size_t(j - 1)], std::string(9, ' '));
      EXPECT_NEAR(std::atof(heights[std::size_t(j - 1)].c_str()), value(PlaneResult::kRoadHeight, i, j), 1.000001e-4);
    }
  }
  const std::vector<qxtest::RangeFigures> f = qxtest::rangeFigures(list);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NEAR(f[0].area, 7.0 * 340.0, 1e-6);
  // The sections the lines do not reach are read quietly: the list holds
  // no crossing message of them between its rows.
  const auto heading = std::find_if(list.begin(), list.end(),
                                    [](const std::string& line) { return line.find("均しコンクリート") != std::string::npos; });
  ASSERT_NE(heading, list.end());
  for (auto line = heading; line != list.end(); ++line) EXPECT_EQ(line->find("交点がありません"), std::string::npos) << *line;
  bool listed = false;
  for (const std::string& line : list)
    if (line.find("調整厚") != std::string::npos && line.find("仮調整厚") == std::string::npos) {
      // Columns P22, P24, P35, P41, P49 and the mean, ten characters each
      // after the item's twelve (six of them blanks after 調整厚).
      const std::string row = line + std::string(100, ' ');
      const std::size_t values = row.find("調整厚") + std::string("調整厚").size() + 6;
      auto column = [&](int c) { return row.substr(values + 10 * std::size_t(c), 9); };
      EXPECT_EQ(column(0), std::string(9, ' ')) << line;
      EXPECT_NE(column(1), std::string(9, ' ')) << line;
      EXPECT_EQ(column(4), std::string(9, ' ')) << line;
      EXPECT_NE(column(5), std::string(9, ' ')) << line;
      listed = true;
    }
  EXPECT_TRUE(listed);
}

// A data file whose conditions name a point that is not there, G5 at P28
// where G5 has turned away, or the bridge axis on it, still opens, and saves
// back byte for byte; the calculation of the planes refuses it with its box.
TEST_F(GeneratedLeveling, AFileWithAConditionOnAPointThatIsNotThereOpensAndSavesAsItWas) {
  const std::string box = "ライン G5 とクロス P28 の交点がありません。条件には交点のある点を入力してください。";
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/leveling_short_line.qxa").c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    PlaneRecord r = PlaneRecord::road();
    if (variant == 0) {
      r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
      r.condition(1, 1, {"G2", "P20"}, 0.10, 0.0);
      r.condition(2, 1, {"G5", "P28"}, 0.12, 0.0);
    } else if (variant == 1) {
      r.condition(0, 1, {"CL", "P20"}, 0.10, 0.0);
      r.condition(1, 2, {"RR", "P28", "G5", "P28"}, 0.0, -2.0);
      r.condition(2, 3, {}, 0.0, 1.0);
    } else {
      r.condition(0, 3, {}, 0.0, 1.0);
      r.condition(1, 4, {}, 0.0, -2.0);
      PlaneRecord::set(r.axisLines, 1, "G5");
    }
    ASSERT_EQ(r.put(), 0) << firstBox();
    const std::string first = testing::TempDir() + "/" + std::to_string(getpid()) + "_missing_first.qxa";
    const std::string second = testing::TempDir() + "/" + std::to_string(getpid()) + "_missing_second.qxa";
    ASSERT_EQ(WRITEFILE(first.c_str()), 0) << firstBox();
    boxes_.clear();
    ASSERT_EQ(READFILE(first.c_str()), 0) << firstBox();
    ASSERT_EQ(WRITEFILE(second.c_str()), 0) << firstBox();
    EXPECT_EQ(qxtest::fileBytes(second), qxtest::fileBytes(first));
    EXPECT_NE(qxtest::fileBytes(first).find("AVRC"), std::string::npos);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    PlaneResult result(maxln(), maxcr());
    EXPECT_EQ(result.calc(), -1);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back(), box);
    PlaneRecord stored;
    ASSERT_EQ(stored.get(), 0);
    EXPECT_EQ(std::memcmp(stored.names, r.names, sizeof r.names), 0);
    EXPECT_EQ(std::memcmp(stored.axisLines, r.axisLines, sizeof r.axisLines), 0);
    boxes_.clear();
  }
}

}  // namespace
