#pragma once
// Widening lines: a dependent line runs beside one or more base lines at a
// width that changes along them (positive to the left). Its sections are
// stored as the line's element slots by the card handlers; WIDLIN cuts them
// into pieces that each lie within one base element and line up across the
// stages, writes one element per piece and gives every element its geometry.
#include <array>
#include <cstdint>
#include <vector>

namespace qx {

// One entry of the working section table. A section is a widening law
// (x0, L, w0, dw, kind); a piece is the part of it between two cuts, and
// every piece keeps the law of the section it came from. Until the laws are
// formed, x1 is the section end and w1 the end width; after that they are
// the section length L and the change dw.
struct WideningPiece {
  int32_t kind = 1;
  int32_t baseLine = 0;
  double w0 = 0, w1 = 0;
  double x0 = 0, x1 = 0;
  double pieceStart = 0, pieceEnd = 0;
  int32_t baseElement = 0;
};

// The pieces of the stages 0, 1 and 2. Each stage has room for `room`
// pieces; an insertion into a full stage still raises its count (so that
// the limit message tells how many there would be) but keeps only the first
// `room` pieces.
struct WideningStages {
  std::array<std::vector<WideningPiece>, 3> pieces;
  std::array<int32_t, 3> count{};
  int32_t room = 0;

  // Inserts a piece at place `at` (0-based) of stage s.
  void insert(int32_t s, std::size_t at, const WideningPiece& piece);
  // Keeps the first n pieces of stage s and sets its count to n.
  void truncate(int32_t s, int32_t n);
};

// Cuts at position p of base line b every piece of every stage other than
// `skippedStage` (-1 skips none) that holds p inside it.
void WIDCUT(int32_t skippedStage, WideningStages& stages, int32_t baseLine, double position);

// Builds the elements of dependent line L from its sections, gives them
// their geometry and repairs the joints.
void WIDLIN(int32_t line);

// Geometry of the elements that WIDLIN wrote (its second half).
void buildWidenedElements(int32_t line);

// Element n of L over a dependent base element: the chain's first element of
// its own kind, moved sideways by the sum of the constant widths.
void ELMT3(int32_t element, int32_t line);

}  // namespace qx
