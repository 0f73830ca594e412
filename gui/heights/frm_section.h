#pragma once
// frmSection ("ライン名入力、区間構成"): the section editor of one
// cross-section group, in three steps in one window: 1 line names and the
// row of sections, 2 the vertical references of the carriageways, 3 slopes
// and rises. It works on the working copy of heights_state.h and stores the
// finished group into the library's working set (PUTCGRDTP).
//
// The group list opens it for an existing group, the new cross-section
// template for a new one (ParentForm the opener). While one of its setting
// dialogs is open it is hidden; ReturnFrom says which dialog it waits for
// (1 the vertical reference choice, 2 the slope choice, 3 a line's
// definition dialog) and its activation takes the dialog's result over.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/record_conversion.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qxgui {

class DrawingSurface;

class frmSection : public QWidget {
  Q_OBJECT

 public:
  explicit frmSection(QWidget* owner, QWidget* parentForm);
  ~frmSection() override;

  // The open editor, or null.
  static frmSection* instance();
  // How the vertical reference and slope dialogs are opened (the next
  // windows of the editor register them); unset, the buttons only warn.
  static std::function<void(frmSection*)>& openReferenceChoice();
  static std::function<void(frmSection*)>& openSlopeChoice();

  // ---- Controls ----
  DrawingSurface* PicAll = nullptr;
  std::array<QLineEdit*, 11> txtLineName{};  // 1 .. 10
  std::array<QLabel*, 11> lblLineName{}, lblFH{};
  std::array<QLabel*, 10> lblSection{}, picCant{}, lblCant{}, lblHeight{};  // 1 .. 9
  QLabel* lblTitle_Line = nullptr;
  QLabel* lblTitle_Section = nullptr;
  QLabel* lblTitle_FH = nullptr;
  QLabel* lblTitle_Cant = nullptr;
  QLabel* lblTitle_Height = nullptr;
  QWidget* PicCurrentSection = nullptr;
  QLabel* imgCurrentSecArrow = nullptr;
  QScrollBar* HScrollPic = nullptr;
  QScrollBar* VScrollPic = nullptr;
  QPushButton* SSComLeft = nullptr;
  QPushButton* SSComRight = nullptr;
  QPushButton* cmdLCopInsert = nullptr;
  QPushButton* cmdCarLaneInsert = nullptr;
  QPushButton* cmdRCopInsert = nullptr;
  QPushButton* cmdSeparatorInsert = nullptr;
  QPushButton* cmdSecDelete = nullptr;
  QPushButton* cmdLineSetting = nullptr;
  QPushButton* cmdjyudansettei = nullptr;
  QPushButton* cmdkoubaisettei = nullptr;
  std::array<QPushButton*, 3> cmdEdit{};  // 0 ｺﾋﾟｰ, 1 貼付, 2 反転貼付
  QPushButton* cmdReturn = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdCancel = nullptr;
  std::array<QCheckBox*, 2> Chk_OpenSwitch{};

  // ---- State of the step ----
  QPointer<QWidget> ParentForm;
  int16_t WizardStep = 1;
  int16_t Edited = 0;
  int16_t FormReady = 0;
  int16_t SectionCount = 0;
  int16_t TopPos = 1;
  int16_t LastShownPos = 1;
  int16_t StepTwips = 500;
  int16_t VScrollValue = 0;
  int16_t BackToTemplate = 0;
  int16_t Finished = 0;
  int16_t ReturnFrom = 0;
  int32_t MaxSecPos = 0;
  QString FocusText;
  std::vector<QString> LineNameDisp;  // 1 .. MaxSecPos + 1
  std::vector<int16_t> SecClass;      // 0 .. MaxSecPos
  std::vector<double> PicY, CantSign;  // 1 .. MaxSecPos
  std::vector<double> DefCant, DefHeight;  // 0 .. MaxFhData, by section record
  std::vector<bool> CantSet;
  GuiCgrdSection CopyData;
  // The carriageway sets of the step-2 check.
  int16_t KumiCount = 0;
  std::vector<QString> KumiLeftName, KumiRightName;  // 1 .. maxcg
  std::vector<int16_t> KumiJudan;
  int16_t KumiStartPos = 0;
  QString KumiKijunName;

  // ---- Model (the working copy and the display arrays) ----
  int32_t Get_Idx_FH_DATA(int32_t position) const;
  int16_t Get_Idx_FH_LINE(int32_t position) const;
  // The kind of the section at a position; 0 outside the composition.
  int32_t KindAt(int32_t position) const;
  void Set_Struct_NewHeight();
  void Set_Struct_NewLMR(int32_t k);
  void get_data();
  void Search_FH_Kijun();
  void Init_Variables();
  void Clear_Struct();

  // ---- Navigation and storing ----
  void cmdNext_Click();
  void cmdReturn_Click();
  void cmdCancel_Click();
  bool put_cgrd_tp(int16_t order);

  // ---- Checks before the next step ----
  int16_t Data_Next_Check();
  int16_t Check_FH_LINE_DATA();
  int16_t Check_Line_Duplicate(QString& names, int16_t& count);
  int16_t Check_Property();
  void Check_JUDAN_DATA();

  // ---- Picture ----
  void init_form();
  void Clear_PicTitle();
  void Display_Image();
  void Arrange_CurrentArrow();
  int16_t Get_CurrentSec(double x) const;
  void HScroll_Control();
  void ClearCopyData();
  void PicAll_MouseUp(double x);
  void SectionControl_Click(int j, bool resetFocus);
  void SSComLeft_Click();
  void SSComRight_Click();

  // ---- Editing commands ----
  void InsertCommand(int32_t kind);
  void Insert_Check(int32_t kind, int16_t& refused) const;
  void Insert_Section(int32_t kind);
  void cmdSecDelete_Click();
  void Delete_Check(int16_t& refused, QString& rightName, QString& leftName) const;
  void Delete_Section();
  void cmdEdit_Click(int index);
  void Button_Enable_Control();
  void Which_ComButton_Select();

  // ---- Line names and setting buttons ----
  void ResetFocus_LineName();
  void cmdLineSetting_Click();
  void cmdjyudansettei_Click();
  void cmdkoubaisettei_Click();
  void ButtonClick();

  // The step's activation: takes over what a setting dialog left.
  void Form_Activate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Form_Load();
  void Form_Unload();
  // The question of "ｷｬﾝｾﾙ" after an edit: true when the user lets the
  // input go (or there was none).
  bool MayCancel();
  void txtLineName_Change(int index);
  void txtLineName_GotFocus(int index);
  void txtLineName_LostFocus(int index);
  bool txtLineName_Validate(int index);
  void HScrollPic_Change(int value);
  void VScrollPic_Change(int value);
  void Check_JUDAN_KUMI_SU(int16_t& runLength, int16_t& setCount, int16_t& referenceCount, QString& leftName,
                           QString& rightName);
  void PicY_Template(const std::vector<int32_t>& kinds, const std::vector<int16_t>& markers);
  void PicY_Stored();
  double ColumnWidth() const;
  // Half the picture's scale height, taken positive.
  double PicAllHalfHeight() const;
  int PixelX(double x) const;
  void OpenSettingDialog(const std::function<void(frmSection*)>& open, int16_t kind);
  QString Caption(const QString& stepText) const;

  bool unloading_ = false;
  bool settingText_ = false;
  QPixmap* leftArrow_ = nullptr;
  QPixmap* rightArrow_ = nullptr;
};

}  // namespace qxgui
