/*
 * Edits the control item: print options, decimals, title and coordinate system. Load reads it
 * through GETCONT, sets the controls and remembers both the raw values and how the controls showed
 * them. Ok compares against that memory, so untouched controls keep their raw values, and calls
 * PUTCONT only when something differs. The coordinate system is also shared with the rest of the
 * program through guiState().coordinates, where a confirmed change is marked as pending for the
 * redraw.
 */
#include "planinput/frm_control.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"

namespace qxgui {

namespace {

// Counted in code-page bytes, not characters: 27 full-width characters and one half-width
// character fill it.
constexpr int kTitleBytes = 55;
// The values of the entries of the two lists, in the lists' order.
constexpr int32_t kElementTableValues[] = {1, 2, 0};
// Entry 0 writes 3, entry 1 writes 0 and entry 2 writes 6; Load maps the other way and has to
// change together with this table.
constexpr int32_t kDecimalsValues[] = {3, 0, 6};
// For these boxes the index is also the position in options_. Boxes 111 to 115 are decimal digits
// of options_[11] instead.
constexpr int kPlainChecks[] = {1, 3, 4, 7, 9};

// The text cut after its last whole character within the title's bytes.
QString FitTitle(const QString& text) {
  // A character outside the basic plane takes two QChars, which are removed together so that no
  // half of a surrogate pair remains.
  QString fitted = text;
  while (LenAnsi(fitted) > kTitleBytes) fitted.chop(fitted.size() >= 2 && fitted.back().isLowSurrogate() ? 2 : 1);
  return fitted;
}

}  // namespace

frmControl::frmControl(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint) {
  // The form is destroyed on closing and built anew at the next opening, so Load runs once per
  // form and its remembered values are never stale leftovers.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmControl"));
  setWindowTitle(QStringLiteral("コントロール"));
  auto* layout = new QVBoxLayout(this);
  const std::pair<int, const char*> checks[] = {
      {1, "インプットエコーをプリントしない"},
      {3, "計算結果をプリントしない"},
      {4, "座標変換した結果をプリントしない"},
      {7, "計算時の警告メッセージをプリントしない"},
      {9, "刻み方式で計算する"},
      {111, "計算結果に横断グループ名をプリントする"},
      {112, "計算結果に長い名前をプリントする"},
      {113, "計算結果で鉄道用の表示をする"},
      {115, "計算結果に実際のラインの順番で出力する"}};
  for (const auto& [index, caption] : checks) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QStringLiteral("Check1_%1").arg(index));
    Check1[index] = box;
  }
  for (int index : {1, 3, 4, 7, 9}) layout->addWidget(Check1[index]);
  auto* lists = new QGridLayout;
  Combo1[1] = new QComboBox(this);
  // The order of the entries is tied to kElementTableValues: entry 0 stands for the value 1, entry
  // 1 for 2 and entry 2 for 0.
  Combo1[1]->addItems({QStringLiteral("プリントしない"), QStringLiteral("全ラインをプリントする"),
                       QStringLiteral("独立・拡幅ラインのみプリントする")});
  Combo1[0] = new QComboBox(this);
  Combo1[0]->addItems({QStringLiteral("小数点以下３桁出力"), QStringLiteral("小数点以下４桁出力"),
                       QStringLiteral("小数点以下６桁出力")});
  lists->addWidget(new QLabel(QStringLiteral("ライン要素表"), this), 0, 0);
  lists->addWidget(Combo1[1], 0, 1);
  lists->addWidget(new QLabel(QStringLiteral("出力桁数"), this), 1, 0);
  lists->addWidget(Combo1[0], 1, 1);
  layout->addLayout(lists);
  for (int index : {111, 112, 113, 115}) layout->addWidget(Check1[index]);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel(QStringLiteral("タイトル"), this));
  Text1 = new QLineEdit(this);
  // Limits the count of UTF-16 units only; the handler below enforces the limit in bytes.
  Text1->setMaxLength(kTitleBytes);
  // The title holds 55 bytes of the code page: a longer text is cut after
  // its last whole character.
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString fitted = FitTitle(text);
    // setText emits textChanged again, but the fitted text then passes FitTitle unchanged, so the
    // recursion ends after one step.
    if (fitted != text) Text1->setText(fitted);
  });
  titleRow->addWidget(Text1);
  layout->addLayout(titleRow);
  auto* systemRow = new QHBoxLayout;
  systemRow->addWidget(new QLabel(QStringLiteral("座標系選択"), this));
  Option1[1] = new QRadioButton(QStringLiteral("測量座標系"), this);
  Option1[2] = new QRadioButton(QStringLiteral("数学座標系"), this);
  systemRow->addWidget(Option1[1]);
  systemRow->addWidget(Option1[2]);
  layout->addLayout(systemRow);
  auto* buttons = new QHBoxLayout;
  Command1[1] = new QPushButton(QStringLiteral("確定"), this);
  Command1[2] = new QPushButton(QStringLiteral("取消"), this);
  for (int i = 1; i <= 2; ++i) {
    buttons->addWidget(Command1[i]);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  layout->addLayout(buttons);
  // Every control clears a picked name when it gets the focus; the title is
  // shown without its blanks.
  auto* focusSteps = new FieldChecks(this);
  focusSteps->setCancelButton(Command1[2]);
  focusSteps->onEnter(Text1, [this] {
    Text1->setText(Text1->text().trimmed());
    ClearPickedName();
  });
  for (QWidget* control : {static_cast<QWidget*>(Option1[1]), static_cast<QWidget*>(Option1[2])})
    focusSteps->onEnter(control, [] { ClearPickedName(); });
  for (const auto& [index, box] : Check1) focusSteps->onEnter(box, [] { ClearPickedName(); });
  // Comes last because it sets the controls created above and sends the title through the length
  // handler already connected.
  Load();
}

frmControl* frmControl::showSingle(QWidget* owner) {
  frmControl* form = nullptr;
  if (owner)
    for (frmControl* child : owner->findChildren<frmControl*>(QString(), Qt::FindDirectChildrenOnly))
      if (!child->unloading_) form = child;
  if (!form) form = new frmControl(owner);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmControl::Load() {
  CenterInMdi(this);
  options_.fill(0);
  coordinateSystem_ = 0;
  char title[kTitleBytes + 1] = {};
  char program[65] = {};
  // The blanks stop one byte short of the end, so the terminating zero from the initialization
  // stays in place.
  std::fill(std::begin(title), std::end(title) - 1, ' ');
  std::fill(std::begin(program), std::end(program) - 1, ' ');
  // The library gets the address of element 1, so option n lies at options_[n] and element 0 stays
  // unused.
  if (qx().GETCONT(&options_[1], &coordinateSystem_, title, program) != 0) {
    // Nothing read: there is nothing to store either.
    Command1[1]->setEnabled(false);
    return;
  }
  // Set only after a successful read; Ok returns at once without it, so the blank buffers are
  // never stored.
  loaded_ = true;
  // The form does not show this word; Ok hands it back to PUTCONT as it was read.
  controlWord_ = QByteArray(program, 8);
  readTitle_ = QByteArray(title, kTitleBytes);
  readSystem_ = coordinateSystem_;
  for (int index : kPlainChecks) Check1[index]->setChecked(options_[index] != 0);
  // 0 selects entry 2 and 1 selects entry 0; other values fall to entry 1, so the entry alone does
  // not tell which value was read.
  Combo1[1]->setCurrentIndex(options_[2] == 0 ? 2 : options_[2] == 1 ? 0 : 1);
  // 3 selects entry 0, 1 and 6 both select entry 2, and the rest, 0 included, select entry 1.
  Combo1[0]->setCurrentIndex(options_[10] == 3 ? 0 : (options_[10] == 1 || options_[10] == 6) ? 2 : 1);
  // One decimal digit per box, box 111 in the units: 10110 ticks 112, 113 and 115 and leaves 111
  // clear.
  const int32_t packed = options_[11];
  Check1[111]->setChecked(packed % 10 != 0);
  Check1[112]->setChecked(packed / 10 % 10 != 0);
  // Two digits feed this one box, the hundreds and the thousands; Ok has to deal with both when
  // the box changes.
  Check1[113]->setChecked(packed / 100 % 10 != 0 || packed / 1000 % 10 != 0);
  Check1[115]->setChecked(packed / 10000 % 10 != 0);
  Option1[coordinateSystem_ == 0 ? 1 : 2]->setChecked(true);
  guiState().coordinates.CurrentCoordinateSystem = coordinateSystem_ == 0 ? 0 : 1;
  Text1->setText(fromAnsi(QByteArray(title, kTitleBytes)));
  // Taken after the controls are set: Ok recognizes a change by the user as a difference from this
  // snapshot.
  for (const auto& [index, box] : Check1) loadedChecks_[index] = box->isChecked();
  loadedCombo_ = {Combo1[0]->currentIndex(), Combo1[1]->currentIndex()};
}

void frmControl::Command1_Click(int index) {
  if (index == 1) {
    Ok();
    return;
  }
  SetBusyCursor(11);
  SetBusyCursor(0);
  guiState().lastInputControl = nullptr;
  close();
}

void frmControl::Ok() {
  if (!loaded_) return;
  SetBusyCursor(11);
  CoordinateState& state = guiState().coordinates;
  const bool survey = Option1[1]->isChecked();
  // Asks only when the chosen system differs from both the form's own value and the shared one,
  // with 0 for survey and 1 for mathematical coordinates.
  if ((survey && coordinateSystem_ == 1 && state.CurrentCoordinateSystem == 1) ||
      (!survey && coordinateSystem_ == 0 && state.CurrentCoordinateSystem == 0)) {
    const MsgAnswer answer = ShowMessage(
        QStringLiteral("座標系の変更"),
        QStringLiteral("座標系を変更するとﾗｲﾝ情報ﾃﾞｰﾀも初期化されます。\r\n本当によろしいですか。"),
        MsgIcon::Exclamation, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Yes) {
      coordinateSystem_ = survey ? 0 : 1;
      state.CurrentCoordinateSystem = coordinateSystem_;
      state.CoordinateChangePending = -1;
    } else if (answer == MsgAnswer::No) {
      // No rejects only the change of system: the options and the title are still stored below.
      // The third answer stores nothing and leaves the form open.
      state.CurrentCoordinateSystem = coordinateSystem_;
      state.CoordinateChangePending = 0;
    } else {
      state.CoordinateChangePending = 0;
      SetBusyCursor(0);
      return;
    }
  }
  // A control left as loaded writes back the value read, which its entries
  // may not show (an element-table option 5, decimals 1 or 4, the thousands
  // digit of option 11).
  std::array<int32_t, 14> options = options_;
  for (int index : kPlainChecks)
    if (Check1[index]->isChecked() != loadedChecks_[index]) options[index] = Check1[index]->isChecked() ? 1 : 0;
  if (Combo1[1]->currentIndex() != loadedCombo_[1]) options[2] = kElementTableValues[Combo1[1]->currentIndex()];
  if (Combo1[0]->currentIndex() != loadedCombo_[0]) options[10] = kDecimalsValues[Combo1[0]->currentIndex()];
  const int32_t packed = options_[11];
  // Returns the digit already multiplied by its place. With packed 20 an untouched box 112 gives 2
  // x 10 = 20, while a box newly ticked gives 10 and one cleared gives 0.
  auto digit = [this, packed](int index, int32_t unit) {
    if (Check1[index]->isChecked() == loadedChecks_[index]) return packed / unit % 10 * unit;
    return Check1[index]->isChecked() ? unit : 0;
  };
  // The thousands digit survives only while box 113 is untouched. If it stayed after the box was
  // cleared, Load would tick the box again.
  const bool railKept = Check1[113]->isChecked() == loadedChecks_[113];
  // Digits above the fifth belong to no box and pass through. Clearing box 113 with packed 11101
  // gives 1 + 10000 = 10001.
  options[11] = packed / 100000 * 100000 + digit(111, 1) + digit(112, 10) + digit(113, 100) +
                (railKept ? packed / 1000 % 10 * 1000 : 0) + digit(115, 10000);
  // The title as read shows without the blanks around it once its box had
  // the focus: shown so, it is the stored title, blanks in front and all.
  const QString shownTitle = FitTitle(Text1->text());
  // A new title is filled with blanks to exactly 55 bytes, the same form as readTitle_, so the two
  // can be compared byte by byte.
  QByteArray title = shownTitle.trimmed() == fromAnsi(readTitle_).trimmed()
                         ? readTitle_
                         : toAnsi(shownTitle).leftJustified(kTitleBytes, ' ', true);
  title.append('\0');
  QByteArray word = controlWord_;
  word.append('\0');
  // PUTCONT takes a pointer to this value; the copy keeps the call from writing into the member.
  int32_t system = coordinateSystem_;
  // Everything as read: the store would change nothing but the cards the
  // control item is written as (a title card added, an END card dropped).
  const bool unchanged = options == options_ && system == readSystem_ && title.left(kTitleBytes) == readTitle_;
  // The call is skipped when nothing differs, and the steps below still run. After a failure the
  // form stays open with the entries as typed.
  if (!unchanged && qx().PUTCONT(&options[1], &system, title.constData(), word.constData()) != 0) {
    SetBusyCursor(0);
    CannotFixMsg();
    Check1[1]->setFocus();
    return;
  }
  // The new values become the form's own only once they are stored or found equal.
  options_ = options;
  MDIForm1* window = MDIForm1::instance();
  // Redraws only when automatic redraw is on, a drawing exists and a change of system is pending;
  // otherwise the undo step is recorded if its flag is set. Without the redraw a pending change
  // stays marked in the shared state.
  if (window && window->AutoRedrawFlag() == -1 && state.ImageViewHasDrawing != 0 &&
      state.CoordinateChangePending == -1) {
    draw_imageview(-1, 0);
    state.CoordinateChangePending = 0;
  } else if (window && window->UndoRedoFlg == -1) {
    window->Put_UndoRedo();
  }
  SetBusyCursor(0);
  guiState().lastInputControl = nullptr;
  close();
}

void frmControl::closeEvent(QCloseEvent* event) {
  // Marks the form before it is destroyed, so that showSingle builds a new one instead of raising
  // this one.
  unloading_ = true;
  guiState().lastInputControl = nullptr;
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  event->accept();
}

void RegisterControl(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnuControl"), [](QWidget* owner) { frmControl::showSingle(owner); });
}

}  // namespace qxgui
