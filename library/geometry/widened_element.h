#pragma once
// Points of the element in CurrentElement, plain or widened, for the point
// and foot searches: the widened point at a base length in the element's
// frame, and the passage between the frame and plan coordinates by family.
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/offset_curves.h"

namespace qx {

// Count of composite widening components of the loaded element (0 or 2).
int32_t compositeCount();

// Writes one line of a kernel message to the result listing.
void listLine(std::string_view record);

// The 5 bytes of a line's name.
std::string lineNameText(int32_t line);

// Trace of the line builders (DBG switches): a title between plus signs, and
// the three lines that show element e of the line as ELMGET loads it.
void listTraceHeader(std::string_view title);
void listElementTrace(int32_t line, int32_t e);

// Families whose points come from the general element evaluation (the
// transitions other than the plain clothoid), and those whose frame runs
// from the element's end back to its start.
inline bool generic(int32_t family) {
  return (family >= 11 && family <= 16) || (family >= 23 && family <= 26) || (family >= 33 && family <= 36);
}
inline bool runsFromEnd(int32_t family) {
  const int32_t tens = family % 10;
  return tens == 4 || tens == 6;
}

// Offset point of the loaded element (families 1 to 6) at frame length t in
// its local frame, and the direction of the widened curve there.
void widenedLocalPoint(double t, double& x, double& y, double& direction);

// Carries a local point and direction of the loaded element to plan
// coordinates (straight: by the frame; arc: CIRTRN; others: ELMTRN).
void currentToPlan(double x, double y, double direction, double& X, double& Y, double& planDirection);
// Carries a plan point into the loaded element's local frame.
void planToCurrent(double X, double Y, double& x, double& y);

}  // namespace qx
