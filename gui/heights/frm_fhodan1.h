#pragma once
// frm_fhOdan1 ("横断勾配"): the varying cross slope of one section of the
// heights editor's working copy: points along a line (station number,
// single distance, cross slope in percent, VCL and the curve form), the
// stations between which they apply, and a sketch of the slope at the point
// the scroll bar chooses. "確定" checks and writes them into the section
// record; nothing else is written. Opened by the slope choice, which is
// hidden meanwhile and shown again when the form goes.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qxgui {

class DrawingSurface;
class FieldChecks;
class ProfileGrid;
struct GuiCgrdSection;

class frm_fhOdan1 : public QWidget {
  Q_OBJECT

 public:
  frm_fhOdan1(QWidget* owner, QWidget* choice);

  // Grid columns.
  static constexpr int kStationColumn = 1, kSectionColumn = 2, kSingleColumn = 3, kSlopeColumn = 4, kVclColumn = 5,
                       kSettingColumn = 6;

  // ---- Controls ----
  std::array<QLabel*, 3> Label4{};  // 1, 2: the headings of the line names
  std::array<QLabel*, 3> Label2{};  // 1 left line, 2 right line
  QGroupBox* Frame1 = nullptr;
  std::array<QLineEdit*, 3> Text5{};  // 1 start, 2 end: station numbers of the range
  std::array<QLabel*, 3> Label1{};    // section distance of each range row
  std::array<QLineEdit*, 3> Text6{};  // single distances of the range
  ProfileGrid* grid = nullptr;
  DrawingSurface* PictureCampus = nullptr;
  QScrollBar* VScroll2 = nullptr;
  QPushButton* Command3 = nullptr;
  std::array<QPushButton*, 3> Command2{};  // 1 確定, 2 取消

  // ---- State ----
  std::array<QString, 3> RangeStationTexts, RangeDistanceTexts;  // 1 start, 2 end
  int16_t InputErrorFlag = 0;
  bool LoadingFlag = false;

  int16_t check_group();
  void get_defineddata();
  void PUT_DATA();
  // The sketch of the slope at point row (the scroll bar's position).
  void draw_oudanzu(float row, DrawingSurface* picture);

  void Command3_Click();
  void Command2_Click(int index);
  void VScroll2_Change();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void InstallFocusSteps();
  void init_controls();
  void clear_controls();
  void clear_data();
  int16_t load_section_distance(QString line);
  void find_base_line(QString& line);
  void check_box_text(QLineEdit* box, int mode);
  void refocus_box(QLineEdit* box);
  void RangeChanged(QLineEdit* box);
  GuiCgrdSection& Section() const;
  // The slope's point drawn in the sketch: row texts of that row.
  QString RowText(int col, int row) const;

  QPointer<QWidget> choice_;
  FieldChecks* checks_ = nullptr;
};

}  // namespace qxgui
