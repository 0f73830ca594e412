#pragma once
// The reals a PUT takes: one rule for every real argument of every export
// that stores or sets reals, checked here where the value enters, before the
// export touches the data set or a setting. A real is taken when it lies
// within the reach of coordinates (magnitude below 1e15, the line cards'
// limit); infinity, NaN and every larger magnitude are refused with the
// parameter message of the card pass ("正しいパラメータを入力して下さい。")
// and the export returns -1. Below that reach every point, length, size and
// scale stays a number that the listings, the plot files, the attribute
// lines and the DXF fields hold; beyond it they fill with asterisks or fail
// to be written.
//
//   if (!qxexports::realsInReach(*slab, rows.x, std::span(values, n))) return -1;
//
// Pass only the reals the change stores: rows beyond a count and fields that
// the record's kind does not use may hold anything. A field that carries a
// marker beside its values (a label "not placed") passes as MarkedReals with
// exactly the markers that field carries; no other value beyond reach passes.
#include <algorithm>
#include <span>
#include <string>

#include "base/unit_files.h"
#include "engine/error_queue.h"
#include "geometry/kernel_constants.h"

namespace qxexports {

// The card pass's input error "正しいパラメータを入力して下さい。".
inline constexpr int32_t kParameterError = 80;

// Values of one field and the markers that field carries beside them.
struct MarkedReals {
  std::span<const double> values;
  std::span<const double> markers;
};

inline bool realInReach(double value) { return !qx::geo::outOfReach(value); }

inline bool realInReach(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return realInReach(v); });
}

inline bool realInReach(const MarkedReals& field) {
  return std::all_of(field.values.begin(), field.values.end(), [&field](double v) {
    return realInReach(v) || std::find(field.markers.begin(), field.markers.end(), v) != field.markers.end();
  });
}

// Shows the parameter message, as the card pass shows it.
inline void refuseReals() {
  const std::string message = qx::errorMessage(kParameterError);
  qx::IW_MSGBOX(message, int32_t(message.size()));
}

// True when every real given is within reach: single values, runs of values
// (std::span, std::vector, std::array) and marked fields in any mix; false
// after the parameter message otherwise.
template <class... Reals>
bool realsInReach(const Reals&... reals) {
  if ((realInReach(reals) && ...)) return true;
  refuseReals();
  return false;
}

}  // namespace qxexports
