#pragma once
// The profile sketch of the vertical alignment forms: the points of the
// grid's rows as a small profile, distance to the right and height upwards
// ten times exaggerated, the grade lines through the points with 50 of
// distance before the first and after the last along the start and end
// grades, a circle with two vertical labels at each point, and each
// vertical curve as a parabola of 20 chords with red circles at its ends.
// The view is fitted into the surface, zoomed by the form's buttons and
// panned by the two scroll bars.
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

#include "foundation/clipping.h"

class QScrollBar;

namespace qxgui {

class DrawingSurface;
class ProfileGrid;

// What a fit draws from: the grid's rows (station, single distance, height
// and VCL in columns 1, 3, 4 and 5) and the grades as shown.
struct ProfileSource {
  const ProfileGrid* grid = nullptr;
  QString startGradeText, endGradeText;
  int16_t gradeFactor = 1;  // 10: the grades are shown in permille
};

class ProfileSketch : public QObject {
  Q_OBJECT

 public:
  ProfileSketch(QObject* parent, DrawingSurface* surface, QScrollBar* horizontal, QScrollBar* vertical);

  DrawingSurface* VSDraw1;
  QScrollBar* HScrollImage;
  QScrollBar* VScrollImage;
  clsClipping SketchClip;
  // Points 1 .. N of the last fit (index 0 unused): X distance, Y ten times the height.
  std::vector<float> SketchX, SketchY;
  // The vertical curve length of each row of the last fit (rows 1 .. n).
  std::vector<float> SketchVcl;
  // The rows the last fit drew; 0 before the first.
  int16_t sketchRows() const { return sketchRows_; }

  // The scroll bars' ranges and steps, positions 0.
  void init_scrollbars();
  // Mode 0 builds the points from the source and fits the view; mode 1
  // draws the points of the last fit with the current view (nothing before
  // the first fit).
  void draw_profile(int mode, const ProfileSource& source = ProfileSource());
  // The height at x along a vertical curve of length L that starts at H0
  // with grade g1 and ends with grade g2 (percent).
  static float vcurve_height(float x, float L, float H0, float g1, float g2);
  // The zoom buttons: the scale times factor, then a redraw.
  void zoom(double factor);

 private:
  void scrolled();
  void drawCurve(int row);

  int16_t sketchRows_ = 0;
  bool drawing_ = false;  // a fit moves the bars: that is no panning
};

}  // namespace qxgui
