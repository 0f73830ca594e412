#include "crosses/cross_forms.h"

#include "crosses/cset_dialogs.h"
#include "crosses/frm_gen_shift.h"
#include "foundation/definition_dispatch.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

// The menu item and the DataKind of a form. The cross dialogs have no
// ParentForm: the dispatch hands them the main window as owner.
template <class Form>
void Register(MDIForm1& window, const char* menuName, int16_t dataKind) {
  window.registerDialog(QString::fromLatin1(menuName), [](QWidget* owner) { DefinitionForm::showSingle<Form>(owner); });
  RegisterDefinitionDialog(
      dataKind, [](QWidget* owner, QWidget*) -> QWidget* { return new Form(owner); }, DialogOwner::MainWindow);
}

}  // namespace

void RegisterCrossForms(MDIForm1& window) {
  Register<frm1LineIdou>(window, "mnu1LineIdou", 16);
  Register<frm1LhiIdou>(window, "mnu1lhiido", 17);
  Register<frm2LineIdou>(window, "mnu2LineIdou", 18);
  Register<frm2LHIIdou>(window, "mnu2lhiido", 19);
  Register<frmkousuisen>(window, "mnukousui", 20);
  Register<frmCHeikou>(window, "mnuCHeikou", 21);
  Register<frm2Kouten>(window, "mnu2Kouten", 25);
  Register<frmGenShift>(window, "mnuGenShift", 35);
}

}  // namespace qxgui
