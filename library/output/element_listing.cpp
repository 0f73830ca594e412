// The element listing: every element of every base line as the calculation
// left it, in one of four forms (straight, circular arc, transition,
// dependent element), under its own page header.
#include "output/element_listing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/element_loader.h"
#include "geometry/table_names.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "output/field_memo.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "base/text_caches.h"
#include "base/digest.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kHeaderLines = 5;
constexpr int32_t kNewPage = 10000;

// A value for F12.4 that fills the field with asterisks.
constexpr double kNoListedValue = 1e30;

// The columns of the element table that the rows of a line's elements
// show, each from the line's first element on (element j at j - 1): the
// columns all have the table's shape, a line's slots one after the other.
struct LineColumns {
  LineColumns(const ElementTable& t, int32_t line)
      : code(&t.code(1, line)),
        reals{&t.startX(1, line),     &t.startY(1, line),   &t.endX(1, line),     &t.endY(1, line),
              &t.radiusStart(1, line), &t.radiusEnd(1, line), &t.startAngle(1, line), &t.endAngle(1, line),
              &t.length(1, line),     &t.frameX(1, line),   &t.frameY(1, line),   &t.frameAngle(1, line),
              &t.parameter(1, line)} {}
  enum Real { kStartX, kStartY, kEndX, kEndY, kRadiusStart, kRadiusEnd, kStartAngle, kEndAngle, kLength, kFrameX,
              kFrameY, kFrameAngle, kParameter, kReals };
  const int32_t* code;
  const double* reals[kReals];
};

struct Element {
  int32_t line, j;
  const ElementTable& t;
  const LineColumns& c;
  double xb() const { return real(LineColumns::kStartX); }
  double yb() const { return real(LineColumns::kStartY); }
  double xe() const { return real(LineColumns::kEndX); }
  double ye() const { return real(LineColumns::kEndY); }
  double rb() const { return real(LineColumns::kRadiusStart); }
  double re() const { return real(LineColumns::kRadiusEnd); }
  double taub() const { return real(LineColumns::kStartAngle); }
  double taue() const { return real(LineColumns::kEndAngle); }
  double length() const { return real(LineColumns::kLength); }
  double frameX() const { return real(LineColumns::kFrameX); }
  double frameY() const { return real(LineColumns::kFrameY); }
  double frameAngle() const { return real(LineColumns::kFrameAngle); }
  double parameter() const { return real(LineColumns::kParameter); }
  double real(LineColumns::Real column) const { return c.reals[column][j - 1]; }
};

int32_t& lineCount() { return engineTables().listing.lineCount; }

// The records of the listing bound for its file, as the file takes them,
// written in pieces of some size (a listing has thousands of records) and
// at the end.
class PendingRecords {
 public:
  explicit PendingRecords(int32_t recordLength) : recordLength_(recordLength) {}
  // Records already as the file takes them.
  void add(std::string_view bytes) {
    bytes_.append(bytes);
    if (bytes_.size() >= kPieceBytes) write();
  }
  // One record, or, when the file would refuse it, what was added before
  // and then the record on its own (refused as it is).
  void record(std::string_view text) {
    if (appendTextRecordBytes(recordLength_, text, bytes_)) return;
    write();
    listRecord(text, 0);
  }
  void write() {
    if (bytes_.empty()) return;
    IWF_WRITELINES(engineTables().listing.unit, bytes_);
    bytes_.clear();
  }

 private:
  static constexpr std::size_t kPieceBytes = 64 * 1024;
  int32_t recordLength_;
  std::string bytes_;
};

void put(PendingRecords& records, std::string_view record, int32_t lines) {
  records.record(record);
  lineCount() += lines;
}

// The kinds of field kept in a FieldMemo: a real (F12.4), an integer by its
// width, an angle by its degree width.
constexpr int32_t kRealField = 1, kIntegerField = 1000, kAngleField = 100;

// Room for an angle field of any degree width listedAngleField takes.
constexpr int kMaxDegreeWidth = 8;
constexpr std::size_t kAngleRoom = kMaxDegreeWidth + 8;

const char* familyText(int32_t family) {
  switch (family) {
    case 2: return "３次曲線　　　";
    case 3: return "正弦逓減曲線　";
    default: return "クロソイド曲線";
  }
}

// The texts of the forms, converted once for a listing (as the first rows
// are made).
struct FormTexts {
  std::string straight = cp932("直線"), leftTurn = cp932("左曲り"), rightTurn = cp932("右曲り"), arc = cp932("円曲線");
  std::string families[3] = {cp932(familyText(1)), cp932(familyText(2)), cp932(familyText(3))};

  const std::string& family(int32_t family) const { return families[family == 2 ? 1 : family == 3 ? 2 : 0]; }
};

// What the forms share through one listing.
struct Forms {
  FieldMemo fields;
  FormTexts texts;
};

// One line of the listing built in place: every text and field is written
// into the line itself (an element listing has thousands of lines).
class Row {
 public:
  // The first column and `count` blanks after it.
  Row(FieldMemo& fields, char control, int count) : fields_(fields) { line_.character(control).blanks(count); }
  Row& text(std::string_view text) {
    line_.text(text);
    return *this;
  }
  // F12.4
  Row& real(double value) {
    constexpr int kWidth = 12;
    // Every field kept of the kind has the width (a copy of a known length).
    if (const std::string_view kept = fields_.find(value, kRealField); !kept.empty())
      return text(std::string_view(kept.data(), kWidth));
    line_.fixed(value, kWidth, 4);
    fields_.keep(value, kRealField, line_.view().substr(line_.size() - kWidth));
    return *this;
  }
  // Iw; kept by the value as a double, which holds every integer below 2^53.
  Row& integer(int64_t value, int width) {
    constexpr int64_t kExact = int64_t(1) << 53;
    if (value <= -kExact || value >= kExact) {
      line_.integer(value, width);
      return *this;
    }
    const int32_t kind = kIntegerField + width;
    if (const std::string_view kept = fields_.find(double(value), kind); !kept.empty()) return text(kept);
    const std::size_t start = line_.size();
    line_.integer(value, width);
    fields_.keep(double(value), kind, line_.view().substr(start));
    return *this;
  }
  // Degrees, minutes and seconds as I4 (or I5) "-" I2 "-" F4.1.
  Row& angle(double angle, int degreeWidth = 4) {
    const int32_t kind = kAngleField + degreeWidth;
    if (const std::string_view kept = fields_.find(angle, kind); !kept.empty()) return text(kept);
    char field[kAngleRoom];
    const std::string_view made(field, listedAngleField(angle, degreeWidth, field));
    fields_.keep(angle, kind, made);
    return text(made);
  }
  std::string_view str() const { return line_.view(); }

 private:
  FieldMemo& fields_;
  fixcol::RecordBuilder line_;
};

// The first line of an element: its number in columns 9-10.
Row heading(Forms& forms, int32_t j) {
  Row row(forms.fields, ' ', 7);
  row.integer(j, 2).text(" ");
  return row;
}

template <class Rows>
void add(Rows& out, const Row& row, int32_t lines) {
  out.add(row.str(), lines);
}

// The rows of one element as the listing's file takes them (each cut to the
// record length, its trailing blanks dropped, ended by CR LF), after the
// bytes already in `bytes`. An own element's rows hold only the forms' texts
// and numbers, never a line end or a NUL that the file would refuse, so
// they are not looked through for one.
class FileRows {
 public:
  FileRows(std::string& bytes, int32_t recordLength)
      : bytes_(bytes), length_(std::size_t(std::max(recordLength, 0))) {}
  void add(std::string_view row, int32_t rowLines) {
    // A row ends in a field or a text, seldom in a blank.
    if (row.size() > length_ || (!row.empty() && row.back() == ' ')) row = fixcol::trimRight(row.substr(0, length_));
    bytes_.append(row);
    bytes_.append("\r\n", 2);
    lines += rowLines;
  }
  int32_t lines = 0;  // the listing lines the rows count

 private:
  std::string& bytes_;
  std::size_t length_;
};

std::string lineHeaderStart() { return "0     " + cp932("ライン "); }

// The crossing of the start tangent and the end tangent of an arc; false
// when they are parallel.
bool tangentCrossing(const Element& e, double& x, double& y) {
  const double c1 = std::cos(e.taub()), s1 = std::sin(e.taub()), c2 = std::cos(e.taue()), s2 = std::sin(e.taue());
  const double det = c1 * s2 - s1 * c2;
  if (det == 0.0) return false;
  const double t = ((e.xe() - e.xb()) * s2 - (e.ye() - e.yb()) * c2) / det;
  x = e.xb() + t * c1;
  y = e.yb() + t * s1;
  return std::isfinite(x) && std::isfinite(y);
}

template <class Rows>
void straightForm(Rows& out, Forms& forms, const Element& e) {
  FieldMemo& f = forms.fields;
  add(out, heading(forms, e.j).text(forms.texts.straight), 1);
  add(out, Row(f, ' ', 13).text("XB :").real(e.xb()).text("     YB :").real(e.yb()).text("     XE :").real(e.xe())
          .text("      YE :").real(e.ye()),
      1);
  add(out, Row(f, ' ', 12).text("S.L :").real(e.length()).text("    TAU :").angle(e.taub()), 1);
}

template <class Rows>
void arcForm(Rows& out, Forms& forms, const Element& e) {
  FieldMemo& f = forms.fields;
  const FormTexts& texts = forms.texts;
  add(out, heading(forms, e.j).text(e.rb() >= 0.0 ? texts.leftTurn : texts.rightTurn).text(texts.arc), 1);
  add(out, Row(f, ' ', 13).text("XB :").real(e.xb()).text("     YB :").real(e.yb()).text("   TAUB :").angle(e.taub()),
      1);
  add(out, Row(f, ' ', 13).text("XE :").real(e.xe()).text("     YE :").real(e.ye()).text("   TAUE :").angle(e.taue()),
      1);
  double xip = kNoListedValue, yip = kNoListedValue;
  if (!tangentCrossing(e, xip, yip)) xip = yip = kNoListedValue;
  add(out, Row(f, ' ', 12).text("XIP :").real(xip).text("    YIP :").real(yip).text("    C.L :").real(e.length())
          .text("       R :").real(e.rb()),
      1);
}

template <class Rows>
void transitionForm(Rows& out, Forms& forms, const Element& e, int32_t family) {
  FieldMemo& f = forms.fields;
  const bool right = e.rb() < 0.0 || e.re() < 0.0;
  const FormTexts& texts = forms.texts;
  add(out, heading(forms, e.j).text(right ? texts.rightTurn : texts.leftTurn).text(texts.family(family)), 1);
  add(out, Row(f, ' ', 13).text("XB :").real(e.xb()).text("     YB :").real(e.yb()).text("     RB :").real(e.rb())
          .text("    TAUB :").angle(e.taub()),
      1);
  add(out, Row(f, ' ', 13).text("XE :").real(e.xe()).text("     YE :").real(e.ye()).text("     RE :").real(e.re())
          .text("    TAUE :").angle(e.taue()),
      1);
  add(out, Row(f, ' ', 12).text("XKA :").real(e.frameX()).text("    YKA :").real(e.frameY())
          .text("   TAUK :").angle(e.frameAngle()),
      1);
  add(out, Row(f, ' ', 12).text("C.L :").real(e.length()).text(family == 1 ? "      A :" : "     TL :")
          .real(e.parameter()),
      1);
}

template <class Rows>
void dependentForm(Rows& out, Forms& forms, const Element& e, int32_t family, int32_t shape) {
  FieldMemo& f = forms.fields;
  const int32_t base = e.t.baseLine(e.j, e.line);
  const std::string baseName = base >= 1 ? blockLineNameText(base) : std::string(5, ' ');
  const int32_t baseElement = e.t.firstBaseElement(e.j, e.line, sizeLimits().maxen);
  std::string shapeText = cp932("直線          )");
  if (shape == 2) shapeText = cp932("円曲線        )");
  if (shape == 3) shapeText = forms.texts.family(family) + ")";
  add(out, heading(forms, e.j).text(cp932("従属線 ( 基準線 ")).text(baseName).text(cp932("   要素番号 ")).integer(baseElement, 2)
          .text("   ").text(shapeText),
      1);
  const int32_t kind = e.t.wideningType(e.j, e.line);
  const double db = e.t.widening1(e.j, e.line), de = e.t.widening2(e.j, e.line);
  const char* mark = nullptr;
  if (kind == 0 || kind == 1) mark = db == de ? "平行拡幅" : "１次拡幅";
  if (kind == 4) mark = "４次拡幅";
  if (kind == 7) mark = "正弦拡幅";
  if (kind > 10000) mark = "複合拡幅";
  if (mark != nullptr) add(out, Row(f, '+', 65).text(cp932(mark)), 0);
  add(out, Row(f, ' ', 13).text("XB :").real(e.xb()).text("     YB :").real(e.yb()).text("   TAUB :").angle(e.taub(), 5)
          .text("     DB :").real(db),
      1);
  add(out, Row(f, ' ', 13).text("XE :").real(e.xe()).text("     YE :").real(e.ye()).text("   TAUE :").angle(e.taue(), 5)
          .text("     DE :").real(de),
      1);
  add(out, Row(f, ' ', 12).text("C.L :").real(e.length()), 1);
}

// What the rows of an element show: while it is the same, so are the rows.
// Laid out without padding, so that two keys compare as bytes; the part of
// a dependent element is left out of the key of any other.
struct ElementKey {
  int32_t code, j, dependent, unused;
  double values[13];
  // Dependent elements only.
  char baseName[8];
  int32_t baseElement, wideningType;
  double widening1, widening2;
};
static_assert(offsetof(ElementKey, values) == 16 && offsetof(ElementKey, baseName) == 16 + 13 * 8 &&
                  sizeof(ElementKey) == 16 + 13 * 8 + 8 + 8 + 16,
              "no padding");

// The key of the element and its length in bytes.
std::size_t keyOf(const Element& e, int32_t code, bool dependent, ElementKey& key) {
  std::memset(&key, 0, sizeof key);
  key.code = code;
  key.j = e.j;
  key.dependent = dependent ? 1 : 0;
  const ElementTable& t = e.t;
  static_assert(sizeof ElementKey::values == LineColumns::kReals * sizeof(double));
  for (int k = 0; k < LineColumns::kReals; ++k) std::memcpy(&key.values[k], &e.c.reals[k][e.j - 1], sizeof(double));
  if (!dependent) return offsetof(ElementKey, baseName);
  const int32_t base = t.baseLine(e.j, e.line);
  const std::string name = base >= 1 ? blockLineNameText(base) : std::string(5, ' ');
  std::memcpy(key.baseName, name.data(), std::min(name.size(), sizeof key.baseName));
  key.baseElement = t.firstBaseElement(e.j, e.line, sizeLimits().maxen);
  key.wideningType = t.wideningType(e.j, e.line);
  key.widening1 = t.widening1(e.j, e.line);
  key.widening2 = t.widening2(e.j, e.line);
  return sizeof key;
}

// The rows of one element in the form its line and code ask for.
template <class Rows>
void elementRows(Rows& out, Forms& forms, const Element& e, int32_t code, bool dependent) {
  const int32_t family = std::max(code / 100, 1);
  const int32_t shape = std::min(code % 100 / 10, 3);
  if (dependent) {
    dependentForm(out, forms, e, family, shape);
  } else if (shape == 2) {
    arcForm(out, forms, e);
  } else if (shape == 3) {
    transitionForm(out, forms, e, family);
  } else {
    straightForm(out, forms, e);
  }
}

// What a record of the element rows holds before the bytes written.
struct KeptListing {
  int32_t recordLength;  // of the listing's file when the rows were made
  int32_t lines;         // the listing lines the rows count
};

// What the rows of every element of a line of its own elements show, with
// the listing's record length: while it is the same, so are the rows of each
// of its elements. The fields are those of ElementKey, each array's slots of
// the line read in one piece.
ElementRecords::Key ownLineKey(const LineColumns& c, int32_t n, int32_t recordLength) {
  Digest d;
  d.value(n);
  d.value(recordLength);
  d.bytes(c.code, std::size_t(n) * sizeof(int32_t));
  for (const double* column : c.reals) d.bytes(column, std::size_t(n) * sizeof(double));
  return d.key();
}

// The key of the rows of one element alone.
ElementRecords::Key elementKey(const Element& e, int32_t code, bool dependent, int32_t recordLength) {
  ElementKey key;
  Digest digest;
  digest.bytes(&key, keyOf(e, code, dependent, key));
  digest.value(recordLength);
  return digest.key();
}

// Lists the rows of element j of line i, made from what `keyDigest` stands
// for. They are kept as the listing's file takes them, and worked out again
// when the element or the listing's record length changed since: an own
// element's straight into the file's bytes, a dependent one's (which show
// a line's name) first as rows (in `made`) that are looked through for what
// the file refuses. Beyond the tables' limits, or for rows the file would
// refuse, the rows made are written one by one.
void listElementRows(const Element& e, int32_t code, bool dependent, const ElementRecords::Key& keyDigest,
                     int32_t recordLength, std::unique_ptr<Forms>& forms, KeptRows& made, std::string& bytes,
                     PendingRecords& pending) {
  ElementRecords& kept = textCaches().elementRows;
  std::span<char> record = kept.find(e.line, e.j, keyDigest);
  KeptListing head;
  if (record.size() < sizeof head) {
    if (!forms) forms = std::make_unique<Forms>();
    const bool inLimits = e.line <= sizeLimits().maxln && e.j <= sizeLimits().maxen;
    if (inLimits && !dependent) {
      bytes.assign(sizeof head, '\0');
      FileRows rows(bytes, recordLength);
      elementRows(rows, *forms, e, code, dependent);
      head = {recordLength, rows.lines};
    } else {
      made.clear();
      elementRows(made, *forms, e, code, dependent);
      if (!inLimits || !textRecordBytes(recordLength, made.rows, made.ends, bytes)) {
        pending.write();
        made.forEachRow([](std::string_view row) { listRecord(row, 0); });
        lineCount() += made.lines;
        return;
      }
      head = {recordLength, made.lines};
      bytes.insert(0, sizeof head, '\0');
    }
    std::memcpy(bytes.data(), &head, sizeof head);
    kept.keep(e.line, e.j, keyDigest, bytes, sizeLimits().maxln, sizeLimits().maxen);
    record = kept.find(e.line, e.j, keyDigest);
  }
  std::memcpy(&head, record.data(), sizeof head);
  pending.add(std::string_view(record.data() + sizeof head, record.size() - sizeof head));
  lineCount() += head.lines;
}

}  // namespace

namespace {

// The records of the page header, put together once for a listing.
// Also as the listing's file takes them, unless the file would refuse one
// (the run's title is the user's text).
struct PageHeader {
  std::string rule = "1" + std::string(18, '-');
  std::string heading = std::string(8, ' ') + cp932("要素");
  std::string underline = " " + std::string(18, '-');
  std::string title;
  std::string fileBytes;
  bool taken = true;
  explicit PageHeader(int32_t recordLength) {
    const auto& runTitle = engineTables().switches.title;
    title = std::string(35, ' ') + std::string(runTitle.data(), runTitle.size());
    for (const std::string_view record : records())
      taken = taken && appendTextRecordBytes(recordLength, record, fileBytes);
  }
  std::array<std::string_view, 5> records() const { return {rule, heading, underline, title, ""}; }
};

void pageHeader(const PageHeader& header, PendingRecords& pending) {
  if (lineCount() <= writerSettings().rowsPerPage - kHeaderLines) return;
  if (header.taken) {
    pending.add(header.fileBytes);
  } else {
    for (const std::string_view record : header.records()) pending.record(record);
  }
  lineCount() = kHeaderLines;
}

}  // namespace

std::size_t listedAngleField(double angle, int degreeWidth, char* field) {
  degreeWidth = std::clamp(degreeWidth, 1, kMaxDegreeWidth);
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(angle, degrees, minutes, seconds);
  // RADDMS counts the angle in whole tenths of a second: whole degrees
  // 0-359, minutes 0-59 and seconds of 0.0-59.9 that are a count of tenths
  // divided by 10. The fields hold those right-aligned, unsigned and with
  // nothing to round, so their digits are put in place here (a listing
  // holds thousands of angles), the bytes the toolkit's I and F fields give;
  // whatever else the split gave goes through the toolkit.
  const std::size_t size = std::size_t(degreeWidth) + 8;
  const double scaled = seconds * 10.0 + 0.5;
  const int32_t tenths = scaled >= 0.0 && scaled < 600.0 ? int32_t(scaled) : -1;
  if (degreeWidth >= 3 && degrees >= 0 && degrees < 360 && minutes >= 0 && minutes < 60 && tenths >= 0 &&
      double(tenths) / 10.0 == seconds) {
    // A digit, or a blank in place of a leading zero.
    auto digit = [](int32_t value, bool shown) { return shown ? char('0' + value % 10) : ' '; };
    const int32_t wholeSeconds = tenths / 10;
    char* at = field;
    std::memset(at, ' ', std::size_t(degreeWidth - 3));
    at += degreeWidth - 3;
    *at++ = digit(degrees / 100, degrees >= 100);
    *at++ = digit(degrees / 10, degrees >= 10);
    *at++ = digit(degrees, true);
    *at++ = '-';
    *at++ = digit(minutes / 10, minutes >= 10);
    *at++ = digit(minutes, true);
    *at++ = '-';
    *at++ = digit(wholeSeconds / 10, wholeSeconds >= 10);
    *at++ = digit(wholeSeconds, true);
    *at++ = '.';
    *at = digit(tenths, true);
    return size;
  }
  fixcol::RecordBuilder text;
  text.integer(degrees, degreeWidth).character('-').integer(minutes, 2).character('-').fixed(seconds, 4, 1);
  std::memcpy(field, text.view().data(), size);
  return size;
}

void ELMHDR() {
  if (lineCount() <= writerSettings().rowsPerPage - kHeaderLines) return;
  const int32_t recordLength = unitRecordLength(engineTables().listing.unit);
  PendingRecords records(recordLength);
  pageHeader(PageHeader(recordLength), records);
  records.write();
}

void ELMLST() {
  if (engineTables().switches.contOption(2) == 1 || writerSettings().listSwitches[2] == 1) return;
  lineCount() = kNewPage;
  AXMIRR();
  const LineTable& lines = kernelTables().lines;
  const CorrectionLines& corrections = engineTables().correctionLines;
  std::unique_ptr<Forms> forms;  // made as the first rows not kept are; its kept fields take tens of kB
  KeptRows made;               // the rows of a dependent element not kept yet, made in one buffer
  std::string bytes;           // the rows of an element as the listing's file takes them
  const std::string headerStart = lineHeaderStart();
  std::string headerText;
  const int32_t recordLength = unitRecordLength(engineTables().listing.unit);
  const PageHeader page(recordLength);
  PendingRecords pending(recordLength);
  for (int32_t i = 1; i <= std::min(lines.lineCount, sizeLimits().maxln); ++i) {
    const int32_t slot = corrections.slotOfLine(i);
    if (slot >= 1 && corrections.baseLine(slot) != i) continue;
    const int32_t n = lines.elementCount(i);
    if (n < 1) continue;
    auto header = [&] {
      headerText.assign(headerStart).append(blockLineNameText(i));
      put(pending, headerText, 2);
      put(pending, "", 1);
    };
    pageHeader(page, pending);
    header();
    // A dependent element's rows also show its base line: keyed one by one.
    const bool dependent = lines.lineKind(i) >= 2;
    const LineColumns columns(kernelTables().elements, i);
    const ElementRecords::Key lineKey = dependent ? ElementRecords::Key{} : ownLineKey(columns, n, recordLength);
    for (int32_t j = 1; j <= n; ++j) {
      pageHeader(page, pending);
      if (lineCount() == kHeaderLines) header();
      const Element e{i, j, kernelTables().elements, columns};
      const int32_t code = columns.code[j - 1];
      listElementRows(e, code, dependent, dependent ? elementKey(e, code, dependent, recordLength) : lineKey,
                      recordLength, forms, made, bytes, pending);
    }
    textCaches().elementRows.trim(i);
  }
  pending.write();
  AXMIRR();
}

}  // namespace qx
