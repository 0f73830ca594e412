// The IP-method solver: IPSOLV determines one quantity of one row, elmt01 runs
// the passes over the rows, IPPREP prepares the split-angle groups.
#include "geometry/ip_solver.h"

#include <cmath>
#include <string>

#include "geometry/angles.h"
#include "geometry/kernel_tables.h"
#include "geometry/plane.h"
#include "base/cp932.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Every quantity that some row lacks is found within one pass per row at
// most; a line that still moves after this many passes is a program fault.
constexpr int32_t kMaxPasses = 10000;
// The sections of a split angle must add up to the total within half a
// second of arc (the resolution of the packed angle on the cards).
constexpr double kSplitAngleTolerance = 2.4241e-06;

constexpr const char* kShortage[] = {"", "座標を決定する条件が足りません。", "方向角を決定する条件が足りません。",
                                     "交角を決定する条件が足りません。", "距離を決定する条件が足りません。"};
constexpr const char* kSurplus[] = {"", "座標を決定する条件が多すぎます。", "方向角を決定する条件が多すぎます。",
                                    "交角を決定する条件が多すぎます。", "距離を決定する条件が多すぎます。"};

// The refusals of a split angle (LIIP3 cards): its sections (交角１, 交角２)
// leave it open, or do not add up to the IP's angle.
constexpr const char* kSplitAngleOpen = "複合曲線の交角を決定する条件が足りません。";
constexpr const char* kSplitAngleContradicted = "複合曲線の交角の和がIPの交角と合いません。";

void box(const char* utf8) {
  const std::string text = cp932(utf8);
  IW_MSGBOX(text, int32_t(text.size()));
}

bool known(double value) { return value != kIpUnknown; }

// The rows of one line as the solver sees them.
struct Rows {
  ElementTable& e;
  int32_t line;
  int32_t n;
  double& X(int32_t j) { return e.startX(j, line); }
  double& Y(int32_t j) { return e.startY(j, line); }
  double& D(int32_t j) { return e.startAngle(j, line); }
  double& I(int32_t j) { return e.ipAngle(j, line); }
  double& S(int32_t j) { return e.length(j, line); }
  bool hasP(int32_t j) { return known(X(j)); }
  // Whether the quantity exists for row j (I from row 2 on, S up to row n - 1).
  bool exists(int32_t j, int32_t quantity) const {
    if (quantity == kIpAngle) return j >= 2;
    if (quantity == kIpDistance) return j < n;
    return true;
  }
  bool isKnown(int32_t j, int32_t quantity) {
    switch (quantity) {
      case kIpCoordinates: return hasP(j);
      case kIpDirection: return known(D(j));
      case kIpAngle: return known(I(j));
      default: return known(S(j));
    }
  }
};

// The candidates of one quantity: how many, and the value of the last one.
struct Candidates {
  int32_t k = 0;
  double x = 0.0, y = 0.0;
  void add(double value) { ++k, x = value; }
  void add(double px, double py) { ++k, x = px, y = py; }
};

// false when the crossing of two legs is parallel (after its message).
bool coordinateCandidates(Rows& r, int32_t j, Candidates& c) {
  if (r.hasP(j)) c.add(r.X(j), r.Y(j));
  if (j >= 2 && r.hasP(j - 1) && known(r.S(j - 1))) {
    if (known(r.D(j - 1))) {
      c.add(r.X(j - 1) + r.S(j - 1) * std::cos(r.D(j - 1)), r.Y(j - 1) + r.S(j - 1) * std::sin(r.D(j - 1)));
    } else if (r.S(j - 1) == 0.0) {
      c.add(r.X(j - 1), r.Y(j - 1));
    }
  }
  if (j < r.n && r.hasP(j + 1) && known(r.S(j))) {
    if (known(r.D(j))) {
      c.add(r.X(j + 1) - r.S(j) * std::cos(r.D(j)), r.Y(j + 1) - r.S(j) * std::sin(r.D(j)));
    } else if (r.S(j) == 0.0) {
      c.add(r.X(j + 1), r.Y(j + 1));
    }
  }
  if (j > 1 && j < r.n && r.hasP(j - 1) && known(r.D(j - 1)) && r.hasP(j + 1) && known(r.D(j))) {
    double x = 0, y = 0, distance = 0;
    if (CROSPA(r.X(j - 1), r.Y(j - 1), r.D(j - 1), r.X(j + 1), r.Y(j + 1), r.D(j), x, y, distance) != 0) {
      box(kParallelTangents);
      return false;
    }
    c.add(x, y);
  }
  return true;
}

void directionCandidates(Rows& r, int32_t j, Candidates& c) {
  if (known(r.D(j))) c.add(r.D(j));
  if (j < r.n && r.hasP(j) && r.hasP(j + 1) && (r.X(j) != r.X(j + 1) || r.Y(j) != r.Y(j + 1)))
    c.add(AZIMTH(r.X(j), r.Y(j), r.X(j + 1), r.Y(j + 1)));
  if (j >= 2 && known(r.I(j)) && known(r.D(j - 1))) c.add(r.D(j - 1) + r.I(j));
  if (j < r.n && known(r.D(j + 1)) && known(r.I(j + 1))) c.add(r.D(j + 1) - r.I(j + 1));
}

void angleCandidates(Rows& r, int32_t j, Candidates& c) {
  if (known(r.I(j))) c.add(r.I(j));
  if (known(r.D(j)) && known(r.D(j - 1))) {
    const double turn = r.D(j) - r.D(j - 1);
    c.add(std::atan2(std::sin(turn), std::cos(turn)));
  }
}

void distanceCandidates(Rows& r, int32_t j, Candidates& c) {
  if (known(r.S(j))) c.add(r.S(j));
  if (r.hasP(j) && r.hasP(j + 1)) c.add(std::hypot(r.X(j + 1) - r.X(j), r.Y(j + 1) - r.Y(j)));
}

// One quantity of one row; `diagnosis` reports a quantity without candidates.
void solveOne(Rows& r, int32_t j, int32_t quantity, bool diagnosis, int32_t& status, int32_t& determined,
              int32_t& undetermined) {
  Candidates c;
  switch (quantity) {
    case kIpCoordinates:
      if (!coordinateCandidates(r, j, c)) {
        status = -1;
        return;
      }
      break;
    case kIpDirection: directionCandidates(r, j, c); break;
    case kIpAngle: angleCandidates(r, j, c); break;
    default: distanceCandidates(r, j, c); break;
  }
  if (c.k == 1) {
    switch (quantity) {
      case kIpCoordinates: r.X(j) = c.x, r.Y(j) = c.y; break;
      case kIpDirection: r.D(j) = c.x; break;
      case kIpAngle: r.I(j) = c.x; break;
      default: r.S(j) = c.x; break;
    }
    ++determined;
    return;
  }
  // The leaving leg of the last row is never needed.
  const bool optional = j == r.n && (quantity == kIpDirection || quantity == kIpAngle);
  if (c.k == 0) {
    if (optional) return;
    ++undetermined;
    if (diagnosis) {
      box(kShortage[quantity]);
      status = -1;
    }
    return;
  }
  ++undetermined;
  box(kSurplus[quantity]);
  status = -1;
}

Rows rowsOf(int32_t line) {
  KernelTables& k = kernelTables();
  return Rows{k.elements, line, k.lines.elementCount(line)};
}

// Visits the quantities of every row that are known (mode 0) or unknown;
// false after the row in which a call failed: that row is finished, so that
// each of its quantities shows its own surplus.
bool visitRows(Rows& r, bool visitKnown, int32_t& status, int32_t& determined, int32_t& undetermined) {
  for (int32_t j = 1; j <= r.n; ++j) {
    for (int32_t quantity = kIpCoordinates; quantity <= kIpDistance; ++quantity) {
      if (!r.exists(j, quantity) || r.isKnown(j, quantity) != visitKnown) continue;
      IPSOLV(j, r.line, quantity, status, determined, undetermined);
    }
    if (status != 0) return false;
  }
  return true;
}

// The compound group that starts at row s: its last row.
int32_t groupEnd(const ElementTable& e, int32_t line, int32_t n, int32_t s) {
  int32_t last = s;
  while (last < n && e.wideningType(last + 1, line) != kIpRow) ++last;
  return last;
}

bool isSplitAngleGroup(const ElementTable& e, int32_t line, int32_t s, int32_t last) {
  return last > s && e.wideningType(s + 1, line) == kIpPartRow;
}

// Gives the sections of a split angle their share of the total T = I(s);
// false, after the message that says why, when they do not add up to it.
bool distributeSplitAngle(Rows& r, int32_t s, int32_t last) {
  const double total = r.I(s);
  double remaining = total;
  int32_t freeRow = 0, freeRows = 0;
  for (int32_t j = s; j <= last; ++j) {
    const double section = r.e.widening1(j, r.line);
    if (section == 0.0) {
      freeRow = j;
      ++freeRows;
      continue;
    }
    r.I(j) = std::copysign(std::abs(section), total);
    remaining -= r.I(j);
  }
  // Two blank sections leave the split open; sections that do not make up
  // the IP's angle, or leave the blank one turning the other way, contradict it.
  if (freeRows > 1) {
    box(kSplitAngleOpen);
    return false;
  }
  if ((freeRows == 0 && std::abs(remaining) > kSplitAngleTolerance) ||
      (freeRows == 1 && !(remaining * total > 0.0))) {
    box(kSplitAngleContradicted);
    return false;
  }
  if (freeRows == 1) r.I(freeRow) = remaining;
  r.I(last) = kIpUnknown;
  for (int32_t j = s; j < last; ++j) r.D(j) = kIpUnknown;
  return true;
}

}  // namespace

void IPSOLV(int32_t row, int32_t line, int32_t quantity, int32_t& status, int32_t& determined,
            int32_t& undetermined) {
  Rows r = rowsOf(line);
  if (row != 0) {
    solveOne(r, row, quantity, false, status, determined, undetermined);
    return;
  }
  for (int32_t j = 1; j <= r.n; ++j) {
    for (int32_t q = kIpCoordinates; q <= kIpDistance; ++q) {
      if (!r.exists(j, q) || r.isKnown(j, q)) continue;
      if (j == r.n && (q == kIpDirection || q == kIpAngle)) continue;
      solveOne(r, j, q, true, status, determined, undetermined);
      if (status != 0) return;
    }
  }
}

void elmt01(int32_t line, int32_t mode, int32_t& status) {
  status = 0;
  if (kernelTables().lines.lineKind(line) != -1) {
    box("Program ERROR in elmt01 IP線でありません。");
    status = -1;
    return;
  }
  Rows r = rowsOf(line);
  int32_t determined = 0, undetermined = 0;
  if (mode == 0 && !visitRows(r, true, status, determined, undetermined)) return;
  for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
    determined = undetermined = 0;
    if (!visitRows(r, false, status, determined, undetermined)) return;
    if (undetermined == 0) return;
    if (determined == 0) {
      IPSOLV(0, line, 0, status, determined, undetermined);
      status = -1;
      return;
    }
  }
  box("Program ERROR in elmt01 無限ループに入った。");
  status = -1;
}

void IPPREP(int32_t line, int32_t& status) {
  status = 0;
  Rows r = rowsOf(line);
  bool anySplit = false;
  for (int32_t s = 1; s <= r.n;) {
    const int32_t last = groupEnd(r.e, line, r.n, s);
    if (isSplitAngleGroup(r.e, line, s, last)) {
      anySplit = true;
      // The group's outgoing leg moves to its last row; the part rows become
      // points on the IP whose directions the first solution fills in.
      r.S(last) = r.S(s);
      r.D(last) = r.D(s);
      for (int32_t j = s; j < last; ++j) {
        r.S(j) = 0.0;
        r.D(j) = kIpUnknown;
      }
      for (int32_t j = s + 1; j <= last; ++j) {
        r.I(j) = 0.0;
        r.X(j) = r.Y(j) = kIpUnknown;
      }
    }
    s = last + 1;
  }
  elmt01(line, 0, status);
  if (status != 0 || !anySplit) return;
  for (int32_t s = 1; s <= r.n;) {
    const int32_t last = groupEnd(r.e, line, r.n, s);
    if (isSplitAngleGroup(r.e, line, s, last) && !distributeSplitAngle(r, s, last)) {
      status = -1;
      return;
    }
    s = last + 1;
  }
  elmt01(line, 1, status);
}

}  // namespace qx
