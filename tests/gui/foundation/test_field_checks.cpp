// Text fields checked when they lose the focus and again on OK.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include "all_forms.h"
#include "bridgeitems/frm_pitch.h"
#include "definition_session.h"
#include "foundation/field_checks.h"
#include "foundation/message_box.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"

using namespace qxgui;

namespace {

// A small dialog: a real field, an integer field with its own message, OK and cancel.
struct Dialog {
  QWidget form;
  QLineEdit* real = new QLineEdit(&form);
  QLineEdit* whole = new QLineEdit(&form);
  QPushButton* ok = new QPushButton(QStringLiteral("確定"), &form);
  QPushButton* cancel = new QPushButton(QStringLiteral("取消"), &form);
  FieldChecks checks{&form};

  Dialog() {
    form.setWindowTitle(QStringLiteral("２点座標"));
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : {static_cast<QWidget*>(real), static_cast<QWidget*>(whole), static_cast<QWidget*>(ok),
                       static_cast<QWidget*>(cancel)}) {
      layout->addWidget(w);
    }
    checks.add(real, QStringLiteral("F"));
    checks.add(whole, QStringLiteral("I"), QStringLiteral("要素番号に正しい数字を入力して下さい。"));
    checks.setCancelButton(cancel);
    checks.setEnterMovesFocus(true);
  }
};

}  // namespace

class TestFieldChecks : public QObject {
  Q_OBJECT

 private slots:
  void badRealTextKeepsTheFocus() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.real->setFocus();
    QTest::keyClicks(dialog.real, QStringLiteral("12a"));
    QTest::keyClick(dialog.real, Qt::Key_Tab);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QCOMPARE(boxes.shown[0].title, QStringLiteral("２点座標"));
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(QApplication::focusWidget(), dialog.real);
  }

  void fullWidthBlanksAreTrimmedAndFullWidthDigitsRefused() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.real->setFocus();
    dialog.real->setText(QStringLiteral("\u300012.5\u3000"));
    QTest::keyClick(dialog.real, Qt::Key_Tab);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(dialog.real->text(), QStringLiteral("12.5"));
    QCOMPARE(QApplication::focusWidget(), dialog.whole);

    dialog.real->setFocus();
    dialog.real->setText(QStringLiteral("\u3000１２．５\u3000"));
    QTest::keyClick(dialog.real, Qt::Key_Tab);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QCOMPARE(dialog.real->text(), QStringLiteral("１２．５"));
    QCOMPARE(QApplication::focusWidget(), dialog.real);
  }

  void fieldSpecificTextAndEnterMovesOn() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.whole->setFocus();
    QTest::keyClicks(dialog.whole, QStringLiteral("1E-3"));
    QTest::keyClick(dialog.whole, Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("要素番号に正しい数字を入力して下さい。")});
    QCOMPARE(QApplication::focusWidget(), dialog.whole);
    dialog.whole->setText(QStringLiteral("12"));
    QTest::keyClick(dialog.whole, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.ok);
    QCOMPARE(boxes.shown.size(), size_t(1));
  }

  // Giving the focus back to a refused field is no leave of the field it
  // comes from: a second bad field (filled by the form, not typed) is not
  // checked, so the two cannot hand the focus to each other for ever.
  void returningTheFocusChecksNoOtherField() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.whole->setText(QStringLiteral("1.5"));
    dialog.real->setFocus();
    QTest::keyClicks(dialog.real, QStringLiteral("12a"));
    QTest::keyClick(dialog.real, Qt::Key_Tab);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QCOMPARE(QApplication::focusWidget(), dialog.real);
  }

  void leavingForCancelChecksNothing() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.real->setFocus();
    QTest::keyClicks(dialog.real, QStringLiteral("xyz"));
    QTest::mouseClick(dialog.cancel, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), dialog.cancel);
    QVERIFY(boxes.shown.empty());
  }

  // Clicking OK from a bad field: the leave check refuses the move and the
  // click goes no further, so OK's own checks show no second box.
  void okClickedFromABadFieldShowsOneBox() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    int okRuns = 0;
    QObject::connect(dialog.ok, &QPushButton::clicked, [&] {
      ++okRuns;
      dialog.checks.checkAll();
    });
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.whole->setFocus();
    QTest::keyClicks(dialog.whole, QStringLiteral("12a"));
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("要素番号に正しい数字を入力して下さい。")});
    QCOMPARE(okRuns, 0);
    QCOMPARE(QApplication::focusWidget(), dialog.whole);
    // The next click, with the field mended, goes through.
    dialog.whole->setText(QStringLiteral("12"));
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    QCOMPARE(okRuns, 1);
    QCOMPARE(boxes.shown.size(), size_t(1));
  }

  // On a real display the click on OK that a field check refuses ends
  // while the box is open: its release goes to the box's window system
  // wait, not to OK. Once the box is closed and the field mended, the next
  // click on OK acts; the same after a refused leave step.
  void theClickAfterARefusalBoxActs() {
    for (const bool leaveStep : {false, true}) {
      qxtest::MessageRecorder boxes;
      Dialog dialog;
      int okRuns = 0;
      QObject::connect(dialog.ok, &QPushButton::clicked, [&] { ++okRuns; });
      bool refuse = true;
      if (leaveStep) dialog.checks.onLeave(dialog.real, [&] { return !refuse || (ShowMessage({}, QStringLiteral("no"), MsgIcon::Exclamation), false); });
      QVERIFY(qxtest::showActive(&dialog.form));
      QLineEdit* field = leaveStep ? dialog.real : dialog.whole;
      field->setFocus();
      QTest::keyClicks(field, QStringLiteral("12a"));
      QTest::mousePress(dialog.ok, Qt::LeftButton);
      QTest::mouseRelease(&dialog.form, Qt::LeftButton, {}, QPoint(1, 1));
      QTRY_COMPARE(QApplication::focusWidget(), field);
      QCOMPARE(boxes.shown.size(), size_t(1));
      QCOMPARE(okRuns, 0);
      field->setText(QStringLiteral("12"));
      refuse = false;
      QTest::mouseClick(dialog.ok, Qt::LeftButton);
      QVERIFY2(okRuns == 1, leaveStep ? "leave step" : "field check");
      QCOMPARE(boxes.shown.size(), size_t(1));
    }
  }

  // The forms: a refused value, the box's OK, the value corrected (with a
  // change to store), and one click on 確定 stores it, the click's release
  // lost to the box as on a display.
  void aCorrectedValueStoresWithOneClick() {
    struct Case {
      const char* name;
      const char* dataFile;
      // Opens the form; its field to refuse, its 確定.
      std::function<QWidget*(qxtest::DefinitionSession&, QLineEdit*& field, QAbstractButton*& ok)> open;
      const char* refused;
      // Corrects the field, with a change to store.
      std::function<void(QWidget* form, QLineEdit* field)> correct;
      // The form hands its values to 独立ﾗｲﾝ, whose 確定 stores them.
      bool storedByLine = false;
    };
    // 独立ﾗｲﾝ with the line CL shown.
    const auto centreLine = [](qxtest::DefinitionSession& s) -> frmDokuritu* {
      s.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
      auto* form = s.window->findChild<frmDokuritu*>();
      if (!form) return nullptr;
      qxtest::showActive(form);
      form->txtLineName->setText(QStringLiteral("CL"));
      form->Data_Disp(0);
      return form;
    };
    const Case cases[] = {
        {"独立ﾗｲﾝ 単距離", "leveling_road.qxa",
         [centreLine](qxtest::DefinitionSession& s, QLineEdit*& field, QAbstractButton*& ok) -> QWidget* {
           frmDokuritu* form = centreLine(s);
           if (!form) return nullptr;
           field = form->txtStationParms[3];
           ok = form->Command2[1];
           return form;
         },
         "1a", [](QWidget*, QLineEdit* field) { field->setText(QStringLiteral("7.5")); }},
        {"ﾋﾟｯﾁ計算 ﾋﾟｯﾁ", "leveling_road.qxa",
         [](qxtest::DefinitionSession& s, QLineEdit*& field, QAbstractButton*& ok) -> QWidget* {
           s.window->menuItem(QStringLiteral("mnu_pitch"))->trigger();
           frmPitch* form = nullptr;
           for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* pitch = qobject_cast<frmPitch*>(w); pitch && pitch->isVisible()) form = pitch;
           if (!form) return nullptr;
           qxtest::showActive(form);
           form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("CL")));
           field = form->Text2[4];
           ok = form->Command1[0];
           return form;
         },
         "5a", [](QWidget*, QLineEdit* field) { field->setText(QStringLiteral("5")); }},
        {"測点拡張設定 区間距離", "leveling_road.qxa",
         [centreLine](qxtest::DefinitionSession& s, QLineEdit*& field, QAbstractButton*& ok) -> QWidget* {
           frmDokuritu* line = centreLine(s);
           if (!line) return nullptr;
           line->Command2[3]->click();
           auto* form = line->findChild<frmFukusoku*>();
           if (!form) return nullptr;
           qxtest::showActive(form);
           // The break rows, open for typing.
           if (!form->ChkStal0->isChecked()) form->ChkStal0->click();
           field = form->txtbseclen0[0];
           ok = form->Command1[1];
           return form;
         },
         "2a",
         [](QWidget* form, QLineEdit* field) {
           field->setText(QString());
           auto* extension = static_cast<frmFukusoku*>(form);
           extension->ChkStal0->click();
           (extension->OptIssec[0]->isChecked() ? extension->OptIssec[1] : extension->OptIssec[0])->click();
         },
         true},
    };
    for (const Case& c : cases) {
      const QString name = QString::fromUtf8(c.name);
      qxtest::DefinitionSession s(RegisterAllForms, QString::fromLatin1(c.dataFile));
      QLineEdit* field = nullptr;
      QAbstractButton* ok = nullptr;
      const QPointer<QWidget> form = c.open(s, field, ok);
      QVERIFY2(form && field && ok, qPrintable(name));
      const QByteArray before = s.savedDataSet();
      s.boxes.clear();
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, QString::fromLatin1(c.refused));
      QTest::mousePress(ok, Qt::LeftButton);
      QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(1, 1));
      QTRY_VERIFY2(QApplication::focusWidget() == field, qPrintable(name));
      QVERIFY2(s.boxes.shown.size() == 1, qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(form && form->isVisible() && s.savedDataSet() == before, qPrintable(name));
      s.boxes.clear();
      c.correct(form, field);
      QTest::mouseClick(ok, Qt::LeftButton);
      qxtest::DefinitionSession::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(!form || !form->isVisible(), qPrintable(name + QStringLiteral(": still open")));
      if (c.storedByLine) {
        frmDokuritu* line = s.window->findChild<frmDokuritu*>();
        QVERIFY2(line && s.savedDataSet() == before, qPrintable(name + QStringLiteral(": stored before the line")));
        line->Command2[1]->click();
        qxtest::DefinitionSession::settle();
      }
      QVERIFY2(s.savedDataSet() != before, qPrintable(name + QStringLiteral(": nothing stored")));
    }
  }

  // The controls' own focus steps: a menu opened over a field and closed
  // again runs none of them; a move to another control runs the leave step
  // of the one left before anything of the one taking the focus.
  void focusStepsRunOnRealMovesOnly() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QStringList steps;
    dialog.checks.onEnter(dialog.real, [&] { steps << QStringLiteral("enter real"); });
    dialog.checks.onLeave(dialog.real, [&] {
      steps << QStringLiteral("leave real");
      return true;
    });
    QObject::connect(qApp, &QApplication::focusChanged, &dialog.form, [&](QWidget*, QWidget* now) {
      if (now == dialog.whole) steps << QStringLiteral("whole's own");
    });
    dialog.checks.onEnter(dialog.whole, [&] { steps << QStringLiteral("enter whole"); });
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.real->setFocus();
    QCOMPARE(steps, QStringList{QStringLiteral("enter real")});
    dialog.real->setText(QStringLiteral("12.5"));
    dialog.real->selectAll();
    QMenu menu;
    menu.addAction(QStringLiteral("複写(&C)"));
    menu.popup(QPoint(10, 10));
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    QCOMPARE(steps, QStringList{QStringLiteral("enter real")});
    QCOMPARE(dialog.real->selectedText(), QStringLiteral("12.5"));
    QTest::keyClick(dialog.real, Qt::Key_Tab);
    QCOMPARE(steps.size(), qsizetype(4));
    QCOMPARE(steps.at(1), QStringLiteral("leave real"));
    QVERIFY(steps.contains(QStringLiteral("whole's own")) && steps.contains(QStringLiteral("enter whole")));
    QVERIFY(boxes.shown.empty());
  }

  // A leave step that refuses: the control clicked runs no step and does
  // not act, and the focus comes back without a step of its own.
  void aRefusedLeaveStepKeepsTheFocus() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QStringList steps;
    int clicks = 0;
    QObject::connect(dialog.ok, &QPushButton::clicked, [&] { ++clicks; });
    dialog.checks.onLeave(dialog.whole, [&] {
      steps << QStringLiteral("leave whole");
      return false;
    });
    dialog.checks.onEnter(dialog.whole, [&] { steps << QStringLiteral("enter whole"); });
    dialog.checks.onEnter(dialog.ok, [&] { steps << QStringLiteral("enter ok"); });
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.whole->setFocus();
    steps.clear();
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.whole);
    QCOMPARE(steps, QStringList{QStringLiteral("leave whole")});
    QCOMPARE(clicks, 0);
  }

  void okChecksEveryFieldAgain() {
    qxtest::MessageRecorder boxes;
    Dialog dialog;
    QVERIFY(qxtest::showActive(&dialog.form));
    dialog.real->setText(QStringLiteral(" 1.5 "));
    dialog.whole->setText(QStringLiteral("1.0"));
    dialog.ok->setFocus();
    QCOMPARE(dialog.checks.checkAll(), -1);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("要素番号に正しい数字を入力して下さい。")});
    QCOMPARE(dialog.real->text(), QStringLiteral("1.5"));
    QCOMPARE(QApplication::focusWidget(), dialog.whole);
  }
};

QTEST_MAIN(TestFieldChecks)
#include "test_field_checks.moc"
