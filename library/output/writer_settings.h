#pragma once
// Listing options, drawing and output settings of the writers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/listing_options.h"
#include "output/drawing_settings.h"
#include "output/dxf_pen.h"
#include "base/area_allocator.h"
#include "base/farray.h"
#include "base/fixed_text.h"

namespace qx {

// DxfInfo: drawing entries of named lines and crosses (capacity maxcr + maxln),
// with the display stops that CALCLINECATEGORY turns into lengths
// (the LineCategoryTable view of the same entries).
struct DxfInfo {
  int32_t count = 0;
  FArray<Text5> name;
  FArray<Text5> startStop, endStop;  // cross (for a line) or line (for a cross) where drawing starts and ends
  FArray<int32_t> kind;              // 1 line, 2 cross, 0 neither; negative: skipped by the lookups
  FArray<int32_t> calcMode;          // 0 extended, 1 within the drawing range, 2 within the set range
  FArray<int32_t> colour;            // RGB word, red in the low byte
  FArray<int32_t> lineStyle;         // line type times visibility
  FArray<int32_t> tableGroup, tableOrder;  // coordinate table of the current block
  // The table pair as it was stored or read: what the data file keeps. The
  // pair above is renewed from the current block's output ranges by every
  // refresh, so that a save written from it would depend on what was asked.
  FArray<int32_t> storedGroup, storedOrder;
  FArray<double> labelX, labelY;     // name label position, 1e30 when not placed
  FArray<double> startLength, endLength, labelAngle;  // computed by CALCLINECATEGORY
};

// PitchTable: the pitch, offset and vertical-check list settings of each station line (maxst rows).
struct PitchTable {
  int32_t rowCount = 0;
  int32_t currentRow = 0;  // the row PUTPITCH stored last, 0 before any
  FArray<Text5> line;
  FArray<Text5> offsetLine;  // (2, maxst)
  FArray<int32_t> listForm, pointKinds, startStation, endStation, offsetLineCount;
  FArray<double> startRemainder, endRemainder, pitch;
};

// One entry of the general information: a 5-byte key, its kind (0 free,
// 1 real number, 2 text) and its 15-byte value.
struct GeneralInformationSlot {
  std::string key = "     ";
  int32_t kind = 0;
  std::string value = std::string(15, ' ');
};

// The local frame of the plan plot file, set when the plan plot is written.
struct LipFrame {
  double x0 = 0.0, y0 = 0.0;  // origin
  double angle = 0.0;         // direction of the local x axis, radians
  int32_t axisSign = 1;       // factor of the local y
};

// The listing options (listSwitches, rowsPerPage) first, then the writers' own.
struct WriterSettings : ListingOptions {
  DxfInfo dxfInfo;
  DrawingSettings drawing;
  PitchTable pitchTable;
  LipFrame lipFrame;
  DxfPen dxfPen;  // the DXF entity writer's current state
  static constexpr int kGeneralInformationSlots = 50;
  std::array<GeneralInformationSlot, kGeneralInformationSlots + 1> generalInformation{};  // 1 to 50
  // "%GIF " lines of a data file beyond the 50 slots: kept as read and
  // written back after the others, so that a save loses none of them.
  std::vector<std::string> keptAttributeLines;
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern WriterSettings writerArea;
}  // namespace detail

// Listing options, drawing and output settings: a reference to the instance, with neither a call nor an
// initialisation guard.
inline WriterSettings& writerSettings() { return detail::writerArea; }

}  // namespace qx
