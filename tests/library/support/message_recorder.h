#pragma once
// Records the library's message boxes for the duration of a test.
#include <string>
#include <vector>

#include "qx420.h"
#include "base/cp932.h"
#include "base/message_hook.h"

namespace qxtest {

struct ShownBox {
  std::string title;
  std::string text;  // CP932 bytes as the library passed them
  int icon;
  std::string utf8() const { return qx::utf8FromCp932(text); }
};

class MessageRecorder {
 public:
  MessageRecorder() {
    boxes().clear();
    QxMessageHandler handler = &record;
    QXSETMESSAGEHANDLER(&handler);
  }
  ~MessageRecorder() { QXSETMESSAGEHANDLER(nullptr); }
  const std::vector<ShownBox>& shown() const { return boxes(); }
  void clear() { boxes().clear(); }

 private:
  static std::vector<ShownBox>& boxes() {
    static std::vector<ShownBox> recorded;
    return recorded;
  }
  static void record(const char* title, const char* text, int icon) { boxes().push_back({title, text, icon}); }
};

}  // namespace qxtest
