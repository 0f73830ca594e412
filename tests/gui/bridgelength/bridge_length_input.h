#pragma once
// What the GUI tests type into the bridge-length input (橋長決定 › 入力...)
// for the worked case of the bridge-length road of the test data.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

#include "definition_session.h"
#include "bridgelength/frm_pelux.h"
#include "foundation/tab_strip.h"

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

}  // namespace bridgelengthtest
