/*
 * Shows tool windows inside the main window's client area, closes them again and works out where
 * to put them beside a click. A form shown there is wrapped in a subwindow, so FrameOf finds the
 * widget that really forms the window, and UnloadForm closes that one.
 */
#include "viewtools/tool_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "mainwindow/mdi_form1.h"
#include "planview/frm_main_w.h"

namespace qxgui {

void ShowInClientArea(QWidget* form) {
  MDIForm1* main = MDIForm1::instance();
  if (main && main->mdiArea()) {
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(
        form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint);
    // Closing the subwindow deletes it, and the form, being its child, goes with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The program's picture on the title bar, not the toolkit's logo that
    // stands in for a window without one.
    sub->setWindowIcon(main->windowIcon());
    sub->adjustSize();
    sub->setFixedSize(sub->size());
    sub->show();
    main->mdiArea()->setActiveSubWindow(sub);
    return;
  }
  form->show();
}

QWidget* FrameOf(QWidget* form) {
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  return sub ? static_cast<QWidget*>(sub) : form;
}

void UnloadForm(QWidget* form) {
  // Null is accepted, so a lookup that finds no open window can be passed straight in.
  if (!form) return;
  FrameOf(form)->close();
}

QPoint PlaceNearClick(const frmMainW& view, float x, float y, QSize size, int gap, const QWidget* container) {
  const QWidget* picture = view.Picture1;
  const QPointF pixel = view.Picture1->toPixel(x, y);
  const auto map = [picture, container](QPoint p) {
    return container ? picture->mapTo(container, p) : picture->mapToGlobal(p);
  };
  const QPoint click = map(pixel.toPoint());
  const QPoint topLeft = map(QPoint(0, 0));
  const QPoint bottomRight = map(QPoint(picture->width(), picture->height()));
  int L = click.x() + gap, T = click.y() + gap;
  // With the right edge at 800, a click at 700, width 200 and gap 10, L starts at 710, exceeds 590
  // and becomes 490, so the window ends at 690.
  if (L > bottomRight.x() - size.width() - gap) {
    L -= size.width() + 2 * gap;
    if (L <= topLeft.x()) L = topLeft.x() + gap;
  }
  if (T > bottomRight.y() - size.height() - gap) {
    T -= size.height() + 2 * gap;
    if (T <= topLeft.y()) T = topLeft.y() + gap;
  }
  return {L, T};
}

}  // namespace qxgui
