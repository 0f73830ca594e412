#pragma once
// The division dialogs: one CSET definition sets a whole group of crosses
// at the points that divide a stretch into N equal parts ("＠" is N): on one
// line between two crosses (frm1LineA, kind 7, N - 1 crosses), between two
// lines and two crosses (frm2LineA, kind 9, N - 1 crosses), and N + 1 crosses
// a given distance apart centred between two crosses (frmCrossTouA, kind 8).
//
// The names to set are a list (Combo1, edited by "入力", "変更", "削除":
// foundation/name_list.h); any name of a stored group loads the whole
// group; "確定" stores the group, starting from the group as loaded when it
// replaces it (LoadedCross: what the boxes do not show stays as stored),
// "削除" deletes it. A table gives each kind's boxes, texts and pairs of
// names that must differ.
#include <QString>

#include <array>
#include <cstdint>

#include "crosses/cross_line_frame.h"
#include "foundation/definition_form.h"
#include "foundation/definition_records.h"
#include "foundation/name_list.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qxgui {

struct DivisionTable;

class DivisionForm : public DefinitionForm {
  Q_OBJECT

 public:
  DivisionForm(QWidget* owner, const DivisionTable& table);

  QComboBox* Combo1 = nullptr;
  // Command3(1) "入力", Command3(2) "変更", Command3(3) "削除".
  std::array<QPushButton*, 4> Command3{};
  // Command2(1) "確定", Command2(2) "取消", Command2(3) "削除".
  std::array<QPushButton*, 4> Command2{};
  // How many crosses the group sets.
  QLabel* Label2 = nullptr;
  CsetRecord Cset;

  // The 1-based place of Combo1's text in the list; -1 when not listed.
  int16_t FindInNameList() const { return names_.find(); }
  void LoadDivisionDefinition();
  void ClearDivisionFields();
  void ResetDivisionSketch();

 protected:
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  // Whatever takes the focus, the plan view included: the sketch rests.
  void BoxFocusLost(int index) override;
  // The focus goes to "入力" first (a pending pick is dropped); nothing is checked.
  void BeforeUnload() override;

 private:
  NameList::Rules ListRules(const DivisionTable& table);
  void BuildControls();
  void LoadGroup();
  bool CheckSlope();
  void Confirm();
  void Delete();

  // The list with its selection and flags.
  NameList names_;
  // The group last loaded, under its first name.
  LoadedCross loaded_;
  const DivisionTable& table_;
};

class frm1LineA : public DivisionForm {
  Q_OBJECT
 public:
  explicit frm1LineA(QWidget* owner = nullptr);
};
class frmCrossTouA : public DivisionForm {
  Q_OBJECT
 public:
  explicit frmCrossTouA(QWidget* owner = nullptr);
};
class frm2LineA : public DivisionForm {
  Q_OBJECT
 public:
  explicit frm2LineA(QWidget* owner = nullptr);
};

}  // namespace qxgui
