#pragma once
// The bridge-length records of a block as the GUI holds them (module PELUX):
// the input (PeluxGuiRecord) and the result (PeluxGuiResult), their
// conversions to and from the library's records, the texts in which the
// input form and the result sheet show their numbers, and the two-argument
// arc tangent of the sheet's sketch.
#include <QString>

#include <array>
#include <cstdint>

#include "qx420.h"

namespace qxgui {

// The bridge-length input of a block: the library's record field by field,
// the 23 line names as texts of 5 characters (blank-padded). Angles are the
// library's DmsAngle (degrees, minutes, seconds; all three of one sign).
struct PeluxGuiRecord {
  QString limitLineA1, limitLineA2, parapetBackLineA1, parapetFrontLineA1, shoeSeatLineA1, footingFrontLineA1,
      footingFrontLineA2, shoeSeatLineA2, parapetFrontLineA2, parapetBackLineA2, footingLeftLineA1,
      footingRightLineA1, footingLeftLineA2, footingRightLineA2, girderLeftLine, girderDirectionLine,
      girderRightLine, roadLeftLine, roadCentreLine, roadRightLine, riverLeftLine, riverCentreLine, riverRightLine;
  int32_t abutDirectionMethod = 0;
  int32_t riverLineSide = 0;
  int32_t abutStationNo = 0;
  double abutStationRem = 0;
  DmsAngle abutCrossAngle{};
  double shoeSeatWidthA1 = 0, shoeSeatWidthA2 = 0;
  double parapetThicknessA1 = 0, parapetThicknessA2 = 0;
  double footingFrontLengthA1 = 0, footingFrontLengthA2 = 0;
  int32_t footingLeftModeA1 = 0, footingRightModeA1 = 0, footingLeftModeA2 = 0, footingRightModeA2 = 0;
  double footingLeftDistA1 = 0, footingRightDistA1 = 0, footingLeftDistA2 = 0, footingRightDistA2 = 0;
  DmsAngle footingLeftAngleA1{}, footingLeftAngleA2{}, footingRightAngleA1{}, footingRightAngleA2{};
  DmsAngle abutAngleA1{}, abutAngleA2{};
  int32_t girderDirectionMethod = 0;
  int32_t girderLineKind = 0;
  double girderOffsetA1 = 0, girderOffsetA2 = 0;
  int32_t girderSpareInt = 0;
  double girderSpareReal = 0;
  DmsAngle girderAngle{};
  int32_t roundMode = 0;
  int32_t decideModeA1 = 0, decideModeA2 = 0;
  double bridgeLengthRound = 0, parapetStationRound = 0, girderLengthRound = 0;
  int32_t givenStationNoA1 = 0, givenStationNoA2 = 0;
  double givenStationRemA1 = 0, givenStationRemA2 = 0;

  PeluxGuiRecord();
  // The 23 names in the library's slot order (limitLineA1 first).
  std::array<QString*, 23> names();
};

// The result of a block's determination.
struct PeluxGuiResult {
  double bridgeLength = 0, girderLength = 0, resultSpare = 0;
  int32_t stationNoA1 = 0;
  double stationRemA1 = 0;
  int32_t stationNoA2 = 0;
  double stationRemA2 = 0;
  DmsAngle crossAngleA1{}, crossAngleA2{};
  double shoeSeatWidthA1 = 0, shoeSeatWidthA2 = 0;
  double clearanceA1 = 0, clearanceA2 = 0;
  double wallToRiverL1A1 = 0, wallToRiverL1A2 = 0, wallToRiverCLA1 = 0, wallToRiverCLA2 = 0, wallToRiverL2A1 = 0,
         wallToRiverL2A2 = 0;
  DmsAngle girderAngleA1{}, girderAngleA2{};
  double overhangL1G1A1 = 0, overhangL1G1A2 = 0, overhangG2L2A1 = 0, overhangG2L2A2 = 0;
  double placeWidthL1G1Min = 0, placeWidthL1G1Max = 0, placeWidthG1GMin = 0, placeWidthGG2Min = 0,
         placeWidthG2L2Min = 0, placeWidthG2L2Max = 0;
  int32_t cornerCount = 0;
  std::array<double, 12> cornerX{}, cornerY{};
};

// direction 2: the GUI's record into the library's (a fresh, zero-filled
// one; the reserved slot and the padding are never written); any other
// value: back.
void ConvertPeluxData(PeluxGuiRecord& gui, ::PeluxRecord& library, int16_t direction);
void ConvertPeluxResult(PeluxGuiResult& gui, ::PeluxResult& library, int16_t direction);

// The direction angle of (x, y) in radians, in (-pi, pi]. For x = y = 0 the
// box "アークタンジェントの計算で解が不定となります。" and 0.
double ArcTan(double y, double x);

// ---- The texts of numbers ----
// A field without a format: the shortest text, without (general) or with
// (plain) the zero before the point.
QString GeneralText(double value);
QString PlainText(double value);
// An angle into three boxes: "##0" cut to 3 bytes, "#0" to 2, "#0.0" to 4.
std::array<QString, 3> AngleTexts(const DmsAngle& angle);
// A rounding value: "#0.000" cut to 10 bytes.
QString RoundValueText(double value);
// The result sheet's number: "####0.0000" cut to 10 characters.
QString SheetNumberText(double value);
// A station: "####0" + "+" + "####0.0000" (123 + 45.6: "123+45.6000").
QString SheetStationText(int32_t number, double remainder);
// "  90- 5- 3.2": each part cut to 4, 2, 4 characters and right-aligned in
// them; with padDegrees false the degrees keep their own width.
QString SheetAngleText(const DmsAngle& angle, bool padDegrees = true);

// ---- Reading a box back ----
double ReadReal(const QString& text);
// The leading number rounded half to even (10.5 reads 10, 11.5 reads 12).
int32_t ReadInteger(const QString& text);
DmsAngle ReadAngle(const QString& degrees, const QString& minutes, const QString& seconds);

}  // namespace qxgui
