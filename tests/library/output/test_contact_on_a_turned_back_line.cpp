// A girder line laid parallel to a road with arcs and clothoids at an offset
// beyond their radius turns back on itself over the arc. The cross at the
// point of that line farthest from a chord of the road looks for the point
// where the line's tangent runs along the chord; the feet of that search fall
// far from the stretch it searches. The search ends without a contact point
// there and the listing is written without a box, the cross standing where
// the line meets the chord's crosses, as it does on a line with no contact
// point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "qx420.h"
#include "store/store_fixture.h"

namespace {

class TurnedBackLine : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    tmp_ = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
  }
  // The fixture with the girder line's offset (columns 41-50) set to `offset`.
  std::string fixtureWithOffset(const std::string& offset) {
    std::ifstream in(std::string(QX_TEST_DATA) + "/cross_at_the_chord_of_a_girder_line_offset_9_km.qxa",
                     std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string card = "GSET G1       3MAIN                           9.E3";
    const std::size_t at = bytes.find(card);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) bytes.replace(at + 40, 10, std::string(10 - offset.size(), ' ') + offset);
    const std::string path = tmp_ + "/turned_back_line.qxa";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string listing() {
    int32_t rows = 0, lists = 0;
    const std::string path = tmp_ + "/turned_back_line.lst";
    EXPECT_EQ(WRITEFILELIST(path.c_str(), &rows, &lists), 0);
    std::ifstream in(path, std::ios::binary);
    return qx::utf8FromCp932(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  std::string tmp_;
};

// The offsets beyond the arc's radius of 300 (and one within it, whose line
// has its contact point).
TEST_F(TurnedBackLine, ListsWithoutABox) {
  for (const char* offset : {"9.E3", "9.E7", "400.", "3.5"}) {
    SCOPED_TRACE(offset);
    boxes_.clear();
    ASSERT_EQ(READFILE(fixtureWithOffset(offset).c_str()), 0);
    const std::string list = listing();
    std::vector<std::string> shown;
    for (const auto& box : boxes_.shown()) shown.push_back(box.utf8());
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_NE(list.find("X11P   弦からの最大シフト位置に移動"), std::string::npos);
  }
}

// The line 9 km beside the road runs back over its arc and transitions:
// those elements have negative lengths, and the crosses meet them there.
TEST_F(TurnedBackLine, CrossesMeetTheElementsThatRunBack) {
  ASSERT_EQ(READFILE(fixtureWithOffset("9.E3").c_str()), 0);
  const std::string list = listing();
  EXPECT_EQ(list.find("の交点がありません"), std::string::npos);
}

}  // namespace
