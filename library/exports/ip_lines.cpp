// Lines by the IP method: intersection points with their curves, and element lengths.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "store/ip_lines.h"
#include "base/name_argument.h"

namespace {

// The caller's parallel columns of the rows.
struct IpColumns {
  double* x;
  double* y;
  int32_t* codes;
  double* radius;
  double* parameter1;
  double* parameter2;
  double* angles;
  // Tells whether all seven columns are present. GETLIIP needs this before any row is copied,
  // because its loop writes the columns side by side.
  bool valid() const { return x && y && codes && radius && parameter1 && parameter2 && angles; }
};

}  // namespace

QX_EXPORT int32_t GETLIIP(const char* name, char* ipNames, double* x, double* y, int32_t* codes, double* radius,
                          double* parameter1, double* parameter2, double* angles, int32_t* count) try {
  QX_NEEDS_START(-1);
  const IpColumns columns{x, y, codes, radius, parameter1, parameter2, angles};
  if (name == nullptr || ipNames == nullptr || count == nullptr || !columns.valid()) return -1;
  qx::IpRows rows;
  int32_t n = 0;
  const int32_t result = qx::GETLIIP(qx::nameArgument(name), rows, n);
  // A failed lookup returns here with the caller's names, columns and count unchanged.
  if (result != 0) return result;
  for (int32_t i = 0; i < n; ++i) {
    const std::size_t r = std::size_t(i);
    // Exactly five bytes are copied and no terminator is added. Row r = 2 fills bytes 10 to 14 of
    // the name buffer.
    std::memcpy(ipNames + 5 * r, rows.names[r].data(), 5);
    x[i] = rows.x[r], y[i] = rows.y[r], codes[i] = rows.codes[r], radius[i] = rows.radius[r];
    parameter1[i] = rows.parameter1[r], parameter2[i] = rows.parameter2[r], angles[i] = rows.angle[r];
  }
  *count = n;
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTLIIP(const char* name, const char* ipNames, const double* x, const double* y,
                          const int32_t* codes, const double* radius, const double* parameter1,
                          const double* parameter2, const double* angles, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || count == nullptr) return -1;
  const int32_t n = *count;
  qx::IpRows rows;
  // A count of 0 or less skips the arrays altogether, so they may be null. The store then receives
  // empty rows together with the count as given.
  if (n > 0) {
    if (!(ipNames && x && y && codes && radius && parameter1 && parameter2 && angles)) return -1;
    // Rows beyond the caller's arrays are never read.
    if (n > qx::sizeLimits().maxen || n > qx::kIpNameSlots) return -1;
    // The columns must have their full length before the loop, which assigns by index and does not
    // append.
    rows.resize(std::size_t(n));
    for (int32_t i = 0; i < n; ++i) {
      const std::size_t r = std::size_t(i);
      rows.names[r] = qx::nameArgument(ipNames + 5 * r);
      rows.x[r] = x[i], rows.y[r] = y[i], rows.codes[r] = codes[i], rows.radius[r] = radius[i];
      rows.parameter1[r] = parameter1[i], rows.parameter2[r] = parameter2[i], rows.angle[r] = angles[i];
    }
    // The codes are integers and are not part of this check. Unlike the heights, these columns are
    // passed without a field width. A refusal comes before the store is called, so a stored line
    // of that name is not touched.
    if (!qxexports::realsInReach(rows.x, rows.y, rows.radius, rows.parameter1, rows.parameter2, rows.angle))
      return -1;
  }
  return qx::PUTLIIP(qx::nameArgument(name), rows, n);
} QX_GUARD

QX_EXPORT int32_t DELLIIP(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELLIIP(qx::nameArgument(name));
} QX_GUARD

QX_EXPORT int32_t GETRESOLVEDLINE1(const char* name, double* lengths, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || lengths == nullptr || count == nullptr) return -1;
  std::vector<double> values;
  int32_t n = 0;
  const int32_t result = qx::GETRESOLVEDLINE1(qx::nameArgument(name), values, n);
  if (result != 0) return result;
  // Copies the n lengths the store reports, so the caller's array needs room for that many; with n
  // = 0 nothing is written but the count.
  std::copy_n(values.begin(), n, lengths);
  *count = n;
  return 0;
} QX_GUARD
