// The recent-file list: entries in the settings, shortened captions, the
// order after opening files, missing files.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <memory>

#include "foundation/run_time_error.h"
#include "foundation/settings.h"
#include "gui_test_support.h"
#include "mainwindow/cls_recent_file.h"

using namespace qxgui;

namespace {

// The File menu's separator and ten items, set up as the main window does.
struct RecentMenu {
  QMenu menu;
  QAction* items[11] = {};
  clsRecentFile list;

  RecentMenu() {
    list.setMenuNum(10);
    for (int16_t i = 0; i <= 10; ++i) {
      items[i] = i == 0 ? menu.addSeparator() : menu.addAction(QString());
      items[i]->setVisible(false);
      list.setMnuObject(i, items[i]);
    }
    list.AppKey = QStringLiteral("QUIMBLEX");
    list.SectionKey = kSectionRecentFiles;
    list.setValueKey(QStringLiteral("RecentFile"));
    list.RecentFileVisible();
  }
  void open(const QString& path) {
    list.FILENAME = path;
    list.RecentFileReplace();
    list.RecentFileVisible();
  }
};

QString entry(int n) { return AppSettings().text(kSectionRecentFiles, QStringLiteral("RecentFile%1").arg(n)); }

}  // namespace

class TestRecentFile : public QObject {
  Q_OBJECT

 private slots:
  void shortensPathsAtSlash() {
    clsRecentFile list;
    const struct {
      const char* path;
      const char* caption;
    } cases[] = {
        {"/home/engineer/projects/bridges/north/girders/final/A1.QXA", "/.../bridges/north/girders/final/A1.QXA"},
        // 45 characters and shorter stay as they are.
        {"/home/engineer/projects/bridges/north/A1.QXA", "/home/engineer/projects/bridges/north/A1.QXA"},
        // Without a second "/" nothing can be cut.
        {"/a-very-long-folder-name-that-goes-on-and-on-and-on.QXA",
         "/a-very-long-folder-name-that-goes-on-and-on-and-on.QXA"},
        // A relative path keeps its first folder as the root.
        {"work/project/bridges/north/girders/final/level/B2.QXA", "work/.../north/girders/final/level/B2.QXA"},
    };
    for (const auto& c : cases) QCOMPARE(list.ShortenPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.caption));
  }

  void itemsFollowTheOpenedFiles() {
    qxtest::SettingsSandbox settings;
    QTemporaryDir dir;
    RecentMenu menu;
    // No entry 1: nothing shown, not even the separator.
    QVERIFY(!menu.items[0]->isVisible());
    QStringList paths;
    for (int i = 1; i <= 11; ++i) {
      paths << dir.filePath(QStringLiteral("F%1.QXA").arg(i));
      QFile file(paths.last());
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < 11; ++i) menu.open(paths[i]);
    // Eleven files: the first left the list, the newest is item 1.
    for (int n = 1; n <= 10; ++n) QCOMPARE(entry(n), paths[11 - n]);
    QVERIFY(!AppSettings().contains(kSectionRecentFiles, QStringLiteral("RecentFile11")));
    QVERIFY(menu.items[0]->isVisible());
    QCOMPARE(menu.items[10]->text(), menu.list.ShortenPath(paths[1]));
    QCOMPARE(menu.list.SelectPath(3), paths[8]);
    QCOMPARE(menu.list.SelectPath(0), QString());
    QCOMPARE(menu.list.SelectPath(11), QString());

    // Reopening item 4: items 1 to 3 move down, 5 to 10 stay.
    const QStringList before = [&] {
      QStringList list;
      for (int n = 1; n <= 10; ++n) list << entry(n);
      return list;
    }();
    menu.open(before[3]);
    QCOMPARE(entry(1), before[3]);
    for (int n = 2; n <= 4; ++n) QCOMPARE(entry(n), before[n - 2]);
    for (int n = 5; n <= 10; ++n) QCOMPARE(entry(n), before[n - 1]);
  }

  void missingFilesStayHidden() {
    qxtest::SettingsSandbox settings;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("one.QXA")), third = dir.filePath(QStringLiteral("three.QXA"));
    for (const QString& path : {first, third}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    AppSettings store;
    store.setText(kSectionRecentFiles, QStringLiteral("RecentFile1"), first);
    store.setText(kSectionRecentFiles, QStringLiteral("RecentFile2"), dir.filePath(QStringLiteral("gone.QXA")));
    store.setText(kSectionRecentFiles, QStringLiteral("RecentFile3"), third);
    store.sync();
    RecentMenu menu;
    QVERIFY(menu.items[0]->isVisible());
    QVERIFY(menu.items[1]->isVisible());
    QVERIFY(!menu.items[2]->isVisible());
    QVERIFY(menu.items[3]->isVisible());
    QCOMPARE(menu.items[3]->text(), menu.list.ShortenPath(third));
    // The path of a missing file is still given back; the caller reports it.
    QCOMPARE(menu.list.SelectPath(2), dir.filePath(QStringLiteral("gone.QXA")));
  }

  void captionsAreComparedNotPaths() {
    qxtest::SettingsSandbox settings;
    QTemporaryDir dir;
    // Two paths whose shortened captions agree count as one entry.
    const QString a = QStringLiteral("/first/very/long/leading/folders/of/the/path/sub/x.QXA");
    const QString b = QStringLiteral("/other/very/long/leading/folders/of/the/path/sub/x.QXA");
    QCOMPARE(clsRecentFile().ShortenPath(a), clsRecentFile().ShortenPath(b));
    RecentMenu menu;
    menu.list.FILENAME = a;
    menu.list.RecentFileReplace();
    menu.items[1]->setText(menu.list.ShortenPath(a));
    menu.list.FILENAME = b;
    menu.list.RecentFileReplace();
    QCOMPARE(entry(1), b);
    QCOMPARE(entry(2), QString());
  }

  void itemIndexOutsideTheListRaises() {
    clsRecentFile list;
    list.setMenuNum(2);
    QAction extra(nullptr);
    list.setMnuObject(3, &extra);  // above MenuNum: ignored
    QCOMPARE(list.MnuObject(3), nullptr);
    QVERIFY_THROWS_EXCEPTION(RunTimeError, list.MnuObject(4));
    // Not configured: nothing is written.
    qxtest::SettingsSandbox settings;
    list.FILENAME = QStringLiteral("/x.QXA");
    list.RecentFileReplace();
    QCOMPARE(entry(1), QString());
  }
};

QTEST_MAIN(TestRecentFile)
#include "test_cls_recent_file.moc"
