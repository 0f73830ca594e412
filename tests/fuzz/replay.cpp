// Replays the regression inputs of the fuzz targets through the same target
// code, as an ordinary test: replay <target> <folder>. Every file of the
// folder is one input; a broken promise aborts with its text on stderr.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s data_file|cards|exports <folder>\n", argv[0]);
    return 2;
  }
  const std::string target = argv[1];
  auto run = target == "data_file" ? qxfuzz::dataFile
             : target == "cards"   ? qxfuzz::cards
             : target == "exports" ? qxfuzz::exportCalls
                                   : nullptr;
  if (run == nullptr) {
    std::fprintf(stderr, "unknown target %s\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
    if (entry.is_regular_file() && entry.path().filename() != "README") inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  qxfuzz::startOnce(QX_TEST_DATA);
  for (const auto& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "%s\n", input.filename().c_str());
    run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
