// The division dialogs against the real library: a group of crosses stored
// from the list of names, where the crosses stand, the group loaded by any
// one of its names and deleted whole, the list's and the count's limits,
// double-byte names in their slots, and the pairs of names in order.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cross_test_session.h"
#include "crosses2/division_dialogs.h"
#include "foundation/definition_dispatch.h"
#include "foundation/gui_state.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::CrossSession;
using qxtest::typeInto;

namespace {

// Each name goes through the entry box and the add button, as a user would enter it. findText then
// tells whether the press listed the name; if not, the press is repeated once. Nothing is reported
// when the second press fails too, so a test that depends on the list has to check it or the
// stored result.
void addNames(DivisionForm* form, const QStringList& names) {
  for (const QString& name : names) {
    form->Combo1->setFocus();
    form->Combo1->setEditText(name);
    clickOn(form->Command3[1]);
    // A name refused by the load (a line's, another kind's) goes in at the second 入力.
    if (form->Combo1->findText(name) < 0) {
      // The text is written again so that the second press works on this name, whatever the first
      // one left in the entry box.
      form->Combo1->setEditText(name);
      clickOn(form->Command3[1]);
    }
  }
}

// The list, then boxes 1.. (an empty text leaves a box alone), then 確定.
void define(DivisionForm* form, const QStringList& names, const QStringList& boxes) {
  // The names come first because 確定 is disabled while the list is empty.
  addNames(form, names);
  qxtest::TypeBoxes([form](int i) { return form->Text1(i); }, boxes);
  clickOn(form->Command2[1]);
  qxtest::DefinitionSession::settle();
}

// The names come back in list order, so comparing with this result checks the order as well as the
// content.
QStringList listOf(const DivisionForm* form) {
  QStringList names;
  for (int i = 0; i < form->Combo1->count(); ++i) names << form->Combo1->itemText(i);
  return names;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Every slot builds its own CrossSession, and
// helpers drive the dialogs through their widgets; results are then read from the stored crosses
// and from the message boxes gathered in s.boxes. That list grows until it is cleared, so a test
// clears it before expecting a new set of messages.
class TestDivision : public QObject {
  Q_OBJECT

 private slots:
  // Three dialogs store the groups P, Q and R in one session. The P group is then loaded by its
  // last name and deleted, and Q1 must survive, which shows that the deletion stays within the
  // group.
  void groupsStoredWhereTheyStand() {
    CrossSession s;
    auto* form = s.open<frm1LineA>("mnu1LineA", "frm1LineA");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("１ライン上＠割"));
    QVERIFY(!form->Command2[1]->isEnabled());
    define(form, {"P1", "P2", "P3"}, {"A", "K50", "K150", "4"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    // Four divisions between 50 and 150 give a step of 100 / 4 = 25, so the inner points are 75,
    // 100 and 125. The end crosses are not part of the group, hence three names for a count of 4.
    const double sevens[] = {75, 100, 125};
    for (int i = 0; i < 3; ++i)
      QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("P%1").arg(i + 1), sevens[i], 20));
    CsetRecord c = qxtest::StoredCset(QStringLiteral("P2"));
    QCOMPARE(c.Kind, 7);
    // Count holds the number of divisions typed, not the number of names.
    QCOMPARE(c.Count, 4);
    // Each name takes five bytes padded with blanks: P1 at bytes 0-4, P2 at 5-9, P3 at 10-14, and
    // the fourth slot is blank.
    QCOMPARE(c.NameBuffer.left(20), QByteArray("P1   P2   P3        "));

    auto* eight = s.open<frmCrossTouA>("mnuCrossTouA", "frmCrossTouA");
    define(eight, {"Q1", "Q2", "Q3"}, {"A", "K50", "K150", "2.5", "2"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    // Here the distance is typed (2.5) along with a count of 2, which needs 2 + 1 = 3 names. The
    // group is centred between 50 and 150, so it runs from 100 - 2.5 to 100 + 2.5.
    const double eights[] = {97.5, 100, 102.5};
    for (int i = 0; i < 3; ++i)
      QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("Q%1").arg(i + 1), eights[i], 20));
    QVERIFY(qxtest::Near(qxtest::StoredCset(QStringLiteral("Q1")).V[0], 2.5));

    auto* nine = s.open<frm2LineA>("mnu2LineA", "frm2LineA");
    define(nine, {"R1", "R2", "R3"}, {"A", "B", "K50", "K150", "4"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(qxtest::CrossesAt(QStringLiteral("A"), QStringLiteral("R1"), 75, 0));
    QCOMPARE(qxtest::StoredCset(QStringLiteral("R3")).Kind, 9);

    // Opened by the dispatch on the last name: the whole group, no question.
    QCOMPARE(OpenDefinitionForm(22, QStringLiteral("P3"), nullptr), int16_t(1));
    // An frm1LineA was already opened earlier in this test and may still exist hidden, so the
    // visible one is picked.
    frm1LineA* opened = nullptr;
    for (auto* candidate : s.window->findChildren<frm1LineA*>())
      if (candidate->isVisible()) opened = candidate;
    QVERIFY(opened && qxtest::showActive(opened));
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(listOf(opened), (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(opened->Text1(4)->text(), QStringLiteral("4"));
    QCOMPARE(opened->Label2->text(), QStringLiteral("3"));
    QVERIFY(opened->Command2[1]->isEnabled());
    // The answer is queued before the click because the question comes up while the click is being
    // handled.
    s.boxes.answers.push_back(MsgAnswer::Yes);
    clickOn(opened->Command2[3]);
    // The question names the first cross of the group although it was loaded by P3.
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"P1   \"他を削除します。")});
    for (const char* name : {"P1", "P2", "P3"}) QVERIFY(!qxtest::CrossExists(QString::fromLatin1(name)));
    QVERIFY(qxtest::CrossExists(QStringLiteral("Q1")));
  }

  // Full-width names fill their slots whole; the next starts at byte 6.
  void doubleByteNames() {
    CrossSession s;
    auto* form = s.open<frm1LineA>("mnu1LineA", "frm1LineA");
    form->Combo1->setFocus();
    // Three full-width characters need six bytes and a name slot has five, so the box keeps two of
    // them.
    form->Combo1->setEditText(QStringLiteral("あいう"));
    QCOMPARE(form->Combo1->currentText(), QStringLiteral("あい"));
    define(form, {"あい", "P2"}, {"A", "K50", "K150", "3"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const CsetRecord c = qxtest::StoredCset(QStringLiteral("P2"));
    // あい fills bytes 0-3 and byte 4 is its padding, so the six bytes read from 4 on are that blank
    // followed by the whole second slot.
    QCOMPARE(c.NameBuffer.mid(4, 6), QByteArray(" P2   "));
    QCOMPARE(NameSlot(c.NameBuffer, 1), QStringLiteral("あい "));
    // Entering P2, a name that is now stored, makes the add button offer to load it. After Yes the
    // list holds the whole group, and the label shows 3 - 1 = 2.
    form = s.open<frm1LineA>("mnu1LineA", "frm1LineA");
    form->Combo1->setFocus();
    form->Combo1->setEditText(QStringLiteral("P2"));
    s.boxes.answers.push_back(MsgAnswer::Yes);
    clickOn(form->Command3[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
    QCOMPARE(listOf(form), (QStringList{"あい", "P2"}));
    QCOMPARE(form->Label2->text(), QStringLiteral("2"));
    form->close();
  }

  // ＠割数 left for another box by a click, or for 確定 by Tab, shows the
  // number of crosses to set beside it; 確定 then stores the group.
  void theCountShowsWhenItsBoxIsLeft() {
    for (const bool byTab : {false, true}) {
      CrossSession s;
      auto* form = s.open<frm1LineA>("mnu1LineA", "frm1LineA");
      addNames(form, {"P1", "P2", "P3"});
      qxtest::TypeBoxes([form](int i) { return form->Text1(i); }, {"A", "K50", "K150", "4"});
      // The label is still empty while the focus stays in the count box; leaving the box is what
      // fills it.
      QCOMPARE(form->Label2->text(), QString());
      if (byTab) {
        QTest::keyClick(form->Text1(4), Qt::Key_Tab);
        // Tab goes from box 4 straight to 確定 and not to box 5, the slope cross.
        QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
      } else {
        QTest::mouseClick(form->Text1(1), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form->Text1(1));
      }
      QCOMPARE(form->Label2->text(), QStringLiteral("3"));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      clickOn(form->Command2[1]);
      qxtest::DefinitionSession::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      QVERIFY(qxtest::CrossesAt(QStringLiteral("A"), QStringLiteral("P2"), 100, 0));
    }
  }

  // The list holds maxcr - 2 names; "＠" goes to maxcr - 1.
  void theLimitsOfTheListAndTheCount() {
    CrossSession s;
    auto* form = s.open<frmCrossTouA>("mnuCrossTouA", "frmCrossTouA");
    const int limit = guiState().limits.crossListMax;
    QCOMPARE(limit, 298);
    for (int i = 1; i <= limit; ++i) {
      // The loop does not use addNames, whose second press could hide a name refused at the first.
      form->Combo1->setEditText(QStringLiteral("N%1").arg(i));
      clickOn(form->Command3[1]);
    }
    QCOMPARE(form->Combo1->count(), limit);
    QVERIFY(s.boxes.shown.empty());
    form->Combo1->setEditText(QStringLiteral("N299"));
    clickOn(form->Command3[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("制限値を越えました。")});
    QCOMPARE(form->Combo1->count(), limit);
    s.boxes.clear();
    // A row with a message is a refused count, and its label is not compared. Accepted counts show
    // count + 1, so 299 gives 300 and 1 gives 2. The count is checked against its own limit of
    // 299, not against the 298 names in the list.
    const struct {
      const char* count;
      const char* message;
      const char* label;
    } counts[] = {{"300", "制限値を越えました。(299)", ""}, {"0", "＠数≧1", ""}, {"299", nullptr, "300"}, {"1", nullptr, "2"}};
    for (const auto& c : counts) {
      qxtest::checkBoxLeft(s.boxes, form, 5, QString::fromLatin1(c.count), QString::fromUtf8(c.message));
      if (!c.message) QCOMPARE(form->Label2->text(), QString::fromLatin1(c.label));
    }
    form->close();
  }

  // With room for four crosses, a group of three passes the room check name
  // by name and the library refuses it whole.
  void aGroupBeyondTheCrossTable() {
    // The limits are written by the prepare function handed to the session. With maxcr at 6 the
    // list takes 6 - 2 = 4 names, so three names fit and the refusal comes at 確定.
    CrossSession s([] {
      AppSettings settings;
      settings.setText(kSectionLimit, QStringLiteral("maxln"), QStringLiteral("6"));
      settings.setText(kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("6"));
    });
    auto* form = s.open<frm1LineA>("mnu1LineA", "frm1LineA");
    define(form, {"P1", "P2", "P3"}, {"A", "K50", "K150", "4"});
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    // The first name is absent too, so a refused group leaves no part of itself behind.
    QVERIFY(!qxtest::CrossExists(QStringLiteral("P1")));
    form->close();
  }

  void pairsInOrder() {
    // Each row must bring up exactly one message. Rows with two faults fix the order of the
    // checks: with boxes A, A, K50, K50 both the lines and the crosses coincide, and the lines are
    // reported.
    const struct {
      const char* menu;
      const char* form;
      QStringList names;
      QStringList boxes;
      const char16_t* message;
      int focus;  // 0: Combo1
    } cases[] = {
        {"mnu1LineA", "frm1LineA", {"K75"}, {"A", "K50", "K150", "2", "K75"}, u"設定ｸﾛｽと傾き指定ｸﾛｽが同名です。", 5},
        {"mnu1LineA", "frm1LineA", {"P"}, {"A", "K50", "K150", "2", "ZZ"}, u"傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。", 5},
        {"mnu1LineA", "frm1LineA", {"A"}, {"A", "K50", "K150", "2"}, u"設定ｸﾛｽと基準ﾗｲﾝが同名です。", 1},
        {"mnu1LineA", "frm1LineA", {"K50"}, {"A", "K50", "K50", "2"}, u"設定ｸﾛｽとｸﾛｽ１が同名です。", 2},
        {"mnu1LineA", "frm1LineA", {"P"}, {"A", "K50", "A", "2"}, u"基準ﾗｲﾝとｸﾛｽ２が同名です。", 2},
        {"mnu1LineA", "frm1LineA", {"P"}, {"A", "K50", "K50", "2"}, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 3},
        {"mnu1LineA", "frm1LineA", {"P", "Q"}, {"A", "K50", "K150", "2"}, u"設定ｸﾛｽ名は、（＠割数－１）個分だけ入力してください。", 0},
        {"mnu1LineA", "frm1LineA", {"P"}, {"", "K50", "K150", "2"}, u"基準ﾗｲﾝ名の入力に誤りがあります。", 1},
        {"mnuCrossTouA", "frmCrossTouA", {"A", "Q"}, {"A", "K50", "K150", "1", "1"}, u"設定ｸﾛｽとﾗｲﾝが同名です。", 1},
        {"mnuCrossTouA", "frmCrossTouA", {"P", "Q"}, {"A", "K50", "A", "1", "1"}, u"ﾗｲﾝとｸﾛｽ２が同名です。", 1},
        {"mnuCrossTouA", "frmCrossTouA", {"P", "Q"}, {"A", "K50", "K50", "1", "1"}, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 2},
        {"mnuCrossTouA", "frmCrossTouA", {"P", "Q", "R"}, {"A", "K50", "K150", "1", "3"}, u"設定ｸﾛｽ名は、（＠割数＋１）個分だけ入力してください。", 0},
        {"mnuCrossTouA", "frmCrossTouA", {"P", "Q"}, {"A", "K50", "K150", "", "1"}, u"距離の入力に誤りがあります。", 4},
        {"mnu2LineA", "frm2LineA", {"B"}, {"A", "B", "K50", "K150", "2"}, u"設定ｸﾛｽとﾗｲﾝ２が同名です。", 2},
        {"mnu2LineA", "frm2LineA", {"P"}, {"A", "A", "K50", "K50", "2"}, u"ﾗｲﾝ１とﾗｲﾝ２が同名です。", 1},
        {"mnu2LineA", "frm2LineA", {"P"}, {"A", "K50", "K50", "K150", "2"}, u"ﾗｲﾝ２とｸﾛｽ１が同名です。", 2},
        {"mnu2LineA", "frm2LineA", {"P"}, {"A", "B", "K50", "K50", "2"}, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 3},
    };
    CrossSession s;
    for (const auto& c : cases) {
      auto* form = qobject_cast<DivisionForm*>(s.openFromMenu(QString::fromLatin1(c.menu), QString::fromLatin1(c.form)));
      QVERIFY(form);
      addNames(form, c.names);
      s.boxes.clear();  // (a listed name of a line or cross says so as it is added)
      // setText moves no focus, so no box is left on the way and the message comes from 確定 alone.
      for (int i = 0; i < c.boxes.size(); ++i) form->Text1(i + 1)->setText(c.boxes[i]);
      clickOn(form->Command2[1]);
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(c.message)},
               qPrintable(QString::fromUtf16(c.message) + QStringLiteral(" <> ") + s.boxes.texts().join('|')));
      // The focus must land on the box to correct, or on the name list when the number of names is
      // wrong.
      QCOMPARE(QApplication::focusWidget(), c.focus ? static_cast<QWidget*>(form->Text1(c.focus)) : form->Combo1);
      QVERIFY(form->isVisible() && !qxtest::CrossExists(QStringLiteral("P")));
      s.boxes.clear();
      form->close();
      s.settle();
    }
  }

  // The list buttons' own messages.
  void theListButtons() {
    CrossSession s;
    auto* form = s.open<frm2LineA>("mnu2LineA", "frm2LineA");
    addNames(form, {"R1", "R2"});
    // Adding R1 again and then changing an entry to the listed R2 are both refused, each with its
    // own message. The list keeps both names, as the deletion below shows.
    form->Combo1->setEditText(QStringLiteral("R1"));
    clickOn(form->Command3[1]);
    form->Combo1->setEditText(QStringLiteral("R2"));
    clickOn(form->Command3[2]);
    QCOMPARE(s.boxes.texts(), (QStringList{"設定済みです。", "設定ｸﾛｽ名が重複します。"}));
    s.boxes.clear();
    // The remembered entry (R1) goes, whatever listed name the box shows.
    form->Combo1->setEditText(QStringLiteral("R2"));
    clickOn(form->Command3[3]);
    QCOMPARE(listOf(form), QStringList{"R2"});
    // Removing the last name empties the list, which disables 確定 again.
    form->Combo1->setEditText(QStringLiteral("R2"));
    clickOn(form->Command3[3]);
    QCOMPARE(form->Combo1->count(), 0);
    QVERIFY(!form->Command2[1]->isEnabled());
    QVERIFY(s.boxes.shown.empty());
    // With a blank entry all three list buttons do nothing and stay silent.
    form->Combo1->setEditText(QStringLiteral("   "));
    for (int i = 1; i <= 3; ++i) clickOn(form->Command3[i]);
    QVERIFY(s.boxes.shown.empty());
    form->close();
  }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestDivision)
#include "test_division.moc"
