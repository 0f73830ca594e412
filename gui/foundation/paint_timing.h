#pragma once
// The program's measuring mode of what the user waits for: from each input
// the program receives (a button pressed or let go, the wheel turned, a key,
// a move that the program answers on the screen) to the end of the last
// paint it causes, and how many paints that takes.
//
// A paint is one pass of a window's backing store: the widgets marked since
// the last pass painted and the result handed to the display (on X, the
// image sent to the server). An input's action ends at the next input, or
// when no paint has followed for a quiet while; an input that causes no
// paint is not an action.
//
// The program starts the mode when QX420V_PAINT_TIMES names a file ("-" for
// the standard error): a line per action,
//   wheel 23.4 ms 1 paint (first 23.4 ms, 9.1 ms painting) [frmMainW 1, QScrollBar 2]
// the input, the time from its arrival to the end of its last paint, the
// paints, the end of the first and the time spent in them, and the widgets painted by their
// class (and name) and count.
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace qxgui {

class PaintTiming : public QObject {
  Q_OBJECT

 public:
  struct Action {
    // "press", "release", "double", "wheel", "key", "move" and the button or
    // key ("release left", "key Return").
    QString input;
    // From the input's arrival to the end of its first and of its last
    // paint, milliseconds.
    double toFirstPaintMs = 0;
    double toLastPaintMs = 0;
    // The paints (backing-store passes) and the time spent in them.
    int paints = 0;
    double paintingMs = 0;
    // Widgets painted: class name (object name where set) and count.
    QMap<QString, int> widgets;
    QString text() const;
  };

  // Watches the application's events; quietMs: how long an action may wait
  // for another paint before it ends.
  explicit PaintTiming(int quietMs = 250, QObject* parent = nullptr);
  ~PaintTiming() override;

  // Called with each action as it ends.
  void setReport(std::function<void(const Action&)> report) { report_ = std::move(report); }
  // Ends the action under way now (its paints so far), as the next input would.
  void finish();
  // Runs the event loop until an action ends or timeoutMs pass; true with
  // the action when one ended.
  bool waitForAction(int timeoutMs, Action& action);

  // The mode from QX420V_PAINT_TIMES, when set: a file to which each action
  // is appended as a line, or "-" for the standard error.
  static void StartFromEnvironment();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void inputArrived(const QString& input);
  // Delivers a paint event while timing it.
  bool timedPaint(QObject* watched, QEvent* event);

  QElapsedTimer clock_;
  QTimer quiet_;
  std::function<void(const Action&)> report_;
  bool open_ = false;
  bool inPaint_ = false;
  // Widgets painted so far.
  int64_t widgetPaints_ = 0;
  // The last input seen (one input reaches its window, then its widget).
  int lastType_ = 0;
  quint64 lastStamp_ = 0;
  qint64 lastSeenNs_ = 0;
  qint64 inputAtNs_ = 0;
  qint64 lastPaintEndNs_ = 0;
  Action current_;
  // Filled by waitForAction.
  bool ended_ = false;
  Action endedAction_;
};

}  // namespace qxgui
