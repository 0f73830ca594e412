#pragma once
// Every message box of the GUI goes through ShowMessage: title, text, icon,
// buttons and default button in, the button pressed out. A handler can take
// the boxes over (headless tests record the text and script the answer);
// without one a modal QMessageBox is shown over the active window, within
// the screen (a text too long for it is cut, the whole in its details).
#include <QString>

#include <functional>

namespace qxgui {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// The button pressed; the values are those of the original runtime.
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  QString title;       // never empty: a box given no title carries ApplicationTitle()
  QString text;        // as passed, line breaks as CR LF
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  int defaultButton = 1;  // 1 the first button, 2 the second, 3 the third
};

using MessageHandler = std::function<MsgAnswer(const MessageRequest&)>;

// Shows a modal box and waits for it to close. An empty title stands for
// the application title.
MsgAnswer ShowMessage(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok, int defaultButton = 1);
// Installs a handler that takes every box over; an empty handler restores
// the real boxes. Returns the handler it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);
// The answer of a box that is closed without a choice, and the default of a
// scripted answer: the default button.
MsgAnswer DefaultAnswer(MsgButtons buttons, int defaultButton);
// The system's warning sound, or the installed beep handler.
void Beep();
// Installs a handler that takes the warning sound over (an empty one gives
// the sound back); returns the one it replaces.
std::function<void()> SetBeepHandler(std::function<void()> handler);

}  // namespace qxgui
