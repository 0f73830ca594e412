// The one list of the forms: what the program registers before its main
// window loads reaches the menus.
#include <QAction>
#include <QTest>

#include <memory>

#include "all_forms.h"
#include "foundation/definition_dispatch.h"
#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

class TestAllForms : public QObject {
  Q_OBJECT

 private slots:
  void everyFolderRegistersThroughTheList() {
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    QString failure;
    QVERIFY2(BindLibrary(QCoreApplication::applicationDirPath(), failure), qPrintable(failure));
    auto window = std::make_unique<MDIForm1>();
    QVERIFY(!window->menuItem(QStringLiteral("mnuControl"))->isEnabled());
    RegisterAllForms(*window);
    QVERIFY(window->Load());
    // One form of each folder that brings forms.
    for (const char* item : {"mnuControl", "mnuDokuritu", "mnuRozaZaxmlImport", "mnu1CrossIdou", "mnuJudan", "mnuZoom",
                             "mnuShoban", "mnu_pitch", "mnu1LineIdou",
                             "mnu_treeview_kind", "mnuTakaku"})
      QVERIFY2(window->menuItem(QLatin1String(item))->isEnabled(), item);
    // The additional lines relative to lines and crosses open from their names too.
    for (int16_t kind : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 34, 37, 38, 39, 41}) QVERIFY(HasDefinitionDialog(kind));
    // So do the crosses moved along lines.
    for (int16_t kind : {16, 17, 18, 19, 20, 21, 25, 35}) QVERIFY(HasDefinitionDialog(kind));
    // The crosses by points, stations, angles and division.
    for (const char* item : {"mnu2PointZahyou", "mnu1Suisen", "mnuSokuten", "mnu1LineA", "mnu2LineA", "mnuCrossTouA",
                             "mnuGencho", "mnuSessen", "mnuKijunLine", "mnuKijunCHeiko"})
      QVERIFY2(window->menuItem(QLatin1String(item))->isEnabled(), item);
    for (int16_t kind = 22; kind <= 32; ++kind)
      if (kind != 25) QVERIFY(HasDefinitionDialog(kind));
    window->close();
  }
};

QTEST_MAIN(TestAllForms)
#include "test_all_forms.moc"
