// The arrays of the data areas: whether an array lies on pages of its own
// (large, starting as zero bytes) or on the heap, it starts with every
// element value-initialised, a copy is its own, and one created again after
// it was released starts afresh. A large array ends at a page that allows
// no access: a write one column past its end stops the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "base/farray.h"
#include "geometry/name_words.h"

namespace qx {
namespace {

// Below and above the size from which an array gets pages of its own.
constexpr int kSmall = 10;
constexpr int kLarge = int(detail::kOwnPagesFrom / sizeof(double)) + 123;

template <class T>
void expectEvery(const FArray<T>& a, const T& value) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a.data()[i] == value)) {
      ADD_FAILURE() << "element " << i << " of " << a.size();
      return;
    }
  }
}

TEST(FArray, EveryArrayStartsValueInitialisedAndStartsAfreshWhenCreatedAgain) {
  for (const int n : {kSmall, kLarge}) {
    SCOPED_TRACE(n);
    FArray<double> reals;
    FArray<int32_t> counts;
    FArray<NameWords> names;  // starts blank, not as zero bytes
    reals.create({n, 3});
    counts.create({{0, n}});
    names.create({n});
    expectEvery(reals, 0.0);
    expectEvery(counts, 0);
    expectEvery(names, NameWords{});
    EXPECT_EQ(reals.size(), std::size_t(3 * n));

    reals(n, 3) = -0.0;
    reals(1, 1) = 2.5;
    counts(0) = 7;
    names(n) = nameWords("L001");
    FArray<double> copy = reals;
    copy(1, 1) = 4.0;
    EXPECT_EQ(reals(1, 1), 2.5);
    EXPECT_TRUE(std::signbit(copy(n, 3)));
    FArray<double> moved = std::move(copy);
    EXPECT_EQ(moved(1, 1), 4.0);

    reals.fill(1.5);
    expectEvery(reals, 1.5);
    reals.release();
    counts.release();
    names.release();
    EXPECT_FALSE(reals.exists());
    EXPECT_EQ(reals.size(), 0u);
    reals.create({n, 3});
    counts.create({{0, n}});
    names.create({n});
    expectEvery(reals, 0.0);
    EXPECT_FALSE(std::signbit(reals(n, 3)));
    expectEvery(counts, 0);
    expectEvery(names, NameWords{});
  }
}

// The child process of the death test writes one column past the end of a
// 100 x 100 table (40,000 bytes on pages of their own): the guard page after
// it stops the write, where the rest of its last page would take it unseen.
TEST(FArrayDeathTest, AWritePastTheEndOfALargeTableStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        FArray<int32_t> table;
        table.create({100, 100});
        volatile int32_t* past = table.data() + table.size();
        for (int i = 0; i < 100; ++i) past[i] = 1;
        std::fprintf(stderr, "written past the end\n");
      },
      "");
  // The table itself takes every element up to its end.
  FArray<int32_t> table;
  table.create({100, 100});
  table(100, 100) = 7;
  EXPECT_EQ(table.data()[table.size() - 1], 7);
}

}  // namespace
}  // namespace qx
