/*
 * Lists the points where the selected longitudinal lines cross the transverse lines, in three
 * stages run in order. LLPDST stores each list record and its survey line in the print selection;
 * LLOUT intersects the pairs and writes one BridgeListRecord per pair to the sequential work unit;
 * LLLIST rewinds that unit and prints the pages. The records stand transverse line by transverse
 * line, and the printer finds them by the line counts alone, so the print selection must not
 * change between LLOUT and LLLIST. Pairs without a crossing are written too, with marker values,
 * and dropped only when printing.
 */
#include "bridge/crossing_point_lists.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_tables.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/frame.h"
#include "geometry/line_crossing.h"
#include "geometry/line_points.h"
#include "geometry/station.h"
#include "steps/crossing_list.h"
#include "steps/crossing_pages.h"
#include "steps/point_projection.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kLineListCode = 62;   // $LPR1
constexpr int32_t kCrossListCode = 63;  // $LPR2
constexpr double kNoPoint = 1e30;       // X, Y and lengths of a pair that does not cross
constexpr double kNoHeight = 99999.0;
// Lines of a page header, of a heading block and of a point.
constexpr int32_t kPointLines = 3;
// Lines of a page that the points of a transverse line cannot use.
constexpr int kLabelLength = 32;
// Counted in bytes, not characters: a 32-byte title label is printed as two halves on the first
// two rows of a point.
constexpr int kHalfLabel = 16;

void box(const char* text) { IW_MSGBOX(text, int32_t(std::strlen(text))); }

// Digits of CONT option 11 that the lists read.
bool groupLines(int32_t option) { return option % 10 != 0; }
// Each switch is one decimal digit, on when it is not 0: option 10010 gives title labels and
// sorted points but no group lines.
bool titleLabels(int32_t option) { return option / 10 % 10 != 0; }
bool sortedAcross(int32_t option) { return option / 10000 % 10 != 0; }

// Returns the first matching entry, counted from 1, or 0 for none. Line number 0 never matches, so
// a missing survey line ends LLOUT with status -1.
int32_t stationEntryOf(int32_t line) {
  const StationLineTable& s = engineTables().stationLineTable;
  for (int32_t k = 1; k <= s.count; ++k)
    if (line != 0 && s.line(k) == line) return k;
  return 0;
}

// ---- LLPDST ------------------------------------------------------------------

// Reads a list record into `list` and takes its first entry out as the
// survey line; `count` becomes the number of listed lines.
void readLineList(IntArray& list, int32_t& count, int32_t& surveyLine) {
  // Both kinds of list are read with maxln entries, which is why LLPDST first refuses a maxln
  // greater than maxcr.
  const int32_t maxln = sizeLimits().maxln;
  StreamReader().get(list, 0, std::size_t(maxln));
  int32_t used = 0;
  while (used < maxln && list(used + 1) != 0) ++used;
  surveyLine = used > 0 ? list(1) : 0;
  for (int32_t n = 1; n < used; ++n) list(n) = list(n + 1);
  // The shift leaves the last number standing twice; clearing the second one keeps the list ended
  // by 0.
  if (used > 0) list(used) = 0;
  count = std::max(used - 1, 0);
}

// ---- LLOUT -------------------------------------------------------------------

struct PairCrossing {
  bool found = false;
  double x = kNoPoint, y = kNoPoint;
  double lineDirection = 0.0, transverseDirection = 0.0;
  double lineLength = kNoPoint, transverseLength = kNoPoint;
};

// An invalid line number or a nonzero flag from LINLIN gives the default record: not found,
// coordinates and lengths 1e30, directions 0.
PairCrossing crossingOf(int32_t line, int32_t transverse) {
  PairCrossing c;
  int32_t e1 = 0, e2 = 0, flag = -1;
  double x = 0.0, y = 0.0, t1 = 0.0, t2 = 0.0, s1 = 0.0, s2 = 0.0;
  if (!steps::validLine(line) || !steps::validLine(transverse)) return c;
  LINLIN(line, transverse, kNoGuess, kNoGuess, e1, e2, x, y, t1, t2, s1, s2, flag);
  if (flag != 0) return c;
  // Filled by position, so the values must stay in the order of the members of PairCrossing.
  return {true, x, y, t1, t2, s1, s2};
}

// The 15-character station text of the foot of (x, y) on a survey line.
void stationText(int32_t surveyLine, int32_t entry, double x, double y, char (&text)[15]) {
  int32_t element = 0, flag = -1;
  double length = 0.0, footX = 0.0, footY = 0.0, direction = 0.0;
  PERLIN(surveyLine, element, x, y, length, footX, footY, direction, flag);
  // The text stays blank when PERLIN gives a negative flag. The result is 15 characters with no
  // terminating null, so its users must pass the length.
  std::string station(15, ' ');
  if (flag >= 0) STATXT(entry, length, station);
  std::memcpy(text, fixcol::padText(station, 15).data(), 15);
}

// Height, underside and gradient with the group, of line i (kind 0) or of a
// transverse line (kind 1).
void heightsOf(int32_t line, int32_t kind, double x, double y, double direction, double (&heights)[3],
               int32_t& group) {
  double cosine = 0.0, sine = 0.0, leftRise = 0.0, rightRise = 0.0;
  int32_t station = 0;
  LNPROJ(line, 0, x, y, direction, kind, cosine, sine, heights[0], heights[1], heights[2], leftRise, rightRise, station,
         group);
}

// Works out the records for LLOUT. The two length vectors carry the values of each line from one
// transverse line to the next, so the transverse lines must be taken in ascending k.
class ListWriter {
 public:
  ListWriter()
      : t_(engineTables()),
        ps_(t_.printSelection),
        nL_(ps_.lineCount),
        nC_(ps_.crossCount),
        withHeights_(t_.profileTable.profileCount > 0 && t_.crossSlopeTable.groupCount > 0) {}

  // An empty selection is no error: status stays 0 and nothing is written. A failed write does not
  // change status either; the loop watches passState.workFileFailed instead.
  void run(int32_t& status) {
    status = 0;
    if (nL_ <= 0 || nC_ <= 0) return;
    lineEntry_ = stationEntryOf(ps_.lineWidthRef);
    transverseEntry_ = stationEntryOf(ps_.crossWidthRef);
    if (lineEntry_ == 0 || transverseEntry_ == 0) {
      box("Error in LLOUT,douro sokusen bangou mitsukaranai");
      status = -1;
      return;
    }
    // One slot more than there are lines, so that the 1-based index i can be used directly; slot 0
    // stays unused.
    firstLengths_.assign(std::size_t(nL_) + 1, 0.0);
    previousLengths_.assign(std::size_t(nL_) + 1, 0.0);
    for (int32_t k = 1; k <= nC_ && t_.passState.workFileFailed == 0; ++k) transverseLine(k);
  }

 private:
  void transverseLine(int32_t k) {
    const int32_t transverse = ps_.cross(k);
    const Transformation& tr = t_.transformation;
    int32_t side = 1;
    double previousOffset = 0.0, surveyOffset = 0.0;
    // The offset step runs from the previous line that crosses: a pair that
    // does not cross has only its 1e30 markers.
    bool crossedBefore = false;
    // Round 0 takes the survey line. It sets the side and the offset origin for the other rounds
    // and is not written, so the unit gets nL_ records per transverse line.
    for (int32_t i = 0; i <= nL_; ++i) {
      const int32_t line = i == 0 ? ps_.lineWidthRef : ps_.line(i);
      const PairCrossing c = crossingOf(line, transverse);
      BridgeListRecord r;
      r.k = k;
      r.transverseLine = transverse;
      r.i = i;
      r.line = line;
      r.x = r.localX = c.x;
      r.y = r.localY = c.y;
      r.found = c.found ? -1 : 0;
      std::memset(r.lineStation, ' ', sizeof r.lineStation);
      std::memset(r.transverseStation, ' ', sizeof r.transverseStation);
      // The packed record's fields are filled from aligned locals.
      double lineHeights[3], transverseHeights[3];
      // Without profiles or cross slope groups a found point keeps height 0.0 and group 0, and
      // pointRows then leaves its group line blank.
      std::fill(std::begin(lineHeights), std::end(lineHeights), c.found ? 0.0 : kNoHeight);
      std::fill(std::begin(transverseHeights), std::end(transverseHeights), c.found ? 0.0 : kNoHeight);
      int32_t lineGroup = 0, transverseGroup = 0;
      if (c.found) {
        stationText(ps_.lineWidthRef, lineEntry_, c.x, c.y, r.lineStation);
        stationText(ps_.crossWidthRef, transverseEntry_, c.x, c.y, r.transverseStation);
        if (withHeights_) {
          heightsOf(line, 0, c.x, c.y, c.lineDirection, lineHeights, lineGroup);
          heightsOf(transverse, 1, c.x, c.y, c.transverseDirection, transverseHeights, transverseGroup);
        }
      }
      for (int n = 0; n < 3; ++n) {
        r.lineHeights[n] = lineHeights[n];
        r.transverseHeights[n] = transverseHeights[n];
      }
      r.lineGroup = lineGroup;
      r.transverseGroup = transverseGroup;
      const double turn = c.transverseDirection - c.lineDirection;
      // Brings the turn into -pi to pi. Without mathAxes a turn of 60 degrees ends as 180 - 60 =
      // 120; the same transverse line run backwards turns by -120, becomes 60 and ends as 120 too.
      double theta = std::atan2(std::sin(turn), std::cos(turn));
      if (i == 0) {
        // The sign has to be read before theta is folded into 0 to pi below, where it is lost.
        // listedPoints needs it to give the offset steps their sense across the lines.
        side = theta < 0.0 ? -1 : 1;
        if (steps::mathAxes()) side = -side;
        surveyOffset = c.transverseLength;
      }
      if (theta < 0.0) theta += M_PI;
      if (!steps::mathAxes()) theta = M_PI - theta;
      r.angle = r.angleAgain = theta;
      r.side = side;
      if (i == 0) {
        previousOffset = c.transverseLength;
        continue;
      }
      // Lengths along line i from its crossings with the first and the previous transverse line.
      if (k == 1) firstLengths_[std::size_t(i)] = c.lineLength;
      // If line i meets three transverse lines at 20, 50 and 90, its totals are 0, 30 and 70 and
      // its steps 0, 30 and 40.
      r.lengthTotal = c.lineLength - firstLengths_[std::size_t(i)];
      r.lengthStep = k == 1 ? 0.0 : c.lineLength - previousLengths_[std::size_t(i)];
      previousLengths_[std::size_t(i)] = c.lineLength;
      // With the survey line at 10 and lines at 4, 12 and 15 along the transverse line, the
      // offsets are -6, 2 and 5 and the steps 0, 8 and 3. The first line that crosses has step 0,
      // not its distance from the survey line.
      r.offset = c.transverseLength - surveyOffset;
      if (c.found) r.offsetStep = crossedBefore ? c.transverseLength - previousOffset : 0.0;
      else r.offsetStep = i == 1 ? 0.0 : c.transverseLength - previousOffset;
      if (c.found) {
        previousOffset = c.transverseLength;
        crossedBefore = true;
      }
      // In any other state localX and localY keep the global values set above. A nonzero mode
      // reverses the local Y axis.
      if (tr.state == 1) {
        double localX = 0.0, localY = 0.0;
        ROTTRN(tr.originX, tr.originY, tr.angle, c.x, c.y, localX, localY, 1);
        r.localX = localX;
        r.localY = tr.mode != 0 ? -localY : localY;
      }
      if (IWB_WRITE(kSequentialUnit, {Transfer{int32_t(sizeof r), &r, 1, 1}}) != 0) {
        workFileFailed();
        return;
      }
    }
  }

  // The constructor fills the members in this order, ps_ from t_ and the counts from ps_, so the
  // declarations must not be reordered.
  const EngineTables& t_;
  const PrintSelection& ps_;
  const int32_t nL_, nC_;
  const bool withHeights_;
  int32_t lineEntry_ = 0, transverseEntry_ = 0;
  std::vector<double> firstLengths_, previousLengths_;
};

// ---- LLLIST ------------------------------------------------------------------

// A 32-byte label in two halves of 16 bytes; a double-byte character that
// the half would cut goes whole to the second half.
std::pair<std::string, std::string> labelHalves(const std::string& label) {
  // Steps by whole characters. With 15 single-byte characters before a double-byte one, cut stays
  // at 15: the first half gets one blank as padding and the second starts with the whole
  // character. A lead byte at the very end counts as one byte.
  std::size_t cut = 0;
  while (cut < label.size()) {
    const std::size_t size = isLeadByte(static_cast<unsigned char>(label[cut])) && cut + 1 < label.size() ? 2 : 1;
    if (cut + size > std::size_t(kHalfLabel)) break;
    cut += size;
  }
  return {fixcol::padText(label.substr(0, cut), kHalfLabel),
          fixcol::padText(label.substr(std::min(cut, label.size())), kHalfLabel)};
}

struct Formats {
  std::string heading, row1, row2, groupLine;
};

Formats formatsOf(bool titles, int32_t mode) {
  const int decimals = crossingDecimals(mode);
  Formats f;
  f.row1 = crossingRowFormat(titles, decimals);
  f.heading = crossingHeadingFormat("縦断ライン", titles, mode);
  if (titles) {
    // Row 2 carries only the transverse line's height, gradient and station, and skips the other
    // columns. The titled formats start with an A16 for the second label half; the untitled ones
    // have no such field, so pointRows must write that half only with titles.
    if (decimals == 3) {
      f.row2 = "(' ',A16,26X,F12.3,F9.3,48X,1X,3X,1X,2X,1X,4X,A15)";
    } else if (decimals == 4) {
      f.row2 = "(' ',A16,26X,F12.4,F9.4,48X,1X,3X,1X,2X,1X,4X,A15)";
    } else {
      f.row2 = "(' ',A16,28X,F11.6,F11.6,44X,1X,3X,1X,2X,1X,4X,A15)";
    }
    f.groupLine = "(' ',16X,15X,'横断グループ名  ',A32,8X,A32)";
  } else {
    if (decimals == 3) {
      f.row2 = "(' ',2X,5X,1X,26X,F12.3,F9.3,48X,3X,3X,1X,2X,1X,4X,A15)";
    } else if (decimals == 4) {
      f.row2 = "(' ',2X,5X,1X,26X,F12.4,F9.4,48X,3X,3X,1X,2X,1X,4X,A15)";
    } else {
      f.row2 = "(' ',1X,5X,1X,30X,F12.6,F11.6,48X,1X,3X,1X,2X,1X,4X,A15)";
    }
    f.groupLine = "(' ',33X,'横断グループ名  ',A32,8X,A32)";
  }
  // The heading is not converted in this loop; a new format with Japanese text has to be added to
  // the list here.
  for (std::string* s : {&f.row1, &f.row2, &f.groupLine}) *s = cp932(*s);
  return f;
}

class ListPrinter : CrossingListPasses {
 public:
  // The base class is constructed before formats_, so option_ and t_ can already be used here.
  ListPrinter() : formats_(formatsOf(titleLabels(option_), t_.switches.contOption(10))) {}

  void run() {
    runPasses([this](int32_t which) { pass(which); });
  }

 private:
  void pass(int32_t which) {
    const int32_t nL = ps_.lineCount, nC = ps_.crossCount;
    if (nC <= 0) return;
    // Each pass reads the same records again from the start, so the unit must be rewound every
    // time.
    IW_REWIND(kSequentialUnit);
    CrossPages pages(rows_, kPointLines);
    std::vector<BridgeListRecord> points(std::size_t(std::max(nL, 0)));
    for (int32_t k = 1; k <= nC; ++k) {
      // The records of a transverse line are read in full, even if none of them crosses, to stay
      // in step with what LLOUT wrote. A failed read ends the pass.
      for (BridgeListRecord& p : points)
        if (!readBridgeListRecord(p)) return;
      pages.cross(
          listedPoints(points), [&] { CRSHDR(which); }, [&](const BridgeListRecord& p) { headingBlock(p); },
          [&](const BridgeListRecord& p) { pointRows(p, which); });
    }
  }

  // The points found, in list order or sorted by the position across the
  // transverse line; the offset steps then follow the sorted order.
  std::vector<const BridgeListRecord*> listedPoints(std::vector<BridgeListRecord>& points) const {
    // Only the indices are sorted. The returned pointers lead into points, so the caller must not
    // resize that vector while using them.
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (sortedAcross(option_)) {
      std::vector<double> steps(points.size());
      std::vector<char> found(points.size());
      // A pair that does not cross stays out of the running sums.
      for (std::size_t i = 0; i < points.size(); ++i) {
        found[i] = points[i].found != 0;
        steps[i] = found[i] ? points[i].side * points[i].offsetStep : 0.0;
      }
      // Lines found at 12, 4 and 15 with side 1 have steps 0, -8 and 11. The running sums 0, -8
      // and 3 are their positions relative to the first line, so the second line lies before it.
      order = sortByRunningSums(steps, found);
      bool first = true;  // the first step stays +0 whatever the side
      for (std::size_t i : order) {
        BridgeListRecord& p = points[i];
        // side is 1 or -1, so this second multiplication undoes the one made when steps was
        // filled.
        p.offsetStep = p.found == 0 || first ? 0.0 : p.side * steps[i];
        if (p.found != 0) first = false;
      }
    }
    std::vector<const BridgeListRecord*> listed;
    for (std::size_t i : order)
      if (points[i].found != 0) listed.push_back(&points[i]);
    return listed;
  }

  std::string transverseLabel(const BridgeListRecord& p) const {
    if (titleLabels(option_)) return labelWords(ps_.crossLabel, p.k);
    return fixcol::padText(steps::lineName(p.transverseLine), kLabelLength);
  }
  std::string lineLabel(const BridgeListRecord& p) const {
    if (titleLabels(option_)) return labelWords(ps_.lineLabel, p.i);
    return fixcol::padText(steps::lineName(p.line), kLabelLength);
  }

  void headingBlock(const BridgeListRecord& p) {
    const auto [first, second] = labelHalves(transverseLabel(p));
    fixcol::Writer title(cp932("(' ',23X,'横断ライン ',I3,2X,A16,2X)"));
    title << p.k << std::string_view(first);
    // The indent 39 is the 23 blanks, the 11 CP932 bytes of the title text and the 5 columns of
    // I3,2X, so the second label half stands below the first. It must follow any change to the
    // title format.
    listCrossingHeader(title.str(), 23 + 11 + 5, second, formats_.heading);
  }

  void pointRows(const BridgeListRecord& p, int32_t which) {
    const bool titles = titleLabels(option_);
    const auto [first, second] = labelHalves(lineLabel(p));
    const bool global = which == kGlobalPass;
    const CrossingRowValues values = {global ? p.x : p.localX, global ? p.y : p.localY, p.lineHeights[0],
                                      p.lineHeights[2], p.lengthStep, p.lengthTotal, p.offsetStep, p.offset};
    // Without titles only the first 5 characters of the line name are passed on. Of the three
    // heights the underside, index 1, is not printed.
    listRecord(crossingRow(formats_.row1, std::string_view(first).substr(0, titles ? kHalfLabel : 5), values, p.angle,
                           std::string_view(p.lineStation, sizeof p.lineStation)),
               0);

    fixcol::Writer row2(formats_.row2);
    if (titles) row2 << std::string_view(second);
    row2 << p.transverseHeights[0] << p.transverseHeights[2]
         << std::string_view(p.transverseStation, sizeof p.transverseStation);
    listRecord(row2.str(), 0);

    // Exactly one line is printed here in either case: together with the two rows above this makes
    // the kPointLines lines per point that CrossPages is given.
    if (groupLines(option_) && p.lineGroup != 0) {
      fixcol::Writer group(formats_.groupLine);
      group << std::string_view(slopeGroupName(p.lineGroup)) << std::string_view(slopeGroupName(p.transverseGroup));
      listRecord(group.str(), 0);
    } else {
      listRecord(" ", 0);
    }
  }

  const Formats formats_;
};

}  // namespace

void LLPDST(int32_t& status) {
  PrintSelection& ps = engineTables().printSelection;
  // Preset to failure, so that the early returns need not set it; only a list that was read
  // reaches the 0 at the end.
  status = -1;
  if (sizeLimits().maxln > sizeLimits().maxcr) {
    box("Program error in LLPDST.");
    return;
  }
  switch (engineTables().switches.cardCode) {
    case kLineListCode:
      readLineList(ps.line, ps.lineCount, ps.lineWidthRef);
      break;
    case kCrossListCode:
      readLineList(ps.cross, ps.crossCount, ps.crossWidthRef);
      ps.outputKind = 1;
      break;
    default:
      box("Program error in LLPDST.");
      return;
  }
  status = 0;
}

void LLOUT(int32_t& status) { ListWriter().run(status); }

void LLLIST() { ListPrinter().run(); }

// Reads the next record in one transfer of the size LLOUT writes, so both sides depend on the same
// struct layout. False means that the read failed, the end of the records included.
bool readBridgeListRecord(BridgeListRecord& record) {
  return IWB_READ(kSequentialUnit, {Transfer{int32_t(sizeof record), &record, 1, 1}}) == 0;
}

}  // namespace qx
