#pragma once
// frmDokuritu ("独立ライン"): the independent line form. Its grid holds the
// start point and one element a row, each row's point given by coordinates or
// by a one-sided line length; with the line go an optional station setting and
// an optional placement by a base point. The grid is only the view: every
// change copies the row into the form's row arrays, which OK checks and stores.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

#include "planinput/pelux_shared.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace qxgui {

class FieldChecks;
class GridCommandForm;
class SpreadGrid;

class frmDokuritu : public QWidget {
  Q_OBJECT

 public:
  explicit frmDokuritu(QWidget* owner = nullptr);
  ~frmDokuritu() override;

  // The one instance the menu opens.
  static frmDokuritu* showSingle(QWidget* owner);

  // ---- Public members ----
  int16_t IP_Disp = 0;
  QPointer<QWidget> ParentForm;
  void Data_Disp(int16_t mode);
  int16_t get_linidata_tp();
  int16_t put_linidata_tp();
  void IpDisp();

  // ---- Controls ----
  QLineEdit* txtLineName = nullptr;
  SpreadGrid* vaSpread1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLineEdit* txtStationElementNo = nullptr;
  std::array<QLineEdit*, 4> txtStationParms{};  // 1 .. 3
  QGroupBox* fraSokuten = nullptr;
  QCheckBox* chkZahyoHenkan = nullptr;
  std::array<QRadioButton*, 4> optKijunten{};  // 1 .. 3
  std::array<QLineEdit*, 3> txtCoordinate{};   // 1, 2
  std::array<QLineEdit*, 4> txtPointOnLine{};  // 1 .. 3
  std::array<QLineEdit*, 4> txtSokOnLine{};    // 1 .. 3
  QLabel* lblSecLen = nullptr;
  std::array<QLineEdit*, 4> txtDegree{};     // 1 .. 3
  std::array<QRadioButton*, 3> optSign{};    // 1, 2
  std::array<QLineEdit*, 3> txtElement{};    // 1, 2
  QGroupBox* fraBasePoint = nullptr;
  QGroupBox* fraKijunXY = nullptr;
  QGroupBox* fraKijunKyori = nullptr;
  QGroupBox* fraKijunSokuten = nullptr;
  QGroupBox* fraKijunKakudo = nullptr;
  std::array<QPushButton*, 8> Command2{};  // 1 .. 7

  // ---- Row state (rows 1 .. MaxRowCount; index 0 unused) ----
  int MaxRowCount() const { return maxRows_; }
  struct Row {
    QString x, y, length, radiusStart, radiusEnd, parameter;
    int16_t elementType = 0, lengthFlag = 0, mode = 0;
  };
  const Row& row(int r) const { return rows_[r]; }
  int16_t LineRowCount = 0;
  int32_t StationElementNo = 0;
  QString StationNoText, SectionDistText, SingleDistText;
  const LiniGuiRecord& record() const { return record_; }

  // ---- Procedures ----
  void Command2_Click(int index);
  void ClearForm();
  void ReadGridRow(int column, int row);
  void DeriveModes(int n);
  void SetRowCellStates(int row);
  int16_t AnalyseRows(int16_t& first, int16_t& last, int16_t& count, int16_t& position);
  int16_t CheckRows(int16_t& badRow, int16_t& lastDataRow);
  int16_t CheckContinuity();
  int16_t CheckElementLengths();
  int16_t CheckStations(int lastDataRow);
  int16_t CheckBasePoint(QString& text);
  int16_t CheckAll();
  int16_t StoreLine(const QString& name);
  int16_t StoreStations(const QString& name);
  int16_t DeleteStations(const QString& name);
  void RestoreBaseLine(const QString& name);
  void EnableStations();
  void DisableStations();
  void FillGrid();
  void FocusGrid(int16_t row = 0, int16_t column = 0);
  QString caption() const { return windowTitle(); }
  // The station extension form and the IP fitting form this form has opened.
  QPointer<QWidget> fukusoku_;
  QPointer<QWidget> ipSuri_;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  // The controls' focus steps: the name box, the station boxes, the base
  // point boxes and the buttons.
  void InstallFocusSteps();
  bool stationElementLeft();
  bool baseLineLeft();
  void SetBlockState(int row, int row2, int col, int col2, bool readOnly);
  QString CellText(int col, int row) const;
  bool RowFilled(int r) const;
  void onLeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
  void optKijunten_Click(int index);
  void chkZahyoHenkan_Click();
  void Unload();
  bool CheckNameLength();
  void nameFocusIn();
  void nameFocusOut();
  void OkCommand();
  void DeleteCommand();
  QString LineName() const;
  bool NeedName(QString& name);
  void BasePointValues();

  int maxRows_ = 101;
  std::vector<Row> rows_;
  LiniGuiRecord record_;
  GridCommandForm* gridForm_ = nullptr;
  FieldChecks* checks_ = nullptr;
  int16_t loadPending_ = 0;
  // The grid shows the elements of an IP fitting, locked, from IpDisp until
  // the form is cleared; also while the IP fitting form, opened over it, has
  // set IP_Disp to 0.
  bool showsFittedLine_ = false;
  QString lastLoadedName_;
  int lastBasePointMethod_ = 0;
  bool unloading_ = false;
  bool refusingCell_ = false;
};

// Registers the form with the main window's menu.
void RegisterDokuritu(class MDIForm1& window);

}  // namespace qxgui
