#pragma once
// A record store with its work units, for the tests of the store routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/data_areas.h"
#include "store/library_frame.h"
#include "store/record_store.h"
#include "base/unit_files.h"
#include "support/limits.h"
#include "support/message_recorder.h"

namespace qxtest {

class StoreTest : public testing::Test {
 protected:
  // The store's own mechanics are tested on cards that need not calculate:
  // every recalculation succeeds. Tests of calculated data switch the engine
  // on with useEngine().
  void SetUp() override {
    qx::areas().store.calculationStandIn = [](int32_t, int32_t) { return 0; };
    ASSERT_EQ(INITDLL250(standardLimits(1).fields.data()), 0);
    GETWRITEFILELSTROWS(&rowsPerPage_);
  }
  // The page length of the listing outlasts TERMDLL and a new start, as it
  // does in a process that calls the library: a test that sets one of its
  // own puts back the one it found, so that the tests after it in the same
  // process list as a process of their own would.
  void TearDown() override {
    if (rowsPerPage_ != 0) PUTWRITEFILELSTROWS(&rowsPerPage_);
    TERMDLL();
    qx::areas().store.calculationStandIn = nullptr;
    if (programModeSet_) ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  static void useEngine() { qx::areas().store.calculationStandIn = nullptr; }

  // Ends the library and starts it afresh, calculating, as the
  // bridge-length program or as the alignment program (the test unsets
  // QUIMBLEX_PROGRAM_MODE again when it ends).
  void restartAs(bool bridgeLength) {
    TERMDLL();
    programModeSet_ = true;
    if (bridgeLength) ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    else ::unsetenv("QUIMBLEX_PROGRAM_MODE");
    ASSERT_EQ(INITDLL250(standardLimits(1).fields.data()), 0);
    useEngine();
  }

  // Makes the cards the current generation (each padded to 80 columns).
  static void loadStore(const std::vector<std::string>& cards) {
    const int32_t unit = qx::areas().store.currentUnit;
    qx::IW_REWIND(unit);
    for (const std::string& card : cards) qx::IWF_WRITE(unit, card);
    qx::IW_REWIND(unit);
    qx::drewind();
  }

  // The cards of the current generation, trailing blanks cut.
  static std::vector<std::string> storeCards() {
    const int32_t unit = qx::areas().store.currentUnit;
    qx::IW_REWIND(unit);
    std::vector<std::string> cards;
    std::string card;
    while (qx::readGenerationCard(unit, card)) cards.emplace_back(card.substr(0, card.find_last_not_of(' ') + 1));
    qx::IW_REWIND(unit);
    return cards;
  }

  MessageRecorder boxes_;

 private:
  int32_t rowsPerPage_ = 0;
  bool programModeSet_ = false;
};

}  // namespace qxtest
