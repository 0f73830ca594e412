#pragma once
// The straight road of the heights file with haunch data: crosses P20 to P28
// (normals of CL at the stations 20 to 28, x = 400 to 560), print lines LL,
// G1, CL, G2, RR (y = 3.5, 1.75, 0, -1.75, -3.5) and the haunch cards
//   HANC  0.300
//   HANC2 G1  P20 0.100 | 0.020 P24 0.150 | 0 P28 0.100
//   HANC2 (all lines) 0.080
//   HANC3 G2  0.100 0.120 0.140 0.120 0.100
//
// Road heights, independently: CL follows +2 % into -1.5 % with a 200 m
// vertical curve from x = 367.5 (47.35): h(x) = 47.35 + 0.02 u - 0.0000875 u²,
// u = x - 367.5; every line falls 2 % per metre away from CL. The slab
// underside S is the road height less 0.300, the girder top S less the
// haunch (for G1 the straight between the change points plus the parabola
// of 0.020 over P20-P24).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "base/cp932.h"
#include "store/data_file.h"
#include "results_fixture.h"
#include "store/store_fixture.h"

namespace qxtest {

inline double roadHeight(double x, double y) {
  const double u = x - 367.5;
  return 47.35 + 0.02 * u - 0.0000875 * u * u - 0.02 * std::fabs(y);
}

class HaunchRoad : public StoreTest {
 protected:
  static constexpr int32_t kCrosses = 5;

  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(qx::PUTWRITEFILELSTROWS(60), 0);
  }
  // Reads the road with whole cards replaced (as readFileChanged).
  static void loadRoad(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    readFileChanged("haunch_road.qxa", changes);
  }
  // Record of print line i (LL, G1, CL, G2, RR) and print cross k (P20-P28).
  static qx::ResultRecord record(int32_t i, int32_t k) {
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * kCrosses + k, r));
    return r;
  }
  // The result listing copied by WRITEFILELIST, as UTF-8 lines.
  static std::vector<std::string> listingCopy() {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/haunch.lst";
    int32_t rows = 0, all = 0;
    EXPECT_EQ(WRITEFILELIST(path.c_str(), &rows, &all), 0);
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = text.find("\r\n", from);
      if (end == std::string::npos) end = text.size();
      lines.push_back(qx::utf8FromCp932(text.substr(from, end - from)));
      from = end + 2;
    }
    return lines;
  }
};

}  // namespace qxtest
