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
    QVERIFY(qxtest::writeFile(path, old));
    const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
    auto form = std::make_unique<frm_dxfini>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    qxtest::showActive(form.get());
    // Changes enough for the write to run past the limit: 確定 writes only
    // what was changed.
    for (int i = 1; i <= 5; ++i) {
      form->Text1[static_cast<size_t>(i)]->setText(QStringLiteral("12.5"));
      form->Text2[static_cast<size_t>(i)]->setText(QStringLiteral("2.5"));
    }
    {
      qxtest::FullDisk full(40);
      QVERIFY(full.set());
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    }
    QCOMPARE(qxtest::fileBytes(path), old);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), before);
  }
};

QTEST_MAIN(TestFullDisk)
#include "test_full_disk.moc"
