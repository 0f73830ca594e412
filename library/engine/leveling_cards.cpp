/*
 * Turns one group of leveling-concrete cards into a single PlaneConditions block on the work
 * stream. The entry function makes a new reader, whose loop hands each card to the handler for its
 * code and stops at the first code outside the group. The handlers cut the card text by the column
 * layouts, echo it, turn names into print-list positions and fill the shared block. The axis card
 * has to come first, because it sets the defaults and range 1 that the later cards change or
 * extend. Faults are queued while reading goes on, so one pass can report several of them.
 */
#include "engine/leveling_cards.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/print_lists.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "engine/leveling_layout.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Card codes of the group.
constexpr int32_t kAxisCode = 65;       // AVRC
constexpr int32_t kConditionCode = 66;  // AVRC1
constexpr int32_t kItemsCode = 67;      // AVRC0
constexpr int32_t kCamberCode = 68;     // AVRC2
constexpr int32_t kRangeCode = 92;      // AVRC3

// Input errors of the group.
constexpr int32_t kNameMissing = 51;
constexpr int32_t kNoPavement = 100;
// Errors 102, 104, 105 and 106 depend on totals, so run() queues them after the last card; the
// others are queued while their card is handled.
constexpr int32_t kTooManyConditions = 102;
constexpr int32_t kOutOfOrder = 103;
constexpr int32_t kTooManyGradients = 104;
constexpr int32_t kTwoLongitudinal = 105;
constexpr int32_t kTwoTransverse = 106;
constexpr int32_t kBadConditionType = 107;
constexpr int32_t kLevelingCrossNotListed = 109;
constexpr int32_t kLevelingLineNotListed = 110;
constexpr int32_t kTooManyRanges = 120;

// Names of the output items in the echo, 14 bytes each.
constexpr std::array<const char*, leveling::kOutputItems> kItemNames = {
    "路面高", "仮調整厚", "仮桁面高", "キャンバ補正量", "調整厚", "桁面高"};

// The echo is written only while CONT option 1 is 0.
bool echoing() { return engineTables().switches.contOption(1) == 0; }

// The format is converted to CP932 before use so that literals and column widths count in bytes of
// that code page. Each text fills one A field, in order, so the list must match the fields of the
// format.
void echoLeveling(std::string_view format, std::initializer_list<std::string_view> texts) {
  if (!echoing()) return;
  fixcol::Writer line(cp932(format));
  for (std::string_view text : texts) line << text;
  echoRecord(line.str());
}

// Reads a 10-column text as a real; a blank text gives 0, so a caller that must tell blank from 0
// has to test the text itself.
double realOf(const std::string& text) {
  double value = 0.0;
  fixcol::Reader(text, "(F10.0)") >> value;
  return value;
}

// A name of the group: looked up when required or given; a required name that
// is not found queues error 51. The name's place in the print list is then
// looked up, and none queues 110 (lines) or 109 (crosses): for every
// required name of the axis, range and camber cards, found or not; for the
// names of a condition only when they were found. Gives the position.
enum class Name { Line, Cross };
enum class Unfound { Placed, Skipped };
// An optional name that is unknown gives 0 without an error, but an optional name that is found
// and missing from the print list is still an error.
int32_t position(Name kind, const std::string& name, bool required, Unfound unfound = Unfound::Placed) {
  const PrintSelection& ps = engineTables().printSelection;
  const int32_t number = kind == Name::Line ? LINNO(nameWords(name)) : CRSNO(nameWords(name));
  if (number == 0) {
    if (required) ERRQUE(kNameMissing);
    if (!required || unfound == Unfound::Skipped) return 0;
  }
  // With Unfound::Placed a required name that was not found arrives here with number 0, so one bad
  // name can queue 51 and then 109 or 110.
  const int32_t found = kind == Name::Line ? leveling::printOrdinal(ps.line, ps.lineCount, number)
                                           : leveling::printOrdinal(ps.cross, ps.crossCount, number);
  if (found == 0) ERRQUE(kind == Name::Line ? kLevelingLineNotListed : kLevelingCrossNotListed);
  return found;
}

// The names must come as left line, right line, start-side cross, end-side cross, the order shared
// by the range card and the last four names of the axis card.
void echoRange(const std::string names[4]) {
  echoLeveling("(' ',9X,'判断範囲',3X,'ライン 　左　 ',A5,3X,'　右　 ',A5,3X,'クロス 起点側 ',A5,3X,'終点側 ',A5)",
       {names[0], names[1], names[2], names[3]});
}

void echoMinimum(const std::string& text) { echoLeveling("(' ',9X,'必要最小厚 ',A)", {text}); }

class GroupReader {
 public:
  // The first card is handled whatever its code, since the caller has already chosen it; only the
  // following ones are tested by inGroup.
  void run() {
    // 0 matches no card code, so a group that opens with anything but the axis card gets error 103
    // from that card's handler.
    int32_t previous = 0;
    do {
      switch (cardCodeWord()) {
        case kAxisCode: axis(); break;
        case kRangeCode: range(previous); break;
        case kItemsCode: items(previous); break;
        case kConditionCode: condition(previous); break;
        case kCamberCode: camber(previous); break;
        default: IW_MSGBOX("Program ERROR in inp65", 22); break;
      }
      // Must be taken before readNextCode moves on to the next card, as the handlers judge the
      // card order by it.
      previous = cardCodeWord();
      readNextCode();
    } while (inGroup(cardCodeWord()));

    // The counters run on past their limits and are tested once here, so five condition cards
    // queue 102 once, not twice.
    if (c_.conditionCount > leveling::kConditions) ERRQUE(kTooManyConditions);
    // Types 2 to 6 all count as gradients: a group with types 2, 3 and 4 reaches 3 and queues 104,
    // though it has just one longitudinal and one transverse gradient.
    if (gradients_ > 2) ERRQUE(kTooManyGradients);
    if (longitudinal_ > 1) ERRQUE(kTwoLongitudinal);
    if (transverse_ > 1) ERRQUE(kTwoTransverse);
    // Two records go out in this order: the code alone, then the block. They are written even when
    // errors are queued, and ERRLST comes last.
    StreamWriter(kAxisCode).write();
    StreamWriter().put(c_).write();
    ERRLST();
  }

 private:
  // The axis code is left out on purpose: another AVRC card ends this group and begins the next
  // one. The codes are listed singly because 92 does not adjoin 66 to 68.
  static bool inGroup(int32_t code) {
    return code == kCamberCode || code == kConditionCode || code == kRangeCode || code == kItemsCode;
  }

  void axis() {
    // Items 1, 5 and 6 (road surface height, adjusted thickness, girder surface height) are
    // switched on by default and stay so unless an items card follows.
    c_.outputItem[0] = 1;
    std::fill(c_.outputItem + 1, c_.outputItem + 6, 0);
    c_.outputItem[4] = c_.outputItem[5] = 1;
    c_.camberSwitch = 0;
    c_.camberFormula = 0;
    c_.conditionCount = 0;
    gradients_ = longitudinal_ = transverse_ = 0;

    const std::string text = readCardText();
    std::string names[8], pavement, minimum;
    fixcol::Reader r(text, leveling::textFormat(leveling::kAxisCard));
    for (std::string& name : names) r >> name;
    r >> pavement >> minimum;
    echoLeveling("('0','均しコンクリートデータ...')", {});
    echoLeveling("(' ',9X,'桁方向　',3X,'原点   ライン ',A5,3X,'クロス ',A5,3X,'方向   ライン ',A5,3X,'クロス ',A5)",
         {names[0], names[1], names[2], names[3]});
    echoRange(names + 4);
    echoMinimum(minimum);

    // Names in card order: origin line, origin cross, direction line,
    // direction cross, left line, right line, start-side cross, end-side cross.
    const Name kinds[8] = {Name::Line, Name::Cross, Name::Line,  Name::Cross,
                           Name::Line, Name::Line,  Name::Cross, Name::Cross};
    int32_t at[8];
    // All eight names are looked up before anything is stored, so each bad name on the card queues
    // its own error.
    for (int n = 0; n < 8; ++n) at[n] = position(kinds[n], names[n], true);
    if (blankText(pavement)) ERRQUE(kNoPavement);
    c_.axisLine[0] = at[0];
    c_.axisCross[0] = at[1];
    c_.axisLine[1] = at[2];
    c_.axisCross[1] = at[3];
    c_.rangeCount = 1;
    // The axis card carries the first judgement range itself; at + 4 skips the four axis positions
    // and points to left, right, start-side and end-side.
    storeRange(1, at + 4, pavement, minimum);
  }

  void range(int32_t previous) {
    const std::string text = readCardText();
    std::string names[4], pavement, minimum;
    fixcol::Reader r(text, leveling::textFormat(leveling::kRangeCard));
    for (std::string& name : names) r >> name;
    r >> pavement >> minimum;
    echoRange(names);
    echoMinimum(minimum);
    const Name kinds[4] = {Name::Line, Name::Line, Name::Cross, Name::Cross};
    int32_t at[4];
    for (int n = 0; n < 4; ++n) at[n] = position(kinds[n], names[n], true);
    if (blankText(pavement)) ERRQUE(kNoPavement);
    // Ranges must follow the axis card or one another without a break; a range after an items or
    // condition card queues 103 but is still stored if there is room.
    if (previous != kAxisCode && previous != kRangeCode) ERRQUE(kOutOfOrder);
    // A sixth range is refused and not counted: the count stays within the
    // five ranges the record holds.
    if (c_.rangeCount >= leveling::kRanges) {
      ERRQUE(kTooManyRanges);
      return;
    }
    c_.rangeCount += 1;
    storeRange(c_.rangeCount, at, pavement, minimum);
  }

  // k counts from 1 and must lie within 1 to kRanges; the positions come in card order, two lines
  // and then two crosses.
  void storeRange(int32_t k, const int32_t at[4], const std::string& pavement, const std::string& minimum) {
    c_.rangeLine[k - 1][0] = at[0];
    c_.rangeLine[k - 1][1] = at[1];
    c_.rangeCross[k - 1][0] = at[2];
    c_.rangeCross[k - 1][1] = at[3];
    c_.pavement[k - 1] = realOf(pavement);
    c_.minimum[k - 1] = realOf(minimum);
  }

  void items(int32_t previous) {
    const std::string text = readCardText();
    fixcol::Reader r(text, leveling::textFormat(leveling::kItemsCard));
    // Overwrites all six defaults set by the axis card, not just the ones the card switches on.
    for (int32_t& item : c_.outputItem) r >> item;
    if (echoing()) {
      // "6(1X,A)": the 14-byte name of every item listed.
      std::string listed;
      // Padding is done after conversion, in bytes: a three-character name takes 6 bytes and is
      // filled to 14, so two listed items make 30 bytes with their leading blanks.
      for (int n = 0; n < leveling::kOutputItems; ++n)
        if (c_.outputItem[n] != 0) listed += " " + fixcol::padText(cp932(kItemNames[std::size_t(n)]), 14);
      echoLeveling("(' ',9X,'出力項目   ',A)", {listed});
    }
    // A second items card directly after the first also queues 103, since only an axis or range
    // card may stand before it.
    if (previous != kAxisCode && previous != kRangeCode) ERRQUE(kOutOfOrder);
  }

  void condition(int32_t previous) {
    const std::string text = readCardText();
    int32_t type = 0;
    std::string names[4], thickness, gradient;
    fixcol::Reader r(text, leveling::textFormat(leveling::kConditionCard));
    r >> type;
    for (std::string& name : names) r >> name;
    r >> thickness >> gradient;

    // Counted before any check, so a fourth card is echoed as number 4 and still has its type and
    // names checked, though it is not stored.
    c_.conditionCount += 1;
    const int32_t number = c_.conditionCount;
    switch (type) {
      case 1: case 7: case 8: break;
      case 2: gradients_ += 1; break;
      case 3: case 5: longitudinal_ += 1; gradients_ += 1; break;
      case 4: case 6: transverse_ += 1; gradients_ += 1; break;
      default: ERRQUE(kBadConditionType); break;
    }
    echoCondition(type, number, names, thickness, gradient);
    // Only the first condition is tested for its predecessor; the later ones normally follow
    // another condition.
    if (number == 1 && previous != kAxisCode && previous != kRangeCode && previous != kItemsCode)
      ERRQUE(kOutOfOrder);

    // Which names the type requires.
    bool required[4] = {false, false, false, false};
    if (type == 1) required[0] = required[1] = true;
    if (type == 2) required[0] = required[1] = required[2] = required[3] = true;
    if (type == 7 || type == 8) required[0] = true;
    const Name kinds[4] = {Name::Line, Name::Cross, Name::Line, Name::Cross};
    int32_t at[4];
    // Names the type does not need are looked up too, and their positions are kept if found.
    // Skipped keeps a missing required name to error 51 alone.
    for (int n = 0; n < 4; ++n) at[n] = position(kinds[n], names[n], required[n], Unfound::Skipped);

    // Keeps k within the three entries of the arrays below; the surplus card is reported by run()
    // as error 102.
    if (number > leveling::kConditions) return;
    const std::size_t k = std::size_t(number - 1);
    c_.conditionKind[k] = type;
    c_.line1[k] = at[0];
    c_.cross1[k] = at[1];
    c_.line2[k] = at[2];
    c_.cross2[k] = at[3];
    c_.thickness[k] = realOf(thickness);
    // The card gives percent and the block holds a ratio: 2.5 becomes 0.025.
    c_.gradient[k] = realOf(gradient) / 100.0;
  }

  // Each type shows just the fields it uses; types 5 and 6 ask for an average gradient and so
  // print no value. An unknown type falls to the default, which shows all the fields so the card
  // can be recognised in the listing.
  void echoCondition(int32_t type, int32_t number, const std::string names[4], const std::string& thickness,
                     const std::string& gradient) {
    if (!echoing()) return;
    const std::string no = fixcol::formatInt(number, 2);
    switch (type) {
      case 1:
        echoLeveling("(' ',9X,'条件',A2,3X,'  点  ライン ',A5,3X,'クロス ',A5,3X,'必要厚 ',A10)",
             {no, names[0], names[1], thickness});
        break;
      case 2:
        echoLeveling("(' ',9X,'条件',A2,3X,'起点  ライン ',A5,3X,'クロス ',A5,3X,'方向  ライン ',A5,3X,'クロス ',A5,3X,"
             "'勾配 ',A10,' %')",
             {no, names[0], names[1], names[2], names[3], gradient});
        break;
      case 3: echoLeveling("(' ',9X,'条件',A2,3X,'桁縦断勾配 ',A10,' %')", {no, gradient}); break;
      case 4: echoLeveling("(' ',9X,'条件',A2,3X,'桁横断勾配 ',A10,' %')", {no, gradient}); break;
      case 5: echoLeveling("(' ',9X,'条件',A2,3X,'平均桁縦断勾配')", {no}); break;
      case 6: echoLeveling("(' ',9X,'条件',A2,3X,'平均桁横断勾配')", {no}); break;
      case 7: echoLeveling("(' ',9X,'条件',A2,3X,'ライン ',A5,3X,'必要厚 ',A10)", {no, names[0], thickness}); break;
      case 8: echoLeveling("(' ',9X,'条件',A2,3X,'断面方向ライン ',A5)", {no, names[0]}); break;
      default:
        echoLeveling("(' ',9X,'条件',A2,3X,'起点  ライン ',A5,3X,'クロス ',A5,3X,'方向  ライン ',A5,3X,'クロス ',A5,3X,"
             "'必要厚 ',A10,3X,'勾配 ',A10,' %')",
             {no, names[0], names[1], names[2], names[3], thickness, gradient});
        break;
    }
  }

  void camber(int32_t previous) {
    const std::string text = readCardText();
    fixcol::Reader r(text, leveling::textFormat(leveling::kCamberCard));
    int32_t switchValue = 0, formula = 0, count = 0;
    r >> switchValue >> formula >> count;
    std::string names[3], values[3];
    for (int n = 0; n < 3; ++n) r >> names[n] >> values[n];
    // Values out of range become 0 without an error, which also keeps both within the text tables
    // indexed in the echo below.
    if (switchValue < 0 || switchValue > 1) switchValue = 0;
    if (formula < 0 || formula > 2) formula = 0;
    c_.camberSwitch = switchValue;
    c_.camberFormula = formula;
    c_.camberCount = count;
    // Bounds the loops and array writes by the three pairs a card holds: a count of 5 gives 3 and
    // a count of -1 gives 0.
    const int32_t pairs = std::clamp(count, 0, leveling::kCamberPoints);

    if (echoing()) {
      static const char* const kSwitchTexts[2] = {"する", "しない"};
      static const char* const kFormulaTexts[3] = {"無", "２次放物線", "円曲線"};
      echoLeveling("(' ',9X,'仮桁面にキャンバを考慮',A,5X,'キャンバ算定式は',A)",
           {fixcol::padText(cp932(kSwitchTexts[switchValue]), 6), fixcol::padText(cp932(kFormulaTexts[formula]), 10)});
      // A count of 1 means one thickness for the whole block, so no cross is printed and, further
      // down, any name in the first pair is not looked up.
      if (count == 1) {
        echoRecord((fixcol::Writer(cp932("(' ',9X,'キャンバ補正厚',F10.4)")) << realOf(values[0])).str());
      } else {
        for (int32_t n = 1; n <= pairs; ++n)
          echoRecord((fixcol::Writer(cp932("(' ',9X,'キャンバ条件',I1,3X,'クロス ',A5,3X,'キャンバ補正厚',F10.4)"))
                      << n << std::string_view(names[n - 1]) << realOf(values[std::size_t(n - 1)]))
                         .str());
      }
    }
    // Camber may follow any other card of the group, but a second camber card in a row queues 103.
    if (previous != kConditionCode && previous != kItemsCode && previous != kAxisCode && previous != kRangeCode)
      ERRQUE(kOutOfOrder);

    for (int32_t n = 1; n <= pairs; ++n) {
      const std::size_t k = std::size_t(n - 1);
      c_.camberValue[k] = realOf(values[k]);
      // One value for the whole block names no cross.
      c_.camberCross[k] = count == 1 ? 0 : position(Name::Cross, names[k], true);
    }
  }

  PlaneConditions c_;  // entries beyond the counts stay 0
  // Totals over the whole group, compared with their limits in run(); gradients_ includes those
  // counted in the other two.
  int32_t gradients_ = 0, longitudinal_ = 0, transverse_ = 0;
};

}  // namespace

// A new reader for each call, so no count or condition carries over from the block before.
void inp65() { GroupReader().run(); }

}  // namespace qx
