// IPGEN: the elements of an IP-method line.
#include "engine/ip_generation.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_tables.h"
#include "engine/work_stream.h"
#include "geometry/element_eval.h"
#include "geometry/frame.h"
#include "geometry/ip_bend.h"
#include "geometry/ip_solver.h"
#include "geometry/kernel_tables.h"
#include "geometry/line_builders.h"
#include "geometry/plane.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

void box(const std::string& text) { IW_MSGBOX(text, int32_t(text.size())); }

// The transition code of "CLT": the clothoid by integration.
constexpr int32_t kIntegratedClothoid = 130;

struct Element {
  double startX = 0, startY = 0, endX = 0, endY = 0, radiusStart = 0, radiusEnd = 0, parameter = 0;
  int32_t code = 10;
};

// One record of the IP element stream: items laid end to end.
class IpRecord {
 public:
  template <class T>
  IpRecord& put(const T& item) {
    bytes_.append(reinterpret_cast<const char*>(&item), sizeof item);
    return *this;
  }
  template <class F>
  IpRecord& each(int32_t from, int32_t to, F item) {
    for (int32_t i = from; i <= to; ++i) put(item(i));
    return *this;
  }
  void write() {
    if (IWB_WRITE(kIpElementUnit, {Transfer{1, bytes_.data(), 1, int32_t(bytes_.size())}}) != 0) workFileFailed();
  }

 private:
  std::string bytes_;
};

// The compound group that starts at row s: the rows after it whose kind is
// not a plain IP row. The first and the last row are groups of their own.
int32_t groupEnd(const ElementTable& e, int32_t line, int32_t n, int32_t s) {
  if (s == 1 || s == n) return s;
  int32_t last = s;
  while (last < n && e.wideningType(last + 1, line) != kIpRow) ++last;
  return last;
}

// The curve description of group s..last from its rows.
IpCurve curveOf(const ElementTable& e, int32_t line, int32_t s, int32_t last) {
  IpCurve c;
  c.m = last - s + 1;
  for (int32_t k = 1; k <= c.m; ++k) {
    c.I[k - 1] = std::abs(e.ipAngle(s + k - 1, line));
    c.R[k - 1] = std::abs(e.parameter(s + k - 1, line));
  }
  for (int32_t t = 0; t <= c.m; ++t) {
    c.code[t] = e.code(s, line);
    c.A[t] = std::abs(t == 0 ? e.radiusStart(s, line) : t == 1 ? e.radiusEnd(s, line) : e.radiusStart(s + t - 1, line));
  }
  return c;
}

void writeRecords(const ElementTable& e, int32_t line, int32_t s, int32_t m, const IpCurve& curve, bool hasCurve,
                  const std::array<double, kIpMaxParts>& vertexX, const std::array<double, kIpMaxParts>& vertexY,
                  int32_t firstElement, int32_t lastElement) {
  IpRecord a;
  a.put(line).put(s).put(m).write();
  const int32_t last = s + m - 1;
  auto zeroUnlessCurve = [hasCurve](double v) { return hasCurve ? v : 0.0; };
  IpRecord b;
  b.each(s, last, [&](int32_t j) { return e.startX(j, line); })
      .each(s, last, [&](int32_t j) { return e.startY(j, line); })
      .each(0, m - 1, [&](int32_t k) { return vertexX[std::size_t(k)]; })
      .each(0, m - 1, [&](int32_t k) { return vertexY[std::size_t(k)]; })
      .each(s, last, [&](int32_t j) { return e.startAngle(j, line); })
      .each(0, m - 1, [&](int32_t k) { return zeroUnlessCurve(curve.I[std::size_t(k)]); })
      .each(0, m - 1, [&](int32_t k) { return zeroUnlessCurve(curve.R[std::size_t(k)]); })
      .each(s, last, [&](int32_t j) { return e.length(j, line); })
      .each(0, m, [&](int32_t t) { return hasCurve ? curve.code[std::size_t(t)] : 0; })
      .each(0, m, [&](int32_t t) { return zeroUnlessCurve(curve.A[std::size_t(t)]); })
      .each(s, last, [&](int32_t j) { return e.ipName(j, line); })
      .put(firstElement)
      .put(lastElement)
      .write();
}

}  // namespace

int32_t ipCurveInputError(int32_t line) {
  const ElementTable& e = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  // The groups in the order the generation fits them.
  for (int32_t s = 1; s <= n;) {
    const int32_t last = groupEnd(e, line, n, s);
    const int32_t m = last - s + 1;
    // From a group that the generation refuses by its shape on, nothing is walked.
    if (m > kIpMaxParts || (last == n && m > 1)) return 0;
    if (s != 1 && s != n) {
      const IpCurve curve = curveOf(e, line, s, last);
      for (int32_t t = 0; t <= m; ++t) {
        const std::size_t i = std::size_t(t);
        // A transition without a parameter is none: the generation passes it over.
        if (curve.code[i] != kIntegratedClothoid || curve.A[i] == 0.0) continue;
        const int32_t error = integratedTransitionInputError(curve.radiusBefore(t), curve.radiusAfter(t), curve.A[i]);
        if (error != 0) return error;
      }
    }
    s = last + 1;
  }
  return 0;
}

void IPGEN(int32_t line, int32_t& status) {
  IPPREP(line, status);
  if (status != 0) return;
  KernelTables& k = kernelTables();
  ElementTable& e = k.elements;
  const int32_t n = k.lines.elementCount(line), maxen = sizeLimits().maxen;
  auto X = [&](int32_t j) { return e.startX(j, line); };
  auto Y = [&](int32_t j) { return e.startY(j, line); };

  std::vector<Element> elements;  // the first maxen are kept
  int32_t M = 0;
  double Ex = X(1), Ey = Y(1);
  auto append = [&](const Element& element) {
    ++M;
    if (M <= maxen) elements.push_back(element);
  };

  for (int32_t s = 1; s <= n;) {
    const int32_t last = groupEnd(e, line, n, s);
    const int32_t m = last - s + 1;
    // Only a group of at most four parts fits the curve's arrays (the card
    // handler refuses more), and the last IP has no leaving leg to fit a
    // compound curve against.
    if (m > kIpMaxParts) {
      status = 1;
      return;
    }
    if (last == n && m > 1) {
      box(cp932("終点のIPに複合曲線は設定できません。"));
      status = -1;
      return;
    }
    IpCurve curve;
    curve.m = m;
    IpCurveElements built;
    const bool hasCurve = s != 1 && s != n;
    if (hasCurve) {
      curve = curveOf(e, line, s, last);
      IPBEND(curve, built, status);
      if (status != 0) return;
    }
    if (built.count > 0) {
      // The curve's vertex is where its two legs cross.
      double Wx = 0, Wy = 0, distance = 0;
      const double leaving = e.startAngle(last, line);
      if (CROSPA(X(s), Y(s), e.startAngle(s - 1, line), X(last), Y(last), leaving, Wx, Wy, distance) != 0) {
        box(cp932(kParallelTangents));
        status = 1;
        return;
      }
      const double side = e.ipAngle(s, line) < 0.0 ? -1.0 : 1.0;
      auto toPlan = [&](double& px, double& py) { ROTTRN(Wx, Wy, leaving, px, side * py, px, py, 2); };
      for (int32_t i = 0; i < built.count; ++i) {
        toPlan(built.startX[i], built.startY[i]);
        toPlan(built.endX[i], built.endY[i]);
        built.radiusStart[i] *= side;
        built.radiusEnd[i] *= side;
      }
      for (int32_t p = 0; p < m; ++p) toPlan(built.vertexX[p], built.vertexY[p]);
    } else {
      // Without elements the part vertices are the IPs themselves.
      for (int32_t p = 0; p < m; ++p) built.vertexX[p] = X(s + p), built.vertexY[p] = Y(s + p);
    }

    if (s >= 2) {
      // A straight joins the end of what is built to the curve, unless the
      // curves touch or overlap.
      const double Tx = built.count > 0 ? built.startX[0] : X(s);
      const double Ty = built.count > 0 ? built.startY[0] : Y(s);
      if ((Tx - Ex) * (X(s) - X(s - 1)) + (Ty - Ey) * (Y(s) - Y(s - 1)) > 0.0)
        append(Element{Ex, Ey, Tx, Ty, 0.0, 0.0, 0.0, 10});
      Ex = Tx, Ey = Ty;
    }
    const int32_t first = M + 1;
    for (int32_t i = 0; i < built.count; ++i) {
      append(Element{built.startX[i], built.startY[i], built.endX[i], built.endY[i], built.radiusStart[i],
                     built.radiusEnd[i], built.parameter[i], built.code[i]});
      Ex = built.endX[i], Ey = built.endY[i];
    }
    writeRecords(e, line, s, m, curve, hasCurve, built.vertexX, built.vertexY, first, M);
    s = last + 1;
  }

  if (M > maxen) {
    box((fixcol::Writer(cp932("('要素数を少なくしてください。生成要素数:',I4,3X,'上限:',I4)")) << M << maxen).str());
    status = -1;
    return;
  }
  k.lines.elementCount(line) = M;
  k.lines.lineKind(line) = 1;
  for (int32_t j = 1; j <= M; ++j) {
    const Element& g = elements[std::size_t(j - 1)];
    e.startX(j, line) = g.startX, e.startY(j, line) = g.startY;
    e.endX(j, line) = g.endX, e.endY(j, line) = g.endY;
    e.radiusStart(j, line) = g.radiusStart, e.radiusEnd(j, line) = g.radiusEnd;
    e.parameter(j, line) = g.parameter;
    e.code(j, line) = g.code;
    // Each element runs between its points: the IP rows' leg lengths are
    // no lengths it was given.
    e.length(j, line) = 0.0;
    e.wideningType(j, line) = 0;
    // The section angles of the IP rows are no widths of the element.
    e.widening1(j, line) = e.widening2(j, line) = 0.0;
  }
  LINSET(line);
}

}  // namespace qx
