#pragma once
// The DXF entity writer: LINE, polyline, CIRCLE and TEXT entities written as
// group pairs under the pen's current state (DxfPen). The sections around the
// entities come from the template that the drawing writers copy, so nothing
// here writes headers, tables, handles or colours.
#include <cstdint>
#include <string_view>

namespace qx {

// Pen switches (the selectors of DXFSWS and DXFSWG).
inline constexpr int32_t kPolylineSwitch = 1;
inline constexpr int32_t kWholeTextSwitch = 2;
inline constexpr int32_t kBulgeSwitch = 4;

// Flags of DXFPLN.
inline constexpr int32_t kPolylineBulges = 1;
inline constexpr int32_t kPolyline3D = 2;

void DXFUNI(int32_t unit);
void DXFSPC(int32_t space);
void DXFSWS(int32_t value, int32_t selector);
void DXFSWG(int32_t& value, int32_t selector);
void DXFLAY(std::string_view name);
void DXFSTY(std::string_view name);
void DXFLTP(std::string_view name);
void DXFTXP(int32_t hAlign, int32_t vAlign, double widthFactor);

// One group: only the argument of the code's class is read. An undefined
// code shows "未定義グループコード:" with the code and writes nothing.
void DXFGRP(int32_t code, std::string_view text, int32_t integer, double real);
void DXFGRI(int32_t code, int32_t value);
void DXFGRS(int32_t code, std::string_view text);
void DXFGRR(int32_t code, double value);

void DXFLIN(double x1, double y1, double z1, double x2, double y2, double z2);
// A polyline through count points (arrays from index 0); endDir(i) is the
// direction arriving at point i, startDir(i) the direction leaving it.
void DXFPLN(const double* x, const double* y, const double* z, const double* endDir, const double* startDir,
            int32_t flags, int32_t count);
void DXFCIR(double x, double y, double z, double radius);
// A text whose alignment point is (x, y, z); angle in degrees.
void DXFTXT(double x, double y, double z, double height, std::string_view text, double angle);

}  // namespace qx
