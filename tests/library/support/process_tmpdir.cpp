// Every test process works in a temporary folder of its own.
//
// ctest runs the tests of one program as separate processes side by side, all
// with the same TMPDIR. Tests write their scratch files there under fixed
// names (copies of fixtures, saved data files, plot files), and the library
// keeps its private folder below it: two processes sharing it would read each
// other's files. Before any test runs, TMPDIR is pointed at a fresh folder
// below the one given; the folder is removed when the process that made it
// ends (a forked child leaves it alone). A test program that starts another
// copy of itself passes its folder on: the copy keeps it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kMarker = "QX_TEST_PROCESS_TMPDIR";

class ProcessTmpdir {
 public:
  ProcessTmpdir() {
    if (std::getenv(kMarker) != nullptr) return;  // started by a test process
    const char* given = std::getenv("TMPDIR");
    std::string pattern = std::string(given && *given ? given : "/tmp") + "/qxtest-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;  // keep the shared folder
    // Open to others as the shared folder is: some tests drop to another user.
    chmod(pattern.c_str(), 0755);
    folder_ = pattern;
    owner_ = getpid();
    setenv("TMPDIR", folder_.c_str(), 1);
    setenv(kMarker, folder_.c_str(), 1);
  }
  ~ProcessTmpdir() {
    if (folder_.empty() || getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ProcessTmpdir(const ProcessTmpdir&) = delete;
  ProcessTmpdir& operator=(const ProcessTmpdir&) = delete;

 private:
  std::string folder_;
  pid_t owner_ = 0;
};

const ProcessTmpdir processTmpdir;

}  // namespace
