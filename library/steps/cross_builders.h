#pragma once
// The setting types of YGSET, shared between the step's files.
#include <string_view>

#include "engine/definition_records.h"
#include "steps/step_support.h"

namespace qx::steps {

// A cross as it is stored: its point and direction.
struct PlacedCross {
  double x = 0.0, y = 0.0, angle = 0.0;
};

// Lists that a point of line L1 or L2 ("L1", "L2") cannot be found.
void listMissing(std::string_view which);
// The point as given, or its listing line when it is not found.
bool found(const LinePoint& p, std::string_view which);

// Types 21 to 27: a cross from coordinates, a station, a chord or an angle.
// False on a step error (its listing lines written).
bool placeByPointOrAngle(const CsetWorkRecord& r, PlacedCross& out);

}  // namespace qx::steps
