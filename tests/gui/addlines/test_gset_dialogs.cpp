// The additional-line dialogs of moves along crosses, parallels and crossing
// points against the real library, typed and clicked as a user does: what
// each stores, where the stored line crosses the fixture's crosses, the
// loading of a stored definition, the checks and their messages.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "addlines/addline_forms.h"
#include "addlines/gset_dialogs.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/library_binding.h"
#include "foundation/definition_records.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession([](MDIForm1& window) { RegisterAddLineForms(window); }) {}

  GsetTableForm* open(const char* menu, const char* form) {
    return qobject_cast<GsetTableForm*>(openFromMenu(QString::fromLatin1(menu), QString::fromLatin1(form)));
  }
};

// The boxes 2 .. n typed in order, then "確定" clicked.
void fillAndConfirm(GsetTableForm* form, const QString& name, const QStringList& values) {
  typeInto(form->Text1(1), name);
  for (int i = 0; i < values.size(); ++i) typeInto(form->Text1(i + 2), values[i]);
  clickOn(form->Command2[1]);
  qxtest::DefinitionSession::settle();
}

QString slot(const QByteArray& list) { return NameSlot(list, 1).trimmed(); }

bool near(double a, double b) { return std::fabs(a - b) < 1e-5; }

bool crossesAt(const QString& line, const QString& cross, double x, double y, double length = -1) {
  const auto at = qxtest::CrossingOf(line, cross, x, y);
  if (!at) {
    qWarning("%s x %s: no crossing", qPrintable(line), qPrintable(cross));
    return false;
  }
  if (!near(at->point.x(), x) || !near(at->point.y(), y)) {
    qWarning("%s x %s at (%.6f, %.6f)", qPrintable(line), qPrintable(cross), at->point.x(), at->point.y());
    return false;
  }
  return length < 0 || near(at->length, length);
}

// The boxes set as they are pasted, no box left: only what the confirm
// checks stands between them and the library.
void setBoxes(GsetTableForm* form, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) form->Text1(i + 1)->setText(texts[i]);
}

bool visible(const char* formName) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String(formName) && widget->isVisible()) return true;
  return false;
}

}  // namespace

class TestGsetDialogs : public QObject {
  Q_OBJECT

 private slots:
  // A new user's first additional line, then its undo.
  void oneCrossMoveStoredAndUndone() {
    Session s;
    GsetTableForm* form = s.open("mnu1CrossIdou", "frm1CrossIdou");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("１クロス上移動"));
    for (int i = 1; i <= 6; ++i) QVERIFY(form->Text1(i)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    // The line to set drawn red before the first focus change, the others black.
    DefinitionSketch* sketch = form->sketch();
    const QPointF toSet = sketch->probe(2), cross = sketch->probe(1);
    QCOMPARE(sketch->Point(toSet.x(), toSet.y()), DefinitionSketch::kRed);
    QCOMPARE(sketch->Point(cross.x(), cross.y()), DefinitionSketch::kBlack);

    const int before = s.snapshots();
    fillAndConfirm(form, QStringLiteral("G4"),
                   {QStringLiteral("K50"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"),
                    QStringLiteral("5")});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!visible("frm1CrossIdou"));
    const GsetRecord g4 = qxtest::StoredGset(QStringLiteral("G4"));
    QCOMPARE(g4.Kind, 4);
    QCOMPARE(slot(g4.L1), QStringLiteral("A"));
    QCOMPARE(slot(g4.L2), QStringLiteral("B"));
    QCOMPARE(slot(g4.L3), QStringLiteral("A"));
    QCOMPARE(slot(g4.C1), QStringLiteral("K50"));
    QCOMPARE(g4.V[0], 5.0);
    QCOMPARE(g4.Count, 0);
    QVERIFY(crossesAt(QStringLiteral("G4"), QStringLiteral("K150"), 150, 5));
    // The refresh took its snapshot; undo gives the data set without G4.
    QCOMPARE(s.snapshots(), before + 1);
    s.window->menuItem(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(qxtest::StoredGset(QStringLiteral("G4")).Kind, -1);
  }

  // The constructions of the table dialogs stored one after the other, as
  // a table: the menu item, the boxes typed, the crossings of the line.
  void constructionsCrossWhereTheyShould() {
    const struct {
      const char* menu;
      const char* form;
      QStringList boxes;  // the name to set, then boxes 2 .. n
      const char* cross;
      double x, y, length;  // length -1: not compared
    } cases[] = {
        {"mnuLHeikou", "frmLHeikou", {"G3", "A", "B", "3.5"}, "K100", 100, 3.5, -1},
        {"mnuLHeikou", "frmLHeikou", {"G3R", "B", "A", "3.5"}, "K100", 100, 16.5, -1},
        {"mnu2CrossIdou", "frm2CrossIdou", {"G1", "K50", "K150", "A", "B", "5", "15"}, "K100", 100, 10, -1},
        {"mnu2chi", "frm2Crosshiritu", {"G2", "K50", "K150", "A", "B", ".25", ".75"}, "K100", 100, 10, -1},
        {"mnuSetu", "frmKoutenSetuzoku", {"G6", "A", "B", "K50", "K150"}, "K100", 100, 10, 50.990196},
        {"mnuKHeikou", "frmKHeikou", {"G7", "G6", "K100", "A"}, "K150", 150, 10, -1},
        {"mnu1chi", "frm1Crosshiritu", {"G5", "K50", "A", "B", "A", "0.25"}, "K150", 150, 5, -1},
    };
    Session s;
    for (const auto& c : cases) {
      GsetTableForm* form = s.open(c.menu, c.form);
      QVERIFY2(form, c.form);
      fillAndConfirm(form, c.boxes[0], c.boxes.mid(1));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      QVERIFY2(!visible(c.form), c.form);
      QVERIFY2(crossesAt(c.boxes[0], QString::fromLatin1(c.cross), c.x, c.y, c.length), c.form);
    }
    // What the dialogs stored, slot by slot.
    const GsetRecord g1 = qxtest::StoredGset(QStringLiteral("G1"));
    QCOMPARE(g1.Kind, 1);
    QCOMPARE(slot(g1.L1) + slot(g1.L2) + slot(g1.C1) + slot(g1.C2), QStringLiteral("ABK50K150"));
    QCOMPARE(g1.V[0], 5.0);
    QCOMPARE(g1.V[1], 15.0);
    const GsetRecord g6 = qxtest::StoredGset(QStringLiteral("G6"));
    QCOMPARE(g6.Kind, 6);
    QCOMPARE(slot(g6.L1) + slot(g6.L2) + slot(g6.C1) + slot(g6.C2), QStringLiteral("ABK50K150"));
    const GsetRecord g7 = qxtest::StoredGset(QStringLiteral("G7"));
    QCOMPARE(slot(g7.L1) + slot(g7.C1) + slot(g7.L2), QStringLiteral("G6K100A"));
    QCOMPARE(qxtest::StoredGset(QStringLiteral("G5")).V[0], 0.25);

    // Opened by the dispatch for G5: filled without a question, the ratio
    // written back without its zero, the focus on "確定".
    QCOMPARE(OpenDefinitionForm(10, QStringLiteral("G5"), nullptr), int16_t(1));
    auto* g5 = qobject_cast<frm1Crosshiritu*>(QApplication::activeWindow());
    QVERIFY(g5 || (g5 = s.window->findChild<frm1Crosshiritu*>()));
    QVERIFY(qxtest::showActive(g5));
    QCOMPARE(g5->Text1(6)->text(), QStringLiteral(".25"));
    QCOMPARE(g5->Text1(2)->text().trimmed(), QStringLiteral("K50"));
    QCOMPARE(QApplication::focusWidget(), g5->Command2[1]);
    QVERIFY(s.boxes.shown.empty());
    QVERIFY(!guiState().pickedName.noAsk);
    g5->close();
  }

  // The ratio dialog on a line of another kind, then a definition the
  // library refuses; and a number too large to hold.
  void refusalsLeaveTheDataAsTheyWere() {
    Session s;
    GsetTableForm* form = s.open("mnuSetu", "frmKoutenSetuzoku");
    fillAndConfirm(form, QStringLiteral("G6"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("K50"),
                                                QStringLiteral("K150")});
    form = s.open("mnuKHeikou", "frmKHeikou");
    fillAndConfirm(form, QStringLiteral("G7"), {QStringLiteral("G6"), QStringLiteral("K100"), QStringLiteral("A")});
    QVERIFY(s.boxes.shown.empty());

    // The connection dialog: Tab goes row by row, from a point's line to its
    // cross; a refused definition keeps the focus on "確定".
    form = s.open("mnuSetu", "frmKoutenSetuzoku");
    form->Text1(2)->setFocus();
    QTest::keyClick(form->Text1(2), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Text1(4));
    setBoxes(form, {QStringLiteral("G6"), QStringLiteral("G7"), QStringLiteral("B"), QStringLiteral("K50"),
                    QStringLiteral("K150")});
    clickOn(form->Command2[1]);
    QVERIFY2(s.boxes.texts().contains(QStringLiteral("定義の順番に矛盾があります。")),
             qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    QCOMPARE(qxtest::StoredGset(QStringLiteral("G6")).L1.left(2), QByteArray("A "));
    form->close();
    s.boxes.clear();

    form = s.open("mnu1chi", "frm1Crosshiritu");
    typeInto(form->Text1(1), QStringLiteral("G6"));
    typeInto(form->Text1(2), QStringLiteral("K50"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("G6   はﾗｲﾝ...[交点を結ぶ]で設定したﾗｲﾝです。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("１クロス上比率移動"));
    for (int i = 3; i <= 6; ++i) QVERIFY(form->Text1(i)->text().isEmpty());
    s.boxes.clear();
    for (const auto& [box, text] : std::vector<std::pair<int, const char*>>{{3, "G7"}, {4, "B"}, {5, "A"}, {6, ".5"}})
      typeInto(form->Text1(box), QString::fromLatin1(text));
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), (QStringList{QStringLiteral("定義の順番に矛盾があります。"), QStringLiteral("確定できません。")}));
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    QVERIFY(form->isVisible());
    QCOMPARE(qxtest::StoredGset(QStringLiteral("G6")).Kind, 6);
    QVERIFY(crossesAt(QStringLiteral("G6"), QStringLiteral("K100"), 100, 10));
    form->close();

    s.boxes.clear();
    form = s.open("mnu1CrossIdou", "frm1CrossIdou");
    for (int i = 1; i <= 5; ++i)
      typeInto(form->Text1(i), QStringList{"G4", "K50", "A", "B", "A"}[i - 1]);
    typeInto(form->Text1(6), QStringLiteral("12345E9999"));
    s.activatePlanView();
    QVERIFY(s.boxes.shown.empty());
    QVERIFY(qxtest::showActive(form));
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(6));
    QVERIFY(!qxtest::LineExists(QStringLiteral("G4")));
  }

  // The confirm's checks before anything is stored: the first empty box,
  // refused by the name of its field, then the first pair of equal names,
  // in each dialog's order.
  void confirmChecksInOrder() {
    const struct {
      const char* menu;
      const char* form;
      QStringList boxes;
      const char* message;
      int focus;
    } cases[] = {
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "", "P3", "P4", "P5", "1"}, "移動用ｸﾛｽ名の入力に誤りがあります。", 2},
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "P2", "P3", "", "P5", "1"}, "方向ﾗｲﾝ名の入力に誤りがあります。", 4},
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "P2", "P3", "P4", "P5", ""}, "移動距離の入力に誤りがあります。", 6},
        {"mnu1CrossIdou", "frm1CrossIdou", {"X", "X", "X", "X", "X", "1"}, "設定ﾗｲﾝと移動用ｸﾛｽが同名です。", 2},
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "P2", "P3", "P3", "P2", "1"}, "移動用ｸﾛｽと平行ﾗｲﾝが同名です。", 2},
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "P2", "P3", "P3", "P5", "1"}, "基準ﾗｲﾝと方向ﾗｲﾝが同名です。", 3},
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "P2", "P3", "P4", "P1", "1"}, "設定ﾗｲﾝと平行ﾗｲﾝが同名です。", 5},
        {"mnu2CrossIdou", "frm2CrossIdou", {"P1", "P1", "P3", "P1", "P5", "1", "2"}, "設定ﾗｲﾝと移動用ｸﾛｽ１が同名です。", 2},
        {"mnu2CrossIdou", "frm2CrossIdou", {"P1", "P2", "P2", "P4", "P5", "1", "2"}, "移動用ｸﾛｽ１と移動用ｸﾛｽ２が同名です。", 2},
        {"mnu2CrossIdou", "frm2CrossIdou", {"P1", "P2", "P3", "P4", "P4", "1", "2"}, "基準ﾗｲﾝと方向ﾗｲﾝが同名です。", 4},
        {"mnu2chi", "frm2Crosshiritu", {"P1", "P2", "P3", "P4", "P5", "1", ""}, "移動比率２の入力に誤りがあります。", 7},
        // An empty box is refused by the name of its field.
        {"mnuLHeikou", "frmLHeikou", {"", "P2", "P3", "1"}, "設定ﾗｲﾝ名の入力に誤りがあります。", 1},
        {"mnuLHeikou", "frmLHeikou", {"P1", "", "P3", "1"}, "基準ﾗｲﾝ名の入力に誤りがあります。", 2},
        {"mnuLHeikou", "frmLHeikou", {"P1", "P2", "", "1"}, "方向ﾗｲﾝ名の入力に誤りがあります。", 3},
        {"mnuLHeikou", "frmLHeikou", {"P1", "P2", "P3", ""}, "移動量の入力に誤りがあります。", 4},
        {"mnu2CrossIdou", "frm2CrossIdou", {"P1", "P2", "", "P4", "P5", "1", "2"}, "移動用ｸﾛｽ名２の入力に誤りがあります。", 3},
        {"mnu2CrossIdou", "frm2CrossIdou", {"P1", "P2", "P3", "", "P5", "1", "2"}, "基準ﾗｲﾝ名の入力に誤りがあります。", 4},
        {"mnu1CrossIdou", "frm1CrossIdou", {"P1", "P2", "P3", "P4", "", "1"}, "平行ﾗｲﾝ名の入力に誤りがあります。", 5},
        {"mnuLHeikou", "frmLHeikou", {"X", "X", "X", "1"}, "設定ﾗｲﾝと基準ﾗｲﾝが同名です。", 2},
        {"mnuLHeikou", "frmLHeikou", {"P1", "P2", "P2", "1"}, "基準ﾗｲﾝと方向ﾗｲﾝが同名です。", 2},
        {"mnuSetu", "frmKoutenSetuzoku", {"", "P2", "P3", "P4", "P5"}, "設定ﾗｲﾝ名が未入力です。", 1},
        {"mnuSetu", "frmKoutenSetuzoku", {"P1", "P2", "", "P4", "P5"}, "交点用ﾗｲﾝ名が未入力です。", 3},
        {"mnuSetu", "frmKoutenSetuzoku", {"P1", "P2", "P3", "", "P5"}, "交点用ｸﾛｽ名が未入力です。", 4},
        {"mnuSetu", "frmKoutenSetuzoku", {"P1", "P2", "P2", "P4", "P4"}, "交点用ﾗｲﾝと交点用ｸﾛｽが同名です。", 2},
        {"mnuSetu", "frmKoutenSetuzoku", {"P1", "P2", "P3", "P3", "P5"}, "交点用ｸﾛｽと交点用ﾗｲﾝが同名です。", 3},
        {"mnuSetu", "frmKoutenSetuzoku", {"P1", "P2", "P3", "P4", "P1"}, "交点用ｸﾛｽと設定ﾗｲﾝが同名です。", 5},
        {"mnuKHeikou", "frmKHeikou", {"P1", "P2", "P3", ""}, "基準ﾗｲﾝ名が未入力です。", 4},
        {"mnuKHeikou", "frmKHeikou", {"X", "X", "P3", "X"}, "設定ﾗｲﾝと基準ﾗｲﾝは異なる名称でなければいけません。", 4},
        {"mnuKHeikou", "frmKHeikou", {"P1", "P2", "P2", "P4"}, "交点用ｸﾛｽと交点用ﾗｲﾝは異なる名称でなければいけません。", 2},
    };
    Session s;
    for (const auto& c : cases) {
      GsetTableForm* form = s.open(c.menu, c.form);
      QVERIFY2(form, c.form);
      setBoxes(form, c.boxes);
      clickOn(form->Command2[1]);
      const QString what = QString::fromLatin1(c.form) + QLatin1Char(' ') + c.boxes.join(',');
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf8(c.message)}, qPrintable(what + s.boxes.texts().join('|')));
      QCOMPARE(s.boxes.shown[0].title, form->windowTitle());
      QVERIFY2(QApplication::focusWidget() == form->Text1(c.focus), qPrintable(what));
      s.boxes.clear();
      form->close();
    }
    // Names that differ only in case pass: the library then judges them.
    GsetTableForm* form = s.open("mnu2CrossIdou", "frm2CrossIdou");
    setBoxes(form, {"G1", "K50", "K150", "A", "a", "5", "15"});
    clickOn(form->Command2[1]);
    QVERIFY(s.boxes.texts().join('|').indexOf(QStringLiteral("同名")) < 0);
  }

  // Loading a stored definition by its name, the questions of the load
  // and of the delete, and the refresh switched off.
  void loadingAndDeleting() {
    Session s;
    GsetTableForm* form = s.open("mnu1CrossIdou", "frm1CrossIdou");
    fillAndConfirm(form, QStringLiteral("G4"),
                   {QStringLiteral("K50"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"),
                    QStringLiteral("0.5")});
    // The twin of the other kind names the kind of G4 and fills nothing.
    form = s.open("mnu1chi", "frm1Crosshiritu");
    typeInto(form->Text1(1), QStringLiteral("G4"));
    typeInto(form->Text1(2), QString());
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("G4   はﾗｲﾝ...[１ｸﾛｽ上移動]で設定したﾗｲﾝです。")});
    form->close();
    s.boxes.clear();

    form = s.open("mnu1CrossIdou", "frm1CrossIdou");
    typeInto(form->Text1(1), QStringLiteral("G4"));
    s.boxes.answers.push_back(MsgAnswer::No);
    QTest::mouseClick(form->Text1(3), Qt::LeftButton);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 2);
    QVERIFY(form->Text1(2)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    // Only the name's line lit: the box that asked went dark, although the
    // question had taken its focus as a shown box does.
    const auto lit = [form](int element) {
      const QPointF at = form->sketch()->probe(element);
      return form->sketch()->Point(at.x(), at.y()) == DefinitionSketch::kRed;
    };
    QVERIFY(lit(2) && !lit(3));
    {
      MessageHandler recorder = SetMessageHandler({});
      SetMessageHandler([recorder](const MessageRequest& request) {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        return recorder(request);
      });
      typeInto(form->Text1(1), QStringLiteral("G4"));
      form->LastName.clear();
      s.boxes.answers.push_back(MsgAnswer::No);
      QTest::mouseClick(form->Text1(4), Qt::LeftButton);
      SetMessageHandler(recorder);
    }
    QCOMPARE(s.boxes.texts().size(), 2);
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    QVERIFY(lit(2) && !lit(4));
    // Asked once for the name: a Yes now comes only with another name typed.
    s.boxes.clear();
    typeInto(form->Text1(1), QStringLiteral("G3"));
    QTest::mouseClick(form->Text1(3), Qt::LeftButton);
    typeInto(form->Text1(1), QStringLiteral("G4"));
    s.boxes.answers.push_back(MsgAnswer::Yes);
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts().first(), QStringLiteral("ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？"));
    QCOMPARE(form->Text1(6)->text(), QStringLiteral(".5"));
    QCOMPARE(form->Text1(2)->text().trimmed(), QStringLiteral("K50"));
    // The delete question after the load: "G4   " padded, No the default.
    QCOMPARE(s.boxes.texts().value(1), QStringLiteral("\"G4   \"を削除します。"));
    QCOMPARE(s.boxes.shown[1].defaultButton, 2);
    QVERIFY(qxtest::LineExists(QStringLiteral("G4")));
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    const int before = s.snapshots();
    clickOn(form->Command2[3]);
    QVERIFY(!qxtest::LineExists(QStringLiteral("G4")));
    QVERIFY(!visible("frm1CrossIdou"));
    QCOMPARE(s.snapshots(), before + 1);

    // The connection dialog asks with Yes the default; a No keeps the focus on 削除.
    s.boxes.clear();
    form = s.open("mnuSetu", "frmKoutenSetuzoku");
    fillAndConfirm(form, QStringLiteral("G6"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("K50"),
                                                QStringLiteral("K150")});
    form = s.open("mnuSetu", "frmKoutenSetuzoku");
    typeInto(form->Text1(1), QStringLiteral("G6"));
    s.boxes.answers.push_back(MsgAnswer::Yes);
    QTest::mouseClick(form->Text1(2), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);  // loaded after the question
    QCOMPARE(form->Text1(1)->text(), QStringLiteral("G6   "));
    QCOMPARE(form->Text1(5)->text(), QStringLiteral("K150 "));
    s.boxes.answers.push_back(MsgAnswer::No);
    QTest::mouseClick(form->Command2[3], Qt::LeftButton);
    QCOMPARE(s.boxes.texts().back(), QStringLiteral("\"G6   \"を削除します。"));
    QCOMPARE(s.boxes.shown.back().defaultButton, 1);
    QCOMPARE(QApplication::focusWidget(), form->Command2[3]);
    QVERIFY(qxtest::LineExists(QStringLiteral("G6")));

    // With the automatic redraw off: closed, one undo step all the same.
    s.boxes.clear();
    form->close();
    s.window->menuItem(QStringLiteral("mnudrawanytime"))->trigger();
    QCOMPARE(s.window->AutoRedrawFlag(), int16_t(0));
    const int snapshots = s.snapshots();
    form = s.open("mnuLHeikou", "frmLHeikou");
    fillAndConfirm(form, QStringLiteral("G3"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("3.5")});
    QVERIFY(!visible("frmLHeikou"));
    QVERIFY(qxtest::LineExists(QStringLiteral("G3")));
    QCOMPARE(s.snapshots(), snapshots + 1);
  }

  // A dialog opened by the dispatch for a cross's name warns once, however
  // the focus moves after; a menu dialog then asks before it loads.
  void aRefusedLoadIsNotRepeated() {
    Session s;
    GsetTableForm* form = s.open("mnu1CrossIdou", "frm1CrossIdou");
    fillAndConfirm(form, QStringLiteral("G4"),
                   {QStringLiteral("K50"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"),
                    QStringLiteral("5")});
    QCOMPARE(OpenDefinitionForm(9, QStringLiteral("K50"), nullptr), int16_t(1));
    frm1CrossIdou* opened = nullptr;
    for (frm1CrossIdou* candidate : s.window->findChildren<frm1CrossIdou*>())
      if (candidate->isVisible()) opened = candidate;
    QVERIFY(opened);
    QVERIFY(qxtest::showActive(opened));
    QCOMPARE(opened->Text1(1)->text(), QStringLiteral("K50"));
    for (int i = 2; i <= 6; ++i) QTest::mouseClick(opened->Text1(i), Qt::LeftButton);
    QTest::mouseClick(opened->Command2[1], Qt::LeftButton);
    QCOMPARE(s.boxes.texts().count(QStringLiteral("この名称はｸﾛｽ名として使用しています。")), 1);
    opened->close();
    s.boxes.clear();
    form = s.open("mnu1CrossIdou", "frm1CrossIdou");
    typeInto(form->Text1(1), QStringLiteral("G4"));
    typeInto(form->Text1(2), QString());
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？")});
  }
};

QX_TEST_MAIN_ON_SCREEN(TestGsetDialogs, 1280, 900)
#include "test_gset_dialogs.moc"
