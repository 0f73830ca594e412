#pragma once
// The point grid of the profile forms: the vertical alignment form, the
// vertical reference editor and the slope grid of the heights editor. Each
// form describes its columns and row counts (ProfileGridLayout); the grid
// does the rest the same way for all of them:
//  - every edited cell is checked by its column's type and the accepted,
//    trimmed text kept in the form's row texts, which are what the form
//    stores and draws (grid row r is row text r);
//  - the section-distance column follows the rows that hold data;
//  - the Delete key clears the selected block, the Edit menu's row commands
//    and the right-click popup act on whole rows (GridCommandForm), and the
//    row texts follow the moved rows;
//  - the row check sorts the rows by total distance, refuses two at one
//    station, and compacts them; after it the grid shows the compacted
//    rows, so that an edit lands on the point the user sees.
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLineEdit;
class QWidget;

namespace qxgui {

class GridCommandForm;
class SpreadGrid;

enum class ProfileColumnKind {
  StationNumber,    // integer, a point's station number
  SectionDistance,  // the line's section distance, written by the grid
  SingleDistance,   // real, a point's distance beyond its station
  Real,             // real, another value of the point
  Choice            // a list cell; its row text is the chosen item's index
};

struct ProfileColumn {
  QString heading;
  ProfileColumnKind kind = ProfileColumnKind::Real;
  double widthChars = 9;
  int maxLength = 10;
  QStringList items;  // Choice: the list
};

struct ProfileGridLayout {
  std::vector<ProfileColumn> columns;  // grid columns 1 .. n
  double rowHeaderChars = 2.5;
  int gridRows = 0;    // rows of the grid and of the row texts
  int pointLimit = 0;  // most rows the row check passes (0: as many as the grid has)
  QString tooManyText;    // the row check's refusal beyond pointLimit
  QString noRowsText;     // the row check's refusal without any row
};

class ProfileGrid : public QObject {
  Q_OBJECT

 public:
  // The grid becomes a child of form; message boxes take the form's caption.
  ProfileGrid(QWidget* form, const ProfileGridLayout& layout);

  SpreadGrid* vaSpread1 = nullptr;
  GridCommandForm* commands = nullptr;
  const ProfileGridLayout& layout() const { return layout_; }
  int columnCount() const { return static_cast<int>(layout_.columns.size()); }

  // ---- The form's row texts (rows 1 .. gridRows) ----
  QString& rowText(int col, int row);
  const QString& rowText(int col, int row) const;
  QString SectionDistanceText;
  int16_t RowCount = 0;
  int16_t InputErrorFlag = 0;
  int16_t CellErrorPending = 0;
  int SavedRowHeight = 0;
  // The row check passes without any row (the slope grid while it opens).
  bool emptyRowsPass = false;

  // ---- Checks ----
  // Type "A" any text, "F" a real, "I" an integer (written forms: digits, one
  // point, one exponent letter with at most three characters after it,
  // signs at the start and after the letter): 1 valid, 0 empty, -1 invalid.
  // The text comes back without its half- and full-width blanks at both ends.
  static int check_input(QString& text, const QString& type);
  // A text box of the form checked the same way (type "F" or "I"): -1
  // invalid; else 0, the box showing its trimmed text (no change reported).
  static int16_t check_box(QLineEdit* box, const QString& type);
  // Mode 1 real, 2 integer, 3 nothing: InputErrorFlag -1 when invalid, else 0.
  void check_cell_text(QString& text, int mode);
  // The check of one cell as the user changed it (also run over moved rows).
  void CellChanged(int col, int row);
  // 0 with the rows sorted, compacted and shown; -1 refused after its message.
  int16_t check_rows();
  // Station number x |section distance| + single distance, negated for a
  // negative section distance, in single precision.
  static float total_distance(const QString& stationNo, const QString& sectionDistance,
                              const QString& singleDistance);
  // Quicksort of keys[low .. high] carrying tags along (1-based arrays).
  static void sort_rows(std::vector<float>& keys, int low, int high, std::vector<int>& tags);

  // ---- Display ----
  // Empties every row text and the section distance; RowCount 0.
  void clear_rows();
  // Empties every cell.
  void clear_cells();
  // Grid rows 1 .. RowCount from the row texts, the rows below emptied down
  // to the last that held data.
  void show_rows();
  // The grid's rows and their standard height (at load).
  void SetRows(int rows);

 private:
  QWidget* form_;
  ProfileGridLayout layout_;
  std::vector<std::vector<QString>> texts_;  // [column][row]
  int stationColumn_ = 0, sectionColumn_ = 0, singleColumn_ = 0;

  // The row holds data: its station, distance and value texts joined and trimmed.
  bool rowHasData(int row) const;
  void followSectionColumn(int row);
  void recheckRows(int first, int last, int firstCol, int lastCol);
  void onLeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
  QString title() const;
};

}  // namespace qxgui
