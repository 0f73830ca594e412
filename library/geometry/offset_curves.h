#pragma once
// Offset curves of elements: the length of the curve that runs beside an
// element at a widening plus a parallel offset (OFFLEN), the walk along that
// curve to a frame parameter (OFFWLK), and the walk to a given length along it
// (OFFINV). The two walkers keep one cache entry each, so that a caller that
// steps through an element with growing targets pays for each stretch once.
#include <cstdint>

#include "geometry/clothoid.h"
#include "geometry/kernel_tables.h"

namespace qx {

// Width of a single widening section at frame length x: type 0 none, 1
// linear from w0 to the end width dw, any other the quartic law w0 + dw
// (4u^3 - 3u^4), run backwards when reverse is 1.
double offsetWidth(int32_t type, int32_t reverse, double x, double L, double w0, double dw);

// Offset point at frame length x of a straight, arc or clothoid (by the tens
// of code; R = |R|) at that width plus the parallel offset h, in the element's
// local frame, with the direction of the widened curve there. A walk in
// short steps passes its ClothoidWalk to carry the clothoid point along.
void offsetPoint(int32_t type, int32_t code, int32_t reverse, double x, double L, double R, double A, double w0,
                 double dw, double h, double& px, double& py, double& direction,
                 ClothoidWalk* walk = nullptr);

// Length of the offset curve of a straight, arc or series clothoid (codes
// below 100) from the element start to frame length s. radius is |R|. A
// length summed by steps is summed only within the reach of the offset walk:
// beyond it the length is 0 and counts as a miss of the walks.
void OFFLEN(int32_t wideningType, int32_t code, int32_t reverse, double s, double sectionLength,
            double radius, double parameter, double wideningStart, double wideningChange,
            double parallelOffset, double& length);

// The widening is given by its sections and the count of composite components.
// Walks the offset curve of a transition element to frame parameter s; the
// point and direction are in the element's local frame; length is the
// offset-curve length from frame parameter 0 (non-negative).
// The longest frame parameter a fresh walk of OFFWLK reaches. A walk that
// does not reach its target counts as a miss (KernelTables::offsetWalkMisses).
double offsetWalkReach();

void OFFWLK(int32_t code, double s, double radius1, double radius2, double parameter,
            const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
            double& direction, double& length);

// OFFWLK for the point and direction alone (the steps of a search): the same
// point, and the same walk state for the walks after it, whose lengths are
// those OFFWLK would give.
void offsetWalkPoint(int32_t code, double s, double radius1, double radius2, double parameter,
                     const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                     double& direction);

// Walks the offset curve until the offset-curve length reaches target; gives
// the point, direction and the frame parameter there (1e30 when the walk never
// gets there).
void OFFINV(int32_t code, double target, double radius1, double radius2, double parameter,
            const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
            double& direction, double& frameParameter);
// OFFINV with the frame parameter put where the walk measures the target
// itself, not where its share of the step puts it (where the step holds no
// bend): the length does not run in proportion to the parameter within a
// step by some 1e-8 m, within which a near-step of a millimetre placed on
// the base by it turns by a third of a radian.
void settledInverse(int32_t code, double target, double radius1, double radius2, double parameter,
                    const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                    double& direction, double& frameParameter);
// OFFINV with the frame parameter put where the walk measures the target
// to a tenth of a micrometre: a point at a length along a widened element
// lies at that length along it, as the element's length is measured (the
// step's share misses by millimetres where the law turns steeply within
// the step, and near the element's ends falls beyond them), and the points
// at lengths run on along the element without a jump.
void inverseAlong(int32_t code, double target, double radius1, double radius2, double parameter,
                  const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                  double& direction, double& frameParameter);

}  // namespace qx
