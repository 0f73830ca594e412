/*
 * Moves the bridge-length input and its result between the GUI's records and the calculation
 * library's records, and turns numbers and angles into text and back. Both conversions are lists
 * of field pairs that run either way, the direction argument deciding which side is overwritten,
 * so sending and fetching share one mapping. Names change between QString and byte slots on the
 * way, while other fields are assigned as they are. The text helpers and ArcTan stand apart from
 * the records and keep no state.
 */
#include "bridgelength/pelux.h"

#include <cmath>

#include "foundation/byte_text.h"
#include "foundation/message_box.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"

namespace qxgui {

namespace {

// The one direction value that is tested: any other value copies from the library into the GUI
// record, without a check.
constexpr int16_t kToLibrary = 2;
// Exactly half of kPi as written below, so the branches of ArcTan meet without a step where they
// change over; change both constants together.
constexpr double kHalfPi = 1.570796326794895;
constexpr double kPi = 3.14159265358979;

// Both sides must have the same type T, so a pair whose types differ fails to compile instead of
// being converted silently. Neither parameter is const because either may be the one written.
template <typename T>
void copy(T& gui, T& library, int16_t direction) {
  if (direction == kToLibrary)
    library = gui;
  else
    gui = library;
}

// Names can't go through copy, since one side is a QString and the other a byte slot. Both
// directions use the same width, kNameBytes.
void copyName(QString& gui, char* slot, int16_t direction) {
  if (direction == kToLibrary)
    StrToBytes(gui, slot, kNameBytes);
  else
    gui = BytesToStr(slot, kNameBytes);
}

QString cut(const QString& text, int bytes) { return LeftAnsi(text, bytes); }

}  // namespace

// An unset name is a full slot of blanks, not an empty string, so code testing for a missing name
// has to allow for the spaces.
PeluxGuiRecord::PeluxGuiRecord() {
  for (QString* name : names()) *name = QString(kNameBytes, QLatin1Char(' '));
}

// The position in this array is the index into the library's lineNames, so the order is part of
// the data layout. From the footings on, A2 runs front to back where A1 ran back to front. The
// pointers refer to this object's own members and are valid only while it lives.
std::array<QString*, 23> PeluxGuiRecord::names() {
  return {&limitLineA1,        &limitLineA2,        &parapetBackLineA1,  &parapetFrontLineA1, &shoeSeatLineA1,
          &footingFrontLineA1, &footingFrontLineA2, &shoeSeatLineA2,     &parapetFrontLineA2, &parapetBackLineA2,
          &footingLeftLineA1,  &footingRightLineA1, &footingLeftLineA2,  &footingRightLineA2, &girderLeftLine,
          &girderDirectionLine, &girderRightLine,   &roadLeftLine,       &roadCentreLine,     &roadRightLine,
          &riverLeftLine,      &riverCentreLine,    &riverRightLine};
}

// One line per pair serves both directions; a field added to the records travels only once it has
// its line here.
void ConvertPeluxData(PeluxGuiRecord& gui, ::PeluxRecord& library, int16_t direction) {
  const std::array<QString*, 23> names = gui.names();
  for (size_t k = 0; k < names.size(); ++k) copyName(*names[k], library.lineNames[k], direction);
  copy(gui.abutDirectionMethod, library.abutDirMode, direction);
  copy(gui.riverLineSide, library.riverLineSide, direction);
  copy(gui.abutStationNo, library.abutStationNo, direction);
  copy(gui.abutStationRem, library.abutStationRem, direction);
  copy(gui.abutCrossAngle, library.abutAngle, direction);
  copy(gui.shoeSeatWidthA1, library.seatWidthA1, direction);
  copy(gui.shoeSeatWidthA2, library.seatWidthA2, direction);
  copy(gui.parapetThicknessA1, library.parapetThickA1, direction);
  copy(gui.parapetThicknessA2, library.parapetThickA2, direction);
  copy(gui.footingFrontLengthA1, library.footingFrontA1, direction);
  copy(gui.footingFrontLengthA2, library.footingFrontA2, direction);
  // Modes and distances run left A1, right A1, left A2, right A2; the
  // angles left A1, left A2, right A1, right A2.
  copy(gui.footingLeftModeA1, library.footingMode[0], direction);
  copy(gui.footingRightModeA1, library.footingMode[1], direction);
  copy(gui.footingLeftModeA2, library.footingMode[2], direction);
  copy(gui.footingRightModeA2, library.footingMode[3], direction);
  copy(gui.footingLeftDistA1, library.footingDist[0], direction);
  copy(gui.footingRightDistA1, library.footingDist[1], direction);
  copy(gui.footingLeftDistA2, library.footingDist[2], direction);
  copy(gui.footingRightDistA2, library.footingDist[3], direction);
  copy(gui.footingLeftAngleA1, library.footingAngle[0], direction);
  copy(gui.footingLeftAngleA2, library.footingAngle[1], direction);
  copy(gui.footingRightAngleA1, library.footingAngle[2], direction);
  copy(gui.footingRightAngleA2, library.footingAngle[3], direction);
  copy(gui.abutAngleA1, library.abutAngleA1, direction);
  copy(gui.abutAngleA2, library.abutAngleA2, direction);
  copy(gui.girderDirectionMethod, library.girderDirMode, direction);
  copy(gui.girderLineKind, library.girderDirAux, direction);
  copy(gui.girderOffsetA1, library.girderOffsetA1, direction);
  copy(gui.girderOffsetA2, library.girderOffsetA2, direction);
  // This pair is called spare on the GUI side but corresponds to the library's girder station
  // number and remainder, so it must still be carried.
  copy(gui.girderSpareInt, library.girderStationNo, direction);
  copy(gui.girderSpareReal, library.girderStationRem, direction);
  copy(gui.girderAngle, library.girderAngle, direction);
  copy(gui.roundMode, library.roundMode, direction);
  copy(gui.decideModeA1, library.decideModeA1, direction);
  copy(gui.decideModeA2, library.decideModeA2, direction);
  copy(gui.bridgeLengthRound, library.bridgeLengthUnit, direction);
  copy(gui.parapetStationRound, library.parapetStationUnit, direction);
  copy(gui.girderLengthRound, library.girderLengthUnit, direction);
  copy(gui.givenStationNoA1, library.roundStationNoA1, direction);
  copy(gui.givenStationNoA2, library.roundStationNoA2, direction);
  copy(gui.givenStationRemA1, library.roundStationRemA1, direction);
  copy(gui.givenStationRemA2, library.roundStationRemA2, direction);
}

void ConvertPeluxResult(PeluxGuiResult& gui, ::PeluxResult& library, int16_t direction) {
  copy(gui.bridgeLength, library.bridgeLength, direction);
  copy(gui.girderLength, library.girderLength, direction);
  // The GUI's spare real receives the library's station interval.
  copy(gui.resultSpare, library.stationInterval, direction);
  copy(gui.stationNoA1, library.stationNoA1, direction);
  copy(gui.stationRemA1, library.stationRemA1, direction);
  copy(gui.stationNoA2, library.stationNoA2, direction);
  copy(gui.stationRemA2, library.stationRemA2, direction);
  copy(gui.crossAngleA1, library.angleCLA1, direction);
  copy(gui.crossAngleA2, library.angleCLA2, direction);
  copy(gui.shoeSeatWidthA1, library.seatWidthA1, direction);
  copy(gui.shoeSeatWidthA2, library.seatWidthA2, direction);
  copy(gui.clearanceA1, library.marginA1, direction);
  copy(gui.clearanceA2, library.marginA2, direction);
  // The index is twice the line (L1 0, CL 1, L2 2) plus 0 for A1 or 1 for A2; CL at A2 is 2 * 1 +
  // 1 = 3.
  copy(gui.wallToRiverL1A1, library.wallToRiver[0], direction);
  copy(gui.wallToRiverL1A2, library.wallToRiver[1], direction);
  copy(gui.wallToRiverCLA1, library.wallToRiver[2], direction);
  copy(gui.wallToRiverCLA2, library.wallToRiver[3], direction);
  copy(gui.wallToRiverL2A1, library.wallToRiver[4], direction);
  copy(gui.wallToRiverL2A2, library.wallToRiver[5], direction);
  copy(gui.girderAngleA1, library.angleGA1, direction);
  copy(gui.girderAngleA2, library.angleGA2, direction);
  // The ten reals from offset 200: the four overhangs, then the widths
  // available for girders (the library's two arrays of five).
  double* const tail[10] = {&gui.overhangL1G1A1,    &gui.overhangL1G1A2,    &gui.overhangG2L2A1,
                            &gui.overhangG2L2A2,    &gui.placeWidthL1G1Min, &gui.placeWidthL1G1Max,
                            &gui.placeWidthG1GMin,  &gui.placeWidthGG2Min,  &gui.placeWidthG2L2Min,
                            &gui.placeWidthG2L2Max};
  // Pairing goes by position, not by name: k = 4 joins placeWidthL1G1Min to placingWidth[4], and k
  // = 5 joins placeWidthL1G1Max to overhang[0]. Reordering tail would shift the values.
  for (int k = 0; k < 10; ++k) copy(*tail[k], k < 5 ? library.placingWidth[k] : library.overhang[k - 5], direction);
  copy(gui.cornerCount, library.pointCount, direction);
  // All twelve corners are copied whatever cornerCount says, so readers must go by the count.
  for (size_t k = 0; k < 12; ++k) {
    copy(gui.cornerX[k], library.pointX[k], direction);
    copy(gui.cornerY[k], library.pointY[k], direction);
  }
}

// Gives the angle of the point (x, y) in radians over the full circle, from about -pi to pi. For y
// = 1, x = -2 it is atan(-0.5) + pi = -0.4636 + 3.1416 = 2.6780.
double ArcTan(double y, double x) {
  // When y is larger in size than x, the quotient is turned over, which keeps it within 1 and
  // avoids dividing by a zero or tiny x. For y = 2, x = -1: 1.5708 + 0.4636 = 2.0344.
  if (x * x - y * y < 0) return (y > 0 ? kHalfPi : -kHalfPi) - std::atan(x / y);
  if (x > 0) return std::atan(y / x);
  // With the steep case gone, x = 0 means that y is 0 too: the direction is undefined, so the user
  // is told and the caller gets 0.
  if (x == 0) {
    ShowMessage(QStringLiteral("Function ArcTan"), QStringLiteral("アークタンジェントの計算で解が不定となります。"),
                MsgIcon::Exclamation);
    return 0;
  }
  // Here x is negative and atan alone would give the opposite direction; half a turn is added or
  // taken off by the sign of y, and y = 0 gives +pi.
  return std::atan(y / x) + (y >= 0 ? kPi : -kPi);
}

QString GeneralText(double value) { return NumberText(value, false); }
QString PlainText(double value) { return NumberText(value, true); }

std::array<QString, 3> AngleTexts(const DmsAngle& angle) {
  return {cut(Format(angle.deg, QStringLiteral("##0")), 3), cut(Format(angle.min, QStringLiteral("#0")), 2),
          cut(Format(angle.sec, QStringLiteral("#0.0")), 4)};
}

// The cut to 10 drops digits from the end: 1234567.891 becomes 1234567.89.
QString RoundValueText(double value) { return cut(Format(value, QStringLiteral("#0.000")), 10); }

QString SheetNumberText(double value) { return Format(value, QStringLiteral("####0.0000")).left(10); }

// Number 12 with remainder 3.5 gives 12+3.5000; neither part is cut to a width.
QString SheetStationText(int32_t number, double remainder) {
  return Format(number, QStringLiteral("####0")) + QLatin1Char('+') + Format(remainder, QStringLiteral("####0.0000"));
}

// Minutes and seconds are padded in either case, the degrees only on request: 5, 3, 7.5 gives "5-
// 3- 7.5", or the same with three leading blanks when padded.
QString SheetAngleText(const DmsAngle& angle, bool padDegrees) {
  const QString degrees = Format(angle.deg, QStringLiteral("###0")).left(4);
  return (padDegrees ? degrees.rightJustified(4, QLatin1Char(' ')) : degrees) + QLatin1Char('-') +
         Format(angle.min, QStringLiteral("#0")).left(2).rightJustified(2, QLatin1Char(' ')) + QLatin1Char('-') +
         Format(angle.sec, QStringLiteral("#0.0")).left(4).rightJustified(4, QLatin1Char(' '));
}

double ReadReal(const QString& text) { return Val(text); }

int32_t ReadInteger(const QString& text) { return RoundedNumber(text); }

// The parts are taken as typed, with no range check and no carry: 70 minutes stay 70.
DmsAngle ReadAngle(const QString& degrees, const QString& minutes, const QString& seconds) {
  DmsAngle angle{};
  angle.deg = ReadInteger(degrees);
  angle.min = ReadInteger(minutes);
  angle.sec = ReadReal(seconds);
  return angle;
}

}  // namespace qxgui
