#pragma once
// Data sets of the calculation benchmarks: a centre line of 20 elements
// (line_data_sets.h) with lines beside it and crosses at right angles to it.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calculation_runs.h"
#include "line_data_sets.h"
#include "base/fixcol.h"

namespace bench {

// "Cnnnn" for cross k.
inline std::string crossName(int k) { return fourDigitName('C', k); }

// A line `offset` metres beside `main` (positive to the left).
inline void writeBesideLine(std::ostream& out, const std::string& name, const std::string& main, double offset) {
  out << (qx::fixcol::Writer("(A5,A5,I5,A5,20X,F10.3)") << std::string_view("GSET ") << std::string_view(name) << 3
                                                          << std::string_view(main) << offset)
             .str()
      << "\r\n";
}

// `crosses` crosses of `main`: C0000 square to it at its length 5, the others
// square to it spread over `span` metres after that; returns their names.
inline std::vector<std::string> writeCrosses(std::ostream& out, const std::string& main, int crosses, double span) {
  std::vector<std::string> names = {crossName(0)};
  out << "CSET " << names[0] << "   21               " << main << "\r\n";
  out << (qx::fixcol::Writer("(A5,4F15.3)") << std::string_view("CSET1") << 5.0 << 990.0 << 5.0 << 1010.0).str()
      << "\r\n";
  for (int k = 1; k < crosses; ++k) {
    names.push_back(crossName(k));
    out << (qx::fixcol::Writer("(A5,A5,I5,A5,10X,A5,5X,F10.3)")
            << std::string_view("CSET ") << std::string_view(names.back()) << 1 << std::string_view(names[0])
            << std::string_view(main) << span * k / crosses)
               .str()
        << "\r\n";
  }
  return names;
}

}  // namespace bench
