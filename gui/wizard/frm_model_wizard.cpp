/*
 * Edits a block's output lists and structural kinds step by step through one pair of list boxes,
 * refilled from entry vectors at each step. Loading fills the vectors and keeps a snapshot.
 * SwitchPanel takes the boxes back into the vectors before showing the next step, and 確定 does so
 * for the last step, then writes if something differs from the snapshot and the block. panelState_
 * is negative until the first step is shown and 0 after a failed load. Block type 1 uses steps 1
 * to 9, type 2 steps 1 and 10, type 3 steps 11 to 14.
 */
#include "wizard/frm_model_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "heights/height_module.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "foundation/clipping.h"

namespace qxgui {

namespace {

const QString kFormName = QStringLiteral("frmModelWizard");
const char* const kLeftTag = "SHUTSUSENTAKULEFT";
const char* const kRightTag = "SHUTSUSENTAKURIGHT";
constexpr int kWizardOutputNameBytes = 32;

// Pads or cuts to exactly 5 characters. Names are compared in this form, so "A1" and "A1" followed
// by three blanks agree once both have passed through here.
QString Name5(const QString& name) { return name.leftJustified(5, QLatin1Char(' '), true); }
QString Blank(int n) { return QString(n, QLatin1Char(' ')); }

struct PanelTexts {
  const char* head;
  const char* left;
  const char* right;
};
// Panels 1 to 14 (panel 1 of a line × cross block); index 0 is panel 1 of a
// line × line block.
const PanelTexts kPanels[15] = {
    {"出力縦断ライン選択", "設定されたライン", "出力選択縦断ライン"},
    {"出力ライン選択", "設定されたライン", "出力選択ライン"},
    {"出力クロス選択", "設定されたクロス", "出力選択クロス"},
    {"主桁ライン選択", "出力選択ライン", "主桁ライン"},
    {"枝桁ライン選択", "骨組みライン", "枝桁ライン"},
    {"橋台、単純桁橋脚クロス選択", "骨組み認識のないクロス", "橋台、単純桁橋脚クロス"},
    {"桁端クロス選択", "骨組み認識のないクロス", "桁端クロス"},
    {"横桁クロス選択", "骨組み認識のないクロス", "横桁クロス"},
    {"支点クロス選択", "横桁クロス", "支点クロス"},
    {"仮想横桁クロス選択", "横桁クロス", "仮想横桁クロス"},
    {"出力横断ライン選択", "設定されたライン", "出力選択横断ライン"},
    {"出力スルーライン選択", "設定されたライン", "出力選択ライン"},
    {"スルーライン測線選択", "出力選択ライン", "測線"},
    {"出力クロスライン選択", "設定されたライン", "出力選択ライン"},
    {"クロスライン測線選択", "出力選択ライン", "測線"},
};

const char* const kSkeletonQuestion[6] = {
    "骨組み認識データは、LOBRANTE(格子計算)との連携、", "KALDOR用ファイル生成などQUIMBLEX以外のプログラムで",
    "QUIMBLEXの結果を利用するための構造認識データです。", "線形計算のみを行うときは設定しても意味がありません。",
    "必要に応じて入力してください。",                    "組み認識データの設定に進みますか？"};

// Compares exactly, so both sides must already be padded by Name5, as CutNames and NewEntry do.
bool HasName(const std::vector<WizardEntry>& entries, const QString& name) {
  for (const auto& entry : entries)
    if (entry.name == name) return true;
  return false;
}

// A line counts as stationed when GETSTAL succeeds; the values it returns are not used.
bool HasStation(const QString& name) {
  int32_t element = 0, number = 0, interval = 0;
  double remainder = 0;
  TextArg line(name, 5);
  return qx().GETSTAL(line.data(), &element, &number, &interval, &remainder) == 0;
}

QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// The names of a packed buffer of 5-byte slots.
QStringList CutNames(const QByteArray& buffer, int32_t count) {
  QStringList names;
  for (int32_t i = 0; i < count; ++i) names << Name5(fromAnsi(buffer.mid(i * 5, 5)));
  return names;
}

// A list as the output-range calls pass it.
struct RangeList {
  // Entry i has the same index in all three buffers: for i = 2 the name is bytes 10 to 14, the
  // title bytes 64 to 95 and the group groups[2]. A count of -1 marks a list that could not be
  // read (HeldLines, HeldCrosses).
  QByteArray names, titles;
  std::vector<int32_t> groups;
  int32_t count = 0;
  RangeList(int32_t most, int32_t nameBytes) : names(nameBytes, ' '), titles(most * kWizardOutputNameBytes, ' '),
                                               groups(static_cast<size_t>(most) + 1, 0) {}
  // Whole 5-byte slots of the name buffer; a remainder is not counted, so 12 bytes would hold 2
  // names.
  int32_t capacity() const { return static_cast<int32_t>(names.size() / 5); }
  QString name(int32_t i) const { return Name5(fromAnsi(names.mid(i * 5, 5))); }
  QString title(int32_t i) const { return fromAnsi(titles.mid(i * kWizardOutputNameBytes, kWizardOutputNameBytes)); }
  // False when the list is full.
  bool append(const QString& name, const QString& title, int32_t group) {
    if (count >= capacity()) return false;
    names.replace(count * 5, 5, FitAnsi(name, 5));
    titles.replace(count * kWizardOutputNameBytes, kWizardOutputNameBytes, FitAnsi(title, kWizardOutputNameBytes));
    groups[static_cast<size_t>(count)] = group;
    ++count;
    return true;
  }
  // Blanks the slots as well as the count, so that a shorter list written from the same buffers
  // carries no names of the longer one behind its end.
  void clear() {
    names.fill(' ');
    titles.fill(' ');
    std::fill(groups.begin(), groups.end(), 0);
    count = 0;
  }
};

// Ascending by key, entries and keys exchanged together; equal keys never
// exchange directly.
void ExchangeSort(std::vector<double>& keys, std::vector<WizardEntry>& entries) {
  // Keys 3, 1, 2 become 1, 3, 2 in the first round and 1, 2, 3 in the second. Equal keys can still
  // change places by way of a third: with 2a, 2b, 1 the 1 changes with 2a and the result is 1, 2b,
  // 2a. Both vectors must have the same length.
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    for (size_t k = i + 1; k < keys.size(); ++k)
      if (keys[i] > keys[k]) {
        std::swap(keys[i], keys[k]);
        std::swap(entries[i], entries[k]);
      }
}

RangeList LineList() { return RangeList(kMostLines, kLineNameBufferBytes); }
RangeList CrossList() { return RangeList(kMostCrosses, kCrossNameBufferBytes); }

// Whether a list the block holds is the one given, entry for entry (names,
// output names and, where the list has them, group numbers). Writing the
// same list again would change nothing but the place of its cards.
bool SameRangeList(const RangeList& held, const RangeList& given, bool withGroups) {
  // A failed read has count -1 and so never equals a given list, which makes the callers write.
  if (held.count != given.count) return false;
  // Only the n used slots are compared, since what lies behind them has no meaning. The order
  // counts: the same names in another order are a different list.
  const qsizetype n = given.count;
  if (held.names.left(n * 5) != given.names.left(n * 5) ||
      held.titles.left(n * kWizardOutputNameBytes) != given.titles.left(n * kWizardOutputNameBytes))
    return false;
  if (withGroups)
    for (qsizetype i = 0; i < n; ++i)
      if (held.groups[static_cast<size_t>(i)] != given.groups[static_cast<size_t>(i)]) return false;
  return true;
}

// The block's LPRT (line) or XPRT (cross-line) list, or its CPRT list.
RangeList HeldLines(bool crossLines) {
  RangeList held = LineList();
  const int32_t result = crossLines ? qx().GETXPRT(held.names.data(), held.titles.data(), held.groups.data(), &held.count)
                                    : qx().GETLPRT(held.names.data(), held.titles.data(), held.groups.data(), &held.count);
  if (result != 0) held.count = -1;
  return held;
}
RangeList HeldCrosses() {
  RangeList held = CrossList();
  if (qx().GETCPRT(held.names.data(), held.titles.data(), &held.count) != 0) held.count = -1;
  return held;
}

// Whether the block's skeleton records of lines (crosses) are the ones
// given (from index 1).
bool SameSkeleton(const std::vector<GuiSkeletonEntry>& given, bool lines) {
  const auto& limits = guiState().limits;
  std::vector<GuiSkeletonEntry> held(static_cast<size_t>(lines ? limits.maxln : limits.maxcr) + 1);
  int32_t count = 0;
  // These two calls report success as -1, unlike the GET calls above, where 0 is success. A failed
  // read counts as different.
  if ((lines ? Call_GETSKLTLTP(held, count) : Call_GETSKLTCTP(held, count)) != -1) return false;
  if (count != static_cast<int32_t>(given.size()) - 1) return false;
  for (size_t i = 1; i < given.size(); ++i) {
    const GuiSkeletonEntry &a = held[i], &b = given[i];
    if (Name5(a.name) != Name5(b.name) || a.kind != b.kind || Name5(a.startName) != Name5(b.startName) ||
        Name5(a.endName) != Name5(b.endName))
      return false;
  }
  return true;
}

// Whether the block's width-base line (LPRTW, or XPRTW) is the one given;
// read without the box of a failed call.
bool SameWidthBase(const QString& given, bool crossLines) {
  TextArg held(5);
  if ((crossLines ? qx().GETXPRTW(held.data()) : qx().GETLPRTW(held.data())) != 0) return false;
  return Name5(fromAnsi(QByteArray(held.data(), 5))) == Name5(given);
}

// Blank fields are strings of blanks at full width, not empty ones, to match what is read from the
// library. Kind and group keep the defaults of WizardEntry.
WizardEntry NewEntry(const QString& name) {
  WizardEntry entry;
  entry.name = Name5(name);
  entry.startName = Blank(5);
  entry.endName = Blank(5);
  entry.outputName = Blank(kWizardOutputNameBytes);
  return entry;
}

std::vector<WizardEntry> EntriesOf(const RangeList& list, bool withGroups) {
  std::vector<WizardEntry> entries;
  for (int32_t i = 0; i < list.count; ++i) {
    WizardEntry entry = NewEntry(list.name(i));
    entry.outputName = list.title(i);
    if (withGroups) entry.group = list.groups[static_cast<size_t>(i)];
    entries.push_back(entry);
  }
  return entries;
}

void RefuseLongList() {
  ShowMessage(QString(), QStringLiteral("出力範囲のライン・クロスが多すぎるため保存できません。"), MsgIcon::Exclamation);
}

}  // namespace

frmModelWizard::frmModelWizard(QWidget* owner, const QString& brigName, int32_t request)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  // close() frees the form, which OpenWizard also uses to get rid of one it refuses.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kFormName);
  auto* outer = new QVBoxLayout(this);
  QWidget* listPanel_ = new QWidget(this);
  panels_[0] = listPanel_;
  listPanel_->setObjectName(QStringLiteral("Picture1_0"));
  auto* grid = new QGridLayout(listPanel_);
  lblHead = new QLabel(listPanel_);
  QFont headFont = lblHead->font();
  headFont.setBold(true);
  headFont.setPointSizeF(headFont.pointSizeF() * 1.2);
  lblHead->setFont(headFont);
  grid->addWidget(lblHead, 0, 0, 1, 3);
  lblLine = new QLabel(listPanel_);
  lblMaingirder = new QLabel(listPanel_);
  grid->addWidget(lblLine, 1, 0);
  grid->addWidget(lblMaingirder, 1, 2);
  lstLine = new QListWidget(listPanel_);
  lstMainGirder = new QListWidget(listPanel_);
  for (QListWidget* list : {lstLine, lstMainGirder}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(180, 260);
    list->viewport()->installEventFilter(this);
    QFont mono = list->font();
    mono.setFamily(QStringLiteral("monospace"));
    list->setFont(mono);
  }
  // DropList reads these tags to tell from which side a drag came.
  lstLine->setProperty("tag", QString::fromLatin1(kLeftTag));
  lstMainGirder->setProperty("tag", QString::fromLatin1(kRightTag));
  grid->addWidget(lstLine, 2, 0);
  grid->addWidget(lstMainGirder, 2, 2);
  auto* middle = new QVBoxLayout;
  const char* addRemove[3] = {"追加 >>", "挿入 >>", "削除 <<"};
  for (int i = 0; i < 3; ++i) {
    cmdAddRemove[i] = new QPushButton(QString::fromUtf8(addRemove[i]), listPanel_);
    connect(cmdAddRemove[i], &QPushButton::clicked, this, [this, i] { cmdAddRemove_Click(i); });
    middle->addWidget(cmdAddRemove[i]);
  }
  middle->addSpacing(16);
  const char* moves[4] = {"上へ移動", "下へ移動", "反転", "自動並べ替え"};
  for (int i = 0; i < 4; ++i) {
    cmdMove[i] = new QPushButton(QString::fromUtf8(moves[i]), listPanel_);
    connect(cmdMove[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    middle->addWidget(cmdMove[i]);
  }
  middle->addStretch();
  grid->addLayout(middle, 2, 1);
  for (int i = 0; i < 2; ++i) {
    cmdAllView[i] = new QPushButton(QStringLiteral("すべて選択"), listPanel_);
    connect(cmdAllView[i], &QPushButton::clicked, this, [this, i] { cmdAllView_Click(i); });
    grid->addWidget(cmdAllView[i], 3, i * 2);
  }
  auto* options = new QHBoxLayout;
  lblWidthBase = new QLabel(QStringLiteral("幅員基準ﾗｲﾝ"), listPanel_);
  cboWidthBase = new QComboBox(listPanel_);
  cboWidthBase->setPlaceholderText(QStringLiteral("自動"));
  cboWidthBase->setMinimumContentsLength(6);
  options->addWidget(lblWidthBase);
  options->addWidget(cboWidthBase);
  options->addStretch();
  lblOutput = new QLabel(QStringLiteral("座標リストに出力"), listPanel_);
  chkOutput = new QCheckBox(listPanel_);
  options->addWidget(lblOutput);
  options->addWidget(chkOutput);
  grid->addLayout(options, 4, 0, 1, 3);
  // "認識一覧表示" stands in the cell of "横断グループ割当".
  auto* tools = new QGridLayout;
  const char* toolCaptions[5] = {"座標リスト作成", "骨組み確認", "横断グループ割当", "名前の割当", "認識一覧表示"};
  const int toolCells[5] = {0, 1, 2, 3, 2};
  for (int i = 0; i < 5; ++i) {
    cmdDrawGrid[i] = new QPushButton(QString::fromUtf8(toolCaptions[i]), listPanel_);
    connect(cmdDrawGrid[i], &QPushButton::clicked, this, [this, i] { cmdDrawGrid_Click(i); });
    tools->addWidget(cmdDrawGrid[i], 0, toolCells[i]);
  }
  cmdSecView = new QPushButton(QStringLiteral("断面表示"), listPanel_);
  connect(cmdSecView, &QPushButton::clicked, this, [this] { cmdSecView_Click(); });
  tools->addWidget(cmdSecView, 0, 4);
  tools->setColumnStretch(5, 1);
  grid->addLayout(tools, 5, 0, 1, 3);
  // The controls that only some panels show keep their room on the others,
  // so the list panel has one size on all of them.
  std::vector<QWidget*> sometimesShown = {lblWidthBase, cboWidthBase, chkOutput, lblOutput, cmdMove[3], cmdSecView};
  for (int i = 1; i < 5; ++i) sometimesShown.push_back(cmdDrawGrid[i]);
  for (QWidget* control : sometimesShown) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
  }
  outer->addWidget(listPanel_);
  // These two calls must come before the loop below, which puts panels_[1] and panels_[2] into the
  // layout and hides them.
  BuildCheckView();
  BuildRecognitionList();
  for (int i = 1; i <= 2; ++i) {
    outer->addWidget(panels_[static_cast<size_t>(i)]);
    panels_[static_cast<size_t>(i)]->hide();
  }

  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("Picture2"));
  auto* bar = new QHBoxLayout(bar_);
  cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), bar_);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  bar->addWidget(cmdCancel);
  bar->addStretch();
  for (int i = 0; i < 2; ++i) {
    cmdPanelChange[i] = new QPushButton(bar_);
    connect(cmdPanelChange[i], &QPushButton::clicked, this, [this, i] { cmdPanelChange_Click(i); });
    bar->addWidget(cmdPanelChange[i]);
  }
  cmdFinish = new QPushButton(QStringLiteral("確定"), bar_);
  connect(cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
  bar->addWidget(cmdFinish);
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  outer->addWidget(bar_);

  connect(lstLine, &QListWidget::itemDoubleClicked, this, [this] { lstLine_DblClick(); });
  connect(lstMainGirder, &QListWidget::itemDoubleClicked, this, [this] { lstMainGirder_DblClick(); });

  // The order matters: setBrigName finds the block type, setCurrentPanel chooses the first step by
  // that type, and Form_Load loads the data and shows the step. The size is fixed last, when the
  // first step's texts and buttons stand.
  setBrigName(brigName);
  setCurrentPanel(request);
  Form_Load();
  HoldOneSize();
}

// One window size for the list panel with its bar and for the two views:
// the largest that any of them asks for, so that nothing moves as the
// panels change.
void frmModelWizard::HoldOneSize() {
  QLayout* outer = layout();
  std::array<bool, 3> panelShown{};
  // isHidden is asked instead of isVisible because before the window is shown isVisible is false
  // for all its children.
  for (size_t i = 0; i < panels_.size(); ++i) panelShown[i] = !panels_[i]->isHidden();
  const bool barShown = !bar_->isHidden();
  QSize largest;
  for (size_t view = 0; view < panels_.size(); ++view) {
    // One view at a time is made visible, the bar with the list panel alone, and the layout is
    // invalidated so that its hint is worked out anew. expandedTo takes the larger width and the
    // larger height separately: 600 x 500 and 700 x 400 give 700 x 500.
    for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->setVisible(i == view);
    bar_->setVisible(view == 0);
    outer->invalidate();
    largest = largest.expandedTo(outer->totalSizeHint());
  }
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->setVisible(panelShown[i]);
  bar_->setVisible(barShown);
  setFixedSize(largest);
}

frmModelWizard::~frmModelWizard() = default;

void frmModelWizard::setBrigName(const QString& name) {
  brigName_ = Name5(name);
  const int32_t maxbg = guiState().limits.maxbg;
  // Slots 0 to maxbg, 5 bytes each. The blocks stand at 0 to count, both included, and the slots
  // behind them are blanked below.
  QByteArray names((maxbg + 1) * 5 + 1, ' ');
  std::vector<BlockRecord> records(static_cast<size_t>(maxbg) + 1, BlockRecord{});
  int32_t count = 0;
  bool found = false;
  if (LibraryBound() && qx().GETALLBRIG(&count, names.data(), records.data()) == 0) {
    blockNames_.clear();
    // The records of all blocks are kept, not just this one's, and blockIndex_ points to the one
    // that StoreBlockRecord changes and writes later.
    blockRecords_.assign(static_cast<size_t>(maxbg) + 1, GuiBlockRecord{});
    for (int32_t i = 0; i <= maxbg; ++i) {
      blockNames_ << (i <= count ? Name5(fromAnsi(names.mid(i * 5, 5))) : Blank(5));
      if (i <= count) ConvBrig(blockRecords_[static_cast<size_t>(i)], records[static_cast<size_t>(i)], 1);
    }
    for (int32_t i = 0; i <= maxbg && !found; ++i) {
      if (blockNames_[i] != brigName_) continue;
      found = true;
      const GuiBlockRecord& record = blockRecords_[static_cast<size_t>(i)];
      BlockFlag = record.flag;
      BlockFlag2 = record.flag2;
      // The bits are tested in this order and the first one set decides: 0x480 gives type 1, 0x880
      // gives type 2, 0x80 alone gives type 3. With none of them set the block is type 1.
      blockType_ = (BlockFlag & 0x400) ? 1 : (BlockFlag & 0x800) ? 2 : (BlockFlag & 0x80) ? 3 : 1;
      BlockTitle = record.title;
      blockIndex_ = static_cast<int16_t>(i);
    }
  }
  if (!found)
    ShowMessage(kFormName + QStringLiteral(":BrigName"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ取得失敗"), MsgIcon::Critical);
}

void frmModelWizard::setCurrentPanel(int32_t request) {
  // The step is stored negative to mean asked for but not shown yet. Form_Load passes its absolute
  // value to SwitchPanel, and TakeBackPanelLists ignores the negative value, so the still empty
  // boxes do not wipe the loaded entries. A type 3 block starts at 11 whatever was requested.
  if (blockType_ == 3)
    panelState_ = -11;
  else if (request == 1)
    panelState_ = -1;
  else if (request == 2)
    panelState_ = -3;
}

int32_t frmModelWizard::CurrentPanel() const {
  // Turns the step back into the numbering of the requests: 0 nothing shown, 1 for steps 1 and 2,
  // 2 from step 3 on. A type 3 block answers 11 at its first step and 13 from step 12 on.
  // OpenWizard compares this with what it asked for.
  if (panelState_ <= 0) return 0;
  if (blockType_ == 3) return panelState_ >= 12 ? 13 : 11;
  return panelState_ >= 3 ? 2 : 1;
}

void frmModelWizard::Form_Load() {
  const QString title = BlockTitle;
  // Strips ordinary blanks at both ends; full-width blanks inside the title or at its ends stay.
  int from = 0, to = title.size();
  while (from < to && title[from] == QLatin1Char(' ')) ++from;
  while (to > from && title[to - 1] == QLatin1Char(' ')) --to;
  setWindowTitle((blockType_ == 1 ? QStringLiteral("出力範囲選択と骨組み認識") : QStringLiteral("出力範囲選択")) +
                 QStringLiteral("　　[") + title.mid(from, to - from) + QStringLiteral("]"));
  // Bit 0 is inverted: it is set when the block is not put out. A BlockFlag2 of 4 shows the box
  // checked, 5 shows it unchecked.
  chkOutput->setChecked((BlockFlag2 & 1) == 0);
  // The combo must be filled before SwitchPanel, because the first step selects the loaded width
  // base in it.
  FillWidthBaseList();
  if (LoadRangeData() == -1) {
    // The snapshot is taken before the first step is shown, so that UnchangedSinceLoad compares
    // with what was read and not with what the boxes gave back. A failed load leaves it unset and
    // the step at 0, on which OpenWizard closes the form.
    loaded_ = {LineEntries, CrossEntries, CrossLineEntries, LineWidthBase, CrossLineWidthBase};
    SwitchPanel(std::abs(panelState_));
  } else {
    panelState_ = 0;
  }
}

void frmModelWizard::SwitchPanel(int32_t p) {
  // Refused before anything is changed, so the step shown stays with its lists. When the wizard
  // was opened directly on step 3, the state is still -3; CurrentPanel then answers 0 and
  // OpenWizard closes the form.
  if ((blockType_ == 1 || blockType_ == 2) && p == 3 && HasBoxGirderData) {
    ShowMessage(QString(),
                QStringLiteral("箱桁の認識データが設定されていますので、骨組み認識データの設定はできません。"),
                MsgIcon::None);
    return;
  }
  const int16_t t = blockType_;
  // Next is disabled on the last step of the type and back on its first: 9 and 1 for type 1, 10
  // and 1 for type 2, 14 and 11 for type 3.
  cmdPanelChange[1]->setEnabled(t == 1 ? p != 9 : t == 2 ? p != 10 : p != 14);
  cmdPanelChange[0]->setEnabled(t == 3 ? p != 11 : p != 1);
  const bool widthBase = t == 1 ? p == 1 : t == 2 ? (p == 1 || p == 10) : false;
  lblWidthBase->setVisible(widthBase);
  cboWidthBase->setVisible(widthBase);
  // The tool buttons; "認識一覧表示" stands in the place of "横断グループ割当".
  cmdDrawGrid[1]->setVisible(t == 1);
  cmdDrawGrid[2]->setVisible(t == 1 ? p <= 2 : t == 2);
  cmdDrawGrid[2]->setEnabled(t == 1 ? p == 1 : true);
  cmdDrawGrid[3]->setVisible(t == 1 ? p <= 2 : t == 2);
  cmdDrawGrid[4]->setVisible(t == 1 && p >= 3);
  cmdSecView->setVisible(t == 1);
  // Reordering is enabled in the steps where the right box gives the order of the stored list. In
  // the other steps the box just picks entries by kind, and TakeBackPanelLists ignores its order.
  const bool moves = t == 1 ? (p == 1 || p == 2) : t == 2 ? (p == 1 || p == 10) : (p == 11 || p == 13);
  for (int i = 0; i < 3; ++i) cmdMove[i]->setEnabled(moves);
  cmdMove[3]->setVisible(t == 1);
  cmdMove[3]->setEnabled(t == 1 && (p == 1 || p == 2));
  if (t == 1 && p == 2) {
    cmdPanelChange[0]->setText(QStringLiteral("戻る"));
    cmdPanelChange[1]->setText(QStringLiteral("骨組認識へ"));
  } else if (t == 1 && p == 3) {
    cmdPanelChange[0]->setText(QStringLiteral("出力範囲選択へ"));
    cmdPanelChange[1]->setText(QStringLiteral("次へ"));
  } else {
    cmdPanelChange[0]->setText(QStringLiteral("戻る"));
    cmdPanelChange[1]->setText(QStringLiteral("次へ"));
  }
  // Must run before FillPanelLists clears the boxes and while panelState_ still names the step
  // being left; otherwise the user's choices would be lost or go into the wrong vector. The width
  // base combo is read here too, before the new step sets it again.
  TakeBackPanelLists(panelState_);
  panelState_ = p;
  // Step 1 of a line × line block has its own wording, kept at index 0; the other steps use their
  // own number.
  const PanelTexts& texts = kPanels[t == 2 && p == 1 ? 0 : p];
  lblHead->setText(QString::fromUtf8(texts.head));
  lblLine->setText(QString::fromUtf8(texts.left));
  lblMaingirder->setText(QString::fromUtf8(texts.right));
  chkOutput->setVisible(p == 1);
  lblOutput->setVisible(p == 1);
  FillPanelLists(p);
}

void frmModelWizard::cmdPanelChange_Click(int index) {
  const int32_t p = panelState_;
  // 0 means no move for this type and state. Index 1 goes forward, 0 back, held within the type's
  // steps: forward from 8 gives 9, and from 9 gives 9 again.
  int32_t next = 0;
  if (blockType_ == 1 && p >= 1 && p <= 9)
    next = index == 1 ? std::min(p + 1, 9) : std::max(p - 1, 1);
  else if (blockType_ == 2 && (p == 1 || p == 10))
    next = index == 1 ? 10 : 1;
  else if (blockType_ == 3 && p >= 11 && p <= 14)
    next = index == 1 ? std::min(p + 1, 14) : std::max(p - 1, 11);
  if (next == 0) return;
  // Going on from the output range to the skeleton needs a Yes; with any other answer the wizard
  // stays on step 2 and nothing has been taken back yet.
  if (blockType_ == 1 && p == 2 && index == 1) {
    QString question;
    for (const char* part : kSkeletonQuestion) question += QString::fromUtf8(part);
    if (ShowMessage(QString(), question, MsgIcon::None, MsgButtons::YesNo, 2) != MsgAnswer::Yes) return;
  }
  SwitchPanel(next);
}

void frmModelWizard::cmdFinish_Click() {
  SetBusyCursor(11);
  // The block record is written whatever became of the lists, but the form closes only if both
  // succeed. After a refused list it stays open for correction, and after a failed record write
  // the undo step is left out as well.
  const int32_t result = StoreRangeData();
  if (StoreBlockRecord() != -1) {
    SetBusyCursor(0);
    return;
  }
  SetBusyCursor(0);
  MDIForm1* main = MDIForm1::instance();
  // The form is freed later by the event loop, not inside close(), so the rest of this method
  // still runs; it uses nothing of the form. Put_UndoRedo is also called when the lists were
  // refused, since the record may have been written.
  if (result == 0) close();
  if (main && main->UndoRedoFlg == -1) main->Put_UndoRedo();
}

void frmModelWizard::closeEvent(QCloseEvent* event) {
  BlockDialogClosed();
  event->accept();
}

void frmModelWizard::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget does not close on Escape as a QDialog does, so the key is handled here; it
  // ends like the cancel button, storing nothing.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- The lists ----

void frmModelWizard::FillPanelLists(int32_t p) {
  lstLine->clear();
  lstMainGirder->clear();
  // An entry goes left or right by its kind; one of neither kind is shown nowhere and keeps its
  // kind. In step 4 the lines of kind 1 stand left, those of kind 6 right, and a line of kind 0
  // does not appear. Steps 12 and 14 also leave out names without a station.
  auto byKind = [this](const std::vector<WizardEntry>& entries, auto left, auto right, bool stationed) {
    for (const auto& entry : entries) {
      if (stationed && !HasStation(entry.name)) continue;
      if (left(entry.kind))
        lstLine->addItem(entry.name);
      else if (right(entry.kind))
        lstMainGirder->addItem(entry.name);
    }
  };
  // The predicate holds a view of the braced list, whose values live just until the end of the
  // full statement. is() must therefore stand inside the byKind call; a predicate stored in a
  // variable would read values that are gone.
  auto is = [](std::initializer_list<int32_t> kinds) {
    return [kinds](int32_t kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
  };
  switch (p) {
    case 1:
    case 10:
      // A line used in either list is not offered again, so one line cannot stand in both the line
      // and the cross-line list.
      for (const QString& name : AllLineNames)
        if (!HasName(LineEntries, name) && !HasName(CrossLineEntries, name)) lstLine->addItem(name);
      for (const auto& entry : p == 1 ? LineEntries : CrossLineEntries) lstMainGirder->addItem(entry.name);
      SelectWidthBase(p == 1 ? LineWidthBase : CrossLineWidthBase);
      break;
    case 2:
      for (const QString& name : AllCrossNames)
        if (!HasName(CrossEntries, name)) lstLine->addItem(name);
      for (const auto& entry : CrossEntries) lstMainGirder->addItem(entry.name);
      break;
    case 11:
    case 13:
      // In a type 3 block CrossEntries holds names of lines, not of crosses, so both steps offer
      // the line names that neither vector has taken.
      for (const QString& name : AllLineNames)
        if (!HasName(LineEntries, name) && !HasName(CrossEntries, name)) lstLine->addItem(name);
      for (const auto& entry : p == 11 ? LineEntries : CrossEntries) lstMainGirder->addItem(entry.name);
      break;
    case 3: byKind(LineEntries, is({0}), is({1, 6}), false); break;
    case 4: byKind(LineEntries, is({1}), is({6}), false); break;
    case 5: byKind(CrossEntries, is({0}), is({1}), false); break;
    case 6: byKind(CrossEntries, is({0}), is({2}), false); break;
    case 7: byKind(CrossEntries, is({0}), is({3, 4, 5, 6}), false); break;
    case 8: byKind(CrossEntries, is({4}), is({3, 5}), false); break;
    case 9: byKind(CrossEntries, is({4}), is({6}), false); break;
    case 12: byKind(LineEntries, is({0}), is({21}), true); break;
    case 14: byKind(CrossEntries, is({0}), is({22}), true); break;
    default: break;
  }
}

void frmModelWizard::TakeBackPanelLists(int32_t p) {
  // A state of 0 or below means no step has filled the boxes yet.
  if (p < 1 || p > 14) return;
  const QStringList right = Items(lstMainGirder);
  if (p == 1 || p == 2 || p == 10 || p == 11 || p == 13) {
    std::vector<WizardEntry>& entries = (p == 1 || p == 11) ? LineEntries : p == 10 ? CrossLineEntries : CrossEntries;
    // Entries still in the right box keep their kind, group and names, and those taken out are
    // dropped with all of it. Until the step is left nothing is dropped, so a name moved out and
    // back within one step keeps its data.
    std::vector<WizardEntry> kept;
    for (auto& entry : entries)
      if (right.contains(entry.name)) kept.push_back(entry);
    // Brings the kept entries into the order of the box, position by position. With A, B, C loaded
    // and C, D, A in the box, kept starts as A, C; C is swapped to the front, D is appended new
    // and swapped to the second place, and A ends third. Places before j are settled and not
    // searched again.
    for (int j = 0; j < right.size(); ++j) {
      size_t found = kept.size();
      for (size_t k = static_cast<size_t>(j); k < kept.size(); ++k)
        if (kept[k].name == right[j]) {
          found = k;
          break;
        }
      if (found == kept.size()) kept.push_back(NewEntry(right[j]));
      std::swap(kept[found], kept[static_cast<size_t>(j)]);
    }
    entries = kept;
    if (p == 1) LineWidthBase = ReadWidthBase();
    if (p == 10) CrossLineWidthBase = ReadWidthBase();
    return;
  }
  std::vector<WizardEntry>& entries = (p == 3 || p == 4 || p == 12) ? LineEntries : CrossEntries;
  // The mark is a note for the loops below; a name absent from the right box, whether shown left
  // or not at all, is unmarked.
  for (auto& entry : entries) entry.mark = right.contains(entry.name);
  auto in = [](int32_t kind, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  for (auto& e : entries) {
    switch (p) {
      case 3:
        // A line already made 6 by step 4 keeps that kind, so passing through step 3 again does
        // not undo it. New ones become 1, and those taken out fall back to 0.
        if (e.mark && !in(e.kind, {1, 6})) e.kind = 1;
        else if (!e.mark && in(e.kind, {1, 6})) e.kind = 0;
        break;
      case 4:
        // Taken out here, a line goes back to 1 and is still among the right-hand lines of step 3,
        // not to 0.
        if (e.mark) e.kind = 6;
        else if (e.kind == 6) e.kind = 1;
        break;
      case 5:
      case 6:
        if (e.mark) e.kind = p == 5 ? 1 : 2;
        else if (e.kind == (p == 5 ? 1 : 2)) e.kind = 0;
        break;
      case 7:
        // Kinds 3, 5 and 6 are refinements of 4 made in steps 8 and 9, so a cross that has one
        // keeps it. New ones start as 4, and one taken out loses the refinement too.
        if (e.mark && !in(e.kind, {3, 4, 5, 6})) e.kind = 4;
        else if (!e.mark && in(e.kind, {3, 4, 5, 6})) e.kind = 0;
        break;
      case 8:
        // All marked crosses become 5 first; the outermost two are raised to 3 after the loop. One
        // taken out returns to 4, from which it can be chosen again in steps 8 and 9.
        if (e.mark) e.kind = 5;
        else if (in(e.kind, {3, 5})) e.kind = 4;
        break;
      case 9:
        if (e.mark) e.kind = 6;
        else if (e.kind == 6) e.kind = 4;
        break;
      case 12:
      case 14:
        if (e.mark) e.kind = p == 12 ? 21 : 22;
        else if (e.kind == (p == 12 ? 21 : 22)) e.kind = 0;
        break;
      default: break;
    }
  }
  // First and last follow the order of CrossEntries: three marked crosses end as 3, 5, 3. A single
  // one is both first and last and becomes 3. SkeletonRecords works this out again, since the
  // order may change afterwards.
  if (p == 8) {
    WizardEntry *first = nullptr, *last = nullptr;
    for (auto& e : entries)
      if (e.mark) {
        if (!first) first = &e;
        last = &e;
      }
    if (first) first->kind = 3;
    if (last) last->kind = 3;
  }
}

void frmModelWizard::FillWidthBaseList() {
  QStringList names;
  int16_t count = 0;
  if (!LibraryBound() || HEIGHT::list_stationed_lines(names, count) != 0) return;
  cboWidthBase->clear();
  // Only a line × cross block offers 自動, as the first item. For the other types the first item is
  // a line, which matters where SelectWidthBase falls back to item 0.
  if (blockType_ == 1) cboWidthBase->addItem(QStringLiteral("自動"));
  cboWidthBase->addItems(names);
}

QString frmModelWizard::ReadWidthBase() {
  // Blank stands for an automatic choice. It is also returned when the combo is empty or its text
  // is none of its items, so a name that is not offered cannot be stored.
  if (cboWidthBase->count() == 0) return Blank(5);
  QString text = cboWidthBase->currentText();
  if (text.isEmpty() && cboWidthBase->currentIndex() >= 0) text = cboWidthBase->itemText(cboWidthBase->currentIndex());
  text = Name5(text);
  if (text.trimmed() == QStringLiteral("自動")) return Blank(5);
  for (int i = 0; i < cboWidthBase->count(); ++i)
    if (Name5(cboWidthBase->itemText(i)) == text) {
      cboWidthBase->setCurrentIndex(i);
      return text;
    }
  return Blank(5);
}

void frmModelWizard::SelectWidthBase(const QString& name) {
  if (cboWidthBase->count() == 0) return;
  // Set first so that a name not in the list, a blank one included, leaves item 0 chosen: 自動 for
  // type 1, the first line for type 2.
  cboWidthBase->setCurrentIndex(0);
  for (int i = 0; i < cboWidthBase->count(); ++i)
    if (Name5(cboWidthBase->itemText(i)) == Name5(name)) {
      cboWidthBase->setCurrentIndex(i);
      return;
    }
}

void frmModelWizard::MoveSelected(QListWidget* from, QListWidget* to) {
  if (from->selectedItems().isEmpty()) return;
  // Walked from the last: the first met goes to the end and is the current
  // item; each earlier one goes in before those moved already, so the items
  // keep their order and the last of them stays current.
  int current = -1, place = -1;
  // With A and C of A, B, C selected and X on the other side, C is appended as row 1 and A goes in
  // at row 1, giving X, A, C with current moved on to 2. Removing from the end also keeps the
  // indexes still to be visited valid.
  for (int i = from->count() - 1; i >= 0; --i) {
    if (!from->item(i)->isSelected()) continue;
    const QString text = from->item(i)->text();
    if (current < 0) {
      to->addItem(text);
      current = place = to->count() - 1;
    } else {
      to->insertItem(place, text);
      ++current;
    }
    to->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    delete from->takeItem(i);
  }
}

void frmModelWizard::cmdAddRemove_Click(int index) {
  if (index == 0) {
    MoveSelected(lstLine, lstMainGirder);
  } else if (index == 2) {
    MoveSelected(lstMainGirder, lstLine);
  } else {
    if (lstLine->selectedItems().isEmpty()) return;
    // Without a current item the names go to the end.
    const int old = lstMainGirder->currentRow() >= 0 ? lstMainGirder->currentRow() : lstMainGirder->count();
    int moved = 0;
    // Each name is inserted at the same row and pushes the later ones down, so the order is kept.
    // With P, Q and Q current, inserting A and B gives P, B, Q and then P, A, B, Q. The current
    // row becomes 1 + 2 = 3, again Q, so the next insertion follows B.
    for (int i = lstLine->count() - 1; i >= 0; --i) {
      if (!lstLine->item(i)->isSelected()) continue;
      lstMainGirder->insertItem(old, lstLine->item(i)->text());
      delete lstLine->takeItem(i);
      ++moved;
    }
    lstMainGirder->setCurrentRow(std::min(lstMainGirder->count() - 1, old + moved), QItemSelectionModel::NoUpdate);
  }
}

void frmModelWizard::lstLine_DblClick() {
  // Takes the double-clicked row alone to the end of the other list, whatever else is selected.
  const int row = lstLine->currentRow();
  if (row < 0) return;
  lstMainGirder->addItem(lstLine->item(row)->text());
  delete lstLine->takeItem(row);
}

void frmModelWizard::lstMainGirder_DblClick() {
  const int row = lstMainGirder->currentRow();
  if (row < 0) return;
  lstLine->addItem(lstMainGirder->item(row)->text());
  delete lstMainGirder->takeItem(row);
}

void frmModelWizard::cmdMove_Click(int index) {
  QListWidget* list = lstMainGirder;
  auto moveTo = [list](int from, int to) {
    // Taking an item out loses its selection, so it is remembered and set again; without it a
    // second press would not move the same rows.
    const bool selected = list->item(from)->isSelected();
    QListWidgetItem* item = list->takeItem(from);
    list->insertItem(to, item);
    item->setSelected(selected);
  };
  switch (index) {
    case 0:
      // From the top down, so that a row just moved up is behind the loop and is not moved twice.
      // With rows 1 and 2 selected, 1 goes to 0 and then 2 to 1.
      for (int i = 1; i < list->count(); ++i)
        if (list->item(i)->isSelected()) moveTo(i, i - 1);
      break;
    case 1:
      // The same from the bottom up: with rows 0 and 1 of three selected, 1 goes to 2 and then 0
      // to 1.
      for (int i = list->count() - 2; i >= 0; --i)
        if (list->item(i)->isSelected()) moveTo(i, i + 1);
      break;
    case 2:
      // Reverses the whole list, selected or not. A, B, C becomes A, C, B when B goes to the end,
      // then C, B, A when A follows.
      for (int i = list->count() - 2; i >= 0; --i) moveTo(i, list->count() - 1);
      break;
    case 3:
      if (panelState_ == 1) {
        // The sort works on the entries, so the box must be taken back first, and the sorted
        // entries shown again after it.
        TakeBackPanelLists(1);
        SortLine();
        FillPanelLists(1);
      } else if (panelState_ == 2) {
        TakeBackPanelLists(2);
        SortCros();
        FillPanelLists(2);
      }
      break;
    default: break;
  }
}

void frmModelWizard::cmdAllView_Click(int index) { (index == 0 ? lstLine : lstMainGirder)->selectAll(); }

void frmModelWizard::DropList(QListWidget* source, QListWidget* target) {
  // Dropping does what the add and remove buttons do: the whole selection of the source goes to
  // the end of the target, wherever it was released.
  if (!source) return;
  const QString tag = source->property("tag").toString();
  if (target == lstMainGirder && tag == QLatin1String(kLeftTag))
    cmdAddRemove_Click(0);
  else if (target == lstLine && tag == QLatin1String(kRightTag))
    cmdAddRemove_Click(2);
}

bool frmModelWizard::eventFilter(QObject* watched, QEvent* event) {
  // As the pressed viewport keeps the mouse until the release, both events arrive from the source
  // list; the target is found by the global position. The source is cleared before the drop, so
  // one press gives at most one move.
  QListWidget* list = watched == lstLine->viewport() ? lstLine : watched == lstMainGirder->viewport() ? lstMainGirder : nullptr;
  if (list && event->type() == QEvent::MouseButtonPress) {
    dragFromLeft_ = list == lstLine;
    dragSource_ = list;
  } else if (list && event->type() == QEvent::MouseButtonRelease && dragSource_) {
    // Released over the other list: the drag drops there.
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    QListWidget* target = nullptr;
    for (QListWidget* candidate : {lstLine, lstMainGirder})
      if (under && (under == candidate || candidate->isAncestorOf(under))) target = candidate;
    QListWidget* source = dragSource_;
    dragSource_ = nullptr;
    if (target && target != source) DropList(source, target);
  }
  return QWidget::eventFilter(watched, event);
}

// ---- The automatic orders ----

void frmModelWizard::SortLine() {
  const int n = static_cast<int>(LineEntries.size());
  if (n == 0) return;
  // The lines are compared where they meet one common cross: the first chosen one if at least two
  // are chosen, else the first the data set knows, else a blank name.
  const QString reference =
      CrossEntries.size() > 1 ? CrossEntries[0].name : !AllCrossNames.isEmpty() ? AllCrossNames[0] : Blank(5);
  std::vector<double> keys(static_cast<size_t>(n));
  double theta = 0;
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0, angle = 0, station = 0;
    TextArg line(LineEntries[static_cast<size_t>(i)].name, 5), cross(reference, 5);
    if (qx().POINTLIP(line.data(), cross.data(), &x, &y, &angle, &station) != 0) return;
    // The angle at the first line fixes the axis for all keys, which are distances across that
    // direction. At angle 0 the key is -y, so points with y 5, 0 and -5 get -5, 0 and 5 and the
    // line with the largest y comes first. A different angle for each line would make the keys
    // incomparable.
    if (i == 0) theta = angle;
    keys[static_cast<size_t>(i)] = std::sin(theta) * x - std::cos(theta) * y;
  }
  ExchangeSort(keys, LineEntries);
}

void frmModelWizard::SortCros() {
  const int n = static_cast<int>(CrossEntries.size());
  if (n == 0) return;
  const QString reference =
      LineEntries.size() > 1 ? LineEntries[0].name : !AllLineNames.isEmpty() ? AllLineNames[0] : Blank(5);
  std::vector<double> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0, angle = 0, station = 0;
    TextArg line(reference, 5), cross(CrossEntries[static_cast<size_t>(i)].name, 5);
    // One failed crossing ends the method before the sort, so the order stays as the user left it.
    // Otherwise the key is the station along one common line, and the crosses follow it in
    // ascending order.
    if (qx().POINTLIP(line.data(), cross.data(), &x, &y, &angle, &station) != 0) return;
    keys[static_cast<size_t>(i)] = station;
  }
  ExchangeSort(keys, CrossEntries);
}

// ---- Load and store ----

int16_t frmModelWizard::LoadRangeData() {
  // Answers 0 when the library or the block is not available and -1 when the entries are filled.
  if (!LibraryBound()) return 0;
  // The block is chosen for the reading alone: the block chosen before stays
  // the one the calculation runs to and the saves' table place follows (a
  // bridge-length block is drawn in the plan view and stays chosen).
  const QByteArray chosen = ChosenBlock();
  TextArg block(brigName_, 5);
  if (qx().USEBRIG(block.data()) != 0) return 0;
  // Runs on each return below, the early ones of types 2 and 3 included. chosen is declared before
  // it and so still exists when the guard refers to it.
  const auto chosenAgain = qScopeGuard([this, &chosen] {
    if (blockType_ != 3) UseBlockAgain(chosen);
  });
  if (blockType_ == 3) draw_imageview(1, 0);
  QByteArray names;
  int32_t count = 0;
  GetAllNames(true, names, count);
  AllLineNames = CutNames(names, count);
  GetAllNames(false, names, count);
  AllCrossNames = CutNames(names, count);
  LineEntries.clear();
  CrossEntries.clear();
  CrossLineEntries.clear();
  LineWidthBase = CrossLineWidthBase = Blank(5);
  HasBoxGirderData = false;
  RangeList lines = LineList(), crosses = CrossList();
  qx().GETLPRT(lines.names.data(), lines.titles.data(), lines.groups.data(), &lines.count);
  // The count indexes the name and title slots afterwards, so it is held to what the buffers have:
  // a negative one becomes 0 and one too large becomes the capacity.
  lines.count = std::clamp(lines.count, 0, lines.capacity());
  // A line × line block has two line lists, each with its width base, and neither a cross list nor
  // skeleton records, so it ends here.
  if (blockType_ == 2) {
    RangeList crossLines = LineList();
    qx().GETXPRT(crossLines.names.data(), crossLines.titles.data(), crossLines.groups.data(), &crossLines.count);
    crossLines.count = std::clamp(crossLines.count, 0, crossLines.capacity());
    LineEntries = EntriesOf(lines, true);
    CrossLineEntries = EntriesOf(crossLines, true);
    Call_GETLPRTW(LineWidthBase);
    Call_GETXPRTW(CrossLineWidthBase);
    LineWidthBase = Name5(LineWidthBase);
    CrossLineWidthBase = Name5(CrossLineWidthBase);
    return -1;
  }
  qx().GETCPRT(crosses.names.data(), crosses.titles.data(), &crosses.count);
  crosses.count = std::clamp(crosses.count, 0, crosses.capacity());
  if (blockType_ == 3) {
    // The first name of each list is the survey line, which stands again among the rest. B, A, B,
    // C is read as the entries A, B, C, and B then gets kind 21, or 22 in the cross-line list.
    // StoreBridgeLength writes the same form.
    for (int32_t i = 1; i < lines.count; ++i) LineEntries.push_back(NewEntry(lines.name(i)));
    for (int32_t i = 1; i < crosses.count; ++i) CrossEntries.push_back(NewEntry(crosses.name(i)));
    for (auto& entry : LineEntries)
      if (lines.count > 0 && entry.name == lines.name(0)) {
        entry.kind = 21;
        break;
      }
    for (auto& entry : CrossEntries)
      if (crosses.count > 0 && entry.name == crosses.name(0)) {
        entry.kind = 22;
        break;
      }
    return -1;
  }
  LineEntries = EntriesOf(lines, true);
  CrossEntries = EntriesOf(crosses, false);
  const auto& limits = guiState().limits;
  std::vector<GuiSkeletonEntry> lineRecords(static_cast<size_t>(limits.maxln) + 1);
  std::vector<GuiSkeletonEntry> crossRecords(static_cast<size_t>(limits.maxcr) + 1);
  int32_t lineCount = 0, crossCount = 0;
  // A skeleton that cannot be read counts as empty; the output lists are still shown.
  if (Call_GETSKLTLTP(lineRecords, lineCount) != -1) lineCount = 0;
  if (Call_GETSKLTCTP(crossRecords, crossCount) != -1) crossCount = 0;
  // Joins a skeleton record to the entry of the same name. A record whose name is not in the
  // output list finds none and is passed over.
  auto take = [](std::vector<WizardEntry>& entries, const GuiSkeletonEntry& record) -> WizardEntry* {
    for (auto& entry : entries)
      if (entry.name == Name5(record.name)) {
        entry.kind = record.kind;
        entry.startName = Name5(record.startName);
        entry.endName = Name5(record.endName);
        return &entry;
      }
    return nullptr;
  };
  for (int32_t i = 1; i <= lineCount; ++i)
    if (WizardEntry* entry = take(LineEntries, lineRecords[static_cast<size_t>(i)]))
      if (entry->kind == 2 || entry->kind == 7 || entry->kind == 8) HasBoxGirderData = true;
  for (int32_t i = 1; i <= crossCount; ++i) take(CrossEntries, crossRecords[static_cast<size_t>(i)]);
  QString widthBase;
  if (Call_GETLPRTW(widthBase) == 0) LineWidthBase = Name5(widthBase);
  return -1;
}

bool frmModelWizard::UnchangedSinceLoad() const {
  // Lengths are compared too, and the order counts. Output names are trimmed because blanks at
  // their end make no difference. The mark is left out, since TakeBackPanelLists sets it without
  // the user changing anything.
  const auto same = [](const std::vector<WizardEntry>& a, const std::vector<WizardEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const WizardEntry& x, const WizardEntry& y) {
      return Name5(x.name) == Name5(y.name) && x.kind == y.kind && Name5(x.startName) == Name5(y.startName) &&
             Name5(x.endName) == Name5(y.endName) && x.group == y.group &&
             x.outputName.trimmed() == y.outputName.trimmed();
    });
  };
  // A line x line block shows a blank width base as its first line (its
  // combo has no "自動"): that line, left as shown, is no change either.
  const auto sameBase = [this](const QString& now, const QString& read) {
    if (Name5(now) == Name5(read)) return true;
    return blockType_ == 2 && read.trimmed().isEmpty() && cboWidthBase->count() > 0 &&
           Name5(now) == Name5(cboWidthBase->itemText(0));
  };
  return loaded_.has_value() && same(LineEntries, loaded_->lines) && same(CrossEntries, loaded_->crosses) &&
         same(CrossLineEntries, loaded_->crossLines) && sameBase(LineWidthBase, loaded_->lineWidthBase) &&
         sameBase(CrossLineWidthBase, loaded_->crossLineWidthBase);
}

int32_t frmModelWizard::StoreRangeData() {
  // The step still shown has its choices in the boxes alone, so they must reach the entries before
  // anything is compared. 0 means stored or nothing to store; any other result keeps the form
  // open.
  TakeBackPanelLists(panelState_);
  // Lists and skeleton as loaded: nothing to store (and no skeleton to
  // generate); the block keeps its cards as they stand.
  if (UnchangedSinceLoad()) return 0;
  // The block is chosen for the store alone: the block chosen before is
  // chosen and calculated again after it.
  const QByteArray chosen = ChosenBlock();
  const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
  TextArg block(brigName_, 5);
  qx().USEBRIG(block.data());
  if (blockType_ == 2) return StoreLineLine();
  if (blockType_ == 3) return StoreBridgeLength();
  return StoreLineCross();
}

int32_t frmModelWizard::StoreLineCross() {
  // Must come before the comparison below: it fills the blank start and end names of the entries,
  // and those are part of the skeleton records being compared.
  if (const int32_t generated = GenerateForStore(); generated != 0) return generated;
  if (HoldsLineCross()) return 0;
  // The lists are written twice, with the skeleton between. If the block holds A, B and the wizard
  // B, C, the first write gives A, B, C, so the names of the old and the new skeleton are all
  // present while the records change. The second write gives B, C in the wizard's order.
  RangeList lines = LineList(), crosses = CrossList();
  qx().GETLPRT(lines.names.data(), lines.titles.data(), lines.groups.data(), &lines.count);
  qx().GETCPRT(crosses.names.data(), crosses.titles.data(), &crosses.count);
  lines.count = std::clamp(lines.count, 0, lines.capacity());
  crosses.count = std::clamp(crosses.count, 0, crosses.capacity());
  // The merged lists: the block's own, then the wizard's names it lacks; too
  // long a list is refused before anything is written.
  const int32_t storedLines = lines.count;
  for (const auto& entry : LineEntries) {
    bool found = false;
    for (int32_t i = 0; i < storedLines && !found; ++i)
      if (lines.name(i) == entry.name) {
        // A name the block already has takes the new group at once; its new output name follows
        // with the second write.
        lines.groups[static_cast<size_t>(i)] = entry.group;
        found = true;
      }
    if (!found && !lines.append(entry.name, entry.outputName, entry.group)) {
      RefuseLongList();
      return -1;
    }
  }
  const int32_t storedCrosses = crosses.count;
  for (const auto& entry : CrossEntries) {
    bool found = false;
    for (int32_t i = 0; i < storedCrosses && !found; ++i) found = crosses.name(i) == entry.name;
    if (!found && !crosses.append(entry.name, entry.outputName, 0)) {
      RefuseLongList();
      return -1;
    }
  }
  if (const int32_t r = qx().PUTLPRT(lines.names.constData(), lines.titles.constData(), lines.groups.data(), &lines.count))
    return r;
  if (const int32_t r = qx().PUTCPRT(crosses.names.constData(), crosses.titles.constData(), &crosses.count)) return r;
  std::vector<GuiSkeletonEntry> lineRecords = SkeletonRecords(true), crossRecords = SkeletonRecords(false);
  // Success is -1 here and 0 for the PUT calls around it, so the two kinds of result must not be
  // tested alike.
  if (Call_PUTSKLTLTP(lineRecords, static_cast<int32_t>(lineRecords.size()) - 1) != -1) return -1;
  if (Call_PUTSKLTCTP(crossRecords, static_cast<int32_t>(crossRecords.size()) - 1) != -1) return -1;
  lines.clear();
  crosses.clear();
  // These names are all in the merged list already, which fitted, so the result of append is not
  // looked at.
  for (const auto& entry : LineEntries) lines.append(entry.name, entry.outputName, entry.group);
  for (const auto& entry : CrossEntries) crosses.append(entry.name, entry.outputName, 0);
  if (const int32_t r = qx().PUTLPRT(lines.names.constData(), lines.titles.constData(), lines.groups.data(), &lines.count))
    return r;
  if (const int32_t r = qx().PUTCPRT(crosses.names.constData(), crosses.titles.constData(), &crosses.count)) return r;
  return Call_PUTLPRTW(LineWidthBase);
}

std::vector<GuiSkeletonEntry> frmModelWizard::SkeletonRecords(bool lines) const {
  // Index 0 is an empty record, since the library calls count from 1; callers pass size() - 1 as
  // the count.
  std::vector<GuiSkeletonEntry> records(1);
  if (lines) {
    for (const auto& entry : LineEntries)
      if (entry.kind != 0) records.push_back(GuiSkeletonEntry{entry.name, entry.kind, entry.startName, entry.endName});
    return records;
  }
  // The end supports are found anew from the present order, because crosses may have been moved or
  // sorted after step 8. Supports of kinds 3, 3, 5 in the new order are written as 3, 5, 3.
  // supportsLeft is their total and is not counted down; the entries themselves are not changed.
  int supportsLeft = 0;
  for (const auto& entry : CrossEntries)
    if (entry.kind == 3 || entry.kind == 5) ++supportsLeft;
  int supportIndex = 0;
  for (const auto& entry : CrossEntries) {
    if (entry.kind == 0) continue;
    int32_t kind = entry.kind;
    if (kind == 3 || kind == 5) {
      ++supportIndex;
      kind = supportIndex == 1 || supportIndex == supportsLeft ? 3 : 5;
    }
    records.push_back(GuiSkeletonEntry{entry.name, kind, entry.startName, entry.endName});
  }
  return records;
}

// Builds what the second write of StoreLineCross would store and compares it with the block. A
// list that does not fit answers false, so that StoreLineCross goes on to its own check and
// refuses it with a message.
bool frmModelWizard::HoldsLineCross() const {
  RangeList lines = LineList(), crosses = CrossList();
  for (const auto& entry : LineEntries)
    if (!lines.append(entry.name, entry.outputName, entry.group)) return false;
  for (const auto& entry : CrossEntries)
    if (!crosses.append(entry.name, entry.outputName, 0)) return false;
  return SameRangeList(HeldLines(false), lines, true) && SameRangeList(HeldCrosses(), crosses, false) &&
         SameSkeleton(SkeletonRecords(true), true) && SameSkeleton(SkeletonRecords(false), false) &&
         SameWidthBase(LineWidthBase, false);
}

int32_t frmModelWizard::StoreLineLine() {
  RangeList lines = LineList(), crossLines = LineList();
  for (const auto& entry : LineEntries) lines.append(entry.name, entry.outputName, entry.group);
  for (const auto& entry : CrossLineEntries) crossLines.append(entry.name, entry.outputName, entry.group);
  // The block is read before writing, so that going back to the stored state leaves it untouched
  // even when the snapshot differs. A failed read in any part leads to a write.
  if (SameRangeList(HeldLines(false), lines, true) && SameRangeList(HeldLines(true), crossLines, true) &&
      SameWidthBase(LineWidthBase, false) && SameWidthBase(CrossLineWidthBase, true))
    return 0;
  // The first failing call ends the store with its code; the parts after it are then not written.
  if (const int32_t r = qx().PUTLPRT(lines.names.constData(), lines.titles.constData(), lines.groups.data(), &lines.count))
    return r;
  if (const int32_t r = qx().PUTXPRT(crossLines.names.constData(), crossLines.titles.constData(),
                                     crossLines.groups.data(), &crossLines.count))
    return r;
  if (const int32_t r = Call_PUTLPRTW(LineWidthBase)) return r;
  return Call_PUTXPRTW(CrossLineWidthBase);
}

int32_t frmModelWizard::StoreBridgeLength() {
  // Both survey choices are checked before anything is written, so that a
  // refusal leaves the block as it was.
  auto survey = [](const std::vector<WizardEntry>& entries, int32_t kind, QString& name) {
    // True only for exactly one entry of the kind; none and two are both refused. name receives
    // the first one found.
    int count = 0;
    for (const auto& entry : entries)
      if (entry.kind == kind) {
        if (count == 0) name = entry.name;
        ++count;
      }
    return count == 1;
  };
  QString surveyLine, surveyCross;
  if (!survey(LineEntries, 21, surveyLine)) {
    ShowMessage(QString(), QStringLiteral("スルーラインの測線を１本だけ選択してください。"), MsgIcon::None);
    return -1;
  }
  if (!survey(CrossEntries, 22, surveyCross)) {
    ShowMessage(QString(), QStringLiteral("クロスラインの測線を１本だけ選択してください。"), MsgIcon::None);
    return -1;
  }
  // Both are line lists because CrossEntries holds line names in this type. The survey line goes
  // first and is repeated in its own place: A, B, C with survey B is stored as B, A, B, C.
  RangeList lines = LineList(), crosses = LineList();
  lines.append(surveyLine, QString(), 0);
  for (const auto& entry : LineEntries) lines.append(entry.name, QString(), 0);
  crosses.append(surveyCross, QString(), 0);
  for (const auto& entry : CrossEntries) crosses.append(entry.name, QString(), 0);
  {
    RangeList heldCrosses = HeldCrosses();
    // The CPRT list is read into a cross list; the one written is a line list.
    const bool same = heldCrosses.count == crosses.count &&
                      heldCrosses.names.left(crosses.count * 5) == crosses.names.left(crosses.count * 5) &&
                      heldCrosses.titles.left(crosses.count * kWizardOutputNameBytes) ==
                          crosses.titles.left(crosses.count * kWizardOutputNameBytes);
    if (same && SameRangeList(HeldLines(false), lines, true)) return 0;
  }
  if (const int32_t r = qx().PUTLPRT(lines.names.constData(), lines.titles.constData(), lines.groups.data(), &lines.count))
    return r;
  return qx().PUTCPRT(crosses.names.constData(), crosses.titles.constData(), &crosses.count);
}

int16_t frmModelWizard::StoreBlockRecord() {
  // The results are the reverse of StoreRangeData: -1 is success and 0 failure. Without a found
  // block there is nothing to write to, and cmdFinish_Click then stays open.
  if (blockIndex_ < 0 || static_cast<size_t>(blockIndex_) >= blockRecords_.size()) return 0;
  GuiBlockRecord& record = blockRecords_[static_cast<size_t>(blockIndex_)];
  const GuiBlockRecord held = record;
  record.title = BlockTitle;
  record.flag = BlockFlag;
  // The inverse of Form_Load with the other bits kept: 6 stays 6 when the box is checked and
  // becomes 7 when it is not.
  record.flag2 = (BlockFlag2 & ~1) | (chkOutput->checkState() == Qt::Unchecked ? 1 : 0);
  // The record as the block holds it: nothing to write.
  if (record.title == held.title && record.flag == held.flag && record.flag2 == held.flag2) {
    BlockFlag2 = record.flag2;
    return -1;
  }
  BlockRecord library{};
  // The last argument gives the direction: 2 fills the library's record from this one, 1 fills
  // this one from the library's.
  ConvBrig(record, library, 2);
  TextArg block(brigName_, 5);
  if (qx().PUTBRIG(block.data(), &library) == -1) return 0;
  ConvBrig(record, library, 1);
  BlockFlag2 = record.flag2;
  return -1;
}

// ---- The frame ----

int32_t frmModelWizard::GenerateFrame(bool withEnd) {
  // Both lists keep the order and the indexes of the entries, on which MakeEnd relies when it uses
  // the frame's numbers to reach into LineEntries and CrossEntries.
  std::vector<FrameItem> lines, crosses;
  for (const auto& entry : LineEntries) lines.push_back(FrameItem{entry.name, entry.kind});
  for (const auto& entry : CrossEntries) crosses.push_back(FrameItem{entry.name, entry.kind});
  // Lets the frame ask for a crossing point without knowing the library; the angle is dropped, and
  // the result code is passed on.
  auto crossing = [](const QString& line, const QString& cross, double& x, double& y, double& station) {
    double angle = 0;
    TextArg l(line, 5), c(cross, 5);
    return qx().POINTLIP(l.data(), c.data(), &x, &y, &angle, &station);
  };
  if (!withEnd) {
    // The check drawing runs every step whatever the results.
    frame_.MakeCrossPoint(lines, crosses, crossing);
    frame_.MergeNode();
    frame_.MakeNode();
    frame_.MakeMember();
    frame_.MakeSupport();
    return frame_.CheckMember();
  }
  // For storing, a failure stops at once, since the later steps build on the crossing points and
  // the end names may be filled in just from a frame that passed CheckMember.
  if (const int32_t r = frame_.MakeCrossPoint(lines, crosses, crossing)) return r;
  frame_.MergeNode();
  frame_.MakeNode();
  frame_.MakeMember();
  frame_.MakeSupport();
  if (const int32_t r = frame_.CheckMember()) return r;
  return MakeEnd();
}

int16_t frmModelWizard::MakeEnd() {
  const int32_t nl = frame_.NL(), nc = frame_.NC();
  // Only blank names are filled, so ends that were loaded or set before stay. A girder runs from
  // the first to the last cross of the frame. The test for nc guards front() and back() on an
  // empty list.
  for (int32_t l = 0; l < nl && nc > 0; ++l) {
    WizardEntry& entry = LineEntries[static_cast<size_t>(frame_.girderList[static_cast<size_t>(l)])];
    if (entry.startName.trimmed().isEmpty())
      entry.startName = CrossEntries[static_cast<size_t>(frame_.crossList.front())].name;
    if (entry.endName.trimmed().isEmpty())
      entry.endName = CrossEntries[static_cast<size_t>(frame_.crossList.back())].name;
  }
  for (int32_t j = 0; j < nc; ++j) {
    // A cross runs from the first to the last girder where it has a node slot of its own: with own
    // slots on girders 1 to 3 of 0 to 4, it starts at 1 and ends at 3. With girders present but no
    // such slot the range cannot be set, and the store is given up.
    int32_t first = -1, last = -1;
    for (int32_t l = 0; l < nl; ++l)
      if (frame_.slot(l, j).own) {
        if (first < 0) first = l;
        last = l;
      }
    if (first < 0) {
      if (nl > 0) {
        ShowMessage(QString(), QStringLiteral("横桁の範囲が設定できません。"), MsgIcon::Information);
        return -1;
      }
      continue;
    }
    WizardEntry& entry = CrossEntries[static_cast<size_t>(frame_.crossList[static_cast<size_t>(j)])];
    if (entry.startName.trimmed().isEmpty())
      entry.startName = LineEntries[static_cast<size_t>(frame_.girderList[static_cast<size_t>(first)])].name;
    if (entry.endName.trimmed().isEmpty())
      entry.endName = LineEntries[static_cast<size_t>(frame_.girderList[static_cast<size_t>(last)])].name;
  }
  return 0;
}

int32_t frmModelWizard::GenerateForStore() {
  if (const int32_t r = GenerateFrame(true)) {
    ShowMessage(QString(),
                QStringLiteral("骨組みを生成できませんでした。ラインクロスの設定と、出力範囲のラインクロスの順番を"
                               "確認してください。"),
                MsgIcon::None);
    return r;
  }
  const QString crlf = QStringLiteral("\r\n");
  // Just a count of exactly 1 asks. With 0 there is no skeleton, as for a block used for its
  // alignment alone, and nothing is asked.
  if (frame_.NL() == 1 || frame_.NC() == 1) {
    if (ShowMessage(QString(),
                    QStringLiteral("格子計算を行うには、主桁数、横桁数が、各々最低２本以上必要です。") + crlf +
                        QStringLiteral("このままデータを確定しますか？"),
                    MsgIcon::Question, MsgButtons::YesNo, 2) == MsgAnswer::No)
      return -1;
  }
  const int32_t nodes = frame_.nodeSlotCount, members = static_cast<int32_t>(frame_.members.size()),
                supports = static_cast<int32_t>(frame_.supports.size());
  // Passing a limit is a warning, not a refusal; reaching it is still allowed. With 320 nodes and
  // 390 members only the node line is added. A No returns -1, and nothing has been written by
  // then.
  if (nodes > 300 || members > 400 || supports > 84) {
    QString text = QStringLiteral("TORMALIBEXで計算できる制限値を越えています。") + crlf;
    if (nodes > 300) text += QStringLiteral("  格点数=%1 >300").arg(nodes) + crlf;
    if (members > 400) text += QStringLiteral("  部材数=%1 >400").arg(members) + crlf;
    if (supports > 84) text += QStringLiteral("  支点数=%1 >84").arg(supports) + crlf;
    text += QStringLiteral("格子計算はできますが、主桁の設計はできません。") + crlf +
            QStringLiteral("このままデータを確定しますか？");
    if (ShowMessage(QString(), text, MsgIcon::Question, MsgButtons::YesNo, 1) == MsgAnswer::No) return -1;
  }
  return 0;
}

// ---- Registration ----

namespace {

void OpenWizard(QWidget* owner, const QString& brigName, int32_t request) {
  ShowPerBlockDialog(kFormName, owner, brigName, [request](QWidget* parent, const QString& block) -> QWidget* {
    auto* form = new frmModelWizard(parent, block, request);
    // The constructor has loaded the block and tried the step, so the answer shows whether the
    // request could be met. It is 0 after a failed load or when box girders bar step 3.
    const int32_t shown = form->CurrentPanel();
    // A bridge-length block answers 11 or 13 in the bridge-length program.
    const bool accepted = shown == request || (ProgramMode() == 2 && form->BlockType() == 3 &&
                                               ((request == 1 && shown == 11) || (request == 2 && shown == 13)));
    // close() also frees the form, and the null result tells the caller that no dialog was opened.
    if (!accepted) {
      form->close();
      return nullptr;
    }
    if (MDIForm1* main = MDIForm1::instance(); main && main->mdiArea()) {
      const QRect area = main->mdiArea()->geometry();
      // The form is a window of its own and placed in screen coordinates, so the corner of the MDI
      // area is converted before centring over it.
      const QPoint origin = main->mdiArea()->mapToGlobal(QPoint(0, 0));
      form->adjustSize();
      form->move(origin.x() + (area.width() - form->width()) / 2, origin.y() + (area.height() - form->height()) / 2);
    }
    return form;
  });
}

}  // namespace

// Both names open the same form under one form name and differ in the request alone: 1 starts with
// the output range, 2 with the skeleton at step 3.
void RegisterWizardForms(MDIForm1& window) {
  window.registerBlockDialog(QStringLiteral("frmUtidasi"),
                             [](QWidget* owner, const QString& block) { OpenWizard(owner, block, 1); });
  window.registerBlockDialog(QStringLiteral("frmSkeleton"),
                             [](QWidget* owner, const QString& block) { OpenWizard(owner, block, 2); });
}

}  // namespace qxgui
