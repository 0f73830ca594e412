#include "section/section_forms.h"

#include <QFile>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/section_view_calls.h"
#include "mainwindow/mdi_form1.h"
#include "planview/frm_main_w.h"
#include "results/frm_new_text_edit.h"
#include "results/result_hooks.h"
#include "results/result_requests.h"
#include "section/cls_cs_view_manager.h"
#include "section/frm_section_view_setting.h"

namespace qxgui {

void ShowSectionView(MDIForm1& window) {
  const QByteArray block = FitAnsi(window.BrigName(), kNameSlotBytes) + '\0';
  // The view's block is chosen and calculated for the section model alone:
  // the block chosen before is chosen and calculated again before anything
  // is drawn, so that the look leaves the data set (the saves' table place
  // among it) as it found it and takes no step.
  const QByteArray chosen = ChosenBlock();
  if (!LibraryBound() || qx().USEBRIG(block.constData()) != 0) {
    ShowMessage(QString(), QStringLiteral("出力範囲が選択出来ません。"), MsgIcon::Exclamation);
    return;
  }
  frmNewTextEdit* result = ResultWindowOf(window);
  if (!result) {
    UseBlockAgain(chosen);
    return;
  }
  clsCsViewManager& view = clsCsViewManager::CsView(window);
  if (frmMainW* plan = frmMainW::instance()) view.csview_resize(*plan);
  view.draw_SECimageview();
  ChooseBlockAgain(chosen);
  result->setContent(ResultContent::SectionView);
  result->setMode(frmNewTextEdit::kModeSection);
  result->setCustomSetting(true);
  result->setCustomSettingButtonCaption(QStringLiteral("設定"));
  result->SecViewScale = view.Scale_sw() == 1 ? static_cast<float>(view.Parscale()) : 0.0f;
  view.print_crip_objVS_SEC(*result->PreviewPrinter(), result->SecViewScale, result->SecViewAutoScale);
  result->ShowInFront();
}

void RedrawSectionView(MDIForm1& window) {
  frmNewTextEdit* result = ResultWindowOf(window);
  auto* view = window.findChild<clsCsViewManager*>(QStringLiteral("CsView"), Qt::FindDirectChildrenOnly);
  if (!result || !view) return;
  view->print_crip_objVS_SEC(*result->PreviewPrinter(), result->SecViewScale, result->SecViewAutoScale);
}

bool SaveSectionDxf(frmNewTextEdit& result, const QString& path) {
  MDIForm1* window = MDIForm1::instance();
  if (!window) return false;
  clsCsViewManager& view = clsCsViewManager::CsView(*window);
  // Drawn on a document of the preview's paper, so that the preview stays.
  PageDocument drawing;
  const PageDocument& preview = *result.PreviewPrinter();
  drawing.setPaperSize(preview.paperSize());
  drawing.setOrientation(preview.orientation());
  drawing.setMargins(preview.MarginLeft(), preview.MarginTop(), preview.MarginRight(), preview.MarginBottom());
  const QString midFile = view.OpenDrawingTempFile();
  float used = 0;
  {
    // Drawn again for the file only: the data set is as the preview left
    // it, and no undo step is taken.
    UndoRecordingOff noStep(window);
    view.print_crip_objVS_SEC(drawing, result.SecViewScale, used);
  }
  // A drawing file cut short (a full disk) is not turned into the drawing:
  // the save fails with the one box of a file that cannot be written.
  if (!view.CloseDrawingTempFile()) {
    if (!midFile.isEmpty()) QFile::remove(midFile);
    throw RunTimeError::of(RunTimeError::kPathFileAccess);
  }
  const int32_t written = WriteSectionDxf(path, SectionDxfTemplate(), midFile);
  if (!midFile.isEmpty()) QFile::remove(midFile);
  return written == 0;
}

void RegisterSectionForms(MDIForm1& window) {
  ResultWindowHooks& hooks = ResultHooks();
  hooks.SecViewResultFormShow = [](MDIForm1& main) { ShowSectionView(main); };
  hooks.RedrawSectionView = [](MDIForm1& main) { RedrawSectionView(main); };
  hooks.SectionSettingsDialog = [](frmNewTextEdit& result) {
    frmSectionViewSetting dialog(&result);
    dialog.setVarScale(result.SecViewAutoScale);
    dialog.exec();
  };
  hooks.SaveSectionDxf = [](frmNewTextEdit& result, const QString& path) { return SaveSectionDxf(result, path); };
  // The block selection's "frmSecView": the section view of the chosen block.
  window.registerBlockDialog(QStringLiteral("frmSecView"), [](QWidget*, const QString& blockName) {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    main->setBrigName(blockName);
    main->SecViewResultFormShow();
  });
}

}  // namespace qxgui
