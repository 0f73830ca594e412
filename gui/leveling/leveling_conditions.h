#pragma once
// The leveling-concrete conditions of a block as the dialog and the results
// window exchange them with the library (GETPLANE, PUTPLANE): the working
// copy of the 21 fields, the ten condition-setting methods with the condition
// codes each stores, the state the dialog and its results window share, and
// the dialog's coded warning texts.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace qxgui {

inline constexpr int kPlaneRanges = 5;
inline constexpr int kPlaneConditions = 3;
inline constexpr int kPlaneItems = 6;

// The 21 fields, names as 5-character texts, arrays from index 0 (range,
// condition, item or camber value 1 at index 0).
struct PlaneConditions {
  std::array<QString, 2> axisLines, axisCrosses;  // origin, positive direction
  int32_t rangeCount = 0;
  // Range i, end j (0 first, 1 last).
  std::array<std::array<QString, 2>, kPlaneRanges> rangeLines, rangeCrosses;
  std::array<double, kPlaneRanges> rangePavement{}, rangeMinThickness{};
  int32_t conditionCount = 0;  // negative: the conditions deleted
  std::array<int32_t, kPlaneConditions> conditionTypes{};
  // Name n (0 to 3) of condition k.
  std::array<std::array<QString, kPlaneConditions>, 4> conditionNames;
  std::array<double, kPlaneConditions> conditionThickness{}, conditionGradient{};
  std::array<int32_t, kPlaneItems> printItems{};
  int32_t camberSurface = 0;  // 0 "する", 1 "しない"
  int32_t camberMode = 0;     // 0 none, 1 parabola, 2 circular curve
  int32_t camberCount = 0;
  std::array<QString, kPlaneConditions> camberCrosses;
  std::array<double, kPlaneConditions> camberValues{};
};

// Every name five blanks, every number 0.
void ClearConditions(PlaneConditions& conditions);

// GETPLANE for the block into conditions: the library's result (below 0
// after its own message: conditions unchanged). The fields a block without
// conditions does not have keep what conditions held.
int32_t ReadPlaneConditions(const QString& block, PlaneConditions& conditions);
// PUTPLANE of the block: the names packed into their 5-byte slots.
int32_t WritePlaneConditions(const QString& block, const PlaneConditions& conditions);
// Whether the two sets of conditions pass the same fields to PUTPLANE (the
// names compared as their 5-byte slots).
bool SamePlaneConditions(const PlaneConditions& a, const PlaneConditions& b);

// The condition-setting methods 0 to 9: captions in list order, and the
// number and codes of the conditions each stores.
QStringList LevelingMethodCaptions();
struct MethodCodes {
  int32_t count = 0;
  std::array<int32_t, kPlaneConditions> codes{};
};
MethodCodes CodesOfMethod(int method);
// The method whose codes are, in any order, the first count codes; -1 when
// none has them.
int FindLevelingMethod(int32_t count, const int32_t* codes);

// What the dialog and its results window share (1-based arrays, index 0
// unused; -1 stands for on/true as the two windows test it).
struct LevelingState {
  int16_t PlaneConditionsValid = 0;
  int16_t PlaneLastMethod = 0;
  int16_t PlaneResultMode = 0;  // 1 relative heights, 2 results
  int16_t PlaneResultFailed = 0;
  int16_t CamberOn = 0;
  int16_t CamberInputKind = 1;
  std::array<QString, 4> CamberCrossNames;
  std::array<double, 4> CamberCorrections{};
  int16_t CamberSurfaceOption = 0;
  int16_t CamberFormula = 0;
  std::array<int16_t, 7> PlaneItemFlags{};
  std::array<int16_t, 7> PlaneItemFlagsSaved{};
};

// The dialog's caption, under which its warnings are shown.
QString LevelingDialogCaption();
// The text of a message code; a two-part text joined by LF, then CR.
QString LevelingMessageText(int code);
// The warning box of the code under the dialog's caption.
void ShowLevelingMessage(int code);

// A value of the results in ten-thousandths as "####0.0000" shows it.
QString TenThousandthsText(int64_t value);

}  // namespace qxgui
