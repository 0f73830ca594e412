#pragma once
// The row and column commands of the grid forms. The Edit menu and the grid
// popups only post a request (PostGridCommand): it sets the request flag and
// starts the Timer1 of the grid form whose grid last had the focus; on the
// next tick (100 ms) that form carries out every pending request of its kind
// in the order copy, paste, delete, insert. The menu handler never touches
// the grid.
//
// A grid form owns one GridCommandForm. It registers the form when its grid
// gets the focus and enables the items of its kind (copy, insert, delete;
// paste only after a copy), disables the four when the grid loses the
// focus, shows the popup on a right click of type 2 while the insert item is
// enabled, and clears the selected block on the Delete key. Its standard
// procedures copy, paste, delete and insert whole rows (columns) of the
// selected block; a form may put procedures of its own in their place.
// After rows (columns) have moved, every row gets the standard height
// (every column the standard width) and the form's recheckLines runs over
// the lines that moved, so that its arrays follow the grid.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace qxgui {

class SpreadGrid;

enum class GridAxis { Rows, Columns };
enum class GridCommand { Copy = 0, Paste = 1, Delete = 2, Insert = 3 };

// The questions of the line procedures.
inline const QString kAskRowDelete = QStringLiteral("ﾃﾞｰﾀが消失する恐れがあります。行削除の処理を続けますか？");
inline const QString kAskRowInsert = QStringLiteral("ﾃﾞｰﾀが消失する恐れがあります。行挿入の処理を続けますか？");
inline const QString kAskColumnDelete = QStringLiteral("ﾃﾞｰﾀが消失する恐れがあります。列削除の処理を続けますか？");
inline const QString kAskColumnInsert = QStringLiteral("ﾃﾞｰﾀが消失する恐れがあります。列挿入の処理を続けますか？");

// The handler of an Edit-menu or popup item: sets the request flag and
// starts the timer of the active grid form; copy enables the paste item
// first, paste gives the form the focus after. Nothing happens when no grid
// form is registered or the registered one has closed.
void PostGridCommand(GridAxis axis, GridCommand command);
// The request flag of a command.
int16_t& GridRequestFlag(GridAxis axis, GridCommand command);
// Enables or disables an item of the Edit menu and tells the main window.
void SetGridItemEnabled(GridAxis axis, GridCommand command, bool enabled);
bool GridItemEnabled(GridAxis axis, GridCommand command);
// Clears pending requests of the given commands (a grid form that loads
// drops what was posted to the form before it).
void ClearGridRequests(GridAxis axis, std::initializer_list<GridCommand> commands);
// Shows or hides the column items of the Edit menu and their separator (the
// form with column commands, while it is loaded).
void ShowColumnItems(bool visible);

class GridCommandForm : public QObject {
  Q_OBJECT

 public:
  // Where the grid forms differ.
  struct Options {
    GridAxis axis = GridAxis::Rows;
    // false: the grid neither registers nor changes the items (a form
    // without commands keeps only its own bookkeeping).
    bool registers = true;
    // The question of the insert procedure (one form asks with the delete
    // text); empty: the axis's own, kAskRowInsert or kAskColumnInsert.
    QString insertQuestion;
    // The question of the delete and paste procedures; empty: the axis's
    // own, kAskRowDelete or kAskColumnDelete.
    QString deleteQuestion;
    // The delete procedure asks when the block starts at the first line.
    bool askDeleteAtFirstLine = false;
  };

  GridCommandForm(QWidget* form, SpreadGrid* grid, const Options& options);

  QTimer* Timer1() { return &timer_; }
  QWidget* form() const { return form_; }
  SpreadGrid* grid() const { return grid_; }
  const Options& options() const { return options_; }

  // The form's change handling over lines first .. last after they moved.
  std::function<void(int first, int last)> recheckLines;
  // The same after the Delete key cleared them (recheckLines when not set).
  std::function<void(int first, int last)> recheckCleared;
  // Procedures of the form's own in place of the standard ones.
  std::function<void()> copyProcedure, pasteProcedure, deleteProcedure, insertProcedure;
  // Runs on the grid's focus before the standard registration (a form
  // showing a result may refuse it by returning false).
  std::function<bool()> acceptFocus;

  // The line height (column width) every line gets after a procedure; read
  // from line 1 when the form is set up.
  void setStandardSize(int size) { standardSize_ = size; }
  int standardSize() const { return standardSize_; }

  // The standard procedures.
  void CopyLines();
  void PasteLines();
  void DeleteLines();
  void InsertLines();

  // One tick of Timer1: every pending request of the form's kind.
  void tick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Span {
    int first = 0, last = 0;
  };
  Span selectedLines() const;
  int dataLines() const;
  int gridLines() const;
  bool askWhenFull(int adding, const QString& question) const;
  void afterMove(int first, int last);
  void gotFocus();
  void lostFocus();
  void rightClick(int clickType, QPoint globalPos);
  void keyDown(int* keyCode, int shift);

  QPointer<QWidget> form_;
  SpreadGrid* grid_;
  Options options_;
  QTimer timer_;
  int standardSize_ = 0;
};

}  // namespace qxgui
