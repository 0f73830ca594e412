/*
 * Ties each cross dialog class to a menu item name and a number, one template call per dialog.
 */
#include "crosses2/cross_forms2.h"

#include "crosses/cross_forms.h"
#include "crosses2/cross_angle_dialogs.h"
#include "crosses2/cross_point_dialogs.h"
#include "crosses2/division_dialogs.h"

namespace qxgui {

void RegisterCrossForms2(MDIForm1& window) {
  // The number is not the record kind that a form hands to its base: frmSokuten has kind 23 but is
  // registered with 28, and frmSessen has 25 but 30.
  RegisterCrossForm<frm1LineA>(window, "mnu1LineA", 22);
  RegisterCrossForm<frmCrossTouA>(window, "mnuCrossTouA", 23);
  RegisterCrossForm<frm2LineA>(window, "mnu2LineA", 24);
  RegisterCrossForm<frm2PointZahyo>(window, "mnu2PointZahyou", 26);
  RegisterCrossForm<frm1Suisen>(window, "mnu1Suisen", 27);
  RegisterCrossForm<frmSokuten>(window, "mnuSokuten", 28);
  RegisterCrossForm<frmGencho>(window, "mnuGencho", 29);
  RegisterCrossForm<frmSessen>(window, "mnuSessen", 30);
  RegisterCrossForm<frmKLineKou>(window, "mnuKijunLine", 31);
  RegisterCrossForm<frmKCrossHeiko>(window, "mnuKijunCHeiko", 32);
}

}  // namespace qxgui
