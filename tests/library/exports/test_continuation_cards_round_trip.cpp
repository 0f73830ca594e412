// Rows that run over several cards, written by an item's writer after a
// change through an export, saved, and read back from the saved file: the
// store (the item's GET) and the calculation (its echo in the listing and its
// results) find every value at its place, on the card and in the field where
// the writer put it.
//
// The road is the haunch road with the crosses P20 to P35 (normals of CL at
// the stations 20 to 35, x = 20 x station) and the print lines LL, G1, CL,
// G2, RR.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "qx420.h"
#include "steps/result_records.h"
#include "store/data_areas.h"
#include "store/haunch_data.h"
#include "store/store_fixture.h"
#include "support/listing.h"

namespace {

constexpr int32_t kMaxcr = 300;  // the standard limits of the tests
constexpr int32_t kMaxln = 100;
constexpr int32_t kMaxh2 = 6;

std::string crossName(int32_t station) { return "P" + std::to_string(station); }
std::string paddedName(const std::string& name) { return (name + "     ").substr(0, 5); }
std::string paddedNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += paddedName(n);
  return text;
}
std::string fixed3(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Cards of the crosses P`first` to P`last`, as the road's own.
std::string crossCards(int32_t first, int32_t last) {
  std::string cards;
  for (int32_t s = first; s <= last; ++s) {
    const std::string n = std::to_string(s);
    cards += "CSET " + paddedName(crossName(s)) + "   23               CL\r\n";
    cards += "CSET1                 " + n + ".             0.\r\n";
  }
  return cards;
}

// CPRT cards of the stations given, fifteen names a card.
std::string cprtCards(const std::vector<int32_t>& stations) {
  std::string cards;
  for (std::size_t k = 0; k < stations.size(); ++k) {
    if (k % 15 == 0) cards += (k == 0 ? "" : "\r\n") + std::string("CPRT ");
    cards += paddedName(crossName(stations[k]));
  }
  return cards;
}

std::vector<int32_t> stations(int32_t first, int32_t last, int32_t step = 1) {
  std::vector<int32_t> list;
  for (int32_t s = first; s <= last; s += step) list.push_back(s);
  return list;
}

// Haunch heights 0.105, 0.110, ... as F5.4 fields.
std::vector<double> haunchValues(int32_t count) {
  std::vector<double> values;
  for (int32_t k = 1; k <= count; ++k) values.push_back(0.1 + 0.005 * k);
  return values;
}
std::string f54(double value) {
  char text[8];
  std::snprintf(text, sizeof text, "%5d", qx::haunchUnits(value));
  return text;
}

// Whitespace-separated words of a text.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> found;
  for (std::string w; in >> w;) found.push_back(w);
  return found;
}

// The listing lines after the first that holds `marker` (the echo of a card
// and its blank-tagged cards): `count` lines, from the one `skip` after it.
std::vector<std::string> linesAfter(const std::string& marker, std::size_t skip, std::size_t count) {
  const std::vector<std::string> lines = qxtest::listingLines();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find(marker) == std::string::npos) continue;
    std::vector<std::string> found;
    for (std::size_t j = k + skip; j < lines.size() && found.size() < count; ++j) found.push_back(lines[j]);
    return found;
  }
  ADD_FAILURE() << "no listing line with " << marker;
  return {};
}

qx::ResultRecord crossResult(int32_t line, int32_t cross, int32_t crosses) {
  qx::ResultRecord r;
  EXPECT_TRUE(qx::readResultRecord((line - 1) * crosses + cross, r));
  return r;
}

// The print crosses of the calculation with every list, by the station of
// their point on CL.
std::vector<std::string> printCrossesOfResults(int32_t crosses) {
  EXPECT_EQ(CALCCOORDINATE(), 0);
  std::vector<std::string> found;
  for (int32_t k = 1; k <= crosses; ++k)
    found.push_back(crossName(int32_t(std::lround(crossResult(3, k, crosses).x / 20.0))));
  return found;
}

struct RowReader {
  const char* what;
  std::function<std::vector<std::string>()> values;
};

struct RowCase {
  const char* what;
  // Cards in place of the road's CPRT card and after it.
  std::string cprt;
  std::string items;
  std::function<int32_t()> change;  // through the item's PUT export
  std::vector<std::string> expected;
  std::vector<RowReader> readers;  // of the saved file read back
};

// ---------------------------------------------------------------------------
// The readers of the card kinds

// HANC3 of G2: the store's row, the echo (fourteen crosses a line) and the
// haunch of G2 at every print cross.
std::vector<RowReader> hanc3Readers(int32_t crosses, std::size_t values) {
  return {
      {"store",
       [] {
         EXPECT_EQ(qx::getallhanc(), 0);
         const qx::HaunchTable& t = qx::areas().bridge.haunchTable;
         std::vector<std::string> found;
         for (int32_t v = 1; v <= t.rowValueCount(1); ++v) found.push_back(fixed3(t.rowValues(v, 1)));
         return found;
       }},
      {"listing echo",
       [values] {
         // The card's line, then a line for each blank-tagged card; the
         // values of a line stand at the print crosses from 14 x line + 1,
         // 0 where a card leaves a field blank.
         const std::size_t cards = (values + 13) / 14;
         std::vector<std::string> found;
         for (const std::string& line : linesAfter("ライン   ハンチ  ----->", 1, cards)) {
           std::vector<std::string> w = wordsOf(line);
           if (found.empty() && !w.empty()) w.erase(w.begin());  // the line name
           w.resize(14, "0.000");
           found.insert(found.end(), w.begin(), w.end());
         }
         while (!found.empty() && found.back() == "0.000") found.pop_back();
         return found;
       }},
      {"haunch at the print crosses",
       [crosses] {
         std::vector<std::string> found;
         for (int32_t k = 1; k <= crosses; ++k) found.push_back(fixed3(crossResult(4, k, crosses).haunch));
         while (!found.empty() && found.back() == "0.000") found.pop_back();
         return found;
       }},
  };
}

// HANC2 of G1: cross and haunch of each entry, from GETHANC2 and from the
// echo (the adjusting heights left out).
std::vector<RowReader> hanc2Readers(std::size_t changePoints) {
  return {
      {"store",
       [] {
         std::vector<char> lines(5 * kMaxln, ' '), crosses(5 * std::size_t(kMaxln) * (kMaxh2 + 1), ' ');
         std::vector<double> haunches(std::size_t(kMaxln) * (kMaxh2 + 1), 0.0);
         std::vector<int32_t> counts(kMaxln, 0);
         int32_t n = 0;
         EXPECT_EQ(GETHANC2(lines.data(), crosses.data(), haunches.data(), &n, counts.data()), 0);
         std::vector<std::string> found;
         if (n < 1) return found;
         for (int32_t j = 0; j < counts[0]; ++j) {
           const std::size_t at = std::size_t(j) * kMaxln;
           found.push_back(wordsOf(std::string(crosses.data() + 5 * at, 5)).at(0));
           found.push_back(fixed3(haunches[at]));
         }
         return found;
       }},
      {"listing echo",
       [changePoints] {
         const std::size_t cards = changePoints <= 4 ? 1 : 1 + (changePoints - 4 + 3) / 4;
         std::vector<std::string> found;
         for (const std::string& line : linesAfter("ライン    クロス  ハンチ", 1, cards)) {
           std::vector<std::string> w = wordsOf(line);
           std::size_t from = 0;
           if (found.empty()) {  // line, first cross and its haunch
             found.insert(found.end(), w.begin() + 1, w.begin() + 3);
             from = 3;
           }
           // Groups of adjusting height, cross and haunch; a group without
           // a cross ends the line.
           for (std::size_t g = from; g + 2 < w.size() && w[g + 1][0] == 'P'; g += 3)
             found.insert(found.end(), w.begin() + long(g) + 1, w.begin() + long(g) + 3);
         }
         return found;
       }},
  };
}

// CMPS K: the components from GETCMPS and from the echo.
std::vector<RowReader> cmpsReaders(std::size_t components) {
  return {
      {"store",
       [] {
         std::string names(5 * 100, ' ');
         int32_t count = 0;
         EXPECT_EQ(GETCMPS("K    ", names.data(), &count), 0);
         return wordsOf(names.substr(0, 5 * std::size_t(count)));
       }},
      {"listing echo",
       [components] {
         const std::size_t cards = (components + 13) / 14;
         std::vector<std::string> found;
         for (const std::string& line : linesAfter("合成ライン", 0, cards)) {
           const std::size_t arrow = line.find("<---");
           const std::vector<std::string> w = wordsOf(arrow == std::string::npos ? line : line.substr(arrow + 4));
           found.insert(found.end(), w.begin(), w.end());
         }
         return found;
       }},
  };
}

// CPRT: the print crosses from GETCPRT and from the results.
std::vector<RowReader> cprtReaders(int32_t crosses) {
  return {
      {"store",
       [] {
         std::string names(5 * kMaxcr, ' '), titles(32 * kMaxcr, ' ');
         int32_t count = 0;
         EXPECT_EQ(GETCPRT(names.data(), titles.data(), &count), 0);
         return wordsOf(names.substr(0, 5 * std::size_t(count)));
       }},
      {"results", [crosses] { return printCrossesOfResults(crosses); }},
  };
}

// BOXC: the fold crosses from GETBOXC and from the echo of every card.
std::vector<RowReader> boxcReaders() {
  return {
      {"store",
       [] {
         std::string names(5 * kMaxcr, ' ');
         int32_t count = 0;
         EXPECT_EQ(GETBOXC(names.data(), &count), 0);
         return wordsOf(names.substr(0, 5 * std::size_t(count)));
       }},
      {"listing echo",
       [] {
         std::vector<std::string> found;
         for (const std::string& line : qxtest::listingLines()) {
           const std::size_t at = line.find("折れクロス -->");
           if (at == std::string::npos) continue;
           const std::vector<std::string> w = wordsOf(line.substr(at + std::string("折れクロス -->").size()));
           found.insert(found.end(), w.begin(), w.end());
         }
         return found;
       }},
  };
}

std::vector<std::string> haunchTexts(const std::vector<double>& values) {
  std::vector<std::string> texts;
  for (double v : values) texts.push_back(fixed3(v));
  return texts;
}

// A HANC3 card of G2 with `values`, fourteen a card or as many as given.
std::string hanc3Cards(const std::vector<double>& values, std::size_t perCard = 14) {
  std::string cards = "HANC3G2   ";
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0 && k % perCard == 0) cards += "\r\n          ";
    cards += f54(values[k]);
  }
  return cards;
}

int32_t putSlab(double slab) { return PUTHANC(&slab); }

// The haunch line G1 with its entries at the stations given.
int32_t putHaunchLine(const std::vector<int32_t>& at, const std::vector<double>& haunch) {
  std::vector<char> lines(5 * kMaxln, ' '), crosses(5 * std::size_t(kMaxln) * (kMaxh2 + 1), ' ');
  std::vector<double> haunches(std::size_t(kMaxln) * (kMaxh2 + 1), 0.0);
  std::vector<int32_t> counts(kMaxln, 0);
  int32_t n = 1;
  lines[0] = 'G', lines[1] = '1';
  counts[0] = int32_t(at.size());
  for (std::size_t j = 0; j < at.size(); ++j) {
    const std::string c = paddedName(crossName(at[j]));
    std::copy(c.begin(), c.end(), crosses.begin() + long(5 * j * kMaxln));
    haunches[j * kMaxln] = haunch[j];
  }
  return PUTHANC2(lines.data(), crosses.data(), haunches.data(), &n, counts.data());
}

std::vector<std::string> entryTexts(const std::vector<int32_t>& at, const std::vector<double>& haunch) {
  std::vector<std::string> texts;
  for (std::size_t j = 0; j < at.size(); ++j) {
    texts.push_back(crossName(at[j]));
    texts.push_back(fixed3(haunch[j]));
  }
  return texts;
}

// A chain of straights that cross each the next: vertical and horizontal
// lines of the road by turns, the horizontal ones used again.
const std::vector<std::string> kChain = {"S0", "CL",  "S18H", "LL",   "S20", "G1",   "S22H", "G2", "S23H",
                                         "RR", "S25", "SL",   "S27H", "CL",  "S28H", "LL",   "S30"};

int32_t putChain() {
  const std::string names = paddedNames(kChain);
  const int32_t count = int32_t(kChain.size());
  return PUTCMPS("K    ", names.c_str(), &count);
}

std::vector<std::string> crossTexts(const std::vector<int32_t>& list) {
  std::vector<std::string> names;
  for (int32_t s : list) names.push_back(crossName(s));
  return names;
}

int32_t putCrosses(const std::vector<int32_t>& list) {
  const std::string text = paddedNames(crossTexts(list)), titles(32 * list.size(), ' ');
  const int32_t count = int32_t(list.size());
  return PUTCPRT(text.c_str(), titles.c_str(), &count);
}

int32_t putFolds(const std::vector<int32_t>& list) {
  const std::string text = paddedNames(crossTexts(list));
  const int32_t count = int32_t(list.size());
  return PUTBOXC(text.c_str(), &count);
}

class ContinuationCards : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    // One page for the whole listing: no page head between a card's echo lines.
    int32_t rows = 1000;
    ASSERT_EQ(PUTWRITEFILELSTROWS(&rows), 0);
  }

  std::string shownText() const {
    std::string all;
    for (const auto& b : boxes_.shown()) all += b.utf8() + "\n";
    return all;
  }
  static std::string path(const std::string& name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

  // The haunch road with the case's crosses, CPRT cards and items.
  void loadRoad(const RowCase& c) {
    std::ifstream in(std::string(QX_TEST_DATA) + "/haunch_road.qxa", std::ios::binary);
    const std::string original(std::istreambuf_iterator<char>(in), {});
    std::string text;
    for (std::size_t from = 0; from < original.size();) {
      std::size_t end = original.find("\r\n", from);
      if (end == std::string::npos) end = original.size();
      const std::string card = original.substr(from, end - from);
      from = end + 2;
      if (card.rfind("CSET", 0) == 0 || card.rfind("HANC", 0) == 0) continue;
      if (card.rfind("LPRT", 0) == 0) text += crossCards(20, 35);
      if (card.rfind("CPRT", 0) == 0) {
        text += c.cprt + "\r\n";
        if (!c.items.empty()) text += c.items + "\r\n";
        continue;
      }
      text += card + "\r\n";
    }
    std::ofstream(path("continuation_road.qxa"), std::ios::binary) << text;
    ASSERT_EQ(READFILE(path("continuation_road.qxa").c_str()), 0) << shownText() << "\n" << text;
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  }
};

TEST_F(ContinuationCards, EveryValueOfALongRowReadsBackAtItsPlaceAfterAChange) {
  const std::vector<int32_t> all = stations(20, 35);  // sixteen print crosses
  const int32_t crosses = int32_t(all.size());
  const std::vector<double> sixteen = haunchValues(16);
  const std::vector<double> five = {0.115, 0.135, 0.155, 0.135, 0.115};
  const std::vector<int32_t> entries = stations(20, 32, 2);  // start cross and six change points
  const std::vector<double> entryHaunch = haunchValues(7);
  const std::vector<int32_t> listed = {20, 22, 24, 26, 28};

  const RowCase cases[] = {
      {"HANC3: sixteen crosses, the slab changed", cprtCards(all), "HANC      0.315\r\n" + hanc3Cards(sixteen),
       [] { return putSlab(0.32); }, haunchTexts(sixteen), hanc3Readers(crosses, sixteen.size())},
      {"HANC3: sixteen crosses saved four a card, the slab changed", cprtCards(all),
       "HANC      0.315\r\n" + hanc3Cards(sixteen, 4), [] { return putSlab(0.32); }, haunchTexts(sixteen),
       hanc3Readers(crosses, sixteen.size())},
      {"HANC3: five crosses, the slab changed", cprtCards(listed), "HANC      0.315\r\n" + hanc3Cards(five),
       [] { return putSlab(0.32); }, haunchTexts(five), hanc3Readers(int32_t(listed.size()), five.size())},
      {"HANC3: sixteen crosses, a haunch line added", cprtCards(all), "HANC      0.315\r\n" + hanc3Cards(sixteen),
       [&] {
         return putHaunchLine({20, 35}, {0.1, 0.1});
       },
       haunchTexts(sixteen), hanc3Readers(crosses, sixteen.size())},
      {"HANC2: six change points", cprtCards(all), "HANC      0.315",
       [&] { return putHaunchLine(entries, entryHaunch); }, entryTexts(entries, entryHaunch),
       hanc2Readers(entries.size() - 1)},
      {"CMPS: seventeen components", cprtCards(all), "", putChain, kChain, cmpsReaders(kChain.size())},
      {"CPRT: sixteen crosses", cprtCards(listed), "", [&] { return putCrosses(all); }, crossTexts(all),
       cprtReaders(crosses)},
      {"BOXC: sixteen fold crosses", cprtCards(all), "SKLTLBG             G1\r\nBOXL G1", [&] { return putFolds(all); },
       crossTexts(all), boxcReaders()},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    loadRoad(c);
    if (c.change() != 0) {
      ADD_FAILURE() << "the change was refused: " << shownText();
      continue;
    }
    ASSERT_EQ(WRITEFILE(path("continuation_saved.qxa").c_str()), 0);
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    ASSERT_EQ(READFILE(path("continuation_saved.qxa").c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    for (const RowReader& r : c.readers) EXPECT_EQ(r.values(), c.expected) << r.what;
    EXPECT_EQ(shownText(), "");
  }
}

}  // namespace
