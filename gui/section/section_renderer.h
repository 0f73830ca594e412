#pragma once
// The section renderer (clsCsViewManager.DrawSection) and the pieces of it
// that stand on their own: the two small drawing routines, the girder-surface
// line's and the web mark's geometry, the number tables' layout and number
// texts. Page coordinates are twips from the paper's top-left corner (y
// down); section coordinates metres (X across the section, Y up).
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/call_layer.h"
#include "section/section_model.h"

namespace qxgui {

class PageDocument;
class clsClipping;
class clsVsDxf;

// Millimetres of margins and offsets on the page; the pen and the marks use
// the exact 1440 / 25.4.
inline constexpr float kTwipsPerMm = 56.7f;
inline constexpr double kFrameMarginMm = 5.0;
inline constexpr float kMarkSizeTwips = 2880.0f / 25.4f;

// What DrawSection is given by print_crip_objVS_SEC.
struct SectionPage {
  PageDocument* vsp = nullptr;
  clsClipping* clipPage = nullptr;  // section metres -> page twips, the figure area
  clsClipping* clipDxf = nullptr;   // page twips -> drawing millimetres (with a writer only)
  clsVsDxf* writer = nullptr;       // the drawing file, when one is open
  float areaLeft = 0, areaBottom = 0, areaRight = 0, areaTop = 0;
  float autoPerScale = 0;
};

// Draws every section of the model, one page each (more when the tables
// need band pages). A failing step shows "断面ﾋﾞｭｰ作成に失敗しました。"
// (caption "ZIZUVUD") and the next step goes on. The drawing file's page
// count counts the tables' band pages in advance.
void DrawSection(const SectionPage& page, const SectionModel& model, const SectionViewParams& params,
                 int16_t& clipFlag);

// A table cell's text: align 0 left (cut from the right to the cell's
// width), 1 centred, 2 right, margin from the cell's edge.
void DrawCellText(float left, float top, const QString& text, float width, float margin, int16_t align,
                  PageDocument& vsp, clsClipping* clipDxf, clsVsDxf* writer);
// The triangle with its apex at (x, y) and its base one size above it; one
// closed polyline on layer in the drawing file.
void DrawTriangleMark(float x, float y, float size, const QString& layer, PageDocument& vsp, clsClipping* clipDxf,
                      clsVsDxf* writer);
// The point at abscissa x on the line through (x1, y1) and (x2, y2); x1 = x2
// is a division by zero.
void PointOnLineAtX(float x1, float y1, float x2, float y2, float x, float& X, float& Y);

struct SecSegment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The girder-surface line of a section: its points joined, the first segment
// continued (or cut) to polyMinX and the last one to polyMaxX. An end
// segment whose two points share their X, or a figure without points
// (polyMinX 1E+30), keeps that end at its point.
std::vector<SecSegment> GirderLineSegments(const SectionRecord& section, float polyMinX, float polyMaxX);
// The I-shaped web mark hanging from the web-top height: top flange, web, bottom flange.
std::array<SecSegment, 3> WebMarkSegments(double markX, double webTopHeight);

// The table rows of an item word (the first row always).
int32_t TableRowCount(int32_t itemWord);
// The bands of the number tables for the page area (W, H twips) and the
// share of H they start with.
struct SectionTableLayout {
  int32_t RowCount = 0;
  int32_t ColsPerBand = 0;
  int32_t BandHeight = 0;
  int32_t BandsWithFigure = 0;  // bands on a section's first page
  int32_t BandsAlone = 0;       // bands on each further page
  static SectionTableLayout Of(float width, float height, float tableShare, int32_t itemWord);
  // False for an area too small for one band (no tables are drawn).
  bool usable() const { return ColsPerBand >= 1 && BandsWithFigure >= 1 && BandsAlone >= 1; }
  // The columns of each band for a section of items items.
  std::vector<int32_t> BandColumns(int32_t items) const;
  // After band j (from 1) of bands, a new page starts.
  bool NewPageAfter(int32_t j, int32_t bands) const;
  // The pages a section of items items starts besides its own.
  int32_t BandPages(int32_t items) const;
};

// The decimals of the tables by the output-digits option (option 10 of the
// control data): 3 three, 1 and 6 six, any other four.
int TableDecimals(int32_t outputDigits);
// A value as the tables show it; a text that is no number stays as it is.
QString TableNumber(double value, int decimals);
QString TableNumber(const QString& text, int decimals);

}  // namespace qxgui
