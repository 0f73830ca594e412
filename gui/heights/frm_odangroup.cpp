/*
 * Keeps the list of cross-section groups: rows are selected, dragged, renamed, added, deleted and
 * opened, and the result is handed to the library on confirmation. GroupOrder links each row to a
 * slot of GroupTable, so reordering moves captions and slot numbers while the records stay put
 * until arrenge_garray copies them out in row order. SelectRow keeps SelectedRow and the shared
 * SelectedGroupPos in step, which lets the name input find the row while the list is hidden.
 * Leaving without confirmation asks first when the list or the library's working set has changed.
 */
#include "heights/frm_odangroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"
#include "heights/frm_new_cross.h"
#include "heights/frm_section.h"
#include "heights/height_module.h"
#include "heights/heights_state.h"
#include "mainwindow/mdi_form1.h"
#include "planview/view_mouse.h"

namespace qxgui {
namespace {

// Turns null by itself when the form is deleted on close, so instance() gives null and not a
// dangling pointer while no list is open.
QPointer<frm_odangroup> gList;

constexpr int kMostRows = 20;
// The standard group limit, below which the design layout stays.
constexpr int kStandardGroups = 10;
// Design of the rows and buttons, in twips.
constexpr int kLabelLeft = 300, kLabelWidth = 3300, kRowHeight = 270, kRowStep = 240;
constexpr int kNumberLeft = 60;
constexpr int kButtonLeft = 3780, kButtonWidth = 1500, kButtonHeight = 375;
constexpr int kCommand1Height = 375;

QString RTrimmed(const QString& text) {
  QString t = text;
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

// A name in the group table is 32 characters, padded with blanks; this is the empty one.
QString Blank32() { return QString(32, QLatin1Char(' ')); }

}  // namespace

frm_odangroup* frm_odangroup::instance() { return gList.data(); }

frm_odangroup::frm_odangroup(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_odangroup"));
  setWindowTitle(QStringLiteral("横断ｸﾞﾙｰﾌﾟ設定"));
  gList = this;
  pixelsPerTwip_ = FormPixelsPerTwip(this);
  const auto place = [this](QWidget* w, int left, int top, int width, int height) {
    PlaceInTwips(w, pixelsPerTwip_, {left, top, width, height});
  };
  for (int i = 1; i <= kMostRows; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1_%1").arg(i));
    label->setProperty("Tag", QStringLiteral("OUDANGROUP"));
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->installEventFilter(this);
    place(label, kLabelLeft, kRowStep * i, kLabelWidth, kRowHeight);
    Label1[static_cast<size_t>(i)] = label;
    auto* number = new QLabel(i < 10 ? QStringLiteral(" %1").arg(i) : QString::number(i), this);
    number->setObjectName(QStringLiteral("Label3_%1").arg(i));
    place(number, kNumberLeft, kRowStep * i + 30, 240, kRowHeight);
    Label3[static_cast<size_t>(i)] = number;
  }
  Label2 = new QLabel(QStringLiteral("Label2"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setProperty("Tag", QStringLiteral("OUDANGROUP"));
  Label2->setAutoFillBackground(true);
  Label2->setFrameShape(QFrame::Box);

  const auto button = [this, &place](QWidget* parent, const QString& caption, const QString& name, int left, int top,
                                     std::function<void()> click) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->installEventFilter(this);
    place(b, left, top, kButtonWidth, kButtonHeight);
    connect(b, &QPushButton::clicked, this, std::move(click));
    return b;
  };
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  place(Frame1, kButtonLeft - 90, 150, kButtonWidth + 180, 3 * 450 + 180);
  const char* framed[] = {"", "ｸﾞﾙｰﾌﾟ名変更", "前へ移動", "後ろへ移動"};
  for (int i = 1; i <= 3; ++i)
    Command2[static_cast<size_t>(i)] = button(Frame1, QString::fromUtf8(framed[i]), QStringLiteral("Command2_%1").arg(i), 90,
                                              120 + (i - 1) * 450, [this, i] { Command2_Click(i); });
  const char* outside[] = {"ｸﾞﾙｰﾌﾟ追加", "ｸﾞﾙｰﾌﾟ削除", "ｸﾞﾙｰﾌﾟ修正"};
  for (int i = 4; i <= 6; ++i)
    Command2[static_cast<size_t>(i)] = button(this, QString::fromUtf8(outside[i - 4]), QStringLiteral("Command2_%1").arg(i),
                                              kButtonLeft, 1860 + (i - 4) * 450, [this, i] { Command2_Click(i); });
  Command1[0] = button(this, QStringLiteral("確定"), QStringLiteral("Command1_0"), kLabelLeft, Command1TopTwips,
                       [this] { Command1_Click(0); });
  Command1[1] = button(this, QStringLiteral("取消"), QStringLiteral("Command1_1"), kLabelLeft + kButtonWidth + 120,
                       Command1TopTwips, [this] { Command1_Click(1); });
  resize(static_cast<int>((kButtonLeft + kButtonWidth + 180) * pixelsPerTwip_),
         static_cast<int>((Command1TopTwips + kCommand1Height + 120) * pixelsPerTwip_));
  Form_Load();
}

frm_odangroup::~frm_odangroup() = default;

void frm_odangroup::Paint(int i, bool selected) {
  QLabel* label = Label1[static_cast<size_t>(i)];
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, selected ? QColor(255, 255, 0) : QApplication::palette().color(QPalette::Base));
  label->setPalette(palette);
}

// The colour itself is the record of the state, so the yellow here must equal the one Paint sets.
bool frm_odangroup::isSelectedColour(int i) const {
  return Label1[static_cast<size_t>(i)]->palette().color(QPalette::Window) == QColor(255, 255, 0);
}

// Moves the highlight and keeps SelectedGroupPos equal to SelectedRow. A row outside 1 to 20 is
// stored but not painted.
void frm_odangroup::SelectRow(int16_t row) {
  if (SelectedRow >= 1 && SelectedRow <= kMostRows) Paint(SelectedRow, false);
  SelectedRow = row;
  if (row >= 1 && row <= kMostRows) Paint(row, true);
  heightsEditor().SelectedGroupPos = row;
}

void frm_odangroup::Form_Load() {
  HeightsEditorState& s = heightsEditor();
  LabelRows = static_cast<int16_t>(std::clamp(guiState().limits.maxgr, 0, kMostRows));
  init_form();
  CenterForm(this);
  // Label2 is the copy of a row that follows the pointer during a drag, so it takes the size of a
  // row.
  Label2->resize(Label1[1]->size());
  Label2->hide();
  DragArmed = false;
  s.NewGroupFlag = 0;
  clear_variable();
  clear_group_valiable();
  for (int i = 1; i <= kMostRows; ++i) Paint(i, false);
  // Slot 0 is unused in these tables, so a table of 11 entries holds 10 groups.
  const int32_t maxgr = static_cast<int32_t>(s.GroupTable.size()) - 1;
  std::vector<CgrdNoTpEntry> entries(static_cast<size_t>(std::max(maxgr, 0)) + 1, CgrdNoTpEntry{});
  // The cleared table is converted first, so the library gets entries made from blank names and
  // number 0 rather than raw zero bytes.
  for (int32_t i = 1; i <= maxgr; ++i) ConvCgrdHead(s.GroupTable[static_cast<size_t>(i)], entries[static_cast<size_t>(i)], kToLibrary);
  int32_t count = 0;
  // The library's array starts at its first group, hence the offset past the unused entry 0.
  // LibraryBound is tested first so that no call goes through an unbound library.
  if (!LibraryBound() || qx().GETCGRDNOTP(entries.data() + 1, &count) != 0) {
    ShowMessage(windowTitle(), QStringLiteral("横断ｸﾞﾙｰﾌﾟ名取得関数ｴﾗｰ"), MsgIcon::Exclamation);
    return;
  }
  // A count beyond the table would make the loops below index past its end.
  count = std::clamp(count, 0, maxgr);
  for (int32_t i = 1; i <= maxgr; ++i)
    ConvCgrdHead(s.GroupTable[static_cast<size_t>(i)], entries[static_cast<size_t>(i)], kFromLibrary);
  for (int32_t p = 1; p <= count && p <= kMostRows; ++p) {
    Label1[static_cast<size_t>(p)]->setText(RTrimmed(s.GroupTable[static_cast<size_t>(p)].name));
    // Row and slot agree only at loading; moves and drags change the mapping later.
    s.GroupOrder[static_cast<size_t>(p)] = static_cast<int16_t>(p);
  }
  SelectedRow = 1;
  s.SelectedGroupPos = 1;
  Paint(1, true);
  for (int i = count + 1; i <= LabelRows; ++i) Label1[static_cast<size_t>(i)]->setEnabled(false);
}

void frm_odangroup::init_form() {
  const int32_t maxgr = guiState().limits.maxgr;
  for (int i = std::max(maxgr, 0) + 1; i <= kMostRows; ++i) {
    Label1[static_cast<size_t>(i)]->hide();
    Label3[static_cast<size_t>(i)]->hide();
  }
  if (maxgr <= kStandardGroups) return;
  const int last = std::min(maxgr, kMostRows);
  // The buttons go 180 twips below the last row: for 20 groups 240 * 20 + 270 + 180 = 5250.
  Command1TopTwips = kRowStep * last + kRowHeight + 180;
  for (QPushButton* b : Command1) {
    const int left = static_cast<int>(std::lround(b->x() / pixelsPerTwip_));
    PlaceInTwips(b, pixelsPerTwip_, {left, Command1TopTwips, kButtonWidth, kButtonHeight});
  }
  resize(width(), static_cast<int>((Command1TopTwips + kCommand1Height + 120) * pixelsPerTwip_));
}

void frm_odangroup::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Form_Activate();
}

// Runs at each showing, also when another form brings the list back, and takes over the position
// that may have been changed in SelectedGroupPos meanwhile.
void frm_odangroup::Form_Activate() {
  SelectedRow = heightsEditor().SelectedGroupPos;
  enabled_false(-1);
}

// Despite the name, a nonzero argument enables the rows and buttons and 0 disables them. Empty
// rows are enabled as well, which is why the mouse handlers compare with group_count themselves.
int16_t frm_odangroup::enabled_false(int16_t on) {
  const bool enable = on != 0;
  for (int i = 1; i <= LabelRows; ++i) {
    Label1[static_cast<size_t>(i)]->setEnabled(enable);
    Label3[static_cast<size_t>(i)]->setEnabled(enable);
  }
  for (int i = 1; i <= 6; ++i) Command2[static_cast<size_t>(i)]->setEnabled(enable);
  for (QPushButton* b : Command1) b->setEnabled(enable);
  return 0;
}

void frm_odangroup::clear_cgrd_variable() {
  HeightsEditorState& s = heightsEditor();
  for (int32_t i = 1; i <= s.MaxFhLine(); ++i) {
    s.FH_LINE[static_cast<size_t>(i)] = BlankLine();
    s.Idx_FH_LINE[static_cast<size_t>(i)] = 0;
    // -999 marks a line record as not in use; take_group_record sets the used ones to 0.
    s.FH_LINE_Kijun[static_cast<size_t>(i)] = -999;
  }
  for (int32_t i = 1; i <= s.MaxFhData(); ++i) {
    s.FH_DATA[static_cast<size_t>(i)] = BlankSection();
    s.Idx_FH_DATA[static_cast<size_t>(i)] = 0;
  }
  s.OpenSwitch = 0;
}

void frm_odangroup::clear_group_valiable() {
  HeightsEditorState& s = heightsEditor();
  for (size_t i = 1; i < s.GroupTable.size(); ++i) {
    // 0 means the row has no group; ModifyGroup refuses such a slot and the name input changes
    // nothing for it.
    s.GroupOrder[i] = 0;
    s.GroupTable[i] = {0, Blank32()};
    s.GroupListOut[i] = {0, Blank32()};
  }
  s.MovedGroupSlot = 0;
  s.CurrentGroupHeader = {0, Blank32()};
}

void frm_odangroup::clear_vgrd_variable() {
  HeightsEditorState& s = heightsEditor();
  for (size_t i = 1; i < s.VgrdWork.size(); ++i) {
    s.VgrdWork[i] = GuiVgrdTpRecord{};
    s.VgrdWork[i].key.line = QString(5, QLatin1Char(' '));
    s.VgrdWorkNo[i] = 0;
  }
}

void frm_odangroup::clear_variable() {
  clear_vgrd_variable();
  clear_cgrd_variable();
}

// Caption and slot are set together, since a row changed in only one of them would show one group
// and open another.
void frm_odangroup::SetRow(int p, const QString& caption, int16_t slot) {
  Label1[static_cast<size_t>(p)]->setText(caption);
  heightsEditor().GroupOrder[static_cast<size_t>(p)] = slot;
}

// Expects HEIGHT::add_group to have succeeded, so that the new group is the last one counted.
// SelectedGroupPos is left to the SelectRow call that follows in Command2_Click.
void frm_odangroup::add_operation() {
  const int16_t count = HEIGHT::group_count();
  Paint(SelectedRow, false);
  Label1[static_cast<size_t>(count)]->setEnabled(true);
  SelectedRow = count;
  const HeightsEditorState& s = heightsEditor();
  Label1[static_cast<size_t>(count)]->setText(
      RTrimmed(s.GroupTable[static_cast<size_t>(s.GroupOrder[static_cast<size_t>(count)])].name));
  Paint(count, true);
}

// Puts the records into display order: with GroupOrder 2, 1, 3 the output holds records 2, 1 and
// 3. Entries past the count are not written.
void frm_odangroup::arrenge_garray() {
  HeightsEditorState& s = heightsEditor();
  const int16_t count = HEIGHT::group_count();
  for (int16_t p = 1; p <= count; ++p)
    s.GroupListOut[static_cast<size_t>(p)] = s.GroupTable[static_cast<size_t>(s.GroupOrder[static_cast<size_t>(p)])];
}

void frm_odangroup::del_operation() { del_operation_at(SelectedRow); }

// Closes the gap in the rows after HEIGHT::del_group has removed the group, so n is the count
// without it. Deleting row 2 of A B C D leaves n at 3, and the rows become A C D.
void frm_odangroup::del_operation_at(int16_t position) {
  HeightsEditorState& s = heightsEditor();
  const int16_t n = HEIGHT::group_count();
  const int16_t at = position;
  if (at >= 1 && at <= kMostRows) Label1[static_cast<size_t>(at)]->clear();
  if (at <= n) {
    // Row p takes over row p + 1, so p has to stop one short of LabelRows.
    for (int p = at; p <= n + 1 && p < LabelRows; ++p) {
      SetRow(p, Label1[static_cast<size_t>(p + 1)]->text(), s.GroupOrder[static_cast<size_t>(p + 1)]);
      SetRow(p + 1, QString(), 0);
    }
    // The next group has moved into this position and becomes the selected one; after the last
    // group was deleted the row above is chosen, and row 1 when the list is empty.
    SelectRow(at);
  } else if (at > 1) {
    SelectRow(static_cast<int16_t>(at - 1));
  } else {
    SelectRow(1);
  }
  for (int i = n + 1; i <= LabelRows; ++i) Label1[static_cast<size_t>(i)]->setEnabled(false);
}

// Returns group1 for an empty list, else the first free name from group2 on. With group1 and
// group2 present it tries group2, sets same to -1 for the clash and returns group3.
QString frm_odangroup::make_new_name(int16_t& same) {
  same = 0;
  const int16_t count = HEIGHT::group_count();
  if (count == 0) return QStringLiteral("group1");
  const HeightsEditorState& s = heightsEditor();
  for (int k = 2; k <= 100000; ++k) {
    QString candidate = QStringLiteral("group%1").arg(k);
    bool clash = false;
    for (int16_t p = 1; p <= count && !clash; ++p) {
      QString a = candidate, b = s.GroupTable[static_cast<size_t>(s.GroupOrder[static_cast<size_t>(p)])].name;
      clash = HEIGHT::same_name(a, b) != 0;
    }
    if (clash) {
      same = -1;
      continue;
    }
    int16_t length = 0;
    return TrimToBytes(candidate, length);
  }
  return QStringLiteral("group1");
}

// Returns -1 on success and 0 after a message on failure. CurrentGroupHeader already names the
// requested group by then, even if the fetch fails.
int16_t frm_odangroup::get_cgrd_tp(int16_t position) {
  HeightsEditorState& s = heightsEditor();
  s.CurrentGroupHeader = s.GroupTable[static_cast<size_t>(s.GroupOrder[static_cast<size_t>(position)])];
  CgrdNoTpEntry head{};
  auto record = std::make_unique<CgrdTpRecord>();
  ConvCgrdHead(s.CurrentGroupHeader, head, kToLibrary);
  ConvCgrdTp(s.CgrdTpWork, *record, kToLibrary);
  if (!LibraryBound() || qx().GETCGRDTP(&head, record.get()) != 0) {
    ShowMessage(QStringLiteral("横断ｸﾞﾙｰﾌﾟﾃﾞｰﾀ取得：get_cgrd_tp"), QStringLiteral("横断ﾃﾞｰﾀ取得失敗"), MsgIcon::Critical);
    return 0;
  }
  ConvCgrdHead(s.CurrentGroupHeader, head, kFromLibrary);
  ConvCgrdTp(s.CgrdTpWork, *record, kFromLibrary);
  return -1;
}

// Spreads the fetched record over the arrays the editor works on. clear_variable must have run
// before, as only records found in the map are marked in use here.
void frm_odangroup::take_group_record() {
  HeightsEditorState& s = heightsEditor();
  const GuiCgrdTpRecord& work = s.CgrdTpWork;
  for (int32_t i = 1; i <= s.MaxFhLine(); ++i) {
    s.FH_LINE[static_cast<size_t>(i)] = work.lineSlots[static_cast<size_t>(i - 1)];
    s.Idx_FH_LINE[static_cast<size_t>(i)] = static_cast<int16_t>(work.slotWord[static_cast<size_t>(i - 1)]);
  }
  // Every record a position maps is in use, wherever the map puts it.
  for (int32_t p = 1; p <= s.MaxFhLine(); ++p) {
    const int16_t r = s.Idx_FH_LINE[static_cast<size_t>(p)];
    // If position 1 maps record 3, FH_LINE_Kijun[3] becomes 0; numbers outside the table are
    // passed over.
    if (r >= 1 && r <= s.MaxFhLine()) s.FH_LINE_Kijun[static_cast<size_t>(r)] = 0;
  }
  for (int32_t j = 0; j <= s.MaxFhData(); ++j) {
    s.FH_DATA[static_cast<size_t>(j)] = work.sections[static_cast<size_t>(j)];
    s.Idx_FH_DATA[static_cast<size_t>(j)] = work.sectionKind[static_cast<size_t>(j)];
  }
  s.OpenSwitch = work.boundary;
}

void frm_odangroup::ModifyGroup() {
  HeightsEditorState& s = heightsEditor();
  // A stored group is opened, whichever way (the button, a double-click, the
  // data tree): a group added earlier and then finished or withdrawn must
  // not make this one count as new, else leaving the editor would withdraw
  // it and the editor would draw it with the template's defaults.
  s.NewGroupFlag = 0;
  // The range test comes before the lookup; a row outside the table gets slot 0, which the next
  // check refuses.
  const int16_t slot = SelectedRow >= 1 && SelectedRow < static_cast<int16_t>(s.GroupOrder.size())
                           ? s.GroupOrder[static_cast<size_t>(SelectedRow)]
                           : 0;
  if (slot < 1 || s.GroupTable[static_cast<size_t>(slot)].number < 1) {
    ShowMessage(QStringLiteral("横断ｸﾞﾙｰﾌﾟ修正"), QStringLiteral("無効な横断ｸﾞﾙｰﾌﾟ"), MsgIcon::Exclamation);
    return;
  }
  // Clears only after the row has proved valid, so a refused row leaves the working arrays as they
  // are.
  clear_variable();
  if (get_cgrd_tp(SelectedRow) == 0) return;
  s.SelectedGroupPos = SelectedRow;
  take_group_record();
  // frmNewCross sets this to 1 for a template; here the data comes from a stored record.
  s.WizTemplateFlag = 0;
  SetBusyCursor(11);
  // Owned by the main window, as the editor of a new group is: the list is
  // hidden while the editor is open, and a window owned by a hidden one falls
  // behind the main window at the first click into the plan view.
  auto* editor = new frmSection(MDIForm1::instance(), this);
  editor->show();
  editor->raise();
  editor->activateWindow();
  SetBusyCursor(0);
}

// order is a row position, not a slot. It is selected first because ModifyGroup works on
// SelectedRow.
void frm_odangroup::OpenOdan(int16_t order) {
  SelectRow(order);
  ModifyGroup();
}

// Swaps the selected row with its neighbour, d being -1 for up and 1 for down. Label2 and
// MovedGroupSlot hold the row's caption and slot while the neighbour is written over it.
void frm_odangroup::Move(int d) {
  HeightsEditorState& s = heightsEditor();
  const int16_t row = SelectedRow;
  if (d < 0 && row < 2) return;
  if (d > 0 && (row >= HEIGHT::group_count() || row >= LabelRows)) return;
  Label2->setText(Label1[static_cast<size_t>(row)]->text());
  s.MovedGroupSlot = s.GroupOrder[static_cast<size_t>(row)];
  SetRow(row, Label1[static_cast<size_t>(row + d)]->text(), s.GroupOrder[static_cast<size_t>(row + d)]);
  SetRow(row + d, Label2->text(), s.MovedGroupSlot);
  SelectRow(static_cast<int16_t>(row + d));
  NoteListChanged();
}

void frm_odangroup::Command2_Click(int index) {
  HeightsEditorState& s = heightsEditor();
  // Cleared for every button, so that only a successful addition below marks a group as new.
  s.NewGroupFlag = 0;
  switch (index) {
    case 1: {
      if (HEIGHT::group_count() == 0) {
        ShowMessage(windowTitle(), QStringLiteral("横断ｸﾞﾙｰﾌﾟ未設定"), MsgIcon::Exclamation);
        break;
      }
      SetBusyCursor(11);
      s.SelectedGroupPos = SelectedRow;
      auto* input = new frm_ognameinput(MDIForm1::instance(), this, Label1[static_cast<size_t>(SelectedRow)]->text());
      input->show();
      input->activateWindow();
      break;
    }
    case 2: Move(-1); break;
    case 3: Move(1); break;
    case 4: {
      int16_t same = 0;
      const QString name = make_new_name(same);
      // 0 means nothing was added, so the rows and working arrays stay as they are.
      if (HEIGHT::add_group(name) == 0) break;
      add_operation();
      clear_variable();
      const int16_t count = HEIGHT::group_count();
      SelectRow(count);
      // With this set, closing the template dialog before the section editor is done withdraws the
      // group.
      s.NewGroupFlag = -1;
      s.CurrentGroupHeader = {0, name.leftJustified(32, QLatin1Char(' '))};
      SetBusyCursor(11);
      auto* templ = new frmNewCross(MDIForm1::instance(), this);
      templ->show();
      templ->activateWindow();
      break;
    }
    case 5: {
      const QString text = QStringLiteral("横断ｸﾞﾙｰﾌﾟ削除実行\r\n") + Label1[static_cast<size_t>(SelectedRow)]->text();
      if (ShowMessage(QStringLiteral("横断ｸﾞﾙｰﾌﾟ削除"), text, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes) break;
      // The table is changed first; the rows are closed up only if that succeeded, because
      // del_operation relies on the new count.
      if (HEIGHT::del_group(SelectedRow) != 0) {
        del_operation();
        NoteListChanged();
      }
      break;
    }
    case 6: ModifyGroup(); break;
    default: break;
  }
  SetBusyCursor(0);
}

void frm_odangroup::Command1_Click(int index) {
  HeightsEditorState& s = heightsEditor();
  if (index == 1) {
    if (!MayLeaveUnconfirmed()) return;
    // Tells closeEvent that the question has been settled, so the user is not asked twice.
    closingByCode_ = true;
    close();
    return;
  }
  // Nothing entered since the opening: the working set goes back unstored,
  // and the data set keeps its cards as they stand.
  if (!listChanged_ && LibraryBound() && qx().GETVGCGCHANGEFLAG() != 1) {
    closingByCode_ = true;
    close();
    return;
  }
  // The records must be in row order before they are converted, since the library receives them as
  // one list.
  arrenge_garray();
  const int32_t count = HEIGHT::group_count();
  std::vector<CgrdNoTpEntry> entries(s.GroupListOut.size(), CgrdNoTpEntry{});
  for (size_t i = 1; i < s.GroupListOut.size(); ++i) ConvCgrdHead(s.GroupListOut[i], entries[i], kToLibrary);
  const QString title = windowTitle() + QStringLiteral("確定ﾎﾞﾀﾝ");
  if (!LibraryBound()) return;
  // On a failure here or in the store below the window stays open with the list as it is, so the
  // button can be pressed again.
  if (qx().PUTCGRDNOTP(entries.data() + 1, &count) != 0) {
    ShowMessage(title, QStringLiteral("横断ﾃﾞｰﾀｸﾞﾙｰﾌﾟ拡張名更新に失敗しました。"), MsgIcon::Critical);
    return;
  }
  const int64_t libraryBoxes = guiState().libraryBoxesGiven;
  if (qx().PUTALLVGCG() != 0) {
    // Where the library has said why the store was refused (data this
    // program does not keep, a conflict of the store's order, a write that
    // failed), a second box would say nothing more; else the window says in
    // plain words that nothing was stored.
    if (guiState().libraryBoxesGiven == libraryBoxes)
      ShowMessage(windowTitle(), QStringLiteral("高さのデータを保存できませんでした。"), MsgIcon::Critical);
    return;
  }
  MDIForm1* main = MDIForm1::instance();
  if (main && IsFormLoaded(QStringLiteral("frm_Treeview")) == -1 && main->RefreshTree) main->RefreshTree();
  if (main && main->UndoRedoFlg == -1) main->Put_UndoRedo();
  closingByCode_ = true;
  close();
}

// Heights input not yet confirmed: what the section editor gave the working
// set (the library's change flag) and the list's own changes, which reach the
// library only with "確定".
bool frm_odangroup::MayLeaveUnconfirmed() {
  const bool unconfirmed = listChanged_ || (LibraryBound() && qx().GETVGCGCHANGEFLAG() == 1);
  return !unconfirmed ||
         ShowMessage(windowTitle(),
                     QStringLiteral("高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
                                    "このまま終了すると今回入力した高さのデータは無効となります。"),
                     MsgIcon::Question, MsgButtons::OkCancel, 2) == MsgAnswer::Ok;
}

void frm_odangroup::closeEvent(QCloseEvent* event) {
  // The close box arrives here without closingByCode_ and has to ask; ignoring the event keeps the
  // window open.
  if (!closingByCode_ && !MayLeaveUnconfirmed()) {
    event->ignore();
    return;
  }
  closingByCode_ = false;
  // An accepted close releases the lock whether the list was confirmed or not; a failure is
  // reported but does not stop the closing.
  if (LibraryBound() && qx().UNLOCKVGCG() != 0)
    ShowMessage(windowTitle(), QStringLiteral("ﾛｯｸ解除に失敗しました。"), MsgIcon::Critical);
  QWidget::closeEvent(event);
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
}

// ---- Mouse: selection, double-click and dragging ----

void frm_odangroup::Label1_MouseDown(int i) {
  HeightsEditorState& s = heightsEditor();
  if (i > HEIGHT::group_count()) {
    DragArmed = false;
    return;
  }
  DragArmed = true;
  Label2->move(Label1[static_cast<size_t>(i)]->pos());
  SelectRow(static_cast<int16_t>(i));
  Label2->setText(Label1[static_cast<size_t>(i)]->text());
  // Caption and slot are saved at the press, because a drop overwrites the source row before the
  // target is written.
  s.MovedGroupSlot = s.GroupOrder[static_cast<size_t>(i)];
  Drags().GroupLabelDragging = -1;
}

// Moves the pressed group to row i and shifts the rows between by one. With A B C D, dragging row
// 1 to 3 gives B C A D, and row 3 to 1 gives C A B D.
void frm_odangroup::Label1_DragDrop(int i) {
  HeightsEditorState& s = heightsEditor();
  if (i > HEIGHT::group_count()) {
    DragArmed = false;
    return;
  }
  DragMarkers& drags = Drags();
  // A marker of another kind of drag means this drop is not a row move; the markers are reset and
  // the order stays.
  if (drags.ViewLabelDragging != 0 || drags.TableItemDragging != 0 || drags.DxfLayoutActive != 0) {
    drags.ViewLabelDragging = drags.TableItemDragging = drags.DxfLayoutActive = 0;
    return;
  }
  drags.GroupLabelDragging = 0;
  DragArmed = false;
  Label2->move(Label1[static_cast<size_t>(i)]->pos());
  Label2->hide();
  const int from = SelectedRow;
  if (i != from) {
    // Both loops run from the source towards the target, so each row is read before it is
    // overwritten.
    if (from < i)
      for (int p = from; p <= i - 1; ++p) SetRow(p, Label1[static_cast<size_t>(p + 1)]->text(), s.GroupOrder[static_cast<size_t>(p + 1)]);
    else
      for (int p = from; p >= i + 1; --p) SetRow(p, Label1[static_cast<size_t>(p - 1)]->text(), s.GroupOrder[static_cast<size_t>(p - 1)]);
    SetRow(i, Label2->text(), s.MovedGroupSlot);
    NoteListChanged();
  }
  SelectRow(static_cast<int16_t>(i));
}

void frm_odangroup::Label1_DblClick(int i) {
  // The first press of a double-click has already selected row i, which ModifyGroup then opens.
  if (i <= HEIGHT::group_count()) ModifyGroup();
}

void frm_odangroup::EndDrag(QPoint globalPos) {
  // Hidden first, because the label lies under the pointer and childAt would return it and not the
  // row beneath.
  Label2->hide();
  unsetCursor();
  QWidget* target = childAt(mapFromGlobal(globalPos));
  for (int i = 1; i <= LabelRows; ++i)
    if (target == Label1[static_cast<size_t>(i)]) {
      Label1_DragDrop(i);
      return;
    }
  DragArmed = false;
}

bool frm_odangroup::eventFilter(QObject* watched, QEvent* event) {
  int index = 0;
  for (int i = 1; i <= kMostRows && index == 0; ++i)
    if (watched == Label1[static_cast<size_t>(i)]) index = i;
  if (index == 0 || !Label1[static_cast<size_t>(index)]->isEnabled()) return QWidget::eventFilter(watched, event);
  // The cast holds for the mouse cases only, and nothing uses the pointer in the default branch.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      dragging_ = false;
      Label1_MouseDown(index);
      return true;
    case QEvent::MouseMove:
      if (DragArmed) {
        // Separates a drag from a plain click: without a move, the release drops nothing.
        dragging_ = true;
        Label2->show();
        Label2->raise();
        // The event's position is relative to the pressed row, while Label2 is placed in the
        // form's coordinates.
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        Label2->move(at - QPoint(Label2->width() / 2, Label2->height() / 2));
        // The pointer refuses a drop where no listed group is.
        QWidget* over = childAt(at);
        bool droppable = false;
        for (int i = 1; i <= HEIGHT::group_count(); ++i) droppable = droppable || over == Label1[static_cast<size_t>(i)];
        Label1[static_cast<size_t>(index)]->setCursor(droppable ? Qt::ArrowCursor : Qt::ForbiddenCursor);
      }
      return true;
    case QEvent::MouseButtonRelease:
      Label1[static_cast<size_t>(index)]->unsetCursor();
      if (dragging_) EndDrag(mouse->globalPosition().toPoint());
      dragging_ = false;
      DragArmed = false;
      return true;
    case QEvent::MouseButtonDblClick:
      Label1_DblClick(index);
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

// ---- The name input ----

frm_ognameinput::frm_ognameinput(QWidget* owner, frm_odangroup* parentForm, const QString& name)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ParentForm(parentForm) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_ognameinput"));
  setWindowTitle(QStringLiteral("横断ｸﾞﾙｰﾌﾟ名称入力"));
  setFixedSize(330, 96);
  Text1 = new QLineEdit(name, this);
  Text1->setObjectName(QStringLiteral("Text1"));
  // Counts characters; Command1_Click still puts the text through TrimToBytes, whose result can be
  // shorter.
  Text1->setMaxLength(32);
  Text1->setGeometry(12, 12, 306, 24);
  Text1->installEventFilter(this);
  const char* captions[] = {"確定", "取消"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
    b->setObjectName(QStringLiteral("Command1_%1").arg(i));
    b->setGeometry(12 + i * 110, 52, 100, 28);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    Command1[static_cast<size_t>(i)] = b;
  }
  Command1[0]->setDefault(true);
  // The list stays hidden until closeEvent shows it again.
  if (ParentForm) ParentForm->hide();
  CenterForm(this);
}

bool frm_ognameinput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == Text1)
      guiState().lastInputControl = Text1;
    else
      guiState().lastInputControl = nullptr;
  }
  return QWidget::eventFilter(watched, event);
}

void frm_ognameinput::Command1_Click(int index) {
  if (index == 0) {
    HeightsEditorState& s = heightsEditor();
    const int16_t position = s.SelectedGroupPos;
    // SelectedGroupPos is a row; its slot can differ once rows have been moved.
    const int16_t slot = position >= 1 && position < static_cast<int16_t>(s.GroupOrder.size())
                             ? s.GroupOrder[static_cast<size_t>(position)]
                             : 0;
    int16_t length = 0;
    const QString text = TrimToBytes(Text1->text(), length, 32);
    if (length == 0) {
      ShowMessage(windowTitle(), QStringLiteral("横断ｸﾞﾙｰﾌﾟ名未入力。"), MsgIcon::Exclamation);
      return;
    }
    // The stored name carries padding, so it is trimmed for the comparison; confirming an
    // unchanged name then does not count as a change.
    if (slot > 0 && text != RTrimmed(s.GroupTable[static_cast<size_t>(slot)].name)) {
      if (ParentForm) {
        ParentForm->Label1[static_cast<size_t>(position)]->setText(text);
        ParentForm->NoteListChanged();
      }
      // Padded back to 32 characters like the other names in the table.
      s.GroupTable[static_cast<size_t>(slot)].name = text.leftJustified(32, QLatin1Char(' '));
    }
  }
  close();
}

void frm_ognameinput::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Command1_Click(1);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Command1_Click(0);
    return;
  }
  QWidget::keyPressEvent(event);
}

void frm_ognameinput::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (ParentForm) ParentForm->show();
  // The window is deleted on closing, so the pointer to Text1 must not stay behind.
  guiState().lastInputControl = nullptr;
}

}  // namespace qxgui
