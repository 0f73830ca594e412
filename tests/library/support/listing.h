#pragma once
// Reading back the result listing (unit 46) in tests.
#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qxtest {

// The listing as UTF-8 lines, trailing blanks cut.
inline std::vector<std::string> listingLines() {
  std::vector<std::string> lines;
  qx::IW_REWIND(46);
  std::string record;
  while (qx::IWF_READ(46, record) == 0) lines.push_back(qx::utf8FromCp932(qx::fixcol::trimRight(record)));
  return lines;
}

}  // namespace qxtest
