/*
 * A keypad that types into the input control used last, which it finds in
 * guiState().lastInputControl. Each press reads the target's text and caret afresh, splits the
 * text at the caret, edits it in the pad's members and writes the whole text back. The pad and its
 * keys refuse the focus, so the target can keep it. One pad exists at a time, held in
 * viewToolsState().tenKey.
 */
#include "viewtools/frm_tenkey2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "foundation/byte_text.h"
#include "foundation/draw_style.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "mainwindow/mdi_form1.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

constexpr int kDigitKey = 41;  // pixels: 615 twips

// Cuts blanks at the end and keeps leading ones; a text of blanks alone becomes empty.
QString WithoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ') --end;
  return text.left(end);
}

// The editable text of a target: a text box, or a combo box with a text of
// its own (a drop-down list has none).
QLineEdit* EditOf(QWidget* target) {
  if (auto* box = qobject_cast<QLineEdit*>(target)) return box;
  if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->isEditable()) return combo->lineEdit();
  return nullptr;
}

}  // namespace

frmtenkey2::frmtenkey2(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                              Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmtenkey2"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("ﾃﾝｷｰﾊﾟｯﾄﾞ"));
  auto* grid = new QGridLayout(this);
  const QFont digits = mappedFont(QStringLiteral("Arial"), 13.5);
  for (int i = 0; i <= 13; ++i) {
    const QString caption = i <= 9   ? QString::number(i)
                            : i == 10 ? QStringLiteral(".")
                            : i == 11 ? QStringLiteral("-")
                            : i == 12 ? QStringLiteral("CLR")
                                      : QStringLiteral("BS");
    auto* key = new QPushButton(caption, this);
    key->setObjectName(QStringLiteral("Command1_%1").arg(i));
    // Together with the window flag this keeps a click on a key from taking the focus away from
    // the target.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    QFont font = digits;
    if (i == 10 || i == 11) {
      font = mappedFont(QStringLiteral("Arial"), 24);
      font.setBold(i == 10);
    }
    key->setFont(font);
    // The two wide keys get 41 * 555 / 615 = 37 pixels of height and leave their width to the
    // grid.
    if (i <= 11) key->setFixedSize(kDigitKey, kDigitKey);
    else key->setFixedHeight(kDigitKey * 555 / 615);
    connect(key, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    Command1[size_t(i)] = key;
  }
  // The numbers are indices into Command1, so 10 and 11 put the point and the sign beside the 0.
  const int layout[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) grid->addWidget(Command1[size_t(layout[r][c])], r, c);
  grid->addWidget(Command1[12], 0, 3);
  grid->addWidget(Command1[13], 1, 3);
  setFixedSize(sizeHint());
}

frmtenkey2* frmtenkey2::showSingle(QWidget* mainWindow) {
  // A reference, so the assignment below reaches the shared state. The QPointer turns null when a
  // closed pad is destroyed, and the next call then builds a new one.
  QPointer<QWidget>& single = viewToolsState().tenKey;
  auto* pad = qobject_cast<frmtenkey2*>(single.data());
  if (pad) {
    pad->show();
    return pad;
  }
  pad = new frmtenkey2(mainWindow);
  single = pad;
  // Centred on the screen, shown on top without taking the focus.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    // Half the free room goes on each side: a pad 200 wide in a room of 1920 starts 860 from its
    // left edge.
    pad->move(room.left() + (room.width() - pad->width()) / 2, room.top() + (room.height() - pad->height()) / 2);
  }
  pad->show();
  pad->ReadTargetText();
  return pad;
}

void frmtenkey2::ReadTargetText() {
  // Also a reference: setting it to null further down drops the target for WriteTargetText too, so
  // the refused box stays untouched.
  QPointer<QWidget>& last = guiState().lastInputControl;
  if (!last) return;
  QWidget* target = last;
  target->window()->activateWindow();
  target->setFocus();
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(target); combo && !combo->isEditable()) {
    Beep();
    return;
  }
  if (QLineEdit* edit = EditOf(target)) {
    // The caret is taken before the blanks are cut, so it may lie beyond the shortened text.
    caret_ = edit->cursorPosition();
    text = WithoutTrailingBlanks(edit->text());
  }
  if (text.isEmpty()) {
    wholeText_.clear();
    leftPart_.clear();
    rightPart_.clear();
    return;
  }
  // Never into a box that holds the name of a line or cross of the view.
  if (FindViewItem(LeftAnsi(text, kNameBytes)) != -999) {
    last = nullptr;
    wholeText_.clear();
    leftPart_.clear();
    rightPart_.clear();
    Beep();
    return;
  }
  // With "12" and two blanks and the caret at 4, the left part is "12" and the right part is
  // empty.
  leftPart_ = text.left(caret_);
  rightPart_ = text.mid(std::min<qsizetype>(caret_, text.size()));
  wholeText_ = text;
}

void frmtenkey2::WriteTargetText() {
  QWidget* target = guiState().lastInputControl;
  if (!target) return;
  target->setFocus();
  if (QLineEdit* edit = EditOf(target)) {
    // Inserting over the full selection replaces the old text, also by an empty one after "CLR".
    // The insert leaves the caret at the end, so it is set again afterwards.
    edit->selectAll();
    edit->insert(wholeText_);
    edit->setCursorPosition(caret_);
  }
}

void frmtenkey2::Command1_Click(int index) {
  ReadTargetText();
  if (index <= 9) {
    // With "123" and the caret at 1, key 5 gives "1" + "5" + "23" = "1523" and the caret moves to
    // 2.
    wholeText_ = leftPart_ + QString::number(index) + rightPart_;
    ++caret_;
  } else if (index == 10) {
    // A second decimal point is refused by returning before the write, so the target keeps its
    // text.
    if (wholeText_.contains(u'.')) return;
    wholeText_ = leftPart_ + QLatin1Char('.') + rightPart_;
    ++caret_;
  } else if (index == 11) {
    // The sign key toggles the front of the text wherever the caret is: "-12" with the caret at 3
    // becomes "12" with the caret at 2.
    if (wholeText_.startsWith(u'-')) {
      wholeText_.remove(0, 1);
      // A caret before the sign stays at the start.
      caret_ = std::max(0, caret_ - 1);
    } else {
      wholeText_.prepend(u'-');
      ++caret_;
    }
  } else if (index == 12) {
    wholeText_.clear();
    leftPart_.clear();
    rightPart_.clear();
    caret_ = 0;
  } else if (index == 13) {
    // Nothing stands before the caret, so nothing is deleted. Otherwise "1523" with the caret at 2
    // becomes "123" with the caret at 1.
    if (leftPart_.isEmpty()) {
      caret_ = 0;
    } else {
      wholeText_ = leftPart_.chopped(1) + rightPart_;
      --caret_;
    }
  }
  wholeText_ = wholeText_.trimmed();
  WriteTargetText();
}

void frmtenkey2::closeEvent(QCloseEvent* event) {
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

void RegisterTenKey(MDIForm1& window) {
  // The pad always gets the main window as its parent; the widget handed to the callback is
  // ignored.
  window.registerDialog(QStringLiteral("mnuTenkey"), [&window](QWidget*) { frmtenkey2::showSingle(&window); });
}

}  // namespace qxgui
