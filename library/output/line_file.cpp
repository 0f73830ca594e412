// WRITEFILELINE: the girder grid of the current block for a grid analysis,
// appended to a text file: the selected lines with their points at the
// selected crosses (LINE0, LINE1, LINE2) and per grid cross the node numbers
// of its main girders (LINE3).
#include "output/line_file.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/line_points.h"
#include "output/haunch_query.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "output/selection_points.h"
#include "steps/step_support.h"
#include "base/append_save.h"
#include "base/card_numbers.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Skeleton kinds of the selected lines and crosses.
constexpr int32_t kGirderIG = 1, kGirderBG = 2, kGirderBS = 6;
// A cross with one of these kinds is exported. All but GEN also belong to the grid and take a
// cross number there, while GEN crosses appear only in the LINE2 records.
constexpr int32_t kCrossGEN = 2, kCrossECL = 3, kCrossCL = 4, kCrossCCL = 5;
constexpr int32_t kCurvedPart = 20;  // integer 2 of a result record on a curve
constexpr int32_t kLeastGridWidth = 100;
constexpr int kNodesPerRow = 13;
// The step along the line over which the curvature is measured.
constexpr double kCurvatureStep = 0.01;
constexpr double kStraightTurn = 1e-6;

bool girder(int32_t kind) { return kind == kGirderIG || kind == kGirderBG || kind == kGirderBS; }
bool mainGirder(int32_t kind) { return kind == kGirderIG || kind == kGirderBG; }
bool gridCross(int32_t kind) { return kind == kCrossECL || kind == kCrossCL || kind == kCrossCCL; }
bool exported(int32_t kind) { return kind >= kCrossGEN && kind <= kCrossCCL; }

// Lines that are no girders keep their records but get two blanks as code, and so do CL crosses in
// crossCode.
std::string lineCode(int32_t kind) {
  switch (kind) {
    case kGirderIG: return "GI";
    case kGirderBG: return "GB";
    case kGirderBS: return "BS";
    default: return "  ";
  }
}

std::string crossCode(int32_t kind) {
  switch (kind) {
    case kCrossGEN: return "GE";
    case kCrossECL: return "SH";
    case kCrossCCL: return "PI";
    default: return "  ";
  }
}

class LineFileWriter {
 public:
  LineFileWriter(int32_t block)
      : t_(engineTables()),
        ps_(t_.printSelection),
        k_(t_.skeleton),
        base_(t_.blockTable.resultRecordOffset(block)),
        math_(t_.switches.axisFlag == 1),
        transformed_(t_.transformation.state == 1) {
    // The cross count has to be known before the first record, because every node number depends
    // on the width.
    int32_t grid = 0;
    for (int32_t j = 1; j <= ps_.crossCount; ++j)
      if (gridCross(k_.crossWork(j))) ++grid;
    width_ = std::max(grid, kLeastGridWidth);
    ySign_ = math_ ? 1.0 : -1.0;
    // A transformation with a mode other than 0 turns the y sign once more, so with the
    // mathematical axes y is then written negated.
    if (transformed_ && t_.transformation.mode != 0) ySign_ = -ySign_;
  }

  void write(AppendSave& out) {
    out.write("*LINE");
    // g counts all three girder kinds, BS included. gridCrossRows counts in the same way, and only
    // thus do LINE2 and LINE3 give a point the same number.
    int32_t g = 0;
    for (int32_t i = 1; i <= ps_.lineCount; ++i) {
      const int32_t kind = k_.lineWork(i);
      if (girder(kind)) ++g;
      lineRecords(out, i, kind, g);
    }
    gridCrossRows(out);
  }

 private:
  // Up to 100 grid crosses, girder 2 at cross 3 is node 203. With 120 crosses the width is 120 and
  // the same point becomes (2 - 1) * 120 + 3 = 123. Both k and g start at 1, so numbers of
  // different girders don't meet even at cross 100.
  int32_t node(int32_t g, int32_t k) const { return width_ == kLeastGridWidth ? g * 100 + k : (g - 1) * width_ + k; }

  ResultRecord record(int32_t i, int32_t j) const { return selectionRecord(ps_, base_, i, j); }
  double directionSign(int32_t line) const { return selectionDirection(ps_, line); }

  // Signed radius at a result point, 0 for straight parts. It is the step divided by the turn of
  // the tangent over that step: a turn of 0.0001 over 0.01 gives 100. The sign follows the axes
  // and the direction in which the line was selected.
  double radius(int32_t line, const ResultRecord& r, double direction) const {
    if (r.divisions != kCurvedPart) return 0.0;
    const steps::LinePoint foot = steps::footOn(line, r.x, r.y);
    const steps::LinePoint ahead = steps::atLength(line, foot.length + kCurvatureStep);
    // Taking atan2 of sine and cosine brings the turn into -pi to pi, so a tangent passing the
    // full circle doesn't look like a large turn.
    const double d = std::atan2(std::sin(ahead.direction - foot.direction), std::cos(ahead.direction - foot.direction));
    if (std::fabs(d) < kStraightTurn) return 0.0;
    return kCurvatureStep / d * (math_ ? 1.0 : -1.0) * direction;
  }

  void lineRecords(AppendSave& out, int32_t i, int32_t kind, int32_t g) {
    const int32_t line = ps_.line(i);
    const std::string code = lineCode(kind);
    const std::string name = steps::lineName(line);
    out.write((fixcol::Writer("('LINE0',5X,I5)") << 0).str());
    out.write((fixcol::Writer("('LINE1',5X,A5,A2)") << std::string_view(name) << std::string_view(code)).str());
    const double direction = directionSign(line);
    int32_t k = 0;
    for (int32_t j = 1; j <= ps_.crossCount; ++j) {
      const int32_t crossKind = k_.crossWork(j);
      if (!exported(crossKind)) continue;
      // k has to advance before the skip further down, or the later crosses of this line would get
      // other numbers than in gridCrossRows.
      if (gridCross(crossKind)) ++k;
      const std::string cross = crossCode(crossKind);
      const ResultRecord r = record(i, j);
      const bool exists = r.node == 1;
      // b is the grid number of a girder whether or not the point exists. mainNode repeats it only
      // for an existing point of a main girder and is otherwise 0.
      const int32_t b = girder(kind) && gridCross(crossKind) ? node(g, k) : 0;
      const int32_t mainNode = mainGirder(kind) && exists ? b : 0;
      const int32_t support = girder(kind) && gridCross(crossKind) && exists && (cross == "SH" || cross == "PI") ? 1 : 0;
      // A GI line leaves out grid crosses it doesn't reach. At GE crosses mainNode is 0 by rule,
      // so those records are kept.
      if (mainNode == 0 && code == "GI" && cross != "GE") continue;
      const double x = transformed_ ? r.localX : r.x;
      const double y = (transformed_ ? r.localY : r.y) * ySign_;
      std::string record = (fixcol::Writer("('LINE2',5X,A2,3X,3I5.0)") << std::string_view(cross) << mainNode << support
                                                                       << b)
                               .str();
      record.resize(30, ' ');
      for (double v : {x, y, radius(line, r, direction), r.haunch}) record += FORMND(v, 10);
      out.write(record);
    }
  }

  void gridCrossRows(AppendSave& out) {
    int32_t k = 0;
    for (int32_t j = 1; j <= ps_.crossCount; ++j) {
      if (!gridCross(k_.crossWork(j))) continue;
      ++k;
      std::vector<int32_t> nodes;
      int32_t g = 0;
      for (int32_t i = 1; i <= ps_.lineCount; ++i) {
        const int32_t kind = k_.lineWork(i);
        if (!girder(kind)) continue;
        ++g;
        if (mainGirder(kind) && record(i, j).node == 1) nodes.push_back(node(g, k));
      }
      // A cross without nodes gets no row, but its number k stays used up.
      if (nodes.empty()) continue;
      const std::string name = steps::crossName(ps_.cross(j));
      // Thirty nodes make rows of 13, 13 and 4. The name stands in the first row only, and 15
      // blanks keep the columns of the others in line.
      for (std::size_t first = 0; first < nodes.size(); first += kNodesPerRow) {
        std::string row = first == 0 ? "LINE3     " + fixcol::padText(name, 5) : std::string(15, ' ');
        for (std::size_t n = first; n < nodes.size() && n < first + kNodesPerRow; ++n)
          row += fixcol::formatInt(nodes[n], 5);
        out.write(row);
      }
    }
  }

  // t_ must stay the first member: members are initialised in the order of declaration, and the
  // ones below read it.
  const EngineTables& t_;
  const PrintSelection& ps_;
  const Skeleton& k_;
  const int32_t base_;
  const bool math_, transformed_;
  int32_t width_ = kLeastGridWidth;
  double ySign_ = 1.0;
};

}  // namespace

int32_t WRITEFILELINE(const std::string& path) {
  const int32_t block = currentBlockIndex();
  if (block < 0) {
    const std::string text = "対象ブロックがありません in writefileline";
    warningBox(text);
    return -1;
  }
  // The calculation has to come first, since the writer only reads the result records it leaves.
  const int32_t calculated = WRITEFILELST(0);
  if (calculated != 0) return calculated;
  AppendSave out;
  // The records come from the run's work files: a read of them that failed
  // would leave records out.
  const int64_t failedBefore = failedUnitTransfers();
  LineFileWriter(block).write(out);
  if (failedUnitTransfers() != failedBefore) {
    warningBox("作業ファイルの読み書きに失敗しました。");
    return -1;
  }
  bool opened = false;
  if (!out.commit(path, opened)) {
    warningBox(opened ? "出力先ファイルに書き込めません。" : "出力先ファイルが開けません。");
    return -1;
  }
  return 0;
}

}  // namespace qx
