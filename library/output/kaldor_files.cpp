// WRITEFILEKALDOR: the six files of the deck and girder skeleton of the
// current block for KALDOR. The skeleton kinds give each selected line its
// KALDOR code; the crossing-point records give the points. The six files are
// written together: all of them or, after a failure, none.
#include "output/kaldor_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_tables.h"
#include "steps/crossing_list.h"
#include "output/haunch_query.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "output/selection_points.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/staged_files.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Only records with this value in divisions get a curve radius; radius() gives 0 for the others.
constexpr int32_t kKaldorCurvedPart = 20;
constexpr double kNoKaldorValue = 1e50;
// Widens both boundaries, so that a point lying on one counts as outside the roadway despite
// rounding.
constexpr double kBoundaryTolerance = 1e-6;
// Half the step along the line over which the curvature is measured.
constexpr double kHalfStep = 0.0005;
// Measured over the full step of 0.001, so a radius above 10,000 is written as straight.
constexpr double kKaldorStraightTurn = 1e-7;
constexpr int kTitleBytes = 30;

// Line kinds of the skeleton recognition.
enum LineKind : int32_t {
  kIG = 1, kBG = 2, kOST = 4, kIST = 5, kBS = 6, kCL = 11, kRWL = 12, kRWR = 13, kCOL = 14, kCIL = 15,
  kCIR = 16, kCOR = 17, kSPL = 18, kSPR = 19, kKind21 = 21, kKind22 = 22
};

// Cuts a text to `bytes` without leaving half a double-byte character.
std::string leading(std::string_view text, int bytes) { return std::string(fixcol::trimRight(fixcol::padText(text, bytes))); }

// Puts the name's last character at the right edge of ten bytes: "G1" becomes eight blanks and
// "G1". The ten blanks in front keep end - 10 from going below zero, and a blank name gives a
// blank field.
std::string rightAligned(const std::string& name5) {
  const std::string field = std::string(10, ' ') + fixcol::padText(name5, 5);
  const std::size_t last = field.find_last_not_of(' ');
  const std::size_t end = last == std::string::npos ? field.size() : last + 1;
  return field.substr(end - 10, 10);
}

struct Codes {
  std::vector<int32_t> line, second;  // by selection position, from index 1
  std::vector<int32_t> cross;
  int32_t centre = 0, left = 0, right = 0;  // selection positions
  int32_t girders = 0;
};

Codes codesOf(const PrintSelection& ps, const Skeleton& k) {
  Codes c;
  c.line.assign(std::size_t(ps.lineCount) + 1, 0);
  c.second.assign(std::size_t(ps.lineCount) + 1, 0);
  c.cross.assign(std::size_t(ps.crossCount) + 1, 0);
  // g counts the main girders so far and s the kIST lines since the last one. The order kOST, kIG,
  // kIST, kIST, kIG, kOST therefore gives 411, 1, 311, 312, 2, 421.
  int32_t g = 0, s = 0, firstCIL = 0, firstCIR = 0;
  for (int32_t t = 1; t <= ps.lineCount; ++t) {
    int32_t code = 0;
    switch (k.lineWork(t)) {
      case kIG: case kBG: code = ++g; s = 0; break;
      case kOST: code = g > 0 ? 421 : 411; break;
      case kIST: code = 300 + 10 * g + ++s; break;
      case kBS: code = g > 0 ? 521 : 511; break;
      case kCL: code = 930; c.centre = t; break;
      case kRWL: code = 913; c.left = t; break;
      case kRWR: code = 923; c.right = t; break;
      case kCOL: code = 911; break;
      case kCIL: code = 912; if (firstCIL == 0) firstCIL = t; break;
      case kCIR: code = 922; if (firstCIR == 0) firstCIR = t; break;
      case kCOR: code = 921; break;
      case kSPL: code = 931; break;
      case kSPR: code = 932; break;
      case kKind21: code = g + 101; break;
      case kKind22: code = g + 200; break;
      default: break;
    }
    c.line[std::size_t(t)] = code;
  }
  // Without a kRWL line the first kCIL line serves as the left boundary: it keeps 912 and gets 913
  // as second code. The assignment inside the index sets c.left in the same step. The right side
  // works alike with 922 and 923.
  if (c.left == 0 && firstCIL != 0) c.second[std::size_t(c.left = firstCIL)] = 913;
  if (c.right == 0 && firstCIR != 0) c.second[std::size_t(c.right = firstCIR)] = 923;
  for (int32_t j = 1; j <= ps.crossCount; ++j) {
    const int32_t kind = k.crossWork(j);
    // Code 0 marks a cross without a KALDOR code; its header row holds only the number and 0.
    c.cross[std::size_t(j)] = kind == 3 || kind == 5 ? 1 : kind == 4 ? 2 : 0;
  }
  c.girders = g;
  return c;
}

// Only kIG and kBG lines are numbered this low, since the other codes start at 101. Code 0, a line
// without a code, is excluded.
bool mainGirderCode(int32_t code) { return code >= 1 && code <= 99; }

// Rise height that cross-section group `group` (its number, which indexes
// the group's data) gives to `line`.
double riseOf(int32_t group, int32_t line) {
  const CrossSlopeTable& c = engineTables().crossSlopeTable;
  // A group number outside the table, like a line that the group does not list, gives no rise.
  if (group < 1 || group > sizeLimits().maxgr) return 0.0;
  for (int32_t e = 1; e <= c.curbCount(group); ++e)
    if (c.curbLine(e, group) == line) return c.curbRise(e, group);
  return 0.0;
}

class KaldorWriter {
 public:
  // Build this after WRITEFILELST, then check boundariesKnown() and run firstPass() before
  // pointFile(), which indexes the boundaries and directions that firstPass() collects.
  KaldorWriter(int32_t block)
      : t_(engineTables()),
        ps_(t_.printSelection),
        codes_(codesOf(ps_, t_.skeleton)),
        block_(block),
        base_(t_.blockTable.resultRecordOffset(block)),
        a_(t_.switches.axisFlag != 0 ? 1.0 : -1.0) {
    const Transformation& tr = t_.transformation;
    // Sign for the transformed system: 1 without a transformation, otherwise the global sign a_,
    // reversed in mode 1. With a_ = 1, state 1 and mode 1 it is -1.
    b_ = tr.state != 1 ? 1.0 : tr.mode == 1 ? -a_ : a_;
    thickness_ = t_.haunch.slabThickness;
  }

  // Selection positions start at 1, so 0 means that codesOf found no such line.
  bool boundariesKnown() const { return codes_.centre != 0 && codes_.left != 0 && codes_.right != 0; }

  // The cumulative offsets of the boundaries per cross; false on a read failure.
  bool firstPass() {
    IW_REWIND(kSequentialUnit);
    // The sequential records run cross by cross with the lines inside. pointFile repeats these
    // loops in the same order, or the records would be paired with the wrong points.
    for (int32_t j = 1; j <= ps_.crossCount; ++j) {
      Boundaries b;
      double cum = 0.0;
      for (int32_t t = 1; t <= ps_.lineCount; ++t) {
        SequentialResults r;
        if (!readSequentialResults(r)) return false;
        // The offset is a running sum across the cross: differences 0, 2.5 and 3 put the lines at
        // 0, 2.5 and 5.5.
        cum += r.centreDifference;
        if (t == codes_.left) b.left = cum;
        if (t == codes_.right) b.right = cum;
        if (t == codes_.centre) b.centre = cum;
      }
      boundaries_.push_back(b);
    }
    for (int32_t t = 1; t <= ps_.lineCount; ++t) directions_.push_back(directionSign(ps_.line(t)));
    return true;
  }

  std::string counterFile() const { return "    1\r\n"; }
  std::string nameFile() const { return "QUIMBLEX\r\n"; }

  std::string header() const {
    TextRecords f;
    const EngineSwitches& w = t_.switches;
    f.add(leading(std::string_view(w.title.data(), w.title.size()), kTitleBytes));
    f.add(block_ == 0 ? "" : leading(labelWords(t_.blockTable.blockTitle, block_), kTitleBytes));
    f.add((fixcol::Writer("(2(1X,I5))") << int32_t(a_) << int32_t(b_)).str());
    f.add((fixcol::Writer("(2(1X,I5))") << ps_.lineCount << ps_.crossCount).str());
    nameRows(f, ps_.lineCount, [&](int32_t t) { return steps::lineName(ps_.line(t)); });
    nameRows(f, ps_.crossCount, [&](int32_t j) { return steps::crossName(ps_.cross(j)); });
    for (int32_t t = 1; t <= ps_.lineCount; ++t) {
      const int32_t code = codes_.line[std::size_t(t)], second = codes_.second[std::size_t(t)];
      std::vector<int32_t> row{t};
      if (code == 0) row.push_back(0);
      else if (second != 0) row.insert(row.end(), {2, code, second});
      else row.insert(row.end(), {1, code});
      f.add(integers(row));
    }
    for (int32_t j = 1; j <= ps_.crossCount; ++j) {
      const int32_t code = codes_.cross[std::size_t(j)];
      f.add(code != 0 ? integers({j, 1, code}) : integers({j, 0}));
    }
    return f.bytes();
  }

  // Path 5 (global) or 6 (transformed): every point.
  std::string pointFile(bool transformed) {
    TextRecords f;
    f.add((fixcol::Writer("(2I5)") << ps_.lineCount << ps_.crossCount).str());
    IW_REWIND(kSequentialUnit);
    for (int32_t j = 1; j <= ps_.crossCount; ++j) {
      double cum = 0.0;
      for (int32_t t = 1; t <= ps_.lineCount; ++t) {
        SequentialResults r;
        // The result is not tested here; WRITEFILEKALDOR compares the count of failed transfers
        // after the files are built and stops before anything is written.
        readSequentialResults(r);
        const ResultRecord rr = record(t, j);
        // Summed again as in firstPass, so that pointRecord can compare it with the stored
        // boundaries.
        cum += r.centreDifference;
        f.add(pointRecord(r, rr, j, t, cum, transformed));
      }
    }
    return f.bytes();
  }

  // Path 3: the points of the main girders.
  std::string girderFile() {
    TextRecords f;
    f.add((fixcol::Writer("(I5,1X,I5,I5)") << codes_.girders << ps_.crossCount << 0).str());
    for (int32_t j = 1; j <= ps_.crossCount; ++j)
      for (int32_t t = 1; t <= ps_.lineCount; ++t) {
        const int32_t code = codes_.line[std::size_t(t)], cross = codes_.cross[std::size_t(j)];
        if (!mainGirderCode(code)) continue;
        const ResultRecord rr = record(t, j);
        // For main girders pointRecord writes 0 in its last field under the same condition, so the
        // files agree on which points are missing. A cross without a code takes the other branch
        // whatever the node says.
        if (rr.node != 1 && cross != 0) {
          fixcol::Writer w("(3(1X,I5),2(1X,E15.7),1(1X,E16.7),1(1X,E15.7),1(1X,E16.7),3(1X,E15.7))");
          w << j << code << cross;
          for (int n = 0; n < 8; ++n) w << kNoKaldorValue;
          // Eleven reals as in the record of an existing point: eight times
          // 1e50, 0 and twice 1e50.
          f.add(w.str() + " " + zeroG15() + (fixcol::Writer("(2(1X,E15.7))") << kNoKaldorValue << kNoKaldorValue).str());
        } else {
          fixcol::Writer w("(3(1X,I5),2(1X,F15.7),1(1X,F16.7),1(1X,F15.7),1(1X,F16.7),4(1X,F15.7),1(1X,E15.7),1(1X,F15.7))");
          w << j << code << cross << rr.height << 0.0 << 0.0 << thickness_ << rr.haunch << rr.girderTop << 0.0 << 0.0
            << 0.0 << kNoKaldorValue << 0.0;
          f.add(w.str());
        }
      }
    return f.bytes();
  }

 private:
  struct Boundaries {
    double left = 0.0, right = 0.0, centre = 0.0;
  };

  // G15.7 of 0: F11.6 and four blanks.
  static std::string zeroG15() { return (fixcol::Writer("(F11.6)") << 0.0).str() + "    "; }

  static std::string integers(const std::vector<int32_t>& values) {
    std::string row;
    for (int32_t v : values) row += fixcol::formatInt(v, 5);
    return row;
  }

  template <class Name>
  static void nameRows(TextRecords& f, int32_t count, Name name) {
    std::string row;
    for (int32_t n = 1; n <= count; ++n) {
      row += rightAligned(name(n));
      // Five names to a row, and the last row takes the rest: 12 names give rows of 5, 5 and 2.
      if (n % 5 == 0 || n == count) {
        f.add(row);
        row.clear();
      }
    }
  }

  ResultRecord record(int32_t i, int32_t j) const { return selectionRecord(ps_, base_, i, j); }
  double directionSign(int32_t line) const { return selectionDirection(ps_, line); }

  double radius(int32_t t, const ResultRecord& rr) const {
    if (rr.divisions != kKaldorCurvedPart) return 0.0;
    const int32_t line = ps_.line(t);
    // The record holds only coordinates, so the point is first brought back to a length along the
    // line, around which the direction can be sampled.
    const steps::LinePoint foot = steps::footOn(line, rr.x, rr.y);
    const double a1 = steps::atLength(line, foot.length - kHalfStep).direction;
    const double a2 = steps::atLength(line, foot.length + kHalfStep).direction;
    // Brings the turn into -π to π, so that a direction crossing the ±π seam gives a small turn:
    // from 3.1415 to -3.1415 is about 0.000185, not -6.283.
    const double d = std::atan2(std::sin(a2 - a1), std::cos(a2 - a1));
    if (std::fabs(d) < kKaldorStraightTurn) return 0.0;
    // Radius is arc over turn: 0.001 divided by a turn of 0.00001 gives 100. The sign follows the
    // turn, the axis sign and the line's direction in the selection.
    return 2.0 * kHalfStep / d * a_ * directions_[std::size_t(t - 1)];
  }

  std::string pointRecord(const SequentialResults& r, const ResultRecord& rr, int32_t j, int32_t t, double cum,
                          bool transformed) const {
    const Boundaries& b = boundaries_[std::size_t(j - 1)];
    // 1 is at or beyond the left boundary, 2 at or beyond the right one, 0 between them. With
    // boundaries at -5 and 5, offset -5 gives 1, 0 gives 0 and 5 gives 2.
    const int side = cum < b.left + kBoundaryTolerance ? 1 : cum > b.right - kBoundaryTolerance ? 2 : 0;
    const int32_t line = ps_.line(t);
    double rise = 0.0;
    // Only the two boundary lines take a rise; other lines outside the roadway keep their plain
    // height.
    if (t == codes_.left || t == codes_.right) rise = riseOf(r.group, line);
    const double q = thickness_ + r.underside;
    // Outside the roadway p is the surface height with its rise; between the boundaries it equals
    // q, the slab thickness plus the underside.
    const double p = side != 0 ? r.height + rise : q;
    // Interval 20, number 12 and plus 5.5 give station 245.5.
    const double station = r.stationInterval * r.stationNumber + r.stationPlus;
    double bend = radius(t, rr);
    // a_ is 1 or -1, so the division takes out the global sign before the transformed one is
    // applied; a straight stays 0.
    if (transformed) bend = bend / a_ * b_;
    const int32_t code = codes_.line[std::size_t(t)];
    // 0 stands only for a main girder point missing at a coded cross. Lines that are not main
    // girders get 1 whatever their node is.
    const int32_t exists = mainGirderCode(code) && codes_.cross[std::size_t(j)] != 0 && rr.node != 1 ? 0 : 1;
    const double* angles = transformed ? r.localAngles : r.angles;
    const std::string lineName = steps::lineName(line), crossName = steps::crossName(ps_.cross(j));
    fixcol::Writer w(
        "(2(1X,F15.7),6(1X,F12.7),1(1X,F13.10),1(1X,F15.7),1(1X,F13.10),2(1X,A5,5X),4(1X,F13.10),1(1X,F15.7),"
        "2(1X,F12.7),1(1X,I2))");
    w << (transformed ? r.localX : r.x) << (transformed ? r.localY : r.y) << r.height << r.gradient << r.sectionLength
      << r.cumulativeLength << r.centreDifference << b.centre - cum << angles[0] << station
      << (transformed ? r.localCrossDirection : r.crossDirection) << std::string_view(lineName)
      << std::string_view(crossName);
    for (int n = 0; n < 4; ++n) w << angles[n];
    w << bend << p << q << exists;
    return w.str();
  }

  // Members are initialised in this order and codes_ is built from the two references, so they
  // must stay in front of it. The references point into the engine's tables, so another
  // calculation must not run while the writer is in use.
  const EngineTables& t_;
  const PrintSelection& ps_;
  const Codes codes_;
  const int32_t block_, base_;
  const double a_;
  double b_ = 1.0, thickness_ = 0.0;
  std::vector<Boundaries> boundaries_;
  std::vector<double> directions_;
};

int32_t cannotOpen(int32_t code) {
  warningBox("出力先ファイルが開けません。");
  return code;
}

}  // namespace

int32_t WRITEFILEKALDOR(const std::array<std::string, 6>& paths) {
  SixDecimals decimals;
  const int32_t block = currentBlockIndex();
  if (block < 0) {
    warningBox("対象ブロックがありません in writefilekaldor");
    return -1;
  }
  if (WRITEFILELST(0) != 0) return -2;
  // The files come from the run's crossing-point records: a read of them
  // that failed would leave points out.
  const int64_t failedBefore = failedUnitTransfers();
  // Made only after the run, because the constructor reads the selection, skeleton and slab
  // thickness that the run left.
  KaldorWriter writer(block);
  if (!writer.boundariesKnown()) {
    warningBox("左右の歩車道境界と道路中心線の認識データを確認して下さい。");
    return -3;
  }
  if (!writer.firstPass()) {
    warningBox("交点表用一時ファイル読み込み失敗。");
    return -4;
  }
  // The files of paths 1, 2, 4, then 5, 6 and 3, made in this order.
  std::array<std::string, 6> bytes;
  bytes[0] = writer.counterFile();
  bytes[1] = writer.nameFile();
  bytes[3] = writer.header();
  bytes[4] = writer.pointFile(false);
  bytes[5] = writer.pointFile(true);
  bytes[2] = writer.girderFile();
  // This catches the failed reads that pointFile passes over; it must come before staging, while
  // nothing has been handed to StagedFiles.
  if (failedUnitTransfers() != failedBefore) {
    warningBox("交点表用一時ファイル読み込み失敗。");
    return -4;
  }
  // Written in the same order, each with its code when it cannot be written.
  StagedFiles files;
  const struct {
    std::size_t path;
    int32_t code;
    const std::string& bytes;
  } order[] = {{0, -5, bytes[0]}, {1, -6, bytes[1]}, {3, -8, bytes[3]},
               {4, -9, bytes[4]}, {5, -9, bytes[5]}, {2, -9, bytes[2]}};
  // All six files are staged before commit(), so a failure at any of them returns its code without
  // committing the earlier ones.
  for (const auto& file : order)
    if (!files.stage(paths[file.path], file.bytes)) return cannotOpen(file.code);
  if (!files.commit()) return cannotOpen(-9);
  return 0;
}

}  // namespace qx
