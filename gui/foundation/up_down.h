#pragma once
// The up-down control: two arrow buttons that step the whole number shown
// in a buddy text box within Min and Max.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qxgui {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  void setBuddy(QLineEdit* buddy) { buddy_ = buddy; }
  void setRange(int minimum, int maximum);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const { return value_; }
  // Sets the value (clamped) without writing the buddy.
  void setValue(int value);

  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  // The value changed by a click; the buddy shows it already.
  void changed(int value);

 private:
  void step(int delta);

  QToolButton* up_;
  QToolButton* down_;
  QPointer<QLineEdit> buddy_;
  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
};

}  // namespace qxgui
