#pragma once
// The fixed-column toolkit: Fortran-style formatted reading and writing of
// card fields and listing columns. Every card and listing of the library is
// read and written through it.
//
// Edit descriptors: Iw[.m], Fw.d, Ew.d[Ee], Aw (A alone takes the item's
// length), nX, Zw, 'literal' texts, repeat counts (2F15.0) and groups
// 3(A4,A1). Reading: a blank field reads as 0 (blanks inside a numeric field
// are ignored); a decimal point in the field wins over the implied decimals d;
// an E field accepts an exponent. Writing: numbers right-aligned; a value that
// does not fit fills the field with '*'; F drops the leading zero of |v| < 1
// when the field has no room for it; texts are blank-padded CP932 bytes; Iw.0
// leaves the field blank for 0. Rounding is half away from zero on the exact
// value of the double, as the Fortran run-time libraries do it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qx::fixcol {

// --- single fields ---------------------------------------------------------
// Reading. The parse* forms report a field that is not a number (false, value
// 0); read* give 0 for it.
bool parseInt(std::string_view field, int32_t& value);
bool parseReal(std::string_view field, int impliedDecimals, double& value);
bool parseHex(std::string_view field, int32_t& value);
int32_t readInt(std::string_view field);
double readReal(std::string_view field, int impliedDecimals = 0);
// A numeric field that a card handler took as text (for its echo), read as
// the Reader reads an F field: a field that is no number ("*****", a number
// beyond any double) is counted as the Reader counts it, so that the card
// pass makes it the card's input error, and reads 0; while a reach is set
// (TextCaches::numberReach), a number beyond it is counted too, and read as
// it stands.
double readRealField(std::string_view field, int impliedDecimals = 0);

// Writing.
std::string formatInt(int64_t value, int width, int minDigits = 0);
// formatInt appended to out.
void appendInt(std::string& out, int64_t value, int width, int minDigits = 0);
std::string formatFixed(double value, int width, int decimals, bool leadingZero = true);
// formatFixed appended to a text.
void appendFixed(std::string& out, double value, int width, int decimals, bool leadingZero = true);
// The same fields written over the `width` bytes at `out`, for records put
// together in place; they return out + width.
char* putFixed(char* out, double value, int width, int decimals);
char* putInt(char* out, int64_t value, int width);
// The narrow fields, Fw.d and Iw of at most 16 bytes with at most 8 digits
// on either side of the point, as the `width` bytes at the low end of a
// 16-byte word, its lowest byte first: the bytes that appendFixed and
// appendInt write for them. False for a field that is not narrow.
bool narrowFixedField(double value, int width, int decimals, bool leadingZero, unsigned __int128& field);
bool narrowIntField(int64_t value, int width, unsigned __int128& field);
std::string formatExp(double value, int width, int decimals, int exponentDigits = 0);
// A real turned into the integer of an I field, truncated toward zero. A
// value beyond the 64-bit range, or none, becomes the largest integer of its
// sign (none: the largest), so that the field shows it as asterisks as it
// shows any value too wide for it, and no conversion leaves the range.
int64_t truncatedInteger(double value);
std::string formatHex(uint32_t value, int width);
// Text padded with blanks (or cut) to width bytes; a cut never leaves half of
// a CP932 double-byte character (the half is replaced by a blank).
std::string padText(std::string_view text, int width);
// padText appended to a text.
void appendPadded(std::string& out, std::string_view text, int width);
// padText in place.
void fitText(std::string& text, int width);
// Trailing blanks removed.
std::string_view trimRight(std::string_view text);

// Record buffers: an empty text with room for a listing line (a spare one
// when there is one), and its return for reuse when its user is done.
std::string recordBuffer();
void returnRecordBuffer(std::string&& buffer);

// A record put together in place, field after field, with the bytes that
// appendFixed, appendInt and a text append would give: a listing of
// thousands of lines made without a format to walk or a text to grow. A
// narrow field is stored whole, as one word, into the room kept beyond the
// record's end.
class RecordBuilder {
 public:
  RecordBuilder() = default;
  RecordBuilder(const RecordBuilder& other) { append(other.view()); }
  RecordBuilder& operator=(const RecordBuilder&) = delete;

  RecordBuilder& text(std::string_view text) {
    append(text);
    return *this;
  }
  RecordBuilder& character(char c) {
    *room(1) = c;
    ++size_;
    return *this;
  }
  RecordBuilder& blanks(int count) {
    if (count <= 0) return *this;
    std::memset(room(std::size_t(count)), ' ', std::size_t(count));
    size_ += std::size_t(count);
    return *this;
  }
  // Fw.d
  RecordBuilder& fixed(double value, int width, int decimals) {
    if (width <= 0) return *this;
    unsigned __int128 field;
    char* at = room(std::size_t(width));
    if (narrowFixedField(value, width, decimals, true, field)) std::memcpy(at, &field, sizeof field);
    else putFixed(at, value, width, decimals);
    size_ += std::size_t(width);
    return *this;
  }
  // Iw (Iw.m with minDigits m)
  RecordBuilder& integer(int64_t value, int width, int minDigits = 0) {
    if (width <= 0) return *this;
    if (minDigits > 1) return text(formatInt(value, width, minDigits));
    unsigned __int128 field;
    char* at = room(std::size_t(width));
    if (narrowIntField(value, width, field)) std::memcpy(at, &field, sizeof field);
    else putInt(at, value, width);
    size_ += std::size_t(width);
    return *this;
  }
  // Aw: the text padded with blanks or cut to `width` bytes (see padText).
  RecordBuilder& padded(std::string_view text, int width) {
    if (width <= 0) return *this;
    if (text.size() <= std::size_t(width)) return this->text(text).blanks(width - int(text.size()));
    return this->text(padText(text, width));
  }
  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }

 private:
  // A narrow field is stored as a whole word: this much room beyond the end.
  static constexpr std::size_t kSpare = sizeof(unsigned __int128);
  static constexpr std::size_t kLocalRoom = 256;

  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  // Where `bytes` more bytes go, with the spare room beyond them.
  char* room(std::size_t bytes) {
    if (size_ + bytes + kSpare > capacity_) grow(size_ + bytes + kSpare);
    return data_ + size_;
  }
  void grow(std::size_t needed) {
    std::string larger(std::max(needed, 2 * capacity_), ' ');
    std::memcpy(larger.data(), data_, size_);
    heap_.swap(larger);
    data_ = heap_.data();
    capacity_ = heap_.size();
  }

  char local_[kLocalRoom];
  std::string heap_;  // the bytes once they outgrow local_
  char* data_ = local_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kLocalRoom;
};

// --- whole records by a format ---------------------------------------------
// One edit descriptor of a parsed format, repeats and groups expanded.
struct Field {
  char kind = 'X';         // 'I', 'F', 'E', 'A', 'Z', 'X' or '\'' (literal text)
  int width = 0;           // 0 for A alone
  int decimals = -1;       // d of F and E, m of I; -1 when not given
  int exponentDigits = 0;  // e of Ew.dEe, 0 when not given
  std::string literal;     // text of a literal
};

// Parses a format such as "(A4,A1,5X,2F15.0,I5)"; the outer parentheses are
// optional. A malformed format is a programming error (asserted).
std::vector<Field> parseFormat(std::string_view format);

// A format made ready for the Reader and the Writer: its items (the fields
// that take a value), each with the positional fields (nX, literals) that
// stand before it folded into one step, the columns that a Reader passes
// over and the bytes that a Writer puts. A call site that writes or reads
// many records by one format keeps it (a static const) and skips the
// look-up of the format's text as well.
class Format {
 public:
  Format() = default;  // the empty format
  explicit Format(std::string_view text);

 private:
  friend class Reader;
  friend class Writer;
  struct Item {
    char kind = '\0';        // 'I', 'F', 'E', 'A' or 'Z'; '\0' for the end of the format
    int width = 0;           // 0 for A alone
    int decimals = -1;       // d of F and E, m of I; -1 when not given
    int exponentDigits = 0;  // e of Ew.dEe, 0 when not given
    int implied = 0;         // the decimals a number read without a point takes: d of F and E
    bool afterPositional = false;  // positional fields stand right before it
    std::size_t skip = 0;          // their columns
    std::size_t leadBegin = 0, leadEnd = 0;  // their bytes in lead_
  };
  // Item k, or for k past the last item the end with the positional fields after it.
  const Item& at(std::size_t k) const { return k < items_.size() ? items_[k] : end_; }

  std::vector<Item> items_;
  Item end_;
  std::string lead_;  // the bytes of the positional fields, item after item
};

// The format of a text, each format text made ready once per process (the
// memo lives in the library's text caches). The reference stays valid
// until the library's areas are released.
const Format& parsedFormat(std::string_view format, Format& uncached);

// Reads items from a record in the order of a format: "(A4,A1,5X,2F15.0,I5)".
// A record shorter than the format reads as if padded with blanks. A
// numeric field that holds no number reads 0, is counted
// (TextCaches::unreadableNumbers) and makes ok() false; so is, while a reach
// is set (TextCaches::numberReach), a real of that magnitude or more, which
// reads as it stands.
class Reader {
 public:
  Reader(std::string_view record, std::string_view format);
  Reader(std::string_view record, const Format& format);
  Reader(const Reader& other);
  Reader& operator=(const Reader&) = delete;
  Reader& operator>>(int32_t& value);
  Reader& operator>>(double& value);
  Reader& operator>>(std::string& text);  // A field: the raw bytes of the field
  // An Aw field's bytes as the record holds them: fewer than w (none) where
  // the record ends within (before) the field, where the text form gives
  // blanks. Valid as long as the record is.
  Reader& operator>>(std::string_view& bytes);
  Reader& skip(int items = 1);
  // False once a numeric field held something that is not a number.
  bool ok() const { return ok_; }

 private:
  const Format::Item* nextField(std::string_view& bytes);
  std::string_view record_;
  Format uncached_;  // a format the memo has no room for
  const Format* format_;  // the memo's, the caller's or uncached_
  std::size_t next_ = 0;
  std::size_t column_ = 0;
  bool ok_ = true;
};

// Writes items into a record in the order of a format.
class Writer {
 public:
  static constexpr std::size_t kRecordRoom = 160;
  explicit Writer(std::string_view format);
  explicit Writer(const Format& format);
  Writer(const Writer& other);
  Writer(Writer&& other) noexcept;
  ~Writer();
  Writer& operator=(const Writer&) = delete;
  Writer& operator<<(int32_t value);
  Writer& operator<<(int64_t value);
  Writer& operator<<(double value);
  Writer& operator<<(std::string_view text);
  const std::string& str();  // the record so far (positional X fields applied)
  // The bytes of str() without making the text: valid until the next item.
  std::string_view view();

 private:
  const Format::Item* nextField();
  void flushPositional();
  Format uncached_;
  const Format* format_;
  std::size_t next_ = 0;
  bool leadWritten_ = false;  // the positional fields before item next_ are in the record
  RecordBuilder out_;  // the record, put together in place
  std::string text_;   // the record as str() gives it, in a record buffer once str() is called
};

}  // namespace qx::fixcol
