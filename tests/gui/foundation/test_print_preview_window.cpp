// The print preview window: a document's pages with the commands of a
// preview, each run as the user runs it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "foundation/file_dialog.h"
#include "foundation/page_document.h"
#include "foundation/print_preview_window.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// Three pages, "ページ1" to "ページ3".
std::shared_ptr<PageDocument> threePages() { return qxtest::NumberedPages(3); }

// The tool bar must hold a label, and the first one found is taken as the page label; trimming
// removes blanks put around its text for spacing.
QString pageLabel(const PrintPreviewWindow& window) {
  return window.toolBar()->findChild<QLabel*>()->text().trimmed();
}

// Text read from a PDF can have blanks and line breaks between the pieces drawn, so page texts are
// compared with every blank removed.
QString withoutBlanks(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

}  // namespace

// Tests of PrintPreviewWindow, each on a new window with a new document of three pages. Commands
// are fetched by their key and triggered like a click in the tool bar; the results are read from
// the label, the preview widget or the PDF written. File and setup dialogs are answered by
// handlers that hold for the whole process, so each test puts the previous one back.
class TestPrintPreviewWindow : public QObject {
  Q_OBJECT

 private slots:
  void commandsInTheirOrder() {
    PrintPreviewWindow window(threePages(), nullptr);
    QStringList captions;
    for (QAction* action : window.toolBar()->actions())
      if (!action->isSeparator() && !action->text().isEmpty()) captions << action->text();
    // The comparison is by order as well as by content; separators and entries without a caption
    // were left out above.
    QCOMPARE(captions, (QStringList{QStringLiteral("印刷"), QStringLiteral("PDF"), QStringLiteral("拡大"),
                                    QStringLiteral("縮小"), QStringLiteral("ページ全体"), QStringLiteral("前のページ"),
                                    QStringLiteral("次のページ"), QStringLiteral("閉じる")}));
  }

  void pagingAndZoom() {
    PrintPreviewWindow window(threePages(), nullptr);
    QVERIFY(qxtest::showActive(&window));
    QCOMPARE(pageLabel(window), QStringLiteral("ページ：1／3"));
    // At either end of the document the command that would lead past it is disabled.
    QVERIFY(!window.command(QStringLiteral("previousPage"))->isEnabled());
    window.command(QStringLiteral("nextPage"))->trigger();
    window.command(QStringLiteral("nextPage"))->trigger();
    QCOMPARE(pageLabel(window), QStringLiteral("ページ：3／3"));
    QVERIFY(!window.command(QStringLiteral("nextPage"))->isEnabled());
    window.command(QStringLiteral("previousPage"))->trigger();
    QCOMPARE(window.document().PreviewPage(), 2);
    auto* preview = window.findChild<QPrintPreviewWidget*>();
    // The factor the window opens with; the last check finds the same one after "wholePage", so
    // the window starts with the whole page shown.
    const double whole = preview->zoomFactor();
    window.command(QStringLiteral("zoomIn"))->trigger();
    QVERIFY(preview->zoomFactor() > whole);
    // Twice, because the first step only takes back the zooming in and the second goes below the
    // starting factor.
    window.command(QStringLiteral("zoomOut"))->trigger();
    window.command(QStringLiteral("zoomOut"))->trigger();
    QVERIFY(preview->zoomFactor() < whole);
    window.command(QStringLiteral("wholePage"))->trigger();
    QCOMPARE(preview->zoomFactor(), whole);
  }

  // "PDF": a name without extension gets ".pdf"; a name of another kind is
  // refused and nothing is written.
  void pdfOfTheDocument() {
    QTemporaryDir dir;
    qxtest::MessageRecorder boxes;
    PrintPreviewWindow window(threePages(), nullptr);
    window.setWindowTitle(QStringLiteral("プレビュー"));
    QString answer = dir.filePath(QStringLiteral("pages"));
    FileDialogRequest asked;
    // The handler holds answer and asked by reference, so a new value in answer is enough to give
    // the second save another name.
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      asked = request;
      return answer;
    });
    window.command(QStringLiteral("pdf"))->trigger();
    QVERIFY(asked.save);
    QCOMPARE(asked.filter, QStringLiteral("ポータブルドキュメント (*.pdf)"));
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    QCOMPARE(qxtest::pdfPageCount(pdf), 3);
    QVERIFY2(withoutBlanks(qxtest::pdfText(pdf)).contains(QStringLiteral("ページ1ページ2ページ3")),
             qPrintable(qxtest::pdfText(pdf)));
    QVERIFY(boxes.shown.empty());

    answer = dir.filePath(QStringLiteral("pages.txt"));
    QVERIFY(!window.SavePdf());
    // One message and no more is expected; the save returns false and no file is left behind.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("正しいファイル名を設定してください。")});
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Critical);
    QVERIFY(!QFile::exists(answer));
    SetFileDialogHandler(previous);
  }

  // "印刷": the print dialog names pages 2 to 3; they reach the printer.
  void printTheNamedPages() {
    QTemporaryDir dir;
    PrintPreviewWindow window(threePages(), nullptr);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    int askedKind = -1;
    const auto previous = PageDocument::setSetupHandler([&](int kind, QPrinter& printer) {
      askedKind = kind;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printed);
      // The handler plays the user's part in the dialog: it chooses a file as the output and names
      // the pages, which the window then has to read from the printer.
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(2, 3);
      return true;
    });
    window.command(QStringLiteral("print"))->trigger();
    // Put back before the checks, since a failing QCOMPARE leaves the slot at once and would skip
    // it.
    PageDocument::setSetupHandler(previous);
    QCOMPARE(askedKind, PageDocument::kPrintRange);
    QCOMPARE(qxtest::pdfPageCount(printed), 2);
    // The page count alone would also fit pages 1 to 2; the text shows that printing started at
    // page 2.
    QVERIFY(withoutBlanks(qxtest::pdfText(printed)).startsWith(QStringLiteral("ページ2")));
  }

  void escapeCloses() {
    // On the heap, because the window deletes itself when closed; the QPointer turns null at that
    // moment.
    QPointer<PrintPreviewWindow> window = new PrintPreviewWindow(threePages(), nullptr);
    QVERIFY(qxtest::showActive(window));
    // The key goes to the preview inside and not to the window, as it does when the user has
    // clicked on a page. The deletion may come only with later events, so the check waits for it.
    QTest::keyClick(window->findChild<QPrintPreviewWidget*>(), Qt::Key_Escape);
    QTRY_VERIFY(!window);
  }
};

QTEST_MAIN(TestPrintPreviewWindow)
#include "test_print_preview_window.moc"
