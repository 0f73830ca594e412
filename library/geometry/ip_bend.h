#pragma once
// The curve at one intersection point of an IP-method line, built in a local
// frame: transitions and circles of up to four compound parts, turning from
// the X axis towards Y.
#include <array>
#include <cstdint>

namespace qx {

inline constexpr int32_t kIpMaxParts = 4;
inline constexpr int32_t kIpMaxCurveElements = 11;

// The curve of one group: its parts k = 1..m (index k - 1) with their
// absolute intersection angle I and radius R (0 = a straight), and its
// transitions t = 0..m (index t) with their code and parameter: transition 0
// leads from the arriving leg into part 1, transition m from part m into the
// leaving leg.
struct IpCurve {
  int32_t m = 1;
  std::array<double, kIpMaxParts> I{}, R{};
  std::array<int32_t, kIpMaxParts + 1> code{};
  std::array<double, kIpMaxParts + 1> A{};

  // Radius before and after transition t (0 at the legs).
  double radiusBefore(int32_t t) const { return t == 0 ? 0.0 : R[std::size_t(t - 1)]; }
  double radiusAfter(int32_t t) const { return t == m ? 0.0 : R[std::size_t(t)]; }
};

// The elements of a curve and its part vertices.
struct IpCurveElements {
  int32_t count = 0;
  std::array<double, kIpMaxCurveElements> startX{}, startY{}, endX{}, endY{};
  std::array<double, kIpMaxCurveElements> radiusStart{}, radiusEnd{}, parameter{};
  std::array<int32_t, kIpMaxCurveElements> code{};
  std::array<double, kIpMaxParts> vertexX{}, vertexY{};
};

// Builds the curve. Transitions given by their curve length (codes 280 and
// 380) are first turned into their tangent-length form (230 and 330) in
// `curve`. The elements come out in the frame whose origin is the curve's
// vertex (the crossing of its two tangents) and whose X axis runs along the
// leaving tangent. status 0; -1 after a message; 1 after the message of two
// tangents of a part vertex that are parallel.
void IPBEND(IpCurve& curve, IpCurveElements& out, int32_t& status);

}  // namespace qx
