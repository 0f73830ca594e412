#pragma once
// frmGosei ("追加ラインの合成"): a composite line (a CMPS item), one new line
// made of an ordered list of existing lines. The user names the composite,
// builds the list of its lines and confirms; an existing composite's list is
// shown for editing, and a composite can be deleted. In "分解する" mode the
// confirm stores nothing.
#include <QString>

#include <array>
#include <cstdint>

#include "foundation/definition_form.h"
#include "foundation/definition_records.h"

class QListWidget;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frmGosei : public DefinitionForm {
  Q_OBJECT

 public:
  explicit frmGosei(QWidget* owner = nullptr);

  // ---- Controls ----
  QListWidget* List1 = nullptr;  // the lines of the composite, in order
  QListWidget* List2 = nullptr;  // the composites that exist
  std::array<QRadioButton*, 3> Option1{};  // 1 "合成する", 2 "分解する"
  std::array<QPushButton*, 3> Command2{};  // 1 "データ追加", 2 "データ削除"
  std::array<QPushButton*, 4> Command1{};  // 1 "確定", 2 "取消", 3 "削除"

  // 1 compose, 2 decompose.
  int16_t Mode = 1;

  void Command1_Click(int index);
  void Command2_Click(int index);
  void List2_DblClick();

 protected:
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;

 private:
  void BuildControls();
  void FillCompositeList();
  void LoadComposite(const QString& name);
  bool InList2(const QString& name) const;
  void Option1_Click(int index);
  void AddLine();
  void Confirm();
  void Delete();
  // The message of a refused line: the text, "(", the caption and the place.
  void Refuse(const QString& text, const QString& place);

  QString name_;  // the composite's name, 5 characters
};

}  // namespace qxgui
