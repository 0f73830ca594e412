// The main window's result requests and its handlers of the result
// window's events. The main window is the only party that fills the window:
// it sets the content, the mode and the extra-settings button, has the
// content made and shows it; the window asks back through its events.
#include "results/result_requests.h"

#include <QAction>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/product.h"
#include "foundation/run_time_error.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/view_print.h"
#include "results/frm_new_text_edit.h"
#include "results/result_hooks.h"

namespace qxgui {
namespace {

constexpr int kTitleBytes = 55;
const QString kAllBlocks = QStringLiteral("(@A@)");

bool HasDrawing() { return guiState().coordinates.ImageViewHasDrawing != 0; }

// The plan view printed into the window with its title, scale and options;
// the scale it used is kept for the settings dialog.
void DrawImageView(frmNewTextEdit& result) {
  float used = 0;
  print_crip_objVS(*result.PreviewPrinter(), result.ImgViewCaption, result.ImgViewScale, result.ImgViewOption, used);
  result.ImgViewAutoScale = used;
}

// The window's settings kept by the main window: reset first, then each
// value read from the window.
void KeepSettings(MDIForm1& window, const frmNewTextEdit& result) {
  ResultWindowSettings kept;
  kept.TopMargin = kept.BotomMargin = kept.LeftMargin = kept.RightMargin = 10;
  kept.TopMargin2 = kept.BotomMargin2 = kept.LeftMargin2 = kept.RightMargin2 = 10;
  kept.Orientation = kept.Orientation2 = 0;
  kept.ScaleType = 0;
  kept.TextFontSize = 9;
  kept.AtOnceDisplay = kept.FontSizeSwitch = true;
  kept.UseFontSize = kept.UseRows = false;
  kept.lFontSize = 8;
  kept.lRows = 50;
  kept.ScaleType = static_cast<int16_t>(result.ScaleType());
  result.GetMargins(kept.TopMargin, kept.BotomMargin, kept.LeftMargin, kept.RightMargin, kept.Orientation,
                    kept.TopMargin2, kept.BotomMargin2, kept.LeftMargin2, kept.RightMargin2, kept.Orientation2);
  kept.TextFontSize = result.TextFontSize();
  kept.AtOnceDisplay = result.AtOnceDisplay;
  kept.FontSizeSwitch = result.FontSizeSwitch;
  kept.UseFontSize = result.UseFontSize;
  kept.UseRows = result.UseRows;
  kept.lFontSize = result.lFontSize;
  kept.lRows = result.lRows;
  window.setResultSettings(kept);
}

void GiveSettings(const MDIForm1& window, frmNewTextEdit& result) {
  const ResultWindowSettings& kept = window.ResultSettings();
  result.setScaleType(kept.ScaleType);
  result.LetMargins(kept.TopMargin, kept.BotomMargin, kept.LeftMargin, kept.RightMargin, kept.Orientation,
                    kept.TopMargin2, kept.BotomMargin2, kept.LeftMargin2, kept.RightMargin2, kept.Orientation2);
  result.setTextFontSize(kept.TextFontSize);
  result.AtOnceDisplay = kept.AtOnceDisplay;
  result.FontSizeSwitch = kept.FontSizeSwitch;
  result.UseFontSize = kept.UseFontSize;
  result.UseRows = kept.UseRows;
  result.lFontSize = kept.lFontSize;
  result.lRows = kept.lRows;
}

// The content made again, by what the window shows. The document the event
// passes is the window's own.
void RemakeContent(MDIForm1& window, frmNewTextEdit& result, int32_t rows) {
  switch (result.content()) {
    case ResultContent::List: {
      if (qx().PUTWRITEFILELSTROWS(&rows) != 0) {
        ShowMessage(ProgramTitle(), QStringLiteral("行数設定に失敗しました。"), MsgIcon::Critical);
        return;
      }
      int32_t status = 0;
      RunVariousList(window, status);
      return;
    }
    case ResultContent::ImageView: DrawImageView(result); return;
    case ResultContent::BridgeLengthSheet: window.PELUXResultFormShow(); return;
    case ResultContent::SectionView:
      if (const auto& redraw = ResultHooks().RedrawSectionView) redraw(window);
      return;
    case ResultContent::None: return;
  }
}

frmNewTextEdit* CreateResultWindow(MDIForm1& window) {
  auto* result = new frmNewTextEdit(&window);
  QObject::connect(result, &frmNewTextEdit::ContextRemake, &window,
                   [&window, result](PageDocument*, int32_t* rows) { RemakeContent(window, *result, *rows); });
  QObject::connect(result, &frmNewTextEdit::CustomSettingEvent, &window, [result] { DrawImageView(*result); });
  QObject::connect(result, &frmNewTextEdit::CSCustomSettingEvent, &window, [&window] {
    if (const auto& redraw = ResultHooks().RedrawSectionView) redraw(window);
  });
  QObject::connect(result, &frmNewTextEdit::ParameterChange, &window,
                   [&window, result] { KeepSettings(window, *result); });
  QObject::connect(result, &frmNewTextEdit::ParameterSet, &window, [&window, result] { GiveSettings(window, *result); });
  result->Load();
  result->setCustomSettingButtonCaption(QStringLiteral("イメージビュー設定"));
  // "ﾌﾟﾘﾝﾀの設定..." sets up this window's printer.
  ViewCommands().printDocument = result->sharedDocument();
  return result;
}

// The unload for good: every temporary file of the window goes; the rows
// per page stay for the settings written after it. A window still building
// is deleted once its build has stopped.
bool UnloadResultWindow(MDIForm1& window, QWidget* widget) {
  auto* result = qobject_cast<frmNewTextEdit*>(widget);
  if (!result) return widget->close();
  const int32_t rows = result->PageRows();
  window.TxtEditorPageRows = [rows] { return rows; };
  result->UnloadForm();
  if (result->building()) {
    result->deleteLater();
  } else {
    delete result;
  }
  return true;
}

// The command of an item, answering an out-of-memory error with its advice.
template <typename Command>
void RunResultCommand(Command command) {
  try {
    command();
  } catch (...) {
    SetBusyCursor(0);
    OutOfMemoryMsg(RunTimeError::current());
  }
}

// ResultShow: the list of the stored request made with the rows of the
// window's page layout, and shown; nothing before a drawing.
void ShowResultList(MDIForm1& window) {
  RunResultCommand([&window] {
    frmNewTextEdit* result = ResultWindowOf(window);
    if (!HasDrawing() || !result) return;
    result->setContent(ResultContent::List);
    result->setMode(frmNewTextEdit::kModeListing);
    result->setCustomSetting(false);
    result->RaiseContextRemake(1);
    result->ShowInFront();
  });
}

}  // namespace

frmNewTextEdit* ResultWindowOf(const MDIForm1& window) { return qobject_cast<frmNewTextEdit*>(window.mfrmResult()); }

void RunVariousList(MDIForm1& window, int32_t& status) {
  const MDIForm1::VariousListRequest& request = window.VariousList;
  const auto chooseBlock = [](const QString& name) {
    if (qx().USEBRIG(TextArg::block(name).data()) == 0) return true;
    SetBusyCursor(0);
    return false;
  };
  int32_t category = 0;
  switch (request.kind) {
    case 1:
    case 2:
      if (!chooseBlock(request.kind == 1 ? kAllBlocks : request.name)) return;
      qx().CALCLINECATEGORY(&category);
      // A failed list hands its result back: it is no success.
      status = qx().CALCCOORDINATE();
      SetBusyCursor(0);
      return;
    case 3: {
      int32_t mode = 1;
      status = qx().WRITEFILELST2(TextArg::name(request.name).data(), &mode);
      return;
    }
    case 8: {
      // The leveling list is a look: its block is chosen and calculated for
      // the list alone, the block chosen before chosen and calculated again.
      const QByteArray chosen = ChosenBlock();
      if (!chooseBlock(request.name)) return;
      int32_t list = 8;
      status = qx().WRITEFILELST(&list);
      ChooseBlockAgain(chosen);
      return;
    }
    case 9: {
      int32_t mode = 2;
      status = qx().WRITEFILELST2(TextArg::name(QString()).data(), &mode);
      return;
    }
    default: status = 0; return;
  }
}

void RegisterResultForms(MDIForm1& window) {
  window.TxtEditorPageRows = [&window]() -> int32_t {
    frmNewTextEdit* result = ResultWindowOf(window);
    return result ? result->PageRows() : 50;
  };
  window.mfrmResult_ParameterSet = [&window] {
    if (frmNewTextEdit* result = ResultWindowOf(window)) GiveSettings(window, *result);
  };
  window.MakeVariousList = [&window](int32_t& status, int32_t kind, const QString& name) {
    window.VariousList = {kind, name};
    status = 0;
  };
  window.ResultShow = [&window] { ShowResultList(window); };
  window.registerResultWindow([&window](QWidget*) -> QWidget* { return CreateResultWindow(window); },
                              [&window](QWidget* widget) { return UnloadResultWindow(window, widget); });
  window.registerDialog(QStringLiteral("mnucalc"), [&window](QWidget*) { window.mnucalc_Click(); });
  window.registerDialog(QStringLiteral("mnuEditorOpen"), [&window](QWidget*) {
    RunResultCommand([&window] {
      int32_t status = 0;
      window.MakeVariousList(status, 0, QString());
      window.ResultShow();
    });
  });
  window.registerDialog(QStringLiteral("mnuprint"), [&window](QWidget*) { window.ListPrint(); });
}

// ---- The members of the main window ----

void MDIForm1::ListPrint() {
  RunResultCommand([this] {
    frmNewTextEdit* result = ResultWindowOf(*this);
    if (!HasDrawing() || !result) return;
    result->setContent(ResultContent::List);
    result->setMode(frmNewTextEdit::kModeListing);
    result->setCustomSetting(true);
    result->ResutShow(QStringLiteral(".txt"));
    result->ListPrint();
  });
}

PageDocument* MDIForm1::PreviewControl() const {
  const frmNewTextEdit* result = ResultWindowOf(*this);
  return result ? result->PreviewPrinter() : nullptr;
}

void MDIForm1::PELUXResultFormShow() {
  frmNewTextEdit* result = ResultWindowOf(*this);
  if (!result) return;
  // The mode first: the sheet is drawn on the picture group's paper.
  result->setContent(ResultContent::BridgeLengthSheet);
  result->setCustomSetting(false);
  result->setMode(frmNewTextEdit::kModePicture);
  if (const auto& sheet = ResultHooks().ShowBridgeLengthSheet) sheet(*this);
  result->ShowInFront();
}

void MDIForm1::SecViewResultFormShow() {
  if (const auto& show = ResultHooks().SecViewResultFormShow) show(*this);
}

void MDIForm1::mnucalc_Click() {
  RunResultCommand([this] {
    if (NoPrintCheck() != 0) {
      const MsgAnswer answer =
          ShowMessage(QStringLiteral("座標ﾘｽﾄ作成"),
                      QStringLiteral("\"計算結果をﾌﾟﾘﾝﾄしない\"設定です。[ﾃﾞｰﾀ(D):ｺﾝﾄﾛｰﾙ...]\r\n処理を続行しますか｡"),
                      MsgIcon::Exclamation, MsgButtons::YesNoCancel, 2);
      if (answer == MsgAnswer::No) {
        if (QAction* control = menuItem(QStringLiteral("mnuControl")); control && control->isEnabled()) control->trigger();
        return;
      }
      if (answer != MsgAnswer::Yes) return;
    }
    BusyCursor busy;
    int32_t status = 0;
    MakeVariousList(status, 1, QString());
    ResultShow();
  });
}

void MDIForm1::ImageViewPrint() {
  frmNewTextEdit* result = ResultWindowOf(*this);
  if (!result) return;
  int32_t options[13] = {}, coordinateSystem = 0;
  TextArg title(kTitleBytes), program(64);
  if (qx().GETCONT(options, &coordinateSystem, title.data(), program.data()) >= 0)
    result->ImgViewCaption = fromAnsi(TrimBlanks(title.bytes()));
  result->setContent(ResultContent::ImageView);
  result->setMode(frmNewTextEdit::kModePicture);
  result->setCustomSetting(true);
  result->setCustomSettingButtonCaption(QStringLiteral("拡張設定"));
  DrawImageView(*result);
  result->ShowInFront();
}

}  // namespace qxgui
