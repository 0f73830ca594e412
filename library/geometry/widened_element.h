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

// Width of the loaded element's widening at frame length t (types 1 and 4).
double currentWidth(double t);

// Offset point of the loaded element (families 1 to 6) at frame length t in
// its local frame, and the direction of the widened curve there.
void widenedLocalPoint(double t, double& x, double& y, double& direction);

// Carries a local point and direction of the loaded element to plan
// coordinates (straight: by the frame; arc: CIRTRN; others: ELMTRN).
void currentToPlan(double x, double y, double direction, double& X, double& Y, double& planDirection);
// Carries a plan point into the loaded element's local frame.
void planToCurrent(double X, double Y, double& x, double& y);

}  // namespace qx
