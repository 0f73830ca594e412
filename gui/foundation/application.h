#pragma once
// What every run of the GUI sets up before its first window: the names under
// which the settings are kept, the Japanese font of the windows and Qt's own
// Japanese texts, so that the file, print and page dialogs and the standard
// buttons speak Japanese.
class QApplication;

namespace qxgui {

// The font that stands in for the Windows fonts the forms name.
inline constexpr const char* kJapaneseFontFamily = "Noto Sans CJK JP";

void InitApplication(QApplication& app);

// Installs Qt's Japanese translation (qtbase_ja from Qt's translations
// folder, Debian's qt6-translations-l10n) once per process; false when it
// is not installed, and the dialogs then keep Qt's English texts.
bool InstallJapaneseTranslation(QApplication& app);

}  // namespace qxgui
