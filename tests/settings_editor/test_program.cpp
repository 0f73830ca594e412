// The settings editor starts headless, keeps running until it is told to
// end, and writes nothing by itself.
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the editor as a child process whose config directory is an empty temporary folder, so a
// stray settings write shows up there as a file.
class TestEditorProgram : public QObject {
  Q_OBJECT

 private slots:
  void startsRunsAndWritesNothing() {
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QX_EDITOR_PATH), QStringList());
    QVERIFY(program.waitForStarted(10000));
    // A timeout is the passing case: waitForFinished returns false while the child still runs
    // after 1.5 seconds. An early exit fails and prints its stderr.
    QVERIFY2(!program.waitForFinished(1500), qPrintable(program.readAllStandardError()));
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    // Searched after the child has ended, so files written during shutdown count too; empty
    // directories do not.
    QDirIterator files(config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
  }
};

QTEST_GUILESS_MAIN(TestEditorProgram)
#include "test_program.moc"
