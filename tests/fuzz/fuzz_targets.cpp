#include "fuzz_targets.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "qx420.h"

namespace qxfuzz {

std::vector<int32_t>& openedUnits();

namespace {

// The GUI's standard limits, caller kind 1 (as the library tests start it).
int32_t gLimits[] = {4200000, kMaxln, kMaxen, kMaxcr, kMaxvg, kMaxv1, kMaxgr, kMaxcg, kMaxc1, kMaxcl, kMaxst, 4,
                     kMaxh2,  2000,   kMaxorl, 1,     kMaxbg, 4,      0,      0,      10,     0};

// The data sets an exports input starts from, chosen by its first byte, with
// the program they belong to (2: the bridge-length program). The order is
// fixed: a regression input names its start by its place here.
struct StartSet {
  const char* file;  // below tests/
  int programMode;
};
constexpr StartSet kStartSets[] = {
    {"fuzz/exports_start.qxa", 1},
    {"data/heights.qxa", 1},
    {"data/haunch_road.qxa", 1},
    {"data/leveling_road.qxa", 1},
    {"data/section_road.qxa", 1},
    {"data/dxf_road.qxa", 1},
    {"data/results_road.qxa", 1},
    {"data/girder_crosses.qxa", 1},
    {"fuzz/start/skeleton_lines_and_box_girders.qxa", 1},
    {"fuzz/start/skeleton_lines_crosses_and_bends.qxa", 1},
    {"fuzz/start/skeleton_deck.qxa", 1},
    {"fuzz/start/leveling_concrete.qxa", 1},
    {"fuzz/start/haunch_heights.qxa", 1},
    {"fuzz/start/haunch_heights_and_skeleton.qxa", 1},
    {"fuzz/start/haunch_under_transformation.qxa", 1},
    {"fuzz/start/pier_steps.qxa", 1},
    {"fuzz/start/section_view_block.qxa", 1},
    {"fuzz/start/bridge_length_block.qxa", 2},
    {"fuzz/start/bridge_length.qxa", 2},
    {"fuzz/start/skeleton_with_boundaries.qxa", 1},
    {"fuzz/start/leveling_concrete_with_camber.qxa", 1},
    {"fuzz/start/crossing_point_lists.qxa", 1},
    {"fuzz/start/coordinate_table.qxa", 1},
    {"fuzz/start/ip_fitting.qxa", 1},
};
constexpr std::size_t kStartSetCount = std::size(kStartSets);

struct Process {
  bool started = false;
  std::string folder;                  // private folder of this process's files
  std::string testsFolder;             // tests/ of the source tree
  std::vector<std::string> startData;  // the bytes of each start set
};

Process& process() {
  static Process p;
  return p;
}

// The boxes the library has shown since the count was last cleared.
int gBoxes = 0;
void quiet(const char*, const char*, int) { ++gBoxes; }

[[noreturn]] void broken(const char* promise) {
  std::fprintf(stderr, "qxfuzz: broken promise: %s\n", promise);
  std::fflush(stderr);
  abort();
}

std::string path(const char* name) { return process().folder + "/" + name; }

void writeBytes(const std::string& file, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) broken("the fuzzer's own input file can be written");
  if (size != 0 && std::fwrite(data, 1, size, f) != size) broken("the fuzzer's own input file can be written");
  std::fclose(f);
}

std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every input starts from a fresh library in its program, so that an input
// found by the fuzzer fails the same way when replayed alone.
void restart(int programMode) {
  TERMDLL();
  setenv("QUIMBLEX_PROGRAM_MODE", programMode == 2 ? "2" : "1", 1);
  if (INITDLL250(gLimits) != 0) broken("the library starts");
  QxMessageHandler handler = quiet;
  QXSETMESSAGEHANDLER(&handler);
}

// The data set now current must save, read back and save to the same bytes.
void checkSaveReadBack() {
  const std::string first = path("first.qxa"), second = path("second.qxa");
  if (WRITEFILE(first.c_str()) != 0) broken("an accepted data set can be saved");
  if (READFILE(first.c_str()) != 0) broken("a saved data file can be read again");
  if (WRITEFILE(second.c_str()) != 0) broken("a data set read from a saved file can be saved");
  if (readBytes(first) != readBytes(second)) broken("a saved data file reads back as the same data set");
}

// True when the saved file holds a control card and no line or cross
// definition (each refers to the control card) stands before it.
bool controlCardBeforeItsUsers(const std::string& saved) {
  static const std::string_view kUsers[] = {"LINI ", "LIIP ", "LIND ", "GSET ", "CSET "};
  std::size_t begin = 0;
  while (begin < saved.size()) {
    std::size_t end = saved.find('\n', begin);
    if (end == std::string::npos) end = saved.size();
    std::string tag = saved.substr(begin, std::min<std::size_t>(5, end - begin));
    if (!tag.empty() && tag.back() == '\r') tag.pop_back();
    tag.resize(5, ' ');
    if (tag == "CONT ") return true;
    if (std::find(std::begin(kUsers), std::end(kUsers), tag) != std::end(kUsers)) return false;
    begin = end + 1;
  }
  return false;
}

// The names of `count` slots of 5 bytes.
std::vector<std::string> slots(const char* bytes, int32_t count) {
  std::vector<std::string> names;
  for (int32_t k = 0; k < count; ++k) names.emplace_back(bytes + 5 * k, 5);
  return names;
}

// The blocks of the data set, the basic block "(@Z@)" first; none when
// they cannot be listed.
std::vector<std::string> blockNames() {
  std::vector<char> names(5 * (kMaxbg + 1));
  std::vector<BlockRecord> records(kMaxbg + 1);
  int32_t blocks = 0;
  if (GETALLBRIG(&blocks, names.data(), records.data()) != 0) return {};
  return slots(names.data(), std::clamp(blocks + 1, 0, int32_t(kMaxbg) + 1));
}

// A bridge-length data set with a block: the block chosen, its input stored
// as read and calculated, as 計算開始 does; then, calculated again, its
// alignment data file (QUIMBLEX用ﾌｧｲﾙ作成) is written and reads back in the
// alignment program, or it is refused with a box and the file that stood
// there is kept.
void alignmentFileOfTheFirstBlock() {
  const std::vector<std::string> blocks = blockNames();
  if (blocks.size() < 2) return;
  const std::string& block = blocks[1];
  if (USEBRIG(block.c_str()) != 0) return;
  PeluxRecord record;
  if (GETPELUXTP(&record) != 0 || PUTPELUXTP(&record) != 0) return;
  int32_t rows = 0, mode = 0;
  GETWRITEFILELSTROWS(&rows);
  PUTWRITEFILELSTROWS(&rows);
  if (CALCLINECATEGORY(&mode) != 0 || CALCCOORDINATE() < 0) return;
  if (USEBRIG(block.c_str()) != 0 || CALCCOORDINATE() != 0) return;
  const std::string file = path("alignment.qxa");
  const std::string old = "old\r\n";
  writeBytes(file, old.data(), old.size());
  gBoxes = 0;
  if (WRITEFILEQXA(file.c_str()) != 0) {
    if (gBoxes == 0) broken("an alignment data file that is not written is refused with a box");
    if (readBytes(file) != old) broken("a refused alignment data file keeps the file that stood there");
    return;
  }
  restart(1);
  if (READFILE(file.c_str()) != 0) broken("the alignment data file of a bridge-length result reads in the alignment program");
}

// 計算開始 and the list of every block, the basic block first, as a user
// who opens a data file calculates and prints it: what the lists hold is
// not held to anything here.
void listEveryBlock() {
  for (const std::string& block : blockNames()) {
    if (USEBRIG(block.c_str()) != 0) continue;
    int32_t rows = 0, lists = 0;
    WRITEFILELIST(path("list.txt").c_str(), &rows, &lists);
  }
}

void roundTrip(const std::string& fileBytes, int programMode) {
  restart(programMode);
  const std::string input = path("input.qxa");
  writeBytes(input, fileBytes.data(), fileBytes.size());
  if (READFILE(input.c_str()) != 0) return;  // refused: nothing more is promised
  checkSaveReadBack();
  // Every line refers to the control card and must stand after it: without
  // one, none could be changed or deleted, and behind one that a cross or a
  // station line uses could not be put back.
  if (!controlCardBeforeItsUsers(readBytes(path("first.qxa"))))
    broken("an accepted data set holds its control card before its lines and crosses");
  // Every line of an accepted alignment data set has points the plan plot
  // can write (in the frame of its first line, with its station marks and
  // labels).
  if (programMode != 1) {
    alignmentFileOfTheFirstBlock();
    return;
  }
  int32_t sign = 0, switches = 0x20;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  if (WRITEFILELIP(path("plan.lip").c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches) != 0)
    broken("an accepted data set plots");
  listEveryBlock();
}

std::string cardsOf(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string file;
  std::size_t begin = 0;
  while (begin <= bytes.size()) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) end = bytes.size();
    std::string card(bytes.substr(begin, end - begin));
    card.resize(80, ' ');
    file += card + "\r\n";
    begin = end + 1;
  }
  return file + "END\r\n";
}

// The names the calls choose from: the data set's lines and crosses, a name
// of no item and the blank name; its blocks.
void learnNames(CallContext& context) {
  std::vector<char> lines(5 * kMaxln), crosses(5 * kMaxcr), blocks(5 * (kMaxbg + 1));
  std::vector<BlockRecord> records(kMaxbg + 1);
  int32_t lineCount = 0, crossCount = 0, blockCount = 0;
  GETALLLINE(lines.data(), &lineCount);
  GETALLCROSS(crosses.data(), &crossCount);
  GETALLBRIG(&blockCount, blocks.data(), records.data());
  context.names = slots(lines.data(), std::clamp(lineCount, 0, int32_t(kMaxln)));
  for (const std::string& n : slots(crosses.data(), std::clamp(crossCount, 0, int32_t(kMaxcr)))) context.names.push_back(n);
  context.names.push_back("X9   ");
  context.names.push_back("     ");
  context.blocks = slots(blocks.data(), std::clamp(blockCount + 1, 0, int32_t(kMaxbg) + 1));
}

}  // namespace

double drawingSeconds(const std::string& target, const uint8_t* data, std::size_t size) {
  if (target != "data_file" && target != "cards" && target != "bridge_cards") return -1.0;
  const int programMode = target == "bridge_cards" ? 2 : 1;
  const std::string fileBytes =
      target == "data_file" ? std::string(reinterpret_cast<const char*>(data), size) : cardsOf(data, size);
  restart(programMode);
  const std::string input = path("timed.qxa");
  writeBytes(input, fileBytes.data(), fileBytes.size());
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
  };
  const double start = cpu();
  if (READFILE(input.c_str()) == 0) {
    int32_t sign = 0, switches = 0x20, rows = 0, lists = 0;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    WRITEFILELIP(path("timed.lip").c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches);
    WRITEFILELIST(path("timed.lst").c_str(), &rows, &lists);
    const std::string templateFile = process().testsFolder + "/../resources/dxf/plan_template.dxf";
    WRITEFILEDXF(path("timed.dxf").c_str(), templateFile.c_str(), nullptr);
  }
  return cpu() - start;
}

void startOnce(const std::string& dataFolder) {
  Process& p = process();
  if (p.started) return;
  p.started = true;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qxfuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) broken("the fuzzer's own folder can be made");
  p.folder = pattern;
  p.testsFolder = dataFolder + "/..";
  for (const StartSet& s : kStartSets) {
    p.startData.push_back(readBytes(p.testsFolder + "/" + s.file));
    if (p.startData.back().empty()) broken("the starting data sets of the exports target exist");
  }
  setenv("QUIMBLEX_PROGRAM_MODE", "1", 1);
  if (INITDLL250(gLimits) != 0) broken("the library starts");
}

void useFolder(const std::string& folder) { process().folder = folder; }

void dataFile(const uint8_t* data, std::size_t size) {
  roundTrip(std::string(reinterpret_cast<const char*>(data), size), 1);
}

void cards(const uint8_t* data, std::size_t size) { roundTrip(cardsOf(data, size), 1); }

void bridgeCards(const uint8_t* data, std::size_t size) { roundTrip(cardsOf(data, size), 2); }

void exportCalls(const uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t which = data[0] % kStartSetCount;
  const StartSet& set = kStartSets[which];
  restart(set.programMode);
  const std::string start = path("start.qxa");
  const std::string& bytes = process().startData[which];
  writeBytes(start, bytes.data(), bytes.size());
  if (READFILE(start.c_str()) != 0) broken("the starting data set reads");
  CallContext context;
  context.classicNames = which == 0;
  context.folder = process().folder;
  context.dxfTemplates = process().testsFolder + "/../resources/dxf";
  learnNames(context);
  Bytes in(data + 1, size - 1, context);
  for (int call = 0; call < 64 && !in.empty(); ++call) oneCall(in);
  // Units the calls opened are closed: a caller that keeps one of the
  // library's file units open makes its saves fail, as it should.
  for (int32_t unit : openedUnits()) {
    int32_t keep = 0;
    IW_CLOSE(&unit, &keep);
  }
  openedUnits().clear();
  checkSaveReadBack();
}

}  // namespace qxfuzz
