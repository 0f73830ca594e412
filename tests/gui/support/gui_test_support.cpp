#include "gui_test_support.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"

namespace qxtest {

MessageRecorder::MessageRecorder() {
  previous_ = qxgui::SetMessageHandler([this](const qxgui::MessageRequest& request) {
    shown.push_back(request);
    if (answers.empty()) return qxgui::DefaultAnswer(request.buttons, request.defaultButton);
    const qxgui::MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  });
}

MessageRecorder::~MessageRecorder() { qxgui::SetMessageHandler(previous_); }

QStringList MessageRecorder::texts() const {
  QStringList list;
  for (const qxgui::MessageRequest& request : shown) list << request.text;
  return list;
}

SettingsSandbox::SettingsSandbox() {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir_.path() + QStringLiteral("/system"));
}

TempSandbox::TempSandbox() : previous_(qgetenv("TMPDIR")) {
  qputenv("TMPDIR", QFile::encodeName(dir_.path()));
  qxgui::guiState().log = {};
}

TempSandbox::~TempSandbox() {
  qputenv("TMPDIR", previous_);
  qxgui::guiState().log = {};
}

namespace {

int32_t listNames(const QStringList& list, QByteArray& names, int32_t& count) {
  names.fill(' ');
  count = 0;
  for (const QString& name : list) {
    const QByteArray slot = qxgui::toAnsi(qxgui::FitName5(name));
    if ((count + 1) * qxgui::kNameSlotBytes > names.size()) break;
    names.replace(count * qxgui::kNameSlotBytes, qxgui::kNameSlotBytes, slot);
    ++count;
  }
  return 0;
}

}  // namespace

ListedNames::ListedNames() { qxgui::SetLibraryCalls(this); }
ListedNames::~ListedNames() { qxgui::SetLibraryCalls(nullptr); }

int32_t ListedNames::GETALLLINE(QByteArray& names, int32_t& count) {
  listNames(lines, names, count);
  return result;
}

int32_t ListedNames::GETALLCROSS(QByteArray& names, int32_t& count) {
  listNames(crosses, names, count);
  return result;
}

QByteArray ListedNames::GETDLLVERSION() { return version + QByteArray(255 - version.size(), ' '); }

bool showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

}  // namespace qxtest
