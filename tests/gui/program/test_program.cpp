// The program starts headless and keeps running until it is told to end.
#include <QProcess>
#include <QTest>

class TestProgram : public QObject {
  Q_OBJECT

 private slots:
  void startsAndRuns() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Settings of this run stay in the test's own folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), qEnvironmentVariable("TMPDIR") + QStringLiteral("/config"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QX_PROGRAM_PATH), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QVERIFY2(!program.waitForFinished(1500), qPrintable(program.readAllStandardError()));
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
  }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
