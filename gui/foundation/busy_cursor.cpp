/*
 * Switches the mouse pointer, either through a single application-wide override or by setting a
 * cursor on each top-level widget.
 */
#include "foundation/busy_cursor.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "foundation/message_box.h"

namespace qxgui {

void SetBusyCursor(int16_t mode) {
  if (mode == 11 || mode == 13) {
    // One override at most: a second busy call changes it instead of stacking.
    if (QGuiApplication::overrideCursor()) {
      QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    } else {
      QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    return;
  }
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void SetFormsPointer(int16_t pointer) {
  if (pointer != 0 && pointer != 11) {
    ShowMessage(QString(), QStringLiteral("カーソル番号エラー"), MsgIcon::None);
    return;
  }
  for (QWidget* form : QApplication::topLevelWidgets()) {
    // Qt shows an application override in front of any widget's own cursor, so a form's pointer
    // set here becomes visible only once SetBusyCursor has removed its override.
    if (pointer == 11) {
      form->setCursor(Qt::WaitCursor);
    } else {
      form->unsetCursor();
    }
  }
}

}  // namespace qxgui
