// The output range and skeleton wizard against the real library, used as a
// person would: lines and crosses chosen and ordered on the panels, the
// skeleton recognised, the frame built, and what "確定" stores. The data set,
// in mathematical axes: CL, G1, G2 straight from x 0 to 200 at y 0, 3, -3;
// the crosses C1 to C5 normal to CL at x 50, 100, 150, 175, 190; block
// "    1" without lists, "    2" lines by lines (CL, G1 by X1, X2) and
// "    3" with five support crosses stored as end, inner, inner, end, inner.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/record_conversion.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "wizard/frm_model_wizard.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession(RegisterAllForms, QStringLiteral("wizard_road.qxa")) { boxes.clear(); }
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
    right->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    form->lstLine->clearSelection();
    form->lstLine->item(1)->setSelected(true);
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
