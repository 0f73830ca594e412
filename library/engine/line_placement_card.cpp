// The line placement card (LINIC).
#include "engine/line_placement_card.h"

#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/engine_tables.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/element_loader.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_tables.h"
#include "geometry/line_builders.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "geometry/station.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// Input errors of the card.
constexpr int32_t kNoBaseLine = 7;
constexpr int32_t kNoSuchElement = 19;
constexpr int32_t kPlacementWithoutStationLine = 79;
constexpr int32_t kBadSwitch = 98;
constexpr int32_t kPlacementBeyondReach = 80;  // the message of a line card's point beyond reach
// A distance at which the element gives no point (a transition beyond the
// length its curve reaches): the parameter message, after the kernel's
// listing of the length it could not reach.
constexpr int32_t kNoPointAtTheDistance = 80;

constexpr int32_t kByCoordinates = 1, kByLinePoint = 2, kByStation = 3;

struct PlacementCard {
  std::string baseName;
  int32_t method = 0, number = 0, element = 0;
  double value1 = 0, value2 = 0, angle = 0, distance = 0;
};

void echoPlacementCard(const PlacementCard& c) {
  const std::string_view name(c.baseName);
  const std::string_view name4 = name.substr(0, 4), name1 = name.substr(4, 1);
  PGHEAD();
  listRecord(cp932("          ラインの座標変換"), 1);
  std::string base;
  switch (c.method) {
    case kByCoordinates:
      base = (fixcol::Writer(cp932("(' ',9X,'  変換基準点 X=',F15.4,3X,'Y=',F15.4,3X,'方向角=',F15.4)"))
              << c.value1 << c.value2 << c.angle)
                 .str();
      break;
    case kByLinePoint:
      base = (fixcol::Writer(cp932(
                  "(' ',9X,'  変換基準点  基準ライン=',A4,A1,3X,'要素番号=',I3,3X,'距離=',F15.4,3X,'角度=',F10.6)"))
              << name4 << name1 << c.number << c.value1 << c.angle)
                 .str();
      break;
    case kByStation:
      base = (fixcol::Writer(cp932(
                  "(' ',9X,'  変換基準点  基準ライン=',A4,A1,3X,'測点番号=',I5,3X,'単距離=',F15.4,3X,'角度=',F10.6)"))
              << name4 << name1 << c.number << c.value1 << c.angle)
                 .str();
      break;
    default:
      base = (fixcol::Writer(cp932("(' ',9X,'  変換基準点  スイッチ=',I5,3X,'基準ライン=',A4,A1,3X,'番号=',I5,3X,"
                                   "'数値1=',F15.4,3X,'数値2=',F15.4,3X,'角度=',F10.6)"))
              << c.method << name4 << name1 << c.number << c.value1 << c.value2 << c.angle)
                 .str();
  }
  listRecord(base, 1);
  listRecord((fixcol::Writer(cp932("(' ',9X,'  被変換点    要素番号=',I3,3X,'距離=',F15.4)")) << c.element << c.distance)
                 .str(),
             1);
  PGHEAD();
}

struct Pose {
  double x = 0, y = 0, direction = 0;
};

// The base point and direction; false when it cannot be evaluated.
bool basePose(const PlacementCard& c, int32_t baseLine, int32_t stationLine, Pose& p) {
  if (c.method == kByCoordinates) {
    p = Pose{c.value1, c.value2, DMSRAD(c.angle)};
    return true;
  }
  int32_t element = 0, flag = 0;
  double length = c.value1;
  if (c.method == kByLinePoint) {
    element = c.number;
  } else {
    double number = c.number, plus = c.value1;
    LENSTA(stationLine, length, number, plus, kStationToLength);
  }
  LENXY(baseLine, element, length, p.x, p.y, p.direction, flag);
  if (flag != 0) return false;
  // The turn from the base line's tangent counts with the axes.
  const double turn = DMSRAD(c.angle);
  p.direction += engineTables().switches.axisFlag == 1 ? turn : -turn;
  return true;
}

}  // namespace

void inp70() {
  EngineTables& t = engineTables();
  KernelTables& k = kernelTables();
  const std::string text = readCardText();
  PlacementCard c;
  fixcol::Reader(text, "(A5,2I5,2F15.0,F10.0,5X,I5,F10.0)") >> c.baseName >> c.method >> c.number >> c.value1 >>
      c.value2 >> c.angle >> c.element >> c.distance;
  if (echoOn() || c.method == 0) echoPlacementCard(c);

  int32_t baseLine = 0, stationLine = 0;
  if (c.method < kByCoordinates || c.method > kByStation) ERRQUE(kBadSwitch);
  // A base point, a distance or a remainder beyond reach is refused as a line
  // card's point is: the placed line would stand where no field of the plot
  // file holds it.
  if (geo::outOfReach(c.value1) || geo::outOfReach(c.value2) || geo::outOfReach(c.distance))
    ERRQUE(kPlacementBeyondReach);
  if (c.method == kByLinePoint || c.method == kByStation) {
    baseLine = LINNO(nameWords(c.baseName));
    if (baseLine == 0) ERRQUE(kNoBaseLine);
  }
  if (c.method == kByLinePoint && baseLine != 0 && (c.number < 1 || c.number > k.lines.elementCount(baseLine)))
    ERRQUE(kNoSuchElement);
  if (c.method == kByStation) {
    stationLine = baseLine != 0 ? stationLineOf(baseLine) : 0;
    if (stationLine == 0) ERRQUE(kPlacementWithoutStationLine);
  }
  const int32_t L = k.lines.lineCount;
  // A line of no element card is a single point: it has no element to name
  // the transformed point by, not even the start of element 1 (element 0).
  // A line whose element cards were refused has said why already.
  if (L < 1 || L > sizeLimits().maxln || c.element < 0 || c.element > k.lines.elementCount(L) ||
      (k.lines.elementCount(L) == 0 && t.cardSequence.unbuildableLine != L))
    ERRQUE(kNoSuchElement);

  if (t.errors.count == 0 && t.errors.flag == 0) {
    AXMIRR();
    Pose base, moved;
    int32_t element = c.element, flag = 0;
    bool evaluated = basePose(c, baseLine, stationLine, base);
    if (evaluated) {
      LENXY(L, element, c.distance, moved.x, moved.y, moved.direction, flag);
      evaluated = flag == 0;
    }
    AXMIRR();
    if (!evaluated) {
      ERRQUE(kNoPointAtTheDistance);
    } else {
      ElementTable& e = k.elements;
      auto place = [&](double& x, double& y) {
        double u = 0, v = 0;
        ROTTRN(moved.x, moved.y, moved.direction, x, y, u, v, 1);
        ROTTRN(base.x, base.y, base.direction, u, v, x, y, 2);
      };
      for (int32_t j = 1; j <= k.lines.elementCount(L); ++j) {
        place(e.startX(j, L), e.startY(j, L));
        place(e.endX(j, L), e.endY(j, L));
      }
      AXMIRR();
      LINSET(L);
      AXMIRR();
    }
  }
  ERRLST();
}

}  // namespace qx
