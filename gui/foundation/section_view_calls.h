#pragma once
// The calls of the section view and the DXF drawings: the section-view
// parameters of the current block, the section plot file, and the DXF files
// of the plan, the section view and the coordinate table. Paths cross in the
// file system's encoding; each call returns the library's result (-1 when
// the library refused, after its own box).
#include <QString>

#include <cstdint>
#include <vector>

namespace qxgui {

// The section-view parameters of the current block ("@CSV " card).
struct SectionViewParams {
  int32_t drawSections = 1;  // 断面図を表示する
  int32_t givenScale = 0;    // 0 automatic, 1 given
  double scale = 100.0;
  int32_t drawTables = 0;    // 数表を表示する
  int32_t itemPreset = 1;    // 0 user, 1 heights, 2 leveling concrete, 3 haunch, 4 coordinates
  int32_t itemMask = 0xF04;
};
int32_t GetSectionViewParams(SectionViewParams& params);
int32_t PutSectionViewParams(const SectionViewParams& params);

// The extent of all sections, the widest and the tallest section.
struct SectionPlotExtent {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, widest = 0, tallest = 0;
  int32_t status = 0;  // the calculation's result
};
int32_t WriteSectionPlot(const QString& path, SectionPlotExtent& extent);

// The DXF templates installed beside the program.
QString PlanDxfTemplate();
QString SectionDxfTemplate();

int32_t WriteSectionDxf(const QString& output, const QString& templateFile, const QString& drawingFile);
int32_t WritePlanDxf(const QString& output, const QString& templateFile);
// The plan's axis and every block's coordinate-table size (maxbg + 1 entries).
int32_t GetDxfGeoInfo(int32_t blockLimit, std::vector<double>& widths, std::vector<double>& heights, double& angle);
// separator: 1 commas, else TABs.
int32_t WriteTableText(const QString& path, int32_t separator);

}  // namespace qxgui
