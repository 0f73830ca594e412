// Heights of the leveling concrete at points of the block last calculated.
#include <cmath>
#include <string>

#include "bridge/leveling.h"
#include "bridge/leveling_points.h"
#include "geometry/engine_link.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "steps/point_projection.h"
#include "steps/step_support.h"
#include "engine/engine_tables.h"

namespace qx {
namespace {

constexpr int32_t kCutLine = -1;

// Lengths along a line within this of its ends lie on it.
constexpr double kOffLine = 1e-6;

// The girder surface is read point by point, quietly: the section through a
// point that one of the two lines does not reach is no failure of the run
// and leaves no line in the listing. The quiet level is kept and put back
// here, since quiet stretches of QUIETS do not nest and a caller may be in
// one already.
class QuietSection {
 public:
  QuietSection() : level_(engineTables().switches.contOption(kQuietOption)), kept_(level_) { level_ = kQuiet; }
  ~QuietSection() { level_ = kept_; }
  QuietSection(const QuietSection&) = delete;
  QuietSection& operator=(const QuietSection&) = delete;

 private:
  static constexpr int32_t kQuietOption = 7;
  static constexpr int32_t kQuiet = 2;
  int32_t& level_;
  const int32_t kept_;
};

bool onExtension(int32_t line, const steps::LinePoint& p) {
  // A correction line is measured along its pieces: it has no extension.
  engine_link::CorrectionLine correction;
  if (engine_link::correctionLine(line, correction)) return false;
  return p.length < -kOffLine || p.length > steps::lineLength(line) + kOffLine;
}

// Special method: the girder surface at (x, y) runs straight across the
// section through the point square to the section-direction line, from the
// road height of line 1 less its thickness to that of line 2 less its own.
bool sectionSurface(const PlaneArea& pa, double x, double y, double& g) {
  const PlaneConditions& c = pa.conditions;
  const PrintSelection& ps = engineTables().printSelection;
  auto lineAt = [&ps](int32_t position) {
    return position >= 1 && position <= ps.lineCount ? ps.line(position) : 0;
  };
  const int32_t line1 = lineAt(c.line1[0]), line2 = lineAt(c.line1[1]), section = lineAt(c.line1[2]);
  const QuietSection quiet;
  const steps::LinePoint foot = steps::footOn(section, x, y);
  if (!foot.found) return false;
  const double tau = foot.direction;
  steps::setCut(foot.x, foot.y, tau + M_PI / 2.0);
  const steps::LinePoint p1 = steps::crossingOf(line1, kCutLine);
  const steps::LinePoint p2 = steps::crossingOf(line2, kCutLine);
  if (!p1.found || !p2.found) return false;
  // A line that the section meets only on its straight extension, before its
  // start or beyond its end, has no road there to hold a height.
  if (onExtension(line1, p1) || onExtension(line2, p2)) return false;

  auto roadHeight = [](int32_t line, const steps::LinePoint& p, double& height) {
    double cosine = 0, sine = 0, underside = 0, gradient = 0, leftRise = 0, rightRise = 0;
    int32_t entry = 0, group = 0;
    LNPROJ(line, kCutLine, p.x, p.y, p.direction, 0, cosine, sine, height, underside, gradient, leftRise,
           rightRise, entry, group);
    return group != 0 && height != kNoHeight;
  };
  double h1 = 0.0, h2 = 0.0;
  if (!roadHeight(line1, p1, h1) || !roadHeight(line2, p2, h2)) return false;
  h1 -= c.thickness[0];
  h2 -= c.thickness[1];

  const double nx = -std::sin(tau), ny = std::cos(tau);
  const double p0 = nx * x + ny * y, q1 = nx * p1.x + ny * p1.y, q2 = nx * p2.x + ny * p2.y;
  if (q1 == q2) return false;
  g = h1 + (p0 - q1) * (h2 - h1) / (q2 - q1);
  return true;
}

}  // namespace

bool RDSURF(int32_t, double x, double y, double& g) {
  const PlaneArea& pa = engineTables().planeArea;
  g = 0.0;
  if (pa.specialMethod == 0) {
    g = -(pa.a * x + pa.b * y + pa.d);
    return true;
  }
  if (sectionSurface(pa, x, y, g)) return true;
  g = 0.0;
  return false;
}

int32_t PLNPNT(int32_t i, int32_t k, PlanePointValues& values) {
  const EngineTables& t = engineTables();
  ResultRecord r;
  if (!leveling::printPoint(i, k, r)) return -1;
  const bool transformed = t.transformation.state == 1;
  const bool haunched = t.haunch.lineFlag(i) != 0;
  values = {r.x,
            r.y,
            r.height,
            transformed ? r.localX : r.x,
            transformed ? r.localY : r.y,
            r.height,
            haunched ? r.haunch : kNoPlaneValue,
            haunched ? r.girderTop : kNoPlaneValue,
            kNoPlaneValue,
            kNoPlaneValue,
            kNoPlaneValue,
            kNoPlaneValue,
            kNoPlaneValue};
  // A line that does not meet the cross within its length has no point there to level.
  if (t.planeArea.conditionFlag == 0 || !leveling::pointOnLine(i, k, r)) return 0;
  double g = 0.0;
  if (!RDSURF(t.printSelection.line(i), r.x, r.y, g)) return 0;
  int32_t flag = 0;
  const double w = CMBVAL(r.x, r.y, flag);
  values[8] = r.height - g - w;
  values[9] = g + w;
  values[10] = g;
  values[11] = r.height - g;
  values[12] = -w;
  return 0;
}

int32_t PLNQRY(std::string_view line, std::string_view cross, PlanePointValues& values) {
  const PrintSelection& ps = engineTables().printSelection;
  const int32_t i = leveling::printOrdinal(ps.line, ps.lineCount, LINNO(nameWords(line)));
  const int32_t k = leveling::printOrdinal(ps.cross, ps.crossCount, CRSNO(nameWords(cross)));
  if (i == 0 || k == 0) return -1;
  return PLNPNT(i, k, values);
}

}  // namespace qx
