// The division between two crosses ("２クロス上＠割") against the real
// library, typed and clicked as a user does: a definition of three lines
// stored and where they cross, loaded by any of its names and deleted
// whole; the list's buttons and the checks of the boxes and the confirm.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "addlines2/frm_2cross_a.h"
#include "addlines2_session.h"
#include "foundation/definition_dispatch.h"

using namespace qxgui;
using namespace qxtest;

namespace {

// The combo's text typed (replacing what it held) and a list button clicked.
void typeName(frm2CrossA* form, const QString& text) {
  QLineEdit* edit = form->Combo1->lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton);
  QCoreApplication::processEvents();
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
}

void addNames(frm2CrossA* form, const QStringList& names) {
  for (const QString& name : names) {
    typeName(form, name);
    clickOn(form->Command3[1]);
  }
}

QStringList listed(const QComboBox* combo) {
  QStringList names;
  for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
  return names;
}

// Types a box and leaves it by a click into the next one (the last for the first).
void typeAndLeave(frm2CrossA* form, int index, const QString& text) {
  typeInto(form->Text1(index), text);
  QTest::mouseClick(form->Text1(index % 5 + 1), Qt::LeftButton);
  QCoreApplication::processEvents();
}

bool inList(frm2CrossA* form) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == form->Combo1 || form->Combo1->isAncestorOf(focus));
}

}  // namespace

class Test2CrossA : public QObject {
  Q_OBJECT

 private slots:
  void threeLinesDividingTheBand() {
    Addlines2Session s;
    QCOMPARE(s.window->menuItem(QStringLiteral("mnu2CrossA"))->text(), QStringLiteral("2ｸﾛｽ上@割..."));
    auto* form = s.open<frm2CrossA>("mnu2CrossA");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("２クロス上＠割"));
    QVERIFY(inList(form));
    QVERIFY(!form->Command2[1]->isEnabled());
    addNames(form, {"P1", "P2", "P3"});
    QCOMPARE(listed(form->Combo1), (QStringList{"P1", "P2", "P3"}));
    QVERIFY(form->Command2[1]->isEnabled());
    const char* boxes[] = {"A", "B", "K50", "K150", "5"};
    for (int i = 1; i <= 5; ++i) typeAndLeave(form, i, QString::fromLatin1(boxes[i - 1]));
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(form->Label2->text(), QStringLiteral("4"));
    // N 5 for three names: the count message, the focus in the list.
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定ﾗｲﾝ名は、（＠割数－１）個分だけ入力してください。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("２クロス上＠割"));
    QVERIFY(inList(form));
    s.boxes.clear();
    typeAndLeave(form, 5, QStringLiteral("4"));
    QCOMPARE(form->Label2->text(), QStringLiteral("3"));
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));

    GsetRecord p1;
    QCOMPARE(p1.Get(QStringLiteral("P1")), 0);
    QCOMPARE(p1.Kind, 8);
    QCOMPARE(p1.Count, 4);
    QCOMPARE(p1.NameBuffer.left(20), QByteArray("P1   P2   P3        "));
    QCOMPARE(NameSlot(p1.L1, 1) + NameSlot(p1.L2, 1) + NameSlot(p1.C1, 1) + NameSlot(p1.C2, 1),
             QStringLiteral("A    B    K50  K150 "));
    QVERIFY(crossesAt(QStringLiteral("P1"), QStringLiteral("K100"), 100, 5, 60));
    QVERIFY(crossesAt(QStringLiteral("P2"), QStringLiteral("K100"), 100, 10, 60));
    QVERIFY(crossesAt(QStringLiteral("P3"), QStringLiteral("K100"), 100, 15));

    // Opened by the dispatch for its second line: the whole definition, no question.
    QCOMPARE(OpenDefinitionForm(13, QStringLiteral("P2"), nullptr), int16_t(1));
    form = s.opened<frm2CrossA>();
    QVERIFY(form);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(listed(form->Combo1), (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(form->Text1(5)->text(), QStringLiteral("4"));
    QCOMPARE(form->Text1(3)->text().trimmed(), QStringLiteral("K50"));
    QCOMPARE(form->Label2->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    // The delete names the first listed line and removes all three.
    s.boxes.answers = {MsgAnswer::Yes};
    clickOn(form->Command2[3]);
    s.settle();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"P1   \"他を削除します。")});
    for (const char* name : {"P1", "P2", "P3"}) QCOMPARE(Stored(QString::fromLatin1(name)).Kind, -1);
  }

  void theListsButtons() {
    Addlines2Session s;
    auto* form = s.open<frm2CrossA>("mnu2CrossA");
    QComboBox* combo = form->Combo1;
    // Nothing typed: "入力" does nothing.
    clickOn(form->Command3[1]);
    QVERIFY(s.boxes.shown.empty() && combo->count() == 0);
    // The text is held to 5 bytes.
    typeName(form, QStringLiteral("ABCDEFG"));
    QCOMPARE(combo->currentText(), QStringLiteral("ABCDE"));
    combo->lineEdit()->selectAll();
    combo->lineEdit()->insert(QStringLiteral("あいう"));
    QCOMPARE(combo->currentText(), QStringLiteral("あい"));
    // A cross's name is not listed.
    typeName(form, QStringLiteral("K50"));
    clickOn(form->Command3[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("この名称はｸﾛｽ名として使用しています。")});
    QCOMPARE(combo->count(), 0);
    s.boxes.clear();
    addNames(form, {"P1", "P2"});
    // A listed name again: its message and the item selected.
    typeName(form, QStringLiteral("P1"));
    clickOn(form->Command3[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("既に設定ﾗｲﾝになっています。")});
    QCOMPARE(form->SelectedIndex, 0);
    QCOMPARE(combo->count(), 2);
    // "変更" of the selected item to its own name: a duplicate.
    s.boxes.clear();
    clickOn(form->Command3[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定ﾗｲﾝ名が重複します。")});
    // Renamed to a new name.
    s.boxes.clear();
    typeName(form, QStringLiteral("P9"));
    clickOn(form->Command3[3]);
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(listed(combo), (QStringList{"P9", "P2"}));
    // "削除" while the text names the other item removes the selected one.
    typeName(form, QStringLiteral("P2"));
    clickOn(form->Command3[2]);
    QCOMPARE(listed(combo), QStringList{"P2"});
    // The list takes the focus back and shows the item now selected.
    QCOMPARE(combo->currentText(), QStringLiteral("P2"));
    QVERIFY(inList(form));
    // Removing the only item: the list and its text empty, "確定" off.
    clickOn(form->Command3[2]);
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->currentText(), QString());
    QVERIFY(!form->Command2[1]->isEnabled());
    // Nothing selected any more.
    s.boxes.clear();
    typeName(form, QStringLiteral("P5"));
    clickOn(form->Command3[3]);
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("変更前の設定ﾗｲﾝ名が選択されていません。\n\r"
                                        "変更するﾗｲﾝ名をリストより選択し、変更後のﾗｲﾝ名を入力してから変更ボタンをクリックして下さい。")});
    s.boxes.clear();
    clickOn(form->Command3[2]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ名が未選択です。\n\rﾗｲﾝ名を選択してください。")});

    // With the standard limits 98 names can be listed, the 99th is refused.
    s.boxes.clear();
    for (int i = 1; i <= 98; ++i) addNames(form, {QStringLiteral("N%1").arg(i)});
    QCOMPARE(combo->count(), 98);
    QVERIFY(s.boxes.shown.empty());
    addNames(form, {"N99"});
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("制限値を越えました。")});
    QCOMPARE(combo->count(), 98);
  }

  void theBoxesAndTheConfirm() {
    Addlines2Session s;
    auto* form = s.open<frm2CrossA>("mnu2CrossA");
    // The boxes are checked as they are left.
    const struct {
      int box;
      const char* text;
      const char16_t* message;
    } left[] = {
        {1, "ZZ", u"未設定のﾗｲﾝ名です。"},
        {3, "A", u"未設定のｸﾛｽ名です。"},
        {5, "1", u"＠数≧2"},
        {5, "x", u"入力に誤りがあります。"},
    };
    for (const auto& c : left) {
      s.boxes.clear();
      typeAndLeave(form, c.box, QString::fromLatin1(c.text));
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(c.message)}, qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(QApplication::focusWidget(), form->Text1(c.box));
      typeInto(form->Text1(c.box), QString());
    }
    s.boxes.clear();
    typeAndLeave(form, 5, QStringLiteral("99"));
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(form->Label2->text(), QStringLiteral("98"));
    // A smaller line limit (a data size of 50 lines) bounds N at 49.
    const int32_t maxln = guiState().limits.maxln;
    guiState().limits.maxln = 50;
    typeAndLeave(form, 5, QStringLiteral("50"));
    guiState().limits.maxln = maxln;
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("制限値を越えました。(49)")});

    // The confirm's clashes, the boxes set as pasted.
    form->close();
    s.boxes.clear();
    form = s.open<frm2CrossA>("mnu2CrossA");
    addNames(form, {"P1"});
    const struct {
      QStringList boxes;
      const char16_t* message;
      int focus;
    } clashes[] = {
        {{"A", "", "K50", "K150", "2"}, u"ﾗｲﾝ名２の入力に誤りがあります。", 2},
        {{"A", "B", "K50", "K150", ""}, u"＠割数の入力に誤りがあります。", 5},
        {{"A", "B", "K50", "P1", "2"}, u"設定ﾗｲﾝとｸﾛｽ２が同名です。", 4},
        {{"K150", "B", "K50", "K150", "2"}, u"ﾗｲﾝ１とｸﾛｽ２が同名です。", 1},
        {{"A", "B", "K50", "K50", "2"}, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 3},
    };
    for (const auto& c : clashes) {
      for (int i = 1; i <= 5; ++i) form->Text1(i)->setText(c.boxes[i - 1]);
      s.boxes.clear();
      clickOn(form->Command2[1]);
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(c.message)}, qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(QApplication::focusWidget(), form->Text1(c.focus));
    }
    QCOMPARE(Stored(QStringLiteral("P1")).Kind, -1);
  }
};

QX_TEST_MAIN_ON_SCREEN(Test2CrossA, 1280, 900)
#include "test_2cross_a.moc"
