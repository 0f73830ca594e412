// Widening lines: a line beside a base line, by change points ("LIND2") or
// by change sections ("LIND1"), as loose arrays.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "base/name_argument.h"
#include "store/widening_line_items.h"

namespace {

// Passes widening lines between the caller's parallel arrays and the records of the store,
// qx::ChangePoints for change points and qx::ChangeSections for change sections. A getter lets the
// store fill a record and its row count, then copies that many rows out. A setter checks the count
// before it copies the arrays into vectors, tests the reals for reach and hands record and count
// to the store. The two forms differ in layout: change points share one base line, while each
// change section names its own and has two elements, shifts and widenings.
template <typename T>
void copyOut(const std::vector<T>& from, std::size_t n, T* to) {
  std::copy_n(from.begin(), n, to);
}

// Makes an owned copy, so the record does not refer to the caller's memory. The caller must have
// checked the pointer and the count, as n elements are read untested.
template <typename T>
std::vector<T> copyIn(const T* from, std::size_t n) {
  return std::vector<T>(from, from + n);
}

}  // namespace

QX_EXPORT int32_t GETLIND(const char* name, char* base, int32_t* elements, int32_t* directions, double* distances,
                          double* widenings, int32_t* kinds, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || base == nullptr || elements == nullptr || directions == nullptr || distances == nullptr ||
      widenings == nullptr || kinds == nullptr || count == nullptr)
    return -1;
  qx::ChangePoints points;
  // The name passed in goes into the record before the lookup, so base is an input as well as an
  // output and must hold a readable name.
  points.baseLine = qx::nameArgument(base);
  int32_t n = 0;
  const int32_t result = qx::GETLIND(qx::nameArgument(name), points, n);
  // On failure none of the outputs is written, count included, so the caller must look at the
  // result before using them.
  if (result != 0) return result;
  const std::size_t rows = std::size_t(n);
  // Without a change point the caller's base line stays as it was.
  if (n > 0) std::memcpy(base, points.baseLine.data(), 5);
  // The caller's arrays need room for all rows found; their size is not an argument and cannot be
  // checked here.
  copyOut(points.elements, rows, elements);
  copyOut(points.directions, rows, directions);
  copyOut(points.distances, rows, distances);
  copyOut(points.widenings, rows, widenings);
  copyOut(points.kinds, rows, kinds);
  *count = n;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTLIND(const char* name, const char* base, const int32_t* elements, const int32_t* directions,
                          const double* distances, const double* widenings, const int32_t* kinds,
                          const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || base == nullptr || count == nullptr) return -1;
  const int32_t n = *count;
  qx::ChangePoints points;
  points.baseLine = qx::nameArgument(base);
  // With a count of zero or less the arrays are not touched and may be null. The count still goes
  // to the store as given, with a record holding just the base line.
  if (n > 0) {
    // The upper limit has to be tested before the copies, which read n elements from each array.
    if (elements == nullptr || directions == nullptr || distances == nullptr || widenings == nullptr ||
        kinds == nullptr || n > qx::sizeLimits().maxen)
      return -1;
    const std::size_t rows = std::size_t(n);
    points.elements = copyIn(elements, rows);
    points.directions = copyIn(directions, rows);
    points.distances = copyIn(distances, rows);
    points.widenings = copyIn(widenings, rows);
    points.kinds = copyIn(kinds, rows);
    // Checked on the copies, after all rows are in: a single distance or widening out of reach
    // refuses the whole line, and the store is not called.
    if (!qxexports::realsInReach(points.distances, points.widenings)) return -1;
  }
  return qx::PUTLIND(qx::nameArgument(name), points, n);
} QX_GUARD

QX_EXPORT int32_t DELLIND(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELLIND(qx::nameArgument(name));
} QX_GUARD

QX_EXPORT int32_t GETLIND1(const char* name, char* bases, int32_t* steps, int32_t* elements, double* shifts,
                           double* widenings, int32_t* kinds, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || bases == nullptr || steps == nullptr || elements == nullptr || shifts == nullptr ||
      widenings == nullptr || kinds == nullptr || count == nullptr)
    return -1;
  qx::ChangeSections sections;
  int32_t n = 0;
  const int32_t result = qx::GETLIND1(qx::nameArgument(name), sections, n);
  if (result != 0) return result;
  const std::size_t rows = std::size_t(n);
  // Base names lie end to end in 5-byte slots without terminators, so three sections fill 15
  // bytes.
  for (std::size_t i = 0; i < rows; ++i) std::memcpy(bases + 5 * i, sections.baseLines[i].data(), 5);
  copyOut(sections.steps, rows, steps);
  // Elements, shifts and widenings have two values a section, steps and kinds one: 3 sections copy
  // 6 elements but 3 steps.
  copyOut(sections.elements, 2 * rows, elements);
  copyOut(sections.shifts, 2 * rows, shifts);
  copyOut(sections.widenings, 2 * rows, widenings);
  copyOut(sections.kinds, rows, kinds);
  *count = n;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTLIND1(const char* name, const char* bases, const int32_t* steps, const int32_t* elements,
                           const double* shifts, const double* widenings, const int32_t* kinds,
                           const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || count == nullptr) return -1;
  const int32_t n = *count;
  qx::ChangeSections sections;
  if (n > 0) {
    // Sections may number up to twice maxen, against maxen for change points. With two values
    // each, the paired arrays can then hold four times maxen entries.
    if (bases == nullptr || steps == nullptr || elements == nullptr || shifts == nullptr || widenings == nullptr ||
        kinds == nullptr || n > 2 * qx::sizeLimits().maxen)
      return -1;
    const std::size_t rows = std::size_t(n);
    // Unlike the numeric arrays, the names are converted one slot at a time, since each has to be
    // read as a name argument.
    for (std::size_t i = 0; i < rows; ++i) sections.baseLines.push_back(qx::nameArgument(bases + 5 * i));
    sections.steps = copyIn(steps, rows);
    sections.elements = copyIn(elements, 2 * rows);
    sections.shifts = copyIn(shifts, 2 * rows);
    sections.widenings = copyIn(widenings, 2 * rows);
    sections.kinds = copyIn(kinds, rows);
    if (!qxexports::realsInReach(sections.shifts, sections.widenings)) return -1;
  }
  // For a count of zero or less the record is empty and the store decides by the count it is
  // given.
  return qx::PUTLIND1(qx::nameArgument(name), sections, n);
} QX_GUARD

QX_EXPORT int32_t DELLIND1(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELLIND1(qx::nameArgument(name));
} QX_GUARD
