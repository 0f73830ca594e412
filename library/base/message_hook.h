#pragma once
// The library's message boxes. The library never shows a window itself: the
// GUI installs one handler that shows the box; without a handler the title
// and the text go to stderr. Texts are CP932 byte strings.
#include <string_view>

namespace qx {

enum class MessageIcon : int { Information = 1, Warning = 2, Exclamation = 3, Error = 4 };

// Title "QUIMBLEX": every library routine reports its own failures with it.
inline constexpr std::string_view kLibraryTitle = "QUIMBLEX";
// Title "FIO": messages of the unit-file layer.
inline constexpr std::string_view kUnitFileTitle = "FIO";

// Shows a box (through the installed handler) and waits for it to close.
void showMessage(std::string_view title, std::string_view text, MessageIcon icon);

// The library's warning box ("QUIMBLEX") with a text written in UTF-8.
void warningBox(std::string_view text);

}  // namespace qx
