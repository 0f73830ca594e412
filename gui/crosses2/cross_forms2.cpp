#include "crosses2/cross_forms2.h"

#include "crosses2/cross_angle_dialogs.h"
#include "crosses2/cross_point_dialogs.h"
#include "crosses2/division_dialogs.h"
#include "foundation/definition_dispatch.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

// The menu item and the DataKind of a form; the dispatch's instances are
// owned by the main window and hide no parent form.
template <class Form>
void Register(MDIForm1& window, const char* menuName, int16_t dataKind) {
  window.registerDialog(QString::fromLatin1(menuName),
                        [](QWidget* owner) { DefinitionForm::showSingle<Form>(owner); });
  RegisterDefinitionDialog(
      dataKind, [](QWidget* owner, QWidget*) -> QWidget* { return new Form(owner); }, DialogOwner::MainWindow);
}

}  // namespace

void RegisterCrossForms2(MDIForm1& window) {
  Register<frm1LineA>(window, "mnu1LineA", 22);
  Register<frmCrossTouA>(window, "mnuCrossTouA", 23);
  Register<frm2LineA>(window, "mnu2LineA", 24);
  Register<frm2PointZahyo>(window, "mnu2PointZahyou", 26);
  Register<frm1Suisen>(window, "mnu1Suisen", 27);
  Register<frmSokuten>(window, "mnuSokuten", 28);
  Register<frmGencho>(window, "mnuGencho", 29);
  Register<frmSessen>(window, "mnuSessen", 30);
  Register<frmKLineKou>(window, "mnuKijunLine", 31);
  Register<frmKCrossHeiko>(window, "mnuKijunCHeiko", 32);
}

}  // namespace qxgui
