#pragma once
// What every run of the GUI sets up before its first window: the names under
// which the settings are kept and the Japanese font of the windows.
class QApplication;

namespace qxgui {

// The font that stands in for the Windows fonts the forms name.
inline constexpr const char* kJapaneseFontFamily = "Noto Sans CJK JP";

void InitApplication(QApplication& app);

}  // namespace qxgui
