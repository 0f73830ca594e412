#pragma once
// clsVsDxf: the writer of the section view's intermediate drawing file, the
// text of drawing commands that the library's converter (WRITEFILECSVIEWDXF)
// turns into the model part of a DXF drawing. Every primitive the section
// view puts on a preview page comes here too, in page millimetres.
//
// The file: CR LF lines in code page 932, nothing but commands. A command is
// its keyword line, then its value lines. Numbers go in print zones of 14
// columns: a sign position (blank or "-"), the digits, one blank; a further
// value starts at the first column 14 k + 1 beyond the last one written.
// Reals have at most 7 significant digits and no zero before the point
// (-.5), the E form outside 1E-04 ... 1E+07. A name or text line holds the
// text alone, cut at a character boundary to the converter's 128-byte
// records, control characters as blanks.
//
// Segments added with dxf_line that continue the previous one end to start
// (same x, y and z) are collected and written as one polyline; the chain is
// written when it is broken: another layer or line type, a new page, the
// close, a segment that does not continue it.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace qxgui {

class clsVsDxf {
 public:
  clsVsDxf();
  // A file still open shows "ファイルを閉じずに終了しました。 clsVsDxf" and
  // is closed without its pending chain.
  ~clsVsDxf();
  clsVsDxf(const clsVsDxf&) = delete;
  clsVsDxf& operator=(const clsVsDxf&) = delete;

  // Creates or empties the file: 0, or -1 (the writer stays closed).
  int32_t OpenMidFile(const QString& fileName);
  // Writes the pending chain and closes; 0, or -1 when a write, the flush
  // or the close failed since the open (the file is then not whole). A
  // failed write raises nothing: the commands after it write nothing.
  int32_t CloseMidFile();
  bool isOpen() const { return file_ != nullptr; }

  void dxf_pagesize(float width, float height, int16_t pages);
  void dxf_newpage();
  void dxf_space(int16_t space);
  void dxf_put_switch(int16_t value, int16_t switchNumber);
  void dxf_layer(const QString& name);
  // Kept also while no file is open; never breaks the chain.
  void dxf_style(const QString& name);
  void dxf_ltype(const QString& name);
  void dxf_textposition(int16_t horizontal, int16_t vertical, float widthFactor);
  void dxf_line(float x1, float y1, float z1, float x2, float y2, float z2);
  // count >= 0: the caller's polyline, points 0 .. count - 1 of the arrays;
  // count -1: only writes the pending chain.
  void dxf_polyline(const float* x, const float* y, const float* z, const float* w1, const float* w2, int16_t flag,
                    int16_t count);
  void dxf_circle(float x, float y, float z, float radius);
  void dxf_text(float x, float y, float z, float height, const QString& text, float angle);

  QString CurLayer() const { return curLayer_; }
  QString CurStyle() const { return curStyle_; }
  QString CurLtype() const { return curLtype_; }

  // A real or a whole number as the value lines write it (" 297.0036 ",
  // "-.5 ", " 1E-05 ").
  static QByteArray RealField(float value);
  static QByteArray IntegerField(int32_t value);
  // Fields joined into one value line by the print zones.
  static QByteArray ZoneLine(const std::vector<QByteArray>& fields);

 private:
  struct Point {
    float x, y, z;
  };
  void FlushPending();
  void WriteLine(const QByteArray& line);
  void WriteName(const QString& name);

  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  QString curLayer_ = QStringLiteral("0");
  QString curStyle_;
  QString curLtype_ = QStringLiteral("CONTINUOUS");
  std::vector<Point> pending_;  // the chain; written when it holds two or more points
};

}  // namespace qxgui
