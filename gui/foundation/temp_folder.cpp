#include "foundation/temp_folder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qxgui {

QString PrivateTempFolder() {
  QString base = qEnvironmentVariable("TMPDIR");
  if (base.isEmpty()) base = QStringLiteral("/tmp");
  while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
  const uid_t uid = getuid();
  const QString folder = base + QStringLiteral("/quimblex-") + QString::number(uid);
  const QByteArray path = QFile::encodeName(folder);
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  // An existing entry must be a real folder (not a link to one) owned by this
  // user; a folder of ours that others may enter is closed to them.
  struct stat info {};
  if (lstat(path.constData(), &info) != 0) return {};
  if (!S_ISDIR(info.st_mode) || info.st_uid != uid) return {};
  if ((info.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) return {};
  return folder + QLatin1Char('/');
}

int OpenForAppend(const QString& path) {
  return open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace qxgui
