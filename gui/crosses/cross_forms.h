#pragma once
// The cross-line dialogs in the main window: each menu item of "ｸﾛｽ..."
// shows its dialog's one instance, and the dispatch opens a new instance for
// a name of the dialog's kind, always owned by the main window.
#include <QString>

#include <cstdint>

#include "foundation/definition_dispatch.h"
#include "foundation/definition_form.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

// The dialogs moved along lines.
void RegisterCrossForms(MDIForm1& window);

// The menu item and the DataKind of a form. The cross dialogs have no
// ParentForm: the dispatch hands them the main window as owner.
template <class Form>
void RegisterCrossForm(MDIForm1& window, const char* menuName, int16_t dataKind) {
  window.registerDialog(QString::fromLatin1(menuName), [](QWidget* owner) { DefinitionForm::showSingle<Form>(owner); });
  RegisterDefinitionDialog(
      dataKind, [](QWidget* owner, QWidget*) -> QWidget* { return new Form(owner); }, DialogOwner::MainWindow);
}

}  // namespace qxgui
