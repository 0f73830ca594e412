#pragma once
// What the GUI tests type into the bridge-length input (橋長決定 › 入力...)
// for the worked case of the bridge-length road of the test data.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QTableWidget>
#include <QTest>

#include "definition_session.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "foundation/tab_strip.h"
#include "mainwindow/mdi_form1.h"

namespace bridgelengthtest {

using qxgui::frmpelux;

inline const char* const kNames[24] = {"",   "CL", "L1", "L2", "RCL", "R1",  "R2", "G",   "G1",  "G2",  "A1", "K1",
                                       "B1", "A2", "K2", "B2", "PB1", "F1",  "F1L", "F1R", "PB2", "F2", "F2L", "F2R"};

inline void typeNames(frmpelux* form) {
  for (int k = 1; k <= 23; ++k) form->txtLine[static_cast<size_t>(k)]->setText(QString::fromLatin1(kNames[k]));
}

// The conditions of the worked case: both abutments square to the road
// centre line, seat widths 1.5, the girder direction through A1 and A2 on
// CL, the bridge length rounded to 5 and the stations to 10.
inline void typeConditions(frmpelux* form) {
  form->SSTab_conditions->setTab(0);
  form->optAbutDirection[5]->click();
  const char* angle[6] = {"90", "0", "0", "90", "0", "0"};
  for (int i = 0; i < 6; ++i) qxtest::typeInto(form->txtCondition[static_cast<size_t>(12 + i)], QString::fromLatin1(angle[i]));
  form->SSTab_conditions->setTab(1);
  qxtest::typeInto(form->txtShoe[1], QStringLiteral("1.5"));
  qxtest::typeInto(form->txtShoe[2], QStringLiteral("1.5"));
  form->txtL1->setText(QStringLiteral("5"));
  form->SSTab_conditions->setTab(3);
  form->OptGDirection[2]->click();
  qxtest::typeInto(form->txtKeta[4], QStringLiteral("0"));
  qxtest::typeInto(form->txtKeta[5], QStringLiteral("0"));
  form->SSTab_conditions->setTab(2);
  form->optRound[1]->click();
  form->cboCondition[1]->setEditText(QStringLiteral("5"));
  form->cboCondition[2]->setEditText(QStringLiteral("10"));
}

// The menu item's block selection, the block of grid row `row` (0 the
// basic block) clicked and ブロック選択.
inline qxgui::frmBlockSelect* chooseBlock(qxtest::DefinitionSession& s, const char* menuItem, int row) {
  s.window->menuItem(QString::fromLatin1(menuItem))->trigger();
  qxgui::frmBlockSelect* select = qxtest::DefinitionSession::shown<qxgui::frmBlockSelect>();
  if (!select) return nullptr;
  QTableWidget* view = select->vaSpread1->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 2)).center());
  qxtest::clickOn(select->Command1[1]);
  qxtest::DefinitionSession::settle();
  return select;
}

// 橋長決定 › 入力 of the block of row `row`, the worked case typed,
// 計算開始: whether it calculated without a box.
inline bool calculateWorkedCase(qxtest::DefinitionSession& s, int row) {
  if (!chooseBlock(s, "mnuPELUX_Input", row)) return false;
  auto* form = qobject_cast<frmpelux*>(qxgui::OpenPerBlockDialog(QStringLiteral("frmpelux")));
  if (!form) return false;
  qxtest::showActive(form);
  typeNames(form);
  qxtest::clickOn(form->command_next);
  if (form->wizard_step != 2) return false;
  typeConditions(form);
  qxtest::clickOn(form->command_next);
  qxtest::DefinitionSession::settle();
  return s.boxes.shown.empty();
}

}  // namespace bridgelengthtest
