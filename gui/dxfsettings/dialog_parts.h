#pragma once
// Pieces the DXF dialogs share: their row of command buttons, the closing
// of an open window by its form name, and the focus handed back to the
// main window as a dialog closes.
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace qxgui {

// Buttons of the captions in a row under the layout, to the right;
// buttons[1], buttons[2]… receive them, and a click on button i runs click(i).
void AddCommandRow(QWidget* form, QBoxLayout* layout, const QStringList& captions, QPushButton** buttons,
                   const std::function<void(int)>& click);
// Closes the open window of that object name.
void CloseOpenForm(const QString& formName);
// The main window takes the focus (a DXF dialog closes).
void FocusMainWindow();

}  // namespace qxgui
