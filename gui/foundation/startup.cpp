/*
 * Runs the program's start from the first window to the main window. Main reads the start folder
 * and command line, hands the folders to the shared GUI state, and keeps a splash up while the
 * library is bound and the checks run. A failed step closes the splash and returns 1, so the main
 * window is created only after the checks have passed. The version check splits two version texts
 * into numbers and compares those, not the strings.
 */
#include "foundation/startup.h"

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>

#include <limits>

#include "foundation/frm_about95.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"

namespace qxgui {
namespace {

// The library version this program was built for: 4.20, any build.
const QString kRequiredLibraryVersion = QStringLiteral("4.20.0000");

// The whole decimal number at the start of a part (blanks before it
// skipped); 0 without digits.
int32_t leadingNumber(QStringView part) {
  qsizetype i = 0;
  while (i < part.size() && part.at(i) == QLatin1Char(' ')) ++i;
  int64_t value = 0;
  for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i) {
    // Clamping after each digit keeps the next value * 10 + 9 well inside int64_t, however long
    // the digit run is: "4294967296" ends as 2147483647.
    value = std::min<int64_t>(value * 10 + (part.at(i).unicode() - u'0'), std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(value);
}

// Shows the splash at once: it gets no input while the start goes on.
void paintNow(QWidget* window) {
  window->show();
  window->repaint();
  // The application's event loop is not running yet, so pending window events are handled here;
  // user input stays queued for later.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void InitFolders(const QString& programFolder, const QString& startFolder) {
  const QString folder = QDir(programFolder).absolutePath();
  // From here on relative paths resolve against the program folder, so startFolder has to arrive
  // absolute, as Main passes it.
  QDir::setCurrent(folder);
  ProgramFolders& folders = guiState().folders;
  // The user's files belong where the program was started, not among its own.
  folders.DataFileFolder = QDir(startFolder).absolutePath();
  folders.ListFileFolder.clear();
  folders.HomeFolder = folder;
}

bool LoadDll(const QString& programFolder) {
  QString failure;
  if (BindLibrary(programFolder, failure)) return true;
  ShowMessage(QString(), failure, MsgIcon::Critical);
  return false;
}

int16_t CheckPrinter() {
  // The PDF printer is always there, so drawing information never lacks a printer.
  const qsizetype printers = QPrinterInfo::availablePrinterNames().size() + 1;
  if (printers > 0) return -1;
  ShowMessage(QString(), QStringLiteral("プリンタの設定を行ってください。") + ApplicationTitle() +
                             QStringLiteral("は作図のための情報の一部をプリンタの設定から取得します。"
                                            "もし、印刷の予定がなければ実際にプリンタは接続しなくても結構です。"
                                            "このときは任意のプリンタドライバのインストールのみ行ってください。"),
              MsgIcon::Critical);
  return 0;
}

int16_t CheckDllVersion() { return CheckDllVersionText(LibraryVersionText()); }

int16_t CheckDllVersionText(const QString& libraryVersion) {
  int32_t major, minor, build, wantedMajor, wantedMinor, wantedBuild;
  SplitVersion(libraryVersion, major, minor, build);
  SplitVersion(kRequiredLibraryVersion, wantedMajor, wantedMinor, wantedBuild);
  // Major and minor must match exactly, while the build is only a lower bound. Against 4, 20, 0
  // the text "4.20.15" passes and "4.21.0" fails; an empty text fails too, since its parts are all
  // -1.
  if (major == wantedMajor && minor == wantedMinor && build >= wantedBuild) return -1;
  ShowMessage(QString(), QStringLiteral("ファイルの構成が不正です。  ") + ProgramFileName().toUpper() +
                             QStringLiteral(".EXE：") + ExeVersion() + QStringLiteral("  QX420.DLL：") +
                             libraryVersion.trimmed(),
              MsgIcon::Critical);
  return 0;
}

void SplitVersion(const QString& text, int32_t& major, int32_t& minor, int32_t& build) {
  const QString version = text.trimmed();
  const qsizetype first = version.indexOf(QLatin1Char('.'));
  const qsizetype second = first < 0 ? -1 : version.indexOf(QLatin1Char('.'), first + 1);
  qsizetype third = second < 0 ? -1 : version.indexOf(QLatin1Char('.'), second + 1);
  if (third < 0) third = version.size();
  major = first <= 0 ? -1 : leadingNumber(QStringView(version).first(first));
  minor = (second < 0 || second == first + 1) ? -1 : leadingNumber(QStringView(version).sliced(first + 1, second - first - 1));
  build = (second < 0 || third == second + 1) ? -1 : leadingNumber(QStringView(version).sliced(second + 1, third - second - 1));
}

QString CommandLinePath(const QStringList& arguments, const QString& startFolder) {
  QString path = arguments.join(QLatin1Char(' '));
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
    path = path.mid(1, path.size() - 2);
  }
  // An empty path must stay empty, because Main takes that as no file given; resolving it would
  // yield the start folder itself.
  if (path.isEmpty()) return path;
  return QDir(startFolder).absoluteFilePath(path);
}

int Main(const QString& programFolder, const QStringList& arguments, const MainWindowFactory& createMainWindow,
         QPointer<QWidget>& mainWindow) {
  // The command line's relative path belongs to the folder the program was started in.
  const QString startFolder = QDir::currentPath();
  const QString commandLine = CommandLinePath(arguments, startFolder);
  // This changes the current folder, so startFolder must have been read before it.
  InitFolders(programFolder, startFolder);

  QPointer<frmabout95> splash = new frmabout95(nullptr);
  // Closing also deletes the splash, so each way out of Main closes it and none deletes it.
  splash->setAttribute(Qt::WA_DeleteOnClose);
  paintNow(splash);

  const QString folder = guiState().folders.HomeFolder;
  if (!LoadDll(folder)) {
    splash->close();
    return 1;
  }
  splash->ShowVersionInfo();
  splash->repaint();
  const bool printerFits = CheckPrinter() != 0;
  const bool libraryFits = CheckDllVersion() != 0;
  if (!printerFits || !libraryFits) {
    splash->close();
    return 1;
  }

  mainWindow = createMainWindow();
  if (!mainWindow) {
    splash->close();
    return 1;
  }
  mainWindow->show();
  splash->close();
  mainWindow->show();
  mainWindow->raise();
  mainWindow->activateWindow();

  // A file that the window's load has already opened is kept, as its caption then lacks the
  // marker. The call goes by name because only a QWidget is known here.
  if (!commandLine.isEmpty() && mainWindow->windowTitle().contains(QStringLiteral("[無題]"))) {
    QMetaObject::invokeMethod(mainWindow, "DataFileOpen", Q_ARG(QString, commandLine));
  }
  return 0;
}

}  // namespace qxgui
