// A data set whose drawing no view can show whole, against the real library:
// piers 1e14 m apart (fitted, the scale would be about 1:1.5e15, below the
// smallest the view takes), 9e14 m apart (the last one beyond the reach of
// coordinates) and one straight of 1e11 m. Opening, 全図表示 and 上書き保存
// show the one box that says so, the view stands on the frame's origin at
// 1:1,000 and draws what lies there, and the save keeps no view value that
// the library refuses. Before, the view opened empty at
// "S=1:1,000,000,000,000,000,000,000,000,000,000", and at 9e14 the library
// refused the view's values with about ten boxes "正しいパラメータを入力して
// 下さい。" at the opening and three at each 全図表示 and 上書き保存.
#include <QAction>
#include <QFile>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "picture_log.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"

using namespace qxgui;

namespace {

const QString kTooLarge = QStringLiteral("図形が大きすぎてイメージビューに表示できません。");

struct Segment {
  QPointF from, to;
};

struct LargeCase {
  const char* name;
  // The data file: the piers' start file with the spacing of its PIER1
  // card changed, or a text of its own.
  const char* spacing;
  const char* text;
  // The lines drawn around the frame's origin at 1:1,000, in the picture's
  // twips (origin at its centre): 1 m is 56.69 twips, the drawing holds
  // +-32000 twips.
  std::vector<Segment> drawn;
};

// The drawing's lines, each matched within a twip.
bool Draws(const QPicture& picture, const Segment& segment) {
  for (const qxtest::DrawnItem& item : qxtest::PictureItems(picture)) {
    if (item.kind != qxtest::DrawnItem::Line) continue;
    if (QLineF(item.from, segment.from).length() < 1 && QLineF(item.to, segment.to).length() < 1) return true;
  }
  return false;
}

// The numbers of the data file's general-information entries ("%GIF ",
// key A5, kind I5, value A15) of kind 1.
std::vector<double> EntryNumbers(const QByteArray& file) {
  std::vector<double> numbers;
  for (const QByteArray& line : file.split('\n'))
    if (line.startsWith("%GIF ") && line.mid(10, 5).trimmed() == "1") numbers.push_back(line.mid(15, 15).trimmed().toDouble());
  return numbers;
}


// The main window on the library beside the program, loaded and shown as a
// user starts it; null (with the reason) when it does not start.
std::unique_ptr<MDIForm1> StartedWindow() {
  QString failure;
  if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) {
    qWarning("%s", qPrintable(failure));
    return nullptr;
  }
  auto window = std::make_unique<MDIForm1>();
  window->resize(1000, 800);
  if (!window->Load() || !qxtest::showActive(window.get())) return nullptr;
  return window;
}

}  // namespace

class TestViewExtent : public QObject {
  Q_OBJECT

 private slots:
  void aDrawingTooLargeForTheViewIsSaidOnceAndSavedInReach() {
    const LargeCase cases[] = {
        // CL (0, 0)-(200, 0) with its station at 100, L1 5 m beside it.
        {"piers 1.E14 apart", "1.E14", nullptr, {{{0, 0}, {5669.3, 0}}, {{5669.3, 0}, {11338.6, 0}}, {{0, -283.5}, {11338.6, -283.5}}}},
        {"piers 9.E14 apart", "9.E14", nullptr, {{{0, 0}, {5669.3, 0}}, {{5669.3, 0}, {11338.6, 0}}, {{0, -283.5}, {11338.6, -283.5}}}},
        // The straight up to the edge of what the drawing holds.
        {"a straight of 1.E11", nullptr,
         "CONT QUIMBLEX\r\n"
         "TITL     1ONE LONG STRAIGHT\r\n"
         "LINI CL   0.             0.             0.\r\n"
         "LINI1                                                                 1.E11\r\n"
         "END\r\n",
         {{{0, 0}, {32000, 0}}}},
    };
    for (const LargeCase& c : cases) {
      const QString name = QString::fromLatin1(c.name);
      qxtest::SettingsSandbox settings;
      qxtest::TempSandbox temp;
      qxtest::MessageRecorder boxes;
      auto window = StartedWindow();
      QVERIFY(window);
      frmMainW* form = frmMainW::instance();
      QVERIFY(form);
      const QString path = temp.path() + QStringLiteral("/large.qxa");
      QByteArray text = c.text ? QByteArray(c.text) : qxtest::fileBytes(QStringLiteral(QX_TEST_DATA "/../fuzz/start/pier_steps.qxa"));
      if (c.spacing) {
        const QByteArray card = "PIER1CL    3     20.";
        QVERIFY(text.contains(card));
        text.replace(card, "PIER1CL    3" + QByteArray(c.spacing).rightJustified(8, ' '));
      }
      QVERIFY(qxtest::writeFile(path, text));

      window->DataFileOpen(path);
      QVERIFY2(boxes.texts() == QStringList{kTooLarge}, qPrintable(name + QStringLiteral(": ") + boxes.texts().join('|')));
      QCOMPARE(form->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,000"));
      for (const Segment& segment : c.drawn)
        QVERIFY2(Draws(form->VSDraw->Picture(), segment),
                 qPrintable(name + QStringLiteral(": no line (%1, %2)-(%3, %4)")
                                       .arg(segment.from.x())
                                       .arg(segment.from.y())
                                       .arg(segment.to.x())
                                       .arg(segment.to.y())));

      boxes.clear();
      window->menuItem(QStringLiteral("mnu_allimvdisplay"))->trigger();
      QVERIFY2(boxes.texts() == QStringList{kTooLarge}, qPrintable(name + QStringLiteral(" 全図表示: ") + boxes.texts().join('|')));
      QCOMPARE(form->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,000"));

      // ｲﾒｰｼﾞﾋﾞｭｰ更新 and ｲﾒｰｼﾞﾋﾞｭｰ初期化 fit anew: the same one box.
      const QString initialise = QStringLiteral("初期化を実行するとﾗｲﾝ情報ﾃﾞｰﾀも初期化されます。\r\n本当によろしいですか。");
      for (const char* item : {"mnuredraw", "mnuimagedraw"}) {
        boxes.clear();
        const bool asks = qstrcmp(item, "mnuimagedraw") == 0;
        if (asks) boxes.answers.push_back(MsgAnswer::Yes);
        window->menuItem(QString::fromLatin1(item))->trigger();
        QVERIFY2(boxes.texts() == (asks ? QStringList{initialise, kTooLarge} : QStringList{kTooLarge}),
                 qPrintable(name + QLatin1Char(' ') + QString::fromLatin1(item) + QStringLiteral(": ") + boxes.texts().join('|')));
        QCOMPARE(form->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,000"));
      }

      boxes.clear();
      const QByteArray before = qxtest::fileBytes(path);
      window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
      QVERIFY2(boxes.shown.empty(), qPrintable(name + QStringLiteral(" 上書き保存: ") + boxes.texts().join('|')));
      const QByteArray saved = qxtest::fileBytes(path);
      QVERIFY(saved != before);
      const std::vector<double> numbers = EntryNumbers(saved);
      QVERIFY(!numbers.empty());
      for (const double number : numbers)
        QVERIFY2(std::fabs(number) < 1e15 || std::fabs(number) == 1e30 || std::fabs(number) == double(1e30f),
                 qPrintable(name + QStringLiteral(": kept %1").arg(number)));

      // The saved file opens as the first did.
      boxes.clear();
      window->DataFileOpen(path);
      QVERIFY2(boxes.texts() == QStringList{kTooLarge}, qPrintable(name + QStringLiteral(" again: ") + boxes.texts().join('|')));
      QCOMPARE(qxtest::fileBytes(path), saved);

      boxes.clear();
      boxes.answers.push_back(MsgAnswer::No);
      boxes.answers.push_back(MsgAnswer::Ok);
      window->close();
      window.reset();
    }
  }

  // A line whose points the plan view cannot hold (an arc of radius and
  // length 1e13 after a straight of 100 m): the opening, ｲﾒｰｼﾞﾋﾞｭｰ更新 and
  // ｲﾒｰｼﾞﾋﾞｭｰ初期化 each say so once, whatever passes their drawing takes.
  void aLineBeyondThePointLimitIsSaidOnce() {
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    auto window = StartedWindow();
    QVERIFY(window);
    const QString path = temp.path() + QStringLiteral("/arc.qxa");
    QVERIFY(QFile::copy(QStringLiteral(QX_TEST_DATA "/arc_beyond_the_point_limit.qxa"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString refused = QStringLiteral("ラインCL   の点列が 2000 点を大きく超えるため、このラインは扱えません。");
    window->DataFileOpen(path);
    QVERIFY2(boxes.texts() == QStringList{refused}, qPrintable(QStringLiteral("開く: ") + boxes.texts().join('|')));
    boxes.clear();
    window->menuItem(QStringLiteral("mnuredraw"))->trigger();
    QVERIFY2(boxes.texts() == QStringList{refused}, qPrintable(QStringLiteral("更新: ") + boxes.texts().join('|')));
    boxes.clear();
    boxes.answers.push_back(MsgAnswer::Yes);
    window->menuItem(QStringLiteral("mnuimagedraw"))->trigger();
    QVERIFY2(boxes.texts().size() == 2 && boxes.texts().at(1) == refused,
             qPrintable(QStringLiteral("初期化: ") + boxes.texts().join('|')));
    boxes.clear();
    boxes.answers.push_back(MsgAnswer::No);
    boxes.answers.push_back(MsgAnswer::Ok);
    window->close();
    window.reset();
  }
};

QTEST_MAIN(TestViewExtent)
#include "test_view_extent.moc"
