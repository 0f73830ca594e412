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
#include "geometry/kernel_constants.h"
#include "geometry/line_builders.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "geometry/station.h"
#include "steps/girder_lines.h"
#include "steps/step_support.h"
#include "base/area_allocator.h"
#include "base/card_numbers.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "engine/error_queue.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/kernel_tables.h"
#include "base/file_save.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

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

// The cards of the file, put together before the file is opened, and the
// first thing that no card gives as it is, in the words of the box that
// refuses the file.
struct CardFile {
  std::vector<std::string> cards;
  std::string refusal;
  void put(const std::string& card) { cards.emplace_back(fixcol::trimRight(card)); }
  void refuse(const std::string& why) {
    if (refusal.empty()) refusal = why;
  }
};

// A length or coordinate read back from its field lies within this of the
// value written: half a millimetre.
constexpr double kFieldRounding = 5e-4;

// A length or coordinate in a field of `width` columns with `decimals`
// places, or with fewer where its integer digits need the room, as long as
// it reads back within half a millimetre; empty when no field of that width
// holds it so (the field would be asterisks, or the value rounded).
std::string lengthField(double value, int width, int decimals) {
  for (int places = decimals; places >= 0; --places) {
    std::string text = fixcol::formatFixed(value, width, places);
    if (text.find('*') != std::string::npos) continue;
    if (std::fabs(fixcol::readReal(text) - value) <= kFieldRounding) return text;
    break;
  }
  return {};
}

// Two sections that pass each other by up to a micrometre meet, as the
// card pass reads them; this much, with a tenth of it for the rounding of
// the fields that give them.
constexpr double kMeetingAllowance = 9e-7;
// A value read back within this of the value written is the value.
constexpr double kExactField = 1e-9;

// A length or width of a derived line's card: as lengthField gives it, with
// more decimals where the field has room for them and the value needs them.
// The shift lengths of two sections that meet within a base element must
// meet again as read: rounded to five decimals, the second could start up
// to ten micrometres before the first ends, which the card pass refuses as
// a section behind the one before it.
std::string fineLengthField(double value, int width, int decimals) {
  std::string text = lengthField(value, width, decimals);
  for (int places = decimals + 1; !text.empty() && places < width; ++places) {
    if (std::fabs(fixcol::readReal(text) - value) <= kExactField) break;
    const std::string finer = fixcol::formatFixed(value, width, places);
    if (finer.find('*') != std::string::npos) break;
    text = finer;
  }
  return text;
}

std::string nameOf(int32_t line) { return steps::lineName(line); }

// The boxes that name what no card of the file gives as it is.
std::string lineRefusal(int32_t line) {
  return cp932("ライン ") + std::string(fixcol::trimRight(nameOf(line))) +
         cp932(" は同じラインとして書き出せないため、ファイルを作成しません。");
}
std::string crossRefusal(int32_t cross) {
  return cp932("クロス ") + std::string(fixcol::trimRight(nameOf(cross))) +
         cp932(" は同じクロスとして書き出せないため、ファイルを作成しません。");
}
std::string stationRefusal(int32_t line) {
  return cp932("ライン ") + std::string(fixcol::trimRight(nameOf(line))) +
         cp932(" の測点は同じ測点として書き出せないため、ファイルを作成しません。");
}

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

// True where element e of line l carries a composite widening (two layers
// of sections added).
bool composite(int32_t e, int32_t l) { return kernelTables().elements.elementFlag(e, l) > 1000; }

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

// The start and end coordinates of the cards: six decimals, fewer where the
// value needs the room; false when it has none.
bool coordinateFields(const std::vector<double>& values, std::string& text) {
  for (double v : values) {
    const std::string field = lengthField(v, 15, 6);
    if (field.empty()) return false;
    text += field;
  }
  return true;
}

void independentLine(CardFile& out, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  std::string start = "LINI " + fixcol::padText(nameOf(l), 5);
  if (!coordinateFields({et.startX(1, l), et.startY(1, l)}, start)) return out.refuse(lineRefusal(l));
  out.put(start);
  for (int32_t e = 1; e <= elementCount(l); ++e) {
    const double rb = et.radiusStart(e, l), re = et.radiusEnd(e, l);
    std::string card = "LINI1" + std::string(transitionText(et.code(e, l)));
    if (!coordinateFields({et.endX(e, l), et.endY(e, l)}, card)) return out.refuse(lineRefusal(l));
    // The radii and the parameter as many digits as their ten columns
    // hold: a radius of -10000 or one of 100000 has no room for four
    // decimals, and a parameter keeps its digits.
    card += FORMND(rb, 10) + FORMND(re == rb ? 0.0 : re, 10) + FORMND(et.parameter(e, l), 10);
    // An arc towards or past its half circle also keeps its length: its
    // ends alone would read back as the short arc between them, or give its
    // length only to tens of micrometres.
    if (et.code(e, l) == 20 && arcKeepsItsLength(rb, et.length(e, l))) card += FORMND(et.length(e, l), 10);
    out.put(card);
  }
}

// The length of base element e of line b.
double baseElementLength(int32_t b, int32_t e) { return kernelTables().elements.length(e, b); }

bool plainLine(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  const int32_t base = et.baseLine(1, l);
  for (int32_t e = 2; e <= n; ++e)
    if (et.baseLine(e, l) != base) return false;
  return firstBaseElement(1, l) == 1 && et.widening3(1, l) <= kShiftTolerance &&
         lastBaseElement(n, l) == elementCount(base) && et.widening4(n, l) <= kShiftTolerance;
}

// True where the end of element e of line l (within one base element) is a
// joint of its base line's elements.
bool endsAtBaseJoint(int32_t e, int32_t l) {
  const double fromEnd = kernelTables().elements.widening4(e, l);
  return fromEnd <= kShiftTolerance ||
         baseElementLength(kernelTables().elements.baseLine(e, l), lastBaseElement(e, l)) - fromEnd <= kShiftTolerance;
}

// True where the elements of a plain line follow each other along the base
// line, each of some length: change points give such a line, the width
// stepping between two elements within a base element by two change points
// at one place. Change points cannot step the width at a joint of base
// elements (the section after the first would start in the next element),
// nor leave a gap, nor go back.
bool byChangePoints(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l), base = et.baseLine(1, l);
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t element = lastBaseElement(e, l);
    if (firstBaseElement(e, l) != element) return false;
    if (baseElementLength(base, element) - et.widening3(e, l) - et.widening4(e, l) <= kShiftTolerance) return false;
    if (e == n) break;
    const bool step = std::fabs(et.widening1(e + 1, l) - et.widening2(e, l)) > kWidthTolerance;
    if (firstBaseElement(e + 1, l) == element) {
      if (std::fabs(baseElementLength(base, element) - et.widening4(e, l) - et.widening3(e + 1, l)) > kShiftTolerance)
        return false;
      if (step && endsAtBaseJoint(e, l)) return false;
    } else {
      if (firstBaseElement(e + 1, l) != element + 1 || et.widening4(e, l) > kShiftTolerance ||
          et.widening3(e + 1, l) > kShiftTolerance || step)
        return false;
    }
  }
  return true;
}

std::string lind2(int32_t base, int32_t baseElement, int32_t point, const std::string& length,
                  const std::string& width) {
  return (fixcol::Writer("('LIND2',A5,I2.0,7X,I1.0,2A10,I5.0)") << std::string_view(nameOf(base)) << baseElement
                                                                 << point << std::string_view(length)
                                                                 << std::string_view(width) << 0)
      .str();
}

// A widening line by the cards it was read from, as they were read.
void keptCardsLine(CardFile& out, int32_t l) {
  const LineCardTexts& kept = engineTables().wideningCards;
  out.put((fixcol::Writer("('LIND ',A5)") << std::string_view(nameOf(l))).str());
  for (std::size_t k = 0; k < kept.line.size(); ++k)
    if (kept.line[k] == l) out.put(kept.text[k]);
}

// An IP-method line by the cards it was read from (its LIIP card first), as
// they were read.
void ipCardsLine(CardFile& out, int32_t l) {
  const LineCardTexts& kept = engineTables().ipLineCards;
  for (std::size_t k = 0; k < kept.line.size(); ++k)
    if (kept.line[k] == l) out.put(kept.text[k]);
}

bool hasKeptCards(const LineCardTexts& kept, int32_t l) {
  return std::find(kept.line.begin(), kept.line.end(), l) != kept.line.end();
}

// True where an element of independent line l starts away from the end of
// the one before it: an IP-method line whose curves overlap on a leg jumps
// back between them. LINI1 cards, each element starting where the one
// before it ends, cannot give that.
bool jumps(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  for (int32_t e = 1; e < elementCount(l); ++e)
    if (std::hypot(et.startX(e + 1, l) - et.endX(e, l), et.startY(e + 1, l) - et.endY(e, l)) > kFieldRounding)
      return true;
  return false;
}

// A change point of a plain line: the width at the end of element `end`
// (0: the start of the line).
struct ChangePoint {
  int32_t end;
  double width;
};

// The change points of a plain line whose elements follow each other: the
// widths at both ends of every element, one point where two meet with one
// width, and none within a stretch of one width, unless two elements meet
// there within a base element (its points keep every element of the line,
// so that the element numbers of the cards that name them hold).
std::vector<ChangePoint> changePoints(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  std::vector<ChangePoint> all;
  for (int32_t e = 1; e <= n; ++e) {
    for (const ChangePoint p : {ChangePoint{e - 1, et.widening1(e, l)}, ChangePoint{e, et.widening2(e, l)}}) {
      if (!all.empty() && all.back().end == p.end && std::fabs(all.back().width - p.width) <= kWidthTolerance) continue;
      all.push_back(p);
    }
  }
  std::vector<ChangePoint> kept;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const ChangePoint& p = all[k];
    const bool sameBefore = k == 0 || std::fabs(all[k - 1].width - p.width) <= kWidthTolerance;
    const bool sameAfter = k + 1 == all.size() || std::fabs(all[k + 1].width - p.width) <= kWidthTolerance;
    const bool elementsMeet = p.end >= 1 && p.end < n && !endsAtBaseJoint(p.end, l);
    if (!sameBefore || !sameAfter || elementsMeet) kept.push_back(p);
  }
  return kept;
}

// A widening line by the widths at the ends of its elements: a LIND1 card
// for each element, or LIND2 cards at its changes of width.
void derivedLine(CardFile& out, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  const auto field = [&](double value, std::string& text) {
    text = fineLengthField(value, 10, 5);
    return !text.empty();
  };
  std::vector<std::string> cards{(fixcol::Writer("('LIND ',A5)") << std::string_view(nameOf(l))).str()};
  std::string w1, w2, s1, s2;
  if (!plainLine(l) || !byChangePoints(l)) {
    for (int32_t e = 1; e <= n; ++e) {
      if (!field(et.widening1(e, l), w1) || !field(et.widening2(e, l), w2) || !field(et.widening3(e, l), s1) ||
          !field(et.widening4(e, l), s2))
        return out.refuse(lineRefusal(l));
      cards.push_back((fixcol::Writer("('LIND1',A5,I2,1X,I2,4A10,I5.0)")
                       << std::string_view(nameOf(et.baseLine(e, l))) << firstBaseElement(e, l)
                       << lastBaseElement(e, l) << std::string_view(w1) << std::string_view(w2)
                       << std::string_view(s1) << std::string_view(s2) << 0)
                          .str());
    }
  } else {
    const int32_t base = et.baseLine(1, l);
    const std::vector<ChangePoint> points = changePoints(l);
    for (const ChangePoint& p : points) {
      // The start of the line, or the end of an element.
      const bool start = p.end == 0;
      if (!field(start ? et.widening3(1, l) : et.widening4(p.end, l), s1) || !field(p.width, w1))
        return out.refuse(lineRefusal(l));
      cards.push_back(lind2(base, start ? firstBaseElement(1, l) : lastBaseElement(p.end, l), start ? 0 : 1, s1, w1));
    }
    if (points.empty()) {
      if (!field(0.0, s1) || !field(et.widening1(1, l), w1)) return out.refuse(lineRefusal(l));
      cards.push_back(lind2(base, 0, 0, s1, w1));
    }
  }
  for (const std::string& card : cards) out.put(card);
}

// The direction line of the parallel line (GSET kind 3) that gives line l:
// the base line of the first element of its base line.
int32_t directionLine(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t base = et.baseLine(1, l);
  return base >= 1 ? et.baseLine(1, base) : 0;
}

// The offset of the parallel line (GSET kind 3) that gives line l, by the
// elements as they stand (not mirrored): its width, on the side that the
// alignment program turns the offset to (where the perpendiculars of its
// base line first reach the direction line, which need not be the side of
// the base line's own width where the direction line winds or jumps back).
double parallelOffset(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t base = et.baseLine(1, l), direction = directionLine(l);
  if (base < 1 || direction < 1) return et.widening1(1, l);
  const CutLine cut = engineTables().cutLine;
  const double side = steps::parallelSide(base, direction);
  engineTables().cutLine = cut;
  return side * et.widening1(1, l);
}

void offsetLine(CardFile& out, int32_t l, double offset) {
  const ElementTable& et = kernelTables().elements;
  const int32_t base = et.baseLine(1, l);
  const int32_t direction = directionLine(l);
  const std::string field = lengthField(offset, 10, 5);
  if (field.empty()) return out.refuse(lineRefusal(l));
  out.put((fixcol::Writer("('GSET ',A5,I5,A5,A5,15X,A10)") << std::string_view(nameOf(l)) << 3
                                                            << std::string_view(nameOf(base))
                                                            << std::string_view(nameOf(direction))
                                                            << std::string_view(field))
              .str());
}

// True where line l, of one constant width, lies beside every element of
// its base line and nothing more: a parallel line (GSET kind 3) over the
// whole base line gives it.
bool besideWholeBase(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l), base = et.baseLine(1, l);
  if (base < 1 || n != elementCount(base)) return false;
  for (int32_t e = 1; e <= n; ++e)
    if (et.baseLine(e, l) != base || firstBaseElement(e, l) != e || lastBaseElement(e, l) != e ||
        et.widening3(e, l) > kShiftTolerance || et.widening4(e, l) > kShiftTolerance)
      return false;
  return true;
}

// True where another line of the file is laid off line l: a parallel line
// written by its offset has no elements of its own in the alignment
// program, so no line can be laid off it there.
bool baseOfAnother(const CreatedLines& c, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  for (int32_t m = 1; m <= lineTotal(); ++m) {
    if (m == l || c.skipped(m)) continue;
    const int32_t kind = kernelTables().lines.lineKind(m);
    if (kind != 2 && kind != 3) continue;
    for (int32_t e = 1; e <= elementCount(m); ++e)
      if (et.baseLine(e, m) == l) return true;
  }
  return false;
}

// How much longer (below 0: shorter) the LINI1 cards give element e of
// independent line l than it is: its ends as their coordinate fields hold them (six decimals round
// each coordinate by up to half a micrometre; beyond ten million metres the
// fields hold five decimals). 0 where a coordinate has no field, which
// refuses the line itself.
double lengthChange(int32_t e, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const double ends[4] = {et.startX(e, l), et.startY(e, l), et.endX(e, l), et.endY(e, l)};
  double held[4];
  for (int k = 0; k < 4; ++k) {
    const std::string field = lengthField(ends[k], 15, 6);
    if (field.empty()) return 0.0;
    held[k] = fixcol::readReal(field);
  }
  const double chordChange =
      std::hypot(held[2] - held[0], held[3] - held[1]) - std::hypot(ends[2] - ends[0], ends[3] - ends[1]);
  // An arc read by its chord grows by the chord's change over the cosine of
  // its half angle; one written with its length keeps it.
  const double R = et.radiusStart(e, l), length = et.length(e, l);
  if (et.code(e, l) != 20 || R == 0.0) return chordChange;
  if (arcKeepsItsLength(R, length)) return 0.0;
  const double beta = std::fmod(length, 2.0 * geo::kPi * std::abs(R)) / (2.0 * std::abs(R));
  return chordChange / std::cos(beta);
}
double lengthening(int32_t e, int32_t l) { return std::max(0.0, lengthChange(e, l)); }

// How much longer base element `element` of line `base` reads back than it
// is: the lengthening of the elements of the independent line under it (the
// element itself, or the base elements under an element of a widening line,
// down to the independent line), of those for which `counted` holds.
template <class Counted>
double baseLengthening(int32_t base, int32_t element, const Counted& counted, int depth = 0) {
  if (base < 1 || element < 1 || depth > sizeLimits().maxln) return 0.0;
  if (kernelTables().lines.lineKind(base) == 1) return counted(base) ? lengthening(element, base) : 0.0;
  const int32_t under = kernelTables().elements.baseLine(element, base);
  double sum = 0.0;
  for (int32_t k = firstBaseElement(element, base); k <= lastBaseElement(element, base); ++k)
    sum += baseLengthening(under, k, counted, depth + 1);
  return sum;
}

// True where two elements of dependent line l meet within a base element
// that reads back so much longer that they pass each other by more than
// the card pass lets sections meet: the end of the first is given from the
// base element's end and the start of the second from its start, and the
// alignment program would refuse the second section as one behind the
// first. Only independent lines for which `counted` holds count.
template <class Counted>
bool meetsOnALongerElement(int32_t l, const Counted& counted) {
  const ElementTable& et = kernelTables().elements;
  for (int32_t e = 1; e < elementCount(l); ++e) {
    const int32_t base = et.baseLine(e, l), element = lastBaseElement(e, l);
    if (et.baseLine(e + 1, l) != base || firstBaseElement(e + 1, l) != element || endsAtBaseJoint(e, l)) continue;
    // How far the second starts after the first ends (a gap between them,
    // or less than 0 where they pass each other a little).
    const double apart = et.widening3(e + 1, l) + et.widening4(e, l) - baseElementLength(base, element);
    if (baseLengthening(base, element, counted) - apart > kMeetingAllowance) return true;
  }
  return false;
}

// True where two change sections of one stage that widening line l was
// read from (its LIND1 cards) meet within a base element that reads back
// so much longer that they pass each other by more than the card pass lets
// sections meet. Only independent lines for which `counted` holds count.
template <class Counted>
bool keptSectionsMeetOnALongerElement(int32_t l, const Counted& counted) {
  struct Section {
    int32_t base = 0, last = 0;
    double end = 0.0;
  };
  std::vector<Section> previous[3];  // per stage, the last section on each base line
  const LineCardTexts& kept = engineTables().wideningCards;
  for (std::size_t k = 0; k < kept.line.size(); ++k) {
    if (kept.line[k] != l || kept.text[k].compare(0, 5, "LIND1") != 0) continue;
    std::string name;
    int32_t first = 0, last = 0, kind = 0, stage = 0;
    double w1 = 0.0, w2 = 0.0, start = 0.0, end = 0.0;
    fixcol::Reader(kept.text[k], "(5X,A5,I2,1X,I2,4F10.0,2I5)") >> name >> first >> last >> w1 >> w2 >> start >>
        end >> kind >> stage;
    const int32_t base = LINNO(nameWords(name));
    if (base < 1 || first < 1) continue;
    std::vector<Section>& sections = previous[std::clamp(stage, 0, 2)];
    auto before = std::find_if(sections.begin(), sections.end(), [&](const Section& p) { return p.base == base; });
    // Only where the one ends and the other starts within one base element
    // do its length come in: elsewhere both are measured past its end.
    if (before != sections.end() && before->last == first) {
      const double apart = start + before->end - baseElementLength(base, first);
      if (baseLengthening(base, first, counted) - apart > kMeetingAllowance) return true;
    }
    const Section section{base, last, end};
    if (before == sections.end()) {
      sections.push_back(section);
    } else {
      *before = section;
    }
  }
  return false;
}

// A change point of a LIND2 card: its base element, the end it is measured
// from (0 the start, 1 the end) and the distance. The point at the base
// line's end that closes the group is no card's.
struct KeptPoint {
  int32_t element = 0, referenceEnd = 0;
  double distance = 0.0;
  bool card = true;
};

// What the card pass makes of a change point: the base elements of the
// section up to it, whether that section has no length (no element), and
// whether the point lies behind the one before it (a refused line).
struct WalkedPoint {
  int32_t first = 0, last = 0;
  bool empty = false, back = false;
  bool operator==(const WalkedPoint&) const = default;
};

// Two change points this close make no section between them; a point this
// close to its element's end lies at that end (as the card pass takes them).
constexpr double kNoSectionLength = 1e-8;
constexpr double kAtElementEnd = 1e-9;

// The card pass's walk from change point to change point over an
// independent base line whose elements have `lengths`.
std::vector<WalkedPoint> walkPoints(const std::vector<KeptPoint>& points, const std::vector<double>& lengths) {
  const int32_t m = int32_t(lengths.size());
  const auto startOf = [&](int32_t element) {
    double at = 0.0;
    for (int32_t e = 1; e < element && e <= m; ++e) at += lengths[std::size_t(e - 1)];
    return at;
  };
  const auto length = [&](int32_t element) { return lengths[std::size_t(element - 1)]; };
  std::vector<WalkedPoint> walked;
  int32_t previousElement = 1;
  double previousRemaining = 0.0;
  for (const KeptPoint& q : points) {
    const bool first = walked.empty();
    int32_t startElement = 1;
    double startDistance = 0.0;
    if (!first) {
      startElement = previousElement;
      startDistance = length(startElement) - previousRemaining;
      if (previousRemaining < kAtElementEnd && startElement != m) ++startElement, startDistance = 0.0;
    }
    int32_t element = q.element >= 1 && q.element <= m ? q.element : 1;
    double remaining = q.referenceEnd == 0 ? length(element) - q.distance : q.distance;
    if (element != 1 && length(element) - remaining < kAtElementEnd) --element, remaining = 0.0;
    if (q.card) {
      // A point past an end of the base line is taken as that end.
      const double at = startOf(element + 1) - remaining;
      if (at > startOf(m + 1)) {
        element = m, remaining = 0.0;
      } else if (at < 0.0) {
        element = 1, remaining = length(1);
      }
    }
    const double sectionLength = length(element) - startDistance - remaining;
    const bool atPreviousJoint = !first && startElement == previousElement + 1 && startDistance == 0.0 &&
                                 element == previousElement && std::fabs(remaining) <= kMeetingAllowance;
    const bool empty = (startElement == element && sectionLength <= kNoSectionLength) || atPreviousJoint;
    const bool back = !first && q.card &&
                      startOf(element + 1) - remaining <
                          startOf(previousElement + 1) - previousRemaining - kMeetingAllowance;
    walked.push_back({startElement, element, empty, back});
    previousElement = element;
    previousRemaining = remaining;
  }
  return walked;
}

// True where the change points that widening line l was read from (its
// LIND2 cards) lay out other sections over the elements of its base line
// as the file gives them, longer or shorter by the rounding of their
// coordinates: two points given from the two ends of one base element that
// meet there, no section between them, would lie a fraction of a
// micrometre apart, and the section between them, read back, steps the
// line across from the one width to the other. Only independent base lines
// for which `counted` holds count.
template <class Counted>
bool keptPointsMoveApart(int32_t l, const Counted& counted) {
  const LineCardTexts& kept = engineTables().wideningCards;
  std::vector<KeptPoint> points;
  int32_t base = 0;
  for (std::size_t k = 0; k < kept.line.size(); ++k) {
    if (kept.line[k] != l || kept.text[k].compare(0, 5, "LIND2") != 0) continue;
    std::string name;
    KeptPoint p;
    fixcol::Reader(kept.text[k], "(5X,A5,I2,7X,I1,F10.0)") >> name >> p.element >> p.referenceEnd >> p.distance;
    const int32_t named = LINNO(nameWords(name));
    if (base == 0) base = named;
    if (named != base || base < 1) return false;
    p.referenceEnd = p.referenceEnd == 0 ? 0 : 1;
    points.push_back(p);
  }
  if (points.empty() || kernelTables().lines.lineKind(base) != 1 || !counted(base)) return false;
  const int32_t m = elementCount(base);
  if (m < 1) return false;
  points.push_back({m, 1, 0.0, false});
  std::vector<double> lengths, readBack;
  for (int32_t e = 1; e <= m; ++e) {
    lengths.push_back(baseElementLength(base, e));
    readBack.push_back(lengths.back() + lengthChange(e, base));
  }
  return walkPoints(points, lengths) != walkPoints(points, readBack);
}

// True where a dependent line's sections meet within an element of
// independent line r that its LINI1 cards would give too long for them: the
// IP cards it was read from give it as it is.
bool metWhereCoordinatesMoveIt(int32_t r) {
  const auto onR = [r](int32_t root) { return root == r; };
  for (int32_t m = 1; m <= lineTotal(); ++m) {
    const int32_t kind = kernelTables().lines.lineKind(m);
    if ((kind == 2 || kind == 3) && (meetsOnALongerElement(m, onR) || keptSectionsMeetOnALongerElement(m, onR) ||
                                     keptPointsMoveApart(m, onR)))
      return true;
  }
  return false;
}

// A line laid off a widening line lies at its width along the normals of
// that line's elements, and its joints are repaired where its elements do
// not meet. Read back from the file, the base line under them lies a
// micrometre or so off (its coordinates to six decimals, or fewer far out).
// That turns an element of the widening line a millimetre long (a near-step,
// a width changing by millimetres over no length, or a sharp kink) by a
// thousandth of a radian, and the line laid off it by as much times its
// width; and where the repair of a joint of the line laid off it found no
// meeting, the same search may find one read back, centimetres away. Such
// lines are not written.

// A line beside an element of a widening line shorter than a thousandth of
// its width from it.
constexpr double kWidthOverElement = 1000.0;
// The repair's search of a joint it left open is started this far off the
// middle of the gap too, to see whether it comes out otherwise there.
constexpr double kRepairNudges[] = {1e-7, 1e-6, 1e-5};

// True where line l lies beside a widening line and a joint of it that its
// sections do not leave open stays open, while the repair's search started
// a hair's breadth off finds a meeting.
bool openBesideAWideningLine(int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  bool besideWidening = false;
  for (int32_t e = 1; e <= n && !besideWidening; ++e) {
    const int32_t base = et.baseLine(e, l);
    const int32_t kind = base >= 1 ? kernelTables().lines.lineKind(base) : 0;
    besideWidening = kind == 2 || kind == 3;
  }
  if (!besideWidening) return false;
  for (int32_t j = 1; j < n; ++j) {
    if (!jointLeftOpen(l, j)) continue;
    for (const double nudge : kRepairNudges)
      if (jointMeetsNearby(l, j, nudge)) return true;
  }
  return false;
}

// True where line l, or a widening line under it, lies beside an element of
// a widening line shorter than its width from it over kWidthOverElement.
bool besideShortElements(int32_t l, int depth = 0) {
  const ElementTable& et = kernelTables().elements;
  if (depth > sizeLimits().maxln) return false;
  std::vector<int32_t> bases;
  for (int32_t e = 1; e <= elementCount(l); ++e) {
    const int32_t base = et.baseLine(e, l);
    const int32_t kind = base >= 1 ? kernelTables().lines.lineKind(base) : 0;
    if (kind != 2 && kind != 3) continue;
    const double width = std::max(std::fabs(et.widening1(e, l)), std::fabs(et.widening2(e, l)));
    for (int32_t k = firstBaseElement(e, l); k <= lastBaseElement(e, l); ++k)
      if (width > kWidthOverElement * baseElementLength(base, k)) return true;
    if (std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
  }
  return std::any_of(bases.begin(), bases.end(), [depth](int32_t base) { return besideShortElements(base, depth + 1); });
}

// How a line goes into the file: the cards that give the alignment program
// the same line, or why none do.
enum class LineForm { None, Independent, IpCards, Derived, KeptCards, Offset, Unwritable };

// A widening line whose every element widens straight is written by the
// widths at its element ends, one at a constant width beside every element
// of a widening line by its offset (unless another line is laid off it);
// any other law lies in the sections it was read from, which its cards give
// again. So does a line that widens straight where another line is laid
// off it: the widths at its element ends give its points, but each of its
// elements would carry a section of its own, while the line laid off it
// takes its elements' sections, and follows them past the elements' ends
// where its own joints are repaired (a line laid off elements 1 and 3 of a
// linear section over three base elements ran 228 m short over the gap on
// element 2). An independent line is written by its elements, or by the IP
// cards it was read from where it jumps back. A line for which none of
// these holds cannot be written (the base element fields of the derived
// cards hold two digits).
LineForm formOf(const CreatedLines& c, int32_t l) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = elementCount(l);
  if (c.skipped(l) || n == 0) return LineForm::None;
  const int32_t kind = kernelTables().lines.lineKind(l);
  bool straight = true, constant = true, fits = true;
  for (int32_t e = 1; e <= n; ++e) {
    if (kind == 1 && transitionText(et.code(e, l)) == nullptr) return LineForm::Unwritable;
    straight = straight && widensStraight(e, l);
    // A composite element's widths lie in its two layers, not in its own
    // width fields.
    constant = constant && !composite(e, l) && et.widening1(e, l) == et.widening1(1, l) &&
               et.widening2(e, l) == et.widening1(1, l);
    fits = fits && firstBaseElement(e, l) <= kLargestBaseElement && lastBaseElement(e, l) <= kLargestBaseElement;
  }
  if (kind == 1 && jumps(l))
    return hasKeptCards(engineTables().ipLineCards, l) ? LineForm::IpCards : LineForm::Unwritable;
  if (kind == 1 && hasKeptCards(engineTables().ipLineCards, l) && metWhereCoordinatesMoveIt(l))
    return LineForm::IpCards;
  if (kind == 1) return LineForm::Independent;
  if (kind != 2 && kind != 3) return LineForm::None;
  if (besideShortElements(l) || openBesideAWideningLine(l)) return LineForm::Unwritable;
  const bool kept = hasKeptCards(engineTables().wideningCards, l);
  if (kind == 3 && constant && besideWholeBase(l) && !baseOfAnother(c, l)) return LineForm::Offset;
  const bool derived = kind == 2 && straight && fits && !(kept && baseOfAnother(c, l));
  // Sections meeting within a base element give the meeting from both its
  // ends; change points by one point, from one end. An IP-method line read
  // from IP cards is written by them where a meeting on it needs that.
  const auto byCoordinates = [](int32_t root) { return !hasKeptCards(engineTables().ipLineCards, root); };
  if (derived) {
    // A card for each element, of stage 0: every two elements that meet.
    if (!(plainLine(l) && byChangePoints(l)) && meetsOnALongerElement(l, byCoordinates)) return LineForm::Unwritable;
    return LineForm::Derived;
  }
  if (!kept) return LineForm::Unwritable;
  return keptSectionsMeetOnALongerElement(l, byCoordinates) || keptPointsMoveApart(l, byCoordinates)
             ? LineForm::Unwritable
             : LineForm::KeptCards;
}

// The first line that cannot be written, 0 when every line can.
int32_t unwritableLine(const CreatedLines& c) {
  for (int32_t l = 1; l <= lineTotal(); ++l)
    if (formOf(c, l) == LineForm::Unwritable) return l;
  return 0;
}

// True where line l goes into the file.
bool written(const CreatedLines& c, int32_t l) {
  const LineForm form = formOf(c, l);
  return form != LineForm::None && form != LineForm::Unwritable;
}

void lineCards(CardFile& out, const CreatedLines& c) {
  // The offsets of the parallel lines, by the elements before the mirroring.
  std::vector<double> offsets(std::size_t(lineTotal()) + 1, 0.0);
  for (int32_t l = 1; l <= lineTotal(); ++l)
    if (formOf(c, l) == LineForm::Offset) offsets[std::size_t(l)] = parallelOffset(l);
  AXMIRR();
  for (int32_t l = 1; l <= lineTotal(); ++l) {
    if (formOf(c, l) == LineForm::Independent) independentLine(out, l);
    if (formOf(c, l) == LineForm::IpCards) ipCardsLine(out, l);
  }
  for (int32_t l = 1; l <= lineTotal(); ++l) {
    switch (formOf(c, l)) {
      case LineForm::Derived: derivedLine(out, l); break;
      case LineForm::KeptCards: keptCardsLine(out, l); break;
      case LineForm::Offset: offsetLine(out, l, offsets[std::size_t(l)]); break;
      default: break;
    }
  }
  AXMIRR();
}

// The road centre line's station definition: its STAL card, the STAL0 cards
// of its breaks and the STAL1 cards of its valid ranges whose lines are in
// the file. A valid range left out leaves the start of the next, where that
// continued from it, as its own.
void stationCards(CardFile& out, const BridgeLengthState& s, const CreatedLines& c) {
  const StationLineTable& st = engineTables().stationLineTable;
  const int32_t entry = s.roadStationEntry;
  if (entry < 1 || entry > st.count) return;
  const int32_t line = st.line(entry);
  std::vector<std::string> kept;
  for (std::size_t k = 0; k < engineTables().stationCards.entry.size(); ++k)
    if (engineTables().stationCards.entry[k] == entry) kept.push_back(engineTables().stationCards.text[k]);

  double length = st.realParam(entry, 1), number = 0.0, remainder = 0.0;
  LENSTA(entry, length, number, remainder, kLengthToStation);
  const double interval = st.realParam(entry, 3);
  for (const std::string& card : kept) {
    if (card.compare(0, 5, "STAL ") != 0) continue;
    // The card's own station where the table's origin station is no longer
    // it (a break at the origin has moved that to the break's start side,
    // and the card read again must register the break as it was), or where
    // the number of the station has no room in its five columns.
    int32_t cardNumber = 0;
    double cardRemainder = 0.0;
    fixcol::Reader(card, "(15X,I5,F10.0)") >> cardNumber >> cardRemainder;
    if (std::fabs(std::fabs(interval) * cardNumber + cardRemainder - st.realParam(entry, 2)) > 1e-9 ||
        fixcol::formatInt(fixcol::truncatedInteger(number), 5).find('*') != std::string::npos) {
      number = cardNumber;
      remainder = cardRemainder;
    }
  }
  // The interval as an integer where it is one, else as the card gave it.
  std::string intervalField = fixcol::formatInt(fixcol::truncatedInteger(interval), 5);
  if (interval != std::trunc(interval)) {
    intervalField = FORMND(interval, 5);
    if (fixcol::readReal(intervalField) != interval) intervalField.clear();
  }
  const std::string remainderField = lengthField(remainder, 10, 5);
  const std::string numberField = fixcol::formatInt(fixcol::truncatedInteger(number), 5);
  if (intervalField.empty() || intervalField.find('*') != std::string::npos || remainderField.empty() ||
      numberField.find('*') != std::string::npos)
    return out.refuse(stationRefusal(line));
  out.put((fixcol::Writer("('STAL ',A5,I5,A5,A10,A5)") << std::string_view(nameOf(line)) << st.intParam(entry, 1)
                                                       << std::string_view(numberField)
                                                       << std::string_view(remainderField)
                                                       << std::string_view(intervalField))
              .str());
  for (const std::string& card : kept)
    if (card.compare(0, 5, "STAL0") == 0) out.put(card);

  int32_t range = 0;
  std::string leftOutEnd;  // the end station (columns 31-45) of a range left out
  for (std::string card : kept) {
    if (card.compare(0, 5, "STAL1") != 0) continue;
    ++range;
    if (range > st.rangeCount(entry)) break;
    const int32_t left = st.rangeLine(entry, range, 1), right = st.rangeLine(entry, range, 2);
    card.resize(std::max<std::size_t>(card.size(), 45), ' ');
    if ((left != 0 && !written(c, left)) || (right != 0 && !written(c, right))) {
      leftOutEnd = card.substr(30, 15);
      continue;
    }
    int32_t startNumber = 0;
    double startRemainder = 0.0;
    fixcol::Reader(card, "(15X,I5,F10.0)") >> startNumber >> startRemainder;
    if (startNumber == 0 && startRemainder == 0.0 && !leftOutEnd.empty()) card.replace(15, 15, leftOutEnd);
    leftOutEnd.clear();
    out.put(card);
  }
}

// A CSET card: kind, five name fields, two values and an integer.
void cset(CardFile& out, int32_t cross, int32_t kind, const std::vector<int32_t>& names, double value = 0.0) {
  std::string card = "CSET " + fixcol::padText(nameOf(cross), 5) + fixcol::formatInt(kind, 5);
  for (std::size_t f = 0; f < 5; ++f) card += fixcol::padText(f < names.size() && names[f] ? nameOf(names[f]) : "", 5);
  const std::string field = value == 0.0 ? std::string(10, ' ') : lengthField(value, 10, 5);
  if (field.empty()) return out.refuse(crossRefusal(cross));
  out.put(card + field);
}

void cset1(CardFile& out, int32_t cross, double x1, double y1, double x2, double y2) {
  std::string card = "CSET1     ";
  if (!coordinateFields({x1, y1, x2, y2}, card)) return out.refuse(crossRefusal(cross));
  out.put(card);
}

// A cross placed on CL lies where the determination had it when the
// alignment program's crossing comes within this of that point.
constexpr double kCrossOnCL = 1e-4;

// The point of CL where the alignment program places a cross of two points
// (`CSET` kind 21 on CL) whose CSET1 card gives `points`: the crossing of
// CL with the straight through them that its crossing rule takes for the
// first point. Not found where the fields hold no such points.
steps::LinePoint placedOnCL(int32_t cl, const std::vector<double>& points) {
  std::string text;
  if (!coordinateFields(points, text)) return {};
  double held[4];
  for (int k = 0; k < 4; ++k) held[k] = fixcol::readReal(text.substr(std::size_t(15 * k), 15));
  const CutLine cut = engineTables().cutLine;
  QUIETS(1);
  steps::setCut(held[0], held[1], AZIMTH(held[0], held[1], held[2], held[3]));
  const steps::LinePoint p = steps::crossingOf(cl, kCutLineCross);
  QUIETS(0);
  engineTables().cutLine = cut;
  return p;
}

// A cross of two points on CL through (x1, y1) and (x2, y2), which the
// determination placed on CL at `at`. Where CL comes back near the bridge
// (a loop, a half circle), the straight through the two points may meet CL's
// other pass nearer the first point, and the alignment program would take
// that crossing: the cross is then given by the point on CL itself and a
// second point as far along the straight as the two were apart, which is the
// same straight in the same direction. A cross that neither pair places
// where it was is refused.
void crossOnCL(CardFile& out, int32_t cl, int32_t cross, double x1, double y1, double x2, double y2,
               const Crossing& at) {
  const auto placedAt = [&](const std::vector<double>& points) {
    const steps::LinePoint p = placedOnCL(cl, points);
    return p.found && std::hypot(p.x - at.x, p.y - at.y) <= kCrossOnCL;
  };
  if (cl == 0 || !at.found || placedAt({x1, y1, x2, y2})) return cset1(out, cross, x1, y1, x2, y2);
  const std::vector<double> onCL = {at.x, at.y, at.x + (x2 - x1), at.y + (y2 - y1)};
  if (!placedAt(onCL)) return out.refuse(crossRefusal(cross));
  cset1(out, cross, onCL[0], onCL[1], onCL[2], onCL[3]);
}

// Where the determination had a line of its own on CL: the crossing of CL
// with the line's straight on the bridge's pass, nearest along CL to the
// parapet front of its side (at `near`).
Crossing onCL(int32_t cl, const BridgeRay& ray, double near) {
  const CutLine cut = engineTables().cutLine;
  QUIETS(1);
  const Crossing c = crossOnBridgePass(cl, ray, near);
  QUIETS(0);
  engineTables().cutLine = cut;
  return c;
}

void crossCards(CardFile& out, const BridgeLengthState& s, const CreatedLines& c) {
  for (int side = 0; side < 2; ++side) {
    const int32_t front = side == 0 ? c.A1 : c.A2;
    if (front == 0) continue;
    cset(out, front, 21, {0, 0, 0, c.CL});
    const BridgeRay& ray = s.detLine[side == 0 ? kDetA1 : kDetA2];
    Crossing at;
    at.x = ray.x, at.y = ray.y, at.found = s.frontsOriented;
    crossOnCL(out, c.CL, front, s.corner[0][side].x, s.corner[0][side].y, s.corner[2][side].x,
              s.corner[2][side].y, at);
  }
  if (c.A1 == 0 || c.K1 == 0 || c.K2 == 0 || c.A2 == 0 || s.resultValid == 0) return;
  cset(out, c.K1, 6, {c.A1, c.A2}, s.in.seatWidthA1);
  cset(out, c.K2, 6, {c.A2, c.A1}, s.in.seatWidthA2);
  const ElementTable& et = kernelTables().elements;
  const std::pair<int32_t, FootingEntry> footings[] = {
      {c.PB1, kFootPB1}, {c.F1, kFootF1}, {c.F2, kFootF2}, {c.PB2, kFootPB2}};
  for (const auto& [l, entry] : footings) {
    if (l == 0) continue;
    cset(out, l, 21, {0, 0, 0, c.CL});
    const double near = s.detClLength[entry == kFootPB1 || entry == kFootF1 ? kDetA1 : kDetA2];
    crossOnCL(out, c.CL, l, et.startX(1, l), et.startY(1, l), et.endX(1, l), et.endY(1, l),
              onCL(c.CL, s.footingLine[entry], near));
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
  CardFile out;
  if (const int32_t offending = unwritableLine(created); offending != 0) {
    out.refuse(lineRefusal(offending));
  } else {
    controlCards(out);
    lineCards(out, created);
    stationCards(out, s, created);
    crossCards(out, s, created);
  }
  if (!out.refusal.empty()) {
    IW_MSGBOX(out.refusal, int32_t(out.refusal.size()));
    return -1;
  }
  FileSave file;
  if (!file.open(kExportUnit, path, kRecordLength)) {
    warningBox("出力先ファイルが開けません。");
    return -1;
  }
  for (const std::string& card : out.cards) file.write(card);
  if (!file.commit()) {
    warningBox("出力先ファイルに書き込めません。");
    return -1;
  }
  return 0;
}

}  // namespace qx
