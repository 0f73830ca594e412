/*
 * Both dialogs edit a working copy and touch the caller's list in cmdOk_Click alone, where one
 * writes back the group and the other the output name, so cancelling leaves the entries as they
 * were. The group dialog keeps its lines by combo position and changes that table together with
 * the visible lists. The name dialog fits each edited cell to the fixed byte width and may also
 * switch a print option of the data set before it closes.
 */
#include "wizard/assign_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/product.h"
#include "foundation/record_conversion.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const char* const kGroupTag = "OUDANWARIATE";
constexpr int kOutputNameBytes = 32;

// The size is settled first because the centring uses it. The screen's own origin is added for a
// primary screen that does not start at 0: a dialog 400 wide on a screen 1920 wide from x 0 goes
// to x 760.
void CentreOnScreen(QWidget* dialog) {
  dialog->adjustSize();
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
  }
}

}  // namespace

// ---- frmOudanWariate ----

frmOudanWariate::frmOudanWariate(QWidget* parent, std::vector<WizardEntry>& list)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), list_(list) {
  setObjectName(QStringLiteral("frmOudanWariate"));
  setWindowTitle(QStringLiteral("横断グループ割当"));
  auto* layout = new QGridLayout(this);
  for (int side = 1; side <= 2; ++side) {
    cobGroup[side] = new QComboBox(this);
    cobGroup[side]->setMinimumContentsLength(16);
    lstLine[side] = new QListWidget(this);
    lstLine[side]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstLine[side]->setProperty("tag", QString::fromLatin1(kGroupTag));
    lstLine[side]->setMinimumHeight(140);
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // not see the press and release that eventFilter needs.
    lstLine[side]->viewport()->installEventFilter(this);
    layout->addWidget(cobGroup[side], 0, side == 1 ? 0 : 2);
    layout->addWidget(lstLine[side], 1, side == 1 ? 0 : 2);
    // activated comes from the user's choice and not from setCurrentIndex, which is why the
    // constructor calls cobGroup_Click itself after setting the combos.
    connect(cobGroup[side], &QComboBox::activated, this, [this, side] { cobGroup_Click(side); });
    connect(lstLine[side], &QListWidget::itemDoubleClicked, this, [this, side] { lstLine_DblClick(side); });
  }
  auto* middle = new QVBoxLayout;
  cmdMove[1] = new QPushButton(QStringLiteral("移動>>"), this);
  cmdMove[2] = new QPushButton(QStringLiteral("<<移動"), this);
  for (int side = 1; side <= 2; ++side) {
    connect(cmdMove[side], &QPushButton::clicked, this, [this, side] { cmdMove_Click(side); });
    middle->addWidget(cmdMove[side]);
  }
  middle->addStretch();
  layout->addLayout(middle, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdOk = new QPushButton(QStringLiteral("確定"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdOk->setDefault(true);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons, 2, 0, 1, 3);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  work_ = list_;
  const int32_t maxgr = guiState().limits.maxgr;
  groupLines_.assign(static_cast<size_t>(std::max(maxgr, 0)) + 1, QStringList());
  int32_t count = 0;
  if (RefreshCgrdNoTpList(count) != 0) {
    ShowMessage(windowTitle(), QStringLiteral("横断ｸﾞﾙｰﾌﾟ名取得関数ｴﾗｰ"), MsgIcon::Exclamation);
    CentreOnScreen(this);
    return;
  }
  const auto& groups = guiState().CgrdNoTpList;
  count = std::min<int32_t>(count, static_cast<int32_t>(groups.size()) - 1);
  // Maps a group number to its combo position. With groups 3 and 7 in the list, position[3] is 1
  // and position[7] is 2; a number that stays 0 has no place in the combos.
  std::vector<int32_t> position(static_cast<size_t>(std::max(maxgr, 0)) + 1, 0);
  int32_t defaultGroup = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t g = groups[static_cast<size_t>(i)].number;
    if (g < 1 || g > maxgr) continue;
    if (defaultGroup == 0) defaultGroup = g;
    position[static_cast<size_t>(g)] = i;
  }
  if (count > 0) {
    for (const WizardEntry& entry : work_) {
      // A number outside 1 to maxgr takes the first valid group, and one in range but not listed
      // falls to position 1, so a line is not lost from view. With groups 3 and 7, a line of group
      // 7 goes to slot 2 and one of group 5 to slot 1.
      int32_t g = entry.group;
      if (g < 1 || g > maxgr) g = defaultGroup;
      int32_t p = g >= 0 && g <= maxgr ? position[static_cast<size_t>(g)] : 0;
      if (p <= 0) p = 1;
      groupLines_[static_cast<size_t>(p)] << entry.name.leftJustified(5, QLatin1Char(' '), true);
    }
  }
  for (int32_t i = 1; i <= count; ++i) {
    for (int side = 1; side <= 2; ++side) cobGroup[side]->addItem(groups[static_cast<size_t>(i)].name);
    // Combo index i - 1, groupNumbers_[i - 1] and groupLines_[i] belong to one group; cmdOk_Click
    // relies on this shift by one.
    groupNumbers_.push_back(groups[static_cast<size_t>(i)].number);
  }
  if (cobGroup[1]->count() > 0) {
    cobGroup[1]->setCurrentIndex(0);
    cobGroup_Click(1);
  }
  if (cobGroup[2]->count() > 0) {
    // The two sides start on different groups where there are two, since equal sides disable
    // moving. The call for side 2 comes last and enables again what the call for side 1 disabled
    // while both combos stood on the first group.
    cobGroup[2]->setCurrentIndex(cobGroup[2]->count() >= 2 ? 1 : 0);
    cobGroup_Click(2);
  }
  CentreOnScreen(this);
}

void frmOudanWariate::cobGroup_Click(int side) {
  // Compared by text, so two groups of the same name count as one and cannot exchange lines. The
  // contents come from groupLines_, which MoveLine keeps up to date; the other side's list needs
  // no refill.
  const bool same = cobGroup[1]->currentText() == cobGroup[2]->currentText();
  for (int i = 1; i <= 2; ++i) {
    cmdMove[i]->setEnabled(!same);
    lstLine[i]->setEnabled(!same);
  }
  lstLine[side]->clear();
  const size_t p = static_cast<size_t>(cobGroup[side]->currentIndex() + 1);
  if (p < groupLines_.size())
    for (const QString& name : groupLines_[p]) lstLine[side]->addItem(name);
  if (lstLine[side]->count() > 0 && lstLine[side]->isEnabled()) {
    // NoUpdate makes the row current without selecting it; otherwise the move button would take a
    // line the user had not picked.
    lstLine[side]->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    lstLine[side]->setFocus();
  }
}

void frmOudanWariate::MoveLine(int side, int k) {
  // Side 1 gives 2 and side 2 gives 1. Row k means the same line in the list box and in
  // groupLines_, because both are filled in one order and appended to at the end, so the two must
  // change together here.
  const int other = 3 - side;
  const size_t s = static_cast<size_t>(cobGroup[side]->currentIndex() + 1);
  const size_t t = static_cast<size_t>(cobGroup[other]->currentIndex() + 1);
  lstLine[other]->addItem(lstLine[side]->item(k)->text());
  delete lstLine[side]->takeItem(k);
  if (s < groupLines_.size() && t < groupLines_.size() && k < groupLines_[s].size()) {
    groupLines_[t] << groupLines_[s][k];
    groupLines_[s].removeAt(k);
  }
}

void frmOudanWariate::cmdMove_Click(int side) {
  if (lstLine[side]->selectedItems().isEmpty()) return;
  // Walked from the last row so that a removal does not shift rows still to be looked at. The
  // lines arrive in reverse: with rows 1 and 3 selected, row 3 is appended first.
  for (int k = lstLine[side]->count() - 1; k >= 0; --k)
    if (lstLine[side]->item(k)->isSelected()) MoveLine(side, k);
}

void frmOudanWariate::lstLine_DblClick(int side) {
  const int k = lstLine[side]->currentRow();
  if (k < 0) return;
  MoveLine(side, k);
  if (lstLine[side]->count() > 0) {
    lstLine[side]->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    lstLine[side]->setFocus();
  }
}

void frmOudanWariate::DropOn(int from, int to) {
  if (from < 1 || from > 2 || from == to) return;
  if (lstLine[from]->property("tag").toString() != QLatin1String(kGroupTag)) return;
  cmdMove_Click(from);
}

// A drag is a press on one list and a release over the other. The pressed viewport holds the mouse
// until the release, so the widget under the pointer has to be looked up from the global position.
// The events still pass on to the list for its normal selection.
bool frmOudanWariate::eventFilter(QObject* watched, QEvent* event) {
  int side = 0;
  for (int i = 1; i <= 2; ++i)
    if (watched == lstLine[i]->viewport()) side = i;
  if (side && event->type() == QEvent::MouseButtonPress) {
    dragSource_ = side;
  } else if (side && event->type() == QEvent::MouseButtonRelease && dragSource_) {
    QWidget* under = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    const int source = dragSource_;
    dragSource_ = 0;
    for (int i = 1; i <= 2; ++i)
      if (under && i != source && (under == lstLine[i] || lstLine[i]->isAncestorOf(under))) DropOn(source, i);
  }
  return QDialog::eventFilter(watched, event);
}

void frmOudanWariate::cmdOk_Click() {
  // Slot 0 is the empty one, so slot a takes the number at a - 1. Names are compared padded to 5
  // characters, the form in which the constructor put them into the slots.
  for (size_t a = 1; a <= groupNumbers_.size() && a < groupLines_.size(); ++a)
    for (const QString& name : groupLines_[a])
      for (WizardEntry& entry : work_)
        if (entry.name.leftJustified(5, QLatin1Char(' '), true) == name) {
          entry.group = groupNumbers_[a - 1];
          break;
        }
  // work_ is never reordered, so equal indexes are the same entry; nothing but the group goes
  // back.
  for (size_t i = 0; i < list_.size() && i < work_.size(); ++i) list_[i].group = work_[i].group;
  OkState = -1;
  accept();
}

// ---- frmNameWariate ----

frmNameWariate::frmNameWariate(QWidget* parent, int16_t mode, std::vector<WizardEntry>& list)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), list_(list) {
  setObjectName(QStringLiteral("frmNameWariate"));
  setWindowTitle(QStringLiteral("名前の割当"));
  // With a refused mode mode_ stays 0: the grid is left unfilled and cmdOk_Click skips the names.
  if (mode == 1 || mode == 2) {
    mode_ = mode;
  } else {
    ShowMessage(QString(), QStringLiteral("プログラムエラー　不正なモード frmNameWariate %1").arg(mode), MsgIcon::None);
  }
  auto* layout = new QVBoxLayout(this);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setMaxCols(2);
  vaSpread1->setColWidthChars(1, 8);
  vaSpread1->setColWidthChars(2, 34);
  vaSpread1->setMinimumSize(vaSpread1->widthForAllColumns() + 40, 160);
  layout->addWidget(vaSpread1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdOk = new QPushButton(QStringLiteral("確定"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdOk->setAutoDefault(false);
  cmdCancel->setAutoDefault(false);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Column 1 holds the fixed names. A move into it is cancelled and led to column 2 of the same
  // row, so the cursor stays where text can be entered.
  connect(vaSpread1, &SpreadGrid::leaveCell, this, [this](int, int, int newCol, int newRow, bool* cancel) {
    if (newCol != 1 || newRow < 1) return;
    *cancel = true;
    vaSpread1->setActiveCell(2, newRow);
  });
  connect(vaSpread1, &SpreadGrid::keyDown, this, [this](int* keyCode, int) { vaSpread1->clearOnDeleteKey(keyCode); });

  if (mode_ != 0) {
    work_ = list_;
    const bool lines = mode_ == 1;
    vaSpread1->setMaxRows(static_cast<int>(work_.size()));
    vaSpread1->setColumnHeader(1, lines ? QStringLiteral("ﾗｲﾝ名") : QStringLiteral("ｸﾛｽ名"));
    vaSpread1->setColumnHeader(2, lines ? QStringLiteral("出力用ﾗｲﾝ名") : QStringLiteral("出力用ｸﾛｽ名"));
    for (size_t i = 0; i < work_.size(); ++i) {
      WizardEntry& entry = work_[i];
      const int row = static_cast<int>(i) + 1;
      entry.name = entry.name.trimmed();
      entry.outputName = entry.outputName.trimmed();
      vaSpread1->setText(1, row, entry.name);
      vaSpread1->setLocked(1, row, true);
      // A blank output name is shown as the entry's own name, which 確定 then stores unless the user
      // changes it.
      vaSpread1->setText(2, row, entry.outputName.isEmpty() ? entry.name : entry.outputName);
    }
    if (!work_.empty()) vaSpread1->setActiveCell(2, 1);
  }
  CentreOnScreen(this);
}

QString frmNameWariate::FitOutputName(const QString& text) {
  QByteArray target(kOutputNameBytes, ' ');
  // o is the 1-based byte where the next character goes. After 15 single-byte characters o is 16;
  // a double-byte one then leaves byte 16 blank, takes 17 and 18, and o becomes 19. At o = 32 it
  // no longer fits and is dropped whole, not cut in half. Unused bytes stay blank.
  int o = 1;
  for (const QChar ch : text) {
    const QByteArray bytes = toAnsi(QString(ch));
    const int w = static_cast<int>(bytes.size());
    if (o + w - 1 > kOutputNameBytes) break;
    if (o == 16 && w == 2) {
      target[15] = ' ';
      o = 17;
      if (o + w - 1 > kOutputNameBytes) break;
    }
    target.replace(o - 1, w, bytes);
    o += w;
    if (o > kOutputNameBytes) break;
  }
  return fromAnsi(target);
}

void frmNameWariate::cmdOk_Click() {
  if (mode_ != 0) {
    for (size_t i = 0; i < work_.size(); ++i) {
      const QString text = vaSpread1->text(2, static_cast<int>(i) + 1);
      // An empty cell keeps the output name the entry had, while a cell of blanks alone stores 32
      // blanks.
      if (text.isEmpty()) continue;
      int from = 0;
      while (from < text.size() && text[from] == QLatin1Char(' ')) ++from;
      work_[i].outputName = FitOutputName(text.mid(from).left(kOutputNameBytes));
    }
    for (size_t i = 0; i < list_.size() && i < work_.size(); ++i) list_[i].outputName = work_[i].outputName;
  }
  int32_t options[13] = {}, system = 0;
  TextArg title(55), program(64);
  if (qx().GETCONT(options, &system, title.data(), program.data()) != 0) return;
  // The tens digit of options[10] is the switch for long names. With 3 it is 0 and the question
  // comes, and a yes stores 13; with 12 it is already set and nothing is asked. If reading or
  // writing the options fails, the dialog stays open and OkState stays 0.
  if ((options[10] / 10) % 10 == 0) {
    if (ShowMessage(ProgramTitle(), QStringLiteral("計算結果に長い方の名前をプリントしますか？"), MsgIcon::Question,
                    MsgButtons::YesNo) == MsgAnswer::Yes) {
      options[10] += 10;
      if (qx().PUTCONT(options, &system, title.data(), program.data()) != 0) {
        CannotFixMsg();
        return;
      }
      // The switch stays whatever becomes of the wizard: a step of its own,
      // which 戻 takes back alone.
      MDIForm1::PutChangeStep();
    }
  }
  OkState = -1;
  accept();
}

}  // namespace qxgui
