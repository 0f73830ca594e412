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
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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

// Pages backed by the system now, of the `bytes` at `start` (whole pages).
std::size_t backedPages(const void* start, std::size_t bytes) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  auto* first = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(start) / page * page);
  const std::size_t length = (static_cast<const unsigned char*>(start) + bytes - first + page - 1) / page * page;
  std::vector<unsigned char> resident(length / page);
  if (mincore(first, length, resident.data()) != 0) return ~std::size_t(0);
  std::size_t backed = 0;
  for (const unsigned char r : resident) backed += r & 1;
  return backed;
}

// While the areas are released at the library's end, the mappings of the
// large arrays and of the blocks are kept; the next creation of the same
// size takes one again with every byte zero, whether its pages were written
// (cleared in place) or never touched (left unbacked, not faulted in by the
// clearing). A mapping of another size is not taken, and a start gives the
// kept mappings it did not take back.
TEST(KeptAreaPages, AMappingTakenAgainStartsAsANewOne) {
  detail::KeptAreaPages& kept = detail::keptAreaPages();
  detail::dropKeptAreaPages();
  constexpr int kRows = 600;  // a block of some large pages' worth and a table of its own
  const std::size_t slots = std::size_t(kRows) * 400;
  detail::AreaBlock block;
  const std::size_t blockBytes = 2 * detail::AreaBlock::room(slots * sizeof(double));
  block.map(blockBytes);
  FArray<double> first, second, own, untouched;
  first.create({400, kRows}, &block);
  second.create({400, kRows}, &block);
  own.create({400, kRows});
  untouched.create({400, kRows / 2});
  const double* firstAt = first.data();
  const double* ownAt = own.data();
  const double* untouchedAt = untouched.data();
  first.fill(-1.0);
  second(400, kRows) = 3.0;
  own.fill(2.5);
  ASSERT_EQ(backedPages(untouched.data(), untouched.size() * sizeof(double)), 0u);

  kept.keeping = true;
  first.release();
  second.release();
  own.release();
  untouched.release();
  block.unmap();
  kept.keeping = false;
  ASSERT_EQ(kept.count, 3u);  // the block, the table and the table never touched

  FArray<int32_t> otherSize;
  otherSize.create({400, kRows / 3});  // no kept mapping of its size
  EXPECT_EQ(kept.count, 3u);
  block.map(blockBytes);
  first.create({400, kRows}, &block);
  second.create({400, kRows}, &block);
  own.create({400, kRows});
  untouched.create({400, kRows / 2});
  EXPECT_EQ(kept.count, 0u);
  EXPECT_EQ(first.data(), firstAt);
  EXPECT_EQ(own.data(), ownAt);
  EXPECT_EQ(untouched.data(), untouchedAt);
  EXPECT_EQ(backedPages(untouched.data(), untouched.size() * sizeof(double)), 0u);
  expectEvery(first, 0.0);
  expectEvery(second, 0.0);
  expectEvery(own, 0.0);
  expectEvery(untouched, 0.0);
  expectEvery(otherSize, 0);

  // Released without keeping, and kept then dropped: given back either way.
  own.release();
  kept.keeping = true;
  untouched.release();
  kept.keeping = false;
  EXPECT_EQ(kept.count, 1u);
  detail::dropKeptAreaPages();
  EXPECT_EQ(kept.count, 0u);
  untouched.create({400, kRows / 2});
  expectEvery(untouched, 0.0);
}

// A block taken again ends at its guard page as before.
TEST(KeptAreaPagesDeathTest, AWritePastTheEndOfABlockTakenAgainStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        detail::AreaBlock block;
        const std::size_t bytes = detail::AreaBlock::room(100 * 100 * sizeof(int32_t));
        block.map(bytes);
        detail::keptAreaPages().keeping = true;
        block.unmap();
        detail::keptAreaPages().keeping = false;
        block.map(bytes);
        FArray<int32_t> last;
        last.create({100, 100}, &block);
        volatile int32_t* past = last.data() + last.size();
        for (int i = 0; i < 100; ++i) past[i] = 1;
        std::fprintf(stderr, "written past the end\n");
      },
      "");
}

}  // namespace
}  // namespace qx
