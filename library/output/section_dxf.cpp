/*
 * Turns a section drawing file of keyword and value lines into DXF entities placed inside a
 * template. The drawing is read twice over the same unit: a first pass takes only the page size,
 * and a second, started when the template reaches the model label, walks the keywords in file
 * order and calls the entity writer for each. Both passes rely on a keyword's value lines being
 * consumed with it, since a value line met in keyword position ends the drawing pass. The page
 * record filled by the first pass supplies the template's width and height and the page offset of
 * the second.
 */
#include "output/section_dxf.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "output/dxf_template.h"
#include "output/dxf_writer.h"
#include "base/cp932.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kDrawingUnit = 48;
constexpr int32_t kDrawingRecordLength = 128;
// Bounds the passes of a keyword loop; value lines read inside the drawing loop are not counted.
constexpr int32_t kMostDrawingLines = 1000000;
constexpr int32_t kMostPolylinePoints = 1000;
// Characters of an unknown line that its message shows.
constexpr std::size_t kShownLine = 20;

// The defaults hold only when the keyword or its value line is absent; a field absent from an
// existing value line becomes 0.
struct PageSize {
  double width = 100.0;
  double height = 200.0;
  int32_t count = 1;
};

bool openDrawing(std::string_view path) {
  if (IWF_OPEN(kDrawingUnit, path, kUnitReadOnly | kUnitSilent, kDrawingRecordLength) == 0) return true;
  warningBox("CSVIEWの一時ファイルが開けません。");
  return false;
}

// Created only after a successful open, so that the early return on an unknown line also closes
// the unit.
struct DrawingUnit {
  ~DrawingUnit() { IW_CLOSE(kDrawingUnit, 0); }
};

// Numbers of a line in free form, separated by blanks or commas; a field
// that is not a number reads as 0.
std::vector<double> numbers(std::string_view line) {
  std::vector<double> values;
  std::string field;
  auto take = [&] {
    if (field.empty()) return;
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    // The whole field must convert: "12, 3.5 7mm" gives 12, 3.5 and 0. Adjacent separators make no
    // empty field, so "1,,2" gives two values.
    values.push_back(end != nullptr && *end == '\0' ? value : 0.0);
    field.clear();
  };
  for (const char c : line) {
    if (c == ' ' || c == ',' || c == '\t') take();
    else field += c;
  }
  take();
  return values;
}

double value(const std::vector<double>& values, std::size_t k) { return k < values.size() ? values[k] : 0.0; }
int32_t integer(const std::vector<double>& values, std::size_t k) { return int32_t(value(values, k)); }

// The line's text without trailing blanks, and without the first half of a
// double-byte character that the record length cut off.
std::string textOf(std::string_view line) {
  // The scan starts at the front because a second byte can have the value of a lead byte, so the
  // last byte alone doesn't tell whether it is half a character. The second trim removes blanks
  // that the cut exposes.
  std::string_view text = fixcol::trimRight(line);
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t size = isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + size > text.size()) break;
    end += size;
  }
  return std::string(fixcol::trimRight(text.substr(0, end)));
}

// True when the line starts with the keyword followed by a blank.
bool isKeyword(std::string_view line, std::string_view keyword) {
  // The blank keeps "dxf_text" from matching "dxf_textposition", so the order of the tests is
  // free.
  return line.size() > keyword.size() && line.substr(0, keyword.size()) == keyword && line[keyword.size()] == ' ';
}

PageSize readPageSize() {
  PageSize page;
  std::string line;
  for (int32_t n = 0; n < kMostDrawingLines && readUnitLine(kDrawingUnit, line); ++n) {
    if (!isKeyword(line, "dxf_pagesize")) continue;
    if (readUnitLine(kDrawingUnit, line)) {
      const std::vector<double> v = numbers(line);
      page.width = value(v, 0);
      page.height = value(v, 1);
      page.count = integer(v, 2);
    }
    break;
  }
  return page;
}

// A polyline: the switch and count line, then the point lines.
void polyline(double ox) {
  std::string line;
  if (!readUnitLine(kDrawingUnit, line)) return;
  const int32_t count = integer(numbers(line), 1);
  std::vector<double> x, y, z;
  int32_t read = 0;
  for (; read < count && readUnitLine(kDrawingUnit, line); ++read) {
    // Surplus points are still read, which leaves the file at the next keyword. With a count of
    // 1200, 1000 points are kept, 200 skipped and one warning shown.
    if (read >= kMostPolylinePoints) continue;
    const std::vector<double> v = numbers(line);
    x.push_back(value(v, 0) + ox);
    y.push_back(value(v, 1));
    z.push_back(value(v, 2));
  }
  if (read > kMostPolylinePoints) warningBox("ポリラインの点数が多すぎます。超過した点は無視します。");
  // The switch of the drawing file is not applied: flags 0, so the
  // directions play no part.
  const std::vector<double> noDirections(x.size(), 0.0);
  DXFPLN(x.data(), y.data(), z.data(), noDirections.data(), noDirections.data(), 0, int32_t(x.size()));
}

}  // namespace

void CSVDXF(std::string_view drawingPath, double pageWidth) {
  if (!openDrawing(drawingPath)) return;
  DrawingUnit closeDrawing;
  double ox = 0.0;
  std::string line, next;
  // Reads the line after a keyword (blank at the end of the file).
  auto following = [&]() -> const std::string& {
    // Blanks give no numbers and an empty text, so values absent at the end of the file read as 0.
    // The returned line is overwritten by the next call.
    if (!readUnitLine(kDrawingUnit, next)) next.assign(std::size_t(kDrawingRecordLength), ' ');
    return next;
  };
  for (int32_t n = 0; n < kMostDrawingLines && readUnitLine(kDrawingUnit, line); ++n) {
    if (isKeyword(line, "dxf_pagesize")) {
      // The page size is already known here; its value line is only stepped over.
      following();
    } else if (isKeyword(line, "dxf_newpage")) {
      ox += pageWidth;
    } else if (isKeyword(line, "dxf_space")) {
      DXFSPC(integer(numbers(following()), 0));
    } else if (isKeyword(line, "dxf_put_switch")) {
      const std::vector<double> v = numbers(following());
      DXFSWS(integer(v, 0), integer(v, 1));
    } else if (isKeyword(line, "dxf_layer")) {
      DXFLAY(textOf(following()));
    } else if (isKeyword(line, "dxf_style")) {
      DXFSTY(textOf(following()));
    } else if (isKeyword(line, "dxf_ltype")) {
      DXFLTP(textOf(following()));
    } else if (isKeyword(line, "dxf_textposition")) {
      const std::vector<double> v = numbers(following());
      DXFTXP(integer(v, 0), integer(v, 1), value(v, 2));
    } else if (isKeyword(line, "dxf_line")) {
      const std::vector<double> v = numbers(following());
      DXFLIN(value(v, 0) + ox, value(v, 1), value(v, 2), value(v, 3) + ox, value(v, 4), value(v, 5));
    } else if (isKeyword(line, "dxf_polyline")) {
      polyline(ox);
    } else if (isKeyword(line, "dxf_circle")) {
      const std::vector<double> v = numbers(following());
      DXFCIR(value(v, 0) + ox, value(v, 1), value(v, 2), value(v, 3));
    } else if (isKeyword(line, "dxf_text")) {
      // The numbers are taken before the text line replaces them in the shared buffer.
      const std::vector<double> v = numbers(following());
      const std::string text = textOf(following());
      DXFTXT(value(v, 0) + ox, value(v, 1), value(v, 2), value(v, 3), text, value(v, 4));
    } else {
      // A blank line in keyword position also lands here. Entities written before it stay in the
      // output.
      const std::string message = cp932("不正なラベルを検出") + line.substr(0, kShownLine);
      IW_MSGBOX(message, int32_t(message.size()));
      return;
    }
  }
}

int32_t WRITEFILECSVIEWDXF(std::string_view outputPath, std::string_view templatePath, std::string_view drawingPath) {
  PageSize page;
  auto readDrawing = [&] {
    if (!openDrawing(drawingPath)) return false;
    page = readPageSize();
    // The unit must be free again before CSVDXF opens it for the second pass.
    IW_CLOSE(kDrawingUnit, 0);
    return true;
  };
  auto fill = [&](int32_t label) {
    switch (label) {
      case kLabelPheight: writeDxfValue(page.height); return true;
      // Pages lie side by side, so three pages of width 210 give 630.
      case kLabelPwidth: writeDxfValue(double(page.count) * page.width); return true;
      case kLabelModelDa0:
        DXFSPC(0);
        CSVDXF(drawingPath, page.width);
        return true;
      // These labels are accepted with nothing written; false marks a label as unknown.
      case kLabelTableDa0:
      case kLabelFrameDa0: return true;
      default: return false;
    }
  };
  return writeFromTemplate(outputPath, templatePath, fill, readDrawing);
}

}  // namespace qx
