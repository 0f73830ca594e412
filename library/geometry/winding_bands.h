#pragma once
// The inside test of WINDNG for many points against one polygon.
#include <cstddef>
#include <vector>

namespace qx {

// Whether points lie inside a polygon, decided as WINDNG decides it but
// without its atan2 per edge (the leveling-concrete list tests every grid
// cell against a range boundary of 2 (nL + nC) points). Away from the boundary the summed winding
// angle is 2 pi times the winding number, which the signed crossings of the
// edges with the ray towards +u count exactly; a point within kNearBoundary
// of an edge, where the two could part (a point on an edge or a vertex), is
// left to WINDNG itself. Only the edges whose v range (widened by
// kNearBoundary) holds the point's v can cross its ray or come near it: the
// edges are kept in bands of v, and a point looks at its own band.
class WindingBands {
 public:
  static constexpr double kNearBoundary = 1e-7;

  // The polygon u(1..n), v(1..n), closed by the edge from point n to point 1.
  WindingBands(std::vector<double> u, std::vector<double> v);
  // True where WINDNG reports kInsidePolygon.
  bool inside(double u, double v) const;

 private:
  std::size_t band(double v) const;

  std::vector<double> u_, v_;
  double low_ = 0.0, width_ = 0.0;
  std::vector<std::vector<std::size_t>> bands_;
};

}  // namespace qx
