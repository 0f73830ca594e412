#pragma once
// The test road with its station line, girder lines GL and GR (3.5 m left
// and right of MAIN) and the crosses C50 to C350 (normals of MAIN at the
// lengths 50 to 350), selected by LPRT MAIN, GL, GR and CPRT C50 to C350.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_tables.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "store/data_file.h"
#include "store/store_fixture.h"
#include "base/unit_files.h"

namespace qxtest {

// The block's sequential results (LINER.21), cross by cross.
inline std::vector<qx::SequentialResults> sequentialResults() {
  std::vector<qx::SequentialResults> records;
  qx::IW_REWIND(qx::kSequentialUnit);
  qx::SequentialResults r;
  while (qx::readSequentialResults(r)) records.push_back(r);
  return records;
}

// Reads the test data file `name` with whole cards replaced: each pair is a
// card as the file holds it and the text (CR LF between cards) that takes
// its place.
inline void readFileChanged(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& changes) {
  std::ifstream in(std::string(QX_TEST_DATA) + "/" + name, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  for (const auto& [card, cards] : changes) {
    const std::size_t at = text.find(card + "\r\n");
    ASSERT_NE(at, std::string::npos) << card;
    text.replace(at, card.size(), cards);
  }
  const std::string copy = std::string(std::getenv("TMPDIR")) + "/changed_" + name;
  std::ofstream(copy, std::ios::binary) << text;
  ASSERT_EQ(READFILE(copy.c_str()), 0);
}

class ResultsRoad : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    // The page length outlives the library's start and end within a process.
    ASSERT_EQ(qx::PUTWRITEFILELSTROWS(50), 0);
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/results_road.qxa").c_str()), 0);
  }
  // Reads the test road with `cards` (CR LF between them) in place of its LPRT card.
  static void loadRoadWith(const std::string& cards) { loadRoadChanged({{"LPRT MAIN GL   GR", cards}}); }
  // Reads the test road with whole cards replaced: each pair is a card as
  // the file holds it and the text (CR LF between cards) that takes its place.
  static void loadRoadChanged(const std::vector<std::pair<std::string, std::string>>& changes) {
    readFileChanged("results_road.qxa", changes);
  }
  // Record of print line i and print cross k of block 0 (4 crosses).
  static qx::ResultRecord record(int32_t i, int32_t k, int32_t crosses = 4) {
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * crosses + k, r));
    return r;
  }
};

}  // namespace qxtest
