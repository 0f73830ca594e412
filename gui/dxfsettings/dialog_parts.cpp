/*
 * Builds a dialog's row of command buttons, closes visible top-level windows by object name and
 * activates the main window when there is one.
 */
#include "dxfsettings/dialog_parts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

#include "mainwindow/mdi_form1.h"

namespace qxgui {

void AddCommandRow(QWidget* form, QBoxLayout* layout, const QStringList& captions, QPushButton** buttons,
                   const std::function<void(int)>& click) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  // Counting starts at 1, so the array needs captions.size() + 1 places and buttons[0] stays
  // untouched.
  for (int i = 1; i <= captions.size(); ++i) {
    auto* button = new QPushButton(captions[i - 1], form);
    buttons[i] = button;
    row->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, form, [click, i] { click(i); });
  }
  layout->addLayout(row);
}

void CloseOpenForm(const QString& formName) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == formName && widget->isVisible()) widget->close();
}

void FocusMainWindow() {
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
}

}  // namespace qxgui
