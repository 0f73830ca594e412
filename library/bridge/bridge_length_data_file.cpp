// WRITEFILEQXA: an alignment data file from the last bridge-length
// calculation. The lines of the calculation become line cards, the abutment,
// seat-front and footing lines crosses of the road centre line, and the
// output ranges list the road and girder lines across the abutments. Nothing
// is recalculated: the engine tables are read as the last calculation left
// them.
#include "bridge/bridge_length_data_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/bridge_length.h"
#include "geometry/element_loader.h"
#include "geometry/station.h"
#include "steps/step_support.h"
#include "base/area_allocator.h"
#include "base/card_numbers.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/file_save.h"
#include "base/fixcol.h"
#include "base/message_hook.h"

namespace qx {
namespace {

constexpr int32_t kExportUnit = 43;
constexpr int32_t kRecordLength = 85;
// A dependent line is plain when its shift lengths at both ends stay within this.
constexpr double kShiftTolerance = 1e-5;
// Widths closer than this are one width.
constexpr double kWidthTolerance = 1e-5;
// The base element fields of LIND1 and LIND2 hold two digits.
constexpr int32_t kLargestBaseElement = 99;

struct CardFile {
  FileSave file;
  void put(const std::string& card) { file.write(fixcol::trimRight(card)); }
};

std::string nameOf(int32_t line) { return steps::lineName(line); }

// The lines that the determination created as crosses; they get no line card.
struct CreatedLines {
  int32_t A1, K1, B1, B2, K2, A2, PB1, F1, F2, PB2, G1, G, G2, L1, CL, L2;
  bool skipped(int32_t line) const {
    for (int32_t l : {A1, K1, B1, B2, K2, A2, PB1, F1, F2, PB2})
      if (l != 0 && l == line) return true;
    return false;
  }
};

CreatedLines createdLines(const BridgeLengthState& s) {
  const CrosRecord1& r = s.in;
  const CrosRecord2& r2 = s.in2;
  return {r.parapetFrontA1, r.seatFrontA1, r.limitLineA1, r.limitLineA2, r.seatFrontA2, r.parapetFrontA2,
          r2.parapetBackA1, r2.footingFrontLineA1, r2.footingFrontLineA2, r2.parapetBackA2,
          r.girderLeftLine, r.girderLine, r.girderRightLine, r.roadLine[0], r.roadLine[1], r.roadLine[2]};
}

int32_t lineTotal() {
  const int32_t block = engineTables().blockTable.currentBlock;
  return std::min(kernelTables().lines.lineCount + engineTables().blockTable.addLineCount(block), sizeLimits().maxln);
}

int32_t elementCount(int32_t line) {
  return std::clamp(kernelTables().lines.elementCount(line), 0, sizeLimits().maxen);
}

// First and last base element of dependent element (e, l).
int32_t firstBaseElement(int32_t e, int32_t l) {
  return kernelTables().elements.firstBaseElement(e, l, sizeLimits().maxen);
}
int32_t lastBaseElement(int32_t e, int32_t l) {
  return kernelTables().elements.lastBaseElement(e, l, sizeLimits().maxen);
}

// True where the width of a built widening element runs straight (constant
// or linear): the widths at its ends give it, whatever section it is a
// piece of. A quartic, sine or composite law holds its section only over
// the whole section, which the element may be a piece of.
bool widensStraight(int32_t e, int32_t l) {
  const int32_t type = kernelTables().elements.wideningType(e, l);
  return type == 0 || type == 1;
}

// The text of columns 6-10 of the LINI1 card of an element of an
// independent line, by its element code: blank for a straight, an arc and a
// clothoid by the series; the integrated clothoid by its parameter A, the
// cubic and the sine transition by their tangent length (the parameter the
// element keeps, whichever length the card gave). Null for a code that no
// LINI1 card gives.
const char* transitionText(int32_t code) {
  if (code == 10 || code == 20) return "     ";
  const int32_t family = code % 100 / 10, turn = code % 10;
  if (family < 3 || family > 6 || turn < 1 || turn > 2) return nullptr;
  switch (code / 100) {
    case 0: return "     ";
    case 1: return "CLT  ";
    case 2: return "CUBTL";
    case 3: return "SINTL";
    default: return nullptr;
  }
}

void controlCards(CardFile& out) {
  const EngineSwitches& w = engineTables().switches;
  std::string head(8, ' ');
  std::memcpy(head.data(), w.contHead.data(), 8);
  fixcol::Writer cont("('CONT ',A8,2X,9I5,5X,I5)");
  cont << std::string_view(head);
  for (int k = 1; k <= 8; ++k) cont << w.contOption(k);
  cont << w.contOption9Copy << w.contOption(11);
  out.put(cont.str());
  out.put((fixcol::Writer("('TITL ',I5,A55)") << w.axisFlag << std::string_view(w.title.data(), w.title.size())).str());
}

void independentLine(CardFile& out, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  out.put((fixcol::Writer("('LINI ',A5,2F15.6)") << std::string_view(nameOf(l)) << et.startX(1, l) << et.startY(1, l))
              .str());
  for (int32_t e = 1; e <= elementCount(l); ++e) {
    const double rb = et.radiusStart(e, l), re = et.radiusEnd(e, l);
    // The radii and the parameter as many digits as their ten columns
    // hold: a radius of -10000 or one of 100000 has no room for four
    // decimals, and a parameter keeps its digits.
    out.put((fixcol::Writer("('LINI1',A5,2F15.6,3A10)")
             << std::string_view(transitionText(et.code(e, l))) << et.endX(e, l) << et.endY(e, l)
             << std::string_view(FORMND(rb, 10)) << std::string_view(FORMND(re == rb ? 0.0 : re, 10))
             << std::string_view(FORMND(et.parameter(e, l), 10)))
                .str());
  }
}

bool plainLine(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  const int32_t base = et.baseLine(1, l);
  for (int32_t e = 2; e <= n; ++e)
    if (et.baseLine(e, l) != base) return false;
  return firstBaseElement(1, l) == 1 && et.widening3(1, l) <= kShiftTolerance &&
         lastBaseElement(n, l) == elementCount(base) && et.widening4(n, l) <= kShiftTolerance;
}

std::string lind2(int32_t base, int32_t baseElement, int32_t point, double length, double width, int32_t stage) {
  return (fixcol::Writer("('LIND2',A5,I2.0,7X,I1.0,2F10.5,I5.0)")
          << std::string_view(nameOf(base)) << baseElement << point << length << width << stage)
      .str();
}

// A widening line by the cards it was read from, as they were read.
void keptCardsLine(CardFile& out, int32_t l) {
  const WideningCardTexts& kept = engineTables().wideningCards;
  out.put((fixcol::Writer("('LIND ',A5)") << std::string_view(nameOf(l))).str());
  for (std::size_t k = 0; k < kept.line.size(); ++k)
    if (kept.line[k] == l) out.put(kept.text[k]);
}

bool hasKeptCards(int32_t l) {
  const std::vector<int32_t>& lines = engineTables().wideningCards.line;
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// A widening line by the widths at the ends of its elements: a LIND1 card
// for each element, or LIND2 cards at its changes of width.
void derivedLine(CardFile& out, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  out.put((fixcol::Writer("('LIND ',A5)") << std::string_view(nameOf(l))).str());
  if (!plainLine(l)) {
    for (int32_t e = 1; e <= n; ++e)
      out.put((fixcol::Writer("('LIND1',A5,I2,1X,I2,4F10.5,I5.0)")
               << std::string_view(nameOf(et.baseLine(e, l))) << firstBaseElement(e, l) << lastBaseElement(e, l)
               << et.widening1(e, l) << et.widening2(e, l) << et.widening3(e, l) << et.widening4(e, l) << 0)
                  .str());
    return;
  }
  const int32_t base = et.baseLine(1, l);
  double width = et.widening1(1, l);
  bool inRun = false, anyCard = false;
  for (int32_t e = 1; e <= n; ++e) {
    const double endWidth = et.widening2(e, l);
    if (std::fabs(endWidth - width) <= kWidthTolerance) {
      inRun = false;
      width = endWidth;
      continue;
    }
    if (!inRun) {
      // The start of the change: the start of the line, or the end of the element before.
      if (e == 1) out.put(lind2(base, firstBaseElement(1, l), 0, et.widening3(1, l), width, 0));
      else out.put(lind2(base, lastBaseElement(e - 1, l), 1, et.widening4(e - 1, l), width, 0));
      inRun = true;
    }
    out.put(lind2(base, lastBaseElement(e, l), 1, et.widening4(e, l), endWidth, 0));
    anyCard = true;
    width = endWidth;
  }
  if (!anyCard) out.put(lind2(base, 0, 0, 0.0, width, 0));
}

void offsetLine(CardFile& out, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t base = et.baseLine(1, l);
  const int32_t direction = base >= 1 ? et.baseLine(1, base) : 0;
  const double offset = base >= 1 && et.widening1(1, base) > 0.0 ? -et.widening1(1, l) : et.widening1(1, l);
  out.put((fixcol::Writer("('GSET ',A5,I5,A5,A5,15X,F10.5)") << std::string_view(nameOf(l)) << 3
                                                                << std::string_view(nameOf(base))
                                                                << std::string_view(nameOf(direction)) << offset)
              .str());
}

// How a line goes into the file: the cards that give the alignment program
// the same line, or why none do.
enum class LineForm { None, Independent, Derived, KeptCards, Offset, Unwritable };

// A widening line whose every element widens straight is written by the
// widths at its element ends, one at a constant width beside a widening
// line by its offset; any other law lies in the sections it was read from,
// which its cards give again. A line for which neither holds cannot be
// written (the base element fields of the derived cards hold two digits).
LineForm formOf(const CreatedLines& c, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  if (c.skipped(l) || n == 0) return LineForm::None;
  const int32_t kind = kernelTables().lines.lineKind(l);
  bool straight = true, constant = true, fits = true;
  for (int32_t e = 1; e <= n; ++e) {
    if (kind == 1 && transitionText(et.code(e, l)) == nullptr) return LineForm::Unwritable;
    straight = straight && widensStraight(e, l);
    constant = constant && et.widening1(e, l) == et.widening1(1, l) && et.widening2(e, l) == et.widening1(1, l);
    fits = fits && firstBaseElement(e, l) <= kLargestBaseElement && lastBaseElement(e, l) <= kLargestBaseElement;
  }
  if (kind == 1) return LineForm::Independent;
  if (kind != 2 && kind != 3) return LineForm::None;
  if (kind == 2 && straight && fits) return LineForm::Derived;
  if (kind == 3 && constant) return LineForm::Offset;
  return hasKeptCards(l) ? LineForm::KeptCards : LineForm::Unwritable;
}

// The first line that cannot be written, 0 when every line can.
int32_t unwritableLine(const CreatedLines& c) {
  for (int32_t l = 1; l <= lineTotal(); ++l)
    if (formOf(c, l) == LineForm::Unwritable) return l;
  return 0;
}

void lineCards(CardFile& out, const CreatedLines& c) {
  AXMIRR();
  for (int32_t l = 1; l <= lineTotal(); ++l)
    if (formOf(c, l) == LineForm::Independent) independentLine(out, l);
  for (int32_t l = 1; l <= lineTotal(); ++l) {
    switch (formOf(c, l)) {
      case LineForm::Derived: derivedLine(out, l); break;
      case LineForm::KeptCards: keptCardsLine(out, l); break;
      case LineForm::Offset: offsetLine(out, l); break;
      default: break;
    }
  }
  AXMIRR();
}

void stationCard(CardFile& out, const BridgeLengthState& s) {
  const StationLineTable& st = engineTables().stationLineTable;
  const int32_t entry = s.roadStationEntry;
  if (entry < 1 || entry > st.count) return;
  double length = st.realParam(entry, 1), number = 0.0, remainder = 0.0;
  LENSTA(entry, length, number, remainder, kLengthToStation);
  out.put((fixcol::Writer("('STAL ',A5,I5,I5,F10.5,I5)") << std::string_view(nameOf(st.line(entry)))
                                                         << st.intParam(entry, 1) << fixcol::truncatedInteger(number)
                                                         << remainder << fixcol::truncatedInteger(st.realParam(entry, 3)))
              .str());
}

// A CSET card: kind, five name fields, two values and an integer.
std::string cset(int32_t cross, int32_t kind, const std::vector<int32_t>& names, double value = 0.0) {
  fixcol::Writer card("('CSET ',A5,I5,5A5,F10.5,10X,5X)");
  card << std::string_view(nameOf(cross)) << kind;
  for (std::size_t f = 0; f < 5; ++f) card << std::string_view(f < names.size() && names[f] ? nameOf(names[f]) : "");
  card << value;
  std::string text = card.str();
  if (value == 0.0) text.replace(40, 10, 10, ' ');
  return text;
}

std::string cset1(double x1, double y1, double x2, double y2) {
  return (fixcol::Writer("('CSET1',5X,4F15.6)") << x1 << y1 << x2 << y2).str();
}

void crossCards(CardFile& out, const BridgeLengthState& s, const CreatedLines& c) {
  for (int side = 0; side < 2; ++side) {
    const int32_t front = side == 0 ? c.A1 : c.A2;
    if (front == 0) continue;
    out.put(cset(front, 21, {0, 0, 0, c.CL}));
    out.put(cset1(s.corner[0][side].x, s.corner[0][side].y, s.corner[2][side].x, s.corner[2][side].y));
  }
  if (c.A1 == 0 || c.K1 == 0 || c.K2 == 0 || c.A2 == 0 || s.resultValid == 0) return;
  out.put(cset(c.K1, 6, {c.A1, c.A2}, s.in.seatWidthA1));
  out.put(cset(c.K2, 6, {c.A2, c.A1}, s.in.seatWidthA2));
  const ElementTable& et = kernelTables().elements;
  for (int32_t l : {c.PB1, c.F1, c.F2, c.PB2}) {
    if (l == 0) continue;
    out.put(cset(l, 21, {0, 0, 0, c.CL}));
    out.put(cset1(et.startX(1, l), et.startY(1, l), et.endX(1, l), et.endY(1, l)));
  }
  const std::vector<int32_t> lines =
      c.G == 0 ? std::vector<int32_t>{c.L1, c.CL, c.L2} : std::vector<int32_t>{c.L1, c.G1, c.CL, c.G, c.G2, c.L2};
  const std::vector<int32_t> crosses =
      c.G == 0 ? std::vector<int32_t>{c.A1, c.A2} : std::vector<int32_t>{c.A1, c.K1, c.K2, c.A2};
  std::string lprt = "LPRT ", cprt = "CPRT ";
  for (int32_t l : lines) lprt += fixcol::padText(nameOf(l), 5);
  for (int32_t k : crosses) cprt += fixcol::padText(nameOf(k), 5);
  out.put(lprt);
  out.put(cprt);
}

}  // namespace

int32_t WRITEFILEQXA(const std::string& path) {
  const BridgeLengthState& s = bridgeState();
  const CreatedLines created = createdLines(s);
  if (const int32_t offending = unwritableLine(created); offending != 0) {
    warningBox("ライン " + std::string(fixcol::trimRight(nameOf(offending))) + " は同じラインとして書き出せないため、ファイルを作成しません。");
    return -1;
  }
  CardFile out;
  if (!out.file.open(kExportUnit, path, kRecordLength)) {
    warningBox("出力先ファイルが開けません。");
    return -1;
  }
  controlCards(out);
  lineCards(out, created);
  stationCard(out, s);
  crossCards(out, s, created);
  if (!out.file.commit()) {
    warningBox("出力先ファイルに書き込めません。");
    return -1;
  }
  return 0;
}

}  // namespace qx
