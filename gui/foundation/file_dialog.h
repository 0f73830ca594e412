#pragma once
// Qt's file dialogs as the forms ask them: Qt's own dialog rather than the
// platform's, so that it speaks Japanese with Qt's translation, and one seam
// for headless tests: a handler installed with SetFileDialogHandler answers
// in place of the dialog.
#include <QString>

#include <functional>

class QWidget;

namespace qxgui {

// What a file dialog asks. filter in Qt's form ("QUIMBLEX ﾌｧｲﾙ(*.QXA);;…").
struct FileDialogRequest {
  bool save = false;
  QString title;
  QString folder;
  QString filter;
  // The open dialog offers the box "読み取り専用で開く".
  bool offerReadOnly = false;
  // A save dialog gives a chosen name without extension the extension of the
  // type chosen ("CADファイル (*.dxf)": "dxf"), or this one ("pdf") when the
  // type names none.
  QString defaultSuffix{};
  // The answer: the type the user chose among the filter's, the first one
  // until the dialog (or a test's handler, as the user) chooses another.
  mutable QString selectedFilter{};
};
// The chosen path, empty when cancelled. readOnly: the read-only box.
using FileDialogHandler = std::function<QString(const FileDialogRequest&, bool& readOnly)>;
// Installs a handler and returns the previous one; an empty handler brings
// the dialogs back.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The installed handler's answer, else the dialog's: an open dialog takes an
// existing file only; a save dialog asks nothing about an existing file (its
// caller asks, once the extension is known). The chosen path, empty when
// cancelled; readOnly tells whether the read-only box was ticked.
QString AskFile(QWidget* owner, const FileDialogRequest& request, bool& readOnly);
// The extension (lower case) of the type a saved file is of: the file's own
// when one of the request's types has it, else that of the type chosen in the
// dialog; empty when the chosen type names none.
QString SavedTypeSuffix(const FileDialogRequest& request, const QString& path);
// A save dialog's question about a file that exists: "<path> は既に存在します。"
// and "上書きしますか?" (No the default). True when the file does not exist
// or the user answered Yes.
bool ConfirmOverwrite(const QString& title, const QString& path);

}  // namespace qxgui
