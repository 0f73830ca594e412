#include "planview/crip.h"

#include "mainwindow/mdi_form1.h"

namespace qxgui {

void draw_imageview(int16_t, int16_t) {
  MDIForm1* window = MDIForm1::instance();
  if (window && window->UndoRedoFlg == -1) window->Put_UndoRedo();
}

}  // namespace qxgui
