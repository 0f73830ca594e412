#pragma once
// The plan view tools as a user meets them: the main window with every
// form registered, the data set of view_tools.qxa opened (MAIN with its
// stations No. 0 @ 20 m, the straights B and C across it at 50 and 80 m,
// the crosses K1 and K2 at 30 and 90 m; mathematical axes), the image
// view's picture at 800 x 600 pixels showing the whole drawing.
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointF>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <memory>

#include "all_forms.h"
#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"

namespace qxtest {

// The pixel of the picture that shows a point of the view's local frame,
// and a plan point.
inline QPointF LocalPicturePixel(const qxgui::frmMainW& view, double x, double y) {
  using namespace qxgui;
  const PlanViewTransform& t = ViewTransform();
  const double scale = PlanView().ViewScale;
  return view.Picture1->toPixel(t.ocx + (x - t.cx) * scale, t.ocy - (y - t.cy) * scale);
}
inline QPointF PlanPicturePixel(const qxgui::frmMainW& view, double X, double Y) {
  double x = 0, y = 0;
  qxgui::PlanToLip(qxgui::PlanView(), X, Y, x, y);
  return LocalPicturePixel(view, x, y);
}
// A press (and release) of a mouse button at a pixel of the picture.
inline void PressPicture(const qxgui::frmMainW& view, QPointF at, Qt::MouseButton button, bool release) {
  QWidget* picture = view.Picture1;
  QMouseEvent down(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(picture, &down);
  if (!release) return;
  QMouseEvent up(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &up);
}

struct ViewToolsWindow {
  SettingsSandbox settings;
  TempSandbox temp;
  MessageRecorder boxes;
  std::unique_ptr<qxgui::MDIForm1> window;
  qxgui::frmMainW* view = nullptr;
  QString path;

  ViewToolsWindow() {
    QString failure;
    if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) return;
    window = std::make_unique<qxgui::MDIForm1>();
    window->resize(1100, 900);
    qxgui::RegisterAllForms(*window);
    if (!window->Load() || !showActive(window.get())) {
      window.reset();
      return;
    }
    path = temp.path() + QStringLiteral("/tools.QXA");
    QFile::copy(testData(QStringLiteral("view_tools.qxa")), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    window->DataFileOpen(path);
    view = qxgui::frmMainW::instance();
    // The picture at 800 x 600 pixels, the whole drawing shown: the view
    // fills the client area, which the main window's size sets.
    const QSize wanted(800 + view->VScroll1->sizeHint().width(), 600 + view->HScroll1->sizeHint().height());
    window->resize(window->size() + (wanted - view->size()));
    QCoreApplication::processEvents();
    qxgui::mnu_allimvdisplay_Click(window.get());
    boxes.clear();
  }
  ~ViewToolsWindow() {
    if (window) window->close();
  }
  bool ready() const {
    return window && view && view->Picture1->width() == 800 && view->Picture1->height() == 600;
  }

  // The pixel of a point of the view's local frame, and of a plan point.
  QPointF LocalPixel(double x, double y) const { return LocalPicturePixel(*view, x, y); }
  QPointF Pixel(double X, double Y) const { return PlanPicturePixel(*view, X, Y); }
  // A press (and release) of the left button at a plan point of the picture.
  void Click(double X, double Y) const { Press(Pixel(X, Y), Qt::LeftButton, true); }
  void Press(QPointF at, Qt::MouseButton button, bool release) const { PressPicture(*view, at, button, release); }
  void Move(QPointF at, Qt::MouseButtons held) const {
    QWidget* picture = view->Picture1;
    QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
  }
};

}  // namespace qxtest
