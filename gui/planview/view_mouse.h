#pragma once
// The image view's mouse: the mouse modes, the drag markers shared with the
// other drawing windows, and the press, move and release handling of the
// picture and its name labels, the wheel and its button, the scroll bars
// and a dropped data file.
#include <QObject>
#include <QPointer>

#include <cstdint>

namespace qxgui {

class frmMainW;

// What a mouse action in the image view does: exactly one flag is -1.
struct ImageViewMouseMode {
  int16_t ClickSelectOn = -1;
  int16_t HandMoveOn = 0;
  int16_t CrossingPickOn = 0;
  int16_t RubberBandOn = 0;
  int16_t ZoomInBoxOn = 0;
  int16_t ZoomOutBoxOn = 0;
  int16_t LabelDragOn = 0;
  int16_t RulerOn = 0;

  // The one flag on, every other off.
  void SetOnly(int16_t ImageViewMouseMode::*flag);
  int OnCount() const;
};
ImageViewMouseMode& MouseMode();

// Drag sources shared with the other drawing windows.
struct DragMarkers {
  int16_t ViewLabelDragging = 0;   // a name label of the image view
  int16_t TableItemDragging = 0;   // a label of the DXF table-item window
  int16_t GroupLabelDragging = 0;  // a label of the cross-section group window
  int16_t DxfLayoutActive = 0;     // the DXF layout window is open over the view
};
DragMarkers& Drags();

// CRIP.ApplyMouseMode: when exactly one flag is on, the menu's check marks,
// the image view's scroll bars and the ruler window follow it.
void ApplyMouseMode();

// The mouse, wheel, scroll-bar and drop handling of one image view.
class ViewMouse : public QObject {
  Q_OBJECT

 public:
  explicit ViewMouse(frmMainW& form);

  // Picture1's events, in its units; button 1 left, 2 right, 4 middle.
  void PictureMouseDown(int button, double x, double y);
  void PictureMouseMove(int button, double x, double y);
  void PictureMouseUp(int button, double x, double y);
  // Label1(index)'s press, x and y relative to the label.
  void LabelMouseDown(int32_t index, int button, double x, double y);
  // A name label dropped on the picture at (x, y).
  void LabelDropped(double x, double y);
  // The wheel: delta in eighths of a degree, a zoom step for each whole
  // notch turned; its button at (x, y) in the picture's units.
  void Wheel(int delta);
  void WheelButtonDown(double x, double y);
  void WheelButtonUp(double x, double y);
  // A scroll bar changed its value; a key on a scroll bar.
  void ScrollChange();
  void ScrollKeyDown();

  bool dragging() const { return dragging_; }
  int32_t dragLabelIndex() const { return dragLabelIndex_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ViewMouseDown(int32_t index, double x, double y);
  void ViewMouseMove(double x, double y);
  void ViewMouseUp(double x, double y);
  void DropNameLabel(double x, double y);
  // The label under a point of the picture (0: none).
  int32_t LabelAt(double x, double y) const;
  void ShowFeedback(double x, double y);

  QPointer<frmMainW> form_;
  float pressX_ = 0, pressY_ = 0;
  bool dragging_ = false;
  double grabX_ = 0, grabY_ = 0;
  int32_t dragLabelIndex_ = 0;
  bool middleDown_ = false;
  // The part of a notch turned so far.
  int wheelTurn_ = 0;
};

// Connects the handling to the form's picture, scroll bars and drops.
ViewMouse* InstallViewMouse(frmMainW& form);
ViewMouse* viewMouse(const frmMainW& form);

}  // namespace qxgui
