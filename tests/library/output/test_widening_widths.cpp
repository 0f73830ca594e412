// The widths of widening lines in the element listing: every element of a
// widening line lists the widths the LIND1 card gives, whatever the kind of
// widening and whichever way the base element turns.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "output/results_fixture.h"
#include "support/listing.h"

namespace {

using Widths = std::pair<std::string, std::string>;  // DB and DE as listed

// DB and DE of every element in the element listing, by line name.
std::map<std::string, std::vector<Widths>> listedWidths() {
  std::map<std::string, std::vector<Widths>> widths;
  const std::string lineHeader = "0     " + std::string("ライン ");
  std::string line, start;
  for (const std::string& text : qxtest::listingLines()) {
    if (text.rfind(lineHeader, 0) == 0) {
      line = qx::fixcol::trimRight(std::string_view(text).substr(lineHeader.size()));
      continue;
    }
    if (const std::size_t at = text.find("DB :"); at != std::string::npos) start = text.substr(at + 4);
    if (const std::size_t at = text.find("DE :"); at != std::string::npos)
      widths[line].emplace_back(start, text.substr(at + 4));
  }
  return widths;
}

std::string f12(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%12.4f", v);
  return text;
}

// tests/data/widenings_on_left_and_right_turns.qxa: base line CL turns left
// on elements 2 to 4 (transition into R 300, the arc, transition out) and
// right on elements 6 to 8 (the same with R -250). Each line <kind><element>
// <sign> widens CL's element from 10 m after its start to 10 m before its
// end, from -5 to -6.5 (N) or from 2 to 3.5 (P); the composite lines (C)
// add a sine stage from 1 to 0.5 to a quartic one.
struct Kind {
  char letter;
  const char* name;
  double extraStart, extraEnd;
};
constexpr Kind kKinds[] = {{'L', "linear", 0, 0},
                           {'Q', "quartic", 0, 0},
                           {'R', "reverse quartic", 0, 0},
                           {'S', "sine", 0, 0},
                           {'C', "composite", 1.0, 0.5}};
struct Element {
  int number;
  const char* name;
};
constexpr Element kElements[] = {{2, "left transition in"}, {3, "left arc"},   {4, "left transition out"},
                                 {6, "right transition in"}, {7, "right arc"}, {8, "right transition out"}};
struct Given {
  char letter;
  double start, end;
};
constexpr Given kGiven[] = {{'N', -5.0, -6.5}, {'P', 2.0, 3.5}};

class WideningWidths : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(qx::PUTWRITEFILELSTROWS(50), 0);
  }
};

// The line keeps the start width up to the widened part and the end width
// after it; the listing shows them with the signs of the card, in the axes
// of the TITL card (1 mathematical, 0 survey).
TEST_F(WideningWidths, ListedAsGivenOnEveryKindTurnAndElement) {
  for (const char* title : {"TITL     1WIDENINGS ON LEFT AND RIGHT TURNS", "TITL     0WIDENINGS ON LEFT AND RIGHT TURNS"}) {
    qxtest::readFileChanged("widenings_on_left_and_right_turns.qxa",
                            {{"TITL     1WIDENINGS ON LEFT AND RIGHT TURNS", title}});
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
    const std::map<std::string, std::vector<Widths>> listed = listedWidths();
    for (const Kind& kind : kKinds)
      for (const Element& element : kElements)
        for (const Given& given : kGiven) {
          const std::string name = std::string(1, kind.letter) + std::to_string(element.number) + given.letter;
          SCOPED_TRACE(std::string(title, 10) + " " + name + ": " + kind.name + " on the " + element.name);
          const auto found = listed.find(name);
          ASSERT_NE(found, listed.end());
          const std::vector<Widths>& widths = found->second;
          const std::string start = f12(given.start + kind.extraStart), end = f12(given.end + kind.extraEnd);
          std::size_t change = 0;
          while (change < widths.size() && widths[change].first == widths[change].second) ++change;
          ASSERT_LT(change, widths.size());
          for (std::size_t k = 0; k < widths.size(); ++k) {
            const Widths expected = k < change ? Widths{start, start} : k == change ? Widths{start, end} : Widths{end, end};
            EXPECT_EQ(widths[k], expected) << "element " << k + 1;
          }
        }
  }
}

}  // namespace
