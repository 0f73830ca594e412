#pragma once
// The session of the cross dialogs' tests: the definition dialogs' data set
// with a station definition on A (interval 20 from its start), the cross
// dialogs of points, stations, angles and division registered.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <cmath>

#include "crosses2/cross_forms2.h"
#include "definition_session.h"
#include "foundation/definition_records.h"
#include "foundation/library_binding.h"
#include "foundation/call_layer.h"

namespace qxtest {

struct CrossSession : DefinitionSession {
  explicit CrossSession(const std::function<void()>& prepare = {})
      : DefinitionSession([](qxgui::MDIForm1& window) { qxgui::RegisterCrossForms2(window); },
                          QStringLiteral("crosses2.qxa"), prepare) {}
  template <class Form>
  Form* open(const char* menu, const char* form) {
    return qobject_cast<Form*>(openFromMenu(QString::fromLatin1(menu), QString::fromLatin1(form)));
  }
};

inline bool Near(double a, double b) { return std::fabs(a - b) < 1e-5; }

// The crossing of the line with the cross lies at (x, y).
inline bool CrossesAt(const QString& line, const QString& cross, double x, double y) {
  const auto at = CrossingOf(line, cross, x, y);
  return at && Near(at->point.x(), x) && Near(at->point.y(), y);
}

// The texts of the dialog's labels.
inline QStringList LabelTexts(const QWidget* form) {
  QStringList texts;
  for (const QLabel* label : form->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Boxes 1.. typed (an empty text leaves a box alone).
inline void TypeBoxes(const std::function<QLineEdit*(int)>& box, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i)
    if (!texts[i].isEmpty()) typeInto(box(i + 1), texts[i]);
}

}  // namespace qxtest
