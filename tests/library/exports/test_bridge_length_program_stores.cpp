// The bridge-length program keeps only the cards it reads: a store of data
// that only the alignment program reads (girder lines, crosses, vertical
// alignments, box-girder lines, the section view's settings and the rest)
// is refused with one plain box before anything is calculated, and the data
// set stays byte for byte as it was; what the program reads is stored. The
// program's cards are those of its card table (1-5 columns of the tag):
// the lines, stations, blocks, the transformation by coordinates and by
// line pairs, and the bridge-length and output-range cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export_records.h"
#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

constexpr const char* kRefused = "このデータは線形計算プログラムで設定します。橋長決定プログラムでは保存できません。";

// The tags the bridge-length program reads, as its card table allows them.
const std::set<std::string> kBridgeLengthTags = {
    "CONT ", "TITL ", "LINI ", "LINI1", "LIND ", "LIND1", "STAL ", "BRIG ", "CHAN1", "DBG  ",
    "STAL1", "END  ", "LIND2", "LIIP ", "LIIP1", "LIIP2", "LIIP3", "$CROS", "$LPR1", "$LPR2",
    "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5", "$CRO6", "LINIC", "CHAN3", "STAL0", "CHANC"};

// The cards of a saved data file: its lines up to the format card.
std::vector<std::string> savedCards(const std::string& bytes) {
  std::vector<std::string> cards;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    const std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("FRMT ", 0) == 0 || line.rfind("%", 0) == 0) break;
    cards.push_back(line);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return cards;
}

class BridgeLengthProgramStores : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  static std::string save() {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/bridge_length_program_stores.qxa";
    EXPECT_EQ(WRITEFILE(path.c_str()), 0);
    return qxtest::fileBytes(path);
  }
};

// A straight line NEW from (0, 20) to (100, 20).
int32_t putNewLine() {
  auto r = std::make_unique<LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(LiniTpRecord));
  std::memcpy(r->name, "NEW  ", 5);
  std::memset(r->baseName, ' ', 5);
  r->count = 2;
  r->given[0] = r->given[1] = -1;
  r->x[0] = 0, r->y[0] = 20;
  r->x[1] = 100, r->y[1] = 20;
  return PUTLINITP("NEW  ", reinterpret_cast<const char*>(r.get()));
}

int32_t putTitle() {
  int32_t options[13] = {}, axes = 0;
  std::string title = "NEW TITLE";
  title.resize(55, ' ');
  std::string program = "PELUX";
  program.resize(64, ' ');
  return PUTCONT(options, &axes, title.c_str(), program.c_str());
}

int32_t putTransformation(int32_t method) {
  int32_t switches = 0;
  std::string names = method == 1 ? std::string(10, ' ') : std::string("CL   R1   ");
  const std::string others = method == 1 ? std::string(10, ' ') : std::string("L1   RCL  ");
  const std::array<double, 4> x = {100, 300, 0, 0}, y = {0, 0, 0, 0};
  return PUTCHAN(&switches, &method, names.data(), others.data(), x.data(), y.data());
}

int32_t putSectionView() {
  int32_t draw = 1, given = 1, tables = 0, preset = 1, mask = 0xF04;
  double scale = 99.5;
  return PUTCSVIEWPARAM(&draw, &given, &scale, &tables, &preset, &mask);
}

int32_t putGrade() {
  const double start = 2.0, end = -1.5, distances[] = {0, 0, 0}, heights[] = {40, 41, 40.5}, curves[] = {0, 40, 0};
  const int32_t stations[] = {0, 5, 10}, rows = 3;
  return PUTVGRD("CL   ", &start, &end, stations, distances, heights, curves, &rows);
}

int32_t putCross() {
  qxtest::CsetArgs c;
  c.names.replace(0, 5, "NC   ");
  c.kind = 21;
  c.l1 = "CL   ";
  c.values[0] = 50, c.values[1] = -10, c.values[2] = 50, c.values[3] = 10;
  return c.put();
}

int32_t putOutputRange() {
  const std::string names = "CL   L1   L2   ";
  const std::string titles(3 * 32, ' ');
  const int32_t switches[3] = {}, count = 3;
  return PUTLPRT(names.c_str(), titles.c_str(), switches, &count);
}

// A template's line P1 parallel to CL, 7.5 away, as a girder line.
int32_t putPattern() {
  const int32_t change = 0, count = 2, types[2] = {1, 1}, flags[2] = {1, 0}, lineCount = 1;
  const double values[2] = {0, 0};
  std::string file = "parallel.ptn";
  file.resize(61, ' ');
  std::string card = "GSET P1       3CL                                 7.5";
  card.resize(80, ' ');
  return PUTPATTERN(&change, file.c_str(), &count, types, flags, "P1   CL   ", values, &lineCount, card.c_str());
}

TEST_F(BridgeLengthProgramStores, EveryStoreKeepsOnlyTheCardsTheProgramReads) {
  struct Case {
    const char* what;
    const char* block;  // the block the store is made in
    std::function<int32_t()> store;
    bool kept;  // the program reads what it writes
    std::function<int32_t()> prepare = {};  // a store ahead of the one under test
  };
  const int32_t one = 1, composed = 2;
  const Case cases[] = {
      {"PUTCONT, the title", "(@Z@)", putTitle, true},
      {"PUTLINITP, a new straight line", "(@Z@)", putNewLine, true},
      {"RENAMELINECROS, L2 to L9", "(@Z@)", [] {
         const int32_t line = 1;
         return RENAMELINECROS(&line, "L2   ", "L9   ");
       }, true},
      {"PUTCHAN by coordinates", "    1", [] { return putTransformation(1); }, true},
      {"PUTLPRT, the first line list", "    1", putOutputRange, true},
      {"PUTCSVIEWPARAM of the basic block", "(@Z@)", putSectionView, false},
      {"PUTCSVIEWPARAM of the block", "    1", putSectionView, false},
      {"PUTGSET, a girder line parallel to CL", "(@Z@)", [] { return qxtest::GsetArgs::putParallelToCl(1.0); },
       false},
      {"PUTCMPS, CL and L1 combined", "(@Z@)", [&] { return PUTCMPS("K    ", "CL   L1   ", &composed); }, false},
      {"PUTCSET, a cross by two points", "(@Z@)", putCross, false},
      {"PUTPATTERN, a girder line by a template", "(@Z@)", putPattern, false},
      {"PUTVGRD, CL's vertical alignment", "(@Z@)", putGrade, false},
      {"PUTBOXL, a box-girder line of the block", "    1", [&] { return PUTBOXL("CL   ", &one); }, false,
       putOutputRange},
      {"PUTHANC, the slab of the basic block", "(@Z@)", [] {
         double slab = 0.3;
         return PUTHANC(&slab);
       }, false},
      {"PUTHANC, the slab of the block", "    1", [] {
         double slab = 0.3;
         return PUTHANC(&slab);
       }, false, putOutputRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(READFILE(QX_TEST_DATA "/bridge_length_input.qxa"), 0);
    ASSERT_EQ(USEBRIG(c.block), 0);
    if (c.prepare) ASSERT_EQ(c.prepare(), 0);
    const std::string before = save();
    boxes_.clear();
    EXPECT_EQ(c.store(), c.kept ? 0 : -1);
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    EXPECT_EQ(texts, c.kept ? std::vector<std::string>{} : std::vector<std::string>{kRefused});
    const std::string after = save();
    if (c.kept) {
      EXPECT_NE(after, before);
    } else {
      EXPECT_EQ(after, before);
    }
    for (const std::string& card : savedCards(after)) {
      std::string tag = card.substr(0, 5);
      tag.resize(5, ' ');
      EXPECT_TRUE(kBridgeLengthTags.count(tag)) << card;
    }
    // The engine's state is that of the data set as stored.
    EXPECT_EQ(CALCCOORDINATE(), 0);
  }
}

}  // namespace
