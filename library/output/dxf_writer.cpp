#include "output/dxf_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/card_numbers.h"
#include "base/cp932.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "base/frame_state.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// A value line is built in a buffer of this many characters.
constexpr std::size_t kGroupBuffer = 256;
// Degrees to radians for text angles, with pi as the drawing code has always
// written it (ten digits): placements must not move by its last digits.
constexpr double kTextPi = 3.141592654;

enum class GroupClass { Undefined, Text, Real, Integer };

GroupClass classOf(int32_t code) {
  if (code >= 0 && code <= 9) return GroupClass::Text;
  if (code >= 10 && code <= 59) return GroupClass::Real;
  if (code >= 60 && code <= 79) return GroupClass::Integer;
  if (code >= 140 && code <= 147) return GroupClass::Real;
  if (code >= 170 && code <= 175) return GroupClass::Integer;
  if (code >= 210 && code <= 239) return GroupClass::Real;
  if (code >= 999 && code <= 1009) return GroupClass::Text;
  if (code >= 1010 && code <= 1059) return GroupClass::Real;
  if (code >= 1060 && code <= 1079) return GroupClass::Integer;
  return GroupClass::Undefined;
}

DxfPen& pen() { return writerSettings().dxfPen; }

// Writes one line to the pen's unit; the unit layer cuts trailing blanks and
// the record length. A failed write is recorded by the unit (the file writer
// that owns it then fails its save) and the writer goes on.
void writeLine(std::string_view line) { IWF_WRITE(pen().unit, line); }

// A text cut to what fits in a value line of the unit, never inside a
// double-byte character.
std::string_view textValue(std::string_view text) {
  std::size_t room = std::min(text.size(), kGroupBuffer);
  const int32_t length = unitRecordLength(pen().unit);
  if (length > 0) room = std::min(room, std::size_t(length));
  // Names come blank-filled: past the last other byte every byte is a blank
  // of its own, and all of them fit.
  const std::size_t filled = fixcol::trimRight(text.substr(0, room)).size();
  std::size_t end = 0;
  while (end < room) {
    if (end >= filled) {
      end = room;
      break;
    }
    const std::size_t step = isLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + step > room) break;
    end += step;
  }
  return text.substr(0, end);
}

bool blank(std::string_view name) { return fixcol::trimRight(name).empty(); }

// A pen that has no layer yet draws on layer "0", which every drawing has: an
// empty layer name is no DXF.
void entityHead(std::string_view kind) {
  const DxfPen& p = pen();
  DXFGRS(0, kind);
  DXFGRS(8, blank(p.layer.view()) ? std::string_view("0") : p.layer.view());
  DXFGRI(67, p.space);
}

// Line type and text style groups; without a name set the entity keeps the
// reader's default (by layer, STANDARD) instead of an empty name.
void lineTypeGroup() {
  if (!blank(pen().lineType.view())) DXFGRS(6, pen().lineType.view());
}
void textStyleGroup() {
  if (!blank(pen().textStyle.view())) DXFGRS(7, pen().textStyle.view());
}

void point(int32_t firstCode, double x, double y, double z) {
  DXFGRR(firstCode, x);
  DXFGRR(firstCode + 10, y);
  DXFGRR(firstCode + 20, z);
}

// The groups of one TEXT; alignment groups only when asked for.
void textEntity(double px, double py, double z, double height, std::string_view text, double angle,
                bool alignment, double x, double y) {
  const DxfPen& p = pen();
  entityHead("TEXT");
  DXFGRR(10, px);
  DXFGRR(20, py);
  DXFGRR(30, z);
  DXFGRR(40, height);
  DXFGRR(41, p.widthFactor);
  DXFGRS(1, text);
  if (angle != 0.0) DXFGRR(50, angle);
  textStyleGroup();
  if (alignment && (p.hAlign != 0 || p.vAlign != 0)) {
    DXFGRI(72, p.hAlign);
    point(11, x, y, z);
    DXFGRI(73, p.vAlign);
  }
}

}  // namespace

void DXFUNI(int32_t unit) { pen().unit = unit; }
void DXFSPC(int32_t space) { pen().space = space; }

void DXFSWS(int32_t value, int32_t selector) {
  DxfPen& p = pen();
  switch (selector) {
    case kPolylineSwitch: p.polylineSwitch = value; break;
    case kWholeTextSwitch: p.wholeTextSwitch = value; break;
    case kBulgeSwitch: p.bulgeSwitch = value; break;
    default: break;
  }
}

void DXFSWG(int32_t& value, int32_t selector) {
  const DxfPen& p = pen();
  switch (selector) {
    case kPolylineSwitch: value = p.polylineSwitch; break;
    case kWholeTextSwitch: value = p.wholeTextSwitch; break;
    case kBulgeSwitch: value = p.bulgeSwitch; break;
    default: break;
  }
}

void DXFLAY(std::string_view name) { pen().layer.assign(name); }
void DXFSTY(std::string_view name) { pen().textStyle.assign(name); }
void DXFLTP(std::string_view name) { pen().lineType.assign(name); }

void DXFTXP(int32_t hAlign, int32_t vAlign, double widthFactor) {
  DxfPen& p = pen();
  p.hAlign = hAlign;
  p.vAlign = vAlign;
  p.widthFactor = widthFactor;
}

namespace {

// The line of a group code, formatted once for each code a group may have.
constexpr int32_t kHighestGroupCode = 1079;

std::string_view codeLine(int32_t code) {
  static const auto lines = [] {
    std::vector<std::string> all(std::size_t(kHighestGroupCode) + 1);
    for (int32_t c = 0; c <= kHighestGroupCode; ++c) all[std::size_t(c)] = fixcol::formatInt(c, 4);
    return all;
  }();
  return lines[std::size_t(code)];
}

// The value lines of the reals written last, by their bits: a drawing writes
// most coordinates twice or more (a line's end is the next one's start, the
// heights are 0), and FORMND gives a value the same text every time it
// writes it. A value FORMND could not write (it says so each time) is not kept.
class RealLines {
 public:
  std::string_view of(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Entry& e = entries_[std::size_t((bits ^ (bits >> 29) ^ (bits >> 47)) % kEntries)];
    if (e.held && e.bits == bits) return e.text;
    const int64_t unwrittenBefore = frameState().unwrittenReals;
    e.text = FORMND(value, 15);
    e.bits = bits;
    e.held = frameState().unwrittenReals == unwrittenBefore;
    return e.text;
  }

 private:
  static constexpr std::size_t kEntries = 61;
  struct Entry {
    uint64_t bits = 0;
    bool held = false;
    std::string text;
  };
  std::array<Entry, kEntries> entries_;
};

RealLines& realLines() {
  static RealLines lines;
  return lines;
}

}  // namespace

void DXFGRP(int32_t code, std::string_view text, int32_t integer, double real) {
  const GroupClass kind = classOf(code);
  if (kind == GroupClass::Undefined) {
    const std::string message = cp932("未定義グループコード:") + fixcol::formatInt(code, 5);
    IW_MSGBOX(message, int32_t(message.size()));
    return;
  }
  writeLine(codeLine(code));
  switch (kind) {
    case GroupClass::Text: writeLine(textValue(text)); break;
    case GroupClass::Integer: writeLine(fixcol::formatInt(integer, 8)); break;
    default: writeLine(realLines().of(real)); break;
  }
}

void DXFGRI(int32_t code, int32_t value) { DXFGRP(code, {}, value, 0.0); }
void DXFGRS(int32_t code, std::string_view text) { DXFGRP(code, text, 0, 0.0); }
void DXFGRR(int32_t code, double value) { DXFGRP(code, {}, 0, value); }

void DXFLIN(double x1, double y1, double z1, double x2, double y2, double z2) {
  entityHead("LINE");
  point(10, x1, y1, z1);
  point(11, x2, y2, z2);
  lineTypeGroup();
}

void DXFCIR(double x, double y, double z, double radius) {
  entityHead("CIRCLE");
  point(10, x, y, z);
  DXFGRR(40, radius);
  lineTypeGroup();
}

void DXFPLN(const double* x, const double* y, const double* z, const double* endDir, const double* startDir,
            int32_t flags, int32_t count) {
  const DxfPen& p = pen();
  const bool solid = (flags & kPolyline3D) != 0;
  const bool bulges = (flags & kPolylineBulges) != 0 && !solid && p.bulgeSwitch != 0;
  if (count < 2) return;
  if (p.polylineSwitch == 0 || count == 2) {
    for (int32_t i = 0; i + 1 < count; ++i) DXFLIN(x[i], y[i], z[i], x[i + 1], y[i + 1], z[i + 1]);
    return;
  }
  entityHead("POLYLINE");
  DXFGRI(66, 1);
  point(10, 0.0, 0.0, 0.0);
  DXFGRI(70, solid ? 8 : 128);
  lineTypeGroup();
  for (int32_t i = 0; i < count; ++i) {
    entityHead("VERTEX");
    point(10, x[i], y[i], z[i]);
    if (!bulges) continue;
    // The bulge of a segment is the tangent of a quarter of its turn: the
    // change of direction from leaving point i to arriving at point i + 1,
    // brought into (-pi, pi]. The last vertex has no segment after it.
    double bulge = -1.0;
    if (i + 1 < count) {
      const double turn = endDir[i + 1] - startDir[i];
      bulge = std::tan(std::atan2(std::sin(turn), std::cos(turn)) / 4.0);
    }
    DXFGRR(42, bulge);
  }
  entityHead("SEQEND");
}

void DXFTXT(double x, double y, double z, double height, std::string_view text, double angle) {
  const DxfPen& p = pen();
  const double a = angle * kTextPi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  const double width = height * double(text.size()) * p.widthFactor;
  double dx = 0.0, dy = 0.0;
  if (p.hAlign == 1) dx = width / 2.0;
  else if (p.hAlign == 2) dx = width;
  if (p.vAlign == 1) dy = -height / 3.0;
  else if (p.vAlign == 2) dy = height / 2.0;
  else if (p.vAlign == 3) dy = height;
  // The left end of the baseline of a text whose alignment point is (x, y).
  const double px = x - (dx * ca - dy * sa), py = y - (dx * sa + dy * ca);
  if (p.wholeTextSwitch != 0) {
    textEntity(px, py, z, height, text, angle, true, x, y);
    return;
  }
  // One TEXT per character, each at its own byte position; a double-byte
  // character stays whole and takes two positions.
  const double stepX = height * p.widthFactor * ca, stepY = height * p.widthFactor * sa;
  for (std::size_t k = 0; k < text.size();) {
    const std::size_t size = isLeadByte(static_cast<unsigned char>(text[k])) && k + 1 < text.size() ? 2 : 1;
    if (text[k] != ' ')
      textEntity(px + double(k) * stepX, py + double(k) * stepY, z, height, text.substr(k, size), angle, false, x, y);
    k += size;
  }
}

}  // namespace qx
