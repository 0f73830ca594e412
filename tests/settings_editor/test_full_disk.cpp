// The settings editor's "確定" on a full disk (writes past a few dozen bytes
// fail: a file size limit with SIGXFSZ ignored): the settings file keeps its
// bytes and no temporary file is left beside it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

#include "foundation/settings.h"
#include "gui_test_support.h"
#include "settings_editor/frm_dxfini.h"

using qxgui::AppSettings;
using qxregied::frm_dxfini;

class TestFullDisk : public QObject {
  Q_OBJECT

 private slots:
  void confirmKeepsTheSettingsFile() {
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    const QString path = AppSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray old = "[DXF]\r\nPolyline=No\r\n";
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(old);
    }
    const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
    auto form = std::make_unique<frm_dxfini>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    qxtest::showActive(form.get());
    form->Text1[1]->setText(QStringLiteral("12.5"));
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    limit.rlim_cur = 40;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), before);
  }
};

QTEST_MAIN(TestFullDisk)
#include "test_full_disk.moc"
