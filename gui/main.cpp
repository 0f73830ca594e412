// QX420V: the GUI program of QUIMBLEX. Until the main window arrives, a plain
// window with the File menu's limit settings stands in for it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "foundation/application.h"
#include "foundation/frm_data_size.h"
#include "foundation/product.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  qxgui::InitApplication(app);

  QMainWindow window;
  window.setObjectName(QStringLiteral("MDIForm1"));
  window.setWindowTitle(qxgui::ProgramTitle() + qxgui::VersionLabel());
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  QAction* dataSize = file->addAction(QStringLiteral("ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定..."));
  QObject::connect(dataSize, &QAction::triggered, &window, [&window] { qxgui::frmDataSize::showSingle(&window); });
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("終了(&X)"));
  QObject::connect(quit, &QAction::triggered, &window, &QMainWindow::close);
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
