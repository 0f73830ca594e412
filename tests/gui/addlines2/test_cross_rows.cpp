// The outline ("外郭線") and the ratio move over several crosses ("多クロス上
// 比率移動") against the real library, typed and clicked as a user does:
// what each stores and where the stored line crosses, the loading of a
// stored definition, the checks of the three line names, the extensions and
// the crosses, and the delete.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "addlines2/frm_line_outline.h"
#include "addlines2/frm_ta_cross_hiritsu.h"
#include "addlines2_session.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_sketch.h"
#include "foundation/product.h"
#include "foundation/spread_grid.h"

using namespace qxgui;
using namespace qxtest;

namespace {

// The boxes as they are pasted (no box left), the rows typed into as many
// rows as they need ("後挿入").
void fill(RowGridForm* form, const QStringList& boxes, const std::vector<QStringList>& rows) {
  for (int i = 0; i < boxes.size(); ++i) form->Text1(i + 1)->setText(boxes[i]);
  while (form->vaSpread1->maxRows() < static_cast<int>(rows.size())) clickOn(form->Command1[1]);
  typeRows(form->vaSpread1, rows);
}

}  // namespace

class TestCrossRows : public QObject {
  Q_OBJECT

 private slots:
  void aRatioMoveStored() {
    Addlines2Session s;
    auto* form = s.open<frmTaCrossHiritsu>("mnuTaCrossHiritsu");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("多クロス上比率移動"));
    QCOMPARE(form->vaSpread1->columnHeader(1) + form->vaSpread1->columnHeader(2), QStringLiteral("⑥ｸﾛｽ名⑦移動比率"));
    typeInto(form->Text1(1), QStringLiteral("G15"));
    typeInto(form->Text1(2), QStringLiteral("A"));
    typeInto(form->Text1(3), QStringLiteral("B"));
    typeRows(form->vaSpread1, {{"K50", "0.25"}, {"K150", "0.5"}});
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const GsetRecord g15 = Stored(QStringLiteral("G15"));
    QCOMPARE(g15.Kind, 15);
    QCOMPARE(g15.Count, 2);
    QCOMPARE(NameSlot(g15.L1, 1), QStringLiteral("A    "));
    QCOMPARE(Slots(g15.L2, 1, 2), QByteArray("B         "));
    QCOMPARE(Slots(g15.C1, 1, 4), QByteArray("     K50  K150      "));
    const std::vector<double> values(g15.V.begin(), g15.V.begin() + 6);
    QCOMPARE(values, (std::vector<double>{0, 0, 0.25, 0, 0.5, 0}));
    QVERIFY(crossesAt(QStringLiteral("G15"), QStringLiteral("K100"), 100, 7.5, 50.062461));

    // Loaded again: the ratios as numbers, the extensions "0".
    QCOMPARE(OpenDefinitionForm(41, QStringLiteral("G15"), nullptr), int16_t(1));
    form = s.opened<frmTaCrossHiritsu>();
    QVERIFY(form && s.boxes.shown.empty());
    QCOMPARE(form->Text1(3)->text().trimmed() + form->Text1(4)->text() + form->Text1(5)->text(),
             QStringLiteral("B00"));
    QCOMPARE(form->vaSpread1->text(2, 1) + form->vaSpread1->text(2, 2), QStringLiteral("0.250.5"));
    form->close();

    // One row: the library refuses.
    form = s.open<frmTaCrossHiritsu>("mnuTaCrossHiritsu");
    fill(form, {"G16", "A", "B"}, {{"K50", "0.5"}});
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY(!s.boxes.shown.empty());
    QVERIFY(form->isVisible());
    QCOMPARE(Stored(QStringLiteral("G16")).Kind, -1);
  }

  void anOutlineStoredAndLoaded() {
    Addlines2Session s;
    auto* form = s.open<frmLineOutline>("mnuOutline");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("外郭線"));
    QCOMPARE(form->vaSpread1->maxCols(), 1);
    typeInto(form->Text1(1), QStringLiteral("Q13"));
    typeInto(form->Text1(2), QStringLiteral("A"));
    typeInto(form->Text1(3), QStringLiteral("B"));
    typeRows(form->vaSpread1, {{"K50"}, {"K100"}, {"K150"}});
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const GsetRecord q13 = Stored(QStringLiteral("Q13"));
    QCOMPARE(q13.Kind, 13);
    QCOMPARE(q13.Count, 3);
    QCOMPARE(NameSlot(q13.L1, 1), QStringLiteral("A    "));
    QCOMPARE(Slots(q13.L2, 1, 2), QByteArray("B         "));
    QCOMPARE(q13.C1.mid(5, 15), QByteArray("K50  K100 K150 "));

    QCOMPARE(OpenDefinitionForm(39, QStringLiteral("Q13"), nullptr), int16_t(1));
    form = s.opened<frmLineOutline>();
    QVERIFY(form);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(form->windowTitle(), QStringLiteral("外郭線"));
    QCOMPARE(form->Text1(2)->text().trimmed() + form->Text1(3)->text().trimmed(), QStringLiteral("AB"));
    QCOMPARE(form->vaSpread1->maxRows(), 3);
    QCOMPARE(form->vaSpread1->text(1, 1) + form->vaSpread1->text(1, 2) + form->vaSpread1->text(1, 3),
             QStringLiteral("K50K100K150"));
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    // No cross twice: K100 in rows 1 and 3.
    typeCell(form->vaSpread1, 1, 1, QStringLiteral("K100"));
    typeCell(form->vaSpread1, 1, 2, QStringLiteral("K50"));
    typeCell(form->vaSpread1, 1, 3, QStringLiteral("K100"));
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定するｸﾛｽ名は異なる名称でなければいけません。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("外郭線"));
    QVERIFY(form->isVisible());
  }

  // The crosses are lit in place while the cursor is in their column.
  void theOutlinesCrossesLitInPlace() {
    Addlines2Session s;
    auto* form = s.open<frmLineOutline>("mnuOutline");
    DefinitionSketch* sketch = form->sketch();
    clickCell(form->vaSpread1, 1, 1);
    QVERIFY(sketch->isLit(62));
    // Where the middle cross meets the inner line, the inner line stays on
    // top of the lit cross.
    const QPoint meeting(160, 128);
    QCOMPARE(sketch->Point(meeting.x(), meeting.y()), DefinitionSketch::kBlack);
    QTest::mouseClick(form->Text1(3), Qt::LeftButton);
    QVERIFY(!sketch->isLit(62));
    QVERIFY(sketch->isLit(35));
    QCOMPARE(sketch->Point(meeting.x(), meeting.y()), DefinitionSketch::kRed);
  }

  // The confirm's checks in their order, and the delete's guard.
  void theChecks() {
    Addlines2Session s;
    const std::vector<QStringList> rows{{"K50", "0.5"}, {"K150", "0.5"}};
    const struct {
      QStringList boxes;
      std::vector<QStringList> rows;
      const char16_t* message;
      int focus;  // the box that has the focus after the message; 0: unchanged
    } cases[] = {
        {{"G5", "", "B"}, rows, u"基準ﾗｲﾝ名が未入力です。", 2},
        {{"G5", "A", ""}, rows, u"方向ﾗｲﾝ名が未入力です。", 3},
        {{"G5", "K50", "B"}, rows, u"指定した基準ラインがありません。", 0},
        {{"G5", "A", "ZZ"}, rows, u"指定した方向ラインがありません。", 0},
        {{"G5", "A", "B", "x"}, rows, u"始点延長には数値を入力して下さい。", 0},
        {{"A", "A", "B"}, rows, u"設定ﾗｲﾝと基準ﾗｲﾝは異なる名称でなければいけません。", 0},
        {{"B", "A", "B"}, rows, u"設定ﾗｲﾝと方向ﾗｲﾝは異なる名称でなければいけません。", 0},
        {{"G5", "A", "A"}, rows, u"基準ﾗｲﾝと方向ﾗｲﾝは異なる名称でなければいけません。", 0},
        {{"G5", "A", "B"}, {{"K50"}, {}, {}, {"K150"}}, u"設定するｸﾛｽ名は異なる名称でなければいけません。", 0},
    };
    for (const auto& c : cases) {
      auto* form = s.open<frmTaCrossHiritsu>("mnuTaCrossHiritsu");
      fill(form, c.boxes, c.rows);
      s.boxes.clear();
      clickOn(form->Command2[1]);
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(c.message)},
               qPrintable(c.boxes.join(',') + ": " + s.boxes.texts().join('|')));
      if (c.focus) QCOMPARE(QApplication::focusWidget(), form->Text1(c.focus));
      QVERIFY(form->isVisible());
      form->close();
    }
    QCOMPARE(Stored(QStringLiteral("G5")).Kind, -1);

    // Letters in an extension are refused as the box is left.
    auto* outline = s.open<frmLineOutline>("mnuOutline");
    s.boxes.clear();
    typeInto(outline->Text1(4), QStringLiteral("abc"));
    QTest::mouseClick(outline->Text1(5), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("数字以外の文字です。")});
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::None);
    QCOMPARE(s.boxes.shown[0].title, ApplicationTitle());
    QCOMPARE(QApplication::focusWidget(), outline->Text1(4));
    typeInto(outline->Text1(4), QString());

    // The delete needs the base and the inner line as the confirm does.
    typeInto(outline->Text1(1), QStringLiteral("Q1"));
    s.boxes.clear();
    clickOn(outline->Command2[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("基準ﾗｲﾝ名が未入力です。")});
    QCOMPARE(QApplication::focusWidget(), outline->Text1(2));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestCrossRows, 1280, 900)
#include "test_cross_rows.moc"
