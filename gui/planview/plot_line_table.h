#pragma once
// PlotLineTable: the plan view's line store. For every line and cross of the
// data set its kind, name, parts and points in the local plan frame, the flag
// blocks that annotate element boundaries, and the per-line display state the
// user sets. The geometry comes from the plan plot file that the library
// writes; lipread fills the store from it, ReloadLip carries the display state
// over by line name.
//
// Points and parts live in pools shared by all lines (each line keeps its
// first index into them); the pools keep their capacity from one read to the
// next, so that a reload allocates nothing per record once the first file of
// a data set has been read.
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/limits.h"

namespace qxgui {

// A line name: the 5 bytes of the plot file's name column, blanks kept.
using LineNameBytes = std::array<char, 5>;

struct FlagPoint {
  float X = 0, Y = 0;
  double Dir = 0;
  int16_t Code = 0;   // quarter turns of the leader from Dir
  std::string Text1;  // upper text (library code page)
  std::string Text2;  // lower text
};

// Where a block's records stand, as they were read, in the store's copy of
// the file's bytes: the next file read takes a block whose bytes are the
// same from the store instead of reading its numbers again.
struct PlotRecordSpan {
  std::size_t first = 0;
  std::size_t bytes = 0;  // 0: not kept
  int32_t records = 0;
};

struct FlagBlock {
  LineNameBytes Name{' ', ' ', ' ', ' ', ' '};
  int32_t Count = 0;  // 0: block not in use
  std::vector<FlagPoint> Points;  // 0-based: Points[0] is flag point 1
  PlotRecordSpan Read;
};

// Line kinds of the plot file header.
enum PlotLineKind : int32_t { kPlotLine = 1, kPlotCross = 2, kPlotOther = 3 };
// The header's first field that opens a flag block.
inline constexpr int32_t kFlagBlockKind = 101;
// Label position not set (placed automatically).
inline constexpr double kUnsetLabel = 1e30;

class PlotLineTable {
 public:
  PlotLineTable() = default;

  // Sizes the store for the limits (lines and crosses, parts, points, flag
  // blocks) and resets the display state of the whole capacity.
  void Allocate(const LimitRecord& limits, int32_t defaultLineColor);

  int32_t Capacity() const { return capacity_; }
  int32_t MaxParts() const { return maxParts_; }
  int32_t MaxPoints() const { return maxPoints_; }
  int32_t MaxFlagBlocks() const { return int32_t(FlagBlocks.size()); }

  // ---- geometry, lines 1..LineCount (1-based as the plot file numbers them)
  int32_t LineCount = 0;
  int32_t LineKind(int32_t i) const { return line(i).kind; }
  const LineNameBytes& LineName(int32_t i) const { return line(i).name; }
  void SetLineName(int32_t i, const LineNameBytes& name) {
    lines_[std::size_t(i - 1)].name = name;
    geometryChanged();
  }
  // The name with its trailing blanks cut.
  std::string LineNameTrimmed(int32_t i) const;
  int32_t LinePointCount(int32_t i) const { return line(i).pointCount; }
  int32_t LinePartCount(int32_t i) const { return line(i).partCount; }
  int32_t PartPointCount(int32_t p, int32_t i) const { return part(p, i).pointCount; }
  double PartStartDir(int32_t p, int32_t i) const { return part(p, i).startDir; }
  double PartEndDir(int32_t p, int32_t i) const { return part(p, i).endDir; }
  int32_t PartFlags(int32_t p, int32_t i) const { return part(p, i).flags; }
  float PointX(int32_t i, int32_t k) const { return pointX_[pointIndex(i, k)]; }
  float PointY(int32_t i, int32_t k) const { return pointY_[pointIndex(i, k)]; }
  float PointDir(int32_t i, int32_t k) const { return pointDir_[pointIndex(i, k)]; }
  float PointLength(int32_t i, int32_t k) const { return pointLength_[pointIndex(i, k)]; }
  int16_t PointCode(int32_t i, int32_t k) const { return pointCode_[pointIndex(i, k)]; }

  // Flag blocks 1..maxen in file order (index 0 is block 1).
  std::vector<FlagBlock> FlagBlocks;

  // ---- display state, entries 1..Capacity
  struct DisplayState {
    int32_t LineShow = 1;  // t + 1 shown with line type t, -(t + 1) or 0 hidden
    int32_t LineColor = 0;  // BGR
    double LabelX = kUnsetLabel, LabelY = kUnsetLabel;
    LineNameBytes RangeStart{' ', ' ', ' ', ' ', ' '}, RangeEnd{' ', ' ', ' ', ' ', ' '};
    int32_t CoordCalcMode = 0;
    int16_t TableOrder = 0;
    int32_t TableKind = 0;
    int32_t TableNumber = 0;
    bool operator==(const DisplayState&) const = default;
  };
  DisplayState& Display(int32_t i) { return display_[std::size_t(i - 1)]; }
  const DisplayState& Display(int32_t i) const { return display_[std::size_t(i - 1)]; }
  void SetLineHighlight(int32_t i, bool on) { highlight_[std::size_t(i - 1)] = on ? 1 : 0; }
  bool LineHighlight(int32_t i) const { return highlight_[std::size_t(i - 1)] != 0; }

  int32_t DefaultLineColor = 0;
  // The DXF sheet's box centres (sheet mm): the table box of every block
  // 0..maxbg (in the order the library lists the blocks) and the plan box.
  std::vector<std::array<double, 2>> TableBoxPositions;
  std::array<double, 2> PlanBoxPosition{0, 0};

  // ResetLineDisplayState: the box positions to 0, every entry shown with
  // line type 0 in the default colour; entries 1..LineCount lose labels,
  // ranges and table settings; LineCount becomes 0.
  void ResetLineDisplayState();

  // Reads a plot file into the store. The file is read aside into `scratch`
  // (which must be allocated for the same limits) and exchanged with the
  // store only when the whole file was good, so a failed read keeps the
  // previous store, count and display state. The file is deleted either way.
  // A block (a line, a flag block) whose records are byte for byte those of
  // a block of the same name in the store is copied from the store, not
  // read again. Returns an empty text on success, else the reason.
  QString ReadPlotFile(const QString& path, PlotLineTable& scratch);

  // As ReadPlotFile, and on success each line takes the display state that
  // the first old line of its name had (new lines keep the reset values);
  // clearLabels runs before the state changes.
  QString ReloadPlotFile(const QString& path, PlotLineTable& scratch,
                         const std::function<void(int32_t lines)>& clearLabels);

  // Exchanges the geometry (not the display state) with another store.
  void SwapGeometry(PlotLineTable& other) noexcept;

  // Counts the changes of the geometry (lines, parts, points, flag blocks)
  // made by the store's own functions: a file read that is byte for byte the
  // file the geometry was read from changes nothing. The public fields
  // (LineCount, FlagBlocks) are the reader's to write; a write of them from
  // outside is not counted.
  uint64_t GeometryVersion() const { return geometryVersion_; }

 private:
  struct LineEntry {
    int32_t kind = 0;
    LineNameBytes name{' ', ' ', ' ', ' ', ' '};
    int32_t pointCount = 0;  // as the header states it (cut to the parts' sum)
    int32_t partCount = 0;
    int32_t firstPart = 0;   // pool index of part 1
    int32_t firstPoint = 0;  // pool index of point 1
    PlotRecordSpan read;
  };
  struct PartEntry {
    int32_t pointCount = 0;
    double startDir = 0, endDir = 0;
    int32_t flags = 0;
  };
  const LineEntry& line(int32_t i) const { return lines_[std::size_t(i - 1)]; }
  const PartEntry& part(int32_t p, int32_t i) const { return parts_[std::size_t(line(i).firstPart + p - 1)]; }
  std::size_t pointIndex(int32_t i, int32_t k) const { return std::size_t(line(i).firstPoint + k - 1); }

  friend class PlotFileReader;
  void geometryChanged() {
    ++geometryVersion_;
    readFromFile_ = false;
  }

  int32_t capacity_ = 0, maxParts_ = 0, maxPoints_ = 0;
  std::vector<LineEntry> lines_;
  std::vector<PartEntry> parts_;  // pool; size is the number in use
  std::vector<float> pointX_, pointY_, pointDir_, pointLength_;
  std::vector<int16_t> pointCode_;
  // The bytes of the file the geometry was read from (the blocks' spans).
  std::vector<char> fileBytes_;
  uint64_t geometryVersion_ = 0;
  // The geometry is what fileBytes_ reads as.
  bool readFromFile_ = false;
  std::vector<DisplayState> display_;
  std::vector<char> highlight_;
};

// The process-wide plan view store and its scratch twin for reading aside.
PlotLineTable& PlotLines();

// lipread: reads the plot file at path into PlotLines() and deletes it. A
// failure is reported once with the place "CRIP/lipread" and leaves the store
// as it was. Returns true when the file was read.
bool lipread(const QString& path);

// ReloadLip: reads the plot file; unless mode is 0 or 5 the display state of
// each line is carried over to the first line of the same name in the new
// file (new lines keep the reset values), and clearLabels (the image view's
// ClearNameLabels) runs over the lines the store held before the read, so
// that the label of a line now gone goes too. The state is carried in
// memory. Returns true when the file was read.
bool ReloadLip(int16_t mode, const QString& path, const std::function<void(int32_t lines)>& clearLabels = {});

}  // namespace qxgui
