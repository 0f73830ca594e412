#include "base/message_hook.h"

#include <cstdio>
#include <string>

#include "base/frame_state.h"

namespace qx {

void showMessage(std::string_view title, std::string_view text, MessageIcon icon) {
  const std::string t(title), m(text);
  if (MessageHandler handler = frameState().messageHandler) {
    handler(t.c_str(), m.c_str(), static_cast<int>(icon));
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
}

}  // namespace qx
