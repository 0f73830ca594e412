#pragma once
// frm2CrossA ("２クロス上＠割"): the additional lines of GSET kind 8, which
// divide the band between line 1 and line 2, from cross 1 to cross 2, into
// N equal parts: one definition sets the N - 1 lines listed in Combo1 at
// once, in list order. The list is edited with "入力" (add, after loading
// the definition of a name that already sets lines of this kind), "変更"
// (rename the selected item) and "削除" (remove it); the lines and crosses
// are checked when their boxes are left, N between 2 and maxln - 1.
//
// A stored definition is loaded by any of its names, and the delete removes
// the whole definition of the first listed name.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "addlines2/line_definition_form.h"

class QComboBox;
class QLabel;

namespace qxgui {

class frm2CrossA : public LineDefinitionForm {
  Q_OBJECT

 public:
  explicit frm2CrossA(QWidget* owner = nullptr);

  QComboBox* Combo1 = nullptr;
  // Command3(1) "入力", Command3(2) "削除", Command3(3) "変更".
  std::array<QPushButton*, 4> Command3{};
  // N - 1, beside "個設定".
  QLabel* Label2 = nullptr;

  // Slots 1 .. maxln - 2: the list's names (slot 1 also the name being edited).
  std::vector<QString> SetNames;
  int16_t SelectedIndex = -1;
  int16_t NewNameFlag = 0, AskedFlag = 0, NotAddedFlag = 0;

  // The 1-based place of the combo's text in the list (both right-trimmed,
  // compared exactly), or -1.
  int16_t FindListedName() const;
  void ResetSketch();
  void ClearFields() override;
  void Command3_Click(int index);

 protected:
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  void LoadSteps() override;
  void Confirm() override;
  bool EmptyChecks() override;
  void Delete() override;

 private:
  void BuildControls();
  void Combo1_Change();
  void Combo1_GotFocus();
  // Item index shown in the combo (-1: none, the text kept).
  void SelectItem(int index);
  void RestoreSelectedSlot();
  void ListToSlots();
  int ListCount() const;
  QString Listed(int index) const;
  void FocusList();
  bool Refuse(const QString& text, QWidget* focus);

  bool editEnding_ = false;
};

}  // namespace qxgui
