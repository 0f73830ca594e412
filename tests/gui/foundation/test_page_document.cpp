// The page document: paper in twips, font measures of the mapped faces,
// appended listing lines, PDF, printing, the HTML and RTF of a listing, the
// preview.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "foundation/draw_style.h"
#include "foundation/page_document.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// Reads the body of an RTF document back: \'hh bytes in code page 932,
// \par a line end, \page a page break (a form feed); every other control
// word and the font table are skipped.
QStringList decodeRtfPages(const QByteArray& rtf) {
  // The header ends with the line that holds the first "\fs"; reading starts behind the next
  // newline, so font names and paper words do not reach the text.
  const qsizetype body = rtf.indexOf("\\fs");
  QByteArray text;
  for (qsizetype i = rtf.indexOf('\n', body) + 1; i < rtf.size(); ++i) {
    const char c = rtf.at(i);
    if (c == '\\') {
      const char next = rtf.at(i + 1);
      if (next == '\'') {
        // The two hex digits become one byte, and i += 3 together with the loop's ++i steps over
        // all four characters. Full-width あ comes as \'82\'a0 and is still two separate bytes
        // here.
        text += static_cast<char>(rtf.mid(i + 2, 2).toInt(nullptr, 16));
        i += 3;
        continue;
      }
      // Tested before the control words: an escaped backslash or brace is text of the listing,
      // while a bare brace only opens or closes a group and is dropped further down.
      if (next == '\\' || next == '{' || next == '}') {
        text += next;
        ++i;
        continue;
      }
      // The word runs to the first character that is not a letter. The cast to unsigned char is
      // needed because isalpha is undefined for negative values, which bytes from 0x80 up would
      // give where char is signed.
      qsizetype end = i + 1;
      while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(end)))) ++end;
      const QByteArray word = rtf.mid(i + 1, end - i - 1);
      if (word == "par") text += '\n';
      if (word == "page") text += '\f';
      // Back to the last letter of the word, as the loop's own ++i then moves to the character
      // behind it.
      i = end - 1;
      continue;
    }
    // Newlines in the RTF source only break up the file; a line end of the listing comes from \par
    // alone.
    if (c == '\n' || c == '{' || c == '}') continue;
    text += c;
  }
  // Decoded in one go at the end, because a double-byte character is spread over two escapes and
  // half of it cannot be decoded. A form feed byte cannot be the second half of a character in
  // this code page, so splitting afterwards is exact: one page break gives two pages.
  QStringDecoder decode("windows-31j");
  return QString(decode(text)).split(QLatin1Char('\f'));
}

// A listing of two pages: the lines appended, a page break between.
void buildTwoPageListing(PageDocument& document) {
  document.StartDoc();
  document.setFontName(QStringLiteral("ＭＳ 明朝"));
  document.setFontSize(10);
  document.AppendText(QStringLiteral("ﾗｲﾝ  L1  あ\r\n"));
  document.AppendText(QStringLiteral("{x}\\y\r\n"));
  document.NewPage();
  document.AppendText(QStringLiteral("ﾗｲﾝ  L2\r\n"));
  document.EndDoc();
}

// A preview of the given size in a shown window, with the pages "1" and "2";
// null when the window could not be shown.
QPrintPreviewWidget* ShowTwoPagePreview(PageDocument& document, QWidget& window, QSize size) {
  QPrintPreviewWidget* preview = document.previewWidget(&window);
  window.resize(size);
  preview->resize(size);
  // The window is shown before the document is filled, so StartDoc to EndDoc run with the preview
  // on the screen. On failure the document is still empty, and the callers stop at their QVERIFY
  // of the result.
  if (!qxtest::showActive(&window)) return nullptr;
  document.StartDoc();
  document.AppendText(QStringLiteral("1\r\n"));
  document.NewPage();
  document.AppendText(QStringLiteral("2\r\n"));
  document.EndDoc();
  return preview;
}

}  // namespace

// Tests of PageDocument, each on documents of its own, so the slots can run in any order. They
// follow a document from StartDoc over text and drawing to EndDoc and then look at the results:
// page lines, files, clipboard or preview. Printing is sent into PDF files in a temporary
// directory, whose pages can be counted and read. The setup handler belongs to the class rather
// than to a document, so the test that replaces it puts the old one back.
class TestPageDocument : public QObject {
  Q_OBJECT

 private slots:
  void paperInTwips() {
    PageDocument document;
    // These are A4 in twips, 1440 to the inch: 210 mm / 25.4 x 1440 = 11905.5 and 297 mm / 25.4 x
    // 1440 = 16837.8, both rounded to whole twips.
    QCOMPARE(document.PageWidth(), 11906.0);
    QCOMPARE(document.PageHeight(), 16838.0);
    document.setOrientation(PageDocument::kLandscape);
    QCOMPARE(document.PageWidth(), 16838.0);
    QCOMPARE(document.PageHeight(), 11906.0);
    // The printer has to turn along with the document's own measures, otherwise landscape pages
    // would be printed on upright paper.
    QCOMPARE(document.printer().pageLayout().orientation(), QPageLayout::Landscape);
  }

  // Fixed-column listings line up: in the mapped mincho face a half-width
  // character is exactly half a full-width one.
  void measuresOfTheMappedFixedPitchFace() {
    PageDocument document;
    document.setFontName(QStringLiteral("ＭＳ 明朝"));
    document.setFontSize(10);
    QCOMPARE(document.canvasFont().family(), QStringLiteral("Noto Sans Mono CJK JP"));
    // A point is 20 twips, so at 10 points a full-width character is 200 twips wide and a
    // half-width one 100.
    QCOMPARE(document.TextWidth(QStringLiteral("A")), 100.0);
    QCOMPARE(document.TextWidth(QStringLiteral("ｱ")), 100.0);
    QCOMPARE(document.TextWidth(QStringLiteral("あ")), 200.0);
    // A whole line of 136 columns must be exactly 136 x 100; a small rounding error per character
    // would add up here and shift the right-hand columns.
    QCOMPARE(document.TextWidth(QString(136, QLatin1Char('A'))), 13600.0);
    // A fractional size must not be rounded: at 7.5 points a half-width character is 75 twips, two
    // are 150. Taken as 8 points they would be 160.
    document.setFontSize(7.5);
    QCOMPARE(document.TextWidth(QStringLiteral("ｱｲ")), 150.0);
    QVERIFY(document.TextHeight(QStringLiteral("A")) > 150.0);
  }

  void fontAndColourMapping() {
    // The colour numbers hold blue in the high byte, then green, then red: 16776960 is 0xFFFF00,
    // blue and green, so cyan, and 255 is pure red. Read in the usual RGB order, the first would
    // be yellow.
    QCOMPARE(bgrColor(16776960), QColor(Qt::cyan));
    QCOMPARE(bgrColor(255), QColor(Qt::red));
    QCOMPARE(bgrNumber(QColor(Qt::blue)), 16711680);
    // Both fixed-pitch names go to the one mono face, with or without the blank after ＭＳ. The two
    // names with Ｐ keep sans and serif apart, and Arial, which has no face of its own here, ends
    // at the proportional sans.
    QCOMPARE(mappedFontFamily(QStringLiteral("ＭＳ ゴシック")), QStringLiteral("Noto Sans Mono CJK JP"));
    QCOMPARE(mappedFontFamily(QStringLiteral("ＭＳ明朝")), QStringLiteral("Noto Sans Mono CJK JP"));
    QCOMPARE(mappedFontFamily(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(mappedFontFamily(QStringLiteral("ＭＳ Ｐ明朝")), QStringLiteral("Noto Serif CJK JP"));
    QCOMPARE(mappedFontFamily(QStringLiteral("Arial")), QStringLiteral("Noto Sans CJK JP"));
    PageDocument document;
    // The angle is kept as a whole number, rounded and not cut off: 449.6 becomes 450.
    document.setTextAngle(449.6);
    QCOMPARE(document.textAngle(), 450);
    document.setPenWidth(15);
    // Property number 120 reads the same value that setPenWidth has just set by name.
    QCOMPARE(document.NumberedProperty(120), 15.0);
    document.setNumberedProperty(74, 1);  // known by number only: no effect
    QCOMPARE(document.penWidth(), 15.0);
  }

  void appendedLinesRunOnOverPageBreaks() {
    PageDocument document;
    QSignalSpy pages(&document, &PageDocument::pageStarted);
    // The third value is the right margin, as the aligned lines below show; it differs from the
    // others so that a mix-up of left and right would be noticed.
    document.setMargins(1134, 1134, 567, 1134);
    document.StartDoc();
    document.setFontName(QStringLiteral("ＭＳ 明朝"));
    document.setFontSize(10);
    document.setLineSpacing(150);
    const double line = document.TextHeight(QStringLiteral("A")) * 1.5;
    const int perPage = static_cast<int>((document.PageHeight() - 1134 - 1134) / line);
    for (int i = 1; i <= perPage + 2; ++i) document.AppendText(QStringLiteral("line %1\r\n").arg(i));
    document.EndDoc();
    QCOMPARE(document.PageCount(), 2);
    // The first page is announced too, so the signal comes once for each page and not just once
    // for each break.
    QCOMPARE(pages.count(), 2);
    QCOMPARE(document.pageLines()[0].size(), perPage);
    QCOMPARE(document.pageLines()[1].first(), QStringLiteral("line %1").arg(perPage + 1));
    // A text without a line end is continued by the next.
    document.StartDoc();
    document.AppendText(QStringLiteral("ab"));
    document.AppendText(QStringLiteral("cd\r\n\r\n"));
    // StartDoc has dropped the pages of the run before. The first line end closes "abcd", the
    // second one makes an empty line of its own, and the position is back at the left margin.
    QCOMPARE(document.pageLines()[0], (QStringList{QStringLiteral("abcd"), QString()}));
    QCOMPARE(document.CurrentX(), 1134.0);
    // Aligned lines end at the right margin or sit in the middle.
    document.setTextAlign(PageDocument::kAlignRight);
    document.AppendText(QStringLiteral("ab"));
    QCOMPARE(document.CurrentX(), document.PageWidth() - 567);
    // The line end closes the right-aligned line; without it the next text would continue that
    // line instead of starting a centred one.
    document.AppendText(QStringLiteral("\r\n"));
    document.setTextAlign(PageDocument::kAlignCenter);
    document.AppendText(QStringLiteral("ab"));
    const double room = document.PageWidth() - 1134 - 567;
    // CurrentX is the end of the text, not its start: a centred text of width w starts at 1134 +
    // (room - w) / 2, and adding w gives (room + w) / 2. The room on this paper is 11906 - 1134 -
    // 567 = 10205 twips.
    QCOMPARE(document.CurrentX(), 1134 + (room + document.TextWidth(QStringLiteral("ab"))) / 2);
  }

  void threePagesMakeAThreePagePdf() {
    QTemporaryDir dir;
    PageDocument document;
    document.StartDoc();
    for (int page = 1; page <= 3; ++page) {
      // StartDoc already opens page 1; a NewPage in the first round would make four pages.
      if (page > 1) document.NewPage();
      document.setCurrentX(1440);
      document.setCurrentY(1440);
      document.PrintText(QStringLiteral("ページ %1").arg(page));
      document.setFillStyle(0);
      document.setBrushColor(16776960);
      document.DrawRectangle(1440, 3000, 5000, 5000);
      document.DrawCircle(6000, 6000, 500);
      document.Polyline(QStringLiteral(" 0 0 100 -50 200 0"));
    }
    document.EndDoc();
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    QVERIFY(document.WritePdf(pdf));
    QCOMPARE(qxtest::pdfPageCount(pdf), 3);

    // Pages 2 to 3 to the printer (the PDF printer counts as one).
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    // The output format and file name must be set before PrintPages, so that the pages go into a
    // file and not to a real printer.
    document.printer().setOutputFormat(QPrinter::PdfFormat);
    document.printer().setOutputFileName(printed);
    QSignalSpy printing(&document, &PageDocument::printingPage);
    // Page numbers count from 1 and both ends belong to the range: 2 to 3 is two pages, each
    // announced once by printingPage.
    QVERIFY(document.PrintPages(2, 3));
    QCOMPARE(printing.count(), 2);
    QCOMPARE(qxtest::pdfPageCount(printed), 2);
  }

  // Every character a page draws from a text is in the text layer of the
  // PDF, saved and printed into a file, in each face the pages use: digits
  // beside letters, the straight quotes and the other ASCII marks, and the
  // half-width kana.
  void pdfTextLayerHoldsEveryCharacterDrawn() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext (poppler-utils) is not installed");
    // The first line holds the straight quotes between letters and digits, the second the other
    // ASCII marks except the backslash, the third half-width kana with their voicing marks.
    const QString lines[] = {QStringLiteral("A'B\"C 'Q' \"W\" 12'30\" A0B x1 Ver.4.20"),
                             QStringLiteral("!#$%&()*+,-./:;<=>?@[]^_`{|}~"),
                             QStringLiteral("ﾃﾞｰﾀ 'ｶﾅ' \"ﾊﾟﾗﾒｰﾀ\" ｱｲｳｴｵ｡｢｣､･ｰﾞﾟ 1.5")};
    QString drawn;
    for (const QString& line : lines) drawn += line + QLatin1Char(' ');
    // The lines are joined by single blanks, as the comparison is about the characters and not
    // about where lines break. The text read from the PDF has to come with its blanks in the same
    // form.
    drawn = drawn.simplified();
    for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "Arial"}) {
      QTemporaryDir dir;
      PageDocument document;
      document.setFontName(QString::fromUtf8(face));
      document.StartDoc();
      for (const QString& line : lines) document.AppendText(line + QStringLiteral("\r\n"));
      document.EndDoc();
      const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
      QVERIFY(document.WritePdf(saved));
      const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
      document.printer().setOutputFormat(QPrinter::PdfFormat);
      document.printer().setOutputFileName(printed);
      QVERIFY(document.PrintAll());
      // Saving and printing are two ways into a PDF, so both files are read. QVERIFY2 rather than
      // QCOMPARE lets a failure name the face along with the text found.
      for (const QString& pdf : {saved, printed})
        QVERIFY2(qxtest::pdfReadText(pdf) == drawn, qPrintable(QString::fromUtf8(face) + QStringLiteral(": ") +
                                                              qxtest::pdfReadText(pdf)));
    }
  }

  void printingCanBeCancelled() {
    QTemporaryDir dir;
    PageDocument document;
    document.StartDoc();
    document.NewPage();
    document.NewPage();
    document.EndDoc();
    document.printer().setOutputFormat(QPrinter::PdfFormat);
    document.printer().setOutputFileName(dir.filePath(QStringLiteral("cancelled.pdf")));
    // The lambda runs inside PrintAll, since sender and receiver live in the same thread; the
    // cancel therefore arrives while page 2 of 3 is under way, and PrintAll reports it by
    // returning false.
    QObject::connect(&document, &PageDocument::printingPage, &document, [&document](int page) {
      if (page == 2) document.cancelPrinting();
    });
    QVERIFY(!document.PrintAll());
  }

  void previewOffPrintsWhenTheDocumentEnds() {
    QTemporaryDir dir;
    PageDocument document;
    const QString printed = dir.filePath(QStringLiteral("straight.pdf"));
    document.printer().setOutputFormat(QPrinter::PdfFormat);
    document.printer().setOutputFileName(printed);
    document.setPreview(false);
    document.StartDoc();
    document.AppendText(QStringLiteral("a\r\n"));
    document.NewPage();
    // With the preview off, EndDoc itself does the printing, so the printer must be set up before
    // this call. The second page has no text but still counts.
    document.EndDoc();
    QCOMPARE(qxtest::pdfPageCount(printed), 2);
  }

  void listingAsRtfDecodesBackToItsLines() {
    PageDocument document;
    buildTwoPageListing(document);
    const QByteArray rtf = document.ListingRtf();
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg932"));
    QVERIFY(rtf.contains("\\fcharset128"));
    QVERIFY(rtf.contains("\\paperw11906\\paperh16838"));
    // RTF gives font sizes in half points: 10 points is 20. The paper size above is in twips, the
    // same numbers the document uses.
    QVERIFY(rtf.contains("\\fs20"));
    // The break stands between the pages and not after each one, so two pages have one.
    QCOMPARE(rtf.count("\\page"), 1);
    for (const char c : rtf) QVERIFY(static_cast<unsigned char>(c) < 0x80);  // every other byte as \'hh
    const QStringList pages = decodeRtfPages(rtf);
    QCOMPARE(pages.size(), 2);
    // Each \r\n comes back as a single line end, the last line of a page included, and both pairs
    // of blanks are kept.
    QCOMPARE(pages[0], QStringLiteral("ﾗｲﾝ  L1  あ\n{x}\\y\n"));
    QCOMPARE(pages[1], QStringLiteral("ﾗｲﾝ  L2\n"));
  }

  void listingAsHtmlReadsBackAsItsText() {
    PageDocument document;
    buildTwoPageListing(document);
    QTextDocument html;
    html.setHtml(document.ListingHtml());
    // Read back through a real HTML reader, so markup and entities are resolved and only the
    // visible text counts. The checks use contains, which leaves open how the page break is
    // expressed.
    const QString text = html.toPlainText();
    QVERIFY(text.contains(QStringLiteral("ﾗｲﾝ  L1  あ")));
    QVERIFY(text.contains(QStringLiteral("{x}\\y")));
    QVERIFY(text.contains(QStringLiteral("ﾗｲﾝ  L2")));
    QTemporaryDir dir;
    QVERIFY(document.WriteHtml(dir.filePath(QStringLiteral("list.htm"))));
    QVERIFY(document.WriteRtf(dir.filePath(QStringLiteral("list.rtf"))));
    // A folder that does not exist is reported by the return value; it is not created.
    QVERIFY(!document.WriteRtf(dir.filePath(QStringLiteral("missing/list.rtf"))));
  }

  void setupDialogsAreAnsweredLikeBoxes() {
    PageDocument document;
    auto previous = PageDocument::setSetupHandler([](int kind, QPrinter& printer) {
      // Returning false is the answer of a cancelled box, after which the document stays as it
      // was. Returning true takes over what the handler changed in the printer, here the
      // orientation and with it the page width.
      if (kind != PageDocument::kPageSetup) return false;
      printer.setPageOrientation(QPageLayout::Landscape);
      return true;
    });
    QVERIFY(!document.PrinterDialog(PageDocument::kPrinterSetup));
    QCOMPARE(document.orientation(), PageDocument::kPortrait);
    QVERIFY(document.PrinterDialog(PageDocument::kPageSetup));
    QCOMPARE(document.orientation(), PageDocument::kLandscape);
    QCOMPARE(document.PageWidth(), 16838.0);
    // Left in place, this handler would go on answering the setup dialogs of later tests.
    PageDocument::setSetupHandler(previous);
  }

  // A display mode chosen on a later page shows that page from its top, not
  // from the middle it keeps after the whole page was shown.
  void chosenModeShowsThePageTop() {
    for (const int mode : {int(PageDocument::kZoomPercent), int(PageDocument::kZoomPageWidth)}) {
      PageDocument document;
      QWidget window;
      QPrintPreviewWidget* preview = ShowTwoPagePreview(document, window, QSize(500, 300));
      QVERIFY(preview);
      // The order makes the case: whole page first, then page 2, then the mode under test, so the
      // view starts from the position that the whole-page display left behind.
      document.setZoomMode(PageDocument::kZoomWholePage);
      document.setPreviewPage(2);
      document.setZoomMode(mode);
      QApplication::processEvents();
      auto* view = preview->findChild<QGraphicsView*>();
      QVERIFY(view && view->scene());
      // Page 2 is the top-level item whose top lies furthest down the scene. The start value lies
      // far above everything, so the first item found replaces it; child items are passed over as
      // parts of a page.
      QRectF second(0, -1e30, 0, 0);
      for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem() && item->sceneBoundingRect().top() > second.top()) second = item->sceneBoundingRect();
      const double secondTop = second.top();
      const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
      // Without this the test would prove nothing: a page that fits into the view shows its top in
      // any case.
      QVERIFY2(shown.height() < second.height(), "the page is taller than the view");
      // The page must start inside the upper quarter of the view. If the view shows 400 units, the
      // page top may lie 0 to just under 100 below its upper edge, which leaves room for the gap
      // around the page.
      QVERIFY2(shown.top() <= secondTop && secondTop < shown.top() + shown.height() / 4, qPrintable(QString::number(mode)));
    }
  }

  void previewShowsThePagesAndCopiesOne() {
    PageDocument document;
    QWidget window;
    QPrintPreviewWidget* preview = ShowTwoPagePreview(document, window, QSize(600, 800));
    QVERIFY(preview);
    QCOMPARE(preview->pageCount(), 2);
    // Connected after the pages were built, so that only the change to page 2 is counted.
    QSignalSpy shown(&document, &PageDocument::shownPageChanged);
    document.setPreviewPage(2);
    QCOMPARE(document.PreviewPage(), 2);
    QCOMPARE(shown.count(), 1);
    document.setZoomMode(PageDocument::kZoomTwoPages);
    QCOMPARE(preview->viewMode(), QPrintPreviewWidget::FacingPagesView);
    document.setZoom(150);
    // Setting a percentage leaves the two-page mode by itself. Below, 150 percent is a zoom factor
    // of 1.5, rounded to take up small floating-point errors.
    QCOMPARE(document.zoomMode(), int(PageDocument::kZoomPercent));
    QCOMPARE(qRound(preview->zoomFactor() * 100), 150);
    document.CopyPageToClipboard();
    const QImage copied = QApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // The image may have any resolution, so only its shape is compared: 16838 / 11906 = 1.414. Its
    // sides are whole pixels, hence the tolerance.
    QVERIFY(std::abs(double(copied.height()) / copied.width() - 16838.0 / 11906.0) < 0.01);
  }

  // Fitted to the width, a page is taller than the view: it is read from its
  // top, when the mode is chosen and after the window is laid out anew.
  void pageWidthShowsThePageTop() {
    PageDocument document;
    QWidget window;
    QPrintPreviewWidget* preview = document.previewWidget(&window);
    window.resize(500, 300);
    preview->resize(500, 300);
    QVERIFY(qxtest::showActive(&window));
    document.StartDoc();
    document.AppendText(QStringLiteral("1\r\n"));
    document.EndDoc();
    auto* view = preview->findChild<QGraphicsView*>();
    QVERIFY(view);
    // Pending events are handled first, because the layout may still move the scroll bar. Up to 20
    // units from the start count as the top, which allows for a margin above the page.
    const auto atTop = [&] {
      QApplication::processEvents();
      return view->verticalScrollBar()->value() - view->verticalScrollBar()->minimum() <= 20;
    };
    document.setZoomMode(PageDocument::kZoomPageWidth);
    // The scroll bar must have somewhere to go, or atTop would hold without the page being
    // scrolled at all.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    QVERIFY(atTop());
    // A new width changes the fitted scale and so the height of the page; the view has to return
    // to the top and not keep its old offset.
    preview->resize(700, 300);
    QVERIFY(atTop());
  }
};

QTEST_MAIN(TestPageDocument)
#include "test_page_document.moc"
