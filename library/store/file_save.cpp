/*
 * Saves a file by writing a temporary one beside it and renaming that over the target once
 * everything has succeeded. The order is open, then write for each record, then commit or abandon;
 * open first abandons a save still pending.
 */
#include "store/file_save.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "store/unit_files.h"

namespace qx {
namespace {

// Saving through a symbolic link replaces the file it points to, not the link.
std::string resolvedTarget(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
  char resolved[PATH_MAX];
  // If the link cannot be resolved, its own path is kept, and the later rename replaces the link.
  if (realpath(target.c_str(), resolved) == nullptr) return target;
  return resolved;
}

// The permissions the saved file gets: those of the old file, or those a
// newly created file would get.
mode_t savedFileMode(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  // umask can be read only by setting it, so the old mask is restored at once. A mask of 022 gives
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool flushToDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  return (close(fd) == 0) && flushed;
}

}  // namespace

bool FileSave::open(int32_t unit, std::string_view target, int32_t recordLength) {
  abandon();
  target_ = resolvedTarget(std::string(target));
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // A rename cannot cross file systems, hence the same folder: "/a/b.dat" gives
  // "/a/.b.dat.XXXXXX".
  std::string pattern = folder + "." + base + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  // mkstemp creates the file with mode 0600, which the rename would carry over to the target.
  const bool prepared = fchmod(fd, savedFileMode(target_)) == 0;
  close(fd);
  temporary_ = pattern;
  if (!prepared || IWF_OPEN(unit, temporary_, 0, recordLength) != 0) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  unit_ = unit;
  open_ = true;
  failed_ = false;
  return true;
}

void FileSave::write(std::string_view record) { IWF_WRITE(unit_, record); }

bool FileSave::commit() {
  if (!open_) return false;
  open_ = false;
  // write returns nothing, so failed records show up only here.
  if (unitWriteFailed(unit_)) failed_ = true;
  if (IW_CLOSE(unit_, 0) != 0) failed_ = true;
  // The flush comes before the rename so that the target name does not come to stand for data not
  // yet on disk. On failure only the temporary file is removed.
  if (!failed_ && flushToDisk(temporary_) && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  std::remove(temporary_.c_str());
  temporary_.clear();
  return false;
}

// After a commit nothing is open or named, so this does nothing.
void FileSave::abandon() {
  if (open_) IW_CLOSE(unit_, 0);
  open_ = false;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace qx
