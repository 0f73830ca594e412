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
#include <memory>
#include <optional>
#include <vector>

#include "planinput/frm_fukusoku.h"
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
  // 0 stored (the base line of a base point stored again before), 1 the line
  // stored already is the one 確定 would store (nothing written), -1 an
  // empty name or refused by the library.
  int16_t StoreLine(const QString& name);
  // 0 stored, 1 the stations stored already are these (nothing written), -1
  // an empty name, -2 refused by the library.
  int16_t StoreStations(const QString& name);
  // 0 deleted, 1 the line has no stations, -2 refused by the library.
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
  // What the station extension form (測点拡張設定) confirms belongs to this
  // form's change and waits here: this form's 確定 stores it with the line,
  // in the one undo step, its 取消 (or close box) gives it up; until then
  // the data set, its saves, steps and questions know nothing of it.
  void KeepPendingExtension(const StationExtensionRecord& record);
  void DropPendingExtension();
  // The extension waiting for the line `line`, or none.
  const StationExtensionRecord* PendingExtension(const QString& line) const;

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
  // A failed check of the element rows: its message shown (the grid given
  // the focus when asked), or kept while the rows are only tried.
  void ElementCheckFailed(const QString& text, bool focusGrid, int row = 0, int column = 0);
  // The element rows from the row arrays as 確定 stores them.
  void TakeElementRows(LiniGuiRecord& record);
  // record_ as 確定 stores it under the name; false for an empty name.
  bool TakeLineRecord(const QString& name);
  // Whether record_ would store other cards than the line stored under its name.
  bool LineRecordDiffers() const;
  // Whether 確定 would store the loaded element rows again from the grid as
  // loading filled it; else why not. The form is left as it was.
  bool GridKeepsLoadedRows(QString& reason);
  // The texts and list choices of every cell of the grid.
  QStringList GridContents() const;
  // The grid shows the element rows as loaded, which it cannot store again:
  // 確定 keeps them as they are stored.
  bool ElementRowsAsLoaded() const;

  // The extension waiting for this form's 確定 stored; false when the
  // library refused it (the box has said why).
  bool StorePendingExtension();

  int maxRows_ = 101;
  std::vector<Row> rows_;
  // The extension the station extension form confirmed, not yet stored.
  std::optional<StationExtensionRecord> pendingExtension_;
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
  // The line as its independent-line item gave it, while the form shows it
  // (none for a new line or one shown from its IP fitting), the grid as the
  // loading filled it, and whether 確定 stores those rows again from it.
  std::optional<LiniGuiRecord> loadedLine_;
  QStringList loadedGrid_;
  bool gridKeepsLoadedRows_ = true;
  // While set, the checks of the element rows put their message here.
  QString* quietCheck_ = nullptr;
};

// Registers the form with the main window's menu.
void RegisterDokuritu(class MDIForm1& window);

}  // namespace qxgui
