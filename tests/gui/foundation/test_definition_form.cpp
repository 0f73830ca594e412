// The frame of the definition dialogs on a small dialog of its own, against
// the real library: opening and closing, the sketch that follows the focus,
// the focus sequence of the boxes with their checks and picked names, the
// records the dialogs pass, and the numbers they read and write.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/call_layer.h"
#include "foundation/definition_form.h"
#include "foundation/definition_records.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/product.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// Name to set, a line, a cross and a number, each lighting one stroke.
class SmallDialog : public DefinitionForm {
 public:
  // Each box is registered with its check and the number of the sketch stroke it lights, so box n
  // goes with stroke n throughout the tests.
  explicit SmallDialog(QWidget* owner = nullptr) : DefinitionForm(owner, QStringLiteral("frmSmall"), QStringLiteral("小さな定義")) {
    addBox(1, NameBox({1}));
    addBox(2, LineBox({2}));
    addBox(3, CrossBox({3}));
    addBox(4, NumberBox(10, {4}));
    ok = new QPushButton(QStringLiteral("確定"), this);
    cancel = new QPushButton(QStringLiteral("取消"), this);
    setCancelButton(cancel);
    // The handler name is passed along for the fault message, which is expected to show it after
    // the form's name as "frmSmall/Command2_Click".
    onClick(ok, QStringLiteral("Command2_Click"), [this] {
      ++confirms;
      // Throws after counting and before Finish(), so a failed confirm is still counted but never
      // reaches the closing of the dialog.
      if (throwOnConfirm) throw std::runtime_error("fault");
      Finish();
    });
    onClick(cancel, QStringLiteral("Command2_Click"), [this] { Unload(); });
    QWidget* frame = makeSketch(120, 60);
    DefinitionSketch* s = sketch();
    // Stroke 1 starts out red because box 1 has the focus first. Strokes 2 to 4 lie 12 apart, at y
    // 22, 34 and 46, inside the sketch's height of 60.
    s->addLine(1, 10, 10, 110, 10, DefinitionSketch::kRed);
    for (int i = 2; i <= 4; ++i) s->addLine(i, 10, 10.0 + 12 * (i - 1), 110, 10.0 + 12 * (i - 1));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    for (int i = 1; i <= 4; ++i) layout->addWidget(Text1(i));
    layout->addWidget(ok);
    layout->addWidget(cancel);
    setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), ok, cancel});
  }
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  int confirms = 0;
  bool throwOnConfirm = false;
  QStringList left;

 protected:
  // Keeps the text of each box whose leave gets this far. An empty list therefore shows that a
  // check stopped the leave earlier.
  bool BoxLeft(int index) override {
    left << field(index);
    return true;
  }
};

// The small dialog with a list to drop down, as the division dialogs have.
class ListDialog : public SmallDialog {
 public:
  explicit ListDialog(QWidget* owner) : SmallDialog(owner) {
    // The list is editable so that it has a line edit, which the Esc test clicks to move the focus
    // there before dropping the list down.
    list = new QComboBox(this);
    list->setEditable(true);
    list->addItems({QStringLiteral("P1"), QStringLiteral("P2")});
    layout()->addWidget(list);
  }
  QComboBox* list = nullptr;
};

// Reads the colour at the stroke's probe point instead of asking for a state, so it tests what the
// sketch really shows.
bool lit(SmallDialog& dialog, int element) {
  const QPointF at = dialog.sketch()->probe(element);
  return dialog.sketch()->Point(at.x(), at.y()) == DefinitionSketch::kRed;
}

// The click moves the focus as a user would, so the box left behind runs its checks first. Latin-1
// and UTF-8 bytes agree only for ASCII text, which is what decides between keys and insert().
void typeInto(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  box->selectAll();
  // Keys for what a keyboard types directly; an input method's text as it commits it.
  if (text.toLatin1() == text.toUtf8()) QTest::keyClicks(box, text);
  else box->insert(text);
}

// Members are built in this order and destroyed in reverse, so the library session starts with
// both sandboxes in place and ends before they go.
struct Fixture {
  qxtest::SettingsSandbox settings;
  qxtest::TempSandbox temp;
  qxtest::LibrarySession library{QStringLiteral("addlines.qxa")};
  qxtest::MessageRecorder boxes;
};

}  // namespace

// Tests that open dialogs or use the library build their Fixture first, so that it outlives the
// dialogs declared after it on the stack.
class TestDefinitionForm : public QObject {
  Q_OBJECT

 private slots:
  void theSketchFollowsTheFocus() {
    Fixture f;
    SmallDialog dialog;
    QVERIFY(qxtest::showActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.Text1(1));
    QVERIFY(lit(dialog, 1));
    QVERIFY(!lit(dialog, 2));
    typeInto(dialog.Text1(2), QStringLiteral("A"));
    QVERIFY(!lit(dialog, 1));
    QVERIFY(lit(dialog, 2));
    QCOMPARE(dialog.sketch()->widthOf(2), 2.0);
    // Leaving for the cancel button checks nothing and leaves the stroke lit.
    QTest::mousePress(dialog.cancel, Qt::LeftButton);
    // The button was only pressed, not released, so no click has happened and the cancel handler
    // has not run.
    QVERIFY(lit(dialog, 2));
    QVERIFY(f.boxes.shown.empty());
  }

  // The checks of leaving a box, as a table: the text typed, the message,
  // and whether the focus stays.
  void leavingABoxChecksIt() {
    // A is a line and K50 a cross in the sample, so each is refused in the other's box. In names a
    // full-width character counts as two: "ＡＢＣ" makes 6 and is refused, "ＡＢ1" makes 5 and fits.
    // "AB" with a full-width blank makes only 4 but is refused as well, so length is not the whole
    // rule.
    const struct {
      int box;
      const char16_t* text;
      const char16_t* message;  // none: the focus moves on
    } cases[] = {
        {2, u"A", nullptr},
        {2, u"ZZ", u"未設定のﾗｲﾝ名です。"},
        {2, u"K50", u"未設定のﾗｲﾝ名です。"},
        {3, u"K50", nullptr},
        {3, u"A", u"未設定のｸﾛｽ名です。"},
        {4, u"12a", u"入力に誤りがあります。"},
        {4, u"-1.5E+03", nullptr},
        {4, u"", nullptr},
        {1, u"ＡＢＣ", u"設定する名称は半角５文字まで、全角２文字までです。"},
        {1, u"ＡＢ1", nullptr},
        {1, u"AB\u3000", u"設定する名称は半角５文字まで、全角２文字までです。"},
    };
    for (const auto& c : cases) {
      // A fresh fixture and dialog for each case keep a message or refused text of one case out of
      // the next.
      Fixture f;
      SmallDialog dialog;
      QVERIFY(qxtest::showActive(&dialog));
      typeInto(dialog.Text1(c.box), QString::fromUtf16(c.text));
      // Box 4 is the last, so it is left for box 1; the others are left for the box after them.
      QLineEdit* next = dialog.Text1(c.box == 4 ? 1 : c.box + 1);
      QTest::mouseClick(next, Qt::LeftButton);
      // Lets queued events run before the focus is read, so the check sees where it finally
      // settles.
      QCoreApplication::processEvents();
      const QString what = QString::fromUtf16(c.text);
      if (!c.message) {
        QVERIFY2(f.boxes.shown.empty(), qPrintable(what));
        QCOMPARE(QApplication::focusWidget(), next);
        continue;
      }
      // Compares the whole list of messages, so a second box raised while the focus goes back
      // would fail too.
      QCOMPARE(f.boxes.texts(), QStringList{QString::fromUtf16(c.message)});
      QCOMPARE(QApplication::focusWidget(), dialog.Text1(c.box));
      QVERIFY2(lit(dialog, c.box), qPrintable(what));
      if (c.box == 1) {
        // No icon, the application's title; the leave of the box did not run.
        QCOMPARE(f.boxes.shown[0].icon, MsgIcon::None);
        QCOMPARE(f.boxes.shown[0].title, ApplicationTitle());
        QVERIFY(dialog.left.isEmpty());
      } else {
        QCOMPARE(f.boxes.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(f.boxes.shown[0].title, QStringLiteral("小さな定義"));
      }
    }
  }

  // A click that the name rule refuses does not act.
  void aRefusedLeaveSwallowsTheClick() {
    Fixture f;
    SmallDialog dialog;
    QVERIFY(qxtest::showActive(&dialog));
    typeInto(dialog.Text1(1), QStringLiteral("ABCDEF"));
    QCOMPARE(dialog.Text1(1)->text(), QStringLiteral("ABCDE"));  // the box takes 5
    // Three characters pass the box's own limit of 5, but they count as 6 in a name. Only the
    // check on leaving can refuse them.
    dialog.Text1(1)->setText(QStringLiteral("ＡＢＣ"));
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(f.boxes.shown.size(), size_t(1));
    QCOMPARE(dialog.confirms, 0);
    QCOMPARE(QApplication::focusWidget(), dialog.Text1(1));
    QVERIFY(dialog.isVisible());
  }

  void namesArePickedByNameBoxesAndDroppedByNumbers() {
    Fixture f;
    SmallDialog dialog;
    QVERIFY(qxtest::showActive(&dialog));
    PickedName& picked = guiState().pickedName;
    picked = {QStringLiteral("K50  "), true, false};
    QTest::mouseClick(dialog.Text1(3), Qt::LeftButton);
    // The box receives the name without its padding, and taking it clears pending so that the next
    // box does not take it again.
    QCOMPARE(dialog.Text1(3)->text(), QStringLiteral("K50"));
    QVERIFY(!picked.pending);
    QCOMPARE(guiState().lastInputControl.data(), dialog.Text1(3));
    // Only the flag is set again; the name is still K50. The number box stays empty and drops the
    // pick by clearing the flag.
    picked.pending = true;
    QTest::mouseClick(dialog.Text1(4), Qt::LeftButton);
    QVERIFY(dialog.Text1(4)->text().isEmpty());
    QVERIFY(!picked.pending);
    // The pick arrives when the focus comes back from another window.
    QWidget other;
    QVERIFY(qxtest::showActive(&other));
    picked.pending = true;
    // The dialog is not the active window here, so this only chooses which box gets the focus when
    // the window is activated again.
    dialog.Text1(2)->setFocus();
    QVERIFY(qxtest::showActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.Text1(2));
    // K50 is a cross, yet the line box takes it: a pick is filled in on entering, and the kind of
    // name is checked on leaving.
    QCOMPARE(dialog.Text1(2)->text(), QStringLiteral("K50"));
  }

  void openingAndClosing() {
    Fixture f;
    QWidget owner;
    QWidget parentForm;
    QVERIFY(qxtest::showActive(&owner));
    parentForm.show();
    // showSingle() creates the dialog once; the second call below must return the same instance
    // with the typed text still in it.
    SmallDialog* single = DefinitionForm::showSingle<SmallDialog>(&owner);
    QVERIFY(qxtest::showActive(single));
    typeInto(single->Text1(2), QStringLiteral("A"));
    QCOMPARE(DefinitionForm::showSingle<SmallDialog>(&owner), single);
    QCOMPARE(single->Text1(2)->text(), QStringLiteral("A"));
    // A second instance for a parent form, which it hides while open.
    auto* other = new SmallDialog(&owner);
    other->ParentForm = &parentForm;
    other->show();
    QVERIFY(!parentForm.isVisible());
    QVERIFY(qxtest::showActive(other));
    // A QPointer turns null when its object is destroyed, which is how the tests see that a closed
    // dialog was really deleted.
    QPointer<SmallDialog> watched = other;
    guiState().lastInputControl = other->Text1(1);
    QTest::keyClick(other->Text1(1), Qt::Key_Escape);
    QVERIFY(parentForm.isVisible());
    // Checked before the pending deletion is carried out, so it is the closing that must let go of
    // the control, not the destruction of the box.
    QVERIFY(!guiState().lastInputControl);
    // A deleteLater() waits for control to return to the event loop, which does not happen inside
    // a test function, so the deletion is sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watched);
    // Closing the separately created instance must not disturb the single one.
    QCOMPARE(DefinitionForm::showSingle<SmallDialog>(&owner), single);
  }

  // Esc while the list is dropped down closes the list only; Esc again
  // cancels the dialog.
  void escapeOnAnOpenListClosesTheListOnly() {
    Fixture f;
    QWidget owner;
    QVERIFY(qxtest::showActive(&owner));
    auto* dialog = new ListDialog(&owner);
    dialog->show();
    QVERIFY(qxtest::showActive(dialog));
    // This text is the evidence that the first Esc left the dialog's contents alone.
    typeInto(dialog->Text1(4), QStringLiteral("12"));
    QTest::mouseClick(dialog->list->lineEdit(), Qt::LeftButton);
    dialog->list->showPopup();
    QTRY_VERIFY(dialog->list->view()->isVisible());
    QPointer<ListDialog> watched = dialog;
    // The key goes to whichever widget has the focus while the list is open, as a real key press
    // would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->list->view()->isVisible());
    // Carries out any pending deletion first, so a dialog closed by mistake would be gone by the
    // next check instead of still looking alive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched && dialog->isVisible());
    QCOMPARE(dialog->Text1(4)->text(), QStringLiteral("12"));
    QTest::keyClick(dialog->list, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watched);
  }

  void finishingRefreshesAndAFaultKeepsTheDialog() {
    Fixture f;
    int refreshes = 0;
    // The callback set below captures a local counter, so the saved one is put back before the
    // test returns.
    const auto saved = guiState().definitionChanged;
    guiState().definitionChanged = [&refreshes] { ++refreshes; };
    {
      // Created on the heap because a finished dialog deletes itself.
      auto* dialog = new SmallDialog;
      QPointer<SmallDialog> watched = dialog;
      QVERIFY(qxtest::showActive(dialog));
      dialog->throwOnConfirm = true;
      QTest::mouseClick(dialog->ok, Qt::LeftButton);
      // An exception in a handler must end in one message box that names form and handler, with
      // the dialog still open and definitionChanged not called.
      QCOMPARE(f.boxes.shown.size(), size_t(1));
      QVERIFY(f.boxes.shown[0].text.startsWith(QStringLiteral("実行時エラー：")));
      QVERIFY(f.boxes.shown[0].text.contains(QStringLiteral("frmSmall/Command2_Click")));
      QVERIFY(dialog->isVisible());
      QCOMPARE(refreshes, 0);
      // Enter on the focused button presses it as the click did.
      f.boxes.clear();
      dialog->ok->setFocus();
      QTest::keyClick(dialog->ok, Qt::Key_Return);
      // The click above counted one confirm and Enter the second, so the key ran the same handler,
      // fault included.
      QCOMPARE(dialog->confirms, 2);
      QCOMPARE(f.boxes.shown.size(), size_t(1));
      dialog->throwOnConfirm = false;
      QTest::mouseClick(dialog->ok, Qt::LeftButton);
      // Only this last confirm gets past the throw to Finish(), so the callback has run exactly
      // once over three confirms.
      QCOMPARE(refreshes, 1);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!watched);
    }
    guiState().definitionChanged = saved;
  }

  // The records at the room the interface gives, through the library.
  void recordsRoundTrip() {
    Fixture f;
    GsetRecord put;
    put.SetName(QStringLiteral("G3"));
    put.Kind = 3;
    SetNameSlot(put.L1, 1, QStringLiteral("A"));
    SetNameSlot(put.L2, 1, QStringLiteral("B"));
    put.V[0] = 3.5;
    // Put, Get and the delete calls return 0 on success.
    QCOMPARE(put.Put(), 0);
    GsetRecord got;
    QCOMPARE(got.Get(QStringLiteral("G3")), 0);
    QCOMPARE(got.Kind, 3);
    // Names come back padded to the five bytes of their slot, although they were set without
    // blanks.
    QCOMPARE(NameSlot(got.L1, 1), QStringLiteral("A    "));
    QCOMPARE(NameSlot(got.L2, 1), QStringLiteral("B    "));
    QCOMPARE(got.V[0], 3.5);
    // The buffers must still have their full size after a read, not shrink to the names found.
    QCOMPARE(got.NameBuffer.size(), GsetRecord::kNameBufferBytes);
    QCOMPARE(got.C1.size(), GsetRecord::kCrossListBytes);

    CmpsNames parts;
    SetNameSlot(parts.Names, 1, QStringLiteral("G3"));
    parts.Count = 1;
    QCOMPARE(parts.Put(QStringLiteral("CM")), 0);
    CmpsNames back;
    QCOMPARE(back.Get(QStringLiteral("CM")), 0);
    QCOMPARE(back.Count, 1);
    QCOMPARE(NameSlot(back.Names, 1), QStringLiteral("G3   "));
    // CM lists G3 as a part, so it is deleted before G3.
    QCOMPARE(DelCmps(QStringLiteral("CM")), 0);
    QCOMPARE(DelGset(QStringLiteral("G3")), 0);

    CsetRecord cross;
    QCOMPARE(cross.Get(QStringLiteral("K50")), 0);
    QCOMPARE(cross.Kind, 21);
    QCOMPARE(NameSlot(cross.L1, 1), QStringLiteral("A    "));
    QVERIFY(f.boxes.shown.empty());

    // Names in slots: two full-width characters and one half-width fill 5 bytes.
    QByteArray list(15, ' ');
    // Slots count from 1 and take five bytes each, so slot 2 is bytes 5 to 9 of the list; slot 1
    // must stay blank.
    SetNameSlot(list, 2, QStringLiteral("ＡＢc"));
    QCOMPARE(NameSlot(list, 2), QStringLiteral("ＡＢc"));
    QCOMPARE(NameSlot(list, 1), QStringLiteral("     "));
    QCOMPARE(NameField(QStringLiteral("G4")), QStringLiteral("G4   "));
  }

  // Print drops the zero before the point and General keeps it. Both show up to 15 significant
  // digits, so 0.1 + 0.2 loses its rounding tail and gives .3, while 1e15, with 16 digits,
  // switches to an exponent.
  void numbersReadAndWritten() {
    const struct {
      double value;
      const char* print;
      const char* general;
    } cases[] = {{0.5, ".5", "0.5"},
                 {-0.25, "-.25", "-0.25"},
                 {12, "12", "12"},
                 {0, "0", "0"},
                 {1.5, "1.5", "1.5"},
                 {123456789012345, "123456789012345", "123456789012345"},
                 {1e15, "1E+15", "1E+15"},
                 {0.1 + 0.2, ".3", "0.3"},
                 {1.5e-20, "1.5E-20", "1.5E-20"},
                 {-30, "-30", "-30"}};
    for (const auto& c : cases) {
      QCOMPARE(NumberText(c.value, NumberForm::Print), QString::fromLatin1(c.print));
      QCOMPARE(NumberText(c.value, NumberForm::General), QString::fromLatin1(c.general));
    }
    double value = 0;
    QVERIFY(BoxNumber(QStringLiteral("5.25abc"), value));
    QCOMPARE(value, 5.25);
    // Text without a leading number reads as 0 and still succeeds. The variable held 5.25 before,
    // so the 0 is written by the call. Only a number too large for a double, as in the last case,
    // makes it fail.
    QVERIFY(BoxNumber(QStringLiteral("x"), value));
    QCOMPARE(value, 0.0);
    QVERIFY(!BoxNumber(QStringLiteral("12345E9999"), value));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestDefinitionForm, 1280, 900)
#include "test_definition_form.moc"
