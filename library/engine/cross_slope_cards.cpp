// Cross-slope cards: CGRD, CGRD1, CGRDL, CGRDR, CGRDN.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/height_cards.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "engine/station_cards.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kCgrdCode = 12;
constexpr int32_t kCgrd1Code = 13;
constexpr int32_t kCgrdlCode = 51;
constexpr int32_t kCgrdrCode = 52;
constexpr int32_t kCgrdnCode = 69;

// Input errors of the cross-slope cards.
constexpr int32_t kSlopeNoStationLine = 23;
constexpr int32_t kTooManyMembers = 27;
constexpr int32_t kBadVerticalNumber = 28;
constexpr int32_t kMemberLineUnknown = 29;
constexpr int32_t kMemberNotOpen = 30;
constexpr int32_t kTooManySlopePoints = 31;
constexpr int32_t kCurbLineUnknown = 32;
constexpr int32_t kCurbNotAfterPoints = 94;
constexpr int32_t kTooManyCurbs = 95;
constexpr int32_t kBadGroupNumber = 96;

// Curb states: where a CGRDL or CGRDR card may follow.
constexpr int32_t kAfterMember = 0;
// Set by curbCards after a card it took, so that a CGRDR run may follow a CGRDL run directly.
constexpr int32_t kAfterCurbs = 1;
constexpr int32_t kAfterPoints = 2;

// Echo names of the CGRD1 shapes 0-3 (8 bytes each).
const char* const kShapeNames[] = {"        ", "放物線 1", "放物線 2", "双曲線  "};

CrossSlopeTable& slopes() { return engineTables().crossSlopeTable; }
CardSequence& sequence() { return engineTables().cardSequence; }

void echoSlope(const std::string& record) {
  if (echoOn()) echoRecord(record);
}

// Group numbers index the tables from 1, so the 0 that stands before the first CGRD card fails
// here too.
bool groupInRange(int32_t g) { return g >= 1 && g <= sizeLimits().maxgr; }

// The member under work: the last CGRD card's group and its member number;
// false when either is outside the table.
bool currentMember(int32_t& P, int32_t& g) {
  g = sequence().slopeGroup;
  if (!groupInRange(g)) return false;
  // The member under work is the last one counted in its group. inp12 counts on past maxcg, hence
  // the upper bound below.
  P = slopes().memberCount(g);
  return P >= 1 && P <= sizeLimits().maxcg;
}

// inp12 copies five bytes out of left and right, so these names need their full width, trailing
// blanks included.
struct MemberCard {
  std::string left, right, crown, direction;  // 5-byte names
  int32_t leftV = 0, rightV = 0, crownV = 0, group = 0;
  int32_t startNumber = 0, endNumber = 0;
  double startPlus = 0.0, endPlus = 0.0;
};

MemberCard readMember() {
  MemberCard c;
  std::string n[8];
  fixcol::Reader(readCardText(), "(3(A4,A1,I5),I5,2(I5,F10.0),A4,A1)") >> n[0] >> n[1] >> c.leftV >> n[2] >> n[3] >>
      c.rightV >> n[4] >> n[5] >> c.crownV >> c.group >> c.startNumber >> c.startPlus >> c.endNumber >>
      c.endPlus >> n[6] >> n[7];
  c.left = n[0] + n[1];
  c.right = n[2] + n[3];
  c.crown = n[4] + n[5];
  c.direction = n[6] + n[7];
  return c;
}

void echoMember(int32_t P, int32_t g, const MemberCard& c) {
  const std::string head =
      "' ',10X,I1,3X,'左ライン ',I1,1X,A5,3X,'右ライン ',I1,1X,A5,3X,'縦断ライン ',I1,1X,A5,3X,'グループ番号=',I2,3X,";
  // A station counts as given when its number or its remainder is not 0: 0 + 5.0 is a station, 0 +
  // 0.0 means the line's start or end. The same flags choose the format and the values written,
  // which must agree.
  const bool start = c.startNumber != 0 || c.startPlus != 0.0;
  const bool end = c.endNumber != 0 || c.endPlus != 0.0;
  // Both forms fill 20 columns (4 + 4 + 3 + 9 against 16 + 4), so the dash stays in its column.
  const std::string from = start ? "'測点',I4,' + ',F9.4" : "16X,'起点'";
  const std::string to = end ? "'測点',I4,' + ',F9.4" : "'終点'";
  fixcol::Writer line(cp932("(" + head + from + ",'  -  '," + to + ")"));
  line << P << c.leftV << std::string_view(c.left) << c.rightV << std::string_view(c.right) << c.crownV
       << std::string_view(c.crown) << g;
  if (start) line << c.startNumber << c.startPlus;
  if (end) line << c.endNumber << c.endPlus;
  echoSlope(line.str());
  if (!blankText(c.direction)) {
    fixcol::Writer second(cp932("(' ',10X,1X,3X,'勾配方向ライン ',A5)"));
    second << std::string_view(c.direction);
    echoSlope(second.str());
  }
}

// The CGRDL (right = false) and CGRDR cards of one run.
void curbCards(bool right) {
  EngineTables& t = engineTables();
  CrossSlopeTable& c = t.crossSlopeTable;
  CardSequence& q = t.cardSequence;
  const int32_t code = right ? kCgrdrCode : kCgrdlCode;
  const int32_t maxcl = sizeLimits().maxcl;
  const int32_t g = q.slopeGroup;
  // A local copy that moves along the chain; the member's own names stay as inp12 left them.
  std::array<char, 5> fromName = right ? q.memberRightName : q.memberLeftName;
  int32_t k = 0;
  do {
    if (q.curbState == kAfterMember) {
      // Not after the CGRD1 cards of a member: the card is passed over.
      ERRQUE(kCurbNotAfterPoints);
      // The text is read only to move past the card. The state does not change, so the rest of the
      // run is passed over as well.
      readCardText();
      ERRLST();
      // `continue` jumps to the loop test, which needs the code of the following card.
      readNextCode();
      continue;
    }
    std::string line4, line5, direction4, direction5;
    double rise = 0.0, gradient = 0.0;
    fixcol::Reader(readCardText(), "(A4,A1,2F10.0,A4,A1)") >> line4 >> line5 >> rise >> gradient >> direction4 >>
        direction5;
    ++k;
    // The entries of a group are shared by the chains of all its members.
    const int32_t e = groupInRange(g) ? c.curbCount(g) + 1 : 0;
    // k counts the cards of this run, e the entries of the group. With maxcl 10 and 8 entries
    // present, the third card gets e = 11 and is refused although k is 3. For a group outside the
    // table e stays 0 and k alone sets the limit.
    if (k > maxcl || e > maxcl) {
      ERRQUE(kTooManyCurbs);
      ERRLST();
      readNextCode();
      continue;
    }
    const std::string lineName = line4 + line5;
    const std::string directionName = direction4 + direction5;
    const int32_t from = LINNO(nameWords(std::string_view(fromName.data(), fromName.size())));
    const int32_t to = LINNO(nameWords(lineName));
    if (from == 0 || to == 0) ERRQUE(kCurbLineUnknown);
    // A blank direction name is allowed and gives 0; a name that is given must be known.
    const int32_t direction = blankText(directionName) ? 0 : LINNO(nameWords(directionName));
    if (!blankText(directionName) && direction == 0) ERRQUE(kCurbLineUnknown);

    if (k == 1) {
      if (right) {
        // The left heading brings its blank line with carriage control "0". The right one needs
        // its own only where it opens the curb listing, not below a left run.
        if (q.curbState == kAfterPoints || e == 1) echoSlope(" ");
        echoSlope(fixcol::Writer(cp932("(' ',12X,'右側の歩道、地覆、高欄')")).str());
      } else {
        echoSlope(fixcol::Writer(cp932("('0',12X,'左側の歩道、地覆、高欄')")).str());
      }
    }
    fixcol::Writer out(cp932("(' ',14X,'ライン ',A5,7X,'立ち上がり高=',F10.4,2X,'勾配=',F11.4,' %',4X,'勾配方向ライン ',A5)"));
    out << std::string_view(lineName) << rise << gradient << std::string_view(directionName);
    echoSlope(out.str());

    // With a group outside the table the card is still checked and echoed, but there is no place
    // to store it.
    if (e >= 1) {
      c.curbCount(g) = e;
      c.curbFromLine(e, g) = from;
      c.curbLine(e, g) = to;
      c.curbDirectionLine(e, g) = direction;
      c.curbRise(e, g) = rise;
      c.curbGradient(e, g) = gradient;
    }
    // Each piece starts where the one before ended: from member line A, cards B and C give A to B,
    // then B to C.
    std::memcpy(fromName.data(), lineName.data(), fromName.size());
    q.curbState = kAfterCurbs;
    ERRLST();
    readNextCode();
  } while (t.passState.codeWord == code);
}

}  // namespace

void inp12() {
  EngineTables& t = engineTables();
  CrossSlopeTable& c = t.crossSlopeTable;
  CardSequence& q = t.cardSequence;
  const LimitCells& limits = sizeLimits();
  const MemberCard card = readMember();
  // A blank or 0 group means group 1, so slopeGroup is never set to 0 here and 0 can mark the
  // first CGRD card.
  const int32_t g = card.group == 0 ? 1 : card.group;
  const bool firstCard = q.slopeGroup == 0;

  int32_t P = 0;
  if (groupInRange(g)) {
    bool listed = false;
    for (int32_t i = 1; i <= c.groupCount; ++i) listed = listed || c.groupNumber(i) == g;
    // Groups are listed once each, in the order in which they first appear.
    if (!listed) c.groupNumber(++c.groupCount) = g;
    // The members of a group reach the work stream together: the cross-slope
    // step reads them group by group.
    if (c.memberCount(g) > 0 && g != q.slopeGroup) ERRQUE(kBadGroupNumber);
    // Counted even beyond maxcg; the test before storing keeps such a member out of the table.
    P = ++c.memberCount(g);
  }

  echoSlope(firstCard ? cp932("0横断勾配...") : std::string(" "));
  echoMember(P, g, card);

  if (P > limits.maxcg) ERRQUE(kTooManyMembers);
  // inp13 leaves its card count here, so 0 means that the previous CGRD card got no CGRD1 cards.
  // The first CGRD card passes only if the value does not start at 0. Clearing it opens this
  // member for inp13.
  if (q.openSlopePoints == 0) ERRQUE(kMemberNotOpen);
  q.openSlopePoints = 0;

  const int32_t left = LINNO(nameWords(card.left));
  const int32_t right = LINNO(nameWords(card.right));
  const int32_t crown = LINNO(nameWords(card.crown));
  const int32_t profileCount = t.profileTable.profileCount;
  // 0 stands for no profile. Larger numbers are checked against the profiles counted so far, so a
  // profile has to be registered before the CGRD card that uses it.
  for (int32_t v : {card.leftV, card.rightV, card.crownV})
    if (v < 0 || v > profileCount) ERRQUE(kBadVerticalNumber);
  const int32_t direction = blankText(card.direction) ? 0 : LINNO(nameWords(card.direction));

  if (left == 0 || right == 0) ERRQUE(kMemberLineUnknown);
  if (!blankText(card.crown) && crown == 0) ERRQUE(kMemberLineUnknown);
  if (!blankText(card.direction) && direction == 0) ERRQUE(kMemberLineUnknown);
  if (direction != 0 && stationEntryOfLine(direction) == 0) ERRQUE(kSlopeNoStationLine);
  // A named crown line needs a profile number, while the left and right lines may leave theirs at
  // 0.
  if (!blankText(card.crown) && card.crownV == 0) ERRQUE(kBadVerticalNumber);
  if (!groupInRange(g)) ERRQUE(kBadGroupNumber);

  // This record holds the code alone: the member's data go to the table, and inp13 adds the CGRD1
  // values as records of their own.
  StreamWriter(kCgrdCode).write();

  if (groupInRange(g) && P <= limits.maxcg) {
    c.leftLine(P, g) = left;
    c.rightLine(P, g) = right;
    c.crownLine(P, g) = crown;
    c.directionLine(P, g) = direction;
    c.leftProfile(P, g) = card.leftV;
    c.rightProfile(P, g) = card.rightV;
    c.crownProfile(P, g) = card.crownV;
    c.memberStation(1, P, g) = card.startNumber;
    c.memberStation(2, P, g) = card.endNumber;
    c.memberPlus(1, P, g) = card.startPlus;
    c.memberPlus(2, P, g) = card.endPlus;
    // Stays 0 until inp13 has counted the member's CGRD1 cards.
    c.pieceCount(P, g) = 0;
  }
  // Kept as the starting lines of the left and right curb chains.
  std::memcpy(q.memberLeftName.data(), card.left.data(), 5);
  std::memcpy(q.memberRightName.data(), card.right.data(), 5);
  q.curbState = kAfterMember;
  // Set after the tests above, which compare with the group of the previous CGRD card.
  q.slopeGroup = g;
  ERRLST();
}

void inp13() {
  EngineTables& t = engineTables();
  CardSequence& q = t.cardSequence;
  // Taken before the loop, since the count is replaced at the end. A second run without a new CGRD
  // card finds the earlier count, and each of its cards draws kMemberNotOpen.
  const bool opened = q.openSlopePoints == 0;  // this group follows its CGRD card
  const int32_t maxc1 = sizeLimits().maxc1;
  int32_t i = 0;
  do {
    int32_t number = 0, shape = 0;
    double plus = 0.0, slope = 0.0, transition = 0.0;
    fixcol::Reader(readCardText(), "(I5,3F10.0,I5)") >> number >> plus >> slope >> transition >> shape;
    // Keeps the index into kShapeNames in range; the corrected value is also the one written to
    // the work stream.
    if (shape < 0 || shape > 3) shape = 0;
    ++i;
    fixcol::Writer out(cp932("(' ',13X,I2,3X,'測点',I4,' + ',F8.4,3X,'勾配=',F8.4,' %   緩和曲線長=',F9.4,3X,A)"));
    out << i << number << plus << slope << transition << std::string_view(cp932(kShapeNames[shape]));
    echoSlope(out.str());
    // Cards beyond the limit raise the error but are still echoed, written and counted.
    if (i > maxc1) ERRQUE(kTooManySlopePoints);
    if (!opened) ERRQUE(kMemberNotOpen);
    StreamWriter().put(number).put(plus).put(slope).put(transition).put(shape).write();
    ERRLST();
    readNextCode();
  } while (t.passState.codeWord == kCgrd1Code);
  int32_t P = 0, g = 0;
  // Stored only for a run that opened the member, so that a stray run cannot replace the count of
  // the member before it.
  if (opened && currentMember(P, g)) slopes().pieceCount(P, g) = i;
  q.curbState = kAfterPoints;
  // At least 1, as the loop runs once before its test; this tells the next CGRD card that its
  // predecessor was completed.
  q.openSlopePoints = i;
}

void inp51() { curbCards(false); }
void inp52() { curbCards(true); }

void inp69() {
  EngineTables& t = engineTables();
  CrossSlopeTable& c = t.crossSlopeTable;
  bool first = true;
  do {
    int32_t g = 0, boundary = 0;
    std::string name;
    // 5 + 32 + 33 + 5 columns use up the 75 of the text, so the boundary code stands in the last
    // five.
    fixcol::Reader(readCardText(), "(I5,A32,33X,I5)") >> g >> name >> boundary;
    // Full width, so that each 4-byte copy below stays inside the string.
    name = fixcol::padText(name, kLabelWords * 4);
    // A group outside the table is echoed but not stored.
    if (groupInRange(g)) {
      for (int w = 0; w < kLabelWords; ++w) std::memcpy(&c.groupName(w + 1, g), name.data() + 4 * w, 4);
      c.boundaryCode(g) = boundary;
    }
    if (first) echoSlope(fixcol::Writer(cp932("('0',12X,'グループ番号  グループ名',22X,2X,'左境界  右境界')")).str());
    first = false;
    fixcol::Writer out("(' ',12X,I10,4X,A32)");
    out << g << std::string_view(name);
    echoSlope(out.str());
    ERRLST();
    readNextCode();
  } while (t.passState.codeWord == kCgrdnCode);
}

}  // namespace qx
