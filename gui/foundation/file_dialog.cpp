#include "foundation/file_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeView>

#include "foundation/message_box.h"
#include "foundation/settings.h"

namespace qxgui {
namespace {

FileDialogHandler& fileDialogHandler() {
  static FileDialogHandler handler;
  return handler;
}

// The dialogs open at the size the user last left one at, else at a size
// that shows a file's name with its size, kind and date.
const QString kSectionFileDialog = QStringLiteral("FileDialog");
constexpr QSize kDialogSize(820, 500);

void SizeDialog(QFileDialog& dialog) {
  const AppSettings settings;
  const QSize kept(settings.text(kSectionFileDialog, QStringLiteral("Width")).toInt(),
                   settings.text(kSectionFileDialog, QStringLiteral("Height")).toInt());
  QSize size = kept.width() >= dialog.minimumSizeHint().width() && kept.height() >= dialog.minimumSizeHint().height()
                   ? kept
                   : kDialogSize;
  if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size());
  dialog.resize(size);
  // The size, kind and date take the width their texts need; the name takes
  // what is left, so a narrow dialog cuts a long name, never a date.
  if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

// The size the user left the dialog at, where it differs from the size it
// opened at: a dialog closed as it opened leaves the settings as they are.
void KeepDialogSize(const QFileDialog& dialog, const QSize& opened) {
  AppSettings settings;
  settings.writeChanged(kSectionFileDialog, QStringLiteral("Width"), QString::number(dialog.width()),
                        QString::number(opened.width()));
  settings.writeChanged(kSectionFileDialog, QStringLiteral("Height"), QString::number(dialog.height()),
                        QString::number(opened.height()));
  settings.sync();
}

QString AskDialog(QWidget* owner, const FileDialogRequest& request, bool& readOnly) {
  QFileDialog dialog(owner, request.title, request.folder, request.filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  SizeDialog(dialog);
  const QSize opened = dialog.size();
  QCheckBox* readOnlyBox = nullptr;
  if (request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The extension is appended after the dialog; the question follows then.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The box below the dialog's own controls, across their width.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (request.offerReadOnly && grid) {
      readOnlyBox = new QCheckBox(QStringLiteral("読み取り専用で開く(&R)"), &dialog);
      readOnlyBox->setObjectName(QStringLiteral("ReadOnlyBox"));
      grid->addWidget(readOnlyBox, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  const int answer = dialog.exec();
  KeepDialogSize(dialog, opened);
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  readOnly = readOnlyBox && readOnlyBox->isChecked();
  request.selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles().constFirst();
}

// The extension of a type such as "CADファイル (*.dxf)"; empty for a type of
// any name ("*" or "*.*").
QString FilterSuffix(const QString& filter) {
  static const QRegularExpression kPattern(QStringLiteral("\\*\\.([^\\s;)*?]+)"));
  const QRegularExpressionMatch match = kPattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  FileDialogHandler previous = std::move(fileDialogHandler());
  fileDialogHandler() = std::move(handler);
  return previous;
}

QString AskFile(QWidget* owner, const FileDialogRequest& request, bool& readOnly) {
  readOnly = false;
  request.selectedFilter = request.filter.section(QStringLiteral(";;"), 0, 0);
  QString path = fileDialogHandler() ? fileDialogHandler()(request, readOnly) : AskDialog(owner, request, readOnly);
  if (!request.save || path.isEmpty() || request.defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
    return path;
  QString suffix = FilterSuffix(request.selectedFilter);
  if (suffix.isEmpty()) suffix = request.defaultSuffix;
  return path + QLatin1Char('.') + suffix;
}

QString SavedTypeSuffix(const FileDialogRequest& request, const QString& path) {
  const QString own = QFileInfo(path).suffix().toLower();
  for (const QString& type : request.filter.split(QStringLiteral(";;")))
    if (!own.isEmpty() && FilterSuffix(type).toLower() == own) return own;
  return FilterSuffix(request.selectedFilter).toLower();
}

bool ConfirmOverwrite(const QString& title, const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  return ShowMessage(title, path + QStringLiteral(" は既に存在します。\r\n上書きしますか?"), MsgIcon::Exclamation,
                     MsgButtons::YesNo, 2) == MsgAnswer::Yes;
}

}  // namespace qxgui
