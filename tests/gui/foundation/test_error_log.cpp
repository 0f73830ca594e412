// The run-time error report and the GUI's log qxLog.TMP.
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/byte_text.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// The log sits in a folder that carries the numeric user id, below the sandbox's temporary folder.
QString logPath(const qxtest::TempSandbox& temp) {
  return temp.path() + QStringLiteral("/quimblex-") + QString::number(getuid()) + QStringLiteral("/qxLog.TMP");
}

// A file that cannot be opened gives an empty list, so the size checks in the tests fail before a
// line is indexed.
QStringList logLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = fromAnsi(file.readAll());
  // The last line break is cut off first, otherwise split() would add an empty entry and every
  // expected line count would be one too high.
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  return text.split(QStringLiteral("\r\n"));
}

// The date and time are followed directly by the indent blanks, then the text.
const QRegularExpression kDated(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}:\\d{2}"));

// The text after the date and time of a dated line.
QString entry(const QString& line) { return line.mid(kDated.match(line).capturedLength()); }

}  // namespace

// The header is written once per log state, and each test counts it, so each one relies on
// guiState().log being fresh when it starts.
class TestErrorLog : public QObject {
  Q_OBJECT

 private slots:
  void reportShowsAndLogs() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    qxtest::LibrarySession library;
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("MDIForm1"));
    const RunTimeError error = RunTimeError::of(9);
    // The place in the report is joined from the widget's object name and the procedure, here
    // MDIForm1/MDIForm_Load. The second report below passes no widget and gives the whole place
    // itself.
    ReportError(error, &mainWindow, QStringLiteral("MDIForm_Load"));
    const QString first = QStringLiteral("実行時エラー：9\r\nインデックスが有効範囲にありません。\r\n"
                                         "発生場所：QX420 MDIForm1/MDIForm_Load");
    QCOMPARE(boxes.texts(), QStringList{first});
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("QUIMBLEX 4.20"));

    QStringList lines = logLines(logPath(temp));
    QCOMPARE(lines.size(), 8);  // a header of five, then the report's three lines
    for (int i = 0; i < 6; ++i) QVERIFY2(kDated.match(lines[i]).hasMatch(), qPrintable(lines[i]));
    QCOMPARE(entry(lines[0]), QStringLiteral("***** QUIMBLEX 4.20 ロギングを開始します *****"));
    QVERIFY(entry(lines[1]).startsWith(QStringLiteral("OS：")));
    QCOMPARE(entry(lines[2]), QStringLiteral("QX420.DLL：4.20.0002"));
    QCOMPARE(entry(lines[3]), QStringLiteral("QX420V：4.20.0004"));
    QCOMPARE(entry(lines[4]), QStringLiteral("LogFile：") + logPath(temp));
    QCOMPARE(entry(lines[5]), QStringLiteral("実行時エラー：9"));
    QCOMPARE(lines[6], QStringLiteral("インデックスが有効範囲にありません。"));
    QCOMPARE(lines[7], QStringLiteral("発生場所：QX420 MDIForm1/MDIForm_Load"));

    // The second report of the run has no header; extra text is a fourth line.
    ReportError(RunTimeError::of(13), nullptr, QStringLiteral("GLOBAL/Public_Declare_Global"), QStringLiteral("3"));
    lines = logLines(logPath(temp));
    // 8 lines from before, plus three for the report and one for the extra text.
    QCOMPARE(lines.size(), 12);
    QCOMPARE(entry(lines[8]), QStringLiteral("実行時エラー：13"));
    QCOMPARE(lines[10], QStringLiteral("発生場所：QX420 GLOBAL/Public_Declare_Global"));
    QCOMPARE(lines[11], QStringLiteral("3"));

    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(logPath(temp)).constData(), &info), 0);
    // The mask drops the file type bits from st_mode; what remains must be read and write for the
    // owner alone.
    QCOMPARE(int(info.st_mode & 0777), 0600);
  }

  // A text starting with 入 raises the indent before it is written, one starting with 出 lowers it
  // afterwards. So A, B and C all get one blank, and D is back at none.
  void indentMarkers() {
    qxtest::TempSandbox temp;
    WriteLog(QStringLiteral("入\u3000A"));
    WriteLog(QStringLiteral("B"));
    WriteLog(QStringLiteral("出\u3000C"));
    WriteLog(QStringLiteral("D"));
    WriteLog(QStringLiteral("出\u3000E"));  // never below 0
    WriteLog(QStringLiteral("F"));
    const QStringList lines = logLines(logPath(temp));
    // Five header lines and the six entries.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(entry(lines[5]), QStringLiteral(" 入\u3000A"));
    QCOMPARE(entry(lines[6]), QStringLiteral(" B"));
    QCOMPARE(entry(lines[7]), QStringLiteral(" 出\u3000C"));
    QCOMPARE(entry(lines[8]), QStringLiteral("D"));
    QCOMPARE(entry(lines[9]), QStringLiteral("出\u3000E"));
    QCOMPARE(entry(lines[10]), QStringLiteral("F"));
    QCOMPARE(guiState().log.indent, int16_t(0));
  }

  void eachRunAppendsWithItsOwnHeader() {
    qxtest::TempSandbox temp;
    WriteLog(QStringLiteral("first run"));
    // Only the state in memory is reset; the file stays, so the next entry writes a header again
    // and appends: 5 + 1 + 5 + 1 = 12 lines.
    guiState().log = {};  // a new run of the program
    WriteLog(QStringLiteral("second run"));
    const QStringList lines = logLines(logPath(temp));
    QCOMPARE(lines.size(), 12);
    QCOMPARE(entry(lines[5]), QStringLiteral("first run"));
    QVERIFY(entry(lines[6]).startsWith(QStringLiteral("***** ")));
    QCOMPARE(entry(lines[11]), QStringLiteral("second run"));
  }

  void noTemporaryFolder() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    // The folder does not exist, so the log cannot be opened below it.
    qputenv("TMPDIR", QFile::encodeName(temp.path() + QStringLiteral("/missing")));
    ReportError(RunTimeError::of(5), nullptr, QStringLiteral("MODULE15/SetDefault_Limit"));
    // The failed log shows its own box first, and the report's box still follows.
    QCOMPARE(boxes.shown.size(), size_t(2));
    QCOMPARE(boxes.shown[0].text, QStringLiteral("ログファイル開けない"));
    QVERIFY(boxes.shown[1].text.startsWith(QStringLiteral("実行時エラー：5\r\n")));
    QVERIFY(guiState().log.path.isEmpty());  // the next entry tries again
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    WriteLog(QStringLiteral("later"));
    // Five header lines and "later": the report that could not be logged is not written
    // afterwards.
    QCOMPARE(logLines(logPath(temp)).size(), 6);
  }
};

// The tests create a QWidget, which needs the application object that this macro sets up.
QTEST_MAIN(TestErrorLog)
#include "test_error_log.moc"
