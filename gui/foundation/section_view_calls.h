#pragma once
// The calls of the DXF drawings: the DXF files of the plan, the section view
// and the coordinate table (the section view's parameters and plot file are
// the call layer's). Paths cross in the file system's encoding; each call
// returns the library's result (-1 when the library refused, after its own
// box).
#include <QString>

#include <cstdint>
#include <vector>

namespace qxgui {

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
