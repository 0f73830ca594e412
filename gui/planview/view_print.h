#pragma once
// The plan view printed as one page of a page document: the view window
// fitted into the page at the chosen scale, with the paper frame, the axis
// cross, the lines with their marks, the names, the scale text and the
// title as the option word asks.
#include <QString>

#include <cstdint>

namespace qxgui {

class PageDocument;

// Option bits of the image-view print.
enum ImageViewPrintOption : int16_t {
  kPrintNames = 1,
  kPrintScale = 2,
  kPrintTitle = 4,
  kPrintAxes = 8,
  kPrintFrame = 16,
  kPrintMono = 32,
};

// CRIP.print_crip_objVS: the page; scale is the chosen denominator (0 or
// less: the one that fits), usedScale receives the printed one. The view's
// scale, the document's font name and size are as before on every way out.
void print_crip_objVS(PageDocument& doc, const QString& title, float scale, int16_t option, float& usedScale);
// "縮尺:1/" and the printed scale denominator.
QString PrintScaleText(float usedScale);
// The lines with their station marks, then their names.
void PrintLinesVS(PageDocument& doc, float x1, float y1, float x2, float y2, int16_t names, int16_t mono);
// The axis cross centred at (X, Y), its arms 250 / k long.
void PrintAxesVS(PageDocument& doc, double X, double Y, float k);

}  // namespace qxgui
