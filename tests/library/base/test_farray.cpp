// The arrays of the data areas: whether an array lies on pages of its own
// (large, starting as zero bytes) or on the heap, it starts with every
// element value-initialised, a copy is its own, and one created again after
// it was released starts afresh. A large array ends at a page that allows
// no access: a write one column past its end stops the program, as does one
// past the last array of a block that several arrays share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "base/area_allocator.h"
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

// Arrays placed one after another in a shared block start value-initialised
// like any other, are each their own, and start afresh in a block mapped
// again; an array the block has no room for fails as memory running out,
// and the allocator of the data areas does not count the block as an array.
TEST(AreaBlock, ArraysPlacedInABlockStartValueInitialisedAndKeepApart) {
  struct Case {
    int rows;  // below, at and above one large page's worth of the arrays together
  } cases[] = {{10}, {int((std::size_t(2) << 20) / (3 * sizeof(double) * 40))}, {5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::size_t slots = std::size_t(c.rows) * 40;
    detail::AreaBlock block;
    const std::size_t bytes = 2 * detail::AreaBlock::room(slots * sizeof(double)) +
                              detail::AreaBlock::room(slots * sizeof(NameWords)) +
                              detail::AreaBlock::room(slots * sizeof(int32_t));
    for (int round = 0; round < 2; ++round) {
      block.map(bytes);
      FArray<double> first, second;
      FArray<NameWords> names;  // starts blank, not as zero bytes
      FArray<int32_t> counts;
      first.create({40, c.rows}, &block);
      names.create({40, c.rows}, &block);
      second.create({40, c.rows}, &block);
      counts.create({40, c.rows}, &block);
      expectEvery(first, 0.0);
      expectEvery(second, 0.0);
      expectEvery(names, NameWords{});
      expectEvery(counts, 0);
      first.fill(-1.0);
      names.fill(nameWords("L001"));
      counts.fill(-7);
      expectEvery(second, 0.0);
      second(40, c.rows) = 3.0;
      expectEvery(first, -1.0);
      expectEvery(names, nameWords("L001"));
      FArray<int32_t> more;
      EXPECT_THROW(more.create({1}, &block), std::bad_alloc);
      FArray<double> copy = second;  // a copy is its own, off the block
      copy(1, 1) = 9.0;
      EXPECT_EQ(second(1, 1), 0.0);
      first.release();
      names.release();
      second.release();
      counts.release();
      block.unmap();
      EXPECT_FALSE(block.mapped());
      EXPECT_EQ(copy(40, c.rows), 3.0);
    }
  }
  LimitCells limits;
  for (const int failAfter : {-1, 0, 1}) {
    detail::AreaBlock block;
    FArray<double> a, b;
    AreaAllocator alloc(limits, failAfter);
    ASSERT_TRUE(alloc.mapBlock(block, 2 * detail::AreaBlock::room(800)));
    EXPECT_EQ(alloc.createAll({10, 10}, a, b), failAfter != 0 && failAfter != 1) << failAfter;
    EXPECT_EQ(a.exists(), failAfter != 0) << failAfter;
  }
}

// The child process writes past the last array of a block: the guard page
// after the block stops the write.
TEST(AreaBlockDeathTest, AWritePastTheEndOfABlockStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        detail::AreaBlock block;
        block.map(2 * detail::AreaBlock::room(100 * 100 * sizeof(int32_t)));
        FArray<int32_t> first;
        FArray<int32_t> last;
        first.create({100, 100}, &block);
        last.create({100, 100}, &block);
        volatile int32_t* past = last.data() + last.size();
        for (int i = 0; i < 100; ++i) past[i] = 1;
        std::fprintf(stderr, "written past the end\n");
      },
      "");
}

}  // namespace
}  // namespace qx
