// General information: keyed numbers and texts kept with the data set.
#include <span>
#include <string>
#include <string_view>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "output/general_information.h"

namespace {

// The numbers the plan view keeps here under keys of its own include the
// extent of its last plot file, which for a plan without a line point is
// the marker 1e30 (xmin, ymin) and -1e30 (xmax, ymax), and scales and window
// corners kept in single precision, where the same marker is the float
// nearest 1e30. Exactly these pass beside the numbers within reach.
constexpr double kNoExtent[] = {1e30, -1e30, double(1e30f), -double(1e30f)};

}  // namespace

QX_EXPORT int32_t PUTGENERALINFORMATION(const char* key, int32_t* kind, double* number, const char* text) try {
  QX_NEEDS_START(-1);
  if (key == nullptr || kind == nullptr || number == nullptr || text == nullptr) return -1;
  // A number is kept as its 15-column card-field text: checked as that holds it.
  if (*kind == 1 && !qxexports::realsInReach(qxexports::MarkedReals{std::span(number, 1), kNoExtent,
                                                                    qxexports::kLongRealField}))
    return -1;
  return qx::PUTGENERALINFORMATION(std::string_view(key, 5), *kind, *number, std::string_view(text, 15));
} QX_GUARD

QX_EXPORT int32_t GETGENERALINFORMATION(const char* key, int32_t* kind, double* number, char* text) try {
  QX_NEEDS_START(-1);
  if (key == nullptr || kind == nullptr || number == nullptr || text == nullptr) return -1;
  return qx::GETGENERALINFORMATION(std::string_view(key, 5), *kind, *number, text);
} QX_GUARD

QX_EXPORT int32_t DELGENERALINFORMATION(const char* key) try {
  QX_NEEDS_START(-1);
  if (key == nullptr) return -1;
  return qx::PUTGENERALINFORMATION(std::string_view(key, 5), 0, 0.0, std::string(15, ' '));
} QX_GUARD
