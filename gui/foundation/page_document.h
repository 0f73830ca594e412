#pragma once
// The page document of the previews: the result lists, the plan view and
// section view prints and the bridge-length sheet are drawn into it page by
// page; it shows them (QPrintPreviewWidget), prints them, writes them as PDF
// and, for a listing, as HTML and RTF.
//
// Pages are QPictures in twips (1440 per inch) measured from the paper's
// top-left corner; the paper, the orientation and the margins are in twips
// too. Drawing follows the shared vocabulary (pen, fill, font, shapes);
// texts go to the current position (CurrentX, CurrentY: the text's top-left
// corner) or are appended as lines that run on over page breaks, as a
// listing is built.
#include <QObject>
#include <QPageSize>
#include <QPicture>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/draw_vocabulary.h"

class QPrinter;
class QPrintPreviewWidget;
class QWidget;

namespace qxgui {

class PageDocument : public QObject, public DrawingVocabulary {
  Q_OBJECT

 public:
  static constexpr double kTwipsPerInch = 1440.0;
  static constexpr double kTwipsPerPoint = 20.0;
  // Orientation codes.
  static constexpr int kPortrait = 0;
  static constexpr int kLandscape = 1;
  // Zoom modes in the order of the result window's list: the zoom percent,
  // thumbnails, two pages, the whole page, the window's width, the window.
  enum ZoomMode { kZoomPercent = 0, kZoomThumbnail, kZoomTwoPages, kZoomWholePage, kZoomPageWidth, kZoomFit };
  // Text alignment of appended lines.
  enum Align { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };
  // Kinds of set-up dialog, and the print dialog that names the pages.
  static constexpr int kPrinterSetup = 0;
  static constexpr int kPageSetup = 1;
  static constexpr int kPrintRange = 2;
  // Answers a dialog in place of the user (tests); true: confirmed. For
  // kPrintRange the handler sets the printer's print range.
  using SetupHandler = std::function<bool(int kind, QPrinter& printer)>;
  static SetupHandler setSetupHandler(SetupHandler handler);

  explicit PageDocument(QObject* parent = nullptr);
  ~PageDocument() override;

  // ---- Paper ----
  void setPaperSize(QPageSize::PageSizeId paper);
  QPageSize::PageSizeId paperSize() const { return paper_; }
  void setOrientation(int orientation);
  int orientation() const { return orientation_; }
  // The paper's size in the present orientation.
  double PageWidth() const;
  double PageHeight() const;
  void setMargins(double left, double top, double right, double bottom);
  double MarginLeft() const { return marginLeft_; }
  double MarginTop() const { return marginTop_; }
  double MarginRight() const { return marginRight_; }
  double MarginBottom() const { return marginBottom_; }
  // The printer and page set-up dialogs; true when the user confirmed.
  bool PrinterDialog(int kind);
  QPrinter& printer() { return *printer_; }

  // ---- Document ----
  // A new document with its first page; the last one is dropped.
  void StartDoc();
  void EndDoc();
  // Ends the document without any page: a drawing that could not be made
  // leaves nothing to show, print, save or copy. Nothing is printed.
  void DiscardDoc();
  void NewPage();
  bool isOpen() const { return open_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const QPicture& page(int number) const;  // from 1
  // The page the preview shows (from 1).
  int PreviewPage() const { return shownPage_; }
  void setPreviewPage(int number);
  // Off: the next document goes straight to the printer when it ends.
  void setPreview(bool on) { preview_ = on; }
  bool preview() const { return preview_; }

  // ---- Text ----
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void setCurrentX(double x) { currentX_ = x; }
  void setCurrentY(double y) { currentY_ = y; }
  // The text with its top-left corner at the current position; the
  // current x moves past it.
  void PrintText(const QString& text);
  // Appended lines: each line end ends a line and moves the position to the
  // left margin of the next; a line that would pass the bottom margin goes
  // to a new page first. The line spacing is a percentage of the font's height.
  void AppendText(const QString& text);
  void setLineSpacing(double percent) { lineSpacing_ = percent > 0 ? percent : 100; }
  double lineSpacing() const { return lineSpacing_; }
  void setTextAlign(int align) { align_ = align; }
  int textAlign() const { return align_; }
  // The appended lines of every page, as text (for the exports).
  const std::vector<QStringList>& pageLines() const { return pageLines_; }

  // ---- Properties known by number only ----
  // 120 reads the pen width; 74 and 37 set nothing.
  double NumberedProperty(int number) const;
  void setNumberedProperty(int number, double value);

  // ---- View ----
  QPrintPreviewWidget* previewWidget(QWidget* parent = nullptr);
  // The zoom percentage, 1 to 250; setting it leaves the fitting modes.
  void setZoom(int percent);
  // The percentage the preview shows at, also in the fitting modes.
  int zoom() const;
  void setZoomMode(int mode);
  int zoomMode() const { return zoomMode_; }
  // The shown page as a picture on the clipboard.
  void CopyPageToClipboard() const;
  // The document a preview shows, from the preview or a widget inside it;
  // null for any other widget.
  static PageDocument* ofPreview(const QWidget* widget);

  // ---- Output ----
  // Pages from .. to (from 1) to the printer, with the progress box
  // "印刷中..." and its "ｷｬﾝｾﾙ"; false when cancelled or failed. A print
  // into a PDF file asks for its file unless the printer set-up has just
  // named one; a printer that cannot be opened is named in a box.
  bool PrintPages(int from, int to);
  bool PrintAll() { return PrintPages(1, PageCount()); }
  // The print dialog over the document's pages (all, the page shown, or a
  // range), then the pages it names; false when cancelled, failed or there
  // is no page.
  bool PrintWithDialog();
  bool PrintCurrent() { return PrintPages(shownPage_, shownPage_); }
  // Stops a print in progress before its next page.
  void cancelPrinting() { printCancelled_ = true; }
  bool WritePdf(const QString& path) const;
  // The appended lines as an HTML page and as RTF (code page 932, one
  // \page per page break); false when the file cannot be written.
  QString ListingHtml() const;
  QByteArray ListingRtf() const;
  bool WriteHtml(const QString& path) const;
  bool WriteRtf(const QString& path) const;

 signals:
  void pageStarted(int number);
  void documentEnded();
  void shownPageChanged(int number);
  void printingPage(int number);

 protected:
  QPainter* canvas() override;
  QPointF toCanvas(double x, double y) const override { return {x, y}; }
  double penWidthToCanvas(double width) const override { return width; }
  double canvasPerPoint() const override { return kTwipsPerPoint; }
  double canvasToUnitsX(double length) const override { return length; }
  double canvasToUnitsY(double length) const override { return length; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closePainter();
  // Every page and its text gone; the first page is the one shown.
  void dropPages();
  bool ChoosePrintFile();
  void applyToPrinter();
  void paintPages(QPrinter* printer, int from, int to);
  void refreshPreview();
  void showPageTop();
  void keepShownPage();
  double lineHeight() const;

  QPageSize::PageSizeId paper_ = QPageSize::A4;
  int orientation_ = kPortrait;
  double marginLeft_ = 1440, marginTop_ = 1440, marginRight_ = 1440, marginBottom_ = 1440;
  std::vector<std::unique_ptr<QPicture>> pages_;
  std::vector<QStringList> pageLines_;
  std::unique_ptr<QPainter> painter_;
  bool open_ = false;
  bool preview_ = true;
  bool lineOpen_ = false;  // the last appended line has no line end yet
  int shownPage_ = 1;
  double currentX_ = 0, currentY_ = 0;
  double lineSpacing_ = 100;
  int align_ = kAlignLeft;
  int zoom_ = 100;
  int zoomMode_ = kZoomPageWidth;
  bool printCancelled_ = false;
  bool refreshing_ = false;  // the preview lays out a new document
  bool keepingPage_ = false;  // the view was shown or resized: its page is put back
  std::unique_ptr<QPrinter> printer_;
  QPointer<QPrintPreviewWidget> previewWidget_;
};

}  // namespace qxgui
