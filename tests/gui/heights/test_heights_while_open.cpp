// What the rest of the program meets while the heights editor is open (the
// heights fixture, every form registered): the editor's windows stay in
// front of the main window whichever opened them, and a line that its
// unconfirmed working set names can be neither renamed nor deleted from
// the data tree or the menu, so that its "確定" stores what the user made;
// a group finished but not yet confirmed stays out of every save.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <type_traits>

#include "all_forms.h"
#include "heights/frm_fhkijun.h"
#include "heights/frm_fhkoubai.h"
#include "heights/frm_fhodan1.h"
#include "heights_editor_session.h"
#include "tree/frm_treeview.h"
#include "verticalinput/frm_jyudan.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;
using qxtest::clickOn;

namespace {

struct Session : qxtest::HeightsSession {
  explicit Session(const QString& dataFile = QStringLiteral("heights.qxa"))
      : HeightsSession(dataFile, {}, RegisterAllForms) {}
};

// The data tree's leaf of a line, made current, and the item of its popup
// chosen.
bool treeCommandOnLine(Session& session, const QString& line, const char* item) {
  frm_Treeview* tree = frm_Treeview::loaded();
  if (!tree) return false;
  for (QTreeWidgetItemIterator it(tree->TreeView1); *it; ++it) {
    if (!NodeKey(*it).startsWith(QLatin1String("LINI")) || (*it)->childCount() != 0 ||
        (*it)->text(0).trimmed() != line)
      continue;
    SetCurrentTreeNode(*it);
    session.window->menuItem(QLatin1String(item))->trigger();
    return true;
  }
  return false;
}

// The rename dialog with the new name typed and "確定" pressed; false when
// no dialog opened for the name.
bool renameIn(frmLineRename* dialog, const QString& current, const QString& newName) {
  if (!dialog) return false;
  dialog->Combo1->setEditText(current);
  if (dialog->Combo1->currentText() != current) return false;
  dialog->Text1->setText(newName);
  clickOn(dialog->Command1[0]);
  return true;
}

// From the data tree's leaf: "名前の変更".
bool renameFromTree(Session& session, const QString& line, const QString& newName) {
  return treeCommandOnLine(session, line, "TreeRClick_rename") && renameIn(frmLineRename::loaded(), line, newName);
}

// From "ｵﾌﾟｼｮﾝ" › "ﾗｲﾝ・ｸﾛｽ名前変更".
bool renameFromMenu(Session& session, const QString& line, const QString& newName) {
  session.window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
  return renameIn(frmLineRename::loaded(), line, newName);
}

void closeRenameDialog() {
  if (frmLineRename* dialog = frmLineRename::loaded()) clickOn(dialog->Command1[1]);
  qxtest::DefinitionSession::settle();
}

// The setting dialog that the section editor's button opens; with an
// option, the form that the dialog opens for it on "OK".
template <class Choice, class Next = void>
QWidget* throughChoice(QPushButton* button, int option = 0) {
  clickOn(button);
  auto* choice = qxtest::shownForm<Choice>();
  if constexpr (std::is_void_v<Next>) {
    return choice;
  } else {
    if (!choice) return nullptr;
    clickOn(choice->Option1[size_t(option)]);
    clickOn(choice->Command2);
    return qxtest::shownForm<Next>();
  }
}

QString refusal(const char* line, const char* what) {
  return QStringLiteral(" ライン \"%1\"  は    高さの設定    で参照されているので%2")
      .arg(QString::fromLatin1(line).leftJustified(5, QLatin1Char(' ')), QString::fromUtf8(what));
}

}  // namespace

class TestHeightsWhileOpen : public QObject {
  Q_OBJECT

 private slots:
  // The section editor from "ｸﾞﾙｰﾌﾟ修正", the name input of "ｸﾞﾙｰﾌﾟ名変更",
  // the template of "ｸﾞﾙｰﾌﾟ追加" and the section editor it opens hide the
  // list; each is still in front of the main window after a click into the
  // plan view.
  void itsWindowsStayInFrontOfTheMainWindow() {
    const struct {
      const char* what;
      int button;         // of the list
      bool throughTemplate;
    } cases[] = {
        {"ｸﾞﾙｰﾌﾟ修正", 6, false},
        {"ｸﾞﾙｰﾌﾟ名変更", 1, false},
        {"ｸﾞﾙｰﾌﾟ追加", 4, false},
        {"ｸﾞﾙｰﾌﾟ追加 › 確定", 4, true},
    };
    for (const auto& c : cases) {
      Session session;
      frm_odangroup* list = session.openList();
      QVERIFY(list);
      clickOn(list->Command2[size_t(c.button)]);
      if (c.throughTemplate) {
        auto* templ = qxtest::shownForm<frmNewCross>();
        QVERIFY2(templ, c.what);
        clickOn(templ->Command1[1]);
      }
      QWidget* form = frmSection::instance();
      if (!form) form = qxtest::shownForm<frm_ognameinput>();
      if (!form) form = qxtest::shownForm<frmNewCross>();
      QVERIFY2(form && !list->isVisible(), c.what);
      session.activatePlanView();
      QVERIFY2(form->isVisible(), c.what);
      const QString why = qxtest::NotKeptAbove(form, session.window.get());
      QVERIFY2(why.isEmpty(), qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") + why));
      // Closed: the list comes back and goes without a question.
      session.boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
      form->close();
      qxtest::DefinitionSession::settle();
      if (QWidget* templ = qxtest::shownForm<frmNewCross>()) templ->close();
      qxtest::DefinitionSession::settle();
      QVERIFY2(list->isVisible(), c.what);
      session.boxes.answers = {MsgAnswer::Ok};
      clickOn(list->Command1[1]);
      qxtest::DefinitionSession::settle();
      QVERIFY(qxtest::lockFree());
    }
  }

  // The section editor's setting dialogs hide the editor, and the reference
  // editor and the slope grid hide the choice that opens them: each is in
  // front of the main window after a click into the plan view.
  void itsSettingDialogsStayInFrontOfTheMainWindow() {
    const struct {
      const char* what;
      int step;      // of the section editor
      int position;  // made current there
      std::function<QWidget*(frmSection*)> open;
    } cases[] = {
        {"縦断基準", 2, 3, [](frmSection* e) { return throughChoice<FRM_FHKIJUN>(e->cmdjyudansettei); }},
        {"縦断基準 › 縦断線形摺り付け", 2, 3,
         [](frmSection* e) { return throughChoice<FRM_FHKIJUN, frmJyudan>(e->cmdjyudansettei, 1); }},
        {"勾配、立ち上り", 3, 2, [](frmSection* e) { return throughChoice<frm_fhkoubai>(e->cmdkoubaisettei); }},
        {"勾配、立ち上り › 勾配入力", 3, 2,
         [](frmSection* e) { return throughChoice<frm_fhkoubai, frm_fhOdan1>(e->cmdkoubaisettei, 2); }},
    };
    for (const auto& c : cases) {
      Session session;
      frm_odangroup* list = session.openList();
      QVERIFY(list);
      frmSection* editor = session.modify(list);
      QVERIFY(editor);
      for (int step = 1; step < c.step; ++step) clickOn(editor->cmdNext);
      qxtest::pickPosition(editor, c.position);
      QWidget* form = c.open(editor);
      QVERIFY2(form, c.what);
      session.activatePlanView();
      QVERIFY2(form->isVisible(), c.what);
      const QString why = qxtest::NotKeptAbove(form, session.window.get());
      QVERIFY2(why.isEmpty(), qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") + why));
    }
  }

  // Group 1 finished without its curb, not yet confirmed: CL, which it
  // names, keeps its name whichever way the rename comes, with the refusal
  // a delete gets; "確定" then stores the group, and once the editor is
  // closed the rename goes through and the group follows it.
  void aLineItNamesIsNotRenamedUntilItCloses() {
    Session session;
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    QVERIFY(qxtest::finishGroupOneWithoutItsCurb(session, list));
    const std::function<bool(Session&, const QString&, const QString&)> ways[] = {renameFromTree, renameFromMenu};
    for (const auto& rename : ways) {
      session.boxes.clear();
      QVERIFY(rename(session, QStringLiteral("CL"), QStringLiteral("CX")));
      QCOMPARE(session.boxes.texts(), QStringList{refusal("CL", "名前を変更できません。")});
      QVERIFY(qxtest::LineExists(QStringLiteral("CL")));
      QVERIFY(!qxtest::LineExists(QStringLiteral("CX")));
      closeRenameDialog();
    }
    // A line the list's group no longer names (the curb's SL) is renamed.
    session.boxes.clear();
    QVERIFY(renameFromTree(session, QStringLiteral("SL"), QStringLiteral("SX")));
    QCOMPARE(session.boxes.texts(), QStringList{});
    QVERIFY(qxtest::LineExists(QStringLiteral("SX")));
    closeRenameDialog();

    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), QStringList{});
    QVERIFY(!frm_odangroup::instance());
    qxtest::StoredGroup g = qxtest::storedGroup(1);
    QCOMPARE(g.result, 0);
    QCOMPARE(g.lines, (QStringList{"LL", "CL", "RR"}));

    QVERIFY(renameFromTree(session, QStringLiteral("CL"), QStringLiteral("CX")));
    QCOMPARE(session.boxes.texts(), QStringList{});
    QVERIFY(qxtest::LineExists(QStringLiteral("CX")));
    g = qxtest::storedGroup(1);
    QCOMPARE(g.result, 0);
    QCOMPARE(g.lines, (QStringList{"LL", "CX", "RR"}));
  }

  // CL renamed CX, then group 1 finished naming CX: an undo, which would
  // read back a data set without CX under the editor, is refused while it
  // is open, and "確定" stores the group as the user made it.
  void anUndoWaitsUntilItCloses() {
    Session session;
    QVERIFY(renameFromTree(session, QStringLiteral("CL"), QStringLiteral("CX")));
    closeRenameDialog();
    QVERIFY(qxtest::LineExists(QStringLiteral("CX")));
    QAction* undo = session.window->menuItem(QStringLiteral("mnuundo"));
    QVERIFY(undo && undo->isEnabled());
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    QVERIFY(qxtest::finishGroupOneWithoutItsCurb(session, list));
    session.boxes.clear();
    session.window->mnuundo_Click();
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。")});
    QVERIFY(qxtest::LineExists(QStringLiteral("CX")));
    QVERIFY(!qxtest::LineExists(QStringLiteral("CL")));
    session.boxes.clear();
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), QStringList{});
    const qxtest::StoredGroup g = qxtest::storedGroup(1);
    QCOMPARE(g.result, 0);
    QCOMPARE(g.lines, (QStringList{"LL", "CX", "RR"}));
    // Closed, the editor no longer stands in the way.
    session.window->mnuundo_Click();
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), QStringList{});
  }

  // G1 inserted into group 1 and the group finished: the data tree's
  // "削除" of G1, which only the unconfirmed group names, is refused as a
  // stored reference is, and "確定" stores the group with it.
  void aLineOnlyItNamesIsNotDeleted() {
    Session session;
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    frmSection* editor = session.modify(list);
    QVERIFY(editor);
    qxtest::typeLine(editor, 3, QString());
    qxtest::typeLine(editor, 3, QStringLiteral("CL"));
    clickOn(editor->cmdCarLaneInsert);
    qxtest::typeLine(editor, 3, QStringLiteral("G1"));
    qxtest::finishSteps(session, editor);
    QVERIFY(list->isVisible());

    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Yes};
    QVERIFY(treeCommandOnLine(session, QStringLiteral("G1"), "TreeRClick_del"));
    QCOMPARE(session.boxes.texts(),
             (QStringList{QStringLiteral("\"G1\"を削除します。"), refusal("G1", "消せません。")}));
    QVERIFY(qxtest::LineExists(QStringLiteral("G1")));

    session.boxes.clear();
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), QStringList{});
    const qxtest::StoredGroup g = qxtest::storedGroup(1);
    QCOMPARE(g.result, 0);
    QCOMPARE(g.lines, (QStringList{"SL", "LL", "G1", "CL", "RR"}));
  }

  // Group 1 finished without its curb while the list is open: a save, the
  // exit's question and an undo step see the data set as stored until the
  // list's "確定", which stores the group as one step; its "取消" leaves
  // the saves as they were. With the automatic redraw on and off.
  void aFinishedGroupWaitsForTheListsConfirm_data() {
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<bool>("redraw");
    for (const char* file : {"heights.qxa", "heights_groups.qxa"}) {
      QTest::addRow("%s, redraw on", file) << QString::fromLatin1(file) << true;
      QTest::addRow("%s, redraw off", file) << QString::fromLatin1(file) << false;
    }
  }
  void aFinishedGroupWaitsForTheListsConfirm() {
    QFETCH(QString, dataFile);
    QFETCH(bool, redraw);
    Session session(dataFile);
    session.setRedraw(redraw);
    const QByteArray before = session.saveFile();
    const int stepsBefore = session.snapshots();

    frm_odangroup* list = session.openList();
    QVERIFY(list);
    QVERIFY(qxtest::finishGroupOneWithoutItsCurb(session, list));
    QVERIFY(!session.window->DataSetChanged());
    session.boxes.clear();
    QCOMPARE(session.savedDataSet(), before);
    QCOMPARE(session.saveFile(), before);
    QCOMPARE(session.boxes.texts(), QStringList{});
    QVERIFY(list->isVisible());
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(list->Command1[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(!frm_odangroup::instance());
    QCOMPARE(session.saveFile(), before);
    QCOMPARE(session.snapshots(), stepsBefore);
    QVERIFY(!session.window->DataSetChanged());

    list = session.openList();
    QVERIFY(list);
    QVERIFY(qxtest::finishGroupOneWithoutItsCurb(session, list));
    QCOMPARE(session.saveFile(), before);
    session.boxes.clear();
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), QStringList{});
    QCOMPARE(session.snapshots(), stepsBefore + 1);
    const QByteArray confirmed = session.saveFile();
    QVERIFY(confirmed != before);
    QCOMPARE(qxtest::storedGroup(1).lines.mid(0, 3), (QStringList{"LL", "CL", "RR"}));
    session.undo();
    QCOMPARE(session.saveFile(), before);
    session.redo();
    QCOMPARE(session.saveFile(), confirmed);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestHeightsWhileOpen, 1280, 900)
#include "test_heights_while_open.moc"
