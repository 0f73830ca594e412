// The cross dialogs by points and names against the real library: the cross
// through two points, the perpendicular from a point, the chord move and the
// parallel to a reference cross; what is stored after 確定, where the cross
// runs, the texts written back on a load, the confirms' pairs in order.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "cross_test_session.h"
#include "crosses2/cross_point_dialogs.h"
#include "foundation/definition_dispatch.h"
#include "foundation/gui_state.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::CrossSession;
using qxtest::typeInto;

namespace {

// Enters a cross the way a user does, box by box, so the checks on leaving a box run too. After a
// successful 確定 the dialog is closed and the settling may have deleted it, so the form must not be
// used again. After a refusal it is still open.
template <class Form>
void enter(Form* form, const QStringList& boxes) {
  qxtest::TypeBoxes([form](int i) { return form->Text1(i); }, boxes);
  clickOn(form->Command2[1]);
  qxtest::DefinitionSession::settle();
}

// The boxes set as code sets them (no focus step runs), then 確定.
template <class Form>
void setAndConfirm(Form* form, const QStringList& boxes) {
  // The focus on 確定 first: no name is left and looked up on the way.
  form->Command2[1]->setFocus();
  // The focus change has to be through before the texts are set, otherwise the name box could
  // still be left with a text in it and be looked up.
  QCoreApplication::processEvents();
  // Unlike typing through TypeBoxes, this writes empty texts as well. Boxes beyond the end of the
  // list keep what they had as the dialog opened.
  for (int i = 0; i < boxes.size(); ++i) form->Text1(i + 1)->setText(boxes[i]);
  clickOn(form->Command2[1]);
}

// The name typed, the focus moved on, the question answered Yes.
template <class Form>
void load(CrossSession& s, Form* form, const QString& name) {
  // Works on a dialog that is already open. The answer is queued before the click because the
  // click leaves the name box, and the question is raised at that moment.
  typeInto(form->Text1(1), name);
  s.boxes.answers.push_back(MsgAnswer::Yes);
  QTest::mouseClick(form->Text1(2), Qt::LeftButton);
}

}  // namespace

// The slots work in a session of their own, so crosses stored by one are not seen by another. The
// tables inside a slot share one session and rely on refused entries storing nothing.
class TestCrossPoints : public QObject {
  Q_OBJECT

 private slots:
  void twoPointsAsANewUserEntersThem() {
    CrossSession s;
    auto* form = s.open<frm2PointZahyo>("mnu2PointZahyou", "frm2PointZahyo");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("２点座標"));
    const QStringList labels = qxtest::LabelTexts(form);
    // The labels are searched as a set of texts, so their order and place in the dialog do not
    // matter here, only that the wording is present.
    for (const char16_t* label : {u"①設定クロス名:", u"②基準ライン名:", u"③起点：", u"④終点：", u"Ｘ座標", u"Ｙ座標"})
      QVERIFY2(labels.contains(QString::fromUtf16(label)), qPrintable(QString::fromUtf16(label)));
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    // Two points with the same X of 80 give an upright cross, which must meet B, at Y 20, in (80,
    // 20).
    enter(form, {"X21", "A", "80", "-10", "80", "30"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const CsetRecord c = qxtest::StoredCset(QStringLiteral("X21"));
    QCOMPARE(c.Kind, 21);
    // Names sit in the record in slots of five characters padded with blanks, so the line A reads
    // back as A and four blanks.
    QCOMPARE(NameSlot(c.L1, 1), QStringLiteral("A    "));
    QVERIFY(qxtest::Near(c.V[0], 80) && qxtest::Near(c.V[1], -10) && qxtest::Near(c.V[2], 80) &&
            qxtest::Near(c.V[3], 30));
    QCOMPARE(c.Count, 0);
    QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("X21"), 80, 20));

    // The same point typed twice: refused, the focus on the start point.
    form = s.open<frm2PointZahyo>("mnu2PointZahyou", "frm2PointZahyo");
    // The form may still be used after this enter because the refusal keeps the dialog open.
    enter(form, {"X2S", "A", "10", "20", "10", "20"});
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("起点座標と終点座標に同じ値が入力されています。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(3));
    QVERIFY(!qxtest::CrossExists(QStringLiteral("X2S")));
    s.boxes.clear();
    form->close();
  }

  // Each dialog writes a loaded value in its own form; the perpendicular
  // from a point stands where it should.
  void loadedNumbersAndThePerpendicular() {
    CrossSession s;
    auto* two = s.open<frm2PointZahyo>("mnu2PointZahyou", "frm2PointZahyo");
    enter(two, {"XH", "A", "0.5", "-10", "0.5", "30"});
    auto* one = s.open<frm1Suisen>("mnu1Suisen", "frm1Suisen");
    enter(one, {"X22", "A", "0.5", "7"});
    one = s.open<frm1Suisen>("mnu1Suisen", "frm1Suisen");
    // The point (120, 7) lies off both lines. Its perpendicular to A keeps X at 120 all the way
    // and so meets B at (120, 20).
    enter(one, {"X22B", "A", "120", "7"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const CsetRecord c = qxtest::StoredCset(QStringLiteral("X22"));
    QCOMPARE(c.Kind, 22);
    QVERIFY(qxtest::Near(c.V[0], 0.5) && qxtest::Near(c.V[1], 7) && c.V[2] == 0);
    QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("X22B"), 120, 20));

    two = s.open<frm2PointZahyo>("mnu2PointZahyou", "frm2PointZahyo");
    load(s, two, QStringLiteral("XH"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
    // The same stored 0.5 appears as 0.5 here and as .5 in the perpendicular dialog below. The
    // line name differs as well: trimmed here, with its padding there. Sharing one formatting
    // routine between the two dialogs would break one of these checks.
    QCOMPARE(two->Text1(3)->text(), QStringLiteral("0.5"));
    QCOMPARE(two->Text1(2)->text(), QStringLiteral("A"));
    QCOMPARE(QApplication::focusWidget(), two->Command2[1]);
    two->close();
    one = s.open<frm1Suisen>("mnu1Suisen", "frm1Suisen");
    load(s, one, QStringLiteral("X22"));
    QCOMPARE(one->Text1(3)->text(), QStringLiteral(".5"));
    QCOMPARE(one->Text1(2)->text(), QStringLiteral("A    "));
    one->close();
    s.boxes.clear();

    // A base line that is no line, in this dialog's own words.
    one = s.open<frm1Suisen>("mnu1Suisen", "frm1Suisen");
    // K50 exists, but as a cross. The dialog must look among the lines and refuse it as soon as
    // the box is left, with the focus put back there.
    typeInto(one->Text1(2), QStringLiteral("K50"));
    QTest::mouseClick(one->Text1(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定ﾗｲﾝ名です。")});
    QCOMPARE(QApplication::focusWidget(), one->Text1(2));
    one->close();
  }

  // Opened by the dispatch: loaded without the question. A cross of another
  // kind is reported once, not again at the next box.
  void theDispatchLoadsWithoutAsking() {
    CrossSession s;
    auto* two = s.open<frm2PointZahyo>("mnu2PointZahyou", "frm2PointZahyo");
    enter(two, {"X21", "A", "80", "-10", "80", "30"});
    // The dispatch has its own numbers: 26 opens the dialog whose crosses are stored as kind 21,
    // and 27 further down the one for kind 22.
    QCOMPARE(OpenDefinitionForm(26, QStringLiteral("X21"), nullptr), int16_t(1));
    frm2PointZahyo* opened = nullptr;
    // The search also returns hidden dialogs, so only a visible one counts as the one just opened.
    for (auto* candidate : s.window->findChildren<frm2PointZahyo*>())
      if (candidate->isVisible()) opened = candidate;
    // The name handed over is loaded when the dialog becomes active, so it has to be activated
    // before its boxes are read.
    QVERIFY(opened && qxtest::showActive(opened));
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(opened->Text1(4)->text(), QStringLiteral("-10"));
    opened->close();

    // K50 is not a perpendicular from a point, so this dialog can only report it.
    QCOMPARE(OpenDefinitionForm(27, QStringLiteral("K50"), nullptr), int16_t(1));
    frm1Suisen* other = nullptr;
    for (auto* candidate : s.window->findChildren<frm1Suisen*>())
      if (candidate->isVisible()) other = candidate;
    QVERIFY(other && qxtest::showActive(other));
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QVERIFY(s.boxes.texts()[0].contains(QStringLiteral("で設定したｸﾛｽです。")));
    // These clicks leave the name box and then the line box with K50 still entered. The count of
    // messages must stay at one.
    QTest::mouseClick(other->Text1(2), Qt::LeftButton);
    QTest::mouseClick(other->Text1(3), Qt::LeftButton);
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    // The flag that suppresses the question lives in the shared GUI state. Left on, it would also
    // silence the question in a dialog opened later from the menu.
    QVERIFY(!guiState().pickedName.noAsk);
    other->close();
  }

  void chordMove() {
    CrossSession s;
    auto* form = s.open<frmGencho>("mnuGencho", "frmGencho");
    // From K50 the cross moves 40 towards K150, so it meets B at 50 + 40 = 90.
    enter(form, {"X24", "A", "K50", "K150", "40"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("X24"), 90, 20));
    const CsetRecord c = qxtest::StoredCset(QStringLiteral("X24"));
    QCOMPARE(c.Kind, 24);
    // Three slots of five characters: K50 as the base, K150 as the direction, and a blank one
    // because no slope cross was named.
    QCOMPARE(NameSlot(c.C1, 1) + NameSlot(c.C2, 1) + NameSlot(c.C3, 1), QStringLiteral("K50  K150      "));

    // The chord keeps its last good text; a bad one cannot be left.
    form = s.open<frmGencho>("mnuGencho", "frmGencho");
    // Typed key by key, since ChordText follows the box while it changes: it takes 12.5 and then
    // stays there when the second point makes the text no number.
    QTest::mouseClick(form->Text1(5), Qt::LeftButton);
    QTest::keyClicks(form->Text1(5), QStringLiteral("12.5"));
    QCOMPARE(form->ChordText, QStringLiteral("12.5"));
    QTest::keyClicks(form->Text1(5), QStringLiteral("."));
    QCOMPARE(form->Text1(5)->text(), QStringLiteral("12.5."));
    QCOMPARE(form->ChordText, QStringLiteral("12.5"));
    // Tab tries to leave the box with the bad text. The focus comes back with the whole text
    // selected and without a message, and two rounds of events give it time to do so.
    QTest::keyClick(form->Text1(5), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form->Text1(5));
    QCOMPARE(form->Text1(5)->selectedText(), QStringLiteral("12.5."));
    QVERIFY(s.boxes.shown.empty());
    // A blank typed after a number goes at once.
    form->Text1(5)->setText(QStringLiteral("12 "));
    // The text was set by code, so the blank is removed in answer to the change of the text and
    // not to a key press.
    QCOMPARE(form->Text1(5)->text(), QStringLiteral("12"));
    form->close();

    const struct {
      // The result is 1 for a number, 0 for blanks only and -1 for the rest. A point needs a digit
      // beside it, so 5. passes and a lone point does not. A sign may stand only in front or after
      // the E, and an exponent of three digits is refused.
      const char* text;
      int result;
    } cases[] = {{"12.5", 1},  {"-3", 1},   {"5.", 1},  {"1e-5", 1}, {"1E+05", 1}, {".", -1},
                 {"+", -1},    {"1.2.3", -1}, {"1-2", -1}, {"+-1", -1}, {"1E", -1},   {"1E123", -1},
                 {"１２", -1}, {"   ", 0},   {"1E+123", -1}};
    for (const auto& c : cases) {
      // Read as UTF-8 because one case holds full-width digits, which a Latin-1 conversion would
      // turn into other characters.
      QString text = QString::fromUtf8(c.text);
      QVERIFY2(frmGencho::CheckNumberText(text) == c.result, c.text);
    }
  }

  // The confirms' checks in their order: the first failing one speaks and
  // takes the focus; nothing is stored.
  void pairsInOrder() {
    // Several rows break more than one rule on purpose, and that fixes the order. With K50 in four
    // boxes the chord dialog names the base cross in box 3 first, and the parallel dialog its
    // reference cross in box 4, though other pairs are equal too. Reordering the checks of a
    // confirm changes which message appears.
    const struct {
      const char* menu;
      const char* form;
      QStringList boxes;
      const char16_t* message;
      int focus;
    } cases[] = {
        {"mnuGencho", "frmGencho", {"X", "", "K50", "K150"}, u"ﾗｲﾝ名またはｸﾛｽ名が未入力です。", 2},
        {"mnuGencho", "frmGencho", {"X", "A", "K50", "K150", "", "ZZ"}, u"傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。", 6},
        {"mnuGencho", "frmGencho", {"K75", "A", "K50", "K150", "", "K75"},
         u"設定ｸﾛｽと傾き指定用ｸﾛｽは異なる名称でなければいけません。", 6},
        {"mnuGencho", "frmGencho", {"K50", "K50", "K50", "K50"}, u"設定ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 3},
        {"mnuGencho", "frmGencho", {"K150", "A", "K50", "K150"}, u"設定ｸﾛｽと方向ｸﾛｽは異なる名称でなければいけません。", 4},
        {"mnuGencho", "frmGencho", {"A", "A", "K50", "K150"}, u"移動ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuGencho", "frmGencho", {"X", "K50", "K50", "K150"}, u"移動ﾗｲﾝと基準ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuGencho", "frmGencho", {"X", "K150", "K50", "K150"}, u"移動ﾗｲﾝと方向ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuGencho", "frmGencho", {"X", "A", "K50", "K50"}, u"基準ｸﾛｽと方向ｸﾛｽは異なる名称でなければいけません。", 3},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"", "", "", ""}, u"設定ｸﾛｽ名が未入力です。", 1},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"X", "A", "", "K100"}, u"交点用ｸﾛｽ名が未入力です。", 3},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"K50", "K50", "K50", "K50"}, u"設定ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 4},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"K50", "A", "K50", "K100"}, u"設定ｸﾛｽと交点用ｸﾛｽは異なる名称でなければいけません。", 3},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"A", "A", "K50", "K100"}, u"交点用ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"X", "K50", "K50", "K100"}, u"交点用ﾗｲﾝと交点用ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"X", "K100", "K50", "K100"}, u"交点用ﾗｲﾝと基準ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuKijunCHeiko", "frmKCrossHeiko", {"X", "A", "K50", "K50"}, u"交点用ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 3},
        {"mnu2PointZahyou", "frm2PointZahyo", {"A", "A", "1", "2", "3", "4"}, u"設定ｸﾛｽと基準ﾗｲﾝが同名です。", 2},
        {"mnu2PointZahyou", "frm2PointZahyo", {"X", "A", "1", "", "3", "4"}, u"起点Ｙ座標の入力に誤りがあります。", 4},
        {"mnu2PointZahyou", "frm2PointZahyo", {"X", "A", "1", "2", "", "4"}, u"終点Ｘ座標の入力に誤りがあります。", 5},
        {"mnu1Suisen", "frm1Suisen", {"X", "A"}, u"座標値Ｘの入力に誤りがあります。", 3},
        {"mnu1Suisen", "frm1Suisen", {"X", "A", "1"}, u"座標値Ｙの入力に誤りがあります。", 4},
    };
    CrossSession s;
    for (const auto& c : cases) {
      QWidget* widget = s.openFromMenu(QString::fromLatin1(c.menu), QString::fromLatin1(c.form));
      // The dialogs in the table are reached through their common base, so one loop can fill and
      // confirm them without knowing their types.
      auto* form = qobject_cast<CrossLineForm*>(widget);
      QVERIFY(form);
      // The boxes are set, not typed: a typed name would be looked up on leaving its box, and that
      // message would come before the confirm's own.
      setAndConfirm(form, c.boxes);
      // Exactly one message is allowed, which shows that the confirm stops at the first check that
      // fails.
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(c.message)}, qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(QApplication::focusWidget(), form->Text1(c.focus));
      QVERIFY(form->isVisible());
      QVERIFY(!qxtest::CrossExists(QStringLiteral("X")));
      s.boxes.clear();
      form->close();
      s.settle();
    }
  }

  // Without the automatic redraw: stored, closed, one undo step all the same.
  void withoutAutomaticRedraw() {
    // Triggering the menu item switches the automatic redraw off for this session. The flag is
    // read back first, so that the rest does not pass by accident with the redraw still on.
    CrossSession s;
    s.window->menuItem(QStringLiteral("mnudrawanytime"))->trigger();
    QCOMPARE(s.window->AutoRedrawFlag(), int16_t(0));
    const int before = s.snapshots();
    // A QPointer, because the test asks whether the dialog is gone: it turns null when the dialog
    // is deleted, which a plain pointer would not show.
    QPointer<frmKCrossHeiko> form = s.open<frmKCrossHeiko>("mnuKijunCHeiko", "frmKCrossHeiko");
    enter(form.data(), {"X27", "B", "K50", "K100"});
    QVERIFY(form.isNull());
    QVERIFY(qxtest::CrossExists(QStringLiteral("X27")));
    // The count was taken before the dialog was opened, so opening, filling and confirming
    // together may add one undo step and no more.
    QCOMPARE(s.snapshots(), before + 1);
  }
};

// The macro supplies main with the application object. The moc output has to be included below it
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestCrossPoints)
#include "test_cross_points.moc"
