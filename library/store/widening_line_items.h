#pragma once
// Widening lines in the record store: the "LIND " item, a header card with
// the line's name followed either by "LIND2" cards (one per change point) or
// by "LIND1" cards (one per change section), read and written as loose arrays.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Change points of a line ("LIND2" cards), one entry per point.
struct ChangePoints {
  std::string baseLine = "     ";  // the base line of the last card read
  std::vector<int32_t> elements;    // element of the base line, 1 to 99
  std::vector<int32_t> directions;  // 0 the distance runs from the element's start point, 1 from its end
  std::vector<double> distances;
  std::vector<double> widenings;    // positive to the left
  std::vector<int32_t> kinds;       // 1 linear, 4 quartic, -4 reverse quartic, 7 sine
  void resize(std::size_t n);
};

// Change sections of a line ("LIND1" cards). Pairs are two consecutive
// entries: section k has entries 2k-2 and 2k-1.
struct ChangeSections {
  std::vector<std::string> baseLines;
  std::vector<int32_t> steps;       // 0, 1 or 2
  std::vector<int32_t> elements;    // first and last element of the base line
  std::vector<double> shifts;       // shift lengths on the start side and on the end side
  std::vector<double> widenings;    // widenings at the section's start and end
  std::vector<int32_t> kinds;
  void resize(std::size_t n);
};

// 0 read; -1 not found, not a widening line, a card of the other form, or
// more change points (sections) than the caller's arrays (maxen, 2 x maxen).
int32_t GETLIND(const std::string& name, ChangePoints& points, int32_t& count);
int32_t GETLIND1(const std::string& name, ChangeSections& sections, int32_t& count);
// 0 stored, recalculated and committed; -1 refused (no change point or
// section, after the message) or the recalculation failed. A negative count
// deletes the line.
int32_t PUTLIND(const std::string& name, const ChangePoints& points, int32_t count);
int32_t PUTLIND1(const std::string& name, const ChangeSections& sections, int32_t count);
int32_t DELLIND(const std::string& name);
int32_t DELLIND1(const std::string& name);

}  // namespace qx
