// Every file writer of the library on a full disk: in a child process whose
// writes fail past a few dozen bytes (a file size limit, SIGXFSZ ignored),
// each writer called over an existing file reports failure with its box,
// and the file keeps its old bytes; nothing else is left in its folder. The
// same holds when any one system write or read of its work files or its
// output fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bridge/skeleton_fixture.h"
#include "exports/bridge_length_road.h"
#include "output/drawing_settings.h"
#include "output/dxf_support.h"
#include "store/drawing_table_items.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "base/unit_files.h"
#include "support/file_bytes.h"
#include "support/limits.h"
#include "support/message_recorder.h"

namespace {

namespace fs = std::filesystem;

// Bytes that a file may grow to before its writes fail: less than every
// writer below writes, more than the old file.
constexpr rlim_t kFileSizeLimit = 40;
const std::string kOldBytes = "OLD CONTENT\r\n";

// While it lives, writes past the limit fail with EFBIG, as on a full disk.
struct FullDisk {
  FullDisk() {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = kFileSizeLimit;
    set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved); }
  rlimit saved{};
  bool set = false;
};

// The girder grid of the line file and the KALDOR files on the skeleton road.
std::vector<std::string> skeletonDeck() {
  return {qxtest::normalCross("C100", "50."),
          qxtest::normalCross("C150", "100."),
          qxtest::normalCross("C200", "150."),
          qxtest::besideMain("G1", "3."),
          qxtest::besideMain("G2", "-3."),
          qxtest::besideMain("GL", "5."),
          qxtest::besideMain("GR", "-5."),
          "LPRT GL   G1   MAIN G2   GR",
          "CPRT C50  C100 C150 C200",
          "SKLTLIG   C50  C200 G1",
          "SKLTLIG   C50  C200 G2",
          "SKLTLRWL  C50  C200 GL",
          "SKLTLRWR  C50  C200 GR",
          "SKLTLCL   C50  C200 MAIN",
          "SKLTCCL   GL   GR   C50  C200",
          "SKLTCECL  GL   GR   C100"};
}

struct Writer {
  const char* what;
  bool bridgeLengthProgram;
  // Puts the data set in place; false when it cannot.
  std::function<bool()> load;
  // Writes the file (the folder given for writers of more than one file).
  std::function<int32_t(const fs::path& target)> write;
  std::vector<const char*> files;  // the files it writes, in the folder
  // The last box of the failure on a full disk: the writer's own, or that of
  // the calculation it makes first, whose work files fail before it.
  const char* message;
};

// The GUI's drawing of a section that WRITEFILECSVIEWDXF turns into DXF,
// written before the test, outside the folder of the outputs.
std::string& sectionDrawing() {
  static std::string path;
  return path;
}

std::string sectionDrawingBytes() {
  return qxtest::crlfText({"dxf_pagesize", "420 297 1", "dxf_space", "0", "dxf_layer", "D-STRC", "dxf_ltype",
                           "CONTINUOUS", "dxf_style", "STANDARD", "dxf_line", "10 20 0 30 40 0", "dxf_circle",
                           "5 5 0 2", "dxf_text", "100 50 0 3.5 0", "SECTION C1  "});
}

bool readData(const char* name) { return READFILE((std::string(QX_TEST_DATA) + "/" + name).c_str()) == 0; }

// Makes the cards the current generation, as a data file read would.
void loadCards(const std::vector<std::string>& cards) {
  const int32_t unit = qx::areas().store.currentUnit;
  qx::IW_REWIND(unit);
  for (const std::string& card : cards) qx::IWF_WRITE(unit, card);
  qx::IW_REWIND(unit);
  qx::drewind();
}

bool skeletonRoad() {
  std::vector<std::string> deck = qxtest::testRoad();
  for (const std::string& card : skeletonDeck()) deck.push_back(card);
  deck.push_back("END");
  loadCards(deck);
  return CALCCOORDINATE() == 0;
}

bool bridgeLengthResult() {
  std::vector<std::string> cards = bridgeroad::road();
  cards[0] = qxtest::trimmedCard({{1, "CONT PELUX"}, {66, "   10"}});
  loadCards(cards);
  PeluxRecord record = bridgeroad::baseRecord();
  record.roundMode = 1;
  record.bridgeLengthUnit = 5;
  record.parapetStationUnit = 10;
  return PUTPELUXTP(&record) == 0;
}

// The road of the coordinate tables: CL and L1 by C1 and C2, X and Y listed.
bool tableRoad() {
  if (!readData("dxf_road.qxa")) return false;
  using qxtest::drawingEntry;
  qx::DxfTableInfo table = qxtest::xyTable();
  int32_t recomputeAll = 0;
  return qx::PUTDXFINFO250({drawingEntry("CL   ", 1), drawingEntry("L1   ", 1), drawingEntry("C1   ", 2),
                            drawingEntry("C2   ", 2)}) == 0 &&
         qx::PUTDXFINFO330({qx::Text5("CL"), qx::Text5("L1"), qx::Text5("C1"), qx::Text5("C2")}, {1, 1, 1, 1},
                           {1, 2, 1, 2}) == 0 &&
         qx::PUTDXFTBLINFO(table) == 0 && CALCLINECATEGORY(&recomputeAll) == 0;
}

std::string kaldorFields(const fs::path& folder) {
  std::string fields(6 * 255, ' ');
  for (std::size_t n = 0; n < 6; ++n) {
    const std::string file = (folder / ("kaldor" + std::to_string(n + 1) + ".txt")).string();
    fields.replace(n * 255, file.size(), file);
  }
  return fields;
}

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"WRITEFILE", false, [] { return readData("results_road.qxa"); },
       [](const fs::path& f) { return WRITEFILE((f / "data.qxa").c_str()); }, {"data.qxa"},
       "ファイルに書き込めません。"},
      {"WRITEFILELIST", false, [] { return readData("results_road.qxa"); },
       [](const fs::path& f) {
         int32_t rows = 0, n = 0;
         return WRITEFILELIST((f / "list.txt").c_str(), &rows, &n);
       },
       {"list.txt"}, "出力先ファイルに書き込めません。"},
      {"WRITEFILELIP", false, [] { return readData("plan_road.qxa"); },
       [](const fs::path& f) {
         int32_t sign = 1, switches = 0;
         double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
         return WRITEFILELIP((f / "plan.lip").c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip,
                             &switches);
       },
       {"plan.lip"}, "ファイルに書き込めません。"},
      {"WRITEFILECSVIEWLIP", false, [] { return readData("section_road.qxa"); },
       [](const fs::path& f) {
         double xmin = 0, ymin = 0, xmax = 0, ymax = 0, widest = 0, tallest = 0;
         int32_t status = 0;
         return WRITEFILECSVIEWLIP((f / "section.lip").c_str(), &xmin, &ymin, &xmax, &ymax, &widest, &tallest,
                                   &status);
       },
       {"section.lip"}, "計算失敗しました。"},
      {"WRITEFILEDXF", false, [] { return readData("dxf_road.qxa"); },
       [](const fs::path& f) {
         const std::string from = QX_DXF_TEMPLATES "/plan_template.dxf";
         return WRITEFILEDXF((f / "plan.dxf").c_str(), from.c_str(), nullptr);
       },
       {"plan.dxf"}, "出力先ファイルに書き込めません。"},
      {"WRITEFILECSVIEWDXF", false, [] { return readData("section_road.qxa"); },
       [](const fs::path& f) {
         const std::string from = QX_DXF_TEMPLATES "/section_template.dxf";
         return WRITEFILECSVIEWDXF((f / "section.dxf").c_str(), from.c_str(), sectionDrawing().c_str(), nullptr);
       },
       {"section.dxf"}, "出力先ファイルに書き込めません。"},
      {"WRITEFILETABLETXT", false, tableRoad,
       [](const fs::path& f) {
         int32_t separator = 0;
         return WRITEFILETABLETXT((f / "table.txt").c_str(), &separator);
       },
       {"table.txt"}, "作業ファイルの読み書きに失敗しました。"},
      {"WRITEFILELINE", false, skeletonRoad, [](const fs::path& f) { return WRITEFILELINE((f / "grid.txt").c_str()); },
       {"grid.txt"}, "作業ファイルの読み書きに失敗しました。"},
      {"WRITEFILEKALDOR", false, skeletonRoad,
       [](const fs::path& f) { return WRITEFILEKALDOR(kaldorFields(f).c_str(), nullptr); },
       {"kaldor1.txt", "kaldor2.txt", "kaldor3.txt", "kaldor4.txt", "kaldor5.txt", "kaldor6.txt"},
       "作業ファイルの読み書きに失敗しました。"},
      {"WRITEFILEBRAMOSBRIDGE", false, [] { return readData("haunch_road.qxa"); },
       [](const fs::path& f) {
         int32_t switches = 0;
         return WRITEFILEBRAMOSBRIDGE((f / "bramos.txt").c_str(), &switches);
       },
       {"bramos.txt"}, "作業ファイルの読み書きに失敗しました。"},
      {"WRITEFILEQXA", true, bridgeLengthResult, [](const fs::path& f) { return WRITEFILEQXA((f / "bridge.qxa").c_str()); },
       {"bridge.qxa"}, "出力先ファイルに書き込めません。"},
  };
  return all;
}

std::set<std::string> folderFiles(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Starts the library, in its program, with the writer's data set; what
// went wrong, empty when nothing did.
std::string startWith(const Writer& w) {
  if (w.bridgeLengthProgram) ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
  if (INITDLL250(qxtest::standardLimits(1).fields.data()) != 0) return "the library does not start";
  if (!w.load()) return "the data set does not load";
  return "";
}

// The scenario of one writer, in the child: what went wrong, empty when
// nothing did.
std::string fullDiskScenario(const Writer& w, const fs::path& folder) {
  qxtest::MessageRecorder boxes;
  if (const std::string failure = startWith(w); !failure.empty()) return failure;
  // Written once with room: the writer writes more than the limit.
  const fs::path room = folder / "room";
  fs::create_directories(room);
  if (w.write(room) != 0) return "the writer fails with room";
  std::uintmax_t largest = 0;
  for (const char* file : w.files) largest = std::max(largest, fs::file_size(room / file));
  if (largest <= kFileSizeLimit) return "the files are too small for the test";
  fs::remove_all(room);

  for (const char* file : w.files) qxtest::writeBytes((folder / file).string(), kOldBytes);
  const std::set<std::string> before = folderFiles(folder);
  boxes.clear();
  int32_t result = 0;
  {
    const FullDisk full;
    if (!full.set) return "no file size limit";
    result = w.write(folder);
  }

  std::string failure;
  // A writer with codes of its own gives the one of its failing step.
  if (result >= 0) failure += "result " + std::to_string(result) + "; ";
  for (const char* file : w.files)
    if (qxtest::fileBytes((folder / file).string()) != kOldBytes) failure += std::string(file) + " changed; ";
  if (folderFiles(folder) != before) failure += "other files in the folder; ";
  if (boxes.shown().empty()) {
    failure += "no box; ";
  } else if (boxes.shown().back().utf8() != w.message) {
    failure += "box " + boxes.shown().back().utf8() + "; ";
  }
  TERMDLL();
  return failure;
}

// More failures than any writer above has transfers.
constexpr int64_t kMostTransfers = 2000;

// Each system write, and each system read, of the library's files that a
// writer makes (its work files and its output) fails in turn: the writer
// reports failure with a box and its files keep their old bytes.
std::string everyTransferScenario(const Writer& w, const fs::path& folder) {
  qxtest::MessageRecorder boxes;
  if (const std::string failure = startWith(w); !failure.empty()) return failure;
  std::string failure;
  for (const bool writes : {true, false}) {
    for (int64_t n = 1;; ++n) {
      if (n > kMostTransfers) return failure + "more transfers than the test expects; ";
      for (const char* file : w.files) qxtest::writeBytes((folder / file).string(), kOldBytes);
      const std::set<std::string> before = folderFiles(folder);
      boxes.clear();
      qx::failUnitTransfers(writes ? n : 0, writes ? 0 : n);
      const int32_t result = w.write(folder);
      const bool reached = !qx::unitFailurePending();
      qx::failUnitTransfers(0, 0);
      if (!reached) {
        if (result != 0) failure += "fails without a failed transfer; ";
        break;
      }
      const std::string which = (writes ? "write " : "read ") + std::to_string(n) + ": ";
      if (result >= 0) failure += which + "result " + std::to_string(result) + "; ";
      for (const char* file : w.files)
        if (qxtest::fileBytes((folder / file).string()) != kOldBytes) failure += which + file + " changed; ";
      if (folderFiles(folder) != before) failure += which + "other files in the folder; ";
      if (boxes.shown().empty()) failure += which + "no box; ";
      if (failure.size() > 2000) return failure;
    }
  }
  TERMDLL();
  return failure;
}

using Scenario = std::string (*)(const Writer&, const fs::path&);

class WritersOnAFullDisk : public testing::TestWithParam<std::size_t> {
 protected:
  // Runs the scenario of the writer in a child process, where the file size
  // limit, the program mode and the library's state stay, with a folder of
  // its own for the files written.
  void inChild(Scenario scenario) {
    const Writer& w = writers()[GetParam()];
    SCOPED_TRACE(w.what);
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                            ("writers-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    sectionDrawing() = folder.string() + ".drawing";
    qxtest::writeBytes(sectionDrawing(), sectionDrawingBytes());
    EXPECT_EXIT(
        {
          const std::string failure = scenario(w, folder);
          std::fputs(failure.c_str(), stderr);
          std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
    fs::remove_all(folder);
    fs::remove(sectionDrawing());
  }
};

TEST_P(WritersOnAFullDisk, FailWithTheirBoxAndKeepTheOldFile) { inChild(fullDiskScenario); }

TEST_P(WritersOnAFullDisk, FailWithABoxWhereverATransferFails) { inChild(everyTransferScenario); }

// A list written into the library's listing for the GUI to show (the IP
// fitting list here) that cannot be written whole is refused with a box,
// not shown cut; with room again it is made.
TEST(ListsOnAFullDisk, AListCutInTheListingIsRefused) {
  EXPECT_EXIT(
      {
        const std::string failure = [] () -> std::string {
          qxtest::MessageRecorder boxes;
          if (INITDLL250(qxtest::standardLimits(1).fields.data()) != 0) return "the library does not start";
          if (!readData("ip_fitting_road.qxa")) return "the data set does not load";
          int32_t mode = 1;
          int32_t result = 0;
          {
            const FullDisk full;
            if (!full.set) return "no file size limit";
            result = WRITEFILELST2("CMP  ", &mode);
          }
          std::string why;
          if (result != -1) why += "result " + std::to_string(result) + "; ";
          if (boxes.shown().empty() || boxes.shown().back().utf8() != "作業ファイルの読み書きに失敗しました。")
            why += "no box; ";
          if (WRITEFILELST2("CMP  ", &mode) != 0) why += "no list with room; ";
          TERMDLL();
          return why;
        }();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WritersOnAFullDisk, testing::Range<std::size_t>(0, writers().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return std::string(writers()[info.param].what);
                         });

}  // namespace
