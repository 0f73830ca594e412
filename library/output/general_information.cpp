/*
 * Stores and finds keyed entries, numbers or texts, in the slots of the shared writer settings.
 * Storing and looking up both pad the key to the same width first, so they compare alike. Slots
 * count from 1, which leaves index 0 to mean none, and kind 0 marks a free slot.
 */
#include "output/general_information.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/card_numbers.h"
#include "base/frame_state.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"

namespace qx {

namespace {

constexpr int kKeyLength = 5;
constexpr int kValueLength = 15;

// The first used slot of the key; 0 when there is none.
int slotOf(std::string_view key) {
  const WriterSettings& settings = writerSettings();
  for (int k = 1; k <= WriterSettings::kGeneralInformationSlots; ++k) {
    const GeneralInformationSlot& slot = settings.generalInformation[std::size_t(k)];
    if (slot.kind != 0 && slot.key == key) return k;
  }
  return 0;
}

// The length 3 is given because the set ends in a NUL, which a plain literal would drop.
bool hasLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

int firstFreeSlot() {
  const WriterSettings& settings = writerSettings();
  for (int k = 1; k <= WriterSettings::kGeneralInformationSlots; ++k)
    if (settings.generalInformation[std::size_t(k)].kind == 0) return k;
  return 0;
}

}  // namespace

int32_t PUTGENERALINFORMATION(std::string_view key, int32_t kind, double number, std::string_view text) {
  frameState().statusWord = 1;
  if (kind < 0 || kind > 2) return -1;
  // The entry becomes one "%GIF" line: a line end inside would split it.
  if (hasLineBreak(key) || (kind == 2 && hasLineBreak(text))) return -1;
  const std::string paddedKey = fixcol::padText(key, kKeyLength);
  // A key already present keeps its slot, so storing it again makes no second entry, and a full
  // table still lets its keys be replaced or removed.
  int index = slotOf(paddedKey);
  if (index == 0) index = firstFreeSlot();
  if (index == 0) return -1;
  GeneralInformationSlot& slot = writerSettings().generalInformation[std::size_t(index)];
  if (kind == 0) {
    slot.key = std::string(kKeyLength, ' ');
    slot.kind = 0;
    return 0;
  }
  slot.key = paddedKey;
  slot.kind = kind;
  // A number is also kept as text, which GETGENERALINFORMATION turns back with readReal.
  slot.value = kind == 1 ? FORMND(number, kValueLength) : fixcol::padText(text, kValueLength);
  return 0;
}

int32_t GETGENERALINFORMATION(std::string_view key, int32_t& kind, double& number, char* text15) {
  const int index = slotOf(fixcol::padText(key, kKeyLength));
  if (index == 0) return -1;
  const GeneralInformationSlot& slot = writerSettings().generalInformation[std::size_t(index)];
  kind = slot.kind;
  if (slot.kind == 1) {
    number = fixcol::readReal(slot.value);
    return 0;
  }
  if (slot.kind == 2) {
    // Copies exactly 15 characters and adds no closing NUL: the caller's buffer needs room for 15.
    std::copy_n(slot.value.begin(), kValueLength, text15);
    return 0;
  }
  return -1;
}

}  // namespace qx
