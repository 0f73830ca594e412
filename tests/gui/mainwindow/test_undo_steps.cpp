// Every change that a dialog stores is one undo step of the main window: 戻
// takes back exactly that change and no more, 進 brings it back, and the data
// set saved after the change and its 戻 is byte for byte the one saved before
// it. A dialog left with 取消 leaves the data set as it was, unmarked.
// The dialogs are driven as a person drives them, against the real library,
// on the data files of the leveling road and the bridge blocks.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "bridgeitems/frm_pitch.h"
#include "bridgelength/frm_block_select.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_generaldetail.h"
#include "dxfsettings/frm_tabledetail.h"
#include "foundation/byte_text.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "../leveling/leveling_input.h"
#include "leveling/frm_narasicon.h"
#include "leveling/frm_resolt.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"
#include "tree/frm_treeview.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile) : DefinitionSession(RegisterAllForms, dataFile) {}
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }

  // What "上書き保存" would write now: the library's data set, its status
  // word left as it was.
  QByteArray saved() const {
    const QString path = temp.path() + QStringLiteral("/saved.qxa");
    int32_t status = qx().GETSTATUS(), keep = 1;
    const QByteArray bytes = QFile::encodeName(path);
    if (qx().WRITEFILEEX(bytes.constData(), &keep) != 0) return QByteArrayLiteral("(not written)");
    qx().PUTSTATUS(&status);
    return qxtest::fileBytes(path);
  }

  template <typename Form>
  static Form* shown() {
    settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) {
        qxtest::showActive(form);
        return form;
      }
    return nullptr;
  }

  // ﾗｲﾝ･ｸﾛｽ名変更: the line `from` renamed `to`, a change of its own before
  // the one under test.
  bool rename(const QString& from, const QString& to) {
    window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
    auto* form = shown<frmLineRename>();
    if (!form) return false;
    form->Combo1->setCurrentIndex(form->Combo1->findText(from, Qt::MatchStartsWith));
    qxtest::typeInto(form->Text1, to);
    qxtest::clickOn(form->Command1[0]);
    settle();
    return !form->isVisible();
  }

  // The block selection of a menu item, with the block of row `row` (1 the
  // basic block) clicked in column `column`.
  frmBlockSelect* blocks(const QString& menuName, int row, int column = 3) {
    window->menuItem(menuName)->trigger();
    return pick(shown<frmBlockSelect>(), row, column);
  }
  static frmBlockSelect* pick(frmBlockSelect* select, int row, int column = 3) {
    if (!select) return nullptr;
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row - 1, column - 1)).center());
    return select;
  }

  // The data tree's "新規作成" on the folder of `key`: for 出力ﾌﾞﾛｯｸ the
  // block selection.
  frmBlockSelect* fromTree(const QString& key) {
    window->menuItem(QStringLiteral("mnu_treeview_kind"))->trigger();
    settle();
    SetCurrentTreeNode(FindNode(key));
    if (!CurrentTreeNode()) return nullptr;
    window->menuItem(QStringLiteral("TreeRClick_new"))->trigger();
    return shown<frmBlockSelect>();
  }

  FRM_DXFFILE* openDxf() {
    return qobject_cast<FRM_DXFFILE*>(openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
  }
  // DXFﾌｧｲﾙ作成 › 寸度表詳細設定 › the basic block chosen.
  frm_tabledetail* openTableDetail(FRM_DXFFILE* dxf) {
    qxtest::clickOn(dxf->Command2[2]);
    return tableDetailOf(pick(shown<frmBlockSelect>(), 1));
  }
  // The table detail of the block chosen in a block selection, opened.
  static frm_tabledetail* tableDetailOf(frmBlockSelect* select) {
    if (!select) return nullptr;
    qxtest::clickOn(select->Command1[1]);
    auto* form = qobject_cast<frm_tabledetail*>(OpenPerBlockDialog(QStringLiteral("frm_tabledetail")));
    if (form) qxtest::showActive(form);
    return form;
  }

  void undo() {
    window->mnuundo_Click();
    settle();
  }
  void redo() {
    window->mnuredo_Click();
    settle();
  }
};

// ﾋﾟｯﾁ計算 of CL with pitch 5, 確定.
bool pitch(Session& s) {
  s.window->menuItem(QStringLiteral("mnu_pitch"))->trigger();
  auto* form = Session::shown<frmPitch>();
  if (!form) return false;
  form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("CL")));
  form->Text2[4]->setText(QStringLiteral("5"));
  form->Command1[0]->click();
  return s.boxes.shown.empty();
}

// 出力ﾌﾞﾛｯｸ: the output mark of the second block taken away, 確定.
bool outputMark(Session& s) {
  frmBlockSelect* select = s.blocks(QStringLiteral("mnuUtidasi"), 2, 1);
  if (!select || select->Command1[7]->text() != QStringLiteral("確定")) return false;
  qxtest::clickOn(select->Command1[7]);
  return !select->isVisible();
}

// 均しｺﾝｸﾘｰﾄ厚の計算 stored and calculated, a step of its own: the results
// window shows.
bool levelingPrint(Session& s) {
  frmBlockSelect* select = s.blocks(QStringLiteral("mnu_avrcon"), 1);
  if (!select) return false;
  qxtest::clickOn(select->Command1[1]);
  auto* form = qobject_cast<frmnarasicon*>(OpenPerBlockDialog(QStringLiteral("frmnarasicon")));
  if (!form) return false;
  qxtest::showActive(form);
  levelingtest::typeAxisAndRange(form);
  levelingtest::typeThreePoints(form);
  qxtest::clickOn(form->Command2[3]);
  return form->ResultWindow() && s.boxes.shown.empty();
}

// The results' 印刷 with three items ticked.
bool levelingPrintItems(Session& s) {
  frmresolt* result = Session::shown<frmresolt>();
  if (!result) return false;
  for (int i = 1; i <= 6; ++i) result->Check1[std::size_t(i)]->setChecked(i == 1 || i == 5 || i == 6);
  result->Command3[2]->click();
  return s.boxes.shown.empty();
}

// 独立ﾗｲﾝ CL › 測点拡張設定: the other station display, 確定.
bool stationDisplay(Session& s) {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  auto* line = s.window->findChild<frmDokuritu*>();
  if (!line) return false;
  qxtest::showActive(line);
  line->txtLineName->setText(QStringLiteral("CL"));
  line->Data_Disp(0);
  s.boxes.clear();
  line->Command2[3]->click();
  auto* form = line->findChild<frmFukusoku*>();
  if (!form) return false;
  (form->OptIssec[0]->isChecked() ? form->OptIssec[1] : form->OptIssec[0])->click();
  form->Command1[1]->click();
  const bool stored = s.boxes.shown.empty() && !form->isVisible();
  line->close();
  return stored;
}

// DXFﾌｧｲﾙ作成 opened, the steps run in it, then its 取消.
bool inDxfDialog(Session& s, const std::function<bool(FRM_DXFFILE*)>& steps) {
  FRM_DXFFILE* dxf = s.openDxf();
  if (!dxf || !steps(dxf)) return false;
  qxtest::clickOn(dxf->Command1[2]);
  return s.boxes.shown.empty();
}

// DXFﾌｧｲﾙ作成 › 寸度表詳細設定 of the basic block: ﾗｲﾝ名横 and ３桁, 確定.
bool tableDetail(Session& s) {
  return inDxfDialog(s, [&s](FRM_DXFFILE* dxf) {
    frm_tabledetail* form = s.openTableDetail(dxf);
    if (!form) return false;
    form->Option1[2]->click();
    form->Option2[2]->click();
    qxtest::clickOn(form->Command1[1]);
    return true;
  });
}

// DXFﾌｧｲﾙ作成 › 用紙ｻｲｽﾞ設定: paper A3, 確定.
bool paper(Session& s) {
  return inDxfDialog(s, [](FRM_DXFFILE* dxf) {
    qxtest::clickOn(dxf->Command2[0]);
    auto* form = Session::shown<frm_generaldetail>();
    if (!form) return false;
    const int a3 = form->Combo1->findText(QStringLiteral("A3"), Qt::MatchStartsWith);
    if (a3 < 0 || form->Combo1->currentIndex() == a3) return false;
    form->Combo1->setCurrentIndex(a3);
    qxtest::clickOn(form->Command1[1]);
    return true;
  });
}

// DXFﾌｧｲﾙ作成: output form changed, 確定 (the file written).
bool dxfFile(Session& s) {
  FRM_DXFFILE* dxf = s.openDxf();
  if (!dxf) return false;
  (dxf->Option1[1]->isChecked() ? dxf->Option1[2] : dxf->Option1[1])->click();
  const QString path = s.temp.path() + QStringLiteral("/plan.dxf");
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  qxtest::clickOn(dxf->Command1[1]);
  SetFileDialogHandler(previous);
  qxtest::clickOn(dxf->Command1[2]);
  return QFile::exists(path) && s.boxes.texts() == QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")};
}

// The DXF dialog's button `opens` pressed, then the button `leaves` of the
// dialog it shows.
template <typename Form>
std::function<void(Session&, FRM_DXFFILE*)> leaveSubDialog(int opens, int leaves) {
  return [opens, leaves](Session&, FRM_DXFFILE* dxf) {
    qxtest::clickOn(dxf->Command2[std::size_t(opens)]);
    if (Form* form = Session::shown<Form>()) qxtest::clickOn(form->Command1[std::size_t(leaves)]);
  };
}

}  // namespace

class TestUndoSteps : public QObject {
  Q_OBJECT

 private slots:
  // After a rename (a step of its own) and the dialog's change: one 戻
  // brings back the data set saved between them, 進 the one saved after the
  // change, and a second 戻 and 進 do the same again.
  void everyStoredChangeIsOneStep() {
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<bool(Session&)> before;  // steps of their own ahead of the rename
      std::function<bool(Session&)> change;
    };
    const Case cases[] = {
        {"ﾋﾟｯﾁ計算 確定", "leveling_road.qxa", {}, pitch},
        {"ﾌﾞﾛｯｸ選択 出力 確定", "bridge_blocks.qxa", {}, outputMark},
        {"均しｺﾝ計算結果 印刷", "leveling_road.qxa", levelingPrint, levelingPrintItems},
        {"測点拡張設定 確定", "leveling_road.qxa", {}, stationDisplay},
        {"寸度表詳細設定 確定", "bridge_blocks.qxa", {}, tableDetail},
        {"用紙ｻｲｽﾞ設定 確定", "bridge_blocks.qxa", {}, paper},
        {"DXFﾌｧｲﾙ作成 確定", "leveling_road.qxa", {}, dxfFile},
    };
    for (const Case& c : cases) {
      Session s(QString::fromLatin1(c.dataFile));
      if (c.before) QVERIFY2(c.before(s), c.name);
      QVERIFY2(s.rename(QStringLiteral("SL"), QStringLiteral("SX")), c.name);
      const QByteArray before = s.saved();
      QVERIFY2(before.contains("LINI SX "), c.name);
      s.boxes.clear();
      QVERIFY2(c.change(s), qPrintable(QString::fromUtf8(c.name) + QLatin1Char(' ') + s.boxes.texts().join('|')));
      s.boxes.clear();
      const QByteArray after = s.saved();
      QVERIFY2(after != before, c.name);
      for (int round = 0; round < 2; ++round) {
        QVERIFY2(s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled(), c.name);
        s.undo();
        QVERIFY2(s.saved() == before, c.name);
        QVERIFY2(s.window->menuItem(QStringLiteral("mnuredo"))->isEnabled(), c.name);
        s.redo();
        QVERIFY2(s.saved() == after, c.name);
      }
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    }
  }

  // DXFﾌｧｲﾙ作成, its 寸度表詳細設定 and ブロック選択 left with 取消 and
  // 閉じる: the data set saved just before is the one there still, with
  // nothing to save and no step to undo; and what the plan view holds of it
  // is as it was too, so that the snapshots of later changes store nothing
  // of the cancelled dialogs.
  void cancelledDialogsLeaveTheDataSet() {
    struct Case {
      const char* name;
      std::function<void(Session&, FRM_DXFFILE*)> leave;
      std::function<bool(Session&)> before = {};  // ahead of DXFﾌｧｲﾙ作成
      std::function<void(Session&)> after = {};   // after its 取消
    };
    const Case cases[] = {
        {"DXF 取消", [](Session&, FRM_DXFFILE*) {}},
        {"ブロック選択 閉じる", leaveSubDialog<frmBlockSelect>(2, 7)},
        {"寸度表詳細設定 取消",
         [](Session& s, FRM_DXFFILE* dxf) {
           if (frm_tabledetail* form = s.openTableDetail(dxf)) qxtest::clickOn(form->Command1[2]);
         }},
        {"用紙ｻｲｽﾞ設定 取消", leaveSubDialog<frm_generaldetail>(0, 2)},
        // The block selection of the tree's 出力ﾌﾞﾛｯｸ, taken over by the DXF
        // dialog's 寸度表詳細設定: after the DXF dialog's 取消, the table
        // detail of a block picked there (if it is still there), then 取消.
        {"ﾂﾘｰのﾌﾞﾛｯｸ選択 › 寸度表詳細設定 取消", [](Session&, FRM_DXFFILE* dxf) { qxtest::clickOn(dxf->Command2[2]); },
         [](Session& s) { return s.fromTree(QStringLiteral("PRNT")) != nullptr; },
         [](Session& s) {
           if (frm_tabledetail* form = s.tableDetailOf(Session::pick(Session::shown<frmBlockSelect>(), 1)))
             qxtest::clickOn(form->Command1[2]);
         }},
    };
    for (const Case& c : cases) {
      Session s(QStringLiteral("bridge_blocks.qxa"));
      const QString path = s.temp.path() + QStringLiteral("/kept.QXA");
      const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
      s.window->mnuNewSave_Click();
      SetFileDialogHandler(previous);
      QVERIFY2(QFile::exists(path), c.name);
      const QByteArray before = s.saved();
      const int snapshots = s.snapshots();
      if (c.before) QVERIFY2(c.before(s), c.name);
      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY2(dxf, c.name);
      c.leave(s, dxf);
      qxtest::clickOn(dxf->Command1[2]);
      Session::settle();
      if (c.after) c.after(s);
      Session::settle();
      QVERIFY2(s.saved() == before, c.name);
      QVERIFY2(before.contains("%ATOTTBLIF    1    0"), c.name);
      QVERIFY2(qx().GETSTATUS() == 0, c.name);
      QVERIFY2(s.snapshots() == snapshots, c.name);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      // The snapshot the next change takes stores the plan view's part.
      s.window->Put_UndoRedo();
      QVERIFY2(s.saved() == before, c.name);
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUndoSteps, 1280, 900)
#include "test_undo_steps.moc"
