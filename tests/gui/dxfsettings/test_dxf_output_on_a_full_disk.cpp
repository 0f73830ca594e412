// The DXF output dialog on a full disk: the plot files of its drawing cannot
// be written. The program goes on with its data set as it was, its exit asks
// nothing, and leaves no file of its own in the private temporary folder.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/temp_folder.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

class TestDxfOutputOnAFullDisk : public QObject {
  Q_OBJECT

 private slots:
  void noPlotFileIsLeftBehind() {
    qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("dxf_sheet.qxa"));
    const QDir folder(PrivateTempFolder());
    {
      qxtest::FullDisk disk(40);
      s.window->menuItem(QStringLiteral("mnu_writedxffile"))->trigger();
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != s.window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
      qxtest::DefinitionSession::settle();
    }
    QVERIFY(!s.window->programEnded());
    s.boxes.clear();
    QVERIFY(s.window->close());
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(folder.entryList({QStringLiteral("qxa*.TMP")}, QDir::Files), QStringList());
  }
};

QTEST_MAIN(TestDxfOutputOnAFullDisk)
#include "test_dxf_output_on_a_full_disk.moc"
