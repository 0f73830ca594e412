// The forms whose button for leaving ("閉じる", "取消", "ｷｬﾝｾﾙ") asks
// before it discards what was entered, against the real library: the
// window's close box asks the same question and keeps the form on Cancel,
// as the button does; without an entry neither asks. The forms: the
// bridge-length input (in the bridge-length program), the heights group
// list and the section editor.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "../heights/heights_editor_session.h"
#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "definition_session.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "heights/frm_odangroup.h"
#include "heights/frm_section.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

// Checks that leaving a form with unsaved entries asks its question exactly once, whichever way it
// is left. A table tells how to open each form, make an entry in it and find its leaving button;
// the first test runs every row through button and close box, with and without an entry, and
// compares the recorded boxes and the form's visibility. The second follows one form through a
// change of block and the closing of the main window. Questions are compared as whole texts, line
// breaks included. The program mode is read from the environment, so it has to be set before a
// session is built.
const QString kPeluxQuestion =
    QStringLiteral("データが入力されましたが、このまま橋長決定計算を終了してよろしいですか？\r\n"
                   "終了する場合、今回入力した橋長決定計算のデータは無効となります。");
const QString kGroupListQuestion =
    QStringLiteral("高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
                   "このまま終了すると今回入力した高さのデータは無効となります。");
const QString kSectionQuestion =
    QStringLiteral("データが入力されましたが、このまま高さの入力を終了してよろしいですか？\r\n"
                   "終了する場合、今回入力した高さのデータは無効となります。");

// The bridge-length input of block row `row` of the block selection.
frmpelux* openPelux(qxtest::DefinitionSession& s, int row = 1) {
  // The click on the row comes first, as the button then opens the input for the chosen block.
  // Rows count from 0 here. The result is null when no such input opened, which callers have to
  // check.
  frmBlockSelect* select = frmBlockSelect::ShowFor(s.window.get(), QStringLiteral("FRMPELUX"));
  qxtest::showActive(select);
  QTableWidget* view = select->vaSpread1->view();
  // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
  // the table.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 2)).center());
  qxtest::clickOn(select->Command1[1]);
  auto* form = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
  if (form) qxtest::showActive(form);
  return form;
}

// A form opened in a session, with what makes an entry and its button for leaving.
struct Opened {
  // A null form reports that opening failed. The button and whatever the entry function captures
  // belong to the open session, so an Opened must not be used after its session ends.
  QWidget* form = nullptr;
  std::function<void()> enter;
  QAbstractButton* leave = nullptr;
};

struct FormCase {
  const char* name;
  const char* dataFile;
  // Makes the test set the program mode while it builds the session for this form.
  bool bridgeProgram;
  std::function<Opened(qxtest::HeightsSession&)> open;
  const QString* question;
};

const FormCase kForms[] = {
    {"橋長決定計算", "bridge_length_road.qxa", true,
     [](qxtest::HeightsSession& s) {
       frmpelux* form = openPelux(s);
       if (!form) return Opened{};
       return Opened{form, [form] { qxtest::typeInto(form->txtLine[1], QStringLiteral("CX")); }, form->command_close};
     },
     &kPeluxQuestion},
    {"横断ｸﾞﾙｰﾌﾟ", "heights.qxa", false,
     [](qxtest::HeightsSession& s) {
       frm_odangroup* list = s.openList();
       if (!list) return Opened{};
       return Opened{list,
                     [&s, list] {
                       // The entry is a new group: its name is typed into a second form and
                       // confirmed there. Boxes shown on the way are cleared, so that only the
                       // question on leaving is counted.
                       qxtest::clickOn(list->Command2[1]);
                       auto* input = qxtest::shownForm<frm_ognameinput>();
                       // Without the name form no entry is made, and the missing question is
                       // reported by the comparison later.
                       if (!input) return;
                       qxtest::typeInto(input->Text1, QStringLiteral("NEW"));
                       qxtest::clickOn(input->Command1[0]);
                       qxtest::DefinitionSession::settle();
                       s.boxes.clear();
                     },
                     list->Command1[1]};
     },
     &kGroupListQuestion},
    {"断面", "heights.qxa", false,
     [](qxtest::HeightsSession& s) {
       frm_odangroup* list = s.openList();
       // A list that did not open gives a null editor, so both failures end in the same empty
       // result.
       frmSection* editor = list ? s.modify(list) : nullptr;
       if (!editor) return Opened{};
       return Opened{editor,
                     [&s, editor] {
                       // A deletion counts as an entry too, though nothing is typed.
                       qxtest::deleteTheFirstSection(s, editor);
                       s.boxes.clear();
                     },
                     editor->cmdCancel};
     },
     &kSectionQuestion},
};

}  // namespace

class TestCloseBoxQuestions : public QObject {
  Q_OBJECT

 private slots:
  // Three forms times six ways make 18 runs, each in a session of its own so that no entry carries
  // over. In the runs without an entry the answer is only a spare, since no box may appear.
  void theCloseBoxAsksAsTheButtonDoes() {
    enum class Way { Button, CloseBox };
    const struct {
      Way way;
      bool entered;
      MsgAnswer answer;
    } ways[] = {
        {Way::Button, true, MsgAnswer::Cancel},   {Way::Button, true, MsgAnswer::Ok},
        {Way::CloseBox, true, MsgAnswer::Cancel}, {Way::CloseBox, true, MsgAnswer::Ok},
        {Way::Button, false, MsgAnswer::Ok},      {Way::CloseBox, false, MsgAnswer::Ok},
    };
    // Mismatches are gathered and reported together at the end, so one run names every form and
    // way that differs.
    QStringList wrong;
    for (const FormCase& form : kForms)
      for (const auto& w : ways) {
        const QString what = QStringLiteral("%1 %2%3 %4")
                                 .arg(QString::fromUtf8(form.name), w.way == Way::Button ? "button" : "close box",
                                      w.entered ? " after an entry" : "",
                                      w.answer == MsgAnswer::Cancel ? "Cancel" : "OK");
        if (form.bridgeProgram) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
        qxtest::HeightsSession s(QString::fromLatin1(form.dataFile), {}, RegisterAllForms);
        // Unset as soon as the session stands, so that the next form does not start in this mode.
        qunsetenv("QUIMBLEX_PROGRAM_MODE");
        const Opened opened = form.open(s);
        QVERIFY2(opened.form && opened.form->isVisible(), qPrintable(what));
        // Becomes null if closing deletes the form, so the check below covers a deleted form as
        // well as a hidden one.
        const QPointer<QWidget> shown = opened.form;
        if (w.entered) opened.enter();
        // Cleared after the entry and just before leaving: the list then holds the boxes of the
        // leaving alone.
        s.boxes.clear();
        s.boxes.answers = {w.answer};
        if (w.way == Way::Button)
          qxtest::clickOn(opened.leave);
        else
          opened.form->close();
        qxtest::DefinitionSession::settle();
        // The whole list is compared, so a question asked twice fails as much as a missing one.
        const QStringList expected = w.entered ? QStringList{*form.question} : QStringList{};
        const bool stays = w.entered && w.answer == MsgAnswer::Cancel;
        if (s.boxes.texts() != expected)
          wrong << what + QStringLiteral(": boxes ") + s.boxes.texts().join(QLatin1Char('|'));
        if ((shown && shown->isVisible()) != stays)
          wrong << what + (stays ? QStringLiteral(": closed") : QStringLiteral(": still open"));
        // Kept on Cancel, the form leaves by its button after OK.
        if (shown && shown->isVisible()) {
          // Needs a new answer, as the one given before was Cancel. This second question is not
          // compared.
          s.boxes.answers = {MsgAnswer::Ok};
          qxtest::clickOn(opened.leave);
          qxtest::DefinitionSession::settle();
        }
      }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
  }

  // The bridge-length input asks once: after the question of another
  // block's opening, and when the program's exit closes it.
  void theBridgeLengthInputAsksOnce() {
    qputenv("QUIMBLEX_PROGRAM_MODE", "2");
    qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("bridge_length_road.qxa"));
    frmpelux* form = openPelux(s);
    QVERIFY(form);
    qxtest::typeInto(form->txtLine[1], QStringLiteral("CX"));
    s.boxes.clear();
    // Yes agrees to discard the first block's entry.
    s.boxes.answers = {MsgAnswer::Yes};
    frmpelux* basic = openPelux(s, 0);
    QVERIFY(basic && basic != form);
    // One box only: the first input, closed by the change of block, does not add its own question
    // on leaving.
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("入力中のデータは保存されていません。破棄して別のブロックを開きますか？")});
    // The new input needs an entry of its own, or the exit below would have nothing to ask about.
    qxtest::typeInto(basic->txtLine[1], QStringLiteral("CY"));
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Cancel};
    // Cancel in the input's question stops the main window from closing, and the typed text stays.
    QVERIFY(!s.window->close());
    QCOMPARE(s.boxes.texts(), QStringList{kPeluxQuestion});
    QVERIFY(basic->isVisible());
    QCOMPARE(basic->txtLine[1]->text(), QStringLiteral("CY"));
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Ok};
    QVERIFY(s.window->close());
    // Again a single question, although closing the main window closes the input as well.
    QCOMPARE(s.boxes.texts(), QStringList{kPeluxQuestion});
    qunsetenv("QUIMBLEX_PROGRAM_MODE");
  }
};

QTEST_MAIN(TestCloseBoxQuestions)
#include "test_close_box_questions.moc"
