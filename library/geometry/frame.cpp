/*
 * Carries points and directions between plan axes and an element's local frame. ELMTRN mirrors
 * before rotating on the way to plan and rotates before mirroring on the way back; since each
 * mirroring undoes itself, mirrorByCode serves both ways.
 */
#include "geometry/frame.h"

#include <cmath>

namespace qx {

void mirrorByCode(int32_t code, double& x, double& y, double& t) {
  switch (code % 100) {
    case 32:
    case 52:
      y = -y;
      t = -t;
      break;
    case 41:
    case 61:
      x = -x;
      t = -t;
      break;
    case 42:
    case 62:
      x = -x;
      y = -y;
      break;
    default:
      break;
  }
}

void ROTTRN(double X0, double Y0, double t, double x, double y, double& rx, double& ry, int32_t mode) {
  const double c = std::cos(t), s = std::sin(t);
  if (mode == 2) {
    rx = X0 + x * c - y * s;
    ry = Y0 + x * s + y * c;
  } else {
    const double dx = x - X0, dy = y - Y0;
    rx = dx * c + dy * s;
    ry = dy * c - dx * s;
  }
}

void ELMTRN(int32_t code, double X0, double Y0, double theta, double x, double y, double t, int32_t mode,
            double& X, double& Y, double& direction) {
  if (mode == 2) {
    mirrorByCode(code, x, y, t);
    ROTTRN(X0, Y0, theta, x, y, X, Y, 2);
    direction = t + theta;
    return;
  }
  double lx, ly;
  ROTTRN(X0, Y0, theta, x, y, lx, ly, 1);
  double lt = t - theta;
  mirrorByCode(code, lx, ly, lt);
  if (mode == 1) {
    X = lx;
    Y = ly;
    direction = lt;
    return;
  }
  ROTTRN(X0, Y0, theta, lx, ly, X, Y, 2);
  direction = lt + theta;
}

// The normal (a, b) has unit length, so a x + b y + c is the signed distance from the line,
// positive to the left of t. Through (0, 2) with t = 0, the point (5, 3) gives 1.
void LINPTA(double x, double y, double t, double& a, double& b, double& c) {
  a = -std::sin(t);
  b = std::cos(t);
  c = -(a * x + b * y);
}

}  // namespace qx
