#pragma once
// DXFFILE: the GUI's working copy of the DXF drawing settings that the
// library keeps with the data (figure, dimension tables, sheet layout,
// general information), with the sheet state of the output dialog's
// preview. Load procedures copy the library's settings in, store
// procedures copy them back; the dialogs of this folder edit the copy in
// between. Every procedure returns 0, or -1 when a library call failed.
// put_dxfdata, get_dxfdata and put_dxfdata330 live with the plan view
// (planview/dxf_line_data.h).
//
// One copy of each datum: the per-line entries are the plan view's line
// store (PlotLines().Display(i)), the box centres its TableBoxPositions and
// PlanBoxPosition, the paper name and output form the plan view's PaperSize
// and DxfTarget, which its general information stores as "15" and "17".
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qxgui {

// Preview rectangles in twips: left, bottom, right, top (y downwards).
struct SheetRect {
  double left = 0, bottom = 0, right = 0, top = 0;
};

struct DxfSettingsCopy {
  int32_t line_count = 0;

  // Figure settings.
  QString origin_line, origin_cross, axis_line, axis_cross;
  int32_t scale_denominator = 0;
  int32_t vertex_height = 0;
  int16_t plan_output = 0;

  // Dimension tables (at most 5, 11 item codes each).
  int32_t table_count = 0;
  std::array<int32_t, 5> table_item_count{};
  std::array<std::array<int32_t, 11>, 5> table_items{};
  std::array<QString, 11> column_heads;
  std::array<double, 5> cell_sizes{}, text_sizes{};
  int32_t table_form = 0, table_coords = 0, table_digits = 0;
  int16_t table_output = 0;

  // Sheet layout (sheet mm from the inner frame's lower left corner, y up).
  double plan_center_x = 0, plan_center_y = 0;
  std::vector<double> table_box_w, table_box_h;  // per block 0..maxbg
  std::vector<int16_t> table_block_flag;          // -1: the block has a table to lay out
  std::vector<QString> block_no, block_title;
  int32_t block_count = 0;
  double inner_width = 0, inner_height = 0;
  double axis_angle = 0;
  double saved_view_angle = 0, saved_view_x0 = 0, saved_view_y0 = 0;

  // Sheet state of the preview.
  float paper_width = 0, paper_height = 0;
  int16_t paper_orientation = 1;  // 1 landscape, 2 portrait
  float margin_bottom = 0, margin_top = 0, margin_left = 0, margin_right = 0;
  QString sheet_title;
  double preview_scale = 0;  // preview twips per sheet mm
  int16_t auto_scale = 0, auto_place = 0, resize_plan_box = 0, resize_table_boxes = 0;
  SheetRect paper_rect, inner_rect;
  double preview_center_x = 0, preview_center_y = 0;
  float plan_xmin = 0, plan_xmax = 0, plan_ymin = 0, plan_ymax = 0;
};

DxfSettingsCopy& DxfCopy();

// The per-block fields kept in the plan view's line store.
double& table_box_x(int32_t block);
double& table_box_y(int32_t block);
double& plan_box_x();
double& plan_box_y();
// The paper name and the output form, kept by the plan view.
QString& paper_name();
int32_t& output_form();

// A stored figure real of 0 or not finite counts as this (automatic scale).
inline constexpr int32_t kAutomaticScale = 999999;

int32_t get_figdata();
int32_t put_figdata();
int32_t get_tbldata();
int32_t put_tbldata();
int32_t get_layoutdata();
int32_t get_geodata();
// "17" into output_form, "15" into paper_name (an absent entry keeps the
// name it had).
int32_t get_genedata();
// Every step in its order, each whatever the others gave: -1 when one of
// the first seven failed.
int32_t load_dxfsettings();
// The per-block fields sized 0..maxbg anew (box centres included), every
// flag 0.
void init_blockarrays();

// The block limit maxbg (at least 0).
int32_t BlockLimit();
// The slot of a block's name in the copy's block list (the names compared
// byte for byte as 5-byte fields), -1 when absent.
int32_t BlockIndexOf(const QString& blockName);

}  // namespace qxgui
