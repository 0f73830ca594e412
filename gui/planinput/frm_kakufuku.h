#pragma once
// frmKakufuku ("拡幅ﾗｲﾝ（変化点による設定）"): a widening line by change
// points. Its grid holds one change point a row: the element of the base
// line it lies on, the side it is measured from, the distance along the
// element, the widening there and the form in which the widening reaches it
// from the point before. The grid is only the view: every checked cell goes
// into the row arrays, which OK checks and stores with PUTLIND. The base line
// is an independent line or another widening line by change points; on the
// latter the line has one change point, of which only the widening amount
// is given.
#include <QString>

#include <vector>

#include "planinput/widening_line_form.h"

namespace qxgui {

class GridCommandForm;
class MDIForm1;
class SpreadGrid;

class frmKakufuku : public WideningLineForm {
  Q_OBJECT

 public:
  enum Column { kElement = 1, kDirection, kDistance, kWidening, kKind, kColumns = kKind };

  explicit frmKakufuku(QWidget* owner = nullptr);
  // The one instance the menu shows.
  static frmKakufuku* showSingle(QWidget* owner);

  SpreadGrid* vaSpread1 = nullptr;

  // ---- Grid procedures ----
  // Locks (1) or opens (0) the columns other than the widening amounts.
  void ApplyBaseLock(int16_t flag);
  // The cell check of a changed cell; false after its message.
  bool CheckCell(int col, int row);
  // The last row with content, after blanking trailing zeros and tiny values.
  int LastUsedRow();
  int16_t CheckBaseLine(const QString& name, int16_t ask);

 protected:
  void LoadDefinition() override;
  bool BaseLineLeft() override;
  void Ok() override;
  void Cancel() override;
  void Delete() override;

 private:
  void Load();
  void CheckRows(int first, int last);
  void LockFirstKind();
  void LockCells(int col, int row, bool locked);
  void LockLaterAmounts();
  void SetKindCellState(int row);
  void ClearRowArrays(int first);
  void DisableRowItems();
  bool ShapeBeyondBaseLock(int rows) const;
  bool LaterRowsAsLoaded(int rows) const;

  int maxen_ = 100;
  GridCommandForm* gridForm_ = nullptr;
  std::vector<QString> ElementNo, MoveDirection, MoveDistance, WideningAmount, WideningKind;  // 0 .. maxen
  int16_t CancelLeave = 0;
  int StdRowHeight = 0;
  bool baseLocked_ = false;
  // The row arrays as the last load filled them, and its row count.
  std::vector<std::vector<QString>> loadedPoints_;
  int loadedRows_ = 0;
  // The base line as loaded or last taken by its box: left again as it
  // stands, it is neither checked nor asked about again.
  QString acceptedBase_;
};

void RegisterKakufuku(MDIForm1& window);

}  // namespace qxgui
