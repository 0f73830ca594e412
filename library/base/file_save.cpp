#include "base/file_save.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "base/frame_state.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Saving through a symbolic link replaces the file it points to, not the link.
std::string resolvedTarget(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
  char resolved[PATH_MAX];
  if (realpath(target.c_str(), resolved) == nullptr) return target;
  return resolved;
}

// The permissions the saved file gets: those of the old file, or those a
// newly created file would get.
mode_t savedFileMode(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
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

bool readWhole(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    bytes.append(buffer, std::size_t(got));
  }
  return close(fd) == 0;
}

// Writes every byte at its offset; false when a write failed.
bool writeAt(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// The kernel refuses every write that reaches past the process's file size
// limit, also one inside the file's old length, where the disk has the room.
bool withinFileSizeLimit(std::size_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur) return true;
  errno = EFBIG;
  return false;
}

// Writes the bytes over the file in place, its room made sure of first: the
// new length is reserved on the disk before the first byte changes, so that
// a full disk (or the file size limit) fails the save with the old bytes
// untouched; only then are the bytes written and the file cut to their
// length. A write that fails after all (an input or output error) puts the
// old bytes back, within the room reserved. `existed` false: the file was
// made for this save and is removed on failure. Flushed to disk unless
// `flush` is false.
bool overwriteInPlace(const std::string& path, std::string_view bytes, std::string_view oldBytes, bool existed,
                      bool flush) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  auto fail = [&](bool restore) {
    const int error = errno;
    if (restore && existed) {
      writeAt(fd, oldBytes);
      if (ftruncate(fd, off_t(oldBytes.size())) == 0) fsync(fd);
    } else if (struct stat info {}; existed && fstat(fd, &info) == 0 && info.st_size != off_t(oldBytes.size())) {
      // Reserving lengthened the file before it failed: its old length
      // again (a cut needs no room).
      (void)!ftruncate(fd, off_t(oldBytes.size()));
    }
    close(fd);
    if (!existed) std::remove(path.c_str());
    errno = error;
    return false;
  };
  if (!withinFileSizeLimit(std::max(bytes.size(), oldBytes.size()))) return fail(false);
  if (!bytes.empty()) {
    if (const int error = posix_fallocate(fd, 0, off_t(bytes.size())); error != 0) {
      errno = error;
      return fail(false);
    }
  }
  if (!writeAt(fd, bytes) || ftruncate(fd, off_t(bytes.size())) != 0 || (flush && fsync(fd) != 0)) return fail(true);
  return close(fd) == 0;
}

}  // namespace

void FileSave::cannotOpen(int error) const { cannotOpenMessage(given_, error); }

bool FileSave::waitsForDisk() const {
  if (handOver_) return false;
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
  const std::string temporary = temporaryFolder();
  if (temporary.empty()) return true;
  char where[PATH_MAX], work[PATH_MAX];
  return realpath(folder.c_str(), where) == nullptr || realpath(temporary.c_str(), work) == nullptr ||
         std::string_view(where) != std::string_view(work);
}

bool FileSave::open(int32_t unit, std::string_view target, int32_t recordLength) {
  abandon();
  given_ = std::string(target);
  target_ = resolvedTarget(given_);
  unit_ = unit;
  failed_ = false;
  failedTransfersAtOpen_ = failedUnitTransfers();
  unwrittenRealsAtOpen_ = frameState().unwrittenReals;
  // A file that the user may not write is not replaced either: the save
  // fails as writing into the file itself would.
  if (access(target_.c_str(), F_OK) == 0) {
    const int fd = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      cannotOpen(errno);
      return false;
    }
    close(fd);
  }
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string pattern = folder + "." + base + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) return openBeside(recordLength, fd, pattern);
  // The folder forbids a new file (or a temporary name): write in place.
  return openInPlace(recordLength);
}

bool FileSave::openBeside(int32_t recordLength, int fd, std::string pattern) {
  const bool prepared = fchmod(fd, savedFileMode(target_)) == 0;
  const int prepareError = errno;
  close(fd);
  temporary_ = std::move(pattern);
  if (!prepared || IWF_OPEN(unit_, temporary_, kUnitSilent, recordLength) != 0) {
    const int error = prepared ? errno : prepareError;
    std::remove(temporary_.c_str());
    temporary_.clear();
    cannotOpen(error);
    return false;
  }
  open_ = true;
  return true;
}

bool FileSave::openInPlace(int32_t recordLength) {
  existed_ = access(target_.c_str(), F_OK) == 0;
  if (!existed_) {
    // Made now, so that a target that cannot be made fails here, as beside it.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      cannotOpen(errno);
      return false;
    }
    close(fd);
  }
  inPlace_ = true;
  // The records go to a work file first: the target changes only at the
  // commit, when their length is known and the room for it can be made sure of.
  if (IWF_OPEN(unit_, "", kUnitGeneratedName | kUnitSilent, recordLength) != 0) {
    const int error = errno;
    restoreTarget();
    cannotOpen(error);
    return false;
  }
  workFile_ = unitPath(unit_);
  open_ = true;
  return true;
}

// In place: the target as it was before the save (no file where there was
// none); the work file removed.
void FileSave::restoreTarget() {
  inPlace_ = false;
  if (!existed_) std::remove(target_.c_str());
  if (!workFile_.empty()) std::remove(workFile_.c_str());
  workFile_.clear();
}

// In place, once every record is in the work file: its bytes over the target.
bool FileSave::commitInPlace() {
  std::string bytes, oldBytes;
  const bool written = readWhole(workFile_, bytes) && (!existed_ || readWhole(target_, oldBytes)) &&
                       overwriteInPlace(target_, bytes, oldBytes, existed_, waitsForDisk());
  std::remove(workFile_.c_str());
  workFile_.clear();
  inPlace_ = false;
  return written;
}

void FileSave::write(std::string_view record) {
  if (IWF_WRITE(unit_, record) != 0) failed_ = true;
}

void FileSave::writeLines(std::string_view records) {
  if (IWF_WRITELINES(unit_, records) != 0) failed_ = true;
}

bool FileSave::commit() {
  if (!open_) return false;
  open_ = false;
  if (unitWriteFailed(unit_)) failed_ = true;
  if (IW_CLOSE(unit_, 0) != 0) failed_ = true;
  if (failedUnitTransfers() != failedTransfersAtOpen_) failed_ = true;
  if (frameState().unwrittenReals != unwrittenRealsAtOpen_) failed_ = true;
  if (inPlace_) {
    if (!failed_ && commitInPlace()) return true;
    restoreTarget();
    return false;
  }
  if (!failed_ && (!waitsForDisk() || flushToDisk(temporary_)) &&
      std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  std::remove(temporary_.c_str());
  temporary_.clear();
  return false;
}

void FileSave::abandon() {
  if (open_) IW_CLOSE(unit_, 0);
  open_ = false;
  if (inPlace_) restoreTarget();
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace qx
