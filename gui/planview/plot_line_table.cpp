#include "planview/plot_line_table.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/error_log.h"
#include "foundation/run_time_error.h"

namespace qxgui {

// Reads the records of one plot file into a store. Each failure names the
// record (1-based line of the file) and what was wrong with it. The file
// comes in pieces, not whole: a record's text holds only until the next
// record is taken.
class PlotFileReader {
 public:
  // `before` is the store as the last file left it: its blocks stand in for
  // blocks of the same bytes.
  PlotFileReader(QIODevice& file, PlotLineTable& into, const PlotLineTable& before)
      : file_(file), t_(into), before_(before) {}

  QString Read();
  // The file could not be read to its end.
  bool ReadFailed() const { return readFailed_; }

 private:
  struct Failure {
    QString why;
  };

  bool atEnd() { return pos_ >= filled_ && !more(); }
  // The rest of the buffer moved to its front and the next piece of the file
  // read after it; false when nothing more came.
  bool more();
  std::string_view nextRecord();
  std::string_view needRecord(const char* what);
  [[noreturn]] void fail(const QString& why) const;

  // Field helpers: blanks trimmed, a whole number or a real.
  static std::string_view trimmed(std::string_view s);
  template <class Number>
  Number toNumber(std::string_view field, const char* what) const;
  int32_t toInt(std::string_view field, const char* what) const { return toNumber<int32_t>(field, what); }
  double toReal(std::string_view field, const char* what) const { return toNumber<double>(field, what); }
  int32_t toHex(std::string_view field) const;
  // Splits a record at its commas into exactly n fields (the last one takes the rest).
  void splitFields(std::string_view record, std::string_view* fields, int n, const char* what) const;

  void readLine(std::string_view header);
  void readFlagBlock(std::string_view header);
  // The block whose header was the record last taken: when its bytes are
  // those of `kept` in the store before, the rest of them taken (the block is
  // then the store's) and true; else nothing taken.
  bool sameAsBefore(const PlotRecordSpan& kept);
  // The span of the block whose header the store's copy holds from `first` on.
  PlotRecordSpan spanFrom(std::size_t first, int32_t headerRecord) const;
  // The line of the store before that bears the name (the same place first).
  const PlotLineTable::LineEntry* lineBefore(const LineNameBytes& name);

  // A piece of the file at a time (a longer record widens the buffer).
  static constexpr std::size_t kPiece = 64 * 1024;
  QIODevice& file_;
  std::vector<char> buffer_;
  // The record last taken starts at recordStart_; the next at pos_.
  std::size_t recordStart_ = 0, pos_ = 0, filled_ = 0;
  bool ended_ = false, readFailed_ = false;
  int32_t recordNumber_ = 0;
  PlotLineTable& t_;
  const PlotLineTable& before_;
  // The lines of the store before by name, made at the first line found
  // elsewhere than at its place.
  std::unordered_map<std::string_view, int32_t> linesBefore_;
  bool linesBeforeMade_ = false;
  int32_t flagBlocks_ = 0;
};

namespace {

// Of a text line: the text between the first double quote and the next one
// (the whole line without a quote, the rest without a closing quote).
std::string_view quotedText(std::string_view s) {
  const std::size_t open = s.find('"');
  if (open == std::string_view::npos) return s;
  const std::size_t close = s.find('"', open + 1);
  return close == std::string_view::npos ? s.substr(open + 1) : s.substr(open + 1, close - open - 1);
}

// A flag text: quoted part, then every half-width blank removed (a CP932
// trail byte is never 0x20, so full-width blanks stay whole).
void flagText(std::string_view s, std::string& out) {
  out.clear();
  for (char c : quotedText(s))
    if (c != ' ') out += c;
}

void setName(LineNameBytes& name, std::string_view bytes) {
  name.fill(' ');
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), name.size()), name.begin());
}

// A plain decimal number (sign, digits, a point, digits) whose digits make
// an integer of at most 53 bits with at most 22 of them after the point: its
// value is that integer divided by a power of ten, both exact in a double,
// so the one division rounds it as a full conversion would. False for
// anything else (the full conversion decides).
bool plainDecimal(std::string_view s, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t k = 0;
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) ++k;
  uint64_t digits = 0;
  int count = 0, after = -1;
  for (; k < s.size(); ++k) {
    const char c = s[k];
    if (c >= '0' && c <= '9') {
      if (++count > 18) return false;
      digits = digits * 10 + uint64_t(c - '0');
      if (after >= 0) ++after;
    } else if (c == '.' && after < 0) {
      after = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || digits > (uint64_t(1) << 53) || after > 22) return false;
  const double magnitude = after > 0 ? double(digits) / kPowers[after] : double(digits);
  value = negative ? -magnitude : magnitude;
  return true;
}

// Byte columns of the line header (1-based, inclusive).
constexpr std::size_t kKindFrom = 1, kKindTo = 5, kNameFrom = 8, kNameTo = 12;
constexpr std::size_t kCountFrom = 15, kCountTo = 19, kPartsFrom = 21, kPartsTo = 25;

std::string_view columns(std::string_view record, std::size_t from, std::size_t to) {
  if (record.size() < from) return {};
  return record.substr(from - 1, to - from + 1);
}

}  // namespace

void PlotFileReader::fail(const QString& why) const {
  throw Failure{QStringLiteral("%1 行目: %2").arg(recordNumber_).arg(why)};
}

bool PlotFileReader::more() {
  if (ended_) return false;
  // The record last taken stays in the buffer (its block may be compared).
  const std::size_t keep = std::min(recordStart_, pos_);
  std::copy(buffer_.begin() + std::ptrdiff_t(keep), buffer_.begin() + std::ptrdiff_t(filled_), buffer_.begin());
  filled_ -= keep;
  pos_ -= keep;
  recordStart_ -= keep;
  if (filled_ == buffer_.size()) buffer_.resize(std::max(kPiece, 2 * buffer_.size()));
  const qint64 got = file_.read(buffer_.data() + filled_, qint64(buffer_.size() - filled_));
  if (got <= 0) {
    readFailed_ = got < 0;
    ended_ = true;
    return false;
  }
  filled_ += std::size_t(got);
  return true;
}

std::string_view PlotFileReader::nextRecord() {
  // CR LF, lone CR and lone LF all end a record: a record is taken once its
  // end and the byte after a CR are in the buffer, or the file has ended.
  recordStart_ = pos_;
  std::size_t end = 0;
  for (;;) {
    const char* from = buffer_.data() + pos_;
    const std::size_t rest = filled_ - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', rest));
    const std::size_t lineEnd = lf ? std::size_t(lf - from) : rest;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', lineEnd));
    end = cr ? std::size_t(cr - from) : lineEnd;
    if (lf || (cr && end + 1 < rest) || !more()) break;
  }
  const std::size_t start = pos_;
  end += start;
  pos_ = end;
  if (pos_ < filled_ && buffer_[pos_] == '\r') ++pos_;
  if (pos_ < filled_ && buffer_[pos_] == '\n') ++pos_;
  ++recordNumber_;
  // Every record with its end goes into the store's copy of the file.
  t_.fileBytes_.insert(t_.fileBytes_.end(), buffer_.data() + start, buffer_.data() + pos_);
  return std::string_view(buffer_.data() + start, end - start);
}

PlotRecordSpan PlotFileReader::spanFrom(std::size_t first, int32_t headerRecord) const {
  PlotRecordSpan span;
  span.first = first;
  span.records = recordNumber_ - headerRecord + 1;
  // A block is kept only when its last record ends in a LF: one that ends
  // in a CR alone could be followed by a LF in the next file, which its
  // bytes would not show.
  const std::size_t end = t_.fileBytes_.size();
  if (end > first && t_.fileBytes_[end - 1] == '\n') span.bytes = end - first;
  return span;
}

bool PlotFileReader::sameAsBefore(const PlotRecordSpan& kept) {
  if (kept.bytes == 0 || kept.first + kept.bytes > before_.fileBytes_.size()) return false;
  while (filled_ - recordStart_ < kept.bytes && more()) {
  }
  if (filled_ - recordStart_ < kept.bytes) return false;
  const char* at = buffer_.data() + recordStart_;
  if (std::memcmp(at, before_.fileBytes_.data() + kept.first, kept.bytes) != 0) return false;
  // The header is in the copy already; the rest of the block follows it.
  t_.fileBytes_.insert(t_.fileBytes_.end(), at + (pos_ - recordStart_), at + kept.bytes);
  pos_ = recordStart_ + kept.bytes;
  recordNumber_ += kept.records - 1;
  return true;
}

const PlotLineTable::LineEntry* PlotFileReader::lineBefore(const LineNameBytes& name) {
  const int32_t place = t_.LineCount + 1;
  if (place <= before_.LineCount && before_.LineName(place) == name) return &before_.line(place);
  if (!linesBeforeMade_) {
    linesBeforeMade_ = true;
    linesBefore_.reserve(std::size_t(std::max(before_.LineCount, 0)));
    for (int32_t i = before_.LineCount; i >= 1; --i)
      linesBefore_[std::string_view(before_.LineName(i).data(), name.size())] = i;
  }
  const auto found = linesBefore_.find(std::string_view(name.data(), name.size()));
  return found == linesBefore_.end() ? nullptr : &before_.line(found->second);
}

std::string_view PlotFileReader::needRecord(const char* what) {
  if (atEnd()) {
    ++recordNumber_;
    fail(QStringLiteral("ファイルが途中で終わっています（%1）").arg(QLatin1String(what)));
  }
  return nextRecord();
}

std::string_view PlotFileReader::trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

template <class Number>
Number PlotFileReader::toNumber(std::string_view field, const char* what) const {
  std::string_view s = trimmed(field);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if constexpr (std::is_same_v<Number, double>) {
    double quick = 0;
    if (plainDecimal(s, quick)) return quick;
  }
  Number value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    fail(QStringLiteral("%1 が数値ではありません").arg(QLatin1String(what)));
  return value;
}

// The part's flag word: 8 hexadecimal digits; the writer leaves it blank for 0.
int32_t PlotFileReader::toHex(std::string_view field) const {
  const std::string_view s = trimmed(field);
  if (s.empty()) return 0;
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
  if (ec != std::errc() || end != s.data() + s.size()) fail(QStringLiteral("フラグが16進数ではありません"));
  return int32_t(value);
}

void PlotFileReader::splitFields(std::string_view record, std::string_view* fields, int n, const char* what) const {
  for (int f = 0; f < n - 1; ++f) {
    const std::size_t comma = record.find(',');
    if (comma == std::string_view::npos)
      fail(QStringLiteral("%1 の項目が足りません").arg(QLatin1String(what)));
    fields[f] = record.substr(0, comma);
    record.remove_prefix(comma + 1);
  }
  fields[n - 1] = record;
}

void PlotFileReader::readLine(std::string_view header) {
  PlotLineTable& t = t_;
  if (t.LineCount >= t.capacity_) fail(QStringLiteral("ライン数が %1 を超えています").arg(t.capacity_));
  if (header.size() < kPartsFrom) fail(QStringLiteral("ヘッダーが短すぎます"));
  PlotLineTable::LineEntry& entry = t.lines_[std::size_t(t.LineCount)];
  entry.kind = toInt(columns(header, kKindFrom, kKindTo), "種別");
  setName(entry.name, columns(header, kNameFrom, kNameTo));
  const int32_t statedPoints = toInt(columns(header, kCountFrom, kCountTo), "点数");
  entry.partCount = toInt(columns(header, kPartsFrom, kPartsTo), "部分数");
  if (entry.partCount < 0 || entry.partCount > t.maxParts_)
    fail(QStringLiteral("部分数 %1 が範囲外です（最大 %2）").arg(entry.partCount).arg(t.maxParts_));
  entry.firstPart = int32_t(t.parts_.size());
  entry.firstPoint = int32_t(t.pointX_.size());
  const std::size_t first = t.fileBytes_.size() - (pos_ - recordStart_);
  const int32_t headerRecord = recordNumber_;
  if (const PlotLineTable::LineEntry* old = lineBefore(entry.name); old && sameAsBefore(old->read)) {
    // The same records as before: the line as it was read then (it passed
    // the same checks against the same limits).
    const auto parts = before_.parts_.begin() + old->firstPart;
    t.parts_.insert(t.parts_.end(), parts, parts + old->partCount);
    int32_t points = 0;
    for (int32_t p = 0; p < old->partCount; ++p) points += parts[p].pointCount;
    const auto copy = [&](auto& to, const auto& from) {
      to.insert(to.end(), from.begin() + old->firstPoint, from.begin() + old->firstPoint + points);
    };
    copy(t.pointX_, before_.pointX_);
    copy(t.pointY_, before_.pointY_);
    copy(t.pointDir_, before_.pointDir_);
    copy(t.pointLength_, before_.pointLength_);
    copy(t.pointCode_, before_.pointCode_);
    entry.pointCount = old->pointCount;
    entry.read = spanFrom(first, headerRecord);
    ++t.LineCount;
    return;
  }
  int32_t sum = 0;
  for (int32_t p = 1; p <= entry.partCount; ++p) {
    std::string_view f[4];
    splitFields(needRecord("part"), f, 4, "部分レコード");
    PlotLineTable::PartEntry part;
    part.pointCount = toInt(f[0], "部分の点数");
    part.startDir = toReal(f[1], "始点方向");
    part.endDir = toReal(f[2], "終点方向");
    part.flags = toHex(f[3]);
    if (part.pointCount < 0 || sum + part.pointCount > t.maxPoints_)
      fail(QStringLiteral("点数が範囲外です（最大 %1）").arg(t.maxPoints_));
    t.parts_.push_back(part);
    for (int32_t k = 0; k < part.pointCount; ++k) {
      std::string_view v[5];
      splitFields(needRecord("point"), v, 5, "点レコード");
      t.pointX_.push_back(float(toReal(v[0], "X")));
      t.pointY_.push_back(float(toReal(v[1], "Y")));
      t.pointDir_.push_back(float(toReal(v[2], "方向")));
      t.pointLength_.push_back(float(toReal(v[3], "距離")));
      t.pointCode_.push_back(int16_t(toInt(v[4], "コード")));
    }
    sum += part.pointCount;
  }
  // A stated count above the points present would walk into the next line's
  // points (or past the pool): it is cut to the parts' sum.
  entry.pointCount = std::min(statedPoints, sum);
  entry.read = spanFrom(first, headerRecord);
  ++t.LineCount;
}

void PlotFileReader::readFlagBlock(std::string_view header) {
  PlotLineTable& t = t_;
  if (flagBlocks_ >= t.MaxFlagBlocks()) fail(QStringLiteral("フラグブロック数が %1 を超えています").arg(t.MaxFlagBlocks()));
  FlagBlock& block = t.FlagBlocks[std::size_t(flagBlocks_)];
  // Second field: the name between double quotes (blanks kept); third: the count.
  std::string_view rest = header.substr(header.find(',') + 1);
  std::size_t nameEnd = 0;
  const std::size_t open = rest.find('"');
  const std::size_t firstComma = rest.find(',');
  if (open != std::string_view::npos && (firstComma == std::string_view::npos || open < firstComma)) {
    const std::size_t close = rest.find('"', open + 1);
    nameEnd = close == std::string_view::npos ? rest.size() : close + 1;
  }
  const std::size_t comma = rest.find(',', nameEnd);
  if (comma == std::string_view::npos) fail(QStringLiteral("フラグブロックの点数がありません"));
  setName(block.Name, quotedText(rest.substr(0, comma)));
  std::string_view tail = rest.substr(comma + 1);
  tail = tail.substr(0, tail.find(','));
  const int32_t count = toInt(tail, "フラグ数");
  if (count < 0) fail(QStringLiteral("フラグ数が負です"));
  if (block.Points.size() < std::size_t(count)) block.Points.resize(std::size_t(count));
  const std::size_t first = t.fileBytes_.size() - (pos_ - recordStart_);
  const int32_t headerRecord = recordNumber_;
  // The flag blocks come in the order of their lines: the block at the same
  // place before, when its records are these.
  if (std::size_t(flagBlocks_) < before_.FlagBlocks.size()) {
    const FlagBlock& old = before_.FlagBlocks[std::size_t(flagBlocks_)];
    if (old.Count == count && old.Name == block.Name && sameAsBefore(old.Read)) {
      std::copy_n(old.Points.begin(), count, block.Points.begin());
      block.Count = count;
      block.Read = spanFrom(first, headerRecord);
      ++flagBlocks_;
      return;
    }
  }
  for (int32_t k = 0; k < count; ++k) {
    FlagPoint& point = block.Points[std::size_t(k)];
    std::string_view f[4];
    splitFields(needRecord("flag"), f, 4, "フラグレコード");
    point.X = float(toReal(f[0], "X"));
    point.Y = float(toReal(f[1], "Y"));
    point.Dir = toReal(f[2], "方向");
    point.Code = int16_t(toInt(f[3], "コード"));
    flagText(needRecord("flag text"), point.Text1);
    flagText(needRecord("flag text"), point.Text2);
  }
  block.Count = count;
  block.Read = spanFrom(first, headerRecord);
  ++flagBlocks_;
}

QString PlotFileReader::Read() {
  PlotLineTable& t = t_;
  for (FlagBlock& block : t.FlagBlocks) {
    for (int32_t k = 0; k < block.Count; ++k) block.Points[std::size_t(k)] = FlagPoint{};
    block.Count = 0;
    block.Name.fill(' ');
    block.Read = {};
  }
  t.LineCount = 0;
  t.fileBytes_.clear();
  t.parts_.clear();
  t.pointX_.clear();
  t.pointY_.clear();
  t.pointDir_.clear();
  t.pointLength_.clear();
  t.pointCode_.clear();
  try {
    while (!atEnd()) {
      const std::string_view header = nextRecord();
      if (header.empty() && atEnd()) break;  // the end of the last record
      const std::size_t comma = header.find(',');
      if (comma == std::string_view::npos) fail(QStringLiteral("ヘッダーにカンマがありません"));
      if (trimmed(header.substr(0, comma)) == "101")
        readFlagBlock(header);
      else
        readLine(header);
    }
  } catch (const Failure& failure) {
    return failure.why;
  }
  return {};
}

// ---- the store --------------------------------------------------------------

void PlotLineTable::Allocate(const LimitRecord& limits, int32_t defaultLineColor) {
  capacity_ = std::max(limits.maxln, 0) + std::max(limits.maxcr, 0) + 12;
  maxParts_ = std::max(limits.maxcr, 0) + 2;
  maxPoints_ = std::max(limits.maxnp, 0);
  lines_.assign(std::size_t(capacity_), LineEntry{});
  parts_.clear();
  pointX_.clear();
  pointY_.clear();
  pointDir_.clear();
  pointLength_.clear();
  pointCode_.clear();
  FlagBlocks.assign(std::size_t(std::max(limits.maxen, 0)), FlagBlock{});
  display_.assign(std::size_t(capacity_), DisplayState{});
  highlight_.assign(std::size_t(capacity_), 0);
  TableBoxPositions.assign(std::size_t(std::max(limits.maxbg, 0)) + 1, {0, 0});
  DefaultLineColor = defaultLineColor;
  LineCount = capacity_;
  ResetLineDisplayState();
  geometryChanged();
}

std::string PlotLineTable::LineNameTrimmed(int32_t i) const {
  std::string_view name(LineName(i).data(), 5);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

void PlotLineTable::ResetLineDisplayState() {
  std::fill(TableBoxPositions.begin(), TableBoxPositions.end(), std::array<double, 2>{0, 0});
  PlanBoxPosition = {0, 0};
  for (DisplayState& d : display_) {
    d.LineShow = 1;
    d.LineColor = DefaultLineColor;
  }
  const int32_t reset = std::min(LineCount, capacity_);
  for (int32_t i = 1; i <= reset; ++i) {
    DisplayState& d = Display(i);
    d.LabelX = d.LabelY = kUnsetLabel;
    d.RangeStart.fill(' ');
    d.RangeEnd.fill(' ');
    d.TableNumber = d.TableOrder = d.TableKind = d.CoordCalcMode = 0;
  }
  LineCount = 0;
}

void PlotLineTable::SwapGeometry(PlotLineTable& other) noexcept {
  std::swap(LineCount, other.LineCount);
  lines_.swap(other.lines_);
  parts_.swap(other.parts_);
  pointX_.swap(other.pointX_);
  pointY_.swap(other.pointY_);
  pointDir_.swap(other.pointDir_);
  pointLength_.swap(other.pointLength_);
  pointCode_.swap(other.pointCode_);
  fileBytes_.swap(other.fileBytes_);
  FlagBlocks.swap(other.FlagBlocks);
  geometryChanged();
  other.geometryChanged();
}

QString PlotLineTable::ReadPlotFile(const QString& path, PlotLineTable& scratch) {
  QFile file(path);
  // Read in pieces as it is parsed: the whole file is never in memory.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    return QStringLiteral("%1 を開けません: %2").arg(path, file.errorString());
  if (scratch.capacity_ != capacity_ || scratch.maxParts_ != maxParts_ || scratch.maxPoints_ != maxPoints_ ||
      scratch.FlagBlocks.size() != FlagBlocks.size()) {
    scratch.capacity_ = capacity_;
    scratch.maxParts_ = maxParts_;
    scratch.maxPoints_ = maxPoints_;
    scratch.lines_.assign(std::size_t(capacity_), LineEntry{});
    scratch.FlagBlocks.assign(FlagBlocks.size(), FlagBlock{});
  }
  // The pools read into are sized like the store's: a plot file changes
  // little from one drawing to the next.
  scratch.parts_.reserve(parts_.size());
  for (auto [to, from] : {std::pair{&scratch.pointX_, &pointX_}, {&scratch.pointY_, &pointY_},
                          {&scratch.pointDir_, &pointDir_}, {&scratch.pointLength_, &pointLength_}})
    to->reserve(from->size());
  scratch.pointCode_.reserve(pointCode_.size());
  scratch.fileBytes_.reserve(fileBytes_.size());
  PlotFileReader reader(file, scratch, *this);
  const QString why = reader.Read();
  const bool readFailed = reader.ReadFailed() || file.error() != QFileDevice::NoError;
  file.close();
  QFile::remove(path);
  if (readFailed) return QStringLiteral("%1 を読めません").arg(path);
  if (!why.isEmpty()) return why;
  // The old geometry stays in the scratch (the old lines' names for the
  // caller), its pools' pages for the next file: a page new to the process
  // costs more than reading a line of the file.
  const bool sameFile = readFromFile_ && scratch.fileBytes_ == fileBytes_;
  const uint64_t version = geometryVersion_;
  SwapGeometry(scratch);
  if (sameFile) geometryVersion_ = version;
  readFromFile_ = true;
  return {};
}

QString PlotLineTable::ReloadPlotFile(const QString& path, PlotLineTable& scratch,
                                      const std::function<void(int32_t lines)>& clearLabels) {
  // Read aside first: a bad file leaves the store and its display state alone.
  const QString why = ReadPlotFile(path, scratch);
  if (!why.isEmpty()) return why;
  // The store now holds the new geometry, the scratch the old one with the
  // old line count; the display state is still that of the old lines.
  const int32_t oldCount = scratch.LineCount;
  if (clearLabels) clearLabels(oldCount);
  const int32_t newCount = LineCount;
  scratch.display_.resize(std::size_t(oldCount));
  std::copy_n(display_.begin(), oldCount, scratch.display_.begin());
  // The sheet's box places are no line's state: the drawing of an open DXF
  // job keeps them through a new plot of the data set.
  const std::vector<std::array<double, 2>> tableBoxes = TableBoxPositions;
  const std::array<double, 2> planBox = PlanBoxPosition;
  LineCount = oldCount;
  ResetLineDisplayState();
  LineCount = newCount;
  TableBoxPositions = tableBoxes;
  PlanBoxPosition = planBox;
  // Each old line's state goes to the first new line of its name.
  std::unordered_map<std::string, int32_t> newLineOfName;
  newLineOfName.reserve(std::size_t(std::max(newCount, 0)));
  for (int32_t i = 1; i <= newCount; ++i) newLineOfName.emplace(LineNameTrimmed(i), i);
  for (int32_t old = 1; old <= oldCount; ++old) {
    const auto found = newLineOfName.find(scratch.LineNameTrimmed(old));
    if (found != newLineOfName.end()) Display(found->second) = scratch.display_[std::size_t(old - 1)];
  }
  return {};
}

// ---- the process-wide store -------------------------------------------------

namespace {
struct PlanLineStores {
  PlotLineTable store, scratch;
};
PlanLineStores& stores() {
  static PlanLineStores s;
  return s;
}
}  // namespace

PlotLineTable& PlotLines() { return stores().store; }

bool lipread(const QString& path) {
  const QString why = stores().store.ReadPlotFile(path, stores().scratch);
  if (why.isEmpty()) return true;
  ReportError(RunTimeError(RunTimeError::kPathFileAccess, why), nullptr, QStringLiteral("CRIP/lipread"));
  return false;
}

bool ReloadLip(int16_t mode, const QString& path, const std::function<void(int32_t lines)>& clearLabels) {
  if (mode == 0 || mode == 5) return lipread(path);
  const QString why = stores().store.ReloadPlotFile(path, stores().scratch, clearLabels);
  if (why.isEmpty()) return true;
  ReportError(RunTimeError(RunTimeError::kPathFileAccess, why), nullptr, QStringLiteral("CRIP/lipread"));
  return false;
}

}  // namespace qxgui
