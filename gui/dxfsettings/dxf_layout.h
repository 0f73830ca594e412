#pragma once
// The DXF sheet's layout in the output dialog's preview: the paper from its
// name, the preview scale k (twips per sheet mm), the sizes of the plan box
// and the table boxes, the drawing scale of the plan (fitted, or checked
// against the 10 m limit on paper), the places of the boxes and the reduced
// plan drawn into the plan box. The callers set the copy's layout flags
// (auto_scale, auto_place, resize_plan_box, resize_table_boxes) before.
#include <QString>

#include <cstdint>

namespace qxgui {

class FRM_DXFFILE;

// Long side × short side in mm.
struct PaperSize {
  const char* name;
  int16_t longSide, shortSide;
};
inline constexpr PaperSize kPaperSizes[] = {
    {"A0", 1188, 840}, {"A1", 840, 594}, {"A2", 594, 420}, {"A3", 420, 297}, {"A4", 297, 210}, {"A5", 210, 148},
    {"B0", 1456, 1024}, {"B1", 1024, 728}, {"B2", 728, 514}, {"B3", 514, 364}, {"B4", 364, 257}, {"B5", 257, 182}};

// Orientation 2 portrait (height the long side), else landscape. An unknown
// name (first two characters compared exactly) leaves both as they were.
int32_t get_papersize(int16_t orientation, const QString& name, int16_t& height, int16_t& width);
bool IsPaperName(const QString& name);

// Preview twips <-> sheet mm (from the inner frame's lower left corner, y up).
void win_to_paper(const FRM_DXFFILE& form, double X, double Y, double& x, double& y);
void paper_to_win(const FRM_DXFFILE& form, double x, double y, double& X, double& Y);

void make_paper(FRM_DXFFILE& form);
// The plot rewritten in the drawing's axis frame and its extent measured.
void get_planextent();
void make_boxsize(FRM_DXFFILE& form);
void set_boxposition(FRM_DXFFILE& form);
void draw_preview(FRM_DXFFILE& form);
// The open output dialog's sheet laid out again by the copy's flags: the
// paper first (paper), the boxes, then the plan drawn anew (plan).
void LayOutOpenSheet(bool paper, bool plan);

}  // namespace qxgui
