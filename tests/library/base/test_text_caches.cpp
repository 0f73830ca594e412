// Records kept by line and element in one buffer per line: a record kept
// again at another size moves the ones after it, and each is found only
// under its own key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/text_caches.h"

namespace qx {
namespace {

std::string_view found(ElementRecords& kept, int32_t i, int32_t j, uint64_t key) {
  const std::span<char> record = kept.find(i, j, {key, ~key});
  return {record.data(), record.size()};
}

TEST(ElementRecords, RecordsKeptAgainAtOtherSizesLeaveTheOthersAsTheyWere) {
  ElementRecords kept;
  // line, element, key, record: each step kept in turn, then every record checked.
  struct Step {
    int32_t i, j;
    uint64_t key;
    const char* record;
  };
  const Step steps[] = {
      {1, 3, 30, "third"},         // elements 1 and 2 stay without a record
      {1, 1, 10, "first"},
      {1, 2, 20, "second"},
      {1, 1, 11, "first, longer"}, // grows: 2 and 3 move on
      {1, 2, 21, "2"},             // shrinks
      {2, 1, 40, ""},              // an empty record is a record
      {1, 4, 50, "fourth"},
  };
  for (const Step& s : steps) kept.keep(s.i, s.j, {s.key, ~s.key}, s.record, 5, 10);
  EXPECT_EQ(found(kept, 1, 1, 11), "first, longer");
  EXPECT_EQ(found(kept, 1, 2, 21), "2");
  EXPECT_EQ(found(kept, 1, 3, 30), "third");
  EXPECT_EQ(found(kept, 1, 4, 50), "fourth");
  EXPECT_EQ(found(kept, 2, 1, 40), "");
  EXPECT_NE(kept.find(2, 1, {40, ~40ull}).data(), nullptr);
  // Another key, another element, beyond the records or the limits: none.
  EXPECT_EQ(kept.find(1, 1, {10, ~10ull}).data(), nullptr);
  EXPECT_EQ(kept.find(1, 5, {50, ~50ull}).data(), nullptr);
  EXPECT_EQ(kept.find(3, 1, {40, ~40ull}).data(), nullptr);
  kept.keep(6, 1, {60, ~60ull}, "beyond", 5, 10);
  kept.keep(1, 11, {60, ~60ull}, "beyond", 5, 10);
  EXPECT_EQ(kept.find(6, 1, {60, ~60ull}).data(), nullptr);
  EXPECT_EQ(kept.find(1, 11, {60, ~60ull}).data(), nullptr);
  // Trimmed and written over in place, the records stay.
  kept.trim(1);
  kept.find(1, 3, {30, ~30ull})[0] = 'T';
  EXPECT_EQ(found(kept, 1, 3, 30), "Third");
  EXPECT_EQ(found(kept, 1, 4, 50), "fourth");
  kept.clear();
  EXPECT_EQ(kept.find(1, 4, {50, ~50ull}).data(), nullptr);
}

}  // namespace
}  // namespace qx
