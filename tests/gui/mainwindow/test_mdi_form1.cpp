// The main window against the real library: load and caption, opening,
// saving and discarding data files, the undo snapshots, the recent files,
// the limits of a restart, closing, the Edit menu and the window menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include <memory>

#include "foundation/call_layer.h"
#include "foundation/frm_about95.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/limits.h"
#include "foundation/settings.h"
#include "foundation/spread_grid.h"
#include "foundation/startup.h"
#include "foundation/utilities.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "results/result_requests.h"
#include "tree/frm_treeview.h"

using namespace qxgui;

namespace {

QString repoRoot() { return QDir::cleanPath(QStringLiteral(QX_TEST_DATA "/../..")); }
QString samplePath() { return repoRoot() + QStringLiteral("/samples/sample.QXA"); }

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved data file without the plan view's frame, extent, window and scales:
// every redraw of a file read back stores them again, within rounding.
QByteArray withoutViewReals(const QByteArray& bytes) {
  static const QList<QByteArray> keys = {"2", "3", "4", "5", "6", "7", "8", "12", "13", "14",
                                         "21", "22", "23", "24", "25", "26"};
  QByteArray kept;
  for (const QByteArray& line : bytes.split('\n')) {
    if (line.startsWith("%GIF ") && keys.contains(line.mid(5, 5).trimmed())) continue;
    kept += line + '\n';
  }
  return kept;
}

// The control data's title as the library keeps it, trimmed.
QString controlTitle() {
  int32_t options[13] = {}, system = 0;
  char title[56] = {}, program[65] = {};
  if (qx().GETCONT(options, &system, title, program) < 0) return QStringLiteral("<none>");
  return QString::fromLatin1(title, 55).trimmed();
}

void putControlTitle(const char* text) {
  int32_t options[13] = {}, system = 0;
  char title[56] = {}, program[65] = {};
  qx().GETCONT(options, &system, title, program);
  QByteArray newTitle(text);
  newTitle = newTitle.leftJustified(55, ' ');
  QByteArray programName = QByteArray(program, 8);
  QCOMPARE(qx().PUTCONT(options, &system, newTitle.constData(), programName.constData()), 0);
}

QStringList lineNames() {
  QByteArray names;
  int32_t count = 0;
  if (GetAllNames(true, names, count) != 0) return {QStringLiteral("<failed>")};
  QStringList list;
  for (int i = 0; i < count; ++i) list << QString::fromLatin1(names.mid(i * kNameSlotBytes, kNameSlotBytes));
  return list;
}

// Every node of the data tree, as key and text, in the order shown.
QStringList treeNodes() {
  QStringList nodes;
  if (frm_Treeview* tree = frm_Treeview::loaded())
    for (QTreeWidgetItemIterator it(tree->TreeView1); *it; ++it) nodes << NodeKey(*it) + QLatin1Char('=') + (*it)->text(0);
  return nodes;
}

QString planViewCaption() {
  const frmMainW* view = frmMainW::instance();
  return view ? view->windowTitle() : QStringLiteral("<no view>");
}

// Files the library refuses to read, each with the control card of the
// program: a line of text, which it refuses without a word as it does any
// file of fewer than two cards; a card it does not know; 101 lines, one more
// than the standard line limit.
enum class Refusal { LineOfText, UnknownCard, OverTheLineLimit };

void writeRefusedFile(const QString& path, Refusal refusal, const QByteArray& controlCard) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  if (refusal == Refusal::LineOfText) {
    file.write("this is not a data file\r\n");
    return;
  }
  file.write(controlCard + "\r\n");
  if (refusal == Refusal::UnknownCard) file.write("QQQQQ    1\r\n");
  const int lines = refusal == Refusal::OverTheLineLimit ? 101 : 1;
  for (int i = 0; i < lines; ++i) {
    file.write(QStringLiteral("LINI L%1 %2.          0.\r\n")
                   .arg(i, 3, 10, QLatin1Char('0'))
                   .arg(i * 10, -9)
                   .toLatin1());
    file.write("LINI1                                   0.0       0.0       0.0       100.\r\n");
  }
  file.write("FRMT          4   20\r\n%END\r\n");
}

// The bridge-length program for the life of a session made after it.
struct ProgramMode2 {
  explicit ProgramMode2(bool on) : on_(on) {
    if (on_) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
  }
  ~ProgramMode2() {
    if (on_) qunsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  bool on_;
};

// A result window that refuses to close while told to.
class RefusingWindow : public QWidget {
 public:
  explicit RefusingWindow(QWidget* owner) : QWidget(owner, Qt::Window) {}
  bool refuse = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (refuse) event->ignore();
  }
};

// The settings, the temporary folder and the boxes of one test, and a main
// window loaded against the real library.
struct Session {
  qxtest::SettingsSandbox settings;
  qxtest::TempSandbox temp;
  qxtest::MessageRecorder boxes;
  std::unique_ptr<MDIForm1> window;
  QString chosenPath;
  bool readOnly = false;
  FileDialogHandler previousDialog;

  Session() {
    QString failure;
    if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) qWarning("%s", qPrintable(failure));
    previousDialog = SetFileDialogHandler([this](const FileDialogRequest&, bool& readOnlyTicked) {
      readOnlyTicked = readOnly;
      return chosenPath;
    });
    window = std::make_unique<MDIForm1>();
  }
  ~Session() {
    if (window && !window->programEnded()) {
      boxes.answers.clear();
      boxes.answers.push_back(MsgAnswer::Ok);  // unsaved data: close anyway
      window->close();
    }
    window.reset();
    SetFileDialogHandler(std::move(previousDialog));
  }
  QString copyOfSample(const QString& name = QStringLiteral("road.QXA"), const QString& source = samplePath()) const {
    const QString path = temp.path() + QLatin1Char('/') + name;
    QFile::remove(path);
    QFile::copy(source, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
  QString entry(int n) const {
    return AppSettings().text(kSectionRecentFiles, QStringLiteral("RecentFile%1").arg(n));
  }
};

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void menusInOrder() {
    Session s;
    QStringList titles;
    for (QAction* action : s.window->menuBar()->actions()) titles << action->text();
    QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ﾃﾞｰﾀ(&D)", "ｵﾌﾟｼｮﾝ(&O)", "橋長決定(&B)",
                                  "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"}));
    QStringList help;
    for (QAction* action : s.window->menu(QStringLiteral("mnuHelp"))->actions())
      if (!action->isSeparator()) help << action->text();
    QCOMPARE(help, (QStringList{"索引...", "お客様の広場", "最新ﾊﾞｰｼﾞｮﾝの確認", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}));
    // With empty settings the check makes no request: the item is off.
    QVERIFY(!s.window->menuItem(QStringLiteral("meuCheckNewVersion"))->isEnabled());
    QStringList crosses;
    for (QAction* action : s.window->menu(QStringLiteral("mnuOdanLine"))->actions()) crosses << action->text();
    QCOMPARE(crosses.size(), 18);
    QCOMPARE(crosses.at(16), QStringLiteral("Ｘ軸となす角で回転..."));
    // A dialog not built yet: caption shown, disabled; registering enables it.
    QAction* parallel = s.window->menuItem(QStringLiteral("mnuLHeikou"));
    QCOMPARE(parallel->text(), QStringLiteral("ﾗｲﾝ平行移動..."));
    QVERIFY(!parallel->isEnabled());
    int opened = 0;
    s.window->registerDialog(QStringLiteral("mnuLHeikou"), [&opened](QWidget*) { ++opened; });
    QVERIFY(parallel->isEnabled());
    parallel->trigger();
    QCOMPARE(opened, 1);
    // The about box: one instance, owned by the main window.
    s.window->menuItem(QStringLiteral("mnuAboutLine"))->trigger();
    s.window->menuItem(QStringLiteral("mnuAboutLine"))->trigger();
    const QList<frmabout95*> about = s.window->findChildren<frmabout95*>();
    QCOMPARE(about.size(), 1);
    QVERIFY(about[0]->isVisible());
    QCOMPARE(about[0]->Mode().toInt(), 1);
    about[0]->close();
    // Hidden items are not built.
    QCOMPARE(s.window->menuItem(QStringLiteral("mnuOdan")), nullptr);
    QCOMPARE(MDIForm1::CaptionHead(QStringLiteral("ｽﾞｰﾑ...")), QStringLiteral("ｽﾞｰﾑ"));
    QCOMPARE(MDIForm1::CaptionHead(QStringLiteral("取消(undo)")), QStringLiteral("取消(undo)"));
  }

  void placementFromTheSettings() {
    const struct {
      int width, height, left, top;
      bool used;
    } cases[] = {
        {0, 0, 0, 0, false},            // empty settings: the default placement
        {6000, 4500, -300, 150, false},  // left of the screen
        {6000, 4500, 300, 150, true},
    };
    QStringList wrong;
    for (const auto& c : cases) {
      Session s;
      AppSettings store;
      store.setText(kSectionMdiForm, QStringLiteral("Width"), QString::number(c.width));
      store.setText(kSectionMdiForm, QStringLiteral("Height"), QString::number(c.height));
      store.setText(kSectionMdiForm, QStringLiteral("Left"), QString::number(c.left));
      store.setText(kSectionMdiForm, QStringLiteral("Top"), QString::number(c.top));
      store.sync();
      QVERIFY(s.window->Load());
      const double tx = 1440.0 / s.window->logicalDpiX(), ty = 1440.0 / s.window->logicalDpiY();
      const QRect screen = s.window->screen()->geometry();
      const double W = screen.width() * tx, H = screen.height() * ty;
      const int width = static_cast<int>((c.used ? c.width : std::max(0.9 * W, 9600.0)) / tx);
      const int height = static_cast<int>((c.used ? c.height : std::max(0.8 * H, 7200.0)) / ty);
      QCOMPARE(s.window->width(), width);
      QCOMPARE(s.window->height(), height);
      if (c.used) QCOMPARE(s.window->x(), static_cast<int>(c.left / tx));
    }
  }

  // On a full disk an open or a new data set is refused before the data set
  // that is open is given up: one box says why, the data set with its
  // unsaved change, its name and its undo stay, and the program goes on; once
  // there is room the same command opens the file. In both programs.
  void aFullDiskKeepsTheOpenDataSet() {
    const QString full = QStringLiteral(
        "ディスクに空きがないため、作業ファイルを書き込めません。開いているデータはそのままです。"
        "ディスクに空きを作ってから、もう一度実行して下さい。");
    for (const bool bridgeLength : {false, true}) {
      for (const bool open : {true, false}) {
        const QString what = QStringLiteral("%1, %2").arg(bridgeLength ? QStringLiteral("bridge-length program")
                                                                          : QStringLiteral("alignment program"),
                                                             open ? QStringLiteral("開く") : QStringLiteral("新規作成"));
        ProgramMode2 mode(bridgeLength);
        Session s;
        QVERIFY(s.window->Load());
        const QString source = bridgeLength ? QStringLiteral(QX_TEST_DATA "/bridge_length_road.qxa") : samplePath();
        const QString kept = s.copyOfSample(QStringLiteral("kept.QXA"), source);
        s.window->DataFileOpen(kept);
        putControlTitle("UNSAVED");
        s.window->Put_UndoRedo();
        const QStringList names = lineNames();
        QVERIFY2(!names.isEmpty(), qPrintable(what));
        s.chosenPath = s.copyOfSample(QStringLiteral("other.QXA"), source);
        s.boxes.answers = {MsgAnswer::Yes};  // the unsaved data given up
        {
          qxtest::FullDisk disk(40);
          if (open)
            s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
          else
            s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
        }
        QVERIFY2(!s.window->programEnded(), qPrintable(what));
        QCOMPARE(s.boxes.texts(), (QStringList{QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。"), full}));
        QCOMPARE(s.boxes.shown.back().icon, MsgIcon::Exclamation);
        QCOMPARE(s.window->DataFileName(), kept);
        QCOMPARE(controlTitle(), QStringLiteral("UNSAVED"));
        QCOMPARE(lineNames(), names);
        QVERIFY(qx().GETSTATUS() != 0);
        QVERIFY2(s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled(), qPrintable(what));
        s.boxes.clear();
        s.boxes.answers = {MsgAnswer::Yes};
        s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
        QCOMPARE(s.window->DataFileName(), s.chosenPath);
        QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。")});
      }
    }
  }

  // A library that cannot start for want of its work files ends the
  // program, and the program says so; nothing is written on the way out.
  void aLibraryThatCannotStartEndsTheProgramSayingSo() {
    Session s;
    {
      qxtest::FullDisk disk(40);
      QVERIFY(!s.window->Load());
    }
    QVERIFY(s.window->programEnded());
    QVERIFY(!s.boxes.shown.empty());
    QCOMPARE(s.boxes.shown.back().text,
             QStringLiteral("計算ライブラリを起動できないため、QUIMBLEXを終了します。"
                            "ディスクに空きがないか、作業ファイルを書き込めない可能性があります。"));
    QCOMPARE(s.boxes.shown.back().icon, MsgIcon::Critical);
    QVERIFY(AppSettings().keys(kSectionMdiForm).isEmpty());
  }

  void aLibraryStillStartedEndsTheProgram() {
    Session s;
    qxgui::LimitRecord limits;
    SetDefault_Limit(limits);
    QCOMPARE(qx().INITDLL250(reinterpret_cast<int32_t*>(&limits)), 0);
    QVERIFY(!s.window->Load());
    QVERIFY(s.window->programEnded());
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::Critical);
    QVERIFY(s.boxes.shown[0].text.startsWith(QStringLiteral("このまま処理を継続するとﾌｧｲﾙを破壊する恐れがあります")));
    // Nothing is written on the way out.
    QVERIFY(AppSettings().keys(kSectionMdiForm).isEmpty());
    qx().TERMDLL();
  }

  void startsAndOpensTheCommandLineFile() {
    Session s;
    QVERIFY(s.window->Load());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [無題]"));
    QCOMPARE(s.window->UndoRedoFlg, int16_t(-1));
    const QString path = CommandLinePath({QStringLiteral("\"samples/sample.QXA\"")}, repoRoot());
    QCOMPARE(path, samplePath());
    s.window->DataFileOpen(path);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [") + samplePath() + QLatin1Char(']'));
    QCOMPARE(lineNames(), QStringList{QStringLiteral("CL   ")});
    std::vector<double> x(1001), y(1001), r1(1001), r2(1001), a(1001), len(1001);
    std::vector<int32_t> codes(1001);
    int32_t count = 0;
    QCOMPARE(qx().GETRESOLVEDIP("CL   ", x.data(), y.data(), r1.data(), r2.data(), a.data(), len.data(), codes.data(),
                                &count),
             0);
    QVERIFY(count > 1);
    QVERIFY(std::abs(x[count - 1] - 1384.928922353) < 1e-6);
    QVERIFY(std::abs(y[count - 1] - 2081.374235427) < 1e-6);
    QCOMPARE(s.entry(1), samplePath());
    QVERIFY(s.window->menuItem(QStringLiteral("mnuFr1"))->isVisible());
    QCOMPARE(qx().GETSTATUS(), 0);
    // The first snapshot is the data as read; nothing to undo yet.
    QCOMPARE(s.window->undoStore()->NumFile(), 1);
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled());
  }

  // A data set over the station-line limit, which the data-size dialog does
  // not show: the box names the key that holds it and the settings file,
  // and after the user has raised it there, the file opens.
  void aLimitWithoutABoxNamesItsKey() {
    Session s;
    QVERIFY(s.window->Load());
    const QString path = s.copyOfSample(QStringLiteral("vertical.QXA"), QStringLiteral(QX_TEST_DATA "/vertical_lines.qxa"));
    s.boxes.clear();
    s.window->DataFileOpen(path);
    const QString settingsFile = AppSettings().fileName();
    QVERIFY(!settingsFile.isEmpty());
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("測線数が制限値を超えました。制限値 :  10\r\n"
                                        "この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」にはありません。設定ファイル ") +
                         settingsFile +
                         QStringLiteral(" の [Limit] の maxst（1～1000）で変更でき、次にデータファイルを開くときから有効になります。")});
    QCOMPARE(s.window->DataFileName(), QStringLiteral("無題"));
    // The key written into the file as a text editor would.
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).absolutePath()));
    QFile file(settingsFile);
    QVERIFY(file.open(QIODevice::Append));
    file.write("\n[Limit]\nmaxst=20\n");
    file.close();
    s.boxes.clear();
    s.window->DataFileOpen(path);
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join(u'|')));
    QCOMPARE(s.window->DataFileName(), path);
  }

  // Every road by which a file replaces the data set, with a file the
  // library refuses, after an edit and an undo: the data set is the empty
  // one of New, and so are the undo store (nothing to undo or redo, the
  // items and buttons off, requests changing nothing), the tree and the
  // plan view's scale.
  void aRefusedReadLeavesTheEmptyDataSetOfNew_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("reason");
    const QString unknownCard = QStringLiteral("認識できないカードがあります。カード番号 :    2");
    const QString lineLimit = QStringLiteral("ライン数が制限値を超えました。制限値 : 100\r\n"
                                             "この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」の「ﾗｲﾝ数」（3～320）で変更できます。");
    for (const char* road : {"open dialog", "recent file", "sample dialog", "dropped on the plan view", "command line",
                             "bridge-length program"}) {
      QTest::addRow("%s, a line of text", road) << QString::fromLatin1(road) << Refusal::LineOfText << QString();
      QTest::addRow("%s, an unknown card", road) << QString::fromLatin1(road) << Refusal::UnknownCard << unknownCard;
      QTest::addRow("%s, over the line limit", road) << QString::fromLatin1(road) << Refusal::OverTheLineLimit
                                                      << lineLimit;
    }
  }
  void aRefusedReadLeavesTheEmptyDataSetOfNew() {
    QFETCH(QString, road);
    QFETCH(Refusal, refusal);
    QFETCH(QString, reason);
    const bool bridgeLength = road == QStringLiteral("bridge-length program");
    ProgramMode2 mode(bridgeLength);
    Session s;
    RegisterTreeForms(*s.window);
    QVERIFY(s.window->Load());
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    const QStringList emptyTree = treeNodes();
    QVERIFY(!emptyTree.isEmpty());
    QCOMPARE(planViewCaption(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1"));

    const QString source = bridgeLength ? QStringLiteral(QX_TEST_DATA "/bridge_length_road.qxa") : samplePath();
    // The refused file read first as a good one, so that the recent files
    // hold it below the file then edited.
    const QString refused = s.copyOfSample(QStringLiteral("refused.QXA"), source);
    s.window->DataFileOpen(refused);
    QCOMPARE(s.window->DataFileName(), refused);
    s.window->DataFileOpen(s.copyOfSample(QStringLiteral("road.QXA"), source));
    const QString title = controlTitle();
    QVERIFY(!title.isEmpty());
    putControlTitle("UNDO TEST");
    s.window->Put_UndoRedo();
    s.window->menuItem(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(controlTitle(), title);
    QVERIFY(s.window->menuItem(QStringLiteral("mnuredo"))->isEnabled());
    QVERIFY(treeNodes() != emptyTree);
    QVERIFY(planViewCaption() != QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1"));
    writeRefusedFile(refused, refusal, bridgeLength ? QByteArray("CONT PELUX") : QByteArray("CONT QUIMBLEX"));

    s.boxes.clear();
    // The edit has been undone: the data set is the one read, and nothing asks.
    s.boxes.answers = {};
    if (road == QStringLiteral("open dialog") || bridgeLength) {
      s.chosenPath = refused;
      s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    } else if (road == QStringLiteral("recent file")) {
      QCOMPARE(s.entry(2), refused);
      s.window->menuItem(QStringLiteral("mnuFr2"))->trigger();
    } else if (road == QStringLiteral("sample dialog")) {
      s.chosenPath = refused;
      s.window->menuItem(QStringLiteral("mnuOpenSampleFile"))->trigger();
    } else if (road == QStringLiteral("dropped on the plan view")) {
      QWidget* picture = frmMainW::instance()->Picture1;
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(refused)});
      QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(picture, &enter);
      QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(picture, &drop);
      QCoreApplication::processEvents();
    } else {
      QVERIFY(QMetaObject::invokeMethod(s.window.get(), "DataFileOpen",
                                        Q_ARG(QString, QLatin1Char('"') + refused + QLatin1Char('"'))));
    }
    // The library's reason if it gives one.
    QStringList expected;
    if (!reason.isEmpty()) expected << reason;
    QCOMPARE(s.boxes.texts(), expected);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [無題]"));

    const auto expectEmpty = [&](const char* after) {
      QVERIFY2(!s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled(), after);
      QVERIFY2(!s.window->menuItem(QStringLiteral("mnuredo"))->isEnabled(), after);
      QVERIFY2(!ToolbarButton(*s.window, QStringLiteral("undo"))->isEnabled(), after);
      QVERIFY2(!ToolbarButton(*s.window, QStringLiteral("redo"))->isEnabled(), after);
      // A new store whose one step is the empty data set: none of the data
      // set given up comes back.
      QVERIFY2(s.window->undoStore()->NumFile() == 1 && s.window->undoStore()->CurFileNo() == 1 &&
                   s.window->undoStore()->FileSize() == 40,
               after);
      QVERIFY2(controlTitle().isEmpty(), qPrintable(controlTitle()));
      QVERIFY2(lineNames().isEmpty(), after);
      QCOMPARE(treeNodes(), emptyTree);
      QCOMPARE(planViewCaption(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1"));
    };
    expectEmpty("after the refused read");
    // 進 and 戻 by menu, by toolbar and by request change nothing.
    s.window->menuItem(QStringLiteral("mnuredo"))->trigger();
    s.window->menuItem(QStringLiteral("mnuundo"))->trigger();
    Toolbar1_ButtonClick(*s.window, QStringLiteral("redo"));
    Toolbar1_ButtonClick(*s.window, QStringLiteral("undo"));
    s.window->Ex_Redo();
    s.window->Ex_Undo();
    expectEmpty("after redo and undo");
    QCOMPARE(qx().GETSTATUS(), 0);
  }

  void undoAndRedoTheTitle() {
    Session s;
    QVERIFY(s.window->Load());
    s.window->DataFileOpen(s.copyOfSample());
    QCOMPARE(controlTitle(), QStringLiteral("SAMPLE ROAD"));
    QCOMPARE(MDIForm1::NoPrintCheck(), int16_t(0));
    putControlTitle("UNDO TEST");
    QCOMPARE(qx().GETSTATUS(), 1);
    s.window->Put_UndoRedo();
    QCOMPARE(qx().GETSTATUS(), 1);
    QVERIFY(s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled());
    s.window->menuItem(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(controlTitle(), QStringLiteral("SAMPLE ROAD"));
    QCOMPARE(qx().GETSTATUS(), 1);
    QCOMPARE(s.window->UndoRedoFlg, int16_t(-1));
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled());
    QVERIFY(s.window->menuItem(QStringLiteral("mnuredo"))->isEnabled());
    QVERIFY(!QFile::exists(s.window->UndoPopPath()));
    s.window->menuItem(QStringLiteral("mnuredo"))->trigger();
    QCOMPARE(controlTitle(), QStringLiteral("UNDO TEST"));
    QCOMPARE(qx().GETSTATUS(), 1);
    // Nothing left to redo: a further redo changes nothing.
    s.window->Ex_Redo();
    QCOMPARE(controlTitle(), QStringLiteral("UNDO TEST"));
    QCOMPARE(s.window->undoStore()->CurFileNo(), 2);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // Every data file of the tests opened and saved by 上書き保存 without a
  // change: each line it holds comes back byte for byte, the %-lines
  // included; the save adds what the file lacks (the view's general
  // information, the drawing entries, the attribute lines) and renews only
  // the format card and the version entry. skeleton_road.qxa holds the
  // image-view flags with switches and prefix texts that the view does not
  // show.
  void everyTestDataFileKeepsItsLinesThroughASave() {
    Session s;
    QVERIFY(s.window->Load());
    const auto lines = [](const QByteArray& bytes) {
      QList<QByteArray> kept;
      for (QByteArray line : bytes.split('\n')) {
        while (line.endsWith('\r') || line.endsWith(' ')) line.chop(1);
        if (!line.isEmpty()) kept << line;
      }
      return kept;
    };
    int checked = 0;
    const QFileInfoList sources =
        QDir(QStringLiteral(QX_TEST_DATA)).entryInfoList({QStringLiteral("*.qxa")}, QDir::Files, QDir::Name);
    for (const QFileInfo& source : sources) {
      const QString path = s.copyOfSample(QStringLiteral("copy.qxa"), source.filePath());
      s.boxes.clear();
      s.boxes.answers.push_back(MsgAnswer::No);  // a data set left changed: not saved
      s.window->DataFileOpen(path);
      s.boxes.answers.clear();
      if (!s.window->windowTitle().endsWith(QLatin1Char('[') + path + QLatin1Char(']'))) continue;  // refused
      ++checked;
      s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
      const QList<QByteArray> saved = lines(readAll(path));
      for (const QByteArray& line : lines(readAll(source.filePath()))) {
        if (line.startsWith("FRMT ") || line.startsWith("%END") || line.startsWith("%GIF DLLVR")) continue;
        QVERIFY2(saved.contains(line), qPrintable(source.fileName() + QStringLiteral(": ") + QString::fromLatin1(line)));
      }
      // Opened and saved again: the settings lines stay as the first save wrote them.
      s.window->DataFileOpen(path);
      s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
      const QList<QByteArray> again = lines(readAll(path));
      for (const QByteArray& line : saved)
        if (line.startsWith("%ATOT") || line.startsWith("%PIT"))
          QVERIFY2(again.contains(line), qPrintable(source.fileName() + QStringLiteral(" again: ") + QString::fromLatin1(line)));
    }
    QVERIFY2(checked >= 20, qPrintable(QString::number(checked)));

    // skeleton_road.qxa keeps its image-view flags, whose prefix texts the
    // view does not show; its switches, without entries of the view in the
    // file, are the view's. When the view's switches are stored (as the
    // display-items dialog does), only the one changed changes: the prefix
    // texts of switches that are off and the sizes stay.
    const QByteArray prefixes("\x83\x89\x83\x43\x83\x93    \x83\x4E\x83\x8D\x83\x58    ");
    const QString path = s.copyOfSample(QStringLiteral("skeleton.qxa"), QStringLiteral(QX_TEST_DATA "/skeleton_road.qxa"));
    s.window->DataFileOpen(path);
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    QVERIFY(lines(readAll(path)).contains("%ATOTIVF    00017033" + prefixes + "2.0       1.0       50."));
    ViewItems().mKugiriMark = 0;
    PutViewFlags(ViewItems());
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    QVERIFY(lines(readAll(path)).contains("%ATOTIVF    00016033" + prefixes + "2.0       1.0       50."));
  }

  void saveAsAndSave() {
    Session s;
    QVERIFY(s.window->Load());
    s.window->DataFileOpen(s.copyOfSample());
    putControlTitle("SAVED");
    QVERIFY(QDir(s.temp.path()).mkpath(QStringLiteral("a")));
    s.chosenPath = s.temp.path() + QStringLiteral("/a/b");
    s.window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
    const QString saved = s.temp.path() + QStringLiteral("/a/b.QXA");
    QVERIFY(QFile::exists(saved));
    QCOMPARE(qx().GETSTATUS(), 0);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [") + saved + QLatin1Char(']'));
    QCOMPARE(s.entry(1), saved);
    // The first redraw of the file read back takes the drawing information
    // from the library (line kinds, table groups); from then on a file read
    // back and written again keeps its bytes but for the view's own reals.
    s.window->DataFileOpen(saved);
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    const QByteArray first = readAll(saved);
    s.window->DataFileOpen(saved);
    QCOMPARE(controlTitle(), QStringLiteral("SAVED"));
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    const QByteArray again = readAll(saved);
    QCOMPARE(withoutViewReals(again), withoutViewReals(first));
    // Save As onto an existing file asks first; No writes nothing.
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::No);
    putControlTitle("NOT WRITTEN");
    s.window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QVERIFY(s.boxes.shown[0].text.contains(QStringLiteral("上書きしますか")));
    QCOMPARE(readAll(saved), again);
    // A folder that takes no file: the library says why, the file and the caption stay.
    s.boxes.clear();
    const QString caption = s.window->windowTitle();
    s.chosenPath = QStringLiteral("/proc/no-such-folder/c");
    s.window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
    QVERIFY(!s.boxes.shown.empty());
    QCOMPARE(s.window->windowTitle(), caption);
    QCOMPARE(readAll(saved), again);
    QCOMPARE(qx().GETSTATUS(), 1);
  }

  // The DXF values of the settings reach the library at every start: a file
  // saved carries them (an empty registry: the defaults).
  void savedFilesCarryTheDxfValues() {
    Session s;
    QVERIFY(s.window->Load());
    s.window->DataFileOpen(s.copyOfSample());
    s.chosenPath = s.temp.path() + QStringLiteral("/dxf");
    s.window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
    const QByteArray saved = readAll(s.temp.path() + QStringLiteral("/dxf.QXA"));
    const auto values = [&saved](const QByteArray& tag) {
      QList<double> numbers;
      for (const QByteArray& line : saved.split('\n'))
        if (line.startsWith(tag))
          for (const QByteArray& field : line.mid(tag.size()).simplified().split(' ')) numbers << field.toDouble();
      return numbers;
    };
    QCOMPARE(values("%ATOTCELSZ"), (QList<double>{20, 10, 30, 6, 5}));
    QCOMPARE(values("%ATOTTXTSZ"), (QList<double>{3.5, 0.7, 3.5, 0.7, 1.0}));
  }

  void untitledAndOldFilesAreSavedUnderANewName() {
    Session s;
    QVERIFY(s.window->Load());
    s.chosenPath = s.temp.path() + QStringLiteral("/new.qxa");
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    QVERIFY(QFile::exists(s.chosenPath));
    QCOMPARE(s.window->DataFileName(), s.chosenPath);
    // Cancelling the dialog writes nothing.
    s.chosenPath.clear();
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [無題]"));
  }

  void unsavedDataIsAskedAbout() {
    Session s;
    QVERIFY(s.window->Load());
    const QString first = s.copyOfSample();
    s.window->DataFileOpen(first);
    putControlTitle("CHANGED");
    const QString caption = s.window->windowTitle();
    s.boxes.answers.push_back(MsgAnswer::No);
    s.window->DataFileOpen(s.copyOfSample(QStringLiteral("other.QXA")));
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("開く"));
    QCOMPARE(s.boxes.shown[0].text, QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。"));
    QCOMPARE(s.window->windowTitle(), caption);
    QCOMPARE(controlTitle(), QStringLiteral("CHANGED"));
    // Yes, then a file the library refuses: the data set is gone, [無題].
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    const QString broken = s.temp.path() + QStringLiteral("/broken.QXA");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a data file\r\n");
    file.close();
    s.window->DataFileOpen(broken);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [無題]"));
    QVERIFY(lineNames().isEmpty());
    QVERIFY(s.entry(1) != broken);
  }

  // Every command of the file menu that gives up unsaved data asks first,
  // in a box titled after the command; answered No, the data set stays.
  void theUnsavedQuestionIsTitledAfterItsCommand() {
    const struct {
      const char* item;
      QStringList titles;
    } cases[] = {
        {"mnuNewFile", {"新規作成"}},
        {"mnuOpenFile", {"開く"}},
        {"mnuFr1", {"開く"}},
        // Asked before the dialog and again before the file is read.
        {"mnuOpenSampleFile", {"サンプルを開く", "サンプルを開く"}},
    };
    for (const auto& c : cases) {
      Session s;
      QVERIFY(s.window->Load());
      s.window->DataFileOpen(s.copyOfSample());
      putControlTitle("UNSAVED");
      s.chosenPath = s.copyOfSample(QStringLiteral("other.QXA"));
      s.boxes.clear();
      for (int n = 1; n < c.titles.size(); ++n) s.boxes.answers.push_back(MsgAnswer::Yes);
      s.boxes.answers.push_back(MsgAnswer::No);
      s.window->menuItem(QLatin1String(c.item))->trigger();
      QStringList titles;
      for (const auto& box : s.boxes.shown) {
        QCOMPARE(box.text, QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。"));
        titles << box.title;
      }
      QVERIFY2(titles == c.titles, qPrintable(QLatin1String(c.item) + QLatin1Char(':') + titles.join(u'|')));
      QCOMPARE(controlTitle(), QStringLiteral("UNSAVED"));
    }
  }

  void longPathsAndMissingRecentFiles() {
    Session s;
    QVERIFY(s.window->Load());
    s.window->DataFileOpen(s.copyOfSample());
    putControlTitle("KEPT");
    // A path over 255 bytes is refused before the data is given up.
    s.window->DataFileOpen(QStringLiteral("/") + QString(300, QLatin1Char('x')) + QStringLiteral(".QXA"));
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QCOMPARE(controlTitle(), QStringLiteral("KEPT"));
    // A recent file deleted since: the box, the list unchanged.
    s.boxes.clear();
    const QString gone = s.entry(1);
    QFile::remove(gone);
    s.window->menuItem(QStringLiteral("mnuFr1"))->trigger();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ファイル ") + gone + QStringLiteral(" は存在しません。")});
    QCOMPARE(s.entry(1), gone);
    QCOMPARE(controlTitle(), QStringLiteral("KEPT"));
  }

  void openDialogSampleAndReadOnly() {
    Session s;
    QVERIFY(s.window->Load());
    s.window->DataFileOpen(s.copyOfSample());
    const QString caption = s.window->windowTitle();
    // Cancelling the open dialog changes nothing.
    s.chosenPath.clear();
    s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    QCOMPARE(s.window->windowTitle(), caption);
    QCOMPARE(lineNames(), QStringList{QStringLiteral("CL   ")});
    // A sample with unsaved data: asked before the dialog and again before reading.
    putControlTitle("CHANGED");
    s.chosenPath = s.copyOfSample(QStringLiteral("sample2.QXA"));
    s.boxes.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    s.window->menuItem(QStringLiteral("mnuOpenSampleFile"))->trigger();
    QCOMPARE(s.boxes.shown.size(), size_t(2));
    QCOMPARE(s.window->DataFileName(), s.chosenPath);
    QCOMPARE(controlTitle(), QStringLiteral("SAMPLE ROAD"));
    // A file opened read-only is saved under a new name.
    s.readOnly = true;
    s.chosenPath = s.copyOfSample(QStringLiteral("locked.QXA"));
    s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    QCOMPARE(s.window->ReadOnlyOpen(), int16_t(-1));
    const QByteArray before = readAll(s.chosenPath);
    s.readOnly = false;
    s.chosenPath = s.temp.path() + QStringLiteral("/copy");
    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    QCOMPARE(s.window->DataFileName(), s.temp.path() + QStringLiteral("/copy.QXA"));
    QCOMPARE(readAll(s.temp.path() + QStringLiteral("/locked.QXA")), before);
    QCOMPARE(s.window->ReadOnlyOpen(), int16_t(0));
  }

  // The open dialog, as a user meets it: the read-only box below its
  // controls; ticked, the file is opened read-only. The sample dialog opens
  // in the folder Samples beside the program, which holds the sample.
  void theOpenDialogOffersTheReadOnlyBox() {
    Session s;
    QVERIFY(s.window->Load());
    QVERIFY(qxtest::showActive(s.window.get()));
    const FileDialogHandler scripted = SetFileDialogHandler(nullptr);
    const QString path = s.copyOfSample();
    bool offered = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("ﾌｧｲﾙを開く"));
      auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("ReadOnlyBox"));
      offered = box && box->text() == QStringLiteral("読み取り専用で開く(&R)") && box->isVisible();
      if (box) box->click();
      dialog->selectFile(path);
      QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
      if (buttons && buttons->button(QDialogButtonBox::Open)) buttons->button(QDialogButtonBox::Open)->click();
    });
    s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    QVERIFY(offered);
    QCOMPARE(s.window->DataFileName(), path);
    QCOMPARE(s.window->ReadOnlyOpen(), int16_t(-1));
    SetFileDialogHandler(scripted);
    FileDialogRequest asked;
    SetFileDialogHandler([&asked](const FileDialogRequest& request, bool&) {
      asked = request;
      return QString();
    });
    s.window->menuItem(QStringLiteral("mnuOpenSampleFile"))->trigger();
    QCOMPARE(asked.folder, QCoreApplication::applicationDirPath() + QStringLiteral("/Samples"));
    QVERIFY(asked.offerReadOnly);
    QVERIFY(QDir(asked.folder).entryList({QStringLiteral("*.QXA")}).contains(QStringLiteral("sample.QXA")));
    SetFileDialogHandler(scripted);
  }

  // The lists, the section view and the export files need both their window
  // and a drawing; without their window they stay disabled after any drawing.
  void itemsOfTheDrawingNeedTheirWindow() {
    Session s;
    const QStringList items{"mnuEditorOpen", "mnuprint", "mnuBRAMOS", "mnuKaldor", "mnu_secview"};
    const auto enabled = [&s](const QString& name) { return s.window->menuItem(name)->isEnabled(); };
    // The section view opens through the block selection.
    s.window->registerBlockSelect([](QWidget*, const QString&) {});
    s.window->registerBlockDialog(QStringLiteral("frmSecView"), [](QWidget*, const QString&) {});
    QVERIFY(s.window->Load());
    for (const QString& name : items) QVERIFY2(!enabled(name), qPrintable(name));
    s.window->DataFileOpen(s.copyOfSample());
    for (const QString& name : items) QCOMPARE(enabled(name), name == QStringLiteral("mnu_secview"));
    QVERIFY(enabled(QStringLiteral("mnuprint_imv")));
    s.window->menuItem(QStringLiteral("mnuredraw"))->trigger();
    for (const QString& name : items) QCOMPARE(enabled(name), name == QStringLiteral("mnu_secview"));
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    QVERIFY(!enabled(QStringLiteral("mnu_secview")));
  }

  // Without a file the plan view fills the client area from the first show.
  void thePlanViewFillsTheClientArea() {
    Session s;
    QVERIFY(s.window->Load());
    QVERIFY(qxtest::showActive(s.window.get()));
    QWidget* frame = frmMainW::instance()->parentWidget();
    QTRY_COMPARE(frame->geometry(), s.window->mdiArea()->viewport()->rect());
  }

  // At the default placement every key of the toolbar is on it, none behind
  // the overflow, also with the coordinate boxes shown.
  void everyToolbarKeyFitsTheWindow() {
    Session s;
    QVERIFY(s.window->Load());
    QVERIFY(qxtest::showActive(s.window.get()));
    QToolBar* bar = Toolbar1(*s.window);
    const auto allShown = [bar]() -> QString {
      for (QAction* action : bar->actions()) {
        if (!action->isVisible()) continue;
        QWidget* button = bar->widgetForAction(action);
        if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
          return action->objectName();
      }
      return QString();
    };
    QTRY_COMPARE(allShown(), QString());
    QVERIFY(!ToolbarButton(*s.window, QStringLiteral("imageallview"))->icon().isNull());
    mnu_dispcoordinate_Click(*s.window, false);
    QTRY_COMPARE(allShown(), QString());
  }

  void minimisingHidesTheFloatingWindows() {
    Session s;
    QVERIFY(qxtest::showActive(s.window.get()));
    QWidget pad(s.window.get(), Qt::Tool);
    pad.setObjectName(QStringLiteral("frmtenkey2"));
    pad.show();
    QWidget other(s.window.get(), Qt::Tool);
    other.setObjectName(QStringLiteral("frmOther"));
    other.show();
    s.window->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!pad.isVisible());
    QVERIFY(other.isVisible());
    s.window->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(pad.isVisible());
  }

  void newFollowsTheLimits() {
    Session s;
    QVERIFY(s.window->Load());
    QCOMPARE(guiState().limits.maxst0, 4);
    AppSettings store;
    store.setText(kSectionLimit, QStringLiteral("maxst0"), QStringLiteral("2"));
    store.sync();
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    QCOMPARE(guiState().limits.maxst0, 2);
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuundo"))->isEnabled());
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuredo"))->isEnabled());
    QCOMPARE(s.window->undoStore()->FileSize(), 40);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("QUIMBLEX  Ver.4.20     [無題]"));
  }

  void closingAsksAboutUnsavedDataAndWritesTheSettings() {
    Session s;
    QVERIFY(s.window->Load());
    s.window->DataFileOpen(s.copyOfSample());
    putControlTitle("UNSAVED");
    const QString push = s.window->UndoPushPath();
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    QVERIFY(!s.window->close());
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    QCOMPARE(s.boxes.shown[0].text, QStringLiteral("ﾃﾞｰﾀが保存されていません｡このままﾌﾟﾛｸﾞﾗﾑを終了しますか｡"));
    QCOMPARE(controlTitle(), QStringLiteral("UNSAVED"));
    s.boxes.answers.push_back(MsgAnswer::Ok);
    QVERIFY(s.window->close());
    QVERIFY(!push.isEmpty() && !QFile::exists(push));
    // Nothing of the settings changed in this run (the window left where
    // the load placed it): the programs take their defaults as before.
    AppSettings store;
    for (const QString& section : {kSectionTxtEditor, kSectionMdiForm, kSectionTreeview, kSectionDxf})
      QVERIFY2(store.keys(section).isEmpty(), qPrintable(section));
  }

  // A settings file as a user edits it by hand, through the program's start
  // and exit without a change: comments, lines that cannot be read, keys the
  // program does not know, keys it lacks, values it corrects as it reads
  // them, other sections and the file's line ends stay byte for byte where
  // they were, and no file is made where there was none.
  void exitKeepsAHandEditedSettingsFile() {
    // The program's own sections, each key with its default.
    const QByteArray txtEditor =
        "[TxtEditor]\nTopMargin=20\nBotomMargin=20\nLeftMargin=20\nRightMargin=10\nOrientation=0\nTopMargin2=5\n"
        "BotomMargin2=5\nLeftMargin2=25\nRightMargin2=5\nOrientation2=1\nScaleType=0\nTextFontSize=100\n"
        "PageRows=50\nAtOnceDisplay=Yes\nFontSizeSwitch=Yes\nUseFontSize=No\nUseRows=No\nlFontSize=8\nlRows=50\n";
    const QByteArray theRest =  // the sections after [TxtEditor], with the blank line before each
        "\n[MDIForm]\nWidth=0\nHeight=0\nLeft=0\nTop=0\n"
        "\n[Treeview]\nSwitch=\" 1\"\nWidth=\" 0\"\nHeight=\" 0\"\nLeft=\" 0\"\nTop=\" 0\"\n";
    const auto crlf = [](QByteArray bytes) { return bytes.replace("\n", "\r\n"); };

    const QByteArray example = "[DXF]\n; a note\nCellParam3 40\nCellParam4=\"7\nCellParam5=8\n"
                               "[TxtEditor]\nAtOnceDisplay=No\n";
    // The program's own file with hand edits in it: the exit changes nothing.
    QByteArray edited = "; settings of QUIMBLEX\n[DXF]\nCellParam4=\"7\nCellParam5=8\n\n" + txtEditor + theRest;
    edited.replace("[TxtEditor]\n", "[TxtEditor]\n; page margins in mm\nTopMargin 15\nLeftMargin=\"3\n"
                                    "RightMargin=4\\\nScaleType;=1\nUnknown=\"a, b\"\n");
    edited.replace("TextFontSize=100\n", "TextFontSize = 100 ; per cent\n");
    edited.replace("PageRows=50\n", "pagerows=50\n");
    edited.replace("[MDIForm]\n", "[Other]\nKey=1\n\n[MDIForm]\n");
    const struct {
      const char* name;
      QByteArray before;  // "<no file>": none
      QByteArray after;
    } cases[] = {
        {"the hand-edited example", example, example},
        {"the example with CR LF", crlf(example), crlf(example)},
        {"the program's file with comments, unreadable lines, unknown keys", edited, edited},
        {"the same with CR LF", crlf(edited), crlf(edited)},
        {"the same without its last line end", edited.chopped(1), edited.chopped(1)},
        {"a value the program corrects as it reads it, with a comment behind it",
         QByteArray(edited).replace("TextFontSize = 100 ;", "TextFontSize = -3 ;"),
         QByteArray(edited).replace("TextFontSize = 100 ;", "TextFontSize = -3 ;")},
        {"no file", "<no file>", "<no file>"},
        {"an empty file", "", ""},
    };
    QStringList wrong;
    for (const auto& c : cases) {
      Session s;
      const QString path = AppSettings().fileName();
      if (c.before != "<no file>") {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(c.before) == c.before.size());
      }
      QVERIFY2(s.window->Load(), c.name);
      QCOMPARE(readAll(path), c.before == "<no file>" ? QByteArray() : c.before);  // the start writes nothing
      QVERIFY2(s.window->close(), c.name);
      QVERIFY2(s.boxes.shown.empty(), c.name);
      QCOMPARE(QFileInfo::exists(path), c.after != "<no file>");
      if (c.after != "<no file>" && readAll(path) != c.after)
        wrong << QStringLiteral("%1:\n%2\nexpected:\n%3").arg(QLatin1String(c.name), QString::fromUtf8(readAll(path)),
                                                               QString::fromUtf8(c.after));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n\n"))));
  }

  // The exit writes what this run changed, and nothing else: what another program (the
  // settings editor, another copy of this one) wrote while it ran stays. A
  // number the start cannot read is reported, stays as it stands, and the
  // keys after it are read and kept.
  void exitKeepsWhatAnotherProgramWrote() {
    Session s;
    const QString path = AppSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[TxtEditor]\nOrientation=99999999999\nLeftMargin2=33\nAtOnceDisplay=Yes\nUseRows=Yes\nlRows=77\n"
                 "[Treeview]\nSwitch=\" 2\"\n");
    }
    QVERIFY(s.window->Load());
    QCOMPARE(s.boxes.shown.size(), size_t(1));
    // Named in a plain warning, not as a run-time error.
    QCOMPARE(s.boxes.shown[0].text, QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n"
                                                   "[TxtEditor] Orientation=99999999999 → 0"));
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(s.window->ResultSettings().lRows, 77);
    QVERIFY(s.window->ResultSettings().UseRows);
    s.boxes.clear();
    {
      AppSettings other;
      other.setText(kSectionTxtEditor, QStringLiteral("AtOnceDisplay"), QStringLiteral("No"));
      other.setText(kSectionTxtEditor, QStringLiteral("lFontSize"), QStringLiteral("9"));
      other.setText(kSectionDxf, QStringLiteral("CellParam1"), QStringLiteral("44"));
      other.setText(kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("0"));
      other.sync();
    }
    QVERIFY(s.window->close());
    QVERIFY(s.boxes.shown.empty());
    AppSettings store;
    const auto stored = [&store](const QString& section, const char* key) {
      return store.text(section, QLatin1String(key), QStringLiteral("<none>"));
    };
    QCOMPARE(stored(kSectionTxtEditor, "AtOnceDisplay"), QStringLiteral("No"));
    QCOMPARE(stored(kSectionTxtEditor, "lFontSize"), QStringLiteral("9"));
    QCOMPARE(stored(kSectionDxf, "CellParam1"), QStringLiteral("44"));
    QCOMPARE(stored(kSectionTreeview, "Switch"), QStringLiteral("0"));
    QCOMPARE(stored(kSectionTxtEditor, "Orientation"), QStringLiteral("99999999999"));
    QCOMPARE(stored(kSectionTxtEditor, "LeftMargin2"), QStringLiteral("33"));
    QCOMPARE(stored(kSectionTxtEditor, "UseRows"), QStringLiteral("Yes"));
    QCOMPARE(stored(kSectionTxtEditor, "lRows"), QStringLiteral("77"));
    QCOMPARE(stored(kSectionTxtEditor, "TopMargin"), QStringLiteral("<none>"));  // a key the file lacked stays missing
  }

  // A key this run did not change is never written with another value than
  // the file holds: the window left where the load placed it (by its default
  // place, or at a stored size of no whole number of pixels, or next to a
  // size that cannot be read), rows per page that follow from the settings
  // read, a real or a switch spelled otherwise than the program writes it,
  // and what another program wrote before a data set was opened or made.
  void exitWritesNoKeyThisRunLeftAlone() {
    QWidget probe;
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const double tx = 1440.0 / probe.logicalDpiX(), ty = 1440.0 / probe.logicalDpiY();
    // A rectangle the placement takes, each side half a pixel off the grid.
    const auto twips = [](double pixels, double perPixel) {
      return QString::number(static_cast<int>(pixels) * static_cast<int>(perPixel) + static_cast<int>(perPixel) / 2);
    };
    const QString width = twips(area.width() * 0.6, tx), height = twips(area.height() * 0.6, ty),
                  left = twips(area.width() * 0.1, tx), top = twips(area.height() * 0.1, ty);
    const QByteArray rect = QStringLiteral("[MDIForm]\nWidth=%1\nHeight=%2\nLeft=%3\nTop=%4\n")
                                .arg(width, height, left, top)
                                .toUtf8();
    const QByteArray unreadableWidth =
        QStringLiteral("[MDIForm]\nWidth=99999999999\nHeight=%1\nLeft=%2\nTop=%3\n").arg(height, left, top).toUtf8();
    enum class Step { None, Open, New };
    using Values = QList<QPair<QString, QString>>;  // "Section/Key" and its value
    const Values otherWindow = {{QStringLiteral("MDIForm/Width"), QStringLiteral("9015")},
                                {QStringLiteral("MDIForm/Height"), QStringLiteral("6015")},
                                {QStringLiteral("MDIForm/Left"), QStringLiteral("1215")},
                                {QStringLiteral("MDIForm/Top"), QStringLiteral("615")}};
    const Values rectAsStored = {{QStringLiteral("MDIForm/Width"), width},
                                 {QStringLiteral("MDIForm/Height"), height},
                                 {QStringLiteral("MDIForm/Left"), left},
                                 {QStringLiteral("MDIForm/Top"), top}};
    const Values atOnceNo = {{QStringLiteral("TxtEditor/AtOnceDisplay"), QStringLiteral("No")}};
    const struct {
      const char* name;
      QByteArray before;  // "<no file>": none
      size_t boxes;       // at the start
      Values otherWrites;  // by another program while this one runs
      Step step;
      Values after;
    } cases[] = {
        {"no file, another copy saves its window", "<no file>", 0, otherWindow, Step::None, otherWindow},
        {"the same after an open", "<no file>", 0, otherWindow, Step::Open, otherWindow},
        {"a size of no whole number of pixels", rect, 0, {}, Step::None, rectAsStored},
        {"the same, another copy saves its window before a new data set", rect, 0, otherWindow, Step::New,
         otherWindow},
        {"a width that cannot be read", unreadableWidth, 1, {}, Step::None,
         {{QStringLiteral("MDIForm/Width"), QStringLiteral("99999999999")},
          {QStringLiteral("MDIForm/Height"), height},
          {QStringLiteral("MDIForm/Left"), left},
          {QStringLiteral("MDIForm/Top"), top}}},
        {"rows per page that cannot be read", "[TxtEditor]\nPageRows=77\nUseRows=Yes\nlRows=99999999999\n", 1, {},
         Step::None,
         {{QStringLiteral("TxtEditor/PageRows"), QStringLiteral("77")},
          {QStringLiteral("TxtEditor/lRows"), QStringLiteral("99999999999")}}},
        {"rows per page that are no number", "[TxtEditor]\nPageRows=77\nUseRows=Yes\nlRows=abc\n", 0, {},
         Step::None,
         {{QStringLiteral("TxtEditor/PageRows"), QStringLiteral("77")},
          {QStringLiteral("TxtEditor/lRows"), QStringLiteral("abc")}}},
        {"a real of more digits than the program holds, a switch in small letters",
         "[TxtEditor]\nTopMargin=12.3456789\nUseFontSize=yes\n", 0, {}, Step::None,
         {{QStringLiteral("TxtEditor/TopMargin"), QStringLiteral("12.3456789")},
          {QStringLiteral("TxtEditor/UseFontSize"), QStringLiteral("yes")}}},
        {"the result display switched off by another program, then an open", "[TxtEditor]\nAtOnceDisplay=Yes\n", 0,
         atOnceNo, Step::Open, atOnceNo},
        {"the same, then a new data set", "[TxtEditor]\nAtOnceDisplay=Yes\n", 0, atOnceNo, Step::New, atOnceNo},
    };
    QStringList wrong;
    for (const auto& c : cases) {
      Session s;
      RegisterResultForms(*s.window);
      const QString path = AppSettings().fileName();
      if (c.before != "<no file>") {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(qxtest::writeFile(path, c.before));
      }
      QVERIFY2(s.window->Load(), c.name);
      QVERIFY(qxtest::showActive(s.window.get()));
      QVERIFY2(s.boxes.shown.size() == c.boxes, qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
      s.boxes.clear();
      {
        AppSettings other;
        for (const auto& [name, value] : c.otherWrites)
          other.setText(name.section(QLatin1Char('/'), 0, 0), name.section(QLatin1Char('/'), 1), value);
        other.sync();
      }
      if (c.step == Step::Open) s.window->DataFileOpen(s.copyOfSample());
      if (c.step == Step::New) s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
      QVERIFY2(s.window->close(), c.name);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
      const AppSettings store;
      for (const auto& [name, value] : c.after) {
        const QString stored =
            store.text(name.section(QLatin1Char('/'), 0, 0), name.section(QLatin1Char('/'), 1), QStringLiteral("<none>"));
        if (stored != value)
          wrong << QStringLiteral("%1: %2=%3, expected %4").arg(QLatin1String(c.name), name, stored, value);
      }
    }
    // Each on a line of its own: the message of a failure is cut short.
    for (const QString& line : std::as_const(wrong)) qWarning("%s", qPrintable(line));
    QVERIFY(wrong.isEmpty());
  }

  void editMenuOnATextBox() {
    Session s;
    QLineEdit box;
    QVERIFY(qxtest::showActive(&box));
    box.setFocus();
    QApplication::clipboard()->clear();
    s.window->menu(QStringLiteral("mnuEdit"))->aboutToShow();
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditPaste"))->isEnabled());
    // Paste with nothing on the clipboard does nothing and enables no undo.
    s.window->menuItem(QStringLiteral("mnuEditPaste"))->trigger();
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    // After pasting AB into "xxABxx", undo takes away the first AB.
    box.setText(QStringLiteral("xxABxx"));
    box.setCursorPosition(6);
    QApplication::clipboard()->setText(QStringLiteral("AB"));
    s.window->menu(QStringLiteral("mnuEdit"))->aboutToShow();
    QVERIFY(s.window->menuItem(QStringLiteral("mnuEditPaste"))->isEnabled());
    s.window->menuItem(QStringLiteral("mnuEditPaste"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("xxABxxAB"));
    s.window->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("xxxxAB"));
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    // A cut goes back at the caret, even with the focus elsewhere.
    box.setText(QStringLiteral("hello world"));
    box.setSelection(0, 6);
    s.window->menuItem(QStringLiteral("mnuEditDel"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("world"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello "));
    QLineEdit other;
    other.show();
    other.setFocus();
    s.window->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("hello world"));
    // An empty selection cuts nothing.
    box.deselect();
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    box.setFocus();
    s.window->menuItem(QStringLiteral("mnuEditDel"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("hello world"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
  }

  // Undo after a paste into a grid undoes nothing there, but counts: the
  // item goes off and the next undo is that of a cut again.
  void undoAfterAGridPaste() {
    Session s;
    QWidget form;
    SpreadGrid grid(&form);
    grid.setMaxCols(2);
    grid.setMaxRows(3);
    QLineEdit box(&form);
    box.move(0, 200);
    QVERIFY(qxtest::showActive(&form));
    grid.setFocus();
    grid.setActiveCell(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    s.window->menuItem(QStringLiteral("mnuEditPaste"))->trigger();
    QCOMPARE(grid.text(1, 1), QStringLiteral("x"));
    QVERIFY(s.window->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    s.window->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    box.setFocus();
    box.setText(QStringLiteral("hello world"));
    box.setSelection(0, 6);
    s.window->menuItem(QStringLiteral("mnuEditDel"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("world"));
    s.window->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(box.text(), QStringLiteral("hello world"));
  }

  void rowRequestsRunOnTheGridFormsTick() {
    Session s;
    QWidget form;
    SpreadGrid grid(&form);
    grid.setMaxCols(2);
    grid.setMaxRows(4);
    grid.setText(1, 1, QStringLiteral("a"));
    grid.setText(1, 2, QStringLiteral("b"));
    GridCommandForm commands(&form, &grid, GridCommandForm::Options{});
    QVERIFY(qxtest::showActive(&form));
    grid.setFocus();
    grid.setActiveCell(1, 1);
    QTRY_VERIFY(s.window->menuItem(QStringLiteral("mnuEditGyoCopy"))->isEnabled());
    grid.selectBlock(1, 1, 2, 1);
    // Copy then paste from the popup before the tick: copy first, paste second.
    s.window->menuItem(QStringLiteral("mnuEditGyoCopy_R"))->trigger();
    grid.selectBlock(1, 2, 2, 2);
    // The right click gives the popup's paste the state of the Edit menu's and shows it.
    emit grid.rightClick(2, 1, 2, grid.mapToGlobal(QPoint(5, 5)));
    QMenu* popup = s.window->menu(QStringLiteral("mnuEdit_RClick"));
    QTRY_VERIFY(popup->isVisible());
    s.window->menuItem(QStringLiteral("mnuEditGyoPaste_R"))->trigger();
    popup->hide();
    QCOMPARE(guiState().gridRequests.GyoCopyFlg, int16_t(1));
    QCOMPARE(guiState().gridRequests.GyoPasteFlg, int16_t(1));
    QCOMPARE(grid.text(1, 2), QStringLiteral("b"));
    QTRY_COMPARE(guiState().gridRequests.GyoPasteFlg, int16_t(0));
    QCOMPARE(guiState().gridRequests.GyoCopyFlg, int16_t(0));
    QCOMPARE(grid.text(1, 2), QStringLiteral("a"));
  }

  void theSetRowPopupKeepsOneToFiveSets() {
    Session s;
    QWidget form;
    SpreadGrid grid(&form);
    grid.setMaxCols(2);
    grid.setMaxRows(5);
    grid.setText(1, 1, QStringLiteral("one"));
    grid.setText(2, 1, QStringLiteral("1"));
    QVERIFY(qxtest::showActive(&form));
    grid.setFocus();
    grid.setActiveCell(1, 1);
    s.window->menuItem(QStringLiteral("Nmnu_copy"))->trigger();
    QCOMPARE(s.window->Srow, 1);
    grid.setActiveCell(1, 3);
    s.window->menuItem(QStringLiteral("Nmnu_past"))->trigger();
    QCOMPARE(grid.text(1, 3), QStringLiteral("one"));
    QCOMPARE(grid.text(2, 3), QStringLiteral("1"));
    s.window->menuItem(QStringLiteral("Nmnu_ins"))->trigger();
    QCOMPARE(grid.maxRows(), 5);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("最大組数を越えます。MAX= 5")});
    s.boxes.clear();
    grid.setMaxRows(1);
    grid.setActiveCell(1, 1);
    s.window->menuItem(QStringLiteral("Nmnu_del"))->trigger();
    QCOMPARE(grid.maxRows(), 1);
    QCOMPARE(grid.text(1, 1), QStringLiteral("one"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("最低でも１組必要です。")});
    // The grid tells its form the rows the popup added or removed.
    QSignalSpy rows(&grid, &SpreadGrid::maxRowsChanged);
    grid.setMaxRows(3);
    s.window->menuItem(QStringLiteral("Nmnu_ins"))->trigger();
    s.window->menuItem(QStringLiteral("Nmnu_del"))->trigger();
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.at(0).at(0).toInt(), 4);
    QCOMPARE(rows.at(1).at(0).toInt(), 3);
  }

  // The Edit menu reaches a dialog's box while the focus is in the main
  // window itself: the box, a click into the plan view, Edit › 貼り付け.
  void editMenuReachesTheLastFocusedControlOfADialog() {
    Session s;
    QVERIFY(s.window->Load());
    QVERIFY(qxtest::showActive(s.window.get()));
    auto* dialog = new QDialog(s.window.get());
    auto* box = new QLineEdit(dialog);
    auto* other = new QLineEdit(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(box);
    layout->addWidget(other);
    QVERIFY(qxtest::showActive(dialog));
    box->setFocus();
    box->setText(QStringLiteral("A"));
    box->setCursorPosition(1);
    // A menu opened over the box and closed again is no move of the focus.
    QMenu popup;
    popup.addAction(QStringLiteral("x"));
    popup.popup(box->mapToGlobal(QPoint(2, 2)));
    popup.close();
    QVERIFY(qxtest::showActive(s.window.get()));
    QWidget* plan = frmMainW::instance();
    QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, plan->rect().center());
    QVERIFY(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() == s.window.get());
    QCOMPARE(s.window->EditControl(), box);
    QApplication::clipboard()->setText(QStringLiteral("BC"));
    s.window->menuItem(QStringLiteral("mnuEditPaste"))->trigger();
    QCOMPARE(box->text(), QStringLiteral("ABC"));
    QCOMPARE(other->text(), QString());
    delete dialog;
    QCOMPARE(s.window->EditControl(), nullptr);
  }

  // Each new data set is announced once, after the library started afresh.
  void newDataSetOnceForNewOpenAndSample() {
    Session s;
    QVERIFY(s.window->Load());
    QSignalSpy announced(s.window.get(), &MDIForm1::newDataSet);
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    QCOMPARE(announced.count(), 1);
    s.chosenPath = s.copyOfSample();
    s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    QCOMPARE(s.window->DataFileName(), s.chosenPath);
    QCOMPARE(announced.count(), 2);
    s.window->menuItem(QStringLiteral("mnuOpenSampleFile"))->trigger();
    QCOMPARE(announced.count(), 3);
    // A cancelled dialog starts nothing.
    s.chosenPath.clear();
    s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    QCOMPARE(announced.count(), 3);
  }

  // The result window: made hidden at the load, hidden and kept by the
  // restart's closing of the forms, closed for good with the program; one
  // that refuses to close keeps the program open.
  void resultWindowSlot() {
    Session s;
    QPointer<RefusingWindow> made;
    s.window->registerResultWindow([&made](QWidget* owner) -> QWidget* {
      made = new RefusingWindow(owner);
      made->setObjectName(QStringLiteral("frmNewTextEdit"));
      return made;
    });
    QVERIFY(s.window->Load());
    QVERIFY(made);
    QCOMPARE(s.window->mfrmResult(), made.data());
    QVERIFY(!made->isVisible());
    made->show();
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    QVERIFY(made);
    QVERIFY(!made->isVisible());
    made->refuse = true;
    QVERIFY(!s.window->close());
    QVERIFY(made);
    made->refuse = false;
    QVERIFY(s.window->close());
    QVERIFY(!made);
  }

  // The tree's menus: in the View menu and three popups, their captions,
  // disabled until the tree registers; the marks and the tree built by the
  // mode at the load and after a file is read.
  void treeMenusAndTheirHooks() {
    Session s;
    const QMenu* submenu = s.window->menu(QStringLiteral("mnu_treeview"));
    QVERIFY(submenu);
    QCOMPARE(submenu->title(), QStringLiteral("ﾂﾘｰﾋﾞｭｰ..."));
    QStringList captions;
    for (const QAction* item : submenu->actions()) captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(captions, (QStringList{QStringLiteral("表示しない"), QStringLiteral("-"), QStringLiteral("種類ごとに表示"),
                                    QStringLiteral("名前ごとに表示")}));
    const struct {
      const char* popup;
      int items;
    } popups[] = {{"TreeFld_RClick", 1}, {"TreeItem_RClick", 6}, {"RootItem_Rclick", 4}};
    for (const auto& p : popups) {
      const QMenu* popup = s.window->menu(QLatin1String(p.popup));
      QVERIFY2(popup && !popup->isVisible() && popup->actions().size() == p.items, p.popup);
      for (const QAction* item : popup->actions()) QVERIFY(item->isSeparator() || !item->isEnabled());
    }
    QCOMPARE(s.window->menuItem(QStringLiteral("TreeRClick_open"))->text(), QStringLiteral("呼出"));
    // The submenu is offered once one of its items is.
    QMenu* view = s.window->menu(QStringLiteral("mnuView"));
    emit view->aboutToShow();
    QVERIFY(!submenu->menuAction()->isEnabled());
    int chosen = 0;
    s.window->registerCommand(QStringLiteral("mnu_treeview_kind"), [&chosen] { ++chosen; });
    QVERIFY(s.window->menuItem(QStringLiteral("mnu_treeview_kind"))->isEnabled());
    emit view->aboutToShow();
    QVERIFY(submenu->menuAction()->isEnabled());
    s.window->menuItem(QStringLiteral("mnu_treeview_kind"))->trigger();
    QCOMPARE(chosen, 1);

    QList<int> built;
    int cleared = 0;
    s.window->BuildTree = [&built](int32_t mode) { built << mode; };
    s.window->ClearModeChecks = [&cleared] { ++cleared; };
    QVERIFY(s.window->Load());  // no "Treeview" settings: by kind
    QCOMPARE(built, QList<int>{1});
    QCOMPARE(cleared, 1);
    QVERIFY(s.window->menuItem(QStringLiteral("mnu_treeview_kind"))->isChecked());
    QVERIFY(s.window->menuItem(QStringLiteral("RootRClick_kind"))->isChecked());
    QVERIFY(!s.window->menuItem(QStringLiteral("mnu_treeview_non"))->isChecked());
    s.window->setTreeViewMode(2);
    s.window->DataFileOpen(s.copyOfSample());
    QCOMPARE(built, (QList<int>{1, 2, 2}));  // the restart's reset, then the file read
    QVERIFY(s.window->menuItem(QStringLiteral("RootRClick_name"))->isChecked());
    s.window->setTreeViewRect({2760, 6285, 0, 0});
    QVERIFY(s.window->close());
    QCOMPARE(AppSettings().text(kSectionTreeview, QStringLiteral("Switch")), QStringLiteral(" 2"));
    QCOMPARE(AppSettings().text(kSectionTreeview, QStringLiteral("Width")), QStringLiteral(" 2760"));
  }

  // The block items open the block selection with their form name, once it
  // and their block dialog are registered.
  void blockItemsOpenTheBlockSelection() {
    Session s;
    QVERIFY(s.window->Load());
    QAction* item = s.window->menuItem(QStringLiteral("mnuUtidasi"));
    QStringList opened;
    s.window->registerBlockSelect([&opened](QWidget*, const QString& formName) { opened << formName; });
    QVERIFY(!item->isEnabled());
    QString blockOpened;
    s.window->registerBlockDialog(QStringLiteral("frmUtidasi"),
                                  [&blockOpened](QWidget*, const QString& block) { blockOpened = block; });
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(opened, QStringList{QStringLiteral("frmUtidasi")});
    const MDIForm1::BlockDialogOpener dialog = s.window->BlockDialog(QStringLiteral("FRMUTIDASI"));
    QVERIFY(dialog);
    dialog(s.window.get(), QStringLiteral("00001"));
    QCOMPARE(blockOpened, QStringLiteral("00001"));
    QVERIFY(!s.window->BlockDialog(QStringLiteral("frmChan")));
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuChan"))->isEnabled());
  }

  // "高さ..." on the locked working set; it and "縦断線形..." exclude each other.
  void heightsAndVerticalAlignmentExcludeEachOther() {
    Session s;
    QVERIFY(s.window->Load());
    const auto opener = [&s](const char* name) {
      return [&s, name](QWidget* owner) {
        auto* form = new QWidget(owner, Qt::Window);
        form->setObjectName(QLatin1String(name));
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
      };
    };
    s.window->registerDialog(QStringLiteral("mnu_height"), opener("frm_odangroup"));
    s.window->registerDialog(QStringLiteral("mnuJudan"), opener("frmJyudan"));
    s.window->menuItem(QStringLiteral("mnu_height"))->trigger();
    QCOMPARE(IsFormLoaded(QStringLiteral("frm_odangroup")), -1);
    QCOMPARE(qx().LOCKVGCG(), -1);  // the editor holds the lock
    s.window->menuItem(QStringLiteral("mnu_height"))->trigger();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("mnu_height_click:MDIForm1"));
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::Critical);
    s.boxes.clear();
    s.window->menuItem(QStringLiteral("mnuJudan"))->trigger();
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("\"縦断線形\"は\"高さ\"と同時には開けません。\"縦断線形\"を開くためには\"高さ\"を閉じてください。")});
    QCOMPARE(IsFormLoaded(QStringLiteral("frmJyudan")), 0);
    s.boxes.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("frm_odangroup")) delete w;
    QCOMPARE(qx().UNLOCKVGCG(), 0);
    s.window->menuItem(QStringLiteral("mnuJudan"))->trigger();
    QCOMPARE(IsFormLoaded(QStringLiteral("frmJyudan")), -1);
    s.window->menuItem(QStringLiteral("mnu_height"))->trigger();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"高さ\"は\"縦断線形\"，\"横断線形\"と同時には開けません。"
                                                         "\"高さ\"を開くためには開いている\"縦断線形\"，\"横断線形\"を閉じてください。")});
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::None);
    QCOMPARE(qx().LOCKVGCG(), 0);  // refused before the lock
    QCOMPARE(qx().UNLOCKVGCG(), 0);
  }

  // "ﾊﾟﾀｰﾝによる設定..." shows the chooser made at the load; its choice opens
  // the pattern form with the file.
  void patternChooserAndItsChoice() {
    Session s;
    int made = 0;
    QPointer<QWidget> chooser;
    QString chosen;
    s.window->registerPatternDialogs(
        [&](QWidget* owner) -> QWidget* {
          ++made;
          chooser = new QWidget(owner, Qt::Window);
          return chooser;
        },
        [&chosen](QWidget*, const QString& fileName) { chosen = fileName; });
    QVERIFY(s.window->Load());
    QCOMPARE(made, 1);
    QCOMPARE(s.window->mPatternDlg(), chooser.data());
    s.window->menuItem(QStringLiteral("mnuPattern"))->trigger();
    QVERIFY(chooser->isVisible());
    s.window->mPatternDlg_ChooseFile(QStringLiteral("pattern/PT01.ptn"));
    QCOMPARE(chosen, QStringLiteral("pattern/PT01.ptn"));
    QCOMPARE(made, 1);
  }

  void tilingStacksTheChildrenAtFullWidth() {
    Session s;
    s.window->resize(800, 600);
    QVERIFY(qxtest::showActive(s.window.get()));
    QMdiSubWindow* first = s.window->mdiArea()->addSubWindow(new QWidget);
    QMdiSubWindow* second = s.window->mdiArea()->addSubWindow(new QWidget);
    first->show();
    second->show();
    s.window->menuItem(QStringLiteral("mnuNarabe"))->trigger();
    const int width = s.window->mdiArea()->viewport()->width();
    QCOMPARE(first->width(), width);
    QCOMPARE(second->width(), width);
    QCOMPARE(first->y(), 0);
    QCOMPARE(second->y(), first->height());
  }
};

// The program's target screen: the default placement and the toolbar on it.
QX_TEST_MAIN_ON_SCREEN(TestMainWindow, 1280, 900)
#include "test_mdi_form1.moc"
