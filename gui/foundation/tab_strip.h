#pragma once
// The tab control of the forms over a QTabWidget: its click notification
// carries the tab that was shown before, whether the user clicked a tab or
// the code chose one.
#include <QTabWidget>

namespace qxgui {

class TabStrip : public QTabWidget {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // The tab shown (from 0); setting it raises click like the user's choice.
  int Tab() const { return currentIndex(); }
  void setTab(int index) { setCurrentIndex(index); }

 signals:
  void click(int previousTab);

 private:
  int shown_ = -1;
};

}  // namespace qxgui
