/*
 * Measures, through an event filter on the whole application, how long the painting after each
 * input takes. The filter opens an action when a new input arrives, counts the widget paint events
 * that follow, and times each window's update pass by delivering it itself. A single-shot timer,
 * started by the input and restarted by each counted pass, closes the action when painting goes
 * quiet; the next input closes it sooner. On closing, an action with at least one paint is kept
 * for waitForAction and handed to the report callback, which in the environment-driven mode writes
 * it as a line of text.
 */
#include "foundation/paint_timing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace qxgui {
namespace {

QString buttonName(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return QStringLiteral("left");
    case Qt::RightButton: return QStringLiteral("right");
    case Qt::MiddleButton: return QStringLiteral("middle");
    default: return QStringLiteral("other");
  }
}

// The input an event is, empty when it is none.
QString inputName(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return QStringLiteral("press ") + buttonName(static_cast<const QMouseEvent*>(event)->button());
    case QEvent::MouseButtonRelease:
      return QStringLiteral("release ") + buttonName(static_cast<const QMouseEvent*>(event)->button());
    case QEvent::MouseButtonDblClick:
      return QStringLiteral("double ") + buttonName(static_cast<const QMouseEvent*>(event)->button());
    case QEvent::MouseMove:
      return static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton ? QStringLiteral("move")
                                                                               : QStringLiteral("drag");
    case QEvent::Wheel: return QStringLiteral("wheel");
    case QEvent::KeyPress:
      return QStringLiteral("key ") + QKeySequence(static_cast<const QKeyEvent*>(event)->key()).toString();
    default: return {};
  }
}

// What a painted widget is called in the list: its class, and its name where it has one.
QString widgetName(const QObject* widget) {
  const QString name = widget->objectName();
  // Only the part after the last "::" is kept, so "qxgui::PaintTiming" would be listed as
  // "PaintTiming".
  const QString type = QString::fromLatin1(widget->metaObject()->className()).section(QStringLiteral("::"), -1);
  return name.isEmpty() ? type : type + QLatin1Char(' ') + name;
}

}  // namespace

QString PaintTiming::Action::text() const {
  QStringList painted;
  for (auto w = widgets.cbegin(); w != widgets.cend(); ++w) painted << w.key() + QLatin1Char(' ') + QString::number(w.value());
  return QStringLiteral("%1 %2 ms %3 %4 (first %5 ms, %6 ms painting) [%7]")
      .arg(input)
      .arg(toLastPaintMs, 0, 'f', 1)
      .arg(paints)
      .arg(paints == 1 ? QStringLiteral("paint") : QStringLiteral("paints"))
      .arg(toFirstPaintMs, 0, 'f', 1)
      .arg(paintingMs, 0, 'f', 1)
      .arg(painted.join(QStringLiteral(", ")));
}

PaintTiming::PaintTiming(int quietMs, QObject* parent) : QObject(parent) {
  clock_.start();
  quiet_.setSingleShot(true);
  quiet_.setInterval(quietMs);
  connect(&quiet_, &QTimer::timeout, this, &PaintTiming::finish);
  QCoreApplication::instance()->installEventFilter(this);
}

PaintTiming::~PaintTiming() {
  // An instance owned by the application is deleted when the application object is already going
  // down and instance() is null, hence the test.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void PaintTiming::finish() {
  quiet_.stop();
  if (!open_) return;
  open_ = false;
  // An input without a paint ends silently: no report, and waitForAction goes on waiting.
  if (current_.paints == 0) return;
  // Measured to the end of the last paint, not to now, so the quiet wait is not included: input at
  // 5,000,000 ns and last paint end at 28,400,000 ns give 23.4 ms.
  current_.toLastPaintMs = double(lastPaintEndNs_ - inputAtNs_) / 1e6;
  endedAction_ = current_;
  ended_ = true;
  if (report_) report_(current_);
}

void PaintTiming::inputArrived(const QString& input) {
  // The action before must be closed first, as its figures still depend on inputAtNs_ and
  // current_, which are overwritten below.
  finish();
  open_ = true;
  inputAtNs_ = clock_.nsecsElapsed();
  lastPaintEndNs_ = inputAtNs_;
  current_ = Action{};
  current_.input = input;
  quiet_.start();
}

bool PaintTiming::waitForAction(int timeoutMs, Action& action) {
  // Only an action that ends after this call counts; an earlier one is forgotten.
  ended_ = false;
  // Waits for events, woken at the latest by the timeout.
  QTimer timeout;
  timeout.setSingleShot(true);
  timeout.start(timeoutMs);
  while (!ended_ && timeout.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!ended_) return false;
  action = endedAction_;
  return true;
}

bool PaintTiming::timedPaint(QObject* watched, QEvent* event) {
  // Delivered here, through the application as it would have been, so that
  // its end is seen; it then goes no further.
  const qint64 start = clock_.nsecsElapsed();
  const int64_t widgetsBefore = widgetPaints_;
  // Lets eventFilter pass the event sent below; without it the filter would catch that event again
  // and recurse without end.
  inPaint_ = true;
  QCoreApplication::sendEvent(watched, event);
  inPaint_ = false;
  const qint64 end = clock_.nsecsElapsed();
  // A pass that painted no widget (a window shown again from its backing
  // store, nothing marked) is no paint of the action's.
  if (open_ && widgetPaints_ > widgetsBefore) {
    if (++current_.paints == 1) current_.toFirstPaintMs = double(end - inputAtNs_) / 1e6;
    current_.paintingMs += double(end - start) / 1e6;
    lastPaintEndNs_ = end;
    quiet_.start();
  }
  // True stops the original delivery, which would otherwise run the pass a second time.
  return true;
}

bool PaintTiming::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Paint) {
    if (open_ && watched->isWidgetType()) {
      ++current_.widgets[widgetName(watched)];
      ++widgetPaints_;
    }
    return false;
  }
  if (type == QEvent::UpdateRequest || type == QEvent::Expose) {
    // Also covers an update request passed on from a window to its widget during the pass: it
    // belongs to the pass being timed and is not counted as another.
    if (inPaint_) return false;
    const bool window = watched->isWindowType() || (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
    return window ? timedPaint(watched, event) : false;
  }
  // Only events from the window system are inputs; those the program sends itself are not.
  if (!event->spontaneous()) return false;
  const QString input = inputName(event);
  if (input.isEmpty()) return false;
  // One input reaches its window first, then the widget under it and, when
  // that ignores it, the widgets around: each at once after the other.
  constexpr qint64 kSameInputNs = 2000000;
  // The cast holds because inputName gives a name only to mouse, wheel and key events.
  const quint64 stamp = static_cast<const QInputEvent*>(event)->timestamp();
  const qint64 now = clock_.nsecsElapsed();
  const bool same = int(type) == lastType_ && stamp == lastStamp_ && now - lastSeenNs_ < kSameInputNs;
  lastType_ = int(type);
  lastStamp_ = stamp;
  // Updated for repeats too, so the 2 ms run from the previous delivery: deliveries at 0, 1.5 and
  // 3 ms with one type and timestamp are a single input.
  lastSeenNs_ = now;
  if (same) return false;
  inputArrived(input);
  return false;
}

void PaintTiming::StartFromEnvironment() {
  const QString target = qEnvironmentVariable("QX420V_PAINT_TIMES");
  if (target.isEmpty() || !QCoreApplication::instance()) return;
  auto* timing = new PaintTiming(250, QCoreApplication::instance());
  std::shared_ptr<QFile> file;
  if (target != QStringLiteral("-")) {
    file = std::make_shared<QFile>(target);
    // A file that cannot be opened leaves the pointer null, and the lines go to the standard error
    // instead.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) file.reset();
  }
  // The callback's copy of the shared pointer keeps the file open for as long as the report is
  // set.
  timing->setReport([file](const Action& action) {
    const QByteArray line = action.text().toUtf8() + '\n';
    if (file) {
      file->write(line);
      file->flush();
    } else {
      std::fputs(line.constData(), stderr);
    }
  });
}

}  // namespace qxgui
