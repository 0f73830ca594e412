#pragma once
// How many pieces an element is divided into so that its chords follow it.
#include <cstdint>

namespace qx {

// Divisions of an element from (x1, y1) in direction t1 to (x2, y2) in
// direction t2 of length L. Mode 1: tol is an angle step in degrees (at least
// 1 division); any other mode: tol is the greatest distance between curve and
// chord (1 for a straight, else at least 3).
int32_t DIVCNT(double x1, double y1, double t1, double x2, double y2, double t2, double L, int32_t mode,
               double tol);

}  // namespace qx
