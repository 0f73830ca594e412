#pragma once
// Appending records to a file without risk to what it held. The records are
// collected first and appended in one go; when a write fails the file is cut
// back to its old length, so it holds either every record or none.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

class AppendSave {
 public:
  // One text record: trailing blanks cut, then CR LF.
  void write(std::string_view record);
  // Appends the records to `path` (created when missing): false, with the
  // file as it was, when it cannot be opened (`opened` false) or a write fails.
  bool commit(const std::string& path, bool& opened);

 private:
  std::string bytes_;
};

}  // namespace qx
