// qxregied: the settings editor of QUIMBLEX. It shows its one window and
// ends when the window closes; it takes no command line, loads no library
// and touches nothing but the settings store.
#include <QApplication>

#include "foundation/application.h"
#include "settings_editor/editor_version.h"
#include "settings_editor/frm_dxfini.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  qxgui::InitApplication(app);
  QApplication::setApplicationVersion(QString::fromLatin1(qxregied::kEditorVersion));
  qxregied::frm_dxfini window;
  window.show();
  return QApplication::exec();
}
