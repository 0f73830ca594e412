// An empty data set is one state however it was reached: the program started
// without a file, 新規作成 after a file (the redraw on or off, the view drawn
// anew, the data set saved), 開く of a file saved empty, and 戻 to the empty
// data set after a first line. Each
// command of the ﾃﾞｰﾀ and ｵﾌﾟｼｮﾝ menus (and the file menu's lists, prints
// and exports) answers it the same way in each, with the same boxes and the
// same windows, and no box is titled with the name of a routine; in the
// alignment program and in the bridge-length program alike.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/file_dialog.h"
#include "foundation/product.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

// The commands walked, by menu item.
const char* const kCommands[] = {
    // ﾌｧｲﾙ
    "mnucalc", "mnuEditorOpen", "mnuprint", "mnuprint_imv", "mnuBRAMOS", "mnuKaldor", "mnuWriteFileLine",
    // ﾃﾞｰﾀ
    "mnuControl", "mnuDokuritu", "mnuKakufuku2", "mnuKakufuku1", "mnu_height", "mnuJudan", "mnuJudan2",
    "mnuLHeikou", "mnu1CrossIdou", "mnu2CrossIdou", "mnu1chi", "mnu2chi", "mnuTaCrossHiritsu", "mnu2CrossA",
    "mnuSetu", "mnuKSui", "mnuKHeikou", "mnuLineCombine", "mnuTakaku", "mnu3enk", "mnuOutline",
    "mnu2PointZahyou", "mnu1Suisen", "mnuSokuten", "mnuCHeikou", "mnu1LineIdou", "mnu2LineIdou", "mnu1LineA",
    "mnu2LineA", "mnu1lhiido", "mnu2lhiido", "mnukousui", "mnuCrossTouA", "mnu2Kouten", "mnuGencho",
    "mnuGenShift", "mnuSessen", "mnuKijunLine", "mnuKijunCHeiko", "mnuPattern", "mnuUtidasi", "mnuSkeleton",
    "mnuOreCross", "mnuChan",
    // ｵﾌﾟｼｮﾝ
    "mnuShoban", "mnuHanc2", "mnu_avrcon", "mnu_writedxffile", "mnu_pitch", "mnu_secview", "mnu_writeqxafile",
    "mnu_linerename",
    // 表示
    "mnuZoom", "mnu_hankei", "mnu_lineinformation", "mun_CalcCategory", "mnu_skyview"};

void NewDataSet(qxtest::DefinitionSession& s) {
  s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
  qxtest::DefinitionSession::settle();
}

// What a command answers: whether the menu offers it, the boxes it shows
// (title and text) and the windows it leaves open.
QStringList Answer(qxtest::DefinitionSession& s, const char* command) {
  QStringList answer;
  QAction* item = s.window->menuItem(QString::fromLatin1(command));
  if (!item) return {QStringLiteral("no such item")};
  answer << (item->isEnabled() ? QStringLiteral("offered") : QStringLiteral("grey"));
  s.boxes.clear();
  // A dialog the command shows modally is closed as it comes, a file dialog
  // given up.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  closer.start(50);
  const FileDialogHandler previous = SetFileDialogHandler([](const FileDialogRequest&, bool&) { return QString(); });
  item->trigger();
  qxtest::DefinitionSession::settle();
  SetFileDialogHandler(previous);
  closer.stop();
  for (const MessageRequest& box : s.boxes.shown) answer << box.title + QStringLiteral(": ") + box.text;
  QStringList windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != s.window.get() && widget->isVisible() && widget->parentWidget())
      windows << widget->objectName();
  windows.sort();
  answer << windows;
  s.closeOpenWindows();
  return answer;
}

// A title that names a routine: one word of letters, digits, "_", ":" or
// "/" (the program's title aside).
bool RoutineTitle(const QString& title) {
  static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_:/]*$"));
  return title.trimmed() != ProgramTitle().trimmed() && word.match(title.trimmed()).hasMatch();
}

}  // namespace

class TestCommandsOnAnEmptyDataSet : public QObject {
  Q_OBJECT

 private slots:
  void oneStateOneAnswer_data() {
    QTest::addColumn<bool>("bridgeLength");
    QTest::addColumn<QString>("file");
    QTest::newRow("線形計算") << false << QStringLiteral("one_line.qxa");
    QTest::newRow("橋長決定") << true << QStringLiteral("bridge_length_input.qxa");
  }
  void oneStateOneAnswer() {
    QFETCH(bool, bridgeLength);
    QFETCH(QString, file);
    // The program of the row, for as long as it runs.
    if (bridgeLength) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
    const auto program = qScopeGuard([] { qunsetenv("QUIMBLEX_PROGRAM_MODE"); });
    // The empty data set as a file, saved by a program started without one.
    QString emptyFile;
    std::map<QString, std::map<std::string, QStringList>> answers;
    {
      qxtest::DefinitionSession s(RegisterAllForms, QString());
      emptyFile = s.temp.path() + QStringLiteral("/../empty_data_set.qxa");
      QVERIFY(qxtest::writeFile(emptyFile, s.savedDataSet()));
      for (const char* command : kCommands) answers[QStringLiteral("起動")][command] = Answer(s, command);
    }
    // The other ways to the empty data set, each from a file or a start.
    const struct {
      const char* name;
      bool opensAFile;  // the row's file opened at the start, or none
      std::function<void(qxtest::DefinitionSession&)> reach;
    } ways[] = {
        {"新規作成", true, [](qxtest::DefinitionSession& s) { NewDataSet(s); }},
        {"自動更新 OFF › 新規作成", true,
         [](qxtest::DefinitionSession& s) {
           s.setRedraw(false);
           NewDataSet(s);
         }},
        {"開く", true, [&emptyFile](qxtest::DefinitionSession& s) { s.openFile(emptyFile); }},
        {"自動更新 OFF › 開く", true,
         [&emptyFile](qxtest::DefinitionSession& s) {
           s.setRedraw(false);
           s.openFile(emptyFile);
         }},
        {"新規作成 › ｲﾒｰｼﾞﾋﾞｭｰ初期化", true,
         [](qxtest::DefinitionSession& s) {
           NewDataSet(s);
           s.window->menuItem(QStringLiteral("mnuimagedraw"))->trigger();
         }},
        {"新規作成 › 名前を付けて保存", true,
         [](qxtest::DefinitionSession& s) {
           NewDataSet(s);
           const QString path = s.temp.path() + QStringLiteral("/saved_empty.qxa");
           const FileDialogHandler previous =
               SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
           s.window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
           SetFileDialogHandler(previous);
         }},
        {"起動 › 独立ﾗｲﾝ › 戻", false,
         [](qxtest::DefinitionSession& s) {
           s.typeStraightLine(QStringLiteral("A1"));
           s.undo();
         }},
    };
    for (const auto& way : ways) {
      qxtest::DefinitionSession s(RegisterAllForms, way.opensAFile ? file : QString());
      way.reach(s);
      qxtest::DefinitionSession::settle();
      s.boxes.clear();
      for (const char* command : kCommands) answers[QString::fromUtf8(way.name)][command] = Answer(s, command);
    }
    QStringList found;
    for (const char* command : kCommands) {
      const QStringList& started = answers[QStringLiteral("起動")][command];
      for (const auto& [way, byCommand] : answers) {
        const QStringList& answer = byCommand.at(command);
        if (answer != started)
          found << QString::fromLatin1(command) + QLatin1Char(' ') + way + QStringLiteral(": ") + answer.join('|') +
                       QStringLiteral(" / 起動: ") + started.join('|');
        for (const QString& line : answer)
          if (line.contains(QStringLiteral(": ")) && RoutineTitle(line.section(QStringLiteral(": "), 0, 0)))
            found << QString::fromLatin1(command) + QLatin1Char(' ') + way + QStringLiteral(" titled ") + line;
      }
    }
    for (const QString& line : found) qWarning("%s", qPrintable(line));
    QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + QStringLiteral(" answers differ or name a routine")));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestCommandsOnAnEmptyDataSet, 1280, 900)
#include "test_commands_on_an_empty_data_set.moc"
