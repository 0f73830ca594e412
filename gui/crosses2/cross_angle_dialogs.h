#pragma once
// The cross dialogs with an angle entry: the cross at a station of a survey
// line, along its normal or turned from it by an angle, or inclined by a
// slope cross (frmSokuten, kind 23); the cross through the crossing of a
// line and a base cross, turned by an angle from the line's tangent
// (frmSessen, kind 25) or set at an angle to the X axis (frmKLineKou,
// kind 26), one design with a table of their differences.
#include <QString>

#include "crosses2/cross_frame.h"

class QCheckBox;
class QLabel;

namespace qxgui {

class frmSokuten : public CrossDefinitionForm {
  Q_OBJECT
 public:
  explicit frmSokuten(QWidget* owner = nullptr);

  QCheckBox* Check1 = nullptr;
  // The survey line's section distance, shown.
  QLabel* Label2 = nullptr;
  // The angle of the record as the decimal text of its packed form.
  QString AngleText;

  void ClearCrossFields() override;
  // The check of one box, when it is left and again on confirm: false after
  // its message (the focus back in the box).
  bool CheckEntryBox(int index);

 protected:
  bool BoxLeft(int index) override;
  void Confirm() override;
  bool FillFromRecord() override;

 private:
  void EnableOptions();
  QWidget* angleGroup_ = nullptr;
  QWidget* slopeGroup_ = nullptr;
};

struct AngleCrossTable;

class AngleCrossForm : public CrossDefinitionForm {
  Q_OBJECT
 public:
  AngleCrossForm(QWidget* owner, const AngleCrossTable& table);

 protected:
  QString EmptyText(int index) const override;
  bool CheckKind() override;
  bool FillRecord() override;
  bool FillFromRecord() override;
  bool PutRefusedKeepsFocus() const override { return true; }
  QString DeleteEmptyText() const override { return QStringLiteral("設定ｸﾛｽ名が未入力です。"); }
  bool DeleteEmptyToFront() const override { return false; }
  bool DeleteFailureKeepsFocus() const override;

 private:
  const AngleCrossTable& table_;
};

class frmSessen : public AngleCrossForm {
  Q_OBJECT
 public:
  explicit frmSessen(QWidget* owner = nullptr);
};

class frmKLineKou : public AngleCrossForm {
  Q_OBJECT
 public:
  explicit frmKLineKou(QWidget* owner = nullptr);
};

}  // namespace qxgui
