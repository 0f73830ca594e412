#pragma once
// Saving a file without risk to the old one. Where the target's folder allows
// a new file, the unit is bound to a temporary file beside the target; only
// when every write succeeded is the file flushed to disk and renamed over the
// target, otherwise the temporary file is removed. Where the folder forbids a
// new file, the records go to a work file in the private temporary folder;
// at the commit the room for them is reserved in the target before its first
// byte changes, then they are written over it and it is cut to their length
// (the old bytes are kept in memory and put back should a write fail after
// all). Either way a failed save leaves the target as it was.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

class FileSave {
 public:
  FileSave() = default;
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;
  ~FileSave() { abandon(); }

  // Binds the unit to the file that the records go to; false, after the
  // unit-file box that names the target as the caller gave it, when the
  // target cannot be written (nothing is changed then).
  bool open(int32_t unit, std::string_view target, int32_t recordLength);
  // Writes one text record; a failed write, this one or any other on the
  // unit, makes commit fail.
  void write(std::string_view record);
  // Writes records that the caller put together as IWF_WRITELINES takes them.
  void writeLines(std::string_view records);
  // A record that the caller could not put together (a number no field of
  // it holds): commit fails.
  void refuse() { failed_ = true; }
  // Closes the unit, flushes the file to disk and, beside the target,
  // renames it over the target; false when any write or step failed, when
  // any transfer of another unit failed since the open (a work file that the
  // records come from may be cut), or when FORMND could not write a real
  // since the open (a record holds a blank field in its place): the target
  // then holds its old bytes.
  bool commit();
  // Closes the unit and leaves the target as it was before open.
  void abandon();
  // For a file that its reader takes at once and then removes (a work file
  // handed to the program): commit puts it in place as before but does not
  // wait for the disk.
  void handOver() { handOver_ = true; }
  // Whether commit waits for the disk: not for a file handed over, nor for
  // one in the private temporary folder, whose files are all work files of
  // the library and the program (an undo step's data set, which is read at
  // once and removed) and survive no restart.
  bool waitsForDisk() const;

 private:
  bool openBeside(int32_t recordLength, int fd, std::string pattern);
  bool openInPlace(int32_t recordLength);
  bool commitInPlace();
  void restoreTarget();
  void cannotOpen(int error) const;

  int32_t unit_ = 0;
  std::string given_;      // the path as the caller gave it, for messages
  std::string target_;     // the file that is replaced (a link resolved)
  std::string temporary_;  // beside the target; empty when writing in place
  bool inPlace_ = false;
  bool existed_ = false;   // in place: the target existed before
  std::string workFile_;   // in place: where the records go until the commit
  bool open_ = false;
  bool failed_ = false;
  bool handOver_ = false;
  int64_t failedTransfersAtOpen_ = 0;
  int64_t unwrittenRealsAtOpen_ = 0;
};

}  // namespace qx
