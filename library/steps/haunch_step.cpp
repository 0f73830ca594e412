#include "steps/haunch_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/card_pass.h"
#include "engine/print_lists.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/crossing.h"
#include "geometry/line_points.h"
#include "steps/result_records.h"
#include "steps/effective_cross.h"
#include "steps/point_projection.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"

namespace qx {
namespace {

constexpr int32_t kHancCode = 30;
constexpr int32_t kHanc1Code = 31;
constexpr int32_t kHanc2Code = 32;
constexpr int32_t kHanc3Code = 33;
constexpr int32_t kHanc4Code = 55;

// Skeleton kinds of lines that an all-lines record leaves out.
constexpr int32_t kNoSkeletonKind = 0;
constexpr int32_t kBoxGirderCentre = 2;

int32_t& codeWord() { return engineTables().switches.cardCode; }

// Reads the next code; a stream that ends here ends the step with the end code.
void nextCode() {
  if (!readStreamCode()) codeWord() = kEndCode;
}

int32_t recordBase() {
  const BlockTable& b = engineTables().blockTable;
  return b.resultRecordOffset(b.currentBlock);
}

// Record counter of print line o: the record number before its first record.
int32_t lineCounter(int32_t o) { return (o - 1) * engineTables().printSelection.crossCount + recordBase(); }

// Writes R6 and R7 of the record of print cross k and marks the cross.
void writeHaunch(int32_t counter, int32_t k, double haunch, double girderTop) {
  ResultRecord record;
  record.haunch = haunch;
  record.girderTop = girderTop;
  writeResultRecord(counter + k, record);
  engineTables().haunch.crossFlag(k) = 1;
}

// HNCPNT with the print ordinals of the line and the cross already known
// (0 for one that is not listed): the steps walk the lists, so the point of
// a haunched line costs no search.
void listedPoint(int32_t line, int32_t o, int32_t cross, int32_t k, double& length, double& x, double& y,
                 double& road, double& underside) {
  const EngineTables& t = engineTables();
  int32_t effective = cross;
  if (o != 0 && k != 0) {
    int32_t piece = 0;
    LPIDX(o, k, effective, piece);
  }
  int32_t element = 0, flag = 0;
  double direction = 0.0;
  point(line, element, effective, length, x, y, direction, flag);
  road = underside = 0.0;
  if (t.crossSlopeTable.groupCount == 0 || t.profileTable.profileCount == 0) return;
  double cosine = 0.0, sine = 0.0, gradient = 0.0, leftRise = 0.0, rightRise = 0.0;
  int32_t station = 0, group = 0;
  LNPROJ(line, effective, x, y, direction, 0, cosine, sine, road, underside, gradient, leftRise, rightRise, station,
         group);
}

double slabUnderside(int32_t line, int32_t o, int32_t cross, int32_t k, double* length = nullptr) {
  double s = 0.0, x = 0.0, y = 0.0, road = 0.0, underside = 0.0;
  listedPoint(line, o, cross, k, s, x, y, road, underside);
  if (length) *length = s;
  return underside;
}

// The slab underside of a line at a change-point cross.
double changePointUnderside(int32_t line, int32_t o, int32_t cross, double* length) {
  return slabUnderside(line, o, cross, printCrossOrdinal(cross), length);
}

// The girder top along a haunch line from the HANC2 change points: straight
// from change point to change point at the slab underside less the
// thickness there, plus a parabola of height a(j) over interval j. The
// intervals are taken in print-cross order as the crosses are met.
class ChangePointGirder {
 public:
  explicit ChangePointGirder(int32_t line)
      : h_(engineTables().haunch), line_(line), o_(printLineOrdinal(line)), n_(h_.hanc2Intervals) {
    if (n_ == 0) return;
    const double S1 = changePointUnderside(line_, o_, h_.int1(1), &L1_);
    S2_ = changePointUnderside(line_, o_, h_.int1(2), &L2_);
    G_ = S1 - h_.real1(1);
    setInterval(1);
    j_ = 2;
  }

  int32_t intervals() const { return n_; }

  // At the next change point: its length and slab underside, and the next
  // interval is set up. False for any other cross.
  bool changePoint(int32_t cross, double& length, double& underside) {
    if (n_ == 0 || j_ > n_ + 1 || cross != h_.int1(j_)) return false;
    length = L2_;
    underside = S2_;
    if (j_ <= n_) {
      L1_ = L2_;
      G_ = S2_ - h_.real1(j_);
      S2_ = changePointUnderside(line_, o_, h_.int1(j_ + 1), &L2_);
      setInterval(j_);
    }
    ++j_;
    return true;
  }

  double girderTop(double E) const {
    double T = G_ + (E - L1_) * slope_;
    if (m_ != 0.0) T += m_ - (E - mid_) * (E - mid_) * coefficient_;
    return T;
  }

 private:
  // Interval j from the current start (L1, G) to the change point j + 1 (L2, S2).
  void setInterval(int32_t j) {
    const double span = L2_ - L1_;
    // Two change points at one length make a step: no slope, no parabola.
    if (span == 0.0) {
      slope_ = 0.0;
      m_ = 0.0;
      return;
    }
    slope_ = ((S2_ - h_.real1(j + 1)) - G_) / span;
    m_ = h_.real2(j);
    if (m_ != 0.0) {
      mid_ = (L1_ + L2_) / 2.0;
      coefficient_ = m_ / ((span / 2.0) * (span / 2.0));
    }
  }

  const Haunch& h_;
  const int32_t line_;
  const int32_t o_;  // its print ordinal
  const int32_t n_;
  int32_t j_ = 0;
  double L1_ = 0.0, L2_ = 0.0, S2_ = 0.0, G_ = 0.0;
  double slope_ = 0.0, m_ = 0.0, mid_ = 0.0, coefficient_ = 0.0;
};

void readSidewalk(StreamReader& r, SidewalkSetting& s) {
  r.get(s.firstLine).get(s.secondLine).get(s.rise).get(s.gradient).get(s.offset).get(s.thickness);
}

// The print lines that an all-lines record reaches: not done, and with
// skeleton lines in the block, of a skeleton kind other than 0 and 2.
bool takesAllLines(int32_t o, const std::vector<char>& done) {
  if (done[std::size_t(o)]) return false;
  const Skeleton& k = engineTables().skeleton;
  if (k.lineCardCount == 0) return true;
  const int32_t kind = k.lineWork(o);
  return kind != kNoSkeletonKind && kind != kBoxGirderCentre;
}

// The haunch thicknesses of one line by print cross (HANC3).
void rowHaunch(int32_t o) {
  const EngineTables& t = engineTables();
  const int32_t counter = lineCounter(o);
  for (int32_t k = 1; k <= t.printSelection.crossCount; ++k) {
    const double haunch = t.haunch.crossReal(k);
    const double S = slabUnderside(t.printSelection.line(o), o, t.printSelection.cross(k), k);
    writeHaunch(counter, k, haunch, S - haunch);
  }
}

class HaunchStep {
 public:
  HaunchStep() : t_(engineTables()), h_(t_.haunch), ps_(t_.printSelection) {}

  void run() {
    done_.assign(std::size_t(ps_.lineCount) + 1, 0);
    h_.haunchFlag = 0;
    if (codeWord() != kHancCode) return;
    h_.haunchFlag = 1;
    // The change points of an earlier block or run are not this block's.
    h_.hanc2Intervals = 0;
    h_.hanc2Line = 0;
    h_.real1.fill(0.0);
    if (!StreamReader().get(h_.slabThickness).ok()) return end();
    nextCode();
    h_.hanc1Count = 0;
    h_.sidewalk = {};
    while (codeWord() == kHanc1Code) {
      h_.hanc1Count += 1;
      SidewalkSetting beyond;
      StreamReader r;
      readSidewalk(r, h_.hanc1Count <= int32_t(h_.sidewalk.size()) ? h_.sidewalk[std::size_t(h_.hanc1Count - 1)]
                                                                   : beyond);
      if (!r.ok()) return end();
      nextCode();
    }
    HNCLNK();

    for (;;) {
      bool read = true;
      switch (codeWord()) {
        case kHanc3Code:
          read = rows();
          break;
        case kHanc4Code:
          read = reference();
          break;
        case kHanc2Code:
          read = changePoints();
          break;
        default:
          return;
      }
      if (!read) return end();
      nextCode();
    }
  }

 private:
  void end() { codeWord() = kEndCode; }

  void markLine(int32_t o) {
    h_.lineFlag(o) = 1;
    done_[std::size_t(o)] = 1;
  }

  // The lines a record reaches: its own (when listed) or all that an
  // all-lines record takes.
  template <class Write>
  void forLines(int32_t line, Write write) {
    if (line != 0) {
      const int32_t o = printLineOrdinal(line);
      if (o == 0) return;
      markLine(o);
      write(o);
      return;
    }
    for (int32_t o = 1; o <= ps_.lineCount; ++o) {
      if (!takesAllLines(o, done_)) continue;
      markLine(o);
      write(o);
    }
  }

  bool rows() {
    StreamReader r;
    r.get(h_.hanc3Line).get(h_.crossReal);
    if (!r.ok()) return false;
    forLines(h_.hanc3Line, rowHaunch);
    return true;
  }

  bool reference() {
    std::array<int32_t, 4> lines{};
    double offset = 0.0, gradient = 0.0;
    StreamReader r;
    r.get(lines.data(), lines.size()).get(offset).get(gradient);
    if (!r.ok()) return false;
    const int32_t o = lines[0] == 0 ? 0 : printLineOrdinal(lines[0]);
    if (o == 0) return true;
    markLine(o);
    HNCREF(lines[0], lineCounter(o), lines[1], lines[2], lines[3], offset, gradient);
    return true;
  }

  bool changePoints() {
    const int32_t maxh2 = sizeLimits().maxh2;
    StreamReader r;
    r.get(h_.hanc2Line).get(h_.hanc2Intervals);
    r.get(h_.int1, 0, std::size_t(maxh2) + 1).get(h_.real1, 0, std::size_t(maxh2) + 1);
    r.get(h_.real2, 0, std::size_t(maxh2));
    if (!r.ok()) return false;
    // A damaged count reads as a constant haunch.
    if (h_.hanc2Intervals < 0 || h_.hanc2Intervals > maxh2) h_.hanc2Intervals = 0;
    forLines(h_.hanc2Line, [this](int32_t o) { HNCCHG(ps_.line(o), lineCounter(o)); });
    return true;
  }

  EngineTables& t_;
  Haunch& h_;
  const PrintSelection& ps_;
  std::vector<char> done_;
};

// Payload bytes of a haunch record by its code.
std::size_t payloadBytes(int32_t code) {
  const LimitCells& m = sizeLimits();
  switch (code) {
    case kHanc1Code:
      return 2 * sizeof(int32_t) + 4 * sizeof(double);
    case kHanc2Code:
      return (2 + std::size_t(m.maxh2) + 1) * sizeof(int32_t) + (2 * std::size_t(m.maxh2) + 1) * sizeof(double);
    case kHanc3Code:
      return sizeof(int32_t) + std::size_t(m.maxcr) * sizeof(double);
    case kHanc4Code:
      return 4 * sizeof(int32_t) + 2 * sizeof(double);
    default:
      return 0;
  }
}

}  // namespace

void SHANC() { HaunchStep().run(); }

void skipHaunchRecord() {
  std::vector<char> payload(payloadBytes(codeWord()));
  StreamReader().get(payload.data(), payload.size());
}

void HNCLNK() {
  EngineTables& t = engineTables();
  CrossSlopeTable& c = t.crossSlopeTable;
  const Haunch& h = t.haunch;
  const int32_t entries = std::min<int32_t>(h.hanc1Count, int32_t(h.sidewalk.size()));
  for (int32_t i = 1; i <= c.groupCount; ++i) {
    const int32_t g = c.groupNumber(i);
    for (int32_t P = 1; P <= c.memberCount(g); ++P) {
      c.leftSidewalk(P, g) = 0;
      c.rightSidewalk(P, g) = 0;
      for (int32_t e = 1; e <= entries; ++e) {
        const int32_t first = h.sidewalk[std::size_t(e - 1)].firstLine;
        if (first == 0) continue;
        if (first == c.leftLine(P, g)) c.leftSidewalk(P, g) = e;
        if (first == c.rightLine(P, g)) c.rightSidewalk(P, g) = e;
      }
    }
  }
}

void HNCPNT(int32_t line, int32_t cross, double& length, double& x, double& y, double& road, double& underside) {
  listedPoint(line, printLineOrdinal(line), cross, printCrossOrdinal(cross), length, x, y, road, underside);
}

void HNCCHG(int32_t line, int32_t counter) {
  const EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  ChangePointGirder girder(line);
  const int32_t o = printLineOrdinal(line);
  for (int32_t k = 1; k <= ps.crossCount; ++k) {
    const int32_t cross = ps.cross(k);
    if (girder.intervals() == 0) {
      const double S = slabUnderside(line, o, cross, k);
      writeHaunch(counter, k, t.haunch.real1(1), S - t.haunch.real1(1));
      continue;
    }
    double E = 0.0, S = 0.0;
    if (!girder.changePoint(cross, E, S)) S = slabUnderside(line, o, cross, k, &E);
    const double T = girder.girderTop(E);
    writeHaunch(counter, k, S - T, T);
  }
}

void HNCREF(int32_t h, int32_t counter, int32_t u, int32_t w, int32_t r, double offset, double gradient) {
  EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  ChangePointGirder girder(h);
  const int32_t o = printLineOrdinal(h);
  auto error = [](int number) { listRecord("additional data error " + std::to_string(number), 1); };
  for (int32_t k = 1; k <= ps.crossCount; ++k) {
    const int32_t cross = ps.cross(k);
    // The change points advance with the crosses whatever the geometry gives.
    double changeLength = 0.0, changeUnderside = 0.0;
    const bool atChange = girder.changePoint(cross, changeLength, changeUnderside);

    double s1 = 0.0, x1 = 0.0, y1 = 0.0, road = 0.0, S1 = 0.0;
    listedPoint(h, o, cross, k, s1, x1, y1, road, S1);
    int32_t element = 0, flag = 0;
    double s = 0.0, fx = 0.0, fy = 0.0, tangent = 0.0;
    PERLN2(r, element, x1, y1, s, fx, fy, tangent, flag);
    if (flag < 0) {
      error(2);
      continue;
    }
    // The cross through the foot at right angles to the reference line.
    const CutLine kept = t.cutLine;
    t.cutLine = {fx, fy, tangent + t.constants.halfPi};
    double s2 = 0.0, x2 = 0.0, y2 = 0.0, direction2 = 0.0;
    element = 0;
    flag = 0;
    PNTELM(u, element, kCutLineCross, s2, x2, y2, direction2, flag);
    t.cutLine = kept;
    if (flag != 0 || element == kNoCrossingElement) {
      error(3);
      continue;
    }
    const double d = std::hypot(x2 - x1, y2 - y1);
    double s3 = 0.0, x3 = 0.0, y3 = 0.0, tangent3 = 0.0;
    element = 0;
    PERLN2(w, element, x2, y2, s3, x3, y3, tangent3, flag);
    if (flag < 0) {
      error(4);
      continue;
    }
    element = 0;
    PERLN2(r, element, x3, y3, s, fx, fy, tangent, flag);
    if (flag < 0) {
      error(5);
      continue;
    }
    double R = 0.0;
    if (girder.intervals() == 0) {
      double height = 0.0, underside = 0.0;
      HNCHGT(r, fx, fy, tangent, height, underside);
      R = underside - t.haunch.real1(1);
    } else {
      R = girder.girderTop(atChange ? changeLength : s);
    }
    const double girderTop = R + offset + d * gradient;
    writeHaunch(counter, k, S1 - girderTop, girderTop);
  }
}

}  // namespace qx
