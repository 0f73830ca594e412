#pragma once
// The main window's commands of the image view: the View menu's mode,
// zoom, redraw, layout and display-stop commands, the toolbar Toolbar1 with
// its button keys and the four coordinate boxes on it, the printer set-up
// and the image-view print preview.
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLineEdit;
class QToolBar;

namespace qxgui {

class MDIForm1;
class PageDocument;

struct ViewCommandState {
  // The mode's number: 0 click select, 1 hand move, 2 crossing pick, 3 rubber
  // band, 4 zoom in, 5 zoom out, 6 label drag, 7 ruler.
  int32_t MouseModeNo = 0;
  int32_t PreviousModeNo = 0;
  // -1 while the cursor's coordinates are shown in the coordinate boxes.
  int16_t CoordinateDisplayOn = 0;
  // -1 while the display stops are released.
  int16_t StopReleaseOn = 0;
  // What the release saved: per item its name and range names, the two
  // draw-stop modes and the two copies of the exact-display switch.
  struct Saved {
    std::vector<std::array<char, 5>> names, starts, ends;
    std::vector<int32_t> kinds;
    int32_t drawStopLines = 0, drawStopCrosses = 0;
    int16_t exact = 0, exactSetting = 0;
  } StopReleaseSave;
  // The page document of the prints: the result window's, whose printer
  // and page set-up "ﾌﾟﾘﾝﾀの設定..." opens.
  std::shared_ptr<PageDocument> printDocument;
};
ViewCommandState& ViewCommands();

// Toolbar1 and its coordinate boxes (txtCoor(1) to (4)), the View menu's
// handlers and the tool tips; once per main window.
void InstallViewCommands(MDIForm1& window);
// ResetViewState's steps of the view: the toolbar shown with its menu mark,
// the mode marks cleared, click select, the coordinate boxes hidden, the
// button "arrow" pressed and the mode numbers 0.
void ResetViewCommands(MDIForm1& window);
// RestartLibrary's first step: an active release of the display stops ends.
void EndStopRelease(MDIForm1& window);

// The release of the display stops is a look: while it lasts, the data set
// is written (for a step, for the questions' comparison, to a file) with the
// stops as they are set. While an object lives, the library holds them so,
// and the plan view's table too; its end puts the release back. Nothing is
// done while the stops are not released; the status word stays as it was.
class StopsAsSet {
 public:
  explicit StopsAsSet(MDIForm1& window);
  ~StopsAsSet();
  StopsAsSet(const StopsAsSet&) = delete;
  StopsAsSet& operator=(const StopsAsSet&) = delete;

 private:
  MDIForm1* window_ = nullptr;
  std::vector<std::array<char, 5>> starts_, ends_;
  int16_t exact_ = 0, exactSetting_ = 0;
};

// A line or cross renamed while the stops are released keeps the stops
// saved for it, and the stops of others that end at it follow the name.
void RenameReleasedStops(int32_t kind, const std::array<char, 5>& from, const std::array<char, 5>& to);

// The display stops of the plan view's item i (from 1) as set, the names of
// its start and end: while the stops are released, those kept for the item
// (which the end of the release gives back, and which every save and undo
// step writes); else the item's own. A change of them while they are
// released goes into what is kept, and the picture stays released.
using StopNames = std::pair<std::array<char, 5>, std::array<char, 5>>;
StopNames StopsAsSetOf(int32_t i);
void SetStopsOf(int32_t i, const StopNames& stops);
// The exact-display switch as set (-1 on, 0 off), kept the same way.
int16_t ExactStopsAsSet();
void SetExactStops(int16_t exact);

// The toolbar of the main window and one coordinate box (1 to 4).
QToolBar* Toolbar1(const MDIForm1& window);
QLineEdit* txtCoor(const MDIForm1& window, int index);
// A toolbar button by its key.
QAction* ToolbarButton(const MDIForm1& window, const QString& key);
void Toolbar1_ButtonClick(MDIForm1& window, const QString& key);

// Public members of the main window for the image view.
void DisplayItemShow(float x, float y);
void SetClickSelect();
void SetCrossingPick();
void EnsureMouseMode();
void ChangeToHandMoveMode();
void ChangeToUnHandMoveMode();
int16_t CoordinateDisplayOn();
// The plan coordinates of a local point into the coordinate boxes.
void ShowCursorCoordinates(double lx, double ly);

// The commands, by their menu items.
// A mode item (mnuhandmove, mnukoten, mnurubber, mnuZoomIn, mnuZoomOut,
// mnu_rular, mnu_labeldrag): on when it had no check mark, else off.
void ModeCommand(MDIForm1& window, const QString& item, bool wasChecked);
void mnu_allimvdisplay_Click(MDIForm1* window);
void mnuimagedraw_Click(MDIForm1& window);
void mnuredraw_Click(MDIForm1& window);
void mnu_dispcoordinate_Click(MDIForm1& window, bool wasChecked);
void mnutoolbar_Click(MDIForm1& window, bool wasChecked);
void mnu_imageviewMax_Click(MDIForm1& window);
void mnu_cancelcategory_Click(MDIForm1& window);
void mnu_SetPrinter_Click(MDIForm1& window);
void mnuprint_imv_Click(MDIForm1& window);

}  // namespace qxgui
