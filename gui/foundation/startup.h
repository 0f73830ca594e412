#pragma once
// The start of the GUI program (module GLOBAL): the program folder becomes
// the current folder, the about box shows as a splash, the library beside
// the program is bound and checked, then the main window takes over and gets
// the data file named on the command line.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace qxgui {

// Creates and loads the main window (not yet shown); nullptr when its load
// has ended the program. Its caption contains "[無題]" while no data file is
// open; an invokable DataFileOpen(QString) opens one.
using MainWindowFactory = std::function<QWidget*()>;

// The start in its order. programFolder: the folder of the program file;
// arguments: the command line after the program name. Returns 0 with
// mainWindow shown (the caller runs the event loop), or 1 when the start
// ended after its message (no library, wrong library, no printer: then no
// main window was created) or the main window's load ended the program.
int Main(const QString& programFolder, const QStringList& arguments, const MainWindowFactory& createMainWindow,
         QPointer<QWidget>& mainWindow);

// The current folder becomes the program folder; the data-file dialogs start
// in startFolder, the folder the program was started in, and the list
// dialogs in the data file's folder or there (ListStartFolder).
void InitFolders(const QString& programFolder, const QString& startFolder);
// Binds the library of the program folder: true, or false after one
// critical box naming the path, the export and the loader's text.
bool LoadDll(const QString& programFolder);
// -1 when a printer counts as installed (the PDF printer always does), else
// 0 after its message.
int16_t CheckPrinter();
// -1 when the bound library's version fits this program (4.20, any build),
// else 0 after its message.
int16_t CheckDllVersion();
// The same for a given version text of the library.
int16_t CheckDllVersionText(const QString& libraryVersion);
// Major, minor and build of a version text; -1 for a part that is missing.
void SplitVersion(const QString& text, int32_t& major, int32_t& minor, int32_t& build);
// The data-file path of the command line: the arguments joined with blanks,
// one pair of surrounding double quotes removed, a relative path taken from
// the start folder; empty when there is none.
QString CommandLinePath(const QStringList& arguments, const QString& startFolder);

}  // namespace qxgui
