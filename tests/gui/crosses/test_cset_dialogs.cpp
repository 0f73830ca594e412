// The cross-line dialogs moved along lines against the real library, typed
// and clicked as a user does: what each stores, where the stored cross
// crosses the fixture's lines, the loading of a stored definition, the
// checks and their messages, the delete.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "cross_frame_session.h"
#include "crosses/cross_forms.h"
#include "crosses/cset_dialogs.h"
#include "crosses/frm_gen_shift.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_records.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

// Two routes lead to a dialog here: the inherited open() goes through the menu item, and
// dispatched() goes through OpenDefinitionForm with a stored name.
struct Session : qxtest::CrossFrameSession {
  using CrossFrameSession::CrossFrameSession;

  // The dialog the dispatch opened for a name.
  template <class Form>
  Form* dispatched(int16_t kind, const QString& name) {
    settle();
    // Any result other than 1 becomes a null pointer, so callers verify the pointer before they
    // use the form.
    if (OpenDefinitionForm(kind, name, nullptr) != 1) return nullptr;
    // The dispatch hands back no form, so it is looked up by type among the window's children.
    // Hidden ones are passed over, because a dialog closed earlier may still be a child.
    for (Form* form : window->findChildren<Form*>())
      if (form->isVisible() && qxtest::showActive(form)) return form;
    return nullptr;
  }
};

// The boxes 1 .. n typed in order, then "確定" clicked.
void fillAndConfirm(CrossLineForm* form, const QStringList& boxes) {
  // The list counts from 0 and the boxes from 1. A list shorter than the dialog leaves its last
  // boxes untouched, which is how the optional slope cross stays empty.
  for (int i = 0; i < boxes.size(); ++i) typeInto(form->Text1(i + 1), boxes[i]);
  clickOn(form->Command2[1]);
  qxtest::DefinitionSession::settle();
}

// The boxes set as they are pasted, no box left.
void setBoxes(CrossLineForm* form, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) form->Text1(i + 1)->setText(texts[i]);
}

// Trims the blanks that pad a stored name. Checks for an empty slot call NameSlot directly instead
// and compare against five blanks.
QString slot(const QByteArray& list) { return NameSlot(list, 1).trimmed(); }

// The expected point also goes into the lookup. The tolerance is absolute and applies to each
// coordinate: for an expected 80, a result of 80.000005 passes and 80.00002 fails. Both failures
// write a warning, since the caller sees just false.
bool crossesAt(const QString& cross, const QString& line, double x, double y) {
  const auto at = qxtest::CrossingOf(line, cross, x, y);
  if (!at) {
    qWarning("%s x %s: no crossing", qPrintable(cross), qPrintable(line));
    return false;
  }
  if (std::fabs(at->point.x() - x) < 1e-5 && std::fabs(at->point.y() - y) < 1e-5) return true;
  qWarning("%s x %s at (%.6f, %.6f)", qPrintable(cross), qPrintable(line), at->point.x(), at->point.y());
  return false;
}

// Searches by object name rather than through a form pointer, so it can be asked after a confirm
// that may have destroyed the dialog.
bool visible(const char* formName) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String(formName) && widget->isVisible()) return true;
  return false;
}

QString joined(const qxtest::MessageRecorder& boxes) { return boxes.texts().join('|'); }

}  // namespace

// Qt Test runs each private slot as a separate test, and each one builds its own Session. Inside a
// slot the order matters: later steps reopen or overwrite crosses stored by earlier ones, such as
// X2, X4, X10 and X11.
class TestCsetDialogs : public QObject {
  Q_OBJECT

 private slots:
  // A new user's first cross, by distance, then the same by ratio, reopened
  // by the dispatch.
  void moveAlongOneLine() {
    Session s;
    CrossLineForm* form = s.open("mnu1LineIdou", "frm1LineIdou");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("１ライン上移動"));
    for (int i = 1; i <= 6; ++i) QVERIFY(form->Text1(i)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    DefinitionSketch* sketch = form->sketch();
    // With the focus in box 1, part 5 of the sketch must be lit red while part 1 stays black.
    // Checking both shows that the highlight is selective.
    const QPointF toSet = sketch->probe(5), line = sketch->probe(1);
    QCOMPARE(sketch->Point(toSet.x(), toSet.y()), DefinitionSketch::kRed);
    QVERIFY(sketch->isLit(5));
    QCOMPARE(sketch->Point(line.x(), line.y()), DefinitionSketch::kBlack);

    const int before = s.snapshots();
    // The sixth box, the slope cross, is left empty. K50 stands at 50 and the move is 30 towards
    // K150, so X1 is expected at 80.
    fillAndConfirm(form, {"X1", "A", "K50", "K150", "30"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
    QVERIFY(!visible("frm1LineIdou"));
    QCOMPARE(s.snapshots(), before + 1);
    const CsetRecord x1 = qxtest::StoredCset(QStringLiteral("X1"));
    QCOMPARE(x1.Kind, 1);
    QCOMPARE(slot(x1.C1), QStringLiteral("K50"));
    QCOMPARE(slot(x1.C2), QStringLiteral("K150"));
    // Compared untrimmed: an empty slope box has to be stored as five blanks.
    QCOMPARE(NameSlot(x1.C3, 1), QStringLiteral("     "));
    QCOMPARE(slot(x1.L1), QStringLiteral("A"));
    QCOMPARE(x1.V, (std::vector<double>{30, 0, 0, 0}));
    QCOMPARE(x1.Count, 0);
    // The distance was measured on line A, but the check is made on line B, so the direction of
    // the cross is tested as well as its position.
    QVERIFY(crossesAt(QStringLiteral("X1"), QStringLiteral("B"), 80, 20));

    form = s.open("mnu1lhiido", "frm1LhiIdou");
    QCOMPARE(form->windowTitle(), QStringLiteral("１ライン上比率移動"));
    // The ratio applies to the span from K50 to K150: 50 + 0.3 * 100 = 80, the same point that the
    // distance of 30 gave for X1.
    fillAndConfirm(form, {"X2", "A", "K50", "K150", "0.3"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
    QCOMPARE(qxtest::StoredCset(QStringLiteral("X2")).Kind, 2);
    QVERIFY(crossesAt(QStringLiteral("X2"), QStringLiteral("B"), 80, 20));

    // The dispatch number is not the stored Kind. In this file 17 opens Kind 2, 19 opens Kind 4
    // and 21 opens Kind 6, a difference of 15 each time.
    auto* opened = s.dispatched<frm1LhiIdou>(17, QStringLiteral("X2"));
    QVERIFY(opened);
    QCOMPARE(opened->Text1(5)->text(), QStringLiteral(".3"));
    QCOMPARE(opened->Text1(2)->text(), QStringLiteral("A    "));
    QCOMPARE(opened->Text1(4)->text(), QStringLiteral("K150 "));
    QCOMPARE(QApplication::focusWidget(), opened->Command2[1]);
    QVERIFY(s.boxes.shown.empty());
    // The dispatch loads the definition without asking. The request for that must be cleared
    // afterwards, or it could carry over to the next dialog.
    QVERIFY(!guiState().pickedName.noAsk);
    opened->close();
  }

  // Each construction stored by its dialog and crossed where it should.
  void constructionsCrossWhereTheyShould() {
    // Expected positions follow from the boxes: X3 is 50 + 10 = 60 on A, X4 is 50 + 0.1 * 100 = 60
    // on A, X5 is 100 + 12 = 112, and X6 is 100 + 12.5 = 112.5.
    const struct {
      const char* menu;
      const char* form;
      QStringList boxes;
      int32_t kind;
      const char* line;
      double x, y;
    } cases[] = {
        {"mnu2LineIdou", "frm2LineIdou", {"X3", "A", "B", "K50", "K150", "10", "30"}, 3, "A", 60, 0},
        {"mnu2lhiido", "frm2LHIIdou", {"X4", "A", "B", "K50", "K150", ".1", "0.3"}, 4, "A", 60, 0},
        {"mnukousui", "frmkousuisen", {"X5", "B", "A", "K100", "K150", "12"}, 5, "A", 112, 0},
        {"mnuCHeikou", "frmCHeikou", {"X6", "K100", "K150", "12.5"}, 6, "B", 112.5, 20},
        {"mnu2Kouten", "frm2Kouten", {"X10", "A", "D", "K100"}, 10, "B", 50, 20},
    };
    // One session serves all the rows, because the checks after the loop read X3, X4, X5, X6 and
    // X10 back.
    Session s;
    for (const auto& c : cases) {
      CrossLineForm* form = s.open(c.menu, c.form);
      QVERIFY2(form, c.form);
      fillAndConfirm(form, c.boxes);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
      QVERIFY2(!visible(c.form), c.form);
      const CsetRecord stored = qxtest::StoredCset(c.boxes[0]);
      QCOMPARE(stored.Kind, c.kind);
      QCOMPARE(NameSlot(stored.C3, 1), QStringLiteral("     "));
      QCOMPARE(stored.Count, 0);
      QVERIFY2(crossesAt(c.boxes[0], QString::fromLatin1(c.line), c.x, c.y), c.form);
    }
    // The table covers the first value of the two-line moves on A. The second value is checked on
    // B: 50 + 30 and 50 + 0.3 * 100 both give 80.
    QVERIFY(crossesAt(QStringLiteral("X3"), QStringLiteral("B"), 80, 20));
    QVERIFY(crossesAt(QStringLiteral("X4"), QStringLiteral("B"), 80, 20));
    // Slot by slot: two lines, the perpendicular's value 2, the crossing's C2.
    const CsetRecord x3 = qxtest::StoredCset(QStringLiteral("X3"));
    QCOMPARE(slot(x3.L1) + slot(x3.L2) + slot(x3.C1) + slot(x3.C2), QStringLiteral("ABK50K150"));
    QCOMPARE(x3.V, (std::vector<double>{10, 30, 0, 0}));
    const CsetRecord x5 = qxtest::StoredCset(QStringLiteral("X5"));
    QCOMPARE(slot(x5.L1) + slot(x5.L2) + slot(x5.C1) + slot(x5.C2), QStringLiteral("BAK100K150"));
    QCOMPARE(x5.V, (std::vector<double>{12, 0, 0, 0}));
    const CsetRecord x10 = qxtest::StoredCset(QStringLiteral("X10"));
    QCOMPARE(slot(x10.L1) + slot(x10.L2) + slot(x10.C1), QStringLiteral("ADK100"));
    QCOMPARE(NameSlot(x10.C2, 1), QStringLiteral("     "));
    QCOMPARE(x10.V, (std::vector<double>{0, 0, 0, 0}));

    // Lines that never cross: the library refuses, the focus stays on
    // "確定" with the boxes as typed, X10 as it was.
    CrossLineForm* form = s.open("mnu2Kouten", "frm2Kouten");
    setBoxes(form, {"X10", "A", "B", "K100"});
    // X10 is already stored. Noting its name beforehand keeps the offer to show that definition
    // from coming up before the library's refusal.
    form->LastSetName = QStringLiteral("X10");
    clickOn(form->Command2[1]);
    QVERIFY2(joined(s.boxes).contains(QStringLiteral("クロスを設定できません")), qPrintable(joined(s.boxes)));
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    QCOMPARE(form->Text1(3)->text(), QStringLiteral("B"));
    // The refused attempt had B as its second line, so finding D shows that the stored record was
    // not overwritten.
    QCOMPARE(slot(qxtest::StoredCset(QStringLiteral("X10")).L2), QStringLiteral("D"));
    form->close();
    s.boxes.clear();

    // Loaded values as the frame writes them: without the zero before the point.
    auto* loaded = s.dispatched<frm2LHIIdou>(19, QStringLiteral("X4"));
    QVERIFY(loaded);
    // The two boxes are joined: ".1" and ".3", the latter typed as "0.3".
    QCOMPARE(loaded->Text1(6)->text() + loaded->Text1(7)->text(), QStringLiteral(".1.3"));
    // This dialog loads the line name without padding, whereas the one-line ratio dialog above
    // shows it padded to five characters.
    QCOMPARE(loaded->Text1(2)->text(), QStringLiteral("A"));
    loaded->close();
    auto* parallel = s.dispatched<frmCHeikou>(21, QStringLiteral("X6"));
    QVERIFY(parallel);
    QCOMPARE(parallel->Text1(4)->text(), QStringLiteral("12.5"));
    QCOMPARE(parallel->Text1(2)->text(), QStringLiteral("K100 "));
    parallel->close();
  }

  // The chord shift: the smallest shift sends -1 and loads back with its option.
  void chordShiftOptions() {
    Session s;
    auto* form = qobject_cast<frmGenShift*>(s.open("mnuGenShift", "frmGenShift"));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("弦からの最大シフト位置に移動"));
    QVERIFY(form->Option1[1]->isChecked());
    for (int i = 1; i <= 5; ++i) typeInto(form->Text1(i), QStringList{"X11", "A", "D", "K50", "K150"}[i - 1]);
    // Clicks near the left edge, where the indicator is. A radio button reacts just on its
    // indicator and label, so the default click at the centre of a wide button could miss.
    QTest::mouseClick(form->Option1[2], Qt::LeftButton, {}, QPoint(8, form->Option1[2]->height() / 2));
    QVERIFY(form->Option1[2]->isChecked());
    clickOn(form->Command2[1]);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
    QVERIFY(!visible("frmGenShift"));
    const CsetRecord x11 = qxtest::StoredCset(QStringLiteral("X11"));
    QCOMPARE(x11.Kind, 11);
    QCOMPARE(slot(x11.L1) + slot(x11.L2) + slot(x11.C1) + slot(x11.C2), QStringLiteral("ADK50K150"));
    QCOMPARE(NameSlot(x11.C3, 1), QStringLiteral("     "));
    QCOMPARE(x11.V, (std::vector<double>{-1, 0, 0, 0}));

    // From the menu: the name, then the option asks and loads.
    form = qobject_cast<frmGenShift*>(s.open("mnuGenShift", "frmGenShift"));
    QVERIFY(form->Option1[1]->isChecked());
    typeInto(form->Text1(1), QStringLiteral("X11"));
    // The answer has to be queued before the focus moves, because the question is asked and
    // answered within the setFocus call.
    s.boxes.answers.push_back(MsgAnswer::Yes);
    // Moving the focus by code leaves box 1 without clicking an option. Option 2 being checked
    // afterwards therefore comes from the loaded value -1.
    form->Option1[1]->setFocus(Qt::TabFocusReason);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 2);
    QVERIFY(form->Option1[2]->isChecked());
    QCOMPARE(form->Text1(1)->text(), QStringLiteral("X11  "));
    QCOMPARE(form->Text1(3)->text(), QStringLiteral("D    "));
    QCOMPARE(form->Text1(6)->text(), QStringLiteral("     "));
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    form->close();

    // A new name confirmed at once stores without offering what is stored;
    // an unknown line is refused on confirm with the focus in its box.
    s.boxes.clear();
    form = qobject_cast<frmGenShift*>(s.open("mnuGenShift", "frmGenShift"));
    // Setting the texts directly skips the check made when a box is left, so the unknown line Q is
    // still there for the confirm to refuse.
    setBoxes(form, {"X12", "A", "Q", "K50", "K150"});
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(3));
    s.boxes.clear();
    typeInto(form->Text1(3), QStringLiteral("D"));
    // X11 exists already, yet confirming straight from the name box must bring up no question.
    typeInto(form->Text1(1), QStringLiteral("X11"));
    clickOn(form->Command2[1]);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
    // The new dialog started with option 1, which stores 1, so this value replaces the earlier -1
    // and proves that X11 was redefined.
    QCOMPARE(qxtest::StoredCset(QStringLiteral("X11")).V[0], 1.0);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestCsetDialogs, 1280, 900)
#include "test_cset_dialogs.moc"
