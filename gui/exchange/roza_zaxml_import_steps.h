#pragma once
// The steps of a road centre-line import: the horizontal alignment turned
// into an independent line, the station equation into the line's station
// setting with its brakes, and a vertical alignment into a vertical
// reference of the heights working set.
//
// Every step that reads the file comes before every step that stores: the
// reading steps check the whole alignment (elements, attributes, numbers,
// brakes and points against the limits) and show the first fault; only
// when all of them pass do the storing steps run. A library failure while
// storing leaves what was stored before it.
//
// Each step returns 0 when done, -1 after its message (or after the
// library's own).
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

#include "foundation/call_layer.h"
#include "planinput/pelux_shared.h"

namespace qxgui {

// The station setting read from the Horizontal element: the start
// definition (no brakes yet) and the brakes as the file gives them.
struct ZaxmlBrake {
  double cumulativeDist = 0;
  int32_t afterStationNo = 0;
  double afterAddDist = 0;
};
struct ZaxmlStations {
  StationRecord record;
  double startCumulativeDist = 0;
  std::vector<ZaxmlBrake> brakes;
};

// One point of a vertical alignment.
struct ZaxmlVerticalPoint {
  double cumulativeDist = 0;
  double height = 0;
  double curveLength = 0;
};

// 0 go on (a new name, or an existing line the user lets the import
// replace); -1 stop.
int16_t CheckImportLineName(const QString& name);

// The independent line of the alignment's GmElement elements.
int16_t BuildHorizontalRecord(pugi::xml_node alignment, const QString& lineName, LiniGuiRecord& record);
// The coordinates of the main point of that name under ElementPnts.
int16_t getXyFromPntName(const QString& name, pugi::xml_node points, double& x, double& y);
// The station setting and brakes of the alignment's Horizontal element.
int16_t ReadStations(pugi::xml_node alignment, const QString& lineName, ZaxmlStations& stations);
// The points of the vertical alignment (PVI elements).
int16_t ReadVerticalPoints(pugi::xml_node vertical, std::vector<ZaxmlVerticalPoint>& points);
// 0 when the heights working set has room for the line's vertical
// reference (it holds one of that name, or fewer than maxvg).
int16_t CheckVerticalSlot(const QString& lineName);

// PUTLINITP of the record.
int16_t StoreHorizontalRecord(LiniGuiRecord& record);
// The start definition stored, then each brake located on the setting
// stored so far and stored with it.
int16_t StoreStations(ZaxmlStations& stations, const QString& lineName);
// The working set loaded, the line's vertical reference built from the
// points on the stored station setting and put into it, the set stored.
int16_t StoreVertical(const std::vector<ZaxmlVerticalPoint>& points, const QString& lineName,
                      double startCumulativeDist);

}  // namespace qxgui
