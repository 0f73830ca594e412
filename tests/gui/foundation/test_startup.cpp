// The start of the program run in-process: the library beside the program,
// the version check, the command line, and the about box and splash.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/frm_about95.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/startup.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// A main window as the start needs it: a caption and DataFileOpen.
class MainWindowStandIn : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindowStandIn(const QString& caption) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(caption);
  }
  // Each path handed to DataFileOpen, in order. It stays empty when the start opens no file, which
  // is what the second run in startsWithTheLibraryBesideTheProgram checks.
  QStringList opened;

 public slots:
  // Main gets this window as a plain QWidget, so it can reach DataFileOpen only through the
  // meta-object. The method has to stay a slot with this exact name and a QString argument.
  void DataFileOpen(const QString& path) { opened << path; }
};

// The caption of a window that holds no file yet. With it the start passes on the path from the
// command line; with a file name between the brackets it does not.
const QString kUntitled = QStringLiteral("QUIMBLEX Ver.4.20 - [無題]");

}  // namespace

// Qt Test runs the private slots in the order they are declared, and these tests share one
// process. folderWithoutLibraryEndsTheStart has to stay first, because a later Main or
// LibrarySession leaves nothing unbound to test. A slot ending in _data feeds its rows to the slot
// of the same name.
class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  // First: nothing has bound the library in this process yet.
  void folderWithoutLibraryEndsTheStart() {
    // In place before Main runs, because the error box is raised inside that call.
    qxtest::MessageRecorder boxes;
    // Main can change the process's current folder, so the old one is kept and put back for the
    // tests that follow.
    const QString start = QDir::currentPath();
    QTemporaryDir folder;
    bool created = false;
    QPointer<QWidget> window;
    // The lambda notes whether it was called. Without the library the start must end with status 1
    // before it asks for a main window, so created stays false and window stays null.
    const int status = Main(folder.path(), {}, [&created]() -> QWidget* {
      created = true;
      return new QWidget;
    }, window);
    QCOMPARE(status, 1);
    QVERIFY(!created);
    QVERIFY(!window);
    QCOMPARE(boxes.shown.size(), size_t(1));
    // The message has to name the full path that was tried: the folder given as Main's first
    // argument plus the library's file name.
    QVERIFY2(boxes.shown[0].text.contains(QDir(folder.path()).absoluteFilePath(QStringLiteral("libQX420.so"))),
             qPrintable(boxes.shown[0].text));
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Critical);
    QVERIFY(!LibraryBound());
    QDir::setCurrent(start);
    // Pending events are handled first, so that a splash still on its way out does not count as
    // visible.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());  // the splash is gone
  }

  void startsWithTheLibraryBesideTheProgram() {
    qxtest::MessageRecorder boxes;
    // Taken before Main, which moves the current folder to the program folder; afterwards the
    // start folder could no longer be asked for.
    const QString start = QDir::currentPath();
    QTemporaryDir data;
    MainWindowStandIn* created = nullptr;
    QPointer<QWidget> window;
    // A relative path with a blank, quoted, as one argument or split in words.
    const int status = Main(QCoreApplication::applicationDirPath(), {QStringLiteral("\"my data.qxa\"")},
                            [&created]() -> QWidget* { return created = new MainWindowStandIn(kUntitled); }, window);
    QCOMPARE(status, 0);
    QVERIFY(boxes.shown.empty());
    // The window comes back through the QPointer argument and must be the very one the lambda
    // made, still alive after Main has returned.
    QVERIFY(window && window == created);
    QVERIFY(window->isVisible());
    // The pair of quotes is dropped and the rest is resolved against the folder the program was
    // started in, not the program folder that is current by now: "my data.qxa" becomes <start>/my
    // data.qxa.
    QCOMPARE(created->opened, QStringList{QDir(start).absoluteFilePath(QStringLiteral("my data.qxa"))});
    const QString programFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    QCOMPARE(QDir::currentPath(), programFolder);
    // The user's dialogs start where the program was started; its own files
    // are in the program folder.
    QCOMPARE(guiState().folders.DataFileFolder, QDir(start).absolutePath());
    // No list folder has been chosen yet, so the stored value is empty and ListStartFolder answers
    // with the start folder instead.
    QCOMPARE(guiState().folders.ListFileFolder, QString());
    QCOMPARE(ListStartFolder(), QDir(start).absolutePath());
    QCOMPARE(guiState().folders.HomeFolder, programFolder);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY(w == window || !w->isVisible());  // the splash is gone
    // Deleting the window clears the QPointer, so the same variable can take the window of the
    // second run.
    delete window;

    // A main window that has already opened a file keeps it.
    MainWindowStandIn* second = nullptr;
    // The library is already bound here, so this also covers a second start in one process. The
    // path is absolute and usable; only the caption, which names a.qxa, keeps it from being
    // opened.
    QCOMPARE(Main(QCoreApplication::applicationDirPath(), {QStringLiteral("/tmp/x.qxa")},
                  [&second]() -> QWidget* { return second = new MainWindowStandIn(QStringLiteral("QUIMBLEX - [a.qxa]")); },
                  window),
             0);
    QVERIFY(second->opened.isEmpty());
    delete window;
    QDir::setCurrent(start);
  }

  // The first two parts count only when a point follows them, so "4.20" gives 4, -1, -1 and "420"
  // gives -1 three times. An empty or missing part is -1. Any other part is read up to its first
  // non-digit, and is 0 without a leading digit: in "4.2x0.12b" the minor part "2x0" gives 2 and
  // "12b" gives 12.
  void splitVersion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("build");
    QTest::newRow("library") << QStringLiteral("4.20.0002") << 4 << 20 << 2;
    QTest::newRow("blanks") << QStringLiteral(" 4.20.6000 ") << 4 << 20 << 6000;
    QTest::newRow("no build") << QStringLiteral("4.20") << 4 << -1 << -1;
    QTest::newRow("no point") << QStringLiteral("420") << -1 << -1 << -1;
    QTest::newRow("letters read as 0") << QStringLiteral("4.20.x") << 4 << 20 << 0;
    QTest::newRow("leading point") << QStringLiteral(".20.1") << -1 << 20 << 1;
    QTest::newRow("empty minor") << QStringLiteral("4..1") << 4 << -1 << 1;
    QTest::newRow("fourth part ignored") << QStringLiteral("4.20.7.9") << 4 << 20 << 7;
    QTest::newRow("leading digits") << QStringLiteral("4.2x0.12b") << 4 << 2 << 12;
    QTest::newRow("empty") << QString() << -1 << -1 << -1;
  }
  void splitVersion() {
    QFETCH(QString, text);
    // No row expects 99, so an output that SplitVersion leaves unset shows up as a failure.
    int32_t major = 99, minor = 99, build = 99;
    SplitVersion(text, major, minor, build);
    QTEST(int(major), "major");
    QTEST(int(minor), "minor");
    QTEST(int(build), "build");
  }

  // Major and minor must be 4 and 20, while the build is free. "4.20" fails although it looks
  // right: with no second point its minor part reads as -1, as in splitVersion.
  void libraryVersionCheck_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("fits");
    QTest::newRow("4.20.9999") << QStringLiteral("4.20.9999") << true;
    // Blanks around the text must not matter, however many there are.
    QTest::newRow("padded") << QStringLiteral("  4.20.0002") + QString(200, QLatin1Char(' ')) << true;
    QTest::newRow("4.21.0000") << QStringLiteral("4.21.0000") << false;
    QTest::newRow("5.20.0000") << QStringLiteral("5.20.0000") << false;
    QTest::newRow("4.20") << QStringLiteral("4.20") << false;
  }
  void libraryVersionCheck() {
    QFETCH(QString, version);
    QFETCH(bool, fits);
    qxtest::MessageRecorder boxes;
    // The result is a 16-bit truth value, -1 for yes and 0 for no, so it is compared with the
    // exact number and not just tested for non-zero.
    QCOMPARE(CheckDllVersionText(version), int16_t(fits ? -1 : 0));
    QCOMPARE(boxes.shown.size(), size_t(fits ? 0 : 1));
    if (fits) return;
    // The refused version is quoted without its surrounding blanks, next to the program's own.
    QCOMPARE(boxes.shown[0].text, QStringLiteral("ファイルの構成が不正です。  QX420V.EXE：4.20.0004  QX420.DLL：") +
                                      version.trimmed());
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("QUIMBLEX 4.20"));
  }

  void boundLibraryFitsAndAPrinterCounts() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    // Same check as above, but on the version the bound library reports instead of a given text.
    QCOMPARE(CheckDllVersion(), int16_t(-1));
    QCOMPARE(CheckPrinter(), int16_t(-1));
    QVERIFY(boxes.shown.empty());
  }

  // Arguments are joined with one blank, a surrounding pair of quotes is removed, and a relative
  // result is put under the start folder. A lone quote is part of the name: "/a.qxa with only its
  // opening quote no longer begins with a slash, so it counts as relative and lands under /start.
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("quoted") << QStringList{QStringLiteral("\"/data/my road.qxa\"")} << QStringLiteral("/data/my road.qxa");
    QTest::newRow("words") << QStringList{QStringLiteral("/data/my"), QStringLiteral("road.qxa")}
                           << QStringLiteral("/data/my road.qxa");
    QTest::newRow("relative") << QStringList{QStringLiteral("sub/a.qxa")} << QStringLiteral("/start/sub/a.qxa");
    QTest::newRow("one quote kept") << QStringList{QStringLiteral("\"/a.qxa")} << QStringLiteral("/start/\"/a.qxa");
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QCOMPARE(CommandLinePath(arguments, QStringLiteral("/start")), path);
  }

  void aboutBox() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("MDIForm1"));
    QVERIFY(qxtest::showActive(&mainWindow));
    // Mode 1 gives the box with its buttons. It must live on the heap, because WA_DeleteOnClose
    // deletes it when it closes; guard then turns null and shows that this happened.
    auto* about = new frmabout95(&mainWindow, 1);
    about->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmabout95> guard = about;
    QVERIFY(qxtest::showActive(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(about->lbl_Title->text(), QStringLiteral("QUIMBLEX "));
    QCOMPARE(about->lbl_Title_Jpn->text(), QStringLiteral("線形計算プログラム"));
    QCOMPARE(about->lbl_Version->text(), QStringLiteral("Version 4.20"));
    QCOMPARE(about->lblModuleVer[0]->text(), QStringLiteral("QX420V.EXE:4.20.0004"));
    QCOMPARE(about->lblModuleVer[1]->text(), QStringLiteral("QX420.DLL:4.20.0002"));
    // The version label follows the title's width, with the product cut to a whole number: a title
    // at x 20 and 130 wide puts it at 20 + 136 = 156.
    QCOMPARE(about->lbl_Version->x(), about->lbl_Title->x() + int(1.05 * about->lbl_Title->width()));
    QVERIFY(about->cmdSysInfo->isVisible() && about->Command1->isVisible());
    QCOMPARE(about->lbl_Title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(about->lbl_Title->font().pointSizeF(), 16.5);

    QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), size_t(1));
    QVERIFY(boxes.shown[0].text.contains(BoundLibraryPath()));
    QVERIFY(boxes.shown[0].text.contains(QString::fromLatin1(qVersion())));

    QTest::keyClick(about, Qt::Key_Return);
    // The deletion happens in the event loop after the close, so the test has to wait for it; the
    // main window must then become active again.
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(QApplication::activeWindow(), &mainWindow);

    // The first box is gone after Return, so Escape needs a new one.
    auto* again = new frmabout95(&mainWindow, 1);
    again->setAttribute(Qt::WA_DeleteOnClose);
    guard = again;
    QVERIFY(qxtest::showActive(again));
    QTest::keyClick(again, Qt::Key_Escape);
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(QApplication::activeWindow(), &mainWindow);
  }

  void splash() {
    qxtest::LibrarySession library;
    // An invalid variant, 0 and a text that is no number must all give the splash and not the box.
    for (const QVariant& mode : {QVariant(), QVariant(0), QVariant(QStringLiteral("x"))}) {
      frmabout95 splash(nullptr, mode);
      splash.show();
      QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
      QVERIFY(splash.windowTitle().isEmpty());
      QVERIFY(!splash.cmdSysInfo->isVisible());
      QVERIFY(!splash.Command1->isVisible());
      // The form ends above the button row, so no empty strip is left where the hidden buttons
      // are.
      QVERIFY(splash.height() <= splash.Command1->y());
    }
  }

  void versionLabel() {
    // The minor number is padded to two digits: 2 becomes "02", so 4.2 cannot be mistaken for
    // 4.20.
    QCOMPARE(frmabout95::VersionText(4, 2), QStringLiteral("Version 4.02"));
    QCOMPARE(frmabout95::VersionText(4, 20), QStringLiteral("Version 4.20"));
  }
};

// Widgets need a QApplication, which this main creates. The moc file is included below it because
// the Q_OBJECT classes are defined in this .cpp.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
