#pragma once
// What the text paths keep between calls so that a recalculation does not
// redo the same work for every card and listing line: the parsed formats of
// the fixed-column toolkit, the CP932 forms of the message and header texts,
// and one iconv descriptor per direction. Pure memos: dropping them changes
// no result, only the time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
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

// Listing rows worked out one after the other, each with the listing lines
// it counts.
struct KeptRows {
  std::string rows;            // the rows one after the other
  std::vector<uint32_t> ends;  // where each row ends in `rows`
  int32_t lines = 0;           // the listing lines the rows count

  void clear() {
    rows.clear();
    ends.clear();
    lines = 0;
  }
  void add(std::string_view row, int32_t rowLines) {
    rows.append(row);
    ends.push_back(uint32_t(rows.size()));
    lines += rowLines;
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

// Gives back the room of a buffer kept from pass to pass beyond a sixteenth
// of what it holds: called once a pass has filled it.
template <class Buffer>
void shrinkToSize(Buffer& buffer) {
  if (buffer.capacity() - buffer.size() > buffer.size() / 16) buffer.shrink_to_fit();
}

// Records kept by line and element (1-based), those of a line laid end to
// end in one buffer: a data set of hundreds of lines keeps thousands of
// small records, and one allocation (and one object) each would cost more
// than the records themselves. A record stands for a key (the digest of what
// it was made from); a data set uses few of the elements its limits allow,
// and a line's buffer is made as its elements are first kept.
class ElementRecords {
 public:
  using Key = std::array<uint64_t, 2>;

  // The record of element j of line i (the bytes kept after its key) when it
  // was made from `key`; empty when none is.
  std::span<char> find(int32_t i, int32_t j, const Key& key) {
    if (i < 1 || std::size_t(i) > lines_.size()) return {};
    Line& line = lines_[std::size_t(i - 1)];
    if (j < 1 || std::size_t(j) > line.ends.size()) return {};
    const uint32_t start = j > 1 ? line.ends[std::size_t(j - 2)] : 0, end = line.ends[std::size_t(j - 1)];
    if (end - start < sizeof(Key) || std::memcmp(line.bytes.data() + start, key.data(), sizeof(Key)) != 0) return {};
    return {line.bytes.data() + start + sizeof(Key), end - start - sizeof(Key)};
  }
  // Keeps `record` for element j of line i, made from `key`, in place of the
  // one kept before; nothing beyond the limits given.
  void keep(int32_t i, int32_t j, const Key& key, std::string_view record, int32_t maxln, int32_t maxen) {
    if (i < 1 || i > maxln || j < 1 || j > maxen) return;
    if (lines_.size() < std::size_t(i)) lines_.resize(std::size_t(i));
    Line& line = lines_[std::size_t(i - 1)];
    if (line.ends.size() < std::size_t(j)) line.ends.resize(std::size_t(j), line.ends.empty() ? 0 : line.ends.back());
    const uint32_t start = j > 1 ? line.ends[std::size_t(j - 2)] : 0, end = line.ends[std::size_t(j - 1)];
    const std::size_t size = sizeof(Key) + record.size();
    line.bytes.replace(start, end - start, size, '\0');
    std::memcpy(line.bytes.data() + start, key.data(), sizeof(Key));
    std::memcpy(line.bytes.data() + start + sizeof(Key), record.data(), record.size());
    const uint32_t grown = uint32_t(size) - (end - start);  // modulo 2^32 when it shrank
    for (std::size_t k = std::size_t(j - 1); k < line.ends.size(); ++k) line.ends[k] += grown;
  }
  // Gives back the room line i's buffer holds beyond its records: called
  // once a pass is through with the line.
  void trim(int32_t i) {
    if (i < 1 || std::size_t(i) > lines_.size()) return;
    Line& line = lines_[std::size_t(i - 1)];
    shrinkToSize(line.bytes);
    shrinkToSize(line.ends);
  }
  void clear() { std::vector<Line>().swap(lines_); }

 private:
  struct Line {
    std::string bytes;
    std::vector<uint32_t> ends;  // where the record of element j ends in `bytes`, at j - 1
  };
  std::vector<Line> lines_;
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

// A line that the card pass built from its element cards, kept under a key
// of everything the build reads (its cards, its start point and the run's
// switches): while the key is the same, so is the build. It holds the
// line's element columns as the build left them and its echo rows as the
// listing's file takes them. A build that queued an error, listed a message
// or showed a box is never kept, so that it is done (and shown) again.
struct KeptLineBuild {
  std::array<uint64_t, 2> key{};
  bool kept = false;
  uint64_t pass = 0;       // the card pass that used the slot last
  int32_t elementCount = 0;
  std::string columns;     // the element arrays' slots of the line, array after array,
  uint64_t changedColumns = 0;  // of those whose slots the build left other than a reset does (bit k: array k)
  std::string echo;        // the echo rows, each with its line end
  std::vector<uint32_t> echoEnds;
  std::vector<uint8_t> echoLines;  // the listing lines each row counts
};

// What the text of a card gives (a name, up to three values and the count
// of its fields that held no number) and the echo row made of it.
struct CardFields {
  std::string name;
  std::array<double, 3> values{};
  int64_t unreadable = 0;
  std::string echo;
};

struct TextCaches {
  TextMemo<fixcol::Format> formats;
  TextMemo<std::string> cp932Texts;
  // iconv descriptors (iconv_t), opened on first use; nullptr while closed.
  void* toCp932 = nullptr;
  void* toUtf8 = nullptr;

  // Record buffers of finished writers and listing rows, kept for the next
  // ones so that a line of a listing costs no allocation.
  std::vector<std::string> spareRecords;

  // The rows of the element listing by element of the line tables: a
  // recalculation lists the same elements again and again.
  ElementRecords elementRows;
  // The element cards read by the card pass, with their echo, by line and
  // element too.
  ElementRecords elementCards;
  // The plan plot file's line blocks by line name (a change of a line puts
  // it first and moves the others), with the key of what every line shares
  // (the frame, the pitch, the switches...): another key makes them all anew.
  std::array<uint64_t, 2> planPlotKey{};
  uint64_t planPlotPass = 0;
  std::unordered_map<std::string, KeptBlock> planPlotLines;
  // The card pass's line builds by line name (its two name words): a change
  // of a line puts it first and moves the others.
  uint64_t lineBuildPass = 0;
  std::unordered_map<uint64_t, KeptLineBuild> lineBuilds;
  // The line cards by their text.
  TextMemo<CardFields> lineCards;

  // Not a memo: numeric fields read so far that held no number (see
  // fixcol::Reader); the card pass compares it before and after a card.
  int64_t unreadableNumbers = 0;
  // Not a memo: those of them that were integer fields holding a real
  // number within reach (9.E14 or 1.5 where a type or a count stands): a
  // field that holds a number, but none that the field takes. The card pass
  // lists its parameter message after the card's own errors, so that such a
  // card keeps the message that says what the field must hold; a field
  // beyond reach, or one that holds no number, gives the parameter message
  // first.
  int64_t integerFieldReals = 0;
  // The magnitude from which a real that a Reader (or readRealField) reads
  // counts as such a field too, 0 for none: the card pass sets it while it
  // reads the cards, so that no numeric field of any card takes a value
  // beyond the reach of the calculation and its files.
  double numberReach = 0.0;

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
