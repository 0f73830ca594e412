#pragma once
// clsCsViewManager: the section view of the current block. It reads the
// block's section-view parameters, has the library recalculate and write the
// section plot file into a fresh temporary file, reads it into the section
// model and deletes it (draw_SECimageview); then draws the model as one
// preview document, one page per section (print_crip_objVS_SEC): frame,
// title, section name and scale, the figure lines, the girder-surface line,
// the marks of the lines crossing the section, the number tables. Between
// OpenDrawingTempFile and CloseDrawingTempFile every drawing also goes into
// the intermediate drawing file that the library turns into DXF.
//
// The main window keeps one manager (CsView, a child object of it), made on
// the first section request.
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

#include "foundation/call_layer.h"
#include "section/cls_vs_dxf.h"
#include "section/section_model.h"

namespace qxgui {

class MDIForm1;
class PageDocument;
class clsClipping;
class frmMainW;

class clsCsViewManager : public QObject {
  Q_OBJECT

 public:
  explicit clsCsViewManager(QObject* parent = nullptr);
  ~clsCsViewManager() override;

  // The main window's manager, made when asked for the first time.
  static clsCsViewManager& CsView(MDIForm1& window);

  // CsViewParam: scale mode 0 automatic, 1 fixed at 1:Parscale.
  int32_t Scale_sw() const { return params_.givenScale; }
  double Parscale() const { return params_.scale; }
  const SectionViewParams& params() const { return params_; }

  // Reads the parameters and the section model of the current block (the
  // caller has chosen it with USEBRIG). A failing call keeps the previous model.
  void draw_SECimageview();
  // Draws the section view as a new document of DrawCtl at 1:varScale
  // (automatic when 0 or less, or equal to the fitted scale); rtScale gets
  // the scale used. A drawing of no size shows "断面ビューが描画出来ません。"
  // and leaves DrawCtl without a page.
  void print_crip_objVS_SEC(PageDocument& DrawCtl, float varScale, float& rtScale);
  // The plan view window's layout (its 840 / 1755 / 32767 twip clamps).
  void csview_resize(frmMainW& form);
  // A new drawing-file writer on a fresh temporary file; its name.
  QString OpenDrawingTempFile();
  // True when the drawing file holds every drawing written into it.
  bool CloseDrawingTempFile();

  // The model and the values of the last read (what the drawing uses).
  const SectionModel& model() const { return model_; }
  const SectionPlotExtent& extent() const { return extent_; }
  // Reads a plot file into the model (draw_SECimageview's step).
  void ReadPlotFile(const QString& path) { lipreadSEC(path, model_); }
  // Sets what draw_SECimageview would have read (tests of the drawing).
  void setParams(const SectionViewParams& params) { params_ = params; }
  void setExtent(const SectionPlotExtent& extent) { extent_ = extent; }
  clsVsDxf* MidWriter() const { return midWriter_.get(); }

 private:
  bool WriteAndReadPlotFile();

  SectionViewParams params_;
  SectionModel model_;
  SectionPlotExtent extent_;
  std::unique_ptr<clsVsDxf> midWriter_;
};

}  // namespace qxgui
