// The main window's settings sections: defaults, switches, numbers and what
// is written back.
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "foundation/settings.h"
#include "gui_test_support.h"
#include "mainwindow/main_settings.h"

using namespace qxgui;

class TestMainSettings : public QObject {
  Q_OBJECT

 private slots:
  void emptySettingsGiveTheDefaults() {
    qxtest::SettingsSandbox sandbox;
    MainSettings settings;
    settings.treeMode = -5;
    QCOMPARE(get_inifile(settings, nullptr), 0);
    const std::array<double, 10> reals = {20, 10, 30, 6, 5, 3.5, 0.7, 3.5, 0.7, 1};
    QCOMPARE(settings.dxf.reals, reals);
    QCOMPARE(settings.dxf.flags[0], 7);
    QCOMPARE(settings.dxf.flags[1], 1);
    QCOMPARE(settings.treeMode, 1);
    QCOMPARE(settings.MainWindowRect.Width, 0);
    QCOMPARE(settings.result.LeftMargin2, 25.0f);
    QVERIFY(settings.result.AtOnceDisplay);
    QVERIFY(!settings.result.UseRows);
  }

  void switchesAndNumbers() {
    qxtest::SettingsSandbox sandbox;
    AppSettings store;
    store.setText(kSectionDxf, QStringLiteral("Polychar"), QStringLiteral("no"));
    store.setText(kSectionDxf, QStringLiteral("Polyline"), QStringLiteral("YESterday"));  // begins yes: on
    store.setText(kSectionDxf, QStringLiteral("PolylineSwell"), QStringLiteral(" yes"));   // leading blank: off
    store.setText(kSectionDxf, QStringLiteral("TextParam2"), QStringLiteral("1.25mm"));
    store.setText(kSectionTxtEditor, QStringLiteral("AtOnceDisplay"), QStringLiteral("yesno"));   // off
    store.setText(kSectionTxtEditor, QStringLiteral("FontSizeSwitch"), QStringLiteral(" yes "));  // on
    store.setText(kSectionTxtEditor, QStringLiteral("TextFontSize"), QStringLiteral("-3"));
    store.setText(kSectionTxtEditor, QStringLiteral("lRows"), QStringLiteral("62.5"));  // half to even
    store.sync();
    MainSettings settings;
    get_inifile(settings, nullptr);
    QCOMPARE(settings.dxf.flags[0], 1);
    QCOMPARE(settings.dxf.flags[1], 0);
    QCOMPARE(settings.dxf.reals[6], 1.25);
    QVERIFY(!settings.result.AtOnceDisplay);
    QVERIFY(settings.result.FontSizeSwitch);
    QCOMPARE(settings.result.TextFontSize, 100.0f);
    QCOMPARE(settings.result.lRows, 62);
  }

  void polycharNoGivesFiveAndZero() {
    qxtest::SettingsSandbox sandbox;
    AppSettings store;
    store.setText(kSectionDxf, QStringLiteral("Polychar"), QStringLiteral("no"));
    store.sync();
    MainSettings settings;
    get_inifile(settings, nullptr);
    QCOMPARE(settings.dxf.flags[0], 5);
    QCOMPARE(settings.dxf.flags[1], 0);
  }

  void aNumberTooLargeStopsTheReading() {
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    AppSettings store;
    store.setText(kSectionMdiForm, QStringLiteral("Height"), QStringLiteral("99999999999"));
    store.setText(kSectionMdiForm, QStringLiteral("Width"), QStringLiteral("7000"));
    store.setText(kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("2"));
    store.sync();
    MainSettings settings;
    get_inifile(settings, nullptr);
    QCOMPARE(boxes.shown.size(), size_t(1));
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("get_inifile")));
    QCOMPARE(settings.MainWindowRect.Width, 7000);
    QCOMPARE(settings.treeMode, 1);  // after the failing key: not read
  }

  // A settings file that cannot be written at the exit is reported, and
  // the file is left as it was.
  void aFailedWriteIsReported() {
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    const QString path = qxtest::BlockSettingsFile();
    QVERIFY(!path.isEmpty());
    MainSettings settings;
    get_inifile(settings, nullptr);
    QVERIFY(boxes.shown.empty());
    put_inifile(settings, 1, QStringLiteral("50"), nullptr);
    QCOMPARE(boxes.shown.size(), size_t(1));
    QVERIFY2(boxes.shown[0].text.startsWith(QStringLiteral("実行時エラー：75\r\n")), qPrintable(boxes.shown[0].text));
    QVERIFY(boxes.shown[0].text.endsWith(QStringLiteral("put_inifile")));
    QVERIFY(QFileInfo(path).isDir());
  }

  void writesBackAllButDxf() {
    qxtest::SettingsSandbox sandbox;
    AppSettings().setText(kSectionTxtEditor, QStringLiteral("PageRows"), QStringLiteral("77"));
    MainSettings settings;
    get_inifile(settings, nullptr);
    settings.MainWindowRect = {12000, 9000, 300, -20};
    settings.TreeViewRect = {2760, 6285, 0, -15};
    settings.result.TextFontSize = 0.7f;
    QCOMPARE(settings.pageRowsText, QStringLiteral("77"));
    put_inifile(settings, 2, QStringLiteral("48"), nullptr);
    AppSettings store;
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("AtOnceDisplay")), QStringLiteral("Yes"));
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("UseRows")), QStringLiteral("No"));
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("PageRows")), QStringLiteral("48"));
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("TextFontSize")), QStringLiteral("0.7"));
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("RightMargin")), QStringLiteral("10"));
    QCOMPARE(store.text(kSectionMdiForm, QStringLiteral("Top")), QStringLiteral("-20"));
    // The tree's numbers with a blank for the sign, and read back as numbers.
    QCOMPARE(store.text(kSectionTreeview, QStringLiteral("Switch")), QStringLiteral(" 2"));
    QCOMPARE(store.text(kSectionTreeview, QStringLiteral("Width")), QStringLiteral(" 2760"));
    QCOMPARE(store.text(kSectionTreeview, QStringLiteral("Left")), QStringLiteral(" 0"));
    QCOMPARE(store.text(kSectionTreeview, QStringLiteral("Top")), QStringLiteral("-15"));
    QVERIFY(store.keys(kSectionDxf).isEmpty());
    MainSettings back;
    get_inifile(back, nullptr);
    QCOMPARE(back.treeMode, 2);
    QCOMPARE(back.TreeViewRect.Height, 6285);
  }
};

QTEST_MAIN(TestMainSettings)
#include "test_main_settings.moc"
