/*
 * Passes message boxes to the GUI's handler, or to stderr when none is set, dropping repeats while
 * muting is on.
 */
#include "base/message_hook.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "base/cp932.h"
#include "base/frame_state.h"
#include "base/unit_files.h"

namespace qx {

void showMessage(std::string_view title, std::string_view text, MessageIcon icon) {
  // The views need not end in NUL, which c_str() supplies for the handler.
  const std::string t(title), m(text);
  RepeatedBoxes& repeated = frameState().repeatedBoxes;
  if (repeated.noting || repeated.muting) {
    std::string key = t;
    (key += '\0') += m;
    // Returning here leaves messagesShown unchanged, so a muted box does not count as shown.
    if (repeated.muting && std::find(repeated.noted.begin(), repeated.noted.end(), key) != repeated.noted.end()) return;
    if (repeated.noting) repeated.noted.push_back(std::move(key));
  }
  ++frameState().messagesShown;
  if (MessageHandler handler = frameState().messageHandler) {
    handler(t.c_str(), m.c_str(), static_cast<int>(icon));
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
}

void warningBox(std::string_view text) {
  // The length passed on counts converted bytes, which can differ from text.size().
  const std::string bytes = cp932(text);
  IW_MSGBOX(bytes, int32_t(bytes.size()));
}

}  // namespace qx
