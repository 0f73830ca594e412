// A data file with a YOBI card: reading it runs the spare calculation in
// place of the calculation pass, and its list stands in the result listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace {

class SpareCalculationRun : public qxtest::StoreTest {};

TEST_F(SpareCalculationRun, TheListOfADataFileWithAYobiCard) {
  useEngine();
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/yobi.qxa";
  qxtest::writeBytes(path,
                     "CONT QUIMBLEX                                                     10000\r\n"
                     "TITL     1\r\n"
                     "YOBI     2\r\n"
                     "LINI S1   100.           200.           0.\r\n"
                     "LINI1     150.           200.\r\n"
                     "LINI1     25.\r\n"
                     "END\r\n"
                     "FRMT          4   20\r\n"
                     "%END\r\n");
  ASSERT_EQ(READFILE(path.c_str()), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  const auto at = std::find(lines.begin(), lines.end(), "0 S1");
  ASSERT_NE(at, lines.end());
  ASSERT_NE(at + 1, lines.end());
  EXPECT_EQ(at[1], "                    25.0000000                        125.0000000         200.0000000");
  std::remove(path.c_str());
}

}  // namespace
