#pragma once
// The sweep of scripts/fuzz.sh: every numeric field of every data file set
// in turn to a few values at and beyond the reach of a number (and a few
// within it), each result held to the promises of a fuzz target and its
// drawings to the time they may take.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qxfuzz {

using Target = void (*)(const uint8_t*, std::size_t);

// A numeric field of a data file as the sweep finds it: a run of columns
// holding a number, widened into the blank columns around it up to the
// 5-column grid on which the fields of every card begin.
struct SweepField {
  std::size_t line = 0;         // 1-based
  std::size_t lineBegin = 0;    // byte offset of the line in the file
  std::size_t lineLength = 0;   // bytes of the line, without its end
  std::size_t first = 0;        // 0-based column of the field's first column
  std::size_t width = 0;        // its columns
  bool rightAligned = false;    // the number stood against the field's end
  bool real = false;            // a point or an exponent: a real field
};

// The numeric fields of the bytes of a data file.
std::vector<SweepField> sweepFields(const std::string& file);

// The file with the field set to the first of the spellings that fits its
// columns (left- or right-aligned as the number stood); empty when none fits.
std::string withField(const std::string& file, const SweepField& field, const std::vector<std::string>& spellings);

struct SweepOptions {
  double seconds = 600;       // the whole sweep stops after this
  int jobs = 1;               // inputs run at once, each in a child
  double inputSeconds = 5;    // an input that takes longer is a finding
  // A read, plan plot, listing and DXF of an input that take more CPU
  // seconds than this are a slow call: counted, and a finding.
  double slowSeconds = 0.5;
  std::filesystem::path findings;  // where findings and the summary go
};

// The kind of data set that a data file read by the target of that name
// holds: "bridge length" for the bridge-length program's target, else
// "spare calculation 1" to "3" after a YOBI card of that word (the last one
// counts), else "alignment".
std::string dataSetKind(const std::string& file, const std::string& targetName);

// Runs every field of every input at every value through the target, each
// in a child process, and times the drawings of each (drawingSeconds);
// prints and writes (summary.txt) what it found. The exit status is 0 either
// way: findings are read from the summary.
int sweep(Target run, const std::string& targetName, const std::vector<std::filesystem::path>& inputs,
          const SweepOptions& options);

}  // namespace qxfuzz
