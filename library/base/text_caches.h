#pragma once
// What the text paths keep between calls so that a recalculation does not
// redo the same work for every card and listing line: the parsed formats of
// the fixed-column toolkit, the CP932 forms of the message and header texts,
// and one iconv descriptor per direction. Pure memos: dropping them changes
// no result, only the time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/fixcol.h"

namespace qx {

// Hash of a byte text that also takes a string_view, so that a lookup needs
// no std::string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Values worked out from texts, each text once. The texts met last are found
// first by where they lie (most are literals of the program) and checked
// byte for byte before use.
template <class Value>
struct TextMemo {
  // At most this many texts; beyond it texts are worked out on every call
  // (the texts of the program are far fewer).
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::size_t kRecent = 256;
  struct Recent {
    const char* data = nullptr;
    const std::string* text = nullptr;
    const Value* value = nullptr;
  };
  std::unordered_map<std::string, Value, TextHash, std::equal_to<>> values;
  std::array<Recent, kRecent> recent{};

  // The value of the text; `make` works it out. A value the memo has no room
  // for is made into `uncached`.
  template <class Make>
  const Value& of(std::string_view text, Value& uncached, Make make) {
    Recent& last = recent[(reinterpret_cast<std::uintptr_t>(text.data()) / 8 ^ text.size()) % kRecent];
    if (last.data == text.data() && last.text != nullptr && *last.text == text) return *last.value;
    auto known = values.find(text);
    if (known == values.end()) {
      if (values.size() >= kMaxEntries) {
        uncached = make(text);
        return uncached;
      }
      known = values.emplace(std::string(text), make(text)).first;
    }
    last = {text.data(), &known->first, &known->second};
    return known->second;
  }
  void clear() {
    recent.fill(Recent{});
    values.clear();
  }
};

// Listing rows worked out from a key (the bytes of the values they show),
// kept in a slot of their writer's own: while the key is the same, so are
// the rows.
struct KeptRows {
  std::string key;
  std::string rows;            // the rows one after the other
  std::vector<uint32_t> ends;  // where each row ends in `rows`
  int32_t lines = 0;           // the listing lines the rows count

  void clear() {
    key.clear();
    rows.clear();
    ends.clear();
    lines = 0;
  }
  void add(std::string_view row, int32_t rowLines) {
    rows.append(row);
    ends.push_back(uint32_t(rows.size()));
    lines += rowLines;
  }
  // The rows made in `made` stand for `keyBytes` from now on (each part
  // copied at its size: a slot is made once and kept).
  void keep(std::string_view keyBytes, const KeptRows& made) {
    key.assign(keyBytes);
    rows.assign(made.rows);
    ends.assign(made.ends.begin(), made.ends.end());
    lines = made.lines;
  }
  bool holds(std::string_view keyBytes) const { return !ends.empty() && key == keyBytes; }
  std::string_view firstRow() const {
    return ends.empty() ? std::string_view() : std::string_view(rows).substr(0, ends.front());
  }
  // Bytes of the first row from `at` on written over with `bytes`.
  void replaceInFirstRow(std::size_t at, std::string_view bytes) {
    if (!ends.empty() && at + bytes.size() <= ends.front()) rows.replace(at, bytes.size(), bytes);
  }
  template <class Visit>
  void forEachRow(Visit visit) const {
    uint32_t start = 0;
    for (const uint32_t end : ends) {
      visit(std::string_view(rows).substr(start, end - start));
      start = end;
    }
  }
};

// Listing rows kept as a text unit of a record length writes them (each
// cut to the record length without its trailing blanks, ended by CR LF),
// for a key: while the key and the record length are the same, so are the
// bytes written.
struct KeptLines {
  std::string key;
  std::string bytes;
  int32_t recordLength = -1;
  int32_t lines = 0;  // the listing lines the rows count

  bool holds(std::string_view keyBytes, int32_t length) const {
    return recordLength >= 0 && recordLength == length && key == keyBytes;
  }
};

// Rows and the numbers read with them from one text (the key).
struct KeptReading {
  KeptRows rows;
  std::array<double, 6> values{};
  int64_t number = 0;
};

// Slots by line and element, 1-based, made as they are first asked for: a
// data set uses few of the elements its limits allow.
template <class Slot>
struct ElementSlots {
  std::vector<std::vector<Slot>> lines;

  // The slot of element j of line i; nullptr beyond the limits given.
  Slot* at(int32_t i, int32_t j, int32_t maxln, int32_t maxen) {
    if (i < 1 || i > maxln || j < 1 || j > maxen) return nullptr;
    if (lines.size() < std::size_t(maxln)) lines.resize(std::size_t(maxln));
    std::vector<Slot>& line = lines[std::size_t(i - 1)];
    if (line.size() < std::size_t(j)) line.resize(std::size_t(j));
    return &line[std::size_t(j - 1)];
  }
  void clear() {
    lines.clear();
    lines.shrink_to_fit();
  }
};

// A block of records kept in a slot with a key of everything it was made
// from: while the key is the same, so are the records (the plan plot file's
// block of each line). The key is a 128-bit digest of those inputs; `extent`
// is what the writer keeps beside the records; `pass` the writer's pass that
// used the slot last.
struct KeptBlock {
  std::array<uint64_t, 2> key{};
  std::string records;
  std::array<double, 4> extent{};
  bool kept = false;
  uint64_t pass = 0;
};

struct TextCaches {
  TextMemo<std::vector<fixcol::Field>> formats;
  TextMemo<std::string> cp932Texts;
  // iconv descriptors (iconv_t), opened on first use; nullptr while closed.
  void* toCp932 = nullptr;
  void* toUtf8 = nullptr;

  // Record buffers of finished writers and listing rows, kept for the next
  // ones so that a line of a listing costs no allocation.
  std::vector<std::string> spareRecords;

  // The rows of the element listing by element slot of the line tables: a
  // recalculation lists the same elements again and again.
  ElementSlots<KeptLines> elementRows;
  // The element cards read by the card pass, with their echo, by line and
  // element too.
  ElementSlots<KeptReading> elementCards;
  // The plan plot file's line blocks by line name (a change of a line puts
  // it first and moves the others), with the key of what every line shares
  // (the frame, the pitch, the switches...): another key makes them all anew.
  std::array<uint64_t, 2> planPlotKey{};
  uint64_t planPlotPass = 0;
  std::unordered_map<std::string, KeptBlock> planPlotLines;

  // Not a memo: numeric fields read so far that held no number (see
  // fixcol::Reader); the card pass compares it before and after a card.
  int64_t unreadableNumbers = 0;

  // Closes the descriptors and forgets every memo.
  void release();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern TextCaches textArea;
}  // namespace detail

// The text paths' memos: a reference to the instance, with neither a call nor an
// initialisation guard.
inline TextCaches& textCaches() { return detail::textArea; }

}  // namespace qx
