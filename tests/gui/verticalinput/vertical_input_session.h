#pragma once
// The session of the vertical input forms' tests: the main window with the
// forms of this folder and a data file opened as a user opens it. The
// settings make room for more than ten lines with stations (vertical_lines.qxa
// has eleven) before the window loads.
#include <QListWidget>
#include <QTest>

#include "definition_session.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"
#include "verticalinput/vertical_input_forms.h"

namespace qxtest {

struct VerticalInputSession : DefinitionSession {
  explicit VerticalInputSession(const QString& dataFile)
      : DefinitionSession([](qxgui::MDIForm1& window) { qxgui::RegisterVerticalInputForms(window); }, dataFile, [] {
          qxgui::AppSettings().setText(qxgui::kSectionLimit, QStringLiteral("maxst"), QStringLiteral("20"));
        }) {}
  void closed() { settle(); }
};

inline QStringList listItems(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// A double-click on an item of the list, as the mouse gives it.
inline void doubleClickItem(QListWidget* list, QListWidgetItem* item) {
  QVERIFY(item);
  list->setCurrentItem(item);
  // The press of a double-click's first click marks the item the second one hits.
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace qxtest
