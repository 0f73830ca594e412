// The heights editor's vertical references and slopes on the bare road
// (heights_bare.qxa: CL stationed every 20, the lines LL and RR 3.5 either
// side, the curb line SL 2 beyond LL, no profile, no group): a new group
// from the template gets CL's profile in the reference editor (+2 % and
// -1.5 % through No.23 + 7.5 at 49.35, a 200 m curve), its slopes, and is
// stored through the list; the library then calculates the heights.
// Also the choice's refusals and the reference editor's refused store.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "foundation/call_layer.h"
#include "foundation/record_conversion.h"
#include "foundation/spread_grid.h"
#include "heights/frm_fhkijun.h"
#include "heights/frm_fhkoubai.h"
#include "heights/heights_state.h"
#include "heights_editor_session.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/profile_grid.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

QStringList comboItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The names of the working set's vertical references.
QStringList referenceNames() {
  std::vector<GuiVgrdNoTpEntry> entries;
  int16_t count = 0;
  GetVgrdList(entries, count);
  QStringList names;
  for (int i = 1; i <= count; ++i) names << entries[size_t(i)].line.trimmed();
  return names;
}

}  // namespace

class TestHeightsReferences : public QObject {
  Q_OBJECT

 private slots:
  void aNewGroupGetsItsReferenceAndSlopesAndTheHeightsFollow() {
    qxtest::HeightsSession session(QStringLiteral("heights_bare.qxa"));
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    frmSection* editor = qxtest::newCurbAndLanesGroup(list, qxtest::kBareRoadLines);
    QVERIFY(editor);
    clickOn(editor->cmdNext);
    QCOMPARE(editor->WizardStep, int16_t(2));

    FRM_FHKIJUN* choice = qxtest::openChoice(editor, 3);
    QVERIFY(choice && choice->isVisible());
    QVERIFY(!editor->isVisible());
    QCOMPARE(choice->windowTitle(), QStringLiteral("縦断基準"));
    QCOMPARE(choice->kijun_mode, int16_t(3));
    QVERIFY(choice->Option1[3]->isChecked());
    QVERIFY(!choice->Combo1->isEnabled() && !choice->Label1->isEnabled() && !choice->Command2->isEnabled());
    QCOMPARE(comboItems(choice->Combo1), QStringList{"CL"});
    QVERIFY(choice->Option1[1]->isEnabled());
    QCOMPARE(choice->Option1[1]->text(), QStringLiteral("\"CL\"は縦断基準ライン"));
    QCOMPARE(choice->Option1[2]->text(), QStringLiteral("\"CL\"は他の縦断基準ラインと同じ高さ"));
    QCOMPARE(choice->Option1[3]->text(), QStringLiteral("\"CL\"は高さの基準に関係ない"));

    clickOn(choice->Option1[1]);
    QVERIFY(choice->Command2->isEnabled() && !choice->Combo1->isEnabled());
    session.boxes.clear();
    clickOn(choice->Command1[1]);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("CLに縦断設定ﾃﾞｰﾀがありません。")});
    QCOMPARE(session.boxes.shown.front().title, QStringLiteral("縦断基準"));
    QVERIFY(choice->isVisible());

    clickOn(choice->Command2);
    auto* reference = qxtest::shownForm<frmJyudan>();
    QVERIFY(reference && reference->isVisible());
    QVERIFY(!choice->isVisible());
    QCOMPARE(reference->windowTitle(), QStringLiteral("縦断線形摺り付け"));
    QCOMPARE(reference->Label5->text(), QStringLiteral("CL   "));
    QVERIFY(reference->Text6[1]->text().isEmpty() && reference->Text6[2]->text().isEmpty());
    QVERIFY(reference->grid->vaSpread1->text(1, 1).isEmpty());
    QVERIFY(!reference->List1->isVisible() && !reference->Command2[3]->isVisible());
    qxtest::typeProfile(reference);
    session.boxes.clear();
    clickOn(reference->Command2[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    QVERIFY(choice->isVisible());
    QCOMPARE(referenceNames(), QStringList{"CL"});
    clickOn(choice->Command1[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->lblFH[3]->text(), QStringLiteral("CL"));

    clickOn(editor->cmdNext);
    QCOMPARE(editor->WizardStep, int16_t(3));
    // The curb offers the constant gradient only.
    qxtest::pickPosition(editor, 1);
    clickOn(editor->cmdkoubaisettei);
    auto* slope = qxtest::shownForm<frm_fhkoubai>();
    QVERIFY(slope);
    QVERIFY(slope->Option1[1]->isChecked() && !slope->Option1[2]->isEnabled());
    QVERIFY(slope->Text1[1]->isEnabled() && !slope->Command2->isEnabled());
    clickOn(slope->Command1[2]);
    qxtest::DefinitionSession::settle();
    qxtest::confirmSlope(editor, 1, QStringLiteral("-2"), QStringLiteral("0.2"));
    qxtest::confirmSlope(editor, 2, QStringLiteral("2"));
    qxtest::confirmSlope(editor, 3, QStringLiteral("-2"));
    QCOMPARE(editor->lblCant[1]->text(), QStringLiteral("-2"));
    QCOMPARE(editor->lblHeight[1]->text(), QStringLiteral("0.2"));
    QCOMPARE(editor->lblCant[2]->text(), QStringLiteral("2"));
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdNext);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("高さのデータを確定します。現在の設定でよろしければ、ＯＫボタンを押して下さい。")});
    qxtest::DefinitionSession::settle();
    QVERIFY(list->isVisible());
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QVERIFY(!frm_odangroup::instance());

    const qxtest::StoredGroup g = qxtest::storedGroup(1);
    QCOMPARE(g.result, 0);
    QCOMPARE(g.lines, qxtest::kBareRoadLines);
    QCOMPARE(g.record.lineSlots[2].vertical.trimmed(), QStringLiteral("CL"));
    QCOMPARE(g.kinds, (QList<int32_t>{1, 3, 3}));
    // CL independent: +2 % and -1.5 % through (467.5, 49.35), a parabola
    // over 367.5 - 567.5; the lanes -2 % over 3.5 either side; SL 0.20 and
    // 2 % over 2 above LL.
    const struct {
      const char* line;
      const char* across;
      double height;
    } expected[] = {{"CL", "S25", 48.463828}, {"LL", "S25", 48.393828}, {"RR", "S25", 48.393828},
                    {"SL", "S25", 48.633828}, {"CL", "S40", 44.362500}, {"LL", "S40", 44.292500}};
    for (const auto& e : expected)
      QVERIFY2(std::fabs(qxtest::heightAt(e.line, e.across) - e.height) < 1e-6,
               qPrintable(QStringLiteral("%1 at %2: %3").arg(e.line, e.across).arg(qxtest::heightAt(e.line, e.across), 0, 'f', 6)));
    QVERIFY(qxtest::lockFree());
  }

  // A reference that names neither a vertical reference nor a stationed line.
  void aContradictingReferenceOpensInModeThree() {
    qxtest::HeightsSession session(QStringLiteral("heights_bare.qxa"));
    frm_odangroup* list = session.openList();
    frmSection* editor = qxtest::newCurbAndLanesGroup(list, qxtest::kBareRoadLines);
    QVERIFY(editor);
    clickOn(editor->cmdNext);
    HeightsEditorState& s = heightsEditor();
    s.FH_LINE[size_t(editor->Get_Idx_FH_LINE(3))].vertical = QStringLiteral("ZZ   ");
    session.boxes.clear();
    FRM_FHKIJUN* choice = qxtest::openChoice(editor, 3);
    QVERIFY(choice);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("F.H.ﾗｲﾝと縦断基準ﾗｲﾝの組み合わに矛盾があります。")});
    QCOMPARE(choice->kijun_mode, int16_t(3));
    QVERIFY(choice->Option1[3]->isChecked());
    QVERIFY(!choice->Option1[1]->isEnabled() && !choice->Option1[2]->isEnabled());
    QCOMPARE(choice->Combo1->count(), 0);
    // Cancel leaves the entry and marks no choice.
    clickOn(choice->Command1[2]);
    qxtest::DefinitionSession::settle();
    QVERIFY(editor->isVisible());
    QCOMPARE(s.FH_LINE[size_t(editor->Get_Idx_FH_LINE(3))].vertical, QStringLiteral("ZZ   "));
    QCOMPARE(s.FH_LINE_Kijun[size_t(editor->Get_Idx_FH_LINE(3))], int16_t(0));
  }

  // With maxvg references in the working set a new one is refused: two
  // boxes, the form closes, the choice comes back and nothing is stored;
  // a mode-2 choice takes the first candidate.
  void aRefusedReferenceClosesTheEditor() {
    qxtest::HeightsSession session(QStringLiteral("heights_bare.qxa"),
                                   qxtest::DefinitionSession::withLimits([](qxgui::LimitRecord& l) { l.maxvg = 4; }));
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    // Four references in the working set, one point each.
    for (const char* name : {"LL", "RR", "SL", "G1"}) {
      GuiVgrdTpRecord record;
      record.key.line = QString::fromLatin1(name).leftJustified(5, QLatin1Char(' '));
      record.rowCount = 1;
      record.height[0] = 40;
      QCOMPARE(PutVgrd(record.key, record), 0);
    }
    QCOMPARE(referenceNames(), (QStringList{"LL", "RR", "SL", "G1"}));
    frmSection* editor = qxtest::newCurbAndLanesGroup(list, qxtest::kBareRoadLines);
    QVERIFY(editor);
    clickOn(editor->cmdNext);
    FRM_FHKIJUN* choice = qxtest::openChoice(editor, 3);
    QVERIFY(choice);
    // The references come first among the candidates, then the stationed lines.
    QCOMPARE(comboItems(choice->Combo1), (QStringList{"LL", "RR", "SL", "G1", "CL"}));
    clickOn(choice->Option1[1]);
    clickOn(choice->Command2);
    auto* reference = qxtest::shownForm<frmJyudan>();
    QVERIFY(reference);
    qxtest::typeProfile(reference);
    session.boxes.clear();
    clickOn(reference->Command2[1]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(),
             (QStringList{QStringLiteral("縦断ラインが多すぎます。"), QStringLiteral("縦断基準ﾃﾞｰﾀ設定失敗")}));
    QCOMPARE(session.boxes.shown.back().title, QStringLiteral("縦断線形摺り付けfrm_fhjyudan/command2_click"));
    QVERIFY(!qxtest::shownForm<frmJyudan>());
    QVERIFY(choice->isVisible());
    QCOMPARE(referenceNames(), (QStringList{"LL", "RR", "SL", "G1"}));
    // Mode 2 with the first candidate: that reference is the line's.
    clickOn(choice->Option1[2]);
    QVERIFY(choice->Combo1->isEnabled());
    clickOn(choice->Command1[1]);
    qxtest::DefinitionSession::settle();
    HeightsEditorState& s = heightsEditor();
    QCOMPARE(s.FH_LINE[size_t(editor->Get_Idx_FH_LINE(3))].vertical, QStringLiteral("LL   "));
    QCOMPARE(s.FH_LINE_Kijun[size_t(editor->Get_Idx_FH_LINE(3))], int16_t(1));
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdCancel);
    qxtest::DefinitionSession::settle();
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(list->Command1[1]);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
                                        "このまま終了すると今回入力した高さのデータは無効となります。")});
    qxtest::DefinitionSession::settle();
    QVERIFY(qxtest::lockFree());
  }
};

QX_TEST_MAIN_ON_SCREEN(TestHeightsReferences, 1280, 900)
#include "test_heights_references.moc"
