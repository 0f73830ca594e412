#pragma once
// The main window's result requests: the one result window made at the
// load, its events handled, and the members of MDIForm1 that fill it
// (declared in mainwindow/mdi_form1.h, defined in result_requests.cpp).
//
// For the windows that show results through it:
//  - a list: the hook MDIForm1::MakeVariousList(status, kind, name) stores
//    the kind (status 0), then the hook MDIForm1::ResultShow() has the
//    library write it with the rows of the page layout and shows it (kinds
//    0 the listing as it stands, 1 the coordinate list of all blocks, 2 the
//    coordinate list of a block, 3 the IP-fitting list of an independent
//    line, 8 the leveling-concrete list of a block, 9 the pitch, offset and
//    vertical-check lists); both are set by RegisterResultForms;
//  - a picture: the content and mode set on the window (see
//    frmNewTextEdit), the picture drawn into MDIForm1::PreviewControl(), the
//    window shown; the bridge-length sheet and the section view plug into
//    ResultHooks() (result_hooks.h);
//  - MDIForm1::TxtEditorPageRows(): the rows per page of the window's list
//    layout, which the bridge-length calculation stores in the library.
#include <cstdint>

namespace qxgui {

class MDIForm1;
class frmNewTextEdit;

// The result window and the main window's items that use it ("座標ﾘｽﾄ作成",
// "結果一覧表詳細表示...", "結果一覧表詳細印刷"; "ｲﾒｰｼﾞﾋﾞｭｰ印刷..." and the
// print keys of the tool bar show the plan print in it).
void RegisterResultForms(MDIForm1& window);

// The result window of the main window; null before the load and after the unload.
frmNewTextEdit* ResultWindowOf(const MDIForm1& window);

// Runs the stored list request (MDIForm1::VariousList): status takes the
// list writer's result, a negative one too; it stays unchanged when the
// block cannot be chosen, and is 0 for the kinds that make no list.
void RunVariousList(MDIForm1& window, int32_t& status);

}  // namespace qxgui
