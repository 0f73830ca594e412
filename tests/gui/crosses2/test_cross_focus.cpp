// The cross dialogs while a name is picked in the plan view: which keep the
// box's sketch element lit and which put it out, the picked name landing in
// the box when the dialog gets the focus back; and the division dialogs'
// close, which moves the focus to "入力" first and checks nothing.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "cross_test_session.h"
#include "crosses/cross_forms.h"
#include "crosses2/division_dialogs.h"
#include "foundation/definition_form.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"

using namespace qxgui;
using qxtest::typeInto;

namespace {

// Both folders' cross dialogs in one main window.
struct AllCrossesSession : qxtest::DefinitionSession {
  AllCrossesSession()
      : DefinitionSession(
            [](MDIForm1& window) {
              RegisterCrossForms(window);
              RegisterCrossForms2(window);
            },
            QStringLiteral("crosses2.qxa")) {}
};

void pick(const QString& name) {
  PickedName& picked = guiState().pickedName;
  picked.name = NameField(name);
  picked.pending = true;
}

}  // namespace

class TestCrossFocus : public QObject {
  Q_OBJECT

 private slots:
  // Into a box, over to the plan view where a name is picked, back: the
  // frame keeps the element lit for the pick; the station dialog, the
  // shift dialog and the division dialogs put it out as the box is left.
  void elementWhileAPlanViewPickIsMade() {
    const struct {
      const char* menu;
      const char* form;
      int box;
      int element;
      const char* picked;
      bool litInPlanView;
    } cases[] = {
        {"mnu2PointZahyou", "frm2PointZahyo", 2, 2, "B", true},
        {"mnuSokuten", "frmSokuten", 2, 2, "A", false},
        {"mnuGenShift", "frmGenShift", 2, 21, "A", false},
        {"mnu1LineA", "frm1LineA", 2, 2, "K75", false},
    };
    AllCrossesSession s;
    for (const auto& c : cases) {
      auto* form = qobject_cast<DefinitionForm*>(s.openFromMenu(QString::fromLatin1(c.menu), QString::fromLatin1(c.form)));
      QVERIFY2(form, c.form);
      QLineEdit* box = form->Text1(c.box);
      QTest::mouseClick(box, Qt::LeftButton);
      QVERIFY2(form->sketch()->isLit(c.element), c.form);

      s.activatePlanView();
      QVERIFY2(form->sketch()->isLit(c.element) == c.litInPlanView, c.form);
      pick(QString::fromLatin1(c.picked));
      QVERIFY(qxtest::showActive(form));
      QCoreApplication::processEvents();
      QCOMPARE(QApplication::focusWidget(), box);
      QCOMPARE(box->text(), QString::fromLatin1(c.picked));
      QVERIFY2(form->sketch()->isLit(c.element), c.form);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      form->close();
      s.settle();
    }
  }

  // Esc in the "＠" box with a count it would refuse and a name picked for
  // the dialog: closed without a message, and the pick does not go on to
  // the next dialog's box.
  void divisionCloseFocusesTheListButtonFirst() {
    qxtest::CrossSession s;
    QPointer<frm1LineA> form = s.open<frm1LineA>("mnu1LineA", "frm1LineA");
    QVERIFY(form);
    typeInto(form->Text1(4), QStringLiteral("1"));
    pick(QStringLiteral("K75"));
    QTest::keyClick(form->Text1(4), Qt::Key_Escape);
    s.settle();
    QVERIFY(form.isNull());
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!guiState().pickedName.pending);

    auto* next = s.open<frm2LineA>("mnu2LineA", "frm2LineA");
    QTest::mouseClick(next->Text1(3), Qt::LeftButton);
    QCOMPARE(next->Text1(3)->text(), QString());
  }
};

QTEST_MAIN(TestCrossFocus)
#include "test_cross_focus.moc"
