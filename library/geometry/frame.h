#pragma once
// Local frames: the rotation between plan axes and the axes of an origin and
// direction, and the frame of an element with the mirroring its code asks for.
#include <cstdint>

namespace qx {

// Mirrors a local point and direction by the code's orientation (code mod
// 100): 32/52 the local Y axis reversed (y and t negated), 41/61 the X axis
// reversed (x and t negated), 42/62 both (x and y negated, t kept: the line
// also runs against the frame); other codes unchanged.
void mirrorByCode(int32_t code, double& x, double& y, double& t);

// Mode 2: local (x, y) to plan (X, Y); any other mode: plan to local.
void ROTTRN(double X0, double Y0, double t, double x, double y, double& rx, double& ry, int32_t mode);

// Between an element's local frame (origin X0, Y0, X axis at theta) and plan
// coordinates, mirrored by the code's orientation. Mode 2 local to plan,
// mode 1 plan to local, any other mode the point reflected in the frame.
void ELMTRN(int32_t code, double X0, double Y0, double theta, double x, double y, double t, int32_t mode,
            double& X, double& Y, double& direction);

// a, b, c of the line a x + b y + c = 0 through (x, y) in direction t.
void LINPTA(double x, double y, double t, double& a, double& b, double& c);

}  // namespace qx
