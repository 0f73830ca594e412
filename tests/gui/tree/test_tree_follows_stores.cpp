// The data tree after the stores of the windows, with the automatic redraw on
// and off: every store shows in it at once (a rename from the tree, a new
// name typed into a line's, cross's, girder line's or widening line's form,
// a delete with a form's 削除), and each leaf it then shows opens its item.
// Its folders stay as the user left them: a folder emptied by a delete and
// filled again by 戻, the folder of the composites taken away and brought
// back, the folders of the blocks after a block before them went; and a
// name whose kind changed shows its new kind in the tree by name.
// tests/data/tree_after_every_store.qxa: the independent lines CL, G1, S37,
// K1 and K2, the widening line W1 on CL, the crosses C20 and C150 by two
// points, the girder lines GR (parallel to CL) and H1 (on the crosses C20
// and C150, the only one of its kind) and the composite CM of K1 and K2.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>

#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "definition_session.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_form.h"
#include "foundation/definition_records.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/widening_line_form.h"
#include "tree/frm_treeview.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;

namespace {

const QString kTreeData = QStringLiteral("tree_after_every_store.qxa");

struct TreeSession : qxtest::DefinitionSession {
  explicit TreeSession(const QString& dataFile, bool redraw) : DefinitionSession(RegisterAllForms, dataFile) {
    setRedraw(redraw);
    window->menuItem(QStringLiteral("mnu_treeview_kind"))->trigger();
  }
  ~TreeSession() { closeOpenWindows(); }
};

// The texts of the folder's leaves, trimmed, in the tree's order.
QStringList LeavesOf(const QString& key) {
  QStringList leaves;
  if (QTreeWidgetItem* folder = FindNode(key))
    for (int i = 0; i < folder->childCount(); ++i) leaves << folder->child(i)->text(0).trimmed();
  return leaves;
}

// Whether every leaf of the folder shows its check box ticked.
bool AllTicked(const QString& key) {
  QTreeWidgetItem* folder = FindNode(key);
  if (!folder) return false;
  for (int i = 0; i < folder->childCount(); ++i)
    if (folder->child(i)->data(0, Qt::CheckStateRole).value<Qt::CheckState>() != Qt::Checked) return false;
  return true;
}

// The shown window of the object name, or null.
QWidget* ShownWindow(const QString& name) {
  qxtest::DefinitionSession::settle();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == name && widget->isVisible()) return widget;
  return nullptr;
}

// The form's visible, enabled button of the caption.
QAbstractButton* ButtonOf(QWidget* form, const QString& caption) {
  for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && button->window() == form &&
        button->text().remove(QLatin1Char('&')) == caption)
      return button;
  return nullptr;
}

// The box of a definition form that holds the name of its item.
QLineEdit* NameBoxOf(QWidget* form) {
  if (auto* line = qobject_cast<frmDokuritu*>(form)) return line->txtLineName;
  if (auto* widening = qobject_cast<WideningLineForm*>(form)) return widening->Text7;
  if (auto* definition = qobject_cast<DefinitionForm*>(form)) return definition->Text1(1);
  return nullptr;
}

// The leaf of the name opened from the tree (呼出): its form shows, with the
// name in its name box, and no box says a word.
bool OpensFromTheTree(TreeSession& s, const QString& name, const QString& formName) {
  s.boxes.clear();
  if (!s.treeCommand(name, "TreeRClick_open")) return false;
  QWidget* form = ShownWindow(formName);
  if (form) qxtest::showActive(form);
  const bool opened = form && NameBoxOf(form) && NameBoxOf(form)->text().trimmed() == name && s.boxes.shown.empty();
  if (!opened) qWarning("%s: %s", qPrintable(name), qPrintable(s.boxes.texts().join(u'|')));
  s.closeOpenWindows();
  return opened;
}

// 確定 of the rename dialog opened from the tree on `from`, with the new name.
bool RenameFromTheTree(TreeSession& s, const QString& from, const QString& to) {
  if (!s.treeCommand(from, "TreeRClick_rename")) return false;
  const QPointer<frmLineRename> form = qxtest::DefinitionSession::shown<frmLineRename>();
  if (!form || form->Combo1->currentText().trimmed() != from) return false;
  qxtest::typeInto(form->Text1, to);
  qxtest::clickOn(form->Command1[0]);
  qxtest::DefinitionSession::settle();
  return !form || !form->isVisible();
}

// The form of the leaf `from` opened from the tree; with a new name typed
// into its name box 確定, else 削除 answered はい.
bool StoreInTheForm(TreeSession& s, const QString& from, const QString& formName, const QString& newName) {
  if (!s.treeCommand(from, "TreeRClick_open")) return false;
  QWidget* form = ShownWindow(formName);
  if (!form) return false;
  qxtest::showActive(form);
  if (!newName.isEmpty()) {
    if (!NameBoxOf(form)) return false;
    qxtest::typeInto(NameBoxOf(form), newName);
  } else {
    s.boxes.answers.push_back(MsgAnswer::Yes);
  }
  QAbstractButton* button = ButtonOf(form, newName.isEmpty() ? QStringLiteral("削除") : QStringLiteral("確定"));
  if (!button) return false;
  qxtest::clickOn(button);
  qxtest::DefinitionSession::settle();
  return !ShownWindow(formName);
}

void Expand(const QString& key, bool open) {
  QTreeWidgetItem* folder = FindNode(key);
  QVERIFY2(folder, qPrintable(key));
  folder->setExpanded(open);
}

// The folder's state and picture: open with "Fop", closed with "Fcl".
QString StateOf(const QString& key) {
  QTreeWidgetItem* folder = FindNode(key);
  if (!folder) return QStringLiteral("(none)");
  return (folder->isExpanded() ? QStringLiteral("open ") : QStringLiteral("closed ")) + NodeImage(folder);
}

}  // namespace

class TestTreeFollowsStores : public QObject {
  Q_OBJECT

 private slots:
  void everyStoreShowsInTheTree_data() {
    QTest::addColumn<bool>("redraw");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("leaves");
    QTest::addColumn<QByteArray>("card");
    struct Row {
      const char* name;
      const char* from;
      const char* form;  // empty: the rename from the tree
      const char* newName;  // empty: 削除
      const char* folder;
      QStringList leaves;
      const char* card;  // in the save after, or (deleted) not
    } rows[] = {
        {"rename from the tree", "G1", "", "G7", "LINI", {"CL", "G7", "K1", "K2", "S37"}, "LINI G7 "},
        {"independent line", "G1", "frmDokuritu", "G9", "LINI", {"CL", "G1", "G9", "K1", "K2", "S37"}, "LINI G9 "},
        {"cross", "C20", "frm2PointZahyo", "C30", "CSET00", {"C150", "C20", "C30"}, "CSET C30 "},
        {"girder line", "GR", "frmLHeikou", "GL", "GSET00", {"GL", "GR"}, "GSET GL "},
        {"widening line", "W1", "frmKakufuku", "W9", "LIND00", {"W1", "W9"}, "LIND W9"},
        {"delete in the form", "S37", "frmDokuritu", "", "LINI", {"CL", "G1", "K1", "K2"}, "LINI S37 "},
    };
    for (const bool redraw : {false, true})
      for (const Row& row : rows)
        QTest::newRow(qPrintable(QString::fromUtf8(row.name) + (redraw ? QStringLiteral(" (自動更新)") : QString())))
            << redraw << row.from << row.form << row.newName << row.folder << row.leaves << QByteArray(row.card);
  }
  void everyStoreShowsInTheTree() {
    QFETCH(bool, redraw);
    QFETCH(QString, from);
    QFETCH(QString, formName);
    QFETCH(QString, newName);
    QFETCH(QString, folder);
    QFETCH(QStringList, leaves);
    QFETCH(QByteArray, card);
    TreeSession s(kTreeData, redraw);
    QVERIFY(frm_Treeview::loaded());
    QVERIFY(LeavesOf(folder).contains(from));
    const bool stored =
        formName.isEmpty() ? RenameFromTheTree(s, from, newName) : StoreInTheForm(s, from, formName, newName);
    QVERIFY2(stored, qPrintable(s.boxes.texts().join('|')));
    if (!newName.isEmpty()) QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.savedDataSet().contains(card), !newName.isEmpty());
    QCOMPARE(LeavesOf(folder), leaves);
    QVERIFY(AllTicked(folder));
    // Each leaf of the folder opens its own item.
    const QString opener = formName.isEmpty() ? QStringLiteral("frmDokuritu") : formName;
    for (const QString& leaf : leaves) QVERIFY2(OpensFromTheTree(s, leaf, opener), qPrintable(leaf));
    // 戻 and 進 show the data set they bring back.
    s.undo();
    QVERIFY(LeavesOf(folder).contains(from));
    s.redo();
    QCOMPARE(LeavesOf(folder), leaves);
  }

  // A folder emptied by a delete from the tree is closed; 戻 fills it again
  // and opens it as the user had it, 進 empties it again. The folder of the
  // composites goes with its last leaf and comes back with 戻 as the user
  // had it too.
  void aFolderComesBackAsTheUserLeftIt_data() {
    QTest::addColumn<QString>("leaf");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("stays");
    QTest::newRow("2ｸﾛｽ上移動 open") << "H1" << "GSET02" << true << true;
    QTest::newRow("2ｸﾛｽ上移動 closed") << "H1" << "GSET02" << false << true;
    QTest::newRow("追加ﾗｲﾝの合成 open") << "CM" << "GSET14" << true << false;
    QTest::newRow("追加ﾗｲﾝの合成 closed") << "CM" << "GSET14" << false << false;
  }
  void aFolderComesBackAsTheUserLeftIt() {
    QFETCH(QString, leaf);
    QFETCH(QString, folder);
    QFETCH(bool, open);
    QFETCH(bool, stays);
    for (const bool redraw : {false, true}) {
      TreeSession s(kTreeData, redraw);
      const QString as = open ? QStringLiteral("open Fop") : QStringLiteral("closed Fcl");
      Expand(folder, open);
      QCOMPARE(StateOf(folder), as);
      s.boxes.answers.push_back(MsgAnswer::Yes);
      QVERIFY(s.treeCommand(leaf, "TreeRClick_del"));
      QCOMPARE(StateOf(folder), stays ? QStringLiteral("closed Fcl") : QStringLiteral("(none)"));
      s.undo();
      QCOMPARE(LeavesOf(folder), QStringList{leaf});
      QCOMPARE(StateOf(folder), as);
      s.redo();
      QCOMPARE(StateOf(folder), stays ? QStringLiteral("closed Fcl") : QStringLiteral("(none)"));
      s.undo();
      QCOMPARE(StateOf(folder), as);
      // The folders around it as they stood.
      QCOMPARE(StateOf(QStringLiteral("GSET01")), QStringLiteral("open Fop"));
      QCOMPARE(StateOf(QStringLiteral("GSET")), QStringLiteral("open Fop"));
    }
  }

  // The folders of a block stay with the block: a block folder the user
  // closed stays closed when the block before it is deleted and its folder
  // takes the place of the one deleted; 戻 brings each back as it was.
  void theBlockFoldersStayWithTheirBlocks() {
    TreeSession s(QStringLiteral("bridge_blocks.qxa"), false);
    QCOMPARE(LeavesOf(QStringLiteral("PRNT")), (QStringList{"基本ブロック", "BLOCK ONE", "BLOCK TWO", "LINES BY LINES"}));
    Expand(QStringLiteral("PRNT20"), false);
    Expand(QStringLiteral("PRNT15"), false);
    // 出力ﾌﾞﾛｯｸ › BLOCK ONE › 削除, OK.
    s.window->menuItem(QStringLiteral("mnuUtidasi"))->trigger();
    auto* select = qxtest::DefinitionSession::shown<frmBlockSelect>();
    QVERIFY(select);
    QTableWidget* view = select->vaSpread1->view();
    const QModelIndex cell = view->model()->index(1, 2);
    QVERIFY(QTest::qWaitFor([&] { return view->isVisible() && view->visualRect(cell).isValid(); }, 5000));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    s.boxes.answers.push_back(MsgAnswer::Ok);
    select->Command1[2]->click();
    QVERIFY(s.boxes.texts().join('|').contains(QStringLiteral("BLOCK ONE")));
    s.closeOpenWindows();
    QCOMPARE(LeavesOf(QStringLiteral("PRNT")), (QStringList{"基本ブロック", "BLOCK TWO", "LINES BY LINES"}));
    struct Folder {
      const char* key;
      const char* state;
    };
    const auto states = [](std::initializer_list<Folder> folders) {
      for (const Folder& f : folders) QVERIFY2(StateOf(QLatin1String(f.key)) == QLatin1String(f.state), f.key);
    };
    // BLOCK TWO, closed, with its ハンチ設定 open; LINES BY LINES open.
    states({{"PRNT10", "closed Fcl"}, {"PRNT15", "open Fop"}, {"PRNT20", "open Fop"}, {"PRNT0", "open Fop"}});
    s.undo();
    QCOMPARE(LeavesOf(QStringLiteral("PRNT")), (QStringList{"基本ブロック", "BLOCK ONE", "BLOCK TWO", "LINES BY LINES"}));
    states({{"PRNT10", "open Fop"}, {"PRNT15", "closed Fcl"}, {"PRNT20", "closed Fcl"}, {"PRNT25", "open Fop"},
            {"PRNT30", "open Fop"}});
    s.redo();
    states({{"PRNT10", "closed Fcl"}, {"PRNT15", "open Fop"}, {"PRNT20", "open Fop"}});
  }

  // In the tree by name a name whose kind changed shows its new kind after
  // 更新 (F5), and the old one again after 戻, the new after 進.
  void aNameShowsTheKindItHas() {
    TreeSession s(kTreeData, false);
    s.window->menuItem(QStringLiteral("mnu_treeview_name"))->trigger();
    const auto c150 = [] {
      for (const QString& leaf : LeavesOf(QStringLiteral("CROS")))
        if (leaf.startsWith(QStringLiteral("C150 "))) return leaf;
      return QString();
    };
    QCOMPARE(c150(), QStringLiteral("C150 (2点座標)"));
    QTreeWidgetItem* lines = FindNode(QStringLiteral("LINE"));
    // C150 defined anew as C20 moved 130 along CL, in one change of the data set.
    CsetRecord moved;
    moved.Kind = 1;
    moved.SetName(QStringLiteral("C150"));
    SetNameSlot(moved.C1, 1, QStringLiteral("C20"));
    SetNameSlot(moved.L1, 1, QStringLiteral("CL"));
    moved.V[0] = 130;
    QCOMPARE(moved.Put(), 0);
    MDIForm1::PutChangeStep();
    QTest::keyClick(frm_Treeview::loaded()->TreeView1, Qt::Key_F5);
    QCOMPARE(c150(), QStringLiteral("C150 (1ﾗｲﾝ上移動)"));
    // The folder of the lines, unchanged, is left as it stands.
    QCOMPARE(FindNode(QStringLiteral("LINE")), lines);
    s.undo();
    QCOMPARE(c150(), QStringLiteral("C150 (2点座標)"));
    s.redo();
    QCOMPARE(c150(), QStringLiteral("C150 (1ﾗｲﾝ上移動)"));
    QCOMPARE(StateOf(QStringLiteral("CROS")), QStringLiteral("open Fop"));
  }
};

QTEST_MAIN(TestTreeFollowsStores)
#include "test_tree_follows_stores.moc"
