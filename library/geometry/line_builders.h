#pragma once
// Builders of independent lines: the element chain from the line cards
// (ELMCHN with ELMANG and CLTSLV), the completion of a line's elements into
// evaluable frames (LINSET), and the repair of the joints between elements
// of built lines (elmjnt, elmt5w).
#include <cstdint>

namespace qx {

// Completes every element of the line: internal code, length, end directions
// and local frame.
void LINSET(int32_t line);

// Resolves the points of an independent line given partly by element lengths;
// status 0, or -1 when an error was listed.
void ELMCHN(int32_t line, int32_t& status);

// Start and end direction of an element between two fixed points; an arc
// with a given length past its half circle runs the long way round.
void ELMANG(double x0, double y0, double x1, double y1, double startRadius, double endRadius,
            double parameter, double& startDirection, double& endDirection, int32_t code,
            double givenLength = 0.0);

// Half the angle by which an arc of radius R (signed: negative turns right)
// turns over a chord: the short way round, or the long way where its given
// length, less whole circles, is longer than its half circle.
// Past kArcHeldByItsLength of its half circle (less whole circles) an arc
// given its length keeps it: its half angle is half the length over the
// radius, where its chord agrees with it within kArcChordAgreement.
double arcHalfAngle(double R, double chord, double givenLength);

// Share of its half circle past which an arc is held by its length: there a
// data file gives the length beside its ends.
constexpr double kArcHeldByItsLength = 0.8;
constexpr double kArcChordAgreement = 1e-4;
bool arcKeepsItsLength(double R, double length);
// An arc so held whose chord agrees with its length: it is placed by the
// length, a half circle included, whose chord is its diameter.
bool arcHeldByItsLength(double R, double chord, double givenLength);

// Places one element from a fixed point: mode 2 forwards from its start,
// mode 1 backwards from its end.
void CLTSLV(int32_t mode, double startRadius, double endRadius, double parameter, double& length,
            int32_t& code, double fixedX, double fixedY, double fixedDirection, double& otherX,
            double& otherY, double& otherDirection);

// Closes the gaps and overlaps at the joints of a line's elements.
void elmjnt(int32_t line);

// The same for a widening line, but a joint that its sections leave open (a
// gap between sections, a jump of the width, an open joint of its base)
// stays open.
void repairWideningJoints(int32_t line);

// True where joint j of a built line stays open though its sections do not
// leave it so: the repair found no point at which the two elements meet.
bool jointLeftOpen(int32_t line, int32_t j);
// True where the repair's search for the meeting of elements j and j + 1,
// started `nudge` off the middle of the gap between them (in any of four
// directions), finds one at which both keep a length: a joint left open
// whose search comes out otherwise a hair's breadth away.
bool jointMeetsNearby(int32_t line, int32_t j, double nudge);

// Refits element j of line l to run between the given start and end.
void elmt5w(int32_t element, int32_t line, double startX, double startY, double startDirection,
            double endX, double endY, double endDirection);

}  // namespace qx
