#include <sys/mman.h>
#include <unistd.h>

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

}  // namespace qx::detail
