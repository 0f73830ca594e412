#pragma once
// The DXF file of the section view: the drawing file that the GUI's section
// view writes (keyword lines such as "dxf_line" followed by their values, in
// page millimetres) turned into entities inside a DXF template, consecutive
// pages laid side by side.
#include <cstdint>
#include <string_view>

namespace qx {

// 0; -1 when a file cannot be opened ("DXFのテンプレートファイルが開けませ
// ん。", "出力先ファイルが開けません。", "CSVIEWの一時ファイルが開けません。")
// or the template holds an unknown label. The drawing file is only read.
int32_t WRITEFILECSVIEWDXF(std::string_view outputPath, std::string_view templatePath, std::string_view drawingPath);

// Writes the drawing file's entities to the entity writer's unit, page k
// shifted by k page widths in x.
void CSVDXF(std::string_view drawingPath, double pageWidth);

}  // namespace qx
