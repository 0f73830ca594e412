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

// tests/data/widenings_on_left_and_right_turns.qxa: base lines CL and CM
// (CL again, 1000 m to the left) turn left on elements 2 to 4 (transition into
// R 300, the arc, transition out) and right on elements 6 to 8 (the same with
// R -250). Each line <kind><element><sign> widens CL's element from 10 m after
// its start to 10 m before its end, from -5 to -6.5 (N) or from 2 to 3.5 (P);
// the composite lines (C) add a sine stage from 1 to 0.5 to a quartic one.
// The lines Z<kind><element>N give the same change by two change points, the
// lines Y<kind><element>N make it on CL and then on CM.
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
constexpr Element kElements[] = {{2, "left transition in"},  {3, "left arc"},  {4, "left transition out"},
                                 {6, "right transition in"}, {7, "right arc"}, {8, "right transition out"}};
struct Given {
  char letter;
  double start, end;
};
constexpr Given kWidths[] = {{'N', -5.0, -6.5}, {'P', 2.0, 3.5}};

struct LineCase {
  std::string name, what;
  std::string start, end;  // the widths the cards give, as listed
  int changes;             // elements whose width changes
};

std::vector<LineCase> lineCases() {
  std::vector<LineCase> cases;
  for (const Kind& kind : kKinds)
    for (const Element& element : kElements)
      for (const Given& given : kWidths) {
        const std::string number = std::to_string(element.number);
        const std::string what = std::string(kind.name) + " on the " + element.name;
        const std::string start = f12(given.start + kind.extraStart), end = f12(given.end + kind.extraEnd);
        cases.push_back({kind.letter + number + given.letter, what, start, end, 1});
        if (given.letter != 'N') continue;
        if (kind.letter != 'C')
          cases.push_back({"Z" + (kind.letter + number) + "N", what + ", by change points", start, end, 1});
        if (element.number == 3 || element.number == 7)
          cases.push_back({"Y" + (kind.letter + number) + "N", what + ", on two base lines", start, end, 2});
      }
  return cases;
}

class WideningWidths : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    ASSERT_EQ(qx::PUTWRITEFILELSTROWS(50), 0);
  }
};

// The line keeps the start width up to the widened part and the end width
// after it; the listing shows them with the signs of the cards, in the axes
// of the TITL card (1 mathematical, 0 survey).
TEST_F(WideningWidths, ListedAsGivenOnEveryKindTurnAndElement) {
  const std::vector<LineCase> cases = lineCases();
  ASSERT_EQ(cases.size(), 94u);
  for (const char* title :
       {"TITL     1WIDENINGS ON LEFT AND RIGHT TURNS", "TITL     0WIDENINGS ON LEFT AND RIGHT TURNS"}) {
    qxtest::readFileChanged("widenings_on_left_and_right_turns.qxa",
                            {{"TITL     1WIDENINGS ON LEFT AND RIGHT TURNS", title}});
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
    const std::map<std::string, std::vector<Widths>> listed = listedWidths();
    for (const LineCase& c : cases) {
      SCOPED_TRACE(std::string(title, 10) + " " + c.name + ": " + c.what);
      const auto found = listed.find(c.name);
      ASSERT_NE(found, listed.end());
      int changes = 0;
      for (std::size_t k = 0; k < found->second.size(); ++k) {
        const Widths& w = found->second[k];
        EXPECT_TRUE(w == Widths(c.start, c.start) || w == Widths(c.start, c.end) || w == Widths(c.end, c.end))
            << "element " << k + 1 << ": DB" << w.first << ", DE" << w.second;
        if (w.first != w.second) ++changes;
      }
      EXPECT_EQ(changes, c.changes);
    }
  }
}

}  // namespace
namespace {

// A sine widening to the right on the curve of an IP line that turns right:
// every element of the line lists the widths of the card.
TEST_F(WideningWidths, SineToTheRightOnARightTurningIpCurve) {
  loadStore({
      "CONT QUIMBLEX",
      "TITL     1",
      "LIIP CL",
      "LIIP1IP1  0.             0.",
      "LIIP1IP2  300.           0.",
      "LIIP2     -250.",
      "LIIP1IP3  473.205080757  -100.",
      "LIND W",
      "LIND1CL    2  2-5.       -6.5      10.       10.           7    1",
      "END",
  });
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  // The straight and the arc up to the change at -5, the change, the rest
  // of the arc and the straight at -6.5.
  const std::string start = f12(-5.0), end = f12(-6.5);
  const std::vector<Widths> expected{{start, start}, {start, start}, {start, end}, {end, end}, {end, end}};
  EXPECT_EQ(listedWidths()["W"], expected);
}

}  // namespace
