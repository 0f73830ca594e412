#include "section/cls_vs_dxf.h"

#include <QFile>

#include <cmath>
#include <cstdio>

#include "foundation/byte_text.h"
#include "foundation/message_box.h"

namespace qxgui {
namespace {

// The converter reads the file as records of 128 bytes.
constexpr int kRecordBytes = 128;
constexpr int kZoneWidth = 14;

// The bytes of a name or text line: control characters as blanks, cut after
// the last whole character that fits a record.
QByteArray NameBytes(const QString& text) {
  QString clean = text;
  for (QChar& c : clean)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
  QByteArray bytes = toAnsi(clean);
  if (bytes.size() <= kRecordBytes) return bytes;
  // Walk the characters so that a double-byte character is never split.
  int kept = 0;
  for (const QChar c : clean) {
    const int width = static_cast<int>(toAnsi(QString(c)).size());
    if (kept + width > kRecordBytes) break;
    kept += width;
  }
  return bytes.left(kept);
}

}  // namespace

clsVsDxf::clsVsDxf() = default;

clsVsDxf::~clsVsDxf() {
  if (!file_) return;
  ShowMessage(QString(), QStringLiteral("ファイルを閉じずに終了しました。 clsVsDxf"), MsgIcon::Critical);
  std::fclose(file_);
  file_ = nullptr;
}

int32_t clsVsDxf::OpenMidFile(const QString& fileName) {
  if (file_) CloseMidFile();
  file_ = std::fopen(QFile::encodeName(fileName).constData(), "wb");
  writeFailed_ = false;
  return file_ ? 0 : -1;
}

int32_t clsVsDxf::CloseMidFile() {
  if (!file_) return 0;
  FlushPending();
  // The writes are buffered: on a full disk only the flush or the close fails.
  const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return flushed && closed && !writeFailed_ ? 0 : -1;
}

QByteArray clsVsDxf::RealField(float value) {
  if (value == 0) return QByteArrayLiteral(" 0 ");
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(std::fabs(value)));
  QByteArray digits(text);
  if (digits.startsWith("0.")) digits.remove(0, 1);  // no zero before the point
  return (value < 0 ? QByteArray("-") : QByteArray(" ")) + digits + ' ';
}

QByteArray clsVsDxf::IntegerField(int32_t value) {
  return (value < 0 ? QByteArray("-") : QByteArray(" ")) + QByteArray::number(std::abs(value)) + ' ';
}

QByteArray clsVsDxf::ZoneLine(const std::vector<QByteArray>& fields) {
  QByteArray line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      // The next zone whose first column lies beyond the next free column.
      const int nextColumn = static_cast<int>(line.size()) + 1;
      const int zoneStart = ((nextColumn - 1) / kZoneWidth + 1) * kZoneWidth + 1;
      line.append(QByteArray(zoneStart - nextColumn, ' '));
    }
    line.append(fields[i]);
  }
  return line;
}

// A file that could not take a line (a full disk) is not whole: nothing
// more goes in, and the close reports it. The drawing that feeds the file
// goes on as if nothing happened, so that the one failure is told once,
// as the failed save it is.
void clsVsDxf::WriteLine(const QByteArray& line) {
  if (writeFailed_) return;
  const QByteArray record = line + "\r\n";
  if (std::fwrite(record.constData(), 1, static_cast<size_t>(record.size()), file_) !=
      static_cast<size_t>(record.size()))
    writeFailed_ = true;
}

void clsVsDxf::WriteName(const QString& name) { WriteLine(NameBytes(name)); }

void clsVsDxf::FlushPending() {
  if (pending_.size() >= 3) {
    WriteLine("dxf_polyline");
    WriteLine(ZoneLine({IntegerField(0), IntegerField(static_cast<int32_t>(pending_.size()))}));
    for (const Point& p : pending_)
      WriteLine(ZoneLine({RealField(p.x), RealField(p.y), RealField(p.z), IntegerField(0), IntegerField(0)}));
  } else if (pending_.size() == 2) {
    WriteLine("dxf_line");
    WriteLine(ZoneLine({RealField(pending_[0].x), RealField(pending_[0].y), RealField(pending_[0].z),
                        RealField(pending_[1].x), RealField(pending_[1].y), RealField(pending_[1].z)}));
  }
  pending_.clear();
}

void clsVsDxf::dxf_pagesize(float width, float height, int16_t pages) {
  if (!file_) return;
  WriteLine("dxf_pagesize");
  WriteLine(ZoneLine({RealField(width), RealField(height), IntegerField(pages)}));
}

void clsVsDxf::dxf_newpage() {
  if (!file_) return;
  FlushPending();
  WriteLine("dxf_newpage");
}

void clsVsDxf::dxf_space(int16_t space) {
  if (!file_) return;
  WriteLine("dxf_space");
  WriteLine(ZoneLine({IntegerField(space)}));
}

void clsVsDxf::dxf_put_switch(int16_t value, int16_t switchNumber) {
  if (!file_) return;
  WriteLine("dxf_put_switch");
  WriteLine(ZoneLine({IntegerField(value), IntegerField(switchNumber)}));
}

void clsVsDxf::dxf_layer(const QString& name) {
  if (!file_) return;
  if (name != curLayer_) FlushPending();
  curLayer_ = name;
  WriteLine("dxf_layer");
  WriteName(name);
}

void clsVsDxf::dxf_style(const QString& name) {
  curStyle_ = name;
  if (!file_) return;
  WriteLine("dxf_style");
  WriteName(name);
}

void clsVsDxf::dxf_ltype(const QString& name) {
  if (!file_) return;
  if (name != curLtype_) FlushPending();
  curLtype_ = name;
  WriteLine("dxf_ltype");
  WriteName(name);
}

void clsVsDxf::dxf_textposition(int16_t horizontal, int16_t vertical, float widthFactor) {
  if (!file_) return;
  WriteLine("dxf_textposition");
  WriteLine(ZoneLine({IntegerField(horizontal), IntegerField(vertical), RealField(widthFactor)}));
}

void clsVsDxf::dxf_line(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (!file_) return;
  if (!pending_.empty()) {
    const Point& last = pending_.back();
    if (last.x == x1 && last.y == y1 && last.z == z1) {
      pending_.push_back({x2, y2, z2});
      return;
    }
    FlushPending();
  }
  pending_ = {{x1, y1, z1}, {x2, y2, z2}};
}

void clsVsDxf::dxf_polyline(const float* x, const float* y, const float* z, const float* w1, const float* w2,
                            int16_t flag, int16_t count) {
  if (!file_) return;
  if (count < 0) {
    FlushPending();
    return;
  }
  WriteLine("dxf_polyline");
  WriteLine(ZoneLine({IntegerField(flag), IntegerField(count)}));
  for (int i = 0; i < count; ++i)
    WriteLine(ZoneLine({RealField(x[i]), RealField(y[i]), RealField(z[i]), RealField(w1[i]), RealField(w2[i])}));
}

void clsVsDxf::dxf_circle(float x, float y, float z, float radius) {
  if (!file_) return;
  WriteLine("dxf_circle");
  WriteLine(ZoneLine({RealField(x), RealField(y), RealField(z), RealField(radius)}));
}

void clsVsDxf::dxf_text(float x, float y, float z, float height, const QString& text, float angle) {
  if (!file_) return;
  WriteLine("dxf_text");
  WriteLine(ZoneLine({RealField(x), RealField(y), RealField(z), RealField(height), RealField(angle)}));
  WriteName(text);
}

}  // namespace qxgui
