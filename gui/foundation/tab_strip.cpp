#include "foundation/tab_strip.h"

namespace qxgui {

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    const int previous = shown_;
    shown_ = index;
    // The first page added is no change of the user's.
    if (previous >= 0 && index >= 0 && previous != index) emit click(previous);
  });
}

}  // namespace qxgui
