#include "addlines/addline_forms.h"

#include "addlines/frm_gosei.h"
#include "addlines/frm_k_suichoku.h"
#include "addlines/frm_line_combine.h"
#include "addlines/gset_dialogs.h"
#include "foundation/definition_dispatch.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

// The menu item (none: the dispatch only) and the DataKind of a form.
template <class Form>
void Register(MDIForm1& window, const char* menuName, int16_t dataKind) {
  if (menuName)
    window.registerDialog(QString::fromLatin1(menuName),
                          [](QWidget* owner) { DefinitionForm::showSingle<Form>(owner); });
  RegisterDefinitionDialog(dataKind, [](QWidget* owner, QWidget* parentForm) -> QWidget* {
    auto* form = new Form(owner);
    form->ParentForm = parentForm;
    return form;
  });
}

}  // namespace

void RegisterAddLineForms(MDIForm1& window) {
  Register<frm2CrossIdou>(window, "mnu2CrossIdou", 6);
  Register<frm2Crosshiritu>(window, "mnu2chi", 7);
  Register<frmLHeikou>(window, "mnuLHeikou", 8);
  Register<frm1CrossIdou>(window, "mnu1CrossIdou", 9);
  Register<frm1Crosshiritu>(window, "mnu1chi", 10);
  Register<frmKoutenSetuzoku>(window, "mnuSetu", 11);
  Register<frmKHeikou>(window, "mnuKHeikou", 12);
  Register<frmKSuichoku>(window, "mnuKSui", 14);
  Register<frmLineCombine>(window, "mnuLineCombine", 34);
  // The composition has no menu item of its own in the main window.
  Register<frmGosei>(window, nullptr, 5);
}

}  // namespace qxgui
