#pragma once
// The memory the program works in. Every edit recalculates the whole data
// set, writes it for the undo step and redraws the plan: buffers of the
// data set's size come and go at each one. Memory new to the program costs a
// page fault at its first write, on a virtual machine far more than the
// writing; the first edit after a data set was opened would pay for all of
// its buffers. The program therefore takes a working heap at its start in
// one call, keeps what it frees for its next buffers instead of giving it
// back to the system, and takes buffers below kWorkingHeapBytes from that
// heap rather than from mappings of their own (which are new memory each
// time).
#include <cstddef>

namespace qxgui {

inline constexpr std::size_t kWorkingHeapBytes = std::size_t(32) << 20;

// Once per process, before the first window; later calls do nothing.
void KeepWorkingMemory();

// Backs the whole pages among the bytes at start at once: one call where
// the kernel has it (a fault for each page costs far more on a virtual
// machine), a write to each page where not. What they hold is kept.
void TakePages(const void* start, std::size_t bytes);

}  // namespace qxgui
