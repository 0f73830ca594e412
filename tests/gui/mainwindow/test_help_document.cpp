// "索引..." of the help menu opens the help document installed beside the
// program: the guide from plan alignment to lists and drawings, in Japanese.
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "foundation/frm_data_size.h"
#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

QString GuidePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/QX420.pdf"); }

QString WithoutBlanks(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// The text of each page of a PDF as the reader gives it, in the order the
// page draws it (so that the lines of a table cell come one after the other).
QStringList PageTexts(const QString& pdf) {
  QStringList pages;
  for (int page = 1; page <= qxtest::pdfPageCount(pdf); ++page) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), pdf, QStringLiteral("-")});
    reader.waitForFinished(30000);
    pages << QString::fromUtf8(reader.readAllStandardOutput());
  }
  return pages;
}

// The rows of the Markdown tables of a text, each as its cells' texts.
QList<QStringList> TableRows(const QString& markdown) {
  QList<QStringList> rows;
  for (const QString& line : markdown.split(QLatin1Char('\n'))) {
    const QString row = line.trimmed();
    if (!row.startsWith(QLatin1Char('|')) || row.startsWith(QStringLiteral("|---"))) continue;
    QStringList cells = row.mid(1, row.size() - 2).split(QLatin1Char('|'));
    for (QString& cell : cells) cell = cell.trimmed();
    rows << cells;
  }
  return rows;
}

// The table rows not printed whole on one page: each a row's first cell.
QStringList RowsNotOnOnePage(const QList<QStringList>& rows, const QStringList& pages) {
  QStringList split;
  for (const QStringList& row : rows) {
    bool whole = false;
    for (const QString& page : pages) {
      const QString text = WithoutBlanks(page);
      whole = std::all_of(row.begin(), row.end(),
                          [&text](const QString& cell) { return text.contains(WithoutBlanks(cell)); });
      if (whole) break;
    }
    if (!whole) split << row.front();
  }
  return split;
}

}  // namespace

// Takes the documents the program asks the desktop to open.
class OpenedDocuments : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

class TestHelpDocument : public QObject {
  Q_OBJECT

 private slots:
  void theIndexOpensTheGuide() {
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    OpenedDocuments opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QString failure;
    QVERIFY2(BindLibrary(QCoreApplication::applicationDirPath(), failure), qPrintable(failure));
    auto window = std::make_unique<MDIForm1>();
    QVERIFY(window->Load());
    window->menuItem(QStringLiteral("mnuAboutIdx"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(opened.urls.size(), 1);
    const QString path = opened.urls.front().toLocalFile();
    QCOMPARE(QFileInfo(path).absoluteFilePath(),
             QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/QX420.pdf")).absoluteFilePath());
    // What the reader sees: the order of work, the windows and what they
    // store, the data file and the settings, in Japanese.
    QVERIFY(qxtest::pdfPageCount(path) >= 2);
    // The guide's headings are set in a second font, whose glyph numbers the
    // plain text-layer reading would mix up with the body's: the reader's
    // text where it is installed.
    const QString text = qxtest::pdfReaderInstalled() ? qxtest::pdfReadText(path) : qxtest::pdfText(path);
    for (const char* words : {"作業の順序", "縦断線形", "横断グループ", "DXFﾌｧｲﾙ作成", "ウィンドウ", "保存",
                              "データファイル", "設定", "qxregied"})
      QVERIFY2(text.contains(QString::fromUtf8(words)), words);
    window->close();
  }

  // A reader's search finds every heading of the guide as its text writes
  // it: the text layer gives the kanji drawn (手, 入, 長, not the radicals of
  // the same shape), "・" and the digits of "Ver.4.20".
  void everyHeadingReadsAsWritten() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext is not installed");
    QFile source(QStringLiteral(QX_TEST_DATA "/../../resources/help/QX420.md"));
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList headings;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1Char('#'))) headings << line.section(QLatin1Char(' '), 1).trimmed();
    QVERIFY(headings.size() >= 5);
    QVERIFY(headings.contains(QStringLiteral("QUIMBLEX Ver.4.20 操作の手引き")));
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                               QCoreApplication::applicationDirPath() + QStringLiteral("/QX420.pdf"),
                                               QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString& heading : headings) QVERIFY2(text.contains(heading), qPrintable(heading));
  }

  // No table row runs over a page break: every row is printed whole on one
  // page, in the guide and in a table long enough to meet many page breaks
  // with rows of two and three lines.
  void tableRowsStayWhole() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext is not installed");
    QFile source(QStringLiteral(QX_TEST_DATA "/../../resources/help/QX420.md"));
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QStringList> guideRows = TableRows(QString::fromUtf8(source.readAll()));
    QVERIFY(guideRows.size() >= 10);
    QCOMPARE(RowsNotOnOnePage(guideRows, PageTexts(GuidePath())), QStringList());

    QTemporaryDir folder;
    QString markdown = QStringLiteral("# 長い表\n\n| 項目 | 説明 |\n|---|---|\n");
    for (int row = 1; row <= 80; ++row)
      markdown += QStringLiteral("| 第%1行の項目、折り返して二行になる長さの名前 | 第%1行の説明、欄の幅より長いので三行に折り返される説明の文、最後の行 |\n")
                      .arg(row, 2, 10, QLatin1Char('0'));
    const QString md = folder.filePath(QStringLiteral("long.md"));
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    QFile file(md);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(markdown.toUtf8());
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(QX_HELP_TOOL), {md, pdf});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QStringList pages = PageTexts(pdf);
    QVERIFY(pages.size() >= 3);
    QCOMPARE(RowsNotOnOnePage(TableRows(markdown), pages), QStringList());
  }

  // Where the data-size dialog says when its changes take effect, the guide
  // says it in the same words.
  void theGuideSaysWhatTheDataSizeDialogSays() {
    qxtest::SettingsSandbox settings;
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QLineEdit* lines = dialog.txtDataSize(1);
    lines->setFocus(Qt::MouseFocusReason);
    lines->selectAll();
    QTest::keyClicks(lines, QStringLiteral("120"));
    QTest::keyClick(lines, Qt::Key_Tab);
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), size_t(1));
    const QString said = boxes.texts().front();
    QVERIFY(said.contains(QStringLiteral("次回の Quimblex の実行から有効")));
    const QString guide = qxtest::pdfReaderInstalled() ? qxtest::pdfReadText(GuidePath()) : qxtest::pdfText(GuidePath());
    QVERIFY2(WithoutBlanks(guide).contains(WithoutBlanks(said)), qPrintable(said));
  }
};

QTEST_MAIN(TestHelpDocument)
#include "test_help_document.moc"
