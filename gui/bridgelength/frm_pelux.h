#pragma once
// frmpelux ("橋長決定計算"): the bridge-length input of one block, a wizard
// of two steps. Step 1 names the 23 lines of the determination (road, river,
// girder and both abutments) on three pages, each with a sketch of its
// lines: a line is drawn solid when its name is a stored line and dotted when
// not, the current line red; a click near a sketch line makes it current.
// Step 2 takes the conditions on four pages (abutment direction, abutment
// dimensions, rounding and decision, girder direction), each page enabling
// the fields of its chosen method. "次へ >" checks the names and moves on;
// "計算開始" checks the conditions, stores the record (PUTPELUXTP), has the
// library calculate and shows the result sheet in the result window; only
// the calculation stores anything.
#include <QLineF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "bridgelength/pelux.h"
#include "foundation/drawing_surface.h"
#include "foundation/per_block_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;
class TabStrip;

// A sketch of step 1: lines k (1..23) with their end points in twips and
// a name label beside each.
class PeluxSketch : public DrawingSurface {
  Q_OBJECT

 public:
  PeluxSketch(QWidget* parent, double widthTwips, double heightTwips);
  void addLine(int k, const QLineF& line, const QPointF& labelAt);
  const std::vector<int>& lineIndexes() const { return indexes_; }
  // Draws every line: solid when defined, dotted else; the current one red.
  void redraw(const std::array<bool, 24>& defined, int current, const std::array<QString, 24>& names);
  // The line nearest to the click within 100 twips (and at most 100 twips
  // beyond its ends); 0 for none, the lower index on a tie.
  int hitTest(double x, double y) const;
  QLineF line(int k) const { return lines_[static_cast<size_t>(k)]; }

 signals:
  void doubleClicked();
  void labelClicked(int k);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLineF, 24> lines_{};
  std::array<QPointF, 24> labelAt_{};
  std::vector<int> indexes_;
};

// The hit test over the lines first..last of an array indexed by line.
int LineHitTest(const std::array<QLineF, 24>& lines, int first, int last, double x, double y);

class frmpelux : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  frmpelux(QWidget* owner, const QString& brigName);

  QString BrigName() const override { return brigName_; }
  void setBrigName(const QString& name);
  bool HasUnsavedEdits() const override { return data_changed != 0; }
  void DiscardEdits() override { leaveAgreed_ = true; }
  // A form hidden while this one is open and shown again as it closes.
  void setParentForm(QWidget* form) { parentForm_ = form; }

  // ---- Step 1 (index 1..23; 0 unused) ----
  TabStrip* SSTab_linename = nullptr;
  std::array<QLabel*, 24> lblLineTitle{};
  std::array<QLineEdit*, 24> txtLine{};
  PeluxSketch* picRoadRiver = nullptr;
  PeluxSketch* picLineNameMod = nullptr;
  PeluxSketch* picAbut = nullptr;
  QPushButton* cmdLineSetting = nullptr;

  // ---- Step 2 ----
  TabStrip* SSTab_conditions = nullptr;
  std::array<QRadioButton*, 6> optAbutDirection{};  // 1..5
  QGroupBox* frmRiverLine = nullptr;
  std::array<QRadioButton*, 4> optRiverLine{};  // 1..3
  std::array<QLineEdit*, 18> txtCondition{};    // 1..17
  std::array<QLabel*, 24> lblAbutTitle{};       // 1..23
  QLabel* lblSecLen = nullptr;
  std::array<QLineEdit*, 3> txtShoe{};  // 1, 2
  std::array<QLineEdit*, 2> txtPara{}, txtFooting{};
  std::array<QRadioButton*, 2> optFootingL1{}, optFootingR1{}, optFootingL2{}, optFootingR2{};
  QLineEdit *txtL1 = nullptr, *txtR1 = nullptr, *txtL2 = nullptr, *txtR2 = nullptr;
  std::array<QLineEdit*, 12> txtParapet{};
  std::array<QRadioButton*, 5> optRound{};     // 1..4
  std::array<QComboBox*, 4> cboCondition{};    // 1..3
  std::array<QLineEdit*, 5> txtRound{};        // 1..4
  std::array<QLabel*, 12> lblRound{};          // 1..11
  std::array<QLabel*, 3> lblSecLenRound{};     // 1, 2
  std::array<QComboBox*, 2> cobKettei{};
  std::array<QRadioButton*, 5> OptGDirection{};  // 1, 2, 4
  std::array<QLineEdit*, 10> txtKeta{};          // 1..9
  std::array<QLabel*, 14> lblKeta{};             // 1..13

  QPushButton* command_prev = nullptr;
  QPushButton* command_next = nullptr;
  QPushButton* command_close = nullptr;

  // The form's state.
  int32_t wizard_step = 1;
  int16_t data_changed = 0;
  int16_t first_activate = 1;
  // The station interval of the road centre line found by step 1.
  int32_t section_length = 0;

  int16_t Line_Index() const;
  void setLine_Index(int16_t k);
  // Whether the name in box k is a stored line (read once per run of the
  // line list given).
  bool Line_Set(int k, const QByteArray& lineList) const;
  void Line_Border_Control();
  void change_form_mode(int32_t direction);
  void Input_Control_All();
  void Input_Control_Abut();
  void Input_Control_Round();
  void Input_Control_Keta();

  void ShowPeluxRecord();
  void GatherPeluxRecord();
  bool Clear_Struct();
  bool get_peluxdata_tp();
  bool put_peluxdata_tp();
  // Whether the current block holds the input of the record as it is: the
  // calculation then stores nothing.
  bool PeluxHeldAsGathered();

  int16_t Check_Duplicate_Lines(QString& messages) const;
  int16_t Check_Road_River_Lines(QString& messages);
  int16_t Check_Bridge_Lines(QString& messages) const;
  int16_t Check_Conditions(QString& messages) const;
  int16_t Calc_Bridge_Length();

  void cmdLineSetting_Click();
  void command_next_Click();
  void command_prev_Click();
  void command_close_Click();

  // The record the form edits.
  PeluxGuiRecord& record() { return record_; }
  PeluxSketch* sketchOf(int k) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLinePages();
  void BuildConditionPages();
  void Form_Load();
  void Form_Activate();
  void Init_Input_Values();
  void layout_objects();
  void sketchMouseUp(PeluxSketch* sketch, int button, double x, double y);
  void lineBoxFocused(int k);
  void focusLine(int k);
  void markChanged() { data_changed = 1; }
  void Warn(const QString& title, const QString& text) const;

  QString brigName_;
  PeluxGuiRecord record_;
  QWidget* parentForm_ = nullptr;
  int16_t lineIndex_ = 0;
  bool centre_line_flag = false;
  int16_t road_river_dblclick = 0;
  bool loading_ = false;
  bool closing_ = false;
  // The form may go without the question: the user has answered it, or the
  // calculation has stored the record.
  bool leaveAgreed_ = false;
  // "閉じる"'s question after an edit; true when the entries may go.
  bool MayDiscardEntries() const;
};

void RegisterPelux(MDIForm1& window);

}  // namespace qxgui
