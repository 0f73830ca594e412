// The polygonal line ("折線") and the arc through three points ("３点指定して
//円弧") against the real library, typed and clicked as a user does: what
// each stores and where the stored line crosses, the loading of a stored
// definition, the row grid and its buttons, the name box's key filter and
// the checks of the confirm and the delete.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <array>

#include "addlines2/frm_line_multi_polygonal.h"
#include "addlines2/frm_three_points_circle.h"
#include "addlines2_session.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_sketch.h"
#include "foundation/product.h"
#include "foundation/spread_grid.h"

using namespace qxgui;
using namespace qxtest;

namespace {

const std::vector<QStringList> kRowsABA{{"A", "K50", "0", "0"}, {"B", "K100", "0", "0"}, {"A", "K150", "0", "0"}};

QStringList labelsOf(QWidget* form) {
  QStringList texts;
  for (QLabel* label : form->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

QString rowText(SpreadGrid* grid, int row) {
  QStringList cells;
  for (int c = 1; c <= grid->maxCols(); ++c) cells << grid->text(c, row);
  return cells.join(QLatin1Char('|'));
}

// A text that an input method commits into the box, as typing in Japanese does.
void commitText(QLineEdit* box, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(box, &event);
}

}  // namespace

class TestPointRows : public QObject {
  Q_OBJECT

 private slots:
  void aNewUserOpensThePolygonalLine() {
    Addlines2Session s;
    QAction* item = s.window->menuItem(QStringLiteral("mnuTakaku"));
    QVERIFY(item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("折線..."));
    auto* form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("折線"));
    const QStringList labels = labelsOf(form);
    for (const char16_t* label : {u"①設定ライン名:", u"②始点延長", u"③終点延長"})
      QVERIFY2(labels.contains(QString::fromUtf16(label)), qPrintable(labels.join('|')));
    SpreadGrid* grid = form->vaSpread1;
    QCOMPARE(grid->maxRows(), 3);
    QCOMPARE(grid->maxCols(), 4);
    QCOMPARE(grid->dataRowCount(), 0);
    QStringList headers;
    for (int c = 1; c <= 4; ++c) headers << grid->columnHeader(c);
    QCOMPARE(headers.join('|'), QStringLiteral("④ﾗｲﾝ名|⑤ｸﾛｽ名|⑥ｸﾛｽ上距離|⑦ｸﾛｽ直方向距離"));
    for (int i = 0; i < 3; ++i) QCOMPARE(form->Command1[i]->text(), QString::fromUtf16(std::array{u"前挿入", u"後挿入", u"削除"}[i]));
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    // The line to set is lit while its name has the focus, the crosses with their column.
    QVERIFY(form->sketch()->isLit(1) && form->sketch()->isLit(2));
    clickCell(grid, 2, 1);
    QVERIFY(!form->sketch()->isLit(1));
    QVERIFY(form->sketch()->isLit(kPointCross + 1) && !form->sketch()->isLit(kPointLine));
    clickCell(grid, 1, 2);
    QVERIFY(form->sketch()->isLit(kPointLine) && !form->sketch()->isLit(kPointCross + 1));
    QTest::mouseClick(form->Text1(2), Qt::LeftButton);
    QVERIFY(!form->sketch()->isLit(kPointLine) && form->sketch()->isLit(20));
    // The menu shows the one instance.
    QCOMPARE(s.open<frmLineMultiPolygonal>("mnuTakaku"), form);
    QVERIFY(s.boxes.shown.empty());
  }

  void aPolygonalLineStoredAndLoaded() {
    Addlines2Session s;
    QPointer<frmLineMultiPolygonal> form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    typeInto(form->Text1(1), QStringLiteral("G12"));
    typeRows(form->vaSpread1, kRowsABA);
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!form);
    const GsetRecord g12 = Stored(QStringLiteral("G12"));
    QCOMPARE(g12.Kind, 12);
    QCOMPARE(g12.Count, 3);
    QCOMPARE(Slots(g12.L2, 1, 5), QByteArray("     A    B    A         "));
    QCOMPARE(Slots(g12.C1, 1, 5), QByteArray("     K50  K100 K150      "));
    for (int v = 0; v < 8; ++v) QCOMPARE(g12.V[v], 0.0);
    QVERIFY(crossesAt(QStringLiteral("G12"), QStringLiteral("K75"), 75, 10, 26.925824));
    const int snapshots = s.snapshots();

    // Opened for G12: everything filled without a question, the focus on "確定".
    QCOMPARE(OpenDefinitionForm(37, QStringLiteral("G12"), nullptr), int16_t(1));
    form = s.opened<frmLineMultiPolygonal>();
    QVERIFY(form);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(form->Text1(1)->text(), QStringLiteral("G12  "));
    QCOMPARE(form->Text1(2)->text(), QStringLiteral("0"));
    QCOMPARE(form->Text1(3)->text(), QStringLiteral("0"));
    QCOMPARE(form->vaSpread1->maxRows(), 3);
    QCOMPARE(rowText(form->vaSpread1, 1), QStringLiteral("A|K50|0|0"));
    QCOMPARE(rowText(form->vaSpread1, 3), QStringLiteral("A|K150|0|0"));
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    // A start extension of 5 lengthens the line before its first point.
    typeInto(form->Text1(2), QStringLiteral("5"));
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(Stored(QStringLiteral("G12")).V[0], 5.0);
    QVERIFY(crossesAt(QStringLiteral("G12"), QStringLiteral("K75"), 75, 10, 31.925824));
    QCOMPARE(s.snapshots(), snapshots + 1);

    // Two rows: the library refuses, the dialog keeps its rows.
    form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    typeInto(form->Text1(1), QStringLiteral("G2"));
    typeRows(form->vaSpread1, {{"A", "K50"}, {"B", "K100"}});
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.texts().join('|').contains(QStringLiteral("N < 1 , N = 1")), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(form->isVisible());
    QCOMPARE(rowText(form->vaSpread1, 2), QStringLiteral("B|K100||"));
    QCOMPARE(Stored(QStringLiteral("G2")).Kind, -1);
  }

  void anArcThroughThreePoints() {
    Addlines2Session s;
    auto* form = s.open<frmThreePointsCircle>("mnu3enk");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("３点指定して円弧"));
    QVERIFY(!form->Command1[0]);
    QVERIFY(form->findChildren<QPushButton*>().size() == 3);
    typeInto(form->Text1(1), QStringLiteral("G14"));
    typeRows(form->vaSpread1, kRowsABA);
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const GsetRecord g14 = Stored(QStringLiteral("G14"));
    QCOMPARE(g14.Kind, 14);
    QCOMPARE(g14.Count, 3);
    QCOMPARE(Slots(g14.C1, 2, 4), QByteArray("K50  K100 K150 "));
    // The circle through (50, 0), (100, 20), (150, 0): centre (100, -52.5), radius 72.5.
    QVERIFY(crossesAt(QStringLiteral("G14"), QStringLiteral("K75"), 75, 15.553288, 29.649430));

    // The Delete key empties the selected cells; the grid keeps its three rows.
    QCOMPARE(OpenDefinitionForm(38, QStringLiteral("G14"), nullptr), int16_t(1));
    form = s.opened<frmThreePointsCircle>();
    QVERIFY(form && s.boxes.shown.empty());
    SpreadGrid* grid = form->vaSpread1;
    QCOMPARE(rowText(grid, 2), QStringLiteral("B|K100|0|0"));
    clickCell(grid, 1, 3);
    grid->selectBlock(1, 3, 4, 3);
    grid->pressKey(Qt::Key_Delete);
    QCOMPARE(grid->maxRows(), 3);
    QCOMPARE(rowText(grid, 3), QStringLiteral("|||"));
    // Two points: the library refuses and the dialog stays as entered.
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY(!s.boxes.shown.empty());
    QVERIFY(form->isVisible());
    QCOMPARE(Stored(QStringLiteral("G14")).Count, 3);
    form->close();

    // Opened for G14 by the polygonal line's kind: the kind message, once
    // only, and nothing loaded.
    s.boxes.clear();
    QCOMPARE(OpenDefinitionForm(37, QStringLiteral("G14"), nullptr), int16_t(1));
    auto* polygonal = s.opened<frmLineMultiPolygonal>();
    QVERIFY(polygonal);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("G14  はﾗｲﾝ...[3点を指定して円弧]で設定したﾗｲﾝです。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("折線"));
    QCOMPARE(polygonal->vaSpread1->dataRowCount(), 0);
    QTest::mouseClick(polygonal->Text1(2), Qt::LeftButton);
    QTest::mouseClick(polygonal->Text1(3), Qt::LeftButton);
    QCOMPARE(s.boxes.shown.size(), size_t(1));
  }

  // The grid's buttons and keys, the cell checks and the row limit.
  void theRowGrid() {
    Addlines2Session s;
    auto* form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    typeInto(form->Text1(1), QStringLiteral("G12"));
    typeRows(form->vaSpread1, kRowsABA);
    clickOn(form->Command2[1]);
    s.settle();

    // Loaded, no row active: "前挿入" inserts at row 1.
    QCOMPARE(OpenDefinitionForm(37, QStringLiteral("G12"), nullptr), int16_t(1));
    form = s.opened<frmLineMultiPolygonal>();
    SpreadGrid* grid = form->vaSpread1;
    QCOMPARE(grid->activeRow(), 0);
    clickOn(form->Command1[0]);
    QCOMPARE(grid->maxRows(), 4);
    QCOMPARE(rowText(grid, 1), QStringLiteral("|||"));
    QCOMPARE(rowText(grid, 2), QStringLiteral("A|K50|0|0"));
    // "後挿入" after the active row; without one after the last row with data.
    clickCell(grid, 1, 2);
    clickOn(form->Command1[1]);
    QCOMPARE(grid->maxRows(), 5);
    QCOMPARE(rowText(grid, 3), QStringLiteral("|||"));
    QCOMPARE(rowText(grid, 4), QStringLiteral("B|K100|0|0"));
    form->close();
    form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    grid = form->vaSpread1;
    grid->setText(1, 1, QStringLiteral("A"));
    grid->setText(1, 2, QStringLiteral("B"));
    clickOn(form->Command1[1]);
    QCOMPARE(grid->maxRows(), 4);
    QCOMPARE(grid->text(1, 1) + grid->text(1, 2) + rowText(grid, 3), QStringLiteral("AB|||"));
    // "削除" removes the active row down to two rows, no fewer.
    clickCell(grid, 1, 3);
    clickOn(form->Command1[2]);
    clickOn(form->Command1[2]);
    QCOMPARE(grid->maxRows(), 2);
    QCOMPARE(grid->text(1, 1) + grid->text(1, 2), QStringLiteral("AB"));
    clickOn(form->Command1[2]);
    QCOMPARE(grid->maxRows(), 2);
    form->close();

    // A line cell "ZZ": its message and the cursor back; a distance "abc" likewise.
    form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    grid = form->vaSpread1;
    typeInto(form->Text1(1), QStringLiteral("G3"));
    typeRows(grid, kRowsABA);
    typeCell(grid, 1, 2, QStringLiteral("ZZ"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("折線"));
    clickCell(grid, 3, 3);
    QCOMPARE(grid->activeRow(), 2);
    QCOMPARE(grid->activeCol(), 1);
    s.boxes.clear();
    typeCell(grid, 1, 2, QStringLiteral("B"));
    typeCell(grid, 4, 1, QStringLiteral("abc"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QCOMPARE(grid->activeRow(), 1);
    QCOMPARE(grid->activeCol(), 4);
    // At confirm the same box, the cursor in the cell and nothing sent.
    grid->setText(4, 1, QStringLiteral("2"));
    grid->setText(1, 3, QStringLiteral("ZZ"));
    s.boxes.clear();
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
    QCOMPARE(grid->activeRow(), 3);
    QCOMPARE(grid->activeCol(), 1);
    QVERIFY(grid->view()->hasFocus());
    QCOMPARE(Stored(QStringLiteral("G3")).Kind, -1);
    // The Delete key on a block: the cells emptied and their values zeroed.
    grid->setText(1, 3, QStringLiteral("A"));
    clickCell(grid, 3, 1);
    grid->selectBlock(3, 1, 4, 2);
    s.boxes.clear();
    grid->pressKey(Qt::Key_Delete);
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(rowText(grid, 1), QStringLiteral("A|K50||"));
    QCOMPARE(form->FormValues[4], 0.0);
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(Stored(QStringLiteral("G3")).V[3], 0.0);

    // With the standard limits (100 lines) the 101st row is refused.
    form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    QCOMPARE(form->MaxRows(), 100);
    while (form->vaSpread1->maxRows() < 100) clickOn(form->Command1[1]);
    QVERIFY(s.boxes.shown.empty());
    clickOn(form->Command1[0]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("制限値を越えました。")});
    QCOMPARE(form->vaSpread1->maxRows(), 100);
  }

  // The name box: 5 bytes by its key filter, longer pasted names refused on leaving.
  void theNameBox() {
    Addlines2Session s;
    auto* form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    QLineEdit* name = form->Text1(1);
    typeInto(name, QStringLiteral("ABCDEF"));
    QCOMPARE(name->text(), QStringLiteral("ABCDE"));
    typeInto(name, QString());
    commitText(name, QStringLiteral("あいｱ"));
    QCOMPARE(name->text(), QStringLiteral("あいｱ"));
    typeInto(name, QString());
    commitText(name, QStringLiteral("あいう"));
    QCOMPARE(name->text(), QStringLiteral("あい"));
    QVERIFY(s.boxes.shown.empty());
    // Pasted, "あいう" passes the key filter and is refused on leaving.
    name->selectAll();
    name->insert(QStringLiteral("あいう"));
    QTest::mouseClick(form->Text1(2), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。")});
    QCOMPARE(s.boxes.shown[0].title, ApplicationTitle());
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::None);
    QCOMPARE(QApplication::focusWidget(), name);
  }

  // The load of a typed name and the checks of the confirm and the delete.
  void loadConfirmAndDelete() {
    Addlines2Session s;
    auto* form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    typeInto(form->Text1(1), QStringLiteral("G12"));
    typeRows(form->vaSpread1, kRowsABA);
    clickOn(form->Command2[1]);
    s.settle();

    // A stored name typed: the question when a box with text is entered; No
    // keeps the name with the focus in it.
    form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    typeInto(form->Text1(1), QStringLiteral("G12"));
    typeInto(form->Text1(2), QStringLiteral("1"));
    typeInto(form->Text1(3), QString());
    QVERIFY(s.boxes.shown.empty());
    s.boxes.answers = {MsgAnswer::No};
    QTest::mouseClick(form->Text1(2), Qt::LeftButton);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 2);
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    QCOMPARE(form->vaSpread1->dataRowCount(), 0);
    // Typed again and Yes: the dialog filled.
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Yes};
    typeInto(form->Text1(1), QStringLiteral("G1"));
    QTest::mouseClick(form->Text1(2), Qt::LeftButton);
    typeInto(form->Text1(1), QStringLiteral("G12"));
    QTest::mouseClick(form->Text1(2), Qt::LeftButton);
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QCOMPARE(form->Text1(2)->text(), QStringLiteral("0"));
    QCOMPARE(form->vaSpread1->dataRowCount(), 3);
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    form->close();

    const struct {
      const char* name;
      const char* start;
      const char* end;
      std::vector<QStringList> rows;
      const char16_t* message;
    } cases[] = {
        {"", "", "", kRowsABA, u"設定ﾗｲﾝ名が未入力です。"},
        {"G5", "x", "", kRowsABA, u"始点延長には数値を入力して下さい。"},
        {"G5", "1", "1e", kRowsABA, u"終点延長には数値を入力して下さい。"},
        {"B", "", "", kRowsABA, u"設定ﾗｲﾝと結合点指定ﾗｲﾝは異なる名称でなければいけません。"},
        {"K75", "", "", {{"A", "K50"}, {"B", "K75"}, {"A", "K150"}}, u"設定ﾗｲﾝと結合点指定ｸﾛｽは異なる名称でなければいけません。"},
    };
    for (const auto& c : cases) {
      form = s.open<frmLineMultiPolygonal>("mnuTakaku");
      form->Text1(1)->setText(QString::fromLatin1(c.name));
      form->Text1(2)->setText(QString::fromLatin1(c.start));
      form->Text1(3)->setText(QString::fromLatin1(c.end));
      typeRows(form->vaSpread1, c.rows);
      s.boxes.clear();
      clickOn(form->Command2[1]);
      QVERIFY2(!s.boxes.shown.empty() && s.boxes.texts().last() == QString::fromUtf16(c.message),
               qPrintable(QString::fromLatin1(c.name) + s.boxes.texts().join('|')));
      QVERIFY(form->isVisible());
      form->close();
    }

    // Delete: the question names the line; any additional line goes, a line
    // of other data is refused by the library.
    form = s.open<frmLineMultiPolygonal>("mnuTakaku");
    form->Text1(1)->setText(QStringLiteral("ZZ"));
    s.boxes.clear();
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝZZ   は定義されていません。")});
    form->Text1(1)->setText(QStringLiteral("A"));
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Yes};
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts().first(), QStringLiteral("\"A    \"を削除します。"));
    QVERIFY(s.boxes.shown.size() >= 2);
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    form->Text1(1)->setText(QStringLiteral("G12"));
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Yes};
    clickOn(form->Command2[3]);
    s.settle();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"G12  \"を削除します。")});
    QCOMPARE(Stored(QStringLiteral("G12")).Kind, -1);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestPointRows, 1280, 900)
#include "test_point_rows.moc"
