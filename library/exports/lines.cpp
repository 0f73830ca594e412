// Independent lines: the points and elements of a line, as one record or as loose columns.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "store/independent_lines.h"
#include "base/name_argument.h"

namespace {

// The six loose columns of the caller, n rows each.
struct LooseColumns {
  double* x;
  double* y;
  double* radiusStart;
  double* radiusEnd;
  double* parameter;
  double* length;
  // All six pointers must be set before store is called, which writes through them without a test.
  bool valid() const { return x && y && radiusStart && radiusEnd && parameter && length; }
  // Each vector of the points must hold at least n values, and each caller column needs room for
  // n. Both GETLINI and GETRESOLVEDIP write their rows through this.
  void store(const qx::LinePoints& points, int32_t n) const {
    const auto copy = [n](const std::vector<double>& from, double* to) { std::copy_n(from.begin(), n, to); };
    copy(points.x, x);
    copy(points.y, y);
    copy(points.radiusStart, radiusStart);
    copy(points.radiusEnd, radiusEnd);
    copy(points.parameter, parameter);
    copy(points.length, length);
  }
};

}  // namespace

namespace {

// The reals of the record's rows and of its method.
bool lineRecordInReach(const qx::LiniTpRecord& r) {
  // The count comes from the caller's bytes, so it is clamped before it sizes the views: a
  // negative count checks no row, one above kLiniRows checks just the rows the record has.
  const std::size_t rows = std::size_t(std::clamp(r.count, 0, qx::kLiniRows));
  const auto column = [rows](const double* values) { return std::span<const double>(values, rows); };
  // The four single values are checked even when the record has no rows.
  return qxexports::realsInReach(column(r.x), column(r.y), column(r.radiusStart), column(r.radiusEnd),
                                column(r.parameter), column(r.length), r.distance, r.value1, r.value2, r.seconds);
}

}  // namespace

QX_EXPORT int32_t GETLINITP(const char* name, char* record) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || record == nullptr) return -1;
  // Fields the item does not supply keep the caller's bytes.
  qx::LiniTpRecord typed;
  // The caller passes plain bytes with no promise of alignment, so the record is copied and not
  // accessed through a cast pointer. The buffer must hold sizeof typed readable bytes even though
  // this is a get.
  std::memcpy(&typed, record, sizeof typed);
  const int32_t result = qx::GETLINITP(qx::nameArgument(name), typed);
  // On failure the caller's record stays as it was, whatever the store did to the local copy.
  if (result == 0) std::memcpy(record, &typed, sizeof typed);
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTLINITP(const char* name, const char* record) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || record == nullptr) return -1;
  qx::LiniTpRecord typed;
  std::memcpy(&typed, record, sizeof typed);
  // Brings the base name inside the record into the same form as a name argument, since it arrives
  // as raw bytes. The result is put back in the local copy; the caller's record is not changed.
  const std::string baseName = qx::nameArgument(typed.baseName);
  std::memcpy(typed.baseName, baseName.data(), 5);
  // The row count is not corrected here: the record goes on to the store with the count the caller
  // set.
  if (!lineRecordInReach(typed)) return -1;
  return qx::PUTLINITP(qx::nameArgument(name), typed);
} QX_GUARD

QX_EXPORT int32_t DELLINITP(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELLINITP(qx::nameArgument(name));
} QX_GUARD

QX_EXPORT int32_t GETLINI(const char* name, double* x, double* y, double* radiusStart, double* radiusEnd,
                          double* parameter, double* length, int32_t* count) try {
  QX_NEEDS_START(-1);
  const LooseColumns columns{x, y, radiusStart, radiusEnd, parameter, length};
  if (name == nullptr || count == nullptr || !columns.valid()) return -1;
  qx::LinePoints points;
  int32_t n = 0;
  const int32_t result = qx::GETLINI(qx::nameArgument(name), points, n);
  // Neither the columns nor the count are written when the store reports an error.
  if (result != 0) return result;
  columns.store(points, n);
  *count = n;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTLINI(const char* name, const double* x, const double* y, const double* radiusStart,
                          const double* radiusEnd, const double* parameter, const double* length,
                          const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || count == nullptr) return -1;
  const int32_t n = *count;
  qx::LinePoints points;
  // With a count of 0 or less the columns are not looked at and may be null; the store gets empty
  // points and the count as given.
  if (n > 0) {
    if (x == nullptr || y == nullptr || radiusStart == nullptr || radiusEnd == nullptr || parameter == nullptr ||
        length == nullptr)
      return -1;
    // Both limits apply, and the test comes before any row is read. With maxen = 40 up to 41 rows
    // pass, provided kLiniRows is not smaller.
    if (n > qx::sizeLimits().maxen + 1 || n > qx::kLiniRows) return -1;
    points.x.assign(x, x + n);
    points.y.assign(y, y + n);
    points.radiusStart.assign(radiusStart, radiusStart + n);
    points.radiusEnd.assign(radiusEnd, radiusEnd + n);
    points.parameter.assign(parameter, parameter + n);
    points.length.assign(length, length + n);
    // The columns are checked after copying and before the store call, so one refused value means
    // that no part of the line is stored.
    if (!qxexports::realsInReach(points.x, points.y, points.radiusStart, points.radiusEnd, points.parameter,
                                points.length))
      return -1;
  }
  return qx::PUTLINI(qx::nameArgument(name), points, n);
} QX_GUARD

QX_EXPORT int32_t DELLINI(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  // Deletion is a put with no points and a count of -1. PUTLINI called with a count of -1 reaches
  // the store in the same way.
  return qx::PUTLINI(qx::nameArgument(name), qx::LinePoints{}, -1);
} QX_GUARD

QX_EXPORT int32_t GETRESOLVEDIP(const char* name, double* x, double* y, double* radiusStart, double* radiusEnd,
                                double* parameter, double* length, int32_t* codes, int32_t* count) try {
  QX_NEEDS_START(-1);
  const LooseColumns columns{x, y, radiusStart, radiusEnd, parameter, length};
  // The codes are tested apart from the others because LooseColumns covers only the six real
  // columns.
  if (name == nullptr || codes == nullptr || count == nullptr || !columns.valid()) return -1;
  qx::LinePoints points;
  int32_t n = 0;
  const int32_t result = qx::GETRESOLVEDIP(qx::nameArgument(name), points, n);
  if (result != 0) return result;
  columns.store(points, n);
  // Row 1 of the codes is not written.
  std::copy(points.transition.begin() + 1, points.transition.end(), codes + 1);
  *count = n;
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETRELLINE(const char* name, char* names) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || names == nullptr) return -1;
  std::vector<std::string> lines;
  const int32_t result = qx::GETRELLINE(qx::nameArgument(name), lines);
  if (result != 0) return result;
  // The buffer must hold maxln + maxcr names of five bytes: limits of 30 and 20 make 50 slots or
  // 250 bytes.
  const int32_t slots = qx::sizeLimits().maxln + qx::sizeLimits().maxcr;
  // No count is returned, so the caller finds the end of the list by the blank slots. Filling
  // first also removes names left from an earlier call.
  std::memset(names, ' ', std::size_t(slots) * 5);
  // Names beyond the last slot are dropped silently, which keeps the copy inside the buffer.
  for (int32_t k = 0; k < slots && k < int32_t(lines.size()); ++k)
    std::memcpy(names + 5 * k, lines[std::size_t(k)].data(), 5);
  return 0;
} QX_GUARD
