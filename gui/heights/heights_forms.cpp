#include "heights/heights_forms.h"

#include "heights/frm_odangroup.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

void OpenHeightsEditor(QWidget* owner) {
  auto* list = new frm_odangroup(owner);
  list->show();
  list->raise();
  list->activateWindow();
}

void RegisterHeightsForms(MDIForm1& window) { window.registerDialog(QStringLiteral("mnu_height"), OpenHeightsEditor); }

}  // namespace qxgui
