/*
 * Shows all lines in one grid and all crosses in another and writes the edited values back to the
 * plot line table on accept. Loading copies the table into two sorted lists; row r of a grid
 * stands for element r - 1 of its list, so a list must not be reordered once its grid is filled. A
 * changed colour goes into the list at once, while the other entries stay in the grid until
 * ReadGrid collects them. Accepting reads both grids, checks the ranges of both lists, and only
 * then stores, hands over with put_dxfdata and redraws.
 */
#include "viewtools/frm_line_information.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/gui_state.h"
#include "foundation/key_codes.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "viewtools/line_colors.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

constexpr int kCols = 8;
// Columns count from 1 as in the grid, and the headings and widths arrays of the constructor are
// indexed by these values. kCols has to stay equal to the last one, kCalc.
enum Column { kName = 1, kSwatch, kColour, kStart, kEnd, kShown, kLineType, kCalc };
// The smallest window: 7800 x 5645 twips.
constexpr int kMinWidth = 520, kMinHeight = 376;
const QColor kNameBack(192, 192, 192);

}  // namespace

frmLineInformation::frmLineInformation(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmLineInformation"));
  // close() also disposes of the window, through a deferred delete, so nothing may keep a bare
  // pointer to it beyond that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("ﾗｲﾝ･ｸﾛｽ属性設定"));
  setMinimumSize(kMinWidth, kMinHeight);
  auto* layout = new QVBoxLayout(this);
  // The loop runs over the addresses of the two members, so one body creates and stores both
  // grids; comparing with &vaSpread1 tells the line grid from the cross grid.
  for (SpreadGrid** grid : {&vaSpread1, &vaSpread2}) {
    auto* frame = new QGroupBox(this);
    auto* inFrame = new QVBoxLayout(frame);
    *grid = new SpreadGrid(frame);
    (*grid)->setObjectName(grid == &vaSpread1 ? QStringLiteral("vaSpread1") : QStringLiteral("vaSpread2"));
    inFrame->addWidget(*grid);
    layout->addWidget(frame, 1);
    SpreadGrid* g = *grid;
    g->setMaxCols(kCols);
    g->setMaxRows(0);
    // "描画範囲" over the two range columns, "始点" and "終点" under it.
    const char* headings[] = {nullptr, nullptr, "", "色", "描画\n始点", "範囲\n終点", "表示/非表示", "線種", "座標計算"};
    g->setColumnHeader(kName, grid == &vaSpread1 ? QStringLiteral("ライン名") : QStringLiteral("クロス名"));
    for (int c = kSwatch; c <= kCalc; ++c) g->setColumnHeader(c, QString::fromUtf8(headings[c]));
    const double widths[] = {0, 6, 2.5, 7.5, 5.5, 5.5, 10, 8.5, 13};
    for (int c = 1; c <= kCols; ++c) g->setColWidthChars(c, widths[c]);
    g->setRowHeaderWidthChars(4);
    connect(g, &SpreadGrid::changed, this, [this, g](int col, int row) { CellChanged(g, col, row); });
    // Delete works on the whole selected block. The key arrives by pointer, which lets the handler
    // replace it with kNone once it is used.
    connect(g, &SpreadGrid::keyDown, this, [this, g](int* key, int) {
      if (*key != KeyCode::kDelete) return;
      ClearSelectedCells(g);
      *key = KeyCode::kNone;
    });
    connect(g, &SpreadGrid::gotFocus, this, [g] {
      // A name picked in the plan view goes into a range cell.
      PickedName& picked = guiState().pickedName;
      // The first grid to get the focus uses the pick up: if its active cell is not a range cell,
      // the name is dropped and not kept for a later one.
      if (!picked.pending) return;
      if (g->activeCol() == kStart || g->activeCol() == kEnd) g->setText(g->activeCol(), g->activeRow(), picked.name);
      picked.pending = false;
    });
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Command1[0] = new QPushButton(QStringLiteral("確定"), this);
  Command1[1] = new QPushButton(QStringLiteral("取消"), this);
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)]->setAutoDefault(false);
    buttons->addWidget(Command1[size_t(i)]);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  layout->addLayout(buttons);
  resize(std::max(kMinWidth, vaSpread1->widthForAllColumns() + 40), kMinHeight + 100);
  Form_Load();
}

frmLineInformation* frmLineInformation::showSingle(QWidget* owner) {
  auto* form = qobject_cast<frmLineInformation*>(viewToolsState().lineInformation.data());
  // An open window is only brought to the front. Form_Load runs from the constructor alone, so
  // unsaved edits survive and table changes made since are not picked up.
  if (!form) {
    form = new frmLineInformation(owner);
    viewToolsState().lineInformation = form;
    CenterForm(form);
  }
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmLineInformation::AlphaSort(std::vector<Item>& items) {
  // The names of a list are unique: any sort gives the exchange sort's order.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.nname < b.nname; });
}

void frmLineInformation::Form_Load() {
  BusyCursor busy;
  const PlotLineTable& t = PlotLines();
  ItemCount = t.LineCount;
  LineItems.clear();
  CrossItems.clear();
  // Table entries count from 1. Entries that are neither line nor cross are skipped, so ItemCount
  // can exceed the rows of both grids together.
  for (int32_t i = 1; i <= ItemCount; ++i) {
    const int32_t kind = t.LineKind(i);
    if (kind != kPlotLine && kind != kPlotCross) continue;
    const PlotLineTable::DisplayState& d = t.Display(i);
    // The ranges as set, also while the display stops are released.
    const StopNames stops = StopsAsSetOf(i);
    (kind == kPlotLine ? LineItems : CrossItems)
        .push_back({NameText(t.LineName(i)), d.LineColor, d.LineShow, NameText(stops.first), NameText(stops.second),
                    d.CoordCalcMode});
  }
  AlphaSort(LineItems);
  AlphaSort(CrossItems);
  // An empty list leaves its grid with the zero rows set in the constructor.
  if (!LineItems.empty()) {
    FormatGrid(vaSpread1, int(LineItems.size()), true);
    FillGrid(vaSpread1, LineItems);
  }
  if (!CrossItems.empty()) {
    FormatGrid(vaSpread2, int(CrossItems.size()), false);
    FillGrid(vaSpread2, CrossItems);
  }
}

void frmLineInformation::FormatGrid(SpreadGrid* grid, int rows, bool lines) {
  constexpr int all = SpreadGrid::kAll;
  grid->setRedraw(false);
  grid->setMaxRows(rows);
  grid->setCellType(kName, all, CellType::StaticText);
  grid->setBackColor(kName, all, kNameBack);
  grid->setBorder(kName, all, kName, all, kBorderAround, Qt::black);
  grid->setCellType(kSwatch, all, CellType::StaticText);
  grid->setCellType(kColour, all, CellType::ComboList);
  grid->setComboItems(kColour, all, ColorListTexts(false));
  grid->setCellType(kShown, all, CellType::Check);
  grid->setCheckCaption(kShown, all, QStringLiteral("表示"));
  grid->setCellType(kLineType, all, CellType::ComboList);
  grid->setComboItems(kLineType, all, LineTypeTexts());
  grid->setCellType(kCalc, all, CellType::ComboList);
  grid->setComboItems(kCalc, all, CalcModeTexts(lines));
  grid->setRedraw(true);
}

void frmLineInformation::FillGrid(SpreadGrid* grid, const std::vector<Item>& items) {
  const int32_t defaultColor = PlotLines().DefaultLineColor;
  grid->setRedraw(false);
  for (int r = 1; r <= int(items.size()); ++r) {
    const Item& item = items[size_t(r - 1)];
    grid->setText(kName, r, item.nname);
    grid->setBackColor(kSwatch, r, bgrColor(item.Color));
    grid->setComboIndex(kColour, r, ColorToListIndex(item.Color, defaultColor));
    grid->setText(kStart, r, TrimmedName(item.Sname));
    grid->setText(kEnd, r, TrimmedName(item.eName));
    grid->setChecked(kShown, r, item.draw >= 1);
    // The sign of draw is the visibility and its size the line type plus one: 3 gives entry 2 with
    // the box checked, -3 gives entry 2 unchecked, and 0 counts as hidden with entry 0.
    grid->setComboIndex(kLineType, r, item.draw >= 1 ? item.draw - 1 : item.draw == 0 ? 0 : -item.draw - 1);
    if (item.draw < 1) ShowLineTypeState(grid, r);
    // A stored mode outside the list shows as the nearest entry: with three entries, 7 becomes
    // entry 2. For a line, ReadGrid then takes over that entry.
    grid->setComboIndex(kCalc, r, std::clamp(item.calc, 0, grid->comboCount(kCalc, r) - 1));
  }
  grid->setRedraw(true);
}

void frmLineInformation::ShowLineTypeState(SpreadGrid* grid, int row) {
  // A hidden item's line type: greyed and locked.
  const bool shown = grid->checked(kShown, row);
  grid->setForeColor(kLineType, row, shown ? QColor(Qt::black) : SpreadGrid::buttonFaceColor());
  grid->setLocked(kLineType, row, !shown);
}

void frmLineInformation::CellChanged(SpreadGrid* grid, int col, int row) {
  std::vector<Item>& items = ItemsOf(grid);
  // Only rows backed by a list element are handled, since the row is used as an index below.
  if (row < 1 || row > int(items.size())) return;
  Item& item = items[size_t(row - 1)];
  if (col == kColour) {
    const int32_t defaultColor = PlotLines().DefaultLineColor;
    const int entry = grid->comboIndex(kColour, row);
    // A combo without a selection reports a negative entry and is treated as entry 0. For the
    // custom entry the value is then replaced by what PickColor returns in color.
    int32_t color = ListIndexColor(std::max(entry, 0), defaultColor);
    if (entry == kCustomColorEntry && !PickColor(this, defaultColor, color)) {
      // A cancelled colour dialog keeps the item's colour and entry.
      grid->setComboIndex(kColour, row, ColorToListIndex(item.Color, defaultColor));
      return;
    }
    // Swatch and item have to change together: ReadGrid does not read colours, so item.Color alone
    // decides what accepting stores.
    grid->setBackColor(kSwatch, row, bgrColor(color));
    item.Color = color;
  } else if (col == kShown) {
    // The check box only switches the line type cell here; the signed draw value is worked out in
    // ReadGrid.
    ShowLineTypeState(grid, row);
  }
}

void frmLineInformation::ClearSelectedCells(SpreadGrid* grid) {
  const SpreadGrid::Block b = grid->selectedBlock();
  const int rows = grid->maxRows();
  // The block is clipped to existing rows and to the columns from kColour on, so names and
  // swatches cannot be cleared. A block over columns 1 to 4 clears just the colour and the start
  // name. kAll stands for the full extent.
  const int row1 = b.row == SpreadGrid::kAll ? 1 : std::max(1, b.row);
  const int row2 = b.row == SpreadGrid::kAll ? rows : std::min(b.row2, rows);
  const int col1 = b.col == SpreadGrid::kAll ? kColour : std::max(int(kColour), b.col);
  const int col2 = b.col == SpreadGrid::kAll ? kCols : std::min(b.col2, kCols);
  // A selection that lies wholly in the name and swatch columns, or a grid without rows, leaves
  // nothing to clear.
  if (row2 < 1 || col2 < kColour) return;
  const int32_t defaultColor = PlotLines().DefaultLineColor;
  std::vector<Item>& items = ItemsOf(grid);
  for (int c = col1; c <= col2; ++c)
    for (int r = row1; r <= row2; ++r) {
      if (c == kStart || c == kEnd) {
        grid->setText(c, r, QString());
      } else if (c == kColour) {
        // Clearing a colour means going back to the default line colour; cell entry, swatch and
        // item are all set here, without relying on CellChanged.
        grid->setComboIndex(c, r, 0);
        grid->setBackColor(kSwatch, r, bgrColor(defaultColor));
        if (r <= int(items.size())) items[size_t(r - 1)].Color = defaultColor;
      } else if (c == kLineType || c == kCalc) {
        grid->setComboIndex(c, r, 0);
      } else if (c == kShown) {
        // The line types stay editable.
        grid->setChecked(c, r, false);
      }
    }
}

void frmLineInformation::ReadGrid(SpreadGrid* grid, std::vector<Item>& items, bool lines) {
  for (int r = 1; r <= int(items.size()); ++r) {
    Item& item = items[size_t(r - 1)];
    item.Sname = LeftAnsi(grid->text(kStart, r), kNameBytes);
    item.eName = LeftAnsi(grid->text(kEnd, r), kNameBytes);
    // Reverse of the split in FillGrid: entry 2 unchecked gives (2 + 1) * -1 = -3. The result is
    // never 0, so an item loaded with 0 comes back as -1.
    item.draw = (std::max(grid->comboIndex(kLineType, r), 0) + 1) * (grid->checked(kShown, r) ? 1 : -1);
    // Crosses get mode 0 whatever their combo shows.
    item.calc = lines ? std::max(grid->comboIndex(kCalc, r), 0) : 0;
  }
}

void frmLineInformation::Command1_Click(int index) {
  // Cancelling needs no undo, because edits live only in the grids and lists until accept stores
  // them.
  if (index != 0) {
    guiState().lastInputControl = nullptr;
    close();
    return;
  }
  BusyCursor busy;
  ReadGrid(vaSpread1, LineItems, true);
  ReadGrid(vaSpread2, CrossItems, false);
  // One name index serves the range checks of both lists and the lookups while storing.
  const ViewNameIndex names;
  bool refused = false;
  // The first refused line, then the first refused cross.
  for (const bool lines : {true, false}) {
    for (const Item& item : lines ? LineItems : CrossItems) {
      const int code = CheckDrawRange(lines ? kPlotLine : kPlotCross, item.nname, item.Sname, item.eName, names);
      if (code >= 0) continue;
      Beep();
      ShowMessage(windowTitle(), DrawRangeMessage(code) + QStringLiteral("\r\n") +
                                     (lines ? QStringLiteral("ﾗｲﾝ名:[") : QStringLiteral("ｸﾛｽ名:[")) + item.nname +
                                     QStringLiteral("]のﾃﾞｰﾀをﾁｪｯｸしてください。"),
                  MsgIcon::Exclamation);
      refused = true;
      break;
    }
  }
  // Storing starts only after every range has passed; one bad item therefore keeps all the others
  // unstored too, and the window stays open for correction.
  if (refused || (LineItems.empty() && CrossItems.empty())) {
    guiState().lastInputControl = nullptr;
    return;
  }
  PlotLineTable& t = PlotLines();
  const TreeLinks& tree = viewToolsState().tree;
  for (const std::vector<Item>* list : {&LineItems, &CrossItems})
    for (const Item& item : *list) {
      const int16_t s = names.find(item.nname);
      // -999 means that the name is not in the index; such an item is skipped and the rest are
      // still stored.
      if (s == -999) continue;
      PlotLineTable::DisplayState& d = t.Display(s);
      SetStopsOf(s, {NameBytes(item.Sname), NameBytes(item.eName)});
      // The tree's check mark depends on visibility, so it is refreshed only for a changed value,
      // and only when a tree has set the callback.
      if (d.LineShow != item.draw) {
        d.LineShow = item.draw;
        if (tree.RefreshNodeCheck) tree.RefreshNodeCheck(item.nname);
      }
      d.LineColor = item.Color;
      d.CoordCalcMode = item.calc;
    }
  // On a negative result the window stays open, and neither the redraw nor the change step
  // follows.
  if (put_dxfdata() < 0) return;
  // The deletion is deferred to the event loop, so this function may still finish; the lines below
  // use no member of the window.
  close();
  MDIForm1* main = MDIForm1::instance();
  // The view is regenerated only while the automatic redraw is on (-1); the change step below is
  // recorded either way.
  if (main && main->AutoRedrawFlag() == -1) draw_imageview(PlanView().StopsExactFlag == -1 ? 1 : 6, 0);
  MDIForm1::PutChangeStep();
  guiState().lastInputControl = nullptr;
}

// Escape takes the path of the cancel button, so lastInputControl is reset as well.
void frmLineInformation::reject() { Command1_Click(1); }

// The base handler is not called: it would call reject(), which closes the window again through
// Command1_Click.
void frmLineInformation::closeEvent(QCloseEvent* event) {
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

void RegisterLineInformation(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnu_lineinformation"),
                        [](QWidget* owner) { frmLineInformation::showSingle(owner); });
}

}  // namespace qxgui
