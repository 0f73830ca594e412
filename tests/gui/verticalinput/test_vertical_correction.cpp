// The vertical data correction form against the real library: eleven
// stationed lines L01 .. L11 (vertical_lines.qxa), ten of them with a
// profile and so vertical numbers 1 .. 10. The rows of vertical line 10 are
// entered with base L10 and dependent L09, stored with all the others at
// once, and read back; the number box takes two digits.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/settings.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "verticalinput/frm_jyudan2.h"
#include "vertical_input_session.h"

using namespace qxgui;

namespace {

struct Session : qxtest::VerticalInputSession {
  Session() : VerticalInputSession(QStringLiteral("vertical_lines.qxa")) {}
  // "縦断の修正..." from the Data menu.
  frmJyudan2* open() {
    return qobject_cast<frmJyudan2*>(openFromMenu(QStringLiteral("mnuJudan2"), QStringLiteral("frmJyudan2")));
  }
};

using qxtest::listItems;

void doubleClickRow(QListWidget* list, int row) { qxtest::doubleClickItem(list, list->item(row)); }

// A box typed into and left for the next control.
void typeBox(QLineEdit* box, const QString& text, QWidget* next) {
  qxtest::typeInto(box, text);
  next->setFocus();
}

void typeRowBoxes(frmJyudan2* form, const QStringList& texts) {
  for (int i = 1; i <= 4; ++i) qxtest::typeInto(form->Text2[i], texts.value(i - 1));
  qxtest::clickOn(form->Command1[1]);
}

// The correction data of every vertical line as the library keeps them.
struct Slots {
  int32_t result = -1, maxvg = 0;
  std::vector<int32_t> numbers, stations, rowCounts, flags;
  std::vector<double> distances, slopes, curves;
  QByteArray base, dependent;
  explicit Slots(int32_t slotCount) : maxvg(slotCount) {
    numbers.assign(size_t(maxvg), 0);
    rowCounts = flags = numbers;
    stations.assign(size_t(maxvg) * 10, 0);
    distances.assign(size_t(maxvg) * 10, 0);
    slopes = curves = distances;
    base = dependent = QByteArray(100, ' ');
    result = qx().GETVGRD3(numbers.data(), base.data(), dependent.data(), stations.data(), distances.data(),
                           slopes.data(), curves.data(), rowCounts.data(), flags.data());
  }
  size_t at(int slot, int row) const { return size_t((slot - 1) + (row - 1) * maxvg); }
  QByteArray name(const QByteArray& names, int slot) const { return names.mid((slot - 1) * 5, 5); }
};

}  // namespace

class TestVerticalCorrection : public QObject {
  Q_OBJECT

 private slots:
  void init() { guiState().VerticalCorrectionSlot = 0; }

  void entersAndStoresTheRowsOfVerticalLineTen() {
    Session s;
    frmJyudan2* form = s.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("縦断データの修正"));
    const QStringList lines = listItems(form->List3);
    QCOMPARE(lines.size(), 10);
    QVERIFY(lines.first().startsWith(QStringLiteral("  1 :L01")));
    QVERIFY(lines.last().startsWith(QStringLiteral(" 10 :L10")));
    QVERIFY(listItems(form->List2).isEmpty());

    s.boxes.answers = {MsgAnswer::Yes};
    doubleClickRow(form->List3, 9);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("勾配摺り付けデータを表示しますか。")});
    QCOMPARE(form->Text1[1]->text(), QStringLiteral("10"));
    QCOMPARE(form->List1->count(), 0);
    s.boxes.clear();
    typeBox(form->Text1[2], QStringLiteral("L10"), form->Text1[3]);
    typeBox(form->Text1[3], QStringLiteral("L09"), form->Text2[1]);

    typeRowBoxes(form, {"3", "0", "3.0", "0"});
    typeRowBoxes(form, {"1", "0", "2.5", "0"});
    QCOMPARE(listItems(form->List1), (QStringList{QStringLiteral("    1          0        2.5          0"),
                                              QStringLiteral("    3          0        3.0          0")}));
    // The same station again, compared as numbers: asked, and No keeps the rows.
    s.boxes.answers = {MsgAnswer::No};
    typeRowBoxes(form, {"1", "0.0", "9", "0"});
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("同一測点に既存のﾃﾞｰﾀがあります。入れ替えますか？")});
    QCOMPARE(form->List1->item(0)->text(), QStringLiteral("    1          0        2.5          0"));
    s.boxes.clear();
    for (int station = 4; station <= 11; ++station) typeRowBoxes(form, {QString::number(station), "0", "1", "0"});
    QCOMPARE(form->List1->count(), 10);
    QVERIFY(s.boxes.shown.empty());
    typeRowBoxes(form, {"12", "0", "1", "0"});
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("制限値を越えました。")});
    QCOMPARE(form->List1->count(), 10);
    s.boxes.clear();

    const int before = s.snapshots();
    QPointer<frmJyudan2> alive(form);
    form->Command2[1]->click();
    s.closed();
    QVERIFY(alive.isNull());
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.snapshots(), before + 1);

    const Slots stored(10);
    QCOMPARE(stored.result, 0);
    QCOMPARE(stored.flags[9], 1);
    QCOMPARE(stored.rowCounts[9], 10);
    QCOMPARE(stored.name(stored.base, 10), QByteArray("L10  "));
    QCOMPARE(stored.name(stored.dependent, 10), QByteArray("L09  "));
    QCOMPARE(stored.stations[stored.at(10, 1)], 1);
    QCOMPARE(stored.slopes[stored.at(10, 1)], 2.5);
    QCOMPARE(stored.stations[stored.at(10, 2)], 3);
    QCOMPARE(stored.slopes[stored.at(10, 2)], 3.0);
    QCOMPARE(stored.stations[stored.at(10, 10)], 11);
    QCOMPARE(stored.flags[0], 0);
    QCOMPARE(stored.rowCounts[0], 0);

    // The next opening lists the data and starts at vertical line 10.
    form = s.open();
    QCOMPARE(listItems(form->List2), QStringList{QStringLiteral(" 10   :L10     :L09  ")});
    QCOMPARE(form->List3->currentRow(), 9);
    QCOMPARE(form->List1->count(), 0);
  }

  // "確定" writes the rows under the number in the number box; the line the
  // rows came from keeps its own; "削除" deletes that number's data only.
  void theNumberBoxNamesTheLineWritten() {
    Session s;
    frmJyudan2* form = s.open();
    s.boxes.answers = {MsgAnswer::Yes};
    doubleClickRow(form->List3, 9);
    typeBox(form->Text1[2], QStringLiteral("L10"), form->Text1[3]);
    typeBox(form->Text1[3], QStringLiteral("L09"), form->Text2[1]);
    typeRowBoxes(form, {"2", "0", "1.5", "0"});
    form->Command2[1]->click();
    s.closed();

    form = s.open();
    s.boxes.answers = {MsgAnswer::Yes};
    doubleClickRow(form->List2, 0);
    QCOMPARE(listItems(form->List1), QStringList{QStringLiteral("    2          0        1.5          0")});
    typeBox(form->Text1[1], QStringLiteral("3"), form->Text1[2]);
    form->Command2[1]->click();
    s.closed();
    Slots stored(10);
    QCOMPARE(stored.flags[2], 1);
    QCOMPARE(stored.flags[9], 1);
    QCOMPARE(stored.slopes[stored.at(3, 1)], 1.5);
    QCOMPARE(stored.slopes[stored.at(10, 1)], 1.5);

    form = s.open();
    s.boxes.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    doubleClickRow(form->List2, 1);  // line 10's rows
    typeBox(form->Text1[1], QStringLiteral("3"), form->Text1[2]);
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Yes};
    form->Command2[3]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("縦断番号 3:修正ﾃﾞｰﾀを削除します。")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 2);
    s.closed();
    stored = Slots(10);
    QCOMPARE(stored.flags[2], 0);
    QCOMPARE(stored.flags[9], 1);
  }

  void numbersOutsideTheVerticalLinesAreRefused() {
    Session s;
    frmJyudan2* form = s.open();
    typeBox(form->Text1[1], QStringLiteral("11"), form->Text1[2]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("縦断番号は、1 以上 10 以下の数値でなければなりません。")});
    QTRY_COMPARE(QApplication::focusWidget(), form->Text1[1]);
    s.boxes.clear();
    // Towards "取消" nothing is checked.
    form->Text1[1]->setFocus();
    form->Command2[2]->setFocus();
    QVERIFY(s.boxes.shown.empty());
    // A name that is no line.
    typeBox(form->Text1[2], QStringLiteral("ZZ"), form->Text1[3]);
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("ライン ZZ   は設定されていません。設定済みのラインを指定してください。")});
    // "確定" with an empty editor does nothing.
    s.boxes.clear();
    form->Text1[2]->clear();
    form->Command2[1]->click();
    QVERIFY(s.boxes.shown.empty());
    QVERIFY(form->isVisible());
  }

  // While the heights editor holds the vertical lines the form does not open.
  void refusedWhileTheHeightsEditorIsOpen() {
    Session s;
    QWidget heights(s.window.get(), Qt::Window);
    heights.setObjectName(QStringLiteral("frm_odangroup"));
    heights.show();
    QCOMPARE(qx().LOCKVGCG(), 0);
    s.window->menuItem(QStringLiteral("mnuJudan2"))->trigger();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。")});
    QVERIFY(!s.window->findChild<frmJyudan2*>());
    QCOMPARE(qx().UNLOCKVGCG(), 0);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestVerticalCorrection, 1280, 900)
#include "test_vertical_correction.moc"
