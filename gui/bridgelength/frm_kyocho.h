#pragma once
// The bridge-length result sheet ("結果一覧表") of a block: one landscape
// page in the result window's preview with the decided lengths, the
// stations, angles and distances of both abutments, the condition the
// abutment direction was found by, and a plan sketch of the block's lines
// in a frame along the bridge with its scale.
//
// frmdum is the sheet's template: every label at its place on the page (in
// twips from the page area's top-left corner), filled by FRMKYOCHO and
// copied onto the page with the preview's margins added. FRMKYOCHO is the
// worker the main window runs for each showing (PELUXResultFormShow): it
// reads the block's input and result, fills the template, renders it and
// ends; it has no window of its own.
#include <QString>

#include <cstdint>
#include <vector>

#include "bridgelength/pelux.h"

namespace qxgui {

class MDIForm1;
class PageDocument;

// The template: labels (alignment 0 left, 1 right; an auto-sized label is
// as wide as its text), the page frame Shape1 and the rule Line1.
class frmdum {
 public:
  struct Label {
    QString name;  // "Label2(3)"
    double left, top, width;
    int alignment;
    bool autoSize;
    double fontSize;
    QString caption;
  };
  frmdum();
  const std::vector<Label>& labels() const { return labels_; }
  QString caption(const QString& name) const;
  void setCaption(const QString& name, const QString& text);
  const Label* label(const QString& name) const;

  // Shape1 and Line1.
  static constexpr double kFrameWidth = 14535, kFrameHeight = 10335;
  static constexpr double kRuleY = 360, kRuleFromX = 14520, kRuleToX = 0;
  // Picture1, the sketch area.
  static constexpr double kSketchLeft = 240, kSketchTop = 780, kSketchWidth = 9375, kSketchHeight = 8835;

 private:
  std::vector<Label> labels_;
};

// The sketch's frame: its x axis from corner 1 towards corner 3, the
// corners' extent in it, its origin (corner 1).
struct SketchFrame {
  double angle = 0;
  double originX = 0, originY = 0;
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
};
// Corners without a position (1e30) are left out; when corner 1 or 3 is
// missing the direction comes from the first and last present corners of
// the first line (1 to 3), else it is 0.
SketchFrame compute_sketch_frame(const PeluxGuiResult& result, int32_t coordSystem);

class FRMKYOCHO {
 public:
  explicit FRMKYOCHO(MDIForm1& window);

  // Reads the block MDIForm1::BrigName names, fills the template and
  // renders it; false (after its box) when the block has no result.
  bool Form_Load();
  // The sheet into the preview, after the portrait question; false when
  // it was cancelled.
  bool Command2_Click();

  void display_report_items(frmdum& form) const;
  void display_report_picture(frmdum& form);

  const PeluxGuiRecord& pelux_data() const { return pelux_data_; }
  int32_t coord_system() const { return coord_system_; }
  const SketchFrame& sketch() const { return sketch_; }

 private:
  bool get_peluxdata_tp();
  bool get_peluxresult_tp();
  void make_sketch_plot_file();
  void print_obj(PageDocument& doc, int16_t names, int16_t grid, int16_t frame, int16_t black);
  void print_controls(PageDocument& doc, const frmdum& form) const;

  MDIForm1& window_;
  QString brig_name_;
  PeluxGuiRecord pelux_data_;
  int32_t coord_system_ = 0;
  QString data_title_;
  SketchFrame sketch_;
};

// The one template, keeping the texts of the last sheet.
frmdum& SheetTemplate();
// The result of the last sheet read.
PeluxGuiResult& LastPeluxResult();

void RegisterKyocho(MDIForm1& window);

}  // namespace qxgui
