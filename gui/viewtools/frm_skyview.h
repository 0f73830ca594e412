#pragma once
// frm_skyview ("ｽｶｲﾋﾞｭｰ"): the whole plan drawing reduced into a small
// window that stays on top, the part the plan view shows marked by a red
// frame, and a dotted red cross-hair that the scroll bars, the arrow keys or
// a dragged box move. "再表示" (Enter) centres the plan view on the
// cross-hair, "拡大表示" and "縮小表示" also halve or double its area, and a
// dragged box is asked for as the plan view's area at once.
//
// The reduced drawing is drawn once into the picture's retained drawing and
// again only when the window is resized or the plan view marks it stale;
// the frame, the cross-hair and the dragged box are painted over it.
#include <QWidget>

#include <array>
#include <cstdint>

#include "planview/plan_view_state.h"

class QPushButton;
class QScrollBar;

namespace qxgui {

class DrawingSurface;
class MDIForm1;

class frm_skyview : public QWidget {
  Q_OBJECT

 public:
  explicit frm_skyview(QWidget* mainWindow);
  ~frm_skyview() override;
  static frm_skyview* loaded();

  // 0 "閉じる", 1 "拡大表示", 2 "縮小表示", 3 "再表示".
  std::array<QPushButton*, 4> Command1{};
  DrawingSurface* Picture1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;

  // The picture's rectangle in its units (twips): 0, 0, its width and height.
  float PicLeft = 0, PicTop = 0, PicRight = 0, PicBottom = 0;
  double SkyPerScale = 0;
  // The drawing's extent and the plan view's visible area, in picture units.
  double AreaLeft = 0, AreaBottom = 0, AreaRight = 0, AreaTop = 0;
  double FrameLeft = 0, FrameBottom = 0, FrameRight = 0, FrameTop = 0;
  double FrameHalfWidth = 0, FrameHalfHeight = 0;
  // The cross-hair's centre, the scroll bars' values.
  double FrameX = 0, FrameY = 0;
  // The plan size (m) asked of the plan view.
  double WindowWidth = 0, WindowHeight = 0;
  bool FrameShown = false;

  // The fit of the extent into the picture; mode 0 repaints the drawing.
  void calc_skyarea(int mode);
  void draw_skylines();
  void calc_skyframe();
  void show_skyframe();
  void draw_skyframe();
  void conv_skytolip(double px, double py, double& x, double& y) const;
  // The window's activation steps: the area again (repainted when the plan
  // view marked it stale), the frame.
  void Form_Activate();
  void Command1_Click(int index);

  // The dragged box in picture units.
  void PictureMouseDown(double x, double y);
  void PictureMouseMove(double x, double y);
  void PictureMouseUp();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arrange_skyview();
  // The box of a rectangle of the local frame in the picture: its diagonal
  // clipped, widened by each corner's segment to the extent's centre.
  void ClipBox(float scale, const std::array<double, 4>& diagonal, const std::array<double, 4>& corners,
               double& left, double& bottom, double& right, double& top) const;
  void ScrollMoved();
  // A key the window sees first; true when it is used up.
  bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

  PlanViewTransform transform_;
  bool inScrollSet_ = false;
  bool dragging_ = false;
  double dragX_ = 0, dragY_ = 0, currentX_ = 0, currentY_ = 0;
  bool arranged_ = false;
};

// The opener of mnu_skyview: a beep and "ﾃﾞｰﾀがありません。" without a
// drawing; an open one closed first.
void mnu_skyview_Click(MDIForm1& window);
void RegisterSkyView(MDIForm1& window);

}  // namespace qxgui
