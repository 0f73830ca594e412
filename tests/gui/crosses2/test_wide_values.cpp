// Stored values wider than the box that shows them, against the real
// library: a definition put with such a value is loaded into its dialog,
// shown whole, and 確定 stores it unchanged. Typing into such a box may
// replace or shorten the text but not lengthen it, and typed text stays
// within the box's limit.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "cross_test_session.h"
#include "crosses/cross_forms.h"
#include "crosses/cset_dialogs.h"
#include "crosses2/cross_angle_dialogs.h"
#include "crosses2/cross_point_dialogs.h"
#include "foundation/call_layer.h"
#include "foundation/definition_form.h"
#include "foundation/definition_records.h"
#include "foundation/library_binding.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

// Both families of cross dialogs, over the data set of the point dialogs.
struct Session : qxtest::DefinitionSession {
  Session()
      : DefinitionSession(
            [](MDIForm1& window) {
              RegisterCrossForms(window);
              RegisterCrossForms2(window);
            },
            QStringLiteral("crosses2.qxa")) {}
};

struct Case {
  const char* what;
  const char* menu;
  const char* form;
  int32_t kind;
  std::function<void(CsetRecord&)> fill;  // names and values of the stored record
  int box;                                // the box of the wide value
  int value;                              // its index in the record's values
  double stored;
  QString shown;
};

}  // namespace

class TestWideValues : public QObject {
  Q_OBJECT

 private slots:
  void aValueWiderThanItsBoxRoundTrips() {
    Session s;
    const Case cases[] = {
        {"station number of 6 digits in a box of 5", "mnuSokuten", "frmSokuten", 23,
         [](CsetRecord& r) { SetNameSlot(r.L1, 1, QStringLiteral("A")); }, 3, 0, 123456, QStringLiteral("123456")},
        {"move of 11 digits in a box of 10", "mnuCHeikou", "frmCHeikou", 6,
         [](CsetRecord& r) {
           SetNameSlot(r.C1, 1, QStringLiteral("K50"));
           SetNameSlot(r.C2, 1, QStringLiteral("K75"));
         },
         4, 0, 1.5E+10, QStringLiteral("15000000000")},
        {"chord of 11 characters in a box of 10", "mnuGencho", "frmGencho", 24,
         [](CsetRecord& r) {
           SetNameSlot(r.L1, 1, QStringLiteral("A"));
           SetNameSlot(r.C1, 1, QStringLiteral("K50"));
           SetNameSlot(r.C2, 1, QStringLiteral("K75"));
         },
         5, 0, .123456789, QStringLiteral("0.123456789")},
    };
    for (const Case& c : cases) {
      const QString name = QStringLiteral("W%1").arg(c.kind);
      CsetRecord record;
      record.SetName(name);
      record.Kind = c.kind;
      c.fill(record);
      record.V[size_t(c.value)] = c.stored;
      QVERIFY2(record.Put(false) == 0, qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") + s.boxes.texts().join('|')));

      auto* form = qobject_cast<DefinitionForm*>(s.openFromMenu(QString::fromLatin1(c.menu), QString::fromLatin1(c.form)));
      QVERIFY2(form, c.what);
      typeInto(form->Text1(1), name);
      s.boxes.clear();
      s.boxes.answers = {MsgAnswer::Yes};
      QTest::mouseClick(form->Text1(2), Qt::LeftButton);
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
      QVERIFY2(form->Text1(c.box)->text() == c.shown, qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") +
                                                               form->Text1(c.box)->text()));
      s.boxes.clear();
      auto* confirm = form->findChild<QPushButton*>(QStringLiteral("Command2_1"));
      QVERIFY(confirm);
      clickOn(confirm);
      qxtest::DefinitionSession::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      const CsetRecord stored = qxtest::StoredCset(name);
      QCOMPARE(stored.Kind, c.kind);
      QVERIFY2(stored.V[size_t(c.value)] == c.stored, qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") +
                                                                 QString::number(stored.V[size_t(c.value)], 'g', 17)));
    }
  }

  // The limit holds for typing: a wide loaded text takes no further
  // character but may be shortened; an emptied box takes its limit.
  void typingStaysWithinTheLimit() {
    Session s;
    auto* form = qobject_cast<DefinitionForm*>(s.openFromMenu(QStringLiteral("mnuCHeikou"), QStringLiteral("frmCHeikou")));
    QVERIFY(form);
    QLineEdit* box = form->Text1(4);
    box->setText(QStringLiteral("15000000000"));
    QCOMPARE(box->text(), QStringLiteral("15000000000"));
    QTest::mouseClick(box, Qt::LeftButton);
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("5"));
    QCOMPARE(box->text(), QStringLiteral("15000000000"));
    box->setSelection(10, 1);
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("15000000007"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("1500000000"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("123456789012"));
    QCOMPARE(box->text(), QStringLiteral("1234567890"));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestWideValues, 1280, 900)
#include "test_wide_values.moc"
