/*
 * Two stacked arrow buttons step a whole number held within a range. Each click goes through
 * step(), which reads the buddy box, clamps the result, writes it back and then emits changed().
 */
#include "foundation/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/runtime.h"

namespace qxgui {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* button : {up_, down_}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    layout->addWidget(button);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
  maximum_ = std::max(minimum, maximum);
  value_ = std::clamp(value_, minimum_, maximum_);
}

void UpDown::setValue(int value) { value_ = std::clamp(value, minimum_, maximum_); }

void UpDown::step(int delta) {
  // Step from the number the buddy shows, so that typing and stepping agree.
  double current = value_;
  if (buddy_) {
    current = RoundHalfEven(Val(buddy_->text()));
    if (!std::isfinite(current)) current = current > 0 ? maximum_ : minimum_;
  }
  // The sum is clamped as a double, so a huge typed number cannot overflow an int: within 0 to
  // 100, 250 stepped by -1 gives 249, then 100.
  const double next = std::clamp(current + delta, double(minimum_), double(maximum_));
  value_ = static_cast<int>(next);
  if (buddy_) buddy_->setText(QString::number(value_));
  emit changed(value_);
}

}  // namespace qxgui
