#pragma once
// frmJyudan ("縦断線形"): the vertical alignment of one stationed line, a
// start grade, an end grade and points of station number, single distance,
// height and vertical curve length, edited in a point grid with a profile
// sketch. The store it is bound to says where the profiles live: the data
// set, from the menu item "縦断線形..." and the data tree, or the heights
// editor's working set, as its vertical reference editor.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace qxgui {

class DrawingSurface;
class FieldChecks;
class ProfileGrid;
class ProfileSketch;
class ProfileStore;

class frmJyudan : public QWidget {
  Q_OBJECT

 public:
  frmJyudan(QWidget* owner, std::unique_ptr<ProfileStore> store);
  ~frmJyudan() override;

  // The form on the data set: the open one brought to the front, or a new one.
  static frmJyudan* showSingle(QWidget* owner);

  // ---- Controls ----
  DrawingSurface* VSDraw1 = nullptr;
  QScrollBar* VScrollImage = nullptr;
  QScrollBar* HScrollImage = nullptr;
  std::array<QPushButton*, 4> Command2{};  // 1 確定, 2 取消, 3 削除
  std::array<QPushButton*, 3> CmdHyouji{};  // 0 図表示, 1 拡大, 2 縮小
  std::array<QLabel*, 3> Label4{};          // 0 heading of the name, 1 and 2 the grade labels
  QLabel* Label5 = nullptr;
  std::array<QLabel*, 3> Label2{};  // 1 and 2: headings of the lists
  QListWidget* List1 = nullptr;     // stationed lines without a profile
  QListWidget* List2 = nullptr;     // lines with a profile
  std::array<QLineEdit*, 3> Text6{};  // 1 start grade, 2 end grade
  ProfileGrid* grid = nullptr;
  ProfileSketch* sketch = nullptr;

  // ---- State ----
  QString LineNameField;
  QString StartGradeText, EndGradeText;
  int16_t GradeFactor = 1;
  int16_t InputErrorFlag = 0;
  ProfileStore& store() const { return *store_; }

  // ---- Procedures ----
  void Command2_Click(int index);
  void CmdHyouji_Click(int index);
  void List1_DblClick();
  void List2_DblClick();
  int16_t check_line_name();
  void clear_display();
  void clear_grid_data();
  void fill_line_lists();
  void get_section_distance();
  int16_t load_vgrd();
  void show_vgrd();
  // The handed-over line of a form that chooses none, with its stored profile.
  void display_vgrd_tp();
  void init_controls();
  void check_box_text(QLineEdit* box, int mode);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void InstallFocusSteps();
  void Load();
  void ReadGradeUnit();
  void refocus_box(QLineEdit* box);
  void GradeChanged(int index);
  void ChooseLine(const QString& name);

  std::unique_ptr<ProfileStore> store_;
  FieldChecks* checks_ = nullptr;
  bool unloading_ = false;
};

}  // namespace qxgui
