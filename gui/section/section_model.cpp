/*
 * Turns the text of a section plot file into a SectionModel. lipreadSEC loads the whole file into
 * a PlotCursor and gives it to a PlotReader, which takes a header line, chooses the record kind by
 * its code and then pulls the values that follow one at a time. Records 21, 22 and 31 go into the
 * latest section read, so the order of the file decides where data lands. Faults travel up as
 * RunTimeError to lipreadSEC, which reports them and leaves in the model whatever was stored
 * before.
 */
#include "section/section_model.h"

#include <QFile>

#include <cmath>
#include <limits>

#include "foundation/byte_text.h"
#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"

namespace qxgui {
namespace {

constexpr int32_t kSectionHeader = 20;
constexpr int32_t kPolyline = 21;
constexpr int32_t kGirderLine = 22;
constexpr int32_t kLineItem = 31;
constexpr int32_t kInputPastEnd = 62;

// The plot file as the reader walks it: whole header lines, and values
// separated by commas or line ends (a line end after an item is used up
// with it, so the next header line is read whole).
class PlotCursor {
 public:
  explicit PlotCursor(QByteArray bytes) : bytes_(std::move(bytes)) {}

  // True only when every byte is used up: a blank line after the last record still counts as a
  // header line, and run refuses it for its empty code.
  bool atEnd() const { return pos_ >= bytes_.size(); }

  QByteArray line() {
    if (atEnd()) throw RunTimeError(kInputPastEnd, QStringLiteral("Input past end of file"));
    const qsizetype start = pos_;
    while (pos_ < bytes_.size() && !isLineEnd(bytes_[pos_])) ++pos_;
    const QByteArray text = bytes_.mid(start, pos_ - start);
    skipLineEnd();
    return text;
  }

  // The next item, leading blanks skipped, up to a comma or the line end.
  QByteArray item() {
    if (atEnd()) throw RunTimeError(kInputPastEnd, QStringLiteral("Input past end of file"));
    while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
    const qsizetype start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) ++pos_;
    const QByteArray text = bytes_.mid(start, pos_ - start);
    // A comma is used up alone, so a comma just before a line end leaves one more, empty item:
    // "1," then "2" on the next line reads as 1, 0, 2.
    if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
      ++pos_;
    } else {
      skipLineEnd();
    }
    return text;
  }

 private:
  static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
  // Takes one CR, LF or CR LF pair and no more, so that an empty line is still seen as a line of
  // its own.
  void skipLineEnd() {
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }

  QByteArray bytes_;
  qsizetype pos_ = 0;
};

double NumberOf(const QByteArray& text) {
  const QByteArray trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;  // an empty item reads as 0
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  // Qt converts texts such as "inf" and "nan" without an error, hence the separate test for a
  // finite value.
  if (!ok || !std::isfinite(value)) throw RunTimeError::of(RunTimeError::kTypeMismatch);
  return value;
}

int16_t Integer16(double value) {
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. The
  // range is tested on the rounded value, so 32767.4 passes and 32767.5 overflows.
  const double rounded = std::nearbyint(value);
  if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
    throw RunTimeError::of(RunTimeError::kOverflow);
  return static_cast<int16_t>(rounded);
}

float Single(double value) {
  // Tested before the cast, because converting a double beyond float's range is undefined.
  if (std::fabs(value) > std::numeric_limits<float>::max()) throw RunTimeError::of(RunTimeError::kOverflow);
  return static_cast<float>(value);
}

// A header field of bytes from .. from + count - 1 (1-based): an integer,
// blanks around it ignored; empty or not a number is an error.
int16_t HeaderInteger(const QByteArray& header, int from, int count) {
  const QByteArray field = header.mid(from - 1, count).trimmed();
  // Refused here because NumberOf would take an empty field as 0. A line that ends before the
  // field also comes here, as mid then returns no bytes.
  if (field.isEmpty()) throw RunTimeError::of(RunTimeError::kTypeMismatch);
  return Integer16(NumberOf(field));
}

// Cut as bytes and decoded afterwards: the columns count bytes, and a Japanese character can take
// two of them.
QString HeaderText(const QByteArray& header, int from, int count) { return fromAnsi(header.mid(from - 1, count)); }

// The fields of a header line, cut by the byte columns the library writes:
// name 8-12, point total 15-19, part count 21-25, title 28-59 (fewer bytes,
// or none, when the line is shorter).
struct RecordHeader {
  QString name;
  int16_t points = 0;
  int16_t parts = 0;
  QString title;
  explicit RecordHeader(const QByteArray& line)
      : name(HeaderText(line, 8, 5)),
        points(HeaderInteger(line, 15, 5)),
        parts(HeaderInteger(line, 21, 5)),
        title(HeaderText(line, 28, 32)) {}
};

class PlotReader {
 public:
  PlotReader(PlotCursor& in, SectionModel& model) : in_(in), model_(model) {}

  // False when a record code is not one of the four.
  bool run() {
    while (!in_.atEnd()) {
      const QByteArray header = in_.line();
      const QByteArray codeField = header.left(5).trimmed();
      if (codeField.isEmpty()) throw RunTimeError::of(RunTimeError::kTypeMismatch);
      const int32_t code = static_cast<int32_t>(NumberOf(codeField));
      switch (code) {
        case kSectionHeader: readSection(header); break;
        case kPolyline: readPolyline(header); break;
        case kGirderLine: readGirderLine(header); break;
        case kLineItem: readItem(header); break;
        // The number of values after an unknown code cannot be told, so the next header cannot be
        // found and the read has to end.
        default: return false;
      }
    }
    return true;
  }

 private:
  // These three take exactly one item per call, so the order of the assignments in the read
  // methods is the file's layout and must not be changed.
  double value() { return NumberOf(in_.item()); }
  int16_t integer() { return Integer16(value()); }
  float single() { return Single(value()); }

  SectionRecord& current() {
    if (model_.SectionTable.empty()) throw RunTimeError::of(RunTimeError::kSubscript);
    return model_.SectionTable.back();
  }
  // The counters are 16-bit: the 32768th entry is an overflow.
  template <class T>
  static T& grow(std::vector<T>& entries) {
    if (entries.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max()))
      throw RunTimeError::of(RunTimeError::kOverflow);
    // The reference holds only until the same vector grows again; each read method therefore grows
    // its list once, before filling the entry.
    return entries.emplace_back();
  }

  void readSection(const QByteArray& header) {
    // Added before the header is parsed: if a field then fails, the section stays in the table
    // with its remaining members at their defaults.
    SectionRecord& s = grow(model_.SectionTable);
    const RecordHeader h(header);
    s.CrossName = h.name;
    s.PointTotal = h.points;
    s.PartCount = h.parts;
    s.BoxPointCount = integer();
    s.BoxReal1 = single();
    s.BoxReal2 = single();
    s.BoxFlag = integer();
    s.BoxMinX = single();
    s.BoxMinY = single();
    s.BoxMinCode = integer();
    s.BoxMaxX = single();
    s.BoxMaxY = single();
    s.BoxMaxCode = integer();
  }

  void readPolyline(const QByteArray& header) {
    SecPolyline& p = grow(current().Polylines);
    // In this record the bytes that RecordHeader takes as the name hold a number.
    p.GroupNumber = HeaderInteger(header, 8, 5);
    const RecordHeader h(header);
    p.PointTotal = h.points;
    p.PartCount = h.parts;
    p.GroupName = h.title;
    const int parts = std::max<int>(p.PartCount, 0);
    for (int i = 0; i < parts; ++i) {
      p.PartPointCount.push_back(integer());
      p.PartReal1.push_back(single());
      p.PartReal2.push_back(single());
      p.PartFlag.push_back(single());
      // A read that stops inside a part leaves Parts shorter than PartCount, or X longer than Y,
      // so users must go by the vector sizes.
      SecPartPoints& points = p.Parts.emplace_back();
      const int count = std::max<int>(p.PartPointCount.back(), 0);
      for (int j = 0; j < count; ++j) {
        points.X.push_back(value());
        points.Y.push_back(value());
        points.Code.push_back(value());
      }
    }
  }

  void readGirderLine(const QByteArray& header) {
    SectionRecord& s = current();
    const RecordHeader h(header);
    s.GirderLineName = h.name;
    s.GirderLinePointTotal = h.points;
    s.GirderLinePartCount = h.parts;
    s.GirderLinePointCount = integer();
    s.GirderLinePartReal1 = single();
    s.GirderLinePartReal2 = single();
    s.GirderLinePartFlag = integer();
    // A section holds one girder line: a second record 22 replaces the first instead of adding to
    // it.
    s.GirderLineX.clear();
    s.GirderLineY.clear();
    s.GirderLineCode.clear();
    for (int k = 0; k < s.GirderLinePointCount; ++k) {
      s.GirderLineX.push_back(single());
      s.GirderLineY.push_back(single());
      s.GirderLineCode.push_back(integer());
    }
  }

  void readItem(const QByteArray& header) {
    SecItemRecord& t = grow(current().Items);
    const RecordHeader h(header);
    t.LineName = h.name;
    t.PointTotal = h.points;
    t.PartCount = h.parts;
    t.GroupName = h.title;
    // Always the part line and seven points: 25 values.
    t.PartPointCount = integer();
    t.PartReal1 = value();
    t.PartReal2 = value();
    t.PartFlag = integer();
    t.MarkX = value();
    t.MarkY = value();
    t.MarkCode = integer();
    t.GlobalX = value();
    t.GlobalY = value();
    t.GlobalCode = integer();
    t.LocalX = value();
    t.LocalY = value();
    t.LocalCode = integer();
    t.RoadHeight = value();
    t.CrossSlope = value();
    t.RoadCode = integer();
    t.HaunchHeight = value();
    t.WebTopHeight = value();
    t.HaunchCode = integer();
    // Kept as text, so a value that is no number does not stop the read; TableNumber deals with it
    // when the table is drawn.
    t.LevelingThickness = fromAnsi(in_.item());
    t.GirderHeight = value();
    t.GirderCode = integer();
    t.CenterDistance = value();
    t.CenterDistanceDiff = value();
    t.CenterCode = integer();
  }

  PlotCursor& in_;
  SectionModel& model_;
};

}  // namespace

void lipreadSEC(const QString& path, SectionModel& model) {
  // Emptied before the file is opened, so that a missing file leaves no sections of an earlier
  // read behind.
  model.SectionTable.clear();
  try {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw RunTimeError::of(RunTimeError::kFileNotFound);
    PlotCursor cursor(file.readAll());
    file.close();
    PlotReader reader(cursor, model);
    if (!reader.run())
      ShowMessage(QString(), QStringLiteral("lipreadSECｴﾗｰ 読込を中止します"), MsgIcon::Exclamation);
  } catch (const RunTimeError& error) {
    ReportError(error, nullptr, QStringLiteral("clsCsViewManager/lipreadSEC"));
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("clsCsViewManager/lipreadSEC"));
  }
}

}  // namespace qxgui
