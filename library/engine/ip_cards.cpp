// IP-method line cards.
#include "engine/ip_cards.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/engine_tables.h"
#include "engine/error_queue.h"
#include "engine/ip_generation.h"
#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/element_loader.h"
#include "geometry/ip_bend.h"
#include "geometry/ip_solver.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_tables.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"
#include "base/text_caches.h"

namespace qx {
namespace {

constexpr int32_t kLiipCode = 57, kLiip1Code = 58, kLiip2Code = 59, kLiip3Code = 84;

// Input errors of the IP-method cards.
constexpr int32_t kIpTooManyLines = 1;
constexpr int32_t kRowsOutOfOrder = 2;
constexpr int32_t kIpDuplicateName = 6;
constexpr int32_t kIpBadKind = 56;
constexpr int32_t kIpBeyondReach = 80;  // the message of a line card's point beyond reach
constexpr int32_t kTooManyParts = 119;
constexpr int32_t kGenerationFailed = -108;  // listed by no line: the reason was shown in a box

// Transition kinds of the LIIP2 card. Codes 280 and 380 mark a curve length
// that the generation still turns into a tangent length, the other way round
// from the LINI1 card.
struct TransitionKind {
  std::string_view text;
  int32_t code;             // 0: decided by the values (blank kind)
  std::string_view label;   // parameter label of the echo
  const char* kindLabel;    // UTF-8
};
constexpr std::array<TransitionKind, 6> kKinds = {{
    {"     ", 0, " A", "クロソイド曲線"},
    {"CLT  ", 130, " A", "クロソイド曲線"},
    {"CUB  ", 280, " L", "３次曲線(曲線長入力)"},
    {"CUBTL", 230, "TL", "３次曲線(接線長入力)"},
    {"SIN  ", 380, " L", "正弦逓減曲線(曲線長入力)"},
    {"SINTL", 330, "TL", "正弦逓減曲線(接線長入力)"},
}};
constexpr int kKindLabelWidth = 24;

const TransitionKind* findKind(std::string_view text) {
  for (const TransitionKind& k : kKinds)
    if (k.text == text) return &k;
  return nullptr;
}

bool blankField(std::string_view text) { return fixcol::trimRight(text).empty(); }

// A field of the IP method: blank is unknown, anything else is read as it
// stands (no "0." rule). Fields are read as F fields are: one that holds no
// number is the card's input error, not a 0.
double ipValue(std::string_view text) { return blankField(text) ? kIpUnknown : fixcol::readRealField(text); }

void echoIp(const std::string& record) {
  PGHEAD();
  listRecord(record, !record.empty() && record[0] == '0' ? 2 : 1);
}

// What the handler carries from card to card of one group.
struct Group {
  int32_t line = 0;           // L: the line the rows belong to
  bool opened = false;        // the group began with its LIIP card
  NameWords name;
  int32_t liip2Row = 0;       // row of the last LIIP2 card
  std::string_view label = " A";  // parameter label of the IP's LIIP2 card
  int32_t previousCode = 0;   // code of the card before, within the group
};

// Keeps a card of the group's line, its tag and the text after it, for the
// data file written from the run (LineCardTexts).
void keepIpCard(const Group& g, std::string_view tag, const std::string& text) {
  if (!g.opened || g.line < 1 || g.line > sizeLimits().maxln) return;
  LineCardTexts& kept = engineTables().ipLineCards;
  kept.line.push_back(g.line);
  kept.text.push_back(std::string(tag) + text);
}

void liip(Group& g) {
  KernelTables& k = kernelTables();
  const std::string text = readCardText();
  std::string name;
  fixcol::Reader(text, "(A5)") >> name;
  g.line = ++k.lines.lineCount;
  g.opened = true;
  keepIpCard(g, "LIIP ", text);
  g.name = nameWords(name);
  engineTables().cardSequence.openLineElements = 0;
  if (g.line <= sizeLimits().maxln) {
    k.lines.lineName(1, g.line) = g.name.first;
    k.lines.lineName(2, g.line) = g.name.second;
    k.lines.lineKind(g.line) = -1;
    k.lines.elementCount(g.line) = 0;
  }
  if (echoOn()) {
    echoIp((fixcol::Writer(cp932("('0',9X,'ライン ',A4,A1)"))
          << std::string_view(name).substr(0, 4) << std::string_view(name).substr(4, 1))
             .str());
  }
}

// True when row n of the group's line can be stored.
bool storable(const Group& g, int32_t n) {
  return g.opened && g.line <= sizeLimits().maxln && n >= 1 && n <= sizeLimits().maxen;
}

void liip1(Group& g) {
  KernelTables& k = kernelTables();
  ElementTable& e = k.elements;
  const std::string text = readCardText();
  keepIpCard(g, "LIIP1", text);
  std::string ipName, xText, yText, directionText, angleText, lengthText;
  fixcol::Reader(text, "(A5,2A15,3A10)") >> ipName >> xText >> yText >> directionText >> angleText >> lengthText;
  const int32_t n = ++engineTables().cardSequence.openLineElements;
  g.label = " A";
  const bool pointGiven = !(blankField(xText) && blankField(yText));
  const double x = pointGiven ? fixcol::readRealField(xText) : kIpUnknown;
  const double y = pointGiven ? fixcol::readRealField(yText) : kIpUnknown;
  const double length = ipValue(lengthText);
  // An IP, or the leg that leads to it, beyond reach is refused as a line
  // card's point is: the line fitted through it would have points that no
  // field of the plot file holds.
  if ((pointGiven && (geo::outOfReach(x) || geo::outOfReach(y))) || (length != kIpUnknown && geo::outOfReach(length)))
    ERRQUE(kIpBeyondReach);
  if (storable(g, n)) {
    const int32_t L = g.line;
    k.lines.elementCount(L) = n;
    e.ipName(n, L) = nameWords(ipName);
    e.startX(n, L) = x;
    e.startY(n, L) = y;
    e.startAngle(n, L) = blankField(directionText) ? kIpUnknown : DMSRAD(fixcol::readRealField(directionText));
    double angle = ipValue(angleText);
    if (angle != kIpUnknown) {
      // Survey axes turn the other way round.
      if (engineTables().switches.axisFlag == 0) angle = -angle;
      angle = DMSRAD(angle);
    }
    e.ipAngle(n, L) = angle;
    e.length(n, L) = length;
    e.radiusStart(n, L) = e.radiusEnd(n, L) = e.parameter(n, L) = 0.0;
    e.widening1(n, L) = 0.0;
    e.wideningType(n, L) = kIpRow;
    e.code(n, L) = 10;
  }
  if (echoOn()) {
    fixcol::Writer line(
        cp932("(' ',9X,I3,1X,A5,3X,' X=',A15,3X,'  Y=',A15,3X,'方向角=',A10,5X,3X,'  交角=',A10,3X,'距離=',A10)"));
    line << n << std::string_view(ipName) << std::string_view(xText) << std::string_view(yText)
         << std::string_view(directionText) << std::string_view(angleText) << std::string_view(lengthText);
    echoIp(line.str());
  }
}

// True when the line that IPGEN built from the rows reaches beyond reach:
// near a turn of half a circle the tangent length of a radius within reach
// still puts the curve's ends where no field of the plot file holds them.
bool builtBeyondReach(int32_t L) {
  const ElementTable& e = kernelTables().elements;
  const int32_t count = kernelTables().lines.elementCount(L);
  if (count >= 1 && (geo::outOfReach(e.startX(1, L)) || geo::outOfReach(e.startY(1, L)))) return true;
  for (int32_t j = 1; j <= count; ++j)
    if (geo::outOfReach(e.endX(j, L)) || geo::outOfReach(e.endY(j, L)) || geo::outOfReach(e.length(j, L)))
      return true;
  return false;
}

void liip2(Group& g) {
  ElementTable& e = kernelTables().elements;
  const std::string text = readCardText();
  keepIpCard(g, "LIIP2", text);
  std::string rText, firstText, secondText, kindText;
  fixcol::Reader(text, "(5X,3A15,15X,A5)") >> rText >> firstText >> secondText >> kindText;
  const double R = fixcol::readRealField(rText), first = fixcol::readRealField(firstText),
               second = fixcol::readRealField(secondText);
  const TransitionKind* kind = findKind(kindText);
  const int32_t n = engineTables().cardSequence.openLineElements;
  g.liip2Row = n;
  g.label = kind ? kind->label : " A";
  // A curve needs the IP it belongs to.
  if (n < 1) ERRQUE(kRowsOutOfOrder);
  if (!kind) ERRQUE(kIpBadKind);
  // A radius or transition parameter beyond reach is refused as an IP is: the
  // curve's ends lie a tangent length from the IP, which grows with them.
  if (geo::anyOutOfReach({R, first, second})) ERRQUE(kIpBeyondReach);
  if (storable(g, n)) {
    e.parameter(n, g.line) = R;
    e.radiusStart(n, g.line) = first;
    e.radiusEnd(n, g.line) = second;
    if (kind) {
      int32_t code = kind->code;
      if (code == 0) code = R == 0.0 ? 10 : first == 0.0 && second == 0.0 ? 20 : 30;
      e.code(n, g.line) = code;
    }
  }
  if (echoOn()) {
    fixcol::Writer line(cp932("(' ',9X,12X,' R=',A15,3X,A2,'1=',A15,3X,3X,A2,'2=',A15,5X,A)"));
    line << std::string_view(rText) << g.label << std::string_view(firstText) << g.label
         << std::string_view(secondText)
         << std::string_view(fixcol::padText(kind ? cp932(kind->kindLabel) : std::string(), kKindLabelWidth));
    echoIp(line.str());
  }
}

void liip3(Group& g) {
  KernelTables& k = kernelTables();
  ElementTable& e = k.elements;
  const std::string text = readCardText();
  keepIpCard(g, "LIIP3", text);
  std::string rText, aText, angle1Text, angle2Text;
  fixcol::Reader(text, "(5X,2A15,2A10)") >> rText >> aText >> angle1Text >> angle2Text;
  const double R2 = fixcol::readRealField(rText), A3 = fixcol::readRealField(aText);
  int32_t& n = engineTables().cardSequence.openLineElements;
  if (geo::anyOutOfReach({R2, A3})) ERRQUE(kIpBeyondReach);
  if (g.previousCode == kLiip1Code) {
    // The IP continues the curve of the IP before it.
    if (storable(g, n)) {
      e.wideningType(n, g.line) = kIpContinuingRow;
      e.parameter(n, g.line) = R2;
      e.radiusStart(n, g.line) = A3;
    }
  } else if (g.previousCode == kLiip2Code || g.previousCode == kLiip3Code) {
    ++n;
    if (n - g.liip2Row + 1 > kIpMaxParts) ERRQUE(kTooManyParts);
    if (storable(g, n)) {
      const int32_t L = g.line;
      e.wideningType(n, L) = kIpPartRow;
      e.ipName(n, L) = NameWords{};
      k.lines.elementCount(L) = n;
      e.parameter(n, L) = R2;
      e.radiusStart(n, L) = A3;
      if (g.previousCode == kLiip2Code) {
        if (n >= 2) e.widening1(n - 1, L) = DMSRAD(fixcol::readRealField(angle1Text));
        e.widening1(n, L) = DMSRAD(fixcol::readRealField(angle2Text));
      } else {
        e.widening1(n, L) = DMSRAD(fixcol::readRealField(angle1Text));
      }
    }
  }
  if (echoOn()) {
    fixcol::Writer line(cp932("(' ',9X,12X,'R2=',A15,3X,A2,'3=',A15,3X,'交角１=',A10,5X,3X,'交角２=',A10)"));
    line << std::string_view(rText) << g.label << std::string_view(aText) << std::string_view(angle1Text)
         << std::string_view(angle2Text);
    echoIp(line.str());
  }
}

// Compound groups that the split-angle count of the LIIP3 cards does not
// see: a chain of IPs continuing each other, or both forms in one curve.
// Either way only four rows fit one curve, and the two forms do not mix.
void checkCompoundGroups(const Group& g, int32_t n) {
  const ElementTable& e = kernelTables().elements;
  for (int32_t s = 1; s <= n;) {
    int32_t last = s;
    bool continuing = false, parts = false;
    while (last < n && e.wideningType(last + 1, g.line) != kIpRow) {
      ++last;
      (e.wideningType(last, g.line) == kIpPartRow ? parts : continuing) = true;
    }
    if (continuing && (parts || last - s + 1 > kIpMaxParts)) ERRQUE(kTooManyParts);
    s = last + 1;
  }
}

}  // namespace

void inp57() {
  EngineTables& t = engineTables();
  KernelTables& k = kernelTables();
  const int32_t maxln = sizeLimits().maxln, maxen = sizeLimits().maxen;
  const int32_t errorsBefore = t.errors.count;
  const int64_t unreadableBefore = textCaches().unreadableNumbers;
  Group g;
  g.line = k.lines.lineCount;
  int32_t& code = t.passState.codeWord;
  do {
    switch (code) {
      case kLiipCode: liip(g); break;
      case kLiip1Code: liip1(g); break;
      case kLiip2Code: liip2(g); break;
      default: liip3(g); break;
    }
    g.previousCode = code;
    readNextCode();
  } while (code == kLiip1Code || code == kLiip2Code || code == kLiip3Code);

  const int32_t n = t.cardSequence.openLineElements;
  const int32_t L = g.line;
  if (!g.opened) {
    // Rows without their LIIP card would land on whatever line came before.
    ERRQUE(kRowsOutOfOrder);
  } else {
    const int32_t found = LINNO(g.name);
    if (L <= maxln ? found != L : found != 0) ERRQUE(kIpDuplicateName);
    if (n > maxen) ERRQUE(kRowsOutOfOrder);
    if (L > maxln) ERRQUE(kIpTooManyLines);
    if (L <= maxln && n <= maxen) checkCompoundGroups(g, n);
  }
  // A group with an input error is not generated: an undecided kind, too
  // many parts or a field that held no number would give a curve the data
  // does not describe.
  auto generable = [&] {
    return g.opened && L <= maxln && n <= maxen && t.errors.count == errorsBefore &&
           textCaches().unreadableNumbers == unreadableBefore;
  };
  // An integrated clothoid that the walk cannot give is the input error of
  // its element card, before the line is solved and walked.
  if (generable()) {
    const int32_t curveError = ipCurveInputError(L);
    if (curveError != 0) ERRQUE(curveError);
  }
  if (generable()) {
    AXMIRR();
    int32_t status = 0;
    IPGEN(L, status);
    AXMIRR();
    if (status != 0) {
      ERRQUE(kGenerationFailed);
    } else if (builtBeyondReach(L)) {
      ERRQUE(kIpBeyondReach);
      k.lines.elementCount(L) = 0;  // the run fails on the queued error; nothing walks the line
    }
  }
  ERRLST();
}

}  // namespace qx
