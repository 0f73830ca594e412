#pragma once
// frmChan ("座標変換"): the coordinate transformation of one block. Two
// reference points set up the block's local system: the reference point
// becomes its origin, the axis-direction point fixes its x axis. Each point
// is the crossing of a line and a cross, the crossing of two lines, or given
// by its coordinates (the axis mode); optionally the two points take
// coordinates of their own after the transformation, and the axes may change
// between the mathematical and the survey convention. The dialog edits the
// stored definition only (GETCHAN, PUTCHAN, DELCHAN after USEBRIG).
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

#include "foundation/per_block_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;

// The argument list of PUTCHAN and GETCHAN; index 0 of X and Y is point 1.
struct ChanRecord {
  int32_t flags = 0;
  int32_t axisMode = 0;
  QByteArray firstNames = QByteArray(10, ' ');
  QByteArray secondNames = QByteArray(10, ' ');
  std::array<double, 4> x{}, y{};
};

class frmChan : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  // Loads the block's transformation (asking whether to show a stored one).
  frmChan(QWidget* owner, const QString& brigName);

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return edited_; }

  // Index 1 "ライン名とクロス名", 2 "ライン名とライン名", 3 "座標"; 0 unused.
  std::array<QRadioButton*, 4> Option1{};
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  // 0 the name frame, 1 the coordinate frame, 2 the after-transformation frame.
  std::array<QGroupBox*, 3> Frame1{};
  // Index 1 the reference point, 2 the axis-direction point; 0 unused.
  std::array<QLineEdit*, 3> Text1{}, Text2{}, Text3{}, Text4{}, Text5{}, Text6{};
  // Index 1 to 4: the row labels and the two column heads of each frame.
  std::array<QLabel*, 5> Label1{}, Label2{}, Label3{};
  // 1 "確定", 2 "取消", 3 "削除".
  std::array<QPushButton*, 4> Command1{};
  // The box whose focus-loss check failed and that keeps the focus.
  QLineEdit* FieldInError() const { return fieldInError_; }

  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Load();
  void OptionRule();
  void Check2Rule();
  int16_t AxisMode() const;
  bool CheckNameBox(QLineEdit* box, bool secondColumn);
  bool CheckCoordinateBox(QLineEdit* box);
  ChanRecord RecordFromBoxes() const;
  // Whether the block holds the transformation of the record as it is
  // (what a confirm would store again).
  bool HeldAsStored(const ChanRecord& record) const;
  void Ok();
  void Delete();
  void Done();
  void Warn(const QString& text);
  void Refuse(QLineEdit* box, const QString& text);

  QString brigName_;
  bool edited_ = false;
  QLineEdit* fieldInError_ = nullptr;
};

void RegisterChan(MDIForm1& window);

}  // namespace qxgui
