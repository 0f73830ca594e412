#include "bridgelength/write_qxa_file.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

#include "exchange/export_dialogs.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

const QString kItem = QStringLiteral("mnu_writeqxafile");
const QString kCaption = QStringLiteral("QUIMBLEX用ﾌｧｲﾙ作成");
const QString kFilter = QStringLiteral("QUIMBLEX ﾌｧｲﾙ(*.QXA)");

// Two names of one file: the same device and inode where both are there
// (a link, or a name in another case on a folder that ignores case), else
// the same absolute path.
bool SameFile(const QString& a, const QString& b) {
  struct stat first {}, second {};
  if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

QString ProposedQxaFile(const QString& dataFile, const QString& folder) {
  const QFileInfo data(dataFile);
  if (!data.isAbsolute()) return folder + QStringLiteral("/QUIMBLEX.QXA");
  const QString base = data.absolutePath() + QLatin1Char('/') + data.completeBaseName();
  const QString proposed = base + QStringLiteral(".QXA");
  // The data file is the bridge-length input and is never written over. A
  // name that differs from it only in case is the data file itself where
  // the folder ignores case, and beside it a second file easily taken for
  // it (and lost over it when the folder is copied to such a place).
  const bool dataFileName = proposed.compare(data.absoluteFilePath(), Qt::CaseInsensitive) == 0;
  return dataFileName || SameFile(proposed, dataFile) ? base + QStringLiteral("_QX.QXA") : proposed;
}

void WriteQxaFile(MDIForm1& window) {
  if (!LibraryBound()) return;
  // The result of the block whose sheet was shown or whose input was
  // calculated last: the library holds the result of the block it
  // calculated last, and the sheet, a look, calculates the block chosen
  // before it again. That block is chosen again after the file, too.
  const QByteArray chosen = ChosenBlock();
  const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
  if (!window.BrigName().trimmed().isEmpty()) {
    TextArg block(window.BrigName(), kNameBytes);
    qx().USEBRIG(block.data());
    qx().CALCCOORDINATE();
  }
  ::PeluxResult result{};
  if (qx().GETPELUXRESULT(&result) != 0) {
    ShowMessage(kCaption,
                QStringLiteral("橋長決定の結果がありません。\r\n橋長決定の入力画面で[計算開始]ボタンを押して下さい。"),
                MsgIcon::Exclamation);
    return;
  }
  FileDialogRequest request;
  request.save = true;
  request.title = kCaption;
  request.folder = ProposedQxaFile(window.DataFileName(), guiState().folders.DataFileFolder);
  request.filter = kFilter;
  bool readOnly = false;
  QString path = AskFile(&window, request, readOnly);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".QXA");
  // The bridge-length input is the data file open: never written over.
  if (SameFile(path, window.DataFileName())) {
    ShowMessage(kCaption, QStringLiteral("開いているデータファイルには書き出せません。\r\n") + path, MsgIcon::Exclamation);
    return;
  }
  if (!ConfirmOverwrite(kCaption, path)) return;
  QByteArray file;
  if (!ExportPathBytes(path, file, kCaption)) return;
  int32_t written = -1;
  {
    BusyCursor busy;
    written = qx().WRITEFILEQXA(file.constData());
  }
  // A failure has been reported by the library.
  if (written == 0) ShowMessage(kCaption, QStringLiteral("ファイルを作成しました。"), MsgIcon::Information);
}

void RegisterWriteQxaFile(MDIForm1& window) {
  if (ProgramMode() != 2) return;
  window.registerCommand(kItem, [&window] { WriteQxaFile(window); });
}

}  // namespace qxgui
