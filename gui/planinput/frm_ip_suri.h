#pragma once
// frmIPSuri ("ＩＰ摺り付け計算"): an independent line by the IP method. Its
// transposed grid holds one intersection point a column (start point, the
// inner IPs with the curve fitted at each, end point) and nine rows of
// properties. The grid is only the view: every change copies the whole
// column into the form's held values, which OK checks and stores with
// PUTLIIP. The independent line form opens it for its line, keeps the one
// instance, and shows the line the library fitted once it is stored.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace qxgui {

class GridCommandForm;
class SpreadGrid;
class frmDokuritu;

class frmIPSuri : public QWidget {
  Q_OBJECT

 public:
  // The grid's rows.
  enum Row { kName = 1, kCurve, kTransition, kX, kY, kAngle, kParam1, kRadius, kParam2, kRows = kParam2 };
  // The curve kinds of row 2 (IpCurveKind).
  enum Curve { kStraight = 0, kCircle, kSymmetric, kAsymmetric, kCompoundByAngle, kCompoundByPoint, kContinued };

  explicit frmIPSuri(frmDokuritu* owner);
  ~frmIPSuri() override;

  // ---- Public members ----
  // Must be set before LineName.
  void setParentForm(frmDokuritu* form) { parent_ = form; }
  // Shows the name; the first use after an unload loads the form.
  void setLineName(const QString& name);
  bool loaded() const { return loaded_; }

  // ---- Controls ----
  QLabel* lblLineName = nullptr;
  SpreadGrid* vaspread1 = nullptr;
  std::array<QPushButton*, 4> Command1{};  // 1 OK, 2 cancel, 3 delete

  // ---- Grid procedures ----
  void SetupGrid();
  // The change handling: the whole column into the held values, then its kind rules.
  void ReadGridColumn(int m, int row = 1);
  void ApplyKindRules(int m);
  void ShowTable();
  void UnlockColumn(int m);
  void ResetColumn(int m);
  int16_t CheckAngleParts(QString degrees, QString minutes, QString seconds);
  void CopyColumns();
  void PasteColumns();
  void DeleteColumns();
  void InsertColumns();

  // ---- Form procedures ----
  void Command1_Click(int index);
  int16_t CheckTable();
  // Hides the form and leaves its state for the next load.
  void Unload();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The held values of one column, texts of their fixed widths.
  struct Column {
    QString name, kind, x, y, angle, param1, radius, param2;
  };
  // The table as PUTLIIP takes it (LiipTable): the IP names, the values of
  // every column and the count.
  struct Table {
    QByteArray names;
    std::vector<double> x, y, radius, param1, param2, angles;
    std::vector<int32_t> codes;
    int32_t count = 0;
    bool operator==(const Table&) const = default;
  };

  void BuildControls();
  void Load();
  void ClearHeldValues();
  // The held values of column m as its cells give them.
  Column ColumnFromGrid(int m) const;
  // A column holds data when its point, or for an inner column a radius or a
  // parameter, holds text.
  static bool HoldsData(const std::vector<Column>& columns, int i, int maxen);
  // The last of the columns holding data (0 when none).
  int LastDataColumn(const std::vector<Column>& columns) const;
  Table TableOf(const std::vector<Column>& columns, int32_t count) const;
  // The line form shows the line as the library fitted it; this form unloads.
  void ShowFittedLine();
  // Rows of column m: those in the mask (bit r for row r) read-only grey, the
  // others of rows first .. last editable; cells already so are left alone.
  void SetCellStates(int m, unsigned greyRows, int first = 1, int last = kRows);
  bool IsGrey(int m, int row) const;
  int CurveItem(int m) const;
  void ContinuedCompoundPass();
  void onLeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
  void AfterColumnCommand(int first);
  int16_t FindDataColumns();
  int16_t CheckKinds(int n);
  void Ok();
  void Cancel();
  void Delete();
  void RefreshView();

  QPointer<frmDokuritu> parent_;
  GridCommandForm* gridForm_ = nullptr;
  int maxen_ = 100;
  std::vector<Column> columns_;  // 1 .. maxen
  // The table the grid gave as the stored line was shown: an OK that would
  // store the same table stores nothing. None for a new or deleted line.
  std::optional<Table> loadedTable_;
  // Of each column the IA cell as the stored table showed it and the packed
  // angle read; emptied by a column command.
  std::vector<std::pair<QString, QString>> shownAngles_;
  QString DefLineName;
  int32_t IpCount = 0;
  int16_t IpLastColumn = 0;
  int StdColWidth = 0;
  bool loaded_ = false;
  bool refusingCell_ = false;
};

}  // namespace qxgui
