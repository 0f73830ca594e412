// The attribute lines as far as the settings behind them exist: the general
// information is read and written entry by entry; every other attribute line
// is kept as it was read and written back unchanged, in its order.
#include "output/attribute_lines.h"

#include <algorithm>
#include <string>

#include "store/data_areas.h"
#include "store/fixcol.h"
#include "store/unit_files.h"

namespace qx {
namespace {

constexpr std::string_view kGeneralInformationTag = "%GIF ";
constexpr std::string_view kEndTag = "%END ";
constexpr std::string_view kGeneralInformationLine = "(A5,A5,I5,A15)";

}  // namespace

bool isAttributeEnd(std::string_view line) {
  return fixcol::padText(line.substr(0, std::min<std::size_t>(line.size(), 5)), 5) == kEndTag;
}

void deftblhead() {
  WriterSettings& settings = areas().writers;
  settings.generalInformation.fill(GeneralInformationSlot{});
  settings.keptAttributeLines.clear();
}

void readatr(int32_t unit) {
  deftblhead();
  WriterSettings& settings = areas().writers;
  int generalInformationLines = 0;
  std::string line;
  for (;;) {
    const bool lastLine = IWF_READ(unit, line) != 0;
    const std::string tag = fixcol::padText(std::string_view(line).substr(0, 5), 5);
    if (isAttributeEnd(line)) break;
    if (tag == kGeneralInformationTag) {
      // The n-th line fills slot n, as the file holds it; lines beyond the
      // table are kept as they stand, so that a save loses none of them.
      if (++generalInformationLines <= WriterSettings::kGeneralInformationSlots) {
        GeneralInformationSlot& slot = settings.generalInformation[std::size_t(generalInformationLines)];
        std::string skippedTag;
        fixcol::Reader(line, kGeneralInformationLine) >> skippedTag >> slot.key >> slot.kind >> slot.value;
      } else {
        settings.keptAttributeLines.emplace_back(fixcol::trimRight(line));
      }
    } else if (!fixcol::trimRight(line).empty()) {
      settings.keptAttributeLines.emplace_back(fixcol::trimRight(line));
    }
    if (lastLine) break;
  }
}

void writeatr(int32_t unit) {
  const WriterSettings& settings = areas().writers;
  for (const std::string& line : settings.keptAttributeLines) IWF_WRITE(unit, line);
  for (int k = 1; k <= WriterSettings::kGeneralInformationSlots; ++k) {
    const GeneralInformationSlot& slot = settings.generalInformation[std::size_t(k)];
    if (slot.kind == 0) continue;
    fixcol::Writer line(kGeneralInformationLine);
    line << kGeneralInformationTag << std::string_view(slot.key) << slot.kind << std::string_view(slot.value);
    IWF_WRITE(unit, line.str());
  }
  IWF_WRITE(unit, "%END");
}

}  // namespace qx
