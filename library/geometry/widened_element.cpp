// Points of the loaded element, plain or widened.
#include "geometry/widened_element.h"

#include <cmath>

#include "geometry/result_listing.h"
#include "geometry/clothoid.h"
#include "geometry/frame.h"
#include "geometry/name_words.h"
#include "geometry/widening.h"
#include "geometry/element_loader.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

// The count suits WIDFNC, which sums slots 1 to count; with 0, slot 0 alone describes the
// widening.
int32_t compositeCount() { return kernelTables().current.widening.type[0] > 10000 ? 2 : 0; }

// A leading '0', the Fortran carriage control for a double advance, passes 2; other records, an
// empty one included, pass 1.
void listLine(std::string_view record) { listRecord(record, !record.empty() && record[0] == '0' ? 2 : 1); }

// No range check: the index must lie in the line table, while blockLineNameText also takes the
// additional lines.
std::string lineNameText(int32_t line) {
  const LineTable& lt = kernelTables().lines;
  return nameText(NameWords{lt.lineName(1, line), lt.lineName(2, line)});
}

void listTraceHeader(std::string_view title) {
  listLine(std::string(" ") + std::string(20, '+') + std::string(title) + std::string(20, '+'));
}

// The integers get five columns so that three-digit codes stay readable.
void listElementTrace(int32_t line, int32_t e) {
  // Replaces the shared current element and does not put it back, so a caller at work on another
  // one must load it again.
  ELMGET(line, e);
  const CurrentElement& c = kernelTables().current;
  const LineTable& lt = kernelTables().lines;
  const std::string name = lineNameText(line);
  listLine((fixcol::Writer("(' ',4X,A5,3X,'ELEMENT - ',I5)") << name << e).str());
  listLine((fixcol::Writer("(10X,'LID=',I5,'   IED=',I5,'   IDD=',I5,'   I4D=',I5,'   PX=',F15.4,'   PY=',F15.4,"
                          "'   PCL=',F15.4)")
               << lt.lineKind(line) << c.code << c.widening.type[0] << c.widening.reverse[0] << c.frameX
               << c.frameY << c.frameAngle)
               .str());
  // Slot 0 only: PDE is the end width for a linear section, the change of width for a quartic or
  // sine.
  listLine((fixcol::Writer("(10X,'PCL=',F15.4,'   PRR=',F15.4,'   PDA=',F10.4,'   PDE=',F10.4,'   PDD=',F10.4)")
               << c.widening.length[0] << c.radius << c.widening.start[0] << c.widening.change[0]
               << c.parallelOffset)
               .str());
}

// The radius goes in without its sign; for an arc, currentToPlan hands CIRTRN the signed one. The
// element must already be loaded.
void widenedLocalPoint(double t, double& x, double& y, double& direction) {
  const CurrentElement& c = kernelTables().current;
  const WideningSections& w = c.widening;
  offsetPoint(w.type[0], c.code, w.reverse[0], t, w.length[0], c.radiusAbs, c.parameter, w.start[0], w.change[0],
              c.parallelOffset, x, y, direction);
}

// Mode 2 leads from the local frame to the plan, mode 1 back; both ways need the same element
// loaded.
void currentToPlan(double x, double y, double direction, double& X, double& Y, double& planDirection) {
  const CurrentElement& c = kernelTables().current;
  if (c.family == 2) {
    CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, x, y, direction, 2, X, Y, planDirection);
  } else if (c.family >= 3) {
    ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, x, y, direction, 2, X, Y, planDirection);
  } else {
    ROTTRN(c.frameX, c.frameY, c.frameAngle, x, y, X, Y, 2);
    // ROTTRN carries the point alone, so the direction is turned here: 0.1 in a frame at 0.5 gives
    // 0.6. The sum is not reduced to one turn.
    planDirection = c.frameAngle + direction;
  }
}

void planToCurrent(double X, double Y, double& x, double& y) {
  const CurrentElement& c = kernelTables().current;
  // CIRTRN and ELMTRN carry a direction as well; 0.0 goes in, and what comes out here is dropped.
  double t = 0.0;
  if (c.family == 2) {
    CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, X, Y, 0.0, 1, x, y, t);
  } else if (c.family >= 3) {
    ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, X, Y, 0.0, 1, x, y, t);
  } else {
    ROTTRN(c.frameX, c.frameY, c.frameAngle, X, Y, x, y, 1);
  }
}

}  // namespace qx
