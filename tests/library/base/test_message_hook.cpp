/*
 * Checks both routes of a message: to the handler set through QXSETMESSAGEHANDLER, which records
 * it in a list, or to stderr when the handler is null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx420.h"
#include "store/data_areas.h"
#include "base/message_hook.h"

namespace {

struct Shown {
  // Owned copies, so the test can compare them after the handler has returned.
  std::string title, text;
  int icon;
};
std::vector<Shown>& shown() {
  static std::vector<Shown> boxes;
  return boxes;
}
void record(const char* title, const char* text, int icon) { shown().push_back({title, text, icon}); }

TEST(MessageHook, HandlerReceivesTitleTextAndIcon) {
  QxMessageHandler handler = record;
  QXSETMESSAGEHANDLER(&handler);
  qx::showMessage(qx::kUnitFileTitle, "\x83\x86\x83\x6a\x83\x62\x83\x67", qx::MessageIcon::Exclamation);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].title, "FIO");
  // The bytes must reach the handler unconverted.
  EXPECT_EQ(shown()[0].text, "\x83\x86\x83\x6a\x83\x62\x83\x67");
  EXPECT_EQ(shown()[0].icon, int(qx::MessageIcon::Exclamation));
  QXSETMESSAGEHANDLER(nullptr);
}

TEST(MessageHook, WithoutHandlerTitleAndTextGoToStderr) {
  QXSETMESSAGEHANDLER(nullptr);
  testing::internal::CaptureStderr();
  qx::showMessage(qx::kLibraryTitle, "text", qx::MessageIcon::Warning);
  // The title stands in brackets before the text; the icon leaves no trace.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[QUIMBLEX] text\n");
}

}  // namespace
