#include "sweep.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "fuzz_targets.h"

namespace qxfuzz {
namespace {

// Every card begins with a tag of 5 columns ("%" lines with one of 10) and
// every field of it on a multiple of 5 columns.
constexpr std::size_t kCell = 5;
constexpr std::size_t kCardColumns = 80;

// The values a field is set to, each with the spellings tried in turn: the
// first that fits the field's columns is written. A real field of 5
// columns takes the spelling without a point.
struct SweepValue {
  bool real;
  std::vector<std::string> spellings;
};
const std::vector<SweepValue>& sweepValues() {
  static const std::vector<SweepValue> values = {
      {true, {"1.E15", "1E15"}},      // the first value beyond reach
      {true, {"-1.E15", "-1E15"}},
      {true, {"1.E99", "1E99"}},      // beyond the exponent fields of the plot file
      {true, {"1.E300", "1E300"}},    // near the largest double
      {true, {"9.E14"}},              // just within reach: it must be taken whole
      {true, {"9.E3", "9E3"}},        // beyond a road's widths and offsets, within its lengths
      {true, {"9.E7", "9E7"}},        // within reach, far beyond a road: the drawings stay quick
      {true, {"9.E9", "9E9"}},
      {false, {"99999"}},             // the ends of an integer field of 5 columns (only there)
      {false, {"-9999"}},
  };
  return values;
}

// The values at which two fields of one data set are set together: a
// widening and an offset from it at 9e3, or both at 9e7, were found slow
// where each alone (and the two at different ones) is quick.
constexpr std::string_view kPairValues[] = {"9.E3", "9.E7"};

std::size_t valueIndex(std::string_view spelling) {
  const std::vector<SweepValue>& values = sweepValues();
  for (std::size_t v = 0; v < values.size(); ++v)
    if (values[v].spellings.front() == spelling) return v;
  std::abort();  // the pair's values are among the values
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as a card field holds one: a sign, digits with at most one
// point, an exponent with digits.
bool isNumber(std::string_view run, bool& real) {
  std::size_t k = 0;
  if (k < run.size() && (run[k] == '+' || run[k] == '-')) ++k;
  bool digits = false, point = false;
  for (; k < run.size() && (isDigit(run[k]) || run[k] == '.'); ++k) {
    if (run[k] == '.') {
      if (point) return false;
      point = true;
    } else {
      digits = true;
    }
  }
  if (!digits) return false;
  real = point;
  if (k == run.size()) return true;
  if (run[k] != 'E' && run[k] != 'e' && run[k] != 'D' && run[k] != 'd') return false;
  ++k;
  if (k < run.size() && (run[k] == '+' || run[k] == '-')) ++k;
  if (k == run.size()) return false;
  for (; k < run.size(); ++k)
    if (!isDigit(run[k])) return false;
  real = true;
  return true;
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string tagOf(const std::string& file, const SweepField& f) {
  const std::string_view line(file.data() + f.lineBegin, f.lineLength);
  return std::string(line.substr(0, line.starts_with("%") ? 2 * kCell : kCell));
}

// A child whose drawings were slow says so on stderr and ends with this status.
constexpr int kSlowStatus = 3;
constexpr std::string_view kSlowMark = "qxfuzz: slow drawings: ";
// Written before the drawings are timed: a child that its alarm ends after
// it was slow in them.
constexpr std::string_view kTimingMark = "qxfuzz: timing the drawings";

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

std::string slowReason(const SweepOptions& options) {
  return "slow: more than " + secondsText(options.slowSeconds) + " s of CPU for a read, plan plot, listing and DXF";
}

// What a child that failed left: the broken promise, the sanitizer's
// summary, a slow call, or how it ended.
std::string reasonOf(int status, const std::string& errors, const SweepOptions& options) {
  std::istringstream lines(errors);
  std::string line, summary;
  while (std::getline(lines, line)) {
    const std::size_t promise = line.find("qxfuzz: broken promise: ");
    if (promise != std::string::npos) return line.substr(promise + 24);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSlowStatus && line.starts_with(kSlowMark))
      return slowReason(options);
    if (summary.empty() && line.starts_with("SUMMARY: ")) summary = line.substr(9);
  }
  if (!summary.empty()) return summary;
  const bool timing = errors.find(kTimingMark) != std::string::npos;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM && timing) return slowReason(options);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    return "more than " + std::to_string(int(options.inputSeconds)) + " s for one input";
  if (WIFSIGNALED(status)) return std::string("ended by signal ") + strsignal(WTERMSIG(status));
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

std::string safeName(std::string text) {
  for (char& c : text)
    if (!(isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-' || c == '_')) c = '_';
  return text;
}

// The seconds a slow child gave ("more than ..." when its alarm ended it in
// its drawings), "" for another.
std::string slowSecondsOf(int status, const std::string& errors, double inputSeconds) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM && errors.find(kTimingMark) != std::string::npos)
    return "more than " + secondsText(inputSeconds);
  const std::size_t at = errors.find(kSlowMark);
  if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != kSlowStatus) return std::string();
  const std::size_t from = at + kSlowMark.size();
  return errors.substr(from, errors.find(' ', from) - from);
}

}  // namespace

std::string dataSetKind(const std::string& file, const std::string& targetName) {
  if (targetName == "bridge_cards") return "bridge length";
  int32_t word = 0;
  std::size_t begin = 0;
  while (begin < file.size()) {
    std::size_t end = file.find('\n', begin);
    if (end == std::string::npos) end = file.size();
    const std::string_view line(file.data() + begin, end - begin);
    // YOBI (I5 after the tag): the last card's word.
    if (line.starts_with("YOBI ")) word = std::atoi(std::string(line.substr(5, 5)).c_str());
    begin = end + 1;
  }
  return word >= 1 && word <= 3 ? "spare calculation " + std::to_string(word) : "alignment";
}

std::vector<SweepField> sweepFields(const std::string& file) {
  std::vector<SweepField> fields;
  std::size_t begin = 0, number = 0;
  while (begin < file.size()) {
    std::size_t end = file.find('\n', begin);
    if (end == std::string::npos) end = file.size();
    std::size_t length = end - begin;
    if (length > 0 && file[begin + length - 1] == '\r') --length;
    ++number;
    const std::string_view line(file.data() + begin, length);
    const std::size_t tag = line.starts_with("%") ? 2 * kCell : kCell;
    std::size_t previousEnd = tag;  // the first column after the last run
    for (std::size_t from = tag; from < line.size();) {
      if (line[from] == ' ') {
        ++from;
        continue;
      }
      std::size_t to = from;
      while (to < line.size() && line[to] != ' ') ++to;
      bool real = false;
      if (isNumber(line.substr(from, to - from), real)) {
        SweepField f;
        f.line = number;
        f.lineBegin = begin;
        f.lineLength = length;
        f.real = real;
        // The blank columns around it up to the grid, none of another run.
        const std::size_t next = line.find_first_not_of(' ', to);
        const std::size_t gridStart = from / kCell * kCell, gridEnd = (to + kCell - 1) / kCell * kCell;
        const std::size_t first = std::max(gridStart, previousEnd);
        std::size_t last = std::min(gridEnd, next == std::string_view::npos ? std::max(gridEnd, line.size()) : next);
        if (next == std::string_view::npos && last > kCardColumns) last = std::max(to, kCardColumns);
        // Written against the field's start unless it stood against its end.
        f.rightAligned = from != first && to == last;
        f.first = first;
        f.width = last - f.first;
        fields.push_back(f);
      }
      previousEnd = to;
      from = to;
    }
    begin = end + 1;
  }
  return fields;
}

std::string withField(const std::string& file, const SweepField& f, const std::vector<std::string>& spellings) {
  for (const std::string& value : spellings) {
    if (value.size() > f.width) continue;
    std::string line = file.substr(f.lineBegin, f.lineLength);
    if (line.size() < f.first + f.width) line.resize(f.first + f.width, ' ');
    std::string field(f.width, ' ');
    field.replace(f.rightAligned ? f.width - value.size() : 0, value.size(), value);
    line.replace(f.first, f.width, field);
    return file.substr(0, f.lineBegin) + line + file.substr(f.lineBegin + f.lineLength);
  }
  return std::string();
}

int sweep(Target run, const std::string& targetName, const std::vector<std::filesystem::path>& inputs,
          const SweepOptions& options) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::filesystem::create_directories(options.findings);

  // Every (file, field, value), in an order fixed by a seed, so that a sweep
  // cut short by its time has touched every file and every value alike.
  // A second field (not kNoField) is set too, to its own value.
  constexpr std::size_t kNoField = std::size_t(-1);
  struct Work {
    std::size_t file, field, value;
    std::size_t second = kNoField, secondValue = 0;
  };
  std::vector<std::string> files, kindOfFile;
  std::vector<std::vector<SweepField>> fields;
  std::vector<Work> work;
  std::size_t fieldCount = 0, realCount = 0;
  for (const auto& input : inputs) {
    files.push_back(readAll(input));
    kindOfFile.push_back(dataSetKind(files.back(), targetName));
    fields.push_back(sweepFields(files.back()));
    const std::size_t f = files.size() - 1;
    fieldCount += fields[f].size();
    for (std::size_t k = 0; k < fields[f].size(); ++k) {
      realCount += fields[f][k].real;
      for (std::size_t v = 0; v < sweepValues().size(); ++v)
        // A number without a point may stand in a real field (the interval
        // of a station line is written so): it gets the real values too.
        if (sweepValues()[v].real || !fields[f][k].real) work.push_back({f, k, v});
    }
  }
  std::mt19937_64 order(20261215);
  std::shuffle(work.begin(), work.end(), order);
  // Each field of a card kind (its tag and columns) at each value in each
  // kind of data set once first, from whichever file has it: the files
  // repeat their card kinds many times over, and a sweep cut short has then
  // tried every kind, the few data sets of a spare calculation among them.
  std::map<std::tuple<std::string, std::string, std::size_t, std::size_t>, bool> tried;
  const auto repeats = std::stable_partition(work.begin(), work.end(), [&](const Work& w) {
    const SweepField& f = fields[w.file][w.field];
    bool& seen = tried[{kindOfFile[w.file], tagOf(files[w.file], f), f.first, w.value}];
    const bool first = !seen;
    seen = true;
    return first;
  });
  // Then every two field kinds (card and columns) of a kind of data set that
  // stand in one file, both at each of kPairValues, each pair once, from a
  // file and fields chosen by the seed; then the repeats of the single
  // fields.
  std::map<std::tuple<std::string, std::string, std::size_t>, std::size_t> fieldKind;
  std::vector<std::size_t> fileOrder(files.size());
  for (std::size_t f = 0; f < files.size(); ++f) fileOrder[f] = f;
  std::shuffle(fileOrder.begin(), fileOrder.end(), order);
  std::set<std::pair<std::size_t, std::size_t>> pairsTried;
  std::vector<Work> pairs;
  for (const std::size_t f : fileOrder) {
    // One field of each kind in the file, chosen by the seed.
    std::vector<std::size_t> byKind(fields[f].size());
    for (std::size_t k = 0; k < byKind.size(); ++k) byKind[k] = k;
    std::shuffle(byKind.begin(), byKind.end(), order);
    std::map<std::size_t, std::size_t> fieldOfKind;
    for (const std::size_t k : byKind) {
      const SweepField& field = fields[f][k];
      const auto key = std::make_tuple(kindOfFile[f], tagOf(files[f], field), field.first);
      const std::size_t id = fieldKind.emplace(key, fieldKind.size()).first->second;
      fieldOfKind.emplace(id, k);
    }
    for (const auto& [a, k] : fieldOfKind)
      for (const auto& [b, m] : fieldOfKind)
        if (a < b && pairsTried.insert({a, b}).second)
          for (const std::string_view value : kPairValues)
            pairs.push_back({f, k, valueIndex(value), m, valueIndex(value)});
  }
  std::shuffle(pairs.begin(), pairs.end(), order);
  work.insert(repeats, pairs.begin(), pairs.end());
  const std::size_t kinds = tried.size();
  // The bytes of an input: the second field is written first where it
  // stands after the first, so that the first's offsets still hold (a field
  // at the end of its line may lengthen the line).
  auto inputOf = [&](const Work& w) {
    const std::vector<std::string>& spellings = sweepValues()[w.value].spellings;
    if (w.second == kNoField) return withField(files[w.file], fields[w.file][w.field], spellings);
    const SweepField &f = fields[w.file][w.field], &g = fields[w.file][w.second];
    const std::vector<std::string>& secondSpellings = sweepValues()[w.secondValue].spellings;
    const bool secondAfter = std::tie(g.lineBegin, g.first) > std::tie(f.lineBegin, f.first);
    const std::string once = secondAfter ? withField(files[w.file], g, secondSpellings)
                                         : withField(files[w.file], f, spellings);
    if (once.empty()) return once;
    return secondAfter ? withField(once, f, spellings) : withField(once, g, secondSpellings);
  };
  // Where an input sets its field (and its second field) and to what.
  auto placeOf = [&](const SweepField& f) {
    return std::to_string(f.line) + " columns " + std::to_string(f.first + 1) + "-" + std::to_string(f.first + f.width);
  };
  auto valueOf = [&](const Work& w, const std::string& bytes, std::size_t field) {
    const SweepField& f = fields[w.file][field];
    std::string value = bytes.substr(f.lineBegin + f.first, f.width);
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    return value;
  };

  struct Running {
    std::size_t work;
    std::filesystem::path errors;
  };
  std::map<pid_t, Running> running;
  std::size_t next = 0, done = 0, slow = 0;
  // Per kind of data set: its files, its (card, columns, value) kinds and
  // the inputs run.
  struct KindCounts {
    std::size_t files = 0, kinds = 0, inputs = 0;
  };
  std::map<std::string, KindCounts> byDataSet;
  for (const std::string& kind : kindOfFile) ++byDataSet[kind].files;
  for (const auto& [key, seen] : tried) ++byDataSet[std::get<0>(key)].kinds;
  struct Finding {
    std::string reason, tag, where, value, saved, dataSet, seconds;
  };
  std::vector<Finding> findings;
  // Each child runs in the folder of its slot, the library's work files
  // (TMPDIR) and the target's files alike: children run side by side.
  auto slotFolder = [&](int slot) { return options.findings / (".slot-" + std::to_string(slot)); };
  std::vector<int> freeSlots;
  for (int k = options.jobs; k >= 1; --k) {
    freeSlots.push_back(k);
    std::filesystem::create_directories(slotFolder(k));
  }
  std::map<pid_t, int> slotOf;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

  while (true) {
    while (next < work.size() && !freeSlots.empty() && elapsed() < options.seconds) {
      const Work w = work[next++];
      const std::string bytes = inputOf(w);
      if (bytes.empty()) continue;  // no spelling fits the field
      const int slot = freeSlots.back();
      freeSlots.pop_back();
      const std::filesystem::path errors = slotFolder(slot) / "stderr";
      std::fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        setenv("TMPDIR", slotFolder(slot).c_str(), 1);
        useFolder(slotFolder(slot).string());
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
          dup2(fd, 2);
          close(fd);
        }
        alarm(unsigned(std::ceil(options.inputSeconds)));
        run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        std::fprintf(stderr, "%s\n", std::string(kTimingMark).c_str());
        std::fflush(stderr);
        const double seconds =
            drawingSeconds(targetName, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (seconds > options.slowSeconds) {
          std::fprintf(stderr, "%s%s s\n", std::string(kSlowMark).c_str(), secondsText(seconds).c_str());
          std::fflush(stderr);
          _exit(kSlowStatus);
        }
        _exit(0);
      }
      if (child < 0) {
        std::perror("fork");
        freeSlots.push_back(slot);
        break;
      }
      running[child] = {next - 1, errors};
      slotOf[child] = slot;
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) break;
    const auto it = running.find(ended);
    if (it == running.end()) continue;
    ++done;
    ++byDataSet[kindOfFile[work[it->second.work].file]].inputs;
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      const Work w = work[it->second.work];
      const SweepField& f = fields[w.file][w.field];
      const std::string bytes = inputOf(w);
      Finding finding;
      const std::string errors = readAll(it->second.errors);
      finding.reason = reasonOf(status, errors, options);
      finding.seconds = slowSecondsOf(status, errors, options.inputSeconds);
      if (!finding.seconds.empty()) ++slow;
      finding.dataSet = kindOfFile[w.file];
      finding.tag = tagOf(files[w.file], f);
      finding.where = inputs[w.file].string() + ":" + placeOf(f);
      finding.value = valueOf(w, bytes, w.field);
      std::string name = targetName + "-" + safeName(inputs[w.file].filename().string()) + "-line" +
                         std::to_string(f.line) + "-col" + std::to_string(f.first + 1) + "-" + safeName(finding.value);
      if (w.second != kNoField) {
        const SweepField& g = fields[w.file][w.second];
        const std::string second = valueOf(w, bytes, w.second);
        finding.where += " and " + placeOf(g);
        finding.value += " with " + second;
        name += "-line" + std::to_string(g.line) + "-col" + std::to_string(g.first + 1) + "-" + safeName(second);
      }
      finding.saved = (options.findings / name).string();
      std::ofstream(finding.saved, std::ios::binary) << bytes;
      findings.push_back(finding);
    }
    freeSlots.push_back(slotOf[ended]);
    slotOf.erase(ended);
    running.erase(it);
  }
  for (int k = 1; k <= options.jobs; ++k) std::filesystem::remove_all(slotFolder(k));

  // The summary: what broke, by card kind, with every finding below.
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<const Finding*>> byKind;
  for (const Finding& f : findings) byKind[{f.dataSet, f.tag, f.reason}].push_back(&f);
  std::ostringstream out;
  out << "== sweep " << targetName << ": " << files.size() << " files, " << fieldCount << " fields (" << realCount
      << " real, " << kinds << " kinds: data set, card, columns, value; " << pairs.size()
      << " pairs of kinds of one data set, both at 9.E3 or at 9.E7), " << done << " of " << work.size()
      << (next == work.size() ? " inputs (every one)" : " inputs") << " in " << int(elapsed()) << " s, "
      << findings.size() << " finding(s) in " << options.findings.string() << ", " << slow
      << " slow call(s) (more than " << secondsText(options.slowSeconds)
      << " s of CPU for a read, plan plot, listing and DXF)\n";
  for (const auto& [kind, counts] : byDataSet)
    out << "  " << kind << ": " << counts.inputs << " inputs of " << counts.files << " files, " << counts.kinds
        << " kinds\n";
  for (const auto& [kind, list] : byKind) {
    std::map<std::string, int> values;
    for (const Finding* f : list) ++values[f->value];
    out << "  " << list.size() << "  " << std::get<0>(kind) << "  " << std::get<1>(kind) << "  " << std::get<2>(kind)
        << "  (values:";
    for (const auto& [value, count] : values) out << " " << value << " x" << count;
    out << "; e.g. " << list.front()->where << ")\n";
  }
  std::fputs(out.str().c_str(), stdout);
  std::ofstream summary(options.findings / ("summary-" + targetName + ".txt"));
  summary << out.str() << "\n";
  for (const Finding& f : findings)
    summary << f.dataSet << " | " << f.tag << " | " << f.reason << (f.seconds.empty() ? "" : " (" + f.seconds + " s)")
            << " | " << f.value << " | " << f.where << " | " << f.saved << "\n";
  return 0;
}

}  // namespace qxfuzz
