#include "verticalinput/vertical_input_forms.h"

#include "foundation/message_box.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/frm_jyudan2.h"

namespace qxgui {
namespace {

bool HeightsEditorOpen() { return IsFormLoaded(QStringLiteral("frm_odangroup")) != 0; }

}  // namespace

void OpenVerticalAlignment(QWidget* owner) { frmJyudan::showSingle(owner); }

void OpenVerticalCorrection(QWidget* owner) {
  // While the heights editor holds the vertical lines the form could read
  // nothing and store nothing.
  if (HeightsEditorOpen()) {
    ShowMessage(QStringLiteral("縦断データの修正"), QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。"),
                MsgIcon::Exclamation);
    return;
  }
  frmJyudan2::showSingle(owner);
}

void RegisterVerticalInputForms(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnuJudan"), OpenVerticalAlignment);
  window.registerDialog(QStringLiteral("mnuJudan2"), OpenVerticalCorrection);
}

}  // namespace qxgui
