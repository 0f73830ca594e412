// "索引..." of the help menu opens the help document installed beside the
// program: the guide from plan alignment to lists and drawings, in Japanese.
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <memory>

#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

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
};

QTEST_MAIN(TestHelpDocument)
#include "test_help_document.moc"
