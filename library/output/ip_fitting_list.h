#pragma once
// The IP-fitting list of an IP-method line: a table of its intersection
// points with the curve fitted at each, then one page of fitting quantities
// per intermediate IP, read from the IP element stream (LINER.13) that the
// card pass wrote.
#include <cstdint>

namespace qx {

// The quantities of one transition joining a straight to a circle of radius
// R, in its own frame (start at the origin, start tangent along X).
struct TransitionQuantities {
  double L = 0, tau = 0, X = 0, Y = 0, XM = 0, dR = 0, N = 0, Tk = 0, U = 0, TL = 0, V = 0, T = 0;
};
TransitionQuantities CLTQTY(int32_t familyCode, double R, double A);

// The tangent lengths of an IP of intersection angle I with one circle of
// radius R between transitions of parameters A1 and A2. At I = 0 the values
// that divide by tan(I / 2) are not numbers (their fields print asterisks).
struct IpTangents {
  double W1 = 0, W2 = 0, T1 = 0, T2 = 0, theta = 0, Lc = 0, CL = 0, E = 0;
};
IpTangents IPTANG(int32_t familyCode, double I, double R, double A1, double A2);

// The list of one line (line index) into the current listing unit: the IP
// table, then one fitting page for every IP between the start and the end.
// False when nothing was listed: the line has no IP rows (it was not
// entered by the IP method).
bool IPLIST(int32_t line);

}  // namespace qx
