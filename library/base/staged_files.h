#pragma once
// A set of files written together: each file's bytes go to a temporary file
// beside its target first; only when every one of them is on disk are they
// renamed over their targets. A set that fails on the way leaves every
// target as it was.
#include <string>
#include <vector>

namespace qx {

class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles() { discard(); }

  // Writes the bytes beside `target`; false when that cannot be done (the
  // set is then best discarded).
  bool stage(const std::string& target, const std::string& bytes);
  // Renames every staged file over its target; false when a rename failed.
  bool commit();
  // Removes the staged files.
  void discard();

 private:
  struct Staged {
    std::string target, temporary;
  };
  std::vector<Staged> staged_;
};

// Records as a text file: each with its trailing blanks cut and CR LF.
class TextRecords {
 public:
  void add(const std::string& record);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace qx
