// The windows that the block selection opens for a block, and the names of
// blocks, lines and crosses, through the real library as a person uses them.
// A window opened for another block than the one the data set has chosen,
// left without a change, is a look: the save is the one before byte for byte,
// the block chosen before is chosen still, and 戻 stays grey; a change made
// there is one step, which 戻 and 進 take back and bring again byte for byte.
// A name confirmed as it is shown stores nothing and says nothing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "all_forms.h"
#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_block_select.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_tabledetail.h"
#include "exchange/export_dialogs.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "leveling/frm_narasicon.h"
#include "mainwindow/mdi_form1.h"
#include "results/frm_new_text_edit.h"
#include "section/frm_section_view_setting.h"
#include "viewtools/frm_line_rename.h"
#include "wizard/frm_model_wizard.h"

using namespace qxgui;

namespace {

// A data set whose basic block places the table (`@LTB0`, saved as
// `%ATOTLAYTB`) and whose second block has an output range of its own.
const char* const kTablePlace = "table_place_of_the_basic_block.qxa";
const QByteArray kBasicTablePlace = "12.5           -35.";

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& file) : DefinitionSession(RegisterAllForms, file) {}
  ~Session() { leaveAll(); }
  // Every window but the main window and its plan view closed, as a person
  // closes them.
  void leaveAll() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible()) widget->close();
    settle();
  }
  // The save the program writes now, through 上書き保存.
  QByteArray save() {
    const QByteArray bytes = saveFile();
    boxes.clear();
    return bytes;
  }
  frmBlockSelect* blockSelection(const char* menu) {
    return qobject_cast<frmBlockSelect*>(openFromMenu(QString::fromLatin1(menu), QStringLiteral("frmBlockSelect")));
  }
  // The block of row `row` chosen in the block selection of the menu item,
  // with ブロック選択.
  void chooseBlock(const char* menu, int row) { chooseIn(blockSelection(menu), row); }
  // The block of row `row` chosen in the block selection shown, with ブロック選択.
  static void chooseIn(frmBlockSelect* select, int row) {
    if (!select) return;
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row - 1, 2)).center());
    qxtest::clickOn(select->Command1[1]);
    settle();
  }
  // DXFﾌｧｲﾙ作成's 寸度表詳細設定 of the block of row `row`, through the
  // block selection it shows.
  static void tableDetailOf(int row) {
    auto* job = shown<FRM_DXFFILE>();
    if (!job) return;
    qxtest::clickOn(job->Command2[2]);
    settle();
    chooseIn(shown<frmBlockSelect>(), row);
  }
  frmNewTextEdit* result() const { return qobject_cast<frmNewTextEdit*>(window->mfrmResult()); }
};

// The line of the save that begins with `key`.
QByteArray LineOf(const QByteArray& file, const QByteArray& key) {
  for (const QByteArray& line : file.split('\n'))
    if (line.startsWith(key)) return line.trimmed();
  return {};
}

// A data set whose basic block places the table and whose first block
// holds the haunch and the leveling concrete, written into the session's
// folder: its path.
QString LevelingInTheFirstBlock(Session& s) {
  QByteArrayList lines = qxtest::fileBytes(qxtest::testData(QStringLiteral("block_items_of_every_kind.qxa"))).split('\n');
  QByteArrayList moved, kept;
  for (const QByteArray& line : lines) (line.startsWith("HANC") || line.startsWith("AVRC") ? moved : kept) << line;
  QByteArrayList out;
  bool placed = false;
  for (const QByteArray& line : kept) {
    out << line;
    if (!placed && line.startsWith("LPRT")) {
      out << "@LTB0     " + kBasicTablePlace + "\r";
      placed = true;
    }
    if (line.startsWith("CPRT") && out.join('\n').contains("BRIG     1") && !out.join('\n').contains("BRIG     2") &&
        !moved.isEmpty()) {
      out << moved;
      moved.clear();
    }
  }
  const QString path = s.temp.path() + QStringLiteral("/leveling_in_the_first_block.qxa");
  qxtest::writeFile(path, out.join('\n'));
  return path;
}

// The rows of a table of cases named by texts: the case's index, with the
// automatic redraw on and off.
void RowsWithRedraw(const QStringList& names) {
  QTest::addColumn<int>("which");
  QTest::addColumn<bool>("redraw");
  for (int which = 0; which < int(names.size()); ++which)
    for (const bool redraw : {true, false})
      QTest::newRow(qPrintable(names[which] + (redraw ? QStringLiteral(" (自動更新)") : QString())))
          << which << redraw;
}

// A save without its END card.
QByteArray WithoutEnd(const QByteArray& file) {
  QByteArray kept = file;
  kept.replace("\r\nEND\r\n", "\r\n");
  return kept;
}

// The section view's 設定 with `change` done in it, then 確定.
void SectionSettings(Session& s, const std::function<void(frmSectionViewSetting&)>& change) {
  frmNewTextEdit* result = s.result();
  if (!result || !result->isVisible()) return;
  // The dialog is modal: answered from inside its own loop.
  QTimer::singleShot(0, [&change] {
    auto* dialog = qobject_cast<frmSectionViewSetting*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (change) change(*dialog);
    if (dialog->isVisible()) dialog->cmdOK()->click();
    if (dialog->isVisible()) dialog->reject();
  });
  result->cmdCustomSetting()->click();
  Session::settle();
}

// An export dialog of the block confirmed, the file named `name` in the
// session's folder.
template <class Dialog>
void ExportConfirmed(Session& s, const char* name) {
  const QString path = s.temp.path() + QLatin1Char('/') + QLatin1String(name);
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  if (auto* dialog = Session::shown<Dialog>()) {
    if constexpr (std::is_same_v<Dialog, frmWriteFileLine>) {
      qxtest::clickOn(dialog->CmdOkCancel[0]);
    } else {
      qxtest::clickOn(dialog->Command3[1]);
    }
  }
  SetFileDialogHandler(previous);
  Session::settle();
}

}  // namespace

class TestBlockChoice : public QObject {
  Q_OBJECT

 private slots:
  // Each window that chooses a block, opened for the second block of a data
  // set whose table place is the basic block's and left without a change
  // (exports write their file): the save is the one before, the basic block
  // is chosen still, and no step is taken; the automatic redraw on and off.
  void aLookLeavesTheBlockChosen_data() {
    qxtest::CaseRowsWithRedraw(cases());
  }
  void aLookLeavesTheBlockChosen() {
    QFETCH(int, which);
    QFETCH(bool, redraw);
    const Case& c = cases()[size_t(which)];
    Session s(QString::fromLatin1(kTablePlace));
    s.setRedraw(redraw);
    const QByteArray before = s.save();
    QVERIFY(LineOf(before, "%ATOTLAYTB").endsWith(kBasicTablePlace));
    QVERIFY(!s.undoOn());
    const int steps = s.snapshots();
    s.boxes.clear();
    if (c.open) {
      c.open(s);
    } else {
      s.chooseBlock(c.menu, 2);
    }
    if (c.then) c.then(s);
    s.leaveAll();
    QVERIFY2(s.boxes.texts() == c.boxes, qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(ChosenBlock(), QByteArray("(@Z@)"));
    const QByteArray after = s.save();
    QVERIFY2(after == before, qPrintable(qxtest::firstDifference(before, after)));
    QCOMPARE(s.snapshots(), steps);
    QVERIFY2(!s.undoOn(), "戻 turned on");
  }

  // Each window that chooses a block, opened for the second block from
  // every place that opens it, beside an open DXFﾌｧｲﾙ作成: while the window
  // is open, after what is done in it and after it has closed, with the job
  // open still, the save is the one before byte for byte, the basic block
  // is chosen, no step is taken and 戻 is as it was; the job's own changes
  // (寸度表詳細設定 › ﾗｲﾝ名横 › 確定) wait for its drawing and are no part
  // of the save. The automatic redraw on and off.
  void aLookBesideTheDxfJobLeavesTheBlockChosen_data() {
    QStringList names;
    for (const BesideCase& c : besideTheJob()) names << c.name;
    RowsWithRedraw(names);
  }
  void aLookBesideTheDxfJobLeavesTheBlockChosen() {
    QFETCH(int, which);
    QFETCH(bool, redraw);
    const BesideCase& c = besideTheJob()[size_t(which)];
    Session s(QString::fromLatin1(kTablePlace));
    s.setRedraw(redraw);
    const QByteArray before = s.save();
    QVERIFY(LineOf(before, "%ATOTLAYTB").endsWith(kBasicTablePlace));
    auto* job = qobject_cast<FRM_DXFFILE*>(
        s.openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
    QVERIFY(job);
    const bool undo = s.undoOn();
    const int steps = s.snapshots();
    // What differs from the data set as it was: empty when nothing does.
    const auto differs = [&](const QString& when) {
      QStringList found;
      if (ChosenBlock() != "(@Z@)") found << QStringLiteral("block ") + QString::fromLatin1(ChosenBlock());
      const QByteArray after = s.save();
      if (after != before) found << qxtest::firstDifference(before, after);
      if (s.snapshots() != steps) found << QStringLiteral("a step");
      if (s.undoOn() != undo) found << QStringLiteral("戻 turned");
      if (s.window->DataSetChanged()) found << QStringLiteral("新規作成 asks");
      return found.isEmpty() ? QString() : when + QLatin1Char(' ') + found.join(QLatin1Char('|'));
    };
    QString found = differs(QStringLiteral("DXFﾌｧｲﾙ作成"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
    s.boxes.clear();
    c.open(s);
    QVERIFY2(Session::shown<FRM_DXFFILE>() == job, "the job closed");
    found = differs(QStringLiteral("open"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
    if (c.then) c.then(s);
    QVERIFY2(s.boxes.texts() == c.boxes, qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    if (c.step) {
      // The job's file written takes the job's settings into the data set
      // as one step, the basic block's table place kept; the job's 取消
      // keeps it, 戻 and 進 take it back and give it again.
      QCOMPARE(ChosenBlock(), QByteArray("(@Z@)"));
      const QByteArray after = s.save();
      QCOMPARE(LineOf(after, "%ATOTLAYTB"), LineOf(before, "%ATOTLAYTB"));
      QVERIFY(after != before);
      QCOMPARE(s.snapshots(), steps + 1);
      qxtest::clickOn(job->Command1[2]);
      Session::settle();
      QVERIFY2(s.save() == after, qPrintable(qxtest::firstDifference(after, s.save())));
      const QString undone = qxtest::UndoRedoDifference(s, before, after);
      QVERIFY2(undone.isEmpty(), qPrintable(undone));
      QCOMPARE(ChosenBlock(), QByteArray("(@Z@)"));
      return;
    }
    found = differs(QStringLiteral("done"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != s.window.get() && widget != job && widget->isVisible()) widget->close();
    Session::settle();
    QVERIFY2(Session::shown<FRM_DXFFILE>() == job, "the job closed");
    found = differs(QStringLiteral("closed"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
    qxtest::clickOn(job->Command1[2]);
    Session::settle();
    found = differs(QStringLiteral("the job's 取消"));
    QVERIFY2(found.isEmpty(), qPrintable(found));
  }

  // A change made in the section view of the second block (a given scale)
  // is one step of that block: the save keeps the basic block's table
  // place, 戻 gives the save before back and 進 the save after, byte for
  // byte; the automatic redraw on and off.
  void aChangeInTheSectionViewOfABlockIsOneStep() {
    for (const bool redraw : {true, false}) {
      Session s(QString::fromLatin1(kTablePlace));
      s.setRedraw(redraw);
      const QByteArray before = s.save();
      s.chooseBlock("mnu_secview", 2);
      SectionSettings(s, [](frmSectionViewSetting& dialog) {
        dialog.optScale(1)->click();
        dialog.txtScale()->setText(QStringLiteral("250"));
      });
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(ChosenBlock(), QByteArray("(@Z@)"));
      QVERIFY(s.undoOn());
      s.leaveAll();
      const QByteArray after = s.save();
      QCOMPARE(LineOf(after, "%ATOTLAYTB"), LineOf(before, "%ATOTLAYTB"));
      // The card stands in the second block.
      const qsizetype block = after.indexOf("BRIG     1"), card = after.indexOf("@CSV ");
      QVERIFY2(block >= 0 && card > block, after.constData());
      const QString undone = qxtest::UndoRedoDifference(s, before, after);
      QVERIFY2(undone.isEmpty(), qPrintable(undone));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    }
  }

  // 均しｺﾝｸﾘｰﾄ厚の計算 › 計算開始 of the first block, whose results and list
  // the block is chosen and calculated for, leaves the basic block chosen:
  // the save keeps the basic block's table place, and 戻 and 進 give the
  // saves before and after back byte for byte; the automatic redraw on and
  // off. (計算開始 stores the block's print items, which writes the leveling
  // item anew in front of the haunch: that step is its own.)
  void theLevelingResultsOfABlockLeaveItChosen() {
    for (const bool redraw : {true, false}) {
      Session s(QString::fromLatin1(kTablePlace));
      s.openFile(LevelingInTheFirstBlock(s));
      s.setRedraw(redraw);
      const QByteArray before = s.save();
      QVERIFY(LineOf(before, "%ATOTLAYTB").endsWith(kBasicTablePlace));
      s.chooseBlock("mnu_avrcon", 2);
      s.boxes.clear();
      auto* form = Session::shown<frmnarasicon>();
      QVERIFY(form);
      qxtest::clickOn(form->Command2[3]);
      Session::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(ChosenBlock(), QByteArray("(@Z@)"));
      s.leaveAll();
      const QByteArray after = s.save();
      QCOMPARE(LineOf(after, "%ATOTLAYTB"), LineOf(before, "%ATOTLAYTB"));
      if (after == before) continue;
      const QString undone = qxtest::UndoRedoDifference(s, before, after);
      QVERIFY2(undone.isEmpty(), qPrintable(undone));
    }
  }

  // ブロック名変更 › 確定 without typing stores nothing and takes no step;
  // a new title changes the title's columns of the block's card alone (its
  // word's "    0" stays), one step that 戻 and 進 take back and bring
  // again; on a card whose title has blanks in front, too, and the
  // automatic redraw on and off.
  void aBlockTitleChangesOnlyWhenTyped() {
    struct File {
      const char* name;
      QByteArray card;     // block 1's card as stored
      QByteArray renamed;  // the same card with the title RENAMED
    };
    const File files[] = {
        {"bridge_blocks.qxa", "BRIG     1    0BLOCK ONE", "BRIG     1    0RENAMED"},
        {kTablePlace, "BRIG     1    0SECOND BLOCK", "BRIG     1    0RENAMED"},
        {"leading_blanks", "BRIG     1    0   INDENTED TITLE", "BRIG     1    0RENAMED"},
    };
    for (const bool redraw : {true, false}) {
      for (const File& f : files) {
        const QString shown = QString::fromLatin1(f.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        const bool ownFile = QLatin1String(f.name) == QLatin1String("leading_blanks");
        Session s(QString::fromLatin1(ownFile ? kTablePlace : f.name));
        if (ownFile) {
          // The second block's title with blanks in front.
          QByteArray bytes = qxtest::fileBytes(qxtest::testData(QString::fromLatin1(kTablePlace)));
          bytes.replace("BRIG     1    0SECOND BLOCK", f.card);
          const QString path = s.temp.path() + QStringLiteral("/leading_blanks.qxa");
          QVERIFY(qxtest::writeFile(path, bytes));
          s.openFile(path);
          s.boxes.clear();
        }
        s.setRedraw(redraw);
        const QByteArray before = s.save();
        QVERIFY2(before.contains(f.card + "\r\n"), qPrintable(shown));
        const int steps = s.snapshots();
        frmBlockSelect* select = s.blockSelection("mnuUtidasi");
        QVERIFY2(select, qPrintable(shown));
        QTableWidget* view = select->vaSpread1->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
        QString proposed;
        const auto answer = [&proposed](const QString& typed) {
          QTimer::singleShot(0, [&proposed, typed] {
            auto* dialog = qobject_cast<frmBlockName*>(QApplication::activeModalWidget());
            if (!dialog) return;
            proposed = dialog->txtBlockName->text();
            if (!typed.isNull()) qxtest::typeInto(dialog->txtBlockName, typed);
            qxtest::clickOn(dialog->cmdOK);
          });
        };
        answer(QString());
        qxtest::clickOn(select->Command1[4]);
        Session::settle();
        QCOMPARE(proposed, QString::fromLatin1(f.card.mid(15)).trimmed());
        QVERIFY2(s.boxes.shown.empty(), qPrintable(shown + s.boxes.texts().join('|')));
        QCOMPARE(s.snapshots(), steps);
        QVERIFY2(!s.undoOn(), qPrintable(shown));
        QByteArray after = s.save();
        QVERIFY2(after == before, qPrintable(shown + QLatin1Char(' ') + qxtest::firstDifference(before, after)));

        answer(QStringLiteral("RENAMED"));
        qxtest::clickOn(select->Command1[4]);
        Session::settle();
        QCOMPARE(select->vaSpread1->text(3, 2).trimmed(), QStringLiteral("RENAMED"));
        QVERIFY2(s.undoOn(), qPrintable(shown));
        qxtest::clickOn(select->Command1[7]);
        Session::settle();
        after = s.save();
        // A change ends the data set at the end of its file, not at an END
        // card of its own: the one difference beside the card.
        QByteArray expected = before;
        expected.replace(f.card + "\r\n", f.renamed + "\r\n");
        QVERIFY2(WithoutEnd(after) == WithoutEnd(expected),
                 qPrintable(shown + QLatin1Char(' ') + qxtest::firstDifference(WithoutEnd(expected), WithoutEnd(after))));
        const QString undone = qxtest::UndoRedoDifference(s, before, after);
        QVERIFY2(undone.isEmpty(), qPrintable(shown + QLatin1Char(' ') + undone));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(shown + s.boxes.texts().join('|')));
      }
    }
  }

  // 名前の変更 › 確定 with the name a line or cross has: no box about its own
  // name, nothing stored, no step, and the dialog closes; from the data
  // tree and from the menu, the automatic redraw on and off.
  void aNameConfirmedAsItIsStoresNothing() {
    struct Case {
      const char* name;
      std::function<bool(Session&)> open;  // the rename dialog shown for CL
      const char* typed;                   // into the new name, or null
    };
    const Case cases[] = {
        {"tree", [](Session& s) { return s.treeCommand(QStringLiteral("CL"), "TreeRClick_rename"); }, nullptr},
        {"tree, blanks around", [](Session& s) { return s.treeCommand(QStringLiteral("CL"), "TreeRClick_rename"); }, " CL "},
        {"menu", [](Session& s) { return s.openFromMenu(QStringLiteral("mnu_linerename"), QStringLiteral("frmLineRename")); },
         nullptr},
        {"menu, a cross", [](Session& s) {
           auto* dialog = qobject_cast<frmLineRename*>(
               s.openFromMenu(QStringLiteral("mnu_linerename"), QStringLiteral("frmLineRename")));
           if (!dialog) return false;
           dialog->Combo1->setEditText(QStringLiteral("C2"));
           dialog->Text1->setText(QStringLiteral("C2"));
           return true;
         },
         nullptr},
    };
    for (const bool redraw : {true, false}) {
      for (const Case& c : cases) {
        const QString shown = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(QString::fromLatin1(kTablePlace));
        s.setRedraw(redraw);
        const QByteArray before = s.save();
        const int steps = s.snapshots();
        QVERIFY2(c.open(s), qPrintable(shown));
        Session::settle();
        frmLineRename* dialog = frmLineRename::loaded();
        QVERIFY2(dialog && dialog->isVisible(), qPrintable(shown));
        if (c.typed) qxtest::typeInto(dialog->Text1, QString::fromLatin1(c.typed));
        qxtest::clickOn(dialog->Command1[0]);
        Session::settle();
        QVERIFY2(s.boxes.shown.empty(), qPrintable(shown + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(!frmLineRename::loaded() || !frmLineRename::loaded()->isVisible(), qPrintable(shown));
        QCOMPARE(s.snapshots(), steps);
        QVERIFY2(!s.undoOn(), qPrintable(shown));
        const QByteArray after = s.save();
        QVERIFY2(after == before, qPrintable(shown + QLatin1Char(' ') + qxtest::firstDifference(before, after)));
      }
    }
  }

 private:
  struct Case {
    const char* name;
    const char* menu;                  // the block selection's menu item
    std::function<void(Session&)> then;  // done in the window it opened
    QStringList boxes;                 // the boxes it shows
    std::function<void(Session&)> open = {};  // where no menu item opens the block selection
  };
  struct BesideCase {
    QString name;
    std::function<void(Session&)> open;  // the window shown for the second block
    std::function<void(Session&)> then;  // done in it
    QStringList boxes;                   // the boxes it shows
    bool step = false;                   // the job's file written: one step
  };
  // The job's 寸度表詳細設定 of the second block through the block selection.
  static void TableDetailOfTheSecondBlock(Session&) { Session::tableDetailOf(2); }
  static void InTheTableDetail(const std::function<void(frm_tabledetail&)>& act) {
    if (auto* table = Session::shown<frm_tabledetail>()) act(*table);
    Session::settle();
  }
  // Every window of cases() that the block selection of a menu item opens,
  // the per-block dialogs also from the block's leaf in the data tree, and
  // the DXF job's own table detail.
  static const std::vector<BesideCase>& besideTheJob() {
    static const std::vector<BesideCase> all = [] {
      std::vector<BesideCase> list;
      for (const Case& c : cases()) {
        if (c.open) continue;
        const char* menu = c.menu;
        list.push_back({QString::fromUtf8(c.name), [menu](Session& s) { s.chooseBlock(menu, 2); }, c.then, c.boxes});
      }
      for (const char* leaf : {"出力範囲選択", "骨組み認識", "箱桁折れｸﾛｽ設定", "座標変換", "床版厚･床版変化", "ハンチ高",
                               "均しｺﾝｸﾘｰﾄ厚の計算"}) {
        const QString name = QString::fromUtf8(leaf);
        // The second block's leaf of the name: the basic block's comes first.
        list.push_back({QStringLiteral("ﾂﾘｰ › ") + name,
                        [name](Session& s) { s.treeCommand(name, "TreeRClick_open", 1); }, {}, {}});
      }
      const QString table = QStringLiteral("寸度表詳細設定");
      list.push_back({table + QStringLiteral(" › 取消"), TableDetailOfTheSecondBlock,
                      [](Session&) { InTheTableDetail([](frm_tabledetail& t) { qxtest::clickOn(t.Command1[2]); }); },
                      {}});
      list.push_back({table + QStringLiteral(" › 確定"), TableDetailOfTheSecondBlock,
                      [](Session&) { InTheTableDetail([](frm_tabledetail& t) { qxtest::clickOn(t.Command1[1]); }); },
                      {}});
      // The basic block's own table, for comparison.
      list.push_back({table + QStringLiteral(" (基本ﾌﾞﾛｯｸ) › ﾗｲﾝ名横 › 確定"),
                      [](Session&) { Session::tableDetailOf(1); },
                      [](Session&) {
                        InTheTableDetail([](frm_tabledetail& t) {
                          qxtest::clickOn(t.Option1[2]);
                          qxtest::clickOn(t.Command1[1]);
                        });
                      },
                      {}});
      list.push_back({table + QStringLiteral(" › ﾗｲﾝ名横 › 確定"), TableDetailOfTheSecondBlock,
                      [](Session&) {
                        InTheTableDetail([](frm_tabledetail& t) {
                          qxtest::clickOn(t.Option1[2]);
                          qxtest::clickOn(t.Command1[1]);
                        });
                      },
                      {}});
      // The table stored, its box on the sheet double-clicked: the table
      // detail of the block again, left with 取消.
      list.push_back({table + QStringLiteral(" › 確定, 表の枠 ﾀﾞﾌﾞﾙｸﾘｯｸ › 取消"),
                      [](Session& s) {
                        TableDetailOfTheSecondBlock(s);
                        InTheTableDetail([](frm_tabledetail& t) {
                          qxtest::clickOn(t.Option1[2]);
                          qxtest::clickOn(t.Command1[1]);
                        });
                        auto* job = Session::shown<FRM_DXFFILE>();
                        if (!job || job->Picture3.size() < 2) return;
                        if (job->Picture3[1]->isVisible())
                          QTest::mouseDClick(job->Picture3[1], Qt::LeftButton);
                        else
                          job->Picture3_DblClick(1);
                        Session::settle();
                      },
                      [](Session&) { InTheTableDetail([](frm_tabledetail& t) { qxtest::clickOn(t.Command1[2]); }); },
                      {}});
      list.push_back({table + QStringLiteral(" › 寸度表TXTﾌｧｲﾙ出力"), TableDetailOfTheSecondBlock,
                      [](Session& s) {
                        const QString path = s.temp.path() + QStringLiteral("/table.txt");
                        const FileDialogHandler previous =
                            SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
                        InTheTableDetail([](frm_tabledetail& t) { qxtest::clickOn(t.Command1[4]); });
                        SetFileDialogHandler(previous);
                      },
                      {QStringLiteral("寸度表TXTﾌｧｲﾙを作成しました。")}, true});
      // The job's own drawing written: its settings are one step, and the
      // save after it keeps the basic block's table place.
      list.push_back({QStringLiteral("DXFﾌｧｲﾙ作成 › 確定"), [](Session&) {},
                      [](Session& s) {
                        const QString path = s.temp.path() + QStringLiteral("/drawing.dxf");
                        const FileDialogHandler previous =
                            SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
                        if (auto* job = Session::shown<FRM_DXFFILE>()) qxtest::clickOn(job->Command1[1]);
                        Session::settle();
                        SetFileDialogHandler(previous);
                      },
                      {QStringLiteral("DXFﾌｧｲﾙを作成しました。")}, true});
      return list;
    }();
    return all;
  }
  static const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"断面表示", "mnu_secview", {}, {}},
        {"断面表示 › 設定 › 確定", "mnu_secview", [](Session& s) { SectionSettings(s, {}); }, {}},
        {"断面表示 › 設定 › 取消", "mnu_secview",
         [](Session& s) { SectionSettings(s, [](frmSectionViewSetting& dialog) { dialog.reject(); }); }, {}},
        {"出力範囲選択", "mnuUtidasi", {}, {}},
        {"出力範囲選択 › 断面表示", "mnuUtidasi",
         [](Session&) {
           if (auto* wizard = Session::shown<frmModelWizard>()) qxtest::clickOn(wizard->cmdSecView);
           Session::settle();
         },
         {}},
        {"骨組み認識", "mnuSkeleton", {}, {}},
        {"箱桁ｸﾛｽ折れ設定", "mnuOreCross", {}, {}},
        {"座標変換", "mnuChan", {}, {}},
        {"床版厚･床版変化", "mnuShoban", {}, {}},
        {"ﾊﾝﾁ高", "mnuHanc2", {}, {}},
        {"均しｺﾝｸﾘｰﾄ厚の計算", "mnu_avrcon", {}, {}},
        // DXFﾌｧｲﾙ作成 › 寸度表詳細設定 of the block, left with 取消 and the
        // DXF dialog's 取消.
        {"DXFﾌｧｲﾙ作成 › 寸度表詳細設定", nullptr,
         [](Session&) {
           if (auto* table = Session::shown<frm_tabledetail>()) qxtest::clickOn(table->Command1[2]);
           if (auto* dxf = Session::shown<FRM_DXFFILE>()) qxtest::clickOn(dxf->Command1[2]);
           Session::settle();
         },
         {},
         [](Session& s) {
           auto* dxf = qobject_cast<FRM_DXFFILE*>(
               s.openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
           if (dxf) Session::tableDetailOf(2);
         }},
        {"BRAMOS/BRIDGE用ﾌｧｲﾙ作成 › 確定", "mnuBRAMOS",
         [](Session& s) { ExportConfirmed<frmbramos>(s, "bramos.txt"); }, {QStringLiteral("ファイルを作成しました。")}},
        // The data set has no walkway lines: the file is refused.
        {"KALDOR用ﾌｧｲﾙ作成 › 確定", "mnuKaldor", [](Session& s) { ExportConfirmed<frmKaldor>(s, "kaldor.txt"); },
         {QStringLiteral("左右の歩車道境界と道路中心線の認識データを確認して下さい。")}},
        {"ｸﾞﾘｯﾄﾞ計算ﾃﾞｰﾀ出力 › 確定", "mnuWriteFileLine",
         [](Session& s) { ExportConfirmed<frmWriteFileLine>(s, "grid.txt"); },
         {QStringLiteral("ファイルを作成しました。")}},
    };
    return all;
  }
};

QX_TEST_MAIN_ON_SCREEN(TestBlockChoice, 1280, 900)
#include "test_block_choice.moc"
