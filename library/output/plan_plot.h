#pragma once
// The plan plot file: every line of the current data as runs of points, the
// label points of each line, every cross and the bridge-length marks, in the
// local frame LipFrame that the writer fixes. The plan view reads the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/point_sequence.h"
#include "output/writer_settings.h"

namespace qx {

// Frame modes of WRITEFILELIP (switch bits 0-1) and its other switches.
inline constexpr int32_t kFrameAutomatic = 0;
inline constexpr int32_t kFrameGiven = 1;
inline constexpr int32_t kFrameTransformation = 2;
inline constexpr int32_t kFrameIdentity = 3;
inline constexpr int32_t kPlotCrossings = 0x10;
inline constexpr int32_t kPlotStations = 0x20;
inline constexpr int32_t kPlotRecalculate = 0x40;

// Record kinds of the plot file.
inline constexpr int32_t kPlotLine = 1;
inline constexpr int32_t kPlotCross = 2;
inline constexpr int32_t kPlotMark = 3;
inline constexpr int32_t kPlotLabels = 101;

// The frame with its cosine and sine, as the writer and the point queries use it.
struct LocalFrame {
  int32_t sign = 1;
  double x0 = 0.0, y0 = 0.0, angle = 0.0;
  double cosine = 1.0, sine = 0.0;
  static LocalFrame of(const LipFrame& frame);
  double localX(double x, double y) const { return (x - x0) * cosine + (y - y0) * sine; }
  double localY(double x, double y) const { return sign * ((y - y0) * cosine - (x - x0) * sine); }
  double localDirection(double direction) const { return sign * (direction - angle); }
  double planX(double x, double y) const { return x0 + x * cosine - sign * y * sine; }
  double planY(double x, double y) const { return y0 + x * sine + sign * y * cosine; }
};

// Drawing extent of the line points.
struct PlotExtent {
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
};

struct PlotRequest {
  int32_t sign = 1;
  double x0 = 0.0, y0 = 0.0, angle = 0.0;  // in for mode 1, out for the others
  double twipLength = 0.0;
  int32_t switches = 0;
};

// The point sequence of a line (count points in runs, as PNTSEQ gives them)
// with every joint held once, as the first point of the next part; parts
// left without a point of their own are dropped with their flags, and
// `runs` becomes the number of parts (run starts 1-based, runs + 1 entries).
void shareJoints(PointArrays p, int32_t& count, int32_t* runStarts, int32_t* runFlags, int32_t& runs);

// WRITEFILELIP: 0 written (request's frame and extent filled as the export
// returns them), -1 failed (nothing of them changed, the old file kept).
int32_t WRITEFILELIP(std::string_view path, PlotRequest& request, PlotExtent& extent);

// One label of a line: plan point and direction, side and two texts.
struct LineLabel {
  double x = 0.0, y = 0.0, direction = 0.0;
  int32_t side = 1;
  std::string first, second;  // blanks removed
};

// LINFLG: the label points of line `line` within its drawn range (start from
// the line's start, end relative to the line's end).
void LINFLG(int32_t line, double start, double end, std::vector<LineLabel>& labels);

}  // namespace qx
