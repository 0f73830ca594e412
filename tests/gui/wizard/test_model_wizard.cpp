// The output range and skeleton wizard against the real library, used as a
// person would: lines and crosses chosen and ordered on the panels, the
// skeleton recognised, the frame built, and what "確定" stores. The data set,
// in mathematical axes: CL, G1, G2 straight from x 0 to 200 at y 0, 3, -3;
// the crosses C1 to C5 normal to CL at x 50, 100, 150, 175, 190; block
// "    1" without lists, "    2" lines by lines (CL, G1 by X1, X2) and
// "    3" with five support crosses stored as end, inner, inner, end, inner.
// The bridge-length block runs in the bridge-length program on a road of
// its own (bridge_length_wizard.qxa, described where it is made).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/record_conversion.h"
#include "gui_test_support.h"
#include "foundation/clipping.h"
#include "foundation/drawing_surface.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "picture_log.h"
#include "planinput/frm_control.h"
#include "results/frm_new_text_edit.h"
#include "results/result_requests.h"
#include "viewtools/frm_line_rename.h"
#include "wizard/assign_dialogs.h"
#include "wizard/frm_model_wizard.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& file = QStringLiteral("wizard_road.qxa")) : DefinitionSession(RegisterAllForms, file) {
    boxes.clear();
  }
  ~Session() {
    if (frmModelWizard* form = wizard()) form->close();
    settle();
  }
  frmModelWizard* open(const char* form, const char* block) {
    window->BlockDialog(QString::fromLatin1(form))(window.get(), QString::fromLatin1(block));
    return wizard();
  }
  static frmModelWizard* wizard() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<frmModelWizard*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
};

// A click on row `row` of the list, as the user picks an item.
void clickItem(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

QStringList items(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text().trimmed();
  return names;
}

// The names chosen in a list, one after the other, then "追加 >>".
void add(frmModelWizard* form, const QStringList& names) {
  for (const QString& name : names) {
    form->lstLine->clearSelection();
    for (int i = 0; i < form->lstLine->count(); ++i)
      if (form->lstLine->item(i)->text().trimmed() == name) form->lstLine->item(i)->setSelected(true);
    form->cmdAddRemove[0]->click();
  }
}

// What the library holds for a block.
struct Stored {
  QStringList lines, crosses, lineTitles;
  std::vector<int32_t> groups;
  std::vector<GuiSkeletonEntry> skeletonLines, skeletonCrosses;
  QString lineWidthBase, crossLineWidthBase;
  QStringList crossLines;
};
Stored stored(const char* block) {
  Stored s;
  TextArg name(QString::fromLatin1(block), 5);
  qx().USEBRIG(name.data());
  QByteArray names(kCrossNameBufferBytes, ' '), titles(kMostCrosses * 32, ' ');
  std::vector<int32_t> groups(kMostLines + 1, 0);
  int32_t count = 0;
  if (qx().GETLPRT(names.data(), titles.data(), groups.data(), &count) == 0)
    for (int i = 0; i < count; ++i) {
      s.lines << QString::fromLatin1(names.mid(i * 5, 5)).trimmed();
      s.lineTitles << fromAnsi(titles.mid(i * 32, 32));
      s.groups.push_back(groups[static_cast<size_t>(i)]);
    }
  count = 0;
  if (qx().GETCPRT(names.data(), titles.data(), &count) == 0)
    for (int i = 0; i < count; ++i) s.crosses << QString::fromLatin1(names.mid(i * 5, 5)).trimmed();
  count = 0;
  if (qx().GETXPRT(names.data(), titles.data(), groups.data(), &count) == 0)
    for (int i = 0; i < count; ++i) s.crossLines << QString::fromLatin1(names.mid(i * 5, 5)).trimmed();
  const auto& limits = guiState().limits;
  s.skeletonLines.assign(static_cast<size_t>(limits.maxln) + 1, GuiSkeletonEntry{});
  s.skeletonCrosses.assign(static_cast<size_t>(limits.maxcr) + 1, GuiSkeletonEntry{});
  int32_t lineCount = 0, crossCount = 0;
  Call_GETSKLTLTP(s.skeletonLines, lineCount);
  Call_GETSKLTCTP(s.skeletonCrosses, crossCount);
  s.skeletonLines.resize(static_cast<size_t>(lineCount) + 1);
  s.skeletonCrosses.resize(static_cast<size_t>(crossCount) + 1);
  s.skeletonLines.erase(s.skeletonLines.begin());
  s.skeletonCrosses.erase(s.skeletonCrosses.begin());
  Call_GETLPRTW(s.lineWidthBase);
  Call_GETXPRTW(s.crossLineWidthBase);
  return s;
}

QString describe(const std::vector<GuiSkeletonEntry>& entries) {
  QStringList parts;
  for (const auto& e : entries)
    parts << QStringLiteral("%1 %2 %3-%4").arg(e.name.trimmed()).arg(e.kind).arg(e.startName.trimmed(), e.endName.trimmed());
  return parts.join(QStringLiteral(", "));
}

const QString kCannotBuild =
    QStringLiteral("骨組みを生成できませんでした。ラインクロスの設定と、出力範囲のラインクロスの順番を確認してください。");

// Panels 1 and 2 filled as given, then on to the skeleton panels (Yes).
frmModelWizard* toSkeleton(Session& s, const QStringList& lines, const QStringList& crosses) {
  frmModelWizard* form = s.open("frmUtidasi", "    1");
  add(form, lines);
  form->cmdPanelChange[1]->click();
  add(form, crosses);
  s.boxes.answers.push_back(MsgAnswer::Yes);
  form->cmdPanelChange[1]->click();
  return form;
}

// The skeleton of the example: G1, G2 girders, C1 to C3 cross
// beams, C1 and C3 supports; the wizard left on panel 8.
frmModelWizard* exampleSkeleton(Session& s, const QStringList& crosses = {"C1", "C2", "C3"}) {
  frmModelWizard* form = toSkeleton(s, {"G1", "G2"}, crosses);
  form->cmdAllView[0]->click();
  form->cmdAddRemove[0]->click();
  for (int panel = 4; panel <= 7; ++panel) form->cmdPanelChange[1]->click();
  add(form, crosses);
  form->cmdPanelChange[1]->click();
  add(form, {"C1", "C3"});
  return form;
}

std::vector<qxtest::DrawnItem> drawn(const frmModelWizard* form) {
  return qxtest::PictureItems(form->picModel->Picture());
}

void setPrintOption(int32_t value) {
  int32_t options[13] = {}, system = 0;
  TextArg title(55), program(64);
  QCOMPARE(qx().GETCONT(options, &system, title.data(), program.data()), 0);
  options[2] = value;
  QCOMPARE(qx().PUTCONT(options, &system, title.data(), program.data()), 0);
}

// Runs act on the modal dialog of type Dialog once it is shown.
template <class Dialog>
void whenShown(const std::function<void(Dialog*)>& act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
        act(dialog);
        return;
      }
  });
}

int32_t option11() {
  int32_t options[13] = {}, system = 0;
  TextArg title(55), program(64);
  qx().GETCONT(options, &system, title.data(), program.data());
  return options[10];
}

void setOption11(int32_t value) {
  int32_t options[13] = {}, system = 0;
  TextArg title(55), program(64);
  qx().GETCONT(options, &system, title.data(), program.data());
  options[10] = value;
  qx().PUTCONT(options, &system, title.data(), program.data());
}

// The bridge-length program for the life of a session: the library reads
// the mode when it starts.
struct BridgeLengthProgram {
  BridgeLengthProgram() { qputenv("QUIMBLEX_PROGRAM_MODE", "2"); }
  ~BridgeLengthProgram() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }
};

// A list of names as the output-range calls take it.
bool putNames(bool lines, const QStringList& names) {
  QByteArray packed, titles(kMostLines * 32, ' ');
  for (const QString& name : names) packed += name.toLatin1().leftJustified(5, ' ');
  packed.append(QByteArray(kLineNameBufferBytes - packed.size(), ' '));
  std::vector<int32_t> groups(kMostLines + 1, 0);
  int32_t count = static_cast<int32_t>(names.size());
  return (lines ? qx().PUTLPRT(packed.constData(), titles.constData(), groups.data(), &count)
                : qx().PUTCPRT(packed.constData(), titles.constData(), &count)) == 0;
}

// The road of bridge_length_wizard.qxa in the bridge-length program, its
// block "    1" made a bridge-length block the way the program makes one:
// the bridge-length input stored through the library (CL square to the
// river, the created abutment lines named PA1 and PA2), then the through
// lines A1, A2, A1, A3 and the cross lines X1, X2, X1, X3, each list with
// its survey line first. A1, A2, X1 and X2 have stations; A3 and X3 none.
struct BridgeLengthSession {
  BridgeLengthProgram program;
  Session session{QStringLiteral("bridge_length_wizard.qxa")};
  bool made = false;
  BridgeLengthSession() {
    TextArg block(QStringLiteral("    1"), 5);
    ::PeluxRecord record{};
    qx().CLEARPELUXDATA(&record);
    const char* const names[23] = {"B1",  "B2",  "PB1", "PA1", "K1", "F1", "F2", "K2", "PA2", "PB2", "F1L", "F1R",
                                   "F2L", "F2R", "G1",  "G",   "G2", "L1", "CL", "L2", "R1",  "RCL", "R2"};
    for (int k = 0; k < 23; ++k)
      std::memcpy(record.lineNames[k], QByteArray(names[k]).leftJustified(5, ' ').constData(), 5);
    record.abutDirMode = 5;
    record.seatWidthA1 = record.seatWidthA2 = 1.5;
    record.girderDirMode = 2;
    made = qx().USEBRIG(block.data()) == 0 && qx().PUTPELUXTP(&record) == 0 &&
           putNames(true, {"A1", "A2", "A1", "A3"}) && putNames(false, {"X1", "X2", "X1", "X3"});
    session.boxes.clear();
  }
};

const QString kThroughSurvey = QStringLiteral("スルーラインの測線を１本だけ選択してください。");
const QString kCrossSurvey = QStringLiteral("クロスラインの測線を１本だけ選択してください。");

// The items of the list of the given names selected, the others not.
void select(QListWidget* list, const QStringList& names) {
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(names.contains(list->item(i)->text().trimmed()));
}

}  // namespace

class TestModelWizard : public QObject {
  Q_OBJECT

 private slots:
  void outputRangePanelsAndTheirOrder() {
    Session s;
    frmModelWizard* form = s.open("frmUtidasi", "    1");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("出力範囲選択と骨組み認識　　[WIZARD BLOCK]"));
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力ライン選択"));
    QCOMPARE(form->lblLine->text(), QStringLiteral("設定されたライン"));
    QVERIFY(!form->cmdPanelChange[0]->isEnabled());
    QVERIFY(form->chkOutput->isChecked() && form->chkOutput->isVisible());
    QCOMPARE(items(form->lstLine), (QStringList{"CL", "G1", "G2", "X1", "X2"}));
    QCOMPARE(form->cboWidthBase->currentText(), QStringLiteral("自動"));
    add(form, {"G2", "G1"});
    QCOMPARE(items(form->lstMainGirder), (QStringList{"G2", "G1"}));
    form->cmdMove[3]->click();
    QCOMPARE(items(form->lstMainGirder), (QStringList{"G1", "G2"}));
    QCOMPARE(items(form->lstLine), (QStringList{"CL", "X1", "X2"}));

    form->cmdPanelChange[1]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力クロス選択"));
    QCOMPARE(form->cmdPanelChange[0]->text(), QStringLiteral("戻る"));
    QCOMPARE(form->cmdPanelChange[1]->text(), QStringLiteral("骨組認識へ"));
    QVERIFY(!form->chkOutput->isVisible() && !form->cboWidthBase->isVisible());
    add(form, {"C3", "C1", "C2"});
    form->cmdMove[3]->click();
    QCOMPARE(items(form->lstMainGirder), (QStringList{"C1", "C2", "C3"}));

    // The question before the skeleton: No keeps panel 2 as it is.
    form->lstMainGirder->item(1)->setSelected(true);
    s.boxes.answers.push_back(MsgAnswer::No);
    form->cmdPanelChange[1]->click();
    QCOMPARE(s.boxes.shown.size(), size_t{1});
    QVERIFY(s.boxes.shown[0].text.startsWith(QStringLiteral("骨組み認識データは、LOBRANTE(格子計算)との連携、KALDOR用")));
    QVERIFY(s.boxes.shown[0].text.endsWith(QStringLiteral("必要に応じて入力してください。組み認識データの設定に進みますか？")));
    QCOMPARE(s.boxes.shown[0].defaultButton, 2);
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力クロス選択"));
    QVERIFY(form->lstMainGirder->item(1)->isSelected());
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->cmdPanelChange[1]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("主桁ライン選択"));
    QCOMPARE(form->cmdPanelChange[0]->text(), QStringLiteral("出力範囲選択へ"));
    QCOMPARE(form->cmdPanelChange[1]->text(), QStringLiteral("次へ"));
    QCOMPARE(items(form->lstLine), (QStringList{"G1", "G2"}));
    QCOMPARE(form->CurrentPanel(), 2);

    // Back on panel 1 the lists come from the working state.
    form->cmdPanelChange[0]->click();
    form->cmdPanelChange[0]->click();
    QCOMPARE(items(form->lstMainGirder), (QStringList{"G1", "G2"}));
    // "ｷｬﾝｾﾙ" stores nothing.
    form->cmdCancel->click();
    Session::settle();
    QVERIFY(!Session::wizard());
    QVERIFY(stored("    1").lines.isEmpty());
  }

  void listEditing() {
    Session s;
    frmModelWizard* form = s.open("frmUtidasi", "    1");
    QListWidget* right = form->lstMainGirder;
    form->cmdAllView[0]->click();
    form->cmdAddRemove[0]->click();
    QCOMPARE(items(right), (QStringList{"CL", "G1", "G2", "X1", "X2"}));
    QVERIFY(items(form->lstLine).isEmpty());
    // The last item moved is the current one.
    QCOMPARE(right->currentRow(), 4);
    // Up with the first two selected exchanges them; down keeps the last last.
    right->clearSelection();
    right->item(0)->setSelected(true);
    right->item(1)->setSelected(true);
    form->cmdMove[0]->click();
    QCOMPARE(items(right), (QStringList{"G1", "CL", "G2", "X1", "X2"}));
    right->clearSelection();
    right->item(4)->setSelected(true);
    right->item(2)->setSelected(true);
    form->cmdMove[1]->click();
    QCOMPARE(items(right), (QStringList{"G1", "CL", "X1", "G2", "X2"}));
    form->cmdMove[2]->click();
    QCOMPARE(items(right), (QStringList{"X2", "G2", "X1", "CL", "G1"}));
    // Remove two, then insert one before the current item.
    right->clearSelection();
    right->item(0)->setSelected(true);
    right->item(2)->setSelected(true);
    form->cmdAddRemove[2]->click();
    QCOMPARE(items(form->lstLine), (QStringList{"X2", "X1"}));
    QCOMPARE(form->lstLine->currentRow(), 1);
    // CL and X1 clicked as the user picks them.
    clickItem(right, 1);
    clickItem(form->lstLine, 1);
    QCOMPARE(right->currentRow(), 1);
    form->cmdAddRemove[1]->click();
    QCOMPARE(items(right), (QStringList{"G2", "X1", "CL", "G1"}));
    QCOMPARE(right->currentRow(), 2);
    // Drops by tag: right onto left removes, a list onto itself does nothing.
    right->clearSelection();
    right->item(0)->setSelected(true);
    form->DropList(right, right);
    QCOMPARE(right->count(), 4);
    form->DropList(right, form->lstLine);
    QCOMPARE(items(form->lstLine), (QStringList{"X2", "G2"}));
    // A line removed and added back before leaving keeps its entry; taking
    // back twice changes nothing.
    form->TakeBackPanelLists(1);
    const auto once = form->LineEntries.size();
    form->TakeBackPanelLists(1);
    QCOMPARE(form->LineEntries.size(), once);
  }

  // The window keeps its size on every panel and in both views, and the
  // button bar stays where it stood.
  void oneWindowSizeOnEveryPanel() {
    Session s;
    frmModelWizard* form = s.open("frmUtidasi", "    1");
    QVERIFY(form);
    const auto settled = [form] {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      return form->size();
    };
    const QSize size = settled();
    const QRect bar = form->Picture2()->geometry();
    const auto same = [&](const char* where) {
      QVERIFY2(settled() == size, where);
      if (form->Picture2()->isVisibleTo(form)) QVERIFY2(form->Picture2()->geometry() == bar, where);
    };
    add(form, {"G1", "G2"});
    form->cmdPanelChange[1]->click();
    same("panel 2");
    add(form, {"C1", "C2", "C3"});
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->cmdPanelChange[1]->click();
    same("panel 3");
    form->cmdAllView[0]->click();
    form->cmdAddRemove[0]->click();
    for (int panel = 4; panel <= 9; ++panel) {
      form->cmdPanelChange[1]->click();
      same("panels 4 to 9");
    }
    form->cmdDrawGrid[4]->click();
    QVERIFY(form->Picture1(2)->isVisibleTo(form));
    same("recognition list");
    form->cmdDrawControl[5]->click();
    same("back from the recognition list");
    form->cmdDrawGrid[1]->click();
    same("check view");
    form->cmdDrawControl[3]->click();
    same("back from the check view");
    for (int panel = 8; panel >= 1; --panel) form->cmdPanelChange[0]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力ライン選択"));
    same("panel 1 again");
  }

  void skeletonStoredOnFinish() {
    Session s;
    frmModelWizard* form = toSkeleton(s, {"G1", "G2"}, {"C1", "C2", "C3"});
    form->cmdAllView[0]->click();
    form->cmdAddRemove[0]->click();
    for (int panel = 4; panel <= 7; ++panel) form->cmdPanelChange[1]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("横桁クロス選択"));
    add(form, {"C1", "C2", "C3"});
    form->cmdPanelChange[1]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("支点クロス選択"));
    add(form, {"C1", "C3"});
    form->TakeBackPanelLists(8);

    // The frame: nodes 1, 2 on C1, 3, 4 on C2, 5, 6 on C3; members 1-4 along
    // the girders, 5-7 across; supports at 1, 2, 5, 6.
    QCOMPARE(form->GenerateFrame(false), 0);
    const SkeletonFrame& frame = form->Frame();
    QCOMPARE(frame.nodeSlotCount, 6);
    for (int j = 0; j < 3; ++j)
      for (int l = 0; l < 2; ++l) QCOMPARE(frame.slot(l, j).node, j * 2 + l + 1);
    QCOMPARE(frame.nodes[2].x, 100.0f);
    QCOMPARE(frame.nodes[2].y, 3.0f);
    QStringList members;
    for (const auto& m : frame.members) members << QStringLiteral("%1:%2-%3").arg(m.id).arg(m.iNode).arg(m.jNode);
    QCOMPARE(members, (QStringList{"1:1-3", "2:3-5", "3:2-4", "4:4-6", "5:1-2", "6:3-4", "7:5-6"}));
    QCOMPARE(frame.supports, (std::vector<int32_t>{1, 2, 5, 6}));

    const int before = s.snapshots();
    form->cmdFinish->click();
    Session::settle();
    QVERIFY(s.boxes.texts().filter(kCannotBuild).isEmpty());
    QVERIFY(!Session::wizard());
    QCOMPARE(s.snapshots(), before + 1);
    const Stored block = stored("    1");
    QCOMPARE(block.lines, (QStringList{"G1", "G2"}));
    QCOMPARE(block.crosses, (QStringList{"C1", "C2", "C3"}));
    QCOMPARE(describe(block.skeletonLines), QStringLiteral("G1 1 C1-C3, G2 1 C1-C3"));
    QCOMPARE(describe(block.skeletonCrosses), QStringLiteral("C1 3 G1-G2, C2 4 G1-G2, C3 3 G1-G2"));
  }

  void supportsRenumberedOnStore() {
    Session s;
    frmModelWizard* form = s.open("frmSkeleton", "    3");
    QVERIFY(form);
    QCOMPARE(form->lblHead->text(), QStringLiteral("主桁ライン選択"));
    std::vector<int32_t> kinds;
    for (const auto& entry : form->CrossEntries) kinds.push_back(entry.kind);
    QCOMPARE(kinds, (std::vector<int32_t>{3, 5, 5, 3, 5}));
    // A change of the range makes the store (the width-base line chosen on
    // the first panel); the wizard left unchanged would store nothing.
    form->cmdPanelChange[0]->click();
    form->cmdPanelChange[0]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力ライン選択"));
    QVERIFY(form->cboWidthBase->count() > 1);
    form->cboWidthBase->setCurrentIndex(1);
    form->cmdFinish->click();
    Session::settle();
    QVERIFY(!Session::wizard());
    QCOMPARE(describe(stored("    3").skeletonCrosses),
             QStringLiteral("C1 3 G1-G2, C2 5 G1-G2, C3 5 G1-G2, C4 5 G1-G2, C5 3 G1-G2"));
  }

  void refusedSkeletons() {
    {
      // Crosses out of order: the girder members turn back.
      Session s;
      frmModelWizard* form = toSkeleton(s, {"G1", "G2"}, {"C1", "C3", "C2"});
      form->cmdAllView[0]->click();
      form->cmdAddRemove[0]->click();
      for (int panel = 4; panel <= 7; ++panel) form->cmdPanelChange[1]->click();
      add(form, {"C1", "C3", "C2"});
      s.boxes.clear();
      form->cmdFinish->click();
      QCOMPARE(s.boxes.texts(), QStringList{kCannotBuild});
      QVERIFY(Session::wizard());
      const Stored block = stored("    1");
      QVERIFY(block.lines.isEmpty() && block.skeletonLines.empty());
      form->GenerateFrame(false);
      QCOMPARE(form->Frame().memberError, (std::vector<bool>{true, true, true, true, false, false, false}));
    }
    {
      // One girder: the question, No stores nothing.
      Session s;
      frmModelWizard* form = toSkeleton(s, {"G1", "G2"}, {"C1", "C2", "C3"});
      add(form, {"G1"});
      for (int panel = 4; panel <= 7; ++panel) form->cmdPanelChange[1]->click();
      add(form, {"C1", "C2", "C3"});
      s.boxes.clear();
      s.boxes.answers.push_back(MsgAnswer::No);
      form->cmdFinish->click();
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("格子計算を行うには、主桁数、横桁数が、各々最低２本以上必要です。\r\n"
                                                           "このままデータを確定しますか？")});
      QCOMPARE(s.boxes.shown[0].defaultButton, 2);
      QVERIFY(Session::wizard());
      QVERIFY(stored("    1").lines.isEmpty());
    }
  }

  void linesByLinesBlock() {
    Session s;
    frmModelWizard* form = s.open("frmUtidasi", "    2");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("出力範囲選択　　[LINES BY LINES]"));
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力縦断ライン選択"));
    QVERIFY(!form->cmdMove[3]->isVisible());
    QCOMPARE(items(form->lstMainGirder), (QStringList{"CL", "G1"}));
    QCOMPARE(items(form->lstLine), (QStringList{"G2"}));
    // No "自動": a blank width base shows the first stationed line.
    QCOMPARE(form->cboWidthBase->count(), 2);
    QCOMPARE(form->cboWidthBase->currentText(), QStringLiteral("CL"));
    form->cmdPanelChange[1]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力横断ライン選択"));
    QVERIFY(!form->cmdPanelChange[1]->isEnabled());
    QCOMPARE(items(form->lstMainGirder), (QStringList{"X1", "X2"}));
    form->cboWidthBase->setCurrentIndex(1);
    form->cmdPanelChange[1]->click();
    QCOMPARE(form->lblHead->text(), QStringLiteral("出力横断ライン選択"));
    form->cmdPanelChange[0]->click();
    add(form, {"G2"});
    form->cmdFinish->click();
    Session::settle();
    QVERIFY(!Session::wizard());
    const Stored block = stored("    2");
    QCOMPARE(block.lines, (QStringList{"CL", "G1", "G2"}));
    QCOMPARE(block.crossLines, (QStringList{"X1", "X2"}));
    QCOMPARE(block.lineWidthBase.trimmed(), QStringLiteral("CL"));
    QCOMPARE(block.crossLineWidthBase.trimmed(), QStringLiteral("G1"));
  }

  void checkDrawing() {
    Session s;
    frmModelWizard* form = exampleSkeleton(s);
    form->cmdDrawGrid[1]->click();
    QVERIFY(form->Picture1(1)->isVisibleTo(form) && !form->Picture2()->isVisibleTo(form));
    const clsClipping& clip = form->ModelClipping();
    const auto first = drawn(form);
    QCOMPARE(first.size(), size_t{7 + 4 * 3});
    for (const auto& item : first) {
      QCOMPARE(item.penWidth, 1.0);
      QCOMPARE(item.penStyle, Qt::SolidLine);
    }
    // Each support an upright triangle 80 twips wide, 69.28 high, below its node.
    const SkeletonFrame& frame = form->Frame();
    for (int node : {1, 2, 5, 6}) {
      float wx = 0, wy = 0;
      clip.ConvLiptoWin(frame.nodes[static_cast<size_t>(node - 1)].x, frame.nodes[static_cast<size_t>(node - 1)].y, wx, wy);
      int sides = 0;
      for (const auto& item : first)
        if (std::abs(item.from.x() - wx) < 0.01 && std::abs(item.from.y() - wy) < 0.01 &&
            std::abs(item.to.x() - (wx - 40)) < 0.01 && std::abs(item.to.y() - (wy + 69.28)) < 0.01)
          ++sides;
      QCOMPARE(sides, 1);
    }
    // The frame fills 0.9 of the width, centred.
    float left = 0, top = 0, right = 0, bottom = 0;
    clip.ConvLiptoWin(50, 3, left, top);
    clip.ConvLiptoWin(150, -3, right, bottom);
    QVERIFY(std::abs((right - left) - 0.9 * form->picModel->ScaleWidth()) < 1);
    QVERIFY(std::abs((left + right) / 2 - form->picModel->ScaleWidth() / 2) < 1);
    float cx = 0, cy = 0;
    clip.GetPointLipBase(cx, cy);
    const float scale = clip.ScaleFactor();
    form->cmdDrawControl[0]->click();
    QCOMPARE(clip.ScaleFactor(), scale * 2);
    form->cmdDrawControl[1]->click();
    QCOMPARE(clip.ScaleFactor(), scale);
    float cx2 = 0, cy2 = 0;
    clip.GetPointLipBase(cx2, cy2);
    QVERIFY(std::abs(cx2 - cx) < 1e-3 && std::abs(cy2 - cy) < 1e-3);
    form->cmdDrawControl[0]->click();
    form->scrHCrossLine->setValue(form->scrHCrossLine->value() + 2000);
    form->cmdDrawControl[2]->click();
    const auto again = drawn(form);
    QCOMPARE(again.size(), first.size());
    for (size_t i = 0; i < again.size(); ++i) {
      QVERIFY(std::abs(again[i].from.x() - first[i].from.x()) < 0.5);
      QVERIFY(std::abs(again[i].to.y() - first[i].to.y()) < 0.5);
    }
    form->cmdDrawControl[3]->click();
    QVERIFY(form->Picture1(0)->isVisibleTo(form) && form->Picture2()->isVisibleTo(form));
  }

  void bentMembersDrawnRed() {
    Session s;
    frmModelWizard* form = exampleSkeleton(s, {"C1", "C3", "C2"});
    form->cmdDrawGrid[1]->click();
    int red = 0;
    for (const auto& item : drawn(form)) {
      if (item.pen == QColor(255, 0, 0)) {
        ++red;
        QCOMPARE(item.penWidth, 3.0);
      } else {
        QCOMPARE(item.penWidth, 1.0);
      }
    }
    QCOMPARE(red, 4);
  }

  void recognitionList() {
    Session s;
    frmModelWizard* form = exampleSkeleton(s);
    form->cmdDrawGrid[4]->click();
    QVERIFY(form->Picture1(2)->isVisibleTo(form) && !form->Picture2()->isVisibleTo(form));
    SpreadGrid* lines = form->vaSpread1[0];
    SpreadGrid* crosses = form->vaSpread1[1];
    QCOMPARE(lines->maxRows(), 2);
    QCOMPARE(lines->text(1, 1), QStringLiteral("G1"));
    QCOMPARE(lines->comboIndex(2, 1), 1);
    QCOMPARE(crosses->comboIndex(2, 1), 3);
    QCOMPARE(crosses->comboIndex(2, 2), 4);
    lines->setText(3, 1, QStringLiteral("C1"));
    form->cmdDrawControl[4]->click();
    QCOMPARE(s.boxes.texts().last(), QStringLiteral("始クロス名称または終クロス名称が無効です"));
    QCOMPARE(lines->activeRow(), 1);
    QCOMPARE(lines->activeCol(), 3);
    QVERIFY(form->Picture1(2)->isVisibleTo(form));
    QCOMPARE(form->LineEntries[0].startName.trimmed(), QString());
    lines->setText(4, 1, QStringLiteral("C3"));
    crosses->setText(3, 2, QStringLiteral("G1"));
    crosses->setText(4, 2, QStringLiteral("G1"));
    form->cmdDrawControl[4]->click();
    QCOMPARE(s.boxes.texts().last(), QStringLiteral("始点・終点名称が同名です"));
    QCOMPARE(crosses->activeRow(), 2);
    // Delete over columns 1 to 4 empties 2 to 4.
    crosses->selectBlock(1, 2, 4, 2);
    crosses->pressKey(Qt::Key_Delete);
    QCOMPARE(crosses->text(1, 2), QStringLiteral("C2"));
    QVERIFY(crosses->comboIndex(2, 2) <= 0);
    QCOMPARE(crosses->text(3, 2), QString());
    // Line kind set to 道路中心 on G2; applied, back on the panel.
    lines->setComboIndex(2, 2, 5);
    form->cmdDrawControl[4]->click();
    QVERIFY(form->Picture1(0)->isVisibleTo(form));
    QCOMPARE(form->LineEntries[0].startName.trimmed(), QStringLiteral("C1"));
    QCOMPARE(form->LineEntries[1].kind, 11);
    QCOMPARE(form->CrossEntries[1].kind, 0);
    // "ｷｬﾝｾﾙ" drops the edits.
    form->cmdDrawGrid[4]->click();
    lines->setComboIndex(2, 1, 0);
    form->cmdDrawControl[5]->click();
    QCOMPARE(form->LineEntries[0].kind, 1);
  }

  void coordinateList() {
    Session s;
    setPrintOption(1);
    frmModelWizard* form = s.open("frmUtidasi", "    1");
    add(form, {"G1", "G2"});
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    form->cmdDrawGrid[0]->click();
    QCOMPARE(s.boxes.shown.back().title, QStringLiteral("座標ﾘｽﾄ作成"));
    QCOMPARE(s.boxes.shown.back().text,
             QStringLiteral("\"計算結果をﾌﾟﾘﾝﾄしない\"設定です。[ﾃﾞｰﾀ(D):ｺﾝﾄﾛｰﾙ...]\r\n処理を続行しますか｡"));
    QCOMPARE(s.boxes.shown.back().defaultButton, 2);
    QVERIFY(Session::wizard());
    QCOMPARE(stored("    1").lines, (QStringList{"G1", "G2"}));
    s.boxes.answers.push_back(MsgAnswer::No);
    form->cmdDrawGrid[0]->click();
    QVERIFY(Session::wizard());
    bool control = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<frmControl*>(widget) && widget->isVisible()) {
        control = true;
        widget->close();
      }
    QVERIFY(control);
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->cmdDrawGrid[0]->click();
    Session::settle();
    QVERIFY(!Session::wizard());
    QCOMPARE(s.window->VariousList.kind, 2);
    QCOMPARE(s.window->VariousList.name, QStringLiteral("    1"));
  }

  // 座標リスト作成 of a block the program named ("    1", a number
  // right-aligned in five columns) gives its crossing tables as the basic
  // block's list of the same output range does (bridge_blocks.qxa).
  void coordinateListOfANumberedBlock() {
    QMap<QString, qsizetype> tables;
    for (const char* block : {"(@Z@)", "    1"}) {
      Session s(QStringLiteral("bridge_blocks.qxa"));
      frmModelWizard* form = s.open("frmUtidasi", block);
      QVERIFY2(form, block);
      form->cmdDrawGrid[0]->click();
      Session::settle();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      frmNewTextEdit* result = ResultWindowOf(*s.window);
      QVERIFY2(result && result->isVisible(), block);
      QFile copy(result->ListTextCopyPath());
      QVERIFY(copy.open(QIODevice::ReadOnly));
      const QString list = fromAnsi(copy.readAll());
      tables[QString::fromLatin1(block)] = list.count(QStringLiteral("交点計算結果"));
    }
    QVERIFY(tables[QStringLiteral("(@Z@)")] > 0);
    QCOMPARE(tables[QStringLiteral("    1")], tables[QStringLiteral("(@Z@)")]);
  }

  void sectionViewRefusesFolds() {
    Session s(QStringLiteral("box_girder_blocks.qxa"));
    // The skeleton is refused for box-girder data and the window closes.
    QVERIFY(!s.open("frmSkeleton", "    1"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                  "箱桁の認識データが設定されていますので、骨組み認識データの設定はできません。")});
    frmModelWizard* form = s.open("frmUtidasi", "    1");
    QVERIFY(form);
    s.boxes.clear();
    // The order stored before the refusal stays stored, as one step.
    const QByteArray before = s.saveFile();
    const int steps = s.snapshots();
    select(form->lstMainGirder, {"W2R"});
    qxtest::clickOn(form->cmdMove[0]);
    form->cmdSecView->click();
    QCOMPARE(s.boxes.texts().last(), QStringLiteral("折れクロスを含む断面は描画出来ません。"));
    QVERIFY(Session::wizard());
    const QByteArray after = s.saveFile();
    QVERIFY2(after.contains("LPRT W1L  BG1  W1R  W2L  W2R  BG2"), qPrintable(qxtest::firstDifference(before, after)));
    QCOMPARE(s.snapshots(), steps + 1);
    // 戻 waits until the wizard is closed.
    Session::wizard()->close();
    Session::settle();
    s.undo();
    QVERIFY2(s.saveFile() == before, qPrintable(qxtest::firstDifference(s.saveFile(), before)));
  }

  void outputNames() {
    const QString fitted = frmNameWariate::FitOutputName(QStringLiteral("ABCDEFGHIJKLMNO橋梁"));
    QCOMPARE(fitted, QStringLiteral("ABCDEFGHIJKLMNO 橋梁").leftJustified(30, QLatin1Char(' ')));
    QCOMPARE(toAnsi(fitted).size(), 32);
    // A full-width character that would end at byte 33 is dropped, byte 32 stays blank.
    QCOMPARE(toAnsi(frmNameWariate::FitOutputName(QString(17, QLatin1Char('A')) + QString(8, QChar(0x6A4B)))).size(), 32);
    QCOMPARE(frmNameWariate::FitOutputName(QString(17, QLatin1Char('A')) + QString(8, QChar(0x6A4B))).right(1),
             QStringLiteral(" "));

    // option 11 before, the answer, option 11 after, whether asked
    const struct {
      int32_t before;
      MsgAnswer answer;
      int32_t after;
      bool asked;
    } cases[] = {{0, MsgAnswer::Yes, 10, true}, {0, MsgAnswer::No, 0, true}, {100, MsgAnswer::Yes, 110, true},
                 {10, MsgAnswer::Yes, 10, false}, {111, MsgAnswer::Yes, 111, false}};
    for (const auto& c : cases) {
      Session s;
      setOption11(c.before);
      frmModelWizard* form = s.open("frmUtidasi", "    1");
      add(form, {"G1", "G2"});
      s.boxes.clear();
      s.boxes.answers.push_back(c.answer);
      whenShown<frmNameWariate>([](frmNameWariate* dialog) {
        QCOMPARE(dialog->vaSpread1->columnHeader(2), QStringLiteral("出力用ﾗｲﾝ名"));
        QCOMPARE(dialog->vaSpread1->text(2, 2), QStringLiteral("G2"));
        dialog->vaSpread1->setText(2, 1, QStringLiteral("ABCDEFGHIJKLMNO橋梁"));
        dialog->cmdOk->click();
      });
      form->cmdDrawGrid[3]->click();
      QCOMPARE(s.boxes.texts(), c.asked ? QStringList{QStringLiteral("計算結果に長い方の名前をプリントしますか？")}
                                        : QStringList{});
      QCOMPARE(option11(), c.after);
      QCOMPARE(form->LineEntries[0].outputName, QStringLiteral("ABCDEFGHIJKLMNO 橋梁").leftJustified(30, QLatin1Char(' ')));
      QCOMPARE(form->LineEntries[1].outputName.trimmed(), QStringLiteral("G2"));
      form->cmdFinish->click();
      QCOMPARE(stored("    1").lineTitles.value(0), QStringLiteral("ABCDEFGHIJKLMNO 橋梁").leftJustified(30, QLatin1Char(' ')));
    }
  }

  void groupAssignment() {
    Session s(QStringLiteral("heights_groups.qxa"));
    frmModelWizard* form = s.open("frmUtidasi", "(@Z@)");
    QVERIFY(form);
    add(form, {"CL", "LL", "G1"});
    int32_t count = 0;
    QCOMPARE(qx().GETALLVGCG(), 0);
    QCOMPARE(RefreshCgrdNoTpList(count), 0);
    QVERIFY(count >= 2);
    const int32_t second = guiState().CgrdNoTpList[2].number;
    // "取消" leaves the numbers.
    whenShown<frmOudanWariate>([](frmOudanWariate* dialog) { dialog->cmdCancel->click(); });
    form->cmdDrawGrid[2]->click();
    for (const auto& entry : form->LineEntries) QCOMPARE(entry.group, 0);
    QStringList moved;
    whenShown<frmOudanWariate>([&moved](frmOudanWariate* dialog) {
      QCOMPARE(items(dialog->lstLine[1]), (QStringList{"CL", "LL", "G1"}));
      dialog->lstLine[1]->item(0)->setSelected(true);
      dialog->lstLine[1]->item(2)->setSelected(true);
      dialog->cmdMove[1]->click();
      moved = items(dialog->lstLine[2]);
      dialog->cmdOk->click();
    });
    form->cmdDrawGrid[2]->click();
    QCOMPARE(moved.mid(moved.size() - 2), (QStringList{"G1", "CL"}));
    QCOMPARE(form->LineEntries[0].group, second);
    QCOMPARE(form->LineEntries[2].group, second);
    QVERIFY(form->LineEntries[1].group != second);
  }

  // A line inserted with 挿入 before the first line of a range whose lines
  // have their groups (group_switches.qxa: G1 in group 2, which falls 3 %
  // from CL where group 1 falls 2 %): the group dialog and the store keep
  // each line's group, and the coordinate list gives each line the height
  // of its own group at KX (CL at 42.0).
  void insertedLineKeepsTheGroups() {
    Session s(QStringLiteral("group_switches.qxa"));
    frmModelWizard* form = s.open("frmUtidasi", "(@Z@)");
    QVERIFY(form);
    QCOMPARE(items(form->lstMainGirder), (QStringList{"LL", "G1", "CL", "G2", "RR"}));
    clickItem(form->lstMainGirder, 0);
    clickItem(form->lstLine, static_cast<int>(items(form->lstLine).indexOf(QStringLiteral("SL"))));
    form->cmdAddRemove[1]->click();
    QCOMPARE(items(form->lstMainGirder), (QStringList{"SL", "LL", "G1", "CL", "G2", "RR"}));
    QStringList first, second;
    whenShown<frmOudanWariate>([&](frmOudanWariate* dialog) {
      first = items(dialog->lstLine[1]);
      second = items(dialog->lstLine[2]);
      dialog->cmdCancel->click();  // the new line keeps its group 0
    });
    form->cmdDrawGrid[2]->click();
    QCOMPARE(first, (QStringList{"SL", "LL", "CL", "G2", "RR"}));
    QCOMPARE(second, QStringList{"G1"});
    form->cmdDrawGrid[0]->click();
    Session::settle();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!Session::wizard());
    QCOMPARE(stored("(@Z@)").groups, (std::vector<int32_t>{0, 1, 2, 1, 1, 1}));
    frmNewTextEdit* result = ResultWindowOf(*s.window);
    QVERIFY(result && result->isVisible());
    QFile copy(result->ListTextCopyPath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QStringList rows = fromAnsi(copy.readAll()).split(QStringLiteral("\n"));
    // The crossing table at KX: the line's Z and cross gradient in its own
    // group (group 1: 2 % over the offset from CL, group 2: 3 %; SL on the
    // curb of group 1).
    const struct {
      const char *line, *height, *gradient;
    } expected[] = {{"SL", "42.1700", "2.0000"},  {"LL", "41.9300", "-2.0000"}, {"G1", "41.9475", "-3.0000"},
                    {"CL", "42.0000", "0.0000"}, {"G2", "41.9650", "-2.0000"}, {"RR", "41.9300", "-2.0000"}};
    for (const auto& e : expected) {
      QStringList found;
      for (const QString& row : rows) {
        const QStringList fields = row.simplified().split(QLatin1Char(' '));
        if (row.startsWith(QStringLiteral("  ")) && fields.size() > 4 && fields[0] == QLatin1String(e.line))
          found << fields[3] + QLatin1Char(' ') + fields[4];
      }
      QCOMPARE(found, QStringList{QLatin1String(e.height) + QLatin1Char(' ') + QLatin1String(e.gradient)});
    }
  }

  // An output range written by hand as two pairs of LPRT and LPRT1 cards
  // parted by its CPRT card (group_switches_pairs.qxa): the wizard lists the
  // lines of both pairs, 確定 as opened leaves the data set as it was, and a
  // line added keeps every other line with its own group. Before, the lines
  // of the second pair were not listed and 確定 dropped them.
  void rangeOfTwoPairsKeepsEveryLine() {
    Session s(QStringLiteral("group_switches_pairs.qxa"));
    const QByteArray before = s.savedDataSet();
    frmModelWizard* form = s.open("frmUtidasi", "(@Z@)");
    QVERIFY(form);
    QCOMPARE(items(form->lstMainGirder), (QStringList{"LL", "G1", "CL", "G2", "RR"}));
    form->cmdFinish->click();
    Session::settle();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!Session::wizard());
    QCOMPARE(s.savedDataSet(), before);
    form = s.open("frmUtidasi", "(@Z@)");
    QVERIFY(form);
    add(form, {"SL"});
    form->cmdFinish->click();
    Session::settle();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!Session::wizard());
    const Stored block = stored("(@Z@)");
    QCOMPARE(block.lines, (QStringList{"LL", "G1", "CL", "G2", "RR", "SL"}));
    QCOMPARE(block.groups, (std::vector<int32_t>{0, 2, 0, 2, 0, 0}));
  }

  // A bridge-length block in the bridge-length program: panels 11 to 14
  // with the lists the block holds, and the lists stored back unchanged.
  void bridgeLengthPanels() {
    BridgeLengthSession b;
    QVERIFY(b.made);
    Session& s = b.session;
    // The skeleton request: a bridge-length block shows panel 11, not the
    // skeleton's, and the opener closes it again.
    QVERIFY(!s.open("frmSkeleton", "    1"));
    frmModelWizard* form = s.open("frmUtidasi", "    1");
    QVERIFY(form);
    QCOMPARE(form->BlockType(), int16_t{3});
    QCOMPARE(form->windowTitle(), QStringLiteral("出力範囲選択　　[BRIDGE LENGTH BLOCK]"));
    // Left on the range panels: the lines in neither list, in the data set's
    // order: the road's, then any the bridge-length calculation made.
    const QStringList others = items(form->lstLine);
    QCOMPARE(others.mid(0, 6), (QStringList{"CL", "L1", "L2", "R1", "RCL", "R2"}));
    for (const char* listed : {"A1", "A2", "A3", "X1", "X2", "X3"}) QVERIFY(!others.contains(QLatin1String(listed)));
    struct PanelCase {
      const char *head, *left, *right;
      QStringList leftItems, rightItems;
      bool back, next, moves;
      int32_t current;
    };
    const PanelCase panels[] = {
        {"出力スルーライン選択", "設定されたライン", "出力選択ライン", others, {"A2", "A1", "A3"}, false, true, true, 11},
        {"スルーライン測線選択", "出力選択ライン", "測線", {"A2"}, {"A1"}, true, true, false, 13},
        {"出力クロスライン選択", "設定されたライン", "出力選択ライン", others, {"X2", "X1", "X3"}, true, true, true, 13},
        {"クロスライン測線選択", "出力選択ライン", "測線", {"X2"}, {"X1"}, true, false, false, 13},
    };
    auto check = [&](const PanelCase& c) {
      QCOMPARE(form->lblHead->text(), QString::fromUtf8(c.head));
      QCOMPARE(form->lblLine->text(), QString::fromUtf8(c.left));
      QCOMPARE(form->lblMaingirder->text(), QString::fromUtf8(c.right));
      QCOMPARE(items(form->lstLine), c.leftItems);
      QCOMPARE(items(form->lstMainGirder), c.rightItems);
      QCOMPARE(form->cmdPanelChange[0]->isEnabled(), c.back);
      QCOMPARE(form->cmdPanelChange[1]->isEnabled(), c.next);
      QCOMPARE(form->cmdPanelChange[0]->text(), QStringLiteral("戻る"));
      QCOMPARE(form->cmdPanelChange[1]->text(), QStringLiteral("次へ"));
      for (int i = 0; i < 3; ++i) QCOMPARE(form->cmdMove[static_cast<size_t>(i)]->isEnabled(), c.moves);
      QCOMPARE(form->CurrentPanel(), c.current);
      // Only "座標リスト作成" of the tools; no width base, no automatic order.
      QVERIFY(form->cmdDrawGrid[0]->isVisible());
      for (int i = 1; i < 5; ++i) QVERIFY(!form->cmdDrawGrid[static_cast<size_t>(i)]->isVisible());
      QVERIFY(!form->cmdSecView->isVisible() && !form->cmdMove[3]->isVisible());
      QVERIFY(!form->cboWidthBase->isVisible() && !form->chkOutput->isVisible());
    };
    for (const PanelCase& c : panels) {
      check(c);
      form->cmdPanelChange[1]->click();
    }
    QCOMPARE(form->lblHead->text(), QString::fromUtf8(panels[3].head));
    for (int i = 2; i >= 0; --i) {
      form->cmdPanelChange[0]->click();
      check(panels[i]);
    }
    const int before = s.snapshots();
    form->cmdFinish->click();
    Session::settle();
    QVERIFY(!Session::wizard());
    QVERIFY(s.boxes.shown.empty());
    // Nothing changed: nothing stored, no step.
    QCOMPARE(s.snapshots(), before);
    const Stored block = stored("    1");
    QCOMPARE(block.lines, (QStringList{"A1", "A2", "A1", "A3"}));
    QCOMPARE(block.crosses, (QStringList{"X1", "X2", "X1", "X3"}));
  }

  // The survey lines chosen on panels 12 and 14: one each is stored first
  // of its list; any other choice is refused with the block unchanged.
  void bridgeLengthSurveyLines() {
    struct SurveyCase {
      const char* what;
      std::function<void(frmModelWizard*)> choose;
      QString message;  // empty: stored
      QStringList lines, crosses;
    };
    // On panel 12 (through lines) or 14 (cross lines) the given names
    // moved into ("追加 >>") or out of ("削除 <<") the survey list.
    auto onPanel = [](int steps, const QStringList& added, const QStringList& removed) {
      return [=](frmModelWizard* form) {
        for (int i = 0; i < steps; ++i) form->cmdPanelChange[1]->click();
        if (!removed.isEmpty()) {
          select(form->lstMainGirder, removed);
          form->cmdAddRemove[2]->click();
        }
        if (!added.isEmpty()) {
          select(form->lstLine, added);
          form->cmdAddRemove[0]->click();
        }
      };
    };
    const QStringList lines{"A1", "A2", "A1", "A3"}, crosses{"X1", "X2", "X1", "X3"};
    const SurveyCase cases[] = {
        {"another survey line", onPanel(1, {"A2"}, {"A1"}), {}, {"A2", "A2", "A1", "A3"}, crosses},
        {"another survey cross line", onPanel(3, {"X2"}, {"X1"}), {}, lines, {"X2", "X2", "X1", "X3"}},
        {"two survey lines", onPanel(1, {"A2"}, {}), kThroughSurvey, lines, crosses},
        {"no survey line", onPanel(1, {}, {"A1"}), kThroughSurvey, lines, crosses},
        {"two survey cross lines", onPanel(3, {"X2"}, {}), kCrossSurvey, lines, crosses},
    };
    for (const SurveyCase& c : cases) {
      BridgeLengthSession b;
      QVERIFY2(b.made, c.what);
      Session& s = b.session;
      frmModelWizard* form = s.open("frmUtidasi", "    1");
      QVERIFY2(form, c.what);
      c.choose(form);
      form->cmdFinish->click();
      Session::settle();
      // What the user got, named by the case: the box, the wizard still open
      // (refused) or closed, and the two lists of the block.
      const Stored block = stored("    1");
      auto outcome = [&c](const QStringList& boxes, bool open, const QStringList& lineList, const QStringList& crossList) {
        return QStringList{QString::fromUtf8(c.what), boxes.join(QLatin1Char('|')), open ? QStringLiteral("open") : QString(),
                           lineList.join(QLatin1Char(',')), crossList.join(QLatin1Char(','))};
      };
      const bool refused = !c.message.isEmpty();
      QCOMPARE(outcome(s.boxes.texts(), Session::wizard() != nullptr, block.lines, block.crosses),
               outcome(refused ? QStringList{c.message} : QStringList{}, refused, c.lines, c.crosses));
    }
  }

  // The output range stored from the wizard is one undo step, whichever
  // button stores it: 出力範囲選択 › ブロック選択 of the basic block of
  // haunch_road.qxa, RR › 上へ移動, then 座標リスト作成 (the list shown, the
  // wizard closed), 断面表示 (the view shown, the wizard left with ｷｬﾝｾﾙ) or
  // 確定. The save holds the new order; 戻 gives the save before, 進 the
  // one after; a rename after it is a step of its own; with the automatic
  // redraw on and off.
  void everyStoreIsOneStep_data() {
    QTest::addColumn<bool>("redraw");
    QTest::newRow("自動更新") << true;
    QTest::newRow("自動更新なし") << false;
  }
  void everyStoreIsOneStep() {
    QFETCH(bool, redraw);
    const struct {
      const char* name;
      std::function<void(frmModelWizard*)> store;
      const char* shown;  // the window it shows besides
    } cases[] = {
        {"座標リスト作成", [](frmModelWizard* form) { qxtest::clickOn(form->cmdDrawGrid[0]); }, "frmNewTextEdit"},
        {"断面表示",
         [](frmModelWizard* form) {
           qxtest::clickOn(form->cmdSecView);
           Session::settle();
           qxtest::clickOn(form->cmdCancel);
         },
         "frmNewTextEdit"},
        {"確定", [](frmModelWizard* form) { qxtest::clickOn(form->cmdFinish); }, nullptr},
    };
    const QByteArray reordered = "LPRT LL   G1   CL   RR   G2";
    for (const auto& c : cases) {
      const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
      Session s(QStringLiteral("haunch_road.qxa"));
      s.setRedraw(redraw);
      s.boxes.clear();
      const QByteArray before = s.saveFile();
      const int steps = s.snapshots();
      auto* form = qobject_cast<frmModelWizard*>(
          s.openForBlock(QStringLiteral("mnuUtidasi"), QStringLiteral("frmModelWizard"), 1));
      QVERIFY2(form, qPrintable(name));
      select(form->lstMainGirder, {"RR"});
      qxtest::clickOn(form->cmdMove[0]);
      QCOMPARE(items(form->lstMainGirder), (QStringList{"LL", "G1", "CL", "RR", "G2"}));
      c.store(form);
      Session::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(!Session::wizard(), qPrintable(name));
      if (c.shown) {
        bool shown = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
          shown = shown || (widget->objectName() == QLatin1String(c.shown) && widget->isVisible());
        QVERIFY2(shown, qPrintable(name));
      }
      const QByteArray after = s.saveFile();
      QVERIFY2(after.contains(reordered), qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(before, after)));
      QVERIFY2(s.snapshots() == steps + 1, qPrintable(name));
      QVERIFY2(s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled(), qPrintable(name));
      s.undo();
      QVERIFY2(s.saveFile() == before, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(s.saveFile(), before)));
      s.redo();
      QVERIFY2(s.saveFile() == after, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(s.saveFile(), after)));
      // A rename after the store: one 戻 takes back the rename alone.
      QVERIFY2(s.treeCommand(QStringLiteral("SL"), "TreeRClick_rename"), qPrintable(name));
      auto* rename = Session::shown<frmLineRename>();
      QVERIFY2(rename, qPrintable(name));
      qxtest::typeInto(rename->Text1, QStringLiteral("SX"));
      qxtest::clickOn(rename->Command1[0]);
      Session::settle();
      QVERIFY2(s.saveFile() != after, qPrintable(name));
      s.undo();
      QVERIFY2(s.saveFile() == after, qPrintable(name + QStringLiteral(" 戻 after the rename ") +
                                               qxtest::firstDifference(s.saveFile(), after)));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }

  // The wizard of a block other than the one the calculation runs to,
  // left with 確定 as it opened or with ｷｬﾝｾﾙ, stores nothing and takes no
  // step: the save keeps the table place of the basic block, whose @LTB0
  // card places it at 12.5, -35 (table_place_of_the_basic_block.qxa, block
  // "    1" without one). A change stored from it is one step whose save
  // keeps that place too, and 戻 gives the save before; with the automatic
  // redraw on and off.
  void anotherBlockKeepsTheBasicTablePlace() {
    const auto tablePlace = [](const QByteArray& file) {
      for (const QByteArray& line : file.split('\n'))
        if (line.startsWith("%ATOTLAYTB")) return line.simplified();
      return QByteArray();
    };
    const QByteArray basicPlace = "%ATOTLAYTB 12.5 -35.";
    for (const bool redraw : {true, false}) {
      for (const char* finish : {"確定", "ｷｬﾝｾﾙ", "確定 (G2 削除)"}) {
        const QString name = QString::fromUtf8(finish) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(QStringLiteral("table_place_of_the_basic_block.qxa"));
        s.setRedraw(redraw);
        s.boxes.clear();
        const QByteArray before = s.saveFile();
        QCOMPARE(tablePlace(before), basicPlace);
        const int steps = s.snapshots();
        auto* form = qobject_cast<frmModelWizard*>(
            s.openForBlock(QStringLiteral("mnuUtidasi"), QStringLiteral("frmModelWizard"), 2));
        QVERIFY2(form, qPrintable(name));
        QCOMPARE(items(form->lstMainGirder), (QStringList{"G1", "G2"}));
        const bool change = QByteArray(finish).contains("G2");
        if (change) {
          select(form->lstMainGirder, {"G2"});
          qxtest::clickOn(form->cmdAddRemove[2]);
        }
        qxtest::clickOn(QByteArray(finish).startsWith("確定") ? form->cmdFinish : form->cmdCancel);
        Session::settle();
        QVERIFY2(!Session::wizard(), qPrintable(name));
        const QByteArray after = s.saveFile();
        QVERIFY2(tablePlace(after) == basicPlace, qPrintable(name + QLatin1Char(' ') + tablePlace(after)));
        if (!change) {
          QVERIFY2(after == before, qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(before, after)));
          QVERIFY2(s.snapshots() == steps, qPrintable(name));
          continue;
        }
        QVERIFY2(after.contains("LPRT G1\r\nCPRT C1   C3"), qPrintable(name + QLatin1Char(' ') +
                                                                   qxtest::firstDifference(before, after)));
        QVERIFY2(s.snapshots() == steps + 1, qPrintable(name));
        s.undo();
        QVERIFY2(s.saveFile() == before, qPrintable(name + QStringLiteral(" 戻 ") +
                                                  qxtest::firstDifference(s.saveFile(), before)));
        s.redo();
        QVERIFY2(s.saveFile() == after, qPrintable(name + QStringLiteral(" 進 ") +
                                                 qxtest::firstDifference(s.saveFile(), after)));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  void coordinateListFlag() {
    Session s;
    frmModelWizard* form = s.open("frmUtidasi", "    3");
    form->chkOutput->setChecked(false);
    form->cmdFinish->click();
    Session::settle();
    BlockRecord record{};
    TextArg name(QStringLiteral("    3"), 5);
    QCOMPARE(qx().GETBRIG(name.data(), &record), 0);
    QCOMPARE(record.flag2 & 1, 1);
    QCOMPARE(fromAnsi(QByteArray(record.title, 32)).trimmed(), QStringLiteral("FIVE SUPPORTS"));
  }
};

QTEST_MAIN(TestModelWizard)
#include "test_model_wizard.moc"
