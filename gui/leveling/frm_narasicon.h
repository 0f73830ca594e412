#pragma once
// frmnarasicon ("均しｺﾝｸﾘｰﾄ厚の計算"): the leveling-concrete conditions of one
// block: the girder's longitudinal direction, one to five judgement ranges
// in a grid, the conditions of one of ten condition-setting methods (one
// panel of fields each), the optional camber (one panel per input kind) and
// the commands that store, compute, delete or show the relative road
// heights. Stored conditions open on their method with every field filled.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "foundation/per_block_dialog.h"
#include "leveling/frm_resolt.h"
#include "leveling/leveling_conditions.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class FieldChecks;
class MDIForm1;
class SpreadGrid;

class frmnarasicon : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  // Loads the block's conditions; the opener has run check_preload.
  frmnarasicon(QWidget* owner, const QString& brigName);
  ~frmnarasicon() override;

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return edited_; }

  // 0 when the block has lines and crosses in its output range; else -1
  // after a beep and "「出力範囲選択」ﾃﾞｰﾀが未定義です。".
  static int check_preload(const QString& brigName);

  // ---- Controls (arrays indexed as the dialog numbers them) ----
  std::array<QPushButton*, 5> Command2{};  // 0 確定 1 取消 2 削除 3 計算開始 4 相対路面高表示
  QComboBox* Combo1 = nullptr;              // method
  QComboBox* Combo2 = nullptr;              // camber input kind
  QCheckBox* Check1 = nullptr;              // ｷｬﾝﾊﾞ計算する
  std::array<QRadioButton*, 3> Option1{}, Option2{};  // 1, 2
  SpreadGrid* vaSpread1 = nullptr;
  std::array<QFrame*, 10> Frame1{};         // method panels 0 to 9
  std::array<QFrame*, 4> Frame2{};          // camber panels 1 to 3
  QLineEdit* Text1 = nullptr;               // carrier of the grid cells, hidden
  QLineEdit* Text4 = nullptr;               // pavement, hidden
  QLabel* Label4 = nullptr;
  std::array<QLineEdit*, 3> Text5{}, Text6{};  // 1 origin, 2 positive direction
  QLineEdit *Text11 = nullptr, *Text12 = nullptr, *Text13 = nullptr, *Text15 = nullptr;
  std::array<QLineEdit*, 4> Text30{}, Text31{}, Text32{};
  std::array<QLineEdit*, 3> Text40{}, Text41{}, Text42{};
  QLineEdit* Text43 = nullptr;
  std::array<QLineEdit*, 3> Text50{}, Text51{}, Text52{};
  QLineEdit* Text53 = nullptr;
  QLineEdit *Text60 = nullptr, *Text61 = nullptr, *Text62 = nullptr, *Text63 = nullptr, *Text64 = nullptr;
  QLineEdit *Text70 = nullptr, *Text71 = nullptr, *Text72 = nullptr, *Text73 = nullptr, *Text74 = nullptr;
  std::array<QLineEdit*, 3> Text75{}, Text76{};
  std::array<QLineEdit*, 4> Text8{};
  std::array<QLineEdit*, 3> Text9{};
  QLineEdit* Text100 = nullptr;
  std::array<QLineEdit*, 3> Text110{}, Text111{};
  std::array<QLineEdit*, 4> Text120{}, Text121{};

  void Command2_Click(int index);
  void ShowMethodPanel(int method, int mode);
  void ShowCamberPanel(int kind, int mode);
  void SetDialogSize(int state);

  // The outer height the dialog has set itself, in twips (4485 / 6405).
  int DialogHeightTwips() const { return heightTwips_; }
  int DialogWidthTwips() const { return widthTwips_; }
  // The working copy, the state shared with the results window and that window.
  const PlaneConditions& Conditions() const { return conditions_; }
  const LevelingState& State() const { return *state_; }
  frmresolt* ResultWindow() const { return result_; }
  // The -1 / 0 flag of the last number-box syntax check.
  int NumberFieldInvalid() const { return numberFieldInvalid_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void Form_Load();
  void ClearFields();
  int GetConditions();
  int BuildCamberArguments();
  void BuildConditionArguments();
  int CheckHeightsDefined();
  void StoreConditions(int index);
  void DeleteConditions();
  void OpenResults(int mode);
  void CloseResults();

  // ---- Checks ----
  // A place a check marks: the text it checks and how the place is marked.
  struct Checked {
    QString text;
    std::function<void()> mark;
  };
  Checked Box(QLineEdit* box);
  void MarkFieldError(QLineEdit* box);
  void CheckNumberField(QLineEdit* box, const QString& text, int kind);
  int CheckNameEntered(const Checked& field, int code);
  int CheckNameDefined(const Checked& field, int kind);
  int CheckValueRange(int code, QLineEdit* box);
  int CheckGirderDirection();
  int CheckRangeGrid();
  int CheckMethodInput();
  int CheckCamberInput();
  void AddNumberBox(QLineEdit* box);
  void AddNameBox(QLineEdit* box);

  // ---- Range grid ----
  void GridCellChanged(int col, int row);
  void GridGotFocus();
  void GridRightClick(int clickType, int col, int row, QPoint globalPos);

  QString brigName_;
  bool edited_ = false;
  int numberFieldInvalid_ = 0;
  int heightTwips_ = 0, widthTwips_ = 0;
  double pixelsPerTwip_ = 1.0 / 15;
  PlaneConditions conditions_;
  // The pavement thickness of each judgement range as read: the dialog has
  // no box for it, and a confirm stores it as it is.
  std::array<double, kPlaneRanges> storedPavement_{};
  std::shared_ptr<LevelingState> state_;
  QPointer<frmresolt> result_;
  FieldChecks* steps_ = nullptr;
};

void RegisterLevelingForms(MDIForm1& window);

}  // namespace qxgui
