/*
 * Passes the main window on to the registration function of each dialog included here, one after
 * the other.
 */
#include "bridgeitems/bridge_item_forms.h"

#include "bridgeitems/frm_han2.h"
#include "bridgeitems/frm_hunc.h"
#include "bridgeitems/frm_ore_cross.h"
#include "bridgeitems/frm_pitch.h"

namespace qxgui {

void RegisterBridgeItemForms(MDIForm1& window) {
  RegisterHunc(window);
  RegisterHan2(window);
  RegisterOreCross(window);
  RegisterPitch(window);
}

}  // namespace qxgui
