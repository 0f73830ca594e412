#pragma once
// Pieces shared by the station-line lists (IP-fitting, pitch, offset and
// vertical-check lists): the label set, angle and number columns, the station
// heading and the station display mode of a page.
#include <cstdint>
#include <string>

namespace qx {

// True when the eleventh CONT option chooses the second label set (its
// hundreds or thousands digit is not 0): "BCC", "ECC", "CCL=" ...
bool secondLabelSet();

// I5 "-" I2.2 "-" F6.3: degrees, minutes and seconds to 3 decimals (RADDMN).
std::string angleText3(double angle);
// I5 "-" I2.2 "-" F4.1: degrees, minutes and seconds to 0.1 (RADDMS).
std::string angleText1(double angle);
// Fw.d, the field filled with asterisks for a value that is not a number.
std::string realText(double value, int width, int decimals);

// The engine's 8-byte station column caption ("測点距離" or "　粁程　").
std::string stationHeading();

// The list title of the TITL card, 55 bytes.
std::string listTitle();

// n blanks, for the gaps between the columns of a list line.
inline std::string blanks(int n) { return std::string(std::size_t(n), ' '); }

// The listing's line counter of the page under way.
int32_t& listLineCount();

// Sets the station display mode (CONT option 10) for its lifetime and gives
// the old mode back on every way out.
class StationDisplayMode {
 public:
  explicit StationDisplayMode(int32_t mode);
  ~StationDisplayMode();
  StationDisplayMode(const StationDisplayMode&) = delete;
  StationDisplayMode& operator=(const StationDisplayMode&) = delete;

 private:
  int32_t kept_;
};

}  // namespace qx
