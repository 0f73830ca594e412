#pragma once
// One cache entry of an offset-curve walker (OFFWLK, OFFINV): the inputs that
// identify the curve, the last target and the walk state reached there. Every
// real starts at 1e100, so that the first walk never resumes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qx {

// Records kept in pieces of 2^Bits, each piece after the first taken whole
// when begun: a store that grows by single records copies none of those
// before its piece, and touches no memory beyond the piece it fills. The
// first grows as it fills, so that the many short stores take little.
template <class T, std::size_t Bits>
class PieceVector {
 public:
  static constexpr std::size_t kPiece = std::size_t(1) << Bits;
  std::size_t size() const { return count_; }
  const T& operator[](std::size_t k) const { return pieces_[k >> Bits][k & (kPiece - 1)]; }
  void push_back(const T& record) {
    if ((count_ & (kPiece - 1)) == 0) {
      pieces_.emplace_back();
      if (pieces_.size() > 1) pieces_.back().reserve(kPiece);
    }
    pieces_.back().push_back(record);
    ++count_;
  }

 private:
  std::vector<std::vector<T>> pieces_;
  std::size_t count_ = 0;
};

// Widening components of an element: index 0 is the element's own section,
// 1 and 2 are components 2 and 3 of a composite widening.
struct WideningSections {
  std::array<int32_t, 3> type{}, reverse{};
  std::array<double, 3> length{}, start{}, change{}, offset{};
};

struct OffsetWalkCache {
  double target = 1e100;
  double sectionLength = 1e100, radius1 = 1e100, radius2 = 1e100, parameter = 1e100;
  double wideningStart = 1e100, wideningChange = 1e100, wideningOffset = 1e100, parallelOffset = 1e100;
  int32_t wideningType = -1, code = -1, reverse = -1;
  // Components 2 and 3 of a composite widening (compared only for one).
  int32_t type2 = -1, type3 = -1, reverse2 = -1, reverse3 = -1;
  double length2 = 1e100, length3 = 1e100, start2 = 1e100, start3 = 1e100, change2 = 1e100, change3 = 1e100,
         offset2 = 1e100, offset3 = 1e100;
  double frameParameter = 1e100, baseLength = 1e100, offsetLength = 1e100;
  double baseX = 1e100, baseY = 1e100, offsetX = 1e100, offsetY = 1e100, direction = 1e100;
  // Where the walk state is a point of the walk from the start (OFFINV
  // keeps one): its number among the kept points of that walk in direction
  // keptWay with keptCount widening components; -1 where it is not.
  long keptIndex = -1;
  double keptWay = 0.0;
  int32_t keptCount = -1;
  // Walks asked for their point alone (the steps of a foot or a crossing
  // sought by Newton steps) leave the offset points of their steps
  // unevaluated: the walk state before the first of them (p, base x, y and
  // length, offset x, y, direction and length) and the target and widening
  // of each. The walk state's offset length is known only where none wait;
  // the next walk that needs it walks them again in full from that state,
  // as they would have walked.
  struct DeferredWalk {
    double target = 0.0, parallelOffset = 0.0;
    int32_t count = 0;
    WideningSections widening;
  };
  std::array<double, 8> deferredFrom{};
  std::vector<DeferredWalk> deferredWalks;
};

// The stepwise length search of a widened straight, arc or clothoid (the
// point at a length along it): the inputs of the curve and, for the steps
// walked so far, the chord sum up to each and its point. The sums grow with
// the steps, so a search for any length finds its step among them and gives
// what a walk from the start gives; only a length beyond them walks on.
// Every real of the key starts at 1e100, so that the first search walks.
struct WidenedSearchCache {
  int32_t wideningType = -1, code = -1, reverse = -1;
  double sectionLength = 1e100, radius = 1e100, parameter = 1e100, wideningStart = 1e100, wideningChange = 1e100,
         parallelOffset = 1e100;
  std::vector<double> sums, x, y;  // step 0 is the element's start (sum 0)
  bool reachedEnd = false;         // the last step lies at the element's end
  bool growing = true;             // the walk may add steps (not at the limit, no sum that is not finite)
};

// The walks of OFFWLK and OFFINV that start afresh from frame parameter 0 on
// one curve, forwards and backwards: point k lies k steps from the start,
// each carried on from the one before it exactly as a fresh walk carries it.
// Every 16th point is kept (a mark) with the last one, so a fresh walk to
// any target, or an inverse walk to any length, carries the walk on from the
// mark before its step instead of from the start: the same points to the
// last bit, at the cost of at most 15 of them. beyond is the first point, if
// any, that the walk may not evaluate (it stops there). The key is that of
// the walk cache with the count of widening components.
struct OffsetWalkPoints {
  OffsetWalkCache curve;
  int32_t count = -1;
  struct Direction {
    PieceVector<std::array<double, 8>, 10> marks;  // points 0, 16, 32 ...: p, base x, y and length, offset x, y, direction and length
    std::array<double, 8> last{};              // the last point walked
    long walked = 0;                           // the points walked
    long beyond = -1;
  };
  Direction forward, backward;
  unsigned long lastUse = 0;
};

// The kept walks of the curves walked last (a foot on one element is sought
// between the walks of its neighbours, and every calculation and drawing
// walks each widened curve again): those used longest ago make room for a
// new one where the curves are too many or their kept points too much.
struct OffsetWalkPointStore {
  std::vector<OffsetWalkPoints> curves;
  std::size_t lastCurve = 0;  // the one used last, where curves has it
  unsigned long uses = 0;
  // The base curve of the walks from the start, each point once for every
  // widening walked beside it (the widening lines beside one element share
  // it): point k is p, x, y, the base length carried on to it, the curvature,
  // the tangent angle and its sine and cosine.
  // The base curve of a base walk or run, and the direction walked on it.
  struct BaseCurve {
    int32_t code = -1;
    double radius1 = 1e100, radius2 = 1e100, parameter = 1e100, way = 0.0;
    bool operator==(const BaseCurve&) const = default;
  };
  struct BaseWalk {
    BaseCurve curve;
    PieceVector<std::array<double, 8>, 12> points;
    unsigned long lastUse = 0;
  };
  std::vector<BaseWalk> bases;
  std::size_t lastBase = 0;
  // The base steps of the walks resumed from a walk state and asked for
  // their point alone, for the next such walk from the same state in the
  // same direction, which takes the same steps up to its own target: the
  // Newton steps of the feet of every widening beside one element set out
  // from one base state. Of the steps walked from the state (p, base x, y
  // and length), every 16th is kept (a mark: steps 0, 16, 32 ...) with the
  // same four values, so that a walk carries on from the mark before its
  // target.
  struct BaseRun {
    BaseCurve curve;
    std::array<double, 4> from{};
    PieceVector<std::array<double, 4>, 10> marks;
    long walked = 0;
    unsigned long lastUse = 0;
  };
  std::vector<BaseRun> baseRuns;
  std::size_t lastBaseRun = 0;
  // The walks resumed from a walk state to a target, as each calculation
  // walks them again (the state after a walk to an element's end, back to its
  // start): the curve, widening, state and target in their bits, and the
  // point reached, if any (p, base x, y and length, offset x, y, direction
  // and length).
  struct ResumedWalk {
    bool reached = false;
    std::array<double, 8> point{};
  };
  struct ResumedWalkKeyHash {
    std::size_t operator()(const std::array<uint64_t, 29>& key) const {
      uint64_t h = 1469598103934665603ull;
      for (uint64_t word : key) h = (h ^ word) * 1099511628211ull;
      return std::size_t(h ^ (h >> 32));
    }
  };
  std::unordered_map<std::array<uint64_t, 29>, ResumedWalk, ResumedWalkKeyHash> resumedWalks;
};

}  // namespace qx
