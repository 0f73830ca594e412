/*
 * Each file is written and synced to a temporary, then renamed into place. staged_ holds only
 * complete temporaries; commit and discard both empty it, so the destructor's discard after a
 * commit removes nothing.
 */
#include "base/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/fixcol.h"

namespace qx {
namespace {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

bool StagedFiles::stage(const std::string& target, const std::string& bytes) {
  const std::size_t slash = target.rfind('/');
  // The temporary shares the target's folder because rename cannot cross file systems: "a/b" gives
  // "a", "/b" gives "/", "b" gives ".".
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  std::string pattern = folder + "/.qxexport-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  struct stat old {};
  // A new file takes the mode of the file it replaces.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  else ::fchmod(fd, 0666 & ~[] { const mode_t m = ::umask(0); ::umask(m); return m; }());
  const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write.
  if (::close(fd) != 0 || !ok) {
    ::unlink(pattern.c_str());
    return false;
  }
  staged_.push_back({target, pattern});
  return true;
}

bool StagedFiles::commit() {
  bool ok = true;
  // A failed rename does not end the loop; the remaining files are still renamed.
  for (const Staged& s : staged_)
    if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      ::unlink(s.temporary.c_str());
      ok = false;
    }
  staged_.clear();
  return ok;
}

void StagedFiles::discard() {
  for (const Staged& s : staged_) ::unlink(s.temporary.c_str());
  staged_.clear();
}

void TextRecords::add(const std::string& record) {
  // A record of blanks only still adds its CR LF, an empty line.
  bytes_.append(fixcol::trimRight(record));
  bytes_.append("\r\n");
}

}  // namespace qx
