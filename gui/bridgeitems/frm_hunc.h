#pragma once
// frmHunc ("床版厚・床版変化"): the slab thickness of a block (pavement
// included; GETHANC, PUTHANC, DELHANC) and its slab change, at most two rows
// from a start to an end vertical line with a height, a cross slope in
// percent, an offset from the start line and a slab thickness (GETHANC1,
// PUTHANC1, DELHANC1). The box "床版厚を修正する" switches the rows on; while
// it is cleared only the thickness is stored.
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

#include "foundation/per_block_dialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qxgui {

class FieldChecks;
class MDIForm1;

class frmHunc : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  // Loads the block's slab data.
  frmHunc(QWidget* owner, const QString& brigName);

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return edited_; }

  QLineEdit* Text1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QFrame* Shape1 = nullptr;
  // Index 1 and 2 (rows); index 0 unused. Label2 1 to 6.
  std::array<QLabel*, 7> Label2{};
  std::array<QLineEdit*, 3> Text2{}, Text3{}, Text4{}, Text5{}, Text6{}, Text7{};
  // 1 "確定", 2 "取消", 3 "削除".
  std::array<QPushButton*, 4> Command1{};

  void Command1_Click(int index);
  // -1 no row used, -2 row 2 used without row 1, else the last used row.
  int CountSlabChangeRows() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Load();
  void Ok();
  void Delete();
  void ClearSlabFields();
  void SetRowsEnabled(bool enabled);
  // The six fields of a row: 0 start line … 5 slab thickness.
  std::array<QLineEdit*, 6> RowFields(int row) const;
  int CheckFieldType(QLineEdit* field, const QString& type);
  int CheckValue(bool accepted, const QString& message);
  int CheckHeight(int row);
  int CheckCrossSlope(int row);
  int CheckOffset(int row);
  int CheckSlabThickness(QLineEdit* field);
  bool CheckLineField(QLineEdit* field, const QString& message);
  // The number a value field stands for: the value read when the field
  // shows it as loaded, else the number of its text.
  double FieldValue(QLineEdit* field, int row, int column) const;
  double SlabThickness() const;
  void Warn(const QString& text);
  void Focus(QWidget* field);

  QString brigName_;
  bool edited_ = false;
  // What loading read and showed, so that an untouched field writes back
  // the value read rather than its shortened text.
  double loadedSlab_ = 0;
  QString loadedSlabText_;
  std::array<std::array<double, 4>, 3> loadedValues_{};
  std::array<std::array<QString, 4>, 3> loadedTexts_{};
};

void RegisterHunc(MDIForm1& window);

}  // namespace qxgui
