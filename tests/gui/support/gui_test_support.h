#pragma once
// Helpers of the GUI tests: boxes recorded and answered from a script, the
// settings and the temporary folder moved into fresh temporary folders, and
// a window shown and made active so that focus moves as a person's would.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <vector>

#include "foundation/library_calls.h"
#include "foundation/message_box.h"

class QWidget;

namespace qxtest {

// Takes every message box over while it lives: records it and answers with
// the next scripted answer, or with the box's default button.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<qxgui::MessageRequest> shown;
  std::deque<qxgui::MsgAnswer> answers;

  QStringList texts() const;
  void clear() { shown.clear(); }

 private:
  qxgui::MessageHandler previous_;
};

// Points the INI settings (user and system scope) at a fresh temporary folder.
class SettingsSandbox {
 public:
  SettingsSandbox();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Points TMPDIR at a fresh temporary folder and starts the GUI's log anew.
class TempSandbox {
 public:
  TempSandbox();
  ~TempSandbox();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

// Library calls that answer from name lists given by the test; installed
// while the object lives. Stands in until the call layer binds the library.
class ListedNames : public qxgui::LibraryCalls {
 public:
  ListedNames();
  ~ListedNames() override;
  QStringList lines;
  QStringList crosses;
  int32_t result = 0;
  QByteArray version = "4.20.0002";

  int32_t GETALLLINE(QByteArray& names, int32_t& count) override;
  int32_t GETALLCROSS(QByteArray& names, int32_t& count) override;
  QByteArray GETDLLVERSION() override;
};

// Shows the window and waits until it is the active window.
bool showActive(QWidget* window);

}  // namespace qxtest
