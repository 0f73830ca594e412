#pragma once
// Point questions answered in the local frame of the last plan plot file:
// the crossing of a line with a cross, the point at a length, the crossing
// with a straight through two local points, and where lines and crosses
// leave the view window.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct LocalPoint {
  double x = 0.0, y = 0.0, direction = 0.0, length = 0.0;
};

// 0; -1 line unknown; -2 cross unknown; -3 no crossing.
int32_t POINTLIP(const std::string& line, const std::string& cross, LocalPoint& p);
// 0; -1 line unknown; -3 no point at that length.
int32_t POINTLLIP(const std::string& line, double length, LocalPoint& p);
// 0; -1 the two points coincide; -2 line unknown; -3 no crossing.
int32_t POINT2LIP(const std::string& line, double x1, double y1, double x2, double y2, LocalPoint& p);

// One name of POINT3LIP: kind 1 line, 2 cross; status 0 found, -1 unknown,
// -2 a line without elements, -3 not asked by the selector.
struct WindowName {
  std::string name;
  int32_t kind = 0;
  LocalPoint point;
  int32_t status = 0;
};
// Selector 1 asks for lines only, 2 for crosses only, others for both. The
// current block is the same after the call as before it.
void POINT3LIP(std::vector<WindowName>& names, const std::vector<double>& xs, const std::vector<double>& ys,
               int32_t selector);

}  // namespace qx
