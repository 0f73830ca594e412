// The measuring mode of the waits on the screen: an input that makes a
// widget change is one action with its paints and the widgets painted; an
// input that changes nothing is none; each input ends the action before it;
// QX420V_PAINT_TIMES writes a line per action.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "foundation/paint_timing.h"

using qxgui::PaintTiming;

namespace {

// A pad that, let go of, changes the shown label (and a second one when
// asked); a press changes nothing.
class Pad : public QWidget {
 public:
  std::function<void()> released;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (released) released();
  }
};

struct Window {
  QWidget top;
  QLabel* label = new QLabel(QStringLiteral("0"));
  QLabel* other = new QLabel(QStringLiteral("0"));
  Pad* pad = new Pad;
  bool both = false;
  Window() {
    label->setObjectName(QStringLiteral("shown"));
    pad->setMinimumSize(100, 40);
    auto* layout = new QVBoxLayout(&top);
    layout->addWidget(label);
    layout->addWidget(other);
    layout->addWidget(pad);
    pad->released = [this] {
      label->setText(QString::number(label->text().toInt() + 1));
      if (both) other->setText(label->text());
    };
    top.show();
  }
};

}  // namespace

class TestPaintTiming : public QObject {
  Q_OBJECT

 private slots:
  void aClickThatChangesAWidgetIsOneAction() {
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    for (const bool both : {false, true}) {
      w.both = both;
      PaintTiming timing(100);
      QTest::mousePress(w.pad, Qt::LeftButton);
      QTest::mouseRelease(w.pad, Qt::LeftButton);
      PaintTiming::Action action;
      QVERIFY(timing.waitForAction(2000, action));
      QCOMPARE(action.input, QStringLiteral("release left"));
      // The press painted nothing; the release's labels in one pass of the window.
      QCOMPARE(action.paints, 1);
      QCOMPARE(action.widgets.value(QStringLiteral("QLabel shown")), 1);
      QCOMPARE(action.widgets.value(QStringLiteral("QLabel")), both ? 1 : 0);
      QVERIFY(action.toLastPaintMs >= action.paintingMs);
      QCOMPARE(action.toFirstPaintMs, action.toLastPaintMs);
      QVERIFY(action.text().startsWith(QStringLiteral("release left ")));
      QVERIFY(action.text().contains(QStringLiteral(" 1 paint (")));
    }
  }

  void aClickThatChangesNothingIsNoAction() {
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    PaintTiming timing(100);
    PaintTiming::Action action;
    QTest::mouseClick(w.label, Qt::LeftButton);
    QVERIFY(!timing.waitForAction(400, action));
    // The next input that paints is an action again.
    QTest::mouseClick(w.pad, Qt::LeftButton);
    QVERIFY(timing.waitForAction(2000, action));
    QCOMPARE(action.input, QStringLiteral("release left"));
  }

  void theEnvironmentWritesALinePerAction() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("times.txt"));
    qputenv("QX420V_PAINT_TIMES", path.toLocal8Bit());
    PaintTiming::StartFromEnvironment();
    qunsetenv("QX420V_PAINT_TIMES");
    auto* started = qApp->findChild<PaintTiming*>();
    QVERIFY(started);
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    QTest::qWait(400);
    QTest::mouseClick(w.pad, Qt::LeftButton);
    QTest::qWait(50);
    started->finish();
    delete started;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool release = false;
    for (const QByteArray& line : lines)
      if (line.startsWith("release left ") && line.contains("QLabel shown 1")) release = true;
    QVERIFY2(release, lines.join(" | ").constData());
  }
};

QTEST_MAIN(TestPaintTiming)
#include "test_paint_timing.moc"
