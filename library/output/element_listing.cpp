// The element listing: every element of every base line as the calculation
// left it, in one of four forms (straight, circular arc, transition,
// dependent element), under its own page header.
#include "output/element_listing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/result_listing.h"
#include "geometry/angles.h"
#include "geometry/element_loader.h"
#include "geometry/table_names.h"
#include "store/cp932.h"
#include "store/data_areas.h"
#include "store/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kHeaderLines = 5;
constexpr int32_t kNewPage = 10000;

// A value for F12.4 that fills the field with asterisks.
constexpr double kNoValue = 1e30;

struct Element {
  int32_t line, j;
  const ElementTable& t;
  double xb() const { return t.startX(j, line); }
  double yb() const { return t.startY(j, line); }
  double xe() const { return t.endX(j, line); }
  double ye() const { return t.endY(j, line); }
  double rb() const { return t.radiusStart(j, line); }
  double re() const { return t.radiusEnd(j, line); }
  double taub() const { return t.startAngle(j, line); }
  double taue() const { return t.endAngle(j, line); }
  double length() const { return t.length(j, line); }
};

int32_t& lineCount() { return areas().engine.listing.lineCount; }

void put(const std::string& record, int32_t lines) {
  listRecord(record, 0);
  lineCount() += lines;
}

// Degrees, minutes and seconds as I4 (or I5) "-" I2 "-" F4.1.
std::string angleText(double angle, int degreeWidth = 4) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(angle, degrees, minutes, seconds);
  return fixcol::formatInt(degrees, degreeWidth) + "-" + fixcol::formatInt(minutes, 2) + "-" +
         fixcol::formatFixed(seconds, 4, 1);
}

std::string real(double value) { return fixcol::formatFixed(value, 12, 4); }

std::string heading(int32_t j) { return " " + std::string(7, ' ') + fixcol::formatInt(j, 2) + " "; }

std::string lineHeader(int32_t line) { return "0     " + cp932("ライン ") + blockLineNameText(line); }

const char* familyText(int32_t family) {
  switch (family) {
    case 2: return "３次曲線　　　";
    case 3: return "正弦逓減曲線　";
    default: return "クロソイド曲線";
  }
}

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

void straightForm(const Element& e) {
  put(heading(e.j) + cp932("直線"), 1);
  put(" " + std::string(13, ' ') + "XB :" + real(e.xb()) + "     YB :" + real(e.yb()) + "     XE :" + real(e.xe()) +
          "      YE :" + real(e.ye()),
      1);
  put(" " + std::string(12, ' ') + "S.L :" + real(e.length()) + "    TAU :" + angleText(e.taub()), 1);
}

void arcForm(const Element& e) {
  put(heading(e.j) + cp932(e.rb() >= 0.0 ? "左曲り" : "右曲り") + cp932("円曲線"), 1);
  put(" " + std::string(13, ' ') + "XB :" + real(e.xb()) + "     YB :" + real(e.yb()) + "   TAUB :" + angleText(e.taub()),
      1);
  put(" " + std::string(13, ' ') + "XE :" + real(e.xe()) + "     YE :" + real(e.ye()) + "   TAUE :" + angleText(e.taue()),
      1);
  double xip = kNoValue, yip = kNoValue;
  if (!tangentCrossing(e, xip, yip)) xip = yip = kNoValue;
  put(" " + std::string(12, ' ') + "XIP :" + real(xip) + "    YIP :" + real(yip) + "    C.L :" + real(e.length()) +
          "       R :" + real(e.rb()),
      1);
}

void transitionForm(const Element& e, int32_t family) {
  const bool right = e.rb() < 0.0 || e.re() < 0.0;
  put(heading(e.j) + cp932(right ? "右曲り" : "左曲り") + cp932(familyText(family)), 1);
  put(" " + std::string(13, ' ') + "XB :" + real(e.xb()) + "     YB :" + real(e.yb()) + "     RB :" + real(e.rb()) +
          "    TAUB :" + angleText(e.taub()),
      1);
  put(" " + std::string(13, ' ') + "XE :" + real(e.xe()) + "     YE :" + real(e.ye()) + "     RE :" + real(e.re()) +
          "    TAUE :" + angleText(e.taue()),
      1);
  put(" " + std::string(12, ' ') + "XKA :" + real(e.t.frameX(e.j, e.line)) + "    YKA :" +
          real(e.t.frameY(e.j, e.line)) + "   TAUK :" + angleText(e.t.frameAngle(e.j, e.line)),
      1);
  put(" " + std::string(12, ' ') + "C.L :" + real(e.length()) + (family == 1 ? "      A :" : "     TL :") +
          real(e.t.parameter(e.j, e.line)),
      1);
}

void dependentForm(const Element& e, int32_t family, int32_t shape) {
  const int32_t base = e.t.baseLine(e.j, e.line);
  const std::string baseName = base >= 1 ? blockLineNameText(base) : std::string(5, ' ');
  const int32_t maxen = areas().limits.maxen;
  const int32_t range = e.t.baseRange(e.j, e.line);
  const int32_t baseElement = maxen > 0 ? range % maxen + 1 : range;
  std::string shapeText = cp932("直線          )");
  if (shape == 2) shapeText = cp932("円曲線        )");
  if (shape == 3) shapeText = cp932(familyText(family)) + ")";
  put(heading(e.j) + cp932("従属線 ( 基準線 ") + baseName + cp932("   要素番号 ") + fixcol::formatInt(baseElement, 2) +
          "   " + shapeText,
      1);
  const int32_t kind = e.t.wideningType(e.j, e.line);
  const double db = e.t.widening1(e.j, e.line), de = e.t.widening2(e.j, e.line);
  const char* mark = nullptr;
  if (kind == 0 || kind == 1) mark = db == de ? "平行拡幅" : "１次拡幅";
  if (kind == 4) mark = "４次拡幅";
  if (kind == 7) mark = "正弦拡幅";
  if (kind > 10000) mark = "複合拡幅";
  if (mark != nullptr) put("+" + std::string(65, ' ') + cp932(mark), 0);
  put(" " + std::string(13, ' ') + "XB :" + real(e.xb()) + "     YB :" + real(e.yb()) + "   TAUB :" +
          angleText(e.taub(), 5) + "     DB :" + real(db),
      1);
  put(" " + std::string(13, ' ') + "XE :" + real(e.xe()) + "     YE :" + real(e.ye()) + "   TAUE :" +
          angleText(e.taue(), 5) + "     DE :" + real(de),
      1);
  put(" " + std::string(12, ' ') + "C.L :" + real(e.length()), 1);
}

}  // namespace

void ELMHDR() {
  if (lineCount() <= areas().writers.rowsPerPage - kHeaderLines) return;
  const auto& title = areas().engine.switches.title;
  listRecord("1" + std::string(18, '-'), 0);
  listRecord(std::string(8, ' ') + cp932("要素"), 0);
  listRecord(" " + std::string(18, '-'), 0);
  listRecord(std::string(35, ' ') + std::string(title.data(), title.size()), 0);
  listRecord("", 0);
  lineCount() = kHeaderLines;
}

void ELMLST() {
  const LibraryAreas& a = areas();
  if (a.engine.switches.contOption(2) == 1 || a.writers.listSwitches[2] == 1) return;
  lineCount() = kNewPage;
  AXMIRR();
  const LineTable& lines = a.kernel.lines;
  const CorrectionLines& corrections = a.engine.correctionLines;
  for (int32_t i = 1; i <= std::min(lines.lineCount, a.limits.maxln); ++i) {
    const int32_t slot = corrections.slotOfLine(i);
    if (slot >= 1 && corrections.baseLine(slot) != i) continue;
    const int32_t n = lines.elementCount(i);
    if (n < 1) continue;
    auto header = [&] {
      put(lineHeader(i), 2);
      put("", 1);
    };
    ELMHDR();
    header();
    for (int32_t j = 1; j <= n; ++j) {
      ELMHDR();
      if (lineCount() == kHeaderLines) header();
      const Element e{i, j, a.kernel.elements};
      const int32_t code = e.t.code(j, i);
      const int32_t family = std::max(code / 100, 1);
      const int32_t shape = std::min(code % 100 / 10, 3);
      if (lines.lineKind(i) >= 2) {
        dependentForm(e, family, shape);
      } else if (shape == 2) {
        arcForm(e);
      } else if (shape == 3) {
        transitionForm(e, family);
      } else {
        straightForm(e);
      }
    }
  }
  AXMIRR();
}

}  // namespace qx
