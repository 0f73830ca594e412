/*
 * Gathers trimmed records in memory, then appends them through one descriptor and syncs; the bytes
 * stay held afterwards, so a second commit appends them again.
 */
#include "base/append_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/fixcol.h"

namespace qx {

void AppendSave::write(std::string_view record) {
  bytes_.append(fixcol::trimRight(record));
  bytes_.append("\r\n");
}

bool AppendSave::commit(const std::string& path, bool& opened) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  opened = fd >= 0;
  if (!opened) return false;
  // Zeroed so that a failed fstat leaves S_ISREG false and no cut to an unknown length follows.
  struct stat before {};
  bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  std::size_t done = 0;
  while (ok && done < bytes_.size()) {
    // May take only part: of 100 bytes with 60 written, the next pass sends 40.
    const ssize_t n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += std::size_t(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  // A failed append is taken back: the file keeps its old bytes only.
  if (!ok && S_ISREG(before.st_mode) && ::ftruncate(fd, before.st_size) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace qx
