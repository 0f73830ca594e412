#pragma once
// The pick queries of the plan view, answered from the last calculation:
// which lines and crosses pass near a point, which of their crossings lie near
// it, and the crossing of two named items with its heights and stations.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_tables.h"

namespace qx {

// Kernel warnings of a query go to the second listing unit, which the next
// calculation overwrites, not into the listing of the last calculation.
class QueryListing {
 public:
  QueryListing();
  ~QueryListing();
  QueryListing(const QueryListing&) = delete;
  QueryListing& operator=(const QueryListing&) = delete;

 private:
  ResultListing saved_;
};

struct PickEntry {
  std::string name;
  int32_t kind = 0;  // 1 line, 2 cross
  int32_t index = 0;
  double distance = 0.0;
};

struct CrossingEntry {
  PickEntry first, second;
  double position1 = 0.0, position2 = 0.0;    // length along a line, position along a cross
  double direction1 = 0.0, direction2 = 0.0;  // radians
  double x = 0.0, y = 0.0;
  double distance = 0.0;
};

// The lines of the current block and the crosses of block 0 near the plan
// point, nearest first, cut behind the last one near enough to the nearest.
std::vector<PickEntry> pickln(double x, double y);
// The crossings of the items with each other within their displayed parts,
// nearest first, at most capacity.
std::vector<CrossingEntry> crossln(double x, double y, const std::vector<PickEntry>& items, int32_t capacity);

// The plan point of a point of the plan plot frame.
void lipToPlan(double x, double y, double& planX, double& planY);

std::vector<std::string> GETLN(double x, double y);
std::vector<CrossingEntry> GETLN2(double x, double y);

struct KotenItem {
  double values[5] = {0, 0, 0, 0, 0};
  std::string text = std::string(192, ' ');
};
// 0 found, -1 a name is neither a line nor a cross, or the two do not cross.
int32_t CALCKOTEN(double x, double y, const std::string& name1, const std::string& name2, double result[3],
                  KotenItem& item1, KotenItem& item2);

}  // namespace qx
