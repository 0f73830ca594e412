// The lists of names to set of the division dialogs, crosses (frm1LineA,
// frmCrossTouA, frm2LineA) and additional lines (frm2CrossA), through one
// table against the real library, typed as a user types: names typed one
// after the other each replace the entry shown after "入力", and after No
// to the question of a stored group the next new name is listed at the
// first "入力".
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "addlines2/addlines2_forms.h"
#include "crosses2/cross_forms2.h"
#include "definition_session.h"
#include "foundation/definition_form.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

struct Session : qxtest::DefinitionSession {
  Session()
      : DefinitionSession(
            [](MDIForm1& window) {
              RegisterCrossForms2(window);
              RegisterAddLines2Forms(window);
            },
            QStringLiteral("crosses2.qxa")) {}
};

struct Dialog {
  const char* menu;
  const char* form;
  QStringList boxes;  // a group of three names
};

const Dialog kDialogs[] = {
    {"mnu1LineA", "frm1LineA", {"A", "K50", "K150", "4"}},
    {"mnuCrossTouA", "frmCrossTouA", {"A", "K50", "K150", "2.5", "2"}},
    {"mnu2LineA", "frm2LineA", {"A", "B", "K50", "K150", "4"}},
    {"mnu2CrossA", "frm2CrossA", {"A", "B", "K50", "K150", "4"}},
};

QComboBox* listOf(QWidget* form) { return form->findChild<QComboBox*>(QStringLiteral("Combo1")); }
QPushButton* button(QWidget* form, const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }

QStringList entries(QWidget* form) {
  QStringList names;
  for (int i = 0; i < listOf(form)->count(); ++i) names << listOf(form)->itemText(i);
  return names;
}

// Keys typed where the focus is, then "入力".
void typeAndAdd(QWidget* form, const QString& name) {
  QTest::keyClicks(QApplication::focusWidget(), name);
  clickOn(button(form, "Command3_1"));
}

DefinitionForm* open(Session& s, const Dialog& d) {
  auto* form = qobject_cast<DefinitionForm*>(s.openFromMenu(QString::fromLatin1(d.menu), QString::fromLatin1(d.form)));
  if (form) QTest::mouseClick(listOf(form)->lineEdit(), Qt::LeftButton);
  return form;
}

}  // namespace

class TestNameLists : public QObject {
  Q_OBJECT

 private slots:
  void namesTypedOneAfterTheOther() {
    for (const Dialog& d : kDialogs) {
      Session s;
      DefinitionForm* form = open(s, d);
      QVERIFY2(form, d.form);
      for (const char* name : {"P1", "P2", "P3"}) {
        typeAndAdd(form, QString::fromLatin1(name));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == listOf(form) || listOf(form)->isAncestorOf(focus));
      }
      QVERIFY2(entries(form) == (QStringList{"P1", "P2", "P3"}), qPrintable(QString::fromLatin1(d.form) + ": " + entries(form).join(',')));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    }
  }

  void aNewNameAfterNoToTheQuestion() {
    for (const Dialog& d : kDialogs) {
      Session s;
      DefinitionForm* form = open(s, d);
      QVERIFY2(form, d.form);
      for (const char* name : {"G1", "G2", "G3"}) typeAndAdd(form, QString::fromLatin1(name));
      for (int i = 0; i < d.boxes.size(); ++i) typeInto(form->Text1(i + 1), d.boxes[i]);
      clickOn(button(form, "Command2_1"));
      s.settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));

      form = open(s, d);
      QVERIFY2(form, d.form);
      s.boxes.answers.push_back(MsgAnswer::No);
      typeAndAdd(form, QStringLiteral("G2"));
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
      QVERIFY(entries(form).isEmpty());
      s.boxes.clear();
      listOf(form)->lineEdit()->selectAll();
      typeAndAdd(form, QStringLiteral("Q1"));
      QVERIFY2(entries(form) == QStringList{"Q1"}, qPrintable(QString::fromLatin1(d.form) + ": " + entries(form).join(',')));
      QVERIFY(s.boxes.shown.empty());
      form->close();
    }
  }
};

QTEST_MAIN(TestNameLists)
#include "test_name_lists.moc"
