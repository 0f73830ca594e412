/*
 * Assigns a block's lines to the left web, centre and right web columns of its box girders, and
 * picks the normal lines and the fold crosses. The constructor loads the block, the buttons move
 * names between the lists and columns_, and cmdOK_Click stores the result once the counts agree.
 * The table labels only show a window of columns_ that starts at top(), so a change to columns_
 * needs ShowTable after it. Loading ends with a snapshot of the contents, which lets an unchanged
 * dialog close without a store. The earlier chosen block is brought back after loading and
 * storing.
 */
#include "bridgeitems/frm_ore_cross.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const QString kOreCrossFormName = QStringLiteral("frmOreCross");

// A label of the table that reports a click.
class RowLabel : public QLabel {
 public:
  RowLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick)) {
    // Without a filled background the Window colour that SetRowColors sets would not be seen.
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    // Reacts to the press, with whichever mouse button, and after the base class has handled it.
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// Slot i (from 1) of a name text, trimmed to its 5 bytes.
QString SlotName(const QByteArray& text, int i) {
  // Slot 1 starts at byte 0 and slot 3 at byte 10. The length is an output that TrimToBytes asks
  // for and is not used here.
  int16_t length = 0;
  return TrimToBytes(AnsiToFixed(text.mid((i - 1) * kNameSlotBytes, kNameSlotBytes), kNameSlotBytes), length,
                     kNameSlotBytes);
}

// The position (from 1) of the name among the first count names, else -1.
int FindInColumn(const std::vector<QString>& names, int count, const QString& name) {
  // Bounded by the size of the vector as well as by count. Both sides are trimmed, so padding does
  // not hide a match. Since positions start at 1, callers test for > 0 or < 0.
  for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i)
    if (names[static_cast<size_t>(i)].trimmed() == name.trimmed()) return i + 1;
  return -1;
}

// Counts from 0, unlike FindInColumn, so a hit is >= 0 here.
int FindInList(const QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().trimmed() == name.trimmed()) return i;
  return -1;
}

// Gives the texts in list order, whatever the order of the clicks. They are copies, so the caller
// may change the list afterwards.
QStringList SelectedTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) texts << list->item(i)->text();
  return texts;
}

// Runs from the end, so that a removal does not shift the items still to be visited. takeItem
// hands the item over to the caller, hence the delete.
void RemoveSelected(QListWidget* list) {
  for (int i = list->count() - 1; i >= 0; --i)
    if (list->item(i)->isSelected()) delete list->takeItem(i);
}

// Names packed into 5-byte slots of a blank text of the given length.
QByteArray PackNames(const QListWidget* list, int bytes) {
  // The loop stops at the last whole slot: a length of 12 would take two names, since a third
  // would end at byte 15. The closing zero byte comes on top of the given length.
  QByteArray text(bytes, ' ');
  for (int i = 0; i < list->count() && (i + 1) * kNameSlotBytes <= bytes; ++i)
    text.replace(i * kNameSlotBytes, kNameSlotBytes, FitAnsi(list->item(i)->text(), kNameSlotBytes));
  text.append('\0');
  return text;
}

QListWidget* NewList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  // In this mode a click switches one item on or off and leaves the others selected, so several
  // names can be moved at once.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  // Room for a name of five characters beside the scroll bar.
  list->setFixedWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
  return list;
}

}  // namespace

// Builds and connects the widgets, empties the state and then loads the block. Where the library
// is not bound, the block cannot be chosen or a read fails, the window still opens but with the
// store button disabled.
frmOreCross::frmOreCross(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      brigName_(brigName.leftJustified(kNameSlotBytes, QLatin1Char(' '), true)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kOreCrossFormName);
  setWindowTitle(QStringLiteral("箱桁クロス折れ設定"));
  auto* layout = new QGridLayout(this);
  // Candidate lines, the three column buttons, the table with its scroll
  // bar and the normal lines.
  layout->addWidget(new QLabel(QStringLiteral("候補ﾗｲﾝ"), this), 0, 0);
  lstLine = NewList(this);
  layout->addWidget(lstLine, 1, 0, 3, 1);
  auto* moves = new QVBoxLayout;
  cmdLeft = new QPushButton(QStringLiteral("左腹板→"), this);
  cmdCenter = new QPushButton(QStringLiteral("箱桁中心→"), this);
  cmdRight = new QPushButton(QStringLiteral("右腹板→"), this);
  moves->addStretch();
  for (QPushButton* button : {cmdLeft, cmdCenter, cmdRight}) moves->addWidget(button);
  moves->addStretch();
  layout->addLayout(moves, 1, 1, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("箱桁ﾗｲﾝ"), this), 0, 2);
  auto* table = new QGridLayout;
  table->setSpacing(1);
  const char* heads[] = {"左腹", "中心", "右腹"};
  for (int c = 0; c < 3; ++c) {
    auto* head = new QLabel(QString::fromUtf8(heads[c]), this);
    head->setAlignment(Qt::AlignCenter);
    table->addWidget(head, 0, c);
    for (int k = 0; k < kTableRows; ++k) {
      // k is the row on the screen, not the row in the column; lblClick adds the scroll position.
      // Both numbers are captured by value, since the loop variables are gone when the click
      // comes.
      auto* label = new RowLabel(this, [this, c, k] { lblClick(c, k); });
      tableLabels[static_cast<size_t>(c)][static_cast<size_t>(k)] = label;
      table->addWidget(label, k + 1, c);
    }
  }
  vsbLine = new QScrollBar(Qt::Vertical, this);
  table->addWidget(vsbLine, 1, 3, kTableRows, 1);
  layout->addLayout(table, 1, 2);
  cmdVertical = new QPushButton(QStringLiteral("法線ﾗｲﾝ"), this);
  layout->addWidget(cmdVertical, 2, 2, Qt::AlignHCenter);
  auto* verticalBox = new QVBoxLayout;
  verticalBox->addWidget(new QLabel(QStringLiteral("法線ﾗｲﾝ"), this));
  lstVertical = NewList(this);
  verticalBox->addWidget(lstVertical);
  layout->addLayout(verticalBox, 3, 2);
  // Candidate crosses and the fold crosses.
  layout->addWidget(new QLabel(QStringLiteral("候補ｸﾛｽ"), this), 0, 3);
  lstCross = NewList(this);
  layout->addWidget(lstCross, 1, 3);
  cmdBentCross = new QPushButton(QStringLiteral("ｸﾛｽ折れ"), this);
  layout->addWidget(cmdBentCross, 2, 3, Qt::AlignHCenter);
  auto* foldBox = new QVBoxLayout;
  foldBox->addWidget(new QLabel(QStringLiteral("折れｸﾛｽ"), this));
  lstBentCross = NewList(this);
  foldBox->addWidget(lstBentCross);
  layout->addLayout(foldBox, 3, 3);
  auto* buttons = new QHBoxLayout;
  cmdReject = new QPushButton(QStringLiteral("解除"), this);
  cmdOK = new QPushButton(QStringLiteral("設定"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(cmdReject);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons, 4, 0, 1, 4);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);

  connect(cmdLeft, &QPushButton::clicked, this, [this] { MoveIntoColumn(0); });
  connect(cmdCenter, &QPushButton::clicked, this, [this] { MoveIntoColumn(1); });
  connect(cmdRight, &QPushButton::clicked, this, [this] { MoveIntoColumn(2); });
  connect(cmdVertical, &QPushButton::clicked, this, &frmOreCross::cmdVertical_Click);
  connect(cmdBentCross, &QPushButton::clicked, this, &frmOreCross::cmdBentCross_Click);
  connect(cmdReject, &QPushButton::clicked, this, &frmOreCross::cmdReject_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmOreCross::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
  // itemClicked comes from the user's clicks alone, so filling a list or clearing its selection
  // from code does not lead back here.
  for (QListWidget* list : {lstLine, lstVertical, lstCross, lstBentCross})
    connect(list, &QListWidget::itemClicked, this, [this, list] { ClearOtherSelections(list); });
  connect(vsbLine, &QScrollBar::valueChanged, this, [this] { ShowTable(); });

  CenterInMdi(this);
  // Runs before the library is asked for anything, so the columns have their full size even if
  // loading never starts.
  ResetDialog();
  if (!LibraryBound()) {
    cmdOK->setEnabled(false);
    return;
  }
  // The block is chosen for the reading alone: the block chosen before stays
  // the one the calculation runs to and the saves' table place follows.
  const QByteArray chosen = ChosenBlock();
  const QByteArray block = FitAnsi(brigName_, kNameSlotBytes) + '\0';
  if (qx().USEBRIG(block.constData()) != 0) {
    SetBusyCursor(0);
    cmdOK->setEnabled(false);
    return;
  }
  // A load that ended early shows nothing of the block's stored items:
  // storing the empty columns would wipe them.
  if (!LoadBlockData()) cmdOK->setEnabled(false);
  // Stands after the call rather than inside it, because LoadBlockData has several returns and the
  // earlier block must come back after each of them.
  UseBlockAgain(chosen);
}

// ---- Loading ----

void frmOreCross::ResetDialog() {
  // A negative limit is taken as 0, since the sizes of the columns are made from it.
  maxorl_ = std::max(guiState().limits.maxorl, 0);
  // One element more than the limit: the skeleton entries count from 1 and element 0 stays blank,
  // both in loading and in storing.
  skeletonLines_.assign(static_cast<size_t>(std::max(guiState().limits.maxln, 0)) + 1, GuiSkeletonEntry{});
  candidateLines_.clear();
  candidateCrosses_.clear();
  normalLines_.clear();
  foldCrosses_.clear();
  for (Column& column : columns_) {
    // Names and marks get maxorl_ places whatever the number of lines, and count tells how many
    // are filled. Code that walks rows up to maxorl_ may index both without looking at count.
    column.names.assign(static_cast<size_t>(maxorl_), QString());
    column.marks.assign(static_cast<size_t>(maxorl_), false);
    column.count = 0;
  }
  closeOnActivate_ = false;
  vsbLine->setRange(0, 0);
  vsbLine->hide();
  ShowTable();
}

// Reads everything into members and locals first and fills the lists and the scroll range only at
// the end, so a read that fails shows no half-loaded block. False means that a library call
// failed. True can also mean that the dialog is to close: closeOnActivate_ is then set and the
// lists stay empty.
bool frmOreCross::LoadBlockData() {
  const int32_t maxln = std::max(guiState().limits.maxln, 1);
  TextArg lineNames(kLineNameBufferBytes), titles(10240);
  std::vector<int32_t> switches(static_cast<size_t>(maxln), 0);
  int32_t count = 0;
  if (qx().GETLPRT(lineNames.data(), titles.data(), switches.data(), &count) != 0) return false;
  // The count is held within both the configured limit and kMostLines before it is used to walk
  // the name slots.
  count = std::clamp(count, 0, std::min(maxln, kMostLines));
  for (int i = 1; i <= count; ++i) candidateLines_ << SlotName(lineNames.bytes(), i);

  int32_t skeletonCount = 0;
  // This wrapper reports failure with 0, the reverse of the direct library calls around it.
  if (Call_GETSKLTLTP(skeletonLines_, skeletonCount) == 0) return false;
  std::vector<GuiSkeletonEntry> kept;
  if (skeletonCount > 0) {
    const auto first = skeletonLines_.begin() + 1, last = skeletonLines_.begin() + 1 + skeletonCount;
    const bool others = std::any_of(first, last, [](const GuiSkeletonEntry& e) {
      return e.kind != kCentre && e.kind != kLeftWeb && e.kind != kRightWeb;
    });
    // Asked only if the block has entries of another kind. Going on leaves those out of the table,
    // and a later store writes the three kinds of the columns alone. An answer other than Yes
    // closes the dialog without changing the block.
    if (others && ShowMessage(windowTitle(),
                              QStringLiteral("骨組みライン認識データの中に、折れクロスに不必要なデータがあります。\r\n"
                                             "処理を継続しますか？"),
                              MsgIcon::Question, MsgButtons::YesNo, 2) != MsgAnswer::Yes) {
      closeOnActivate_ = true;
      return true;
    }
    // Two conditions decide: the kind is one of the three and the line is among the candidates. An
    // entry that fails either does not reach a column.
    for (auto entry = first; entry != last; ++entry) {
      const bool boxKind = entry->kind == kCentre || entry->kind == kLeftWeb || entry->kind == kRightWeb;
      if (boxKind && candidateLines_.contains(entry->name.trimmed())) kept.push_back(*entry);
    }
  }

  TextArg normalNames(kLineNameBufferBytes);
  int32_t normalCount = 0;
  if (qx().GETBOXL(normalNames.data(), &normalCount) != 0) return false;
  // The library gives at most maxorl names and their true number.
  for (int i = 1; i <= std::min(normalCount, maxorl_); ++i) normalLines_ << SlotName(normalNames.bytes(), i);

  const int32_t maxcr = std::max(guiState().limits.maxcr, 1);
  TextArg crossNames(kCrossNameBufferBytes), crossTitles(96000);
  int32_t crossCount = 0;
  if (qx().GETCPRT(crossNames.data(), crossTitles.data(), &crossCount) != 0) return false;
  crossCount = std::clamp(crossCount, 0, std::min(maxcr, kMostCrosses));
  for (int i = 1; i <= crossCount; ++i) candidateCrosses_ << SlotName(crossNames.bytes(), i);

  TextArg foldNames(kCrossNameBufferBytes);
  int32_t foldCount = 0;
  if (qx().GETBOXC(foldNames.data(), &foldCount) != 0) return false;
  foldCount = std::clamp(foldCount, 0, std::min(maxcr, kMostCrosses));
  for (int i = 1; i <= foldCount; ++i) {
    const QString name = SlotName(foldNames.bytes(), i);
    // A stored fold cross that is no longer among the candidate crosses is left out.
    if (candidateCrosses_.contains(name)) foldCrosses_ << name;
  }

  // The kept entries into their columns, in their order.
  std::array<int, 3> counts{};
  for (const GuiSkeletonEntry& entry : kept) {
    // Other kinds were filtered out above, so what is neither left web nor centre is a right web
    // here.
    const int c = entry.kind == kLeftWeb ? 0 : entry.kind == kCentre ? 1 : 2;
    Column& column = columns_[static_cast<size_t>(c)];
    if (++counts[static_cast<size_t>(c)] <= maxorl_) {
      column.names[static_cast<size_t>(counts[static_cast<size_t>(c)] - 1)] = entry.name.trimmed();
      column.count = static_cast<int16_t>(counts[static_cast<size_t>(c)]);
    }
  }
  // Uses the counts before cutting. With a limit of 10 and 12 left webs the column takes 10 names,
  // but counts[0] reaches 12, so the message asks for 12. For the same reason normalCount is not
  // cut when it is read.
  const int n = std::max({counts[0], counts[1], counts[2], normalCount});
  if (n > maxorl_) {
    ShowMessage(windowTitle(),
                QStringLiteral("箱桁の認識ライン数が制限を越えています。制限値「折クロス法線ライン数」を") +
                    QLatin1Char(' ') + QString::number(n) + QStringLiteral(" 以上に増やしてください。"),
                MsgIcon::None, MsgButtons::OkCancel);
    closeOnActivate_ = true;
    return true;
  }
  // A line already standing in one of the columns is not offered as a candidate, so a name shows
  // up on one side only.
  for (const QString& name : candidateLines_)
    if (FindInColumn(columns_[0].names, columns_[0].count, name) < 0 &&
        FindInColumn(columns_[1].names, columns_[1].count, name) < 0 &&
        FindInColumn(columns_[2].names, columns_[2].count, name) < 0)
      lstLine->addItem(name);
  lstVertical->addItems(normalLines_);
  lstBentCross->addItems(foldCrosses_);
  for (const QString& name : candidateCrosses_)
    if (FindInList(lstBentCross, name) < 0) lstCross->addItem(name);
  // The range is the number of rows that do not fit: if the fullest column has three rows more
  // than the table shows, the bar runs from 0 to 3.
  vsbLine->setRange(0, std::max(largestCount() - kTableRows, 0));
  vsbLine->setValue(0);
  UpdateScrollBar();
  ShowTable();
  // Taken only here, at the end of a complete load. An empty snapshot therefore means that there
  // is nothing to compare with.
  loadedShown_ = Shown();
  return true;
}

// Gives five texts: the three columns, the normal lines and the fold crosses. Order counts, so the
// same names in another order are a change, while a line taken out and put back in its old place
// is not. Marks, selections and the candidate lists are left out.
QStringList frmOreCross::Shown() const {
  QStringList shown;
  for (int c = 0; c < 3; ++c) shown << columnLines(c).join(QLatin1Char(','));
  for (const QListWidget* list : {lstVertical, lstBentCross}) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    shown << names.join(QLatin1Char(','));
  }
  return shown;
}

// ---- The table ----

int frmOreCross::top() const { return vsbLine->isHidden() ? 0 : vsbLine->value(); }

int frmOreCross::largestCount() const {
  return std::max({columns_[0].count, columns_[1].count, columns_[2].count});
}

// Takes the colours from the window's palette rather than the label's own, which may still hold
// the highlight, so that unmarking restores the normal look.
void frmOreCross::SetRowColors(QLabel* label, bool marked) {
  QPalette colours = label->palette();
  const QPalette& base = palette();
  colours.setColor(QPalette::Window, marked ? base.color(QPalette::Highlight) : base.color(QPalette::Window));
  colours.setColor(QPalette::WindowText,
                   marked ? base.color(QPalette::HighlightedText) : base.color(QPalette::WindowText));
  label->setPalette(colours);
}

void frmOreCross::ShowTable() {
  // top() asks the scroll bar isHidden and not isVisible, because isVisible stays false until the
  // window itself is shown.
  const int first = top();
  for (int c = 0; c < 3; ++c) {
    const Column& column = columns_[static_cast<size_t>(c)];
    for (int k = 0; k < kTableRows; ++k) {
      QLabel* label = tableLabels[static_cast<size_t>(c)][static_cast<size_t>(k)];
      const int row = first + k;
      // The table may have more label rows than maxorl_, and names and marks have no place beyond
      // that, so this is tested before they are indexed.
      const bool exists = row < maxorl_;
      label->setText(exists && row < column.count ? column.names[static_cast<size_t>(row)] : QString());
      SetRowColors(label, exists && column.marks[static_cast<size_t>(row)]);
    }
  }
}

// Showing or hiding the bar can change top(), because a hidden bar counts as position 0. Callers
// therefore redraw the table after this, not before.
void frmOreCross::UpdateScrollBar() { vsbLine->setVisible(largestCount() > kTableRows); }

// Switches the mark of the clicked row. A click below the last filled row is ignored, so blank
// rows do not get marked. Passing nullptr clears the lists but keeps the other marks, so rows can
// be marked across the three columns.
void frmOreCross::lblClick(int column, int k) {
  Column& col = columns_[static_cast<size_t>(column)];
  const int row = top() + k;
  if (row + 1 > col.count) return;
  col.marks[static_cast<size_t>(row)] = !col.marks[static_cast<size_t>(row)];
  SetRowColors(tableLabels[static_cast<size_t>(column)][static_cast<size_t>(k)], col.marks[static_cast<size_t>(row)]);
  ClearOtherSelections(nullptr);
}

// Only one list holds a selection at a time; a selection in a list clears
// the table's marks, and a mark in the table the lists' selections.
void frmOreCross::ClearOtherSelections(const QObject* source) {
  if (source) {
    for (Column& column : columns_) std::fill(column.marks.begin(), column.marks.end(), false);
    ShowTable();
  }
  // clearSelection emits no itemClicked, so this does not call itself again.
  for (QListWidget* list : {lstLine, lstVertical, lstCross, lstBentCross})
    if (list != source) list->clearSelection();
}

// ---- Commands ----

void frmOreCross::Warn(const QString& text) { ShowMessage(windowTitle(), text, MsgIcon::Exclamation); }

// Appends the selected candidates to column c in list order and then takes those that arrived out
// of the candidate list.
void frmOreCross::MoveIntoColumn(int c) {
  Column& column = columns_[static_cast<size_t>(c)];
  for (const QString& name : SelectedTexts(lstLine)) {
    if (FindInColumn(column.names, column.count, name) > 0) continue;
    // The names after the one that met the limit are not tried. What was added before it stays in
    // the column.
    if (column.count >= maxorl_) {
      Warn(QStringLiteral("箱桁ライン本数が多過ぎます。箱桁ライン本数は、") + QString::number(maxorl_) +
           QStringLiteral(" 本までです。"));
      break;
    }
    ++column.count;
    column.names[static_cast<size_t>(column.count - 1)] = name.trimmed();
    // The range only grows here; RemoveMarkedRows sets it anew when rows go.
    if (vsbLine->maximum() < column.count - kTableRows) vsbLine->setMaximum(column.count - kTableRows);
    edited_ = true;
  }
  // Goes by what the column now holds, not by the selection alone, so refused lines stay
  // available. With a limit of 10, nine lines in the column and three selected, the first moves
  // and the other two remain as candidates.
  for (int i = lstLine->count() - 1; i >= 0; --i)
    if (lstLine->item(i)->isSelected() && FindInColumn(column.names, column.count, lstLine->item(i)->text()) > 0)
      delete lstLine->takeItem(i);
  UpdateScrollBar();
  ShowTable();
}

// Copies the marked names into the normal lines; the lines stay in their columns and keep their
// marks. The walk goes row by row, left, centre, right, so the new names follow the order of the
// table and not that of the clicks. Names already in the list are passed over.
void frmOreCross::cmdVertical_Click() {
  for (int row = 0; row < maxorl_; ++row) {
    for (const Column& column : columns_) {
      if (!column.marks[static_cast<size_t>(row)]) continue;
      const QString& name = column.names[static_cast<size_t>(row)];
      if (FindInList(lstVertical, name) < 0) {
        lstVertical->addItem(name);
        edited_ = true;
      }
    }
  }
}

void frmOreCross::cmdBentCross_Click() {
  for (const QString& name : SelectedTexts(lstCross))
    if (FindInList(lstBentCross, name) < 0) lstBentCross->addItem(name);
  // Must come before the removal, which leaves no selection to look at.
  if (!SelectedTexts(lstCross).isEmpty()) edited_ = true;
  RemoveSelected(lstCross);
}

// Undoes assignments: marked rows and selected fold crosses return to their candidate lists, while
// a selected normal line merely leaves its list, as its line still stands in a column.
void frmOreCross::cmdReject_Click() {
  const bool anyMark = std::any_of(columns_.begin(), columns_.end(), [](const Column& column) {
    return std::find(column.marks.begin(), column.marks.end(), true) != column.marks.end();
  });
  if (anyMark) RemoveMarkedRows();
  if (!SelectedTexts(lstVertical).isEmpty() || !SelectedTexts(lstBentCross).isEmpty()) edited_ = true;
  RemoveSelected(lstVertical);
  // The texts are copied to the candidates before the next line deletes the items. They go to the
  // end of the list, not back to their old place.
  lstCross->addItems(SelectedTexts(lstBentCross));
  RemoveSelected(lstBentCross);
}

// The marked rows go back to the candidates. They are taken out by their
// marks, so that a line of any name, "削除!" included, is released only when
// it was marked.
void frmOreCross::RemoveMarkedRows() {
  // First pass: hands the names back while names and marks still match row by row. The second pass
  // below moves the names, so the two cannot be joined.
  for (int row = 0; row < maxorl_; ++row) {
    for (const Column& column : columns_) {
      if (!column.marks[static_cast<size_t>(row)] || row >= column.count) continue;
      const QString& name = column.names[static_cast<size_t>(row)];
      // A line that leaves the table also leaves the normal lines.
      if (const int at = FindInList(lstVertical, name); at >= 0) delete lstVertical->takeItem(at);
      lstLine->addItem(name);
    }
  }
  // Closes the gaps: A, B, C with B marked becomes A, C with a count of 2. The new vector again
  // has maxorl_ places, which the loops over rows depend on.
  for (Column& column : columns_) {
    std::vector<QString> names(static_cast<size_t>(maxorl_));
    int16_t kept = 0;
    for (int row = 0; row < column.count; ++row)
      if (!column.marks[static_cast<size_t>(row)]) names[static_cast<size_t>(kept++)] = column.names[static_cast<size_t>(row)];
    column.names = std::move(names);
    column.count = kept;
    std::fill(column.marks.begin(), column.marks.end(), false);
  }
  edited_ = true;
  vsbLine->setValue(0);
  vsbLine->setRange(0, std::max(largestCount() - kTableRows, 0));
  UpdateScrollBar();
  // Needed even after setValue(0), which emits no signal when the bar already stands at 0.
  ShowTable();
}

// Requires the three columns and the normal lines to have the same length: four left webs need
// four centres, four right webs and four normal lines. Empty columns with no normal lines pass
// too. A refused check or a failed store leaves the dialog open with its contents.
void frmOreCross::cmdOK_Click() {
  if (columns_[0].count != columns_[1].count || columns_[1].count != columns_[2].count) {
    Warn(QStringLiteral("箱桁ラインの左腹、中心、右腹は同じ本数でなければなりません。"));
    return;
  }
  if (columns_[0].count != lstVertical->count()) {
    Warn(QStringLiteral("箱桁ラインの本数と法線ラインの本数は同じでなければなりません。"));
    return;
  }
  if (lstVertical->count() > maxorl_) {
    Warn(QStringLiteral("法線ラインの本数は、折クロス折点数以下でなければなりません。"));
    return;
  }
  // As loaded: the block keeps its cards (a store would drop the skeleton
  // records of lines that are no output lines, and an END card).
  if (!loadedShown_.isEmpty() && Shown() == loadedShown_) {
    close();
    return;
  }
  {
    BusyCursor busy;
    // The block is chosen for the store alone, the block chosen before
    // chosen and calculated again after it.
    const QByteArray chosen = ChosenBlock();
    const QByteArray block = FitAnsi(brigName_, kNameSlotBytes) + '\0';
    if (qx().USEBRIG(block.constData()) != 0) return;
    const int stored = StoreBlockData();
    // Done before the result is looked at, so the earlier block comes back after a failed store as
    // well.
    ChooseBlockAgain(chosen);
    if (stored != 0) return;
  }
  MDIForm1::PutChangeStep();
  close();
}

// Writes the skeleton lines, then the normal lines, then the fold crosses, and gives 0 only when
// the three succeed. The first failure returns -1 and the later writes are not tried. The caller
// must have chosen the block.
int frmOreCross::StoreBlockData() {
  // Row by row: left, centre, right.
  std::vector<GuiSkeletonEntry> entries(1);
  const int rows = largestCount();
  for (int row = 0; row < rows; ++row) {
    const int32_t kinds[3] = {kLeftWeb, kCentre, kRightWeb};
    for (int c = 0; c < 3; ++c) {
      const Column& column = columns_[static_cast<size_t>(c)];
      if (row < column.count)
        entries.push_back(GuiSkeletonEntry{column.names[static_cast<size_t>(row)], kinds[c], QString(), QString()});
    }
  }
  skeletonLines_ = entries;
  // The blank element 0 is not counted: two full rows make 7 elements and a count of 6. As with
  // the reading, 0 means failure.
  if (Call_PUTSKLTLTP(skeletonLines_, static_cast<int32_t>(entries.size()) - 1) == 0) return -1;
  normalLines_.clear();
  for (int i = 0; i < lstVertical->count(); ++i) normalLines_ << lstVertical->item(i)->text();
  // The names are packed in list order, and the count passed beside them tells how many slots are
  // filled.
  const QByteArray normals = PackNames(lstVertical, kLineNameBufferBytes);
  const int32_t normalCount = lstVertical->count();
  if (qx().PUTBOXL(normals.constData(), &normalCount) != 0) return -1;
  foldCrosses_.clear();
  for (int i = 0; i < lstBentCross->count(); ++i) foldCrosses_ << lstBentCross->item(i)->text();
  const QByteArray folds = PackNames(lstBentCross, kCrossNameBufferBytes);
  const int32_t foldCount = lstBentCross->count();
  if (qx().PUTBOXC(folds.constData(), &foldCount) != 0) return -1;
  return 0;
}

// The column is 0 to 2 for left, centre and right; at() throws for another number.
QStringList frmOreCross::columnLines(int column) const {
  const Column& col = columns_.at(static_cast<size_t>(column));
  QStringList lines;
  for (int row = 0; row < col.count; ++row) lines << col.names[static_cast<size_t>(row)];
  return lines;
}

void frmOreCross::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The constructor can only note the wish to close, since the window is not shown yet. The zero
  // timer puts the closing off until the event loop runs again, after the show event has been
  // handled.
  if (closeOnActivate_) QTimer::singleShot(0, this, &QWidget::close);
}

// Closes without a question about edits, so changes that were not stored are dropped.
void frmOreCross::closeEvent(QCloseEvent* event) {
  BlockDialogClosed();
  event->accept();
}

// Ties the opener to the name that the constructor also sets as the object name.
void RegisterOreCross(MDIForm1& window) {
  window.registerBlockDialog(kOreCrossFormName, PerBlockOpener<frmOreCross>(kOreCrossFormName));
}

}  // namespace qxgui
