#pragma once
// frm2CrossA ("２クロス上＠割"): the additional lines of GSET kind 8, which
// divide the band between line 1 and line 2, from cross 1 to cross 2, into
// N equal parts: one definition sets the N - 1 lines listed in Combo1 at
// once, in list order. The list is edited with "入力" (add, after loading
// the definition of a name that already sets lines of this kind), "変更"
// (rename the selected item) and "削除" (remove it: foundation/name_list.h);
// the lines and crosses are checked when their boxes are left, N between 2
// and maxln - 1.
//
// A stored definition is loaded by any of its names, and the delete removes
// the whole definition of the first listed name.
#include <QString>

#include <array>
#include <cstdint>
#include "addlines2/line_definition_form.h"
#include "foundation/name_list.h"

class QComboBox;
class QLabel;

namespace qxgui {

class frm2CrossA : public LineDefinitionForm {
  Q_OBJECT

  // Declared first: SelectedIndex names its selection.
  NameList names_;

 public:
  explicit frm2CrossA(QWidget* owner = nullptr);

  QComboBox* Combo1 = nullptr;
  // Command3(1) "入力", Command3(2) "削除", Command3(3) "変更".
  std::array<QPushButton*, 4> Command3{};
  // N - 1, beside "個設定".
  QLabel* Label2 = nullptr;

  // The list index the list's buttons work on; -1 none.
  int16_t& SelectedIndex = names_.selected;

  // The 1-based place of the combo's text in the list (both right-trimmed,
  // compared exactly), or -1.
  int16_t FindListedName() const { return names_.find(); }
  void ResetSketch();
  void ClearFields() override;

 protected:
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  void LoadSteps() override;
  // The two lines, the two crosses and the division number.
  unsigned ShownParts() const override { return kGsetL1 | kGsetL2 | kGsetC1 | kGsetC2 | kGsetCount; }
  void Confirm() override;
  bool EmptyChecks() override;
  void Delete() override;

 private:
  NameList::Rules ListRules();
  void BuildControls();
  bool Refuse(const QString& text, QWidget* focus);
};

}  // namespace qxgui
