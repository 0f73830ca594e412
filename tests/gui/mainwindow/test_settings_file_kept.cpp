// The settings file as a user keeps it (a note, switches spelt YES and no,
// numbers with blanks and decimals, keys and a section no program knows,
// lines ending in CR LF and in LF, keys the programs take their defaults
// for) through a run of the program: started and closed without a change
// it is the same file, byte for byte; a real change alters that key's line
// alone. Every writer of the file: the exit (tree, window, result window),
// the data-size limits, the recent files and the file dialogs' size. On a
// full disk the exit keeps the old file and says so.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "all_forms.h"
#include "foundation/file_dialog.h"
#include "foundation/frm_data_size.h"
#include "foundation/library_binding.h"
#include "foundation/settings.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

// The file as a user keeps it.
const QByteArray kKept =
    "; QUIMBLEX settings, edited by hand\r\n"
    "[TxtEditor]\r\n"
    "TopMargin = 20.0\r\n"
    "BotomMargin=20\r\n"
    "AtOnceDisplay=YES\r\n"
    "UseRows=no\r\n"
    "lRows= 50 \r\n"
    "PageRows=50\r\n"
    "OwnNote=kept as written\r\n"
    "\r\n"
    "[MDIForm]\n"
    "Left=abc\n"
    "[Treeview]\r\n"
    "Switch=1\r\n"
    "[DXF]\r\n"
    "Polyline=YES\r\n"
    "CellParam1= 20 \r\n"
    "[Limit]\r\n"
    "maxln=100.0\r\n"
    "maxcr= 300\r\n"
    "[QX_RFILE]\r\n"
    "RecentFile1=/nowhere/road.QXA\r\n"
    "[Unknown Section]\r\n"
    "Foo=bar\r\n";

QString SettingsPath() { return AppSettings().fileName(); }

// The program as it starts: the window with every form, loaded and shown,
// over the settings file kept; closed as a user closes it when it goes.
struct Program {
  qxtest::SettingsSandbox settings;
  qxtest::TempSandbox temp;
  qxtest::MessageRecorder boxes;
  std::unique_ptr<MDIForm1> window;
  bool loaded = false;

  Program() {
    QString failure;
    if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) qWarning("%s", qPrintable(failure));
    QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
    qxtest::writeFile(SettingsPath(), kKept);
    window = std::make_unique<MDIForm1>();
    window->resize(1000, 700);
    RegisterAllForms(*window);
    loaded = window->Load() && qxtest::showActive(window.get());
  }
  ~Program() { close(); }
  void close() {
    if (!window) return;
    window->close();
    window.reset();
  }
};

struct Case {
  const char* name;
  std::function<void(Program&)> run;
  // Lines of the kept file (with their ends), each with the pattern of what
  // it becomes; every other byte stays as it was.
  QList<QPair<QByteArray, QString>> changed;
  QByteArray added;  // at the end of the file
};

// The run's file is the kept file as the case changes it.
bool AsExpected(const Case& c, const QByteArray& after) {
  QString pattern = QRegularExpression::escape(QString::fromUtf8(kKept + c.added));
  for (const auto& [line, becomes] : c.changed)
    pattern.replace(QRegularExpression::escape(QString::fromUtf8(line)), becomes);
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(QString::fromUtf8(after)).hasMatch();
}

// The file dialog of 開く shown as it is, given the size (unless empty) and
// left with its cancel button.
void CancelTheOpenDialog(Program& p, const QSize& size = {}) {
  const FileDialogHandler previous = SetFileDialogHandler(nullptr);
  QTimer::singleShot(0, [size] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (size.isValid()) dialog->resize(size);
    dialog->reject();
  });
  p.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
  SetFileDialogHandler(previous);
}

// 開く of a copy of the sample, twice.
void OpenTwice(Program& p) {
  const QString path = p.temp.path() + QStringLiteral("/road.QXA");
  QFile::copy(QStringLiteral(QX_TEST_DATA "/../../samples/sample.QXA"), path);
  QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool& readOnly) {
    readOnly = false;
    return path;
  });
  for (int n = 0; n < 2; ++n) {
    p.boxes.answers = {MsgAnswer::Yes};
    p.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
  }
  SetFileDialogHandler(previous);
}

// ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定 with box 1 given the text, OK.
void LimitsOk(Program& p, const QString& lines) {
  p.window->menuItem(QStringLiteral("mnuDataSize"))->trigger();
  QApplication::processEvents();
  frmDataSize* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<frmDataSize*>(widget); shown && shown->isVisible()) dialog = shown;
  if (!dialog) return;
  if (!lines.isEmpty()) dialog->txtDataSize(1)->setText(lines);
  QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"started and closed", [](Program&) {}, {}, {}},
      {"ﾂﾘｰﾋﾞｭｰ 表示しない",
       [](Program& p) { p.window->menuItem(QStringLiteral("mnu_treeview_non"))->trigger(); },
       {{"Switch=1\r\n", QStringLiteral("Switch=\" 0\"\r\n")}},
       {}},
      {"the main window moved", [](Program& p) { p.window->move(p.window->pos() + QPoint(40, 0)); },
       {{"Left=abc\n", QStringLiteral("Left=\\d+\n")}},
       {}},
      {"開く left with its cancel button", [](Program& p) { CancelTheOpenDialog(p); }, {}, {}},
      {"開く resized to 900 x 600, left with its cancel button",
       [](Program& p) { CancelTheOpenDialog(p, QSize(900, 600)); },
       {},
       "\r\n[FileDialog]\r\nWidth=900\r\nHeight=600\r\n"},
      {"開く of the same file twice", OpenTwice,
       {{"RecentFile1=/nowhere/road.QXA\r\n",
         QStringLiteral("RecentFile1=/\\S+/road.QXA\r\nRecentFile2=/nowhere/road.QXA\r\n")}},
       {}},
      {"ﾃﾞｰﾀｻｲｽﾞ制限値 OK as shown", [](Program& p) { LimitsOk(p, {}); }, {}, {}},
      {"ﾃﾞｰﾀｻｲｽﾞ制限値 ﾗｲﾝ数 120, OK", [](Program& p) { LimitsOk(p, QStringLiteral("120")); },
       {{"maxln=100.0\r\n", QStringLiteral("maxln=120\r\n")}},
       {}},
  };
  return cases;
}

}  // namespace

class TestSettingsFileKept : public QObject {
  Q_OBJECT

 private slots:
  void aRunChangesOnlyWhatTheUserChanged_data() {
    QTest::addColumn<int>("which");
    for (int which = 0; which < int(Cases().size()); ++which)
      QTest::newRow(Cases()[size_t(which)].name) << which;
  }
  void aRunChangesOnlyWhatTheUserChanged() {
    QFETCH(int, which);
    const Case& c = Cases()[size_t(which)];
    Program p;
    QVERIFY(p.loaded);
    c.run(p);
    p.boxes.clear();
    p.boxes.answers = {MsgAnswer::Ok};
    p.close();
    QVERIFY2(p.boxes.shown.empty(), qPrintable(p.boxes.texts().join(QLatin1Char('|'))));
    const QByteArray after = qxtest::fileBytes(SettingsPath());
    QVERIFY2(AsExpected(c, after), after.constData());
  }

  // The exit after a real change, in a child whose writes past a few dozen
  // bytes fail (a file size limit, as on a full disk): the file keeps its
  // bytes, nothing is left beside it, and a box says that it could not be
  // written.
  void aFullDiskKeepsTheFileAtTheExit() {
    Program p;
    QVERIFY(p.loaded);
    p.window->menuItem(QStringLiteral("mnu_treeview_non"))->trigger();
    QApplication::processEvents();
    const QString folder = QFileInfo(SettingsPath()).absolutePath();
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QByteArray told;
    const bool ran = qxtest::RunInChild(
        [&p] {
          qxtest::FullDisk disk(40);
          if (!disk.set()) return QByteArray("no file size limit");
          p.boxes.answers = {MsgAnswer::Ok};
          p.close();
          return p.boxes.texts().join(QLatin1Char('|')).toUtf8();
        },
        told);
    QVERIFY(ran);
    QCOMPARE(qxtest::fileBytes(SettingsPath()), kKept);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    // The question about unsaved data comes first: on the full disk the
    // program cannot tell whether the data set has changed.
    const QStringList shown = QString::fromUtf8(told).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QVERIFY2(shown.size() == 2 && shown[1].startsWith(QStringLiteral("実行時エラー：75\r\n")) &&
                 shown[1].endsWith(QStringLiteral("put_inifile")),
             told.constData());
  }
};

QX_TEST_MAIN_ON_SCREEN(TestSettingsFileKept, 1280, 1024)
#include "test_settings_file_kept.moc"
