// "索引..." of the help menu opens the help document installed beside the
// program: the guide from plan alignment to lists and drawings, in Japanese.
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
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
    // store, the data file and the settings, in Japanese. (The words are
    // read back through the document's own character map, which gives a few
    // kanji such as 手 and 一 as the radicals of the same shape: the words
    // here have none of them.)
    QVERIFY(qxtest::pdfPageCount(path) >= 2);
    const QString text = qxtest::pdfText(path);
    for (const char* words : {"作業の順序", "縦断線形", "横断グループ", "DXFﾌｧｲﾙ作成", "ウィンドウ", "保存",
                              "データファイル", "設定", "qxregied"})
      QVERIFY2(text.contains(QString::fromUtf8(words)), words);
    window->close();
  }
};

QTEST_MAIN(TestHelpDocument)
#include "test_help_document.moc"
