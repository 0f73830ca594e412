/*
 * Turns the ticked elements of a template into a left-to-right list of sections, then walks that
 * list to get a height for each position. A height depends on the sections before it, so the order
 * of the list decides the picture.
 */
#include "heights/section_template.h"

namespace qxgui {
namespace {

void AddBridge(const BridgeTemplate& b, std::vector<TemplateSection>& out) {
  // A sidewalk's marker: 1 without the curb of its side, else 0 for the
  // normal shape and -1 for the flat one.
  const auto walkMarker = [&b](int side) -> int16_t {
    if (b.Curb[side] == 0) return 1;
    return b.CurbShape[side] == 2 ? -1 : 0;
  };
  if (b.Fence[1]) out.push_back({1, 1, 1, 0});
  if (b.Coping[1]) out.push_back({1, 1, 1, 0});
  if (b.SideWalk[1]) out.push_back({1, 1, walkMarker(1), -1});
  if (b.Curb[1]) out.push_back({1, 1, 1, 0});
  if (b.CarLane[1]) out.push_back({3, 0, 0, 1});
  if (b.CenterSeparate) {
    out.push_back({2, 1, 1, 0});
    out.push_back({1, 1, 1, 0});
  }
  if (b.CarLane[2]) out.push_back({3, 0, 0, -1});
  if (b.Curb[2]) out.push_back({2, 1, 1, 0});
  if (b.SideWalk[2]) out.push_back({2, 1, walkMarker(2), 1});
  if (b.Coping[2]) out.push_back({2, 1, 1, 0});
  if (b.Fence[2]) out.push_back({2, 1, 1, 0});
}

}  // namespace

std::vector<TemplateSection> TemplateSections(const NewCrossTemplateRecord& t) {
  std::vector<TemplateSection> out;
  AddBridge(t.L, out);
  if (t.SeparateBridge) out.push_back({4, 2, 0, 0});
  AddBridge(t.R, out);
  return out;
}

std::vector<double> TemplatePicY(const std::vector<TemplateSection>& s, double h, double step) {
  const size_t n = s.size();
  std::vector<double> y(n + 1, 0.0);
  // Index i is position i; s[i - 1] its section.
  const auto kind = [&s](size_t i) { return s[i - 1].kind; };
  const auto marker = [&s](size_t i) { return static_cast<double>(s[i - 1].marker); };
  const auto cant = [&s](size_t i) { return s[i - 1].cantSign; };
  // With h 100 and step 10, two lanes with cant 1 and -1 give y[1] = 100 and y[2] = 100 + 10 x 1 =
  // 110: a section's cant shows at the next position.
  for (size_t i = 1; i <= n; ++i) {
    if (i == 1) {
      y[1] = h;
      continue;
    }
    const int32_t k = kind(i), p = kind(i - 1);
    // A separator's own coordinate is 0, so the bridge behind it goes on from the position before
    // the separator; where there is none, it starts at h.
    if (p == 4)
      y[i] = i >= 3 ? y[i - 2] + step * cant(i - 2) : h;
    else
      y[i] = y[i - 1] + step * cant(i - 1);
    if (k == 1 && p == 1) y[i] -= step * Sign(marker(i - 1));
    if (k == 2 && (p == 2 || p == 3)) y[i] += step * Sign(marker(i));
    if (k == 3 && p == 1) y[i] -= step * Sign(marker(i - 1));
    if (k == 3 && p == 2) y[i] = y[i - 1];
    if (k == 4) y[i] = 0;
  }
  return y;
}

}  // namespace qxgui
