#pragma once
// "QUIMBLEX用ﾌｧｲﾙ作成" (ｵﾌﾟｼｮﾝ): in the bridge-length program, the result of
// the last bridge-length calculation written as a data file that the
// alignment program reads (WRITEFILEQXA). The alignment program has no such
// result: there the item stays disabled.
#include <QString>

class QWidget;

namespace qxgui {

class MDIForm1;

// The file proposed for the data file: <name>.QXA beside it, unless that is
// the data file itself or differs from its name only in case (the
// bridge-length input stays in the data file): then <name>_QX.QXA.
QString ProposedQxaFile(const QString& dataFile, const QString& folder);
// Asks the path with the save dialog and writes; a box tells how it went.
void WriteQxaFile(MDIForm1& window);
void RegisterWriteQxaFile(MDIForm1& window);

}  // namespace qxgui
