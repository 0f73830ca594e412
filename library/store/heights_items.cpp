/*
 * Carries the heights item between the record store and the one shared working set. GETALLVGCG
 * clears the set and feeds the item's cards in order to a Loader, which checks their places and
 * limits. PUTALLVGCG prunes unused vertical lines, builds the cards again, lays them over the
 * stored ones and hands them with their references to dchange. Vertical lines are known by their
 * position from 1, and segments refer to them by that number, so removing a line means
 * renumbering. An editing session holds the lock flag around load, work and store, as
 * withHeightsLocked does.
 */
#include "store/heights_items.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/card_numbers.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/heights_area.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "base/fixcol.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "base/unit_files.h"

namespace qx {
namespace {

VgcgWorkArea& heights() { return heightsArea(); }

constexpr std::string_view kVgrd = "VGRD ", kVgrd1 = "VGRD1", kVgrd2 = "VGRD2", kVgrd3 = "VGRD3",
                           kVgrd4 = "VGRD4", kCgrd = "CGRD ", kCgrd1 = "CGRD1", kCgrdL = "CGRDL", kCgrdR = "CGRDR",
                           kCgrdN = "CGRDN";

// Card layouts of the heights item, full 80-column cards.
constexpr std::string_view kVgrdRead = "(5X,A5,2F10.0)";
constexpr std::string_view kRowRead = "(5X,I5,3F10.0)";  // VGRD1 and VGRD4
constexpr std::string_view kVgrd2Read = "(5X,I5,F10.0,4(I5,F10.0))";
constexpr std::string_view kVgrd3Read = "(5X,I5,2A5)";
constexpr std::string_view kCgrdRead = "(5X,A5,I5,A5,I5,A5,I5,I5,I5,F10.0,I5,F10.0,A5)";
constexpr std::string_view kCgrd1Read = "(5X,I5,3F10.0,I5)";
constexpr std::string_view kCurbRead = "(5X,A5,2F10.0,A5)";
// The widths add up to a full card: 5 + 5 + 32 + 33 + 5 = 80. The name therefore stands in columns
// 11-42 and the trailing number in 76-80, the same places that heightsFields gives.
constexpr std::string_view kCgrdNRead = "(5X,I5,A32,33X,I5)";

constexpr int32_t kSideLeft = 1, kSideRight = 2;

// Reals become text of width 10 here first, which is why the writer formats below take them as A10
// while the read formats use F10.0.
std::string real10(double value) { return FORMND(value, 10); }

std::string card80(const std::string& text) { return fixcol::padText(text, 80); }

// A vertical line or group number of 0 on a card means 1.
int32_t oneIfZero(int32_t n) { return n == 0 ? 1 : n; }

Text5 text5(const std::string& field) { return Text5(field); }

// Copies every value of vertical line `from` into the slot `to`.
void moveVerticalLine(int32_t from, int32_t to) {
  // Rows are copied up to the limits and not up to the row counts, so the whole slot moves. The
  // segments' references to the line are left alone; vgcgprune corrects them after the move.
  VgcgWorkArea& h = heights();
  const LimitCells& l = sizeLimits();
  h.verticalLineName(to) = h.verticalLineName(from);
  h.correctionBaseLine(to) = h.correctionBaseLine(from);
  h.correctionDependentLine(to) = h.correctionDependentLine(from);
  h.startGrade(to) = h.startGrade(from);
  h.endGrade(to) = h.endGrade(from);
  h.profileRowCount(to) = h.profileRowCount(from);
  h.gradeCorrectionCardCount(to) = h.gradeCorrectionCardCount(from);
  h.correctionRowCount(to) = h.correctionRowCount(from);
  for (int32_t r = 1; r <= l.maxv1; ++r) {
    h.profileStation(r, to) = h.profileStation(r, from);
    h.profileDistance(r, to) = h.profileDistance(r, from);
    h.profileHeight(r, to) = h.profileHeight(r, from);
    h.profileCurveLength(r, to) = h.profileCurveLength(r, from);
  }
  for (int32_t c = 1; c <= VgcgWorkArea::kGradeCorrectionCards; ++c) {
    h.gradeCorrectionValue(c, to) = h.gradeCorrectionValue(c, from);
    for (int32_t p = 1; p <= VgcgWorkArea::kGradeCorrectionPairs; ++p) {
      h.gradeCorrectionPairInt(p, c, to) = h.gradeCorrectionPairInt(p, c, from);
      h.gradeCorrectionPairReal(p, c, to) = h.gradeCorrectionPairReal(p, c, from);
    }
  }
  for (int32_t r = 1; r <= VgcgWorkArea::kCorrectionRows; ++r) {
    h.correctionStation(r, to) = h.correctionStation(r, from);
    h.correctionDistance(r, to) = h.correctionDistance(r, from);
    h.correctionSlope(r, to) = h.correctionSlope(r, from);
    h.correctionCurveLength(r, to) = h.correctionCurveLength(r, from);
  }
}

// Applies `visit` to the three vertical line numbers of every segment of every group number.
template <class Visit>
void forEachSegmentReference(Visit visit) {
  // The visitor gets each number by reference and may change it. All group numbers up to maxgr are
  // walked, listed or not, so segmentCount must hold a valid count for every group, which
  // vgcgclear sees to.
  VgcgWorkArea& h = heights();
  for (int32_t g = 1; g <= sizeLimits().maxgr; ++g)
    for (int32_t k = 1; k <= h.segmentCount(g); ++k)
      for (FArray<int32_t>* numbers : {&h.leftVerticalLine, &h.rightVerticalLine, &h.innerVerticalLine})
        visit((*numbers)(k, g));
}

// --- loading ------------------------------------------------------------------

// Codes of the last card taken, for the position rules.
enum LastCard : int32_t {
  // The values are only compared for equality, so their order carries no meaning.
  kNone = 0, kCodeVgrd = 9, kCodeVgrd1 = 10, kCodeVgrd2 = 11, kCodeVgrd3 = 48, kCodeVgrd4 = 49,
  kCodeCgrd = 12, kCodeCgrd1 = 13, kCodeCgrdL = 51, kCodeCgrdR = 52, kCodeCgrdN = 69,
};

// Lives for one pass over one item. It only counts upwards from what the working set holds, so the
// set must be cleared before the first card is taken.
struct Loader {
  VgcgWorkArea& h = heights();
  const LimitCells& l = sizeLimits();
  int32_t last = kNone;
  int32_t line = 0;          // current vertical line
  int32_t group = 0;         // current group number
  // Lets a run of cards of the same group skip the search through the group list.
  int32_t previousGroup = 0; // group number of the previous "CGRD " card
  int32_t segment = 0;       // current segment
  // Indexed by group number from 1, hence one place more than maxgr; place 0 stays unused.
  std::vector<bool> namedByCard = std::vector<bool>(std::size_t(sizeLimits().maxgr) + 1, false);

  // Takes one card; false after the message of a card that cannot be taken.
  bool take(std::string_view card) {
    // Each taker records its code in `last` only once its card is accepted. A tag outside this
    // list, a blank one included, ends the load with a message.
    const std::string_view tag = card.substr(0, 5);
    if (tag == kVgrd) return takeVgrd(card);
    if (tag == kVgrd1) return takeVgrd1(card);
    if (tag == kVgrd2) return takeVgrd2(card);
    if (tag == kVgrd3) return takeVgrd3(card);
    if (tag == kVgrd4) return takeVgrd4(card);
    if (tag == kCgrd) return takeCgrd(card);
    if (tag == kCgrd1) return takeCgrd1(card);
    // Left and right curb cards have the same layout and go into the same rows, so one method
    // takes both and the tag only gives the side.
    if (tag == kCgrdL || tag == kCgrdR) return takeCurb(card, tag == kCgrdL ? kSideLeft : kSideRight);
    if (tag == kCgrdN) return takeCgrdN(card);
    heightsWarning("ラベル", tag, "を処理できません。");
    return false;
  }

  static bool refuse(std::string_view message) {
    heightsWarning(message);
    return false;
  }

  bool takeVgrd(std::string_view card) {
    // The limit is tested before the count goes up, so a refused card leaves no half-filled line
    // behind. The new line's number is its place among the VGRD cards, the first being 1.
    if (h.verticalLineCount >= l.maxvg) return refuse("VGRDレコードが多すぎます。");
    line = ++h.verticalLineCount;
    std::string name;
    fixcol::Reader(card, kVgrdRead) >> name >> h.startGrade(line) >> h.endGrade(line);
    h.verticalLineName(line) = text5(name);
    h.profileRowCount(line) = h.gradeCorrectionCardCount(line) = h.correctionRowCount(line) = 0;
    last = kCodeVgrd;
    return true;
  }

  bool takeVgrd1(std::string_view card) {
    // VGRD1 carries no line number and belongs to the current line. VGRD2 and VGRD3 also move
    // `line`, so a profile row after one of them could land under the wrong line; the position
    // rule prevents that.
    if (last != kCodeVgrd && last != kCodeVgrd1) return refuse("VGRD1レコードの位置が不正です。");
    if (h.profileRowCount(line) >= l.maxv1) return refuse("VGRD1レコードが多すぎます。");
    const int32_t r = ++h.profileRowCount(line);
    fixcol::Reader(card, kRowRead) >> h.profileStation(r, line) >> h.profileDistance(r, line) >>
        h.profileHeight(r, line) >> h.profileCurveLength(r, line);
    last = kCodeVgrd1;
    return true;
  }

  bool takeVgrd2(std::string_view card) {
    int32_t v = 0;
    // The number is read alone first, because it decides which slot the values go to. The full
    // format then starts again at column 1, and `ignored` takes up the number the second time.
    fixcol::Reader head(card, "(5X,I5)");
    head >> v;
    v = oneIfZero(v);
    if (v < 1 || v > h.verticalLineCount) return refuse("VGRD2レコードの縦断番号が不正です。");
    if (h.gradeCorrectionCardCount(v) >= VgcgWorkArea::kGradeCorrectionCards)
      return refuse("VGRD2レコードが多すぎます。");
    const int32_t c = ++h.gradeCorrectionCardCount(v);
    fixcol::Reader values(card, kVgrd2Read);
    int32_t ignored = 0;
    values >> ignored >> h.gradeCorrectionValue(c, v);
    for (int32_t p = 1; p <= VgcgWorkArea::kGradeCorrectionPairs; ++p)
      values >> h.gradeCorrectionPairInt(p, c, v) >> h.gradeCorrectionPairReal(p, c, v);
    line = v;
    last = kCodeVgrd2;
    return true;
  }

  bool takeVgrd3(std::string_view card) {
    int32_t v = 0;
    std::string base, dependent;
    fixcol::Reader(card, kVgrd3Read) >> v >> base >> dependent;
    v = oneIfZero(v);
    if (v < 1 || v > h.verticalLineCount) return refuse("VGRD3レコードの縦断番号が不正です。");
    // A second VGRD3 card for the same line replaces both names, while the rows read so far stay.
    h.correctionBaseLine(v) = text5(base);
    h.correctionDependentLine(v) = text5(dependent);
    line = v;
    last = kCodeVgrd3;
    return true;
  }

  bool takeVgrd4(std::string_view card) {
    // VGRD4 has no line number of its own either. Requiring VGRD3 or VGRD4 before it makes sure
    // that `line` is the one the VGRD3 card named.
    if (last != kCodeVgrd3 && last != kCodeVgrd4) return refuse("VGRD4レコードの位置が不正です。");
    if (h.correctionRowCount(line) >= VgcgWorkArea::kCorrectionRows) return refuse("VGRD4レコードが多すぎます。");
    const int32_t r = ++h.correctionRowCount(line);
    fixcol::Reader(card, kRowRead) >> h.correctionStation(r, line) >> h.correctionDistance(r, line) >>
        h.correctionSlope(r, line) >> h.correctionCurveLength(r, line);
    last = kCodeVgrd4;
    return true;
  }

  bool listed(int32_t g) const {
    for (int32_t i = 1; i <= h.groupListCount; ++i)
      if (h.groupList(i) == g) return true;
    return false;
  }

  bool takeCgrd(std::string_view card) {
    std::string left, right, inner, direction;
    int32_t leftV = 0, rightV = 0, innerV = 0, g = 0, startStation = 0, endStation = 0;
    double startDistance = 0.0, endDistance = 0.0;
    fixcol::Reader(card, kCgrdRead) >> left >> leftV >> right >> rightV >> inner >> innerV >> g >> startStation >>
        startDistance >> endStation >> endDistance >> direction;
    g = oneIfZero(g);
    if (g < 1 || g > l.maxgr) return refuse("CGRDレコードのグループ番号が大きすぎます。");
    group = g;
    // A group whose cards do not stand together is listed once; the next
    // store writes its segments together.
    if (g != previousGroup && !listed(g)) {
      // Cards of groups 2, 2, 5, 2 give the list 2, 5. Every number is within 1 to maxgr and
      // entered once, so the list cannot outgrow its maxgr places.
      h.groupList(++h.groupListCount) = g;
      // vgcgclear does not touch the trailing numbers, so one from an earlier load would otherwise
      // remain for a group without a CGRDN card.
      h.trailingNumber(g) = 0;
    }
    previousGroup = g;
    if (h.segmentCount(g) >= l.maxcg) return refuse("CGRDレコードが多すぎます。");
    // `segment` and `group` stay set for the CGRD1 and curb cards that follow, which name neither.
    const int32_t k = segment = ++h.segmentCount(g);
    h.leftLine(k, g) = text5(left);
    h.rightLine(k, g) = text5(right);
    h.innerLine(k, g) = text5(inner);
    h.slopeDirectionLine(k, g) = text5(direction);
    h.leftVerticalLine(k, g) = leftV;
    h.rightVerticalLine(k, g) = rightV;
    h.innerVerticalLine(k, g) = innerV;
    h.slopeStartStation(k, g) = startStation;
    h.slopeStartDistance(k, g) = startDistance;
    h.slopeEndStation(k, g) = endStation;
    h.slopeEndDistance(k, g) = endDistance;
    h.varyingRowCount(k, g) = h.curbRowCount(k, g) = 0;
    // The derived name is built anew with each segment, so it ends with the right line of the last
    // one: segments A to B and B to C leave "A ～ C". A name from a CGRDN card is not overwritten.
    if (!namedByCard[std::size_t(g)]) {
      // Default name: "first left line ～ this right line".
      const std::string first(fixcol::trimRight(h.leftLine(1, g).view()));
      h.groupName(g).assign(first + cp932(" ～ ") + h.rightLine(k, g).str());
      // This copy lets heightsCards tell later whether the group still has the name derived here
      // or has been given another.
      h.derivedGroupName(g) = h.groupName(g);
    }
    last = kCodeCgrd;
    return true;
  }

  bool takeCgrd1(std::string_view card) {
    // Only a segment's CGRD card or another of its slope rows may come before, so `group` and
    // `segment` are known to be set.
    if (last != kCodeCgrd && last != kCodeCgrd1) return refuse("CGRD1レコードの位置が不正です。");
    const int32_t g = group, k = segment;
    if (h.varyingRowCount(k, g) >= l.maxc1) return refuse("CGRD1レコードが多すぎます。");
    const int32_t r = ++h.varyingRowCount(k, g);
    fixcol::Reader(card, kCgrd1Read) >> h.varyingStation(r, k, g) >> h.varyingDistance(r, k, g) >>
        h.varyingSlope(r, k, g) >> h.varyingLength(r, k, g) >> h.varyingTransition(r, k, g);
    last = kCodeCgrd1;
    return true;
  }

  bool takeCurb(std::string_view card, int32_t side) {
    // Within a segment the order is CGRD1, then left curbs, then right curbs. A curb card directly
    // after CGRD is refused, and so is a left curb after a right one; heightsCards has to write
    // its cards to suit.
    const bool placed = side == kSideLeft ? last == kCodeCgrd1 || last == kCodeCgrdL
                                          : last == kCodeCgrd1 || last == kCodeCgrdL || last == kCodeCgrdR;
    if (!placed)
      return refuse(side == kSideLeft ? "CGRDLレコードの位置が不正です。" : "CGRDRレコードの位置が不正です。");
    const int32_t g = group, k = segment;
    // Both sides share one row count, so maxcl limits left and right curbs together, and curbSide
    // tells the rows apart.
    if (h.curbRowCount(k, g) >= l.maxcl) return refuse("CGRDLレコードが多すぎます。");
    const int32_t r = ++h.curbRowCount(k, g);
    std::string name, direction;
    fixcol::Reader(card, kCurbRead) >> name >> h.curbRise(r, k, g) >> h.curbGradient(r, k, g) >> direction;
    h.curbSide(r, k, g) = side;
    h.curbLine(r, k, g) = text5(name);
    h.curbSlopeDirectionLine(r, k, g) = text5(direction);
    last = side == kSideLeft ? kCodeCgrdL : kCodeCgrdR;
    return true;
  }

  bool takeCgrdN(std::string_view card) {
    int32_t g = 0, trailing = 0;
    std::string name;
    // This card may stand anywhere in the item. Its name holds against segments read after it as
    // well, because namedByCard stops takeCgrd from deriving one.
    fixcol::Reader(card, kCgrdNRead) >> g >> name >> trailing;
    g = oneIfZero(g);
    if (g < 1 || g > l.maxgr) return refuse("CGRDNレコードのグループ番号が大きすぎます。");
    h.groupName(g).assign(name);
    // A blank derived name marks the name as given by a card, so that the next store writes the
    // CGRDN card again.
    h.derivedGroupName(g) = Text32();
    h.trailingNumber(g) = trailing;
    namedByCard[std::size_t(g)] = true;
    last = kCodeCgrdN;
    return true;
  }
};

// --- storing ------------------------------------------------------------------

// The cards of the heights item in their order.
std::vector<std::string> heightsCards() {
  // The vertical lines all come first, because the loader refuses a VGRD2 or VGRD3 card whose line
  // it has not yet read. The order inside a segment follows the loader's position rules in the
  // same way.
  const VgcgWorkArea& h = heights();
  std::vector<std::string> cards;
  const auto add = [&cards](const std::string& card) { cards.push_back(card80(card)); };
  for (int32_t v = 1; v <= h.verticalLineCount; ++v) {
    add((fixcol::Writer("(A5,A5,2A10)") << kVgrd << h.verticalLineName(v).view() << real10(h.startGrade(v))
                                        << real10(h.endGrade(v)))
            .str());
    for (int32_t r = 1; r <= h.profileRowCount(v); ++r)
      add((fixcol::Writer("(A5,I5,3A10)") << kVgrd1 << h.profileStation(r, v) << real10(h.profileDistance(r, v))
                                          << real10(h.profileHeight(r, v)) << real10(h.profileCurveLength(r, v)))
              .str());
    // A line without profile rows still gets one bare card. The loader counts that card as a row,
    // so such a line comes back with a row count of 1.
    if (h.profileRowCount(v) == 0) add(std::string(kVgrd1));
  }
  for (int32_t v = 1; v <= h.verticalLineCount; ++v) {
    for (int32_t c = 1; c <= h.gradeCorrectionCardCount(v); ++c) {
      fixcol::Writer w("(A5,I5,A10,4(I5,A10))");
      // The line's present position is written as its number, so VGRD2 and VGRD3 cards follow any
      // renumbering done by vgcgprune.
      w << kVgrd2 << v << real10(h.gradeCorrectionValue(c, v));
      for (int32_t p = 1; p <= VgcgWorkArea::kGradeCorrectionPairs; ++p)
        w << h.gradeCorrectionPairInt(p, c, v) << real10(h.gradeCorrectionPairReal(p, c, v));
      add(w.str());
    }
  }
  for (int32_t v = 1; v <= h.verticalLineCount; ++v) {
    // Without correction rows no VGRD3 card is written, and base and dependent line names left in
    // the working set do not reach the store.
    if (h.correctionRowCount(v) == 0) continue;
    add((fixcol::Writer("(A5,I5,2A5)") << kVgrd3 << v << h.correctionBaseLine(v).view()
                                       << h.correctionDependentLine(v).view())
            .str());
    for (int32_t r = 1; r <= h.correctionRowCount(v); ++r)
      add((fixcol::Writer("(A5,I5,3A10)") << kVgrd4 << h.correctionStation(r, v)
                                          << real10(h.correctionDistance(r, v)) << real10(h.correctionSlope(r, v))
                                          << real10(h.correctionCurveLength(r, v)))
              .str());
  }
  for (int32_t i = 1; i <= h.groupListCount; ++i) {
    // Groups are written in display order, not by number. A group missing from the list would have
    // none of its cards written.
    const int32_t g = h.groupList(i);
    for (int32_t k = 1; k <= h.segmentCount(g); ++k) {
      add((fixcol::Writer("(A5,A5,I5,A5,I5,A5,I5,I5,I5,A10,I5,A10,A5)")
           << kCgrd << h.leftLine(k, g).view() << h.leftVerticalLine(k, g) << h.rightLine(k, g).view()
           << h.rightVerticalLine(k, g) << h.innerLine(k, g).view() << h.innerVerticalLine(k, g) << g
           << h.slopeStartStation(k, g) << real10(h.slopeStartDistance(k, g)) << h.slopeEndStation(k, g)
           << real10(h.slopeEndDistance(k, g)) << h.slopeDirectionLine(k, g).view())
              .str());
      // In these Fortran-style formats I5.0 leaves the field blank for a zero, where plain I5
      // writes 0.
      for (int32_t r = 1; r <= h.varyingRowCount(k, g); ++r)
        add((fixcol::Writer("(A5,I5,3A10,I5.0)")
             << kCgrd1 << h.varyingStation(r, k, g) << real10(h.varyingDistance(r, k, g))
             << real10(h.varyingSlope(r, k, g)) << real10(h.varyingLength(r, k, g)) << h.varyingTransition(r, k, g))
                .str());
      // The bare card is needed for the curbs: takeCurb does not accept a curb card directly after
      // CGRD, so without it a segment with curbs but no slope rows could not be read back.
      if (h.varyingRowCount(k, g) == 0) add(std::string(kCgrd1));
      // The rows may hold the sides in any order, so they are gone through once for each side.
      // Rows with sides 2, 1, 2 are written as row 2, then 1, then 3, which keeps the left cards
      // in front as the loader demands.
      for (const int32_t side : {kSideLeft, kSideRight})
        for (int32_t r = 1; r <= h.curbRowCount(k, g); ++r)
          if (h.curbSide(r, k, g) == side)
            add((fixcol::Writer("(A5,A5,2A10,A5)")
                 << (side == kSideLeft ? kCgrdL : kCgrdR) << h.curbLine(r, k, g).view()
                 << real10(h.curbRise(r, k, g)) << real10(h.curbGradient(r, k, g))
                 << h.curbSlopeDirectionLine(r, k, g).view())
                    .str());
    }
    // A name the reading derived stays unwritten, as the data file had it,
    // until the user gives the group another.
    const bool derived = h.trailingNumber(g) == 0 && h.groupName(g).view() == h.derivedGroupName(g).view();
    // A trailing number other than 0 forces the card even for a derived name, since no other card
    // carries that number. A group with a blank name gets no card.
    if (!fixcol::trimRight(h.groupName(g).view()).empty() && !derived)
      add((fixcol::Writer("(A5,I5,A32,33X,I5.0)") << kCgrdN << g << h.groupName(g).view() << h.trailingNumber(g))
              .str());
  }
  return cards;
}

// The fields each card of the heights item carries, by its tag.
CarriedFields heightsFields(std::string_view tag) {
  // Each entry is first column counted from 1, width and type. These must agree with the read
  // formats above: "5X,A5" there is {6, 5, 'A'} here.
  if (tag == kVgrd) return {{6, 5, 'A'}, {11, 10, 'F'}, {21, 10, 'F'}};
  if (tag == kVgrd1 || tag == kVgrd4) return {{6, 5, 'I'}, {11, 10, 'F'}, {21, 10, 'F'}, {31, 10, 'F'}};
  if (tag == kVgrd2) {
    CarriedFields fields = {{6, 5, 'I'}, {11, 10, 'F'}};
    // The pairs start at columns 21, 36, 51 and 66, and the last real ends at column 80. That
    // makes four, as many as kGradeCorrectionPairs.
    for (int32_t at = 21; at < 81; at += 15) {
      fields.push_back({at, 5, 'I'});
      fields.push_back({at + 5, 10, 'F'});
    }
    return fields;
  }
  if (tag == kVgrd3) return {{6, 5, 'I'}, {11, 5, 'A'}, {16, 5, 'A'}};
  if (tag == kCgrd)
    return {{6, 5, 'A'},  {11, 5, 'I'}, {16, 5, 'A'},  {21, 5, 'I'}, {26, 5, 'A'}, {31, 5, 'I'},
            {36, 5, 'I'}, {41, 5, 'I'}, {46, 10, 'F'}, {56, 5, 'I'}, {61, 10, 'F'}, {71, 5, 'A'}};
  if (tag == kCgrd1) return {{6, 5, 'I'}, {11, 10, 'F'}, {21, 10, 'F'}, {31, 10, 'F'}, {41, 5, 'I'}};
  if (tag == kCgrdL || tag == kCgrdR) return {{6, 5, 'A'}, {11, 10, 'F'}, {21, 10, 'F'}, {31, 5, 'A'}};
  if (tag == kCgrdN) return {{6, 5, 'I'}, {11, 32, 'A'}, {76, 5, 'I'}};
  return {};
}

// The heights item's cards, each written over the stored card it stands for
// (a profile row by its place under its vertical line, a slope row under its
// segment): a value given back unchanged keeps its text, so that a change of
// one row leaves the others as the data file gave them.
std::vector<std::string> keptHeightsCards(const std::vector<std::string>& cards) {
  // Stays empty when the block has no heights item yet. The store is rewound whether or not one
  // was found.
  std::vector<std::string> stored;
  StoreItem item;
  if (dfind([](const StoreItem& i) { return i.category == kCategoryHeights; }, item)) stored = itemCards();
  drewind();
  std::vector<FreshCard> fresh;
  for (const std::string& card : cards) fresh.push_back(FreshCard{card, heightsFields(card.substr(0, 5)), {}});
  return keptHeadedCards(stored, std::move(fresh), [](std::string_view card) -> std::optional<std::string> {
    const std::string_view tag = card.substr(0, 5);
    // A card with a key heads the cards after it that return none. The vertical line is known by
    // its name, so it still meets its stored card after its number has changed; VGRD2, VGRD3 and
    // CGRDN cards are known by the number in the same columns.
    if (tag == kVgrd || tag == kVgrd2 || tag == kVgrd3 || tag == kCgrdN)
      return std::string(fixcol::trimRight(card.substr(5, 5)));
    // Offset 35 is column 36, the group number, so all segments of one group share a key.
    if (tag == kCgrd) return std::string(fixcol::trimRight(card.substr(35, 5)));
    return std::nullopt;
  });
}

bool listedGroupsHaveSegments() {
  const VgcgWorkArea& h = heights();
  // A listed group without segments does not count, as it has no CGRD card that could be lost.
  for (int32_t i = 1; i <= h.groupListCount; ++i)
    if (h.segmentCount(h.groupList(i)) > 0) return true;
  return false;
}

}  // namespace

void heightsWarning(std::string_view before, std::string_view name, std::string_view after) {
  // The fixed parts are converted to code page 932, while the name, which may come straight from a
  // card, is put in as it stands. The length passed on is therefore in bytes of the converted
  // text.
  const std::string text = cp932(before) + std::string(name) + cp932(after);
  IW_MSGBOX(text, int32_t(text.size()));
}

void vgcgclear(int32_t releaseLock) {
  VgcgWorkArea& h = heights();
  const LimitCells& l = sizeLimits();
  h.verticalLineCount = 0;
  // Only the counts and the derived names are reset; other values stay in place, out of reach of
  // loops that run to the counts. The exists tests allow a call while the arrays are not created.
  for (FArray<int32_t>* counts : {&h.profileRowCount, &h.gradeCorrectionCardCount, &h.correctionRowCount,
                                  &h.segmentCount, &h.varyingRowCount, &h.curbRowCount})
    if (counts->exists()) counts->fill(0);
  h.groupListCount = 0;
  if (h.derivedGroupName.exists()) h.derivedGroupName.fill(Text32());
  (void)l;
  // A load passes 0 here, so that the caller's lock survives it.
  if (releaseLock != 0) h.lockFlag = 0;
  h.changeFlag = 0;
}

int32_t vgcgprune() {
  VgcgWorkArea& h = heights();
  int32_t result = -1;
  // Going from the highest number down means that a removal shifts only lines already examined, so
  // one pass finds them all. A line stays if it has profile rows or a segment refers to it.
  for (int32_t v = h.verticalLineCount; v >= 1; --v) {
    if (h.profileRowCount(v) > 0 || verticalLineInUse(v)) continue;
    for (int32_t later = v + 1; later <= h.verticalLineCount; ++later) moveVerticalLine(later, later - 1);
    --h.verticalLineCount;
    bool consistent = true;
    // References above the removed line drop by one along with the slots, so 3 and 4 become 2 and
    // 3. Each is visited once, so a number just lowered to v is not taken for the removed line.
    forEachSegmentReference([v, &consistent](int32_t& number) {
      if (number == v) consistent = false;
      if (number > v) --number;
    });
    if (!consistent) {
      heightsWarning("高さのデータに矛盾があります。");
      return -1;
    }
    // 0 means that at least one line went, and -1 that none did or that the data disagreed.
    // PUTALLVGCG uses this to end its loop.
    result = 0;
  }
  return result;
}

int32_t GETALLVGCG() {
  vgcgclear(0);
  StoreItem item;
  int32_t result = 0;
  // A block without a heights item is no error: the walk ends with the working set empty and the
  // result 0.
  for (int32_t n = 1; n <= kStoreWalkLimit; ++n) {
    dread(item);
    if (item.category == kCategoryEnd) break;
    if (item.category != kCategoryHeights) {
      dskip();
      continue;
    }
    if (item.kind != 9) {
      heightsWarning("getallvgcgでプログラムエラー発生。");
      result = -1;
      break;
    }
    // Only the first heights item is read. If a card is refused, the cards before it remain in the
    // working set, so a result of -1 does not mean an empty set.
    Loader loader;
    for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
      if (!loader.take(storeCard(k))) {
        result = -1;
        break;
      }
    }
    break;
  }
  drewind();
  return result;
}

int32_t PUTALLVGCG() {
  // Pruning alters the working set itself, and that remains so when the store is refused
  // afterwards. The loop ends at the first call that removes nothing; the line count is only its
  // upper bound.
  VgcgWorkArea& h = heights();
  // Vertical lines that no row and no segment keep are not written; pruning
  // them first keeps them out of the references as well.
  for (int32_t n = h.verticalLineCount; n > 0 && vgcgprune() == 0; --n) {
  }
  StoreChange change;
  change.routine = "putallvgcg";
  change.defines = {NamePair{kCategoryHeights, "     "}};
  if (h.verticalLineCount == 0) {
    // The heights item goes. Groups cannot stand without a vertical line:
    // their cards would be lost, so such a store is refused.
    if (listedGroupsHaveSegments()) {
      heightsWarning("横断グループがあるため縦断ラインをすべて削除することはできません。");
      return -1;
    }
    change.deletes = true;
    return dchange(change);
  }
  // The writer below captures these cards by reference and `lastTag` points into them, so the
  // vector has to stay unchanged until dchange returns.
  const std::vector<std::string> cards = keptHeightsCards(heightsCards());
  std::string_view lastTag;
  for (const std::string& card : cards) {
    appendCardReferences(card, lastTag, change.references);
    lastTag = std::string_view(card).substr(0, 5);
  }
  change.writeItem = [&cards] {
    for (const std::string& card : cards) dwritecard(card);
  };
  // The working set counts as unchanged only once the data set holds it: a
  // store refused (for its place, for a card the program does not keep, for
  // a failed calculation) leaves it changed, and the writer, which the
  // store may run only to look at the cards, changes nothing.
  const int32_t result = dchange(change);
  if (result == 0) h.changeFlag = 0;
  return result;
}

int32_t LOCKVGCG() {
  VgcgWorkArea& h = heights();
  // The lock does not nest: a second call gets -1 even from the holder.
  if (h.lockFlag != 0) return -1;
  h.lockFlag = 1;
  return 0;
}

int32_t UNLOCKVGCG() {
  VgcgWorkArea& h = heights();
  if (h.lockFlag == 0) return -1;
  h.lockFlag = 0;
  return 0;
}

int32_t GETVGCGCHANGEFLAG() { return heights().changeFlag; }

int32_t withHeightsLocked(const std::function<int32_t()>& work) {
  VgcgWorkArea& h = heights();
  if (h.lockFlag != 0) return -1;
  h.lockFlag = 1;
  // The load replaces whatever the working set held, so `work` starts from the stored item. Its
  // changes reach the store only if it stores them itself.
  int32_t result = GETALLVGCG();
  if (result == 0) result = work();
  const int32_t released = UNLOCKVGCG();
  // The lock is given back after a failed load or failed work too, and their result takes
  // precedence over that of the unlock. `work` must not unlock by itself, or a success would turn
  // into -1.
  return result != 0 ? result : released;
}

bool lockedHeightsRefer(const NamePair& pair) {
  if (heights().lockFlag == 0) return false;
  std::vector<NamePair> references;
  std::string_view lastTag;
  // The cards are built from the working set as it is now, so references from edits not yet stored
  // count too. While nobody holds the lock the answer is false without looking.
  const std::vector<std::string> cards = heightsCards();
  for (const std::string& card : cards) {
    appendCardReferences(card, lastTag, references);
    lastTag = std::string_view(card).substr(0, 5);
  }
  return std::find(references.begin(), references.end(), pair) != references.end();
}

int32_t findVerticalLine(const Text5& name) {
  // The result is the line's number from 1, with 0 for no match; of two lines with the same name
  // the first is found.
  const VgcgWorkArea& h = heights();
  for (int32_t v = 1; v <= h.verticalLineCount; ++v)
    if (h.verticalLineName(v) == name) return v;
  return 0;
}

bool verticalLineInUse(int32_t number) {
  bool used = false;
  // Segments of groups outside the display list count as well, since the walk covers every group
  // number.
  forEachSegmentReference([number, &used](int32_t& n) { used = used || n == number; });
  return used;
}

}  // namespace qx
