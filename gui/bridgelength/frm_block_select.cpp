/*
 * Shows the data set's blocks in a grid, opens the dialog named by formname_ for the current block
 * and edits the list itself. names_, records_ and lockedRows_ run in parallel: index 0 is the
 * basic block, count_ is the last index in use, and grid row r shows index r - 1. Form_Load sizes
 * them once, and FillBlockGrid reloads the list through LoadBlocks before painting it. Successful
 * add, copy, delete, rename and move commands end in Refresh, which brings arrays, grid and main
 * window in line with the library again.
 */
#include "bridgelength/frm_block_select.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_kyocho.h"
#include "bridgelength/frm_pelux.h"
#include "bridgelength/write_qxa_file.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_records.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/product.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const QString kFormName = QStringLiteral("frmBlockSelect");
const QString kBasicBlock = QStringLiteral("(@Z@)");
// The name list crosses as one text: 51 slots, the most blocks the original
// allowed, or more when the limit is higher.
constexpr int kNameTextBytes = 255;

// Flag bits the selection reads.
constexpr int32_t kHaunch = 1, kLeveling = 2, kTransformation = 4, kSkeleton = 8, kFoldLines = 32, kFoldCrosses = 64,
                  kBridgeLength = 128, kDimensionTable = 256, kLinesAndLines = 2048;

// The status column of a form name: its header and the bits that make a
// block "定義済" (zero: the cross kind, "横断ライン" or "クロス").
struct StatusRule {
  // Written in upper case, because RuleOf compares exactly and its callers pass the form name
  // already converted.
  const char* form;
  const char* header;
  int32_t bits;
};
constexpr StatusRule kStatusRules[] = {
    {"FRMHUNC", "ハンチ", kHaunch},
    {"FRMHAN2", "ハンチ", kHaunch},
    {"FRMNARASICON", "均しコンクリート", kLeveling},
    {"FRMCHAN", "座標変換", kTransformation},
    {"FRMSKELETON", "骨組認識", kSkeleton},
    {"FRMORECROSS", "折れクロス", kFoldLines | kFoldCrosses},
    {"FRMUTIDASI", "横断線種類", 0},
    {"FRMBRAMOS", "横断線種類", 0},
    {"FRMKALDOR", "横断線種類", 0},
    {"FRMWRITEFILELINE", "横断線種類", 0},
    {"FRMSECVIEW", "横断線種類", 0},
    {"FRMPELUX", "橋長計算", kBridgeLength},
    {"FRMKYOCHO", "橋長計算結果", kBridgeLength},
    {"FRM_TABLEDETAIL", "寸度表", kDimensionTable},
};

// A null result is a normal case: the form has no status of its own, so the grid keeps the general
// header and StatusText returns an empty text.
const StatusRule* RuleOf(const QString& upperName) {
  for (const StatusRule& rule : kStatusRules)
    if (upperName == QLatin1String(rule.form)) return &rule;
  return nullptr;
}

QString StatusText(const StatusRule* rule, int32_t flag) {
  if (!rule) return {};
  // A rule with several bits is met by any one of them. FRMORECROSS has 32 | 64 = 96, so a flag of
  // 64 already reads as defined. A rule with zero bits shows the kind instead: 2048 gives the line
  // text and 0 the cross text.
  if (rule->bits == 0) return (flag & kLinesAndLines) ? QStringLiteral("横断ライン") : QStringLiteral("クロス");
  return (flag & rule->bits) ? QStringLiteral("定義済") : QString();
}

// The forms for which line x line blocks open like any other.
bool OpensLineByLine(const QString& upperName) {
  return upperName == QStringLiteral("FRMCHAN") || upperName == QStringLiteral("FRMUTIDASI");
}

// "    4": a block number right-aligned in 5 characters.
QString BlockNumberName(int32_t n) { return Format(n, QStringLiteral("#####")).rightJustified(kNameBytes, QLatin1Char(' ')); }

QString Quoted(const QString& title) { return QLatin1Char('"') + title.trimmed() + QLatin1Char('"'); }

}  // namespace

frmBlockSelect::frmBlockSelect(QWidget* owner, const QString& formName)
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint), formname_(formName) {
  // close() leads to the deletion of the window, so the code here calls it as the last step of a
  // command.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("ブロック選択"));
  auto* layout = new QHBoxLayout(this);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setMaxCols(3);
  vaSpread1->setColumnHeader(1, QStringLiteral("出力"));
  vaSpread1->setColumnHeader(2, QStringLiteral("定義の有無"));
  vaSpread1->setColumnHeader(3, QStringLiteral("ブロック名"));
  // The marks are toggled by the window itself on a click anywhere in their
  // cell; the other columns only show.
  vaSpread1->setCellType(1, SpreadGrid::kAll, CellType::Check);
  vaSpread1->setLocked(1, SpreadGrid::kAll, true);
  vaSpread1->setCellType(2, SpreadGrid::kAll, CellType::StaticText);
  vaSpread1->setCellType(3, SpreadGrid::kAll, CellType::StaticText);
  vaSpread1->setAlignment(1, SpreadGrid::kAll, Qt::AlignCenter);
  vaSpread1->setColWidthChars(1, 5);
  vaSpread1->setColWidthChars(2, 14);
  vaSpread1->setRowHeaderWidthChars(3);
  vaSpread1->setMinimumHeight(vaSpread1->lineHeight() * 12);
  layout->addWidget(vaSpread1, 1);
  auto* buttons = new QVBoxLayout;
  const char* captions[] = {"ブロック追加", "ブロック選択", "ブロック削除", "ブロックコピー",
                            "ブロック名変更", "前へ移動", "後へ移動", "閉じる"};
  auto* focusSteps = new FieldChecks(this);
  for (int i = 0; i < 8; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    Command1[i]->setAutoDefault(false);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    // Neither the ten-key pad nor a name picked in the plan view writes here.
    focusSteps->onEnter(Command1[i], [] { guiState().lastInputControl = nullptr; });
    if (i == 5 || i == 7) buttons->addSpacing(12);
    buttons->addWidget(Command1[i]);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(vaSpread1, &SpreadGrid::clicked, this, &frmBlockSelect::vaSpread1_Click);
  connect(vaSpread1, &SpreadGrid::doubleClicked, this, &frmBlockSelect::vaSpread1_DblClick);
  // Moving the active cell changes the current block too, without a click. Row 1 is the basic
  // block, index 0; rows outside the list leave the selection as it is.
  connect(vaSpread1, &SpreadGrid::activeCellChanged, this, [this](int, int row) {
    if (row > 0 && row - 1 <= count_) SelectBlock(row - 1);
  });
  // Comes last because loading fills the grid and sets the enabled state of the buttons, which
  // must all exist by then.
  Form_Load();
}

// With a selection already open, owner is not used and that window is raised with the new form
// name. A window that has begun to close can still be among the top-level widgets until Qt deletes
// it, so unloading_ excludes it; otherwise the caller would get a form about to vanish.
frmBlockSelect* frmBlockSelect::ShowFor(QWidget* owner, const QString& formName) {
  frmBlockSelect* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* open = qobject_cast<frmBlockSelect*>(widget); open && !open->unloading_) form = open;
  if (form) {
    form->setFormname(formName);
  } else {
    form = new frmBlockSelect(owner, formName);
  }
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmBlockSelect::setFormname(const QString& name) {
  // The same name again does not reload, so marks toggled but not yet confirmed stay in the grid.
  if (name == formname_) return;
  formname_ = name;
  FillBlockGrid();
}

// ---- Loading and the grid ----

void frmBlockSelect::Form_Load() {
  // One slot more than the limit, for the basic block: a limit of 50 gives 51 slots, and a
  // negative one still gives 1, so index 0 exists even before anything is loaded.
  const size_t size = static_cast<size_t>(std::max(guiState().limits.maxbg, 0)) + 1;
  names_.assign(size, QString(kNameBytes, QLatin1Char(' ')));
  records_.assign(size, GuiBlockRecord{QString(32, QLatin1Char(' ')), 0, 0});
  lockedRows_.assign(size, false);
  count_ = 0;
  CenterForm(this);
  // Can run before the list is loaded, since for index 0 the four buttons it controls are off
  // whatever the count. FillBlockGrid then finds a valid current_ for the active cell.
  SelectBlock(0);
  FillBlockGrid();
}

// Lays the names out as the library takes them, without separators: block i starts at byte i *
// kNameBytes, so block 3 starts at byte 15. Slots past count_ stay blank and a zero byte ends the
// text. The layout needs FitAnsi to return exactly kNameBytes bytes, or the later names would
// shift. The same text serves as the buffer that GETALLBRIG fills.
QByteArray frmBlockSelect::NameText() const {
  QByteArray text(std::max<int>(kNameTextBytes, kNameBytes * static_cast<int>(names_.size())), ' ');
  for (int32_t i = 0; i <= count_; ++i)
    text.replace(i * kNameBytes, kNameBytes, FitAnsi(names_[static_cast<size_t>(i)], kNameBytes));
  text.append('\0');
  return text;
}

// Converts all slots and not just those up to count_, because GETALLBRIG is given no buffer size
// and may return more blocks than the window holds at the moment.
std::vector<BlockRecord> frmBlockSelect::LibraryRecords() {
  std::vector<BlockRecord> records(records_.size(), BlockRecord{});
  for (size_t i = 0; i < records_.size(); ++i) ConvBrig(records_[i], records[i], kToLibrary);
  return records;
}

// The vector must be at least as long as records_, as the one from LibraryRecords is; the index is
// not checked.
void frmBlockSelect::FromLibrary(std::vector<BlockRecord>& records) {
  for (size_t i = 0; i < records_.size(); ++i) ConvBrig(records_[i], records[i], kFromLibrary);
}

// Reads the whole list from the library. On failure it returns before any member is assigned, so
// the window goes on with the list it had.
bool frmBlockSelect::LoadBlocks() {
  std::vector<BlockRecord> records = LibraryRecords();
  QByteArray text = NameText();
  int32_t count = 0;
  if (!LibraryBound() || qx().GETALLBRIG(&count, text.data(), records.data()) != 0) {
    ShowMessage(kFormName + QStringLiteral(":Get_AllBrigInfo"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ取得失敗"),
                MsgIcon::Critical);
    return false;
  }
  // Keeps count_ a valid index into the arrays: with 51 slots a count of 60 becomes 50 and a
  // negative one 0.
  count_ = std::clamp<int32_t>(count, 0, static_cast<int32_t>(names_.size()) - 1);
  // Runs over all slots, so that names left from a longer list are blanked when the new one is
  // shorter.
  for (int32_t i = 0; i < static_cast<int32_t>(names_.size()); ++i)
    names_[static_cast<size_t>(i)] =
        i <= count_ ? AnsiToFixed(text.mid(i * kNameBytes, kNameBytes), kNameBytes) : QString(kNameBytes, QLatin1Char(' '));
  FromLibrary(records);
  return true;
}

void frmBlockSelect::FillBlockGrid() {
  // After a failed load the rows, the header and the locks stay as they were.
  if (!LoadBlocks()) return;
  const QString upper = formname_.toUpper();
  const StatusRule* rule = RuleOf(upper);
  vaSpread1->setColumnHeader(2, rule ? QString::fromUtf8(rule->header) : QStringLiteral("定義の有無"));
  const bool marks = upper == QStringLiteral("FRMUTIDASI");
  vaSpread1->setRedraw(false);
  vaSpread1->setMaxRows(count_ + 1);
  const QColor greyText = palette().color(QPalette::Disabled, QPalette::Text);
  const QColor normalText = palette().color(QPalette::Active, QPalette::Text);
  const QColor back = palette().color(QPalette::Active, QPalette::Base);
  for (int32_t i = 0; i <= count_; ++i) {
    const GuiBlockRecord& record = records_[static_cast<size_t>(i)];
    const int row = i + 1;
    // Bit 1 of flag2 means the block is left out of the output, so the check mark shows its
    // inverse: a flag2 of 0 appears checked.
    vaSpread1->setChecked(1, row, (record.flag2 & 1) == 0);
    vaSpread1->setText(2, row, StatusText(rule, record.flag));
    vaSpread1->setText(3, row, record.title);
    // The basic block opens for every form, whatever its flag says.
    const bool locked = i != 0 && (record.flag & kLinesAndLines) && !OpensLineByLine(upper);
    // OpenBlockDialog reads this entry, so a row shown in grey is also one that does not open.
    lockedRows_[static_cast<size_t>(i)] = locked;
    vaSpread1->setBlockColors(1, row, 3, row, locked ? greyText : normalText, back);
  }
  // Deleting the last block leaves current_ past the end: with index 4 of 4 deleted, count_ is 3
  // while current_ is still 4, and no cell is made active here.
  if (current_ >= 0 && current_ <= count_) vaSpread1->setActiveCell(3, current_ + 1);
  vaSpread1->setColHidden(1, !marks);
  vaSpread1->setColWidthChars(3, marks ? 22 : 26);
  vaSpread1->setMinimumWidth(vaSpread1->widthForAllColumns());
  vaSpread1->setRedraw(true);
}

// Makes a block current and sets the buttons that depend on its position. An index outside the
// list falls back to the basic block, which cannot be deleted, renamed or moved. Moving up starts
// at index 2, because index 1 would change places with the basic block. With count_ 4, index 1 can
// only move down and index 4 only up.
void frmBlockSelect::SelectBlock(int32_t index) {
  current_ = index < 0 || index > count_ ? 0 : index;
  Command1[2]->setEnabled(current_ != 0);
  Command1[4]->setEnabled(current_ != 0);
  Command1[5]->setEnabled(current_ >= 2);
  Command1[6]->setEnabled(current_ != 0 && current_ != count_);
}

// ---- Grid events ----

void frmBlockSelect::vaSpread1_Click(int col, int row) {
  if (col == 1 && row >= 1 && row <= count_ + 1) {
    vaSpread1->setChecked(1, row, !vaSpread1->checked(1, row));
    // The caption doubles as the note that marks were touched: Command1_Click tests this text to
    // decide whether the marks have to be compared and stored.
    Command1[7]->setText(QStringLiteral("確定"));
  }
  if (row >= 1 && row - 1 <= count_) SelectBlock(row - 1);
}

// The row is just a guard. The block opened is current_, which the click or active cell handler
// must have set before.
void frmBlockSelect::vaSpread1_DblClick(int, int row) {
  if (row < 1 || row - 1 > count_) return;
  if (OpenBlockDialog()) close();
}

// ---- Opening the chosen dialog ----

bool frmBlockSelect::OpenBlockDialog() {
  if (current_ < 0 || current_ > count_) {
    // After a delete the index may lie past the list: no block is chosen.
    NoBlockMsg();
    return false;
  }
  // A locked row is refused without a message; returning false keeps the selection open.
  if (lockedRows_[static_cast<size_t>(current_)]) return false;
  const QString upper = formname_.toUpper();
  const GuiBlockRecord& record = records_[static_cast<size_t>(current_)];
  if (upper == QStringLiteral("FRMSECVIEW") && (record.flag & (kFoldLines | kFoldCrosses))) {
    ShowMessage(QString(), QStringLiteral("折れクロスを含む断面は描画出来ません。"), MsgIcon::Exclamation);
    return false;
  }
  MDIForm1* window = MDIForm1::instance();
  // True tells the callers to close the selection. That is also the result without a main window
  // or without an opener registered for the form name.
  if (!window) return true;
  window->BrigNumber = static_cast<int16_t>(current_);
  if (const MDIForm1::BlockDialogOpener open = window->BlockDialog(formname_))
    open(window, names_[static_cast<size_t>(current_)]);
  return true;
}

// ---- The list's changes ----

bool frmBlockSelect::Put_BrigInfo() {
  BlockRecord record{};
  GuiBlockRecord& gui = records_[static_cast<size_t>(current_)];
  // The record is converted into a local copy for PUTBRIG and converted back after success, so
  // records_ takes over whatever the call left in it.
  ConvBrig(gui, record, kToLibrary);
  const QByteArray name = FitAnsi(names_[static_cast<size_t>(current_)], kNameBytes) + '\0';
  if (!LibraryBound() || qx().PUTBRIG(name.constData(), &record) != 0) {
    ShowMessage(kFormName + QStringLiteral(":Put_BrigInfo"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ更新失敗"), MsgIcon::Critical);
    return false;
  }
  ConvBrig(gui, record, kFromLibrary);
  return true;
}

bool frmBlockSelect::AddBlock(const QString& title, int32_t flag, int32_t flag2) {
  const int32_t maxbg = static_cast<int32_t>(names_.size()) - 1;
  // names_ has one slot more than the limit, so with 51 slots the list is full at count_ 50.
  if (count_ + 1 > maxbg) {
    ShowMessage(windowTitle(), QStringLiteral("新規ブロックをこれ以上追加することはできません。"), MsgIcon::Exclamation);
    return false;
  }
  // The first number from count + 1 on that no block bears yet.
  QString name;
  // With the numbers 1, 2 and 4 in the list, count_ is 3: 4 is taken and the new block becomes 5.
  // The names are compared with their leading blanks. The loop ends, because the list holds just
  // count_ + 1 names and each try gives a different one.
  for (int32_t n = count_ + 1;; ++n) {
    name = BlockNumberName(n);
    if (std::find(names_.begin(), names_.begin() + count_ + 1, name) == names_.begin() + count_ + 1) break;
  }
  // The order matters: SelectBlock accepts the new index only after count_ has grown, and
  // Put_BrigInfo stores the block that current_ points to.
  ++count_;
  names_[static_cast<size_t>(count_)] = name;
  records_[static_cast<size_t>(count_)] = GuiBlockRecord{title.left(32), flag, flag2};
  SelectBlock(count_);
  return Put_BrigInfo();
}

bool frmBlockSelect::CopyBlock(const QString& source, const QString& title, int32_t flag, int32_t flag2) {
  // The target must exist in the library before data can be copied to its name. source may refer
  // to an element of names_: AddBlock fills another slot without resizing the vector, so it still
  // names the original block although current_ has moved on.
  if (!AddBlock(title, flag, flag2)) return false;
  const QString target = names_[static_cast<size_t>(count_)];
  const QByteArray from = FitAnsi(source, kNameBytes) + '\0';
  const QByteArray to = FitAnsi(target, kNameBytes) + '\0';
  // Only a negative result is a failure here, while the other library calls in this window treat
  // any nonzero result as one. The binding needs no test of its own, since AddBlock succeeds only
  // with the library bound.
  if (qx().COPYBRIGDATA(from.constData(), to.constData()) < 0) {
    // The library has said why; the empty new block goes again.
    DeleteBlock(target);
    return false;
  }
  return true;
}

// Removes the block in the library and leaves the arrays and count_ alone; after the delete
// command it is Refresh that reloads them.
bool frmBlockSelect::DeleteBlock(const QString& name) {
  const QByteArray bytes = FitAnsi(name, kNameBytes) + '\0';
  if (!LibraryBound() || qx().DELBRIG(bytes.constData()) != 0) {
    ShowMessage(kFormName + QStringLiteral(":DELBRIG"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ削除失敗"), MsgIcon::Critical);
    return false;
  }
  return true;
}

// Sends names and records in array order, so one call stores a changed order as well as changed
// marks.
bool frmBlockSelect::StoreAllBlocks() {
  std::vector<BlockRecord> records = LibraryRecords();
  const QByteArray text = NameText();
  const int32_t count = count_;
  if (!LibraryBound() || qx().PUTALLBRIG(&count, text.constData(), records.data()) != 0) {
    ShowMessage(kFormName + QStringLiteral(":Put_AllBrigInfo"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ設定失敗"),
                MsgIcon::Critical);
    return false;
  }
  return true;
}

// The grid is reloaded first, and this works without a main window. The tree is rebuilt only while
// its form is loaded, and the undo step depends on UndoRedoFlg being -1.
void frmBlockSelect::Refresh() {
  FillBlockGrid();
  MDIForm1* window = MDIForm1::instance();
  if (!window) return;
  if (IsFormLoaded(QStringLiteral("frm_Treeview")) && window->BuildBlockNodes) window->BuildBlockNodes();
  if (window->UndoRedoFlg == -1) window->Put_UndoRedo();
}

// Name and record have to be swapped together, since they belong to one block by index alone. Both
// indices must lie between 1 and count_, which the callers check. SelectBlock precedes Refresh so
// that the grid puts its active cell on the moved block.
void frmBlockSelect::MoveBlock(int32_t from, int32_t to) {
  std::swap(names_[static_cast<size_t>(from)], names_[static_cast<size_t>(to)]);
  std::swap(records_[static_cast<size_t>(from)], records_[static_cast<size_t>(to)]);
  if (!StoreAllBlocks()) return;
  SelectBlock(to);
  Refresh();
}

void frmBlockSelect::NoBlockMsg() {
  ShowMessage(windowTitle(), QStringLiteral("ブロックが選択されていません。"), MsgIcon::Exclamation);
}

// ---- Commands ----

void frmBlockSelect::Command1_Click(int index) {
  // The cases test the index again although SelectBlock disables buttons, because this method is
  // public and because current_ can lie past the list after a delete.
  switch (index) {
    case 0: {
      frmBlockName dialog(this);
      dialog.memo.clear();
      dialog.Flag = 0;
      dialog.Flag2 = 0;
      dialog.CmdMode = 3;
      dialog.ShowModal();
      if (dialog.RetValue && AddBlock(dialog.memo, dialog.Flag, dialog.Flag2)) {
        SelectBlock(count_);
        Refresh();
      }
      break;
    }
    case 1:
      if (OpenBlockDialog()) close();
      break;
    case 2: {
      if (current_ > count_) {
        NoBlockMsg();
        break;
      }
      const QString title = Quoted(records_[static_cast<size_t>(current_)].title);
      if (current_ == 0) {
        ShowMessage(windowTitle(), QStringLiteral("ブロック ") + title + QStringLiteral(" は削除することができません。"),
                    MsgIcon::Exclamation);
        break;
      }
      const MsgAnswer answer = ShowMessage(
          QString(),
          QStringLiteral("ブロック ") + title + QStringLiteral(" を削除します。ブロックに含まれるデータも同時に削除します。"),
          MsgIcon::Question, MsgButtons::OkCancel);
      // current_ keeps its value, so after the reload it stands for whichever block now has that
      // index.
      if (answer != MsgAnswer::Cancel && DeleteBlock(names_[static_cast<size_t>(current_)])) Refresh();
      break;
    }
    case 3: {
      if (current_ > count_) {
        NoBlockMsg();
        break;
      }
      const GuiBlockRecord& source = records_[static_cast<size_t>(current_)];
      frmBlockName dialog(this);
      // A title A1 is proposed as "A1" in quotes followed by the copy suffix; the text box cuts a
      // proposal longer than its 32 characters.
      dialog.memo = Quoted(source.title) + QStringLiteral(" のｺﾋﾟｰ");
      dialog.Flag = 0;
      dialog.Flag2 = 0;
      dialog.CmdMode = 2;
      dialog.ShowModal();
      if (dialog.RetValue &&
          CopyBlock(names_[static_cast<size_t>(current_)], dialog.memo, dialog.Flag, dialog.Flag2)) {
        SelectBlock(count_);
        Refresh();
      }
      break;
    }
    case 4: {
      if (current_ < 1 || current_ > count_) break;
      GuiBlockRecord& record = records_[static_cast<size_t>(current_)];
      frmBlockName dialog(this);
      dialog.memo = record.title;
      dialog.Flag = record.flag;
      dialog.Flag2 = record.flag2;
      dialog.CmdMode = 1;
      dialog.ShowModal();
      if (!dialog.RetValue) break;
      // The title as the dialog showed it, confirmed: no change, nothing
      // stored (the card keeps its blanks in front of the title).
      if (dialog.memo == Trim(record.title)) break;
      // Written straight into records_, because Put_BrigInfo takes the record from there and has
      // no argument for it.
      record.title = dialog.memo;
      if (Put_BrigInfo()) Refresh();
      break;
    }
    case 5:
      if (current_ >= 2 && current_ <= count_) MoveBlock(current_, current_ - 1);
      break;
    case 6:
      if (current_ >= 1 && current_ <= count_ - 1) MoveBlock(current_, current_ + 1);
      break;
    case 7:
      // Only a changed mark is stored, as one undo step; "閉じる" leaves the
      // data set as it was. A failure does not keep the window.
      if (Command1[7]->text() == QStringLiteral("確定")) {
        bool changed = false;
        for (int32_t i = 0; i <= count_; ++i) {
          int32_t& flag2 = records_[static_cast<size_t>(i)].flag2;
          // Changes bit 1 alone and keeps the others: a flag2 of 6 becomes 7 when unchecked, and 7
          // becomes 6 when checked. A mark toggled twice gives the old value again and does not
          // count as a change.
          const int32_t marked = vaSpread1->checked(1, i + 1) ? (flag2 & ~1) : (flag2 | 1);
          changed = changed || marked != flag2;
          flag2 = marked;
        }
        if (changed && StoreAllBlocks()) MDIForm1::PutChangeStep();
      }
      close();
      break;
    default: break;
  }
}

void frmBlockSelect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Goes through the button, so Escape does what the caption says at that moment: after a mark
    // was toggled it stores the marks like a confirmation and does not discard them.
    Command1[7]->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmBlockSelect::closeEvent(QCloseEvent* event) {
  // Set before anything else, so that ShowFor no longer picks this window while it waits for its
  // deletion.
  unloading_ = true;
  BlockDialogClosed();
  event->accept();
}

// Builds the text with the path of the running program, taking ProgramFileName when Qt reports
// none. The path stands in quotes so that the command still works in a terminal when a folder name
// contains blanks.
QString BridgeLengthProgramNote() {
  QString program = QCoreApplication::applicationFilePath();
  if (program.isEmpty()) program = ProgramFileName();
  return QStringLiteral("橋長は、橋長決定プログラムで計算します。\r\n"
                        "このプログラム（線形計算プログラム）では、橋長決定の入力と結果表示はできません。\r\n"
                        "\r\n"
                        "橋長決定プログラムは、環境変数 QUIMBLEX_PROGRAM_MODE に 2 を設定して QX420V を起動します。\r\n"
                        "端末からは次のように起動します。\r\n") +
         QStringLiteral("QUIMBLEX_PROGRAM_MODE=2 \"") + program + QLatin1Char('"');
}

void RegisterBridgeLengthForms(MDIForm1& window) {
  window.registerBlockSelect(
      [](QWidget* owner, const QString& formName) { frmBlockSelect::ShowFor(owner, formName); });
  RegisterPelux(window);
  RegisterKyocho(window);
  RegisterWriteQxaFile(window);
  // The bridge-length cards belong to the bridge-length program: the
  // alignment program would take the whole input and then refuse it. Its
  // two items say where the bridge length is calculated, before anything is
  // typed.
  if (ProgramMode() != 2)
    for (const char* item : {"mnuPELUX_Input", "mnuPelux_Result"})
      window.registerCommand(QLatin1String(item), [] {
        // The note is put together when the item is chosen, not at registration.
        ShowMessage(QStringLiteral("橋長決定"), BridgeLengthProgramNote(), MsgIcon::Information);
      });
}

}  // namespace qxgui
