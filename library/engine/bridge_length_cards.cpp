// Bridge-length cards: one group of "$CROS" and "$CRO1" to "$CRO6".
#include "engine/bridge_length_cards.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge_length_records.h"
#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// Card codes of a group.
constexpr int32_t kCro1Code = 64;
constexpr int32_t kCro2Code = 71;
constexpr int32_t kCro3Code = 72;
constexpr int32_t kCro4Code = 78;
constexpr int32_t kCro5Code = 79;
constexpr int32_t kCro6Code = 80;

// Input errors of these cards.
constexpr int32_t kLengthTooManyLines = 1;
constexpr int32_t kReferenceLineMissing = 7;
constexpr int32_t kLengthNoStationLine = 23;
constexpr int32_t kLengthLineNameTaken = 47;
constexpr int32_t kBadSwitch = 98;
constexpr int32_t kGirderWithAbutmentAngle = 111;
constexpr int32_t kOffsetNotAllowed = 112;
constexpr int32_t kGirderAngleMissing = 113;
constexpr int32_t kAbutmentAngleMissing = 114;
constexpr int32_t kSameAbutmentStations = 115;

constexpr int kCentreLine = 1;  // the second road line: CL

// The codes are not contiguous (64, 71, 72, 78 to 80), so they are listed one by one. The code of
// $CROS is not among them: a second $CROS ends the group and opens the next one.
bool continuesGroup(int32_t code) {
  return code == kCro1Code || code == kCro2Code || code == kCro3Code || code == kCro4Code || code == kCro5Code ||
         code == kCro6Code;
}

// Text for abutDirMode 1 to 5, or null for another value, which readCros echoes as an empty line
// before it queues the error for a bad switch.
const char* abutmentText(int32_t kind) {
  switch (kind) {
    case 1: return "道路中心線と河川中心線の交点で河川の接線方向";
    case 2: return "河川ラインに対する道路左右ライン交点を結ぶ方向";
    case 3: return "道路測点とその接線交角で決まる方向";
    case 4: return "桁方向ラインに対する交角で決まる方向";
    case 5: return "道路中心線に対する交角で決まる方向";
    default: return nullptr;
  }
}

const char* girderText(int32_t kind) {
  switch (kind) {
    case 1: return "道路中心線と河川中心線の交点で道路の接線方向";
    case 2: return "道路１ラインと河川２ラインを結ぶ方向";
    case 3: return "河川測点とその接線交角で決まる方向";
    case 4: return "A1に対する交角で決まる方向";
    default: return nullptr;
  }
}

// The 16-byte texts of a footing setting method and a limiting position.
std::string methodText(int32_t method) {
  return fixcol::padText(method == 1 ? cp932("中心線からの距離") : method == 0 ? cp932("　パラペット端　") : "", 16);
}
std::string positionText(int32_t position) {
  const char* texts[] = {"縦壁で決定      ", "パラペットで決定", "フーチングで決定"};
  // The range test guards the array index; a position outside 0 to 2 prints as 16 blanks and
  // raises no error here.
  return fixcol::padText(position >= 0 && position <= 2 ? cp932(texts[position]) : "", 16);
}

// An echo line: carriage control, 9 blanks, then the text.
void echoLine(std::string_view control, const std::string& text) { echoRecord(std::string(control) + std::string(9, ' ') + text); }

// "   ddd-mm-ss.s" for each angle (radians).
std::string angleTexts(std::initializer_list<double> angles) {
  std::string out;
  for (double angle : angles) {
    int32_t degrees = 0, minutes = 0;
    double seconds = 0.0;
    RADDMS(angle, degrees, minutes, seconds);
    out += (fixcol::Writer("(3X,I4,'-',I2,'-',F4.1)") << degrees << minutes << seconds).str();
  }
  return out;
}

// A station: its number (I6) and its remainder with an explicit sign (F9.4).
std::string stationText(int32_t number, double remainder) {
  std::string rest = fixcol::formatFixed(remainder, 9, 4);
  const std::size_t digit = rest.find_first_not_of(' ');
  // The sign goes into the blank just before the first digit: 12.5 is formatted as two blanks and
  // 12.5000, then becomes one blank and +12.5000. A value that fills all nine columns, such as
  // 1234.5, has no blank to replace and stays unsigned; a negative one already carries its minus.
  if (remainder >= 0.0 && digit != std::string::npos && digit > 0) rest[digit - 1] = '+';
  return fixcol::formatInt(number, 6) + rest;
}

std::string real15(double value) { return fixcol::formatFixed(value, 15, 4); }

std::string stationLabel() {
  const auto& label = engineTables().switches.stationLabel[0];
  return std::string(label.data(), label.size());
}

// The lines of the group: existing road and river lines are looked up, the
// others take new indexes in the block.
class GroupLines {
 public:
  // Numbering goes on from the lines already held: lineCount in block 0, the block's own
  // addLineCount otherwise. The running number is kept in count_ and reaches the tables only
  // through close().
  GroupLines()
      : lines_(kernelTables().lines),
        blocks_(engineTables().blockTable),
        block_(blocks_.currentBlock),
        maxln_(sizeLimits().maxln),
        count_(block_ == 0 ? lines_.lineCount : blocks_.addLineCount(block_)) {}

  // The index of a line that the group defines: a name that already names a
  // line is error 47 (and still takes its index); a blank name takes none (0).
  int32_t define(const std::string& name) {
    if (blankText(name)) return 0;
    if (LINNO(nameWords(name)) != 0) ERRQUE(kLengthLineNameTaken);
    ++count_;
    // Lines added in a block are numbered after the lineCount common ones. With lineCount 40 and
    // two lines already added, the next name gets count_ 3 and index 43; in block 0 it would get
    // 41.
    const int32_t index = block_ == 0 ? count_ : lines_.lineCount + count_;
    // count_ is never lowered, so once one index passes maxln every later name of the group does
    // too. Each such name queues error 1 and yields 0, the same index as a blank name, and writes
    // no name into the tables.
    lastAboveLimit_ = index > maxln_;
    if (lastAboveLimit_) {
      ERRQUE(kLengthTooManyLines);
      return 0;
    }
    const NameWords w = nameWords(name);
    if (block_ == 0) {
      lines_.lineName(1, index) = w.first;
      lines_.lineName(2, index) = w.second;
    } else {
      blocks_.addLineName(1, index, block_) = w.first;
      blocks_.addLineName(2, index, block_) = w.second;
    }
    return index;
  }

  // Stores the count back unless the last index went past the limit.
  void close() {
    // With the flag set the stored count keeps its value from before the group, so none of the
    // group's lines is counted, not even those that got an index.
    if (lastAboveLimit_) return;
    if (block_ == 0) lines_.lineCount = count_;
    else blocks_.addLineCount(block_) = count_;
  }

 private:
  LineTable& lines_;
  BlockTable& blocks_;
  int32_t block_;
  int32_t maxln_;
  int32_t count_;
  bool lastAboveLimit_ = false;
};

// Searches the 1-based station line table; an empty table gives false, so readCros then queues
// error 23.
bool hasLengthStation(int32_t line) {
  const StationLineTable& s = engineTables().stationLineTable;
  for (int32_t k = 1; k <= s.count; ++k)
    if (s.line(k) == line) return true;
  return false;
}

std::string namesText(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t k = 0; k < names.size(); ++k) out += (k == 0 ? "" : "  ") + names[k];
  return out;
}

void readCros(CrosPayload& p, GroupLines& lines) {
  CrosRecord1& r = p.record1;
  const std::string text = readCardText();
  std::string limit1, limit2;
  std::array<std::string, 6> existing;
  double angle = 0.0;
  // The record is packed: the fields are read into aligned locals.
  int32_t abutDirMode = r.abutDirMode, riverLineSide = r.riverLineSide, abutStationNo = r.abutStationNo;
  double abutStationRem = r.abutStationRem;
  fixcol::Reader card(text, "(2A5,2I5,6A5,I5,2F10.0)");
  card >> limit1 >> limit2 >> abutDirMode >> riverLineSide;
  for (std::string& n : existing) card >> n;
  card >> abutStationNo >> abutStationRem >> angle;
  r.abutDirMode = abutDirMode;
  r.riverLineSide = riverLineSide;
  r.abutStationNo = abutStationNo;
  r.abutStationRem = abutStationRem;
  r.abutAngle = DMSRAD(angle);
  // Both sides start with the one angle of this card. A $CRO1 card replaces the two copies but
  // leaves abutAngle alone, so the final check in inp61 tests abutAngle for mode 3 and the copies
  // for modes 4 and 5.
  r.abutAngleA1 = r.abutAngleA2 = r.abutAngle;

  if (echoOn()) {
    echoLine("0", cp932("橋長計算..."));
    std::string kind;
    if (const char* t = abutmentText(r.abutDirMode)) {
      kind = cp932("橋台方向     ") + cp932(t);
      if (r.abutDirMode == 2) kind += fixcol::formatInt(r.riverLineSide, 5);
    }
    echoLine(" ", kind);
    echoLine(" ", cp932("制限ライン   ") + namesText({limit1, limit2}));
    echoLine(" ", cp932("道路ライン   ") + namesText({existing[0], existing[1], existing[2]}));
    echoLine(" ", cp932("河川ライン   ") + namesText({existing[3], existing[4], existing[5]}));
    if (r.abutDirMode == 3)
      echoLine(" ", cp932("橋台方向    ") + stationLabel() + stationText(r.abutStationNo, r.abutStationRem) +
                        std::string(7, ' ') + cp932("接線角 ") + angleTexts({r.abutAngle}));
  }

  if (r.abutDirMode < 1 || r.abutDirMode > 5) ERRQUE(kBadSwitch);
  else if (r.abutDirMode == 2 && (r.riverLineSide < 1 || r.riverLineSide > 3)) ERRQUE(kBadSwitch);
  // The names come as three road lines followed by three river lines, so k = 4 fills riverLine[1].
  // These lines must exist already: an unknown name queues error 7 and leaves index 0 in the
  // record.
  for (int k = 0; k < 6; ++k) {
    const int32_t line = LINNO(nameWords(existing[std::size_t(k)]));
    if (line == 0) ERRQUE(kReferenceLineMissing);
    if (k < 3) r.roadLine[k] = line;
    else r.riverLine[k - 3] = line;
  }
  // Needs the index that the loop has just stored. Only the middle road line is required to have a
  // station line entry.
  if (!hasLengthStation(r.roadLine[kCentreLine])) ERRQUE(kLengthNoStationLine);
  r.limitLineA1 = lines.define(limit1);
  r.limitLineA2 = lines.define(limit2);
}

void readCro1(CrosPayload& p, GroupLines& lines) {
  CrosRecord1& r = p.record1;
  const std::string text = readCardText();
  std::array<std::string, 5> names;  // A1, K1, K2, A2, G
  double angle1 = 0.0, angle2 = 0.0;
  // The locals start from the record, so a value the reader does not assign is written back
  // unchanged.
  double seatWidthA1 = r.seatWidthA1, seatWidthA2 = r.seatWidthA2;
  double bridgeLengthUnit = r.bridgeLengthUnit, parapetStationUnit = r.parapetStationUnit;
  fixcol::Reader card(text, "(5A5,4F10.0,2F5.0)");
  for (std::string& n : names) card >> n;
  card >> seatWidthA1 >> seatWidthA2 >> angle1 >> angle2 >> bridgeLengthUnit >> parapetStationUnit;
  r.seatWidthA1 = seatWidthA1;
  r.seatWidthA2 = seatWidthA2;
  r.bridgeLengthUnit = bridgeLengthUnit;
  r.parapetStationUnit = parapetStationUnit;
  r.abutAngleA1 = DMSRAD(angle1);
  r.abutAngleA2 = DMSRAD(angle2);
  // A rounding unit on this card switches rounding mode 1 on by itself. With both at zero the mode
  // stays as it was. A $CRO3 card read later brings its own mode and units over these.
  if (r.bridgeLengthUnit != 0.0 || r.parapetStationUnit != 0.0) r.roundMode = 1;

  if (echoOn()) {
    echoLine(" ", cp932("橋台ライン          ") + namesText({names[0], names[3]}));
    echoLine(" ", cp932("支承座前面ライン    ") + namesText({names[1], names[2]}));
    echoLine(" ", cp932("桁方向ライン        ") + names[4]);
    echoLine(" ", cp932("支承座幅            ") + std::string(6, ' ') + real15(r.seatWidthA1) + real15(r.seatWidthA2));
    if (r.abutDirMode == 4)
      echoLine(" ", cp932("橋台と桁方向の交角  ") + angleTexts({r.abutAngleA1, r.abutAngleA2}));
    else if (r.abutDirMode == 5)
      echoLine(" ", cp932("橋台と道路中心の交角") + angleTexts({r.abutAngleA1, r.abutAngleA2}));
    if (r.roundMode == 1) {
      echoLine(" ", cp932("橋長丸め値          ") + real15(r.bridgeLengthUnit));
      echoLine(" ", cp932("測点丸め値          ") + real15(r.parapetStationUnit));
    }
  }
  // Indexes follow the order on the card, and a blank name uses none up. If the next free index is
  // 43 and K2 is blank, A1 gets 43, K1 44, K2 0, A2 45 and G 46.
  r.parapetFrontA1 = lines.define(names[0]);
  r.seatFrontA1 = lines.define(names[1]);
  r.seatFrontA2 = lines.define(names[2]);
  r.parapetFrontA2 = lines.define(names[3]);
  r.girderLine = lines.define(names[4]);
}

// The girder direction can depend on the abutment direction read from $CROS, so the checks at the
// end compare the two modes and count on $CROS having come first. With the default abutDirMode 1
// the first two checks cannot fire.
void readCro2(CrosPayload& p, GroupLines& lines) {
  CrosRecord1& r = p.record1;
  const std::string text = readCardText();
  std::string left, right;
  double angle = 0.0;
  int32_t girderDirMode = r.girderDirMode, girderDirAux = r.girderDirAux, girderStationNo = r.girderStationNo;
  double girderOffsetA1 = r.girderOffsetA1, girderOffsetA2 = r.girderOffsetA2, girderStationRem = r.girderStationRem;
  fixcol::Reader card(text, "(2A5,2I5,5X,2F10.0,5X,I5,2F10.0)");
  card >> left >> right >> girderDirMode >> girderDirAux >> girderOffsetA1 >> girderOffsetA2 >> girderStationNo >>
      girderStationRem >> angle;
  r.girderDirMode = girderDirMode;
  r.girderDirAux = girderDirAux;
  r.girderOffsetA1 = girderOffsetA1;
  r.girderOffsetA2 = girderOffsetA2;
  r.girderStationNo = girderStationNo;
  r.girderStationRem = girderStationRem;
  r.girderAngle = DMSRAD(angle);

  if (echoOn()) {
    const char* t = girderText(r.girderDirMode);
    const std::string head = cp932("桁方向ライン  ") + (t ? cp932(t) : "");
    const std::string offsets = cp932("桁方向ラインの道路中心ラインからの橋台ライン上離れ");
    // Only the fields that the mode uses are echoed: two offsets for mode 2, one offset and the
    // angle for mode 4. An unknown mode prints nothing here and queues no error.
    switch (r.girderDirMode) {
      case 1:
        echoLine(" ", head);
        echoLine(" ", cp932("接線交角  ") + angleTexts({r.girderAngle}));
        break;
      case 2:
        echoLine(" ", head + fixcol::formatInt(r.girderDirAux, 5));
        echoLine(" ", offsets + real15(r.girderOffsetA1) + real15(r.girderOffsetA2));
        break;
      case 3:
        echoLine(" ", head);
        echoLine(" ", stationLabel() + stationText(r.girderStationNo, r.girderStationRem));
        echoLine(" ", cp932("接線交角  ") + angleTexts({r.girderAngle}));
        break;
      case 4:
        echoLine(" ", head);
        echoLine(" ", offsets + real15(r.girderOffsetA1));
        echoLine(" ", cp932("橋台との交角  ") + angleTexts({r.girderAngle}));
        break;
      default: break;
    }
    echoLine(" ", cp932("桁配置可能幅ライン  ") + namesText({left, right}));
  }
  r.girderLeftLine = lines.define(left);
  r.girderRightLine = lines.define(right);
  // Abutment mode 4 takes its direction from the girder line and girder mode 4 takes its direction
  // from abutment A1, so together neither would have a fixed direction to start from.
  if (r.abutDirMode == 4 && r.girderDirMode == 4) ERRQUE(kGirderWithAbutmentAngle);
  // The offsets are measured along the abutment lines, whose direction in abutment mode 4 still
  // depends on the girder line. Zero offsets are accepted.
  if (r.abutDirMode == 4 && r.girderDirMode == 2 && (r.girderOffsetA1 != 0.0 || r.girderOffsetA2 != 0.0))
    ERRQUE(kOffsetNotAllowed);
  // Modes 1 and 2 pass with an angle of zero; modes 3 and 4 are defined by it.
  if (r.girderAngle == 0.0 && (r.girderDirMode == 3 || r.girderDirMode == 4)) ERRQUE(kGirderAngleMissing);
}

void readCro3(CrosPayload& p) {
  CrosRecord1& r = p.record1;
  const std::string text = readCardText();
  int32_t roundMode = r.roundMode, roundStationNoA1 = r.roundStationNoA1, roundStationNoA2 = r.roundStationNoA2;
  double bridgeLengthUnit = r.bridgeLengthUnit, parapetStationUnit = r.parapetStationUnit;
  double girderLengthUnit = r.girderLengthUnit;
  double roundStationRemA1 = r.roundStationRemA1, roundStationRemA2 = r.roundStationRemA2;
  fixcol::Reader card(text, "(5X,I5,5X,3F10.0,I5,F10.0,I5,F10.0)");
  card >> roundMode >> bridgeLengthUnit >> parapetStationUnit >> girderLengthUnit >> roundStationNoA1 >>
      roundStationRemA1 >> roundStationNoA2 >> roundStationRemA2;
  r.roundMode = roundMode;
  r.bridgeLengthUnit = bridgeLengthUnit;
  r.parapetStationUnit = parapetStationUnit;
  r.girderLengthUnit = girderLengthUnit;
  r.roundStationNoA1 = roundStationNoA1;
  r.roundStationRemA1 = roundStationRemA1;
  r.roundStationNoA2 = roundStationNoA2;
  r.roundStationRemA2 = roundStationRemA2;
  if (echoOn()) {
    // Each mode echoes its own values: 1 the units of bridge length and station, 2 the unit of
    // girder length, 12 the two stations. Other modes are stored without echo or error.
    if (r.roundMode == 1) {
      echoLine(" ", cp932("橋長丸め値          ") + real15(r.bridgeLengthUnit));
      echoLine(" ", cp932("測点丸め値          ") + real15(r.parapetStationUnit));
    } else if (r.roundMode == 2) {
      echoLine(" ", cp932("桁長丸め値          ") + real15(r.girderLengthUnit));
    } else if (r.roundMode == 12) {
      echoLine(" ", stationLabel() + stationText(r.roundStationNoA1, r.roundStationRemA1) + std::string(5, ' ') +
                        stationText(r.roundStationNoA2, r.roundStationRemA2) + std::string(5, ' '));
    }
  }
  // Number and remainder must both match to count as the same station: 5 +10.0 and 5 +12.0 pass.
  // Two stations left at zero are equal as well, so mode 12 without stations is reported.
  if (r.roundMode == 12 && r.roundStationNoA1 == r.roundStationNoA2 && r.roundStationRemA1 == r.roundStationRemA2)
    ERRQUE(kSameAbutmentStations);
}

void readCro4(CrosPayload& p, GroupLines& lines) {
  CrosRecord2& r = p.record2;
  const std::string text = readCardText();
  std::array<std::string, 4> names;  // PB1, F1, F2, PB2
  double parapetThickA1 = r.parapetThickA1, footingFrontA1 = r.footingFrontA1;
  double footingFrontA2 = r.footingFrontA2, parapetThickA2 = r.parapetThickA2;
  fixcol::Reader card(text, "(4A5,5X,4F10.0)");
  for (std::string& n : names) card >> n;
  card >> parapetThickA1 >> footingFrontA1 >> footingFrontA2 >> parapetThickA2;
  r.parapetThickA1 = parapetThickA1;
  r.footingFrontA1 = footingFrontA1;
  r.footingFrontA2 = footingFrontA2;
  r.parapetThickA2 = parapetThickA2;
  if (echoOn()) {
    echoLine(" ", cp932("パラペット背面      ") + namesText({names[0], names[3]}));
    echoLine(" ", cp932("フーチング前端      ") + namesText({names[1], names[2]}));
    echoLine(" ", cp932("パラペット厚        ") + std::string(6, ' ') + real15(r.parapetThickA1) +
                      real15(r.parapetThickA2));
    echoLine(" ", cp932("フーチング長さ      ") + std::string(6, ' ') + real15(r.footingFrontA1) +
                      real15(r.footingFrontA2));
  }
  r.parapetBackA1 = lines.define(names[0]);
  r.footingFrontLineA1 = lines.define(names[1]);
  r.footingFrontLineA2 = lines.define(names[2]);
  r.parapetBackA2 = lines.define(names[3]);
}

// "$CRO5" (the start side, A1) and "$CRO6" (the end side, A2).
void readFootingCard(CrosPayload& p, GroupLines& lines, bool endSide) {
  CrosRecord2& r = p.record2;
  const std::string text = readCardText();
  std::string left, right;
  // These start at zero, not at the stored values, so a repeated card replaces every field of its
  // side.
  int32_t leftMode = 0, rightMode = 0, position = 0;
  double leftDist = 0.0, rightDist = 0.0, leftAngle = 0.0, rightAngle = 0.0;
  fixcol::Reader(text, "(2A5,3I5,4F10.0)") >> left >> right >> leftMode >> rightMode >> position >> leftDist >>
      rightDist >> leftAngle >> rightAngle;
  // Converted before the echo, because angleTexts expects radians.
  leftAngle = DMSRAD(leftAngle);
  rightAngle = DMSRAD(rightAngle);
  if (endSide) {
    r.footingLeftModeA2 = leftMode, r.footingRightModeA2 = rightMode, r.decideModeA2 = position;
    r.footingLeftDistA2 = leftDist, r.footingRightDistA2 = rightDist;
    r.footingLeftAngleA2 = leftAngle, r.footingRightAngleA2 = rightAngle;
  } else {
    r.footingLeftModeA1 = leftMode, r.footingRightModeA1 = rightMode, r.decideModeA1 = position;
    r.footingLeftDistA1 = leftDist, r.footingRightDistA1 = rightDist;
    r.footingLeftAngleA1 = leftAngle, r.footingRightAngleA1 = rightAngle;
  }
  if (echoOn()) {
    echoLine(" ", cp932(endSide ? "終点側フーチング左右ライン名" : "起点側フーチング左右ライン名") +
                      std::string(6, ' ') + namesText({left, right}));
    echoLine(" ", cp932("    フーチング設定方法      ") + std::string(6, ' ') + methodText(leftMode) + "  " +
                      methodText(rightMode));
    echoLine(" ", cp932("    フーチング長さ          ") + std::string(6, ' ') + real15(leftDist) + real15(rightDist));
    echoLine(" ", cp932("    パラペットとの交角      ") + angleTexts({leftAngle, rightAngle}));
    echoLine(" ", cp932("橋長を制限する位置          ") + positionText(position));
  }
  // The left initialiser is complete before the right one starts, so the left line gets the lower
  // index.
  const int32_t leftLine = lines.define(left), rightLine = lines.define(right);
  if (endSide) {
    r.footingLeftA2 = leftLine, r.footingRightA2 = rightLine;
  } else {
    r.footingLeftA1 = leftLine, r.footingRightA1 = rightLine;
  }
}

}  // namespace

// Reads a whole group into one payload, with the cards after the first in any order. A card that
// is absent leaves the defaults of the records in place, and the indexes of new lines are handed
// out through the single GroupLines object.
void inp61() {
  int32_t& code = engineTables().passState.codeWord;
  CrosPayload payload;  // the group-start values
  GroupLines lines;
  bool first = true;
  // The first card may be $CROS or a continuation; after it only continuations go on. For $CROS,
  // $CRO1, $CRO3, $CROS the loop takes three cards and leaves code 61 in the code word for the
  // next call.
  while (first ? (code == kCrosCode || continuesGroup(code)) : continuesGroup(code)) {
    switch (code) {
      case kCrosCode: readCros(payload, lines); break;
      case kCro1Code: readCro1(payload, lines); break;
      case kCro2Code: readCro2(payload, lines); break;
      case kCro3Code: readCro3(payload); break;
      case kCro4Code: readCro4(payload, lines); break;
      case kCro5Code: readFootingCard(payload, lines, false); break;
      case kCro6Code: readFootingCard(payload, lines, true); break;
      default: break;
    }
    first = false;
    readNextCode();
  }
  const CrosRecord1& r = payload.record1;
  // Checked after the loop, since the angles for modes 4 and 5 come from $CRO1, which may follow
  // at any place. Those modes need only one nonzero angle: 90 degrees at A1 and zero at A2 passes.
  if (r.abutDirMode == 3 && r.abutAngle == 0.0) ERRQUE(kAbutmentAngleMissing);
  else if ((r.abutDirMode == 4 || r.abutDirMode == 5) && r.abutAngleA1 == 0.0 && r.abutAngleA2 == 0.0)
    ERRQUE(kAbutmentAngleMissing);
  StreamWriter(kCrosCode).put(payload).write();
  ERRLST();
  lines.close();
}

}  // namespace qx
