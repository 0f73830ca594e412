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
#include <cstdint>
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
std::string formatExp(double value, int width, int decimals, int exponentDigits = 0);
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
// The parsed fields of a format, each format text parsed once per process
// (the memo lives in the library's text caches). The reference stays valid
// until the library's areas are released.
const std::vector<Field>& parsedFormat(std::string_view format, std::vector<Field>& uncached);

// Reads items from a record in the order of a format: "(A4,A1,5X,2F15.0,I5)".
// A record shorter than the format reads as if padded with blanks.
class Reader {
 public:
  Reader(std::string_view record, std::string_view format);
  Reader(const Reader& other);
  Reader& operator=(const Reader&) = delete;
  Reader& operator>>(int32_t& value);
  Reader& operator>>(double& value);
  Reader& operator>>(std::string& text);  // A field: the raw bytes of the field
  Reader& skip(int items = 1);
  // False once a numeric field held something that is not a number.
  bool ok() const { return ok_; }

 private:
  const Field* nextField(std::string_view& bytes);
  std::string_view record_;
  std::vector<Field> uncached_;  // the fields of a format the memo has no room for
  const std::vector<Field>* fields_;  // the memo's, or uncached_
  std::size_t next_ = 0;
  std::size_t column_ = 0;
  bool ok_ = true;
};

// Writes items into a record in the order of a format.
class Writer {
 public:
  static constexpr std::size_t kRecordRoom = 160;
  explicit Writer(std::string_view format);
  Writer(const Writer& other);
  Writer(Writer&& other) noexcept;
  ~Writer();
  Writer& operator=(const Writer&) = delete;
  Writer& operator<<(int32_t value);
  Writer& operator<<(double value);
  Writer& operator<<(std::string_view text);
  const std::string& str();  // the record so far (positional X fields applied)

 private:
  const Field* nextField();
  void flushPositional();
  std::vector<Field> uncached_;
  const std::vector<Field>* fields_;
  std::size_t next_ = 0;
  std::string out_;
};

}  // namespace qx::fixcol
