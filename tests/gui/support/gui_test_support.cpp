#include "gui_test_support.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"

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

QString testData(const QString& name) { return QStringLiteral(QX_TEST_DATA "/") + name; }

LibrarySession::LibrarySession(const QString& dataFile, void (*adjust)(qxgui::LimitRecord&)) {
  QString failure;
  if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) {
    qWarning("%s", qPrintable(failure));
    return;
  }
  qxgui::LimitRecord limits;
  qxgui::SetDefault_Limit(limits);
  if (adjust) adjust(limits);
  qxgui::Public_Declare_Global(limits);
  static_assert(sizeof(qxgui::LimitRecord) == sizeof(::LimitRecord));
  if (qxgui::qx().INITDLL250(reinterpret_cast<int32_t*>(&limits)) != 0) return;
  started_ = true;
  if (!dataFile.isEmpty()) {
    const QByteArray path = QFile::encodeName(testData(dataFile));
    started_ = qxgui::qx().READFILE(path.constData()) == 0;
  }
}

LibrarySession::~LibrarySession() {
  if (qxgui::LibraryBound()) qxgui::qx().TERMDLL();
}

void UseOffscreenScreen(int width, int height) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return;
  // Kept for the whole run: the platform reads it when the application starts.
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("screen.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                            "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

bool showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

}  // namespace qxtest
