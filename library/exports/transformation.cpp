// The coordinate transformation of the current block.
#include <cstring>
#include <string>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/name_argument.h"
#include "store/transformation_items.h"

namespace {

enum class Names { AsGiven, AsNames };

// The caller's arguments as a record. GETCHAN leaves the fields the stored
// method does not use as the caller passed them, so it takes the names'
// bytes as they are (NUL bytes included); PUTCHAN reads them as names.
qx::TransformationRecord fromArguments(const int32_t* switches, const int32_t* method, const char* namesA,
                                       const char* namesB, const double* x, const double* y, Names names) {
  qx::TransformationRecord r;
  r.switches = *switches;
  r.method = *method;
  const auto take = [names](const char* slot) {
    return names == Names::AsGiven ? std::string(slot, 5) : qx::nameArgument(slot);
  };
  for (std::size_t k = 0; k < 2; ++k) {
    r.namesA[k] = take(namesA + 5 * k);
    r.namesB[k] = take(namesB + 5 * k);
  }
  for (std::size_t k = 0; k < 4; ++k) {
    r.x[k] = x[k];
    r.y[k] = y[k];
  }
  return r;
}

}  // namespace

QX_EXPORT int32_t GETCHAN(int32_t* switches, int32_t* method, char* namesA, char* namesB, double* x, double* y) try {
  QX_NEEDS_START(-1);
  if (switches == nullptr || method == nullptr || namesA == nullptr || namesB == nullptr || x == nullptr ||
      y == nullptr)
    return -1;
  qx::TransformationRecord r = fromArguments(switches, method, namesA, namesB, x, y, Names::AsGiven);
  const int32_t result = qx::GETCHAN(r);
  *switches = r.switches;
  *method = r.method;
  for (std::size_t k = 0; k < 2; ++k) {
    std::memcpy(namesA + 5 * k, r.namesA[k].data(), 5);
    std::memcpy(namesB + 5 * k, r.namesB[k].data(), 5);
  }
  for (std::size_t k = 0; k < 4; ++k) {
    x[k] = r.x[k];
    y[k] = r.y[k];
  }
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTCHAN(const int32_t* switches, const int32_t* method, const char* namesA, const char* namesB,
                          const double* x, const double* y) try {
  QX_NEEDS_START(-1);
  if (switches == nullptr || method == nullptr || namesA == nullptr || namesB == nullptr || x == nullptr ||
      y == nullptr)
    return -1;
  const qx::TransformationRecord r = fromArguments(switches, method, namesA, namesB, x, y, Names::AsNames);
  // The two points by coordinates, and their local coordinates when switched on.
  const bool byCoordinates = r.method == qx::kTransformByCoordinates;
  const bool localPoints = (r.switches & qx::kTransformLocalPoints) != 0;
  if ((byCoordinates && !qxexports::realsInReach(r.x[0], r.y[0], r.x[1], r.y[1])) ||
      (localPoints && !qxexports::realsInReach(r.x[2], r.y[2], r.x[3], r.y[3])))
    return -1;
  return qx::PUTCHAN(r);
} QX_GUARD

QX_EXPORT int32_t DELCHAN(void) try {
  QX_NEEDS_START(-1);
  qx::TransformationRecord r;
  r.method = qx::kTransformDelete;
  return qx::PUTCHAN(r);
} QX_GUARD
