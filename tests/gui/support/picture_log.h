#pragma once
// What a recorded picture draws, item by item, in the picture's own
// coordinates: lines, circles and texts with their pen colours, as a test
// reads a drawing back without looking at pixels.
#include <QColor>
#include <QPicture>
#include <QPointF>
#include <QString>

#include <vector>

namespace qxtest {

struct DrawnItem {
  enum Kind { Line, Circle, Text } kind = Line;
  QPointF from, to;    // a line's ends; a circle's or a text's place in from
  double radius = 0;   // a circle
  QString text;        // a text
  QColor pen;
  double penWidth = 0;              // the pen's width (0 cosmetic)
  Qt::PenStyle penStyle = Qt::SolidLine;
};

// The items of the picture in the order drawn.
std::vector<DrawnItem> PictureItems(const QPicture& picture);

}  // namespace qxtest
