#pragma once
// The test road MAIN (straight 100, clothoid A 150 into R 300 from 100 to
// 175, arc to 225, clothoid back to 300, straight 100) in mathematical axes
// with its station line and the normal crosses C50 ... C350 at those lengths,
// run through the exports with the engine on.
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "qx420.h"
#include "store/store_fixture.h"
#include "support/listing.h"

namespace qxtest {

// A card whose last field ends in column 50, as the GSET and CSET cards of
// this road have it.
inline std::string card50(const std::string& head, const std::string& value) {
  return head + std::string(50 - head.size() - value.size(), ' ') + value;
}

inline std::vector<std::string> testRoad() {
  std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1SKELETON"};
  for (const std::string& c : mainLineCards()) cards.push_back(c);
  cards.insert(cards.end(), {"STAL MAIN     0    0        0.  100    0", "CSET C50     21               MAIN",
                             "CSET1                 50.           -10.            50.            10."});
  return cards;
}

// A normal cross of MAIN at `at` metres past C50.
inline std::string normalCross(const std::string& name, const std::string& at) {
  return card50("CSET " + name + std::string(5 - name.size(), ' ') + "    1C50            MAIN", at);
}

// A line `offset` metres beside MAIN (positive to the left).
inline std::string besideMain(const std::string& name, const std::string& offset) {
  return card50("GSET " + name + std::string(5 - name.size(), ' ') + "    3MAIN", offset);
}

inline SkeletonEntry skeletonEntry(const char* name, int32_t kind) {
  SkeletonEntry e;
  std::memset(&e, ' ', sizeof e);
  std::memcpy(e.name, name, std::strlen(name));
  e.kind = kind;
  return e;
}

// Names as 5-byte slots.
inline std::string nameSlots(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& n : names) bytes += (n + "     ").substr(0, 5);
  return bytes;
}

class SkeletonRoad : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
  }
  // The road with `cards` after its crosses, then END.
  static void loadRoad(const std::vector<std::string>& cards) {
    std::vector<std::string> deck = testRoad();
    deck.insert(deck.end(), cards.begin(), cards.end());
    deck.push_back("END");
    loadStore(deck);
  }
};

}  // namespace qxtest
