#pragma once
// The session of the heights editor's tests: the main window with the
// heights editor and the line dialogs registered, a data file opened as a
// user opens it, and helpers that read what the library holds.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>

#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/record_conversion.h"
#include "foundation/spread_grid.h"
#include "heights/frm_fhkijun.h"
#include "heights/frm_fhkoubai.h"
#include "heights/frm_new_cross.h"
#include "heights/frm_odangroup.h"
#include "heights/frm_section.h"
#include "heights/heights_state.h"
#include "heights/heights_forms.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/plan_input_forms.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/profile_grid.h"

namespace qxtest {

// The line dialogs and the heights editor.
inline void RegisterHeightsInput(qxgui::MDIForm1& window) {
  qxgui::RegisterPlanInputForms(window);
  qxgui::RegisterHeightsForms(window);
}

struct HeightsSession : DefinitionSession {
  explicit HeightsSession(const QString& dataFile = QStringLiteral("heights.qxa"),
                          const std::function<void()>& prepare = {},
                          const std::function<void(qxgui::MDIForm1&)>& registerForms = RegisterHeightsInput)
      : DefinitionSession(registerForms, dataFile, prepare) {}

  // "高さ..." chosen: the group list.
  qxgui::frm_odangroup* openList() {
    return qobject_cast<qxgui::frm_odangroup*>(openFromMenu(QStringLiteral("mnu_height"), QStringLiteral("frm_odangroup")));
  }
  // "ｸﾞﾙｰﾌﾟ修正" of the selected group: the section editor.
  qxgui::frmSection* modify(qxgui::frm_odangroup* list) {
    clickOn(list->Command2[6]);
    return qxgui::frmSection::instance();
  }
};

// The shown window of the form's class (the template, the name input), or null.
template <class Form>
Form* shownForm() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) return form;
  return nullptr;
}

// The group of a number as the store holds it (the working set loaded
// under the lock and released again); result -1 when it cannot be read.
struct StoredGroup {
  int32_t result = -1;
  qxgui::GuiCgrdTpRecord record;
  QStringList lines;      // the trimmed names of slots 1 .. count + 1
  QList<int32_t> kinds;   // the section types at positions 1 .. count
};

inline StoredGroup storedGroup(int32_t number) {
  using namespace qxgui;
  StoredGroup g;
  if (qx().LOCKVGCG() != 0) return g;
  qx().GETALLVGCG();
  CgrdNoTpEntry head{};
  head.number = number;
  auto record = std::make_unique<CgrdTpRecord>();
  g.result = qx().GETCGRDTP(&head, record.get());
  qx().UNLOCKVGCG();
  if (g.result != 0) return g;
  ConvCgrdTp(g.record, *record, kFromLibrary);
  for (int k = 1; k <= g.record.lineCount + 1; ++k) g.lines << g.record.lineSlots[size_t(k - 1)].line.trimmed();
  for (int k = 1; k <= g.record.lineCount; ++k)
    g.kinds << g.record.sections[size_t(g.record.sectionKind[size_t(k)])].type;
  return g;
}

// The lock of the heights working set can be taken (and is given back).
inline bool lockFree() {
  if (qxgui::qx().LOCKVGCG() != 0) return false;
  qxgui::qx().UNLOCKVGCG();
  return true;
}

// The list's groups: the numbers in list order as the store holds them.
inline QList<int32_t> storedGroupNumbers() {
  using namespace qxgui;
  std::array<CgrdNoTpEntry, 21> entries{};
  int32_t count = 0;
  QList<int32_t> numbers;
  if (qx().GETCGRDNOTP(entries.data(), &count) != 0) return numbers;
  for (int i = 0; i < count && i < 21; ++i) numbers << entries[size_t(i)].number;
  return numbers;
}

// The calculated height of a line where the straight across crosses it.
inline double heightAt(const char* line, const char* across) {
  std::array<double, 3> result0{};
  std::array<double, 5> result1{}, result2{};
  std::array<QString, 3> texts1, texts2;
  if (qxgui::Call_CALCKOTEN(0, 0, QString::fromLatin1(line), QString::fromLatin1(across), result0, result1, result2,
                            texts1, texts2) != 0)
    return -1e9;
  return result1[2];
}

// A line name typed into box j of the section editor, and the focus moved on.
inline void typeLine(qxgui::frmSection* editor, int j, const QString& name) {
  typeInto(editor->txtLineName[size_t(j)], name);
}

// "ｸﾞﾙｰﾌﾟ追加", the template with the left curb ("③歩車道境界縁石" "左あり")
// beside the two lanes, "確定", and the lines named: the section editor.
inline qxgui::frmSection* newCurbAndLanesGroup(qxgui::frm_odangroup* list, const QStringList& lines) {
  clickOn(list->Command2[4]);
  auto* templ = shownForm<qxgui::frmNewCross>();
  if (!templ) return nullptr;
  clickOn(templ->L.Curb[1]);
  clickOn(templ->Command1[1]);
  qxgui::frmSection* editor = qxgui::frmSection::instance();
  if (!editor) return nullptr;
  for (int j = 1; j <= lines.size(); ++j) typeLine(editor, j, lines[j - 1]);
  return editor;
}

// The first section (the left curb) of the group in the editor deleted, its
// question answered with OK.
inline void deleteTheFirstSection(HeightsSession& session, qxgui::frmSection* editor) {
  QTest::mouseClick(editor->lblSection[1], Qt::LeftButton);
  session.boxes.answers = {qxgui::MsgAnswer::Ok};
  clickOn(editor->cmdSecDelete);
}

// The editor's steps gone through from the first: "次へ" twice, "完了" and
// its question answered with OK; the list is shown again.
inline void finishSteps(HeightsSession& session, qxgui::frmSection* editor) {
  clickOn(editor->cmdNext);
  clickOn(editor->cmdNext);
  session.boxes.answers = {qxgui::MsgAnswer::Ok};
  clickOn(editor->cmdNext);
  DefinitionSession::settle();
}

// Group 1 modified: its left curb deleted, "完了" and OK. True when the list
// is shown again and the working set holds the group, not yet confirmed.
inline bool finishGroupOneWithoutItsCurb(HeightsSession& session, qxgui::frm_odangroup* list) {
  qxgui::frmSection* editor = session.modify(list);
  if (!editor) return false;
  deleteTheFirstSection(session, editor);
  finishSteps(session, editor);
  return list->isVisible() && !qxgui::frmSection::instance() && qxgui::qx().GETVGCGCHANGEFLAG() == 1;
}

// The section editor's position j made current by a click on its line
// name (the second step) or its section (the third).
inline void pickPosition(qxgui::frmSection* editor, int j) {
  QLabel* target = editor->WizardStep == 3 ? editor->lblSection[size_t(j)] : editor->lblLineName[size_t(j)];
  QTest::mouseClick(target, Qt::LeftButton);
  QCOMPARE(qxgui::heightsEditor().CurrentPos, int16_t(j));
}

// "縦断基準設定..." at position j of the second step: the choice.
inline qxgui::FRM_FHKIJUN* openChoice(qxgui::frmSection* editor, int j) {
  pickPosition(editor, j);
  clickOn(editor->cmdjyudansettei);
  return shownForm<qxgui::FRM_FHKIJUN>();
}

// The lines of a new group on the bare road (heights_bare.qxa), left to right.
inline const QStringList kBareRoadLines{"SL", "LL", "CL", "RR"};

// The profile of CL on the bare road typed into the reference editor: +2 %
// and -1.5 % through No.23 + 7.5 at 49.35, a 200 m curve.
inline void typeProfile(qxgui::frmJyudan* form) {
  typeInto(form->Text6[1], QStringLiteral("2"));
  typeInto(form->Text6[2], QStringLiteral("-1.5"));
  qxgui::SpreadGrid* grid = form->grid->vaSpread1;
  grid->pasteText(1, 1, QStringLiteral("0\t\t0\t40\t0"));
  grid->pasteText(1, 2, QStringLiteral("23\t\t7.5\t49.35\t200"));
  grid->pasteText(1, 3, QStringLiteral("50\t\t0\t41.3625\t0"));
}

// The slope of position j of the third step confirmed as a constant
// gradient (and a rise).
inline void confirmSlope(qxgui::frmSection* editor, int j, const QString& gradient, const QString& rise = {}) {
  pickPosition(editor, j);
  clickOn(editor->cmdkoubaisettei);
  auto* slope = shownForm<qxgui::frm_fhkoubai>();
  QVERIFY(slope);
  typeInto(slope->Text1[2], gradient);
  if (!rise.isNull()) typeInto(slope->Text1[1], rise);
  clickOn(slope->Command1[1]);
  DefinitionSession::settle();
  QVERIFY(editor->isVisible());
}

}  // namespace qxtest
