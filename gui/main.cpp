// QX420V: the GUI program of QUIMBLEX. The start (Main) binds and checks the
// library beside the program, the main window loads (and starts the
// library), and the data file named on the command line is opened.
#include <QApplication>
#include <QPointer>

#include "all_forms.h"
#include "foundation/application.h"
#include "foundation/startup.h"
#include "mainwindow/mdi_form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  qxgui::InitApplication(app);
  QPointer<QWidget> mainWindow;
  const int status = qxgui::Main(
      QCoreApplication::applicationDirPath(), app.arguments().mid(1),
      []() -> QWidget* {
        auto* window = new qxgui::MDIForm1;
        qxgui::RegisterAllForms(*window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (window->Load()) return window;
        delete window;
        return nullptr;
      },
      mainWindow);
  if (status != 0) return status;
  return QApplication::exec();
}
