#pragma once
// The program on the DXF sheet road, with the forms the DXF tests open from
// its menus; the windows a test leaves open are closed with it.
#include <QApplication>
#include <QString>

#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "mainwindow/mdi_form1.h"

namespace qxtest {

struct DxfSession : DefinitionSession {
  explicit DxfSession(const std::function<void()>& prepare = {})
      : DefinitionSession(qxgui::RegisterAllForms, QStringLiteral("dxf_sheet.qxa"), prepare) {}
  // Another data file of the test data folder, the automatic redraw
  // switched on or off; the boxes of the opening forgotten.
  DxfSession(const QString& dataFile, bool redraw) : DefinitionSession(qxgui::RegisterAllForms, dataFile) {
    setRedraw(redraw);
    boxes.clear();
  }
  ~DxfSession() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }
  qxgui::FRM_DXFFILE* openDxf() {
    return qobject_cast<qxgui::FRM_DXFFILE*>(
        openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
  }
};

}  // namespace qxtest
