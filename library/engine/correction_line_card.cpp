// The CORR card: registers the correction line, gives it a slot of the
// CorrectionLines and passes its four break stations to the step LCORR.
#include "engine/correction_line_card.h"

#include <array>
#include <string>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kCorrCode = 7;
constexpr int32_t kTooManyCorrectionLines = 14;
constexpr int32_t kCorrectionTooManyLines = 15;
constexpr int32_t kNoBaseOrSubLine = 16;

void echoCorrection(const std::string& record) {
  if (echoOn()) echoRecord(record);
}

}  // namespace

void inp7() {
  EngineTables& t = engineTables();
  CorrectionLines& c = t.correctionLines;
  LineTable& lines = kernelTables().lines;
  std::array<std::string, 6> names;  // correction, base and sub line, each as A4 and A1
  std::array<int32_t, 4> numbers{};
  std::array<double, 4> plus{};
  const std::string text = readCardText();
  fixcol::Reader card(text, "(3(A4,A1),4(I5,F10.0))");
  for (std::string& n : names) card >> n;
  for (int k = 0; k < 4; ++k) card >> numbers[std::size_t(k)] >> plus[std::size_t(k)];

  const int32_t slot = ++c.count;
  if (slot > kCorrectionSlots) ERRQUE(kTooManyCorrectionLines);

  if (slot == 1) echoCorrection(cp932("0修正ライン..."));
  fixcol::Writer line(cp932("(' ',9X,'ライン ',A4,A1,'  <---  ',A4,A1,' + ',A4,A1,'   測点',' (1) ',I3,' + ',"
                            "F8.4,' (2) ',I3,' + ',F8.4,' (3) ',I3,' + ',F8.4,' (4) ',I3,' + ',F8.4)"));
  for (const std::string& n : names) line << std::string_view(n);
  for (int k = 0; k < 4; ++k) line << numbers[std::size_t(k)] << plus[std::size_t(k)];
  echoCorrection(line.str());

  if (slot <= kCorrectionSlots) {
    const NameWords name = nameWords(names[0] + names[1]);
    int32_t number = LINNO(name);
    if (number == 0) {
      // A new name becomes a line of its own, counted towards the line limit.
      if (lines.lineCount + 1 > sizeLimits().maxln) {
        ERRQUE(kCorrectionTooManyLines);
      } else {
        number = ++lines.lineCount;
        lines.lineName(1, number) = name.first;
        lines.lineName(2, number) = name.second;
      }
    }
    if (number != 0) c.slotOfLine(number) = slot;
    c.baseLine(slot) = LINNO(nameWords(names[2] + names[3]));
    c.subLine(slot) = LINNO(nameWords(names[4] + names[5]));
    if (c.baseLine(slot) == 0 || c.subLine(slot) == 0) ERRQUE(kNoBaseOrSubLine);
  }

  StreamWriter(kCorrCode).put(numbers.data(), numbers.size()).put(plus.data(), plus.size()).write();
  ERRLST();
}

}  // namespace qx
