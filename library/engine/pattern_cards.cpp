#include "engine/pattern_cards.h"

#include "engine/card_pass.h"
#include "engine/engine_tables.h"

namespace qx {
namespace {

constexpr int32_t kPatternEntryCode = 77;  // PATN1

}  // namespace

void inp76() {
  const int32_t& codeWord = engineTables().passState.codeWord;
  // A PATN card opens its own run: only PATN1 cards continue one.
  do {
    readCardText();
    readNextCode();
  } while (codeWord == kPatternEntryCode);
}

}  // namespace qx
