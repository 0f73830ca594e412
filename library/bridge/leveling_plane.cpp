// The provisional girder surface of a block: the plane G(X, Y) = -(aX + bY + d)
// fixed by two or three conditions (thicknesses at points, gradients between
// points or along and across the bridge axis, mean gradients of the road
// over the judgement ranges), raised to the required minimum thickness when
// fewer than three conditions fix it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bridge/leveling.h"
#include "bridge/leveling_bands.h"
#include "bridge/leveling_points.h"
#include "engine/work_stream.h"
#include "steps/step_support.h"
#include "geometry/leveling_kernels.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "base/message_hook.h"

namespace qx {
namespace {

constexpr int32_t kLevelingCode = 65;
// A judgement range smaller than this (square metres) cannot carry a mean.
constexpr double kSmallestRange = 0.001;
constexpr double kNoArea = 1e30;

// The normal equations of the least-squares plane over the judgement ranges,
// in global coefficients of the negated unknowns (the surface is -G).
struct NormalRows {
  double row[3][3] = {};
  double rhs[3] = {};
};

// The integrals of the judgement ranges, summed.
struct RangeSums {
  double area = 0.0, sv = 0.0, su = 0.0, ivv = 0.0, iuu = 0.0, iuv = 0.0;
  double volume = 0.0, svz = 0.0, suz = 0.0;
  void add(const BandMoments& m) {
    area += m.area;
    sv += m.sv;
    su += m.su;
    ivv += m.ivv;
    iuu += m.iuu;
    iuv += m.iuv;
    volume += m.volume;
    svz += m.svz;
    suz += m.suz;
  }
};

NormalRows PLNNRM(const PlaneArea& pa, const RangeSums& s) {
  const double rows[3][3] = {{s.area * s.iuu - s.su * s.su, s.area * s.iuv - s.su * s.sv, 0.0},
                             {s.area * s.iuv - s.su * s.sv, s.area * s.ivv - s.sv * s.sv, 0.0},
                             {s.su, s.sv, s.area}};
  NormalRows n;
  n.rhs[0] = s.su * s.volume - s.area * s.suz;
  n.rhs[1] = s.sv * s.volume - s.area * s.svz;
  n.rhs[2] = -s.volume;
  const double c = std::cos(pa.angle), sn = std::sin(pa.angle);
  for (int r = 0; r < 3; ++r) {
    const double m1 = rows[r][0], m2 = rows[r][1], m3 = rows[r][2];
    n.row[r][0] = m1 * c - m2 * sn + m3 * pa.x0;
    n.row[r][1] = m1 * sn + m2 * c + m3 * pa.y0;
    n.row[r][2] = m3;
  }
  return n;
}

int32_t fail(std::string_view message) {
  warningBox(message);
  return -1;
}

// The name of a line or a cross without its trailing blanks.
std::string trimmedName(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// A condition or the bridge axis names a point where the print line does not
// meet the print cross within its length.
int32_t pointFail(int32_t line, int32_t cross) {
  const PrintSelection& ps = engineTables().printSelection;
  return fail("ライン " + utf8FromCp932(trimmedName(steps::lineName(ps.line(line)))) + " とクロス " +
              utf8FromCp932(trimmedName(steps::crossName(ps.cross(cross)))) +
              " の交点がありません。条件には交点のある点を入力してください。");
}

// The point of print line i and print cross k for a condition: 0, or -1
// after a message. `outside` is the message for a point beyond the print lists.
int32_t conditionPoint(int32_t i, int32_t k, ResultRecord& record, const char* outside) {
  if (!leveling::printPoint(i, k, record)) return fail(outside);
  if (!leveling::pointOnLine(i, k, record)) return pointFail(i, k);
  return 0;
}

int32_t rangeFail(int32_t range, const char* message) {
  const std::string text = fixcol::formatInt(range, 2) + message;
  warningBox(text);
  return -1;
}

class PlaneSetting {
 public:
  PlaneSetting() : pa_(engineTables().planeArea), c_(pa_.conditions) {}

  int32_t run() {
    ResultRecord origin, direction;
    constexpr const char* kSameAxisPoints = "橋軸原点と橋軸方向の点は違う座標を入力してください。";
    if (conditionPoint(c_.axisLine[0], c_.axisCross[0], origin, kSameAxisPoints) != 0 ||
        conditionPoint(c_.axisLine[1], c_.axisCross[1], direction, kSameAxisPoints) != 0)
      return -1;
    if (origin.x == direction.x && origin.y == direction.y) return fail(kSameAxisPoints);
    pa_.x0 = origin.x;
    pa_.y0 = origin.y;
    pa_.angle = std::atan2(direction.y - origin.y, direction.x - origin.x);
    pa_.sign = engineTables().switches.axisFlag == 1 ? 1 : -1;

    // Conditions 7, 7, 8: the girder surface runs straight across each
    // section between two lines (RDSURF). The camber is set all the same, so
    // that no value of another block is used, and the plane is cleared.
    pa_.specialMethod = 0;
    if (c_.conditionCount == 3 && c_.conditionKind[0] == 7 && c_.conditionKind[1] == 7 &&
        c_.conditionKind[2] == 8) {
      pa_.specialMethod = 1;
      pa_.a = pa_.b = pa_.d = 0.0;
      if (CMBSET() != 0) return fail("正しいキャンバの条件を入力してください。");
      return 0;
    }
    if (CMBSET() != 0) return fail("正しいキャンバの条件を入力してください。");

    RangeSums sums;
    for (int32_t k = 1; k <= std::min(c_.rangeCount, 5); ++k) {
      BandMoments m;
      if (!rangeMoments(k, m)) return -1;
      if (std::abs(m.area) < kSmallestRange || std::abs(m.area) >= kNoArea)
        return rangeFail(k, " 番目判断範囲はもっと広く設定してください。");
      if (m.area < 0.0) return rangeFail(k, " 番目判断範囲の左右、起点終点の順を確認してください。");
      sums.add(m);
    }
    const NormalRows normal = PLNNRM(pa_, sums);

    // One row (coefficients of a, b, d) per condition.
    double rows[3][3] = {}, rhs[3] = {};
    const int32_t count = std::min(c_.conditionCount, 3);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t status = conditionRow(i, normal, rows[i], rhs[i]);
      if (status != 0) return status;
    }
    int32_t rowCount = count;
    if (count == 2 && rows[0][2] == 0.0 && rows[1][2] == 0.0) {
      rows[2][0] = rows[2][1] = 0.0;
      rows[2][2] = 1.0;  // d = 0 for now: the raise below fixes it
      rhs[2] = 0.0;
      rowCount = 3;
    }
    if (rowCount < 3) return fail("条件が足りません。");

    double m[9], b[3] = {rhs[0], rhs[1], rhs[2]}, work[3];
    int32_t permutation[3];
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) m[col * 3 + r] = rows[r][col];
    if (LSSOLV(m, 3, 3, b, 1, work, permutation) != 0)
      return fail("条件を満たす平面がありません。あるいは複数あります。");
    pa_.a = b[0];
    pa_.b = b[1];
    pa_.d = b[2];
    if (count < 3) raise();
    return 0;
  }

 private:
  // The camber that the provisional surface includes: w with camber switch
  // 0, none with switch 1.
  double includedCamber(double x, double y) const {
    if (c_.camberSwitch != 0) return 0.0;
    int32_t flag = 0;
    return CMBVAL(x, y, flag);
  }

  // The band of judgement range k: the first line at the crosses from the
  // lower to the upper cross, then the second line back. Where either line
  // does not meet one of those crosses within its length, the band has no
  // side there: the range then runs over the points its lines have, the
  // lines between the two included (leveling_bands.h).
  bool rangeMoments(int32_t k, BandMoments& moments) {
    const bool math = pa_.sign > 0;
    const int32_t first = c_.rangeLine[k - 1][math ? 1 : 0];
    const int32_t second = c_.rangeLine[k - 1][math ? 0 : 1];
    const int32_t lower = std::min(c_.rangeCross[k - 1][0], c_.rangeCross[k - 1][1]);
    const int32_t upper = std::max(c_.rangeCross[k - 1][0], c_.rangeCross[k - 1][1]);
    // Z of a point: the surface the range's mean gradients are taken over.
    auto surface = [&](const ResultRecord& r) {
      return r.height - includedCamber(r.x, r.y) - c_.minimum[k - 1];
    };
    bool whole = true;
    for (int32_t cross = lower; cross <= upper; ++cross)
      for (const int32_t line : {first, second}) {
        ResultRecord r;
        if (!leveling::printPoint(line, cross, r)) {
          fail("条件が足りません。");
          return false;
        }
        whole = whole && leveling::pointOnLine(line, cross, r);
      }
    const PolygonFrame frame{pa_.x0, pa_.y0, pa_.angle};
    if (whole) {
      std::vector<double> x, y, z;
      auto take = [&](int32_t line, int32_t cross) {
        ResultRecord r;
        leveling::printPoint(line, cross, r);
        x.push_back(r.x);
        y.push_back(r.y);
        z.push_back(surface(r));
      };
      for (int32_t cross = lower; cross <= upper; ++cross) take(first, cross);
      for (int32_t cross = upper; cross >= lower; --cross) take(second, cross);
      POLMOM(int32_t(x.size()), x.data(), y.data(), z.data(), frame, moments);
      return true;
    }
    moments = BandMoments{};
    auto there = [](int32_t line, int32_t cross) {
      ResultRecord r;
      return leveling::levelingPoint(line, cross, r);
    };
    for (const leveling::RangeTriangle& t : leveling::rangeTriangles(first, second, lower, upper, there)) {
      double x[3], y[3], z[3];
      for (int n = 0; n < 3; ++n) {
        ResultRecord r;
        leveling::printPoint(t[std::size_t(n)].line, t[std::size_t(n)].cross, r);
        x[n] = r.x;
        y[n] = r.y;
        z[n] = surface(r);
      }
      const BandMoments m = leveling::triangleMoments(x, y, z, frame);
      moments.area += m.area;
      moments.sv += m.sv;
      moments.su += m.su;
      moments.ivv += m.ivv;
      moments.iuu += m.iuu;
      moments.iuv += m.iuv;
      moments.volume += m.volume;
      moments.svz += m.svz;
      moments.suz += m.suz;
    }
    return true;
  }

  static constexpr const char* kUndefined = "未定義の条件種別がありました。";

  int32_t conditionRow(int32_t i, const NormalRows& normal, double row[3], double& rhs) {
    const int32_t type = c_.conditionKind[i];
    const double g = c_.gradient[i];
    switch (type) {
      case 1: {
        ResultRecord p;
        if (conditionPoint(c_.line1[i], c_.cross1[i], p, kUndefined) != 0) return -1;
        row[0] = p.x;
        row[1] = p.y;
        row[2] = 1.0;
        rhs = c_.thickness[i] - (p.height - includedCamber(p.x, p.y));
        return 0;
      }
      case 2: {
        ResultRecord p, q;
        if (conditionPoint(c_.line1[i], c_.cross1[i], p, kUndefined) != 0 ||
            conditionPoint(c_.line2[i], c_.cross2[i], q, kUndefined) != 0)
          return -1;
        if (p.x == q.x && p.y == q.y) return fail("勾配を指定する２点は違う座標を入力してください。");
        const double phi = std::atan2(q.y - p.y, q.x - p.x);
        row[0] = std::cos(phi);
        row[1] = std::sin(phi);
        row[2] = 0.0;
        rhs = -g;
        return 0;
      }
      case 3:
        row[0] = std::cos(pa_.angle);
        row[1] = std::sin(pa_.angle);
        row[2] = 0.0;
        rhs = -g;
        return 0;
      case 4:
        row[0] = -std::sin(pa_.angle);
        row[1] = std::cos(pa_.angle);
        row[2] = 0.0;
        rhs = pa_.sign * g;
        return 0;
      case 5:
      case 6: {
        const int r = type == 5 ? 0 : 1;
        for (int col = 0; col < 3; ++col) row[col] = normal.row[r][col];
        rhs = normal.rhs[r];
        return 0;
      }
      default:
        return fail(kUndefined);
    }
  }

  // Lowers the plane until the thickness within every judgement range is at
  // least the range's minimum, and equals it at the governing point.
  void raise() {
    double least = HUGE_VAL;
    for (int32_t k = 1; k <= std::min(c_.rangeCount, 5); ++k) {
      const auto [line0, line1] = std::minmax(c_.rangeLine[k - 1][0], c_.rangeLine[k - 1][1]);
      const auto [cross0, cross1] = std::minmax(c_.rangeCross[k - 1][0], c_.rangeCross[k - 1][1]);
      for (int32_t i = line0; i <= line1; ++i)
        for (int32_t j = cross0; j <= cross1; ++j) {
          ResultRecord r;
          if (!leveling::levelingPoint(i, j, r)) continue;
          const double g = -(pa_.a * r.x + pa_.b * r.y + pa_.d);
          least = std::min(least, r.height - c_.minimum[k - 1] - (g + includedCamber(r.x, r.y)));
        }
    }
    if (least != HUGE_VAL) pa_.d -= least;
  }

  PlaneArea& pa_;
  const PlaneConditions& c_;
};

}  // namespace

void AVRCRD() {
  EngineTables& t = engineTables();
  if (t.switches.cardCode != kLevelingCode) return;
  t.planeArea.conditionFlag = 1;
  PlaneConditions conditions;
  if (StreamReader().get(conditions).ok()) t.planeArea.conditions = conditions;
}

void PLNSET(int32_t& status) { status = PlaneSetting().run(); }

void planeGradients(double& longitudinal, double& transverse) {
  const PlaneArea& pa = engineTables().planeArea;
  const double c = std::cos(pa.angle), s = std::sin(pa.angle);
  longitudinal = -(pa.a * c + pa.b * s) * 100.0;
  transverse = pa.sign * (-pa.a * s + pa.b * c) * 100.0;
}

}  // namespace qx
