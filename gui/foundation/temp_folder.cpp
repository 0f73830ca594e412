/*
 * Provides the per-user work folder and a trial write that tells whether a given amount of data
 * fits into it. Nothing is cached: each request for the folder creates or checks it again, and an
 * empty path means failure to the callers.
 */
#include "foundation/temp_folder.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/message_box.h"

namespace qxgui {

QString PrivateTempFolder() {
  QString base = qEnvironmentVariable("TMPDIR");
  if (base.isEmpty()) base = QStringLiteral("/tmp");
  while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
  const uid_t uid = getuid();
  const QString folder = base + QStringLiteral("/quimblex-") + QString::number(uid);
  const QByteArray path = QFile::encodeName(folder);
  // An entry that already exists is no error here; the checks below decide whether it can be used.
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  // An existing entry must be a real folder (not a link to one) owned by this
  // user; a folder of ours that others may enter is closed to them.
  struct stat info {};
  if (lstat(path.constData(), &info) != 0) return {};
  if (!S_ISDIR(info.st_mode) || info.st_uid != uid) return {};
  if ((info.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) return {};
  return folder + QLatin1Char('/');
}

bool PrivateTempFolderTakes(qint64 bytes) {
  const QString folder = PrivateTempFolder();
  if (folder.isEmpty()) return false;
  QByteArray path = QFile::encodeName(folder + QStringLiteral("qxwXXXXXX.TMP"));
  // The 4 is the length of ".TMP". The call writes the generated name into path, which unlink
  // needs later.
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return false;
  const QByteArray block(4096, ' ');
  bool written = true;
  // Short writes continue from done: 10000 bytes go out as 4096, 4096 and 1808 when each write is
  // complete.
  for (qint64 done = 0; written && done < bytes;) {
    const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(std::min<qint64>(block.size(), bytes - done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else done += n;
  }
  // A full disk may fail only the flush.
  written = fsync(fd) == 0 && written;
  // The call stands before && so that the descriptor is closed even after a failed write.
  written = ::close(fd) == 0 && written;
  unlink(path.constData());
  return written;
}

bool WorkFilesFit(qint64 bytes, const QString& title) {
  if (PrivateTempFolderTakes(bytes)) return true;
  ShowMessage(title,
              QStringLiteral("ディスクに空きがないため、作業ファイルを書き込めません。開いているデータはそのままです。"
                             "ディスクに空きを作ってから、もう一度実行して下さい。"),
              MsgIcon::Exclamation);
  return false;
}

int OpenForAppend(const QString& path) {
  return open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace qxgui
