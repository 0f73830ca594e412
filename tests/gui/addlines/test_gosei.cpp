// The composition of additional lines (追加ラインの合成) against the real
// library: a composite built from the list, where it crosses, the lines the
// list refuses, loading, replacing and deleting a composite.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "addlines/addline_forms.h"
#include "addlines/frm_gosei.h"
#include "addlines/gset_dialogs.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const std::function<void()>& prepare = {})
      : DefinitionSession([](MDIForm1& window) { RegisterAddLineForms(window); }, QStringLiteral("addlines.qxa"),
                          prepare) {}

  // A line through two crossing points, by its dialog.
  void connection(const char* name, const char* line1, const char* line2, const char* cross1, const char* cross2) {
    auto* form = qobject_cast<GsetTableForm*>(openFromMenu(QStringLiteral("mnuSetu"), QStringLiteral("frmKoutenSetuzoku")));
    const char* boxes[] = {name, line1, line2, cross1, cross2};
    for (int i = 1; i <= 5; ++i) typeInto(form->Text1(i), QString::fromLatin1(boxes[i - 1]));
    clickOn(form->Command2[1]);
    settle();
  }
  // The composition dialog opened for a name, as the data tree opens it.
  frmGosei* open(const QString& name) {
    settle();
    if (OpenDefinitionForm(5, name, nullptr) != 1) return nullptr;
    for (frmGosei* form : window->findChildren<frmGosei*>())
      if (form->isVisible() && qxtest::showActive(form)) return form;
    return nullptr;
  }
};

void add(frmGosei* form, const QString& line) {
  typeInto(form->Text1(2), line);
  clickOn(form->Command2[1]);
}

QStringList listed(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text().trimmed();
  return names;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-5; }

}  // namespace

class TestGosei : public QObject {
  Q_OBJECT

 private slots:
  void aCompositeBuiltLoadedAndDeleted() {
    Session s;
    s.connection("R1", "A", "B", "K50", "K100");
    s.connection("R2", "B", "A", "K100", "K150");
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));

    frmGosei* form = s.open(QStringLiteral("C9"));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("追加ラインの合成"));
    QCOMPARE(form->Text1(1)->text(), QStringLiteral("C9"));
    QCOMPARE(QApplication::focusWidget(), form->Text1(2));
    add(form, QStringLiteral("R1"));
    add(form, QStringLiteral("A"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("独立ラインは使えません。(追加ラインの合成:GETKIND)")});
    s.boxes.clear();
    add(form, QStringLiteral("K50"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ライン名を入力してください。(追加ラインの合成:LNCHK)")});
    s.boxes.clear();
    add(form, QStringLiteral("ZZ"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未定義の名称です。(追加ラインの合成:LNCHK)")});
    s.boxes.clear();
    add(form, QStringLiteral("R2"));
    add(form, QStringLiteral("R1"));  // already listed: nothing added, nothing said
    QCOMPARE(listed(form->List1), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    QVERIFY(s.boxes.shown.empty());
    const int before = s.snapshots();
    clickOn(form->Command1[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    const auto at = qxtest::CrossingOf(QStringLiteral("C9"), QStringLiteral("K75"), 75, 10);
    QVERIFY(at);
    QVERIFY(near(at->point.x(), 75) && near(at->point.y(), 10));
    QVERIFY(near(at->length, 26.925825));
    QCOMPARE(s.snapshots(), before + 1);

    // Opened for C9: its lines listed without a question, the focus on the
    // line box; confirmed at once it asks nothing and stores nothing.
    form = s.open(QStringLiteral("C9"));
    QVERIFY(form);
    QCOMPARE(listed(form->List1), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    QCOMPARE(listed(form->List2), QStringList{QStringLiteral("C9")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(2));
    QVERIFY(s.boxes.shown.empty());
    const QByteArray saved = s.savedDataSet();
    clickOn(form->Command1[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.snapshots(), before + 1);
    QVERIFY(s.savedDataSet() == saved);
    CmpsNames parts;
    QCOMPARE(parts.Get(QStringLiteral("C9")), 0);
    QCOMPARE(parts.Count, 2);

    // With a line taken from its list, the confirm asks before it rewrites
    // C9 (No: nothing stored, the dialog stays).
    form = s.open(QStringLiteral("C9"));
    QVERIFY(form);
    form->List1->setCurrentRow(1);
    clickOn(form->Command2[2]);
    QCOMPARE(listed(form->List1), QStringList{QStringLiteral("R1")});
    s.boxes.answers.push_back(MsgAnswer::No);
    clickOn(form->Command1[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("合成ﾗｲﾝ：C9   は存在します。書き換えますか。")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 1);
    QVERIFY(form->isVisible());
    QVERIFY(s.savedDataSet() == saved);
    form->close();

    // A parallel line is listed; the library refuses the parallel of the
    // arc E, which is no straight.
    s.boxes.clear();
    GsetRecord parallel;
    parallel.SetName(QStringLiteral("G3"));
    parallel.Kind = 3;
    SetNameSlot(parallel.L1, 1, QStringLiteral("E"));
    SetNameSlot(parallel.L2, 1, QStringLiteral("A"));
    parallel.V[0] = 3.5;
    QCOMPARE(parallel.Put(), 0);
    form = s.open(QStringLiteral("C8"));
    add(form, QStringLiteral("R1"));
    add(form, QStringLiteral("G3"));
    QCOMPARE(listed(form->List1), (QStringList{QStringLiteral("R1"), QStringLiteral("G3")}));
    QVERIFY(s.boxes.shown.empty());
    clickOn(form->Command1[1]);
    QVERIFY2(s.boxes.texts().join('|').startsWith(QStringLiteral("ライン:G3    合成できるのは直線だけです")),
             qPrintable(s.boxes.texts().join('|')));
    QVERIFY(form->isVisible());
    QVERIFY(!qxtest::LineExists(QStringLiteral("C8")));
    form->close();

    // Deleted after the question, Yes its default.
    s.boxes.clear();
    form = s.open(QStringLiteral("C9"));
    clickOn(form->Command1[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"C9   \"を削除します。")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 1);
    s.settle();
    QVERIFY(!qxtest::LineExists(QStringLiteral("C9")));
  }

  // The list holds as many lines as the element limit; decomposing stores nothing.
  void theListsLimitAndDecomposing() {
    Session s([] { AppSettings().setText(kSectionLimit, QStringLiteral("maxen"), QStringLiteral("6")); });
    QCOMPARE(guiState().limits.maxen, 6);
    for (int i = 1; i <= 7; ++i) {
      GsetRecord parallel;
      parallel.SetName(QStringLiteral("G%1").arg(i));
      parallel.Kind = 3;
      SetNameSlot(parallel.L1, 1, QStringLiteral("A"));
      SetNameSlot(parallel.L2, 1, QStringLiteral("B"));
      parallel.V[0] = i;
      QCOMPARE(parallel.Put(), 0);
    }
    frmGosei* form = s.open(QStringLiteral("C7"));
    for (int i = 1; i <= 7; ++i) add(form, QStringLiteral("G%1").arg(i));
    QCOMPARE(form->List1->count(), 6);
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("構成する追加ラインの数≦ 6です。\n\r(追加ラインの合成:Command2()_Click)")});
    // "データ削除" takes the chosen line off the list.
    form->List1->setCurrentRow(0);
    clickOn(form->Command2[2]);
    QCOMPARE(form->List1->count(), 5);
    s.boxes.clear();
    clickOn(form->Option1[2]);
    QPointer<frmGosei> watched = form;
    clickOn(form->Command1[1]);
    s.settle();
    QVERIFY(s.boxes.shown.empty());
    QVERIFY(!qxtest::LineExists(QStringLiteral("C7")));
    QVERIFY(!watched);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestGosei, 1280, 900)
#include "test_gosei.moc"
