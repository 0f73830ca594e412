// Replays inputs of the fuzz targets through the same target code:
//   replay [--each-in-a-child] <target> <folder>...
//   replay --sweep <seconds> <jobs> <findings folder> <target> <folder or file>...
//   replay --time <target> <file>...
// Every file of the folders is one input. As an ordinary test (the
// regression inputs of a target) a broken promise aborts with its text on
// stderr. With --each-in-a-child (the coverage replay of the corpora) every
// input runs in a child process of its own, so that one that breaks a
// promise ends only its child; the failures are counted and shown. With
// --sweep (scripts/fuzz.sh) every numeric field of every data file (".qxa",
// ".cards" or a seed without an extension) is set in turn to values beyond
// and within reach, each result held to the target's promises and its
// drawings to their time (sweep.h). With --time (scripts/fuzz.sh, in a build
// without the sanitizers) each file's read, plan plot, listing and DXF are
// timed as the sweep times them, each in a child: the sanitizers slow them
// several times over, so a slow call of the sweep is timed again so.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "qx420.h"
#include "sweep.h"

namespace {

using qxfuzz::Target;

void runFile(Target run, const std::filesystem::path& input) {
  std::ifstream in(input, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A data file of the sweep: a ".qxa" file, the cards of a seed (".cards")
// or a seed without an extension.
bool isDataFile(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension.empty() || extension == ".qxa" || extension == ".cards";
}

// Times the drawings of each file as the sweep does, in a child each, and
// prints the seconds of each and those over the sweep's bound; 1 where any
// is over it.
int timeFiles(const std::string& target, const std::vector<std::filesystem::path>& files) {
  const double bound = qxfuzz::SweepOptions{}.slowSeconds;
  int slow = 0;
  const char* tmp = std::getenv("TMPDIR");
  for (const auto& file : files) {
    // Each child starts the library in a folder of its own.
    std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qxtime-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
      std::perror("mkdtemp");
      return 2;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      setenv("TMPDIR", folder.c_str(), 1);
      qxfuzz::startOnce(QX_TEST_DATA);
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const double seconds = qxfuzz::drawingSeconds(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      std::printf("%.2f s  %s\n", seconds, file.c_str());
      std::fflush(stdout);
      TERMDLL();
      std::_Exit(seconds > bound ? 3 : 0);
    }
    int status = 0;
    const bool ended = child >= 0 && waitpid(child, &status, 0) == child;
    std::filesystem::remove_all(folder);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++slow;
      if (!(WIFEXITED(status) && WEXITSTATUS(status) == 3)) std::printf("failed: %s\n", file.c_str());
    }
  }
  std::printf("%zu input(s) timed, %d over %.2f s of CPU for a read, plan plot, listing and DXF\n", files.size(),
              slow, bound);
  return slow > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--time") == 0) {
    return timeFiles(argv[2], std::vector<std::filesystem::path>(argv + 3, argv + argc));
  }
  int first = 1;
  const bool eachInAChild = argc > 1 && std::strcmp(argv[1], "--each-in-a-child") == 0;
  const bool sweep = argc > 1 && std::strcmp(argv[1], "--sweep") == 0;
  if (eachInAChild) ++first;
  qxfuzz::SweepOptions sweepOptions;
  if (sweep && argc > 4) {
    sweepOptions.seconds = std::atof(argv[2]);
    sweepOptions.jobs = std::max(1, std::atoi(argv[3]));
    sweepOptions.findings = argv[4];
    first += 4;
  }
  if (argc < first + 2 || (sweep && first == 1)) {
    std::fprintf(stderr,
                 "usage: %s [--each-in-a-child] data_file|cards|bridge_cards|exports <folder>...\n"
                 "       %s --sweep <seconds> <jobs> <findings folder> data_file|cards|bridge_cards <folder or file>...\n"
                 "       %s --time data_file|cards|bridge_cards <file>...\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  const std::string target = argv[first];
  const Target run = target == "data_file"      ? qxfuzz::dataFile
                     : target == "cards"        ? qxfuzz::cards
                     : target == "bridge_cards" ? qxfuzz::bridgeCards
                     : target == "exports"      ? qxfuzz::exportCalls
                                                : nullptr;
  if (run == nullptr) {
    std::fprintf(stderr, "unknown target %s\n", argv[first]);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  for (int k = first + 1; k < argc; ++k) {
    if (sweep && std::filesystem::is_regular_file(argv[k])) inputs.push_back(argv[k]);
    if (!std::filesystem::is_directory(argv[k])) continue;
    for (const auto& entry : std::filesystem::directory_iterator(argv[k]))
      if (entry.is_regular_file() && entry.path().filename() != "README" && (!sweep || isDataFile(entry.path())))
        inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
  qxfuzz::startOnce(QX_TEST_DATA);
  if (sweep) return qxfuzz::sweep(run, target, inputs, sweepOptions);
  int failed = 0;
  for (const auto& input : inputs) {
    if (!eachInAChild) {
      std::fprintf(stderr, "%s\n", input.filename().c_str());
      runFile(run, input);
      continue;
    }
    const pid_t child = fork();
    if (child == 0) {
      runFile(run, input);
      std::exit(0);  // the coverage counts are written at the exit
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failed;
      std::fprintf(stderr, "failed: %s\n", input.c_str());
    }
  }
  std::printf("%zu inputs replayed", inputs.size());
  if (eachInAChild) std::printf(", %d failed", failed);
  std::printf("\n");
  return 0;
}
