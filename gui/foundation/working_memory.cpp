#include "foundation/working_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace qxgui {

void TakePages(const void* start, std::size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
  static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const auto from = (first + page - 1) & ~(page - 1);
  const auto to = (first + bytes) & ~(page - 1);
  if (to <= from) return;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0) return;
  // Written with what it holds: nothing of it changes.
  for (auto at = from; at < to; at += page) {
    auto* const byte = reinterpret_cast<volatile char*>(at);
    *byte = *byte;
  }
}

void KeepWorkingMemory() {
  static bool kept = false;
  if (kept) return;
  kept = true;
  // Buffers up to the working heap's size from the heap, and free room at
  // its top kept up to twice that.
  mallopt(M_MMAP_THRESHOLD, int(kWorkingHeapBytes));
  mallopt(M_TRIM_THRESHOLD, int(2 * kWorkingHeapBytes));
  // The heap grown by the working heap's size, its pages backed, and freed
  // again: freed pieces join the heap's top, which now stays.
  constexpr std::size_t kPiece = std::size_t(4) << 20;
  std::vector<char*> pieces;
  pieces.reserve(kWorkingHeapBytes / kPiece);
  for (std::size_t taken = 0; taken < kWorkingHeapBytes; taken += kPiece) {
    char* piece = static_cast<char*>(malloc(kPiece));
    if (!piece) break;
    TakePages(piece, kPiece);
    pieces.push_back(piece);
  }
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) free(*it);
}

}  // namespace qxgui
