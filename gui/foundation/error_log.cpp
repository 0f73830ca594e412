/*
 * Builds run-time error texts, shows them and appends them to a log file. ReportError composes the
 * text, sends it through WriteLog and then shows the box. WriteLog keeps the log's path and indent
 * level in the shared GUI state; while the path is empty it settles the path and writes a header
 * before the entry itself. The file is opened and closed again for each entry.
 */
#include "foundation/error_log.h"

#include <QDateTime>
#include <QSysInfo>
#include <QWidget>

#include <unistd.h>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "foundation/temp_folder.h"

namespace qxgui {
namespace {

// The wide blank is part of the mark, so an entry starting with the character alone leaves the
// indent as it is.
const QString kIndentIn = QStringLiteral("入\u3000");
const QString kIndentOut = QStringLiteral("出\u3000");

void appendLine(const QString& path, const QString& text, int16_t indent) {
  const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss")) +
                       QString(indent, QLatin1Char(' ')) + text + QStringLiteral("\r\n");
  // Converted before writing, because the loop below counts bytes, not characters.
  const QByteArray bytes = toAnsi(line);
  const int fd = OpenForAppend(path);
  if (fd < 0) return;  // the entry is lost; the caller's report goes on
  qsizetype written = 0;
  // write may take only part of the bytes, so the rest is offered again; an error or no progress
  // gives up the remainder.
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (n <= 0) break;
    written += n;
  }
  close(fd);
}

QString libraryVersionText() {
  return LibraryVersionText().trimmed();
}

}  // namespace

void WriteLog(const QString& text) {
  GuiLogState& log = guiState().log;
  // From level 0, an entering entry is written with one blank, and so is its leaving entry, after
  // which the level is 0 again.
  if (text.startsWith(kIndentIn)) ++log.indent;
  if (log.path.isEmpty()) {
    const QString folder = PrivateTempFolder();
    if (folder.isEmpty()) {
      ShowMessage(QString(), QStringLiteral("ログファイル開けない"), MsgIcon::None);
      return;  // the path stays empty: the next entry tries again
    }
    // The path must be set before the header lines: they go through WriteLog too, and with an
    // empty path each would start the header again.
    log.path = folder + kGuiLogName;
    WriteLog(QStringLiteral("***** ") + ApplicationTitle() + QStringLiteral(" ロギングを開始します *****"));
    WriteLog(QStringLiteral("OS：") + GetOsName());
    WriteLog(QStringLiteral("QX420.DLL：") + libraryVersionText());
    WriteLog(ProgramFileName() + QStringLiteral("：") + ExeVersion());
    WriteLog(QStringLiteral("LogFile：") + log.path);
  }
  appendLine(log.path, text, log.indent);
  if (text.startsWith(kIndentOut) && log.indent > 0) --log.indent;
}

QString ErrorReportText(const RunTimeError& error, const QWidget* form, const QString& place, const QString& extra) {
  QString placeText = error.source + QLatin1Char(' ');
  // A null form simply leaves its name out. With source A, form B and place C/D the text reads "A
  // B/C/D".
  if (form) placeText += form->objectName() + QLatin1Char('/');
  placeText += place;
  QString message = QStringLiteral("実行時エラー：") + QString::number(error.number) + QStringLiteral("\r\n") +
                    error.description + QStringLiteral("\r\n") + QStringLiteral("発生場所：") + placeText;
  if (!extra.isEmpty()) message += QStringLiteral("\r\n") + extra;
  return message;
}

void ReportError(const RunTimeError& error, const QWidget* form, const QString& place, const QString& extra) {
  const QString message = ErrorReportText(error, form, place, extra);
  // Logged first, so the entry is written before the box is shown.
  WriteLog(message);
  ShowMessage(QString(), message, MsgIcon::Critical);
}

}  // namespace qxgui
