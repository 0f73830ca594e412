#pragma once
// Bytes that end where a page allowing no access begins: a read or write one
// byte past them stops the test program in every build, so a test sees an
// export keep to the size of its arguments.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace qxtest {

class GuardedBytes {
 public:
  explicit GuardedBytes(std::size_t size) : size_(size) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    body_ = (size + page - 1) / page * page;
    void* pages = mmap(nullptr, body_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::runtime_error("no pages for the guarded bytes");
    pages_ = static_cast<char*>(pages);
    mprotect(pages_ + body_, page, PROT_NONE);
    total_ = body_ + page;
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  ~GuardedBytes() { munmap(pages_, total_); }

  char* data() { return pages_ + body_ - size_; }
  // The bytes as an array of T (size a whole number of them).
  template <class T>
  T* as() {
    return reinterpret_cast<T*>(data());
  }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_, body_ = 0, total_ = 0;
  char* pages_ = nullptr;
};

}  // namespace qxtest
