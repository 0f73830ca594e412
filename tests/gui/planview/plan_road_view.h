#pragma once
// The image view of the GUI tests: the road MAIN of plan_road.qxa (one
// independent line, mathematical axes) drawn by the refresh into a picture
// of 800 x 600 pixels with the names off, in click select.
#include <QFile>
#include <QPointF>
#include <QScrollBar>

#include <memory>

#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/general_information.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/view_mouse.h"

namespace qxtest {

// The image view with its picture at 800 x 600 pixels, for a data set just read.
inline qxgui::frmMainW& OpenedView() {
  using namespace qxgui;
  ResetImageView(nullptr);
  frmMainW& form = *frmMainW::instance();
  form.resize(800 + form.VScroll1->sizeHint().width(), 600 + form.HScroll1->sizeHint().height());
  LayoutImageView(form);
  read_generalinformation();
  ViewItems().mLineName = 0;
  ViewItems().mCrossName = 0;
  MouseMode().SetOnly(&ImageViewMouseMode::ClickSelectOn);
  return form;
}

// The road at the length along it, as a pixel of the picture: the library's
// point in the plot frame through the view's transform.
inline QPointF RoadPixel(const qxgui::frmMainW& form, double length) {
  using namespace qxgui;
  double x = 0, y = 0, direction = 0;
  qx().POINTLLIP("MAIN ", &length, &x, &y, &direction);
  const PlanViewTransform& t = ViewTransform();
  const double scale = PlanView().ViewScale;
  return form.Picture1->toPixel(t.ocx + (x - t.cx) * scale, t.ocy - (y - t.cy) * scale);
}

// The road's data file opened and drawn in mode 0, every box recorded.
struct OpenedRoad {
  MessageRecorder boxes;
  TempSandbox temp;
  LibrarySession library;
  qxgui::frmMainW* form = nullptr;

  explicit OpenedRoad(void (*adjust)(qxgui::LimitRecord&) = nullptr)
      : library(QStringLiteral("plan_road.qxa"), adjust) {
    if (!library.started()) return;
    form = &OpenedView();
    qxgui::draw_imageview(0, 0);
  }
};

// The main window loaded with the real library, every box recorded; the
// forms of a folder registered first when one is named.
struct LoadedWindow {
  SettingsSandbox settings;
  TempSandbox temp;
  MessageRecorder boxes;
  std::unique_ptr<qxgui::MDIForm1> window;

  explicit LoadedWindow(void (*registerForms)(qxgui::MDIForm1&) = nullptr) {
    QString failure;
    if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) return;
    window = std::make_unique<qxgui::MDIForm1>();
    if (registerForms) registerForms(*window);
    window->resize(1000, 800);
    if (!window->Load()) window.reset();
  }
  // A copy of the road's data file opened as a user opens it; its path.
  QString openRoad() {
    const QString path = temp.path() + QStringLiteral("/road.QXA");
    QFile::copy(testData(QStringLiteral("plan_road.qxa")), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    window->DataFileOpen(path);
    return path;
  }
};

}  // namespace qxtest
