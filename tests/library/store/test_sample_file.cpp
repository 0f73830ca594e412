// The sample data file that the run command opens must stay readable and
// calculate without errors as the data file format evolves.
#include <gtest/gtest.h>

#include <string>

#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_file.h"
#include "store/library_frame.h"
#include "store_fixture.h"

namespace {

class SampleFile : public qxtest::StoreTest {};

TEST_F(SampleFile, ReadsAndCalculatesItsCentreLine) {
  useEngine();
  const std::string path = std::string(QX_TEST_DATA) + "/../../samples/sample.QXA";
  ASSERT_EQ(READFILE(path.c_str()), 0);
  EXPECT_EQ(GETSTATUS(), 0);
  EXPECT_GT(qx::LINNO(qx::nameWords("CL   ")), 0);
}

}  // namespace
