// From a name to its definition dialog: the DataKind table, the library's
// answer through GETKIND, and new dialog instances with the name handed over.
#include <QApplication>
#include <QDialog>
#include <QTest>

#include "foundation/busy_cursor.h"
#include "foundation/definition_dispatch.h"
#include "foundation/gui_state.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// A definition dialog of the tests: records what it was given.
class TestDialog : public QDialog {
 public:
  // The owner becomes the Qt parent and so deletes the dialog with itself, while parentForm is
  // only stored. Keeping the two apart lets a test check each argument of the factory separately.
  TestDialog(QWidget* owner, QWidget* parentForm) : QDialog(owner), ParentForm(parentForm) {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  QWidget* ParentForm;
};

}  // namespace

// The tests share the dialog table and the picked name in guiState() as well as the application's
// override cursor, so each one relies on cleanup() having reset them.
class TestDefinitionDispatch : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every test function and every data row. The registered factories capture a test's
  // local list by reference, so the table has to be emptied before a later test could call one of
  // them.
  void cleanup() {
    SetBusyCursor(0);
    guiState().definitionDialogs = {};
    guiState().pickedName = {};
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QDialog*>(w)) delete w;
    }
  }

  // In these rows list 1 holds lines and list 2 crosses, and type matters for the items that have
  // several dialogs. Result 1 with kind -999 means the item is known but has no dialog kind;
  // result -1 comes with a message.
  void dataKinds_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("itemKind");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString none;
    QTest::newRow("LINI") << 1 << 3 << 0 << 1 << 1 << none;
    // The type picks the kind here: 1 gives 40 and 2 gives 2. Type 3 gives -999, yet still counts
    // as a success without a message.
    QTest::newRow("LIND 1") << 1 << 5 << 1 << 1 << 40 << none;
    QTest::newRow("LIND 2") << 1 << 5 << 2 << 1 << 2 << none;
    QTest::newRow("LIND 3") << 1 << 5 << 3 << 1 << -999 << none;
    QTest::newRow("CORR") << 1 << 7 << 0 << 1 << 3 << none;
    QTest::newRow("LIIP") << 1 << 57 << 0 << 1 << 4 << none;
    QTest::newRow("CMPS") << 1 << 60 << 0 << 1 << 5 << none;
    QTest::newRow("$CROS") << 1 << 61 << 0 << 1 << 33 << none;
    QTest::newRow("PATN line") << 1 << 76 << 0 << 1 << 36 << none;
    QTest::newRow("PATN cross") << 2 << 76 << 0 << 1 << 36 << none;
    // Item 21 is split up by type only in the line list, and item 22 only in the cross list.
    // Swapped over, they end as a plain item without a kind, not as an error.
    QTest::newRow("other line item") << 1 << 22 << 1 << 1 << -999 << none;
    QTest::newRow("other cross item") << 2 << 21 << 1 << 1 << -999 << none;
    // Pairs of type and expected kind. Type 10 is left out because it is an error row below, and
    // from type 11 on the kinds no longer follow the types in step.
    const int gset[][2] = {{1, 6},   {2, 7},   {3, 8},   {4, 9},   {5, 10},  {6, 11},  {7, 12},
                           {8, 13},  {9, 14},  {11, 34}, {12, 37}, {13, 39}, {14, 38}, {15, 41}};
    for (const auto& [type, kind] : gset)
      QTest::addRow("GSET %d", type) << 1 << 21 << type << 1 << kind << none;
    // The types have a gap from 12 to 20; both ends of it are tested below as undefined.
    const int cset[][2] = {{1, 16},  {2, 17},  {3, 18},  {4, 19},  {5, 20},  {6, 21},  {7, 22},  {8, 23},  {9, 24},
                           {10, 25}, {11, 35}, {21, 26}, {22, 27}, {23, 28}, {24, 29}, {25, 30}, {26, 31}, {27, 32}};
    for (const auto& [type, kind] : cset)
      QTest::addRow("CSET %d", type) << 2 << 22 << type << 1 << kind << none;
    // The message carries the name as passed, padding included: "G10  " and the message's own
    // space make the three blanks before the text.
    QTest::newRow("GSET 10") << 1 << 21 << 10 << -1 << -999 << QStringLiteral("G10   は未定義のﾗｲﾝ設定ﾀｲﾌﾟです。");
    QTest::newRow("CSET 12") << 2 << 22 << 12 << -1 << -999 << QStringLiteral("G10   は未定義のｸﾛｽ設定ﾀｲﾌﾟです。");
    QTest::newRow("CSET 20") << 2 << 22 << 20 << -1 << -999 << QStringLiteral("G10   は未定義のｸﾛｽ設定ﾀｲﾌﾟです。");
    QTest::newRow("list 3") << 3 << 21 << 1 << -1 << -999 << QStringLiteral("G10   はﾗｲﾝでもｸﾛｽでもありません。");
  }
  void dataKinds() {
    QFETCH(int, list);
    QFETCH(int, itemKind);
    QFETCH(int, type);
    // Both outputs start with values that no row expects, so a row without a message also proves
    // that the old text is cleared.
    int16_t kind = 0;
    QString message = QStringLiteral("old");
    QTEST(int(DataKindOf(list, itemKind, type, QStringLiteral("G10  "), kind, message)), "result");
    QTEST(int(kind), "kind");
    QTEST(message, "message");
  }

  void kindsThroughTheLibrary() {
    qxtest::LibrarySession library(QStringLiteral("girder_crosses.qxa"));
    QVERIFY(library.started());
    const struct {
      const char* name;
      int16_t kind;
    } cases[] = {{"MAIN", 1}, {"G1", 8}, {"C50", 26}, {"C150", 16}, {"X23", 28}, {"X7A", 22}};
    // Read back through the table of dataKinds_data, kind 8 makes G1 a GSET of type 3, 26 makes
    // C50 a CSET of type 21, and 16 makes C150 a CSET of type 1.
    for (const auto& c : cases) {
      int16_t kind = 0;
      QString message;
      QCOMPARE(GetDataKind(kind, QString::fromLatin1(c.name), message), int16_t(1));
      QCOMPARE(kind, c.kind);
      QVERIFY(message.isEmpty());
    }
    int16_t kind = 0;
    QString message;
    QCOMPARE(GetDataKind(kind, QStringLiteral("ZZZZZ"), message), int16_t(-1));
    QCOMPARE(kind, kNoDataKind);
    QCOMPARE(message, QStringLiteral("ZZZZZ はﾗｲﾝではありません。"));
  }

  void sampleLine() {
    qxtest::LibrarySession library(QStringLiteral("heights.qxa"));
    int16_t kind = 0;
    QString message;
    QCOMPARE(GetDataKind(kind, QStringLiteral("CL"), message), int16_t(1));
    QCOMPARE(kind, int16_t(1));
  }

  void opensANewInstanceEachTime() {
    // Nothing here hands this window to the dispatcher, yet it is expected as the owner of the
    // first dialog, so it has to be found among the application's widgets.
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("MDIForm1"));
    mainWindow.show();
    QList<TestDialog*> created;
    RegisterDefinitionDialog(1, [&created](QWidget* owner, QWidget* parentForm) -> QWidget* {
      auto* dialog = new TestDialog(owner, parentForm);
      created << dialog;
      return dialog;
    });
    QCOMPARE(OpenDefinitionForm(1, QStringLiteral("CL"), nullptr), int16_t(1));
    // The handed-over name is fitted to five characters: "CL" is padded with three blanks, and
    // "ABCDEFG" below is cut to "ABCDE".
    QCOMPARE(guiState().pickedName.name, QStringLiteral("CL   "));
    QVERIFY(guiState().pickedName.pending);
    QVERIFY(guiState().pickedName.noAsk);
    // A successful open returns with the busy cursor still on, so the test takes it off itself
    // before it opens the next dialog.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    SetBusyCursor(0);

    QWidget parent;
    QCOMPARE(OpenDefinitionForm(1, QStringLiteral("ABCDEFG"), &parent), int16_t(1));
    QCOMPARE(guiState().pickedName.name, QStringLiteral("ABCDE"));
    QCOMPARE(created.size(), 2);
    QVERIFY(created[0] != created[1]);
    QVERIFY(created[0]->isVisible() && created[1]->isVisible());
    // Without a parent the main window owns the dialog and ParentForm stays null; with one, the
    // parent is both owner and ParentForm.
    QCOMPARE(created[0]->parentWidget(), &mainWindow);
    QCOMPARE(created[0]->ParentForm, nullptr);
    QCOMPARE(created[1]->parentWidget(), &parent);
    QCOMPARE(created[1]->ParentForm, &parent);
    QVERIFY(!created[0]->isModal());

    // A cross dialog is the main window's, whoever opens it.
    RegisterDefinitionDialog(
        26,
        [&created](QWidget* owner, QWidget* parentForm) -> QWidget* {
          auto* dialog = new TestDialog(owner, parentForm);
          created << dialog;
          return dialog;
        },
        DialogOwner::MainWindow);
    QVERIFY(HasDefinitionDialog(26));
    QCOMPARE(OpenDefinitionForm(26, QStringLiteral("K1"), &parent), int16_t(1));
    SetBusyCursor(0);
    QCOMPARE(created.size(), 3);
    QCOMPARE(created[2]->parentWidget(), &mainWindow);
    QCOMPARE(created[2]->ParentForm, nullptr);
  }

  // Kind 15 appears in no row of dataKinds_data, and 42 lies past its highest kind, 41. Kind 6 is
  // a valid result there, but no dialog is registered for it in this test.
  void kindWithoutDialog_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("CORR") << 3;
    QTest::newRow("15") << 15;
    QTest::newRow("$CROS") << 33;
    QTest::newRow("none") << int(kNoDataKind);
    QTest::newRow("beyond") << 42;
    QTest::newRow("not yet built") << 6;
  }
  // A refused open must leave nothing behind: it returns -1 after one message box, with no name
  // pending and no busy cursor.
  void kindWithoutDialog() {
    QFETCH(int, kind);
    qxtest::MessageRecorder boxes;
    guiState().pickedName = {};
    QVERIFY(!HasDefinitionDialog(static_cast<int16_t>(kind)));
    QCOMPARE(OpenDefinitionForm(static_cast<int16_t>(kind), QStringLiteral("CL"), nullptr), int16_t(-1));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ・ｸﾛｽ名に対応するﾃﾞｰﾀが未入力です。")});
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("QUIMBLEX 4.20"));
    QVERIFY(!guiState().pickedName.pending);
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

QTEST_MAIN(TestDefinitionDispatch)
#include "test_definition_dispatch.moc"
