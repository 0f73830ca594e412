// The block selection and the block name dialog against the real library,
// used as a person would: the list of a new data set, blocks added, copied,
// renamed, moved and deleted, their titles, output marks and locks, and the
// dialog opened for the chosen block.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "all_forms.h"
#include "bridgeitems/frm_hunc.h"
#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_block_select.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/limits.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

// The main window with every form registered; a new data set, or a data
// file of the test data folder opened through 開く.
struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile = QString(), const std::function<void(qxgui::LimitRecord&)>& adjust = {})
      : DefinitionSession(RegisterAllForms, dataFile.isEmpty() ? QStringLiteral("bridge_blocks.qxa") : dataFile,
                          withLimits(adjust)) {
    if (dataFile.isEmpty()) window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    // The output range's wizard comes with its own issue: a stand-in records
    // the blocks it is opened for.
    window->registerBlockDialog(QStringLiteral("frmUtidasi"),
                                [this](QWidget*, const QString& block) { openedForOutputRange << block; });
    boxes.clear();
  }
  QStringList openedForOutputRange;
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
  }
  // A block item of the main window's menus.
  frmBlockSelect* open(const char* item) {
    return qobject_cast<frmBlockSelect*>(openFromMenu(QString::fromLatin1(item), QStringLiteral("frmBlockSelect")));
  }
  frmBlockSelect* current() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<frmBlockSelect*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
};

// The blocks as the library lists them: names and records, slot 0 the basic block.
struct Blocks {
  int32_t count = -1;
  QStringList names;
  std::vector<BlockRecord> records;
  QString title(int i) const { return fromAnsi(QByteArray(records[static_cast<size_t>(i)].title, 32)).trimmed(); }
};
Blocks readBlocks() {
  Blocks blocks;
  const int32_t size = guiState().limits.maxbg + 1;
  QByteArray names(255, ' ');
  blocks.records.assign(static_cast<size_t>(size), BlockRecord{});
  if (qx().GETALLBRIG(&blocks.count, names.data(), blocks.records.data()) != 0) return blocks;
  for (int i = 0; i <= blocks.count; ++i) blocks.names << QString::fromLatin1(names.mid(i * 5, 5));
  return blocks;
}

// What a block name dialog showed when it opened.
struct NameDialogSeen {
  QString proposed;
  bool kindEnabled = false;
  bool linesByLines = false;
  QStringList tips;
};

// Answers the next block name dialog: the title typed (null: left as
// proposed), the kind chosen, then "確定"; "取消" when it stays open or
// cancel is asked.
void answerName(NameDialogSeen* seen, const QString& title, bool linesByLines = false, bool cancel = false) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<frmBlockName*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (seen) {
      seen->proposed = dialog->txtBlockName->text();
      seen->kindEnabled = dialog->optLineCros->isEnabled();
      seen->linesByLines = dialog->optLineXros->isChecked();
      seen->tips = {dialog->optLineCros->toolTip(), dialog->optLineXros->toolTip()};
    }
    if (!title.isNull()) qxtest::typeInto(dialog->txtBlockName, title);
    if (linesByLines) dialog->optLineXros->click();
    if (!cancel) dialog->cmdOK->click();
    if (dialog->isVisible()) dialog->cmdCancel->click();
  });
}

void select(frmBlockSelect* form, int row) {
  QTableWidget* view = form->vaSpread1->view();
  const QRect cell = view->visualRect(view->model()->index(row - 1, 2));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickMark(frmBlockSelect* form, int row) {
  QTableWidget* view = form->vaSpread1->view();
  const QRect cell = view->visualRect(view->model()->index(row - 1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void addBlock(frmBlockSelect* form, const QString& title, bool linesByLines = false) {
  answerName(nullptr, title, linesByLines);
  form->Command1[0]->click();
}

bool enabled(frmBlockSelect* form, int index) { return form->Command1[static_cast<size_t>(index)]->isEnabled(); }

}  // namespace

class TestBlockSelect : public QObject {
  Q_OBJECT

 private slots:
  // A new data set: the basic block alone, the output marks shown for the
  // output range, and only the commands that can act on it.
  void newDataSetShowsTheBasicBlock() {
    Session s;
    frmBlockSelect* form = s.open("mnuUtidasi");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("ブロック選択"));
    SpreadGrid* grid = form->vaSpread1;
    QCOMPARE(grid->maxRows(), 1);
    QCOMPARE(grid->text(3, 1).trimmed(), QStringLiteral("基本ブロック"));
    QCOMPARE(grid->columnHeader(2), QStringLiteral("横断線種類"));
    QCOMPARE(grid->text(2, 1), QStringLiteral("クロス"));
    QVERIFY(!grid->colHidden(1));
    QVERIFY(grid->checked(1, 1));
    QVERIFY(enabled(form, 0) && enabled(form, 1) && enabled(form, 3) && enabled(form, 7));
    for (int index : {2, 4, 5, 6}) QVERIFY(!enabled(form, index));
    // Another opener's form name: the status column follows it, the marks go.
    frmBlockSelect::ShowFor(s.window.get(), QStringLiteral("frmHunc"));
    QCOMPARE(grid->columnHeader(2), QStringLiteral("ハンチ"));
    QVERIFY(grid->colHidden(1));
    QCOMPARE(grid->text(2, 1), QString());
  }

  // In the bridge-length program the bridge-length menu's two items open the
  // block selection for the bridge-length input and for its result sheet.
  void bridgeLengthMenu() {
    qputenv("QUIMBLEX_PROGRAM_MODE", "2");
    const auto alignmentProgram = qScopeGuard([] { qunsetenv("QUIMBLEX_PROGRAM_MODE"); });
    const struct {
      const char* item;
      const char* header;
    } cases[] = {{"mnuPELUX_Input", "橋長計算"}, {"mnuPelux_Result", "橋長計算結果"}};
    for (const auto& c : cases) {
      Session s;
      QVERIFY(s.window->menuItem(QString::fromLatin1(c.item))->isEnabled());
      frmBlockSelect* form = s.open(c.item);
      QVERIFY2(form, c.item);
      QCOMPARE(form->vaSpread1->columnHeader(2), QString::fromUtf8(c.header));
      QCOMPARE(form->vaSpread1->text(3, 1).trimmed(), QStringLiteral("基本ブロック"));
    }
  }

  // New blocks take the first free number from count + 1 on.
  void newBlocksAreNumbered() {
    Session s;
    frmBlockSelect* form = s.open("mnuUtidasi");
    for (int i = 1; i <= 4; ++i) addBlock(form, QStringLiteral("B%1").arg(i));
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    1", "    2", "    3", "    4"}));
    QCOMPARE(form->vaSpread1->maxRows(), 5);
    QCOMPARE(form->currentIndex(), 4);
    select(form, 4);  // block 3
    s.boxes.answers.push_back(MsgAnswer::Ok);
    form->Command1[2]->click();
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("ブロック \"B3\" を削除します。ブロックに含まれるデータも同時に削除します。")});
    addBlock(form, QStringLiteral("B5"));
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    1", "    2", "    4", "    5"}));
    // Blocks 1 and 3 (count 2): 3 is taken, the new block is 4.
    auto remove = [&](int row) {
      select(form, row);
      s.boxes.answers.push_back(MsgAnswer::Ok);
      form->Command1[2]->click();
    };
    remove(3);
    remove(4);
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    1", "    4"}));
    addBlock(form, QStringLiteral("C"));
    remove(3);
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    1", "    3"}));
    addBlock(form, QStringLiteral("D"));
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    1", "    3", "    4"}));
    // Every change is one undo step.
    QVERIFY(s.snapshots() >= 10);
  }

  void noRoomForABlock() {
    Session s(QString(), [](qxgui::LimitRecord& limits) { limits.maxbg = 0; });
    frmBlockSelect* form = s.open("mnuUtidasi");
    answerName(nullptr, QStringLiteral("X"));
    form->Command1[0]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("新規ブロックをこれ以上追加することはできません。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("ブロック選択"));
    QCOMPARE(readBlocks().count, 0);
  }

  // The title is cut to 32 bytes on a character boundary; a blank one is refused.
  void titlesOfNewBlocks() {
    Session s;
    frmBlockSelect* form = s.open("mnuUtidasi");
    const QString ascii(40, QLatin1Char('a'));
    const QString wide(17, QChar(0x3042));  // あ
    NameDialogSeen seen;
    answerName(&seen, ascii);
    form->Command1[0]->click();
    QVERIFY(seen.kindEnabled);
    QCOMPARE(seen.tips.at(1), QStringLiteral("ラインとラインで座標表を作成します。ハンチ、均しコン、DXF出力、断面表示はできません。"));
    answerName(nullptr, wide);
    form->Command1[0]->click();
    const Blocks blocks = readBlocks();
    QCOMPARE(blocks.title(1), QString(32, QLatin1Char('a')));
    QCOMPARE(blocks.title(2), QString(16, QChar(0x3042)));
    QCOMPARE(blocks.records[1].flag & 1024, 1024);
    // Blanks only: refused, the dialog stays until cancelled.
    answerName(nullptr, QStringLiteral("   "));
    form->Command1[0]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ブロック名を入力して下さい。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("出力範囲選択ブロック"));
    QCOMPARE(readBlocks().count, 2);
  }

  // A copy proposes the quoted title, comes back as a line x cross block and
  // holds the source's data; a delete asks with the title; the basic block stays.
  void copyAndDelete() {
    Session s;
    frmBlockSelect* form = s.open("mnuUtidasi");
    addBlock(form, QStringLiteral("A"), true);
    QCOMPARE(readBlocks().records[1].flag & 2048, 2048);
    select(form, 2);
    NameDialogSeen seen;
    answerName(&seen, QString());
    form->Command1[3]->click();
    QCOMPARE(seen.proposed, QStringLiteral("\"A\" のｺﾋﾟｰ"));
    QVERIFY(!seen.kindEnabled);
    Blocks blocks = readBlocks();
    QCOMPARE(blocks.names, (QStringList{"(@Z@)", "    1", "    2"}));
    QCOMPARE(blocks.title(2), QStringLiteral("\"A\" のｺﾋﾟｰ"));
    QCOMPARE(form->currentIndex(), 2);
    QVERIFY(enabled(form, 4) && enabled(form, 5) && !enabled(form, 6));
    // Deleting the copy asks with its title; OK deletes it.
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    form->Command1[2]->click();
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("ブロック \"\"A\" のｺﾋﾟｰ\" を削除します。ブロックに含まれるデータも同時に削除します。")});
    QCOMPARE(s.boxes.shown.front().buttons, MsgButtons::OkCancel);
    QCOMPARE(readBlocks().count, 2);
    s.boxes.clear();
    select(form, 1);
    QVERIFY(!enabled(form, 2));
    // Behind the disabled command the basic block is refused all the same.
    form->Command1_Click(2);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ブロック \"基本ブロック\" は削除することができません。")});
  }

  // The name dialog by its mode: what it shows of the block's kind and the
  // flag word it gives back.
  void nameDialogModes() {
    const struct {
      int16_t mode;
      int32_t flagIn;
      bool chooseLinesByLines;
      bool kindEnabled, linesByLinesShown;
      int32_t flagOut;
    } cases[] = {
        {3, 0, false, true, false, 1024},       // new, options left alone
        {3, 0, true, true, true, 2048},         // new, lines and lines chosen
        {2, 2048, false, false, true, 0},       // copy of a line x line block
        {1, 2048, false, false, true, 2048},    // rename keeps the word
        {1, 2048 | 1024, false, false, false, 3072},
    };
    for (const auto& c : cases) {
      frmBlockName dialog;
      dialog.CmdMode = c.mode;
      dialog.memo = QStringLiteral("  T  ");
      dialog.Flag = c.flagIn;
      dialog.Flag2 = 5;
      NameDialogSeen seen;
      answerName(&seen, c.mode == 3 ? QStringLiteral("NEW") : QString(), c.chooseLinesByLines && c.kindEnabled);
      dialog.ShowModal();
      QCOMPARE(seen.kindEnabled, c.kindEnabled);
      QCOMPARE(seen.proposed, c.mode == 3 ? QString() : QStringLiteral("T"));
      if (c.mode != 3) QCOMPARE(seen.linesByLines, c.linesByLinesShown);
      QCOMPARE(dialog.RetValue, int16_t{-1});
      QCOMPARE(dialog.Flag, c.flagOut);
      QCOMPARE(dialog.Flag2, 5);
      QCOMPARE(dialog.memo, c.mode == 3 ? QStringLiteral("NEW") : QStringLiteral("T"));
    }
    // Cancel (Esc) gives nothing back.
    frmBlockName dialog;
    dialog.CmdMode = 1;
    dialog.memo = QStringLiteral("KEEP");
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    dialog.ShowModal();
    QCOMPARE(dialog.RetValue, int16_t{0});
  }

  // The copy takes the source block's data.
  void copyTakesTheData() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    double slab = 0.25;
    qx().USEBRIG("    1");
    QCOMPARE(qx().PUTHANC(&slab), 0);
    frmBlockSelect* form = s.open("mnuShoban");
    select(form, 2);
    answerName(nullptr, QString());
    form->Command1[3]->click();
    const Blocks blocks = readBlocks();
    QCOMPARE(blocks.count, 4);
    QCOMPARE(blocks.names.at(4), QStringLiteral("    4"));
    QCOMPARE(blocks.records[4].flag & 1, 1);
    QCOMPARE(form->vaSpread1->text(2, 5), QStringLiteral("定義済"));
    QCOMPARE(form->vaSpread1->text(2, 3), QString());
    qx().USEBRIG("    4");
    double copied = 0;
    QCOMPARE(qx().GETHANC(&copied), 0);
    QCOMPARE(copied, 0.25);
  }

  // Renaming keeps the number and both words; moving keeps the basic block first.
  void renameAndMove() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    frmBlockSelect* form = s.open("mnuUtidasi");
    select(form, 4);  // the line x line block
    NameDialogSeen seen;
    answerName(&seen, QStringLiteral("RENAMED"));
    form->Command1[4]->click();
    QVERIFY(seen.linesByLines);
    QVERIFY(!seen.kindEnabled);
    Blocks blocks = readBlocks();
    QCOMPARE(blocks.names.at(3), QStringLiteral("    3"));
    QCOMPARE(blocks.title(3), QStringLiteral("RENAMED"));
    QCOMPARE(blocks.records[3].flag & 2048, 2048);
    form->Command1[5]->click();
    blocks = readBlocks();
    QCOMPARE(blocks.names, (QStringList{"(@Z@)", "    1", "    3", "    2"}));
    QCOMPARE(form->currentIndex(), 2);
    form->Command1[5]->click();
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    3", "    1", "    2"}));
    QVERIFY(!enabled(form, 5));
    form->Command1[6]->click();
    form->Command1[6]->click();
    QCOMPARE(readBlocks().names, (QStringList{"(@Z@)", "    1", "    2", "    3"}));
    QVERIFY(!enabled(form, 6));
    // The moved block keeps its output range.
    qx().USEBRIG("    3");
    QByteArray names(1600, ' '), titles(10240, ' ');
    std::vector<int32_t> switches(static_cast<size_t>(guiState().limits.maxln));
    int32_t count = 0;
    QCOMPARE(qx().GETXPRT(names.data(), titles.data(), switches.data(), &count), 0);
    QCOMPARE(count, 3);
  }

  // The marks: a click turns "閉じる" into "確定", which sets bit 0 of the
  // block whose box was cleared, as one undo step; "閉じる" alone leaves
  // the data set as it was, with nothing to save.
  void outputMarks() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    const int before = s.snapshots();
    frmBlockSelect* form = s.open("mnuUtidasi");
    QCOMPARE(form->Command1[7]->text(), QStringLiteral("閉じる"));
    clickMark(form, 2);
    QVERIFY(!form->vaSpread1->checked(1, 2));
    QCOMPARE(form->Command1[7]->text(), QStringLiteral("確定"));
    QCOMPARE(form->currentIndex(), 1);
    form->Command1[7]->click();
    QVERIFY(!s.current());
    Blocks blocks = readBlocks();
    QCOMPARE(blocks.records[1].flag2, 1);
    for (int i : {0, 2, 3}) QCOMPARE(blocks.records[static_cast<size_t>(i)].flag2, 0);
    QCOMPARE(s.snapshots(), before + 1);
    // "閉じる" without a click: nothing stored, nothing to save.
    int32_t unchanged = 0;
    qx().PUTSTATUS(&unchanged);
    form = s.open("mnuUtidasi");
    QCOMPARE(form->vaSpread1->checked(1, 2), false);
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(!s.current());
    QCOMPARE(qx().GETSTATUS(), 0);
    QCOMPARE(readBlocks().records[1].flag2, 1);
    QCOMPARE(s.snapshots(), before + 1);
    // A mark clicked twice is no change.
    form = s.open("mnuUtidasi");
    clickMark(form, 2);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickMark(form, 2);
    QVERIFY(!form->vaSpread1->checked(1, 2));
    QCOMPARE(form->Command1[7]->text(), QStringLiteral("確定"));
    form->Command1[7]->click();
    QCOMPARE(qx().GETSTATUS(), 0);
    QCOMPARE(s.snapshots(), before + 1);
  }

  // A line x line block is grey and opens nothing for a haunch; the output
  // range opens it; a double click opens the chosen block's dialog and closes.
  void lockedRowsAndOpening() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    frmBlockSelect* form = s.open("mnuShoban");
    SpreadGrid* grid = form->vaSpread1;
    QCOMPARE(grid->foreColor(3, 4), form->palette().color(QPalette::Disabled, QPalette::Text));
    select(form, 4);
    form->Command1[1]->click();
    QVERIFY(s.current());
    QVERIFY(!IsFormLoaded(QStringLiteral("frmHunc")));
    select(form, 3);
    QTableWidget* view = grid->view();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 2)).center());
    QVERIFY(!s.current());
    auto* hunc = qobject_cast<frmHunc*>(OpenPerBlockDialog(QStringLiteral("frmHunc")));
    QVERIFY(hunc);
    QCOMPARE(hunc->BrigName(), QStringLiteral("    2"));
    QCOMPARE(s.window->BrigNumber, int16_t{2});
    hunc->close();
    // For the output range the same block opens like any other.
    form = s.open("mnuUtidasi");
    QCOMPARE(form->vaSpread1->foreColor(3, 4), form->palette().color(QPalette::Active, QPalette::Text));
    QCOMPARE(form->vaSpread1->text(2, 4), QStringLiteral("横断ライン"));
    select(form, 4);
    qxtest::clickOn(form->Command1[1]);
    QCOMPARE(s.openedForOutputRange, QStringList{"    3"});
    QVERIFY(!s.current());
  }

  // After the last block is deleted the choice stays within the list: "ブロック
  // 選択" opens the block shown as chosen, never a name past the list.
  void deleteOfTheLastBlock() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    frmBlockSelect* form = s.open("mnuShoban");
    select(form, 4);
    s.boxes.answers.push_back(MsgAnswer::Ok);
    form->Command1[2]->click();
    QCOMPARE(readBlocks().count, 2);
    QVERIFY(form->currentIndex() <= form->blockCount());
    const int chosen = form->currentIndex();
    const QString name = form->blockName(chosen);
    s.boxes.clear();
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    auto* hunc = qobject_cast<frmHunc*>(OpenPerBlockDialog(QStringLiteral("frmHunc")));
    QVERIFY(hunc);
    QCOMPARE(hunc->BrigName(), name);
    hunc->close();
  }

  // The section view refuses a block with box-girder folds; the selection stays.
  void sectionViewRefusesFolds() {
    Session s(QStringLiteral("box_girder_blocks.qxa"));
    frmBlockSelect* form = frmBlockSelect::ShowFor(s.window.get(), QStringLiteral("frmSecView"));
    select(form, 2);
    form->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("折れクロスを含む断面は描画出来ません。")});
    QCOMPARE(s.boxes.shown.front().icon, MsgIcon::Exclamation);
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("QUIMBLEX 4.20"));
    QVERIFY(s.current());
    // A form name with no dialog opens nothing and closes the selection.
    s.boxes.clear();
    form->setFormname(QStringLiteral("frmNothing"));
    QCOMPARE(form->vaSpread1->columnHeader(2), QStringLiteral("定義の有無"));
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    QVERIFY(!s.current());
  }
};

QX_TEST_MAIN_ON_SCREEN(TestBlockSelect, 1280, 900)
#include "test_block_select.moc"
