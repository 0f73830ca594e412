// libFuzzer entry of the bridge-length cards target (see fuzz_targets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qxfuzz::startOnce(QX_TEST_DATA);
  qxfuzz::bridgeCards(data, size);
  return 0;
}
