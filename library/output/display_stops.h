#pragma once
// Display stops of lines and crosses: the part of a line or cross that the
// plan view draws, turned into lengths by CALCLINECATEGORY from the stop
// names of the DxfInfo entries; the stop switches and the plan view's
// display switches kept for the GUI.
#include <cstdint>
#include <string>

#include "output/drawing_settings.h"

namespace qx {

// CALCLINECATEGORY switches.
inline constexpr int32_t kRecomputeAll = 0;
inline constexpr int32_t kRecomputeChangedKinds = 1;

// The kind of a drawing entry of this name in the current data: 1 a line,
// 2 a cross of the current block, 0 neither.
int32_t drawingEntryKind(const Text5& name);
// The kind that reading the data set renews the entry to: the reading
// calculates the basic block alone, so a line is a base line and a cross one
// of block 0, whichever block was calculated last (a bridge-length block's
// lines are lines only while that block is the one calculated).
int32_t readEntryKind(const Text5& name);

// Renews the kind of every entry and, by the switch, recomputes the drawn
// ranges (0 every entry, 1 those whose kind changed, others none). Result 0.
int32_t CALCLINECATEGORY(int32_t mode);

// kind 1 line, 2 cross. A line not listed gets start 0 and end 0 (the whole
// line; callers add the line's total length to the end); a cross not listed
// gets minus and plus the cross half-length CULCL. Result 0.
int32_t findlcat(const std::string& name, int32_t kind, double& start, double& end, int32_t& calcMode);

// Every drawing column of a line or cross, with defaults for one not listed
// and a label point placed just beyond the drawn range when none is set.
struct LineCategory {
  double start = 0.0, end = 0.0;
  std::string startStop = "     ", endStop = "     ";
  int32_t calcMode = 0, colour = 0, lineStyle = 1;
  double labelX = 1e30, labelY = 1e30, labelAngle = 0.0;
  int32_t tableGroup = 1, tableOrder = 1;
};
int32_t getlcat(const std::string& name, int32_t kind, LineCategory& category);

// The direction in which a text on the line stands, from the direction of
// the line at its point: a line shorter than the drawing's resolution (a
// line without length, whose "0." coordinates the cards keep as 1e-300) has
// no direction of its own, and its texts stand unturned, 0.
double textDirectionOnLine(int32_t line, double direction);

// After a rename of a line (kind 1) or cross (kind 2): the entry of the old
// name belongs to the new one, and the entries of the other kind whose start
// or end names are the old name start or end at the new one.
void renameDisplayStops(int32_t kind, const std::string& oldName, const std::string& newName);

// The stop switches and the display switches; a PUT marks the data set changed.
int32_t PUTLINEDRAWMODE(int32_t lineMode, int32_t crossMode);
int32_t GETLINEDRAWMODE(int32_t& lineMode, int32_t& crossMode);
int32_t PUTIMAGEVIEWFLAGS(const ImageViewFlags& flags);
int32_t GETIMAGEVIEWFLAGS(ImageViewFlags& flags);

}  // namespace qx
