/*
 * Connects five additional-line dialogs to the main window by two routes. A menu item shows the
 * dialog through showSingle, while the definition dispatch gets a factory that builds a fresh form
 * for a data kind and notes the asking form in ParentForm.
 */
#include "addlines2/addlines2_forms.h"

#include "addlines2/frm_2cross_a.h"
#include "addlines2/frm_line_multi_polygonal.h"
#include "addlines2/frm_line_outline.h"
#include "addlines2/frm_ta_cross_hiritsu.h"
#include "addlines2/frm_three_points_circle.h"
#include "foundation/definition_dispatch.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

// The menu item and the DataKind of a form.
template <class Form>
void RegisterAddline2(MDIForm1& window, const char* menuName, int16_t dataKind) {
  window.registerDialog(QString::fromLatin1(menuName), [](QWidget* owner) { DefinitionForm::showSingle<Form>(owner); });
  RegisterDefinitionDialog(dataKind, [](QWidget* owner, QWidget* parentForm) -> QWidget* {
    auto* form = new Form(owner);
    form->ParentForm = parentForm;
    return form;
  });
}

}  // namespace

void RegisterAddLines2Forms(MDIForm1& window) {
  // The number is the dispatch's data kind, not the GSET kind: frm2CrossA is 13 here but stores
  // its records as kind 8.
  RegisterAddline2<frm2CrossA>(window, "mnu2CrossA", 13);
  RegisterAddline2<frmLineMultiPolygonal>(window, "mnuTakaku", 37);
  RegisterAddline2<frmThreePointsCircle>(window, "mnu3enk", 38);
  RegisterAddline2<frmLineOutline>(window, "mnuOutline", 39);
  RegisterAddline2<frmTaCrossHiritsu>(window, "mnuTaCrossHiritsu", 41);
}

}  // namespace qxgui
