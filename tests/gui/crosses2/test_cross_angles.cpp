// The cross dialogs with an angle against the real library: the cross at a
// station of A (interval 20), along the normal or turned from it; the
// crosses turned by a tangent angle and at an angle to the X axis; the
// parallel to a reference cross; what is stored, where the crosses run and
// what a reload shows.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "cross_test_session.h"
#include "crosses2/cross_angle_dialogs.h"
#include "crosses2/cross_point_dialogs.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::CrossSession;
using qxtest::typeInto;

namespace {

// The station dialog filled: name, line, number, single distance; with an
// angle the check box on, the sign chosen and degrees, minutes, seconds.
void station(frmSokuten* form, const QStringList& boxes, const QStringList& angle = {}, bool minus = false) {
  // The list runs from box 1, so its third text goes to Text1(3). An empty text skips its box,
  // which lets a caller type some boxes by hand first and pass "" for them here.
  qxtest::TypeBoxes([form](int i) { return form->Text1(i); }, boxes);
  if (!angle.isEmpty()) {
    // The box is ticked before the degrees are typed, because the angle boxes 6 to 8 are disabled
    // while it is off and could not take the text.
    clickOn(form->Check1);
    clickOn(form->Option1[minus ? 2 : 1]);
    for (int i = 0; i < angle.size(); ++i) typeInto(form->Text1(6 + i), angle[i]);
  }
  clickOn(form->Command2[1]);
}

// Opens the dialog anew and loads a stored cross by its name, as a user would. The question it
// answers stays in the session's list of shown messages, so a caller that checks messages
// afterwards has to account for it or clear the list.
template <class Form>
Form* reload(CrossSession& s, const char* menu, const char* name, const QString& caption) {
  auto* form = s.open<Form>(menu, name);
  typeInto(form->Text1(1), caption);
  // The answer is queued before the click: leaving the name box raises the question during the
  // click itself, and an answer added later would come too late.
  s.boxes.answers.push_back(MsgAnswer::Yes);
  QTest::mouseClick(form->Text1(2), Qt::LeftButton);
  QCoreApplication::processEvents();
  return form;
}

// Reads three boxes in a row as degrees, minutes and seconds. They start at box 6 in the station
// dialog and at box 4 in the tangent dialog.
QStringList angleBoxes(CrossLineForm* form, int first) {
  return {form->Text1(first)->text(), form->Text1(first + 1)->text(), form->Text1(first + 2)->text()};
}

}  // namespace

// The slots build their own CrossSession, so a cross stored by one is not there for the next and
// names such as X can be used again. Within a slot the stored crosses add up.
class TestCrossAngles : public QObject {
  Q_OBJECT

 private slots:
  void crossesAtAStation() {
    CrossSession s;
    auto* form = s.open<frmSokuten>("mnuSokuten", "frmSokuten");
    QVERIFY(form);
    // The slope cross box 5 and the angle boxes from 6 on exclude each other: with the check box
    // off, as the dialog opens, only box 5 takes input.
    QVERIFY(!form->Text1(6)->isEnabled() && form->Text1(5)->isEnabled());
    typeInto(form->Text1(1), QStringLiteral("X23"));
    typeInto(form->Text1(2), QStringLiteral("A"));
    // Clicking into box 3 makes the focus leave box 2. That looks up line A and writes its station
    // interval into Label2, before anything is confirmed.
    QTest::mouseClick(form->Text1(3), Qt::LeftButton);
    QCOMPARE(form->Label2->text(), QStringLiteral("20"));
    // Name and line are typed already, so only the station number 3 and the single distance 5 are
    // filled in. With interval 20 the cross stands at 3 * 20 + 5 = 65 on A, and along the normal
    // it meets B at (65, 20).
    station(form, {"", "", "3", "5"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    CsetRecord c = qxtest::StoredCset(QStringLiteral("X23"));
    QCOMPARE(c.Kind, 23);
    QVERIFY(c.V[0] == 3 && c.V[1] == 5 && c.V[2] == 0);
    QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("X23"), 65, 20));

    // Turned from the normal: the packed angle as value 3.
    const struct {
      // The packed value writes degrees before the point, then two digits of minutes and the
      // seconds: 12, 5 and 3.25 give 12.050325, negative for the minus button. A full turn of 360
      // is stored as 0 and the cross is back on the normal at 65.
      const char* name;
      bool minus;
      QStringList angle;
      double packed;
      double crossingX;  // with B; 0: not compared
    } cases[] = {{"X23P", false, {"30", "0", "0"}, 30, 53.452995},
                 {"X23M", true, {"12", "5", "3.25"}, -12.050325, 0},
                 {"X23Z", false, {"360", "0", "0"}, 0, 65}};
    // At plus 30 degrees the cross leaves A at (65, 0) and leans towards smaller X. B lies 20
    // higher, so it is met at 65 - 20 * tan 30 = 53.452995.
    for (const auto& t : cases) {
      form = s.open<frmSokuten>("mnuSokuten", "frmSokuten");
      station(form, {QString::fromLatin1(t.name), "A", "3", "5"}, t.angle, t.minus);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      c = qxtest::StoredCset(QString::fromLatin1(t.name));
      QVERIFY2(qxtest::Near(c.V[2], t.packed), t.name);
      // A turned cross has no slope cross: the name slot in C3 holds five blanks.
      QVERIFY(NameSlot(c.C3, 1) == QStringLiteral("     "));
      if (t.crossingX != 0) QVERIFY2(qxtest::CrossesAt(QStringLiteral("B"), QString::fromLatin1(t.name), t.crossingX, 20), t.name);
    }
    // The minus case shows that the sign is split off again on loading: the boxes show 12, 5 and
    // 3.25 without it, and the second option button carries it.
    form = reload<frmSokuten>(s, "mnuSokuten", "frmSokuten", QStringLiteral("X23M"));
    QCOMPARE(angleBoxes(form, 6), (QStringList{"12", "5", "3.25"}));
    QVERIFY(form->Option1[2]->isChecked() && form->Check1->isChecked());
    QCOMPARE(form->Text1(3)->text(), QStringLiteral("3"));
    QCOMPARE(form->Label2->text(), QStringLiteral("20"));
    // A successful load moves the focus on to 確定, not to the box that was clicked.
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    form->close();
    s.boxes.clear();
  }

  // The check box comes back as it was entered: off for a cross along the
  // normal, with or without a slope cross; on for a cross turned by an
  // angle. An angle of 0 is the cross along the normal and reopens so. A
  // 確定 of the reopened dialog stores the record it showed.
  void theAngleBoxReopensAsEntered() {
    // AS has one second only, so a tick decided from the degrees alone would fail here. NS has a
    // slope cross and no angle, which must not tick the box either.
    const struct {
      const char* name;
      const char* slope;
      QStringList angle;  // empty: the box left off
      bool minus;
      bool reopensTicked;
    } cases[] = {{"N", "", {}, false, false},
                 {"NS", "K50", {}, false, false},
                 {"AP", "", {"30", "0", "0"}, false, true},
                 {"AM", "", {"12", "5", "3.25"}, true, true},
                 {"AS", "", {"0", "0", "1"}, false, true},
                 {"AZ", "", {"0", "0", "0"}, false, false}};
    CrossSession s;
    for (const auto& t : cases) {
      const QString name = QString::fromLatin1(t.name);
      auto* form = s.open<frmSokuten>("mnuSokuten", "frmSokuten");
      // The slope name goes into box 5 while the check box is still off and the box enabled. No
      // case has both a slope and an angle.
      station(form, {name, "A", "3", "5", QString::fromLatin1(t.slope)}, t.angle, t.minus);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      // Kept as the measure for the second 確定 further down.
      const CsetRecord entered = qxtest::StoredCset(name);
      QCOMPARE(entered.Kind, 23);
      s.settle();

      form = reload<frmSokuten>(s, "mnuSokuten", "frmSokuten", name);
      // The whole list is compared, so a second message during the load would fail as well as a
      // missing question.
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
      // Cleared so that the check after the next 確定 sees that confirm's messages alone.
      s.boxes.clear();
      QVERIFY2(form->Check1->isChecked() == t.reopensTicked, t.name);
      QVERIFY2(form->Text1(6)->isEnabled() == t.reopensTicked, t.name);
      QVERIFY2(form->Text1(5)->isEnabled() == !t.reopensTicked, t.name);
      QCOMPARE(form->Text1(5)->text(), QString::fromLatin1(t.slope));
      if (t.reopensTicked) {
        QCOMPARE(angleBoxes(form, 6), t.angle);
        QCOMPARE(form->Option1[2]->isChecked(), t.minus);
      }
      // Confirmed with nothing touched, so the record stored now comes wholly from what the load
      // put into the boxes.
      clickOn(form->Command2[1]);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      const CsetRecord again = qxtest::StoredCset(name);
      QVERIFY2(again.C3 == entered.C3 && again.L1 == entered.L1, t.name);
      // The values are compared exactly, not within a tolerance: unpacking 12.050325 into three
      // boxes and packing it again must give the same number.
      QVERIFY2(again.V == entered.V, t.name);
      s.settle();
    }
  }

  void stationRefusals() {
    // The single distance must stay below the interval in absolute value, so with interval 20 both
    // 20 and -20 are refused.
    const struct {
      QStringList boxes;
      QStringList angle;
      const char16_t* message;
      int focus;  // 0: the focus not compared
    } cases[] = {{{"X", "A", "3", "20"}, {}, u"|区間距離|≦|単距離|は無効です。", 4},
                 {{"X", "A", "3", "-20"}, {}, u"|区間距離|≦|単距離|は無効です。", 4},
                 {{"X", "A", "3", "5"}, {"361", "0", "0"}, u"角度の入力に誤りがあります。", 0},
                 {{"X", "A", "", "5"}, {}, u"測点の入力に誤りがあります。", 3},
                 {{"A", "A", "3", "5"}, {}, u"設定ｸﾛｽと測線ﾗｲﾝが同名です。", 2}};
    // One session serves the whole table. This works because a refused entry stores nothing, so X
    // does not exist when the next case begins.
    CrossSession s;
    for (const auto& c : cases) {
      auto* form = s.open<frmSokuten>("mnuSokuten", "frmSokuten");
      station(form, c.boxes, c.angle);
      // (The name of a line is told first as the name leaves its box.)
      QVERIFY2(s.boxes.texts().value(s.boxes.texts().size() - 1) == QString::fromUtf16(c.message),
               qPrintable(s.boxes.texts().join('|')));
      // The braces in the table count boxes from 1, as Text1 does: focus 4 is the single distance,
      // 3 the station number, 2 the line.
      if (c.focus) QCOMPARE(QApplication::focusWidget(), form->Text1(c.focus));
      QVERIFY(form->isVisible() && !qxtest::CrossExists(QStringLiteral("X")));
      s.boxes.clear();
      form->close();
      s.settle();
    }
    auto* form = s.open<frmSokuten>("mnuSokuten", "frmSokuten");
    // The other side of the limit: 19.999 is just below the interval of 20 and is stored as typed.
    station(form, {"X", "A", "3", "19.999"});
    QVERIFY(s.boxes.shown.empty());
    QVERIFY(qxtest::Near(qxtest::StoredCset(QStringLiteral("X")).V[1], 19.999));
    // A line without stations is no survey line.
    form = s.open<frmSokuten>("mnuSokuten", "frmSokuten");
    // The refusal comes from leaving box 2, without a 確定, and the focus is put back into that box
    // although box 3 was clicked.
    typeInto(form->Text1(2), QStringLiteral("B"));
    QTest::mouseClick(form->Text1(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("測線ではありません。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(2));
    form->close();
  }

  void tangentAndXAxisAngles() {
    CrossSession s;
    auto* form = s.open<frmSessen>("mnuSessen", "frmSessen");
    QVERIFY(form);
    // Plus is chosen as the dialog opens, so the first entry below needs no click on a sign.
    QVERIFY(form->Option1[1]->isChecked());
    qxtest::TypeBoxes([form](int i) { return form->Text1(i); }, {"X25", "D", "K100", "30", "0", "0"});
    clickOn(form->Command2[1]);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    CsetRecord c = qxtest::StoredCset(QStringLiteral("X25"));
    QCOMPARE(c.Kind, 25);
    // This kind keeps degrees, minutes and seconds as three separate values, unlike the station
    // cross, which packs its angle into one.
    QVERIFY(c.V[0] == 30 && c.V[1] == 0 && c.V[2] == 0 && c.V[3] == 0);
    QVERIFY(qxtest::CrossesAt(QStringLiteral("A"), QStringLiteral("X25"), 84.262349, 0));

    // Sent with the sign on each part; what the library keeps comes back.
    const struct {
      // With 0 degrees and 30 minutes the minus must survive although the degrees cannot carry it,
      // while a minus on a zero angle is lost and reloads as plus. 400 degrees is taken here and
      // reloads as 40, where the station dialog refuses 361. Seconds of 9.95 reload as 10.
      const char* name;
      bool minus;
      QStringList angle;
      bool reloadMinus;
      QStringList reloaded;
    } cases[] = {{"XM", true, {"0", "30", "0"}, true, {"0", "30", "0"}},
                 {"XZ", true, {"0", "0", "0"}, false, {"0", "0", "0"}},
                 {"X400", false, {"400", "0", "0"}, false, {"40", "0", "0"}},
                 {"XS", false, {"0", "0", "9.95"}, false, {"0", "0", "10"}},
                 {"XE", false, {"", "", ""}, false, {"0", "0", "0"}}};
    for (const auto& t : cases) {
      frmSessen* entry = s.open<frmSessen>("mnuSessen", "frmSessen");
      // For XE the empty texts leave the angle boxes as they opened. The confirm takes them as a
      // zero angle, which reloads as 0, 0, 0.
      qxtest::TypeBoxes([entry](int i) { return entry->Text1(i); }, QStringList{t.name, "D", "K100"} + t.angle);
      clickOn(entry->Option1[t.minus ? 2 : 1]);
      clickOn(entry->Command2[1]);
      QVERIFY2(s.boxes.shown.empty(), t.name);
      s.settle();
      auto* back = reload<frmSessen>(s, "mnuSessen", "frmSessen", QString::fromLatin1(t.name));
      QCOMPARE(angleBoxes(back, 4), t.reloaded);
      QCOMPARE(back->Option1[2]->isChecked(), t.reloadMinus);
      back->close();
      s.boxes.clear();
    }
    // Seconds "059": nothing happens.
    form = s.open<frmSessen>("mnuSessen", "frmSessen");
    qxtest::TypeBoxes([form](int i) { return form->Text1(i); }, {"X059", "D", "K100", "0", "0", "059"});
    clickOn(form->Command2[1]);
    // Neither a message nor a store nor a close: the dialog has to be closed by hand below, and
    // the focus simply stays on the button that was clicked.
    QVERIFY(s.boxes.shown.empty() && form->isVisible() && !qxtest::CrossExists(QStringLiteral("X059")));
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    form->close();

    auto* x = s.open<frmKLineKou>("mnuKijunLine", "frmKLineKou");
    QCOMPARE(x->windowTitle(), QStringLiteral("Ｘ軸となす角で回転"));
    // The cross passes A where K100 does, at (100, 0), and rises at 60 degrees to the X axis. On
    // B, 20 higher, it has moved on by 20 / tan 60 = 11.547005, which gives 111.547005.
    qxtest::TypeBoxes([x](int i) { return x->Text1(i); }, {"X26", "A", "K100", "60"});
    clickOn(x->Command2[1]);
    QVERIFY(qxtest::CrossesAt(QStringLiteral("B"), QStringLiteral("X26"), 111.547005, 20));
    auto* parallel = s.open<frmKCrossHeiko>("mnuKijunCHeiko", "frmKCrossHeiko");
    // This needs X26 stored just above as its reference. The parallel passes B where K50 does, at
    // (50, 20), and with the same 60 degrees it reaches A at 50 - 11.547005 = 38.452995.
    qxtest::TypeBoxes([parallel](int i) { return parallel->Text1(i); }, {"X27", "B", "K50", "X26"});
    clickOn(parallel->Command2[1]);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(qxtest::CrossesAt(QStringLiteral("A"), QStringLiteral("X27"), 38.452995, 0));
  }

  // The angle boxes checked when they are left.
  void angleBoxesOnLeaving() {
    // The sign is refused in the box because the option buttons carry it, and the degrees must be
    // whole. Minutes and seconds end below 60, so 59 and 59.9 pass. A null message stands for a
    // box that may be left silently.
    const struct {
      int box;
      const char* text;
      const char16_t* message;
    } cases[] = {{4, "-5", u"±はスイッチで設定してください。"},
                 {5, "60", u"分には６０未満の値を期待しています。"},
                 {6, "60.0", u"秒には６０未満の値を期待しています。"},
                 {4, "1.5", u"入力に誤りがあります。"},
                 {5, "59", nullptr},
                 {6, "59.9", nullptr}};
    CrossSession s;
    for (const auto& c : cases) {
      auto* form = s.open<frmKLineKou>("mnuKijunLine", "frmKLineKou");
      // The helper gets an empty text where no message is expected.
      qxtest::checkBoxLeft(s.boxes, form, c.box, QString::fromLatin1(c.text),
                           c.message ? QString::fromUtf16(c.message) : QString());
      form->close();
      s.settle();
    }
  }
};

// QTEST_MAIN creates the application object that the widgets need and runs the private slots in
// the order of their declaration. The moc include after it is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TestCrossAngles)
#include "test_cross_angles.moc"
