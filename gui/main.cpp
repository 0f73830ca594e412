// QX420V: the GUI program of QUIMBLEX. The library beside the program is
// bound, the main window loads (and starts the library), and the data file
// named on the command line is opened.
#include <QApplication>
#include <QDir>

#include "foundation/application.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "mainwindow/mdi_form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  qxgui::InitApplication(app);
  // A relative path names a file of the folder the program was started in,
  // whatever folder the main window makes current later.
  const QString dataFile = qxgui::CommandLinePath(QApplication::arguments().mid(1), QDir::currentPath());

  QString failure;
  if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) {
    qxgui::ShowMessage(qxgui::ProgramTitle(), failure, qxgui::MsgIcon::Critical);
    return 1;
  }
  qxgui::MDIForm1 window;
  if (!window.Load()) return 1;
  window.show();
  if (!dataFile.isEmpty()) window.DataFileOpen(dataFile);
  return QApplication::exec();
}
