#pragma once
// The run-time error report and the GUI's log qxLog.TMP. A procedure that
// traps an error it has no particular answer for calls ReportError: one box
// with the error and the place, and the same text appended to the log. The
// log lives in the private temporary folder and grows across runs; its first
// entry of a run is preceded by a header naming the program, the system, the
// library and the log file.
#include <QString>

#include "foundation/run_time_error.h"

class QWidget;

namespace qxgui {

// The log's file name inside the private temporary folder.
inline const QString kGuiLogName = QStringLiteral("qxLog.TMP");

// Appends one entry: the date and time, as many blanks as the indent level,
// the text, CR LF. An entry that begins with "入　" raises the indent level
// before it is written, one that begins with "出　" lowers it after (never
// below 0). Failures lose the entry without raising anything.
void WriteLog(const QString& text);

// Shows and logs "実行時エラー：<number>", the description and
// "発生場所：<source> <form name>/<place>", and extra on a fourth line when it
// is not empty. place is "<module or form>/<procedure>".
void ReportError(const RunTimeError& error, const QWidget* form, const QString& place, const QString& extra = {});

// The report text without showing or logging it.
QString ErrorReportText(const RunTimeError& error, const QWidget* form, const QString& place, const QString& extra);

}  // namespace qxgui
