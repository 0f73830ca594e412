#include "section/cls_cs_view_manager.h"

#include <QFile>

#include <cmath>

#include "foundation/clipping.h"
#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_fit.h"
#include "section/section_renderer.h"

namespace qxgui {
namespace {

constexpr float kAreaInsetTwips = 0.2f * kTwipsPerMm;
constexpr float kFitFactor = 0.9f;
constexpr double kMillimetresPerTwip = 25.4 / 1440.0;
// A fitted scale that is no scale: a window of no size, or a drawing of no extent.
constexpr float kNoScale = 1.0e30f;
// A given scale this close to the fitted one draws at the fitted one.
constexpr double kSameScale = 0.000001;
// The plan view's refresh after a change of its window's size.
constexpr int16_t kWindowRedraw = 2;

}  // namespace

clsCsViewManager::clsCsViewManager(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("CsView"));
}

clsCsViewManager::~clsCsViewManager() = default;

clsCsViewManager& clsCsViewManager::CsView(MDIForm1& window) {
  auto* manager = window.findChild<clsCsViewManager*>(QStringLiteral("CsView"), Qt::FindDirectChildrenOnly);
  return manager ? *manager : *new clsCsViewManager(&window);
}

void clsCsViewManager::draw_SECimageview() {
  try {
    SectionViewParams params;
    if (Call_GETCSVIEWPARAM(params) != 0) return;
    params_ = params;
    WriteAndReadPlotFile();
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("clsCsViewManager/draw_SECimageview"));
  }
}

bool clsCsViewManager::WriteAndReadPlotFile() {
  const QString path = MakeTempFileName();
  SectionPlotExtent extent;
  extent.status = 0;
  if (Call_WRITEFILECSVIEWLIP(path, extent) != 0) {
    if (!path.isEmpty()) QFile::remove(path);
    return false;
  }
  extent_ = extent;
  lipreadSEC(path, model_);
  QFile::remove(path);
  return true;
}

void clsCsViewManager::print_crip_objVS_SEC(PageDocument& DrawCtl, float varScale, float& rtScale) {
  QString savedFont;
  bool fontSaved = false;
  MDIForm1* window = MDIForm1::instance();
  const auto fail = [&] {
    if (fontSaved) DrawCtl.setFontName(savedFont);
    ShowMessage(QStringLiteral("断面ﾋﾞｭｰ"), QStringLiteral("断面ビューが描画出来ません。"), MsgIcon::Exclamation);
    // Nothing was drawn: no blank page stays to be saved, printed or copied.
    DrawCtl.DiscardDoc();
    // The plan view redrawn for the layout the request gave its window,
    // without an undo snapshot, the recording as it was. Only the window:
    // the drawing keeps its frame, turn, centre and scale (a refresh of the
    // first drawing would take the frame over anew and turn a turned view).
    UndoRecordingOff off(window);
    draw_imageview(kWindowRedraw, 0);
  };
  try {
    // Every drawing starts from an empty document.
    if (DrawCtl.isOpen()) DrawCtl.EndDoc();
    DrawCtl.StartDoc();
    savedFont = DrawCtl.fontName();
    fontSaved = true;
    DrawCtl.setFontName(QStringLiteral("ＭＳ ゴシック"));
    DrawCtl.setFontSize(8);

    const auto W = static_cast<float>(DrawCtl.PageWidth() - (DrawCtl.MarginLeft() + DrawCtl.MarginRight()));
    const auto H = static_cast<float>(DrawCtl.PageHeight() - (DrawCtl.MarginTop() + DrawCtl.MarginBottom()));
    const auto marginLeft = static_cast<float>(DrawCtl.MarginLeft());
    const auto marginTop = static_cast<float>(DrawCtl.MarginTop());
    SectionPage page;
    page.vsp = &DrawCtl;
    page.areaLeft = marginLeft + kAreaInsetTwips;
    page.areaTop = marginTop + kAreaInsetTwips;
    page.areaRight = marginLeft + W - kAreaInsetTwips;
    page.areaBottom = marginTop + H - kAreaInsetTwips;
    const float share = (params_.drawTables == 1 && params_.drawSections == 1) ? 0.5f : 1.0f;

    clsClipping clipPage;
    clipPage.ISH = -1;
    clipPage.setScaleTop(page.areaTop);
    clipPage.setScaleLeft(page.areaLeft);
    clipPage.setScaleHeight(share * (page.areaBottom - page.areaTop));
    clipPage.setScaleWidth(page.areaRight - page.areaLeft);
    clipPage.dex = kFitFactor;
    const auto minX = static_cast<float>(extent_.xmin), minY = static_cast<float>(extent_.ymin);
    const auto maxX = static_cast<float>(extent_.xmax), maxY = static_cast<float>(extent_.ymax);
    clipPage.DiagonalLipBase(minX, minY, maxX, maxY);
    clipPage.SetLipArea(minX, maxX, minY, maxY);
    page.clipPage = &clipPage;

    // Page twips to drawing millimetres: page k spans the heights from one
    // to two paper heights.
    clsClipping clipDxf;
    if (midWriter_) {
      const auto pageWidth = static_cast<float>(DrawCtl.PageWidth());
      const auto pageHeight = static_cast<float>(DrawCtl.PageHeight());
      clipDxf.ISH = -1;
      clipDxf.setScaleTop(static_cast<float>(pageHeight * kMillimetresPerTwip));
      clipDxf.setScaleLeft(0);
      clipDxf.setScaleHeight(static_cast<float>(pageHeight * kMillimetresPerTwip));
      clipDxf.setScaleWidth(static_cast<float>(pageWidth * kMillimetresPerTwip));
      clipDxf.dex = kFitFactor;
      clipDxf.DiagonalLipBase(0, 0, pageWidth, pageHeight);
      clipDxf.SetLipArea(0, pageWidth, 0, pageHeight);
      clipDxf.PerScale = static_cast<float>(kMillimetresPerTwip);
      page.clipDxf = &clipDxf;
      page.writer = midWriter_.get();
    }

    page.autoPerScale = clipPage.PerScale;
    if (page.autoPerScale == 0 || page.autoPerScale == kNoScale) {
      fail();
      return;
    }
    const double autoScale = scale_perscale(page.autoPerScale, "twips");
    if (varScale > 0 && std::fabs(varScale - autoScale) >= kSameScale) {
      rtScale = varScale;
      clipPage.PerScale = static_cast<float>(page.autoPerScale * autoScale / varScale);
    } else {
      rtScale = static_cast<float>(autoScale);
    }
    int16_t clipFlag = 0;
    DrawSection(page, model_, params_, clipFlag);
    DrawCtl.EndDoc();
    if (window && window->UndoRedoFlg != 0) window->Put_UndoRedo();
  } catch (...) {
    fail();
  }
}

void clsCsViewManager::csview_resize(frmMainW& form) { LayoutImageView(form); }

QString clsCsViewManager::OpenDrawingTempFile() {
  midWriter_ = std::make_unique<clsVsDxf>();
  const QString name = MakeTempFileName();
  midWriter_->OpenMidFile(name);
  return name;
}

bool clsCsViewManager::CloseDrawingTempFile() {
  if (!midWriter_) return false;
  const bool whole = midWriter_->CloseMidFile() == 0;
  midWriter_.reset();
  return whole;
}

}  // namespace qxgui
