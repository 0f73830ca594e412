// Control data through GETCONT and PUTCONT.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/control_data.h"
#include "base/cp932.h"
#include "base/unit_files.h"
#include "store_fixture.h"

namespace {

using qxtest::StoreTest;

// Both buffers start full of '#', so a test can tell the bytes GETCONT wrote from those it left
// alone. The title holds one byte more than the 55 that are exchanged, which makes a write past
// the text visible.
struct ControlArguments {
  std::array<int32_t, 13> options{};
  int32_t coordinateSystem = 0;
  char title[56];
  char program[64];
  ControlArguments() {
    std::memset(title, '#', sizeof title);
    std::memset(program, '#', sizeof program);
  }
  int32_t get() { return GETCONT(options.data(), &coordinateSystem, title, program); }
  int32_t put() { return PUTCONT(options.data(), &coordinateSystem, title, program); }
};

// 13 option words of I5 from column 16, a zero word blank.
const char* const kControlCard =
    "CONT QUIMBLEX      1         1              1         1         4  110         2";

TEST_F(StoreTest, PutcontReplacesTheControlItemAndGetcontReadsItBack) {
  loadStore({"LPRT", "CONT OLD", "TITL     1OLD", "CPRT", "CONT OLDER", "END"});
  ControlArguments in;
  // Thirteen fields of five columns from column 16 end exactly at column 80, so the card has no
  // room for a fourteenth word.
  in.options = {1, 0, 1, 0, 0, 1, 0, 1, 0, 4, 110, 0, 2};
  in.coordinateSystem = 0;
  std::memset(in.title, ' ', 55);
  std::memcpy(in.title, "NEW TITLE", 9);
  std::memset(in.program, ' ', 64);
  // Only the first 8 of these 64 bytes reach the card, in columns 6 to 13; reading back fills the
  // rest with blanks.
  std::memcpy(in.program, "QUIMBLEX", 8);
  ASSERT_EQ(in.put(), 0);
  EXPECT_EQ(GETSTATUS(), 1);
  // The new control item stands first; every older one is gone.
  EXPECT_EQ(storeCards(), (std::vector<std::string>{kControlCard, "TITL     0NEW TITLE", "LPRT", "CPRT"}));

  ControlArguments out;
  ASSERT_EQ(out.get(), 0);
  EXPECT_EQ(out.options, in.options);
  EXPECT_EQ(out.coordinateSystem, 0);
  EXPECT_EQ(std::string(out.title, 55), std::string(in.title, 55));
  EXPECT_EQ(out.title[55], '#');  // the 56th byte of the buffer is not written
  EXPECT_EQ(std::string(out.program, 64), "QUIMBLEX" + std::string(56, ' '));
}

TEST_F(StoreTest, OlderCallersReadAndWriteTenOptionWords) {
  // Must be set before both calls: it limits the put as well as the get to the first ten words.
  qx::areas().frame.callerVersion = 2500000;
  ControlArguments in;
  in.options = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  ASSERT_EQ(in.put(), 0);
  EXPECT_EQ(storeCards()[0], "CONT ########      1    2    3    4    5    6    7    8    9   10");
  ControlArguments out;
  // The marker is -1 because a word read from a blank field would be 0 and look the same as an
  // untouched one.
  out.options.fill(-1);
  ASSERT_EQ(out.get(), 0);
  EXPECT_EQ(out.options, (std::array<int32_t, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -1, -1}));
}

TEST_F(StoreTest, GetcontWithoutControlItemLeavesTheArguments) {
  loadStore({"LPRT", "CPRT", "END"});
  ControlArguments out;
  out.options.fill(7);
  // A missing control item still returns 0, so only the untouched markers show that nothing was
  // read.
  ASSERT_EQ(out.get(), 0);
  EXPECT_EQ(out.options[0], 7);
  EXPECT_EQ(out.title[0], '#');
  EXPECT_EQ(out.program[0], '#');
}

// A CONT card whose option fields are no numbers is reported, logged and
// passed over; the title is still read.
TEST_F(StoreTest, UnreadableOptionFieldsAreReportedAndLogged) {
  const std::string log = qx::temporaryFolder() + "qxLog.TMP";
  // The log is counted line by line below, so entries from earlier runs must not be in it.
  std::remove(log.c_str());
  // Columns 16 to 20 hold a readable 1, columns 21 to 25 the faulty "  ABC".
  loadStore({"CONT QUIMBLEX      1  ABC", "TITL     1KEPT", "END"});
  ControlArguments out;
  ASSERT_EQ(out.get(), 0);
  // The readable 1 is not handed over either: one bad field drops the whole card, program name
  // included.
  EXPECT_EQ(out.options[0], 0);
  EXPECT_EQ(out.program[0], '#');
  EXPECT_EQ(std::string(out.title, 4), "KEPT");
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(),
            "QUIMBLEXが不安定になっています。直ちに編集中のデータを別名で保存し、QUIMBLEXを終了させてください。");
  std::ifstream in(log, std::ios::binary);
  std::vector<std::string> lines;
  // The stamp is 23 characters and a '*'. A shorter line would make substr throw.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(24));  // after the time stamp
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(qx::utf8FromCp932(lines[0]), "プログラムエラー GETCONT( )で読込エラー iostat=    64\r");
  EXPECT_EQ(lines[1], "i1=     1   ir(i1)=     0\r");  // card k lies in window slot (k - 1) mod 1000
  EXPECT_EQ(lines[2].substr(0, 20), "DATA= 43 4F 4E 54 20");
  // The card is dumped 40 bytes to a line; its text ends at column 25, so columns 41 to 80 are all
  // blanks.
  EXPECT_EQ(lines[3], "      20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
                      "20 20 20 20 20 20 20 20 20 20 20 20\r");
  EXPECT_EQ(lines[4], "ICONT= 00000 00000 00000 00000 00000 00000 00000 00000 00000 00000 00000 0x00000 0x00000\r");
}

}  // namespace
