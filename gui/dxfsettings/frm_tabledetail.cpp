/*
 * Lets the user choose which lines and crosses of one block go into its dimension table, in which
 * order and form, and stores the table or writes it as a text file. Form_Load() reads the names
 * the library offers into the source lists and rebuilds the output lists from the table order in
 * PlotLines(). Add, insert and delete then change the output lists alone; StoreTable() turns their
 * order back into table entries, and StoreAndRelayout() closes the dialog and passes the table to
 * the library. The library works on a chosen block, so reading, storing places and writing text
 * each hold a BlockChosen for brigName_. The edited_ flag decides whether "確定" has anything to
 * store.
 */
#include "dxfsettings/frm_tabledetail.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "dxfsettings/dialog_parts.h"
#include "dxfsettings/dxf_layout.h"
#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_tableitem.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/section_view_calls.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "viewtools/view_names.h"

namespace qxgui {
namespace {

const QString kCaption = QStringLiteral("寸度表詳細設定");
const QString kListTitle = QStringLiteral("表の詳細設定");

// Top to bottom; for the output lists this order becomes the table order in StoreTable().
QStringList Names(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

// Walks the rows instead of asking for the selected items, so the names come in list order, not in
// the order they were clicked.
QStringList SelectedNames(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names << list->item(i)->text();
  return names;
}

// The n names of a name buffer, 5 bytes each, as 5-character texts.
QStringList SlotNames(const TextArg& buffer, int32_t n) {
  QStringList names;
  const QByteArray bytes = buffer.bytes();
  // Name k starts at byte 5k, so the third one takes bytes 10 to 14. The fixed width is kept
  // because Form_Load() compares these texts with the table's names for equality.
  for (int32_t k = 0; k < n; ++k) names << AnsiToFixed(bytes.mid(k * kNameBytes, kNameBytes), kNameBytes);
  return names;
}

}  // namespace

frm_tabledetail::frm_tabledetail(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), brigName_(brigName) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_tabledetail"));
  setWindowTitle(kCaption);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  const char* captions[] = {"設定済ラインリスト", "設定済クロスリスト", "表出力クロス", "表出力ライン"};
  for (int i = 0; i < 4; ++i) Label1[std::size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
  // The frame of the line lists and of the cross lists: red while active.
  const auto listPair = [this](int kind, std::array<QListWidget*, 3>& pair, QLabel* source, QLabel* output) {
    auto* frame = new QFrame(this);
    // ActivateList() addresses the frames by these object names in its style sheets; they must
    // stay the same in both places.
    frame->setObjectName(kind == 1 ? QStringLiteral("Line1Lines") : QStringLiteral("Line1Crosses"));
    auto* grid = new QGridLayout(frame);
    // Index 1 is the source list with the names on offer, 2 the output list.
    for (int i : {1, 2}) {
      pair[std::size_t(i)] = new QListWidget(frame);
      pair[std::size_t(i)]->setSelectionMode(QAbstractItemView::ExtendedSelection);
      pair[std::size_t(i)]->setMinimumWidth(pair[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
      pair[std::size_t(i)]->installEventFilter(this);
      // A double click works like "追加" on the active pair, whatever row it hits.
      connect(pair[std::size_t(i)], &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(1); });
    }
    grid->addWidget(source, 0, 0);
    grid->addWidget(output, 0, 1);
    grid->addWidget(pair[1], 1, 0);
    grid->addWidget(pair[2], 1, 1);
    frames_[std::size_t(kind - 1)] = frame;
    return frame;
  };
  // The captions are not stored pair by pair: the lines use 0 and 3, the crosses 1 and 2.
  lists->addWidget(listPair(1, List1, Label1[0], Label1[3]));
  lists->addWidget(listPair(2, List2, Label1[1], Label1[2]));
  auto* buttons = new QVBoxLayout;
  const char* editCaptions[] = {"追加", "削除", "挿入"};
  for (int i = 1; i <= 3; ++i) {
    Command2[std::size_t(i)] = new QPushButton(QString::fromUtf8(editCaptions[i - 1]), this);
    buttons->addWidget(Command2[std::size_t(i)]);
    connect(Command2[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  buttons->addStretch();
  lists->addLayout(buttons);
  layout->addLayout(lists);
  Check1 = new QCheckBox(QStringLiteral("設定済全てを表出力する"), this);
  // clicked, unlike toggled, reports the user's action only and not a change made by code.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  layout->addWidget(Check1);
  auto* options = new QHBoxLayout;
  const auto group = [this](const QString& title, std::array<QRadioButton*, 3>& pair, const char* first,
                            const char* second) {
    auto* frame = new QGroupBox(title, this);
    auto* box = new QVBoxLayout(frame);
    auto* buttonGroup = new QButtonGroup(frame);
    pair[1] = new QRadioButton(QString::fromUtf8(first), frame);
    pair[2] = new QRadioButton(QString::fromUtf8(second), frame);
    for (int i : {1, 2}) {
      buttonGroup->addButton(pair[std::size_t(i)]);
      box->addWidget(pair[std::size_t(i)]);
      // Form_Load() sets these options with setChecked(), which sends no clicked signal, so
      // loading does not mark the table as edited.
      connect(pair[std::size_t(i)], &QRadioButton::clicked, this, [this] { edited_ = true; });
    }
    return frame;
  };
  options->addWidget(group(QStringLiteral("表の形式"), Option1, "ｸﾛｽ名横", "ﾗｲﾝ名横"));
  options->addWidget(group(QStringLiteral("出力桁数"), Option2, "小数点以下４桁", "小数点以下３桁"));
  options->addWidget(group(QStringLiteral("出力座標"), Option3, "座標変換前", "座標変換後"));
  layout->addLayout(options);
  auto* commands = new QHBoxLayout;
  const char* commandCaptions[] = {"確定", "取消", "項目詳細設定", "寸度表TXTﾌｧｲﾙ出力"};
  for (int i = 1; i <= 4; ++i) {
    Command1[std::size_t(i)] = new QPushButton(QString::fromUtf8(commandCaptions[i - 1]), this);
    commands->addWidget(Command1[std::size_t(i)]);
    connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  layout->addLayout(commands);
  CenterForm(this);
  ActiveListKind = 1;
  // Needs the frames, Check1 and the edit buttons, so it comes after all of them are built.
  ActivateList(1, 1);
  Form_Load();
  SetBusyCursor(0);
}

// The pair that last had the focus stays active while a button is pressed, which is how the edit
// buttons know their lists.
bool frm_tabledetail::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i : {1, 2}) {
      if (watched == List1[std::size_t(i)]) ActivateList(1, i);
      if (watched == List2[std::size_t(i)]) ActivateList(2, i);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frm_tabledetail::ActivateList(int kind, int index) {
  ActiveListKind = int16_t(kind);
  frames_[0]->setStyleSheet(kind == 1 ? QStringLiteral("#Line1Lines { border: 1px solid red; }")
                                      : QStringLiteral("#Line1Lines { border: 1px solid black; }"));
  frames_[1]->setStyleSheet(kind == 2 ? QStringLiteral("#Line1Crosses { border: 1px solid red; }")
                                      : QStringLiteral("#Line1Crosses { border: 1px solid black; }"));
  // Names are added from a source list and deleted from an output list, so the focus decides which
  // buttons work. While all names are put out, the buttons keep the disabled state set by
  // Check1_Click().
  if (!Check1->isChecked()) {
    Command2[1]->setEnabled(index == 1);
    Command2[3]->setEnabled(index == 1);
    Command2[2]->setEnabled(index == 2);
  }
  ClearPickedName();
}

// ---- Loading ----

void frm_tabledetail::Form_Load() {
  DxfSettingsCopy& c = DxfCopy();
  (c.table_form != 0 ? Option1[2] : Option1[1])->setChecked(true);
  // Without the library, or without the block below, the lists stay empty.
  if (!LibraryBound()) return;
  // The block is chosen while its lists and entries are read.
  const BlockChosen block(brigName_);
  if (!block.Chosen()) return;
  {
    int32_t switches[2] = {0, 0}, method = 0;
    TextArg namesA(10), namesB(10);
    double x[4] = {}, y[4] = {};
    // The call only tests whether a conversion is available: the values read are dropped, and a
    // negative result disables the choice of converted coordinates.
    Option3[2]->setEnabled(qx().GETCHAN(switches, &method, namesA.data(), namesB.data(), x, y) >= 0);
  }
  (c.table_coords != 0 ? Option3[2] : Option3[1])->setChecked(true);
  (c.table_digits == 4 ? Option2[1] : Option2[2])->setChecked(true);
  List1[1]->clear();
  List2[1]->clear();
  // At least one element, so the library gets a valid array even with a limit of 0.
  const int32_t maxln = std::max(guiState().limits.maxln, 1);
  TextArg lineNames(kLineNameBufferBytes), titles(10240);
  std::vector<int32_t> switches(std::size_t(maxln), 0);
  int32_t lines = 0;
  // A negative result leaves the list empty; the reported count is held between 0 and kMostLines
  // before the buffer is split.
  if (qx().GETLPRT(lineNames.data(), titles.data(), switches.data(), &lines) >= 0)
    List1[1]->addItems(SlotNames(lineNames, std::clamp(lines, 0, kMostLines)));
  TextArg crossNames(kCrossNameBufferBytes), crossTitles(96000);
  int32_t crosses = 0;
  if (qx().GETCPRT(crossNames.data(), crossTitles.data(), &crosses) >= 0)
    List2[1]->addItems(SlotNames(crossNames, std::clamp(crosses, 0, kMostCrosses)));
  get_dxfdata();

  PlotLineTable& t = PlotLines();
  const auto nameOf = [&t](int32_t i) { return NameText(t.LineName(i)); };
  // With no name of the list in the table yet, the list's order becomes
  // the table order.
  const auto defaultOrder = [&](const QStringList& names) {
    for (int32_t i = 1; i <= t.LineCount; ++i)
      if (t.Display(i).TableOrder != 0 && names.contains(nameOf(i))) return;
    // Counts each name, found or not: with A, B, C and no entry for B, A gets 1 and C gets 3. Gaps
    // do no harm, as the orders are only sorted by.
    int16_t next = 0;
    for (const QString& name : names) {
      ++next;
      for (int32_t i = 1; i <= t.LineCount; ++i)
        if (nameOf(i) == name) t.Display(i).TableOrder = next;
    }
  };
  const QStringList lineList = Names(List1[1]), crossList = Names(List2[1]);
  defaultOrder(lineList);
  defaultOrder(crossList);
  std::vector<std::pair<int16_t, QString>> tableLines, tableCrosses;
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const PlotLineTable::DisplayState& d = t.Display(i);
    // Order 0 or number 0 is what StoreTable() leaves on entries kept out of the table.
    if (d.TableOrder <= 0 || d.TableNumber < 1) continue;
    // An entry must also still be offered by the library; a stale name in the table is passed
    // over.
    if (d.TableKind == 1 && lineList.contains(nameOf(i))) tableLines.emplace_back(d.TableOrder, nameOf(i));
    if (d.TableKind == 2 && crossList.contains(nameOf(i))) tableCrosses.emplace_back(d.TableOrder, nameOf(i));
  }
  // A table needs lines and crosses, so with one side missing both output lists stay empty.
  if (tableLines.empty() || tableCrosses.empty()) return;
  const auto byOrder = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Stable, so entries with the same order keep their sequence in the table.
  std::stable_sort(tableLines.begin(), tableLines.end(), byOrder);
  std::stable_sort(tableCrosses.begin(), tableCrosses.end(), byOrder);
  for (const auto& entry : tableLines) List1[2]->addItem(entry.second);
  for (const auto& entry : tableCrosses) List2[2]->addItem(entry.second);
}

// ---- List editing ----

void frm_tabledetail::Command2_Click(int index) {
  if (index == 1) AddNames(false);
  if (index == 3) AddNames(true);
  if (index == 2) DeleteNames();
}

// Works on the active pair and adds the selected source names at the end, or before the first
// selected output row when inserting.
void frm_tabledetail::AddNames(bool insert) {
  QListWidget* source = ActiveListKind == 1 ? List1[1] : List2[1];
  QListWidget* output = ActiveListKind == 1 ? List1[2] : List2[2];
  if (source->count() == 0) return;
  QStringList names = SelectedNames(source);
  const QStringList present = Names(output);
  // Names already in the output list are dropped first, so adding does not repeat them.
  names.erase(std::remove_if(names.begin(), names.end(), [&](const QString& n) { return present.contains(n); }),
              names.end());
  if (!insert) {
    if (names.isEmpty()) {
      ShowMessage(kListTitle, QStringLiteral("追加・挿入する項目がありません。"), MsgIcon::Exclamation);
      return;
    }
    output->addItems(names);
    edited_ = true;
    return;
  }
  if (output->count() == 0) {
    ShowMessage(kListTitle, QStringLiteral("挿入ではなく追加操作をして下さい。"), MsgIcon::Exclamation);
    return;
  }
  // With several rows selected the topmost counts. In A, B, C with B selected, inserting X and Y
  // gives A, X, Y, B, C.
  int at = -1;
  for (int i = 0; i < output->count() && at < 0; ++i)
    if (output->item(i)->isSelected()) at = i;
  if (at < 0) {
    ShowMessage(kListTitle, QStringLiteral("挿入位置が指定されていません。"), MsgIcon::Exclamation);
    return;
  }
  if (names.isEmpty()) {
    ShowMessage(kListTitle, QStringLiteral("既に選択済みです。"), MsgIcon::Exclamation);
    return;
  }
  output->insertItems(at, names);
  edited_ = true;
}

void frm_tabledetail::DeleteNames() {
  QListWidget* output = ActiveListKind == 1 ? List1[2] : List2[2];
  bool removed = false;
  // Runs backwards because each removal moves the later rows up; going forwards would skip the row
  // after a removed one.
  for (int i = output->count() - 1; i >= 0; --i)
    if (output->item(i)->isSelected()) {
      // takeItem() hands the item over to the caller, which has to delete it.
      delete output->takeItem(i);
      removed = true;
    }
  if (!removed) {
    ShowMessage(kListTitle, QStringLiteral("削除する項目がありません。または選択されていません。"), MsgIcon::Exclamation);
    return;
  }
  edited_ = true;
}

// Switching on replaces the output lists by everything on offer. Switching off keeps those names
// as a starting point and enables all three buttons, until a list next gets the focus and
// ActivateList() chooses among them.
void frm_tabledetail::Check1_Click() {
  const bool all = Check1->isChecked();
  if (all) {
    List1[2]->clear();
    List1[2]->addItems(Names(List1[1]));
    List2[2]->clear();
    List2[2]->addItems(Names(List2[1]));
  }
  for (QWidget* control : std::initializer_list<QWidget*>{Label1[2], Label1[3], List1[2], List2[2], Command2[1],
                                                           Command2[2], Command2[3]})
    control->setEnabled(!all);
  edited_ = true;
}

// ---- Storing ----

bool frm_tabledetail::StoreTable(bool confirm) {
  DxfSettingsCopy& c = DxfCopy();
  if (confirm) {
    if (FRM_DXFFILE* dialog = FRM_DXFFILE::instance()) {
      dialog->Check1[2]->setChecked(true);
      dialog->Check1_Click(2);
    }
    c.table_output = 1;
  }
  PlotLineTable& t = PlotLines();
  if (t.LineCount <= 0) {
    ShowMessage(kCaption, QStringLiteral("ライン及びクロスが設定されていません。"), MsgIcon::Exclamation);
    return false;
  }
  SetBusyCursor(11);
  // The table counts from 1, hence the extra element. The numbers are saved before being cleared,
  // so a line still in the output gets its own back: one with number 2 keeps 2, while an entry
  // left out ends with order and number 0.
  std::vector<int32_t> groups(std::size_t(t.LineCount) + 1, 0);
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    t.Display(i).TableOrder = 0;
    groups[std::size_t(i)] = t.Display(i).TableNumber;
    t.Display(i).TableNumber = 0;
  }
  const bool all = Check1->isChecked();
  const ViewNameIndex index;
  int16_t order = 0;
  for (const QString& name : Names(all ? List1[1] : List1[2])) {
    const int16_t entry = index.find(LeftAnsi(name, kNameBytes));
    // A name missing from the table uses up no order: if B is unknown, A, B, C become 1 for A and
    // 2 for C.
    if (entry < 1) continue;
    t.Display(entry).TableOrder = ++order;
    t.Display(entry).TableNumber = groups[std::size_t(entry)];
  }
  // Crosses are counted from 1 again, apart from the lines, and all get number 1.
  order = 0;
  for (const QString& name : Names(all ? List2[1] : List2[2])) {
    const int16_t entry = index.find(LeftAnsi(name, kNameBytes));
    if (entry < 1) continue;
    t.Display(entry).TableOrder = ++order;
    t.Display(entry).TableNumber = 1;
  }
  c.table_form = Option1[1]->isChecked() ? 0 : 1;
  c.table_coords = Option3[1]->isChecked() ? 0 : 1;
  c.table_digits = Option2[1]->isChecked() ? 4 : 3;
  return true;
}

// Steps shared by "確定" and the text output: the dialogs close, the table
// reaches the library and the sheet shows the boxes again.
void frm_tabledetail::StoreAndRelayout() {
  DxfSettingsCopy& c = DxfCopy();
  guiState().lastInputControl = nullptr;
  // The items dialog was opened from this one, so it is closed first.
  CloseOpenForm(QStringLiteral("frm_tableitem"));
  edited_ = false;
  // Deletion waits for the event loop, so brigName_ and the other members stay usable in the steps
  // below.
  close();
  // The block's place in the sheet's block list, found by its name.
  const int32_t block = BlockIndexOf(brigName_);
  // -1 marks the block as holding a table, which Confirm() checks. An unknown block or one beyond
  // the list is left alone.
  if (block >= 0 && std::size_t(block) < c.table_block_flag.size()) c.table_block_flag[std::size_t(block)] = -1;
  put_tbldata();
  {
    // The table places go into the block's output ranges.
    BlockChosen chosen(brigName_);
    chosen.Calculated();
    FRM_DXFFILE::TablePlacesStoring(brigName_);
    put_dxfdata330();
  }
  get_geodata();
  FRM_DXFFILE::ChangeStored();
  // The output dialog need not be open.
  if (FRM_DXFFILE* dialog = FRM_DXFFILE::instance()) dialog->showTableLayout();
}

void frm_tabledetail::Confirm() {
  // Nothing edited in a block that holds its table already: the table stays
  // as it was, as after "取消". A block without one gets the table shown.
  const std::vector<int16_t>& tableBlocks = DxfCopy().table_block_flag;
  const int32_t block = BlockIndexOf(brigName_);
  const bool held = block >= 0 && std::size_t(block) < tableBlocks.size() && tableBlocks[std::size_t(block)] == -1;
  // Without edits and with a table held, this ends like "取消"; otherwise an unedited proposal is
  // stored as well.
  if (!edited_ && held) {
    Command1_Click(2);
    return;
  }
  // On failure the dialog stays open with its lists unchanged.
  if (!StoreTable(true)) return;
  StoreAndRelayout();
  DxfSettingsCopy& c = DxfCopy();
  // Set after the table is stored and before the layout: the places and the scale stay, only the
  // table boxes are sized anew.
  c.auto_place = 0;
  c.auto_scale = 0;
  c.resize_table_boxes = -1;
  LayOutOpenSheet(false, false);
  SetBusyCursor(0);
}

// The table is stored and the dialog closed before a path is asked for, so cancelling the file
// dialog does not undo the table.
void frm_tabledetail::WriteTableTextFile() {
  if (!StoreTable(false)) return;
  StoreAndRelayout();
  SetBusyCursor(0);
  if (!PlanHoldsData()) {
    Beep();
    ShowMessage(kCaption, QStringLiteral("ﾃﾞｰﾀが存在しません。"), MsgIcon::Exclamation);
    return;
  }
  int16_t noName = 0;
  FileDialogRequest request;
  request.save = true;
  request.title = QStringLiteral("寸度表TXTﾌｧｲﾙ出力");
  request.folder = makeTxtFileName(MDIForm1::instance() ? MDIForm1::instance()->DataFileName() : QString(), noName);
  request.filter = QStringLiteral("ﾃｷｽﾄ (*.txt);;CSV (*.csv)");
  request.defaultSuffix = QStringLiteral("txt");
  bool readOnly = false;
  // The closed dialog can still be the owner here: its deletion is not carried out inside the
  // nested event loop of a file dialog.
  const QString path = AskFile(this, request, readOnly);
  // An empty path ends it before the question about overwriting.
  if (path.isEmpty() || !ConfirmOverwrite(request.title, path)) return;
  // Commas for a CSV file, TABs for a text file: a bare name has become one
  // of the type chosen, a name of another extension is of that type too.
  const int32_t separator = SavedTypeSuffix(request, path) == QLatin1String("csv") ? 1 : 0;
  int32_t result;
  {
    // Cursor and block choice both end with the braces, before the closing message is shown.
    BusyCursor busy;
    BlockChosen chosen(brigName_);
    chosen.Calculated();
    result = WriteTableText(path, separator);
  }
  // A failure has been reported by the library.
  if (result != 0) return;
  FRM_DXFFILE::JobFileWritten();
  ShowMessage(request.title, QStringLiteral("寸度表TXTﾌｧｲﾙを作成しました。"), MsgIcon::Information);
}

void frm_tabledetail::Command1_Click(int index) {
  switch (index) {
    case 1: Confirm(); break;
    case 2:
      guiState().lastInputControl = nullptr;
      CloseOpenForm(QStringLiteral("frm_tableitem"));
      edited_ = false;
      close();
      break;
    case 3: {
      // The items dialog works on the stored table, so the current lists are stored first; this
      // dialog stays open.
      if (!StoreTable(false)) return;
      SetBusyCursor(0);
      if (List1[2]->count() == 0) {
        Beep();
        ShowMessage(kCaption, QStringLiteral("表出力ﾗｲﾝが選択されていません。"), MsgIcon::Exclamation);
        return;
      }
      BusyCursor busy;
      // Replaces an items dialog still open from an earlier press, which would show the old
      // selection.
      CloseOpenForm(QStringLiteral("frm_tableitem"));
      auto* items = new frm_tableitem(this, Names(List1[2]));
      items->show();
      // What the items dialog sets is confirmed here as well.
      edited_ = true;
      break;
    }
    case 4: WriteTableTextFile(); break;
    default: break;
  }
}

QString frm_tabledetail::makeTxtFileName(const QString& dataFilePath, int16_t& noName) {
  const QString name = FRM_DXFFILE::makeDxfFileName(dataFilePath, noName);
  // Takes off the four characters of the extension: "job.dxf" gives "job". An empty name is
  // returned as it is, since there is nothing to cut.
  return name.isEmpty() ? name : name.chopped(4);
}

// Reached by the buttons and by the window frame alike, so the clean-up common to all ways out
// belongs here.
void frm_tabledetail::closeEvent(QCloseEvent* event) {
  unloading_ = true;
  guiState().lastInputControl = nullptr;
  BlockDialogClosed();
  event->accept();
}

}  // namespace qxgui
