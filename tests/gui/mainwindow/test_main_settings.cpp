// The main window's settings sections: defaults, switches, numbers and what
// is written back.
#include <QDir>
#include <QFile>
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

  // A number too large for its field is reported once, naming each such key
  // with the default it takes, and leaves its key at its default; the keys after it are read. The exit writes no default
  // over it, nor anything the user did not change, but writes the user's
  // change of that key.
  void aNumberTooLargeAffectsOnlyItsKey() {
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    const QString path = AppSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray before =
        "[TxtEditor]\r\nTopMargin=20\r\nOrientation=99999999999\r\nLeftMargin2=33\r\nScaleType=40000\r\n"
        "UseRows=Yes\r\nlRows=77\r\n[MDIForm]\r\nWidth=7000\r\nHeight=99999999999\r\nLeft=15\r\n"
        "[Treeview]\r\nSwitch=\" 2\"\r\n";
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(before);
    }
    MainSettings settings;
    get_inifile(settings, nullptr);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n"
                                                       "[TxtEditor] Orientation=99999999999 → 0\r\n"
                                                       "[TxtEditor] ScaleType=40000 → 0\r\n"
                                                       "[MDIForm] Height=99999999999 → 0")});
    QCOMPARE(settings.result.Orientation, 0);
    QCOMPARE(settings.result.ScaleType, int16_t(0));
    QCOMPARE(settings.result.LeftMargin2, 33.0f);
    QVERIFY(settings.result.UseRows);
    QCOMPARE(settings.result.lRows, 77);
    QCOMPARE(settings.MainWindowRect.Width, 7000);
    QCOMPARE(settings.MainWindowRect.Height, 0);
    QCOMPARE(settings.MainWindowRect.Left, 15);
    QCOMPARE(settings.treeMode, 2);

    put_inifile(settings, settings.treeMode, settings.pageRowsText, nullptr);
    QCOMPARE(boxes.shown.size(), size_t(1));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    file.close();
    // The file as it was: no change in this run.
    QCOMPARE(after, before);

    get_inifile(settings, nullptr);
    settings.result.Orientation = 1;
    put_inifile(settings, settings.treeMode, settings.pageRowsText, nullptr);
    QCOMPARE(AppSettings().text(kSectionTxtEditor, QStringLiteral("Orientation")), QStringLiteral("1"));
    QCOMPARE(AppSettings().text(kSectionMdiForm, QStringLiteral("Height")), QStringLiteral("99999999999"));
    QCOMPARE(AppSettings().text(kSectionTxtEditor, QStringLiteral("lRows")), QStringLiteral("77"));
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

  // The exit writes the keys whose values this run changed, "DXF" never;
  // a key the file lacks and the run left at its default stays missing.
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
    for (const char* key : {"AtOnceDisplay", "UseRows", "RightMargin"})
      QVERIFY2(!store.contains(kSectionTxtEditor, QLatin1String(key)), key);
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("PageRows")), QStringLiteral("48"));
    QCOMPARE(store.text(kSectionTxtEditor, QStringLiteral("TextFontSize")), QStringLiteral("0.7"));
    QCOMPARE(store.text(kSectionMdiForm, QStringLiteral("Top")), QStringLiteral("-20"));
    // The tree's numbers with a blank for the sign, and read back as numbers.
    QCOMPARE(store.text(kSectionTreeview, QStringLiteral("Switch")), QStringLiteral(" 2"));
    QCOMPARE(store.text(kSectionTreeview, QStringLiteral("Width")), QStringLiteral(" 2760"));
    QVERIFY(!store.contains(kSectionTreeview, QStringLiteral("Left")));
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
