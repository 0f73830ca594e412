// Points of the loaded element, plain or widened.
#include "geometry/widened_element.h"

#include <cmath>

#include "engine/result_listing.h"
#include "geometry/clothoid.h"
#include "geometry/frame.h"
#include "geometry/name_words.h"
#include "geometry/widening.h"
#include "geometry/element_loader.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"
#include "store/data_areas.h"

namespace qx {

int32_t compositeCount() { return areas().kernel.current.widening.type[0] > 10000 ? 2 : 0; }

void listLine(std::string_view record) { listRecord(record, !record.empty() && record[0] == '0' ? 2 : 1); }

std::string lineNameText(int32_t line) {
  const LineTable& lt = areas().kernel.lines;
  return nameText(NameWords{lt.lineName(1, line), lt.lineName(2, line)});
}

double currentWidth(double t) {
  const CurrentElement& c = areas().kernel.current;
  const double L = c.widening.length[0], w0 = c.widening.start[0], dw = c.widening.change[0];
  if (c.widening.type[0] == 1) return w0 + (dw - w0) * t / L;
  if (c.widening.type[0] == 0) return 0.0;
  const double u = c.widening.reverse[0] == 1 ? (L - t) / L : t / L;
  return w0 + dw * (4.0 * u * u * u - 3.0 * u * u * u * u);
}

void widenedLocalPoint(double t, double& x, double& y, double& direction) {
  const CurrentElement& c = areas().kernel.current;
  const double W = currentWidth(t);
  const double h = c.parallelOffset;
  const double R = c.radiusAbs, A = c.parameter, L = c.widening.length[0];
  double phi = 0.0;
  phi = ELMDIR(c.widening.type[0], c.code, c.widening.reverse[0], t, L, R, A, c.widening.start[0], c.widening.change[0],
         h);
  direction = phi;
  const int32_t family = c.family;
  if (family == 2) {
    const double theta = t / R;
    x = std::sin(theta) * (R - W) - h * std::sin(phi);
    y = R * (1.0 - std::cos(theta)) + std::cos(theta) * W + h * std::cos(phi);
  } else if (family >= 3 && family <= 6) {
    const double l = t + A * A / R - L;
    const double tau = l * l / (2.0 * A * A);
    double xc = 0, yc = 0;
    CLTXY(l, A, xc, yc);
    x = xc - W * std::sin(tau) - h * std::sin(phi);
    y = yc + W * std::cos(tau) + h * std::cos(phi);
  } else {
    x = t - h * std::sin(phi);
    y = W + h * std::cos(phi);
  }
}

void currentToPlan(double x, double y, double direction, double& X, double& Y, double& planDirection) {
  const CurrentElement& c = areas().kernel.current;
  if (c.family == 2) {
    CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, x, y, direction, 2, X, Y, planDirection);
  } else if (c.family >= 3) {
    ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, x, y, direction, 2, X, Y, planDirection);
  } else {
    ROTTRN(c.frameX, c.frameY, c.frameAngle, x, y, X, Y, 2);
    planDirection = c.frameAngle + direction;
  }
}

void planToCurrent(double X, double Y, double& x, double& y) {
  const CurrentElement& c = areas().kernel.current;
  double t = 0.0;
  if (c.family == 2) {
    CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, X, Y, 0.0, 1, x, y, t);
  } else if (c.family >= 3) {
    ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, X, Y, 0.0, 1, x, y, t);
  } else {
    ROTTRN(c.frameX, c.frameY, c.frameAngle, X, Y, x, y, 1);
  }
}

}  // namespace qx
