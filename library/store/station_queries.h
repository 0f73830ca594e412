#pragma once
// Station definitions of lines: the "STAL " item of the store with its
// chainage breaks ("STAL0") and valid ranges ("STAL1"), and the station of a
// distance along a line in the last calculation.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct StationBreakCard {
  int32_t kind = 0;
  int32_t startNumber = 0;
  double startRemainder = 0.0;
  int32_t endNumber = 0;
  double endRemainder = 0.0;
};

struct StationRangeCard {
  std::string left = "     ";
  std::string right = "     ";
  int32_t startNumber = 0;
  double startRemainder = 0.0;
  int32_t endNumber = 0;
  double endRemainder = 0.0;
};

struct StationDefinition {
  int32_t element = 0;
  int32_t number = 0;
  int32_t interval = 0;
  double remainder = 0.0;
  int32_t displayMode = 0;
  int32_t breakCount = 0;              // "STAL0" cards of the item
  std::vector<StationBreakCard> breaks;  // at most maxst0
  std::vector<StationRangeCard> ranges;  // at most maxst1
};

// 0 read; -1 the line has no station item; -2 more breaks than maxst0 (after
// the message).
int32_t GETSTALALL(const std::string& line, StationDefinition& definition);
// mode 1 writes the item, any other value deletes it. 0 stored and
// committed; -1 refused or the recalculation failed.
int32_t PUTSTALALL(const std::string& line, const StationDefinition& definition, int32_t mode);

// The station text of a distance along the line (16 bytes, blank-filled); -1
// when the line carries no station line in the last calculation.
// The same as number and remainder: LENGTH2STATION2 (geometry/station.h).
int32_t LENGTH2STATION(double distance, const std::string& line, std::string& text);

}  // namespace qx
