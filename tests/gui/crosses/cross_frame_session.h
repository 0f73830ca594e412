#pragma once
// The session of the cross-line dialogs' tests: the definition dialogs' data
// set with the cross-line dialogs registered, a dialog opened from its menu
// item.
#include <QString>

#include <functional>

#include "crosses/cross_forms.h"
#include "crosses/cross_line_frame.h"
#include "definition_session.h"

namespace qxtest {

struct CrossFrameSession : DefinitionSession {
  explicit CrossFrameSession(const std::function<void()>& prepare = {})
      : DefinitionSession([](qxgui::MDIForm1& window) { qxgui::RegisterCrossForms(window); },
                          QStringLiteral("addlines.qxa"), prepare) {}

  qxgui::CrossLineForm* open(const char* menu, const char* form) {
    return qobject_cast<qxgui::CrossLineForm*>(openFromMenu(QString::fromLatin1(menu), QString::fromLatin1(form)));
  }
};

}  // namespace qxtest
