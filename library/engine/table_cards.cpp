/*
 * Turns a run of consecutive cards with the same code into one work-stream record under that code.
 * The caller must have the run's first code in the pass state; the handler takes card texts and
 * advances that code until it changes, then writes. Layout and section-view cards overwrite the
 * values of the card before, while list cards append to one list.
 */
#include "engine/table_cards.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/card_pass.h"
#include "engine/work_stream.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kLayoutCode = 86;        // @LTB0
constexpr int32_t kSectionViewCode = 91;   // @CSV
constexpr int32_t kFirstCrossTableCode = 89;  // @CTB1, @CTB2: lists of the cross selection
constexpr int32_t kLastCrossTableCode = 90;
constexpr int kHexDigits = 10;

// The flag word of an @CSV card: up to 10 hexadecimal digits, of which the
// low 32 bits are kept; anything that is not a digit reads as 0.
int32_t flagWord(std::string_view field) {
  uint64_t value = 0;
  for (char c : field.substr(0, kHexDigits)) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c == ' ') continue;
    // One bad character discards the digits already gathered; blanks are skipped, so "1 F" reads
    // as "1F", 31.
    if (digit < 0) return 0;
    // Ten digits fill at most 40 bits, so the 64-bit sum cannot overflow before it is masked.
    value = value * 16 + uint64_t(digit);
  }
  return int32_t(uint32_t(value & 0xFFFFFFFFu));
}

void readSectionView(SectionViewValues& v, std::string_view text) {
  fixcol::Reader card(text, "(5X,2I5,F10.0,2I5,A10)");
  std::string flags;
  card >> v.value1 >> v.value2 >> v.value3 >> v.value4 >> v.value5 >> flags;
  v.flags = flagWord(flags);
}

}  // namespace

void inp86() {
  // A reference, because readNextCode changes the word and the loop compares it with the copy
  // taken here.
  int32_t& codeWord = engineTables().passState.codeWord;
  const int32_t code = codeWord;
  const bool crossList = code >= kFirstCrossTableCode && code <= kLastCrossTableCode;
  // A negative limit is raised to 0 before the cast, which would otherwise make it a huge size.
  const std::size_t size = std::size_t(std::max(crossList ? sizeLimits().maxcr : sizeLimits().maxln, 0));
  std::vector<int32_t> values;
  values.reserve(size);
  double layout[2] = {0.0, 0.0};
  // Filled in place, so the section view also stays in the engine tables after the record is
  // written.
  SectionViewValues& view = engineTables().printSelection.sectionView;
  do {
    const std::string text = readCardText();
    if (code == kLayoutCode) {
      fixcol::Reader card(text, "(5X,2F15.0)");
      card >> layout[0] >> layout[1];
    } else if (code == kSectionViewCode) {
      readSectionView(view, text);
    } else {
      fixcol::Reader card(text, "(15I5)");
      for (int k = 0; k < 15; ++k) {
        int32_t value = 0;
        card >> value;
        // Entries past the limit are dropped silently: with a limit of 20, the second card keeps 5
        // of its 15.
        if (values.size() < size) values.push_back(value);
      }
    }
    readNextCode();
  } while (codeWord == code);

  StreamWriter record(code);
  if (code == kLayoutCode) {
    record.put(layout, 2);
  } else if (code == kSectionViewCode) {
    record.put(view.value1).put(view.value2).put(view.value3).put(view.value4).put(view.value5).put(view.flags);
  } else {
    // Pads with zeros, so the record's length depends on the limit and not on the number of cards.
    values.resize(size, 0);
    record.put(values.data(), values.size());
  }
  record.write();
}

}  // namespace qx
