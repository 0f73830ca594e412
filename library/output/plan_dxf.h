#pragma once
// The plan of the current data set as a DXF drawing: the plan template copied
// with its view and paper values and the generated entities (the plan at
// paper scale and in plan coordinates, the coordinate tables, the paper
// frame); and the sheet information the GUI's DXF dialogs lay out with.
#include <cstdint>
#include <string_view>
#include <vector>

namespace qx {

// 0, or -1 when a file cannot be opened or the template holds an unknown
// label (the old output file then stays as it was).
int32_t WRITEFILEDXF(std::string_view outputPath, std::string_view templatePath);

// The horizontal axis of the plan (from the origin and direction line and
// cross of the DXF figure) and the coordinate-table size of every block in
// the order GETALLBRIG lists them (at most the block limit + 1). 0, or -1
// with angle 1e30 when no axis is found; the sizes are given either way.
int32_t GETDXFGEOINFO(std::vector<double>& widths, std::vector<double>& heights, double& angle);

// The point sequences of the lines as a drawing walked them, kept for the
// other passes of the same drawing.
struct PlanSequences;

// Draws (or with measure on only measures) the plan: a plan point (x, y)
// becomes X = ((y - y0) sin t + (x - x0) cos t) k + ox,
// Y = s ((y - y0) cos t - (x - x0) sin t) k + oy; texts are f times their
// set size. The extent of the drawn points is handed out. With sequences,
// a line whose sequence a pass before walked takes it from there.
void DXFPLAN(int32_t s, double x0, double y0, double t, double ox, double oy, double k, double f, int32_t heights,
             double& xmin, double& ymin, double& xmax, double& ymax, int32_t measure,
             PlanSequences* sequences = nullptr);

// Widens the extent by the point.
void DXFEXT(double x, double y, double& xmax, double& xmin, double& ymax, double& ymin);

}  // namespace qx
