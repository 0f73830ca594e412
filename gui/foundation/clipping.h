#pragma once
// clsClipping: the view transform between the local plan frame of a drawing
// (metres) and the coordinates of a window, picture or printer page. It fits
// a plan rectangle into the window, clips plan segments to the window and
// couples the view centre to a horizontal and a vertical scroll bar. One
// instance per drawing surface (profile sketches, section view, skeleton
// check drawing); the plan view has its own transform but clips with
// WindowEdges as well.
//
// Window coordinates are in the units of the drawing surface; the 32-bit
// reals of the interface are the precision the drawings were made with.
#include <QPointer>
#include <QScrollBar>

#include <cstdint>

namespace qxgui {

// The four edges of a window rectangle as lines A x + B y + D = 0 whose
// positive side is inside; edge i runs from corner i to corner i + 1
// (corner 4 to corner 1), the corners being (L, T+H), (L, T), (L+W, T),
// (L+W, T+H). All zero (every point inside) until Set is called.
struct WindowEdges {
  double X[4] = {}, Y[4] = {};
  double A[4] = {}, B[4] = {}, D[4] = {};

  void Set(float left, float top, float width, float height);
  // Clips the window segment in place: 4 wholly inside (unchanged), 0 nothing
  // to draw, else bit 1 the first end was moved onto an edge, bit 2 the second.
  // A point on an edge counts as inside. Allocates nothing.
  int16_t Clip(float& x1, float& y1, float& x2, float& y2) const;
  int16_t Clip(double& x1, double& y1, double& x2, double& y2) const;
};

class clsClipping {
 public:
  clsClipping() = default;
  clsClipping(const clsClipping&) = delete;
  clsClipping& operator=(const clsClipping&) = delete;

  // Public fields, set by the users directly.
  float ANGLE = 0;       // rotation of the view, radians
  int16_t ISH = -1;      // sign of the window's y axis against the plan's
  float PerScale = 1;    // window units per plan unit
  bool Rotation = true;  // false: ANGLE is ignored
  float dex = 0.9f;      // share of the window a fit fills

  void ConvWintolip(float win_x, float win_y, float& lip_x, float& lip_y) const;
  void ConvLiptoWin(float lip_x, float lip_y, float& win_x, float& win_y) const;
  // Fits the rectangle of two window (plan) corners into the window.
  void DiagonalBase(float x1, float y1, float x2, float y2);
  void DiagonalLipBase(float xx1, float yy1, float xx2, float yy2);
  // Transforms the plan segment into the window and clips it (WindowEdges::Clip).
  void Clipping(float xx1, float yy1, float xx2, float yy2, float& x1, float& y1, float& x2, float& y2,
                int16_t& isw) const;
  // Fits the segment's length across the window and turns the view along it.
  void HorisontalBase(float x1, float y1, float x2, float y2);
  void HorisontalLipBase(float xx1, float yy1, float xx2, float yy2);
  // Direction angle of the vector (x, -y) in [0, 2 pi).
  static double ATan2(double y, double x);
  // Makes the point the view centre.
  void PointBase(float x1, float y1);
  void PointLipBase(float xx1, float yy1);
  void GetPointLipBase(float& xx1, float& yy1) const;

  // Drawn length per plan length with twips in the window and metres in the plan.
  float ScaleFactor() const;
  void setScaleFactor(float value);
  float ScaleTop() const { return T_; }
  float ScaleLeft() const { return L_; }
  float ScaleHeight() const { return H_; }
  float ScaleWidth() const { return W_; }
  void setScaleTop(float value);
  void setScaleLeft(float value);
  void setScaleHeight(float value);
  void setScaleWidth(float value);

  // Moves the view centre to the scroll bars' position; the caller redraws.
  void Scroll();
  // The plan area over which the scroll bars range.
  void SetLipArea(float MinX, float MaxX, float MinY, float MaxY);
  QScrollBar* Hscroll() const { return hscroll_; }
  QScrollBar* Vscroll() const { return vscroll_; }
  void setHscroll(QScrollBar* bar) { hscroll_ = bar; }
  void setVscroll(QScrollBar* bar) { vscroll_ = bar; }

 private:
  double angle() const { return Rotation ? ANGLE : 0.0; }
  void setCentreAndScale(double x, double y, double scale);
  void BuildEdgeLines();
  void UpdateScrollBars();
  // Window offset of a plan point taken from the plan origin.
  void offsetOf(double x, double y, double& u, double& v) const;

  double x0_ = 0, y0_ = 0;      // plan point at the window centre
  double wx0_ = 0.5, wy0_ = 0.5;  // window centre
  float L_ = 0, W_ = 1, T_ = 0, H_ = 1;
  WindowEdges edges_;
  float PX_[4] = {}, PY_[4] = {};
  float umin_ = 1e30f, umax_ = -1e30f, vmin_ = 1e30f, vmax_ = -1e30f;
  QPointer<QScrollBar> hscroll_, vscroll_;
  bool busy_ = false;  // set while the class itself moves the bars
};

}  // namespace qxgui
