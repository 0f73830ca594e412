// Widening-line cards.
#include "engine/widening_cards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "geometry/element_eval.h"
#include "geometry/element_loader.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "geometry/offset_curves.h"
#include "geometry/widened_element.h"
#include "geometry/widening_lines.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// Input errors of the widening-line cards.
constexpr int32_t kTooManyLines = 1;
constexpr int32_t kGroupOutOfPlace = 3;
constexpr int32_t kTooManyElements = 4;
constexpr int32_t kDuplicateName = 6;
constexpr int32_t kNoBaseLine = 7;
constexpr int32_t kBadBaseElement = 8;
constexpr int32_t kBadStage = 10;
constexpr int32_t kWidthChangesOnDependentBase = 11;
constexpr int32_t kBadParameter = 80;
constexpr int32_t kDistanceOnDependentBase = 12;
constexpr int32_t kOtherBaseLine = 97;
constexpr int32_t kBaseWithoutElements = 116;

constexpr int32_t kLind1Code = 6;
constexpr int32_t kLind2Code = 56;

// A widening of exactly 0 is stored as this, so that it still counts as a
// widening where a width of 0 means "no widening".
constexpr double kZeroWidening = 1e-8;
// A change point this close to an element end lies at that end.
constexpr double kAtEnd = 1e-9;
// A section between two change points shorter than this makes no element.
constexpr double kNoLength = 1e-8;

void echo(const std::string& record) {
  PGHEAD();
  listRecord(record, !record.empty() && record[0] == '0' ? 2 : 1);
}

// The widening kinds the calculation knows; anything else is linear.
int32_t knownKind(int32_t kind) { return kind == 4 || kind == -4 || kind == 7 ? kind : 1; }

std::string turnLabel(double w) { return cp932(w < 0.0 ? "右" : "左"); }

// A stored section by its number (a change section's, or for change points
// the number of the point whose width it has) and its stretch of the base
// line, for a message that names it after the line is built.
struct PlacedSection {
  int32_t number = 0, base = 0;
  double start = 0, end = 0;
};

// Queues the errors of one group and remembers that it had one: a group
// with an error builds no line. Keeps the sections it stored.
struct GroupErrors {
  bool any = false;
  std::vector<PlacedSection> placed;
  void queue(int32_t code) {
    ERRQUE(code);
    any = true;
  }
};

double baseElementLength(int32_t line, int32_t element) {
  const KernelTables& k = kernelTables();
  if (line < 1 || element < 1 || element > sizeLimits().maxen) return 0.0;
  return k.elements.length(element, line);
}

int32_t baseElementCount(int32_t line) { return line >= 1 ? kernelTables().lines.elementCount(line) : 0; }

// Kind of the line that a section on `base` gives its dependent line.
int32_t dependentKind(int32_t base) { return base >= 1 && kernelTables().lines.lineKind(base) == 1 ? 2 : 3; }

// A section laid off a dependent line is that line moved sideways by one
// constant width (the chain's widths add up to the first line of its own
// kind): a width that changes along it has nothing to change along and would
// be dropped for its start width. Such a section is refused, of every stage
// and whether given by change sections or by change points.
void refuseChangingWidthOnDependentBase(int32_t base, double startWidth, double endWidth, GroupErrors& errors) {
  if (base >= 1 && dependentKind(base) == 3 && startWidth != endWidth) errors.queue(kWidthChangesOnDependentBase);
}

// One stored section of dependent line L.
struct Section {
  int32_t number = 0;  // as a message names it (PlacedSection)
  int32_t stage = 0, baseLine = 0, kind = 1, first = 1, last = 1;
  double startWidth = 0, endWidth = 0, startShift = 0, endShift = 0;
};

double elementStartPosition(int32_t base, int32_t element);

// Raises the open element count (held at maxen) and stores the section as
// element slot of L.
void storeSection(int32_t L, const Section& s, GroupErrors& errors) {
  KernelTables& k = kernelTables();
  const int32_t maxen = sizeLimits().maxen;
  int32_t& n = engineTables().cardSequence.openLineElements;
  ++n;
  if (n > maxen) {
    errors.queue(kTooManyElements);
    n = maxen;
  }
  if (L < 1 || L > sizeLimits().maxln) return;  // no line card before the section
  k.lines.lineKind(L) = dependentKind(s.baseLine);
  ElementTable& et = k.elements;
  // A base clothoid that winds beyond the clothoid series (no road
  // transition does) would be walked by a quadrature at every step of the
  // widened curve, for minutes: the section is refused. So is an integrated
  // one (the line card refuses it, but in a spare calculation the cards
  // after a line's first carry values, unchecked as elements): the line
  // built over it would be measured point by point along its windings.
  // A base element longer than the walks reach (a transition whose tangent
  // length runs it tens of kilometres) would be walked at every crossing,
  // foot and drawing of the line: the section is refused as well, unless it
  // widens a straight linearly (measured without a walk).
  if (s.baseLine >= 1 && s.baseLine <= sizeLimits().maxln) {
    const int32_t b = s.baseLine;
    for (int32_t e = std::max(s.first, 1); e <= std::min(s.last, k.lines.elementCount(b)); ++e) {
      const int32_t family = et.code(e, b) / 10;
      const bool clothoid = (family >= 3 && family <= 6) || (family >= 13 && family <= 16);
      const bool beyondSeries =
          clothoid && (clothoidBeyondSeries(et.radiusStart(e, b), et.radiusEnd(e, b), et.parameter(e, b)) ||
                       clothoidRunsBeyondSeries(et.radiusStart(e, b), et.radiusEnd(e, b), et.parameter(e, b),
                                                et.length(e, b)));
      const bool straightLinear = (et.code(e, b) == 10 || et.code(e, b) == 110) && s.kind == 1;
      if (beyondSeries || (!straightLinear && !(std::abs(et.length(e, b)) <= offsetWalkReach()))) {
        errors.queue(kBadParameter);
        break;
      }
    }
  }
  errors.placed.push_back({s.number, s.baseLine, elementStartPosition(s.baseLine, s.first) + s.startShift,
                           elementStartPosition(s.baseLine, s.last + 1) - s.endShift});
  et.code(n, L) = s.stage;
  et.baseLine(n, L) = s.baseLine;
  et.wideningType(n, L) = s.kind;
  et.baseRange(n, L) = s.last * maxen + s.first - 1;
  et.widening1(n, L) = s.startWidth;
  et.widening2(n, L) = s.endWidth;
  et.widening3(n, L) = s.startShift;
  et.widening4(n, L) = s.endShift;
  k.lines.elementCount(L) = n;
}

// Keeps a widening card of line L, its tag and the text after it, for the
// data file written from the run (LineCardTexts).
void keepCardText(int32_t L, std::string_view tag, const std::string& text) {
  if (L < 1 || L > sizeLimits().maxln) return;
  LineCardTexts& kept = engineTables().wideningCards;
  kept.line.push_back(L);
  kept.text.push_back(std::string(tag) + text);
}

void openGroup(GroupErrors& errors) {
  CardSequence& q = engineTables().cardSequence;
  q.openDependentElements = 0;
  if (q.openLineElements != 0) errors.queue(kGroupOutOfPlace);
}

// A section ends before it starts where the shift length on its start side
// and the one on its end side overlap: nothing lies between them to widen
// (a section of length 0 is a step of the width, and stays).
constexpr double kOverlapTolerance = 1e-6;
// The lengths of base elements far out are those of their end points, each
// held to a unit in the last place of its coordinates: 3e-5 m at 2e11 m, so
// that shift lengths that fill an element may pass its length by that much.
// Eight units in the last place of the base elements' farthest coordinate
// stay below 1e-6 m up to 5e8 m, where roads lie.
constexpr double kOverlapUlps = 8.0;

// The farthest coordinate of the ends of the base elements first to last
// (those of them that the base line has: a card may name any number).
double farthestCoordinate(int32_t base, int32_t first, int32_t last) {
  const KernelTables& k = kernelTables();
  double farthest = 0.0;
  if (base < 1) return farthest;
  for (int32_t e = std::max(first, 1); e <= std::min(last, baseElementCount(base)); ++e)
    for (const double v : {k.elements.startX(e, base), k.elements.startY(e, base), k.elements.endX(e, base),
                           k.elements.endY(e, base)})
      farthest = std::max(farthest, std::fabs(v));
  return farthest;
}

// How far two positions on the base elements first to last may pass each
// other and still meet.
double meetingAllowance(int32_t base, int32_t first, int32_t last) {
  const double ulp = farthestCoordinate(base, first, last) * std::numeric_limits<double>::epsilon();
  return std::max(kOverlapTolerance, kOverlapUlps * ulp);
}

bool shiftsOverlap(int32_t base, int32_t first, int32_t last, double startShift, double endShift) {
  double start = startShift, end = -endShift;
  for (int32_t e = 1; e <= last; ++e) {
    const double length = baseElementLength(base, e);
    if (e < first) start += length;
    end += length;
  }
  return end < start - meetingAllowance(base, first, last);
}

// The position on the base line of the start of one of its elements: the
// lengths of the elements before it.
double elementStartPosition(int32_t base, int32_t element) {
  double position = 0.0;
  for (int32_t e = 1; e < element; ++e) position += baseElementLength(base, e);
  return position;
}

std::string lineNameOrBlank(int32_t L) {
  return L >= 1 && L <= sizeLimits().maxln ? lineNameText(L) : std::string(5, ' ');
}

// After the group: the line is built from its sections, unless the group
// queued an error (the run fails then, and the line keeps no element).
void buildLine(int32_t L, const GroupErrors& errors, int32_t atTheCentreError) {
  if (L < 1 || L > sizeLimits().maxln) return;
  if (errors.any) {
    kernelTables().lines.elementCount(L) = 0;
    return;
  }
  const unsigned long missesBefore = kernelTables().offsetWalkMisses;
  AXMIRR();
  WIDLIN(L);
  AXMIRR();
  // An element whose widened curve the walks do not reach to its end (one
  // longer than any road's) would be listed with a length of 0, drawn
  // nowhere and placed kilometres off: the line is refused instead.
  if (kernelTables().offsetWalkMisses != missesBefore) {
    ERRQUE(kBadParameter);
    ERRLST();
    kernelTables().lines.elementCount(L) = 0;
    return;
  }
  // A constant width as wide as the radius of the arc it runs beside, on
  // its inner side, lays the line on the arc's centre: a point, not a line.
  // It is refused with the line and the section (or change point) whose
  // width it is.
  if (const int32_t n = kernelTables().elementAtTheCentre; n != 0) {
    const ElementTable& et = kernelTables().elements;
    const int32_t base = et.baseLine(n, L), element = et.baseRange(n, L);
    const double middle = elementStartPosition(base, element) +
                          (et.widening3(n, L) + baseElementLength(base, element) - et.widening4(n, L)) / 2.0;
    int32_t number = errors.placed.empty() ? 0 : errors.placed.front().number;
    for (const PlacedSection& p : errors.placed) {
      if (p.base == base && middle >= p.start - kOverlapTolerance && middle <= p.end + kOverlapTolerance) {
        number = p.number;
        break;
      }
    }
    ERRQUE(atTheCentreError, number, lineNameOrBlank(L));
    ERRLST();
    kernelTables().lines.elementCount(L) = 0;
  }
}

// A change section on the base line, as far as its successors in its stage
// need it.
struct OrderedSection {
  int32_t base = 0, number = 0, first = 1, last = 1;
  double start = 0, end = 0;
};

// The sections of each stage of a group follow each other along their base
// line: each starts where the previous one of its stage on the same base
// line ends, or after it. One that starts before (overlapping it, lying
// inside it or before it) would make the line run back over its base, an
// element of the line jumping back from the end of one section to the start
// of the next: it is refused with a box that names the line and the two
// sections. Stages 1 and 2 are filled from the base line's start to their
// first section, between their sections and on to the base line's end, so
// that a section given before one it follows overlaps the stretch filled
// after it, apart from it or not: it is refused as well. Sections that touch
// (a step of the width) stay, and so do sections of stage 1 and stage 2 over
// each other, which are added.
class SectionOrder {
 public:
  void follow(int32_t L, int32_t stage, const OrderedSection& s, GroupErrors& errors) {
    std::vector<OrderedSection>& last = last_[std::clamp(stage, 0, 2)];
    auto previous =
        std::find_if(last.begin(), last.end(), [&](const OrderedSection& p) { return p.base == s.base; });
    if (previous == last.end()) {
      last.push_back(s);
      return;
    }
    const double allowance =
        meetingAllowance(s.base, std::min(previous->first, s.first), std::max(previous->last, s.last));
    if (s.start < previous->end - allowance) {
      // The one it runs into stays the reference: it reaches farther.
      ERRQUE(kSectionBeforeItsPredecessorError, s.number, lineNameOrBlank(L), previous->number);
      errors.any = true;
      return;
    }
    *previous = s;
  }

 private:
  std::vector<OrderedSection> last_[3];  // per stage, the last section on each base line
};

std::string kindLabel(int32_t kind) {
  switch (kind) {
    case 4: return fixcol::padText(cp932("４次拡幅"), 10);
    case -4: return fixcol::padText(cp932("逆４次拡幅"), 10);
    case 7: return fixcol::padText(cp932("正弦拡幅"), 10);
    default: return fixcol::padText(cp932("１次拡幅"), 10);
  }
}

// One LIND1 card: a section over base elements e1 to e2.
void readSection(int32_t L, GroupErrors& errors, SectionOrder& order) {
  EngineTables& t = engineTables();
  const std::string text = readCardText();
  keepCardText(L, "LIND1", text);
  std::string name;
  int32_t e1 = 0, e2 = 0, kind = 0, stage = 0;
  double w1 = 0, w2 = 0, startShift = 0, endShift = 0;
  fixcol::Reader(text, "(A5,I2,1X,I2,4F10.0,2I5)") >> name >> e1 >> e2 >> w1 >> w2 >> startShift >> endShift >>
      kind >> stage;
  const int32_t number = ++t.cardSequence.openDependentElements;
  // A widening or shift beyond reach is refused as a line card's point is:
  // the widened line would stand where no field of the plot file holds it.
  if (geo::outOfReach(w1) || geo::outOfReach(w2) || geo::outOfReach(startShift) || geo::outOfReach(endShift))
    errors.queue(kBadParameter);
  if (w1 == 0.0 && w2 == 0.0) w1 = w2 = kZeroWidening;
  const std::string turn = turnLabel(std::abs(w2) < std::abs(w1) ? w1 : w2);
  const std::string label = kindLabel(kind);
  kind = knownKind(kind);

  const int32_t base = LINNO(nameWords(name));
  if (base == 0) errors.queue(kNoBaseLine);
  const int32_t m = baseElementCount(base);
  if (base != 0 && m < 1) errors.queue(kBaseWithoutElements);
  refuseChangingWidthOnDependentBase(base, w1, w2, errors);
  if (e1 == 0 && e2 == 0) {
    e1 = 1;
    e2 = m;
  } else if (e1 == 0) {
    e1 = e2;
  } else if (e2 == 0) {
    e2 = e1;
  }
  if (stage < 0 || stage > 2) {
    errors.queue(kBadStage);
    stage = 0;
  }
  if (echoOn()) {
    fixcol::Writer line(cp932("(' ',10X,I2,1X,A,A,' 基準:',A4,A1,3X,'要素',I3,'-',I2,3X,'拡幅量=',F8.4,' ～',F8.4,3X,"
                              "'シフト長 起点側=',F9.4,3X,'終点側=',F9.4,:,3X,'段=',I3)"));
    line << number << std::string_view(turn) << std::string_view(label) << std::string_view(name).substr(0, 4)
         << std::string_view(name).substr(4, 1) << e1 << e2 << w1 << w2 << startShift << endShift << stage;
    echo(line.str());
  }
  if (e1 < 1 || e1 > m) errors.queue(kBadBaseElement);
  if (e2 < 1 || e2 > m) errors.queue(kBadBaseElement);
  if (e1 > e2) errors.queue(kBadBaseElement);
  const bool inBase = e1 >= 1 && e1 <= e2 && e2 <= m;
  if (inBase && shiftsOverlap(base, e1, e2, startShift, endShift)) {
    ERRQUE(kOverlappingShiftsError, number, lineNameOrBlank(L));
    errors.any = true;
  } else if (inBase) {
    OrderedSection section;
    section.base = base;
    section.number = number;
    section.first = e1;
    section.last = e2;
    section.start = elementStartPosition(base, e1) + startShift;
    section.end = elementStartPosition(base, e2 + 1) - endShift;
    order.follow(L, stage, section, errors);
  }
  Section s;
  s.number = number;
  s.stage = stage;
  s.baseLine = base;
  s.kind = kind;
  s.first = e1;
  s.last = e2;
  s.startWidth = w1;
  s.endWidth = w2;
  s.startShift = startShift;
  s.endShift = endShift;
  storeSection(L, s, errors);
  ERRLST();
}

// A change point on the base line: the element that holds it and the length
// from the point to that element's end.
struct ChangePoint {
  int32_t element = 1;
  double remaining = 0;
  double width = 0;
};

// The walk of a LIND2 group from change point to change point.
class ChangePointWalk {
 public:
  ChangePointWalk(int32_t L, GroupErrors& errors) : L_(L), errors_(errors) {}

  // One change point: the card's element n, reference end (0 from its
  // start, 1 from its end), distance d and widening w with its kind.
  void point(int32_t base, int32_t n, int32_t referenceEnd, double d, double w, int32_t kind, bool echoed,
             std::string_view name) {
    const bool first = !started_;
    double startDistance = 0.0, startWidth = w;
    int32_t startElement = 1;
    if (first) {
      base_ = base;
      if (base_ == 0) errors_.queue(kNoBaseLine);
      m_ = baseElementCount(base_);
      if (base_ != 0 && m_ < 1) errors_.queue(kBaseWithoutElements);
      started_ = true;
    } else {
      if (base != base_) errors_.queue(kOtherBaseLine);
      startElement = previous_.element;
      startDistance = baseElementLength(base_, startElement) - previous_.remaining;
      startWidth = previous_.width;
      if (previous_.remaining < kAtEnd && startElement != m_) {
        ++startElement;
        startDistance = 0.0;
      }
    }
    ChangePoint p;
    p.width = w;
    if (n >= 1 && n <= m_) {
      p.element = n;
    } else {
      p.element = 1;
      if (!first) errors_.queue(kBadBaseElement);
    }
    const double length = baseElementLength(base_, p.element);
    p.remaining = referenceEnd == 0 ? length - d : d;
    if (p.element != 1 && length - p.remaining < kAtEnd) {
      --p.element;
      p.remaining = 0.0;
    }
    if (echoed && echoOn()) echoPoint(n, referenceEnd, d, w, kind, startWidth, name);

    // A card's point on an element of the base line (the first card's on
    // element 1 when it names none); the point at the base line's end that
    // closes the group is no card's.
    const bool cardPoint = echoed && base_ >= 1 && m_ >= 1 && (first || (n >= 1 && n <= m_));
    const int32_t number = engineTables().cardSequence.openDependentElements;
    // (A point on a widening line, which takes no distance, is at its start.)
    if (cardPoint && kernelTables().lines.lineKind(base_) == 1) keepOnTheBase(p, number);
    const double sectionLength = baseElementLength(base_, p.element) - startDistance - p.remaining;
    // A change point at the joint where the previous one lies, given again
    // (as the end of the element before it or the start of the one after,
    // or as a distance from the element's start that meets its length), is
    // at the same position as that one, though the section was moved on to
    // the next element: no section lies between them, the width steps.
    const bool atPreviousJoint = !first && startElement == previous_.element + 1 && startDistance == 0.0 &&
                                 p.element == previous_.element &&
                                 std::abs(p.remaining) <= meetingAllowance(base_, p.element, p.element);
    // So is one at the start of an element, moved to the end of the element
    // before, where the previous one lies a hair past that start (a distance
    // from the element's end that meets its length, which its ends measure a
    // little longer): the section would run back over the joint.
    const bool atPreviousStart =
        !first && p.element < startElement &&
        std::abs(position(p) - position(previous_)) <= meetingAllowance(base_, p.element, startElement);
    const bool empty =
        (startElement == p.element && sectionLength <= kNoLength) || atPreviousJoint || atPreviousStart;
    // A change point before the previous one, on its element or on one
    // before it, would start the next section back inside the one before:
    // the line would run over its base twice. It is refused with its line
    // and both points, and no section is stored between them (whose element
    // range would run backwards).
    const bool back = !first && cardPoint &&
                      position(p) < position(previous_) - meetingAllowance(base_, std::min(p.element, previous_.element),
                                                                           std::max(p.element, previous_.element));
    if (back) {
      ERRQUE(kChangePointBeforeItsPredecessorError, number, lineNameOrBlank(L_), number - 1);
      errors_.any = true;
    }
    if (!empty && !back) {
      const bool dependentBase = base_ >= 1 && kernelTables().lines.lineKind(base_) != 1;
      if (dependentBase && (startDistance != 0.0 || p.remaining != 0.0)) errors_.queue(kDistanceOnDependentBase);
      refuseChangingWidthOnDependentBase(base_, startWidth, w, errors_);
      if (startElement < 1 || startElement > m_) errors_.queue(kBadBaseElement);
      if (p.element < 1 || p.element > m_) errors_.queue(kBadBaseElement);
      if (startElement > p.element) errors_.queue(kBadBaseElement);
      Section s;
      s.number = number;
      s.stage = 0;
      s.baseLine = base_;
      s.kind = kind;
      s.first = startElement;
      s.last = p.element;
      s.startWidth = startWidth;
      s.endWidth = w;
      s.startShift = startDistance;
      s.endShift = p.remaining;
      storeSection(L_, s, errors_);
    }
    previous_ = p;
    ERRLST();
  }

  int32_t base() const { return base_; }
  int32_t lastElement() const { return m_; }
  double lastWidth() const { return previous_.width; }

 private:
  // The position of a change point on the base line.
  double position(const ChangePoint& p) const {
    return elementStartPosition(base_, p.element + 1) - p.remaining;
  }

  // How far a point may lie beyond the end of the base element `e` and still
  // be at that end: half a unit in the last digit that the ten columns of a
  // card hold for the element's length (5e-6 m for 1234.567896 m, written
  // "1234.56790"), and at least what positions that meet may miss each other
  // by.
  double beyondEndAllowance(int32_t e) const {
    const double length = std::fabs(baseElementLength(base_, e));
    const int32_t digits = length < 1.0 ? 1 : int32_t(std::floor(std::log10(length))) + 1;
    const int32_t decimals = std::max(0, 10 - 1 - digits);
    return std::max(meetingAllowance(base_, e, e), 0.5 * std::pow(10.0, -decimals));
  }

  // A change point beyond an end of the base line lies on no base element,
  // and neither does the section up to it or from it: the whole line would
  // be dropped without a word. Within what the card's columns can miss the end
  // by, the point is taken as that end; farther out the line is refused with
  // a box that names it and the point.
  void keepOnTheBase(ChangePoint& p, int32_t number) {
    const double at = position(p), end = elementStartPosition(base_, m_ + 1);
    const bool pastEnd = at > end, beforeStart = at < 0.0;
    if (!pastEnd && !beforeStart) return;
    if (pastEnd ? at - end > beyondEndAllowance(m_) : -at > beyondEndAllowance(1)) {
      ERRQUE(kChangePointOffItsBaseError, number, lineNameOrBlank(L_));
      errors_.any = true;
    }
    p.element = pastEnd ? m_ : 1;
    p.remaining = pastEnd ? 0.0 : baseElementLength(base_, 1);
  }

  void echoPoint(int32_t n, int32_t referenceEnd, double d, double w, int32_t kind, double startWidth,
                 std::string_view name) {
    std::string label;
    switch (kind) {
      case 4: label = "４次"; break;
      case -4: label = "逆４"; break;
      case 7: label = "正弦"; break;
      default: label = w == startWidth ? "平行" : "１次"; break;
    }
    fixcol::Writer line(cp932("(' ',10X,I2,1X,'従属線',3X,'基準ライン ',A4,A1,3X,A2,A4,'拡幅',3X,'要素番号',I3,3X,"
                              "'拡幅量=',F8.4,3X,'基準要素',A2,'点からの長さ=',F8.4)"));
    const std::string turn = turnLabel(w), kindText = cp932(label),
                      reference = cp932(referenceEnd == 0 ? "始" : "終");
    line << engineTables().cardSequence.openDependentElements << name.substr(0, 4) << name.substr(4, 1)
         << std::string_view(turn) << std::string_view(kindText) << n << w << std::string_view(reference) << d;
    echo(line.str());
  }

  int32_t L_;
  GroupErrors& errors_;
  bool started_ = false;
  int32_t base_ = 0, m_ = 0;
  ChangePoint previous_;
};

}  // namespace

void inp5() {
  EngineTables& t = engineTables();
  KernelTables& k = kernelTables();
  const int32_t maxln = sizeLimits().maxln;
  const std::string text = readCardText();
  std::string name;
  fixcol::Reader(text, "(A5)") >> name;
  const int32_t L = ++k.lines.lineCount;
  if (echoOn()) {
    echo((fixcol::Writer(cp932("('0',9X,'ライン ',A4,A1)")) << std::string_view(name).substr(0, 4)
                                                           << std::string_view(name).substr(4, 1))
             .str());
  }
  if (L > maxln) ERRQUE(kTooManyLines);
  const NameWords words = nameWords(name);
  k.lines.lineCount = L - 1;  // the name is looked up among the lines before this one
  const bool duplicate = LINNO(words) != 0;
  k.lines.lineCount = L;
  if (duplicate) ERRQUE(kDuplicateName);
  if (t.cardSequence.openLineElements == 0) ERRQUE(kGroupOutOfPlace);
  t.cardSequence.openLineElements = 0;
  if (L <= maxln) {
    k.lines.lineName(1, L) = words.first;
    k.lines.lineName(2, L) = words.second;
    k.lines.lineKind(L) = 1;
    k.lines.elementCount(L) = 0;
  }
  ERRLST();
}

void inp6() {
  EngineTables& t = engineTables();
  const int32_t L = kernelTables().lines.lineCount;
  GroupErrors errors;
  openGroup(errors);
  SectionOrder order;
  do {
    readSection(L, errors, order);
    readNextCode();
  } while (t.passState.codeWord == kLind1Code);
  buildLine(L, errors, kSectionAtTheCentreError);
}

void inp56() {
  EngineTables& t = engineTables();
  const int32_t L = kernelTables().lines.lineCount;
  GroupErrors errors;
  openGroup(errors);
  if (L > sizeLimits().maxln) {
    do {
      readCardText();
      readNextCode();
    } while (t.passState.codeWord == kLind2Code);
    return;
  }
  ChangePointWalk walk(L, errors);
  do {
    const std::string text = readCardText();
    keepCardText(L, "LIND2", text);
    std::string name;
    int32_t n = 0, referenceEnd = 0, kind = 0;
    double d = 0, w = 0;
    fixcol::Reader(text, "(A5,I2,7X,I1,2F10.0,I5)") >> name >> n >> referenceEnd >> d >> w >> kind;
    ++t.cardSequence.openDependentElements;
    if (geo::outOfReach(d) || geo::outOfReach(w)) errors.queue(kBadParameter);
    if (w == 0.0) w = kZeroWidening;
    walk.point(LINNO(nameWords(name)), n, referenceEnd == 0 ? 0 : 1, d, w, knownKind(kind), true, name);
    readNextCode();
  } while (t.passState.codeWord == kLind2Code);
  // The line runs on at its last widening to the base line's end.
  walk.point(walk.base(), walk.lastElement(), 1, 0.0, walk.lastWidth(), 1, false, "");
  buildLine(L, errors, kChangePointAtTheCentreError);
}

}  // namespace qx
