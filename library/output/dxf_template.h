#pragma once
// The DXF template of the drawing writers: a DXF file whose label lines
// ("(^^)" in columns 1 to 4, the label in columns 5 to 12) are replaced by
// values or by generated entities while the rest is copied line by line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/file_save.h"

namespace qx {

// The labels in table order, numbered from 1.
enum DxfLabel : int32_t {
  kLabelMangle = 1, kLabelMcenterX, kLabelMcenterY, kLabelMcenterZ, kLabelMdirectX, kLabelMdirectY,
  kLabelMdirectZ, kLabelMscale, kLabelPcenterX, kLabelPcenterY, kLabelPcenterZ, kLabelPheight, kLabelPwidth,
  kLabelVcenterX, kLabelVcenterY, kLabelVcenterZ, kLabelVheight, kLabelVwidth, kLabelModelDa0, kLabelTableDa0,
  kLabelModelDa1, kLabelTableDa1, kLabelFrameDa0, kLabelFrameDa1, kLabelMtwist,
};
inline constexpr int32_t kDxfLabelCount = 25;

inline constexpr int32_t kTemplateUnit = 43;
inline constexpr int32_t kDxfOutputUnit = 44;
inline constexpr int32_t kDxfRecordLength = 128;

// The 8 characters of a label.
std::string_view dxfLabelText(int32_t label);

// What a writer does with one label: write its replacement through the
// entity writer (or nothing) and return true, or return false for a label
// the writer does not support (the line is then dropped after a message).
using DxfLabelFill = std::function<bool(int32_t label)>;

// Opens the template read-only and the output beside its target, makes the
// output the entity writer's unit, copies the template with its labels
// filled and saves the output. 0; -1 after "DXFのテンプレートファイルが開け
// ません。", "出力先ファイルが開けません。" or "テンプレート内未知ラベル:" with a
// label outside the table, or when the output could not be written; on -1 the
// old output file stays as it was.
// afterOpen, when given, runs once both files are open; false ends the call
// with -1 (it has shown its message).
int32_t writeFromTemplate(std::string_view outputPath, std::string_view templatePath, const DxfLabelFill& fill,
                          const std::function<bool()>& afterOpen = {});

// The next line of a text file open on `unit`, blank-filled to the record
// length; false at the end. A last line without a line end is still a line.
bool readUnitLine(int32_t unit, std::string& line);

// A value line: the value as FORMND writes it in 15 characters.
void writeDxfValue(double value);

}  // namespace qx
