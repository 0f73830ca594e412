// The result window's printing and set-ups: the list fitted to the page,
// the page range dialog and its printing from either display, the printer
// and page set-ups and the list layout dialog, each confirmed set-up handing
// the settings over and asking for the content again.
#include <QToolButton>

#include <algorithm>

#include "foundation/byte_text.h"
#include "foundation/page_document.h"
#include "foundation/runtime.h"
#include "results/frm_new_text_edit.h"
#include "results/frm_new_text_edit_setting2.h"
#include "results/frm_print_dlg.h"

namespace qxgui {
namespace {

// The fitting's steps of font size, in points.
constexpr double kFirstSize = 20.25;  // 27 steps of 0.75
constexpr double kStep = 0.75;
constexpr double kLeastSize = 1.5;
constexpr double kFirstRowsSize = 21;

}  // namespace

// ---- List font fitting ----

// The listing's 136 columns across the printable width, the rows down its
// height, in the list's font; the document's font is as it was afterwards.
void frmNewTextEdit::FitTextLayout(int32_t& rows, float& fontSize, float& lineSpacing) {
  PageDocument& doc = document();
  const double keptSize = doc.fontSize();
  const QString keptName = doc.fontName();
  doc.setFontName(kListFont);
  const QString columns(kListingColumns, QLatin1Char('#'));
  double s = kFirstSize;
  doc.setFontSize(s);
  const double width = doc.PageWidth() - (doc.MarginLeft() + doc.MarginRight());
  while (doc.TextWidth(columns) > width && s > kLeastSize) {
    s -= kStep;
    doc.setFontSize(s);
  }
  const double height = doc.PageHeight() - (doc.MarginTop() + doc.MarginBottom());
  const auto rowHeight = [&doc] { return doc.TextHeight(QStringLiteral("#")); };
  double font = s;
  double spacing = 100;
  if (UseFontSize) {
    font = lFontSize > s ? s : lFontSize;
    doc.setFontSize(font);
    if (UseRows) {
      rows = lRows;
      spacing = (height / rows) / rowHeight() * 100;
    } else {
      rows = static_cast<int32_t>(RoundHalfEven(height / rowHeight()));
    }
  } else if (UseRows) {
    double f = kFirstRowsSize;
    doc.setFontSize(f);
    rows = -9999;
    while (rows < lRows) {
      f -= kStep;
      if (f <= kStep) break;
      doc.setFontSize(f);
      rows = static_cast<int32_t>(RoundHalfEven(height / rowHeight())) - 1;
    }
    font = f > s ? s : f;
    doc.setFontSize(font);
  } else {
    rows = static_cast<int32_t>(RoundHalfEven(height / rowHeight())) - 1;
  }
  // Half-width characters exactly half as wide as full-width ones.
  if (FontSizeSwitch && !UseFontSize) {
    while (doc.TextWidth(QStringLiteral("＃＃＃＃＃")) != doc.TextWidth(QStringLiteral("##########")) &&
           s > kLeastSize) {
      s -= kStep;
      doc.setFontSize(s);
    }
    font = doc.fontSize();
  }
  fontSize = static_cast<float>(font);
  lineSpacing = static_cast<float>(spacing);
  doc.setFontSize(keptSize);
  doc.setFontName(keptName);
}

int32_t frmNewTextEdit::PageRows() {
  int32_t rows = 0;
  float size = 0, spacing = 0;
  FitTextLayout(rows, size, spacing);
  return rows;
}

// ---- Printing ----

void frmNewTextEdit::ListPrint() {
  const int pages = previewActive_ ? document().PageCount() : pageTotal_;
  if (mPrintDlg_ && mPrintDlg_->isVisible()) {
    mPrintDlg_->raise();
    mPrintDlg_->activateWindow();
    return;
  }
  auto* dialog = new frmPrintDlg(this);
  mPrintDlg_ = dialog;
  dialog->StartPage = static_cast<int16_t>(pages > 0 ? 1 : 0);
  dialog->EndPage = static_cast<int16_t>(std::min(pages, 32767));
  connect(dialog, &frmPrintDlg::PrintStart, this,
          [this](int16_t type, int16_t first, int16_t last) { mPrintDlg_PrintStart(type, first, last); });
  connect(dialog, &frmPrintDlg::PrinterSetting, this, [this] { mPrintDlg_PrinterSetting(); });
  dialog->ShowModal();
}

void frmNewTextEdit::mPrintDlg_PrintStart(int16_t printType, int16_t startPage, int16_t endPage) {
  PageDocument& doc = document();
  if (previewActive_) {
    switch (printType) {
      case 0: doc.PrintAll(); break;
      case 1: doc.PrintCurrent(); break;
      default: doc.PrintPages(startPage, endPage); break;
    }
    return;
  }
  switch (printType) {
    case 0: PrintPageFile(1, pageTotal_); break;
    case 1: PrintPageFile(currentPage_, currentPage_); break;
    default: PrintPageFile(startPage, endPage); break;
  }
}

// The pages of the fast display laid out again with the fitting of the
// moment, straight to the printer.
void frmNewTextEdit::PrintPageFile(int first, int last) {
  int32_t rows = 0;
  float size = 0, spacing = 0;
  FitTextLayout(rows, size, spacing);
  PageDocument& doc = document();
  doc.setPreview(false);
  doc.StartDoc();
  doc.setFontName(kListFont);
  doc.setFontSize(size);
  doc.setLineSpacing(spacing);
  for (int n = first; n <= last; ++n) {
    page_.clear();
    pageFile_.read(n, page_);
    if (n > first) doc.NewPage();
    for (int k = 1; k <= page_.count; ++k) doc.AppendText(fromAnsi(page_.line(k)) + QLatin1Char('\n'));
  }
  doc.EndDoc();
  doc.setPreview(true);
}

void frmNewTextEdit::mPrintDlg_PrinterSetting() {
  if (document().PrinterDialog(PageDocument::kPrinterSetup)) RaiseContextRemake(0);
}

// ---- Set-ups ----

void frmNewTextEdit::cmdSetting_Click() {
  if (!document().PrinterDialog(PageDocument::kPrinterSetup)) return;
  emit ParameterChange();
  RaiseContextRemake(0);
}

void frmNewTextEdit::cmdPageSetting_Click(int index) {
  if (index == 0) {
    if (!document().PrinterDialog(PageDocument::kPageSetup)) return;
    emit ParameterChange();
    RaiseContextRemake(0);
    return;
  }
  if (!TextGroup(mode_)) return;
  int32_t rows = 0;
  float size = 0, spacing = 0;
  FitTextLayout(rows, size, spacing);
  frmNewTextEditSetting2 dialog(this);
  dialog.UseFontSize = UseFontSize;
  dialog.UseRows = UseRows;
  dialog.FontSizeSwitch = FontSizeSwitch;
  dialog.lFontSize = size;
  dialog.lRows = rows;
  dialog.SwitchParameterChange = false;
  dialog.AtOnceDisplay = previewActive_;
  dialog.Load();
  dialog.exec();
  if (!dialog.SwitchParameterChange) return;
  UseFontSize = dialog.UseFontSize;
  UseRows = dialog.UseRows;
  FontSizeSwitch = dialog.FontSizeSwitch;
  lFontSize = dialog.lFontSize;
  lRows = dialog.lRows;
  const bool displayChanged = dialog.AtOnceDisplay != previewActive_;
  if (displayChanged) AtOnceDisplay = dialog.AtOnceDisplay;
  emit ParameterChange();
  if (displayChanged) setMode(mode_);
  // Not made again: the display that holds the list stays in front; the
  // choice holds from the next list on.
  if (!RaiseContextRemake(0) && displayChanged) {
    previewActive_ = !previewActive_;
    ShowDisplay();
  }
}

}  // namespace qxgui
