// The small procedures every form leans on.
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/busy_cursor.h"
#include "foundation/gui_state.h"
#include "foundation/temp_folder.h"
#include "foundation/utilities.h"
#include "gui_test_support.h"

using namespace qxgui;

// The slots run in declaration order in one process. freshNamesWithoutLibraryCountNothingAsStored
// must stay ahead of freshNames, which binds the library.
class TestUtilities : public QObject {
  Q_OBJECT

 private slots:
  void busyCursorModes() {
    // 11 and 13 both set the application-wide override cursor, and 5 takes it away. Since 13
    // follows 11 without a reset, the single call with 5 also shows that the two did not stack.
    SetBusyCursor(11);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    SetBusyCursor(13);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    SetBusyCursor(5);
    QVERIFY(!QGuiApplication::overrideCursor());
    {
      // Leaving the scope removes one override. Had the nested call pushed a second one, a cursor
      // would still be set after the brace.
      BusyCursor busy;
      SetBusyCursor(11);  // a nested busy call does not stack
      QVERIFY(QGuiApplication::overrideCursor());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void formsPointer() {
    qxtest::MessageRecorder boxes;
    QWidget form;
    form.show();
    // Here the cursor is set on the form itself, not as an application override, and 11 gives the
    // wait shape.
    SetFormsPointer(11);
    QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
    // An unknown number raises one message and leaves the pointer as it was.
    SetFormsPointer(3);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("カーソル番号エラー")});
    QCOMPARE(boxes.shown[0].icon, MsgIcon::None);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("QUIMBLEX 4.20"));
    QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
    SetFormsPointer(0);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
  }

  // The rows fit 56700 / perScale: 56700 / 56.7 gives 1000, written with a thousands separator,
  // and 56700 / 113400 gives 0.5. Zero gives "1" instead of a division by zero.
  void scaleText_data() {
    QTest::addColumn<float>("perScale");
    QTest::addColumn<QString>("text");
    QTest::newRow("1:1") << 56700.0f << QStringLiteral("1");
    QTest::newRow("1:1000") << 56.7f << QStringLiteral("1,000");
    QTest::newRow("2:1") << 113400.0f << QStringLiteral("0.5");
    QTest::newRow("no scale yet") << 0.0f << QStringLiteral("1");
  }
  void scaleText() {
    QFETCH(float, perScale);
    QFETCH(QString, text);
    QCOMPARE(getscalefromperscale(perScale), text);
  }

  // Positions count from 1 in a list sorted by value, then key. With 10/0, 20/0, 20/5, 30/0, the
  // entry 20/3 goes in front of 20/5, at 3. An exact match gives its position negated, -3. A value
  // past the end gives count + 1, but an empty list gives 0, not 1.
  void insertPosition_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::newRow("before equal station, smaller key") << "20" << "3" << 4 << 3;
    QTest::newRow("same station and key") << "20" << "5" << 4 << -3;
    QTest::newRow("between") << "25" << "0" << 4 << 4;
    QTest::newRow("append") << "40" << "0" << 4 << 5;
    QTest::newRow("empty list") << "10" << "0" << 0 << 0;
  }
  void insertPosition() {
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(int, count);
    QFETCH(int, position);
    const QStringList values{"10", "20", "20", "30"};
    const QStringList keys{"0", "0", "5", "0"};
    // The lists always hold four entries; count alone says how many are in use, so the empty case
    // passes 0 with the same lists.
    QCOMPARE(int(FindInsertPos(values, keys, int16_t(count), value, key)), position);
  }

  void maxAndMinKeepTheFirstOfEquals() {
    QCOMPARE(MaxOf(2, 3), 3);
    QCOMPARE(MinOf(2, 3), 2);
    // Equal values give the first: 1.0 and 1 compare equal as numbers.
    QCOMPARE(MaxOf(QStringLiteral("b"), QStringLiteral("a")), QStringLiteral("b"));
    QCOMPARE(MinOf(-0.0, 0.0), -0.0);
    // -0.0 and 0.0 compare equal, so only the sign bit tells which argument came back.
    QVERIFY(std::signbit(MinOf(-0.0, 0.0)));
    QVERIFY(!std::signbit(MaxOf(0.0, -0.0)));
  }

  // Before any test binds the library.
  void freshNamesWithoutLibraryCountNothingAsStored() {
    std::vector<QString> names;
    MakeUniqCrosName(names, 1);
    // Names are filled in from index 1, and with no library there is no stored name to step over,
    // so numbering begins at 0000.
    QCOMPARE(names[1], QStringLiteral("|0000"));
  }

  // Lines CL, ~0000, ~0002 and the cross |0001 are stored.
  void freshNames() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    QVERIFY(library.started());
    std::vector<QString> names;
    MakeUniqLIneName(names, 3);
    // Three names make four entries, as index 0 is not used for a name. The numbers already stored
    // are skipped: 0 and 2 are taken, so 1, 3 and 4 come out.
    QCOMPARE(names.size(), size_t(4));
    QCOMPARE(names[1], QStringLiteral("~0001"));
    QCOMPARE(names[2], QStringLiteral("~0003"));
    QCOMPARE(names[3], QStringLiteral("~0004"));
    // The vector arrives filled, to show that old entries are overwritten. |0001 is stored, so the
    // second name jumps to |0002.
    std::vector<QString> crosses(10, QStringLiteral("old"));
    MakeUniqCrosName(crosses, 2);
    QCOMPARE(crosses[1], QStringLiteral("|0000"));
    QCOMPARE(crosses[2], QStringLiteral("|0002"));
  }

  // Only the name at the start of an entry is compared, and blanks after the wanted name do not
  // matter. The index counts from 1, the first of several matches wins, and -999 means not found.
  void viewNameIndex() {
    const QStringList items{QStringLiteral("L1   line"), QStringLiteral("C1   cross"), QStringLiteral("L1   again")};
    int16_t index = 0;
    FindViewNameIndex(index, QStringLiteral("L1"), items, 3);
    QCOMPARE(int(index), 1);
    FindViewNameIndex(index, QStringLiteral("C1   "), items, 3);
    QCOMPARE(int(index), 2);
    FindViewNameIndex(index, QStringLiteral("X9"), items, 3);
    QCOMPARE(int(index), -999);
    FindViewNameIndex(index, QStringLiteral("C1"), items, 1);  // only the entries in use count
    QCOMPARE(int(index), -999);
  }

  void formLoadedByExactName() {
    // The form is never shown: existing under that object name is enough. The comparison is
    // case-sensitive, and the answer is -1 or 0.
    QWidget form;
    form.setObjectName(QStringLiteral("frmDokuritu"));
    QCOMPARE(IsFormLoaded(QStringLiteral("frmDokuritu")), -1);
    QCOMPARE(IsFormLoaded(QStringLiteral("frmdokuritu")), 0);
  }

  // An MDI child is centred by moving its subwindow inside the area; the
  // main window stays where it is.
  void centreInMdiMovesTheSubwindow() {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.move(30, 40);
    main.show();
    area->resize(800, 600);
    // The fixed size keeps the main window's layout from resizing the area, on which the expected
    // position depends.
    area->setFixedSize(800, 600);
    guiState().mdiClientArea = area->viewport();
    auto* form = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->resize(400, 300);
    sub->show();
    const QPoint mainAt = main.pos();
    CenterInMdi(form);
    // Half of the space left over on each side: (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150.
    QCOMPARE(sub->pos(), QPoint(200, 150));
    QCOMPARE(main.pos(), mainAt);
    // The viewport dies with the main window at the end of this test, so the shared state must not
    // keep pointing at it.
    guiState().mdiClientArea = nullptr;
  }

  void pickedNameAndLastControl() {
    guiState().pickedName = {QStringLiteral("L1   "), true, true};
    // Only the pending mark is dropped; noAsk has to survive the clearing.
    ClearPickedName();
    QVERIFY(!guiState().pickedName.pending);
    QVERIFY(guiState().pickedName.noAsk);
    QWidget form;
    auto* child = new QWidget(&form);
    child->setFocusPolicy(Qt::StrongFocus);
    // A widget gets the keyboard focus only in an active window, so the form is activated before
    // setFocus.
    QVERIFY(qxtest::showActive(&form));
    child->setFocus();
    SaveActiveControl();
    QCOMPARE(guiState().lastInputControl.data(), child);
  }

  void temporaryFilesInThePrivateFolder() {
    qxtest::TempSandbox temp;
    const QString folder = GetTempFolder();
    // The folder name carries the user id, so two users sharing one temporary directory get
    // separate folders.
    QCOMPARE(folder, temp.path() + QStringLiteral("/quimblex-") + QString::number(getuid()) + QLatin1Char('/'));
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
    // Only the owner may read, write or enter the folder.
    QCOMPARE(int(info.st_mode & 0777), 0700);
    const QString first = MakeTempFileName();
    const QString second = MakeTempFileName();
    QVERIFY(first != second);
    QVERIFY(QFileInfo(first).fileName().startsWith(QStringLiteral("qxa")));
    QVERIFY(first.endsWith(QStringLiteral(".TMP")));
    QCOMPARE(QFileInfo(first).size(), 0);
    QCOMPARE(QFileInfo(first).path() + QLatin1Char('/'), folder);
  }

  void foreignFolderIsRefused() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    // A symbolic link in place of the folder is not followed.
    QVERIFY(QFile::link(temp.path(), temp.path() + QStringLiteral("/quimblex-") + QString::number(getuid())));
    QCOMPARE(GetTempFolder(), QString());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("テンポラリディレクトリ名を取得できない")});
    // Without a folder there is no file name either; callers have to expect an empty string.
    QCOMPARE(MakeTempFileName(), QString());
  }
};

QTEST_MAIN(TestUtilities)
#include "test_utilities.moc"
