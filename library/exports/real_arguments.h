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
//
// A value that the data set keeps in a real field of a card or an attribute
// line (10 or 15 columns, written by FORMND) is checked as that field will
// hold it: near the reach the formatter rounds the last digit it keeps, and
// 9.9999951e14 in 10 columns is written ".10000E+16", which the next read
// refuses. Pass such values as FieldReals with the field's width, so that
// whatever the export takes is saved, read back and saved again as it was:
//
//   if (!qxexports::realsInReach(qxexports::FieldReals{10, std::span(sizes, 3)})) return -1;
#include <algorithm>
#include <span>
#include <string>

#include "base/card_numbers.h"
#include "base/unit_files.h"
#include "engine/error_queue.h"
#include "geometry/kernel_constants.h"

namespace qxexports {

// The card pass's input error "正しいパラメータを入力して下さい。".
inline constexpr int32_t kParameterError = 80;

// The widths of the real fields that FORMND writes into cards and attribute lines.
inline constexpr int kShortRealField = 10;
inline constexpr int kLongRealField = 15;

// Values that a real field of `width` columns will hold.
struct FieldReals {
  int width;
  std::span<const double> values;
  FieldReals(int w, std::span<const double> v) : width(w), values(v) {}
  FieldReals(int w, const double& v) : width(w), values(&v, 1) {}
};

// Values of one field and the markers that field carries beside them; with a
// width, the values as that field will hold them (the markers as they stand).
struct MarkedReals {
  std::span<const double> values;
  std::span<const double> markers;
  int width = 0;
};

inline bool realInReach(double value) { return !qx::geo::outOfReach(value); }

// The value as the field of `width` columns holds it: its FORMND text read back.
inline bool heldInReach(double value, int width) {
  return realInReach(value) && realInReach(qx::heldByField(value, width));
}

inline bool realInReach(const FieldReals& field) {
  return std::all_of(field.values.begin(), field.values.end(),
                     [&field](double v) { return heldInReach(v, field.width); });
}

inline bool realInReach(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return realInReach(v); });
}

inline bool realInReach(const MarkedReals& field) {
  return std::all_of(field.values.begin(), field.values.end(), [&field](double v) {
    if (std::find(field.markers.begin(), field.markers.end(), v) != field.markers.end()) return true;
    return field.width > 0 ? heldInReach(v, field.width) : realInReach(v);
  });
}

// Shows the parameter message, as the card pass shows it.
inline void refuseReals() {
  const std::string message = qx::errorMessage(kParameterError);
  qx::IW_MSGBOX(message, int32_t(message.size()));
}

// True when every real given is within reach: single values, runs of values
// (std::span, std::vector, std::array), field and marked values in any mix;
// false after the parameter message otherwise.
template <class... Reals>
bool realsInReach(const Reals&... reals) {
  if ((realInReach(reals) && ...)) return true;
  refuseReals();
  return false;
}

}  // namespace qxexports
