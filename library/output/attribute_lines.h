#pragma once
// The attribute lines ("%" lines) of the data file, which carry the drawing
// and output settings after the cards.
#include <cstdint>
#include <span>
#include <string_view>

#include "output/drawing_settings.h"

namespace qx {

// Sets the settings that a data file carries to their defaults.
void deftblhead();
// Reads attribute lines from the unit's position up to "%END " or the end of
// the file into the settings.
void readatr(int32_t unit);
// Writes the settings as attribute lines, the last one "%END".
void writeatr(int32_t unit);
// True for the "%END" line that closes the attribute lines.
bool isAttributeEnd(std::string_view line);

// Whether a setting can be written as its attribute line and read back as
// it is: every integer within its field (a wider one would be written as
// asterisks and dropped on reading), every text without a line end or NUL
// (the line would be refused, and the save with it), and no value that the
// reader replaces (table item numbers 1 to 11, 3 or 4 decimals, at least the
// three item sets the reader always gives). The PUT exports refuse a setting
// that does not fit.
bool attributeLineFits(const DrawingEntry& entry);
bool attributeLineFits(const LineDrawMode& mode);
bool attributeLineFits(const DxfFigureInfo& figure);
bool attributeLineFits(const DxfTableInfo& table);
bool attributeLineFits(const ImageViewFlags& flags);

// Cell and text sizes are taken within the reach of coordinates as their
// 10-column fields hold them: a size beyond it makes the table's and the
// labels' positions, which multiply and add sizes, numbers that no DXF field
// holds. The PUTs refuse such sizes and the data file's reader keeps the
// sizes it had.
bool tableSizesInReach(std::span<const double> sizes);

}  // namespace qx
