#include "heights/heights_forms.h"

#include <QPointer>

#include "heights/frm_fhkijun.h"
#include "heights/frm_fhkoubai.h"
#include "heights/frm_odangroup.h"
#include "heights/frm_section.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {
QPointer<frm_odangroup> gEditor;
}

void OpenHeightsEditor(QWidget* owner) {
  auto* list = new frm_odangroup(owner);
  gEditor = list;
  list->show();
  list->raise();
  list->activateWindow();
}

void RegisterHeightsForms(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnu_height"), OpenHeightsEditor);
  // The section editor's setting dialogs. The editor hides while one is
  // open, so each is owned by the main window and stays in front of it.
  const auto open = [](QWidget* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  };
  frmSection::openReferenceChoice() = [open](frmSection* editor) { open(new FRM_FHKIJUN(MDIForm1::instance(), editor)); };
  frmSection::openSlopeChoice() = [open](frmSection* editor) { open(new frm_fhkoubai(MDIForm1::instance(), editor)); };
  // The data tree's heights leaf opens the group at its position.
  window.OpenOdan = [](int32_t position) {
    if (gEditor) gEditor->OpenOdan(int16_t(position));
  };
}

}  // namespace qxgui
