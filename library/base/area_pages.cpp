#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/farray.h"

#if QX_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace qx::detail {
namespace {

// Tells the sanitizer that no one may touch the `bytes` at `start`, or that
// they may be touched again; nothing in other builds.
void poison([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes) {
#if QX_ASAN
  ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}
void unpoison([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes) {
#if QX_ASAN
  ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

std::size_t pageBytes() {
  static const std::size_t bytes = std::size_t(sysconf(_SC_PAGESIZE));
  return bytes;
}

// The pages that hold `bytes`, whole.
std::size_t wholePages(std::size_t bytes) { return (bytes + pageBytes() - 1) / pageBytes() * pageBytes(); }

// The stretch that the system may back with one large page. A block starts
// at such a boundary, so that every whole stretch within it can be one.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// Makes every byte of the `bytes` at `start` zero again, as in a new
// mapping: the pages the system backs now are cleared in place, the others
// are dropped so that they come back as zero pages when next touched (one
// written out to swap among them too). A mapping taken again from a
// library's end holds mostly pages that the next run writes again.
void clearPages(char* start, std::size_t bytes) {
  constexpr std::size_t kPagesAtOnce = 1024;
  unsigned char resident[kPagesAtOnce];
  const std::size_t page = pageBytes();
  for (std::size_t done = 0; done < bytes;) {
    const std::size_t length = std::min(bytes - done, kPagesAtOnce * page);
    char* const part = start + done;
    const std::size_t pages = length / page;
    if (mincore(part, length, resident) != 0) {
      std::memset(part, 0, length);
    } else {
      for (std::size_t first = 0; first < pages;) {
        const bool backed = (resident[first] & 1) != 0;
        std::size_t end = first + 1;
        while (end < pages && ((resident[end] & 1) != 0) == backed) ++end;
        char* const run = part + first * page;
        const std::size_t runBytes = (end - first) * page;
        if (backed || madvise(run, runBytes, MADV_DONTNEED) != 0) std::memset(run, 0, runBytes);
        first = end;
      }
    }
    done += length;
  }
}

// A kept mapping of `bytes` (a block's or not), its pages cleared; nullptr
// when none is kept.
char* takeKeptMapping(std::size_t bytes, bool block) {
  KeptAreaPages& kept = keptAreaPages();
  for (std::size_t k = 0; k < kept.count; ++k) {
    if (kept.mappings[k].bytes != bytes || kept.mappings[k].block != block) continue;
    char* const start = kept.mappings[k].start;
    kept.mappings[k] = kept.mappings[--kept.count];
    clearPages(start, bytes - pageBytes());
    return start;
  }
  return nullptr;
}

// Gives a mapping back: kept while the areas are released at the library's
// end (and there is room to note it), unmapped otherwise.
void giveBack(char* start, std::size_t bytes, bool block) {
  KeptAreaPages& kept = keptAreaPages();
  if (kept.keeping && kept.count < kept.mappings.size()) {
    kept.mappings[kept.count++] = {start, bytes, block};
    return;
  }
  munmap(start, bytes);
}

// A new anonymous mapping of `bytes`; where the system has no room for it,
// the kept mappings are given back first and it is asked for again.
void* newMapping(std::size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED && keptAreaPages().count > 0) {
    dropKeptAreaPages();
    pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return pages;
}

}  // namespace

void dropKeptAreaPages() {
  KeptAreaPages& kept = keptAreaPages();
  for (std::size_t k = 0; k < kept.count; ++k) munmap(kept.mappings[k].start, kept.mappings[k].bytes);
  kept.count = 0;
}

// The array ends where a page that allows no access begins: a write or read
// past its end faults at once, in every build (the sanitizer does not watch
// pages mapped here). Its start lies in the first page, aligned as its
// elements are, since the size is a whole number of elements.
void* mapAreaPages(std::size_t bytes) {
  const std::size_t body = wholePages(bytes);
  if (char* const again = takeKeptMapping(body + pageBytes(), false)) return again + body - bytes;
  void* pages = newMapping(body + pageBytes());
  char* guard = static_cast<char*>(pages) + body;
  if (mprotect(guard, pageBytes(), PROT_NONE) != 0) {
    munmap(pages, body + pageBytes());
    throw std::bad_alloc();
  }
  return guard - bytes;
}

void unmapAreaPages(void* pages, std::size_t bytes) {
  const std::size_t body = wholePages(bytes);
  char* guard = static_cast<char*>(pages) + bytes;
  giveBack(guard - body, body + pageBytes(), false);
}

// The block starts at a large-page boundary and ends at a page that allows
// no access. It is mapped with a large page's room to spare, and what lies
// before the boundary and after the guard page is given back at once. The
// advice to use large pages is only advice: where the system has none, the
// block is made of ordinary pages and behaves the same.
void AreaBlock::map(std::size_t bytes) {
  unmap();
  const std::size_t body = wholePages(std::max<std::size_t>(bytes, 1));
  if (char* const again = takeKeptMapping(body + pageBytes(), true)) {
    // Mapped, aligned, guarded and advised as below when it was first made.
    placeBlock(again, body, bytes);
    return;
  }
  const std::size_t spare = kLargePageBytes;
  void* pages = newMapping(body + pageBytes() + spare);
  char* const first = static_cast<char*>(pages);
  char* const start =
      reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(first) + spare - 1) / spare * spare);
  char* const guard = start + body;
  char* const end = first + body + pageBytes() + spare;
  if (start > first) munmap(first, std::size_t(start - first));
  if (end > guard + pageBytes()) munmap(guard + pageBytes(), std::size_t(end - guard - pageBytes()));
  if (mprotect(guard, pageBytes(), PROT_NONE) != 0) {
    munmap(start, body + pageBytes());
    throw std::bad_alloc();
  }
#ifdef MADV_HUGEPAGE
  if (body >= kLargePageBytes) madvise(start, body, MADV_HUGEPAGE);
#endif
  placeBlock(start, body, bytes);
}

void AreaBlock::placeBlock(char* start, std::size_t body, std::size_t bytes) {
  mapping_ = start;
  mappingBytes_ = body + pageBytes();
  // The arrays are laid out so that the last one ends where the guard page
  // begins: an index past the end of the block stops the program.
  base_ = start + body - aligned(bytes);
  bytes_ = aligned(bytes);
  used_ = 0;
  unpoison(start, body);
  poison(start, std::size_t(base_ - start));
}

void AreaBlock::unmap() {
  if (mapping_ != nullptr) {
    // A kept mapping is cleared, a new one may lie here: neither is poisoned.
    unpoison(mapping_, mappingBytes_ - pageBytes());
    giveBack(static_cast<char*>(mapping_), mappingBytes_, true);
  }
  mapping_ = nullptr;
  mappingBytes_ = 0;
  base_ = nullptr;
  bytes_ = used_ = 0;
}

void* AreaBlock::take(std::size_t bytes) {
  const std::size_t size = room(bytes);
  if (base_ == nullptr || size > bytes_ - used_) return nullptr;
  void* at = base_ + used_;
  used_ += size;
  // The alignment's room and the gap up to the next array.
  poison(static_cast<char*>(at) + bytes, size - bytes);
  return at;
}

}  // namespace qx::detail
