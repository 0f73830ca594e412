#include "engine/transformation_cards.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kMissingName = 51;
constexpr int32_t kReferencePointBeyondReach = 80;  // the message of a line card's point beyond reach

// A reference point beyond reach is refused as a line card's point is: the
// transformation moves every result by it, and what comes back from so far
// keeps no decimal of the result.
void refuseReferenceBeyondReach(const std::array<double, 4>& values) {
  for (const double value : values)
    if (geo::outOfReach(value)) {
      ERRQUE(kReferencePointBeyondReach);
      break;
    }
}

// Only 1 asks for the change of the coordinate system.
int32_t systemChange(int32_t value) { return value == 1 ? 1 : 0; }

// The four names and the switch of a CHAN2 or CHAN3 card.
struct NamedPoints {
  std::array<std::string, 4> names;
  int32_t change = 0;
};

NamedPoints readNamedPoints() {
  NamedPoints c;
  fixcol::Reader(readCardText(), "(4A5,I5)") >> c.names[0] >> c.names[1] >> c.names[2] >> c.names[3] >> c.change;
  c.change = systemChange(c.change);
  return c;
}

// Echo of CHAN2 and CHAN3: the point texts differ only in the second name's label.
void echoNamedPoints(const NamedPoints& c, std::string_view secondLabel, std::string_view changeLabel) {
  if (!echoOn()) return;
  const std::string format = "('0','座標変換...',3X,'基準点  ライン ',A4,A1,3X,'" + std::string(secondLabel) +
                             " ',A4,A1,3X,'方向  ライン ',A4,A1,3X,'" + std::string(secondLabel) +
                             " ',A4,A1,3X,A)";
  fixcol::Writer line(cp932(format));
  for (const std::string& name : c.names) line << std::string_view(name).substr(0, 4) << std::string_view(name).substr(4, 1);
  line << (c.change == 1 ? cp932(changeLabel) : std::string(12, ' '));
  echoRecord(line.str());
}

// The payload of CHAN2 and CHAN3: four indexes (0 not found, error 51 once) and the switch.
void writeNamedPoints(int32_t code, const NamedPoints& c, const std::array<int32_t, 4>& indexes) {
  bool missing = false;
  for (int32_t index : indexes) missing = missing || index == 0;
  if (missing) ERRQUE(kMissingName);
  StreamWriter record(code);
  record.put(indexes.data(), indexes.size()).put(c.change);
  record.write();
  ERRLST();
}

}  // namespace

void inp24() {
  int32_t change = 0;
  std::array<double, 4> values{};
  fixcol::Reader(readCardText(), "(I5,4F15.0)") >> change >> values[0] >> values[1] >> values[2] >> values[3];
  change = systemChange(change);
  if (echoOn()) {
    fixcol::Writer line(cp932(
        "('0','座標変換...',3X,A,3X,'基準点  X1=',F15.4,'  Y1=',F15.4,3X,'方向  X2=',F15.4,'  Y2=',F15.4)"));
    line << (change == 1 ? cp932("座標系変更  ") : std::string(12, ' '));
    for (double v : values) line << v;
    echoRecord(line.str());
  }
  refuseReferenceBeyondReach(values);
  StreamWriter record(24);
  record.put(change).put(values.data(), values.size());
  record.write();
  ERRLST();
}

void inp25() {
  const NamedPoints c = readNamedPoints();
  echoNamedPoints(c, "クロス", "CO-SYS-CHANG");
  const std::array<int32_t, 4> indexes{LINNO(nameWords(c.names[0])), CRSNO(nameWords(c.names[1])),
                                       LINNO(nameWords(c.names[2])), CRSNO(nameWords(c.names[3]))};
  writeNamedPoints(25, c, indexes);
}

void inp73() {
  const NamedPoints c = readNamedPoints();
  echoNamedPoints(c, "ライン", " 系左右変更 ");
  std::array<int32_t, 4> indexes{};
  for (std::size_t k = 0; k < indexes.size(); ++k) indexes[k] = LINNO(nameWords(c.names[k]));
  writeNamedPoints(73, c, indexes);
}

void inp81() {
  std::array<double, 4> values{};
  fixcol::Reader(readCardText(), "(5X,4F15.0)") >> values[0] >> values[1] >> values[2] >> values[3];
  if (echoOn()) {
    fixcol::Writer line(cp932("(' ',14X,'   変換後基準点座標  x1=',F15.4,'  y1=',F15.4,3X,'方向  x2=',F15.4,'  y2=',"
                              "F15.4)"));
    for (double v : values) line << v;
    echoRecord(line.str());
  }
  refuseReferenceBeyondReach(values);
  StreamWriter record(81);
  record.put(values.data(), values.size());
  record.write();
  ERRLST();
}

}  // namespace qx
