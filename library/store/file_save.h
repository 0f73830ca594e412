#pragma once
// Saving a file without risk to the old one: the unit is bound to a new
// temporary file beside the target; only when every write succeeded is the
// file flushed to disk and renamed over the target. Otherwise the temporary
// file is removed and the target stays as it was.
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

  // Binds the unit to a new temporary file in the target's folder; false
  // when it cannot be created (nothing is left behind).
  bool open(int32_t unit, std::string_view target, int32_t recordLength);
  // Writes one text record; a failed write, this one or any other on the
  // unit, makes commit fail.
  void write(std::string_view record);
  // Closes the unit, flushes the file and renames it over the target; false
  // when any write or step failed (the target is untouched then).
  bool commit();
  // Closes the unit and removes the temporary file.
  void abandon();

 private:
  int32_t unit_ = 0;
  std::string target_;
  std::string temporary_;
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace qx
