#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "base/farray.h"

namespace qx::detail {
namespace {

std::size_t pageBytes() {
  static const std::size_t bytes = std::size_t(sysconf(_SC_PAGESIZE));
  return bytes;
}

// The pages that hold `bytes`, whole.
std::size_t wholePages(std::size_t bytes) { return (bytes + pageBytes() - 1) / pageBytes() * pageBytes(); }

// The stretch that the system may back with one large page. A block starts
// at such a boundary, so that every whole stretch within it can be one.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

}  // namespace

// The array ends where a page that allows no access begins: a write or read
// past its end faults at once, in every build (the sanitizer does not watch
// pages mapped here). Its start lies in the first page, aligned as its
// elements are, since the size is a whole number of elements.
void* mapAreaPages(std::size_t bytes) {
  const std::size_t body = wholePages(bytes);
  void* pages = mmap(nullptr, body + pageBytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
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
  munmap(guard - body, body + pageBytes());
}

// The block starts at a large-page boundary and ends at a page that allows
// no access. It is mapped with a large page's room to spare, and what lies
// before the boundary and after the guard page is given back at once. The
// advice to use large pages is only advice: where the system has none, the
// block is made of ordinary pages and behaves the same.
void AreaBlock::map(std::size_t bytes) {
  unmap();
  const std::size_t body = wholePages(std::max<std::size_t>(bytes, 1));
  const std::size_t spare = kLargePageBytes;
  void* pages = mmap(nullptr, body + pageBytes() + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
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
  mapping_ = start;
  mappingBytes_ = body + pageBytes();
  // The arrays are laid out so that the last one ends where the guard page
  // begins: an index past the end of the block stops the program.
  base_ = guard - room(bytes);
  bytes_ = room(bytes);
  used_ = 0;
}

void AreaBlock::unmap() {
  if (mapping_ != nullptr) munmap(mapping_, mappingBytes_);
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
  return at;
}

}  // namespace qx::detail
