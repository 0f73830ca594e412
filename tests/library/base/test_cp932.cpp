/*
 * Converts sample texts from UTF-8 to CP932 and back, comparing exact bytes both ways.
 */
#include <gtest/gtest.h>

#include "base/cp932.h"

TEST(Cp932, ConvertsFullWidthHalfWidthKanaAndWaveDash) {
  struct Case {
    const char* utf8;
    // Written as hex escapes, so the expected bytes don't depend on the source file's encoding.
    const char* bytes;
  } cases[] = {
      {"ABC", "ABC"},
      {"線形", "\x90\xfc\x8c\x60"},
      {"ﾌﾟﾛｸﾞﾗﾑ", "\xcc\xdf\xdb\xb8\xde\xd7\xd1"},  // half-width kana: one byte each
      {"～", "\x81\x60"},                           // CP932, not strict Shift_JIS
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qx::cp932(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(qx::utf8FromCp932(c.bytes), c.utf8) << c.utf8;
  }
}
