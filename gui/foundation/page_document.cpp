#include "foundation/page_document.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/byte_text.h"
#include "foundation/draw_style.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/utilities.h"
#include "foundation/pdf_text_layer.h"

namespace qxgui {

namespace {
// The property of a preview widget that names its document.
constexpr const char* kPreviewDocument = "qxPageDocument";
}  // namespace
namespace {

constexpr double kTwipsPerMillimetre = PageDocument::kTwipsPerInch / 25.4;
// Properties of the preview known by number only.
constexpr int kPropertyPenWidth = 120;

PageDocument::SetupHandler& setupHandler() {
  static PageDocument::SetupHandler handler;
  return handler;
}

// Draws a page recorded in twips onto any device. A picture replays itself
// scaled from its own resolution to the device's, so only the step from
// twips to the picture's dots is ours: whatever the device's resolution (a
// printer at 96 dpi, the PDF writer at 1200), the page fills its paper.
void playPage(QPainter& painter, const QPicture& page) {
  const double dotsPerTwip = page.logicalDpiX() / PageDocument::kTwipsPerInch;
  painter.save();
  painter.scale(dotsPerTwip, dotsPerTwip);
  painter.drawPicture(0, 0, page);
  painter.restore();
}

}  // namespace

PageDocument::SetupHandler PageDocument::setSetupHandler(SetupHandler handler) {
  SetupHandler previous = std::move(setupHandler());
  setupHandler() = std::move(handler);
  return previous;
}

PageDocument::PageDocument(QObject* parent) : QObject(parent), printer_(std::make_unique<QPrinter>()) {
  printer_->setFullPage(true);  // the pages hold their margins themselves
  applyToPrinter();
}

PageDocument::~PageDocument() { closePainter(); }

// ---- Paper ----

void PageDocument::setPaperSize(QPageSize::PageSizeId paper) {
  paper_ = paper;
  applyToPrinter();
}

void PageDocument::setOrientation(int orientation) {
  orientation_ = orientation == kLandscape ? kLandscape : kPortrait;
  applyToPrinter();
}

double PageDocument::PageWidth() const {
  const QSizeF size = QPageSize(paper_).size(QPageSize::Millimeter);
  return std::round((orientation_ == kLandscape ? size.height() : size.width()) * kTwipsPerMillimetre);
}

double PageDocument::PageHeight() const {
  const QSizeF size = QPageSize(paper_).size(QPageSize::Millimeter);
  return std::round((orientation_ == kLandscape ? size.width() : size.height()) * kTwipsPerMillimetre);
}

void PageDocument::setMargins(double left, double top, double right, double bottom) {
  marginLeft_ = std::max(left, 0.0);
  marginTop_ = std::max(top, 0.0);
  marginRight_ = std::max(right, 0.0);
  marginBottom_ = std::max(bottom, 0.0);
}

void PageDocument::applyToPrinter() {
  printer_->setPageSize(QPageSize(paper_));
  printer_->setPageOrientation(orientation_ == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The dialogs show the document's paper, orientation and margins and give
// back what the user confirmed; the pages keep their margins themselves, so
// the printer's own stay those of the whole paper.
bool PageDocument::PrinterDialog(int kind) {
  applyToPrinter();
  printer_->setPageMargins(QMarginsF(marginLeft_, marginTop_, marginRight_, marginBottom_) / kTwipsPerMillimetre,
                           QPageLayout::Millimeter);
  bool confirmed = false;
  if (const SetupHandler& handler = setupHandler()) {
    confirmed = handler(kind, *printer_);
  } else if (kind == kPageSetup) {
    QPageSetupDialog dialog(printer_.get(), QApplication::activeWindow());
    confirmed = dialog.exec() == QDialog::Accepted;
  } else {
    QPrintDialog dialog(printer_.get(), QApplication::activeWindow());
    confirmed = dialog.exec() == QDialog::Accepted;
  }
  if (!confirmed) return false;
  // The dialog may have chosen another paper or orientation.
  const QPageLayout layout = printer_->pageLayout();
  paper_ = layout.pageSize().id() == QPageSize::Custom ? paper_ : layout.pageSize().id();
  orientation_ = layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter) * kTwipsPerMillimetre;
  setMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
  printer_->setFullPage(true);
  return true;
}

bool PageDocument::PrintWithDialog() {
  if (PageCount() == 0) return false;
  applyToPrinter();
  printer_->setPrintRange(QPrinter::AllPages);
  bool confirmed = false;
  if (const SetupHandler& handler = setupHandler()) {
    confirmed = handler(kPrintRange, *printer_);
  } else {
    QPrintDialog dialog(printer_.get(), QApplication::activeWindow());
    dialog.setMinMax(1, PageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize);
    confirmed = dialog.exec() == QDialog::Accepted;
  }
  if (!confirmed) return false;
  switch (printer_->printRange()) {
    case QPrinter::PageRange: return PrintPages(printer_->fromPage(), printer_->toPage());
    case QPrinter::CurrentPage: return PrintCurrent();
    default: return PrintAll();
  }
}

// ---- Document ----

void PageDocument::dropPages() {
  closePainter();
  pages_.clear();
  pageLines_.clear();
  shownPage_ = 1;
}

void PageDocument::StartDoc() {
  dropPages();
  open_ = true;
  NewPage();
}

void PageDocument::NewPage() {
  if (!open_) StartDoc();
  closePainter();
  pages_.push_back(std::make_unique<QPicture>());
  pageLines_.emplace_back();
  painter_ = std::make_unique<QPainter>(pages_.back().get());
  painter_->setRenderHint(QPainter::Antialiasing);
  currentX_ = marginLeft_;
  currentY_ = marginTop_;
  lineOpen_ = false;
  emit pageStarted(PageCount());
}

void PageDocument::EndDoc() {
  if (!open_) return;
  closePainter();
  open_ = false;
  emit documentEnded();
  if (!preview_) {
    PrintAll();
    return;
  }
  refreshPreview();
}

void PageDocument::DiscardDoc() {
  dropPages();
  open_ = false;
  emit documentEnded();
  if (preview_) refreshPreview();
}

void PageDocument::closePainter() {
  if (painter_) painter_->end();
  painter_.reset();
}

QPainter* PageDocument::canvas() { return painter_ && painter_->isActive() ? painter_.get() : nullptr; }

const QPicture& PageDocument::page(int number) const {
  static const QPicture kEmpty;
  if (number < 1 || number > PageCount()) return kEmpty;
  return *pages_[static_cast<size_t>(number - 1)];
}

void PageDocument::setPreviewPage(int number) {
  if (number < 1 || number > PageCount() || number == shownPage_) return;
  shownPage_ = number;
  if (previewWidget_) {
    previewWidget_->setCurrentPage(number);
    showPageTop();
  }
  emit shownPageChanged(number);
}

// ---- Text ----

double PageDocument::lineHeight() const { return TextHeight(QStringLiteral("A")) * lineSpacing_ / 100.0; }

void PageDocument::PrintText(const QString& text) {
  DrawText(currentX_, currentY_, text);
  currentX_ += TextWidth(text);
}

void PageDocument::AppendText(const QString& text) {
  if (!open_) StartDoc();
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList parts = lines.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts.at(i);
    const bool ended = i + 1 < parts.size();
    if (!part.isEmpty() || ended) {
      if (!lineOpen_ && currentY_ + lineHeight() > PageHeight() - marginBottom_ && currentY_ > marginTop_) NewPage();
      if (!part.isEmpty()) {
        const double width = TextWidth(part);
        const double room = PageWidth() - marginLeft_ - marginRight_;
        double x = currentX_;
        if (!lineOpen_ && align_ == kAlignRight) x = marginLeft_ + room - width;
        if (!lineOpen_ && align_ == kAlignCenter) x = marginLeft_ + (room - width) / 2;
        DrawText(x, currentY_, part);
        currentX_ = x + width;
        QStringList& pageText = pageLines_.back();
        if (lineOpen_ && !pageText.isEmpty()) {
          pageText.last() += part;
        } else {
          pageText << part;
        }
        lineOpen_ = true;
      }
    }
    if (ended) {
      if (!lineOpen_) pageLines_.back() << QString();
      currentY_ += lineHeight();
      currentX_ = marginLeft_;
      lineOpen_ = false;
    }
  }
}

// ---- Properties known by number ----

double PageDocument::NumberedProperty(int number) const { return number == kPropertyPenWidth ? penWidth() : 0; }

void PageDocument::setNumberedProperty(int number, double value) {
  // 74 and 37 adjust the original control's own rendering; nothing here
  // depends on them.
  if (number == kPropertyPenWidth) setPenWidth(value);
}

// ---- View ----

QPrintPreviewWidget* PageDocument::previewWidget(QWidget* parent) {
  if (!previewWidget_) {
    previewWidget_ = new QPrintPreviewWidget(printer_.get(), parent);
    previewWidget_->setProperty(kPreviewDocument, QVariant::fromValue(static_cast<QObject*>(this)));
    connect(previewWidget_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintPages(printer, 1, PageCount()); });
    connect(previewWidget_, &QPrintPreviewWidget::previewChanged, this, [this] {
      if (refreshing_ || keepingPage_) return;
      const int shown = previewWidget_->currentPage();
      if (shown >= 1 && shown != shownPage_) {
        shownPage_ = shown;
        emit shownPageChanged(shown);
      }
    });
    if (auto* view = previewWidget_->findChild<QGraphicsView*>()) {
      view->installEventFilter(this);
      view->viewport()->installEventFilter(this);
    }
    setZoomMode(zoomMode_);
  }
  return previewWidget_;
}

// Shown or resized, the preview lays its pages out again and takes for the
// page shown the one that fills most of its view, the middle page of a
// document first shown in a view not yet of its size. The page shown stays
// the document's: once the view has its size, the preview goes back to it
// (read from its top when fitted to the width).
bool PageDocument::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show) keepShownPage();
  return QObject::eventFilter(watched, event);
}

void PageDocument::keepShownPage() {
  if (keepingPage_) return;
  keepingPage_ = true;
  QTimer::singleShot(0, this, [this] {
    keepingPage_ = false;
    if (!previewWidget_) return;
    refreshing_ = true;
    if (previewWidget_->currentPage() != shownPage_) previewWidget_->setCurrentPage(shownPage_);
    if (zoomMode_ == kZoomPercent || zoomMode_ == kZoomPageWidth) showPageTop();
    refreshing_ = false;
  });
}

// A new document is shown from the page it names (its first): while the
// preview lays the pages out again it still reports the page it showed
// before, which is not taken.
void PageDocument::refreshPreview() {
  if (!previewWidget_) return;
  const int shown = shownPage_;
  refreshing_ = true;
  previewWidget_->updatePreview();
  refreshing_ = false;
  shownPage_ = shown;
  previewWidget_->setCurrentPage(shown);
  showPageTop();
  emit shownPageChanged(shown);
}

// The preview centres the page it goes to; a page taller than the view is
// read from its top.
void PageDocument::showPageTop() {
  auto* view = previewWidget_ ? previewWidget_->findChild<QGraphicsView*>() : nullptr;
  if (!view || !view->scene()) return;
  QList<QGraphicsItem*> pages;
  for (QGraphicsItem* item : view->scene()->items())
    if (!item->parentItem()) pages << item;
  std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
    return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
  });
  const qsizetype index = previewWidget_->currentPage() - 1;
  if (index < 0 || index >= pages.size()) return;
  const QRectF page = pages.at(index)->sceneBoundingRect();
  constexpr int kMargin = 10;
  view->ensureVisible(QRectF(page.center().x(), page.top(), 1, 1), 0, kMargin);
}

int PageDocument::zoom() const {
  return previewWidget_ && zoomMode_ != kZoomPercent ? qRound(previewWidget_->zoomFactor() * 100) : zoom_;
}

void PageDocument::setZoom(int percent) {
  zoom_ = std::clamp(percent, 1, 250);
  if (zoomMode_ != kZoomPercent) setZoomMode(kZoomPercent);
  if (previewWidget_) previewWidget_->setZoomFactor(zoom_ / 100.0);
}

void PageDocument::setZoomMode(int mode) {
  zoomMode_ = std::clamp(mode, 0, 5);
  if (!previewWidget_) return;
  switch (zoomMode_) {
    case kZoomPercent:
      previewWidget_->setViewMode(QPrintPreviewWidget::SinglePageView);
      previewWidget_->setZoomFactor(zoom_ / 100.0);
      break;
    case kZoomThumbnail:
      previewWidget_->setViewMode(QPrintPreviewWidget::AllPagesView);
      break;
    case kZoomTwoPages:
      previewWidget_->setViewMode(QPrintPreviewWidget::FacingPagesView);
      previewWidget_->fitInView();
      break;
    case kZoomWholePage:
    case kZoomFit:
      previewWidget_->setViewMode(QPrintPreviewWidget::SinglePageView);
      previewWidget_->fitInView();
      break;
    case kZoomPageWidth:
      previewWidget_->setViewMode(QPrintPreviewWidget::SinglePageView);
      previewWidget_->fitToWidth();
      break;
  }
  // The preview keeps the middle of what it showed; a page that the chosen
  // mode makes taller than the view is read from its top.
  if (zoomMode_ == kZoomPercent || zoomMode_ == kZoomPageWidth) showPageTop();
}

PageDocument* PageDocument::ofPreview(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (qobject_cast<const QPrintPreviewWidget*>(w))
      return qobject_cast<PageDocument*>(w->property(kPreviewDocument).value<QObject*>());
    if (w->isWindow()) break;
  }
  return nullptr;
}

void PageDocument::CopyPageToClipboard() const {
  if (PageCount() == 0) return;
  constexpr double kScreenDpi = 96.0;
  QImage image(QSize(static_cast<int>(PageWidth() * kScreenDpi / kTwipsPerInch),
                     static_cast<int>(PageHeight() * kScreenDpi / kTwipsPerInch)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  playPage(painter, page(shownPage_));
  painter.end();
  QApplication::clipboard()->setImage(image);
}

// ---- Output ----

void PageDocument::paintPages(QPrinter* printer, int from, int to) {
  QPainter painter(printer);
  if (!painter.isActive()) return;
  // A page still being recorded is not shown before the document ends.
  if (open_) to = std::min(to, PageCount() - 1);
  for (int number = from; number <= to; ++number) {
    if (number > from) printer->newPage();
    playPage(painter, page(number));
  }
}

// A print into a file (the PDF printer, which stands in when no other
// printer is installed) writes the file chosen for this print: the one the
// printer set-up named, once, or else one asked for now. A name is never
// used for a second print without asking.
bool PageDocument::ChoosePrintFile() {
  if (printer_->outputFormat() != QPrinter::PdfFormat || !printer_->outputFileName().isEmpty()) return true;
  FileDialogRequest request;
  request.save = true;
  request.title = QStringLiteral("PDF ファイルに出力");
  request.folder = ListStartFolder();
  request.filter = QStringLiteral("ポータブルドキュメント (*.pdf)");
  request.defaultSuffix = QStringLiteral("pdf");
  bool readOnly = false;
  const QString path = AskFile(QApplication::activeWindow(), request, readOnly);
  if (path.isEmpty() || !ConfirmOverwrite(request.title, path)) return false;
  printer_->setOutputFileName(path);
  return true;
}

bool PageDocument::PrintPages(int from, int to) {
  from = std::max(from, 1);
  to = std::min(to, PageCount());
  if (from > to) return false;
  printCancelled_ = false;
  applyToPrinter();
  printer_->setFullPage(true);
  if (!ChoosePrintFile()) return false;
  const QString file = printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
  // The file is this print's only.
  const auto forgetFile = qScopeGuard([this, &file] {
    if (!file.isEmpty()) printer_->setOutputFileName(QString());
  });
  QProgressDialog progress(QStringLiteral("印刷中..."), QStringLiteral("ｷｬﾝｾﾙ"), 0, to - from + 1,
                           QApplication::activeWindow());
  progress.setWindowTitle(QStringLiteral("印刷中..."));
  progress.setMinimumDuration(0);
  connect(&progress, &QProgressDialog::canceled, this, [this] { printCancelled_ = true; });
  const auto cannotPrint = [&] {
    progress.close();
    const QString target = file.isEmpty() ? printer_->printerName() : QDir::toNativeSeparators(file);
    ShowMessage(QString(), QStringLiteral("%1 に印刷できませんでした。").arg(target), MsgIcon::Critical);
    return false;
  };
  // A PDF file is made in memory with the printer's page and saved whole at
  // the end, so that a print that fails on the way (a full disk) leaves an
  // old file of the name as it was.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  std::unique_ptr<QPdfWriter> pdfWriter;
  if (!file.isEmpty()) {
    pdfWriter = std::make_unique<QPdfWriter>(&pdf);
    pdfWriter->setPageLayout(printer_->pageLayout());
    pdfWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    pdfWriter->setResolution(printer_->resolution());
    pdfWriter->setTitle(printer_->docName());
    pdfWriter->setCreator(printer_->creator());
  }
  QPagedPaintDevice* device = pdfWriter ? static_cast<QPagedPaintDevice*>(pdfWriter.get()) : printer_.get();
  QPainter painter(device);
  if (!painter.isActive()) return cannotPrint();
  for (int number = from; number <= to; ++number) {
    progress.setLabelText(QStringLiteral("%1 ﾍﾟｰｼﾞ目を印刷中").arg(number));
    progress.setValue(number - from);
    emit printingPage(number);
    QCoreApplication::processEvents();
    if (printCancelled_) {
      if (!pdfWriter) printer_->abort();
      return false;
    }
    if (number > from) device->newPage();
    playPage(painter, page(number));
  }
  progress.setValue(to - from + 1);
  if (!painter.end()) return false;
  if (!pdfWriter) return true;
  pdfWriter.reset();
  QByteArray bytes = pdf.data();
  MendPdfTextLayer(bytes);
  return SaveWholeFile(file, bytes) || cannotPrint();
}

bool PageDocument::WritePdf(const QString& path) const {
  if (PageCount() == 0) return false;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(paper_));
    writer.setPageOrientation(orientation_ == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    for (int number = 1; number <= PageCount(); ++number) {
      if (number > 1) writer.newPage();
      playPage(painter, page(number));
    }
    if (!painter.end()) return false;
  }
  QByteArray pdf = buffer.data();
  MendPdfTextLayer(pdf);
  return SaveWholeFile(path, pdf);
}

QString PageDocument::ListingHtml() const {
  QString html = QStringLiteral(
                     "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title></head>\n"
                     "<body><pre style=\"font-family: '%1'; font-size: %2pt\">")
                     .arg(mappedFontFamily(fontName()))
                     .arg(fontSize());
  for (size_t p = 0; p < pageLines_.size(); ++p) {
    if (p > 0) html += QStringLiteral("</pre>\n<pre style=\"page-break-before: always\">");
    for (const QString& line : pageLines_[p]) html += line.toHtmlEscaped() + QLatin1Char('\n');
  }
  html += QStringLiteral("</pre></body></html>\n");
  return html;
}

// RTF of our own: one font entry with the Japanese character set, the text
// in code page 932 with every byte above 7F as \'hh (both bytes of a
// double-byte character, whose second byte may be a brace or a backslash),
// twips for the paper and the margins, \par per line and \page per page break.
QByteArray PageDocument::ListingRtf() const {
  auto hex = [](unsigned char byte) { return QByteArray("\\'") + QByteArray::number(byte, 16).rightJustified(2, '0'); };
  auto rtfText = [&hex](const QString& text) {
    QByteArray out;
    const QByteArray bytes = toAnsi(text);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes.at(i));
      const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
      if (lead && i + 1 < bytes.size()) {
        out += hex(byte) + hex(static_cast<unsigned char>(bytes.at(++i)));
      } else if (byte >= 0x80) {
        out += hex(byte);
      } else if (byte == '\\' || byte == '{' || byte == '}') {
        out += '\\';
        out += static_cast<char>(byte);
      } else {
        out += static_cast<char>(byte);
      }
    }
    return out;
  };
  auto twips = [](double value) { return QByteArray::number(static_cast<qlonglong>(std::lround(value))); };
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset128 " + rtfText(fontName()) +
                   ";}}\n";
  rtf += "\\paperw" + twips(PageWidth()) + "\\paperh" + twips(PageHeight()) + "\\margl" + twips(marginLeft_) +
         "\\margr" + twips(marginRight_) + "\\margt" + twips(marginTop_) + "\\margb" + twips(marginBottom_);
  if (orientation_ == kLandscape) rtf += "\\landscape";
  rtf += "\n\\pard\\plain\\f0\\fs" + QByteArray::number(static_cast<qlonglong>(std::lround(fontSize() * 2))) + "\n";
  for (size_t p = 0; p < pageLines_.size(); ++p) {
    if (p > 0) rtf += "\\page\n";
    for (const QString& line : pageLines_[p]) rtf += rtfText(line) + "\\par\n";
  }
  rtf += "}\n";
  return rtf;
}

bool PageDocument::WriteHtml(const QString& path) const { return SaveWholeFile(path, ListingHtml().toUtf8()); }

bool PageDocument::WriteRtf(const QString& path) const { return SaveWholeFile(path, ListingRtf()); }

}  // namespace qxgui
