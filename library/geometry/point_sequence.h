#pragma once
// The point sequence of a line: a stretch of the line as an ordered list of
// points (element ends, enough points inside curved elements, and on request
// the crossings with the crosses, station marks and station breaks), cut into
// runs of one element each.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qx {

// Point and run flags.
enum PointFlag : int32_t {
  kBeforeLineStart = 1,  // the stretch reaches back beyond the line's start
  kBeyondLineEnd = 2,    // the stretch reaches beyond the line's end
  kElementStart = 4,
  kElementEnd = 8,
  kCrossCrossing = 16,
  kStationMark = 32,
  kStationBreak = 64,
};

// Options of PNTSEQ.
enum PointSequenceOption : int32_t {
  kDeviationRule = 1,    // division by chord deviation instead of turning angle
  kEveryJoint = 2,       // always both ends of every element and of the line
  kWithCrossings = 16,
  kWithStations = 32,
};

// Points in storage order; the arrays hold the caller's capacity.
struct PointArrays {
  double* length;
  double* x;
  double* y;
  double* direction;
  int32_t* flags;
};

// An allocator whose elements start uninitialised: a point buffer is sized
// for the most points a line may have and filled from its start, so clearing
// all of it first would cost more than the points written (the plot of a
// data set takes two such buffers for every line).
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// Owning storage for PointArrays. Only the points a sequence stored are
// defined: its users read points 0 .. count - 1.
struct PointBuffer {
  std::vector<double, UninitialisedAllocator<double>> length, x, y, direction;
  std::vector<int32_t, UninitialisedAllocator<int32_t>> flags;
  explicit PointBuffer(int32_t capacity);
  PointArrays arrays();
};

// The stretch from length startLength to the line's length + endExtension.
// points[0 .. pointCount-1]; run k (0-based) covers points runStarts[k] - 1 to
// runStarts[k + 1] - 2 (run starts are 1-based point numbers); runStarts and
// runFlags must hold the element count + 3 entries.
void PNTSEQ(int32_t line, int32_t capacity, double pitch, int32_t options, double startLength, double endExtension,
            PointArrays points, int32_t& pointCount, int32_t& runCount, int32_t* runStarts, int32_t* runFlags);

// Appends the crossings with the crosses of block 0 that lie strictly between
// the two lengths.
void PNTCRS(int32_t line, double lower, double upper, int32_t& count, int32_t capacity, PointArrays points);

// Appends the station marks and station breaks between the two lengths.
void PNTSTA(int32_t line, double lower, double upper, int32_t& count, int32_t capacity, PointArrays points);

// Merges collected points of equal length (their flags are or-ed).
void PNTMRG(int32_t& count, PointArrays points);

}  // namespace qx
