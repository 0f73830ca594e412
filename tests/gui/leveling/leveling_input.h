#pragma once
// The leveling conditions the GUI tests type into 均しｺﾝｸﾘｰﾄ厚の計算, on the
// leveling road of the test data (lines LL G1 CL G2 RR, crosses P20 to P28).
#include <QString>

#include "definition_session.h"
#include "foundation/spread_grid.h"
#include "leveling/frm_narasicon.h"

namespace levelingtest {

// Axis (CL, P20) -> (CL, P28); range LL-RR, P20-P28 with its minimum.
inline void typeAxisAndRange(qxgui::frmnarasicon* form, const QString& minimum = QStringLiteral("0.05")) {
  qxtest::typeInto(form->Text5[1], QStringLiteral("CL"));
  qxtest::typeInto(form->Text6[1], QStringLiteral("P20"));
  qxtest::typeInto(form->Text5[2], QStringLiteral("CL"));
  qxtest::typeInto(form->Text6[2], QStringLiteral("P28"));
  const char* cells[5] = {"LL", "RR", "P20", "P28", nullptr};
  for (int c = 1; c <= 4; ++c) form->vaSpread1->pasteText(c, 1, QString::fromLatin1(cells[c - 1]));
  form->vaSpread1->pasteText(5, 1, minimum);
}

// Method 3点入力 with the points of the tests.
inline void typeThreePoints(qxgui::frmnarasicon* form) {
  form->Combo1->setCurrentIndex(4);
  const char* points[3][3] = {{"G1", "P20", "0.10"}, {"G2", "P20", "0.10"}, {"CL", "P28", "0.12"}};
  for (int i = 1; i <= 3; ++i) {
    qxtest::typeInto(form->Text30[i], QString::fromLatin1(points[i - 1][0]));
    qxtest::typeInto(form->Text31[i], QString::fromLatin1(points[i - 1][1]));
    qxtest::typeInto(form->Text32[i], QString::fromLatin1(points[i - 1][2]));
  }
}

}  // namespace levelingtest
