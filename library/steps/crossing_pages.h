#pragma once
// What the crossing lists share in laying out a cross: the order of its
// points along the cross and their pages.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx {

// The points sorted by the running sums of their steps (0-based indexes).
// `steps` comes back as each listed point's step from the listed point
// before it in that order: 0 for the first one and for unlisted points.
std::vector<std::size_t> sortByRunningSums(std::vector<double>& steps, const std::vector<char>& listed);

// The pages of a crossing list of `rows` lines a page: a cross starts a page
// when its heading and all its points do not fit the lines left, or when the
// cross before it broke inside; a heading block comes before every group of
// points a page can hold, each group but the first on a page of its own.
class CrossPages {
 public:
  CrossPages(int32_t rows, int32_t pointLines)
      : pointsPerGroup_((rows - kReservedLines) / pointLines), freshPage_(rows - kPageHeaderLines),
        pointLines_(pointLines) {}

  // Lays out the listed points of one cross, in their order.
  template <class Point, class PageHeader, class Heading, class Rows>
  void cross(const std::vector<const Point*>& listed, PageHeader pageHeader, Heading heading, Rows rows) {
    if (brokeInside_ || linesLeft_ < pointLines_ * int32_t(listed.size()) + kHeadingLines) {
      pageHeader();
      linesLeft_ = freshPage_;
    }
    brokeInside_ = false;
    int32_t count = 0;
    for (const Point* p : listed) {
      ++count;
      if (pointsPerGroup_ <= 1 || count % pointsPerGroup_ == 1) {
        if (count != 1) {
          pageHeader();
          linesLeft_ = freshPage_;
          brokeInside_ = true;
        }
        heading(*p);
        linesLeft_ -= kHeadingLines;
      }
      rows(*p);
      linesLeft_ -= pointLines_;
    }
  }

 private:
  static constexpr int32_t kPageHeaderLines = 6;
  static constexpr int32_t kHeadingLines = 6;
  static constexpr int32_t kReservedLines = 12;

  const int32_t pointsPerGroup_, freshPage_, pointLines_;
  int32_t linesLeft_ = 0;
  bool brokeInside_ = false;
};

}  // namespace qx
