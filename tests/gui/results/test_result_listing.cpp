// The result window's listings, as the user gets them: the pages of the
// preview and their text, the plain-text copy, the fast display's page file
// and page, paging and zoom, the files saved and the pages printed. Each
// listing is written into the library's listing unit and shown with
// "結果一覧表詳細表示...", which shows the listing as it stands.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QtEndian>

#include <cmath>

#include <sys/stat.h>

#include "foundation/byte_text.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/page_document.h"
#include "result_session.h"
#include "results/frm_print_dlg.h"

using namespace qxgui;
using qxtest::ResultSession;

namespace {

QByteArray Sjis(const QString& text) { return toAnsi(text); }

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines " L001" ... of the listing, none of them beginning a page.
QList<QByteArray> NumberedLines(int count) {
  QList<QByteArray> lines;
  for (int i = 1; i <= count; ++i) lines << QByteArray(" L") + QByteArray::number(i).rightJustified(3, '0');
  return lines;
}

// The counts of the page file's records.
QList<int> RecordCounts(const QByteArray& file) {
  QList<int> counts;
  for (qsizetype at = 0; at + PageRecord::kBytes <= file.size(); at += PageRecord::kBytes)
    counts << qFromLittleEndian<int32_t>(file.constData() + at);
  return counts;
}

// Saves the window's content under the name the dialog answers with.
void SaveAs(frmNewTextEdit& result, const QString& path) {
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  result.cmdFileSave()->click();
  SetFileDialogHandler(previous);
}

// The list saved as a PDF file and printed into one, in the folder: the
// two files.
QStringList SavedAndPrintedPdf(frmNewTextEdit& result, const QString& folder) {
  const QString saved = folder + QStringLiteral("/list.pdf");
  SaveAs(result, saved);
  const QString printed = folder + QStringLiteral("/printed.pdf");
  result.PreviewPrinter()->printer().setOutputFormat(QPrinter::PdfFormat);
  result.PreviewPrinter()->printer().setOutputFileName(printed);
  result.mPrintDlg_PrintStart(0, 0, 0);
  return {saved, printed};
}

}  // namespace

class TestResultListing : public QObject {
  Q_OBJECT

 private slots:
  // Carriage control as the preview and the text copy take it.
  void carriageControl() {
    const struct {
      const char* name;
      QList<QByteArray> lines;
      int pages;
      QByteArray copy;
    } cases[] = {
        // Two "1" lines in a row: the first never makes a page.
        {"two new pages in a row", {"1A", "1B", " C"}, 1, "B\r\nC\r\n"},
        // "+" prints its non-blank columns over the line before and adds no line.
        {"overprint", {"1", " AB  CD", "+  X", " E"}, 1, "\r\nABX CD\r\nE\r\n"},
        // A full-width character over two columns.
        {"overprint full width", {"1", " ABCD", Sjis(QStringLiteral("+ あ"))}, 1, Sjis(QStringLiteral("\r\nAあD\r\n"))},
        // "0": one empty line before; a page break writes a form feed, none before page 1.
        {"blank line and pages", {"1A", "0B", "1C", " D", "1E"}, 3, "A\r\n\r\nB\r\n\fC\r\nD\r\n\fE\r\n"},
        // A listing that does not begin with "1" opens with one empty line.
        {"no first page mark", {" X", " Y"}, 1, "\r\nX\r\nY\r\n"},
        {"first line blank before", {"0X"}, 1, "\r\n\r\nX\r\n"},
    };
    for (const auto& c : cases) {
      ResultSession s;
      QVERIFY(s.window);
      s.openRoad();
      ResultSession::writeListing(c.lines);
      s.showListing();
      frmNewTextEdit* result = s.result();
      QVERIFY2(result->isVisible(), c.name);
      QCOMPARE(result->PreviewPrinter()->PageCount(), c.pages);
      QCOMPARE(result->Label2(1)->text(), QString::number(c.pages));
      QCOMPARE(ReadFile(result->ListTextCopyPath()), c.copy);
      // The copy as the save command writes it: byte for byte.
      const QString saved = s.temp.path() + QStringLiteral("/list.txt");
      SaveAs(*result, saved);
      QCOMPARE(ReadFile(saved), c.copy);
    }
  }

  // After the drawing, the library's own listing: the window's caption and
  // mode, the list fitted to A4 portrait within 20, 20, 20, 10 mm, the rows
  // handed to the library, one page per page of the listing.
  void libraryListingFitted() {
    ResultSession s;
    QVERIFY(s.window);
    frmNewTextEdit* result = s.result();
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditorOpen"))->isEnabled());
    s.window->ResultShow();
    QVERIFY(!result->isVisible());
    s.openRoad(QStringLiteral("results_road.qxa"));
    s.showListing();
    QVERIFY(result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("結果一覧表詳細表示"));
    QCOMPARE(result->Mode(), 0);
    QVERIFY(!result->CustomSetting());
    int32_t rows = 0;
    float size = 0, spacing = 0;
    result->FitTextLayout(rows, size, spacing);
    QCOMPARE(size, 7.5f);
    QCOMPARE(spacing, 100.0f);
    PageDocument& doc = *result->PreviewPrinter();
    QCOMPARE(doc.fontSize(), 7.5);
    // 136 columns at 7.5 points: 75 twips each, within the width between the margins.
    QCOMPARE(doc.TextWidth(QString(136, QLatin1Char('#'))), 10200.0);
    QVERIFY(doc.PageWidth() - doc.MarginLeft() - doc.MarginRight() >= 10200.0);
    QVERIFY(doc.PageWidth() - doc.MarginLeft() - doc.MarginRight() < 10205.3);
    int32_t stored = 0;
    qx().GETWRITEFILELSTROWS(&stored);
    QCOMPARE(stored, result->PageRows());
    QCOMPARE(s.window->TxtEditorPageRows(), stored);
    int newPages = 0;
    for (const QByteArray& line : ResultSession::readListing())
      if (line.startsWith('1')) ++newPages;
    QVERIFY(newPages >= 1);
    QCOMPARE(doc.PageCount(), newPages);
  }

  // The fast display: the page file's records, a page of 121 lines, the
  // same columns as the preview, paging held within the pages.
  void fastDisplay() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    frmNewTextEdit* result = s.result();
    result->AtOnceDisplay = false;
    ResultSession::writeListing(NumberedLines(250));
    s.showListing();
    QVERIFY(!result->PreviewActive());
    QVERIFY(result->Text1()->isVisibleTo(result));
    QVERIFY(!result->cobZoomMode()->isEnabled());
    QByteArray file = ReadFile(result->PageFilePath());
    QCOMPARE(file.size(), qsizetype(49788));
    QCOMPARE(RecordCounts(file), (QList<int>{120, 120, 10}));
    QCOMPARE(result->Label2(1)->text(), QStringLiteral("3"));
    QVERIFY(result->Text1()->toPlainText().startsWith(QStringLiteral("L001\nL002\n")));
    // The copy: the same lines, a form feed before pages 2 and 3.
    const QByteArray copy = ReadFile(result->ListTextCopyPath());
    QCOMPARE(copy.count('\f'), qsizetype(2));
    QVERIFY(copy.startsWith("L001\r\n"));
    QVERIFY(copy.contains("L120\r\n\fL121\r\n"));
    // Paging: 0 and 99 show the first and the last page.
    result->Text2()->setText(QStringLiteral("99"));
    result->Command1()->click();
    QCOMPARE(result->CurrentPage(), 3);
    QCOMPARE(result->Label2(0)->text(), QStringLiteral("3"));
    QVERIFY(result->Text1()->toPlainText().startsWith(QStringLiteral("L241\n")));
    result->Text2()->setText(QStringLiteral("0"));
    result->Command1()->click();
    QCOMPARE(result->CurrentPage(), 1);
    result->Command2(2)->click();
    QCOMPARE(result->Label2(0)->text(), QStringLiteral("2"));
    QVERIFY(result->Text1()->toPlainText().startsWith(QStringLiteral("L121\n")));
    QVERIFY(!result->cmdCancel()->isEnabled());

    // "ｷｬﾝｾﾙ" while page 1 is shown: the build stops, page 1 stays.
    QTimer::singleShot(0, result, [result] {
      QVERIFY(result->cmdCancel()->isEnabled());
      result->cmdCancel()->click();
    });
    s.showListing();
    QCOMPARE(RecordCounts(ReadFile(result->PageFilePath())), QList<int>{120});
    QVERIFY(result->Text1()->toPlainText().startsWith(QStringLiteral("L001\n")));
    QVERIFY(!result->cmdCancel()->isEnabled());

    // A "0" line as the 120th line: its blank and itself make 121 lines.
    QList<QByteArray> lines = NumberedLines(130);
    lines[119] = "0L120";
    ResultSession::writeListing(lines);
    s.showListing();
    file = ReadFile(result->PageFilePath());
    QCOMPARE(RecordCounts(file), (QList<int>{121, 10}));

    // 70 full-width characters: both displays show the 68 of the 136 columns.
    const QString wide(70, QChar(0x3042));
    ResultSession::writeListing({Sjis(QStringLiteral("1") + wide)});
    s.showListing();
    QCOMPARE(result->Text1()->toPlainText(), QString(68, QChar(0x3042)) + QLatin1Char('\n'));
    result->AtOnceDisplay = true;
    result->setMode(0);
    s.showListing();
    QCOMPARE(result->PreviewPrinter()->pageLines().at(0).at(0), QString(68, QChar(0x3042)));
  }

  // Zoom: the preview by tens within 5 to 250, the fast display's font.
  void zoom() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({"1", " A"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    PageDocument& doc = *result->PreviewPrinter();
    const struct {
      int from;
      int button;
      int to;
    } steps[] = {{250, 0, 250}, {240, 0, 250}, {10, 1, 10}, {15, 1, 5}, {100, 1, 90}};
    for (const auto& step : steps) {
      doc.setZoom(step.from);
      result->cmdZoom(step.button)->click();
      QCOMPARE(doc.zoom(), step.to);
    }
    QCOMPARE(result->cobZoomMode()->currentIndex(), int(PageDocument::kZoomPercent));
    result->cobZoomMode()->setCurrentIndex(PageDocument::kZoomWholePage);
    QCOMPARE(doc.zoomMode(), int(PageDocument::kZoomWholePage));

    result->AtOnceDisplay = false;
    result->setMode(0);
    s.showListing();
    result->setTextFontSize(75);  // 6 points
    QCOMPARE(result->FastFontSize(), 6.0);
    result->cmdZoom(0)->click();
    QCOMPARE(result->FastFontSize(), 6.75);
    QCOMPARE(result->TextFontSize(), 84.375f);
    result->cmdZoom(1)->click();
    QCOMPARE(result->FastFontSize(), 6.0);
    result->cmdZoom(1)->click();
    QCOMPARE(result->FastFontSize(), 5.25);
    for (int i = 0; i < 40; ++i) result->cmdZoom(0)->click();
    QCOMPARE(result->FastFontSize(), 72.0);
    for (int i = 0; i < 80; ++i) result->cmdZoom(1)->click();
    QCOMPARE(result->FastFontSize(), 1.5);
  }

  // The files saved: HTML and RTF made again from the listing with the
  // export, the PDF of the preview's pages, and the refusals.
  void saving() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    const QByteArray title = "1 LIST OF A&B <C> \"D\"";
    ResultSession::writeListing({title, " LINE 2", "1PAGE 2", Sjis(QStringLiteral(" 日本語")), "1PAGE 3"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    QCOMPARE(result->PreviewPrinter()->PageCount(), 3);

    const QString htm = s.temp.path() + QStringLiteral("/list.htm");
    SaveAs(*result, htm);
    QTextDocument html;
    html.setHtml(QString::fromUtf8(ReadFile(htm)));
    const QString text = html.toPlainText();
    QVERIFY2(text.contains(QStringLiteral("LIST OF A&B <C> \"D\"")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("LINE 2")));
    QVERIFY(text.contains(QStringLiteral("日本語")));

    const QString rtf = s.temp.path() + QStringLiteral("/list.rtf");
    SaveAs(*result, rtf);
    const QByteArray rtfBytes = ReadFile(rtf);
    QCOMPARE(rtfBytes.count("\\page"), qsizetype(2));
    QVERIFY(rtfBytes.contains("LINE 2\\par\n\\page\n"));
    // The Japanese text in code page 932, byte by byte.
    QByteArray escaped;
    for (const char byte : Sjis(QStringLiteral("日本語")))
      escaped += "\\'" + QByteArray::number(static_cast<unsigned char>(byte), 16).rightJustified(2, '0');
    QVERIFY(rtfBytes.contains(escaped));

    const QString pdf = s.temp.path() + QStringLiteral("/list.pdf");
    SaveAs(*result, pdf);
    QCOMPARE(qxtest::pdfPageCount(pdf), 3);

    // Printing pages 2 to 3 of the three prints two pages.
    const QString printed = s.temp.path() + QStringLiteral("/printed.pdf");
    result->PreviewPrinter()->printer().setOutputFileName(printed);
    qxtest::WhenShown<frmPrintDlg>([](frmPrintDlg& dialog) {
      QCOMPARE(dialog.txtPage(1)->text(), QStringLiteral("3"));
      dialog.txtPage(0)->setText(QStringLiteral("2"));
      QVERIFY(dialog.optRange(2)->isChecked());
      dialog.cmdPrint()->click();
    });
    result->cmdPrint()->click();
    QCOMPARE(qxtest::pdfPageCount(printed), 2);

    // In the fast display only the text copy; a picture only as PDF.
    s.boxes.clear();
    result->AtOnceDisplay = false;
    result->setMode(0);
    s.showListing();
    const QString other = s.temp.path() + QStringLiteral("/fast.htm");
    SaveAs(*result, other);
    QVERIFY(!QFileInfo::exists(other));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("印刷プレビュー表示に切り替えてから実行してください。")});
    // A picture named .txt: the dialog, which offers PDF only, comes again
    // with the name as PDF; cancelled, nothing is written and nothing said.
    s.boxes.clear();
    result->setMode(2);
    const QString txt = s.temp.path() + QStringLiteral("/picture.txt");
    QList<FileDialogRequest> asked;
    QStringList answers{txt, QString()};
    FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      asked << request;
      return answers.takeFirst();
    });
    result->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    QVERIFY(!QFileInfo::exists(txt));
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(asked.size(), qsizetype(2));
    QCOMPARE(asked[0].filter, QStringLiteral("PDFﾌｧｲﾙ (*.pdf)"));
    QCOMPARE(asked[1].filter, QStringLiteral("PDFﾌｧｲﾙ (*.pdf)"));
    QCOMPARE(asked[1].folder, QFileInfo(s.temp.path()).absoluteFilePath() + QStringLiteral("/picture.pdf"));
    // A second name of another kind is refused; nothing is written.
    asked.clear();
    answers = QStringList{txt, txt};
    previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      asked << request;
      return answers.takeFirst();
    });
    result->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    QCOMPARE(asked.size(), qsizetype(2));
    QVERIFY(!QFileInfo::exists(txt));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("正しいファイル名を設定してください。")});
  }

  // The fast display prints from its page file.
  void printingTheFastDisplay() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    frmNewTextEdit* result = s.result();
    result->AtOnceDisplay = false;
    ResultSession::writeListing({"1A", "1B", "1C"});
    s.showListing();
    QCOMPARE(result->PageTotal(), 3);
    const QString printed = s.temp.path() + QStringLiteral("/fast.pdf");
    result->PreviewPrinter()->printer().setOutputFileName(printed);
    result->mPrintDlg_PrintStart(2, 2, 3);
    QCOMPARE(qxtest::pdfPageCount(printed), 2);
    QVERIFY(qxtest::pdfText(printed).contains(QLatin1Char('C')));
  }

  // The list as PDF, saved and printed into a file: its first line at the
  // top-left corner within the margins (20 mm from the left and the top)
  // of an A4 portrait page, and a reader finds its words as written.
  void listAsPdf() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext (poppler-utils) is not installed");
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({Sjis(QStringLiteral("1入力 方位角 延長 青")), " NEXT LINE"});
    s.showListing();
    constexpr double kPointsPerMm = 72 / 25.4;
    for (const QString& pdf : SavedAndPrintedPdf(*s.result(), s.temp.path())) {
      const std::vector<qxtest::PdfWord> words = qxtest::pdfWords(pdf);
      QVERIFY2(words.size() == 6, qPrintable(qxtest::pdfReadText(pdf)));
      QCOMPARE(qxtest::pdfReadText(pdf), QStringLiteral("入力 方位角 延長 青 NEXT LINE"));
      const qxtest::PdfWord& first = words.front();
      QVERIFY(std::fabs(first.paper.width() - 210 * kPointsPerMm) < 0.5);
      QVERIFY(std::fabs(first.paper.height() - 297 * kPointsPerMm) < 0.5);
      QVERIFY2(std::fabs(first.box.left() - 20 * kPointsPerMm) < 1.5, qPrintable(QString::number(first.box.left())));
      QVERIFY2(first.box.top() >= 20 * kPointsPerMm - 0.5 && first.box.bottom() < 20 * kPointsPerMm + 12,
               qPrintable(QString::number(first.box.top())));
      // The next line below it, from the same margin.
      QVERIFY(std::fabs(words[4].box.left() - first.box.left()) < 1.5);
      QVERIFY(words[4].box.top() > first.box.bottom() - 1);
    }
  }

  // Every character the list draws is in the text layer of the PDF, saved
  // and printed into a file: the ASCII marks, the straight quotes among
  // them, and the half-width kana.
  void pdfTextLayerHoldsEveryCharacter() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext (poppler-utils) is not installed");
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    const QByteArray marks = "1A'B\"C 'Q' \"W\" !#$%&()*+,-./:;<=>?@[]^_`{|}~ 12'30\"";
    const QByteArray kana = Sjis(QStringLiteral(" ﾃﾞｰﾀ 'ｶﾅ' \"ﾊﾟﾗﾒｰﾀ\" ｱｲｳｴｵ｡｢｣､･ｰﾞﾟ"));
    ResultSession::writeListing({marks, kana});
    s.showListing();
    // The lines as the page shows them, without the carriage control.
    const QString drawn = (fromAnsi(marks.mid(1)) + QLatin1Char(' ') + fromAnsi(kana.mid(1))).simplified();
    for (const QString& pdf : SavedAndPrintedPdf(*s.result(), s.temp.path()))
      QCOMPARE(qxtest::pdfReadText(pdf), drawn);
  }

  // The files saved for the user get the user's usual permissions, not
  // those of the window's private copies.
  void savedFilesGetTheUsualPermissions() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({"1 A", " B"});
    s.showListing();
    const mode_t kept = ::umask(022);
    for (const char* name : {"list.txt", "list.htm", "list.rtf", "list.pdf"}) {
      const QString path = s.temp.path() + QLatin1Char('/') + QLatin1String(name);
      SaveAs(*s.result(), path);
      QVERIFY2(QFileInfo::exists(path), name);
      const QFile::Permissions expected =
          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
      QVERIFY2(QFile::permissions(path) == expected, name);
    }
    ::umask(kept);
  }

  // A list made again, or another one, starts at its first page whatever
  // page the last one showed.
  void newListStartsAtPageOne() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    QList<QByteArray> lines;
    for (int page = 1; page <= 6; ++page) lines << "1PAGE" << " LINE";
    ResultSession::writeListing(lines);
    s.showListing();
    frmNewTextEdit* result = s.result();
    QVERIFY(QTest::qWaitForWindowExposed(result));
    result->Text2()->setText(QStringLiteral("5"));
    result->Command1()->click();
    QCOMPARE(result->Label2(0)->text(), QStringLiteral("5"));
    s.showListing();
    PageDocument& doc = *result->PreviewPrinter();
    QCOMPARE(doc.PreviewPage(), 1);
    QCOMPARE(result->Label2(0)->text(), QStringLiteral("1"));
    QCOMPARE(result->Text2()->text(), QStringLiteral("1"));
    QCOMPARE(result->findChild<QPrintPreviewWidget*>()->currentPage(), 1);
    QVERIFY(!result->Command2(1)->isEnabled());
    QVERIFY(result->Command2(2)->isEnabled());
  }

  // Printing into a PDF file (the PDF printer, all there is without another
  // printer): each print asks for its file, one named by the printer set-up
  // serves the next print only, a cancelled question prints nothing, and a
  // file that cannot be written is named in a box.
  void printingIntoAFile() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({"1 FIRST LIST"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    QPrinter& printer = result->PreviewPrinter()->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    QStringList answers;
    int asked = 0;
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      ++asked;
      [&] {
        QVERIFY(request.save);
        QCOMPARE(request.filter, QStringLiteral("ポータブルドキュメント (*.pdf)"));
      }();
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    // The glyphs a print shows, blanks aside.
    const auto printed = [](const QString& path) {
      return qxtest::pdfText(path).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const auto print = [result] {
      qxtest::WhenShown<frmPrintDlg>([](frmPrintDlg& dialog) { dialog.cmdPrint()->click(); });
      result->cmdPrint()->click();
    };
    const QString first = s.temp.path() + QStringLiteral("/first");
    answers << first;
    print();
    QCOMPARE(asked, 1);
    QCOMPARE(printed(first + QStringLiteral(".pdf")), QStringLiteral("FIRSTLIST"));

    // Another list printed: asked again, the first file as it was.
    ResultSession::writeListing({"1 SECOND LIST"});
    s.showListing();
    const QString second = s.temp.path() + QStringLiteral("/second.pdf");
    answers << second;
    print();
    QCOMPARE(asked, 2);
    QCOMPARE(printed(second), QStringLiteral("SECONDLIST"));
    QCOMPARE(printed(first + QStringLiteral(".pdf")), QStringLiteral("FIRSTLIST"));

    // Named by the printer set-up: that print writes it without asking.
    const QString named = s.temp.path() + QStringLiteral("/named.pdf");
    const PageDocument::SetupHandler setup = PageDocument::setSetupHandler([&named](int, QPrinter& p) {
      p.setOutputFileName(named);
      return true;
    });
    s.boxes.answers = {MsgAnswer::No};  // the preview is not made again
    result->cmdSetting()->click();
    PageDocument::setSetupHandler(setup);
    print();
    QCOMPARE(asked, 2);
    QVERIFY(QFileInfo::exists(named));

    // Cancelled: nothing printed, nothing said.
    s.boxes.clear();
    print();
    QCOMPARE(asked, 3);
    QVERIFY(s.boxes.shown.empty());

    // A folder that is not there: the box says what could not be printed.
    answers << s.temp.path() + QStringLiteral("/no/such/folder/list.pdf");
    print();
    QCOMPARE(asked, 4);
    QCOMPARE(s.boxes.texts().size(), qsizetype(1));
    QVERIFY2(s.boxes.texts().front().contains(QStringLiteral("list.pdf に印刷できませんでした。")),
             qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    SetFileDialogHandler(previous);
  }

  // The first save of a list starts in the data file's folder, and the next
  // in the folder chosen then; a new data set's starts where the program
  // was started (the data files' folder).
  void listSaveStartsBesideTheDataFile() {
    ResultSession s;
    QVERIFY(s.window);
    guiState().folders.ListFileFolder.clear();
    const QString started = guiState().folders.DataFileFolder;
    guiState().folders.DataFileFolder = s.temp.path() + QStringLiteral("/started");
    s.openRoad();
    ResultSession::writeListing({"1 FIRST LIST"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    QStringList folders;
    QString answer;
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      folders << request.folder;
      return answer;
    });
    QVERIFY(QDir(s.temp.path()).mkpath(QStringLiteral("chosen")));
    answer = s.temp.path() + QStringLiteral("/chosen/list.txt");
    result->cmdFileSave()->click();
    answer.clear();
    result->cmdFileSave()->click();
    guiState().folders.ListFileFolder.clear();
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    ResultSession::writeListing({"1 SECOND LIST"});
    s.showListing();
    s.result()->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    guiState().folders.DataFileFolder = started;
    QCOMPARE(folders, (QStringList{QFileInfo(s.temp.path()).absoluteFilePath(),
                                   QFileInfo(s.temp.path() + QStringLiteral("/chosen")).absoluteFilePath(),
                                   s.temp.path() + QStringLiteral("/started")}));
  }

  // Closing hides the window and hands the settings over once; the copy goes.
  void closingHides() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({"1", " A"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    const QString copy = result->ListTextCopyPath();
    QVERIFY(QFileInfo::exists(copy));
    int handed = 0;
    connect(result, &frmNewTextEdit::ParameterChange, this, [&handed] { ++handed; });
    result->setTextFontSize(150);
    QVERIFY(!result->close());
    QVERIFY(!result->isVisible());
    QCOMPARE(handed, 1);
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(s.window->ResultSettings().TextFontSize, 150.0f);
    QCOMPARE(s.result(), result);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestResultListing, 1280, 900)
#include "test_result_listing.moc"
