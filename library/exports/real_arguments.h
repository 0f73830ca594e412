#pragma once
// The reals a PUT stores: infinity and NaN are refused, one rule for every
// export that writes reals. A card field or attribute line has no digits for
// them (the number formatter would leave the field blank, read back as 0),
// so such a change returns -1 before it touches the data set.
//
//   if (!qxexports::finiteReals(*slab, rows.x, std::span(values, n))) return -1;
//
// Pass only the reals the change stores: rows beyond a count and fields that
// the record's kind does not use may hold anything.
#include <algorithm>
#include <cmath>
#include <span>

namespace qxexports {

inline bool finiteReal(double value) { return std::isfinite(value); }

inline bool finiteReal(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// True when every real given is finite: single values and runs of values
// (std::span, std::vector, std::array) in any mix.
template <class... Reals>
bool finiteReals(const Reals&... reals) {
  return (finiteReal(reals) && ...);
}

}  // namespace qxexports
