/*
 * Produces a drawing file by streaming a template to an output that takes effect only on commit.
 * Plain lines go straight to the output, while each marked line is turned into a label number and
 * handed to the caller's fill function. That function writes through the entity writer, whose unit
 * must therefore be the output before the first line is read.
 */
#include "output/dxf_template.h"

#include <array>
#include <string>

#include "output/dxf_writer.h"
#include "base/card_numbers.h"
#include "base/cp932.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr std::string_view kLabelMark = "(^^)";
constexpr std::size_t kLabelWidth = 8;

// Position k here is label k + 1 of DxfLabel, so both lists must change together. The names are
// blank-filled because labelOf compares all 8 characters.
constexpr std::array<std::string_view, kDxfLabelCount> kLabels = {
    "MANGLE  ", "MCENTERX", "MCENTERY", "MCENTERZ", "MDIRECTX", "MDIRECTY", "MDIRECTZ", "MSCALE  ",
    "PCENTERX", "PCENTERY", "PCENTERZ", "PHEIGHT ", "PWIDTH  ", "VCENTERX", "VCENTERY", "VCENTERZ",
    "VHEIGHT ", "VWIDTH  ", "MODELDA0", "TABLEDA0", "MODELDA1", "TABLEDA1", "FRAMEDA0", "FRAMEDA1",
    "MTWIST  ",
};

int32_t labelOf(std::string_view text) {
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    if (kLabels[k] == text) return int32_t(k) + 1;
  return 0;
}

void unknownLabel(std::string_view text) {
  const std::string message = cp932("テンプレート内未知ラベル:") + std::string(text);
  IW_MSGBOX(message, int32_t(message.size()));
}

// Closes the template unit on every way out.
struct TemplateUnit {
  ~TemplateUnit() { IW_CLOSE(kTemplateUnit, 0); }
};

}  // namespace

bool readUnitLine(int32_t unit, std::string& line) {
  // This relies on IWF_READ leaving the line blank at the end; old text left in it would count as
  // another line.
  const int32_t result = IWF_READ(unit, line);
  return result == 0 || !fixcol::trimRight(line).empty();
}

std::string_view dxfLabelText(int32_t label) {
  return label >= 1 && label <= kDxfLabelCount ? kLabels[std::size_t(label - 1)] : std::string_view();
}

void writeDxfValue(double value) { IWF_WRITE(writerSettings().dxfPen.unit, FORMND(value, 15)); }

int32_t writeFromTemplate(std::string_view outputPath, std::string_view templatePath, const DxfLabelFill& fill,
                          const std::function<bool()>& afterOpen) {
  if (IWF_OPEN(kTemplateUnit, templatePath, kUnitReadOnly | kUnitSilent, kDxfRecordLength) != 0) {
    warningBox("DXFのテンプレートファイルが開けません。");
    return -1;
  }
  // Declared only after the open succeeded, so a failed open closes nothing.
  TemplateUnit closeTemplate;
  FileSave output;
  if (!output.open(kDxfOutputUnit, outputPath, kDxfRecordLength)) {
    warningBox("出力先ファイルが開けません。");
    return -1;
  }
  if (afterOpen && !afterOpen()) return -1;
  // The pen keeps this unit after the return.
  DXFUNI(kDxfOutputUnit);
  std::string line;
  while (readUnitLine(kTemplateUnit, line)) {
    const std::string_view text = fixcol::trimRight(line);
    if (text.substr(0, kLabelMark.size()) != kLabelMark) {
      output.write(text);
      continue;
    }
    // "(^^)MSCALE" gives "MSCALE  ", which labelOf finds as 8.
    const std::string labelText = fixcol::padText(std::string_view(line).substr(kLabelMark.size()), kLabelWidth);
    const int32_t label = labelOf(labelText);
    if (label == 0) {
      // The output is not kept: a drawing cut at an unknown label would look
      // complete to a reader.
      unknownLabel(labelText);
      return -1;
    }
    // Unlike a label outside the table, a refused one does not stop the copy.
    if (!fill(label)) unknownLabel(labelText);
  }
  if (!output.commit()) {
    warningBox("出力先ファイルに書き込めません。");
    return -1;
  }
  return 0;
}

}  // namespace qx
