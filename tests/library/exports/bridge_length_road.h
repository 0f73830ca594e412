#pragma once
// The straight test road of the bridge-length tests: CL along y = 0 from
// x = 0 to 200 with L1 at y = +5 and L2 at y = -5, the river lines at 60
// degrees through (90, 0), (100, 0) and (110, 0), and the input record that
// names the 23 lines of the determination.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "qx420.h"
#include "support/cards.h"

namespace bridgeroad {

inline std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", v);
  return std::string(text).substr(0, 15);
}

// A straight line of one element from (x, y) in direction t (radians, mathematical
// axes); in survey axes the plan is mirrored: X and Y exchanged, t turned to pi/2 - t.
inline std::vector<std::string> straight(const std::string& name, double x, double y, double t, double length, bool survey) {
  if (survey) {
    std::swap(x, y);
    t = M_PI / 2 - t;
  }
  return {
      qxtest::trimmedCard({{1, "LINI "}, {6, name}, {11, number(x)}, {26, number(y)}, {41, number(t).substr(0, 10)}}),
      qxtest::trimmedCard({{1, "LINI1"}, {71, number(length).substr(0, 10)}})};
}

struct RoadOptions {
  bool riversReversed = false;  // R1 and R2 named the other way round
  bool edgesReversed = false;   // L1 and L2 named the other way round
  bool survey = false;          // survey axes, the plan mirrored
  bool riverStations = true;
};

// CL along y = 0 from x = 0 to 200 with L1 at y = +5 and L2 at y = -5; the
// river lines at 60 degrees through (90, 0), (100, 0) and (110, 0).
inline std::vector<std::string> road(const RoadOptions& o = {}) {
  std::vector<std::string> cards = {"CONT PELUX", o.survey ? "TITL     0" : "TITL     1"};
  const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
  const double t = M_PI / 3;
  add(straight("CL", 0, 0, 0, 200, o.survey));
  add(straight(o.edgesReversed ? "L2" : "L1", 0, 5, 0, 200, o.survey));
  add(straight(o.edgesReversed ? "L1" : "L2", 0, -5, 0, 200, o.survey));
  const char* rivers[] = {"R1", "RCL", "R2"};
  for (int k = 0; k < 3; ++k) {
    const double x = 90 + 10 * k;
    const std::string name = o.riversReversed && k != 1 ? rivers[2 - k] : rivers[k];
    add(straight(name, x - 20 * std::cos(t), -20 * std::sin(t), t, 40, o.survey));
  }
  cards.push_back("STAL CL       0    0        0.  100");
  if (o.riverStations) cards.push_back("STAL RCL      0    0        0.  100");
  cards.push_back("END");
  return cards;
}

inline const char* const kSlotNames[23] = {"B1", "B2", "PB1", "A1", "K1", "F1", "F2", "K2", "A2", "PB2", "F1L", "F1R",
                              "F2L", "F2R", "G1", "G", "G2", "L1", "CL", "L2", "R1", "RCL", "R2"};

inline void setName(PeluxRecord& r, int slot, const char* name) {
  std::memset(r.lineNames[slot], ' ', 5);
  std::memcpy(r.lineNames[slot], name, std::strlen(name));
}

inline PeluxRecord baseRecord() {
  PeluxRecord r;
  std::memset(&r, 0x5a, sizeof r);
  CLEARPELUXDATA(&r);
  for (int k = 0; k < 23; ++k) setName(r, k, kSlotNames[k]);
  r.abutDirMode = 5;
  r.seatWidthA1 = r.seatWidthA2 = 1.5;
  r.girderDirMode = 2;
  return r;
}

// 計算開始 on `block` with its bridge-length input `record`, as the program
// does before it writes the alignment data file: the block chosen, its input
// stored, the lists and the plan calculated (with the rows of a page as the
// program holds them), then the block calculated again. False at the first
// step that fails.
inline bool calculateAsStarted(const char* block, PeluxRecord& record) {
  if (USEBRIG(block) != 0 || PUTPELUXTP(&record) != 0) return false;
  int32_t rows = 0, mode = 0;
  GETWRITEFILELSTROWS(&rows);
  if (PUTWRITEFILELSTROWS(&rows) != 0 || CALCLINECATEGORY(&mode) != 0 || CALCCOORDINATE() < 0) return false;
  return USEBRIG(block) == 0 && CALCCOORDINATE() == 0;
}

}  // namespace bridgeroad
