// The general information entries through their exports.
#include <gtest/gtest.h>

#include <string>

#include "output/attribute_lines.h"
#include "output/general_information.h"
#include "qx420.h"
#include "store/data_areas.h"

namespace {

// Pads or cuts the text to exactly 15 characters, so "SOMEONE" goes in with eight trailing blanks.
// The key is passed on as it stands, so callers pad it to five characters themselves, as in "AUTH
// ".
int32_t put(const char* key, int32_t kind, double number, const std::string& text) {
  std::string padded = text;
  padded.resize(15, ' ');
  return PUTGENERALINFORMATION(key, &kind, &number, padded.c_str());
}

// The writers' table alone stands in for a start: the exports refuse without one.
class GeneralInformation : public testing::Test {
 protected:
  void SetUp() override { qx::areas().frame.started = true; }
  // The areas outlive the fixture, so the flag is cleared again for whatever test runs next.
  void TearDown() override { qx::areas().frame.started = false; }
};

TEST_F(GeneralInformation, NumberAndTextComeBackAsStored) {
  qx::deftblhead();
  ASSERT_EQ(put("SCALE", 1, 12.5, ""), 0);
  ASSERT_EQ(put("AUTH ", 2, 0.0, "SOMEONE"), 0);
  int32_t kind = 0;
  double number = 0.0;
  char text[16] = {};
  ASSERT_EQ(GETGENERALINFORMATION("SCALE", &kind, &number, text), 0);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(number, 12.5);
  // A number is also kept as text; SCALE, the first entry put after deftblhead, is found at index
  // 1.
  EXPECT_EQ(qx::areas().writers.generalInformation[1].value, "12.5           ");  // FORMND, width 15
  ASSERT_EQ(GETGENERALINFORMATION("AUTH ", &kind, &number, text), 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(std::string(text, 15), "SOMEONE        ");
  EXPECT_EQ(DELGENERALINFORMATION("SCALE"), 0);
  EXPECT_EQ(GETGENERALINFORMATION("SCALE", &kind, &number, text), -1);
}

TEST_F(GeneralInformation, UnknownKindAndFullTableAreRefusedButMarkTheDataChanged) {
  qx::deftblhead();
  // Cleared first, so that the 1 read below can only come from the refused put.
  qx::areas().frame.statusWord = 0;
  EXPECT_EQ(put("KEY01", 3, 0.0, "X"), -1);
  EXPECT_EQ(qx::areas().frame.statusWord, 1);
  int32_t kind = 0;
  double number = 0.0;
  char text[16] = {};
  EXPECT_EQ(GETGENERALINFORMATION("KEY01", &kind, &number, text), -1);
  for (int k = 1; k <= 50; ++k) {
    // Zero-padded to five characters: 7 gives K0007 and 12 gives K0012. All fifty fit, so the
    // refused KEY01 took up no slot.
    const std::string key = "K" + std::string(k < 10 ? "000" : "00") + std::to_string(k);
    ASSERT_EQ(put(key.c_str(), 2, 0.0, "V"), 0) << key;
  }
  EXPECT_EQ(put("K0051", 2, 0.0, "V"), -1);
  EXPECT_EQ(DELGENERALINFORMATION("NONE "), -1);  // not present and no slot free
  EXPECT_EQ(put("K0007", 2, 0.0, "NEW"), 0);      // an existing key is replaced
}

}  // namespace
