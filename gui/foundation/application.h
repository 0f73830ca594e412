#pragma once
// What every run of the GUI sets up before its first window: its working
// memory, the names under
// which the settings are kept, the Japanese font of the windows, Qt's own
// Japanese texts, so that the file, print and page dialogs and the standard
// buttons speak Japanese, and Esc on a dropped-down list closing the list
// only, in every window.
class QApplication;
class QWidget;

namespace qxgui {

// The font that stands in for the Windows fonts the forms name.
inline constexpr const char* kJapaneseFontFamily = "Noto Sans CJK JP";

void InitApplication(QApplication& app);

// Installs Qt's Japanese translation (qtbase_ja from Qt's translations
// folder, Debian's qt6-translations-l10n) once per process; false when it
// is not installed, and the dialogs then keep Qt's English texts.
bool InstallJapaneseTranslation(QApplication& app);

// Esc on a dropped-down list closes that list only. The list of a combo box
// hides itself while the key's shortcut check runs but leaves the check
// unanswered: the window under the list, active again, would then take the
// same key as its own Esc (its cancel button, its shortcut) and a dialog
// would close with everything typed into it. One filter on the application
// answers that check for whatever popup is open when the key comes, so that
// it covers every list, the ones a grid makes for a cell only when the cell
// is edited included; the key itself then goes to the list, which closes on
// it. Installed once per application; later calls do nothing. The frames of
// the dialogs and the grids call it too, for a window made without the
// program's start (a test's).
void WatchListEscape();

// A window behind an open modal box takes no press of its buttons or menu
// items. The
// window system holds a mouse click back; a screen reader presses a button
// through the accessibility interface ("Press", "Toggle"), which knows no
// modal box, and a form could so close itself, and free what the box and
// the procedure that waits for the box still use, while the box is open.
// The accessibility interface of every button (push, check, radio and tool
// buttons, the toolbar's among them) gives the press to the button, and that
// of every menu item (of the menu bar, its menus and the popups) runs its
// command or opens its menu, only while no modal box is in front of its
// window. Installed once per process; later calls do nothing.
// The main window calls it too, for a program made without the program's
// start (a test's).
void HoldBackPressesBehindModalBoxes();
// True while a modal box is open in front of the widget's window (for a
// menu, the window it pops up from): a box modal to the application is in
// front of every window but itself and the windows it owns, a box modal to
// its window in front of its owners.
bool BehindModalBox(const QWidget* widget);

}  // namespace qxgui
