// Vertical alignment cards: VGRD, VGRD1, VGRD2, VGRD3 with VGRD4.
#include <string>
#include <string_view>
#include <vector>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/height_cards.h"
#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "geometry/station.h"
#include "engine/station_cards.h"
#include "engine/piece_chain.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kVgrd1Code = 10;
constexpr int32_t kVgrd2Code = 11;
constexpr int32_t kVgrdCode = 9;
constexpr int32_t kVgrd3Code = 48;
constexpr int32_t kVgrd4Code = 49;

// Input errors of the vertical alignment cards.
constexpr int32_t kTooManyProfiles = 22;
constexpr int32_t kProfileWithoutStationLine = 23;
constexpr int32_t kProfileNotOpen = 24;
constexpr int32_t kTooManyGradePoints = 25;
constexpr int32_t kNoProfileToCorrect = 26;
constexpr int32_t kBadCorrectionProfile = 85;
constexpr int32_t kNoCorrectionLine = 86;
constexpr int32_t kTooManySlopePoints = 87;
constexpr int32_t kSlopePointNotOpen = 88;
constexpr int32_t kTooManyCorrections = 127;
constexpr int32_t kProfilesApart = 128;
constexpr int32_t kCorrectionsApart = 129;
constexpr int32_t kProfileBeyondReach = 80;  // the message of a line card's length beyond reach

// VGRD2 cards of one profile: four slots each in the 20 of the profile.
constexpr int32_t kCorrectionsPerProfile = kCorrectionValues / 4;

ProfileTable& profiles() { return engineTables().profileTable; }

bool permilleGrades() { return engineTables().switches.contOption(11) / 100 % 10 != 0; }

void echo(const std::string& record) {
  if (echoOn()) echoRecord(record);
}

// The StationLineTable entry of a VGRD card's line, 0 when there is none. A
// name that is no line is taken as the one station line of the data set.
int32_t stationEntryOf(int32_t line) {
  if (line == 0) return engineTables().stationLineTable.count == 1 ? 1 : 0;
  return stationEntryOfLine(line);
}

// A vertical number of 0 means profile 1 when the data set has one profile.
int32_t verticalNumber(int32_t v) { return v == 0 && profiles().profileCount == 1 ? 1 : v; }

struct SlopePointCard {
  int32_t number = 0;
  double plus = 0.0, slope = 0.0, curve = 0.0;
};

SlopePointCard readSlopePoint() {
  SlopePointCard c;
  fixcol::Reader(readCardText(), "(I5,3F10.0)") >> c.number >> c.plus >> c.slope >> c.curve;
  return c;
}

// The echo of a VGRD4 card; `cc` "0" for one that no VGRD3 card took.
std::string slopePointEcho(const char* cc, int32_t k, const SlopePointCard& c) {
  fixcol::Writer line(cp932(std::string("('") + cc + "',13X,I2.0,3X,'測点',I4,' + ',F8.4,2X,'勾配=',F8.4," +
                            "' %   緩和曲線長=',F8.4)"));
  line << k << c.number << c.plus << c.slope << c.curve;
  return line.str();
}

// The VGRD3 slope pieces of profile v from its kept VGRD4 points.
void buildCorrectionPieces(int32_t v, const std::vector<SlopePointCard>& cards) {
  ProfileTable& p = profiles();
  std::vector<ChainPoint> points;
  for (const SlopePointCard& c : cards)
    points.push_back({lengthAtStation(p.stationLine(v), c.number, c.plus), c.slope * 0.01, c.curve * 0.5});
  std::vector<Piece> pieces;
  std::vector<int> duplicates;
  chainPieces(points, 0.0, 0.0, pieces, &duplicates);
  for (int k : duplicates) {
    fixcol::Writer line(cp932("('0',10('*'),' 縦断データ(VGRD4) エラー  ','変化点の位置が重複しています',I5,F15.6)"));
    line << cards[k - 1].number << cards[k - 1].plus;
    listRecord(line.str(), 2);
  }
  const int32_t m = int32_t(pieces.size()) - 1;
  p.vgrd3PieceCount(v) = m;
  for (int32_t j = 1; j <= m; ++j) {
    p.vgrd3A(v, j) = pieces[j].A;
    p.vgrd3B(v, j) = pieces[j].B;
    p.vgrd3K(v, j) = pieces[j].K;
    p.vgrd3PieceEnd(v, j) = pieces[j].end;
  }
  if (firstPieceOutOfOrder(pieces) != 0) {
    fixcol::Writer line(cp932("(' ',20('*'),'  縦断データ(VGRD4) エラー',I5)"));
    line << v;
    listRecord(line.str(), 1);
  }
}

}  // namespace

void inp9() {
  EngineTables& t = engineTables();
  ProfileTable& p = t.profileTable;
  std::string first4, fifth;
  double startGrade = 0.0, endGrade = 0.0;
  fixcol::Reader(readCardText(), "(A4,A1,2F10.0)") >> first4 >> fifth >> startGrade >> endGrade;
  // The profile step reads the profiles one after another: another card's
  // record between them would stop the run without a word.
  if (p.profileCount >= 1 && t.passState.lastRecordCode != kVgrdCode) ERRQUE(kProfilesApart);
  const int32_t v = ++p.profileCount;
  if (v > sizeLimits().maxvg) ERRQUE(kTooManyProfiles);

  const int32_t line = LINNO(nameWords(first4 + fifth));
  const int32_t entry = stationEntryOf(line);
  if (entry == 0) ERRQUE(kProfileWithoutStationLine);
  if (v <= sizeLimits().maxvg) p.stationLine(v) = entry;

  int32_t& open = t.cardSequence.openProfilePoints;
  if (open == 0) ERRQUE(kProfileNotOpen);
  open = 0;

  StreamWriter(kVgrdCode).put(startGrade).put(endGrade).put(line).write();

  if (v == 1) echo(cp932("0縦断勾配..."));
  if (permilleGrades()) {
    fixcol::Writer out(cp932("(' ',10X,I1,' 起点勾配 ',F8.4,' ‰ ',' 終点勾配 ',F8.4,' ‰  測線名 ',A4,A1)"));
    out << v << startGrade * 10.0 << endGrade * 10.0 << std::string_view(first4) << std::string_view(fifth);
    echo(out.str());
  } else {
    fixcol::Writer out(cp932("(' ',10X,I1,' 起点勾配 ',F8.4,' %  ',' 終点勾配 ',F8.4,' %   測線名 ',A4,A1)"));
    out << v << startGrade << endGrade << std::string_view(first4) << std::string_view(fifth);
    echo(out.str());
  }
  ERRLST();
}

void inp10() {
  EngineTables& t = engineTables();
  ProfileTable& p = t.profileTable;
  int32_t& open = t.cardSequence.openProfilePoints;
  const bool opened = open == 0;  // this group follows its VGRD card
  const int32_t maxv1 = sizeLimits().maxv1;
  int32_t i = 0;
  do {
    int32_t number = 0;
    double plus = 0.0, height = 0.0, curve = 0.0;
    fixcol::Reader(readCardText(), "(I5,3F10.0)") >> number >> plus >> height >> curve;
    ++i;
    fixcol::Writer out(cp932("(' ',13X,I2,3X,'測点',I4,' + ',F8.4,3X,'高さ=',F9.4,3X,'緩和曲線長=',F9.4)"));
    out << i << number << plus << height << curve;
    echo(out.str());
    if (i > maxv1) ERRQUE(kTooManyGradePoints);
    if (!opened) ERRQUE(kProfileNotOpen);
    // A remainder, height or vertical curve beyond reach is refused as a line
    // card's length is: no height of the profile would stand in the lists.
    if (geo::anyOutOfReach({plus, height, curve})) ERRQUE(kProfileBeyondReach);
    StreamWriter().put(number).put(plus).put(height).put(curve).write();
    ERRLST();
    readNextCode();
  } while (t.passState.codeWord == kVgrd1Code);
  open = i;
  if (opened && p.profileCount >= 1 && p.profileCount <= sizeLimits().maxvg) p.pieceCount(p.profileCount) = i;
}

void inp11() {
  ProfileTable& p = profiles();
  int32_t v = 0;
  double dh = 0.0;
  int32_t numbers[4] = {};
  double pluses[4] = {};
  const std::string text = readCardText();
  fixcol::Reader card(text, "(5(I5,F10.0))");
  card >> v >> dh;
  for (int k = 0; k < 4; ++k) card >> numbers[k] >> pluses[k];
  // So does the correction step its corrections.
  if (p.correctionCardCount >= 1 && engineTables().passState.lastRecordCode != kVgrd2Code) ERRQUE(kCorrectionsApart);
  if (++p.correctionCardCount == 1) echo(cp932("0        *縦断勾配の修正"));
  v = verticalNumber(v);

  fixcol::Writer out(cp932("(' ',10X,'縦断番号= ',I1,3X,'DH=',F8.4,3X,'測点',4(1X,'(',I1,') ',I4,' + ',F8.4,2X))"));
  out << v << dh;
  for (int k = 0; k < 4; ++k) out << int32_t(k + 1) << numbers[k] << pluses[k];
  echo(out.str());

  if (v < 1 || v > p.profileCount) {
    ERRQUE(kNoProfileToCorrect);
  } else if (v <= sizeLimits().maxvg && ++p.correctionCount(v) > kCorrectionsPerProfile) {
    // The profile has slots for five corrections.
    ERRQUE(kTooManyCorrections);
  }

  StreamWriter record(kVgrd2Code);
  record.put(v).put(dh).put(numbers, 4).put(pluses, 4);
  record.write();
  ERRLST();
}

void inp48() {
  EngineTables& t = engineTables();
  ProfileTable& p = t.profileTable;
  int32_t v = 0;
  std::string base4, base5, dependent4, dependent5;
  fixcol::Reader(readCardText(), "(I5,2(A4,A1))") >> v >> base4 >> base5 >> dependent4 >> dependent5;
  ++p.vgrd3Count;
  v = verticalNumber(v);
  if (p.vgrd3Count == 1) echo(cp932("0        *縦断勾配の修正"));
  fixcol::Writer out(cp932("(' ',10X,'縦断番号=',I2,3X,'独立線= ',A4,A1,3X,'従属線= ',A4,A1)"));
  out << v << std::string_view(base4) << std::string_view(base5) << std::string_view(dependent4)
      << std::string_view(dependent5);
  echo(out.str());

  const bool inRange = v >= 1 && v <= p.profileCount && v <= sizeLimits().maxvg;
  if (!inRange) ERRQUE(kBadCorrectionProfile);
  const int32_t base = LINNO(nameWords(base4 + base5));
  const int32_t dependent = LINNO(nameWords(dependent4 + dependent5));
  if (inRange) {
    p.vgrd3BaseLine(v) = base;
    p.vgrd3DependentLine(v) = dependent;
  }
  if (base == 0 || dependent == 0) ERRQUE(kNoCorrectionLine);
  ERRLST();

  const int32_t maxc1 = sizeLimits().maxc1;
  std::vector<SlopePointCard> kept;
  int32_t k = 0;
  int32_t& codeWord = t.passState.codeWord;
  for (readNextCode(); codeWord == kVgrd4Code; readNextCode()) {
    const SlopePointCard c = readSlopePoint();
    ++k;
    echo(slopePointEcho(" ", k, c));
    if (geo::anyOutOfReach({c.plus, c.slope, c.curve})) ERRQUE(kProfileBeyondReach);
    if (k > maxc1)
      ERRQUE(kTooManySlopePoints);
    else
      kept.push_back(c);
    ERRLST();
  }
  if (k == 0) return;
  if (inRange) buildCorrectionPieces(v, kept);
  if (codeWord == kVgrd3Code) echo(" ");
}

void inp49() {
  echo(slopePointEcho("0", 0, readSlopePoint()));
  ERRQUE(kSlopePointNotOpen);
  ERRLST();
}

void closeHeightCards() {
  const EngineTables& t = engineTables();
  if (t.profileTable.profileCount >= 1 && t.cardSequence.openProfilePoints == 0) ERRQUE(kProfileNotOpen);
}

}  // namespace qx
