// IPBEND: the curve of one intersection point. The transitions are laid
// first in thought: each takes a fixed turn from its parts, and what is left
// of a part's intersection angle is its circle. Then the elements are placed
// one after the other from the origin along the X axis, and the whole is
// moved into the frame of the curve's vertex.
#include "geometry/ip_bend.h"

#include <cmath>
#include <string>

#include "geometry/element_eval.h"
#include "geometry/frame.h"
#include "geometry/ip_solver.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_builders.h"
#include "geometry/plane.h"
#include "base/cp932.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// TRNLEN's mode for a target curve length.
constexpr int32_t kCurveLengthMode = 1;
// A clothoid that turns by this much or more is given the turn of its
// curvatures: the directions of its tangents no longer tell how often it
// wound. Below it, a turn its tangents give further from that than the
// tolerance has come round a whole turn.
constexpr double kWindingTurn = geo::kPi;
constexpr double kTurnTolerance = 1e-6;

void bendBox(const std::string& text) { IW_MSGBOX(text, int32_t(text.size())); }

bool isTransition(int32_t code) {
  return code == 30 || code == 130 || code == 230 || code == 280 || code == 330 || code == 380;
}

// A transition rises when the curvature after it is not below the one before.
bool rises(double before, double after) { return std::abs(INVRAD(after)) >= std::abs(INVRAD(before)); }

// Direction of a transition's tangent at frame position s.
double tangentAngle(int32_t code, double s, double R1, double R2, double A) {
  CurvePoint p;
  TRNEVL(code, s, R1, R2, A, p);
  return std::atan2(p.dy, p.dx);
}

// The turn of a transition from frame position s1 to s2. The directions of
// its two tangents give it to within a whole turn; a clothoid turns by
// A^2 (k2^2 - k1^2) / 2 between curvatures k1 and k2, which counts the whole
// turns too: a clothoid that winds by half a circle or more (a parameter far
// too large for its radius) is given that turn, so that the circle left to
// it comes out short, without walking its windings.
double turnOfTransition(int32_t code, double s1, double s2, double R1, double R2, double A) {
  if (code >= 200) return tangentAngle(code, s2, R1, R2, A) - tangentAngle(code, s1, R1, R2, A);
  const double k1 = INVRAD(R1), k2 = INVRAD(R2);
  const double wound = A * A * std::fabs(k2 - k1) * (k1 + k2) / 2.0;
  if (!(std::fabs(wound) < kWindingTurn)) return wound;
  const double delta = tangentAngle(code, s2, R1, R2, A) - tangentAngle(code, s1, R1, R2, A);
  return std::fabs(std::fabs(delta) - std::fabs(wound)) < kTurnTolerance ? delta : wound;
}

// The shortage of a circle's length in the message's F12.6, or in the
// exponent form when a clothoid far too long for its turn leaves more than
// the fixed form holds.
std::string circleShortageText(double shortage) {
  const std::string fixed = fixcol::formatFixed(shortage, 12, 6);
  return fixed.find('*') == std::string::npos ? fixed : fixcol::formatExp(shortage, 13, 5, 3);
}

// Tangents at a part vertex that run parallel have no crossing to stand on.
void refuseParallelTangents(int32_t& status) {
  bendBox(cp932(kParallelTangents));
  status = 1;
}

}  // namespace

void IPBEND(IpCurve& curve, IpCurveElements& out, int32_t& status) {
  status = 0;
  out = IpCurveElements{};
  const int32_t m = curve.m;
  std::array<double, kIpMaxParts + 1> turnIn{}, turnOut{};

  // 1. The turn of every transition, charged to the part on its sharper side.
  for (int32_t t = 0; t <= m; ++t) {
    if (!isTransition(curve.code[t])) continue;
    const double before = curve.radiusBefore(t), after = curve.radiusAfter(t);
    const bool rising = rises(before, after);
    const double R1 = rising ? before : after, R2 = rising ? after : before;
    if ((curve.code[t] == 280 || curve.code[t] == 380) && curve.A[t] != 0.0) {
      curve.code[t] -= 50;
      curve.A[t] = TRNLEN(curve.code[t], kCurveLengthMode, R1, R2, curve.A[t]);
      if (curve.A[t] == 0.0) {
        bendBox(cp932("接線長パラメータが計算できません"));
        status = -1;
        return;
      }
    }
    // A transition without a parameter is no transition at all (the
    // evaluation would divide by it).
    if (curve.A[t] == 0.0) continue;
    double s1 = 0, s2 = 0;
    TRNPRM(curve.code[t], R1, R2, curve.A[t], s1, s2);
    (rising ? turnIn : turnOut)[t] = turnOfTransition(curve.code[t], s1, s2, R1, R2, curve.A[t]);
  }

  // 2. What is left of each part's angle for its circle.
  std::array<double, kIpMaxParts + 1> H{};
  for (int32_t k = 1; k <= m; ++k) {
    H[k] = curve.I[k - 1] - turnIn[k - 1] - turnOut[k];
    if (H[k] < 0.0) {
      bendBox(cp932("円要素を挿入できません。不足長 :") + circleShortageText(H[k] * curve.R[k - 1]));
      status = -1;
      return;
    }
  }

  // 3. The elements in order from the origin; the vertex of each part is the
  // crossing of the tangent at its start with the tangent at its end.
  double x = 0, y = 0, direction = 0;
  double vx = 0, vy = 0, vDirection = 0;
  int32_t& count = out.count;
  auto place = [&](double R1, double R2, double A, double length, int32_t code) {
    ++count;
    if (count > kIpMaxCurveElements) return false;
    const int32_t i = count - 1;
    out.startX[i] = x, out.startY[i] = y;
    int32_t placedCode = code;
    CLTSLV(2, R1, R2, A, length, placedCode, x, y, direction, x, y, direction);
    out.endX[i] = x, out.endY[i] = y;
    out.radiusStart[i] = R1, out.radiusEnd[i] = R2;
    out.parameter[i] = A;
    out.code[i] = code;
    return true;
  };
  for (int32_t k = 0; k <= m; ++k) {
    bool candidate = false;
    double cx = 0, cy = 0, cDirection = 0;
    auto takeCandidate = [&] {
      double distance = 0;
      if (CROSPA(vx, vy, vDirection, x, y, direction, cx, cy, distance) != 0) return false;
      candidate = true;
      cDirection = direction;
      return true;
    };
    if (k >= 1 && curve.R[k - 1] * H[k] > 0.0) {
      if (place(curve.R[k - 1], curve.R[k - 1], 0.0, curve.R[k - 1] * H[k], 20) && !takeCandidate()) {
        refuseParallelTangents(status);
        return;
      }
    }
    if (turnIn[k] != 0.0 || turnOut[k] != 0.0) {
      const double before = curve.radiusBefore(k), after = curve.radiusAfter(k);
      if (place(before, after, curve.A[k], 0.0, curve.code[k]) && !rises(before, after) && !takeCandidate()) {
        refuseParallelTangents(status);
        return;
      }
    }
    if (k >= 1) {
      if (candidate) vx = cx, vy = cy, vDirection = cDirection;
      out.vertexX[k - 1] = vx, out.vertexY[k - 1] = vy;
    }
  }

  // 4.
  if (count > kIpMaxCurveElements) {
    bendBox((fixcol::Writer(cp932("('要素数が多すぎます 要素数；上限',I5,':',I5)")) << count << kIpMaxCurveElements).str());
    status = -1;
    return;
  }
  if (count == 0) return;

  // 5. The curve's vertex: the X axis crossed with the tangent at its end.
  double Cx = 0, Cy = 0, distance = 0;
  if (CROSPA(0.0, 0.0, 0.0, x, y, direction, Cx, Cy, distance) != 0) {
    bendBox(cp932("原点の位置が求まりません"));
    status = -1;
    return;
  }
  auto toVertexFrame = [&](double& px, double& py) { ROTTRN(Cx, Cy, direction, px, py, px, py, 1); };
  for (int32_t i = 0; i < count; ++i) {
    toVertexFrame(out.startX[i], out.startY[i]);
    toVertexFrame(out.endX[i], out.endY[i]);
  }
  for (int32_t k = 0; k < m; ++k) toVertexFrame(out.vertexX[k], out.vertexY[k]);
}

}  // namespace qx
