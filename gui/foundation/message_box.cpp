#include "foundation/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include <vector>

#include "foundation/gui_state.h"
#include "foundation/product.h"

namespace qxgui {
namespace {

std::vector<MsgAnswer> buttonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
  }
  return {MsgAnswer::Ok};
}

QString captionOf(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("キャンセル");
    case MsgAnswer::Abort: return QStringLiteral("中止(&A)");
    case MsgAnswer::Retry: return QStringLiteral("再試行(&R)");
    case MsgAnswer::Ignore: return QStringLiteral("無視(&I)");
    case MsgAnswer::Yes: return QStringLiteral("はい(&Y)");
    case MsgAnswer::No: return QStringLiteral("いいえ(&N)");
  }
  return {};
}

QMessageBox::ButtonRole roleOf(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::AcceptRole;
    case MsgAnswer::Yes: return QMessageBox::YesRole;
    case MsgAnswer::No: return QMessageBox::NoRole;
    case MsgAnswer::Cancel:
    case MsgAnswer::Abort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Room that a box needs besides its text: title bar, margins, the row of
// buttons with "詳細" and the details area that it opens.
constexpr int kBoxRoomBesidesText = 320;
// A box's text is wrapped at about this width (QMessageBox's own soft limit).
constexpr int kBoxTextWidth = 500;

// The part of a text that a box can show on the screen: the lines that fit
// (a long line counted as the lines it wraps to), then "…" in place of the
// rest. The whole text when it fits.
QString TextThatFits(const QString& text, const QFont& font, const QRect& screenArea) {
  const QFontMetrics metrics(font);
  const int width = std::max(100, std::min(screenArea.width() / 2, kBoxTextWidth));
  const int room = std::max(5 * metrics.lineSpacing(), screenArea.height() - kBoxRoomBesidesText);
  const QStringList lines = text.split(QLatin1Char('\n'));
  int height = 0;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const int wrapped = std::max(1, (metrics.horizontalAdvance(lines.at(n)) + width - 1) / width);
    height += wrapped * metrics.lineSpacing();
    // The last line that fits gives way to "…" when more follow.
    if (height > room - metrics.lineSpacing() && n + 1 < lines.size())
      return QStringList(lines.mid(0, std::max<qsizetype>(n, 1))).join(QLatin1Char('\n')) + QStringLiteral("\n…");
  }
  return text;
}

MsgAnswer showQtBox(const MessageRequest& request) {
  const QString text = QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QWidget* parent = QApplication::activeWindow();
  QMessageBox box(qtIcon(request.icon), request.title, text, QMessageBox::NoButton, parent);
  // Texts are shown as they stand: a path or a server's reply is never markup.
  box.setTextFormat(Qt::PlainText);
  // A box stays within the screen, its buttons in reach: a text too long
  // for it is cut, and the whole text can be read in its scrolling details.
  if (const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QString fitting = TextThatFits(text, box.font(), screen->availableGeometry());
    if (fitting != text) {
      box.setText(fitting);
      box.setDetailedText(text);
    }
  }
  const std::vector<MsgAnswer> answers = buttonsOf(request.buttons);
  std::vector<QPushButton*> pushButtons;
  for (MsgAnswer answer : answers) pushButtons.push_back(box.addButton(captionOf(answer), roleOf(answer)));
  const size_t defaultIndex = std::clamp<size_t>(request.defaultButton, 1, answers.size()) - 1;
  box.setDefaultButton(pushButtons[defaultIndex]);
  // Escape closes the box as Cancel where there is one, as OK for a lone OK.
  for (size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] == MsgAnswer::Cancel || answers.size() == 1) box.setEscapeButton(pushButtons[i]);
  }
  box.exec();
  for (size_t i = 0; i < answers.size(); ++i) {
    if (box.clickedButton() == pushButtons[i]) return answers[i];
  }
  return DefaultAnswer(request.buttons, request.defaultButton);
}

}  // namespace

MsgAnswer DefaultAnswer(MsgButtons buttons, int defaultButton) {
  const std::vector<MsgAnswer> answers = buttonsOf(buttons);
  return answers[std::clamp<size_t>(defaultButton, 1, answers.size()) - 1];
}

MsgAnswer ShowMessage(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons, int defaultButton) {
  MessageRequest request{title.isEmpty() ? ApplicationTitle() : title, text, icon, buttons, defaultButton};
  const MessageHandler handler = guiState().messageHandler;  // a copy: the handler may replace itself
  if (handler) return handler(request);
  return showQtBox(request);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler previous = std::move(guiState().messageHandler);
  guiState().messageHandler = std::move(handler);
  return previous;
}

void Beep() {
  if (const std::function<void()> handler = guiState().beepHandler) {
    handler();
    return;
  }
  QApplication::beep();
}

std::function<void()> SetBeepHandler(std::function<void()> handler) {
  std::function<void()> previous = std::move(guiState().beepHandler);
  guiState().beepHandler = std::move(handler);
  return previous;
}

}  // namespace qxgui
