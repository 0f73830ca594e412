// Replays inputs of the fuzz targets through the same target code:
//   replay [--each-in-a-child] <target> <folder>...
// Every file of the folders is one input. As an ordinary test (the
// regression inputs of a target) a broken promise aborts with its text on
// stderr. With --each-in-a-child (the coverage replay of the corpora) every
// input runs in a child process of its own, so that one that breaks a
// promise ends only its child; the failures are counted and shown.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

using Target = void (*)(const uint8_t*, std::size_t);

void runFile(Target run, const std::filesystem::path& input) {
  std::ifstream in(input, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool eachInAChild = argc > 1 && std::strcmp(argv[1], "--each-in-a-child") == 0;
  if (eachInAChild) ++first;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: %s [--each-in-a-child] data_file|cards|bridge_cards|exports <folder>...\n", argv[0]);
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
    if (!std::filesystem::is_directory(argv[k])) continue;
    for (const auto& entry : std::filesystem::directory_iterator(argv[k]))
      if (entry.is_regular_file() && entry.path().filename() != "README") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  qxfuzz::startOnce(QX_TEST_DATA);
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
