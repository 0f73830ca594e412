#pragma once
// The mathematics of one element in its own local frame: straights, arcs,
// clothoids (by series and by integration), cubic and sine transitions.
// Pure functions of their arguments; radii signed, 0 = straight.
#include <cstdint>

namespace qx {

// A point of an element's frame curve with its first and second derivatives
// (for transitions y'' is the curvature).
struct CurvePoint {
  double x = 0, y = 0, dx = 0, dy = 0, ddx = 0, ddy = 0;
};

// Result of the evaluations that can meet a transition without a curvature
// change (equal start and end radius): the curvature form of cubic and sine
// transitions divides by the change of curvature, so such an element is
// refused instead of yielding inf/NaN geometry.
inline constexpr int32_t kElementOk = 0;
inline constexpr int32_t kFlatTransition = -1;
// The card pass reports such an element with its input error for a bad
// transition parameter ("正しいパラメータを入力して下さい。").
inline constexpr int32_t kFlatTransitionInputError = 80;

// 0 for an element the curvature form can evaluate, kFlatTransitionInputError
// for a cubic or sine transition (codes 201 to 399) whose two radii give the
// same curvature.
int32_t transitionInputError(int32_t code, double R1, double R2);

// Input errors of an integrated clothoid ("CLT") with radii R1, R2 and
// parameter P whose length the walk along it cannot give: 80 when its
// curvature reaches beyond the range of the clothoid series (A / R above
// 2.1, a tangent turning more than 2.2 rad, which no road transition does
// and which the walk could only follow by a quadrature at every step), 89
// when its frame is longer than a walk reaches; 0 otherwise.
int32_t integratedTransitionInputError(double R1, double R2, double P);

// True when a clothoid of parameter P between radii R1 and R2 turns beyond
// the range of the clothoid series at its sharper end (A / R above 2.1):
// every point of it is then integrated numerically, at a cost that grows
// with the turn.
bool clothoidBeyondSeries(double R1, double R2, double P);

// True when a clothoid element of parameter P and length L that ends at the
// sharper of radii R1 and R2 starts beyond the range of the clothoid series
// (a length that its radii do not give, which only a spare calculation
// leaves unchecked, can run it back through its origin and round it).
bool clothoidRunsBeyondSeries(double R1, double R2, double P, double L);

// True when the point at frame parameter s of a clothoid (codes 30-199) lies
// beyond twice the range of the clothoid series: a walk that would go on
// there (a point far past the element's end) finds no point, as a walk past
// its reach does, rather than a quadrature at each of its steps.
bool walkBeyondClothoidSeries(int32_t code, double s, double R1, double P);

// 1/R, 0 for R = 0.
double INVRAD(double R);
// A radius with |R| below 1e-30 becomes 1e30 with its sign (+1e30 for 0).
double finiteRadius(double R);

// Clothoid by series (codes 30-198: x, y, tx, ty at length L with A = P) or
// cubic/sine transition (codes 201-398: x is the abscissa on entry; the point
// and the tangent (1, dy/dx), mirrored by the code). Other codes write nothing.
int32_t ELMEVL(int32_t code, double R1, double R2, double L, double P, double& x, double& y, double& tx,
               double& ty);
// Point and derivatives at frame parameter s.
int32_t TRNEVL(int32_t code, double s, double R1, double R2, double P, CurvePoint& out);

// The frame curve of TRNEVL for one code, radii and parameter, its constants
// worked out once: for the walks that evaluate it at many steps. Its points
// and derivatives are TRNEVL's to the last bit.
class TransitionCurve {
 public:
  TransitionCurve(int32_t code, double R1, double R2, double P);
  // TRNEVL at s.
  int32_t evaluate(double s, CurvePoint& out) const;
  // TRNEVL's point at s alone, without the derivatives (and the sine and
  // tangent series they take).
  void point(double s, double& x, double& y) const;

 private:
  enum class Kind { none, straight, arc, clothoid, flat, cubic, sine };
  double sineOrdinate(double a) const;
  double sineSlope(double a) const;
  // Whether s lies on the tangent a sine transition continues as before its
  // point of zero curvature h.
  bool sineTangentBefore(double s, double& h) const;

  Kind kind_ = Kind::none;
  double P_, k1_, k2_;
  bool signChange_ = false;
  double originLength_ = 0;  // clothoid: k1 P^2, the start's curve length from the origin
  double D_ = 0, E_ = 0;
  // Cubic: the constants of its formulas, as they group them.
  double zeroCurvatureAt_ = 0, DX_ = 0, twoDX_ = 0, threeDX_ = 0, tangentSlope_ = 0, tangentOrdinate_ = 0;
  // Sine: likewise.
  double fourE_ = 0, twoE_ = 0, meanCurvature_ = 0, twoD_ = 0, ordinateScale_ = 0, slopeScale_ = 0;
};
// Interval of the frame parameter.
void TRNPRM(int32_t code, double R1, double R2, double P, double& start, double& end);
// The internal code of a transition from its family and its two radii.
int32_t ELMCOD(int32_t code, double R1, double R2);
// Curve length by Simpson's rule (signed for clothoids of units digit 2); 0
// for a flat transition.
double ELMLEN(int32_t code, double R1, double R2, double P);
double ELMLNW(int32_t code, double R1, double R2, double P);
// The parameter P that gives the target curve length (mode 1) or chord
// (other modes); 0 when none is found within its iteration bound.
double TRNLEN(int32_t code, int32_t mode, double R1, double R2, double target);

}  // namespace qx
