#pragma once
// What the fuzzers and the replay of their regression inputs run: each
// target takes one input and checks the library's promises about it. A
// broken promise is reported on stderr and ends the process with abort(),
// which libFuzzer records as a crash and the replay test as a failure.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qxfuzz {

// Starts the library once per process (private temporary folder, messages
// swallowed). dataFolder is the test data folder (the exports target reads
// its starting data set from it).
void startOnce(const std::string& dataFolder);

// Keeps the files of this process's inputs in the folder from now on: a
// child that runs beside others (the sweep's) must not share its files.
void useFolder(const std::string& folder);

// (a) The bytes as a data file: READFILE; when it is accepted, WRITEFILE
// must succeed, the saved file must read back, and saving it again must give
// the same bytes.
void dataFile(const uint8_t* data, std::size_t size);

// (b) The same with the bytes taken as cards: each line padded or cut to the
// 80 columns of a card, an END card added.
void cards(const uint8_t* data, std::size_t size);

// (c) The same cards read by the bridge-length program.
void bridgeCards(const uint8_t* data, std::size_t size);

// (d) A valid data set chosen by the first byte (of either program), then the
// rest as a sequence of export calls with names, counts, values and records
// from the bytes; afterwards the data set must still save and read back.
void exportCalls(const uint8_t* data, std::size_t size);

// The CPU seconds that the drawings of an input take as the target of that
// name reads it (data_file, cards, bridge_cards): from a fresh library, a
// READFILE and, when it is accepted, the plan plot, the listing and the plan
// DXF (their results are not held to anything here). -1 for another target.
double drawingSeconds(const std::string& target, const uint8_t* data, std::size_t size);

}  // namespace qxfuzz
