// The perpendicular with an angle (交点でクロスに垂直) against the real
// library: the signed angle stored and read back, where the line crosses,
// the checks of the angle boxes and of the confirm.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "addlines/addline_forms.h"
#include "addlines/frm_k_suichoku.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_records.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

// Drives the angle dialog through its real widgets and checks what comes out on both sides: the
// messages shown and the record and crossings read back from the library. Each test builds its own
// Session, which registers the forms so that open() can reach the dialog through its menu entry.
// Data goes from the boxes through the confirm button into a stored record, and from there back
// into a newly opened form. Message boxes are collected in the session's list, so a test that
// expects a message has to compare and clear it before the next case.
struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession([](MDIForm1& window) { RegisterAddLineForms(window); }) {}
  frmKSuichoku* open() {
    return qobject_cast<frmKSuichoku*>(openFromMenu(QStringLiteral("mnuKSui"), QStringLiteral("frmKSuichoku")));
  }
};

// Boxes 1 to 6 typed (an empty text leaves a box alone), the sign chosen, "確定".
void enter(frmKSuichoku* form, const QStringList& boxes, bool minus) {
  // i counts from 0 but the boxes from 1, so boxes[3] to boxes[5] are the angle in Text1(4) to
  // Text1(6).
  for (int i = 0; i < boxes.size(); ++i)
    if (!boxes[i].isEmpty()) typeInto(form->Text1(i + 1), boxes[i]);
  // The sign is set by its switch and not typed, because the angle boxes refuse "-1" and "-5".
  clickOn(form->Option1[minus ? 2 : 1]);
  clickOn(form->Command2[1]);
  qxtest::DefinitionSession::settle();
}

// The expected crossings are written to six decimals, so an exact comparison would fail; 1e-5
// leaves room for that rounding.
bool near(double a, double b) { return std::fabs(a - b) < 1e-5; }

}  // namespace

class TestKSuichoku : public QObject {
  Q_OBJECT

 private slots:
  void signedAnglesStoredAndLoaded() {
    const struct {
      const char* name;
      bool minus;
      QStringList angle;
      double v1, v2, v3;
      // For 30 degrees the two signs mirror each other about x = 100: 20 / tan 30° = 34.641016,
      // giving 134.641016 and 65.358984.
      double crossingX;  // with B; 0: not compared
    } cases[] = {
        {"G9P", false, {"30", "0", "0"}, 30, 0, 0, 134.641016},
        {"G9M", true, {"30", "0", "0"}, -30, 0, 0, 65.358984},
        {"G9A", false, {"12", "30", "15.5"}, 12, 30, 15.5, 0},
        {"G9B", true, {"12", "30", "15.5"}, -12, -30, -15.5, 0},
        {"G9C", true, {"0", "30", "0"}, 0, -30, 0, 0},
        {"G9Z", false, {"", "", ""}, 0, 0, 0, 0},
        {"G9S", false, {"0", "0", "5.5"}, 0, 0, 5.5, 0},
    };
    // One session serves both loops, since the second loads lines that the first has stored.
    Session s;
    for (const auto& c : cases) {
      frmKSuichoku* form = s.open();
      QVERIFY(form);
      enter(form, QStringList{QString::fromLatin1(c.name), QStringLiteral("A"), QStringLiteral("K100")} + c.angle,
            c.minus);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      const GsetRecord g = qxtest::StoredGset(QString::fromLatin1(c.name));
      QCOMPARE(g.Kind, 9);
      QCOMPARE(NameSlot(g.L1, 1).trimmed() + NameSlot(g.C1, 1).trimmed(), QStringLiteral("AK100"));
      // The sign is carried by each part and not only by the degrees: minus 12 30 15.5 is stored
      // as -12, -30, -15.5.
      QVERIFY2(near(g.V[0], c.v1) && near(g.V[1], c.v2) && near(g.V[2], c.v3), c.name);
      if (c.crossingX != 0) {
        const auto at = qxtest::CrossingOf(QString::fromLatin1(c.name), QStringLiteral("B"), c.crossingX, 20);
        QVERIFY2(at && near(at->point.x(), c.crossingX) && near(at->point.y(), 20), c.name);
      }
    }
    // Read back: the sign from the whole angle, the boxes unsigned.
    const struct {
      // G9C is the telling row: its degrees are 0 and only the minutes hold -30, so a sign taken
      // from the degrees alone would come back as plus.
      const char* name;
      bool minus;
      QStringList boxes;
    } loads[] = {{"G9M", true, {"30", "0", "0"}}, {"G9C", true, {"0", "30", "0"}}, {"G9Z", false, {"0", "0", "0"}},
                 {"G9A", false, {"12", "30", "15.5"}}};
    for (const auto& l : loads) {
      QCOMPARE(OpenDefinitionForm(14, QString::fromLatin1(l.name), nullptr), int16_t(1));
      frmKSuichoku* form = nullptr;
      // The call returns only a status, so the form is found by being visible; a closed one may
      // still be a child of the window.
      for (frmKSuichoku* candidate : s.window->findChildren<frmKSuichoku*>())
        if (candidate->isVisible()) form = candidate;
      QVERIFY(form && qxtest::showActive(form));
      QCOMPARE(form->Option1[2]->isChecked(), l.minus);
      QCOMPARE((QStringList{form->Text1(4)->text(), form->Text1(5)->text(), form->Text1(6)->text()}), l.boxes);
      QCOMPARE(form->Text1(2)->text().trimmed(), QStringLiteral("A"));
      QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
      // Closed before the next load, so that the search by visibility finds one form only.
      form->close();
      s.settle();
    }
    QVERIFY(s.boxes.shown.empty());
  }

  // The angle boxes checked when they are left, as a table.
  void angleBoxesCheckedOnLeaving() {
    // Boxes 4, 5 and 6 are degrees, minutes and seconds. A null message means the text is
    // accepted: 400 degrees pass, while minutes and seconds must stay below 60.
    const struct {
      int box;
      const char* text;
      const char16_t* message;
    } cases[] = {{4, "-1", u"±はスイッチで設定してください。"},
                 {5, "60", u"分には６０未満の値を期待しています。"},
                 {5, "-5", u"±はスイッチで設定してください。"},
                 {6, "60", u"秒には６０未満の値を期待しています。"},
                 {6, "5x", u"入力に誤りがあります。"},
                 {4, "1.5", u"入力に誤りがあります。"},
                 {4, "400", nullptr},
                 {6, "59.9", nullptr}};
    Session s;
    for (const auto& c : cases) {
      frmKSuichoku* form = s.open();
      qxtest::checkBoxLeft(s.boxes, form, c.box, QString::fromLatin1(c.text),
                           c.message ? QString::fromUtf16(c.message) : QString());
      form->close();
    }
  }

  // The confirm: the empty names, the pairs, and the seconds that the angle
  // check refuses without a word; a pick lands in an angle box too.
  void theConfirmsChecks() {
    // Where several checks could fail, the row fixes their order: with P1 in all three boxes the
    // pair of set line and crossing line is reported first.
    const struct {
      QStringList boxes;
      const char16_t* message;  // none: nothing shown and nothing sent
      int focus;
    } cases[] = {
        {{"", "A", "K100"}, u"設定ﾗｲﾝ名が未入力です。", 1},
        {{"G9", "", "K100"}, u"交点用ﾗｲﾝ名が未入力です。", 2},
        {{"G9", "A", ""}, u"交点用ｸﾛｽ名が未入力です。", 3},
        {{"P1", "P1", "P1"}, u"設定ﾗｲﾝと交点用ﾗｲﾝは異なる名称でなければいけません。", 2},
        {{"P1", "P2", "P1"}, u"交点用ｸﾛｽと設定ﾗｲﾝは異なる名称でなければいけません。", 3},
        {{"P1", "P2", "P2"}, u"交点用ｸﾛｽと交点用ﾗｲﾝは異なる名称でなければいけません。", 2},
        {{"G9", "A", "K100", "0", "0", "005"}, nullptr, 0},
        {{"G9", "A", "K100", "0", "0", "0005"}, nullptr, 0},
    };
    Session s;
    for (const auto& c : cases) {
      frmKSuichoku* form = s.open();
      // setText does not move the focus from box to box as typing would, so the values reach the
      // confirm together.
      for (int i = 0; i < c.boxes.size(); ++i) form->Text1(i + 1)->setText(c.boxes[i]);
      clickOn(form->Command2[1]);
      if (c.message) {
        QCOMPARE(s.boxes.texts(), QStringList{QString::fromUtf16(c.message)});
        QCOMPARE(QApplication::focusWidget(), form->Text1(c.focus));
      } else {
        // A silent refusal leaves no message to compare, so it is shown by its effects: the form
        // stays open, no G9 exists and Sign is still 0.
        QVERIFY(s.boxes.shown.empty());
        QVERIFY(form->isVisible());
        QVERIFY(!qxtest::LineExists(QStringLiteral("G9")));
        QCOMPARE(form->Sign, int16_t(0));
      }
      // texts() is compared as a whole list, so a message left over would fail the next case.
      s.boxes.clear();
      form->close();
      s.settle();
    }
    // A name picked in the plan view while the degrees box takes the focus
    // lands there; leaving it then tells that it is no number.
    frmKSuichoku* form = s.open();
    // The picked name is padded with blanks to five characters; the box must show it as "K50"
    // without them.
    guiState().pickedName = {QStringLiteral("K50  "), true, false};
    QTest::mouseClick(form->Text1(4), Qt::LeftButton);
    QCOMPARE(form->Text1(4)->text(), QStringLiteral("K50"));
    const QPointF mark = form->sketch()->probe(41);
    QCOMPARE(form->sketch()->Point(mark.x(), mark.y()), DefinitionSketch::kRed);
    // Moving to the minutes box is what makes the degrees box check its text; the refusal then
    // brings the focus back to box 4.
    QTest::mouseClick(form->Text1(5), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(4));

    // The check of the seconds, as a table.
    const struct {
      // Degrees and minutes are held at valid values, so the seconds alone decide. "005" is
      // refused although it equals 5, while "05" and the longer "5.25" pass, so neither the value
      // nor the total length explains it.
      const char* seconds;
      bool accepted;
    } seconds[] = {{"5", true},     {"05", true},   {"5.25", true}, {".5", true},   {"59.9", true},
                   {"005", false},  {"0005", false}, {"60", false}, {"123.", false}, {"", true}};
    for (const auto& c : seconds)
      QVERIFY2(frmKSuichoku::CheckAngleParts(QStringLiteral("400"), QStringLiteral("59"), QString::fromLatin1(c.seconds)) ==
                   c.accepted,
               c.seconds);
    QVERIFY(!frmKSuichoku::CheckAngleParts(QStringLiteral("-1"), QString(), QString()));
  }
};

// The test class is declared in this source file with Q_OBJECT, so the generated moc code has to
// be included after it.
QX_TEST_MAIN_ON_SCREEN(TestKSuichoku, 1280, 900)
#include "test_k_suichoku.moc"
